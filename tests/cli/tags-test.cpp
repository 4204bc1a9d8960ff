// sorvane-cli --download --embed-metadata through the real stand-in: the tags read back with
// TagLib, and with mutagen (python3-mutagen), which shares no code with it; the host's own tags
// kept; a file that is no MP3 saved as it came, with a note; a rerun that leaves a saved file as it
// is, and --force, which fetches and tags it anew; names that would break a tag's line. Then the
// odd shapes of tag a host may send, planned and written the way the saver does it, both in place
// and copied apart.
#include <gtest/gtest.h>

#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "download/FileSystem.h"
#include "download/PartFile.h"
#include "standin/SongFile.h"
#include "tags/SongTags.h"
#include "tests/cli/AlbumAddress.h"
#include "tests/cli/RunLocale.h"
#include "tests/download/SystemFiles.h"
#include "tests/support/BlockInsertion.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RunningStandin.h"
#include "tests/support/TextLines.h"
#include "tests/support/ThisSystem.h"
#include "tests/support/TmpfsMount.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

namespace {

using clitest::AlbumAddress;
using clitest::CliEnvironment;
using clitest::Localized;
using text::PathOfUtf8;
using text::Utf8OfPath;

namespace fs = std::filesystem;

using Frames = std::map<std::string, std::string>;

const std::string kOwnTagsAlbum = "Bfilesowntags0001";
constexpr std::size_t kOwnTagsFileBytes = 3336;  // the catalogue's default size

// The bytes of the ID3v2 tag a file starts with (its header's synchsafe size, the header and a
// footer), 0 when it starts with none: counted by hand, not by either reader.
std::size_t TagBytes(const std::string& file)
{
    if (file.size() < 10 || !file.starts_with("ID3"))
        return 0;
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (static_cast<unsigned char>(file[i]) & 0x7F);
    const bool footer = (static_cast<unsigned char>(file[5]) & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

std::size_t BlockBytesOf(const fs::path& path)
{
    const int fd = download::OpenToRead(path, false);
    EXPECT_GE(fd, 0) << path;
    const std::uint64_t block = fd < 0 ? 0 : download::BlockBytes(fd);
    if (fd >= 0)
        ::close(fd);
    return static_cast<std::size_t>(block);
}

struct ReadTag {
    unsigned version = 0;  // ID3v2's major version: 3 or 4
    Frames frames;
};

// The ID3v2 tag as TagLib reads it; none when the file has none.
std::optional<ReadTag> TagLibReads(const fs::path& path)
{
    TagLib::MPEG::File file(path.c_str(), false);
    if (!file.isValid() || !file.hasID3v2Tag())
        return std::nullopt;
    ReadTag read{file.ID3v2Tag()->header()->majorVersion(), {}};
    for (const TagLib::ID3v2::Frame* frame : file.ID3v2Tag()->frameList()) {
        const TagLib::ByteVector id = frame->frameID();
        read.frames[std::string(id.data(), id.size())] = frame->toString().to8Bit(true);
    }
    return read;
}

// The readers other than TagLib are the build machine's programs: a test program under Windows
// cannot run them (HasPosixFiles is false there), and reads with TagLib alone.
constexpr const char* kLinuxReaders = "mutagen and id3v2 are Linux programs, which a Windows test cannot run";

// The frames as mutagen-inspect prints them: "TIT2=..." lines after the file's description.
Frames MutagenReads(const fs::path& path)
{
    const Finished run = RunProgram("/usr/bin/mutagen-inspect", {Utf8OfPath(path)},
                                    {"LANG=C.UTF-8", "PYTHONIOENCODING=utf-8", "PATH=/usr/bin:/bin"});
    EXPECT_EQ(run.status, 0) << run.err;
    Frames frames;
    for (const std::string& line : Lines(run.out)) {
        const auto equals = line.find('=');
        if (line.size() > 4 && equals == 4)
            frames[line.substr(0, 4)] = line.substr(5);
    }
    return frames;
}

class Tags : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("tags-test-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    nlohmann::json Run(std::vector<std::string> args, const std::string& album = kOwnTagsAlbum) const
    {
        args.insert(args.begin(), {"--download", Utf8OfPath(m_folder), "--format", "json"});
        args.push_back(AlbumAddress(album));
        const Finished run = RunProgram(SORVANE_CLI_PATH, args, CliEnvironment(m_standIn.ProxyAddress()));
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(run.out);
    }

    // What the stand-in serves for song `number` of the album with its own tags.
    std::string Served(int number) const
    {
        const std::string link = "http://file1.top100.cn/owntags/song" + std::to_string(number) + ".mp3";
        const standin::FileContent contents[] = {standin::FileContent::Mp3, standin::FileContent::Id3v23,
                                                 standin::FileContent::Id3v24, standin::FileContent::Aac};
        return standin::SongFile(link, kOwnTagsFileBytes, 1, contents[number - 1]).Bytes(0, kOwnTagsFileBytes);
    }

    fs::path File(const nlohmann::json& document, int number) const
    {
        return PathOfUtf8(document["songs"][number - 1]["file"].get<std::string>());
    }

    RunningStandin m_standIn;
    fs::path m_folder;
};

// What each file of the album holds once saved with --embed-metadata.
struct TaggedCase {
    const char* name;
    int number;
    std::optional<unsigned> version;  // none: the file stays untagged
    Frames frames;
    bool asServed;  // byte for byte the stand-in's file
};

const TaggedCase kTagged[] = {
    {"UntaggedFileGetsEveryTag", 1, 4, {{"TIT2", "无标签"}, {"TRCK", "1/4"}, {"TALB", "自带标签"}}, false},
    {"HostsTagKeepsItsFramesAndVersion",
     2,
     3,
     {{"TIT2", "Host title"}, {"TPE1", "Host artist"}, {"TRCK", "2/4"}, {"TALB", "自带标签"}},
     false},
    {"FileWithEveryTagIsLeftAsItCame",
     3,
     4,
     {{"TIT2", "Host title"}, {"TPE1", "Host artist"}, {"TRCK", "9/9"}, {"TALB", "Host album"}},
     true},
    {"FileThatIsNoMp3IsLeftAsItCame", 4, std::nullopt, {}, true},
};

TEST_F(Tags, ReadBackWithTagLibAndMutagen)
{
    const auto document = Run({"--embed-metadata", "--jobs", "2"});
    EXPECT_EQ(document["title"], "自带标签");
    EXPECT_TRUE(document["notSaved"].empty());
    for (const TaggedCase& c : kTagged) {
        SCOPED_TRACE(c.name);
        const fs::path file = File(document, c.number);
        const std::string saved = FileBytes(file);
        const std::string served = Served(c.number);
        const auto read = TagLibReads(file);
        ASSERT_EQ(read.has_value(), c.version.has_value());
        if (c.version) {
            EXPECT_EQ(read->version, *c.version);
            EXPECT_EQ(read->frames, c.frames);
            if (HasPosixFiles()) {
                EXPECT_EQ(MutagenReads(file), c.frames);
            }
        }
        // The tag alone changed: the audio after it is the server's, byte for byte, and it grew
        // the file by whole blocks of its file system, for the saver to insert it in place.
        EXPECT_EQ(saved.substr(TagBytes(saved)), served.substr(TagBytes(served)));
        if (BlocksCanBeInserted()) {
            EXPECT_EQ((TagBytes(saved) - TagBytes(served)) % BlockBytesOf(file), 0u);
        }
        EXPECT_EQ(saved == served, c.asServed);
        const auto& song = document["songs"][c.number - 1];
        if (c.number == 4)
            EXPECT_EQ(song["untagged"],
                      Localized("TagLib does not take the file for an MP3 file", "TagLib 不认为这个文件是 MP3 文件"));
        else
            EXPECT_FALSE(song.contains("untagged")) << song;
    }
    EXPECT_FALSE(fs::exists(m_folder / PathOfUtf8("1. 无标签.mp3.new")));
    EXPECT_FALSE(fs::exists(m_folder / PathOfUtf8("1. 无标签.mp3.part")));
}

TEST_F(Tags, NoneWithoutTheOption)
{
    const auto document = Run({});
    for (int number = 1; number <= 4; ++number) {
        EXPECT_EQ(FileBytes(File(document, number)), Served(number)) << number;
        EXPECT_FALSE(document["songs"][number - 1].contains("untagged"));
    }
}

// A saved file is neither fetched nor tagged again (here: one whose tags were taken off since);
// --force fetches it and tags it anew.
TEST_F(Tags, RerunLeavesASavedFileAndForceTagsItAnew)
{
    const fs::path file = File(Run({"--embed-metadata"}), 1);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << Served(1);
    const int fetched = m_standIn.RequestCounts().at("/owntags/song1.mp3");

    Run({"--embed-metadata"});
    EXPECT_EQ(FileBytes(file), Served(1));
    EXPECT_EQ(m_standIn.RequestCounts().at("/owntags/song1.mp3"), fetched);

    Run({"--embed-metadata", "--force"});
    EXPECT_EQ(m_standIn.RequestCounts().at("/owntags/song1.mp3"), fetched + 1);
    const auto read = TagLibReads(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frames, (Frames{{"TIT2", "无标签"}, {"TRCK", "1/4"}, {"TALB", "自带标签"}}));
}

// Names with line breaks, tabs, terminal escapes and C1 controls: their tags hold blanks instead.
TEST_F(Tags, ControlCharactersOfNamesBecomeBlanks)
{
    const auto document = Run({"--embed-metadata"}, "Bhostilesongnames");
    ASSERT_FALSE(document["songs"].empty());
    for (const auto& song : document["songs"]) {
        auto read = TagLibReads(PathOfUtf8(song["file"].get<std::string>()));
        ASSERT_TRUE(read) << song;
        const std::u16string title = text::FromUtf8(read->frames["TIT2"]);
        for (const char16_t c : title)
            EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F)) << song << ": " << static_cast<int>(c);
        EXPECT_TRUE(read->frames.contains("TALB")) << song;
    }
}

// `value` in `count` bytes, most significant first, of `bits` bits each.
std::string BigEndian(std::uint64_t value, int count, int bits)
{
    std::string bytes;
    for (int i = count - 1; i >= 0; --i)
        bytes.push_back(static_cast<char>((value >> (i * bits)) & ((1U << bits) - 1)));
    return bytes;
}

// A frame of ID3v2.`version`: its size synchsafe in 2.4, three bytes in 2.2 (whose ids have three
// letters and whose frames no flags).
std::string Frame(unsigned version, const std::string& id, const std::string& data, const std::string& flags = {2, '\0'})
{
    if (version == 2)
        return id + BigEndian(data.size(), 3, 8) + data;
    return id + BigEndian(data.size(), 4, version == 4 ? 7 : 8) + flags + data;
}

// A text frame in ISO-8859-1.
std::string Text(unsigned version, const std::string& id, const std::string& text)
{
    return Frame(version, id, '\0' + text);
}

// Each 0xFF followed by a byte that could be read as a frame sync (or by 0x00) gets a 0x00 between.
std::string Unsynchronised(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        const unsigned next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && (next >= 0xE0 || next == 0))
            out.push_back('\0');
    }
    return out;
}

// The header "ID3", then `body`; a footer ("3DI" and the header's other bytes) when the flags say.
std::string Tag(unsigned version, unsigned char flags, const std::string& body, std::size_t declared = SIZE_MAX)
{
    const std::string rest = std::string(1, static_cast<char>(version)) + '\0' + static_cast<char>(flags) +
                             BigEndian(declared == SIZE_MAX ? body.size() : declared, 4, 7);
    return "ID3" + rest + body + ((flags & 0x10) != 0 ? "3DI" + rest : "");
}

// An ID3v1 tag: "TAG", title, artist, album (30 bytes each), year, comment, genre (none).
std::string Id3v1()
{
    std::string tag = "TAG" + std::string("v1 title").append(22, '\0') + std::string("v1 artist").append(21, '\0');
    tag.append(30 + 4 + 30, '\0');
    return tag + '\xFF';
}

std::string LittleEndian(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// An APEv2 tag with one item, and its footer.
std::string Ape()
{
    const std::string item = LittleEndian(9) + LittleEndian(0) + "Artist" + '\0' + "ape-owner";
    return item + "APETAGEX" + LittleEndian(2000) + LittleEndian(static_cast<std::uint32_t>(item.size() + 32)) +
           LittleEndian(1) + LittleEndian(0) + std::string(8, '\0');
}

const tags::SongTags kShapeTags{u"晨光", 3, 11, u"城市的回声"};
const Frames kOurs{{"TIT2", "晨光"}, {"TRCK", "3/11"}, {"TALB", "城市的回声"}};

Frames With(Frames frames, const Frames& own)
{
    for (const auto& [id, text] : own)
        frames[id] = text;
    return frames;
}

// A file as a host may send it: a tag of some shape, MP3 frames, and maybe a tag at its end.
struct ShapeCase {
    const char* name;
    std::string tag;
    std::string trailer;
    Frames frames;  // what the saved file's tag holds; none: it is saved as it came, with `note`
    const char* note = nullptr;
};

const std::string kPerformer = "Host artist";
const std::string kWhole = "TagLib cannot read the file's ID3v2 tag whole";

const ShapeCase kShapes[] = {
    {"EmptyTag", Tag(4, 0, ""), "", kOurs},
    {"TightVersion3", Tag(3, 0, Text(3, "TPE1", kPerformer) + Text(3, "TIT2", "Host title")), "",
     With(kOurs, {{"TPE1", kPerformer}, {"TIT2", "Host title"}})},
    {"TightVersion4", Tag(4, 0, Text(4, "TPE1", kPerformer) + Text(4, "TALB", "Host album")), "",
     With(kOurs, {{"TPE1", kPerformer}, {"TALB", "Host album"}})},
    {"Version2", Tag(2, 0, Text(2, "TP1", kPerformer) + Text(2, "TT2", "Host title")), "",
     With(kOurs, {{"TPE1", kPerformer}, {"TIT2", "Host title"}})},
    {"ExtendedHeaderVersion4", Tag(4, 0x40, BigEndian(6, 4, 7) + "\x01" + '\0' + Text(4, "TPE1", kPerformer)), "",
     With(kOurs, {{"TPE1", kPerformer}})},
    {"UnsynchronisedVersion3", Tag(3, 0x80, Unsynchronised(Text(3, "TPE1", "\xFF\xE9t\xFF"))), "",
     With(kOurs, {{"TPE1", "ÿétÿ"}})},
    {"UnsynchronisedVersion4",
     Tag(4, 0x80, Frame(4, "TPE1", Unsynchronised(std::string(1, '\0') + "\xFF\xE9t"), {'\0', '\x02'})), "",
     With(kOurs, {{"TPE1", "ÿét"}})},
    {"Footer", Tag(4, 0x10, Text(4, "TPE1", kPerformer)), "", With(kOurs, {{"TPE1", kPerformer}})},
    {"Id3v1AtTheEnd", Tag(4, 0, Text(4, "TPE1", kPerformer)), Id3v1(), With(kOurs, {{"TPE1", kPerformer}})},
    {"ApeAtTheEnd", Tag(3, 0, Text(3, "TPE1", kPerformer)), Ape(), With(kOurs, {{"TPE1", kPerformer}})},
    // TagLib 1.13 reads an ID3v2.3 extended header as 6 bytes where it has 10, and then no frame.
    {"ExtendedHeaderVersion3",
     Tag(3, 0x40,
         BigEndian(6, 4, 8) + std::string(6, '\0') + Text(3, "TPE1", kPerformer) +
             Frame(3, "APIC", std::string("\0image/png\0\x03\0", 13) + "\x89PNG")),
     "", {}, kWhole.c_str()},
    // TSIZ is read, but not written back.
    {"ObsoleteFrame", Tag(3, 0, Text(3, "TSIZ", "3336") + Text(3, "TPE1", kPerformer)), "", {}, kWhole.c_str()},
    // TagLib stops at a frame without bytes, and loses those after it.
    {"EmptyFrame", Tag(4, 0, Frame(4, "TPE2", "") + Text(4, "TPE1", kPerformer)), "", {}, kWhole.c_str()},
    {"TagLongerThanTheFile", Tag(4, 0, Text(4, "TPE1", kPerformer), 1 << 20), "", {},
     "TagLib does not take the file for an MP3 file"},
    // Its size takes in the first frames of the audio, which are no ID3 frames.
    {"TagReachingIntoTheAudio", Tag(4, 0, Text(4, "TPE1", kPerformer), 22 + 1000), "", {}, kWhole.c_str()},
    {"BytesAfterThePadding", Tag(4, 0, Text(4, "TPE1", kPerformer) + std::string(8, '\0') + "junk"), "", {},
     kWhole.c_str()},
};

enum class WritePath { InPlace, CopiedApart };

class TagShapes : public testing::TestWithParam<std::tuple<ShapeCase, WritePath>> {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("tag-shapes-test-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        UnmountTmpfs(m_folder);
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
};

// The saver's steps for a whole file: the tag planned on the .part, then written in front of it,
// inserted in place (ext4, XFS) or copied apart (tmpfs). Either way the bytes after the new tag are
// the server's after its own, the tag at the end with them; a tag TagLib cannot read whole is left
// as it came.
TEST_P(TagShapes, KeepEveryByteAfterTheTag)
{
    const auto& [c, path] = GetParam();
    if (path == WritePath::CopiedApart && !MountTmpfs(m_folder, "size=4m"))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    const std::string served =
        c.tag + standin::SongFile("http://file1.top100.cn/shapes/" + std::string(c.name), 3336).Bytes(0, 3336) +
        c.trailer;
    const fs::path song = m_folder / PathOfUtf8("3. 晨光.mp3");
    download::PartFile part(song);
    const std::uint64_t block = part.BlockBytes();
    if (path == WritePath::InPlace && !InsertsBlocks(m_folder, block))
        GTEST_SKIP() << "the temporary folder's file system does not insert blocks";
    ASSERT_EQ(path == WritePath::InPlace, InsertsBlocks(m_folder, block));
    part.Append(served);
    part.WriteHeldBack();
    const std::uint64_t before = FileIndex(part.Path());
    const tags::TagPlan plan = tags::PlanTags(part.Path(), kShapeTags, block);
    ASSERT_EQ(plan.tag.has_value(), c.note == nullptr) << plan.note;
    if (!plan.tag) {
        EXPECT_EQ(plan.note, c.note);
        part.Finish();
        EXPECT_EQ(FileBytes(song), served);
        return;
    }
    EXPECT_EQ(plan.tag->replaced, c.tag.size());
    part.FinishWithHead(plan.tag->bytes, plan.tag->replaced);
    EXPECT_EQ(FileIndex(song) == before, path == WritePath::InPlace);
    const std::string saved = FileBytes(song);
    EXPECT_EQ(saved.substr(TagBytes(saved)), served.substr(TagBytes(served)));
    EXPECT_TRUE(saved.ends_with(c.trailer));
    const auto read = TagLibReads(song);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frames, c.frames);
    EXPECT_EQ(MutagenReads(song), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Tags, TagShapes, testing::Combine(testing::ValuesIn(kShapes),
                                                           testing::Values(WritePath::InPlace, WritePath::CopiedApart)),
                         [](const testing::TestParamInfo<TagShapes::ParamType>& shape) {
                             return std::string(std::get<0>(shape.param).name) +
                                    (std::get<1>(shape.param) == WritePath::InPlace ? "InPlace" : "CopiedApart");
                         });

}  // namespace

namespace {

// Each frame as mutagen reads it, "ID ENCODING TEXT" (ENCODING: 0 Latin-1, 1 UTF-16 with a byte
// order mark, 3 UTF-8), after a first line with the tag's version ("2.3"); empty when mutagen
// cannot read the file.
std::vector<std::string> MutagenFrames(const fs::path& path)
{
    const char* script = "import sys, mutagen.id3\n"
                         "tag = mutagen.id3.ID3(sys.argv[1])\n"
                         "print('%d.%d' % tag.version[:2])\n"
                         "for key, frame in sorted(tag.items()):\n"
                         "    print(key, int(frame.encoding), frame)\n";
    const Finished run = RunProgram("/usr/bin/python3", {"-c", script, Utf8OfPath(path)},
                                    {"LANG=C.UTF-8", "PYTHONIOENCODING=utf-8", "PATH=/usr/bin:/bin"});
    EXPECT_EQ(run.status, 0) << run.err;
    return Lines(run.out);
}

// The frames as id3lib's id3v2 lists them: "TIT2 (Title/songname/content description): 无标签".
Frames Id3v2Reads(const fs::path& path)
{
    const Finished run = RunProgram("/usr/bin/id3v2", {"-l", Utf8OfPath(path)}, {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"});
    EXPECT_EQ(run.status, 0) << run.err;
    Frames frames;
    for (const std::string& line : Lines(run.out)) {
        const auto colon = line.find("): ");
        if (line.size() > 5 && line[4] == ' ' && colon != std::string::npos)
            frames[line.substr(0, 4)] = line.substr(colon + 3);
    }
    return frames;
}

// --id3v2-version 3: ID3v2.3 tags whose text is UTF-16 with its byte order mark, read back by two
// readers that share no code with TagLib; the host's own v2.3 tag stays v2.3 with its frames, and a
// file with every tag already is left as it came, whatever its version.
TEST_F(Tags, Version3ReadsBackWithMutagenAndId3v2)
{
    if (!HasPosixFiles())
        GTEST_SKIP() << kLinuxReaders;
    for (const char* reader : {"/usr/bin/id3v2", "/usr/bin/mutagen-inspect"}) {
        if (!fs::exists(reader))
            GTEST_SKIP() << reader << " is not installed (Debian: id3v2, python3-mutagen)";
    }
    const auto document = Run({"--embed-metadata", "--id3v2-version", "3"});
    const fs::path untagged = File(document, 1);
    EXPECT_EQ(MutagenFrames(untagged),
              (std::vector<std::string>{"2.3", "TALB 1 自带标签", "TIT2 1 无标签", "TRCK 1 1/4"}));
    EXPECT_EQ(Id3v2Reads(untagged), (Frames{{"TIT2", "无标签"}, {"TRCK", "1/4"}, {"TALB", "自带标签"}}));
    EXPECT_EQ(TagLibReads(untagged)->version, 3u);

    const fs::path hosts = File(document, 2);
    EXPECT_EQ(MutagenFrames(hosts), (std::vector<std::string>{"2.3", "TALB 1 自带标签", "TIT2 0 Host title",
                                                              "TPE1 0 Host artist", "TRCK 1 2/4"}));
    EXPECT_EQ(Id3v2Reads(hosts),
              (Frames{{"TIT2", "Host title"}, {"TPE1", "Host artist"}, {"TRCK", "2/4"}, {"TALB", "自带标签"}}));
    const std::string saved = FileBytes(hosts);
    const std::string served = Served(2);
    EXPECT_EQ(saved.substr(TagBytes(saved)), served.substr(TagBytes(served)));

    EXPECT_EQ(FileBytes(File(document, 3)), Served(3));
}

// The default, 4, named: the same files as without the option, the host's v2.3 tag kept v2.3.
TEST_F(Tags, Version4IsTheDefault)
{
    const auto named = Run({"--embed-metadata", "--id3v2-version", "4"});
    std::vector<std::string> files;
    for (int number = 1; number <= 4; ++number)
        files.push_back(FileBytes(File(named, number)));
    fs::remove_all(m_folder);
    const auto plain = Run({"--embed-metadata"});
    for (int number = 1; number <= 4; ++number)
        EXPECT_EQ(FileBytes(File(plain, number)), files[number - 1]) << number;
    EXPECT_EQ(TagLibReads(File(named, 2))->version, 3u);
    EXPECT_EQ(TagLibReads(File(named, 1))->version, 4u);
}

}  // namespace

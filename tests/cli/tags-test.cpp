// sorvane-cli --download --embed-metadata through the real stand-in: the tags read back with
// TagLib, and with mutagen (python3-mutagen), which shares no code with it; the host's own tags
// kept; a file that is no MP3 saved as it came, with a note; a rerun that leaves a saved file as it
// is, and --force, which fetches and tags it anew; names that would break a tag's line.
#include <gtest/gtest.h>

#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "standin/SongFile.h"
#include "tests/cli/AlbumAddress.h"
#include "tests/cli/RunLocale.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunningStandin.h"
#include "tests/support/TextLines.h"
#include "text/Utf8.h"

namespace {

using clitest::AlbumAddress;
using clitest::CliEnvironment;
using clitest::Localized;

namespace fs = std::filesystem;

using Frames = std::map<std::string, std::string>;

const std::string kOwnTagsAlbum = "Bfilesowntags0001";
constexpr std::size_t kOwnTagsFileBytes = 3336;  // the catalogue's default size

std::string FileBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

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
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return static_cast<std::size_t>(status.st_blksize);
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

// The frames as mutagen-inspect prints them: "TIT2=..." lines after the file's description.
Frames MutagenReads(const fs::path& path)
{
    const Finished run = RunProgram("/usr/bin/mutagen-inspect", {path.string()},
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
        args.insert(args.begin(), {"--download", m_folder.string(), "--format", "json"});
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
        return document["songs"][number - 1]["file"].get<std::string>();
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
            EXPECT_EQ(MutagenReads(file), c.frames);
        }
        // The tag alone changed: the audio after it is the server's, byte for byte, and it grew
        // the file by whole blocks of its file system, for the saver to insert it in place.
        EXPECT_EQ(saved.substr(TagBytes(saved)), served.substr(TagBytes(served)));
        EXPECT_EQ((TagBytes(saved) - TagBytes(served)) % BlockBytesOf(file), 0u);
        EXPECT_EQ(saved == served, c.asServed);
        const auto& song = document["songs"][c.number - 1];
        if (c.number == 4)
            EXPECT_EQ(song["untagged"],
                      Localized("TagLib does not take the file for an MP3 file", "TagLib 不认为这个文件是 MP3 文件"));
        else
            EXPECT_FALSE(song.contains("untagged")) << song;
    }
    EXPECT_FALSE(fs::exists(m_folder / "1. 无标签.mp3.new"));
    EXPECT_FALSE(fs::exists(m_folder / "1. 无标签.mp3.part"));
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
        auto read = TagLibReads(song["file"].get<std::string>());
        ASSERT_TRUE(read) << song;
        const std::u16string title = text::FromUtf8(read->frames["TIT2"]);
        for (const char16_t c : title)
            EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F)) << song << ": " << static_cast<int>(c);
        EXPECT_TRUE(read->frames.contains("TALB")) << song;
    }
}

}  // namespace

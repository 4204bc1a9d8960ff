// sorvane-cli -o and --songs through the real stand-in: the files saved under the template's
// folders, byte for byte as served; the playlist in the album's first folder; the aria2 format's
// out= lines; names cut to fit; two songs of one name; songs left out never requested.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "sorvane/BuildSettings.h"
#include "standin/Catalogue.h"
#include "standin/SongFile.h"
#include "tests/cli/AlbumAddress.h"
#include "tests/cli/RunLocale.h"
#include "tests/download/SystemFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PlaylistReader.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/RunningStandin.h"
#include "tests/support/TempPath.h"
#include "tests/support/TextLines.h"
#include "tests/support/ThisSystem.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

namespace {

using clitest::AlbumAddress;
using clitest::CliEnvironment;
using clitest::Localized;
using text::PathOfUtf8;
using text::Utf8OfPath;

namespace fs = std::filesystem;

constexpr std::size_t kSmallAlbumFileBytes = 204800;  // the files of Bdownloadsmall001

class Templates : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("templates-test");
        fs::remove_all(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    Finished Run(std::vector<std::string> args) const
    {
        return RunProgram(SORVANE_CLI_PATH, args, CliEnvironment(m_standIn.ProxyAddress()));
    }
    // Saving into the test's folder, json on standard output.
    Finished Save(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--download", Utf8OfPath(m_folder), "--format", "json"});
        return Run(std::move(args));
    }

    // Every song the document lists is in its file, byte for byte what the stand-in serves.
    static void ExpectSavedAsServed(const nlohmann::json& document, std::size_t size)
    {
        for (const auto& song : document["songs"]) {
            const fs::path file = PathOfUtf8(song["file"].get<std::string>());
            EXPECT_EQ(FileBytes(file), standin::SongFile(song["link"].get<std::string>(), size).Bytes(0, size)) << file;
        }
    }

    // The songs' files below the folder, as the document gives them.
    std::vector<std::string> RelativeFiles(const nlohmann::json& document) const
    {
        std::vector<std::string> files;
        for (const auto& song : document["songs"]) {
            // With "/" between the folders, as the template writes them, on every system.
            const std::u8string relative =
                PathOfUtf8(song["file"].get<std::string>()).lexically_relative(m_folder).generic_u8string();
            files.emplace_back(relative.begin(), relative.end());
        }
        return files;
    }

    RunningStandin m_standIn;
    fs::path m_folder;
};

// The request counts the stand-in keeps whose address holds `part`.
int RequestsFor(const std::map<std::string, int>& counts, const std::string& part)
{
    int requests = 0;
    for (const auto& [address, count] : counts) {
        if (address.find(part) != std::string::npos)
            requests += count;
    }
    return requests;
}

struct FolderCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> files;  // below the download folder
    std::string playlist;  // where --write-playlist puts it, below the download folder
    int songPagesOfARerun;  // none when the files stand in the album's folder, as marked
};

const FolderCase kFolders[] = {
    {"AlbumFolder",
     "{album}/{number} - {name}.{ext}",
     {"小文件/1 - 小文件001.mp3", "小文件/2 - 小文件002.mp3", "小文件/3 - 小文件003.mp3", "小文件/4 - 小文件004.mp3",
      "小文件/5 - 小文件005.mp3", "小文件/6 - 小文件006.mp3"},
     "小文件/小文件.m3u8", 0},
    {"FolderOfEachSong",
     "music/{album_id}/{number}/{name}.{ext}",
     {"music/Bdownloadsmall001/1/小文件001.mp3", "music/Bdownloadsmall001/2/小文件002.mp3",
      "music/Bdownloadsmall001/3/小文件003.mp3", "music/Bdownloadsmall001/4/小文件004.mp3",
      "music/Bdownloadsmall001/5/小文件005.mp3", "music/Bdownloadsmall001/6/小文件006.mp3"},
     "music/Bdownloadsmall001/1/小文件.m3u8", 6},
    {"NoFolder", "{count}-{number} {id}.{ext}",
     {"6-1 Sdownloadsmall001.mp3", "6-2 Sdownloadsmall002.mp3", "6-3 Sdownloadsmall003.mp3",
      "6-4 Sdownloadsmall004.mp3", "6-5 Sdownloadsmall005.mp3", "6-6 Sdownloadsmall006.mp3"},
     "小文件.m3u8", 0},
};

class TemplateFolders : public Templates, public testing::WithParamInterface<FolderCase> {};

// The files go where the template says, the playlist in the first song's folder lists them all
// relative to itself, and the aria2 format's out= lines and m3u's entries give the same paths.
TEST_P(TemplateFolders, HoldTheFilesThePlaylistAndTheListsNames)
{
    const FolderCase& c = GetParam();
    const Finished run = Save({"-o", c.pattern, "--jobs", "3", "--write-playlist", AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(RelativeFiles(document), c.files);
    ExpectSavedAsServed(document, kSmallAlbumFileBytes);

    std::vector<fs::path> files;
    for (const std::string& file : c.files)
        files.push_back(m_folder / PathOfUtf8(file));
    std::vector<fs::path> entries;
    for (const fs::path& entry : PlaylistEntries(m_folder / PathOfUtf8(c.playlist)))
        entries.push_back(entry.lexically_normal());
    EXPECT_EQ(entries, files);

    // Run again: the marked files in the album's folder are known without their pages, the
    // others' pages are asked for; every file is kept, none fetched again.
    m_standIn.ResetCounts();
    const Finished rerun = Save({"-o", c.pattern, AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    EXPECT_EQ(nlohmann::json::parse(rerun.out), document);
    const auto counts = m_standIn.RequestCounts();
    EXPECT_EQ(RequestsFor(counts, "musicdownload"), c.songPagesOfARerun);
    EXPECT_EQ(RequestsFor(counts, "download-small/"), 0);

    const Finished aria2 = Run({"--output", c.pattern, "--format", "aria2", AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(aria2.status, 0) << aria2.err;
    std::vector<std::string> outs;
    for (const std::string& line : Lines(aria2.out)) {
        if (line.starts_with("  out="))
            outs.push_back(line.substr(6));
    }
    EXPECT_EQ(outs, c.files);

    const Finished m3u = Run({"-d", Utf8OfPath(m_folder), "--output=" + std::string(c.pattern), "--format", "m3u",
                              AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(m3u.status, 0) << m3u.err;
    std::vector<std::string> listed;
    for (const std::string& line : Lines(m3u.out)) {
        if (!line.starts_with("#"))
            listed.push_back(line);
    }
    EXPECT_EQ(listed, c.files);
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateFolders, testing::ValuesIn(kFolders), CaseName());

// A template without {number} gives songs 1 and 3 of the album one name: song 1 keeps it, song 3 is
// not saved and says why, song 2 is saved; the run after keeps them so.
TEST_F(Templates, TwoSongsOfOneNameAreNeverSavedOverEachOther)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "rerun");
        const Finished saving = Save({"-o", "{name}.{ext}", AlbumAddress("Bsamenametwice001")});
        EXPECT_EQ(saving.status, 3);
        const auto document = nlohmann::json::parse(saving.out);
        EXPECT_EQ(RelativeFiles(document), (std::vector<std::string>{"同一个名字.mp3", "另一个名字.mp3"}));
        ExpectSavedAsServed(document, standin::kDefaultSongFileBytes);
        ASSERT_EQ(document["notSaved"].size(), 1u);
        EXPECT_EQ(document["notSaved"][0]["number"], 3);
        EXPECT_EQ(saving.err, Localized("sorvane-cli: song 3 was not saved: song 1 of the album is saved under the "
                                        "same name, 同一个名字.mp3\n",
                                        "sorvane-cli: 第 3 首歌没有保存：本专辑的第 1 首已用同一个名字保存：同一个名字.mp3\n"));
    }
}

// Songs of one name saved by runs of their own: the file under the name is song 1's by its mark,
// so song 3 is not taken as saved there, nor written into the archive.
TEST_F(Templates, SongsOfOneNameSavedByRunsOfTheirOwnAreNeverTakenForEachOther)
{
    const std::string archive = Utf8OfPath(m_folder / "archive.txt");
    ASSERT_EQ(Save({"-o", "{name}.{ext}", "--songs", "1", AlbumAddress("Bsamenametwice001")}).status, 0);
    const std::string first = FileBytes(m_folder / PathOfUtf8("同一个名字.mp3"));
    const Finished rerun = Save({"-o", "{name}.{ext}", "--songs", "3", "--download-archive", archive,
                                 AlbumAddress("Bsamenametwice001")});
    EXPECT_EQ(rerun.status, 3);
    const auto document = nlohmann::json::parse(rerun.out);
    EXPECT_EQ(document["songs"], nlohmann::json::array());
    ASSERT_EQ(document["notSaved"].size(), 1u);
    EXPECT_EQ(document["notSaved"][0]["number"], 3);
    const std::string file = Utf8OfPath(m_folder / PathOfUtf8("同一个名字.mp3"));
    EXPECT_EQ(document["notSaved"][0]["reason"],
              Localized("the file under its name, " + file + ", is another song's, as its mark says",
                        "其名下的文件 " + file + " 是另一首歌的，据它的标记"));
    EXPECT_EQ(FileBytes(m_folder / PathOfUtf8("同一个名字.mp3")), first);
    EXPECT_FALSE(fs::exists(archive) && FileBytes(archive).find("Ssamenametwice0a3") != std::string::npos);
}

// A song's own folder that a template makes and that is no folder (a link, a file) is that song's
// "not saved"; the album's other songs are saved and listed.
TEST_F(Templates, SongFolderThatIsNoFolderIsThatSongsAlone)
{
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        fs::create_directories(m_folder);
        const fs::path victim = fs::path(m_folder) += "-victim";
        fs::create_directories(victim);
        if (link) {
            std::error_code error;
            fs::create_directory_symlink(victim, m_folder / "2", error);
            if (error)
                GTEST_SKIP() << "no symbolic links here: " << error.message();
        } else {
            std::ofstream(m_folder / "2") << "mine";
        }
        const Finished run = Save({"-o", "{number}/{name}.{ext}", AlbumAddress("Bsamenametwice001")});
        EXPECT_EQ(run.status, 3) << run.err;
        const auto document = nlohmann::json::parse(run.out);
        EXPECT_EQ(RelativeFiles(document).size(), 2u);
        ExpectSavedAsServed(document, standin::kDefaultSongFileBytes);
        ASSERT_EQ(document["notSaved"].size(), 1u);
        EXPECT_EQ(document["notSaved"][0]["number"], 2);
        const std::string folder = Utf8OfPath(m_folder / "2");
        EXPECT_EQ(document["notSaved"][0]["reason"],
                  link ? Localized("its folder " + folder + " is a symbolic link, which is never followed",
                                   "歌曲的文件夹 " + folder + " 是符号链接，不会跟随它")
                       : Localized("its folder " + folder + " is a file, not a folder",
                                   "歌曲的文件夹 " + folder + " 是文件，不是文件夹"));
        EXPECT_TRUE(fs::is_empty(victim));
        fs::remove_all(victim);
        fs::remove_all(m_folder);
    }
}

struct Aria2OneNameCase {
    const char* name;
    std::vector<std::string> args;  // with "--download DIR" where it saves: the folder is added
    std::string out;
    std::string englishErr;
};

const Aria2OneNameCase kAria2OneName[] = {
    {"OneAlbum",
     {"-o", "{name}.{ext}", "Bsamenametwice001"},
     "http://file1.top100.cn/twice/song1.mp3\n  out=同一个名字.mp3\n"
     "http://file1.top100.cn/twice/song2.mp3\n  out=另一个名字.mp3\n",
     "sorvane-cli: song 3 was not listed: song 1 of the album is listed under the same name, 同一个名字.mp3\n"},
    {"TwoAlbums",
     {"-o", "{number}.{ext}", "Bsamenametwice001", "Bdownloadsmall001"},
     "http://file1.top100.cn/twice/song1.mp3\n  out=1.mp3\n"
     "http://file1.top100.cn/twice/song2.mp3\n  out=2.mp3\n"
     "http://file1.top100.cn/twice/song3.mp3\n  out=3.mp3\n"
     "http://file2.top100.cn/download-small/004.mp3\n  out=4.mp3\n"
     "http://file2.top100.cn/download-small/005.mp3\n  out=5.mp3\n"
     "http://file2.top100.cn/download-small/006.mp3\n  out=6.mp3\n",
     "sorvane-cli: album 2 of 2 (http://www.google.cn/music/album?id=Bdownloadsmall001): song 1 was not listed: "
     "song 1 of album 1 is listed under the same name, 1.mp3\n"
     "sorvane-cli: album 2 of 2 (http://www.google.cn/music/album?id=Bdownloadsmall001): song 2 was not listed: "
     "song 2 of album 1 is listed under the same name, 2.mp3\n"
     "sorvane-cli: album 2 of 2 (http://www.google.cn/music/album?id=Bdownloadsmall001): song 3 was not listed: "
     "song 3 of album 1 is listed under the same name, 3.mp3\n"},
    {"Saving",
     {"--download", "-o", "{name}.{ext}", "Bsamenametwice001"},
     "http://file1.top100.cn/twice/song1.mp3\n  out=同一个名字.mp3\n"
     "http://file1.top100.cn/twice/song2.mp3\n  out=另一个名字.mp3\n",
     "sorvane-cli: song 3 was not saved: song 1 of the album is saved under the same name, 同一个名字.mp3\n"},
};

class Aria2OneName : public Templates, public testing::WithParamInterface<Aria2OneNameCase> {};

// aria2 never gives two songs one out= name: the later is left out, as saving leaves it unsaved,
// with the sentence why on standard error and status 3; saving, a song not saved has no line.
TEST_P(Aria2OneName, TheLaterSongIsLeftOut)
{
    std::vector<std::string> args{"--format", "aria2"};
    for (const std::string& arg : GetParam().args) {
        if (arg.starts_with("B"))
            args.push_back(AlbumAddress(arg));
        else if (arg == "--download")
            args.insert(args.end(), {"-q", "--download", Utf8OfPath(m_folder)});
        else
            args.push_back(arg);
    }
    const Finished run = RunProgram(SORVANE_CLI_PATH, args, {ProxyVariable(m_standIn.ProxyAddress()), "LANG=C.UTF-8"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, GetParam().englishErr);
}

INSTANTIATE_TEST_SUITE_P(Templates, Aria2OneName, testing::ValuesIn(kAria2OneName), CaseName());

// Albums of one run whose template gives their songs the same names: the first album's files
// stay its own, and the second album's songs are not saved rather than taken for saved.
TEST_F(Templates, SongsOfTwoAlbumsUnderOneNameAreNeverTakenForEachOther)
{
    const Finished run =
        Save({"-o", "{number}.{ext}", AlbumAddress("Bdownloadsmall001"), AlbumAddress("Bsamenametwice001")});
    EXPECT_EQ(run.status, 3);
    const auto document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document.size(), 2u);
    EXPECT_EQ(RelativeFiles(document[0]),
              (std::vector<std::string>{"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3", "6.mp3"}));
    ExpectSavedAsServed(document[0], kSmallAlbumFileBytes);
    EXPECT_EQ(document[1]["songs"], nlohmann::json::array());
    ASSERT_EQ(document[1]["notSaved"].size(), 3u);
    EXPECT_EQ(document[1]["notSaved"][0]["reason"],
              Localized("song 1 of album 1 is saved under the same name, 1.mp3", "第 1 张专辑的第 1 首已用同一个名字保存：1.mp3"));
}

// Two albums of one title whose template puts them in one folder: the second album's playlist is
// named apart with its number, as album folders are, each listing its own album's files; a rerun
// writes the same two.
TEST_F(Templates, PlaylistsOfOneNameAreNeverWrittenOverEachOther)
{
    const std::string address = AlbumAddress("Bsamenametwice001");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "rerun");
        const Finished saving =
            Save({"-o", "{number}-{album_id}.{ext}", "--write-playlist", address, address + "&x=1"});
        ASSERT_EQ(saving.status, 0) << saving.err;
        const auto playlist = [](const std::string& suffix) {
            return "#EXTM3U\n#PLAYLIST:同名\n"
                   "#EXTINF:-1,1. 同一个名字\n1-Bsamenametwice001" + suffix + ".mp3\n"
                   "#EXTINF:-1,2. 另一个名字\n2-Bsamenametwice001" + suffix + ".mp3\n"
                   "#EXTINF:-1,3. 同一个名字\n3-Bsamenametwice001" + suffix + ".mp3\n";
        };
        EXPECT_EQ(FileBytes(m_folder / fs::path(u8"同名.m3u8")), playlist(""));
        EXPECT_EQ(FileBytes(m_folder / fs::path(u8"同名-2.m3u8")), playlist("-2"));
    }
}

// Ids and names from a hostile page ("/../../admin", line breaks, terminal escapes, "%", "?")
// never make a folder nor leave the album's: each file stands in it, under its own name.
TEST_F(Templates, HostileValuesStayInTheAlbumsFolder)
{
    for (const char* album : {"Bhostilesongids01", "Bhostilesongnames"}) {
        SCOPED_TRACE(album);
        const Finished run = Save({"-o", "{album}/{id} {name}.{ext}", AlbumAddress(album)});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto document = nlohmann::json::parse(run.out);
        ExpectSavedAsServed(document, standin::kDefaultSongFileBytes);
        std::vector<fs::path> everything;
        for (auto entry = fs::recursive_directory_iterator(m_folder); entry != fs::recursive_directory_iterator();
             ++entry) {
            if (entry->path().filename() == RecordsFolder())
                entry.disable_recursion_pending();
            else
                everything.push_back(entry->path());
        }
        ASSERT_EQ(everything.size(), document["songs"].size() + 1) << run.out;  // the album's folder too
        const fs::path folder = PathOfUtf8(document["songs"][0]["file"].get<std::string>()).parent_path();
        EXPECT_EQ(folder.parent_path(), m_folder);
        for (const auto& song : document["songs"]) {
            const fs::path file = PathOfUtf8(song["file"].get<std::string>());
            EXPECT_EQ(file.parent_path(), folder) << file;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file;
        }
        fs::remove_all(m_folder);
    }
}

struct DeviceNamesCase {
    const char* name;
    bool portableNames;  // --portable-names
    std::vector<std::string> posixFiles;  // the songs' files and the playlists, on Linux
    std::vector<std::string> windowsFiles;  // where opening a device's name opens the device
};

const std::vector<std::string> kDeviceNamesPortable = {
    "CONIN$_/nul_/CONIN$_.m3u8", "CONIN$_/nul_/lpt1_.mp3", "C_evil/nul_/C_evil.m3u8", "C_evil/nul_/C_pwned.mp3",
    "con_/nul_/aux_.mp3",        "con_/nul_/con_.m3u8"};

const DeviceNamesCase kDeviceNames[] = {
    {"AsGiven",
     false,
     {"C:evil/nul/C:evil.m3u8", "C:evil/nul/C:pwned.mp3", "CONIN$/nul/CONIN$.m3u8", "CONIN$/nul/lpt1.mp3",
      "con/nul/aux.mp3", "con/nul/con.m3u8"},
     kDeviceNamesPortable},
    {"PortableNames", true, kDeviceNamesPortable, kDeviceNamesPortable},
};

class DeviceNames : public Templates, public testing::WithParamInterface<DeviceNamesCase> {};

// Albums, a template folder and songs named as Windows' devices ("con", "nul", "aux", "CONIN$",
// "lpt1") or as a path of another drive ("C:evil", "C:pwned"): every song is saved, and every album
// has its playlist, under names that are files' on the system the run is on, inside the folder; no
// album stops the run.
TEST_P(DeviceNames, AreSavedAsFilesAndTheRunGoesOn)
{
    const RunningStandin standIn({"--catalogue", SORVANE_DEVICE_NAMES_CATALOGUE});
    std::vector<std::string> args = {"--download", Utf8OfPath(m_folder), "--format", "json", "-o",
                                     "{album}/nul/{name}.{ext}", "--write-playlist"};
    if (GetParam().portableNames)
        args.push_back("--portable-names");
    args.insert(args.end(),
                {AlbumAddress("Bdevicenames00001"), AlbumAddress("Bdevicenames00002"), AlbumAddress("Bdevicenames00003")});
    const Finished run = RunProgram(SORVANE_CLI_PATH, args, CliEnvironment(standIn.ProxyAddress()));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> files;
    for (auto entry = fs::recursive_directory_iterator(m_folder); entry != fs::recursive_directory_iterator();
         ++entry) {
        if (entry->path().filename() == RecordsFolder()) {
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file()) {
            const std::u8string relative = entry->path().lexically_relative(m_folder).generic_u8string();
            files.emplace_back(relative.begin(), relative.end());
        }
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, HasPosixFiles() ? GetParam().posixFiles : GetParam().windowsFiles) << run.out;
    const auto albums = nlohmann::json::parse(run.out);  // an array: one document for each album
    ASSERT_EQ(albums.size(), 3u) << run.out;
    for (const auto& album : albums) {
        EXPECT_EQ(album["songs"].size(), 1u) << run.out;
        ExpectSavedAsServed(album, standin::kDefaultSongFileBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, DeviceNames, testing::ValuesIn(kDeviceNames), CaseName());

// Names far past 255 bytes, of characters of one to four bytes: every part of the path fits, the
// values are cut between characters, and the template's own text stays whole.
TEST_F(Templates, LongValuesAreCutBetweenCharactersKeepingTheLiteralText)
{
    const Finished run = Save({"-o", "{album} {album}/{name} [{id}].{ext}", AlbumAddress("Bfilelongnames001")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    ExpectSavedAsServed(document, standin::kDefaultSongFileBytes);
    const std::vector<std::string> ids{"Slongnamechinese1", "Slongnameletters2", "Slongnameemojis03",
                                       "Snamefatrefused04"};
    ASSERT_EQ(document["songs"].size(), ids.size());
    for (std::size_t place = 0; place < ids.size(); ++place) {
        const fs::path file = PathOfUtf8(document["songs"][place]["file"].get<std::string>());
        const std::string name = Utf8OfPath(file.filename());
        EXPECT_LE(name.size() + std::string_view(".aria2__temp").size(), 255u) << name;
        EXPECT_TRUE(name.ends_with(" [" + ids[place] + "].mp3")) << name;
        EXPECT_EQ(text::ToUtf8(text::FromUtf8(name)), name) << "a character split in " << name;
        EXPECT_EQ(Utf8OfPath(file.parent_path().filename()), "很长的歌名 很长的歌名");
    }
    // Cut only where it had to be: the first two and the emoji are long, the last is not.
    // Names here hold none of the characters FAT refuses: the saver falls back to the portable name.
    EXPECT_EQ(RelativeFiles(document)[3], std::string("很长的歌名 很长的歌名/") +
                                              (HasPosixFiles() ? "A<B>C:D\"E|F?G*H." : "A_B_C_D_E_F_G_H.") +
                                              " [Snamefatrefused04].mp3");
    EXPECT_EQ(Utf8OfPath(PathOfUtf8(RelativeFiles(document)[1]).filename()).size(), 243u);
}

// Songs left out are not asked for, page or file; json lists them as "unselected", the others
// are saved as always, and the status counts only the songs kept.
TEST_F(Templates, SongsLeftOutAreNeverRequested)
{
    const Finished run = Save({"--songs", "2,4-", "--jobs", "2", AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(RelativeFiles(document), (std::vector<std::string>{"2. 小文件002.mp3", "4. 小文件004.mp3",
                                                                 "5. 小文件005.mp3", "6. 小文件006.mp3"}));
    EXPECT_EQ(document["unselected"], nlohmann::json::array({1, 3}));
    EXPECT_EQ(document["failed"], nlohmann::json::array());
    ExpectSavedAsServed(document, kSmallAlbumFileBytes);
    const auto counts = m_standIn.RequestCounts();
    EXPECT_EQ(RequestsFor(counts, "id=Sdownloadsmall001"), 0);
    EXPECT_EQ(RequestsFor(counts, "id=Sdownloadsmall003"), 0);
    EXPECT_EQ(RequestsFor(counts, "/001.mp3"), 0);
    EXPECT_EQ(RequestsFor(counts, "id=Sdownloadsmall002"), 1);
    EXPECT_GE(RequestsFor(counts, "/002.mp3"), 1);

    const Finished links = Run({"--songs", "-2", "--format", "links", AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(links.status, 0);
    EXPECT_EQ(links.out, "http://file2.top100.cn/download-small/001.mp3\nhttp://file2.top100.cn/download-small/002.mp3\n");
}

// A rerun over some of an album's songs keeps the playlist whole: the files of the songs left out
// are still there under their numbers, and stay in it.
TEST_F(Templates, RerunOverSomeSongsKeepsThePlaylistWhole)
{
    ASSERT_EQ(Save({"--write-playlist", AlbumAddress("Bdownloadsmall001")}).status, 0);
    const fs::path playlist = m_folder / PathOfUtf8("小文件.m3u8");
    const std::vector<fs::path> whole = PlaylistEntries(playlist);
    ASSERT_EQ(whole.size(), 6u);
    const Finished rerun = Save({"--write-playlist", "--songs", "1", AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    EXPECT_EQ(PlaylistEntries(playlist), whole);
}

// A list that keeps no song of an album: no song page asked for, a note, and status 4 for that
// album, the worst of the run's, while the other album runs as always.
TEST_F(Templates, ListThatKeepsNoSongOfAnAlbumIsItsNote)
{
    const Finished one = Run({"--songs", "7-", AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(one.status, 4);
    EXPECT_EQ(one.out, "");
    EXPECT_EQ(one.err, Localized("sorvane-cli: --songs keeps none of the album's 6 songs\n",
                                 "sorvane-cli: --songs 没有选中专辑 6 首歌中的任何一首\n"));
    EXPECT_EQ(RequestsFor(m_standIn.RequestCounts(), "musicdownload"), 0);

    const Finished two = Run({"--songs", "7-", "--format", "links", AlbumAddress("B65d782a644a84a7e"),
                              AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(two.status, 4);
    EXPECT_EQ(Lines(two.out).size(), 5u);  // songs 7 to 11 of the first album
    EXPECT_NE(two.err.find(Localized("album 2 of 2 failed: ", "第 2 张专辑（共 2 张）失败：")), std::string::npos)
        << two.err;
    // Said once: the album's failure line is its note.
    EXPECT_EQ(Lines(two.err).size(), 1u) << two.err;

    // json's message says why the status is 4, for one album and among several.
    const std::string note = Localized("--songs keeps none of the album's 6 songs", "--songs 没有选中专辑 6 首歌中的任何一首");
    const Finished json = Run({"--songs", "7-", "--format", "json", AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(json.status, 4);
    EXPECT_EQ(nlohmann::json::parse(json.out)["message"], note);
    EXPECT_EQ(Lines(json.err).size(), 1u) << json.err;
    const Finished jsons = Run({"--songs", "7-", "--format", "json", AlbumAddress("B65d782a644a84a7e"),
                                AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(jsons.status, 4);
    const auto albums = nlohmann::json::parse(jsons.out);
    EXPECT_EQ(albums[0]["message"], nullptr);
    EXPECT_EQ(albums[1]["message"], note);
    EXPECT_EQ(Lines(jsons.err).size(), 1u) << jsons.err;
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    std::string english;
};

const RefusedCase kRefused[] = {
    {"UnknownField", {"-o", "{number} {title}"}, "sorvane-cli: --output: unknown field '{title}'"},
    {"LeavesTheFolder", {"--output", "../{number}"}, "sorvane-cli: --output takes a path below the download folder"},
    {"OneNameForAll", {"-o", "{album}.{ext}"}, "sorvane-cli: --output '{album}.{ext}' would give every song"},
    {"EmptyTemplate", {"--output", ""}, "sorvane-cli: --output needs a template"},
    {"BackwardsRange", {"--songs", "5-2"}, "sorvane-cli: --songs takes song numbers and ranges"},
    {"EmptyItem", {"--songs=1,,2"}, "sorvane-cli: --songs takes song numbers and ranges"},
};

class RefusedValues : public Templates, public testing::WithParamInterface<RefusedCase> {};

// Refused before any request, one line naming the value, status 2.
TEST_P(RefusedValues, AreUsageErrorsBeforeAnyRequest)
{
    std::vector<std::string> args = GetParam().args;
    args.push_back(AlbumAddress("Bdownloadsmall001"));
    const Finished run = RunProgram(SORVANE_CLI_PATH, args, {ProxyVariable(m_standIn.ProxyAddress()), "LANG=C.UTF-8"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with(GetParam().english)) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 2u) << run.err;
    EXPECT_TRUE(m_standIn.RequestCounts().empty());
}

INSTANTIATE_TEST_SUITE_P(Templates, RefusedValues, testing::ValuesIn(kRefused), CaseName());

}  // namespace

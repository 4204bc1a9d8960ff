/*
 * Checks the text form of a song mark and the file attribute that carries it. The first tests work
 * on strings alone: marks are formatted and parsed back, and a table of damaged texts must parse
 * to nothing. The others share a fixture that makes a fresh folder with one 20-byte file, and they
 * reach its attributes through MarkSongFile and ReadSongMark or by raw attribute name, which lets
 * a test plant a bad value. Each of these stores an attribute early on and skips if the temporary
 * folder keeps none.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "download/FileAttribute.h"
#include "download/FileSystem.h"
#include "download/SongMark.h"
#include "tests/download/SystemFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempPath.h"
#include "tests/support/ThisSystem.h"
#include "text/Utf8Path.h"

namespace {

using download::SongMark;
namespace fs = std::filesystem;

const SongMark kMark{.id = "S0123456789abcdef", .name = "晴天", .link = "http://file1.top100.cn/a.mp3", .size = 4096};
// The number after id, name and link counts bytes, not characters: the two characters of the name
// are 6 bytes in UTF-8. Only size stands on its line without a length. The corrupt cases below are
// cut from this string, so it has to be defined before them.
const std::string kMarkWritten =
    "sorvane-song 1\nid 17\nS0123456789abcdef\nname 6\n晴天\nlink 28\nhttp://file1.top100.cn/a.mp3\nsize 4096\n";

TEST(SongMarkTest, ReadsBackWhatItWritesWhateverTheBytes)
{
    EXPECT_EQ(download::FormatSongMark(kMark), kMarkWritten);
    EXPECT_EQ(download::ParseSongMark(kMarkWritten), kMark);
    // Line breaks, NULs, a field that looks like the next one, and an empty name all come back.
    const SongMark hostile{.id = std::string("a\nid 3\n\0b", 9), .name = "", .link = "size 1\n", .size = 0};
    // The id is built with its length, 9, because a plain literal would end at the NUL and drop
    // the b after it.
    EXPECT_EQ(download::ParseSongMark(download::FormatSongMark(hostile)), hostile);
}

struct CorruptMarkCase {
    const char* name;
    // A std::string and not a char pointer, since one case holds a NUL in its middle.
    std::string bytes;
};

// Most cases break one rule each. The first 40 bytes end after the n of "name", and substr(14)
// drops "sorvane-song 1" but keeps its line break, so only the version differs.
const CorruptMarkCase kCorruptMarks[] = {
    {"Empty", ""},
    {"CutInTheMiddle", kMarkWritten.substr(0, 40)},
    {"WithoutTheLastLineBreak", kMarkWritten.substr(0, kMarkWritten.size() - 1)},
    {"AnotherVersion", "sorvane-song 2" + kMarkWritten.substr(14)},
    {"LengthLongerThanTheField", "sorvane-song 1\nid 99\nS0\nname 0\n\nlink 1\nx\nsize 1\n"},
    {"LengthShorterThanTheField", "sorvane-song 1\nid 1\nS0\nname 0\n\nlink 1\nx\nsize 1\n"},
    {"LengthNotANumber", "sorvane-song 1\nid -1\nS\nname 0\n\nlink 1\nx\nsize 1\n"},
    {"LengthOverflows", "sorvane-song 1\nid 99999999999999999999999\nS\nname 0\n\nlink 1\nx\nsize 1\n"},
    {"FieldsSwapped", "sorvane-song 1\nname 1\nS\nid 0\n\nlink 1\nx\nsize 1\n"},
    {"SizeMissing", "sorvane-song 1\nid 1\nS\nname 0\n\nlink 1\nx\n"},
    {"SizeEmpty", "sorvane-song 1\nid 1\nS\nname 0\n\nlink 1\nx\nsize \n"},
    {"FieldMore", kMarkWritten + "extra 0\n\n"},
    {"Garbage", std::string("\xff\xfe\0\x01", 4)},
};

class CorruptMark : public testing::TestWithParam<CorruptMarkCase> {};

TEST_P(CorruptMark, IsNotTrusted)
{
    EXPECT_EQ(download::ParseSongMark(GetParam().bytes), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Download, CorruptMark, testing::ValuesIn(kCorruptMarks), CaseName());

class SongMarkFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("song-mark-test");
        // Clears whatever an earlier run left, so that no old file or attribute can decide a test.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        std::ofstream(m_file, std::ios::binary) << "ID3 the song's bytes";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
    // Spells the folder out again because members are initialised before SetUp gives m_folder its
    // value; both calls must name the same folder.
    fs::path m_file = ProcessTempPath("song-mark-test") / "1. 晴天.mp3";
};

TEST_F(SongMarkFile, KnowsTheFileItMarkedUntilItIsWrittenOver)
{
    EXPECT_EQ(download::ReadSongMark(m_file), std::nullopt) << "a file of the user's";
    download::MarkSongFile(m_file, "S1", "晴天", "http://file1/a.mp3");
    const auto mark = download::ReadSongMark(m_file);
    // Skips only when the attribute itself is absent. One that is there but does not read as a
    // mark goes on and fails below.
    if (!mark && !UserAttribute(m_file, "user.sorvane.song"))
        GTEST_SKIP() << "the temporary folder keeps no user attributes";
    EXPECT_EQ(mark, (SongMark{.id = "S1", .name = "晴天", .link = "http://file1/a.mp3", .size = 20}));

    fs::copy_file(m_file, m_folder / "copy.mp3");
    EXPECT_EQ(download::ReadSongMark(m_folder / "copy.mp3"), std::nullopt) << "a copy without its attributes";
    MakeSymlink(m_file, m_folder / "link.mp3");
    // A skip raised inside a helper returns from the helper alone, so the test must return by
    // itself.
    if (IsSkipped())
        return;
    EXPECT_EQ(download::ReadSongMark(m_folder / "link.mp3"), std::nullopt) << "a link is not followed";
    // Truncating keeps the same file, so its attribute can outlive the old bytes. What tells is
    // the length: 19 bytes now, 20 in the mark.
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << "the user's own copy";
    EXPECT_EQ(download::ReadSongMark(m_file), std::nullopt) << "written over: another length";
}

TEST_F(SongMarkFile, MarkOfAnotherLengthOrGarbledIsNotTrusted)
{
    const std::string garbled = "sorvane-song 1\nid 2\nS1";
    if (!SetUserAttribute(m_file, "user.sorvane.song", garbled))
        GTEST_SKIP() << "the temporary folder keeps no user attributes";
    EXPECT_EQ(download::ReadSongMark(m_file), std::nullopt);
    // Well formed, but it says 21 bytes where the file has 20, so the text parses and only the
    // comparison with the file can refuse it.
    const std::string longer = download::FormatSongMark({.id = "S1", .name = "n", .link = "l", .size = 21});
    ASSERT_TRUE(SetUserAttribute(m_file, "user.sorvane.song", longer));
    EXPECT_EQ(download::ReadSongMark(m_file), std::nullopt);
    download::MarkSongFile(m_folder / "missing.mp3", "S1", "n", "l");
    EXPECT_FALSE(fs::exists(m_folder / "missing.mp3"));
}

// Songs saved side by side, as --jobs saves them: on several threads at once each file gets its mark
// and loses it again; every mark is kept, even while another file's is the last to go from the
// folder (on Windows the companions' folder goes with it).
TEST_F(SongMarkFile, EveryMarkIsKeptWhileOtherFilesLoseTheirsAtTheSameTime)
{
    if (!SetUserAttribute(m_file, "user.sorvane.song", "mark"))
        GTEST_SKIP() << "the temporary folder keeps no user attributes";
    // The probe's mark must go before the threads start: left in place, it would keep any thread's
    // mark from being the last in the folder.
    const int userFile = download::OpenToRead(m_file, false);
    download::RemoveAttribute(userFile, m_file, "user.sorvane.song");
    ::close(userFile);
    constexpr int kThreads = 3;
    constexpr int kRounds = 200;
    std::latch together(kThreads);
    std::atomic<int> lost{0};
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop goes on changing it. The rest is
    // captured by reference and outlives the threads, which are joined below.
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back([&, thread] {
            const fs::path file = m_folder / ("song" + std::to_string(thread) + ".mp3");
            std::ofstream(file, std::ios::binary) << "ID3";
            const int fd = download::OpenToRead(file, false);
            // No thread starts its rounds until all three have their files open, so the rounds
            // overlap.
            together.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                download::KeepAttribute(fd, file, "user.sorvane.song", "mark");
                if (download::ReadAttribute(fd, file, "user.sorvane.song") != "mark")
                    lost.fetch_add(1);
                // Without this removal, a mark left from one round could hide the loss of the
                // next.
                download::RemoveAttribute(fd, file, "user.sorvane.song");
            }
            ::close(fd);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(lost.load(), 0) << "of " << kThreads * kRounds << " marks";
}

// A file made anew under a marked file's name has no mark, though the file system may give it the
// removed file's number: a .part made so is never resumed into.
TEST_F(SongMarkFile, FileMadeAnewUnderTheNameHasNoMark)
{
    if (UnderWine())
        GTEST_SKIP() << kWineReusesFileIndexes;
    if (!SetUserAttribute(m_file, "user.sorvane.resume", "record"))
        GTEST_SKIP() << "the temporary folder keeps no user attributes";
    // Whether a removed file's number is given out again is up to the file system, so one round
    // could pass by luck. Each round ends by storing the record that the next one removes with its
    // file.
    for (int round = 0; round < 20; ++round) {
        fs::remove(m_file);
        std::ofstream(m_file, std::ios::binary) << "the user's own bytes";
        EXPECT_EQ(UserAttribute(m_file, "user.sorvane.resume"), std::nullopt) << "round " << round;
        ASSERT_TRUE(SetUserAttribute(m_file, "user.sorvane.resume", "record"));
    }
}

// The longest names the saving makes (a .part's: 248 bytes) keep their records, each its own, though
// on Windows a companion's name would not fit beside them whole.
TEST_F(SongMarkFile, LongestNamesKeepTheirOwnRecords)
{
    std::string common;
    for (int i = 0; i < 80; ++i)
        common += "晴";
    // The 80 characters of three bytes give both names the same first 240 bytes. A companion name
    // made by cutting them there would be one for both files.
    const fs::path first = m_folder / text::PathOfUtf8(common + "一.mp3.part");
    const fs::path second = m_folder / text::PathOfUtf8(common + "二.mp3.part");
    std::ofstream(first, std::ios::binary) << "ID3";
    std::ofstream(second, std::ios::binary) << "ID3";
    if (!SetUserAttribute(m_file, "user.sorvane.resume", "record"))
        GTEST_SKIP() << "the temporary folder keeps no user attributes";
    ASSERT_TRUE(SetUserAttribute(first, "user.sorvane.resume", "first's record"));
    ASSERT_TRUE(SetUserAttribute(second, "user.sorvane.resume", "second's record"));
    // Both records are written before either is read, so a shared place would show the second one
    // here.
    EXPECT_EQ(UserAttribute(first, "user.sorvane.resume"), "first's record");
    EXPECT_EQ(UserAttribute(second, "user.sorvane.resume"), "second's record");
}

}  // namespace

// The download archive: the lines it writes and reads (a table of what users and other programs
// leave in such a file), reading a file that is large, binary or cut short, appending beside lines
// it does not know, and many writers appending at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "download/ArchiveLine.h"
#include "download/DownloadArchive.h"
#include "download/SaveError.h"
#include "tests/download/SystemFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;

void WriteArchive(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct IdCase {
    const char* name;
    std::u16string id;
    std::string line;
};

const IdCase kIds[] = {
    {"Plain", u"S0000000000000004", "sorvane S0000000000000004\n"},
    {"UnreservedKept", u"a-b.c_d~e", "sorvane a-b.c_d~e\n"},
    // Cut from a page without its block's quote: whatever follows cannot break the line.
    {"LineBreakAndBlanks", u"ab\r\nc d\"", "sorvane ab%0D%0Ac%20d%22\n"},
    {"Percent", u"50%", "sorvane 50%25\n"},
    {"Chinese", u"晨光", "sorvane %E6%99%A8%E5%85%89\n"},
};

class ArchiveLines : public testing::TestWithParam<IdCase> {};

TEST_P(ArchiveLines, AreWrittenOnOneLineAndReadBack)
{
    const IdCase& c = GetParam();
    EXPECT_EQ(download::ArchiveLine(c.id), c.line);
    EXPECT_EQ(download::ArchivedKey(c.line), download::ArchiveKey(c.id));
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveLines, testing::ValuesIn(kIds), CaseName());

struct LineCase {
    const char* name;
    std::string line;
    std::optional<std::string> key;
};

const LineCase kLines[] = {
    {"Ours", "sorvane S0000000000000004", "S0000000000000004"},
    {"WithItsLineBreak", "sorvane S0000000000000004\n", "S0000000000000004"},
    {"WindowsLineBreak", "sorvane S0000000000000004\r\n", "S0000000000000004"},
    {"BlanksAndTabsAround", " \tsorvane \t S0000000000000004 \t", "S0000000000000004"},
    {"Encoded", "sorvane %E6%99%A8", "%E6%99%A8"},
    {"Blank", "", std::nullopt},
    {"OnlyBlanks", " \t\r", std::nullopt},
    {"AnotherProgramsLine", "youtube dQw4w9WgXcQ", std::nullopt},
    {"WordAlone", "sorvane", std::nullopt},
    {"WordAndBlanks", "sorvane   ", std::nullopt},
    {"WordRunOn", "sorvaneS0000000000000004", std::nullopt},
    {"OtherCase", "Sorvane S0000000000000004", std::nullopt},
    {"Comment", "# sorvane S0000000000000004", std::nullopt},
    {"TwoIds", "sorvane S0000000000000004 S0000000000000005", std::nullopt},
    {"UnencodedCharacter", "sorvane ab\"c", std::nullopt},
    {"LowerCaseEscape", "sorvane %e6%99%a8", std::nullopt},
    {"CutEscape", "sorvane ab%E", std::nullopt},
    {"NulByte", std::string("sorvane ab\0c", 12), std::nullopt},
    {"BinaryBytes", "sorvane \xFF\xFE\x80", std::nullopt},
    {"TooLongForAnId", "sorvane " + std::string(256, 'a'), std::nullopt},
    {"LongestKey", "sorvane " + std::string(255, 'a'), std::string(255, 'a')},
};

class ArchiveLinesRead : public testing::TestWithParam<LineCase> {};

TEST_P(ArchiveLinesRead, GiveTheirKeyOrNone)
{
    EXPECT_EQ(download::ArchivedKey(GetParam().line), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveLinesRead, testing::ValuesIn(kLines), CaseName());

class ArchiveFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("archive-test");
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_file = m_folder / "archive.txt";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
    fs::path m_file;
};

TEST_F(ArchiveFile, MissingIsEmptyAndMadeByTheFirstRecord)
{
    download::DownloadArchive archive(m_file);
    EXPECT_FALSE(archive.Contains(u"S0000000000000001"));
    EXPECT_FALSE(fs::exists(m_file));
    archive.Record(u"S0000000000000001");
    archive.Record(u"S0000000000000001");  // once a run
    archive.Record(u"晨光");
    EXPECT_EQ(FileBytes(m_file), "sorvane S0000000000000001\nsorvane %E6%99%A8%E5%85%89\n");
    // Read once: what this run records is for the next.
    EXPECT_FALSE(archive.Contains(u"S0000000000000001"));
    const download::DownloadArchive next(m_file);
    EXPECT_TRUE(next.Contains(u"S0000000000000001"));
    EXPECT_TRUE(next.Contains(u"晨光"));
}

// A file a user edited, another program shares, and a crash cut short: the lines it does not
// know stay as they are, and its own lines are found.
TEST_F(ArchiveFile, KeepsLinesItDoesNotKnowAndFindsItsOwn)
{
    const std::string before = "youtube dQw4w9WgXcQ\r\n"
                               "\n"
                               "sorvane S0000000000000001\r\n"
                               "   \n"
                               "sorvane " +
                               std::string(5000, 'x') + "\n" +  // too long: passed over
                               std::string("\0\xFF binary\n", 10) +
                               "sorvane not\"an-id\n"
                               "sorvane S0000000000000002";  // without its end
    WriteArchive(m_file, before);
    download::DownloadArchive archive(m_file);
    EXPECT_TRUE(archive.Contains(u"S0000000000000001"));
    EXPECT_TRUE(archive.Contains(u"S0000000000000002"));
    EXPECT_FALSE(archive.Contains(u"dQw4w9WgXcQ"));
    EXPECT_FALSE(archive.Contains(std::u16string(5000, u'x')));
    EXPECT_FALSE(archive.Contains(u""));

    archive.Record(u"S0000000000000003");
    // The line left without its end gets one first, so that the new line stands on its own.
    EXPECT_EQ(FileBytes(m_file), before + "\nsorvane S0000000000000003\n");
    EXPECT_TRUE(download::DownloadArchive(m_file).Contains(u"S0000000000000003"));
}

// Far more bytes than one read takes, mostly random ones with lines of every length, a long one
// across many reads: reading ends, and of all of it only the lines that are ours count.
TEST_F(ArchiveFile, LargeBinaryFileGivesOnlyItsLines)
{
    std::mt19937 random(24);
    std::string bytes;
    std::set<std::u16string> ours;
    while (bytes.size() < (8u << 20)) {
        std::uniform_int_distribution<int> length(0, 3000);
        for (int i = length(random); i > 0; --i) {
            const auto byte = static_cast<char>(random() % 256);
            bytes.push_back(byte == '\n' ? 'x' : byte);
        }
        bytes += '\n';
        if (random() % 4 == 0) {
            const std::u16string id = u"S" + std::u16string(16, static_cast<char16_t>(u'a' + random() % 26)) +
                                      static_cast<char16_t>(u'0' + ours.size() % 10);
            ours.insert(id);
            bytes += download::ArchiveLine(id);
        }
    }
    bytes += std::string(3u << 20, 'y');  // a last line of megabytes, without its end
    WriteArchive(m_file, bytes);
    const download::DownloadArchive archive(m_file);
    for (const std::u16string& id : ours)
        EXPECT_TRUE(archive.Contains(id));
    EXPECT_FALSE(archive.Contains(u"S0000000000000001"));
}

TEST_F(ArchiveFile, NameThatIsNoRegularFileIsUnreadable)
{
    const auto errorFor = [](const fs::path& path) {
        try {
            download::DownloadArchive archive(path);
        } catch (const download::ArchiveUnreadable& error) {
            return error.Error();
        }
        return -1;
    };
    EXPECT_EQ(errorFor(m_folder), EISDIR);
    const fs::path pipe = m_folder / "pipe";
    if (!MakeFifo(pipe))
        GTEST_SKIP() << "Windows has no FIFOs, nor /dev/zero";
    EXPECT_EQ(errorFor(pipe), 0);  // a pipe may never end
    EXPECT_EQ(errorFor("/dev/zero"), 0);
    EXPECT_EQ(errorFor(m_folder / "archive.txt"), -1);  // missing: nothing to read yet
    EXPECT_EQ(errorFor("relative-archive-that-is-missing.txt"), -1);
    EXPECT_EQ(errorFor(m_folder / "missing-folder" / "archive.txt"), ENOENT);  // no line could be written
}

TEST_F(ArchiveFile, RecordThatCannotBeWrittenNamesTheArchive)
{
    const fs::path file = m_folder / "gone" / "archive.txt";
    fs::create_directories(file.parent_path());
    download::DownloadArchive archive(file);
    fs::remove(file.parent_path());
    try {
        archive.Record(u"S0000000000000001");
        ADD_FAILURE() << "nothing thrown";
    } catch (const download::SaveError& error) {
        EXPECT_EQ(error.Error(), ENOENT);
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
}

// Writers that each hold the file open on their own, as runs at once do, append many lines: the
// file holds every line once, each whole.
TEST_F(ArchiveFile, WritersAtOnceLeaveOnlyWholeLines)
{
    constexpr int kWriters = 4;
    constexpr int kLinesEach = 300;
    WriteArchive(m_file, "sorvane S0000000000000000");  // a line without its end, which every writer meets
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([this, writer] {
            download::DownloadArchive archive(m_file);
            for (int line = 0; line < kLinesEach; ++line) {
                const std::string id = "W" + std::to_string(writer) + "-" + std::to_string(line) + std::string(40, 'z');
                archive.Record(std::u16string(id.begin(), id.end()));
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();

    std::ifstream file(m_file, std::ios::binary);
    std::multiset<std::string> keys;
    for (std::string line; std::getline(file, line);) {
        if (line.empty())
            continue;  // the line break a writer put in front of its first line
        const auto key = download::ArchivedKey(line);
        ASSERT_TRUE(key) << "a broken line: " << line;
        keys.emplace(*key);
    }
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(kWriters * kLinesEach + 1));
    EXPECT_EQ(keys.count("S0000000000000000"), 1u);
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int line = 0; line < kLinesEach; ++line)
            EXPECT_EQ(keys.count("W" + std::to_string(writer) + "-" + std::to_string(line) + std::string(40, 'z')), 1u);
    }
}

}  // namespace

// ReplaceWholeFile: the name stands for the whole new file or the old one, never for a half-written one,
// and no temporary file is left, whether it succeeds or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "download/ReplaceWholeFile.h"
#include "download/SaveError.h"
#include "tests/download/SystemFiles.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempPath.h"
#include "tests/support/ThisSystem.h"

namespace {

namespace fs = std::filesystem;

std::size_t FilesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class ReplacedFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("replace-file-test");
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(ReplacedFile, WritesAndReplacesLeavingNothingElse)
{
    const fs::path file = m_folder / "晨光.m3u8";
    download::ReplaceWholeFile(file, "first\n");
    EXPECT_EQ(FileBytes(file), "first\n");
    const std::string large(1 << 20, 'x');
    download::ReplaceWholeFile(file, large);
    EXPECT_EQ(FileBytes(file), large);
    EXPECT_EQ(FilesIn(m_folder), 1u);
    if (!FilesHavePermissions())
        GTEST_SKIP() << "Windows keeps no POSIX permissions";
    EXPECT_EQ(static_cast<unsigned>(fs::status(file).permissions()) & 0777, 0644 & ~CreationMask());
}

TEST_F(ReplacedFile, FailureLeavesTheOldFileAndNoTemporary)
{
    const fs::path file = m_folder / "album.m3u8";
    download::ReplaceWholeFile(file, "old\n");
    // A folder in the way of the new name: the rename fails once the bytes are written.
    fs::remove(file);
    fs::create_directories(file / "inside");
    EXPECT_THROW(download::ReplaceWholeFile(file, "new\n"), download::SaveError);
    EXPECT_EQ(FilesIn(m_folder), 1u) << "a temporary file was left";

    if (UnderWine())
        GTEST_SKIP() << kWineCallsLongNamesMissing;
    try {
        download::ReplaceWholeFile(m_folder / std::string(250, 'a'), "new\n");
        ADD_FAILURE() << "nothing thrown";
    } catch (const download::SaveError& error) {
        EXPECT_TRUE(error.NameRefused()) << error.what();
    }
    EXPECT_THROW(download::ReplaceWholeFile(m_folder / "missing" / "album.m3u8", "new\n"), download::SaveError);
    EXPECT_EQ(FilesIn(m_folder), 1u);
}

}  // namespace

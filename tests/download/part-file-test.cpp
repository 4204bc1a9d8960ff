#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "download/NameUnusable.h"
#include "download/PartFile.h"
#include "download/SaveError.h"
#include "tests/download/SystemFiles.h"
#include "tests/support/BlockInsertion.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempPath.h"
#include "tests/support/ThisSystem.h"
#include "tests/support/TmpfsMount.h"

namespace {

namespace fs = std::filesystem;

class PartFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("part-file-test");
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        UnmountTmpfs(m_folder / "tmpfs");
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
};

TEST_F(PartFileTest, KeepsItsBytesUnderThePartNameUntilFinished)
{
    const fs::path song = m_folder / "01. 晨光.mp3";
    {
        download::PartFile part(song);
        part.Append("ID3");
        part.Append("abc");
        EXPECT_EQ(part.Size(), 6u);
        EXPECT_EQ(part.FirstBytes(3), "ID3");
    }
    EXPECT_FALSE(fs::exists(song));
    EXPECT_EQ(FileBytes(m_folder / "01. 晨光.mp3.part"), "ID3abc");

    download::PartFile resumed(song);  // a later attempt or run carries on where the last one ended
    EXPECT_EQ(resumed.Size(), 6u);
    resumed.Append("def");
    resumed.Finish();
    EXPECT_EQ(FileBytes(song), "ID3abcdef");
    EXPECT_FALSE(fs::exists(m_folder / "01. 晨光.mp3.part"));
}

TEST_F(PartFileTest, ClearStartsTheFileOver)
{
    {
        download::PartFile part(m_folder / "a.mp3");
        part.Append(std::string(download::PartFile::kWriteBytes, '<'));  // written out
        part.Append("<html>");  // not yet
        part.Clear();
        part.Append("ID3");
        EXPECT_EQ(part.Size(), 3u);
    }
    EXPECT_EQ(FileBytes(m_folder / "a.mp3.part"), "ID3");
}

// A name the file system refuses ends in the user's sentence, naming the file.
TEST_F(PartFileTest, RefusedNameNamesTheFile)
{
    if (UnderWine())
        GTEST_SKIP() << kWineCallsLongNamesMissing;
    const fs::path tooLong = m_folder / (std::string(300, 'x') + ".mp3");
    try {
        download::PartFile part(tooLong);
        ADD_FAILURE() << "a 300-byte name was taken";
    } catch (const download::SaveError& error) {
        const std::string what = error.what();
        EXPECT_TRUE(what.starts_with("文件系统不接受这个文件名。（")) << what;
        EXPECT_NE(what.find(tooLong.string() + ".part"), std::string::npos) << what;
    }
}

// The record goes with the bytes between runs, and never with them under the final name.
TEST_F(PartFileTest, KeepsItsRecordUntilClearedOrFinished)
{
    const fs::path song = m_folder / "a.mp3";
    {
        download::PartFile part(song);
        EXPECT_EQ(part.Recorded(), std::nullopt);
        part.Remember("first");
        part.Remember("second");
        part.Append("ID3");
    }
    download::PartFile resumed(song);
    EXPECT_EQ(resumed.Recorded(), "second");
    resumed.Clear();
    EXPECT_EQ(resumed.Recorded(), std::nullopt);
    resumed.Remember("third");
    resumed.Append("ID3");
    resumed.Finish();
    EXPECT_EQ(UserAttribute(song, "user.sorvane.resume"), std::nullopt);
    EXPECT_FALSE(fs::exists(m_folder / "a.mp3.part"));
}

// One .part is written by one holder at a time, whoever else opens it (another run, another thread):
// the second is refused at once, and takes the file once the first has let it go.
TEST_F(PartFileTest, IsHeldByOneAtATime)
{
    const fs::path song = m_folder / "a.mp3";
    {
        download::PartFile first(song);
        first.Append("ID3first");
        try {
            download::PartFile second(song);
            ADD_FAILURE() << "a .part held by another was opened";
        } catch (const download::NameUnusable& error) {
            EXPECT_EQ(error.what(), download::SavedElsewhere());
        }
    }
    download::PartFile second(song);
    EXPECT_EQ(second.Size(), 8u);
}

// The final name is taken only while it is free, unless it may be replaced (--force): a file put
// there while the .part was written stays, and the .part keeps the bytes.
TEST_F(PartFileTest, FinalNameThatAppearedMeanwhileIsKept)
{
    const fs::path song = m_folder / "a.mp3";
    {
        download::PartFile part(song);
        part.Append("ID3fetched");
        std::ofstream(song, std::ios::binary) << "ID3other";
        EXPECT_THROW(part.Finish(), download::NameUnusable);
    }
    EXPECT_EQ(FileBytes(song), "ID3other");
    EXPECT_EQ(FileBytes(m_folder / "a.mp3.part"), "ID3fetched");
    download::PartFile forced(song, 0, download::PartFile::FinalName::MayReplace);
    forced.Finish();
    EXPECT_EQ(FileBytes(song), "ID3fetched");
    EXPECT_FALSE(fs::exists(m_folder / "a.mp3.part"));
}

// Another file's name left where the file is written, by a crash or by hand: a symbolic link or
// a hard link to that file.
struct LinkCase {
    const char* name;
    void (*make)(const fs::path& victim, const fs::path& at);
};

const LinkCase kLinks[] = {
    {"SymbolicLink", [](const fs::path& victim, const fs::path& at) { MakeSymlink(victim, at); }},
    {"HardLink", [](const fs::path& victim, const fs::path& at) { fs::create_hard_link(victim, at); }},
};

class LinkCases : public PartFileTest, public testing::WithParamInterface<LinkCase> {
protected:
    fs::path Victim() const
    {
        const fs::path victim = m_folder / "victim";
        std::ofstream(victim, std::ios::binary) << "precious";
        return victim;
    }
};

// A file apart that is such a link: the link goes, its target is never written.
TEST_P(LinkCases, NewHeadNeverWritesThroughALinkLeftApart)
{
    const fs::path song = m_folder / "a.mp3";
    const fs::path victim = Victim();
    GetParam().make(victim, m_folder / "a.mp3.new");
    if (IsSkipped())
        return;
    download::PartFile part(song);
    part.Append("ID3audio");
    part.FinishWithHead("ID3new", 3);
    EXPECT_EQ(FileBytes(song), "ID3newaudio");
    EXPECT_EQ(FileBytes(victim), "precious");
    EXPECT_FALSE(fs::equivalent(song, victim));
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_folder / "a.mp3.new")));
}

// A .part that is such a link is refused as it opens: nothing is written, truncated or renamed
// through it.
TEST_P(LinkCases, PartIsNeverWrittenThrough)
{
    const fs::path song = m_folder / "a.mp3";
    const fs::path victim = Victim();
    GetParam().make(victim, m_folder / "a.mp3.part");
    if (IsSkipped())
        return;
    EXPECT_THROW(download::PartFile part(song), download::NameUnusable);
    EXPECT_EQ(FileBytes(victim), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(song)));
    // The name stays as it was found, for the user to look at.
    EXPECT_TRUE(fs::exists(fs::symlink_status(m_folder / "a.mp3.part")));
}

INSTANTIATE_TEST_SUITE_P(PartFile, LinkCases, testing::ValuesIn(kLinks), CaseName());

TEST_F(PartFileTest, RemoveLeavesNothing)
{
    download::PartFile part(m_folder / "a.mp3");
    part.Append("ID3");
    part.Remove();
    EXPECT_EQ(part.Size(), 0u);
    EXPECT_FALSE(fs::exists(m_folder / "a.mp3.part"));
}

// A piece that would take the disk below what the file keeps free is not written: the file ends
// where it was.
TEST_F(PartFileTest, KeepsTheRoomItIsToldToKeepFree)
{
    std::uint64_t free = 0;
    {
        download::PartFile probe(m_folder / "probe.mp3");
        free = probe.FreeBytes();
    }
    ASSERT_GT(free, 0u);
    // Beyond what is free now: other tests' files come and go on the same disk meanwhile.
    download::PartFile part(m_folder / "a.mp3", free + (1ULL << 30));
    part.Append("ID3");
    EXPECT_THROW(part.Finish(), download::NoRoom);
    EXPECT_EQ(part.Size(), 0u);
    EXPECT_EQ(fs::file_size(m_folder / "a.mp3.part"), 0u);
    EXPECT_FALSE(fs::exists(m_folder / "a.mp3"));
}

// Room promised to one file is taken for the others until it is written or let go: two files
// never count on the same free bytes, and a file without a length stops short of the room others
// were promised.
TEST_F(PartFileTest, RoomPromisedToOneIsTakenForTheOthers)
{
    const fs::path mounted = m_folder / "tmpfs";
    if (!MountTmpfs(mounted, "size=1m"))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    const auto needs = [](std::uint64_t bytes) {
        return [bytes](std::uint64_t freeBytes) -> std::optional<std::string> {
            return freeBytes < bytes ? std::optional<std::string>("no room") : std::nullopt;
        };
    };
    constexpr std::uint64_t kPromised = 600 << 10;
    constexpr std::uint64_t kWritten = 256 << 10;
    download::PartFile second(mounted / "b.mp3", 1);
    const std::uint64_t free = second.FreeBytes();
    ASSERT_GT(free, kPromised);
    {
        download::PartFile first(mounted / "a.mp3", 1);
        EXPECT_EQ(first.PromiseRoom(kPromised, needs(kPromised)), std::nullopt);
        EXPECT_EQ(first.FreeBytes(), free) << "its own promise is room of its own";
        EXPECT_EQ(second.FreeBytes(), free - kPromised);
        EXPECT_EQ(second.PromiseRoom(kPromised, needs(kPromised)), "no room");
        first.Append(std::string(kWritten, 'a'));
        first.WriteHeldBack();
        EXPECT_EQ(second.FreeBytes(), free - kPromised) << "bytes written are counted once";
        EXPECT_THROW(second.Append(std::string(free - kPromised, 'b')), download::NoRoom);
        EXPECT_EQ(second.Size(), 0u);
        first.Remove();
    }
    EXPECT_EQ(second.FreeBytes(), free) << "a promise goes with its file";
    EXPECT_EQ(second.PromiseRoom(kPromised, needs(kPromised)), std::nullopt);
}

// A whole file given a new head (its tags): the bytes written and those still held back alike.
struct HeadCase {
    const char* name;
    std::string written;  // on the disk before
    std::string held;  // appended, not yet written
    std::string head;
    std::uint64_t replaced;
    std::string finished;
};

const HeadCase kHeads[] = {
    {"PutInFront",
     "\xFF\xFB"
     "audio",
     "", "ID3new", 0,
     "ID3new\xFF\xFB"
     "audio"},
    {"TakesTheOldTagsPlace", "ID3old!audio", "", "ID3new", 7, "ID3newaudio"},
    {"LongerThanTheOldTag", "ID3oaudio", "", "ID3newer", 4, "ID3neweraudio"},
    {"HeldBytesGoToo", "ID3old", "audio", "ID3new", 6, "ID3newaudio"},
    {"ReplacedPastTheEndTakesAll", "ID3", "", "ID3new", 100, "ID3new"},
};

class HeadCases : public PartFileTest, public testing::WithParamInterface<HeadCase> {};

TEST_P(HeadCases, GiveTheFinalNameToTheNewFileAlone)
{
    const HeadCase& c = GetParam();
    const fs::path song = m_folder / "a.mp3";
    {
        download::PartFile part(song);
        part.Remember("record");
        part.Append(c.written);
    }
    download::PartFile part(song);
    part.Append(c.held);
    part.FinishWithHead(c.head, c.replaced);
    EXPECT_EQ(FileBytes(song), c.finished);
    EXPECT_EQ(UserAttribute(song, "user.sorvane.resume"), std::nullopt);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1) << "only the song";
}

INSTANTIATE_TEST_SUITE_P(PartFile, HeadCases, testing::ValuesIn(kHeads), CaseName());

// The final name never gets a file written halfway: when the new file cannot be written, or has no
// room, the .part stays as it was, for the file to be saved as it came.
TEST_F(PartFileTest, NewHeadThatCannotBeWrittenLeavesThePartAsItWas)
{
    const fs::path song = m_folder / "a.mp3";
    fs::create_directory(m_folder / "a.mp3.new");  // where the new file would be written
    download::PartFile part(song);
    part.Append("ID3audio");
    EXPECT_THROW(part.FinishWithHead("ID3new", 3), download::SaveError);
    EXPECT_FALSE(fs::exists(song));
    EXPECT_EQ(FileBytes(m_folder / "a.mp3.part"), "ID3audio");
    part.Finish();
    EXPECT_EQ(FileBytes(song), "ID3audio");
}

TEST_F(PartFileTest, NewHeadWithoutRoomLeavesThePartAsItWas)
{
    const fs::path song = m_folder / "a.mp3";
    {
        download::PartFile part(song);
        part.Append("ID3audio");
    }
    download::PartFile part(song, 1ULL << 62);  // the file is written; no copy of it fits
    EXPECT_THROW(part.FinishWithHead(std::string(200, 'h'), 3), download::NoRoom);
    EXPECT_FALSE(fs::exists(m_folder / "a.mp3.new"));
    EXPECT_EQ(FileBytes(m_folder / "a.mp3.part"), "ID3audio");
}

// A head that grows the file by whole blocks: where the file system can, it goes into the .part
// itself, the audio not copied (the saved file is the .part's inode), and the record is gone.
TEST_F(PartFileTest, HeadOfWholeBlocksGoesInPlace)
{
    const fs::path song = m_folder / "a.mp3";
    const std::string audio(10000, 'a');
    {
        download::PartFile part(song);
        part.Remember("record");
        part.Append("ID3old" + audio);
    }
    download::PartFile part(song);
    const std::uint64_t block = part.BlockBytes();
    if (!BlocksCanBeInserted())
        GTEST_SKIP() << "NTFS inserts no blocks: a head is always copied there";
    ASSERT_GT(block, 0u);
    const std::uint64_t before = FileIndex(m_folder / "a.mp3.part");
    const std::string head = "ID3" + std::string(block + 3, 'h');  // 6 bytes replaced, a block added
    part.FinishWithHead(head, 6);
    EXPECT_EQ(FileBytes(song), head + audio);
    EXPECT_EQ(UserAttribute(song, "user.sorvane.resume"), std::nullopt);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1) << "only the song";
    if (InsertsBlocks(m_folder, block)) {
        EXPECT_EQ(FileIndex(song), before);
    }
}

// A head of whole blocks where the file system refuses to insert them (tmpfs) takes the copy; when
// the copy fails too, the .part is as it was, its record with it, for a later run to resume.
TEST_F(PartFileTest, HeadThatCannotBeInsertedNorCopiedKeepsTheRecord)
{
    const fs::path mounted = m_folder / "tmpfs";
    if (!MountTmpfs(mounted, "size=1m"))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    const fs::path song = mounted / "a.mp3";
    {
        download::PartFile part(song);
        part.Remember("record");
        part.Append("ID3old!audio");
    }
    fs::create_directory(mounted / "a.mp3.new");  // where the copy would be written
    download::PartFile part(song);
    const std::uint64_t block = part.BlockBytes();
    ASSERT_FALSE(InsertsBlocks(mounted, block));
    EXPECT_THROW(part.FinishWithHead("ID3" + std::string(block + 4, 'h'), 7), download::SaveError);
    EXPECT_EQ(FileBytes(mounted / "a.mp3.part"), "ID3old!audio");
    EXPECT_EQ(part.Recorded(), "record");
}

// What a crash left written apart is written over.
TEST_F(PartFileTest, NewHeadWritesOverAFileLeftApart)
{
    const fs::path song = m_folder / "a.mp3";
    std::ofstream(m_folder / "a.mp3.new", std::ios::binary) << std::string(5000, 'x');
    download::PartFile part(song);
    part.Append("ID3audio");
    part.FinishWithHead("ID3new", 3);
    EXPECT_EQ(FileBytes(song), "ID3newaudio");
    EXPECT_FALSE(fs::exists(m_folder / "a.mp3.new"));
}

TEST_F(PartFileTest, MissingFolderIsAnError)
{
    EXPECT_THROW(download::PartFile(m_folder / "no-such-folder" / "a.mp3"), download::SaveError);
}

}  // namespace

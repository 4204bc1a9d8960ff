/*
 * Checks how address sources from the command line become one list of albums, and how those albums
 * get folder names. AlbumAddresses takes typed addresses, list files and a string stream standing
 * in for standard input, and either returns the addresses or throws UsageError, whose message is
 * compared in full. AlbumFolderName is tested on a single address and its place in the run,
 * AlbumFolderNames on whole runs in which names can collide. Most cases sit in tables that drive
 * parameterised tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/AlbumList.h"
#include "extract/DefaultAlbum.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempPath.h"
#include "tests/support/ThisSystem.h"
#include "text/Utf8.h"

using namespace cli;

namespace {

namespace fs = std::filesystem;

// Writes the list file before a test and removes it afterwards, so no test depends on what another
// left behind.
class AlbumListTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_list = ProcessTempPath("album-list-test", ".txt");
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // test reads it. The lines mix both kinds of line break, surrounding blanks and an
        // indented comment, and the last has no line break.
        std::ofstream(m_list) << "# my albums\r\n"
                                 "\n"
                                 "  http://h/album?id=B2  \r\n"
                                 "http://h/album?id=B1\n"
                                 "   # indented comment\n"
                                 "http://h/album?id=B3";
    }
    void TearDown() override { fs::remove(m_list); }

    fs::path m_list;
};

TEST_F(AlbumListTest, TakesAddressesAndFilesInTheOrderGivenEachOnce)
{
    std::istringstream standardInput("http://h/album?id=B4\nhttp://h/album?id=B1\n");
    // The flag is true for a list to read, with "-" meaning standard input, and false for a typed
    // address. B1 is typed first, so its repeats in the file and on standard input are dropped:
    // the file adds B2 and B3, standard input B4, and B5 comes last.
    const std::vector<AddressSource> sources{
        {false, "http://h/album?id=B1"}, {true, m_list.string()}, {true, "-"}, {false, "http://h/album?id=B5"}};
    EXPECT_EQ(AlbumAddresses(sources, standardInput),
              (std::vector<std::u16string>{u"http://h/album?id=B1", u"http://h/album?id=B2", u"http://h/album?id=B3",
                                           u"http://h/album?id=B4", u"http://h/album?id=B5"}));
}

TEST_F(AlbumListTest, TypedAddressesStayAsTyped)
{
    std::istringstream none;
    // Blanks and the line break survive here, whereas lines read from a list are trimmed.
    EXPECT_EQ(AlbumAddresses({{false, " http://h/a \n"}}, none), std::vector<std::u16string>{u" http://h/a \n"});
}

TEST_F(AlbumListTest, NothingGivenIsTheDefaultAlbum)
{
    std::istringstream none;
    EXPECT_EQ(AlbumAddresses({}, none), std::vector<std::u16string>{std::u16string(kDefaultAlbumAddress)});
}

struct NoAddressCase {
    const char* name;
    std::string file;  // "-": standard input
    std::string standardInput;
    std::string why;
};

// Stays above the table that copies it: within one source file, such objects are initialised in
// the order they are defined.
const std::string kNoAddress = "--input gave no album address: no line that is not blank or a # comment";

const NoAddressCase kNoAddresses[] = {
    {"OnlyCommentsOnStandardInput", "-", "# nothing yet\n\n", kNoAddress},
    {"NothingOnStandardInput", "-", "", kNoAddress},
    {"DevNull", "/dev/null", "", kNoAddress},
    {"Folder", ".", "", "cannot read '.': Is a directory"},
    {"EndlessLine", "/dev/zero", "", "cannot read '/dev/zero': line 1 is longer than 65536 bytes"},
    {"LongLineAfterAnAddress", "-", "http://h/a\n" + std::string(70'000, 'x') + "\n",
     "cannot read '-': line 2 is longer than 65536 bytes"},
};

class NoAddresses : public testing::TestWithParam<NoAddressCase> {};

// Lists that give no album leave nothing to run: a usage error, never an empty run.
TEST_P(NoAddresses, AreAUsageError)
{
    if (GetParam().file.starts_with("/") && !HasPosixFiles())
        GTEST_SKIP() << "no /, /dev/null or /dev/zero here";
    std::istringstream standardInput(GetParam().standardInput);
    try {
        AlbumAddresses({{true, GetParam().file}}, standardInput);
        // Reached only when nothing was thrown; without it, a call that returned normally would
        // pass.
        ADD_FAILURE() << "read";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.what(), GetParam().why);
    }
}

INSTANTIATE_TEST_SUITE_P(AlbumList, NoAddresses, testing::ValuesIn(kNoAddresses), CaseName());

// The last line counts without its line break, and one just at the limit is still read.
TEST_F(AlbumListTest, LinesUpToTheLimitAreRead)
{
    const std::string longest = "http://h/" + std::string(65536 - 9, 'a');
    std::istringstream standardInput("http://h/a\r\n" + longest + "\nhttp://h/a\nhttp://h/b");
    EXPECT_EQ(AlbumAddresses({{true, "-"}}, standardInput),
              (std::vector<std::u16string>{u"http://h/a", text::FromUtf8(longest), u"http://h/b"}));
}

TEST_F(AlbumListTest, AnEmptyListBesideAnAddressIsThatAddress)
{
    // The same text is a usage error when it is the only source; here the typed address leaves
    // something to run.
    std::istringstream onlyComments("# nothing yet\n\n");
    EXPECT_EQ(AlbumAddresses({{true, "-"}, {false, "http://h/a"}}, onlyComments),
              std::vector<std::u16string>{u"http://h/a"});
}

TEST_F(AlbumListTest, AFileThatCannotBeReadIsAUsageError)
{
    std::istringstream none;
    try {
        AlbumAddresses({{true, "/no/such/list.txt"}}, none);
        ADD_FAILURE() << "read";
    } catch (const UsageError& error) {
        // Both sides are C strings, so EXPECT_EQ would compare pointers instead of text.
        EXPECT_STREQ(error.what(), "cannot read '/no/such/list.txt': No such file or directory");
    }
}

struct FolderCase {
    const char* name;
    std::u16string address;
    std::string folder;
};

// The id ends at "&" or "#", and both kinds of slash become "_". An id of ".." would name the
// parent folder, so it falls back to the album's place, as a missing id does.
const FolderCase kFolders[] = {
    {"IdOfTheAddress", u"http://www.google.cn/music/album?id=B65d782a644a84a7e", "B65d782a644a84a7e"},
    {"IdAmongOtherParameters", u"http://h/album?x=1&id=Babc&y=2", "Babc"},
    {"IdBeforeAFragment", u"http://h/album?id=Babc#songs", "Babc"},
    {"IdWithSlashes", u"http://h/album?id=a/b\\c", "a_b_c"},
    {"IdThatClimbsUp", u"http://h/album?id=..", "album-3"},
    {"NoId", u"http://h/album?name=x", "album-3"},
    {"NoQuery", u"http://h/album", "album-3"},
    {"ChineseId", u"http://h/album?id=专辑", "专辑"},
};

class AlbumFolders : public testing::TestWithParam<FolderCase> {};

TEST_P(AlbumFolders, AreNamedAfterTheAlbumsId)
{
    EXPECT_EQ(AlbumFolderName(GetParam().address, 3), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(AlbumList, AlbumFolders, testing::ValuesIn(kFolders), CaseName());

// Two albums of one run never share a folder, whatever their ids become as names: the later one's
// name gets its place in the run.
struct FolderSetCase {
    const char* name;
    std::vector<std::u16string> ids;  // each "id=" of an address; empty: an address without one
    bool portable;
    std::vector<std::string> folders;
};

// In SuffixTakenToo the third album wants "B", then "B-3" after its place; both are taken, so a
// further "-2" gives "B-3-2". Names stop at 255 bytes, suffix included: 253 and "-2" for the
// second long id, and "con_." plus 250 for the device name.
const FolderSetCase kFolderSets[] = {
    {"DistinctIdsKeepTheirNames", {u"Ba", u"Bb", u"Bc"}, false, {"Ba", "Bb", "Bc"}},
    {"PortableFormsThatMeet", {u"B:x", u"B_x", u"B?x"}, true, {"B_x", "B_x-2", "B_x-3"}},
    {"WithoutPortableTheyStayApart", {u"B:x", u"B_x"}, false, {"B:x", "B_x"}},
    {"SlashesThatMeet", {u"a/b", u"a_b"}, false, {"a_b", "a_b-2"}},
    {"CaseOnlyUnderPortable", {u"Bab", u"BAB"}, true, {"Bab", "BAB-2"}},
    {"CaseKeptApartOtherwise", {u"Bab", u"BAB"}, false, {"Bab", "BAB"}},
    {"PortableDevicesNamesMeetTheirForm", {u"con", u"CON_", u"nul"}, true, {"con_", "CON_-2", "nul_"}},
    {"PortableDevicesNameOfTheLongestKind", {u"con." + std::u16string(300, u'x')}, true,
     {"con_." + std::string(250, 'x')}},
    {"TrailingDotDropped", {u"Bx.", u"Bx"}, true, {"Bx", "Bx-2"}},
    {"NoIdMeetsAnId", {u"album-2", u""}, false, {"album-2", "album-2-2"}},
    {"SuffixTakenToo", {u"B-3", u"B", u"B"}, false, {"B-3", "B", "B-3-2"}},
    {"LongIdsCutToMakeRoom", {std::u16string(300, u'x'), std::u16string(301, u'x')}, false,
     {std::string(255, 'x'), std::string(253, 'x') + "-2"}},
};

class AlbumFolderSets : public testing::TestWithParam<FolderSetCase> {};

TEST_P(AlbumFolderSets, GiveEachAlbumAFolderOfItsOwn)
{
    std::vector<std::u16string> addresses;
    // An empty id builds an address without the parameter, which brings in the fallback name:
    // "album-2" in second place.
    for (const std::u16string& id : GetParam().ids)
        addresses.push_back(id.empty() ? u"http://h/album" : u"http://h/album?id=" + id);
    EXPECT_EQ(AlbumFolderNames(addresses, GetParam().portable), GetParam().folders);
}

INSTANTIATE_TEST_SUITE_P(AlbumList, AlbumFolderSets, testing::ValuesIn(kFolderSets), CaseName());

}  // namespace

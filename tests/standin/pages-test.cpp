// The stand-in's pages as the program meets them: the markup it serves, written out, and what
// the real extraction makes of it when a scripted transport serves the page.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "extract/AlbumJob.h"
#include "extract/AlbumRun.h"
#include "extract/SongResolver.h"
#include "platform/net/Transport.h"
#include "sorvane/BuildSettings.h"
#include "standin/AlbumPage.h"
#include "standin/CatalogueFile.h"
#include "standin/SongPage.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScriptedTransport.h"

namespace {

// The addresses the extraction asks for: as the scripted transport is told them, and as the
// program holds them.
constexpr char kSongPageAddress[] = SORVANE_SERVICE_BASE_URL "/music/top100/musicdownload?id=";
constexpr char kAlbumAddress[] = SORVANE_SERVICE_BASE_URL "/music/album?id=Bthreesongs000001";
// The leading u"" makes the whole joined literal UTF-16. It must spell the same address as
// kAlbumAddress, or the scripted transport would be asked for a page it was not given.
constexpr char16_t kAlbumAddress16[] = u"" SORVANE_SERVICE_BASE_URL "/music/album?id=Bthreesongs000001";
constexpr char16_t kSongAddress16[] = u"" SORVANE_SERVICE_BASE_URL "/music/top100/musicdownload?id=S65d782a644a84a05";

// The id is fixed and matches the one in kSongAddress16, so each song made here can be resolved
// through that address. The fields not set keep the defaults of standin::Song.
standin::Song SongOf(const char* name, const char* file)
{
    standin::Song song;
    song.id = "S65d782a644a84a05";
    song.name = name;
    song.file = file;
    return song;
}

struct SongPageCase {
    const char* name;
    standin::Song song;
    const char* nameCell;  // as the page writes it
    // One level of escaping deeper than the song's own file address: a % there is %25 here.
    const char* linkQuery;  // the file as the download link carries it
    std::u16string resolvedName;
    std::u16string resolvedLink;
};

class SongPageTest : public testing::TestWithParam<SongPageCase> {};

TEST_P(SongPageTest, CarriesTheMarkersInOrder)
{
    const std::string page = standin::SongPage(GetParam().song);
    const auto name = page.find("<tr class=\"meta-data-tr\"><td class=\"td-song-name\">");
    const auto policy = page.find(SORVANE_PARTNER_BASE_URL "/privatepolicy.html");
    const auto link = page.find("/music/top100/url?q=http://file");
    ASSERT_NE(name, std::string::npos);
    ASSERT_NE(policy, std::string::npos);
    // The three checks must stop the test, because npos is the largest value: a missing policy
    // address would otherwise pass the first comparison below.
    ASSERT_NE(link, std::string::npos);
    EXPECT_LT(name, policy);
    EXPECT_LT(policy, link);
    // Searched from the link onwards, so that the closing quote of an earlier tag does not count.
    EXPECT_NE(page.find("\"><", link), std::string::npos);
}

TEST_P(SongPageTest, WritesTheNameCellAndTheDownloadLink)
{
    const std::string page = standin::SongPage(GetParam().song);
    const std::string nameCell =
        std::string("<tr class=\"meta-data-tr\"><td class=\"td-song-name\">") + GetParam().nameCell + "</td>";
    // Ends with the parameters that follow the file, so the match fails if the page adds anything
    // to the file's address or cuts it short.
    const std::string link =
        std::string("<a href=\"/music/top100/url?q=") + GetParam().linkQuery + "&amp;ct=rdl&amp;sig=";
    EXPECT_NE(page.find(nameCell), std::string::npos) << page;
    EXPECT_NE(page.find(link), std::string::npos) << page;
}

TEST_P(SongPageTest, ResolvesToTheNameAndTheFile)
{
    ScriptedTransport transport;
    // Declared after the transport it refers to, so it is destroyed first and the scope ends while
    // the transport still exists.
    const net::ScopedTransport scope(transport);
    // The page is scripted under the narrow address and asked for below by the UTF-16 one; both
    // are built from the same base and id.
    transport.Script(kSongPageAddress + std::string("S65d782a644a84a05"),
                     {ScriptedAnswer::Page(standin::SongPage(GetParam().song))});
    std::u16string name;
    std::u16string link;
    // Stops here on failure, since the name and link are worth comparing only after a successful
    // resolve.
    ASSERT_TRUE(ResolveSong(name, link, kSongAddress16));
    EXPECT_EQ(name, GetParam().resolvedName);
    EXPECT_EQ(link, GetParam().resolvedLink);
}

// EscapedFileName shows both directions. The file holds %E5%A4%9C, the UTF-8 bytes of 夜; the page
// carries it as %25E5%25A4%259C, and resolving removes just that one level, so the link is again
// %E5%A4%9C. The name goes through character references instead: 星 is U+661F, written as &#26143;.
// CapitalExtension shows that .MP3 is kept as it is in both places.
INSTANTIATE_TEST_SUITE_P(
    Songs, SongPageTest,
    testing::Values(SongPageCase{"Plain", SongOf("星河", "http://file1.top100.cn/201108/a1.mp3"), "&#26143;&#27827;",
                                 "http://file1.top100.cn/201108/a1.mp3", u"星河",
                                 u"http://file1.top100.cn/201108/a1.mp3"},
                    SongPageCase{"EscapedFileName", SongOf("夜航", "http://file3.top100.cn/201108/%E5%A4%9C.mp3"),
                                 "&#22812;&#33322;", "http://file3.top100.cn/201108/%25E5%25A4%259C.mp3", u"夜航",
                                 u"http://file3.top100.cn/201108/%E5%A4%9C.mp3"},
                    SongPageCase{"CapitalExtension", SongOf("Let's go", "http://file2.top100.cn/A06.MP3"),
                                 "Let&#39;s go", "http://file2.top100.cn/A06.MP3", u"Let's go",
                                 u"http://file2.top100.cn/A06.MP3"}),
    CaseName());

TEST(SongPageTest, WritesEveryPercentOfTheFileAsPercent25)
{
    const std::string page = standin::SongPage(SongOf("夜", "http://file3.top100.cn/%E5%A4%9C.mp3"));
    // The q= in front and the &amp; behind pin down the whole value, so a percent sign left single
    // anywhere in it fails the test.
    EXPECT_NE(page.find("q=http://file3.top100.cn/%25E5%25A4%259C.mp3&amp;"), std::string::npos);
}

// The absent address is what tells this page from a song page, where CarriesTheMarkersInOrder
// requires it. The server tests rely on the same difference to decide which of the two they were
// sent.
TEST(VerificationPageTest, LacksThePrivacyPolicyAddress)
{
    const std::string page = standin::VerificationPage(SongOf("星河", "http://file1.top100.cn/a.mp3"));
    EXPECT_NE(page.find("验证码"), std::string::npos);
    EXPECT_EQ(page.find(standin::kPrivacyPolicyAddress), std::string::npos);
}

class AlbumPageTest : public testing::Test {
protected:
    AlbumPageTest()
    {
        // One album serves all the tests of this fixture: two icons that belong to no song, three
        // songs in a known order, and a title with characters that HTML must escape.
        std::istringstream text("album Bthreesongs000001 extra-icons=2 三首 & <more>\n"
                                "song Sfirst00000000001 normal http://file1.top100.cn/1.mp3 一\n"
                                "song Ssecond0000000002 normal http://file1.top100.cn/2.mp3 二\n"
                                "song Sthird00000000003 normal http://file1.top100.cn/3.mp3 三\n");
        m_catalogue = standin::ParseCatalogue(text);
    }

    // Builds the page anew on each call. The album pointer is used unchecked, which holds because
    // the constructor's text defines that id.
    std::string Page() const { return standin::AlbumPage(*m_catalogue.FindAlbum("Bthreesongs000001"), m_catalogue); }

    standin::Catalogue m_catalogue;
};

TEST_F(AlbumPageTest, HoldsOneBlockPerSongInOrderAfterTheTitle)
{
    const std::string page = Page();
    // Each block is written out whole, so a match proves the id, the number, the name and the link
    // belong together. The numbers count from 1 in catalogue order.
    const std::string blocks[] = {
        "<tbody id=\"Sfirst00000000001\">\n<tr><td class=\"number\">1</td><td class=\"song-name\">一</td>\n"
        "<td class=\"download\"><a href=\"/music/top100/musicdownload?id=Sfirst00000000001\">"
        "<img src=\"/music/images/download_icon.gif\" alt=\"下载\"></a></td></tr>\n</tbody>\n",
        "<tbody id=\"Ssecond0000000002\">\n<tr><td class=\"number\">2</td><td class=\"song-name\">二</td>\n"
        "<td class=\"download\"><a href=\"/music/top100/musicdownload?id=Ssecond0000000002\">"
        "<img src=\"/music/images/download_icon.gif\" alt=\"下载\"></a></td></tr>\n</tbody>\n",
        "<tbody id=\"Sthird00000000003\">\n<tr><td class=\"number\">3</td><td class=\"song-name\">三</td>\n"
        "<td class=\"download\"><a href=\"/music/top100/musicdownload?id=Sthird00000000003\">"
        "<img src=\"/music/images/download_icon.gif\" alt=\"下载\"></a></td></tr>\n</tbody>\n",
    };
    // Holds the position of the last thing found, at first the title. Each block must lie beyond
    // it and then takes its place, which proves the order and not just the presence.
    std::size_t after = page.find("<h1 class=\"album-title\">");
    ASSERT_NE(after, std::string::npos);
    for (const std::string& block : blocks) {
        const std::size_t at = page.find(block);
        ASSERT_NE(at, std::string::npos) << block;
        EXPECT_GT(at, after) << block;
        after = at;
    }
}

TEST_F(AlbumPageTest, PutsTheExtraIconsAfterTheSongList)
{
    const std::string extraIcon =
        "<div class=\"download-all\"><img src=\"/music/images/download_icon.gif\" alt=\"下载\"></div>\n";
    // The two icons must directly follow the end of the table, with nothing between them, as
    // extra-icons=2 asks. They use the same image address as the songs' own icons.
    EXPECT_NE(Page().find("</table>\n" + extraIcon + extraIcon), std::string::npos) << Page();
}

// The real extraction counts every icon, extra ones included, and walks the blocks in order;
// the places past the last block fail.
TEST_F(AlbumPageTest, ExtractionCountsEveryIconAndResolvesEveryBlock)
{
    ScriptedTransport transport;
    const net::ScopedTransport scope(transport);
    transport.Script(kAlbumAddress, {ScriptedAnswer::Page(Page())});
    // Every song gets a page under its own address, so the places that fail below fail for want of
    // a block and not of a page.
    for (const char* id : {"Sfirst00000000001", "Ssecond0000000002", "Sthird00000000003"})
        transport.Script(kSongPageAddress + std::string(id),
                         {ScriptedAnswer::Page(standin::SongPage(*m_catalogue.FindSong(id)))});

    const AlbumResult result = RunAlbumJob(kAlbumAddress16);
    const AlbumJob& job = result.job;

    // Three song icons and two extra ones make 5 places, numbered 0 to 4. The blocks fill places
    // 0, 1 and 2, which leaves 3 and 4 in the failed list.
    EXPECT_EQ(job.nSongCount, 5);
    // The size has to be certain before the entries are indexed below.
    ASSERT_EQ(job.songs.size(), 3u);
    EXPECT_EQ(job.songs[0].strId, u"Sfirst00000000001");
    EXPECT_EQ(job.songs[0].strName, u"一");
    EXPECT_EQ(job.songs[0].strLink, u"http://file1.top100.cn/1.mp3");
    EXPECT_EQ(job.songs[1].strId, u"Ssecond0000000002");
    EXPECT_EQ(job.songs[1].strName, u"二");
    EXPECT_EQ(job.songs[1].strLink, u"http://file1.top100.cn/2.mp3");
    EXPECT_EQ(job.songs[2].strId, u"Sthird00000000003");
    EXPECT_EQ(job.songs[2].strName, u"三");
    EXPECT_EQ(job.songs[2].strLink, u"http://file1.top100.cn/3.mp3");
    EXPECT_EQ(job.failed, (std::vector<std::int32_t>{3, 4}));
}

TEST_F(AlbumPageTest, EscapesTheTitle)
{
    EXPECT_NE(Page().find("三首 &amp; &lt;more&gt;"), std::string::npos);
}

}  // namespace

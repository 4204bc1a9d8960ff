#include <gtest/gtest.h>

#include <sstream>

#include "sorvane/Settings.h"
#include "standin/AlbumPage.h"
#include "standin/CatalogueFile.h"
#include "standin/SilentMp3.h"
#include "standin/SongPage.h"
#include "tests/standin/PageCuts.h"
#include "tests/support/CaseName.h"

namespace {

using standintest::CutLink;
using standintest::CutName;
using standintest::Occurrences;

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
    const char* nameCell;
    const char* link;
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
    ASSERT_NE(link, std::string::npos);
    EXPECT_LT(name, policy);
    EXPECT_LT(policy, link);
    EXPECT_NE(page.find("\"><", link), std::string::npos);
}

TEST_P(SongPageTest, YieldsTheNameAndTheFileToTheCuts)
{
    const std::string page = standin::SongPage(GetParam().song);
    EXPECT_EQ(CutName(page), GetParam().nameCell);
    EXPECT_EQ(CutLink(page), GetParam().link);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, SongPageTest,
    testing::Values(SongPageCase{"Plain", SongOf("星河", "http://file1.top100.cn/201108/a1.mp3"), "&#26143;&#27827;",
                                 "http://file1.top100.cn/201108/a1.mp3"},
                    SongPageCase{"EscapedFileName", SongOf("夜航", "http://file3.top100.cn/201108/%E5%A4%9C.mp3"),
                                 "&#22812;&#33322;", "http://file3.top100.cn/201108/%E5%A4%9C.mp3"},
                    SongPageCase{"CapitalExtension", SongOf("Let's go", "http://file2.top100.cn/A06.MP3"),
                                 "Let&#39;s go", "http://file2.top100.cn/A06.MP3"}),
    CaseName());

TEST(SongPageTest, WritesEveryPercentOfTheFileAsPercent25)
{
    const std::string page = standin::SongPage(SongOf("夜", "http://file3.top100.cn/%E5%A4%9C.mp3"));
    EXPECT_NE(page.find("q=http://file3.top100.cn/%25E5%25A4%259C.mp3&amp;"), std::string::npos);
}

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
        std::istringstream text("album Bthreesongs000001 extra-icons=2 三首 & <more>\n"
                                "song Sfirst00000000001 normal http://file1.top100.cn/1.mp3 一\n"
                                "song Ssecond0000000002 normal http://file1.top100.cn/2.mp3 二\n"
                                "song Sthird00000000003 normal http://file1.top100.cn/3.mp3 三\n");
        m_catalogue = standin::ParseCatalogue(text);
    }

    std::string Page() const { return standin::AlbumPage(*m_catalogue.FindAlbum("Bthreesongs000001"), m_catalogue); }

    standin::Catalogue m_catalogue;
};

TEST_F(AlbumPageTest, HoldsOneBlockPerSongInOrderAfterTheHead)
{
    const std::string page = Page();
    EXPECT_EQ(standintest::SongBlockIds(page),
              (std::vector<std::string>{"Sfirst00000000001", "Ssecond0000000002", "Sthird00000000003"}));
    EXPECT_GT(page.find("<tbody id="), 0u);
}

TEST_F(AlbumPageTest, HoldsOneIconPerSongAndTheExtraIcons)
{
    EXPECT_EQ(Occurrences(Page(), "/music/images/download_icon.gif"), 3 + 2);
}

TEST_F(AlbumPageTest, EscapesTheTitle)
{
    EXPECT_NE(Page().find("三首 &amp; &lt;more&gt;"), std::string::npos);
}

TEST(SilentMp3Test, IsWholeFramesEachWithAnMpeg1LayerIIIHeader)
{
    const std::string file = standin::SilentMp3();
    ASSERT_EQ(file.size(), standin::kSilentMp3FrameBytes * standin::kSilentMp3Frames);
    for (std::size_t frame = 0; frame < file.size(); frame += standin::kSilentMp3FrameBytes)
        EXPECT_EQ(file.substr(frame, 4), "\xFF\xFB\x90\xC0") << "frame at " << frame;
}

}  // namespace

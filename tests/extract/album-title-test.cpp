#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "extract/AlbumTitle.h"
#include "tests/support/CaseName.h"

namespace {

struct TitleCase {
    const char* name;
    std::string page;
    // Holds nothing both when the page has no complete title element and when tidying leaves no
    // text. No row expects an empty string, so a caller needs only one check.
    std::optional<std::u16string> expected;
};

class AlbumTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(AlbumTitleTest, CutsTheTitleElementsText)
{
    const TitleCase& c = GetParam();
    EXPECT_EQ(AlbumTitle(c.page), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, AlbumTitleTest,
    testing::Values(
        TitleCase{"Plain", "<html><head><title>城市的回声</title></head><body></body></html>", u"城市的回声"},
        TitleCase{"NoTitle", "<html><head></head><body><h1>城市的回声</h1></body></html>", std::nullopt},
        TitleCase{"EmptyPage", "", std::nullopt}, TitleCase{"Empty", "<title></title>", std::nullopt},
        TitleCase{"OnlyBlanks", "<title> \t\r\n </title>", std::nullopt},
        TitleCase{"OnlyReferencesToBlanksAndControls", "<title>&#32;&#10;&#27;</title>", std::nullopt},
        TitleCase{"References", "<title>Rock &amp; Roll &#22812;&#x66F2; &quot;Live&quot;</title>",
                  u"Rock & Roll 夜曲 \"Live\""},
        TitleCase{"UnknownReferenceStaysAsWritten", "<title>&copy; 2011</title>", u"&copy; 2011"},
        TitleCase{"BlanksAtBothEndsDropped", "<title>\n    城市的回声  \t</title>", u"城市的回声"},
        TitleCase{"RunsOfBlanksMadeOne", "<title>City\t\tof \r\n  Echoes</title>", u"City of Echoes"},
        TitleCase{"ReferencedLineBreakIsABlank", "<title>City&#10;&#10;of Echoes</title>", u"City of Echoes"},
        TitleCase{"ControlCharactersDropped", "<title>\x1b[31mRed\x7f \u0085Album\x01</title>", u"[31mRed Album"},
        TitleCase{"ReferencedEscapeDropped", "<title>&#27;[2JClear</title>", u"[2JClear"},
        TitleCase{"ReferenceToZeroIsReplaced", "<title>a&#0;b</title>", u"a\uFFFDb"},
        TitleCase{"NoBreakSpaceKept", "<title>\u00a0A\u00a0</title>", u"\u00a0A\u00a0"},
        TitleCase{"NoEndTag", "<html><head><title>城市的回声<body>…</body></html>", std::nullopt},
        TitleCase{"StartTagNeverClosed", "<title", std::nullopt},
        TitleCase{"StartTagCutInsideAttributes", "<title lang=\"zh", std::nullopt},
        TitleCase{"Capitals", "<TITLE>城市的回声</TITLE>", u"城市的回声"},
        TitleCase{"MixedCase", "<Title>A</tItLe>", u"A"},
        TitleCase{"Attributes", "<title lang=\"zh-CN\" dir=ltr>城市的回声</title>", u"城市的回声"},
        TitleCase{"BlankBeforeClose", "<title >A</title >", u"A"},
        TitleCase{"LongerTagNameIsNotTheTitle", "<titles>No</titles><title>Yes</title>", u"Yes"},
        TitleCase{"FirstTitleWins", "<title>One</title><svg><title>Two</title></svg>", u"One"},
        TitleCase{"MarkupInsideIsText", "<title>A <b>B</b></title>", u"A <b>B</b>"},
        TitleCase{"EndTagBeforeStart", "</title><title>After</title>", u"After"},
        TitleCase{"Emoji", "<title>\U0001F3B5 Songs</title>", u"\U0001F3B5 Songs"}),
    CaseName());

}  // namespace

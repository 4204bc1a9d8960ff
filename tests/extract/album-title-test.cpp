/*
 * Gives AlbumTitle small pages and compares the title it cuts out, or the lack of one. The rows
 * cover finding the element whatever its case or attributes, decoding character references, and
 * tidying, which drops control characters and makes a run of blanks one space. References are
 * decoded before the tidying, so a referenced line break or escape is treated like one written
 * directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "extract/AlbumTitle.h"
#include "tests/support/CaseName.h"

namespace {

struct TitleCase {
    const char* name;
    std::u16string page;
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

// In ControlCharactersDropped only U+001B, U+007F, U+0085 and U+0001 go: the printable "[31m"
// after the escape stays, and so does the space, giving "[31mRed Album". A no-break space is not
// counted as a blank and is kept even at the ends. Rows whose page stops inside a tag check that
// the search ends with the page.
INSTANTIATE_TEST_SUITE_P(
    Pages, AlbumTitleTest,
    testing::Values(
        TitleCase{"Plain", u"<html><head><title>城市的回声</title></head><body></body></html>", u"城市的回声"},
        TitleCase{"NoTitle", u"<html><head></head><body><h1>城市的回声</h1></body></html>", std::nullopt},
        TitleCase{"EmptyPage", u"", std::nullopt}, TitleCase{"Empty", u"<title></title>", std::nullopt},
        TitleCase{"OnlyBlanks", u"<title> \t\r\n </title>", std::nullopt},
        TitleCase{"OnlyReferencesToBlanksAndControls", u"<title>&#32;&#10;&#27;</title>", std::nullopt},
        TitleCase{"References", u"<title>Rock &amp; Roll &#22812;&#x66F2; &quot;Live&quot;</title>",
                  u"Rock & Roll 夜曲 \"Live\""},
        TitleCase{"UnknownReferenceStaysAsWritten", u"<title>&copy; 2011</title>", u"&copy; 2011"},
        TitleCase{"BlanksAtBothEndsDropped", u"<title>\n    城市的回声  \t</title>", u"城市的回声"},
        TitleCase{"RunsOfBlanksMadeOne", u"<title>City\t\tof \r\n  Echoes</title>", u"City of Echoes"},
        TitleCase{"ReferencedLineBreakIsABlank", u"<title>City&#10;&#10;of Echoes</title>", u"City of Echoes"},
        TitleCase{"ControlCharactersDropped", u"<title>\x1b[31mRed\x7f \u0085Album\x01</title>", u"[31mRed Album"},
        TitleCase{"ReferencedEscapeDropped", u"<title>&#27;[2JClear</title>", u"[2JClear"},
        TitleCase{"ReferenceToZeroIsReplaced", u"<title>a&#0;b</title>", u"a\uFFFDb"},
        TitleCase{"NoBreakSpaceKept", u"<title>\u00a0A\u00a0</title>", u"\u00a0A\u00a0"},
        TitleCase{"NoEndTag", u"<html><head><title>城市的回声<body>…</body></html>", std::nullopt},
        TitleCase{"StartTagNeverClosed", u"<title", std::nullopt},
        TitleCase{"StartTagCutInsideAttributes", u"<title lang=\"zh", std::nullopt},
        TitleCase{"Capitals", u"<TITLE>城市的回声</TITLE>", u"城市的回声"},
        TitleCase{"MixedCase", u"<Title>A</tItLe>", u"A"},
        TitleCase{"Attributes", u"<title lang=\"zh-CN\" dir=ltr>城市的回声</title>", u"城市的回声"},
        TitleCase{"BlankBeforeClose", u"<title >A</title >", u"A"},
        TitleCase{"LongerTagNameIsNotTheTitle", u"<titles>No</titles><title>Yes</title>", u"Yes"},
        TitleCase{"FirstTitleWins", u"<title>One</title><svg><title>Two</title></svg>", u"One"},
        TitleCase{"MarkupInsideIsText", u"<title>A <b>B</b></title>", u"A <b>B</b>"},
        TitleCase{"EndTagBeforeStart", u"</title><title>After</title>", u"After"},
        TitleCase{"Emoji", u"<title>\U0001F3B5 Songs</title>", u"\U0001F3B5 Songs"}),
    CaseName());

}  // namespace

#include <gtest/gtest.h>

#include "standin/Html.h"
#include "standin/RequestTarget.h"
#include "tests/support/CaseName.h"

namespace {

// A text function, an input, and the result it must give.
struct TextCase {
    const char* name;
    // A plain function pointer, which every function in the table must match exactly.
    std::string (*function)(std::string_view);
    const char* input;
    const char* expected;
};

class TextFunctionTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextFunctionTest, GivesTheExpectedText)
{
    EXPECT_EQ(GetParam().function(GetParam().input), GetParam().expected);
}

constexpr auto kReferences = standin::AsCharacterReferences;
constexpr auto kEscape = standin::EscapeHtml;
constexpr auto kOriginForm = standin::OriginForm;

// A character beyond sixteen bits gives one reference, U+1F3B5 as &#127925;, and not one for each
// surrogate. Bytes that are not UTF-8 give &#65533; one by one, so FF C0 AF gives three. For
// targets, scheme, host and port are dropped and a missing leading slash is added: a host followed
// by ?x=1 becomes /?x=1. A target that already starts with a slash stays whole, even when its
// query holds another address.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextFunctionTest,
    testing::Values(
        // Song names as the song pages write them.
        TextCase{"ReferencesForChinese", kReferences, "夜航", "&#22812;&#33322;"},
        TextCase{"ReferencesKeepAsciiLettersDigitsBlanks", kReferences, "Track 07 b", "Track 07 b"},
        TextCase{"ReferenceForApostrophe", kReferences, "Let's 走", "Let&#39;s &#36208;"},
        TextCase{"ReferenceForAmpersand", kReferences, "雨 & 晴", "&#38632; &amp; &#26228;"},
        TextCase{"ReferencesForMarkup", kReferences, "<a\">", "&#60;a&#34;&#62;"},
        TextCase{"ReferencesOfNothing", kReferences, "", ""},
        TextCase{"ReferenceForCharacterBeyondSixteenBits", kReferences, "\xF0\x9F\x8E\xB5 x", "&#127925; x"},
        TextCase{"ReferencesForBytesThatAreNotUtf8", kReferences, "a\xFF\xC0\xAF", "a&#65533;&#65533;&#65533;"},
        // Titles and names on album pages.
        TextCase{"EscapeMarkup", kEscape, "<a href=\"x\">", "&lt;a href=&quot;x&quot;&gt;"},
        TextCase{"EscapeAmpersandAndApostrophe", kEscape, "Let's & go", "Let&#39;s &amp; go"},
        TextCase{"EscapeLeavesUtf8", kEscape, "夜航", "夜航"},
        // Request targets, proxy-form or direct, to the address the server routes on.
        TextCase{"DirectTarget", kOriginForm, "/music/album?id=X", "/music/album?id=X"},
        TextCase{"ProxyTarget", kOriginForm, "http://www.google.cn/music/album?id=X", "/music/album?id=X"},
        TextCase{"ProxyTargetWithPort", kOriginForm, "http://file1.top100.cn:8080/a/b.mp3", "/a/b.mp3"},
        TextCase{"ProxyTargetHostOnly", kOriginForm, "http://www.google.cn", "/"},
        TextCase{"ProxyTargetHostAndQuery", kOriginForm, "http://www.google.cn?x=1", "/?x=1"},
        TextCase{"DirectTargetQueryHoldsAnAddress", kOriginForm, "/music/top100/url?q=http://file1/a.mp3",
                 "/music/top100/url?q=http://file1/a.mp3"},
        TextCase{"EmptyTargetIsTheRoot", kOriginForm, "", "/"},
        TextCase{"AsteriskTargetIsAPath", kOriginForm, "*", "/*"},
        TextCase{"TargetWithoutSlashIsAPath", kOriginForm, "music/album?id=X", "/music/album?id=X"}),
    CaseName());

}  // namespace

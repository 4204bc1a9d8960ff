#include <gtest/gtest.h>

#include <string>

#include "cli/CliOutput.h"
#include "cli/LinkList.h"
#include "cli/LinksFormat.h"
#include "cli/ReportFormat.h"
#include "cli/TerminalText.h"
#include "tests/cli/SampleOutcomes.h"
#include "tests/support/CaseName.h"

namespace {

using clitest::EndedWith;
using clitest::Song;
using clitest::Walked;

struct TextCase {
    const char* name;
    std::u16string text;
    std::string printed;
};

const TextCase kTexts[] = {
    {"LineBreaksBecomeNewlines", u"a\r\nb\r\nc", "a\nb\nc\n"},
    {"FinalBreakNotDoubled", u"a\r\n", "a\n"},
    {"FinalNewlineNotDoubled", u"a\n", "a\n"},
    {"LoneCarriageReturnKept", u"a\rb", "a\rb\n"},
    {"CarriageReturnBeforeBreakKept", u"a\r\r\n", "a\r\n"},
    {"EmptyTextIsAnEmptyLine", u"", "\n"},
    {"ChineseAsUtf8", u"晨光", "\xE6\x99\xA8\xE5\x85\x89\n"},
    {"LoneSurrogateReplaced", std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD\n"},
};

class TerminalTextCases : public testing::TestWithParam<TextCase> {};

TEST_P(TerminalTextCases, Print)
{
    EXPECT_EQ(TerminalText(GetParam().text), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(Output, TerminalTextCases, testing::ValuesIn(kTexts), CaseName());

struct StatusCase {
    const char* name;
    AlbumOutcome outcome;
    int status;
};

const StatusCase kStatuses[] = {
    {"AllResolved", Walked(2, {Song(1, u"a", u"http://file1/a.mp3"), Song(2, u"b", u"http://file1/b.mp3")}), 0},
    {"SomeFailed", Walked(2, {Song(1, u"a", u"http://file1/a.mp3")}, {1}), 3},
    {"AllFailed", Walked(2, {}, {0, 1}), 3},
    {"EndedWithMessage", EndedWith(u"message"), 4},
};

class ExitStatuses : public testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatuses, FollowTheOutcome)
{
    EXPECT_EQ(ExitStatus(GetParam().outcome), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Output, ExitStatuses, testing::ValuesIn(kStatuses), CaseName());

TEST(ReportFormat, PrintsTheWindowsTextOnStandardOutput)
{
    const AlbumOutcome outcome = Walked(2, {Song(2, u"海边的风", u"http://file1/b.mp3")}, {0});
    const CliOutput output = FormatReport(outcome);
    EXPECT_EQ(output.out, TerminalText(outcome.text));
    EXPECT_EQ(output.err, "");
}

struct MessageCase {
    const char* name;
    OutputFormat format;
    std::string out;
    std::string err;
};

// The report shows the message as the window does; the link lists keep standard output for links.
const MessageCase kMessages[] = {
    {"ReportPrintsIt", OutputFormat::Report, "第一行\n第二行\n", ""},
    {"LinksLeaveItToStandardError", OutputFormat::Links, "", "第一行\n第二行\n"},
    {"Aria2LeavesItToStandardError", OutputFormat::Aria2, "", "第一行\n第二行\n"},
};

class Messages : public testing::TestWithParam<MessageCase> {};

TEST_P(Messages, GoWhereTheFormatPutsThem)
{
    const CliOutput output = FormatOutcome(GetParam().format, EndedWith(u"第一行\r\n第二行"));
    EXPECT_EQ(output.out, GetParam().out);
    EXPECT_EQ(output.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Output, Messages, testing::ValuesIn(kMessages), CaseName());

TEST(LinksFormat, ListsTheLinksAloneAndNamesTheFailedSongs)
{
    const AlbumOutcome outcome = Walked(
        5, {Song(1, u"a", u"http://file1/a.mp3"), Song(3, u"c", u"http://file1/c.MP3"), Song(4, u"d", u"")}, {1, 4});
    const CliOutput output = FormatLinks(outcome);
    EXPECT_EQ(output.out, "http://file1/a.mp3\nhttp://file1/c.MP3\n");
    EXPECT_EQ(output.err, "sorvane-cli: 2 of 5 songs have no link: 2, 5\n");
}

TEST(LinksFormat, LinkWithLineBreakStaysOneLine)
{
    const CliOutput output = FormatLinks(Walked(1, {Song(1, u"a", u"http://file1/a\r\n  dir=/.mp3")}));
    EXPECT_EQ(output.out, "http://file1/a%0D%0A  dir=/.mp3\n");
}

TEST(LinkLine, EscapesEveryControlCharacterAndKeepsTheRest)
{
    EXPECT_EQ(LinkLine(u"http://file1/\t\x7F\x01/夜 航.mp3"), "http://file1/%09%7F%01/夜 航.mp3\n");
}

}  // namespace

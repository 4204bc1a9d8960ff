// The real sorvane-cli and the real libcurl layer against hostile and broken answers of the real
// sorvane-standin. The command's only variable is http_proxy, aimed at the stand-in, so that every
// request, redirects to other hosts included, goes to 127.0.0.1.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "sorvane/BuildSettings.h"
#include "tests/cli/AlbumAddress.h"
#include "tests/cli/RunLocale.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunningStandin.h"
#include "tests/support/ShortLimits.h"
#include "tests/support/TextLines.h"

namespace {

using clitest::AlbumAddress;
using clitest::CliEnvironment;
using clitest::Localized;

// The command with the usual limits, and the one whose limits are cut short (kShortProcessLimits: 1 s
// without a byte, a body of at most 1 MiB).
constexpr const char* kCli = SORVANE_CLI_PATH;
constexpr const char* kShortLimitsCli = SORVANE_SHORT_LIMITS_CLI_PATH;

const std::string kSongPath = "/music/top100/musicdownload?id=";

std::vector<int> Numbers(const nlohmann::json& array)
{
    return array.get<std::vector<int>>();
}

class HostileServers : public testing::Test {
protected:
    Finished RunCli(const char* cli, const std::vector<std::string>& args,
                    ErrorStream errorStream = ErrorStream::Pipe) const
    {
        return RunProgram(cli, args, CliEnvironment(m_standIn.ProxyAddress()), errorStream);
    }

    RunningStandin m_standIn;
};

// A job that ends with an error: nothing on standard output, one line on standard error, the
// internet layer's text with the user's sentence first, in the user's language, then the detail in
// parentheses.
struct ErrorEndingCase {
    const char* name;
    const char* cli;
    const char* album;
    std::string sentence;
};

const std::string kTooLarge =
    Localized("The page is too large: it passes the reading limit.", "网页太大，超出了读取上限。");
const std::string kTimedOut = Localized("The server did not answer in time.", "服务器没有及时响应。");
const std::string kBroken = Localized("The connection broke while the page was being read.", "读取网页时连接中断。");

const ErrorEndingCase kErrorEndings[] = {
    {"BodyThatNeverEnds", kShortLimitsCli, "Bendlesssongbody1", kTooLarge},
    {"BodyThatStallsMidway", kShortLimitsCli, "Bstalledsongbody1", kTimedOut},
    // A byte every 200 ms keeps the stall clock going; the low-speed limit ends it.
    {"BodyThatDrips", kShortLimitsCli, "Bdripsongbody0001", kTimedOut},
    {"BodyCutShort", kCli, "Bbodycutmidstream", kBroken},
};

class ErrorEndings : public HostileServers, public testing::WithParamInterface<ErrorEndingCase> {};

TEST_P(ErrorEndings, EndTheJobWithTheUsersSentence)
{
    const ErrorEndingCase& c = GetParam();
    const Finished run = RunCli(c.cli, {AlbumAddress(c.album)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("sorvane-cli: " + c.sentence + Localized(" (", "（"))) << run.err;
    EXPECT_TRUE(run.err.ends_with(Localized(")\n", "）\n"))) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(HostileServers, ErrorEndings, testing::ValuesIn(kErrorEndings), CaseName());

// A body that never ends costs memory up to the cap, not beyond: well under four times the cap
// above what the same command needs for an ordinary album.
TEST_F(HostileServers, BodyThatNeverEndsStaysWithinTheCap)
{
    const Finished base = RunCli(kShortLimitsCli, {AlbumAddress("B65d782a644a84a7e")});
    ASSERT_EQ(base.status, 0) << base.err;
    const Finished endless = RunCli(kShortLimitsCli, {AlbumAddress("Bendlesssongbody1")});
    ASSERT_EQ(endless.status, 1) << endless.err;
    constexpr long kCapKiB = kShortProcessLimits.maxBodyBytes / 1024;
    std::cout << "peak resident: " << base.peakResidentKiB << " KiB on an ordinary album, " << endless.peakResidentKiB
              << " KiB on a body without end (cap " << kCapKiB << " KiB)\n";
    EXPECT_LT(endless.peakResidentKiB, base.peakResidentKiB + 4 * kCapKiB);
}

// Jobs that go on past a song the server answers badly, as JSON: what failed, and how often the
// stand-in was asked for that song's page (26 attempts; a redirect loop is followed ten times
// in each).
struct SongEndingCase {
    const char* name;
    const char* cli;
    const char* album;
    int status;
    int songCount;
    std::vector<int> failed;
    std::string askedAddress;
    int asked;
};

const SongEndingCase kSongEndings[] = {
    {"AnswerThatNeverStarts", kShortLimitsCli, "Bsilentsongpage01", 3, 3, {2}, "Ssilentsongpage02", 26},
    {"RedirectLoop", kCli, "Bredirectloop0001", 3, 3, {2}, "Sredirectsitself2", 26 * 11},
    {"RedirectToAFile", kCli, "Bredirectrefused1", 3, 4, {2, 3}, "Sredirecttofile02", 26},
    {"RedirectToFtp", kCli, "Bredirectrefused1", 3, 4, {2, 3}, "Sredirecttoftp003", 26},
    {"RedirectToAnotherHost", kCli, "Bredirectoffhost1", 0, 3, {}, "Sredirecttarget01", 1},
    {"StatusLineNotHttp", kCli, "Bstatusnothttp001", 3, 3, {2}, "Sstatusnothttp002", 26},
    {"HeaderLineOfAMegabyte", kCli, "Bmegabyteheader01", 3, 3, {2}, "Smegabyteheader02", 26},
    {"TenThousandHeaderLines", kCli, "Btenthousandheads", 0, 3, {}, "Stenthousandhead2", 1},
    // The first answer's head drips without end: the low-speed limit ends that attempt, the next gets the page.
    {"HeadThatDripsOnce", kShortLimitsCli, "Bdripsongheads001", 0, 3, {}, "Sdripheadsong0002", 2},
};

class SongEndings : public HostileServers, public testing::WithParamInterface<SongEndingCase> {};

TEST_P(SongEndings, FailOrResolveTheSongAndGoOn)
{
    const SongEndingCase& c = GetParam();
    const Finished run = RunCli(c.cli, {"--format", "json", AlbumAddress(c.album)});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, "");
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["songCount"], c.songCount);
    EXPECT_EQ(Numbers(json["failed"]), c.failed);
    EXPECT_EQ(json["songs"].size() + c.failed.size(), static_cast<std::size_t>(c.songCount));
    EXPECT_EQ(m_standIn.RequestCounts()[kSongPath + c.askedAddress], c.asked);
}

INSTANTIATE_TEST_SUITE_P(HostileServers, SongEndings, testing::ValuesIn(kSongEndings), CaseName());

TEST_F(HostileServers, RedirectToAnotherHostGivesThatPagesSong)
{
    const Finished run = RunCli(kCli, {"--format", "json", AlbumAddress("Bredirectoffhost1")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto song = nlohmann::json::parse(run.out)["songs"][1];
    EXPECT_EQ(song["name"], "新居");
    EXPECT_EQ(song["link"], "http://file3.top100.cn/moved/target.mp3");
}

// Ids cut from the album page go into the song page's address percent-encoded, so that none can
// leave the service's path or add a parameter of its own.
TEST_F(HostileServers, SongIdsStayInsideTheirAddress)
{
    const Finished run = RunCli(kCli, {AlbumAddress("Bhostilesongids01")});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::map<std::string, int> expected{
        {"/music/album?id=Bhostilesongids01", 1},
        {kSongPath + "S%0D%0Alinebreak00001", 1},
        {kSongPath + "Sfragment%23hash002", 1},
        {kSongPath + "Sparam%26id%3DSother3", 1},
        {kSongPath + "S%2F..%2F..%2Fadmin%2F004", 1},
        {kSongPath + "Spercent%252F%250A005", 1},
        {kSongPath + "S%E5%A4%9C%E6%9B%B2id000000000006", 1},
        {kSongPath + "Squery%3Fx%3D1%2B2%200007", 1},
    };
    EXPECT_EQ(m_standIn.RequestCounts(), expected);
}

// One song of Bhostilesongnames: its name decoded (the report's form), as the progress line shows
// it, and its link.
struct HostileName {
    std::string decoded;
    std::string shown;
    std::string link;
};

const std::vector<HostileName> kHostileNames{
    {"第一行\n第二行", "第一行?第二行", "http://file2.top100.cn/names/song1.mp3"},
    {"回车\r\n换行", "回车??换行", "http://file2.top100.cn/names/song2.mp3"},
    {"制表\t符", "制表?符", "http://file2.top100.cn/names/song3.mp3"},
    {"空\uFFFD字符", "空\uFFFD字符", "http://file2.top100.cn/names/song4.mp3"},
    {"\x1B[31m红色\x1B[0m", "?[31m红色?[0m", "http://file2.top100.cn/names/song5.mp3"},
    {"名字\n  out=/etc/cron.d/x", "名字?  out=/etc/cron.d/x", "http://file2.top100.cn/names/song6.mp3"},
    {"\x1B]0;标题\x07", "?]0;标题?", "http://file2.top100.cn/names/song7.mp3"},
    {"C1\u009B2J控制", "C1?2J控制", "http://file2.top100.cn/names/song8.mp3"},
    {"坏\uFFFD\uFFFD引用", "坏\uFFFD\uFFFD引用", "http://file2.top100.cn/names/song9.mp3"},
};

// The report as the command prints it: "\r\n" becomes "\n", in names too.
std::string PrintedReport(const std::string& header, const std::vector<std::string>& names,
                          const std::vector<std::string>& links)
{
    std::string report = header + "\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        report += std::to_string(i + 1) + ". " + names[i] + "\n" + links[i] + "\n";
    std::string printed;
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report.compare(i, 2, "\r\n") != 0)
            printed.push_back(report[i]);
    }
    return printed;
}

class HostileNames : public HostileServers {
protected:
    Finished Run(const std::vector<std::string>& args, ErrorStream errorStream = ErrorStream::Pipe)
    {
        std::vector<std::string> all = args;
        all.push_back(AlbumAddress("Bhostilesongnames"));
        return RunCli(kCli, all, errorStream);
    }

    static std::vector<std::string> Field(std::string HostileName::*field)
    {
        std::vector<std::string> values;
        for (const HostileName& name : kHostileNames)
            values.push_back(name.*field);
        return values;
    }
};

TEST_F(HostileNames, ReportKeepsTheDecodedNames)
{
    const Finished run = Run({});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, PrintedReport("获取全部链接，共有音乐9首，点击复制到剪切板可批量下载：",
                                     Field(&HostileName::decoded), Field(&HostileName::link)));
}

TEST_F(HostileNames, LinksAreOneALine)
{
    const Finished run = Run({"--format", "links"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Lines(run.out), Field(&HostileName::link));
}

TEST_F(HostileNames, Aria2EntriesAreALinkAndOneOutLine)
{
    const Finished run = Run({"--format", "aria2"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2 * kHostileNames.size()) << run.out;
    for (std::size_t i = 0; i < kHostileNames.size(); ++i) {
        EXPECT_EQ(lines[2 * i], kHostileNames[i].link);
        const std::string& out = lines[2 * i + 1];
        EXPECT_TRUE(out.starts_with("  out=" + std::to_string(i + 1) + ". ")) << out;
        EXPECT_TRUE(out.ends_with(".mp3")) << out;
        for (const char c : out)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << out;
    }
}

TEST_F(HostileNames, JsonParsesBackToTheDecodedNames)
{
    const Finished run = Run({"--format", "json"});
    EXPECT_EQ(run.status, 0);
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["songs"].size(), kHostileNames.size());
    for (std::size_t i = 0; i < kHostileNames.size(); ++i) {
        EXPECT_EQ(json["songs"][i]["number"], i + 1);
        EXPECT_EQ(json["songs"][i]["name"], kHostileNames[i].decoded);
        EXPECT_EQ(json["songs"][i]["link"], kHostileNames[i].link);
    }
}

// On a terminal the names cannot steer it: the progress lines carry no control character of
// theirs; the only ones left are the "\r" that rewinds a line and the "\r\n" that ends it.
TEST_F(HostileNames, ProgressLinesCarryNoControlCharacter)
{
    if (!kTerminalsAvailable)
        GTEST_SKIP() << kNoTerminalReason;
    const Finished run = Run({"--format", "links"}, ErrorStream::Terminal);
    EXPECT_EQ(run.status, 0);
    std::string expected = Localized("Getting the links, please wait.", "地址提取中，请稍候。") + "\r\n";
    for (std::size_t i = 0; i < kHostileNames.size(); ++i) {
        const std::string counter = "[" + std::to_string(i + 1) + "/9] ";
        expected += "\r" + counter + "\r" + counter + kHostileNames[i].shown + "\r\n";
    }
    EXPECT_EQ(run.err, expected);
    for (std::size_t i = 0; i < run.err.size(); ++i) {
        const auto byte = static_cast<unsigned char>(run.err[i]);
        const bool rewind =
            byte == '\r' && (run.err.compare(i + 1, 1, "[") == 0 || run.err.compare(i + 1, 1, "\n") == 0);
        const bool lineEnd = byte == '\n' && i > 0 && run.err[i - 1] == '\r';
        const bool c1 = byte == 0xC2 && i + 1 < run.err.size() && static_cast<unsigned char>(run.err[i + 1]) <= 0x9F;
        EXPECT_FALSE((byte < 0x20 && !rewind && !lineEnd) || byte == 0x7F || c1) << "at " << i << ": " << run.err;
    }
}

// Malformed UTF-8 shows as U+FFFD where it stood; NUL bytes after the markers change nothing.
TEST_F(HostileServers, BrokenBytesShowAsReplacementCharacters)
{
    const Finished run = RunCli(kCli, {AlbumAddress("Bbrokenbytespage1")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              PrintedReport("获取全部链接，共有音乐3首，点击复制到剪切板可批量下载：",
                            {"破碎\uFFFD\uFFFD\uFFFD\uFFFD", "完整", "残缺\uFFFD\uFFFD\uFFFD\uFFFD"},
                            {"http://file3.top100.cn/broken/song1.mp3", "http://file3.top100.cn/broken/song2.mp3",
                             "http://file3.top100.cn/broken/song3.mp3"}));
}

TEST_F(HostileServers, AlbumOfThreeThousandSongsResolvesWhole)
{
    const Finished run = RunCli(kCli, {"--format", "json", AlbumAddress("B3000songsalbum01")});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["songCount"], 3000);
    EXPECT_EQ(json["failed"].size(), 0u);
    ASSERT_EQ(json["songs"].size(), 3000u);
    EXPECT_EQ(json["songs"][2999]["name"], "第3000首");
    EXPECT_EQ(json["songs"][2999]["link"], "http://file1.top100.cn/three-thousand/3000.mp3");
}

}  // namespace

// The stand-in's hostile and broken answers: the catalogue lines that ask for them, and what goes
// over the wire.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "standin/CatalogueFile.h"
#include "standin/Html.h"
#include "standin/SongPage.h"
#include "standin/StandinServer.h"
#include "tests/standin/CatalogueText.h"
#include "tests/support/CaseName.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/LoopbackSocket.h"

namespace {

using standin::Catalogue;
using standin::Delivery;
using namespace std::chrono_literals;

using standintest::ParseCatalogueText;

// Counts matches that do not overlap, since the search goes on after the whole piece: "aa" is
// found once in "aaa". The piece must not be empty, or the search would stay in place and never
// end.
int Occurrences(std::string_view text, std::string_view piece)
{
    int count = 0;
    for (auto at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// The song page's name cell, as the stand-in writes it around `name`.
std::string NameCell(const std::string& name)
{
    // The name goes in without escaping, so callers pass it as it should appear in the page,
    // character references included.
    return "<td class=\"td-song-name\">" + name + "</td>";
}

// The id is put into the address unescaped, so it must hold only characters that may stand there.
// Connection: close lets a complete answer end with the connection.
std::string Request(const std::string& songId)
{
    return "GET http://www.google.cn/music/top100/musicdownload?id=" + songId +
           " HTTP/1.1\r\nHost: www.google.cn\r\nConnection: close\r\n\r\n";
}

// token is written in the song line where other lines have "normal"; the remaining fields are what
// the parsed song must hold.
struct TokenCase {
    const char* name;
    const char* token;
    Delivery delivery;
    const char* redirect;
    bool nameIsHtml;
    bool brokenBytes;
};

// html-name and broken-bytes change what the page contains and not how it is sent, so their
// delivery stays Whole. The redirect target is everything after the equals sign, kept as written.
const TokenCase kTokens[] = {
    {"Silent", "silent", Delivery::Silent, "", false, false},
    {"Stall", "stall", Delivery::Stalled, "", false, false},
    {"Endless", "endless", Delivery::Endless, "", false, false},
    {"NotHttp", "not-http", Delivery::NotHttp, "", false, false},
    {"LongHeader", "long-header", Delivery::LongHeaderLine, "", false, false},
    {"ManyHeaders", "many-headers", Delivery::ManyHeaderLines, "", false, false},
    {"Redirect", "redirect=file:///etc/passwd", Delivery::Redirect, "file:///etc/passwd", false, false},
    {"HtmlName", "html-name", Delivery::Whole, "", true, false},
    {"BrokenBytes", "broken-bytes", Delivery::Whole, "", false, true},
};

class SongTokenTest : public testing::TestWithParam<TokenCase> {};

// All four fields are checked for every token, so a token that also sets something it does not
// name fails here.
TEST_P(SongTokenTest, SetsWhatItNames)
{
    const TokenCase& c = GetParam();
    const Catalogue catalogue =
        ParseCatalogueText(std::string("album Balbum00000000001 normal A\nsong Ssong000000000001 ") + c.token +
                           " http://file1.top100.cn/a.mp3 N\n");
    const standin::Song& song = *catalogue.FindSong("Ssong000000000001");
    EXPECT_EQ(song.delivery, c.delivery);
    EXPECT_EQ(song.redirect, c.redirect);
    EXPECT_EQ(song.nameIsHtml, c.nameIsHtml);
    EXPECT_EQ(song.brokenBytes, c.brokenBytes);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SongTokenTest, testing::ValuesIn(kTokens), CaseName());

TEST(HostileCatalogue, AlbumWithBrokenBytes)
{
    // The temporary catalogue lives until the end of this full expression, so the album can still
    // be read through the pointer.
    EXPECT_TRUE(
        ParseCatalogueText("album Balbum00000000001 broken-bytes A\n").FindAlbum("Balbum00000000001")->brokenBytes);
}

struct IdCase {
    const char* name;
    const char* written;
    std::string id;
};

// Ids are decoded once and must then count 17 UTF-16 units. LineBreak has S, two control
// characters, nine letters and five digits: 17. In Percent, %252F becomes %2F and is not decoded
// again. A plus sign stays a plus sign. Each Chinese character counts as one and the emoji as two,
// so both of those ids reach 1 + 2 + 2 + 12 = 17.
const IdCase kIds[] = {
    {"LineBreak", "S%0D%0Alinebreak00001", "S\r\nlinebreak00001"},
    {"Percent", "Spercent%252F%250A005", "Spercent%2F%0A005"},
    {"Blank", "Squery?x=1+2%200007", "Squery?x=1+2 0007"},
    {"LowercaseHex", "S%0a%0dlinebreak00001", "S\n\rlinebreak00001"},
    {"ChineseCountsAsOneEach", "S夜曲id000000000006", "S夜曲id000000000006"},
    {"BeyondTheBasicPlaneCountsAsTwo", "S😀id000000000006", "S😀id000000000006"},
};

class SongIdTest : public testing::TestWithParam<IdCase> {};

TEST_P(SongIdTest, IsDecodedAndCountedAsTheProgramCounts)
{
    const Catalogue catalogue = ParseCatalogueText(std::string("album Balbum00000000001 normal A\nsong ") +
                                                   GetParam().written + " normal http://file1.top100.cn/a.mp3 N\n");
    // Finding the song under its decoded id shows both that the line was accepted and that the id
    // was decoded as expected.
    ASSERT_NE(catalogue.FindSong(GetParam().id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SongIdTest, testing::ValuesIn(kIds), CaseName());

struct BadIdCase {
    const char* name;
    const char* written;
    const char* message;
};

class BadSongIdTest : public testing::TestWithParam<BadIdCase> {};

// Only a CatalogueError is caught; an exception of another type leaves the test body, and
// GoogleTest reports it as a failure. The message is searched for as a part, so the rest of the
// error text may change.
TEST_P(BadSongIdTest, IsRefused)
{
    try {
        ParseCatalogueText(std::string("album Balbum00000000001 normal A\nsong ") + GetParam().written +
                           " normal http://file1.top100.cn/a.mp3 N\n");
        FAIL() << "no error";
    } catch (const standin::CatalogueError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// The two bad escapes are 17 characters as written, so their length cannot be the reason for
// refusal. EscapesCountOnceDecoded has 16 characters after decoding. The Chinese id is 1 + 6 + 2 +
// 8 = 17 bytes in UTF-8 but only 13 characters, which shows that bytes are not what is counted.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, BadSongIdTest,
    testing::Values(BadIdCase{"PercentWithoutDigits", "Sbadescape%zz0001", "without two hex digits"},
                    BadIdCase{"PercentAtTheEnd", "Sbadescape000001%", "without two hex digits"},
                    BadIdCase{"EscapesCountOnceDecoded", "S%0D%0Alinebreak0001", "is not 17 characters"},
                    BadIdCase{"ChineseBytesAreNotCharacters", "S夜曲id00000000", "is not 17 characters"}),
    CaseName());

// The shipped catalogue's hostile songs, served on a free port.
class HostileAnswerTest : public testing::Test {
protected:
    // For answers that come to an end; those that hang or go on for ever are read with Quietly.
    HttpAnswer Get(const std::string& songId) const
    {
        return ParseHttpAnswer(ExchangeRaw(m_server->Port(), Request(songId)));
    }

    // What a client that asked for `songId` received until the server went quiet for a while.
    PartialReceipt Quietly(const std::string& songId, std::size_t limit = 1 << 20) const
    {
        const FileDescriptor connection = ConnectLoopback(m_server->Port());
        SendAll(connection.Get(), Request(songId));
        // Ends after 500 ms without data, or at the limit, which is what stops the reading of an
        // endless answer.
        return ReceiveUntilQuiet(connection.Get(), 500ms, limit);
    }

    // The page as it would be sent whole, built from the same catalogue that the server was given.
    std::string PageOf(const std::string& songId) const { return standin::SongPage(*m_catalogue.FindSong(songId)); }

    // Must stay declared before m_server: members are initialised in the order of their
    // declaration, and the server is built from the catalogue.
    const Catalogue m_catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    // Held by pointer so that a test can take the server out of the fixture and destroy it on
    // another thread.
    std::unique_ptr<standin::StandinServer> m_server = std::make_unique<standin::StandinServer>(m_catalogue, 0);
};

TEST_F(HostileAnswerTest, SilentPageSendsNothingAndHoldsTheConnection)
{
    const auto partial = Quietly("Ssilentsongpage02");
    EXPECT_EQ(partial.received, "");
    // Without this check, a server that closed the connection at once would look the same as a
    // silent one.
    EXPECT_TRUE(partial.open);
}

TEST_F(HostileAnswerTest, StalledPageSendsItsHeadAndHalfItsBodyThenHolds)
{
    const auto partial = Quietly("Sstalledbodysong2");
    EXPECT_TRUE(partial.open);
    const HttpAnswer answer = ParseHttpAnswer(partial.received);
    const std::string page = PageOf("Sstalledbodysong2");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("Content-Length"), std::to_string(page.size()));
    EXPECT_EQ(answer.body, page.substr(0, page.size() / 2));
}

TEST_F(HostileAnswerTest, EndlessPageGoesOnPastFourMegabytes)
{
    constexpr std::size_t kFourMegabytes = 4 << 20;
    // Quietly's default limit of 1 MiB would end the reading too early, so the limit is raised to
    // the 4194304 bytes the test wants to see.
    const auto partial = Quietly("Sendlessbodysong2", kFourMegabytes);
    EXPECT_TRUE(partial.open);
    EXPECT_GE(partial.received.size(), kFourMegabytes);
    const HttpAnswer answer = ParseHttpAnswer(partial.received);
    EXPECT_EQ(answer.Header("Content-Length"), "");
    // With no Content-Length there is no announced end, and the body is the page repeated with
    // nothing between the copies.
    EXPECT_TRUE(answer.body.starts_with(PageOf("Sendlessbodysong2") + PageOf("Sendlessbodysong2")));
}

TEST_F(HostileAnswerTest, NotHttpStatusLineBeforeTheWholePage)
{
    const std::string raw = ExchangeRaw(m_server->Port(), Request("Sstatusnothttp002"));
    // Compared as raw text, because the first word is not an HTTP version. Everything after the
    // status line still has the form of an HTTP answer.
    EXPECT_TRUE(raw.starts_with("SORVANE 200 OK\r\n")) << raw.substr(0, 40);
    // The blank line in front of the page shows that the body is exactly the page, with nothing
    // before it.
    EXPECT_TRUE(raw.ends_with("\r\n\r\n" + PageOf("Sstatusnothttp002")));
}

TEST_F(HostileAnswerTest, HeaderLineOfAMegabyteBeforeTheWholePage)
{
    const HttpAnswer answer = Get("Smegabyteheader02");
    EXPECT_EQ(answer.status, 200);
    // One header value of 1048576 letters; a client that limits its header lines has to give up
    // here.
    EXPECT_EQ(answer.Header("X-Padding"), std::string(1 << 20, 'a'));
    EXPECT_EQ(answer.body, PageOf("Smegabyteheader02"));
}

TEST_F(HostileAnswerTest, TenThousandHeaderLinesBeforeTheWholePage)
{
    const HttpAnswer answer = Get("Stenthousandhead2");
    EXPECT_EQ(answer.status, 200);
    // The leading line break ties each match to the start of a line, so the text inside a header
    // value is not counted.
    EXPECT_EQ(Occurrences(answer.head, "\r\nX-Filler-"), 10'000);
    EXPECT_EQ(answer.body, PageOf("Stenthousandhead2"));
}

TEST_F(HostileAnswerTest, RedirectNamesItsTarget)
{
    const HttpAnswer answer = Get("Sredirectoffhost2");
    EXPECT_EQ(answer.status, 302);
    // The target is on another host than the page asked for. Only the header is checked; the test
    // does not follow it.
    EXPECT_EQ(answer.Header("Location"), "http://music.top100.cn/music/top100/musicdownload?id=Sredirecttarget01");
}

// A client that never gives up must not keep the server from stopping.
TEST_F(HostileAnswerTest, StopsWhileAPageHoldsItsConnection)
{
    const FileDescriptor connection = ConnectLoopback(m_server->Port());
    SendAll(connection.Get(), Request("Ssilentsongpage02"));
    std::this_thread::sleep_for(200ms);  // the request is being answered
    // Stopped on a thread of its own, which is left behind should the server never stop.
    auto stopped = std::make_shared<std::promise<void>>();
    // release() leaves m_server empty, so the fixture does not destroy the server a second time.
    // The promise is shared because the detached thread may outlive this test.
    std::thread([server = m_server.release(), stopped] {
        delete server;
        stopped->set_value();
    }).detach();
    // The wait has a limit, so a server that never stops fails the test and does not hang it. A
    // future taken from a promise does not block when it is destroyed, unlike one from std::async.
    EXPECT_EQ(stopped->get_future().wait_for(30s), std::future_status::ready);
}

TEST_F(HostileAnswerTest, AlbumPageCarriesIdsAsTheyAre)
{
    const std::string page = ParseHttpAnswer(ExchangeRaw(m_server->Port(), "GET /music/album?id=Bhostilesongids01 "
                                                                           "HTTP/1.1\r\nConnection: close\r\n\r\n"))
                                 .body;
    // The ids are searched for in their decoded form, so escaping them in the attribute would make
    // this fail.
    for (const std::string& id : m_catalogue.FindAlbum("Bhostilesongids01")->songIds)
        EXPECT_NE(page.find("<tbody id=\"" + id + "\">"), std::string::npos) << id;
}

TEST_F(HostileAnswerTest, BrokenSongPageHasMalformedBytesInTheNameAndNulsAfterTheLink)
{
    const std::string page = Get("Sbrokenbytessong1").body;
    // The two Chinese characters of the name arrive as decimal character references, while the
    // malformed bytes after them are sent raw.
    EXPECT_NE(page.find(NameCell("&#30772;&#30862;" + std::string(standin::kMalformedUtf8))), std::string::npos);
    EXPECT_NE(page.find("<a href=\"/music/top100/url?q=http://file3.top100.cn/broken/song1.mp3&amp;"),
              std::string::npos);
    EXPECT_GT(page.find(standin::kNulBytes), page.find("/music/top100/url"));
}

TEST_F(HostileAnswerTest, HtmlNameIsWrittenAsItStands)
{
    // An escaped name would show &amp;#27; here. The reference to character 27, the terminal's
    // escape, must reach the client unchanged, and the Chinese characters stay as they are too.
    EXPECT_NE(Get("Snameterminalesc5").body.find(NameCell("&#27;[31m红色&#27;[0m")), std::string::npos);
}

}  // namespace

/*
 * Checks the wording of verbose lines at two levels. Two tables first compare the text that
 * RequestLine and WaitLine return for a single request or wait, with no stream involved. The last
 * two tests then send the same kinds of events through a VerboseLog, which puts the program's name
 * and a label in front, and read back what reached the stream. One of them runs without a progress
 * display, the other shares its stream with a TerminalProgress. Every comparison is of the whole
 * text, so an extra or missing clause fails as surely as a wrong word.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "cli/TerminalProgress.h"
#include "cli/VerboseLines.h"
#include "cli/VerboseLog.h"
#include "tests/support/CaseName.h"

using namespace cli;

namespace {

using std::chrono::milliseconds;

// The method is fixed to GET, and an error left out is empty, which stands for a request that did
// not fail: its line then has no "failed:" clause.
net::RequestRecord Request(std::string address, int status, std::uint64_t bytes, long long ms,
                           net::ConnectionUse connection, std::string error = {})
{
    return {"GET", std::move(address), status, std::move(error), bytes, milliseconds(ms), connection, std::nullopt};
}

// `place` counts from 0 while the line counts from 1, so place 2 reads "song 3"; the album page
// has no song and passes -1.
struct RequestLineCase {
    const char* name;
    RequestOf of;
    int place;
    // Braced in the table as attempt number, attempts allowed, the request, and the reason it did
    // not count. An empty reason leaves out the "not counted:" clause, independently of the
    // request's own error.
    net::AttemptRecord attempt;
    std::string line;
};

const RequestLineCase kRequestLines[] = {
    {"AlbumPageThatCounted",
     RequestOf::AlbumPage,
     -1,
     {1, 26, Request("http://h/music/album?id=B1", 200, 1513, 4, net::ConnectionUse::New), ""},
     "album page, attempt 1/26: GET http://h/music/album?id=B1 -> 200, 1513 bytes, 4 ms, new connection"},
    {"SongPageThatDidNotCount",
     RequestOf::SongPage,
     2,
     {7, 26, Request("http://h/s?id=S3", 200, 529, 0, net::ConnectionUse::Reused), "no download link on the page"},
     "song page of song 3, attempt 7/26: GET http://h/s?id=S3 -> 200, 529 bytes, 0 ms, reused connection; "
     "not counted: no download link on the page"},
    {"AddressThatNeverOpened",
     RequestOf::SongPage,
     0,
     {26, 26, Request("http://h/s", 0, 0, 2003, net::ConnectionUse::None, "refused"), "the address did not open"},
     "song page of song 1, attempt 26/26: GET http://h/s -> no answer, 0 bytes, 2003 ms, no connection; "
     "failed: refused; not counted: the address did not open"},
    {"FileCutShort",
     RequestOf::SongFile,
     1,
     {1, 26, Request("http://f/cut.mp3", 200, 102400, 5, net::ConnectionUse::Reused, "partial file"),
      "the transfer failed"},
     "file of song 2, attempt 1/26: GET http://f/cut.mp3 -> 200, 102400 bytes, 5 ms, reused connection; "
     "failed: partial file; not counted: the transfer failed"},
    {"PageFailedWhileReadEndsTheJobWithoutAReason",
     RequestOf::SongPage,
     1,
     {1, 26, Request("http://h/s", 200, 309, 1, net::ConnectionUse::Reused, "partial file"), ""},
     "song page of song 2, attempt 1/26: GET http://h/s -> 200, 309 bytes, 1 ms, reused connection; failed: partial file"},
    // What a server sends (a header in the reason, curl's text of a Location) may hold escape
    // sequences, line breaks and bytes that are no UTF-8: none reaches the terminal as it is.
    {"HostileTextCannotSteerTheTerminalOrBreakTheLine",
     RequestOf::SongFile,
     0,
     {2, 26, Request("http://f/a\x1B[2J.mp3", 200, 0, 0, net::ConnectionUse::New, "bad\r\nline\xC2\x9B"),
      "the server sent a page (text/html\x1B]0;title\x07\xFF), not the file"},
     "file of song 1, attempt 2/26: GET http://f/a?[2J.mp3 -> 200, 0 bytes, 0 ms, new connection; "
     "failed: bad??line?; not counted: the server sent a page (text/html?]0;title?\xEF\xBF\xBD), not the file"},
};

class RequestLines : public testing::TestWithParam<RequestLineCase> {};

TEST_P(RequestLines, TellWhatTheRequestWasAndHowItEnded)
{
    const RequestLineCase& c = GetParam();
    EXPECT_EQ(RequestLine(c.of, c.place, c.attempt), c.line);
}

INSTANTIATE_TEST_SUITE_P(VerboseLines, RequestLines, testing::ValuesIn(kRequestLines), CaseName());

struct WaitLineCase {
    const char* name;
    RequestOf of;
    int place;
    // The attempt that follows the wait, not the one that has just ended.
    int attempt;
    // Written in milliseconds however long it is: ten minutes reads "600000 ms".
    milliseconds wait;
    // True adds the closing words about Retry-After; false ends the line at the attempt number.
    bool serverAsked;
    std::string line;
};

const WaitLineCase kWaitLines[] = {
    {"AlbumPageRetryWait", RequestOf::AlbumPage, -1, 2, milliseconds(40), false,
     "album page: waiting 40 ms before attempt 2"},
    {"SongPageRetryWait", RequestOf::SongPage, 4, 26, milliseconds(600000), false,
     "song page of song 5: waiting 600000 ms before attempt 26"},
    {"FileRetryAfter", RequestOf::SongFile, 6, 2, milliseconds(3000), true,
     "file of song 7: waiting 3000 ms before attempt 2, as the server asked (Retry-After)"},
};

class WaitLines : public testing::TestWithParam<WaitLineCase> {};

TEST_P(WaitLines, TellHowLong)
{
    const WaitLineCase& c = GetParam();
    EXPECT_EQ(WaitLine(c.of, c.place, c.attempt, c.wait, c.serverAsked), c.line);
}

INSTANTIATE_TEST_SUITE_P(VerboseLines, WaitLines, testing::ValuesIn(kWaitLines), CaseName());

// Off a terminal every line stands alone, after the program's name and the album's label.
TEST(VerboseLog, WritesWholeLinesAfterTheLabel)
{
    std::ostringstream err;
    // With a null display there is no open line to work around, so nothing but the lines
    // themselves is written: no "\r" and no erase sequence.
    VerboseLog log(err, "[album 2/5] ", nullptr);
    // The page methods serve both kinds of page and tell them apart by place: -1 gives "album
    // page", 0 gives "song page of song 1".
    log.PageRequestEnded(-1, {1, 26, Request("http://h/a", 200, 10, 1, net::ConnectionUse::New), ""});
    log.PageRetryWait(0, 2, milliseconds(5));
    log.FileRetryWait(0, 3, milliseconds(1000), true);
    log.FileRequestEnded(0, {3, 26, Request("http://f/a.mp3", 206, 20, 2, net::ConnectionUse::Reused), ""});
    EXPECT_EQ(
        err.str(),
        "sorvane-cli: [album 2/5] album page, attempt 1/26: GET http://h/a -> 200, 10 bytes, 1 ms, new connection\n"
        "sorvane-cli: [album 2/5] song page of song 1: waiting 5 ms before attempt 2\n"
        "sorvane-cli: [album 2/5] file of song 1: waiting 1000 ms before attempt 3, as the server asked "
        "(Retry-After)\n"
        "sorvane-cli: [album 2/5] file of song 1, attempt 3/26: GET http://f/a.mp3 -> 206, 20 bytes, 2 ms, "
        "reused connection\n");
}

// On a terminal the line goes above the progress line, which is drawn again below it.
TEST(VerboseLog, GoesAboveTheProgressLine)
{
    std::ostringstream terminal;
    {
        // Declared before the log that is given its address, so it is destroyed after it. The
        // inner scope matters too: the display's end writes the last "\n" expected below.
        TerminalProgress progress(terminal);
        VerboseLog log(terminal, "", &progress);
        progress.SongStarted(0, 11);
        progress.RetryScheduled(0, 2, 26);
        log.PageRetryWait(0, 2, milliseconds(40));
    }
    // The redrawn line keeps "(attempt 2/26)", the state it had when the wait was told, rather
    // than going back to the bare counter.
    EXPECT_EQ(terminal.str(), "\r[1/11] \r[1/11] (attempt 2/26)"
                              "\r\x1B[Ksorvane-cli: song page of song 1: waiting 40 ms before attempt 2\n"
                              "\r[1/11] (attempt 2/26)\n");
}

}  // namespace

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/DownloadProgress.h"
#include "cli/TerminalColumns.h"
#include "cli/TerminalProgress.h"
#include "tests/cli/SampleOutcomes.h"
#include "tests/support/CaseName.h"

using namespace cli;

namespace {

using clitest::Song;

TEST(TerminalProgress, OneLinePerSongUpdatedInPlace)
{
    std::ostringstream terminal;
    {
        TerminalProgress progress(terminal);
        progress.AlbumPageFetched(true);
        const SongEntry first = Song(1, u"晨光", u"http://file1/a.mp3");
        progress.SongStarted(0, 2);
        progress.SongFinished(0, 2, &first);
        progress.SongStarted(1, 2);
        progress.SongFinished(1, 2, nullptr);
    }
    EXPECT_EQ(terminal.str(), "Getting the links, please wait.\n"
                              "\r[1/2] \r[1/2] 晨光\n"
                              "\r[2/2] \r[2/2] (no link)\n");
}

// With several albums every line names the album first.
TEST(TerminalProgress, LinesNameTheAlbumOfSeveral)
{
    std::ostringstream terminal;
    {
        TerminalProgress progress(terminal, "[album 2/5] ");
        progress.AlbumPageFetched(true);
        const SongEntry third = Song(3, u"雨", u"http://file1/c.mp3");
        progress.SongStarted(2, 11);
        progress.RetryScheduled(2, 2, 26);
        progress.SongFinished(2, 11, &third);
    }
    EXPECT_EQ(terminal.str(), "[album 2/5] Getting the links, please wait.\n"
                              "\r[album 2/5] [1/11] "
                              "\r[album 2/5] [1/11] (attempt 2/26)"
                              "\r[album 2/5] [1/11] 雨\x1B[K\n");
}

// Songs resolved on several threads finish in any order: the counter counts finished songs.
TEST(TerminalProgress, CounterCountsFinishedSongs)
{
    std::ostringstream terminal;
    {
        TerminalProgress progress(terminal);
        const SongEntry second = Song(2, u"海边的风", u"http://file1/b.mp3");
        const SongEntry third = Song(3, u"雨", u"http://file1/c.mp3");
        progress.SongStarted(0, 3);
        progress.SongStarted(1, 3);
        progress.SongStarted(2, 3);
        progress.SongFinished(2, 3, &third);
        progress.SongFinished(1, 3, &second);
        progress.SongFinished(0, 3, nullptr);
    }
    EXPECT_EQ(terminal.str(), "\r[1/3] \r[1/3] \r[1/3] "
                              "\r[1/3] 雨\n"
                              "\r[2/3] 海边的风\n"
                              "\r[3/3] (no link)\n");
}

TEST(TerminalProgress, SongTriedAgainShowsItsAttempt)
{
    std::ostringstream terminal;
    {
        TerminalProgress progress(terminal);
        const SongEntry first = Song(1, u"晨光", u"http://file1/a.mp3");
        progress.SongStarted(0, 11);
        progress.RetryScheduled(0, 2, 26);
        progress.RetryScheduled(0, 3, 26);
        progress.SongFinished(0, 11, &first);
        progress.SongStarted(1, 11);
        progress.SongFinished(1, 11, &first);
    }
    // Once an attempt was shown, the rest of the line is erased ("[K") behind what replaces it.
    EXPECT_EQ(terminal.str(), "\r[1/11] "
                              "\r[1/11] (attempt 2/26)"
                              "\r[1/11] (attempt 3/26)\x1B[K"
                              "\r[1/11] 晨光\x1B[K\n"
                              "\r[2/11] \r[2/11] 晨光\n");
}

TEST(TerminalProgress, AlbumPageTriedAgainShowsItsAttempt)
{
    std::ostringstream terminal;
    {
        TerminalProgress progress(terminal);
        progress.RetryScheduled(AlbumJobObserver::kAlbumPage, 2, 26);
        progress.RetryScheduled(AlbumJobObserver::kAlbumPage, 3, 26);
        progress.AlbumPageFetched(true);
    }
    EXPECT_EQ(terminal.str(), "\r(attempt 2/26)\r(attempt 3/26)\x1B[K\rGetting the links, please wait.\x1B[K\n");
}

TEST(TerminalProgress, AlbumPageNeverFetchedLeavesItsLastAttemptShown)
{
    std::ostringstream terminal;
    {
        TerminalProgress progress(terminal);
        progress.RetryScheduled(AlbumJobObserver::kAlbumPage, 26, 26);
        progress.AlbumPageFetched(false);
    }
    EXPECT_EQ(terminal.str(), "\r(attempt 26/26)\n");
}

TEST(TerminalProgress, AlbumPageNotFetchedShowsNothing)
{
    std::ostringstream terminal;
    TerminalProgress(terminal).AlbumPageFetched(false);
    EXPECT_EQ(terminal.str(), "");
}

TEST(TerminalProgress, LineLeftOpenByAnErrorIsEnded)
{
    std::ostringstream terminal;
    {
        TerminalProgress progress(terminal);
        const SongEntry first = Song(1, u"晨光", u"http://file1/a.mp3");
        progress.SongStarted(0, 300);
        progress.SongFinished(0, 300, &first);
        progress.SongStarted(1, 300);
    }
    EXPECT_EQ(terminal.str(), "\r[1/300] \r[1/300] 晨光\n\r[2/300] \n");
}

TEST(TerminalProgress, ControlCharactersInNamesCannotSteerTheTerminal)
{
    std::ostringstream terminal;
    const SongEntry song = Song(1, u"a\x1B[2Jb\r\n", u"http://file1/a.mp3");
    TerminalProgress(terminal).SongFinished(0, 1, &song);
    EXPECT_EQ(terminal.str(), "\r[1/1] a?[2Jb??\n");
}

// A line written while a song's line stands open goes above it, and the open line is drawn again
// below; with no line open, it is written as it is.
TEST(TerminalProgress, OtherLinesGoAboveTheOpenLine)
{
    std::ostringstream terminal;
    {
        TerminalProgress progress(terminal, "[album 2/5] ");
        const SongEntry first = Song(1, u"晨光", u"http://file1/a.mp3");
        progress.SongStarted(0, 3);
        progress.WriteAbove("request");
        progress.SongFinished(0, 3, &first);
        progress.WriteAbove("another");
    }
    EXPECT_EQ(terminal.str(), "\r[album 2/5] [1/3] "
                              "\r\x1B[Krequest\n\r[album 2/5] [1/3] "
                              "\r[album 2/5] [1/3] 晨光\n"
                              "another\n");
}

// Saving an album: one line rewritten in place with the songs saved, the bytes, the rate and the
// songs being retried, ended when the display goes.
TEST(DownloadProgress, OneLineRewrittenInPlace)
{
    std::ostringstream terminal;
    {
        DownloadProgress progress(terminal);
        progress.AlbumPageFetched(true);
        progress.SongStarted(0, 3);
        progress.FileLength(0, 2 * 1024 * 1024, 0);
        progress.Received(2 * 1024 * 1024);
        progress.Ended(0, true);
        progress.Retrying(2, 2);
        progress.Ended(1, true);
    }
    const std::string shown = terminal.str();
    EXPECT_TRUE(shown.starts_with("Getting the links, please wait.\n\r")) << shown;
    const std::string last = shown.substr(shown.rfind('\r') + 1);
    EXPECT_TRUE(last.starts_with("saved 2/3  2.0 MiB  ")) << last;
    EXPECT_NE(last.find(" MiB/s"), std::string::npos) << last;
    EXPECT_NE(last.find("  retrying 3\x1B[K"), std::string::npos) << last;
    EXPECT_TRUE(last.ends_with("\x1B[K\n")) << last;
}

// A large album: files ending back to back redraw the line at most a few times a second, not
// once a file, and the line shown last counts every file.
TEST(DownloadProgress, FilesEndingBackToBackAreDrawnThrottledAndTheLastStateShown)
{
    constexpr int kFiles = 5000;
    std::ostringstream terminal;
    {
        DownloadProgress progress(terminal);
        for (int place = 0; place < kFiles; ++place) {
            progress.SongStarted(place, kFiles);
            progress.FileLength(place, 1024, 0);
            progress.Received(1024);
            progress.Ended(place, true);
        }
    }
    const std::string shown = terminal.str();
    EXPECT_LT(std::count(shown.begin(), shown.end(), '\r'), kFiles / 10);
    const std::string last = shown.substr(shown.rfind('\r') + 1);
    EXPECT_TRUE(last.starts_with("saved 5000/5000  4.9 MiB  ")) << last;
    EXPECT_TRUE(last.ends_with("\x1B[K\n")) << last;
}

struct FitCase {
    const char* name;
    std::string text;
    std::size_t columns;
    std::string fitted;
};

const FitCase kFits[] = {
    {"ShortLineKept", "saved 1/2", 20, "saved 1/2"},
    {"LongLineCut", "saved 10000/10000  39.1 MiB", 12, "saved 10000/"},
    {"WideCharacterNeverHalved", "[1/3] 晨光", 8, "[1/3] 晨"},
    {"WideCharacterThatFitsKept", "[1/3] 晨光", 10, "[1/3] 晨光"},
    {"PairOfUnitsWhole", "ab\U0001F600c", 3, "ab\U0001F600"},
    {"NoRoom", "abc", 0, ""},
};

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, CutsToTheColumnsNeverInsideACharacter)
{
    EXPECT_EQ(FitToColumns(GetParam().text, GetParam().columns), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(TerminalColumns, Fit, testing::ValuesIn(kFits), CaseName());

std::size_t FortyColumns()
{
    return 40;
}

// On a terminal of 40 columns the open line is cut to 39, label included, so that a redraw in
// place never wraps; the line it ends with, and the lines above it, are whole.
TEST(DownloadProgress, OpenLineFitsTheTerminalsWidth)
{
    std::ostringstream terminal;
    {
        DownloadProgress progress(terminal, "[album 2/5] ", &FortyColumns);
        progress.SongStarted(0, 10000);
        progress.WriteAbove("a line above that is longer than the terminal is wide, whole");
    }
    const std::string shown = terminal.str();
    EXPECT_NE(shown.find("a line above that is longer than the terminal is wide, whole\n"), std::string::npos);
    std::size_t start = 0;
    while ((start = shown.find('\r', start)) != std::string::npos) {
        const std::size_t end = shown.find_first_of("\r\x1B", start + 1);
        EXPECT_LE(Columns(shown.substr(start + 1, end - start - 1)), 39u) << shown;
        start = end;
    }
    EXPECT_NE(shown.find("\r[album 2/5] saved 0/10000  0.0 MiB  0.0\x1B[K"), std::string::npos) << shown;
}

// A file whose length the server did not tell leaves the time left untold, never a wrong one; a
// file held back by its server's Retry-After says so, with how long.
TEST(DownloadProgress, TellsNoTimeLeftForAFileOfUntoldLengthAndShowsWaits)
{
    std::ostringstream terminal;
    {
        DownloadProgress progress(terminal);
        progress.SongStarted(0, 2);
        progress.FileLength(0, 1024 * 1024, 0);
        progress.Received(512 * 1024);
        progress.FileLength(1, std::nullopt, 0);
        progress.Received(512 * 1024);
        progress.Retrying(0, 2);
        progress.Waiting(0, std::chrono::seconds(90));
    }
    const std::string shown = terminal.str();
    const std::string last = shown.substr(shown.rfind('\r') + 1);
    EXPECT_TRUE(last.starts_with("saved 0/2  1.0 MiB  ")) << last;
    EXPECT_EQ(shown.find(" left"), std::string::npos) << shown;
    EXPECT_NE(last.find("  retrying 1  waiting 1 1:30\x1B[K"), std::string::npos) << last;
}

// A page --wait holds back says so until its song is resolved or its attempt fails; the album
// page's pause is shown alone, and the wait message takes its place once the page is in.
TEST(DownloadProgress, ShowsThePagesPausing)
{
    std::ostringstream terminal;
    {
        DownloadProgress progress(terminal);
        progress.PagePaused(AlbumJobObserver::kAlbumPage);
        progress.AlbumPageFetched(true);
        progress.SongStarted(0, 12);
        progress.PagePaused(0);
        progress.SongStarted(3, 12);
        progress.PagePaused(3);
        progress.PagePaused(10);
        EXPECT_TRUE(terminal.str().ends_with("  pausing 1, 4, 11\x1B[K")) << terminal.str();
        const SongEntry first = Song(1, u"晨光", u"http://file1/a.mp3");
        progress.SongFinished(0, 12, &first);
        progress.RetryScheduled(10, 2, 26);
        EXPECT_TRUE(terminal.str().ends_with("  pausing 4\x1B[K")) << terminal.str();
        progress.SongFinished(3, 12, nullptr);
    }
    const std::string shown = terminal.str();
    EXPECT_TRUE(shown.starts_with("\r(pausing)\x1B[K\rGetting the links, please wait.\x1B[K\n\r")) << shown;
    const std::string last = shown.substr(shown.rfind('\r') + 1);
    EXPECT_EQ(last.find("pausing"), std::string::npos) << last;
}

// A song the download archive holds counts as saved, and the line says how many were.
TEST(DownloadProgress, ArchivedSongsCountAsSaved)
{
    std::ostringstream terminal;
    {
        DownloadProgress progress(terminal);
        progress.SongSkipped(0, 4);
        progress.SongSkipped(2, 4);
        progress.SongStarted(1, 4);
        progress.Ended(1, true);
    }
    const std::string shown = terminal.str();
    const std::string last = shown.substr(shown.rfind('\r') + 1);
    EXPECT_TRUE(last.starts_with("saved 3/4 (2 archived)  0.0 MiB  ")) << last;
}

TEST(DownloadProgress, OtherLinesGoAboveTheLine)
{
    std::ostringstream terminal;
    {
        DownloadProgress progress(terminal);
        progress.WriteAbove("before");
        progress.SongStarted(0, 2);
        progress.WriteAbove("request");
    }
    EXPECT_EQ(terminal.str(), "before\n"
                              "\rsaved 0/2  0.0 MiB  0.0 MiB/s\x1B[K"
                              "\r\x1B[Krequest\n\rsaved 0/2  0.0 MiB  0.0 MiB/s\x1B[K\n");
}

}  // namespace

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/TerminalProgress.h"
#include "tests/cli/SampleOutcomes.h"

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
    EXPECT_EQ(terminal.str(), "地址提取中，请稍候。\n"
                              "\r[1/2] \r[1/2] 晨光\n"
                              "\r[2/2] \r[2/2] (no link)\n");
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
        progress.SongStarted(9, 300);
    }
    EXPECT_EQ(terminal.str(), "\r[10/300] \n");
}

TEST(TerminalProgress, ControlCharactersInNamesCannotSteerTheTerminal)
{
    std::ostringstream terminal;
    const SongEntry song = Song(1, u"a\x1B[2Jb\r\n", u"http://file1/a.mp3");
    TerminalProgress(terminal).SongFinished(0, 1, &song);
    EXPECT_EQ(terminal.str(), "\r[1/1] a?[2Jb??\n");
}

}  // namespace

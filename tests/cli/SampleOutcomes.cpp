/*
 * Builds album results by hand, with no walk behind them, from songs and lists of places the
 * caller picks.
 */
#include "tests/cli/SampleOutcomes.h"

#include "extract/Report.h"

namespace clitest {

SongEntry Song(int number, std::u16string name, std::u16string link)
{
    // Songs are numbered from 1 but NumberedSong is given a place from 0: song 3 starts as
    // NumberedSong(2).
    SongEntry song = NumberedSong(number - 1);
    song.strName = std::move(name);
    song.strLink = std::move(link);
    return song;
}

AlbumResult Walked(int songCount, std::vector<SongEntry> songs, std::vector<std::int32_t> failed,
                   std::vector<std::int32_t> skipped)
{
    AlbumResult result{.outcome = AlbumOutcome::Walked,
                       .job = {.nSongCount = songCount,
                               .songs = std::move(songs),
                               .failed = std::move(failed),
                               .skipped = std::move(skipped)}};
    // Built from the finished job, because the parameters have been moved from by now.
    result.text = BuildReport(result.job);
    return result;
}

AlbumResult EndedWith(std::u16string message, AlbumOutcome outcome)
{
    return {.outcome = outcome, .text = std::move(message)};
}

}  // namespace clitest

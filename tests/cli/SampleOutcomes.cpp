#include "tests/cli/SampleOutcomes.h"

#include "extract/Report.h"
#include "extract/Text.h"

namespace clitest {

namespace {

constexpr char16_t kAddress[] = u"http://music.test/music/album?id=Btestalbum0000001";

}  // namespace

SongEntry Song(int number, std::u16string name, std::u16string link)
{
    SongEntry song;
    song.strNumber = FormatNumber(number);
    song.strName = std::move(name);
    song.strLink = std::move(link);
    return song;
}

AlbumOutcome Walked(int songCount, std::vector<SongEntry> songs, std::vector<std::int32_t> failed)
{
    AlbumOutcome outcome{kAddress, {songCount, std::move(songs), std::move(failed)}, {}};
    outcome.text = BuildReport(outcome.job);
    return outcome;
}

AlbumOutcome EndedWith(std::u16string message)
{
    return {kAddress, {}, std::move(message)};
}

}  // namespace clitest

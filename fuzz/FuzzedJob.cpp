/*
 * Turns fuzzer bytes into texts and into a finished album job. Places are taken in ascending order
 * and each lands in exactly one of the job's three lists, so the lists stay sorted and together
 * cover nSongCount places.
 */
#include "fuzz/FuzzedJob.h"

#include <cstdint>

#include "text/Utf8.h"

namespace fuzz {
namespace {

constexpr std::int32_t kMostSongs = 300;
constexpr std::size_t kLongestText = 300;

}  // namespace

std::u16string ConsumeText(FuzzedDataProvider& input, std::size_t maxUnits)
{
    const bool anyUnits = input.ConsumeBool();
    const auto length = input.ConsumeIntegralInRange<std::size_t>(0, maxUnits);
    if (!anyUnits)
        return text::FromUtf8(input.ConsumeBytesAsString(length));
    std::u16string text;
    // Once the input is used up, ConsumeIntegral gives zeros; stopping then keeps the text from
    // being padded with them.
    while (text.size() < length && input.remaining_bytes() > 0)
        text.push_back(input.ConsumeIntegral<char16_t>());
    return text;
}

AlbumJob ConsumeWalkedJob(FuzzedDataProvider& input)
{
    AlbumJob job;
    job.nSongCount = input.ConsumeIntegralInRange<std::int32_t>(0, kMostSongs);
    for (std::int32_t place = 0; place < job.nSongCount; ++place) {
        // The low bit says resolved, as ConsumeBool would; of the others, a quarter are set aside.
        const auto ending = input.ConsumeIntegral<std::uint8_t>();
        // 6 is 110 in binary and goes to skipped; 0, 2 and 4 go to failed, as does a place reached
        // after the input runs out, where the byte reads 0.
        if ((ending & 1) == 0) {
            ((ending & 6) == 6 ? job.skipped : job.failed).push_back(place);
            continue;
        }
        SongEntry song = NumberedSong(place);
        song.strName = ConsumeText(input, kLongestText);
        song.strLink = ConsumeText(input, kLongestText);
        job.songs.push_back(std::move(song));
    }
    return job;
}

}  // namespace fuzz

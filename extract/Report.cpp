/*
 * Builds the report by handing out pieces in order; BuildReport merely joins what WriteReport
 * hands out, so both give the same text. The failure section, when there is one, comes before the
 * song lines.
 */
#include "extract/Report.h"

#include "extract/TextSearch.h"
#include "extract/UserTexts.h"

namespace {

using Pieces = std::function<void(std::u16string_view piece)>;

void WriteFailureSection(const AlbumJob& job, const Pieces& report)
{
    report(SongsFailedSentence(job.failed.size()));
    report(kFailedNumbersLabel);
    for (const std::int32_t place : job.failed) {
        // Places count from 0 and the report from 1: place 0 is written as "1. ". Widening before
        // the addition keeps the largest place from overflowing.
        report(FormatNumber(static_cast<long long>(place) + 1));
        report(u". ");
    }
    report(SongsFailedContactSentence());
    if (!job.songs.empty())
        report(kSomeResolvedIntro);
}

// Two lines a song, the link alone on its line for clipboard watchers.
void WriteSongLines(const AlbumJob& job, const Pieces& report)
{
    for (const SongEntry& song : job.songs) {
        report(song.strNumber);
        report(u". ");
        report(song.strName);
        report(u"\r\n");
        report(song.strLink);
        report(u"\r\n");
    }
}

}  // namespace

std::u16string BuildReport(const AlbumJob& job)
{
    std::u16string report;
    WriteReport(job, [&report](std::u16string_view piece) { report += piece; });
    return report;
}

void WriteReport(const AlbumJob& job, const Pieces& piece)
{
    // Nothing resolved and nothing failed gives no pieces at all, not even a header.
    if (job.songs.empty() && job.failed.empty())
        return;
    if (job.failed.empty())
        piece(AllResolvedHeader(job.nSongCount));
    else
        WriteFailureSection(job, piece);
    WriteSongLines(job, piece);
}

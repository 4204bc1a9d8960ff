/*
 * Writes a job's outcome as text for the user: either the header for full success or the failure
 * section, then the resolved songs. All parts are appended to one string, so the order of the
 * calls is the order on screen.
 */
#include "extract/Report.h"

#include "extract/TextSearch.h"
#include "extract/UserTexts.h"

namespace {

void AppendFailureSection(const AlbumJob& job, std::u16string& report)
{
    report += SongsFailedSentence(job.failed.size());
    report += kFailedNumbersLabel;
    for (const std::int32_t place : job.failed) {
        // Places count from 0 but are shown from 1; widening first keeps the addition from
        // overflowing.
        report += FormatNumber(static_cast<long long>(place) + 1);
        report += u". ";
    }
    report += SongsFailedContactSentence();
    // Leads into the song lines, so it is left out when there are none.
    if (!job.songs.empty())
        report += kSomeResolvedIntro;
}

// Two lines a song, the link alone on its line for clipboard watchers.
void AppendSongLines(const AlbumJob& job, std::u16string& report)
{
    for (const SongEntry& song : job.songs) {
        report += song.strNumber;
        report += u". ";
        report += song.strName;
        report += u"\r\n";
        report += song.strLink;
        report += u"\r\n";
    }
}

}  // namespace

std::u16string BuildReport(const AlbumJob& job)
{
    std::u16string report;
    if (job.songs.empty() && job.failed.empty())
        return report;
    if (job.failed.empty())
        report += AllResolvedHeader(job.nSongCount);
    else
        AppendFailureSection(job, report);
    AppendSongLines(job, report);
    return report;
}

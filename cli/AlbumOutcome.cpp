/*
 * Runs one album job and reads how it ended from the song count and the list of failed songs.
 */
#include "cli/AlbumOutcome.h"

AlbumOutcome RunAlbum(const std::u16string& address, AlbumRunObserver* observer)
{
    AlbumOutcome outcome{address, {}, {}};
    std::u16string editBox = address;  // the job reads the address from it and writes the wait message into it
    outcome.text = RunAlbumJob(editBox, outcome.job, observer);
    return outcome;
}

bool EndedWithMessage(const AlbumOutcome& outcome)
{
    return outcome.job.nSongCount <= 0;
}

int ExitStatus(const AlbumOutcome& outcome)
{
    // Comes first because a job that counted no song can have an empty failed list, which would
    // otherwise pass for success.
    if (EndedWithMessage(outcome))
        return 4;
    return outcome.job.failed.empty() ? 0 : 3;
}

std::string FailedNumbers(const AlbumJob& job)
{
    std::string numbers;
    for (const std::int32_t place : job.failed)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(place + 1);
    return numbers;
}

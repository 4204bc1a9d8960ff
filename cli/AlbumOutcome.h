#pragma once

#include <string>

#include "extract/AlbumJob.h"
#include "extract/AlbumRun.h"

// One album job as the command ran it.
struct AlbumOutcome {
    std::u16string address;  // as given
    AlbumJob job;
    std::u16string text;  // what the Download page's edit box shows at the end: the report or a message
};

// Runs the job the way the Download page's button does. Errors that end the job propagate.
AlbumOutcome RunAlbum(const std::u16string& address, AlbumRunObserver* observer);

// True when the text is a message instead of a report: the album page was not fetched, was
// empty, or holds no song; in every such case nothing was counted.
bool EndedWithMessage(const AlbumOutcome& outcome);

// 0 when every song was resolved, 3 when some failed, 4 when the job ended with a message.
int ExitStatus(const AlbumOutcome& outcome);

// The failed songs' numbers, counted from 1 as the report counts them: "3, 7".
std::string FailedNumbers(const AlbumJob& job);

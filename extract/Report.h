#pragma once

#include <string>

#include "extract/AlbumJob.h"

// The numbered list of names and links, with the failure section when songs failed. The songs set
// aside unresolved (job.skipped) have neither, and are not listed: the header counts the album's
// songs all the same, and a job whose songs were all set aside gives an empty report.
std::u16string BuildReport(const AlbumJob& job);

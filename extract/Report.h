#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "extract/AlbumJob.h"

// The numbered list of names and links, with the failure section when songs failed. The songs set
// aside unresolved (job.skipped) have neither, and are not listed: the header counts the album's
// songs all the same, and a job whose songs were all set aside gives an empty report.
std::u16string BuildReport(const AlbumJob& job);
// The same report handed to `piece` a piece at a time, in order, for a front end that writes it in
// a form of its own: the whole text is never held. A piece that is a song's name or link stands
// between pieces of the report's own ("1. ", "\r\n").
void WriteReport(const AlbumJob& job, const std::function<void(std::u16string_view piece)>& piece);

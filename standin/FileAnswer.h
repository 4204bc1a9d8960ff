#pragma once

#include <httplib.h>

#include "standin/Catalogue.h"
#include "standin/ConnectionCounter.h"
#include "standin/RawConnection.h"
#include "standin/SongFile.h"  // the dates its answers carry

namespace standin {

// Answers a GET or HEAD for `song`'s file as a file host would, then as the song's file scenario
// says. `requestCount` counts the requests for the file's address, this one included.
// A file answer (200 or 206) carries Content-Type audio/mpeg, an entity tag of the file's address,
// size and version, the version's fixed Last-Modified date and "Accept-Ranges: bytes". A Range
// header is honoured as ReadRangeHeader reads it (206 with its Content-Range; 416 with
// "Content-Range: bytes */SIZE" for a start past the end), unless an If-Range names neither the
// entity tag nor the date the answer carries. The body is made while it is sent, a chunk at a time.
void AnswerSongFile(const httplib::Request& request, const Song& song, int requestCount, const StopSignal& stop,
                    ConnectionCounter& counter, httplib::Response& response);

}  // namespace standin

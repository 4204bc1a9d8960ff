#pragma once

#include <chrono>
#include <string>

#include "extract/PageRequestListener.h"

namespace cli {

// What a request was for, as --verbose names it.
enum class RequestOf { AlbumPage, SongPage, SongFile };

// The lines of --verbose, for people and bug reports: stable enough to grep, but no format that
// promises anything. Each is one line without its line break; what came from outside (an address,
// an error, a server's header) shows no control character. `place` counts from 0 and is not used
// for the album page.

// "song page of song 3, attempt 2/26: GET http://... -> 200, 5123 bytes, 12 ms, reused connection;
// not counted: no download link on the page (...)". A transfer that failed adds "; failed: ERROR"
// after the connection; a proxy the command chose (--proxy) is named after the connection:
// ", through the proxy http://127.0.0.1:3128", or ", no proxy".
std::string RequestLine(RequestOf of, int place, const net::AttemptRecord& attempt);

// "file of song 2: waiting 3000 ms before attempt 2, as the server asked (Retry-After)".
std::string WaitLine(RequestOf of, int place, int attempt, std::chrono::milliseconds wait, bool serverAsked);

// "song page of song 4: pausing 800 ms before attempt 1 (--wait)".
std::string PauseLine(RequestOf of, int place, int attempt, std::chrono::milliseconds wait);

}  // namespace cli

#pragma once

#include <chrono>

#include "attempts/AttemptRequest.h"
#include "platform/net/RequestRecord.h"

namespace download {

// Hears of every request for a song's file, and of every wait before a new attempt, for a person
// who wants to see what saving does (sorvane-cli --verbose). It comes with the saving's policy
// rather than being set for the whole process, so that saving without one measures nothing. Calls
// come from the threads that save, several at once.
class FileRequestListener {
public:
    virtual ~FileRequestListener() = default;
    // A request for the file at `place` ended.
    virtual void FileRequestEnded(int place, const net::AttemptRecord& attempt) = 0;
    // Attempt number `attempt` at that file follows once `wait` is over; `serverAsked`: the
    // server's Retry-After asked for the wait.
    virtual void FileRetryWait(int place, int attempt, std::chrono::milliseconds wait, bool serverAsked) = 0;
};

// The request of attempt number `attempt` at the file at `place`, told to `listener` (none: no one,
// and nothing is measured) with why the attempt did not count.
attempts::AttemptRequest FileAttemptRequest(FileRequestListener* listener, int place, int attempt, int maxAttempts);

}  // namespace download

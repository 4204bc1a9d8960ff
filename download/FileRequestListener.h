#pragma once

#include <chrono>
#include <optional>
#include <string_view>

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

// One attempt at a file, its request told to `listener` (none: no one, and nothing is measured)
// with why the attempt did not count.
class FileAttempt {
public:
    FileAttempt(FileRequestListener* listener, int place, int attempt, int maxAttempts);

    // `notCounted`: why the attempt did not count; empty when it saved the file.
    void Told(std::string_view notCounted) const;

private:
    FileRequestListener* m_listener;
    int m_place;
    int m_attempt;
    int m_maxAttempts;
    std::optional<net::RequestRecording> m_recording;
};

}  // namespace download

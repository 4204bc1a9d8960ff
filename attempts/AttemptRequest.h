#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/net/RequestRecord.h"

namespace attempts {

// The request of one attempt at a page or a file, for whoever hears of the requests (sorvane-cli
// --verbose): the thread's request is recorded while this lives, and told once the caller has
// judged whether the attempt counted. Without a listener no one hears, and nothing is measured.
class AttemptRequest {
public:
    using Listener = std::function<void(const net::AttemptRecord& attempt)>;

    AttemptRequest(Listener listener, int attempt, int maxAttempts);

    // `notCounted`: why the attempt did not count; empty when it did. Nothing is told when no
    // request ended: not even a session or a transfer could be set up.
    void Tell(std::string_view notCounted) const;

private:
    Listener m_listener;
    int m_attempt;
    int m_maxAttempts;
    std::optional<net::RequestRecording> m_recording;
};

}  // namespace attempts

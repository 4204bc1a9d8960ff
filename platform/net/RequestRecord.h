#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace net {

// How a request reached the server, or the proxy when there is one.
enum class ConnectionUse {
    None,  // no connection was made
    New,
    Reused,  // one kept alive from an earlier request
};

// One request as it ended, for a person who wants to see what went over the wire
// (sorvane-cli --verbose): what was asked, what came back, and what it cost.
struct RequestRecord {
    std::string method;  // "GET"
    std::string address;  // as sent
    int status = 0;  // of the final answer; 0 when none came
    std::string error;  // the failure as the command line says it (messages::UserText); empty when none
    std::uint64_t bytes = 0;  // of the body, as received
    std::chrono::milliseconds elapsed{0};
    ConnectionUse connection = ConnectionUse::None;
    // The proxy the program chose for every request, as a person may see it (empty: none); none
    // when the environment's is used.
    std::optional<std::string> proxy;
};

// A request made as one of several attempts at an address, as the caller that made it judged it.
struct AttemptRecord {
    int attempt = 1;
    int maxAttempts = 1;
    RequestRecord request;
    std::string notCounted;  // why the attempt did not count; empty when it did
};

// While one lives on a thread, the layer records each request that thread ends, and keeps the
// last here. The layer tells no one itself: only its callers know what a request was for and
// whether its answer was of any use, so they read the record after the call. A thread without a
// recording costs nothing: the layer then asks libcurl for none of it.
class RequestRecording {
public:
    RequestRecording();
    ~RequestRecording();
    RequestRecording(const RequestRecording&) = delete;
    RequestRecording& operator=(const RequestRecording&) = delete;

    // The last request that ended on this thread while this lived; none before the first.
    const std::optional<RequestRecord>& Last() const { return m_last; }

    // The calling thread's recording, or nullptr when none lives there.
    static RequestRecording* OfThisThread();
    void Record(RequestRecord request) { m_last = std::move(request); }

private:
    RequestRecording* m_previous;
    std::optional<RequestRecord> m_last;
};

}  // namespace net

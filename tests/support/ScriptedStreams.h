#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/StreamTransfer.h"

// One scripted answer to one stream: its head, then its body in pieces, one Body call each.
struct ScriptedStream {
    net::StreamHead head;
    std::vector<std::string> pieces{};
    std::string error{};  // not empty: after the pieces the transfer fails with this text
};

// Carries streams from a script instead of the network and keeps what each asked for. Streams may
// run on several threads at once; script it and read its requests while none is under way.
class ScriptedStreamCarrier : public net::StreamCarrier {
public:
    // Streams of `url` get these answers in order; the last one repeats. Unscripted addresses
    // fail as a refused connection does.
    void Script(const std::string& url, std::vector<ScriptedStream> answers);

    net::StreamEnd Carry(const net::StreamRequest& request, net::StreamSink& sink) override;

    const std::vector<net::StreamRequest>& Requests() const { return m_requests; }

private:
    const ScriptedStream* Answer(const net::StreamRequest& request);

    std::mutex m_mutex;  // over the requests, for streams on several threads
    std::map<std::string, std::vector<ScriptedStream>> m_scripts;
    std::map<std::string, std::size_t> m_counts;
    std::vector<net::StreamRequest> m_requests;
};

/*
 * Plays scripted answers into a sink: each transfer is recorded, matched to an answer by its
 * address and turn, then delivered as a head and pieces until the sink declines one. The lock
 * covers the recording and the choice, not the delivery, so streams on several threads can
 * overlap.
 */
#include "tests/support/ScriptedStreams.h"

#include <algorithm>

#include "platform/net/InternetException.h"

namespace {

// The error number a refused connection carries (CURLE_COULDNT_CONNECT).
constexpr unsigned long kRefused = 7;

}  // namespace

void ScriptedStreamCarrier::Script(const std::string& url, std::vector<ScriptedStream> answers)
{
    m_scripts[url] = std::move(answers);
}

// The pointer outlives the lock and points into m_scripts, so the address must not be scripted
// again while a stream is using it.
const ScriptedStream* ScriptedStreamCarrier::Answer(const net::StreamRequest& request)
{
    const std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    const auto found = m_scripts.find(request.url);
    if (found == m_scripts.end() || found->second.empty())
        return nullptr;
    const std::size_t turn = m_counts[request.url]++;
    // With two answers, turns 0, 1 and 2 pick indexes 0, 1 and 1. The empty list was ruled out
    // above, so size() - 1 cannot wrap.
    return &found->second[std::min(turn, found->second.size() - 1)];
}

net::StreamEnd ScriptedStreamCarrier::Carry(const net::StreamRequest& request, net::StreamSink& sink)
{
    const ScriptedStream* answer = Answer(request);
    if (!answer)
        throw CInternetException(kRefused, "Could not connect to " + request.url);
    if (!sink.Head(answer->head))
        return net::StreamEnd::Refused;
    for (const std::string& piece : answer->pieces) {
        if (!sink.Body(piece))
            return net::StreamEnd::Refused;
    }
    // Thrown after the pieces, so the sink already holds a partial body when the transfer fails.
    if (!answer->error.empty())
        throw CInternetException(0, answer->error);
    return net::StreamEnd::Complete;
}

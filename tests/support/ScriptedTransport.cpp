/*
 * Answers network requests from scripts kept in memory, one list of answers per address. A
 * connection hands each address to the transport that made it, which records the request, calls
 * the observer and picks the answer due; the connection then throws, returns no response or
 * returns one that plays the answer's pieces. Connections hold a reference to the transport and
 * count themselves in it when they end, so it must outlive them. Scripts and observer are read
 * without the lock, so they must be set before sessions start.
 */
#include "tests/support/ScriptedTransport.h"

#include <algorithm>
#include <cstring>

#include "platform/net/InternetException.h"

namespace {

constexpr unsigned long kScriptedError = 12029;

class ScriptedResponse : public net::Response {
public:
    explicit ScriptedResponse(const ScriptedAnswer& answer) : m_answer(answer) {}

    std::size_t Read(std::span<char> buffer) override
    {
        // An empty piece is stepped over, since returning 0 for it would look like the end of the
        // body. Pieces {"abc", "", "d"} read with a buffer of 2 give 2, 1, 1 and then 0.
        while (m_piece < m_answer.pieces.size()) {
            const std::string& piece = m_answer.pieces[m_piece];
            const std::size_t count = std::min(buffer.size(), piece.size() - m_offset);
            std::memcpy(buffer.data(), piece.data() + m_offset, count);
            m_offset += count;
            if (m_offset == piece.size()) {
                ++m_piece;
                m_offset = 0;
            }
            if (count > 0)
                return count;
        }
        // Reached only after the last piece is used up, and again on each later read, as m_piece
        // stays at the end.
        if (!m_answer.error.empty())
            throw CInternetException(kScriptedError, m_answer.error);
        return 0;
    }

private:
    // A copy, so a response stays readable after its connection is gone or its address is scripted
    // anew.
    ScriptedAnswer m_answer;
    std::size_t m_piece = 0;
    std::size_t m_offset = 0;
};

}  // namespace

class ScriptedTransport::ScriptedConnection : public net::Connection {
public:
    explicit ScriptedConnection(ScriptedTransport& transport) : m_transport(transport) {}
    ~ScriptedConnection() override
    {
        // Sessions may end on several threads, so the shared count needs the lock.
        const std::scoped_lock lock(m_transport.m_mutex);
        ++m_transport.m_closed;
    }

    std::unique_ptr<net::Response> Open(const std::string& url) override
    {
        const ScriptedAnswer* answer = m_transport.Answer(url);
        // An address without a script is treated like one scripted as refused.
        if (!answer || answer->kind == ScriptedAnswer::Kind::Refused)
            throw CInternetException(kScriptedError, "cannot connect to " + url);
        if (answer->kind == ScriptedAnswer::Kind::NoFile)
            return nullptr;
        return std::make_unique<ScriptedResponse>(*answer);
    }

private:
    ScriptedTransport& m_transport;
};

ScriptedAnswer ScriptedAnswer::Refused()
{
    return {.kind = Kind::Refused};
}

ScriptedAnswer ScriptedAnswer::NoFile()
{
    return {.kind = Kind::NoFile};
}

ScriptedAnswer ScriptedAnswer::Page(std::string body)
{
    return {.kind = Kind::Body, .pieces = {std::move(body)}};
}

ScriptedAnswer ScriptedAnswer::Pieces(std::vector<std::string> pieces)
{
    return {.kind = Kind::Body, .pieces = std::move(pieces)};
}

ScriptedAnswer ScriptedAnswer::CutAfter(std::vector<std::string> pieces, std::string error)
{
    return {.kind = Kind::Body, .pieces = std::move(pieces), .error = std::move(error)};
}

void ScriptedTransport::Script(const std::string& url, std::vector<ScriptedAnswer> answers)
{
    // Replaces the earlier script but keeps the request count: after two requests, a new script
    // goes on at its third answer.
    m_scripts[url] = std::move(answers);
}

void ScriptedTransport::OnRequest(std::function<void(const std::string&)> observer)
{
    m_observer = std::move(observer);
}

std::unique_ptr<net::Connection> ScriptedTransport::Connect(const std::string& agent)
{
    const std::scoped_lock lock(m_mutex);
    ++m_opened;
    m_lastAgent = agent;
    return std::make_unique<ScriptedConnection>(*this);
}

int ScriptedTransport::RequestsFor(const std::string& url) const
{
    // A lookup by find adds no entry for an address that was never asked for.
    const auto found = m_counts.find(url);
    return found == m_counts.end() ? 0 : found->second;
}

// The pointer leads into m_scripts and holds until that address is scripted again.
const ScriptedAnswer* ScriptedTransport::Answer(const std::string& url)
{
    int index = 0;
    {
        const std::scoped_lock lock(m_mutex);
        m_requests.push_back(url);
        // The count before this request is its index, so the first request takes answer 0; under
        // the lock, two threads cannot get the same one.
        index = m_counts[url]++;
    }
    // Unlocked, so that an observer may hold one request back while others go on.
    if (m_observer)
        m_observer(url);
    const auto script = m_scripts.find(url);
    if (script == m_scripts.end() || script->second.empty())
        return nullptr;
    const auto& answers = script->second;
    // Two answers serve indexes 0, 1, 2, 3 as 0, 1, 1, 1.
    return &answers[std::min<std::size_t>(index, answers.size() - 1)];
}

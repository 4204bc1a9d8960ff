#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/Transport.h"

// One scripted answer to one request.
struct ScriptedAnswer {
    enum class Kind { Refused, NoFile, Body };

    static ScriptedAnswer Refused();  // the address cannot be opened
    static ScriptedAnswer NoFile();  // opened to nothing
    static ScriptedAnswer Page(std::string body);
    // The body arrives in these pieces, one per read.
    static ScriptedAnswer Pieces(std::vector<std::string> pieces);
    // The pieces arrive, then the next read fails with `error`.
    static ScriptedAnswer CutAfter(std::vector<std::string> pieces, std::string error);

    Kind kind = Kind::Body;
    std::vector<std::string> pieces{};
    std::string error{};  // empty: the body ends normally
};

// A transport that answers from a script instead of the network and counts what it was asked.
// Sessions may be made and used on several threads at once; script it and read its counts while
// no session is under way.
class ScriptedTransport : public net::Transport {
public:
    // Requests for `url` get these answers in order; the last one repeats. Unscripted
    // addresses are refused.
    void Script(const std::string& url, std::vector<ScriptedAnswer> answers);
    // Called with each requested address before it is answered, on the thread that asked.
    void OnRequest(std::function<void(const std::string& url)> observer);

    std::unique_ptr<net::Connection> Connect(const std::string& agent) override;

    int SessionsOpened() const { return m_opened; }
    int SessionsClosed() const { return m_closed; }
    int RequestsFor(const std::string& url) const;
    const std::vector<std::string>& Requests() const { return m_requests; }
    const std::string& LastAgent() const { return m_lastAgent; }

private:
    class ScriptedConnection;
    const ScriptedAnswer* Answer(const std::string& url);

    std::mutex m_mutex;  // over the counts and the requests, for sessions on several threads
    std::map<std::string, std::vector<ScriptedAnswer>> m_scripts;
    std::map<std::string, int> m_counts;
    std::vector<std::string> m_requests;
    std::function<void(const std::string&)> m_observer;
    std::string m_lastAgent;
    int m_opened = 0;
    int m_closed = 0;
};

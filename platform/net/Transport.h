#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace net {

// The body of an opened address: its status line and headers have arrived.
class Response {
public:
    virtual ~Response() = default;
    // Copies at most buffer.size() bytes of the body; 0 means the body has ended.
    // Throws CInternetException when the body fails (connection cut, stalled, too large).
    virtual std::size_t Read(std::span<char> buffer) = 0;
    // The rest of the body at once, as Read would give it piece by piece; a response that already
    // holds it hands over its own copy. Throws as Read does.
    virtual std::string TakeRest();
    // The body's whole length in bytes when it is known before it is read; 0 otherwise.
    virtual std::size_t Length() const { return 0; }
    // The final answer's HTTP status; 0 for an answer that has none (ftp, file).
    virtual int Status() const { return 0; }
};

// What one internet session holds underneath: used for one attempt, never reused.
class Connection {
public:
    virtual ~Connection() = default;
    // Throws CInternetException when the address cannot be opened (refused, unknown host,
    // time-out, address rejected, no answer). May return nullptr: opened to nothing.
    virtual std::unique_ptr<Response> Open(const std::string& url) = 0;
};

// Makes the connections under internet sessions. Replaceable so that tests can script answers.
class Transport {
public:
    virtual ~Transport() = default;
    // Throws CInternetException when no session can be made.
    virtual std::unique_ptr<Connection> Connect(const std::string& agent) = 0;
};

// The transport that new sessions use: libcurl unless a ScopedTransport says otherwise. It is one
// for the whole process; the transport in use must let sessions be made and used on several
// threads at once (each session on one thread) when the program makes them so.
Transport& CurrentTransport();

// Sets libcurl up for the process, which is not safe while another thread uses it: call it before
// starting threads that make sessions. The first session does it otherwise.
void PrepareForThreads();

// Puts `replacement` under every session made while the guard lives, on every thread; restores the
// previous one. Make and end it while no other thread makes sessions.
class ScopedTransport {
public:
    explicit ScopedTransport(Transport& replacement);
    ~ScopedTransport();
    ScopedTransport(const ScopedTransport&) = delete;
    ScopedTransport& operator=(const ScopedTransport&) = delete;

private:
    Transport* m_previous;
};

}  // namespace net

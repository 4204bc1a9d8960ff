#include "platform/net/TransferThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/net/CurlError.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/SharedConnections.h"
#include "platform/net/StreamTransfer.h"
#include "platform/net/TokenBucket.h"
#include "platform/net/TransferStop.h"

namespace net {
namespace {

// Without a time-out of libcurl's, the loop still looks at the time once a second.
constexpr int kLongestWaitMs = 1000;
// After a round that found sockets ready, the pieces that arrive in this time gather, to be read
// at once on the next: a server that sends a few kilobytes at a time would otherwise cost a read,
// a write and a wake-up for each piece. No transfer waits for it a time anyone could notice.
constexpr std::chrono::microseconds kGather(1000);
// While a transfer is held back, the loop looks at least this often whether the transfers were
// stopped: libcurl asks a paused transfer's progress callback only about once a second.
constexpr std::chrono::milliseconds kHeldLook(100);

std::atomic<std::uint64_t> g_rateLimit = 0;  // bytes a second; 0: none

struct Transfer {
    CURL* handle;
    std::promise<CURLcode> ended;
};

CInternetException MultiError(const char* call, CURLMcode code)
{
    return CurlError(CURLE_FAILED_INIT, std::string(call) + ": " + Curl().multiStrerror(code));
}

// Holds the bodies of all the transfers together to the rate limit: a piece that finds the shared
// bucket empty pauses its transfer (CURL_WRITEFUNC_PAUSE), and the paused transfers are resumed
// one at a time, in the order they were paused, as the bucket fills again, so that each gets its
// turn. libcurl's own limit, CURLOPT_MAX_RECV_SPEED_LARGE divided among the transfers, would be
// neither exact nor smooth: each handle keeps to its share on its own, averaged over its own
// transfer, so the share of a transfer that waits for its answer or sits between two files is lost
// to the others, every handle's share must be set again whenever one starts or ends, and a handle
// reads ahead of its share before it waits. One bucket counts the bytes the program takes,
// whichever transfer takes them. The transfer thread's own.
class RateGate {
public:
    using Clock = std::chrono::steady_clock;

    // Whether `handle` may take `bytes` now; when not, it waits its turn.
    bool Admit(CURL* handle, std::size_t bytes)
    {
        const Clock::time_point now = Clock::now();
        if (!Limited(now) || m_bucket->TryTake(bytes, now))
            return true;
        m_held.push_back(handle);
        return false;
    }

    // The held transfer whose turn has come, no longer held; null when none's has. Every held
    // transfer's turn comes at once when there is no limit any more, or the transfers are stopped.
    CURL* NextDue()
    {
        const Clock::time_point now = Clock::now();
        if (m_held.empty() || (Limited(now) && m_bucket->RoomAt() > now))
            return nullptr;
        CURL* const handle = m_held.front();
        m_held.pop_front();
        return handle;
    }

    // When NextDue should be asked again; none when no transfer is held.
    std::optional<Clock::time_point> NextLook() const
    {
        if (m_held.empty())
            return std::nullopt;
        const Clock::time_point look = Clock::now() + kHeldLook;
        return m_bucket ? std::min(m_bucket->RoomAt(), look) : look;
    }

    // A transfer that ended waits for no turn.
    void Forget(CURL* handle) { std::erase(m_held, handle); }

private:
    // Whether a limit holds the transfers, with its bucket made for it.
    bool Limited(Clock::time_point now)
    {
        const std::uint64_t rate = g_rateLimit.load();
        if (rate == 0 || EveryTransferStopped()) {
            m_bucket.reset();
            return false;
        }
        if (!m_bucket || m_bucket->Rate() != rate)
            m_bucket.emplace(rate, now);
        return true;
    }

    std::optional<TokenBucket> m_bucket;
    std::deque<CURL*> m_held;  // paused by the limit, first to resume first
};

// The multi handle and the thread that drives it, waiting in libcurl's own poll for every socket of
// every transfer and for new transfers, which wake it: the same wait on every system, with no
// descriptor of the system's own to keep. Both live as long as the process, like the library; the
// thread sleeps while nothing is under way.
class TransferThread {
public:
    TransferThread() : m_multi(Curl().multiInit())
    {
        if (m_multi == nullptr)
            throw CurlError(CURLE_FAILED_INIT, "curl_multi_init");
        if (const CURLMcode set = Curl().multiSetopt(m_multi, CURLMOPT_MAXCONNECTS, kIdleConnectionsKept);
            set != CURLM_OK)
            throw MultiError("curl_multi_setopt", set);
        std::thread([this] { Run(); }).detach();
    }

    CURLcode Perform(CURL* handle)
    {
        Transfer transfer{handle, {}};
        std::future<CURLcode> ended = transfer.ended.get_future();
        {
            const std::lock_guard lock(m_mutex);
            m_arriving.push_back(std::move(transfer));
        }
        // Should the wake-up fail, the loop's once-a-second look brings the transfer in.
        [[maybe_unused]] const CURLMcode woken = Curl().multiWakeup(m_multi);
        return ended.get();
    }

    // On the thread, from a write callback.
    bool MayReceive(CURL* handle, std::size_t bytes) { return m_gate.Admit(handle, bytes); }

private:
    using Clock = std::chrono::steady_clock;

    // libcurl's poll waits no longer than its own time-outs ask, nor than `WaitMs`. Should the
    // poll or a round fail, the state of every transfer is in doubt: they all fail, rather than
    // wait for what may never come.
    void Run()
    {
        for (;;) {
            int ready = 0;
            if (const CURLMcode waited = Curl().multiPoll(m_multi, nullptr, 0, WaitMs(), &ready); waited != CURLM_OK)
                FailAll(MultiError("curl_multi_poll", waited));
            TakeArriving();
            ResumeDue();
            int running = 0;
            if (const CURLMcode acted = Curl().multiPerform(m_multi, &running); acted != CURLM_OK)
                FailAll(MultiError("curl_multi_perform", acted));
            PassOnEnded();
            if (ready > 0 && !m_underWay.empty())
                std::this_thread::sleep_for(kGather);
        }
    }

    int WaitMs() const
    {
        const std::optional<Clock::time_point> next = m_gate.NextLook();
        if (!next)
            return kLongestWaitMs;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 0, kLongestWaitMs));
    }

    // Added handles start on the round that follows.
    void TakeArriving()
    {
        std::vector<Transfer> arriving;
        {
            const std::lock_guard lock(m_mutex);
            arriving.swap(m_arriving);
        }
        for (Transfer& transfer : arriving) {
            if (const CURLMcode added = Curl().multiAddHandle(m_multi, transfer.handle); added != CURLM_OK) {
                transfer.ended.set_exception(std::make_exception_ptr(MultiError("curl_multi_add_handle", added)));
                continue;
            }
            m_underWay.emplace(transfer.handle, std::move(transfer.ended));
        }
    }

    // Resuming delivers the bytes the transfer was held with at once, through its write callback.
    void ResumeDue()
    {
        while (CURL* handle = m_gate.NextDue()) {
            // Should the callback refuse them, libcurl would leave the transfer paused for good.
            if (const CURLcode resumed = Curl().easyPause(handle, CURLPAUSE_CONT); resumed != CURLE_OK)
                End(handle, resumed);
        }
    }

    void PassOnEnded()
    {
        int left = 0;
        while (const CURLMsg* message = Curl().multiInfoRead(m_multi, &left)) {
            if (message->msg == CURLMSG_DONE)
                End(message->easy_handle, message->data.result);
        }
    }

    void End(CURL* handle, CURLcode result)
    {
        Finish(handle, [result](std::promise<CURLcode>& ended) { ended.set_value(result); });
    }

    void FailAll(const CInternetException& failure)
    {
        std::vector<CURL*> handles;
        for (const auto& [handle, ended] : m_underWay)
            handles.push_back(handle);
        for (CURL* handle : handles) {
            Finish(handle, [&failure](std::promise<CURLcode>& ended) {
                ended.set_exception(std::make_exception_ptr(failure));
            });
        }
    }

    // Takes the transfer of `handle` off the multi handle and tells its waiting thread how it
    // ended; nothing for a handle no longer under way.
    template <typename Tell>
    void Finish(CURL* handle, Tell tell)
    {
        const auto found = m_underWay.find(handle);
        if (found == m_underWay.end())
            return;
        m_gate.Forget(handle);
        // libcurl refuses only a handle that is not in this multi handle, or a call from inside its
        // callbacks, which this thread never makes: the transfer fails, with why.
        if (const CURLMcode removed = Curl().multiRemoveHandle(m_multi, handle); removed != CURLM_OK)
            found->second.set_exception(std::make_exception_ptr(MultiError("curl_multi_remove_handle", removed)));
        else
            tell(found->second);
        m_underWay.erase(found);
    }

    CURLM* m_multi;
    std::mutex m_mutex;
    std::vector<Transfer> m_arriving;  // guarded by m_mutex
    // The promises belong to this thread from here on: the waiting one keeps only its future.
    std::unordered_map<CURL*, std::promise<CURLcode>> m_underWay;  // the rest is the thread's own
    RateGate m_gate;
};

TransferThread& Thread()
{
    // Never destroyed: its thread may still sleep in the poll while the process exits.
    static TransferThread& thread = *new TransferThread;
    return thread;
}

}  // namespace

CURLcode PerformOnTransferThread(CURL* handle)
{
    return Thread().Perform(handle);
}

void LimitStreamRate(std::uint64_t bytesPerSecond)
{
    g_rateLimit.store(bytesPerSecond);
}

std::uint64_t TransferRateLimit()
{
    return g_rateLimit.load();
}

bool MayReceive(CURL* handle, std::size_t bytes)
{
    return Thread().MayReceive(handle, bytes);
}

}  // namespace net

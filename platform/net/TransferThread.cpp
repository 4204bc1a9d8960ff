#include "platform/net/TransferThread.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/CurlError.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/SharedConnections.h"

namespace net {
namespace {

// Without a timer of libcurl's, the loop still looks at the time once a second.
constexpr int kLongestWaitMs = 1000;
// After a round that found sockets ready, the pieces that arrive in this time gather, to be read
// at once on the next: a server that sends a few kilobytes at a time would otherwise cost a read,
// a write and a wake-up for each piece. No transfer waits for it a time anyone could notice.
constexpr std::chrono::microseconds kGather(1000);

struct Transfer {
    CURL* handle;
    std::promise<CURLcode> ended;
};

CInternetException MultiError(const char* call, CURLMcode code)
{
    return CurlError(CURLE_FAILED_INIT, std::string(call) + ": " + Curl().multiStrerror(code));
}

CInternetException SystemError(const char* call)
{
    return CurlError(CURLE_FAILED_INIT, std::string(call) + ": " + std::to_string(errno));
}

// The multi handle and the thread that drives it, waiting in one epoll for every socket libcurl
// names and for new transfers: libcurl then looks only at the sockets that are ready. Both live as
// long as the process, like the library; the thread sleeps while nothing is under way.
class TransferThread {
public:
    TransferThread()
        : m_multi(Curl().multiInit()), m_poll(::epoll_create1(EPOLL_CLOEXEC)),
          m_arrival(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (m_multi == nullptr)
            throw CurlError(CURLE_FAILED_INIT, "curl_multi_init");
        if (m_poll < 0)
            throw SystemError("epoll_create1");
        if (m_arrival < 0)
            throw SystemError("eventfd");
        epoll_event arrival{};
        arrival.events = EPOLLIN;
        arrival.data.fd = m_arrival;
        if (::epoll_ctl(m_poll, EPOLL_CTL_ADD, m_arrival, &arrival) != 0)
            throw SystemError("epoll_ctl");
        Set(CURLMOPT_MAXCONNECTS, kIdleConnectionsKept);
        Set(CURLMOPT_SOCKETFUNCTION, &TransferThread::OnSocket);
        Set(CURLMOPT_SOCKETDATA, this);
        Set(CURLMOPT_TIMERFUNCTION, &TransferThread::OnTimer);
        Set(CURLMOPT_TIMERDATA, this);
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
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_arrival, &one, sizeof one);
        return ended.get();
    }

private:
    using Clock = std::chrono::steady_clock;

    template <typename Value>
    void Set(CURLMoption option, Value value)
    {
        if (const CURLMcode set = Curl().multiSetopt(m_multi, option, value); set != CURLM_OK)
            throw MultiError("curl_multi_setopt", set);
    }

    static int OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*)
    {
        const int poll = static_cast<TransferThread*>(self)->m_poll;
        if (what == CURL_POLL_REMOVE) {
            ::epoll_ctl(poll, EPOLL_CTL_DEL, socket, nullptr);
            return 0;
        }
        epoll_event event{};
        event.events = (what & CURL_POLL_IN ? EPOLLIN : 0u) | (what & CURL_POLL_OUT ? EPOLLOUT : 0u);
        event.data.fd = socket;
        if (::epoll_ctl(poll, EPOLL_CTL_MOD, socket, &event) != 0 && errno == ENOENT)
            ::epoll_ctl(poll, EPOLL_CTL_ADD, socket, &event);
        return 0;
    }

    static int OnTimer(CURLM*, long timeoutMs, void* self)
    {
        auto& thread = *static_cast<TransferThread*>(self);
        thread.m_timer =
            timeoutMs < 0 ? std::nullopt : std::optional(Clock::now() + std::chrono::milliseconds(timeoutMs));
        return 0;
    }

    void Run()
    {
        std::array<epoll_event, 32> events{};
        for (;;) {
            const int count = ::epoll_wait(m_poll, events.data(), static_cast<int>(events.size()), WaitMs());
            int running = 0;
            for (int i = 0; i < count; ++i) {
                const epoll_event& event = events[static_cast<std::size_t>(i)];
                if (event.data.fd == m_arrival) {
                    std::uint64_t handedOver = 0;
                    [[maybe_unused]] const ssize_t read = ::read(m_arrival, &handedOver, sizeof handedOver);
                    continue;
                }
                const int flags = (event.events & EPOLLIN ? CURL_CSELECT_IN : 0) |
                                  (event.events & EPOLLOUT ? CURL_CSELECT_OUT : 0) |
                                  (event.events & (EPOLLERR | EPOLLHUP) ? CURL_CSELECT_ERR : 0);
                Curl().multiSocketAction(m_multi, event.data.fd, flags, &running);
            }
            TakeArriving();
            if (m_timer && Clock::now() >= *m_timer) {
                m_timer.reset();
                Curl().multiSocketAction(m_multi, CURL_SOCKET_TIMEOUT, 0, &running);
            }
            PassOnEnded();
            if (count > 0 && !m_underWay.empty())
                std::this_thread::sleep_for(kGather);
        }
    }

    int WaitMs() const
    {
        if (!m_timer)
            return kLongestWaitMs;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*m_timer - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 0, kLongestWaitMs));
    }

    void TakeArriving()
    {
        std::vector<Transfer> arriving;
        {
            const std::lock_guard lock(m_mutex);
            arriving.swap(m_arriving);
        }
        // Adding a handle sets libcurl's timer to now: the next look at the time starts it.
        for (Transfer& transfer : arriving) {
            if (const CURLMcode added = Curl().multiAddHandle(m_multi, transfer.handle); added != CURLM_OK) {
                transfer.ended.set_exception(std::make_exception_ptr(MultiError("curl_multi_add_handle", added)));
                continue;
            }
            m_underWay.emplace(transfer.handle, std::move(transfer.ended));
        }
    }

    void PassOnEnded()
    {
        int left = 0;
        while (const CURLMsg* message = Curl().multiInfoRead(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* handle = message->easy_handle;
            const CURLcode result = message->data.result;
            Curl().multiRemoveHandle(m_multi, handle);
            const auto found = m_underWay.find(handle);
            found->second.set_value(result);
            m_underWay.erase(found);
        }
    }

    CURLM* m_multi;
    int m_poll;
    int m_arrival;  // an eventfd: counts up when a transfer is handed over
    std::mutex m_mutex;
    std::vector<Transfer> m_arriving;  // guarded by m_mutex
    // The promises belong to this thread from here on: the waiting one keeps only its future.
    std::unordered_map<CURL*, std::promise<CURLcode>> m_underWay;  // the rest is the thread's own
    std::optional<Clock::time_point> m_timer;  // when libcurl wants to look at the time
};

}  // namespace

CURLcode PerformOnTransferThread(CURL* handle)
{
    // Never destroyed: its thread may still sleep in the poll while the process exits.
    static TransferThread& thread = *new TransferThread;
    return thread.Perform(handle);
}

}  // namespace net

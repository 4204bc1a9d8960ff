/*
 * Builds the process's one libcurl share handle, through which sessions pool connections and name
 * lookups. SharedConnections makes it on first use; from then on libcurl calls Lock and Unlock
 * around its access to the shared data, from whichever thread is running a transfer.
 */
#include "platform/net/SharedConnections.h"

#include <array>
#include <mutex>
#include <string>

#include "platform/net/CurlError.h"
#include "platform/net/CurlLibrary.h"

namespace net {
namespace {

// The share handle with one lock for each kind of data libcurl guards, as curl_share_setopt asks.
class ConnectionShare {
public:
    ConnectionShare() : m_handle(Curl().shareInit())
    {
        if (m_handle == nullptr)
            throw CurlError(CURLE_FAILED_INIT, "curl_share_init");
        Set(CURLSHOPT_LOCKFUNC, &ConnectionShare::Lock);
        Set(CURLSHOPT_UNLOCKFUNC, &ConnectionShare::Unlock);
        Set(CURLSHOPT_USERDATA, this);
        Set(CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        Set(CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }
    ~ConnectionShare() { Curl().shareCleanup(m_handle); }
    ConnectionShare(const ConnectionShare&) = delete;
    ConnectionShare& operator=(const ConnectionShare&) = delete;

    CURLSH* Handle() const { return m_handle; }

private:
    template <typename Value>
    void Set(CURLSHoption option, Value value)
    {
        const CURLSHcode result = Curl().shareSetopt(m_handle, option, value);
        if (result != CURLSHE_OK)
            throw CurlError(CURLE_FAILED_INIT, "curl_share_setopt: code " + std::to_string(result));
    }

    // The access kind is ignored, so readers of the same data exclude one another too. Different
    // kinds have different mutexes: a name lookup never waits for the connection cache.
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self)
    {
        static_cast<ConnectionShare*>(self)->MutexFor(data).lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* self)
    {
        static_cast<ConnectionShare*>(self)->MutexFor(data).unlock();
    }
    std::mutex& MutexFor(curl_lock_data data) { return m_mutexes.at(static_cast<std::size_t>(data)); }

    CURLSH* m_handle;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_mutexes;
};

}  // namespace

CURLSH* SharedConnections()
{
    // Threads that arrive together wait for one construction; should the constructor throw, the
    // next call tries again.
    static const ConnectionShare share;
    return share.Handle();
}

}  // namespace net

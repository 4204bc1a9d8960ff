#include "platform/net/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/InternetException.h"

namespace net {
namespace {

using Clock = std::chrono::steady_clock;

CInternetException CurlError(CURLcode code, std::string_view detail)
{
    std::string message = curl_easy_strerror(code);
    if (!detail.empty() && detail != message)
        message.append(": ").append(detail);
    return CInternetException(static_cast<unsigned long>(code), message);
}

void InitialiseCurlOnce()
{
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        throw CurlError(result, "curl_global_init");
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// What one curl_easy_perform has seen so far; the callbacks write into it.
struct Transfer {
    explicit Transfer(const CurlLimits& limits) : limits(limits) {}

    const CurlLimits& limits;
    std::string body;
    // True once the final answer's headers (or, for ftp and file, its first bytes) have arrived:
    // from then on a failure belongs to the body.
    bool answered = false;
    // The header block being received: its status, and whether it names a redirect target.
    int status = 0;
    bool hasLocation = false;
    // The stall clock runs only once connected; until then the connect time-out governs.
    bool connected = false;
    Clock::time_point lastMoved = Clock::now();
    bool stalled = false;
    bool tooLarge = false;

    void Moved() { lastMoved = Clock::now(); }

    void HeaderLine(std::string_view line)
    {
        Moved();
        if (StartsWithNoCase(line, "HTTP/")) {
            // "HTTP/1.1 302 Found"
            const auto space = line.find(' ');
            status = 0;
            if (space != std::string_view::npos)
                std::from_chars(line.data() + space + 1, line.data() + line.size(), status);
            hasLocation = false;
        } else if (StartsWithNoCase(line, "Location:")) {
            hasLocation = true;
        } else if ((line == "\r\n" || line == "\n") && status != 0) {
            // Interim answers (1xx) and redirects that curl goes on to follow are not the answer.
            const bool interim = status < 200;
            const bool followed = status >= 300 && status < 400 && hasLocation;
            answered = !interim && !followed;
        }
    }

    bool Append(std::string_view bytes)
    {
        Moved();
        if (bytes.size() > limits.maxBodyBytes - body.size()) {
            tooLarge = true;
            return false;
        }
        body.append(bytes);
        answered = true;
        return true;
    }

    bool HasStalled()
    {
        stalled = connected && Clock::now() - lastMoved >= limits.stallTimeout;
        return stalled;
    }

    CInternetException Failure(CURLcode code, const char* errorBuffer) const
    {
        if (stalled)
            return CurlError(CURLE_OPERATION_TIMEDOUT,
                             "nothing arrived for " + std::to_string(limits.stallTimeout.count()) + " ms");
        if (tooLarge)
            return CurlError(CURLE_FILESIZE_EXCEEDED,
                             "body larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
        return CurlError(code, errorBuffer);
    }
};

size_t WriteBody(char* data, size_t size, size_t count, void* transfer)
{
    const std::size_t length = size * count;
    return static_cast<Transfer*>(transfer)->Append(std::string_view(data, length)) ? length : 0;
}

size_t ReceiveHeader(char* data, size_t size, size_t count, void* transfer)
{
    const std::size_t length = size * count;
    static_cast<Transfer*>(transfer)->HeaderLine(std::string_view(data, length));
    return length;
}

int NoteConnected(void* transfer, char*, char*, int, int)
{
    auto& state = *static_cast<Transfer*>(transfer);
    state.connected = true;
    state.Moved();
    return CURL_PREREQFUNC_OK;
}

int CheckProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(transfer)->HasStalled() ? 1 : 0;
}

// The body, received whole when the address was opened; a failure inside it is raised once the
// bytes before it have been read.
class BufferedResponse : public Response {
public:
    BufferedResponse(std::string body, std::optional<CInternetException> failure)
        : m_body(std::move(body)), m_failure(std::move(failure))
    {
    }

    std::size_t Read(std::span<char> buffer) override
    {
        const std::size_t count = std::min(buffer.size(), m_body.size() - m_offset);
        if (count == 0 && !buffer.empty() && m_failure)
            throw *m_failure;
        std::copy_n(m_body.data() + m_offset, count, buffer.data());
        m_offset += count;
        return count;
    }

private:
    std::string m_body;
    std::size_t m_offset = 0;
    std::optional<CInternetException> m_failure;
};

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

class CurlConnection : public Connection {
public:
    CurlConnection(const CurlLimits& limits, const std::string& agent)
        : m_limits(limits), m_handle(curl_easy_init())
    {
        if (!m_handle)
            throw CInternetException(CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
        m_errorBuffer.fill('\0');
        Set(CURLOPT_ERRORBUFFER, m_errorBuffer.data());
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_USERAGENT, agent.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https,ftp,file");
        Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, 10L);
        Set(CURLOPT_SSL_VERIFYPEER, 1L);
        Set(CURLOPT_SSL_VERIFYHOST, 2L);
        // A proxy's own "200 Connection established" must not pass for the answer.
        Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
        Set(CURLOPT_WRITEFUNCTION, WriteBody);
        Set(CURLOPT_HEADERFUNCTION, ReceiveHeader);
        Set(CURLOPT_PREREQFUNCTION, NoteConnected);
        Set(CURLOPT_XFERINFOFUNCTION, CheckProgress);
        Set(CURLOPT_NOPROGRESS, 0L);
    }

    std::unique_ptr<Response> Open(const std::string& url) override
    {
        Transfer transfer(m_limits);
        Set(CURLOPT_URL, url.c_str());
        Set(CURLOPT_WRITEDATA, &transfer);
        Set(CURLOPT_HEADERDATA, &transfer);
        Set(CURLOPT_PREREQDATA, &transfer);
        Set(CURLOPT_XFERINFODATA, &transfer);
        m_errorBuffer.fill('\0');

        const CURLcode result = curl_easy_perform(m_handle.get());
        std::optional<CInternetException> failure;
        if (result != CURLE_OK) {
            failure = transfer.Failure(result, m_errorBuffer.data());
            if (!transfer.answered)
                throw *failure;
        }
        return std::make_unique<BufferedResponse>(std::move(transfer.body), std::move(failure));
    }

private:
    template <typename Value>
    void Set(CURLoption option, Value value)
    {
        const CURLcode result = curl_easy_setopt(m_handle.get(), option, value);
        if (result != CURLE_OK)
            throw CurlError(result, m_errorBuffer.data());
    }

    CurlLimits m_limits;
    std::unique_ptr<CURL, EasyCleanup> m_handle;
    std::array<char, CURL_ERROR_SIZE> m_errorBuffer{};
};

}  // namespace

CurlTransport::CurlTransport(CurlLimits limits) : m_limits(limits) {}

std::unique_ptr<Connection> CurlTransport::Connect(const std::string& agent)
{
    InitialiseCurlOnce();
    return std::make_unique<CurlConnection>(m_limits, agent);
}

}  // namespace net

#include "platform/net/CurlTransport.h"

#include <curl/curl.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/BufferedResponse.h"
#include "platform/net/CurlError.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlReceiver.h"
#include "platform/net/EasyHandle.h"
#include "platform/net/WireAddress.h"

namespace net {
namespace {

// A page's body, held whole up to the layer's cap.
class PageBody : public BodySink {
public:
    explicit PageBody(std::size_t maxBytes) : m_maxBytes(maxBytes) {}

    bool Head(const HeaderBlock&) override { return true; }

    Taken Body(std::string_view bytes) override
    {
        if (bytes.size() > m_maxBytes - m_body.size()) {
            // The body fails whatever it holds: let it go now, rather than hold it while its text
            // is decoded only to be dropped.
            std::string().swap(m_body);
            return Taken::Refused;
        }
        m_body.append(bytes);
        return Taken::All;
    }

    std::optional<CInternetException> Refusal() const override
    {
        return CurlError(CURLE_FILESIZE_EXCEEDED, "body larger than " + std::to_string(m_maxBytes) + " bytes");
    }

    std::string Take() { return std::move(m_body); }

private:
    std::size_t m_maxBytes;
    std::string m_body;
};

// One easy handle. Open performs the whole transfer and hands back its body; a failure before
// the answer's headers is raised here, one after them when the body is read.
class CurlConnection : public Connection {
public:
    CurlConnection(const CurlLimits& limits, const std::string& agent)
        : m_limits(limits), m_handle(limits, agent, "http,https,ftp,file")
    {
    }

    std::unique_ptr<Response> Open(const std::string& url) override
    {
        PageBody body(m_limits.maxBodyBytes);
        CurlReceiver receiver(m_limits.stallTimeout, body);
        receiver.Attach(m_handle);
        const std::string address = WireAddress(url);
        m_handle.Set(CURLOPT_URL, address.c_str());
        m_handle.ClearError();

        const CURLcode result = Curl().easyPerform(m_handle.Get());
        std::optional<CInternetException> failure = receiver.End(result, m_handle, address);
        if (failure && !receiver.Answered())
            throw *failure;
        return std::make_unique<BufferedResponse>(body.Take(), std::move(failure), receiver.Status());
    }

private:
    CurlLimits m_limits;
    EasyHandle m_handle;
};

}  // namespace

CurlTransport::CurlTransport(CurlLimits limits) : m_limits(limits) {}

void CurlTransport::InitialiseCurl()
{
    static const CURLcode result = Curl().globalInit(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        throw CurlError(result, "curl_global_init");
}

std::unique_ptr<Connection> CurlTransport::Connect(const std::string& agent)
{
    InitialiseCurl();
    return std::make_unique<CurlConnection>(m_limits, agent);
}

}  // namespace net

#include "platform/net/CurlTransport.h"

#include <curl/curl.h>

#include <optional>

#include "platform/net/BufferedResponse.h"
#include "platform/net/CurlError.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlReceiver.h"
#include "platform/net/EasyHandle.h"
#include "platform/net/RequestMeasure.h"
#include "platform/net/WireAddress.h"

namespace net {
namespace {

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
        CurlReceiver transfer(m_limits);
        transfer.Attach(m_handle.Get(), m_handle.ErrorBuffer());
        const std::string address = WireAddress(url);
        m_handle.Set(CURLOPT_URL, address.c_str());
        m_handle.ClearError();

        const CURLcode result = Curl().easyPerform(m_handle.Get());
        std::optional<CInternetException> failure;
        if (transfer.Failed(result))
            failure = transfer.Failure(result, m_handle.ErrorBuffer());
        RecordRequest(m_handle.Get(), address, transfer.Connected(), failure ? &*failure : nullptr);
        if (failure && !transfer.Answered())
            throw *failure;
        return std::make_unique<BufferedResponse>(transfer.TakeBody(), std::move(failure));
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

#include "platform/net/RequestMeasure.h"

#include <optional>

#include "messages/ExplainedError.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/Proxy.h"
#include "platform/net/RequestRecord.h"

namespace net {
namespace {

// What libcurl knows of the transfer; nothing when it cannot say. The record is for reading, not
// for deciding, so a figure libcurl cannot give is left out rather than failing the transfer.
template <typename Value>
std::optional<Value> Info(CURL* handle, CURLINFO info)
{
    Value value{};
    if (Curl().easyGetinfo(handle, info, &value) != CURLE_OK)
        return std::nullopt;
    return value;
}

ConnectionUse ConnectionOf(CURL* handle, bool connected)
{
    if (!connected)
        return ConnectionUse::None;
    // libcurl counts the connections the transfer made: none when it reused a kept one.
    return Info<long>(handle, CURLINFO_NUM_CONNECTS).value_or(0) > 0 ? ConnectionUse::New : ConnectionUse::Reused;
}

}  // namespace

void RecordRequest(CURL* handle, const std::string& address, bool connected, const CInternetException* failure)
{
    RequestRecording* recording = RequestRecording::OfThisThread();
    if (!recording)
        return;
    RequestRecord request;
    // Every request of this layer is a GET; libcurl before 7.72 cannot say so itself.
    const char* method = Info<const char*>(handle, CURLINFO_EFFECTIVE_METHOD).value_or(nullptr);
    request.method = method ? method : "GET";
    request.address = address;
    request.status = static_cast<int>(Info<long>(handle, CURLINFO_RESPONSE_CODE).value_or(0));
    if (failure)
        request.error = messages::UserText(*failure);  // for the command line, in its language
    request.bytes = static_cast<std::uint64_t>(Info<curl_off_t>(handle, CURLINFO_SIZE_DOWNLOAD_T).value_or(0));
    request.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::microseconds(Info<curl_off_t>(handle, CURLINFO_TOTAL_TIME_T).value_or(0)));
    request.connection = ConnectionOf(handle, connected);
    if (const auto& proxy = ProxyChosen())
        request.proxy = proxy->shown;
    recording->Record(std::move(request));
}

}  // namespace net

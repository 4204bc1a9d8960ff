/*
 * Keeps the one proxy choice of the process and judges proxy addresses with libcurl's own URL
 * parser. UseProxy stores the choice in a static, which EasyHandle reads as it sets up a transfer
 * and RecordRequest reads for its record. Nothing locks that static, so it must be set before
 * other threads read it. ProxyRefusal only tests an address and leaves the choice alone.
 */
#include "platform/net/Proxy.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "messages/ExplainedError.h"
#include "messages/Translate.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/InternetException.h"

namespace net {
namespace {

using messages::Format;
using messages::Tr;

struct UrlCleanup {
    void operator()(CURLU* url) const { Curl().urlCleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlCleanup>;

// A part of `url`, none when it has none.
std::optional<std::string> PartOf(const Url& url, CURLUPart part)
{
    // libcurl allocates the text, so it is copied and then given back through libcurl's own free.
    char* text = nullptr;
    if (Curl().urlGet(url.get(), part, &text, 0) != CURLUE_OK)
        return std::nullopt;
    std::string value = text;
    Curl().free(text);
    return value;
}

// `url` as libcurl reads a proxy's address, or libcurl's reason why it cannot.
std::pair<Url, CURLUcode> Parsed(const std::string& url)
{
    Url parsed(Curl().url());
    if (!parsed)
        return {nullptr, CURLUE_OUT_OF_MEMORY};
    // CURLU_NON_SUPPORT_SCHEME lets schemes such as socks5 parse although libcurl transfers
    // nothing over them; TakesScheme judges the scheme afterwards.
    const CURLUcode code =
        Curl().urlSet(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_DEFAULT_SCHEME | CURLU_NON_SUPPORT_SCHEME);
    return {std::move(parsed), code};
}

bool TakesScheme(const std::string& scheme)
{
    constexpr std::array<std::string_view, 5> kAlways{"http", "socks4", "socks4a", "socks5", "socks5h"};
    if (std::find(kAlways.begin(), kAlways.end(), scheme) != kAlways.end())
        return true;
    // Whether an https proxy works depends on how the loaded libcurl was built, so its feature
    // bits are asked at run time.
    return scheme == "https" && (Curl().versionInfo(CURLVERSION_NOW)->features & CURL_VERSION_HTTPS_PROXY) != 0;
}

std::optional<ChosenProxy>& Chosen()
{
    static std::optional<ChosenProxy> chosen;
    return chosen;
}

}  // namespace

void UseProxy(const std::string& url)
{
    std::string shown = url;
    if (!url.empty()) {
        if (auto [parsed, code] = Parsed(url); code == CURLUE_OK) {
            Curl().urlSet(parsed.get(), CURLUPART_PASSWORD, nullptr, 0);
            shown = PartOf(parsed, CURLUPART_URL).value_or(url);
        }
    }
    Chosen() = ChosenProxy{.address = url, .shown = std::move(shown)};
}

const std::optional<ChosenProxy>& ProxyChosen()
{
    return Chosen();
}

std::optional<std::string> ProxyRefusal(const std::string& url)
try {
    const auto [parsed, code] = Parsed(url);
    if (code != CURLUE_OK)
        return std::string(Curl().urlStrerror(code));
    const std::string scheme = PartOf(parsed, CURLUPART_SCHEME).value_or("");
    if (!TakesScheme(scheme))
        return Format(Tr("libcurl takes no proxy of the scheme '%s'"), scheme.c_str());
    const std::string path = PartOf(parsed, CURLUPART_PATH).value_or("/");
    if (path != "/" || PartOf(parsed, CURLUPART_QUERY) || PartOf(parsed, CURLUPART_FRAGMENT))
        return std::string(Tr("a proxy's address is its scheme, host and port alone"));
    return std::nullopt;
} catch (const CInternetException& error) {
    // libcurl could not be loaded: no proxy can be used.
    return messages::UserText(error);
}

}  // namespace net

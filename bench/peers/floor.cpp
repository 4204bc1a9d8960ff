// sorvane-floor [--fresh-connections | --album-page] ADDRESS: the bare transfers of an album job, the floor
// sorvane-cli is measured against. It makes the program's requests one after another, each on a
// fresh easy handle (the proxy from http_proxy, as libcurl reads it) over connections kept alive
// in a shared cache, as the program's are, keeps each body as bytes and throws it away, and cuts
// the links as the program does, printing them one per line as `sorvane-cli --format links`.
// Unlike the program it takes the album page's first answer and walks every song block on it.
// --fresh-connections opens a new connection for every request instead, as the program once did.
// --album-page fetches the album page alone: the least a rerun over a saved album can ask for.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sorvane/BuildSettings.h"

namespace {

constexpr int kAttempts = 26;
// The program's page markers, restated on purpose: a peer shares no code with what it is measured against.
constexpr std::string_view kSongBlock = "<tbody id=";
constexpr std::size_t kIdOffset = kSongBlock.size() + 1;  // past the opening quote
constexpr std::size_t kIdLength = 17;
constexpr std::string_view kPrivacyPolicy = SORVANE_PARTNER_BASE_URL "/privatepolicy.html";
constexpr std::string_view kLinkStart = "/music/top100/url";
constexpr std::string_view kLinkEnd = "\"><";
constexpr std::string_view kExtension = ".mp3";
constexpr auto npos = std::string::npos;

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// The connection cache every request uses; none, when each request is to connect anew. One
// thread: no locks are needed.
CURLSH* g_connections = nullptr;

size_t KeepBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// One request on a fresh handle: the body, or nothing when no answer came.
std::optional<std::string> Fetch(const std::string& address)
{
    const std::unique_ptr<CURL, EasyCleanup> handle(curl_easy_init());
    std::string body;
    if (!handle || curl_easy_setopt(handle.get(), CURLOPT_URL, address.c_str()) != CURLE_OK ||
        curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, KeepBody) != CURLE_OK ||
        curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &body) != CURLE_OK ||
        curl_easy_setopt(handle.get(), CURLOPT_SHARE, g_connections) != CURLE_OK ||
        curl_easy_perform(handle.get()) != CURLE_OK)
        return std::nullopt;
    return body;
}

std::string SongPageAddress(const std::string& id)
{
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, id.c_str(), static_cast<int>(id.size())), &curl_free);
    return SORVANE_SERVICE_BASE_URL "/music/top100/musicdownload?id=" + std::string(escaped ? escaped.get() : "");
}

// "%2525" becomes "%", as in the program.
std::string CollapseEscapedPercents(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        out.push_back(c);
        if (out.ends_with("%25"))
            out.resize(out.size() - 2);
    }
    return out;
}

std::string Lowercase(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// After the privacy-policy address, the link runs from its start to the next `"><`; the direct
// link in it from "http://file" through ".mp3" in any case.
std::optional<std::string> CutLink(const std::string& page)
{
    const auto privacy = page.find(kPrivacyPolicy);
    const auto start = privacy == npos ? npos : page.find(kLinkStart, privacy);
    const auto end = start == npos ? npos : page.find(kLinkEnd, start);
    if (end == npos)
        return std::nullopt;
    const std::string link = CollapseEscapedPercents(SORVANE_SERVICE_BASE_URL + page.substr(start, end - start));
    const auto file = link.find("http://file");
    const auto extension = file == npos ? npos : Lowercase(link).find(kExtension, file);
    if (extension == npos)
        return std::nullopt;
    return link.substr(file, extension + kExtension.size() - file);
}

void PrintLink(const std::string& address)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto page = Fetch(address);
        if (const auto link = page ? CutLink(*page) : std::nullopt) {
            std::cout << *link << '\n';
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view option = argc == 3 ? argv[1] : "";
    const bool fresh = option == "--fresh-connections";
    const bool albumPageAlone = option == "--album-page";
    if (argc != 2 && !fresh && !albumPageAlone) {
        std::cerr << "usage: sorvane-floor [--fresh-connections | --album-page] ADDRESS\n";
        return 2;
    }
    const std::string address = argv[argc - 1];
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return 1;
    std::unique_ptr<CURLSH, decltype(&curl_share_cleanup)> share(fresh ? nullptr : curl_share_init(),
                                                                 &curl_share_cleanup);
    if (share && curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK)
        return 1;
    g_connections = share.get();
    const auto album = Fetch(address);
    if (!album) {
        std::cerr << "sorvane-floor: no answer from " << address << '\n';
        return 1;
    }
    for (auto block = album->find(kSongBlock); block != npos && !albumPageAlone; block = album->find(kSongBlock, block + 1))
        PrintLink(SongPageAddress(album->substr(std::min(block + kIdOffset, album->size()), kIdLength)));
    share.reset();
    curl_global_cleanup();
    return 0;
}

#include "platform/net/CurlLibrary.h"

#include <string>
#include <variant>

#include "platform/installed/SharedLibrary.h"
#include "platform/net/CurlError.h"
#include "platform/net/InternetException.h"

namespace net {
namespace {

CInternetException CannotLoad(const std::string& detail)
{
    return CInternetException(static_cast<unsigned long>(CURLE_FAILED_INIT), UserSentence(FailureKind::Other), detail);
}

template <typename Function>
void Bind(installed::SharedLibrary library, const char* name, Function& function)
{
    const auto found = installed::LibraryFunction(library, name);
    if (const auto* why = std::get_if<std::string>(&found))
        throw CannotLoad(*why);
    function = reinterpret_cast<Function>(std::get<void*>(found));
}

CurlLibrary Open()
{
    // SORVANE_CURL_LIBRARY: the name the system's libcurl goes by (net/CMakeLists.txt).
    const auto opened = installed::OpenSharedLibrary(SORVANE_CURL_LIBRARY);
    if (const auto* why = std::get_if<std::string>(&opened))
        throw CannotLoad(*why);
    const installed::SharedLibrary library = std::get<installed::SharedLibrary>(opened);
    CurlLibrary curl{};
    Bind(library, "curl_global_init", curl.globalInit);
    Bind(library, "curl_easy_init", curl.easyInit);
    Bind(library, "curl_easy_setopt", curl.easySetopt);
    Bind(library, "curl_easy_perform", curl.easyPerform);
    Bind(library, "curl_easy_getinfo", curl.easyGetinfo);
    Bind(library, "curl_easy_cleanup", curl.easyCleanup);
    Bind(library, "curl_easy_strerror", curl.easyStrerror);
    Bind(library, "curl_easy_pause", curl.easyPause);
    Bind(library, "curl_multi_init", curl.multiInit);
    Bind(library, "curl_multi_setopt", curl.multiSetopt);
    Bind(library, "curl_multi_add_handle", curl.multiAddHandle);
    Bind(library, "curl_multi_remove_handle", curl.multiRemoveHandle);
    Bind(library, "curl_multi_perform", curl.multiPerform);
    Bind(library, "curl_multi_poll", curl.multiPoll);
    Bind(library, "curl_multi_wakeup", curl.multiWakeup);
    Bind(library, "curl_multi_info_read", curl.multiInfoRead);
    Bind(library, "curl_multi_strerror", curl.multiStrerror);
    Bind(library, "curl_share_init", curl.shareInit);
    Bind(library, "curl_share_setopt", curl.shareSetopt);
    Bind(library, "curl_share_cleanup", curl.shareCleanup);
    Bind(library, "curl_slist_append", curl.slistAppend);
    Bind(library, "curl_slist_free_all", curl.slistFreeAll);
    Bind(library, "curl_url", curl.url);
    Bind(library, "curl_url_cleanup", curl.urlCleanup);
    Bind(library, "curl_url_set", curl.urlSet);
    Bind(library, "curl_url_get", curl.urlGet);
    Bind(library, "curl_url_strerror", curl.urlStrerror);
    Bind(library, "curl_free", curl.free);
    Bind(library, "curl_version_info", curl.versionInfo);
    return curl;
}

}  // namespace

const CurlLibrary& Curl()
{
    // If Open throws, the static stays uninitialised and the next call tries to load libcurl
    // again.
    static const CurlLibrary curl = Open();
    return curl;
}

}  // namespace net

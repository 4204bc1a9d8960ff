#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "platform/net/CurlError.h"
#include "platform/net/InternetException.h"

namespace net {
namespace {

// libcurl's soname since 7.16; the one its ABI promises to keep.
constexpr const char* kCurlSoname = "libcurl.so.4";

CInternetException CannotLoad(const char* detail)
{
    return CInternetException(static_cast<unsigned long>(CURLE_FAILED_INIT), UserSentence(FailureKind::Other), detail);
}

template <typename Function>
void Bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr)
        throw CannotLoad(dlerror());
}

CurlLibrary Open()
{
    // Never closed: the library stays for the rest of the process, as a linked one would.
    void* library = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw CannotLoad(dlerror());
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
    return curl;
}

}  // namespace

const CurlLibrary& Curl()
{
    static const CurlLibrary curl = Open();
    return curl;
}

}  // namespace net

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
    return CInternetException(static_cast<unsigned long>(CURLE_FAILED_INIT),
                              std::string(UserSentence(FailureKind::Other)) + "（" + detail + "）");
}

template <typename Function>
void Find(void* library, const char* name, Function& function)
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
    Find(library, "curl_global_init", curl.globalInit);
    Find(library, "curl_easy_init", curl.easyInit);
    Find(library, "curl_easy_setopt", curl.easySetopt);
    Find(library, "curl_easy_perform", curl.easyPerform);
    Find(library, "curl_easy_cleanup", curl.easyCleanup);
    Find(library, "curl_easy_strerror", curl.easyStrerror);
    return curl;
}

}  // namespace

const CurlLibrary& Curl()
{
    static const CurlLibrary curl = Open();
    return curl;
}

}  // namespace net

/*
 * Strips scheme and host from a request target by plain string search.
 */
#include "standin/RequestTarget.h"

namespace standin {

std::string OriginForm(std::string_view target)
{
    const auto scheme = target.find("://");
    // Tested before the scheme, since a direct target's query may itself hold "://".
    if (target.starts_with('/'))
        return std::string(target);
    // Neither form ("", "*", "a/b"): a path that lacks its "/".
    if (scheme == std::string_view::npos)
        return "/" + std::string(target);
    const auto path = target.find_first_of("/?", scheme + 3);
    if (path == std::string_view::npos)
        return "/";
    const std::string_view rest = target.substr(path);
    return rest.starts_with('/') ? std::string(rest) : "/" + std::string(rest);
}

}  // namespace standin

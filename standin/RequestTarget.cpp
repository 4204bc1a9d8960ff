#include "standin/RequestTarget.h"

#include <algorithm>

namespace standin {

std::string OriginForm(std::string_view target)
{
    const auto scheme = target.find("://");
    if (target.starts_with('/') || scheme == std::string_view::npos)
        return std::string(target);
    const std::string_view rest = target.substr(std::min(target.find_first_of("/?", scheme + 3), target.size()));
    std::string origin;
    if (!rest.starts_with('/'))
        origin.push_back('/');
    origin.append(rest);
    return origin;
}

}  // namespace standin

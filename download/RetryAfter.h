#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace download {

// How long a Retry-After header asks the client to wait, read at `now`: a number of seconds
// ("120") or an HTTP date ("Wed, 21 Oct 2015 07:28:00 GMT"; a date already past asks for no
// wait). None for anything else: blanks around the value are allowed, nothing more.
std::optional<std::chrono::seconds> ParseRetryAfter(std::string_view value, std::chrono::system_clock::time_point now);

}  // namespace download

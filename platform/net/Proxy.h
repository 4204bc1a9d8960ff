#pragma once

#include <optional>
#include <string>

namespace net {

// The proxy every transfer of the layer goes through, chosen by the program: `url` instead of the
// one the environment names (http_proxy, all_proxy, ...), whatever no_proxy says; an empty one:
// no proxy at all. Without a call the environment's is used, as libcurl reads it. Call it before
// the first transfer, on the thread that starts the others.
void UseProxy(const std::string& url);

struct ChosenProxy {
    std::string address;  // as given, for libcurl; empty: none
    std::string shown;  // as a person may see it: its password left out
};

// The proxy UseProxy chose; none when the environment's is used.
const std::optional<ChosenProxy>& ProxyChosen();

// Why libcurl could not use `url` as a proxy (it is no address, or of a scheme libcurl takes for no
// proxy: http, https, socks4, socks4a, socks5 and socks5h are; without a scheme it is http), in a
// sentence of the user's language; none when it can. Opens libcurl: when it cannot, that is why.
std::optional<std::string> ProxyRefusal(const std::string& url);

}  // namespace net

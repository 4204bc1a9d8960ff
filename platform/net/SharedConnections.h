#pragma once

#include <curl/curl.h>

namespace net {

// libcurl's connection cache and name lookups, shared by every session of the process, so that
// one connection to a server (or to the proxy) carries attempt after attempt instead of a new one
// each, as a browser's would. Everything else of a session stays its own: no cookie, no
// authentication, no state goes from one attempt to the next. libcurl never hands out a connection
// that the server closed or that broke: it closes a connection that failed, and checks an idle one
// before it reuses it. Safe for sessions on several threads at once.
CURLSH* SharedConnections();

// How many idle connections the shared cache keeps when a transfer ends: libcurl's default (5 for
// a handle of its own, four times the transfers under way for one run beside others) is fewer
// than the threads of a --jobs run, which would then connect over and over.
constexpr long kIdleConnectionsKept = 64;

}  // namespace net

#pragma once

#include <string>

#include "standin/ConnectionCounter.h"
#include "standin/RequestCounter.h"

namespace standin {

// The /__stats document, one key to a line: each address with its request count, in ascending
// order, then "connections" and "bytesSent" (addresses start with "/", so the names cannot meet).
std::string StatsAsJson(const RequestCounter::Counts& counts, const ConnectionTotals& totals);

}  // namespace standin

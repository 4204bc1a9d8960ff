#include "standin/StatsDocument.h"

#include <nlohmann/json.hpp>

namespace standin {

std::string StatsAsJson(const RequestCounter::Counts& counts, const ConnectionTotals& totals)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [address, count] : counts)
        json[address] = count;
    json["connections"] = totals.connections;
    json["bytesSent"] = totals.bytesSent;
    // A client may send bytes that are not UTF-8 in its request line; they are counted all the same.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace standin

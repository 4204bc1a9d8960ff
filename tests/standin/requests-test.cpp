/*
 * Checks the bookkeeping behind the server's statistics without a server. The request counter and
 * the connection counter are each filled by hand, read, and reset, where a reset hands back the
 * old values and starts again from zero. The document tests then pass such counts and totals
 * straight to StatsAsJson and compare the whole text, line breaks included.
 */
#include <gtest/gtest.h>

#include "standin/ConnectionCounter.h"
#include "standin/RequestCounter.h"
#include "standin/StatsDocument.h"
#include "tests/support/CaseName.h"

namespace {

TEST(RequestCounterTest, CountsPerAddressAndResetsGivingTheCountsBefore)
{
    standin::RequestCounter counter;
    // Add returns the count including the request just added. Addresses that differ only in their
    // query are counted apart.
    EXPECT_EQ(counter.Add("/a?id=1"), 1);
    EXPECT_EQ(counter.Add("/a?id=1"), 2);
    EXPECT_EQ(counter.Add("/a?id=2"), 1);
    EXPECT_EQ(counter.Reset(), (standin::RequestCounter::Counts{{"/a?id=1", 2}, {"/a?id=2", 1}}));
    EXPECT_TRUE(counter.Snapshot().empty());
    EXPECT_EQ(counter.Add("/a?id=1"), 1);
}

TEST(ConnectionCounterTest, AddsAndResetsGivingTheTotalsBefore)
{
    standin::ConnectionCounter counter;
    // No socket behind them: nothing waits in a buffer.
    counter.Opened(-1);
    counter.AddSent(100);
    counter.Opened(-1);
    counter.AddSent(23);
    // Two connections opened, and 100 + 23 bytes sent. A snapshot changes nothing, so the reset
    // below still returns the same totals.
    EXPECT_EQ(counter.Snapshot(), (standin::ConnectionTotals{2, 123}));
    EXPECT_EQ(counter.Reset(), (standin::ConnectionTotals{2, 123}));
    EXPECT_EQ(counter.Snapshot(), (standin::ConnectionTotals{0, 0}));
}

struct StatsCase {
    const char* name;
    standin::RequestCounter::Counts counts;
    standin::ConnectionTotals totals;
    const char* json;
};

class StatsDocumentTest : public testing::TestWithParam<StatsCase> {};

TEST_P(StatsDocumentTest, WritesOneKeyToALine)
{
    EXPECT_EQ(standin::StatsAsJson(GetParam().counts, GetParam().totals), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, StatsDocumentTest,
    testing::Values(StatsCase{"Nothing", {}, {}, "{\n  \"connections\": 0,\n  \"bytesSent\": 0\n}"},
                    StatsCase{"AddressesInOrderThenConnections",
                              {{"/b", 1}, {"/a", 3}},
                              {2, 4096},
                              "{\n  \"/a\": 3,\n  \"/b\": 1,\n  \"connections\": 2,\n  \"bytesSent\": 4096\n}"},
                    StatsCase{"EscapedAddress",
                              {{"/a\"b\\c\x01", 3}},
                              {1, 10},
                              "{\n  \"/a\\\"b\\\\c\\u0001\": 3,\n  \"connections\": 1,\n  \"bytesSent\": 10\n}"},
                    // A request line may carry bytes that are not UTF-8; the document stays JSON.
                    StatsCase{"AddressNotUtf8",
                              {{"/\xFF", 1}},
                              {1, 10},
                              "{\n  \"/\xEF\xBF\xBD\": 1,\n  \"connections\": 1,\n  \"bytesSent\": 10\n}"}),
    CaseName());

}  // namespace

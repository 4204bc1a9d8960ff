#include <gtest/gtest.h>

#include "standin/RequestCounter.h"

namespace {

TEST(RequestCounterTest, CountsPerAddressAndResetsGivingTheCountsBefore)
{
    standin::RequestCounter counter;
    EXPECT_EQ(counter.Add("/a?id=1"), 1);
    EXPECT_EQ(counter.Add("/a?id=1"), 2);
    EXPECT_EQ(counter.Add("/a?id=2"), 1);
    EXPECT_EQ(counter.Reset(), (standin::RequestCounter::Counts{{"/a?id=1", 2}, {"/a?id=2", 1}}));
    EXPECT_TRUE(counter.Snapshot().empty());
    EXPECT_EQ(counter.Add("/a?id=1"), 1);
}

TEST(RequestCounterTest, WritesCountsAsJsonWithEscapes)
{
    EXPECT_EQ(standin::CountsAsJson({}), "{}");
    EXPECT_EQ(standin::CountsAsJson({{"/a\"b\\c\x01", 3}, {"/b", 1}}),
              "{\n  \"/a\\\"b\\\\c\\u0001\": 3,\n  \"/b\": 1\n}");
    // A request line may carry bytes that are not UTF-8; the document stays JSON.
    EXPECT_EQ(standin::CountsAsJson({{"/\xFF", 1}}), "{\n  \"/\xEF\xBF\xBD\": 1\n}");
}

}  // namespace

/*
 * Checks the offset that centres an icon in a client area, (client - icon + 1) / 2 rounded toward
 * zero, with a table of sizes that runs from an empty client to a large one.
 */
#include <gtest/gtest.h>

#include "app/IconPlacement.h"
#include "tests/support/CaseName.h"

namespace {

struct PlacementCase {
    const char* name;
    int client;
    int icon;
    // Turns negative only once the icon is three pixels larger: 29 - 32 + 1 = -2 halves to -1.
    int expected;
};

class IconPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(IconPlacementTest, CentresTheIconWithTruncatingDivision)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(CentredIconOffset(c.client, c.icon), c.expected);
}

// 36 - 32 + 1 = 5 halves to 2; 0 - 32 + 1 = -31 halves to -15 toward zero (floor would say -16).
INSTANTIATE_TEST_SUITE_P(
    Cases, IconPlacementTest,
    testing::Values(PlacementCase{"MinimisedClient", 36, 32, 2}, PlacementCase{"EmptyClient", 0, 32, -15},
                    PlacementCase{"ExactFit", 32, 32, 0}, PlacementCase{"OneShortHalvesToZero", 31, 32, 0},
                    PlacementCase{"TwoShortTruncatesToZero", 30, 32, 0}, PlacementCase{"ThreeShort", 29, 32, -1},
                    PlacementCase{"OddSurplusRoundsUp", 35, 32, 2}, PlacementCase{"LargeClient", 1000, 48, 476}),
    CaseName());

}  // namespace

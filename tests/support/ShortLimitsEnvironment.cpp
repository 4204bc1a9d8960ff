#include <gtest/gtest.h>

#include "tests/support/ShortLimits.h"

namespace {

// The whole run with the internet layer's limits cut short, set before the first test starts.
class ShortLimitsEnvironment : public testing::Environment {
public:
    void SetUp() override { net::UseLimits(kShortProcessLimits); }
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new ShortLimitsEnvironment);

}  // namespace

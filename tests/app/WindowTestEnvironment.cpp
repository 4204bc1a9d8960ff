#include "tests/app/AppEnvironment.h"

namespace {

// The window tests run on Qt's offscreen platform.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new AppEnvironment("offscreen"));

}  // namespace

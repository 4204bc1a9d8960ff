#pragma once

#include <functional>

namespace attempts {

// Tells a call under way that its work is lost: the job is ending with a failure elsewhere (a call
// of a lower index has thrown), so nothing this call does can change the outcome. A long call asks
// it now and then and ends early, making no further attempts.
using GivenUp = std::function<bool()>;

}  // namespace attempts

#pragma once

#include <cstdio>

// Ends the run at the first broken invariant, naming it; libFuzzer then saves the input that broke it.
#define FUZZ_REQUIRE(condition) ((condition) ? void() : fuzz::InvariantBroken(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] inline void InvariantBroken(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    __builtin_trap();
}

}  // namespace fuzz

#pragma once

#include <functional>

#include "attempts/GivenUp.h"

// Calls work(0), work(1) ... work(count - 1), starting them in ascending order, at most `workers`
// at a time, each on a thread of its own; with one worker, every call runs on the calling thread,
// one after another. When a call throws, no further call starts, the calls under way end (those
// of higher indexes are told they are given up), and the exception of the lowest index is
// rethrown: the one a single worker would have met first.
void ForEachIndex(int count, int workers, const std::function<void(int index, const attempts::GivenUp& givenUp)>& work);

#pragma once

#include "attempts/Pacing.h"

// What happens between the failed attempts at a page of the album job: who is told of each new
// attempt, how long it waits, and when the job is given up (PagePacing makes the job's own).
using RetryPacing = attempts::Pacing;

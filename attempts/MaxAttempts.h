#pragma once

namespace attempts {

// Retries after a first failed attempt: a page or a file is tried at most kMaxRetries + 1 times.
inline constexpr int kMaxRetries = 25;
// Attempts at one page or file: the first and its retries.
inline constexpr int kMaxAttempts = kMaxRetries + 1;

}  // namespace attempts

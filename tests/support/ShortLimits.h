#pragma once

#include <chrono>

#include "platform/net/CurlTransport.h"

// The internet layer's limits cut short for tests, so that an answer that stalls or grows too
// large fails soon: 2 s to connect, 300 ms without a byte, a 16 KiB body, no rate to keep.
inline constexpr net::CurlLimits kShortLimits{.connectTimeout = std::chrono::milliseconds(2000),
                                              .stallTimeout = std::chrono::milliseconds(300),
                                              .maxBodyBytes = 16 * 1024,
                                              .lowSpeedBytesPerSecond = 0,
                                              .lowSpeedTime = std::chrono::seconds(0)};

// The same for a whole process, given to net::UseLimits first thing by the tests against hostile
// servers (sorvane_test_short_limits) and by sorvane-cli-short-limits: 2 s to connect, 1 s without
// a byte, a 1 MiB body, under 100 bytes a second for 2 s.
inline constexpr net::CurlLimits kShortProcessLimits{.connectTimeout = std::chrono::milliseconds(2000),
                                                     .stallTimeout = std::chrono::milliseconds(1000),
                                                     .maxBodyBytes = 1024 * 1024,
                                                     .lowSpeedBytesPerSecond = 100,
                                                     .lowSpeedTime = std::chrono::seconds(2)};

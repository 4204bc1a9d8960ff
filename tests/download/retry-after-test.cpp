/*
 * Checks how a Retry-After value, either a count of seconds or an HTTP date, becomes a time to
 * wait. Dates are measured from kNow, a fixed moment the test passes in, so the results do not
 * depend on the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "download/RetryAfter.h"
#include "tests/support/CaseName.h"

namespace {

using std::chrono::seconds;

// Wed, 17 Aug 2011 08:00:00 GMT
const auto kNow = std::chrono::system_clock::from_time_t(1313568000);

struct RetryAfterCase {
    const char* name;
    const char* value;
    // nullopt means the value could not be read, unlike zero seconds, the answer for "0" and for a
    // date already past.
    std::optional<seconds> wait;
};

// 1 Sep is 14 days to the end of August plus 1, so 15. "31 Sep" is not refused but runs on into 1
// Oct: 14 + 31 = 45 days. Long waits are capped at ten years of 365 days, for numbers and dates
// alike.
const RetryAfterCase kRetryAfterCases[] = {
    {"Seconds", "3", seconds(3)},
    {"Zero", "0", seconds(0)},
    {"BlanksAround", " 120\t", seconds(120)},
    {"HugeNumberIsTenYears", "99999999999999999999999", seconds(10LL * 365 * 24 * 3600)},
    {"DateAhead", "Wed, 17 Aug 2011 08:00:30 GMT", seconds(30)},
    {"DateTomorrow", "Thu, 18 Aug 2011 08:00:00 GMT", seconds(86400)},
    {"DatePast", "Tue, 16 Aug 2011 08:00:00 GMT", seconds(0)},
    {"DateInTheNextMonth", "Thu, 01 Sep 2011 08:00:00 GMT", seconds(15 * 86400)},
    {"DateAfterALeapDay", "Thu, 01 Mar 2012 08:00:00 GMT", seconds(197 * 86400)},
    {"DayPastItsMonthsEndCountsOn", "Sat, 31 Sep 2011 08:00:00 GMT", seconds(45 * 86400)},
    {"LeapSecond", "Wed, 17 Aug 2011 08:00:60 GMT", seconds(60)},
    {"DateCenturiesAheadIsTenYears", "Wed, 08 Aug 2811 08:00:30 GMT", seconds(10LL * 365 * 24 * 3600)},
    {"Empty", "", std::nullopt},
    {"Negative", "-5", std::nullopt},
    {"Fraction", "1.5", std::nullopt},
    {"Words", "soon", std::nullopt},
    {"DateWithoutZone", "Wed, 17 Aug 2011 08:00:30", std::nullopt},
    {"DateInAnotherZone", "Wed, 17 Aug 2011 08:00:30 CET", std::nullopt},
    {"DateWithUnknownMonth", "Wed, 17 Aux 2011 08:00:30 GMT", std::nullopt},
    {"DateWithHour25", "Wed, 17 Aug 2011 25:00:30 GMT", std::nullopt},
    {"DateWithSignedDay", "Wed, +7 Aug 2011 08:00:30 GMT", std::nullopt},
};

class RetryAfter : public testing::TestWithParam<RetryAfterCase> {};

TEST_P(RetryAfter, ReadsSecondsAndDates)
{
    EXPECT_EQ(download::ParseRetryAfter(GetParam().value, kNow), GetParam().wait);
}

INSTANTIATE_TEST_SUITE_P(Download, RetryAfter, testing::ValuesIn(kRetryAfterCases), CaseName());

}  // namespace

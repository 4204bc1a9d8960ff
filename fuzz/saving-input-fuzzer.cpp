// What the saving reads from outside: a server's Retry-After, the record kept with a .part file
// (which anyone may have changed between runs), and a size as the user writes it. Each reader
// gives a value in its range or none, and what it reads back is what was written.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "download/ResumeRecord.h"
#include "download/RetryAfter.h"
#include "download/SizeLimits.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr std::chrono::seconds kTenYears(10LL * 365 * 24 * 3600);

void CheckRetryAfter(std::string_view input)
{
    const auto now = std::chrono::system_clock::from_time_t(1313568000);
    if (const auto wait = download::ParseRetryAfter(input, now))
        FUZZ_REQUIRE(*wait >= std::chrono::seconds(0) && *wait <= kTenYears);
}

void CheckResumeRecord(std::string_view input)
{
    const auto record = download::ParseResumeRecord(input);
    if (!record)
        return;
    FUZZ_REQUIRE(!record->link.empty() && !record->validator.empty());
    FUZZ_REQUIRE(download::FormatResumeRecord(*record) == input);
}

void CheckSize(std::string_view input)
{
    if (const auto size = download::ParseSize(input))
        FUZZ_REQUIRE(*size > 0 && *size <= (1ULL << 62));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckRetryAfter(input);
    CheckResumeRecord(input);
    CheckSize(input);
    return 0;
}

// What the saving reads from outside: a server's Retry-After, the record kept with a .part file
// (which anyone may have changed between runs), a size as the user writes it, and a line of the
// download archive. Each reader gives a value in its range or none, and what it reads back is what
// was written.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "download/ArchiveLine.h"
#include "download/ResumeRecord.h"
#include "download/RetryAfter.h"
#include "download/SizeLimits.h"
#include "fuzz/FuzzCheck.h"
#include "text/Utf8.h"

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

// A line read gives a key that reads back alone, without a blank or a line break; an id cut from
// a page, whatever it holds, is written as one line that reads back as its key.
void CheckArchiveLine(std::string_view input)
{
    if (const auto key = download::ArchivedKey(input)) {
        FUZZ_REQUIRE(!key->empty() && key->size() <= 255);
        FUZZ_REQUIRE(key->find_first_of(" \t\r\n") == std::string_view::npos);
        FUZZ_REQUIRE(download::ArchivedKey("sorvane " + std::string(*key) + "\n") == *key);
    }
    const std::u16string id = text::FromUtf8(input.substr(0, 17));
    const std::string line = download::ArchiveLine(id);
    FUZZ_REQUIRE(line.find('\n') == line.size() - 1);
    if (!id.empty())
        FUZZ_REQUIRE(download::ArchivedKey(line) == download::ArchiveKey(id));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckRetryAfter(input);
    CheckResumeRecord(input);
    CheckSize(input);
    CheckArchiveLine(input);
    return 0;
}

/*
 * Checks how a size typed by a user is read, and whether a file may be fetched given a size limit
 * and the free disk space. ParseSize answers nullopt for zero as for malformed text, and
 * IsZeroSize tells the two apart. SizeRefusal gives nullopt when the file fits, otherwise a
 * sentence with the numbers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "download/SizeLimits.h"
#include "tests/support/CaseName.h"

namespace {

using download::kDiskReserveBytes;

struct SizeTextCase {
    const char* name;
    const char* text;
    std::optional<std::uint64_t> bytes;
};

// Units are powers of 1024, one letter in either case. The ceiling is 2^62 inclusive: 4194304T is
// 2^22 times 2^40. 4194305T is refused although it would still fit in 64 bits.
const SizeTextCase kSizeTexts[] = {
    {"Bytes", "3336", 3336},
    {"Kibibytes", "512K", 512 * 1024},
    {"MebibytesLowerCase", "8m", 8 << 20},
    {"Gibibytes", "4G", 4ULL << 30},
    {"Tebibytes", "2T", 2ULL << 40},
    {"LargestAllowed", "4194304T", 1ULL << 62},
    {"TooLarge", "4194305T", std::nullopt},
    {"PastSixtyFourBits", "99999999999999999999", std::nullopt},
    {"Zero", "0", std::nullopt},
    {"Empty", "", std::nullopt},
    {"UnitAlone", "M", std::nullopt},
    {"UnknownUnit", "8X", std::nullopt},
    {"TwoUnits", "8MB", std::nullopt},
    {"Negative", "-1", std::nullopt},
    {"Blank", " 8M", std::nullopt},
    {"Fraction", "1.5G", std::nullopt},
};

class SizeText : public testing::TestWithParam<SizeTextCase> {};

TEST_P(SizeText, ReadsAsUsersWriteIt)
{
    EXPECT_EQ(download::ParseSize(GetParam().text), GetParam().bytes);
}

// The prefix registers this suite as Download/SizeText, which keeps it apart from the plain
// SizeText test below with its different fixture class.
INSTANTIATE_TEST_SUITE_P(Download, SizeText, testing::ValuesIn(kSizeTexts), CaseName());

// Zero has a sentence of its own; every other text ParseSize refuses is no size at all.
TEST(SizeText, ZeroIsToldApart)
{
    for (const char* zero : {"0", "00", "0K", "0t"})
        EXPECT_TRUE(download::IsZeroSize(zero)) << zero;
    for (const char* other : {"", "K", "1", "10", "0X", "0KB", "-0", " 0"})
        EXPECT_FALSE(download::IsZeroSize(other)) << other;
}

struct RoomCase {
    const char* name;
    std::uint64_t total;
    // Bytes of the file already on the disk. Room is needed for total - kept: 3000 with 2000 kept
    // asks for 1000.
    std::uint64_t kept;
    std::uint64_t freeBytes;
    const char* refusalStart;  // nullptr: the file fits
};

constexpr std::uint64_t kMax = 1 << 20;

// Missing bytes are those needed plus the reserve less those free: 1001 + 67108864 - 67109864 = 1.
// A file already whole is accepted even with nothing free. The ten-terabyte row breaks both rules
// and gets the limit's sentence, so the limit comes first.
const RoomCase kRooms[] = {
    {"Fits", 1000, 0, kDiskReserveBytes + 1000, nullptr},
    {"AtTheLimit", kMax, 0, 1ULL << 40, nullptr},
    {"OverTheLimit", kMax + 1, 0, 1ULL << 40, "the file is 1048577 bytes, more than the 1048576 allowed"},
    {"AnnouncedAsTenTerabytes", 10'000'000'000'000, 0, 1ULL << 40, "the file is 10000000000000 bytes"},
    {"EatsIntoTheReserve", 1001, 0, kDiskReserveBytes + 1000,
     "the file needs 1001 more bytes, but the disk has 67109864 bytes free and 64 MiB must stay free: "
     "1 bytes are missing"},
    {"RestFitsWhereTheWholeWouldNot", 3000, 2000, kDiskReserveBytes + 1000, nullptr},
    // A disk smaller than the reserve: missing is the reserve too, not the file's bytes alone.
    {"DiskBelowTheReserveAlready", 1, 0, 100,
     "the file needs 1 more bytes, but the disk has 100 bytes free and 64 MiB must stay free: "
     "67108765 bytes are missing"},
    {"RestOfAFileKeptBelowTheReserve", 3000, 1000, 1000,
     "the file needs 2000 more bytes, but the disk has 1000 bytes free and 64 MiB must stay free: "
     "67109864 bytes are missing"},
    {"AlreadyWhole", 1000, 1000, 0, nullptr},
};

class Room : public testing::TestWithParam<RoomCase> {};

TEST_P(Room, RefusesWhatCannotFit)
{
    const RoomCase& c = GetParam();
    const std::optional<std::string> refusal = download::SizeRefusal(c.total, c.kept, kMax, c.freeBytes);
    if (!c.refusalStart) {
        EXPECT_EQ(refusal, std::nullopt);
        return;
    }
    // ASSERT, not EXPECT, since the next line dereferences the refusal.
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->starts_with(c.refusalStart)) << *refusal;
}

INSTANTIATE_TEST_SUITE_P(Download, Room, testing::ValuesIn(kRooms), CaseName());

}  // namespace

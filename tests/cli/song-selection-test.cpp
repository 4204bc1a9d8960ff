/*
 * Runs song lists as given to --songs through two tables: lists that must be taken, each with the
 * songs it keeps, and lists that must be refused. The constructor does the parsing, so a malformed
 * list throws there, before Keeps can be asked. A list that is well formed but past the album's
 * end, such as "13,20-30", belongs to the first table and keeps nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Options.h"
#include "cli/SongSelection.h"
#include "tests/support/CaseName.h"

namespace {

using cli::SongSelection;

struct KeptCase {
    const char* name;
    const char* list;
    std::vector<int> kept;  // of songs 1 to 12
};

const KeptCase kKept[] = {
    {"One", "3", {3}},
    {"Several", "1,4,7", {1, 4, 7}},
    {"Range", "2-5", {2, 3, 4, 5}},
    {"ToTheEnd", "10-", {10, 11, 12}},
    {"TheFirstOnes", "-3", {1, 2, 3}},
    {"Combined", "-2,5,11-", {1, 2, 5, 11, 12}},
    {"Overlapping", "2-4,3-5,3", {2, 3, 4, 5}},
    {"OneSongRange", "6-6", {6}},
    {"PastTheCount", "13,20-30", {}},
    {"RangeEndingPastTheCount", "11-99", {11, 12}},
    {"NumberPastAnyCount", "99999999999999999999999", {}},
    {"LeadingZeros", "007", {7}},
    {"LeadingZerosInARange", "0011-000000000000000000000012", {11, 12}},
    {"BothEndsPastAnyCount", "99999999999999999998-99999999999999999999", {}},
};

class SelectionKeeps : public testing::TestWithParam<KeptCase> {};

TEST_P(SelectionKeeps, TheSongsItNumbers)
{
    const SongSelection selection(GetParam().list);
    std::vector<int> kept;
    // Asking in ascending order yields each number once, so a row's `kept` must be sorted and free
    // of repeats: "2-4,3-5,3" gives 2, 3, 4, 5.
    for (int number = 1; number <= 12; ++number) {
        if (selection.Keeps(number))
            kept.push_back(number);
    }
    EXPECT_EQ(kept, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(SongSelection, SelectionKeeps, testing::ValuesIn(kKept), CaseName());

struct MalformedCase {
    const char* name;
    const char* list;
};

// The last two rows hold ends too large for 64 bits: clamping both to one maximum would make
// ...99-...98 look like a one-song range and let it pass.
const MalformedCase kMalformed[] = {
    {"Zero", "0"},
    {"ZeroInARange", "0-3"},
    {"Backwards", "5-2"},
    {"Letter", "a"},
    {"EmptyItem", "1,,2"},
    {"Empty", ""},
    {"TrailingComma", "1,"},
    {"LeadingComma", ",1"},
    {"DashAlone", "-"},
    {"TwoDashes", "1-2-3"},
    {"Blank", "1, 2"},
    {"Sign", "+1"},
    {"EndZero", "-0"},
    {"BackwardsPastAnyCount", "99999999999999999999-99999999999999999998"},
    {"BackwardsEndPastAnyCount", "99999999999999999999-5"},
};

class MalformedSelection : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSelection, IsAUsageErrorNamingIt)
{
    try {
        SongSelection selection(GetParam().list);
        FAIL() << "taken: " << GetParam().list;
    } catch (const cli::UsageError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("--songs"), std::string::npos) << what;
        // The quotes give the empty list something to match: a bare "" is found in any text, '' is
        // not.
        EXPECT_NE(what.find("'" + std::string(GetParam().list) + "'"), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(SongSelection, MalformedSelection, testing::ValuesIn(kMalformed), CaseName());

}  // namespace

#include <gtest/gtest.h>

#include "download/BodyUse.h"
#include "tests/support/CaseName.h"

namespace {

using download::BodyUse;

// Empty. As a head's length it means that none was sent, as an expected total that the decision
// gives none.
constexpr std::optional<std::uint64_t> kUntold;
// Every head made by Head carries this date, so a row with an empty etag leaves only the date to
// compare a validator with.
constexpr const char* kDate = "Wed, 17 Aug 2011 08:00:00 GMT";

net::StreamHead Head(int status, std::optional<std::uint64_t> length, std::string range = {},
                     std::string type = "audio/mpeg", std::string etag = "\"etag\"")
{
    // The head takes type before range, the reverse of the parameters; both are strings, so a swap
    // would still compile.
    return {status, length, std::move(type), std::move(range), std::move(etag), kDate, ""};
}

net::StreamHead WithUnreadableLength(net::StreamHead head)
{
    head.lengthUnreadable = true;
    return head;
}

// The answer to a request for the file from `offset` on, and what becomes of its body.
struct DecisionCase {
    const char* name;
    std::uint64_t offset;
    net::StreamHead head;
    BodyUse use;
    std::optional<std::uint64_t> total;
    bool startOver;
    std::string validator = {};  // of the file the kept bytes belong to
    std::optional<std::uint64_t> keptTotal = std::nullopt;  // that file's length, when told
    std::string reason = {};  // the reason a refusal gives, when it matters
};

const DecisionCase kDecisions[] = {
    {"WholeFile", 0, Head(200, 1000), BodyUse::FromStart, 1000, false},
    // Chunked, or ended by closing the connection: the transfer tells where it ends.
    {"WholeFileWithoutLength", 0, Head(200, kUntold), BodyUse::FromStart, kUntold, false},
    {"WholeFileWithoutLengthForARangedRequest", 400, Head(200, kUntold), BodyUse::FromStart, kUntold, false},
    {"WholeFileAsRangeFromZero", 0, Head(206, 1000, "bytes 0-999/1000"), BodyUse::FromStart, 1000, false},
    {"ExactlyTheRest", 400, Head(206, 600, "bytes 400-999/1000"), BodyUse::Append, 1000, false},
    {"TheRestWithoutLength", 400, Head(206, std::nullopt, "bytes 400-999/1000"), BodyUse::Append, 1000, false},
    {"WholeFileForARangedRequest", 400, Head(200, 1000), BodyUse::FromStart, 1000, false},
    {"RangeFromElsewhere", 400, Head(206, 500, "bytes 500-999/1000"), BodyUse::Refuse, kUntold, true},
    {"RangeShortOfTheEnd", 400, Head(206, 100, "bytes 400-499/1000"), BodyUse::Refuse, kUntold, true},
    {"LengthDisagreesWithRange", 400, Head(206, 700, "bytes 400-999/1000"), BodyUse::Refuse, kUntold, true},
    {"RangeMalformed", 400, Head(206, 600, "bytes 400-999"), BodyUse::Refuse, kUntold, true},
    {"RangeUnsatisfiedAtTheEnd", 1000, Head(416, 0, "bytes */1000"), BodyUse::AlreadyWhole, 1000, false},
    {"RangeUnsatisfiedWithAnErrorPage", 1000, Head(416, 300, "bytes */1000", "text/html"), BodyUse::AlreadyWhole, 1000,
     false},
    {"RangeUnsatisfiedShortOfTheEnd", 400, Head(416, 0, "bytes */1000"), BodyUse::Refuse, kUntold, false},
    {"VerificationPageAsAudio", 0, Head(200, 900, "", "text/html; charset=utf-8"), BodyUse::Refuse, kUntold, false},
    {"VerificationPageAsRest", 400, Head(200, 900, "", "text/plain"), BodyUse::Refuse, kUntold, false},
    {"NotFound", 0, Head(404, 120), BodyUse::Refuse, kUntold, false},
    {"Unavailable", 400, Head(503, 120), BodyUse::Refuse, kUntold, false},
    // "Content-Length: 12ab", or two that disagree: where the body ends is anybody's guess.
    {"WholeFileOfUnreadableLength", 0, WithUnreadableLength(Head(200, kUntold)), BodyUse::Refuse, kUntold, false},
    {"TheRestOfUnreadableLength", 400, WithUnreadableLength(Head(206, kUntold, "bytes 400-999/1000")), BodyUse::Refuse,
     kUntold, false},
    // A resume in a later run names the file its bytes belong to.
    {"TheRestOfTheSameFile", 400, Head(206, 600, "bytes 400-999/1000"), BodyUse::Append, 1000, false, "\"etag\""},
    {"TheRestOfAChangedFile", 400, Head(206, 600, "bytes 400-999/1000", "audio/mpeg", "\"new\""), BodyUse::Refuse,
     kUntold, true, "\"etag\""},
    {"TheRestByItsDate", 400, Head(206, 600, "bytes 400-999/1000", "audio/mpeg", ""), BodyUse::Append, 1000, false,
     kDate},
    {"TheRestOfAFileOfAnotherDate", 400, Head(206, 600, "bytes 400-999/1000", "audio/mpeg", ""), BodyUse::Refuse,
     kUntold, true, "Thu, 18 Aug 2011 08:00:00 GMT"},
    {"TheRestWithoutAValidatorOfItsOwn", 400, net::StreamHead{206, 600, "audio/mpeg", "bytes 400-999/1000", "", "", ""},
     BodyUse::Append, 1000, false, "\"etag\""},
    {"WholeFileOfAChangedFile", 400, Head(200, 1000, "", "audio/mpeg", "\"new\""), BodyUse::FromStart, 1000, false,
     "\"etag\""},
    // Within a run an earlier answer told the file's length: a rest of another is of another file.
    {"TheRestOfAFileOfTheKeptLength", 400, Head(206, 600, "bytes 400-999/1000"), BodyUse::Append, 1000, false, "",
     1000},
    {"TheRestOfALongerFile", 400, Head(206, 1100, "bytes 400-1499/1500"), BodyUse::Refuse, kUntold, true, "", 1000},
    {"TheRestOfALongerFileOfTheSameValidator", 400, Head(206, 1100, "bytes 400-1499/1500"), BodyUse::Refuse, kUntold,
     true, "\"etag\"", 1000},
    // The end a 416 puts at the kept bytes outweighs an earlier length: a body ended short of it.
    {"RangeUnsatisfiedAfterALongerLength", 1000, Head(416, 0, "bytes */1000"), BodyUse::AlreadyWhole, 1000, false, "",
     2000},
    // More kept than the server's file, whatever page comes with the 416 and whatever the record
    // says: the kept bytes go, and the next attempt asks for the whole file.
    {"RangeUnsatisfiedBeforeTheKeptBytes", 1500, Head(416, 0, "bytes */1000"), BodyUse::Refuse, kUntold, true, "",
     kUntold, "the 1500 bytes kept are longer than the server's file of 1000 bytes"},
    {"RangeUnsatisfiedBeforeTheKeptBytesWithAnErrorPage", 1500, Head(416, 300, "bytes */1000", "text/html"),
     BodyUse::Refuse, kUntold, true, "\"etag\"", kUntold,
     "the 1500 bytes kept are longer than the server's file of 1000 bytes"},
    {"RangeUnsatisfiedBeforeTheKeptBytesOfTheKeptLength", 1001, Head(416, 0, "bytes */1000"), BodyUse::Refuse, kUntold,
     true, "\"etag\"", 1000, "the 1001 bytes kept are longer than the server's file of 1000 bytes"},
    {"RangeUnsatisfiedForAFileOfNoBytes", 1, Head(416, 0, "bytes */0"), BodyUse::Refuse, kUntold, true, "", kUntold,
     "the 1 bytes kept are longer than the server's file of 0 bytes"},
    {"WholeFileOfAnotherLength", 400, Head(200, 1500), BodyUse::FromStart, 1500, false, "", 1000},
};

class BodyDecisions : public testing::TestWithParam<DecisionCase> {};

TEST_P(BodyDecisions, FollowTheHead)
{
    const DecisionCase& c = GetParam();
    const download::BodyDecision decision = download::DecideBodyUse(c.offset, c.head, c.validator, c.keptTotal);
    EXPECT_EQ(decision.use, c.use);
    EXPECT_EQ(decision.total, c.total);
    EXPECT_EQ(decision.startOver, c.startOver);
    EXPECT_EQ(decision.reason.empty(), c.use != BodyUse::Refuse) << decision.reason;
    if (!c.reason.empty()) {
        EXPECT_EQ(decision.reason, c.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Download, BodyDecisions, testing::ValuesIn(kDecisions), CaseName());

TEST(ContentRange, ReadsFirstLastAndTotal)
{
    const auto range = download::ParseContentRange("bytes 100-199/200");
    // Stops the test here on an empty result, which the lines below would dereference.
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, 100u);
    EXPECT_EQ(range->last, 199u);
    EXPECT_EQ(range->total, 200u);
    for (const char* malformed : {"bytes */200", "bytes 200-100/300", "bytes 0-200/200", "items 0-1/2", "bytes 0-1/2 "})
        EXPECT_FALSE(download::ParseContentRange(malformed)) << malformed;
}

}  // namespace

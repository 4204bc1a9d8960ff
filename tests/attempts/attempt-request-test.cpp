// The telling of one attempt's request: measured only while someone is to hear of it, told with the
// attempt's number and why it did not count, the last request of the attempt and none when none
// ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attempts/AttemptRequest.h"
#include "platform/net/RequestRecord.h"

namespace {

// What the internet layer does when a request on this thread ends.
void RequestEnds(const std::string& address)
{
    net::RequestRecording* recording = net::RequestRecording::OfThisThread();
    ASSERT_NE(recording, nullptr);
    net::RequestRecord request;
    request.address = address;
    recording->Record(request);
}

TEST(AttemptRequest, WithoutAListenerNothingIsMeasured)
{
    const attempts::AttemptRequest request({}, 1, 26);
    EXPECT_EQ(net::RequestRecording::OfThisThread(), nullptr);
    request.Tell("unheard");
}

TEST(AttemptRequest, TellsTheAttemptsLastRequestWithWhyItDidNotCount)
{
    std::vector<net::AttemptRecord> told;
    {
        const attempts::AttemptRequest request([&told](const net::AttemptRecord& a) { told.push_back(a); }, 3, 26);
        RequestEnds("http://127.0.0.1/first");
        RequestEnds("http://127.0.0.1/second");
        request.Tell("no link on the page");
    }
    EXPECT_EQ(net::RequestRecording::OfThisThread(), nullptr) << "the recording goes with the attempt";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].attempt, 3);
    EXPECT_EQ(told[0].maxAttempts, 26);
    EXPECT_EQ(told[0].request.address, "http://127.0.0.1/second");
    EXPECT_EQ(told[0].notCounted, "no link on the page");
}

TEST(AttemptRequest, NoRequestEndedIsToldNothing)
{
    int told = 0;
    const attempts::AttemptRequest request([&told](const net::AttemptRecord&) { ++told; }, 1, 26);
    request.Tell({});
    EXPECT_EQ(told, 0) << "not even a session or a transfer could be set up";
}

}  // namespace

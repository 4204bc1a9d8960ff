#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <vector>

#include "standin/CatalogueFile.h"
#include "standin/StandinServer.h"
#include "tests/support/CaseName.h"
#include "tests/support/HttpExchange.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kLatency = 300ms;
constexpr int kAtOnce = 16;

// The ## in the song line becomes a two-digit number, so the ids run from Slatencysong00001 to
// Slatencysong00016 and the files from 01.mp3 to 16.mp3.
standin::Catalogue SixteenSongs()
{
    std::istringstream text("album Blatencyalbum0001 generate=16 Slow network\n"
                            "song Slatencysong000## normal http://file1.top100.cn/latency/##.mp3 Song ##\n");
    return standin::ParseCatalogue(text);
}

// The server as a network far away: every answer waits kLatency.
class LatencyTest : public testing::Test {
protected:
    // Declared before the server because members are built in this order and the server's
    // constructor takes the catalogue.
    const standin::Catalogue m_catalogue = SixteenSongs();
    const standin::StandinServer m_server{m_catalogue, 0, kLatency};
};

struct AnswerCase {
    const char* name;
    const char* target;
    int status;
};

class AnswerLatencyTest : public LatencyTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerLatencyTest, ArrivesNoSoonerThanTheLatency)
{
    const auto start = Clock::now();
    const HttpAnswer answer = HttpGet(m_server.Port(), GetParam().target);
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(answer.status, GetParam().status);
    EXPECT_GE(elapsed, kLatency);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AnswerLatencyTest,
    testing::Values(AnswerCase{"AlbumPage", "http://www.google.cn/music/album?id=Blatencyalbum0001", 200},
                    AnswerCase{"SongPage", "http://www.google.cn/music/top100/musicdownload?id=Slatencysong00001", 200},
                    AnswerCase{"SongFile", "http://file1.top100.cn/latency/16.mp3", 200},
                    AnswerCase{"UnknownAddress", "http://www.google.cn/music/nothing", 404},
                    AnswerCase{"Stats", "/__stats", 200}),
    CaseName());

// Served one after another they would take kAtOnce latencies; at once, about one.
TEST_F(LatencyTest, RequestsMadeAtOnceWaitTogether)
{
    const std::vector<std::string>& ids = m_catalogue.FindAlbum("Blatencyalbum0001")->songIds;
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(kAtOnce));
    const auto start = Clock::now();
    std::vector<std::future<HttpAnswer>> answers;
    for (const std::string& id : ids) {
        // The async policy forces a thread per request; a deferred call would run only inside
        // get(), one after another.
        answers.push_back(std::async(std::launch::async, [this, id] {
            return HttpGet(m_server.Port(), "http://www.google.cn/music/top100/musicdownload?id=" + id);
        }));
    }
    // get() blocks, so the clock below is read after the last answer.
    for (auto& answer : answers)
        EXPECT_EQ(answer.get().status, 200);
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, kLatency);
    // In turn the sixteen would need 16 * 300 = 4800 ms; the bound of 1200 ms leaves room for a
    // slow machine.
    EXPECT_LT(elapsed, 4 * kLatency);
}

}  // namespace

// A stop (net::StopEveryTransfer) while a song is saved: SaveSong ends with the internet layer's
// one form of a stop, net::Stopped, whether the stop comes inside the file's body, during a wait
// a server asked for, before another attempt or before the first; the .part keeps what reached
// the disk, and nothing gets the final name. The stop lasts as long as the process, so these cases
// have a program of their own; CTest runs each in a process of its own, and a case run after
// another in one process is held to what a save begun after the stop gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "download/SongSaver.h"
#include "platform/net/TransferStop.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/TempPath.h"

namespace {

namespace fs = std::filesystem;

// The first half of a 2000-byte MP3 file, then silence.
const std::string kHalf = "\xFF\xFB\x90\xC0" + std::string(996, 'm');
const std::string kHalfThenSilence =
    "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: 2000\r\n\r\n" + kHalf;
const std::string kBusy = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 30\r\nContent-Length: 4\r\n\r\nbusy";
const std::string kFailed = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\nfail";

enum class StopAt {
    BeforeTheSave,
    InsideTheBody,  // as the first bytes reach the disk
    DuringRetryAfter,  // as the wait the server asked for begins
    BeforeAnotherAttempt,  // as the policy is asked, before attempt 2, whether the song is given up
};

// Stops everything at its moment, and hears whether the song ended.
class StoppingObserver : public download::SaveObserver {
public:
    explicit StoppingObserver(StopAt stopAt) : m_stopAt(stopAt) {}

    void Received(std::uint64_t) override
    {
        if (m_stopAt == StopAt::InsideTheBody)
            net::StopEveryTransfer();
    }
    void Waiting(int, std::chrono::seconds) override
    {
        if (m_stopAt == StopAt::DuringRetryAfter)
            net::StopEveryTransfer();
    }
    void Ended(int, bool) override { m_ended = true; }

    StopAt m_stopAt;
    bool m_ended = false;
};

struct SavingStopCase {
    const char* name;
    CannedReply reply;
    StopAt stopAt;
    std::size_t requests;
    std::string partBytes;  // what the .part holds afterwards
};

const SavingStopCase kCases[] = {
    {"BeforeTheSave", {kHalfThenSilence, true}, StopAt::BeforeTheSave, 0, ""},
    {"InsideTheBody", {kHalfThenSilence, true}, StopAt::InsideTheBody, 1, kHalf},
    {"DuringRetryAfter", {kBusy}, StopAt::DuringRetryAfter, 1, ""},
    {"BeforeAnotherAttempt", {kFailed}, StopAt::BeforeAnotherAttempt, 1, ""},
};

class SavingStop : public testing::TestWithParam<SavingStopCase> {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("saving-stop-test", std::string("-") + GetParam().name);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    ClosedProxy m_proxies;
    fs::path m_folder;
};

TEST_P(SavingStop, EndsWithStoppedAndKeepsThePart)
{
    SavingStopCase c = GetParam();
    if (net::EveryTransferStopped()) {
        c.stopAt = StopAt::BeforeTheSave;
        c.requests = 0;
        c.partBytes.clear();
    }
    LoopbackServer server({c.reply});
    const fs::path song = m_folder / "01. a.mp3";
    download::SavePolicy policy;
    policy.attempts = 3;
    policy.givenUp = [&c] {
        if (c.stopAt == StopAt::BeforeAnotherAttempt)
            net::StopEveryTransfer();
        return false;
    };
    StoppingObserver observer(c.stopAt);
    if (c.stopAt == StopAt::BeforeTheSave)
        net::StopEveryTransfer();

    EXPECT_THROW(download::SaveSong({0, "http://" + server.Authority() + "/a.mp3", song, song}, policy, observer),
                 net::Stopped);
    EXPECT_TRUE(net::EveryTransferStopped());
    EXPECT_FALSE(observer.m_ended) << "a stopped song is neither saved nor failed";
    EXPECT_EQ(server.Requests().size(), c.requests);
    EXPECT_FALSE(fs::exists(song));
    EXPECT_EQ(FileBytes(song.string() + ".part"), c.partBytes);
}

INSTANTIATE_TEST_SUITE_P(Saving, SavingStop, testing::ValuesIn(kCases), CaseName());

}  // namespace

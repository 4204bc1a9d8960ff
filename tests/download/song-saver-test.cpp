// One song saved: what each answer leaves on the disk, what the next request asks for, and when the
// saving gives up. Answers whose form on the wire matters (how a body ends, a length that lies) come
// from a loopback server through the real internet layer; the saver's decisions on heads and bodies
// from a scripted stream carrier.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "download/NameUnusable.h"
#include "download/PartFile.h"
#include "download/ResumeRecord.h"
#include "download/SaveError.h"
#include "download/SongMark.h"
#include "download/SongSaver.h"
#include "platform/net/StreamTransfer.h"
#include "tests/download/SystemFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/ScriptedStreams.h"
#include "tests/support/TempPath.h"
#include "tests/support/ThisSystem.h"

namespace {

namespace fs = std::filesystem;

// An MP3 file: a frame header, then bytes a decoder skips.
const std::string kFile = "\xFF\xFB\x90\xC0" + std::string(1996, 'm');
const std::string kChangedFile = "\xFF\xFB\x90\xC0" + std::string(1996, 'n');
const std::string kLongerFile = "\xFF\xFB\x90\xC0" + std::string(2996, 'z');
const std::string kHalf = kFile.substr(0, 1000);

std::string Whole(const std::string& body, const std::string& etag = "\"v1\"")
{
    return "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nETag: " + etag +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string Rest(const std::string& body, std::size_t from, const std::string& etag)
{
    return "HTTP/1.1 206 Partial Content\r\nContent-Type: audio/mpeg\r\nETag: " + etag + "\r\nContent-Range: bytes " +
           std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" + std::to_string(body.size()) +
           "\r\nContent-Length: " + std::to_string(body.size() - from) + "\r\nConnection: close\r\n\r\n" +
           body.substr(from);
}

// The head of a whole file of `body`'s length, then only its first `sent` bytes: a connection cut
// short, or a length that lies.
std::string CutShort(const std::string& body, std::size_t sent, const std::string& etag = "\"v1\"")
{
    return Whole(body, etag).substr(0, Whole(body, etag).size() - body.size() + sent);
}

std::string Chunked(const std::string& body, bool lastChunk = true)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
           ChunkedBody(body, 700, lastChunk);
}

std::string ClosedWithoutLength(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nConnection: close\r\n\r\n" + body;
}

// What the .part holds when the song's saving starts: bytes, and the record kept with them.
struct Kept {
    std::string bytes;
    std::optional<std::string> record;
};

// `Answer` is what the server sends for one request: its bytes on the wire, or a scripted stream.
template <typename Answer>
struct SaverCaseOf {
    const char* name;
    std::vector<Answer> answers;  // one a request, the last again for any more
    std::optional<Kept> kept;
    std::uint64_t maxFileBytes;
    bool saved;
    std::string savedBytes;  // when saved
    std::string reasonStart;  // when not
    std::vector<std::string> ranges;  // the Range header of each request
    std::vector<std::string> ifRanges;  // the If-Range header of each request
    bool partLeft = false;  // a .part stays when not saved
};
using SaverCase = SaverCaseOf<std::string>;
using ScriptedSaverCase = SaverCaseOf<ScriptedStream>;

std::string Record(const std::string& validator)
{
    return *download::FormatResumeRecord({"{link}", validator});
}

const SaverCase kSaverCases[] = {
    {"WholeFile", {Whole(kFile)}, std::nullopt, 1 << 20, true, kFile, "", {""}, {""}},
    {"ChunkedBodyEndsWithItsLastChunk", {Chunked(kFile)}, std::nullopt, 1 << 20, true, kFile, "", {""}, {""}},
    {"BodyEndedByAClosedConnection", {ClosedWithoutLength(kFile)}, std::nullopt, 1 << 20, true, kFile, "", {""}, {""}},
    {"ChunkedBodyCutIsTriedAgain",
     {Chunked(kFile.substr(0, 1400), false), Whole(kFile)},
     std::nullopt,
     1 << 20,
     true,
     kFile,
     "",
     {"", "bytes=1400-"},
     {"", ""}},
    // A body of untold length cut short is resumed when the server then tells the total.
    {"ChunkedBodyCutResumesOnceTheTotalIsTold",
     {Chunked(kFile.substr(0, 1400), false), Rest(kFile, 1400, "\"v1\"")},
     std::nullopt,
     1 << 20,
     true,
     kFile,
     "",
     {"", "bytes=1400-"},
     {"", ""}},
    // A length that is no number says nothing of where the body ends: a cut body would pass.
    {"LengthThatIsNoNumberIsTriedAgain",
     {"HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: 2000x\r\nConnection: close\r\n\r\n" +
          kFile.substr(0, 1400),
      Whole(kFile)},
     std::nullopt,
     1 << 20,
     true,
     kFile,
     "",
     {"", ""},
     {"", ""}},
    {"LengthLongerThanTheBodyIsResumed",
     {CutShort(kFile, 1000), Rest(kFile, 1000, "\"v1\"")},
     std::nullopt,
     1 << 20,
     true,
     kFile,
     "",
     {"", "bytes=1000-"},
     {"", "\"v1\""}},
};

// The same answers as heads and bodies, for the saver's decisions on them; how they come off the
// wire is the stream's own test.
namespace scripted {

// The link the scripted streams answer; nothing is sent to it.
const std::string kLink = "http://127.0.0.1:9/a.mp3";

// A body in pieces as a connection hands them over.
std::vector<std::string> Pieces(const std::string& body)
{
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < body.size(); at += 700)
        pieces.push_back(body.substr(at, 700));
    return pieces;
}

ScriptedStream Whole(const std::string& body, const std::string& etag = "\"v1\"")
{
    return {.head = {.status = 200, .contentLength = body.size(), .contentType = "audio/mpeg", .etag = etag},
            .pieces = Pieces(body)};
}

ScriptedStream Rest(const std::string& body, std::size_t from, const std::string& etag)
{
    return {.head = {.status = 206,
                     .contentLength = body.size() - from,
                     .contentType = "audio/mpeg",
                     .contentRange = "bytes " + std::to_string(from) + "-" + std::to_string(body.size() - 1) + "/" +
                                     std::to_string(body.size()),
                     .etag = etag},
            .pieces = Pieces(body.substr(from))};
}

// The head of a whole file, then only its first `sent` bytes before the transfer fails.
ScriptedStream CutShort(const std::string& body, std::size_t sent, const std::string& etag = "\"v1\"")
{
    ScriptedStream cut = Whole(body.substr(0, sent), etag);
    cut.head.contentLength = body.size();
    cut.error = "Transferred a partial file";
    return cut;
}

// A body of untold length.
ScriptedStream Untold(const std::string& body)
{
    return {.head = {.status = 200, .contentType = "audio/mpeg"}, .pieces = Pieces(body)};
}

ScriptedStream Unavailable(const std::string& retryAfter)
{
    return {.head = {.status = 503, .contentLength = 4, .contentType = "text/html", .retryAfter = retryAfter},
            .pieces = {"busy"}};
}

}  // namespace scripted

const ScriptedSaverCase kScriptedSaverCases[] = {
    // A later run: the .part says which file its bytes are of.
    {"RecordedPartResumesWithIfRange",
     {scripted::Rest(kFile, 1000, "\"v1\"")},
     Kept{kHalf, Record("\"v1\"")},
     1 << 20,
     true,
     kFile,
     "",
     {"bytes=1000-"},
     {"\"v1\""}},
    {"ChangedFileComesWholeForIfRange",
     {scripted::Whole(kChangedFile, "\"v2\"")},
     Kept{kHalf, Record("\"v1\"")},
     1 << 20,
     true,
     kChangedFile,
     "",
     {"bytes=1000-"},
     {"\"v1\""}},
    {"ChangedFileSentAsARestIsStartedOver",
     {scripted::Rest(kChangedFile, 1000, "\"v2\""), scripted::Whole(kChangedFile, "\"v2\"")},
     Kept{kHalf, Record("\"v1\"")},
     1 << 20,
     true,
     kChangedFile,
     "",
     {"bytes=1000-", ""},
     {"\"v1\"", ""}},
    // What a crash leaves while a head is inserted in place: blocks in front of the server's file,
    // its record still with them. The server's 416 says the file ends before the kept bytes do.
    {"RecordedPartLongerThanTheFileStartsOver",
     {{.head = {.status = 416, .contentLength = 6, .contentType = "text/html", .contentRange = "bytes */2000"},
       .pieces = {"<html>"}},
      scripted::Whole(kFile)},
     Kept{std::string(4096, '\0') + kFile, Record("\"v1\"")},
     1 << 20,
     true,
     kFile,
     "",
     {"bytes=6096-", ""},
     {"\"v1\"", ""}},
    {"PartWithoutRecordStartsOver",
     {scripted::Whole(kFile)},
     Kept{kHalf, std::nullopt},
     1 << 20,
     true,
     kFile,
     "",
     {""},
     {""}},
    {"PartWithUnreadableRecordStartsOver",
     {scripted::Whole(kFile)},
     Kept{kHalf, "sorvane-resume 1\nlink {link}\n"},
     1 << 20,
     true,
     kFile,
     "",
     {""},
     {""}},
    {"PartOfAnotherAddressStartsOver",
     {scripted::Whole(kFile)},
     Kept{kHalf, *download::FormatResumeRecord({"http://elsewhere/a.mp3", "\"v1\""})},
     1 << 20,
     true,
     kFile,
     "",
     {""},
     {""}},
    // Refused before its first byte every time: no empty .part stays for it.
    {"PageEveryTimeLeavesNoPart",
     {{.head = {.status = 200, .contentLength = 6, .contentType = "text/html"}, .pieces = {"<html>"}}},
     std::nullopt,
     1 << 20,
     false,
     "",
     "the server sent a page (text/html), not the file",
     {"", "", ""},
     {"", "", ""}},
    // Sizes a server cannot abuse: refused at once, never tried again.
    {"AnnouncedPastTheLimit",
     {{.head = {.status = 200, .contentLength = 10000000000000, .contentType = "audio/mpeg"},
       .pieces = scripted::Pieces(kFile)}},
     std::nullopt,
     1 << 20,
     false,
     "",
     "the file is 10000000000000 bytes, more than the 1048576 allowed",
     {""},
     {""}},
    {"GrowsPastTheLimit",
     {scripted::Untold(kFile)},
     std::nullopt,
     1500,
     false,
     "",
     "the file grew past the 1500 bytes allowed",
     {""},
     {""}},
    {"AnnouncedPastTheLimitOnAResume",
     {scripted::Rest(std::string(5000, 'x').replace(0, 4, "\xFF\xFB\x90\xC0"), 1000, "\"v1\"")},
     Kept{kHalf, Record("\"v1\"")},
     3000,
     false,
     "",
     "the file is 5000 bytes",
     {"bytes=1000-"},
     {"\"v1\""}},
    // The piece claims to be the rest, but its length says otherwise: nothing kept can be trusted.
    {"RestWhoseLengthDoesNotFitStartsOver",
     {{.head = {.status = 206,
                .contentLength = 500,
                .contentType = "audio/mpeg",
                .contentRange = "bytes 1000-1999/2000",
                .etag = "\"v1\""},
       .pieces = {kFile.substr(1000, 500)}},
      scripted::Whole(kFile)},
     Kept{kHalf, Record("\"v1\"")},
     1 << 20,
     true,
     kFile,
     "",
     {"bytes=1000-", ""},
     {"\"v1\"", ""}},
    // Within one run the file changes on the server between two attempts.
    {"FileChangedBetweenAttemptsComesWhole",
     {scripted::CutShort(kFile, 1000), scripted::Whole(kChangedFile, "\"v2\"")},
     std::nullopt,
     1 << 20,
     true,
     kChangedFile,
     "",
     {"", "bytes=1000-"},
     {"", "\"v1\""}},
    {"FileChangedBetweenAttemptsSentAsARestIsStartedOver",
     {scripted::CutShort(kFile, 1000), scripted::Rest(kChangedFile, 1000, "\"v2\""),
      scripted::Whole(kChangedFile, "\"v2\"")},
     std::nullopt,
     1 << 20,
     true,
     kChangedFile,
     "",
     {"", "bytes=1000-", ""},
     {"", "\"v1\"", ""}},
    // No validator to tell the files apart: their lengths do.
    {"FileGrownBetweenAttemptsWithoutValidatorIsStartedOver",
     {scripted::CutShort(kFile, 1000, ""), scripted::Rest(kLongerFile, 1000, ""), scripted::Whole(kLongerFile, "")},
     std::nullopt,
     1 << 20,
     true,
     kLongerFile,
     "",
     {"", "bytes=1000-", ""},
     {"", "", ""}},
    {"LongerRetryAfterIsAnAttemptLikeAnyOther",
     {scripted::Unavailable("601"), scripted::Whole(kFile)},
     std::nullopt,
     1 << 20,
     true,
     kFile,
     "",
     {"", ""},
     {"", ""}},
};

// One connection for each answer, in order.
std::vector<CannedReply> Script(const std::vector<std::string>& answers)
{
    std::vector<CannedReply> script;
    for (const std::string& answer : answers)
        script.push_back({answer});
    return script;
}

class SongSaverTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("song-saver-test");
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    download::SaveResult Save(const LoopbackServer& server, const fs::path& path, const fs::path& portable = {})
    {
        return Save("http://" + server.Authority() + "/a.mp3", path, portable);
    }

    download::SaveResult Save(const std::string& link, const fs::path& path, const fs::path& portable = {})
    {
        m_link = link;
        download::SavePolicy policy;
        policy.attempts = 3;
        policy.maxFileBytes = m_maxFileBytes;
        policy.keepFree = m_keepFree;
        policy.force = m_force;
        policy.newHead = m_newHead;
        return download::SaveSong(
            {.place = 0, .link = m_link, .path = path, .portablePath = portable, .id = m_id}, policy, m_observer);
    }

    // Saves the song from `link` over what the case kept, and checks what the saving left.
    template <typename Answer>
    void SaveAndCheck(const SaverCaseOf<Answer>& c, const std::string& link)
    {
        const fs::path song = m_folder / "01. a.mp3";
        const fs::path part = song.string() + ".part";
        if (c.kept) {
            std::ofstream(part, std::ios::binary) << c.kept->bytes;
            if (c.kept->record) {
                std::string record = *c.kept->record;
                if (const auto at = record.find("{link}"); at != std::string::npos)
                    record.replace(at, 6, link);
                ASSERT_TRUE(SetUserAttribute(part, "user.sorvane.resume", record));
            }
        }
        m_maxFileBytes = c.maxFileBytes;

        const download::SaveResult result = Save(link, song);
        EXPECT_EQ(result.saved, c.saved) << result.reason;
        if (c.saved) {
            EXPECT_EQ(FileBytes(song), c.savedBytes);
            EXPECT_EQ(result.path, song);
            EXPECT_EQ(UserAttribute(song, "user.sorvane.resume"), std::nullopt) << "the record has no final name";
        } else {
            EXPECT_TRUE(result.reason.starts_with(c.reasonStart)) << result.reason;
            EXPECT_FALSE(fs::exists(song));
            EXPECT_EQ(fs::exists(part), c.partLeft);
        }
    }

    // Records the pauses a server asked for.
    class Observer : public download::SaveObserver {
    public:
        void Waiting(int, std::chrono::seconds wait) override { m_waits.push_back(wait); }
        std::vector<std::chrono::seconds> m_waits;
    };

    ClosedProxy m_closed;
    fs::path m_folder;
    std::string m_link;
    std::uint64_t m_maxFileBytes = 1 << 20;
    std::uint64_t m_keepFree = 0;
    bool m_force = false;
    std::string m_id = "Ssong00000000002";  // the song being saved
    std::function<download::HeadChange(const fs::path&, std::uint64_t)> m_newHead;
    Observer m_observer;
};

class SaverCases : public SongSaverTest, public testing::WithParamInterface<SaverCase> {};

TEST_P(SaverCases, LeaveWhatTheAnswersMake)
{
    const SaverCase& c = GetParam();
    LoopbackServer server(Script(c.answers));
    SaveAndCheck(c, "http://" + server.Authority() + "/a.mp3");
    std::vector<std::string> ranges;
    std::vector<std::string> ifRanges;
    for (const std::string& request : server.Requests()) {
        ranges.push_back(HeaderValue(request, "Range"));
        ifRanges.push_back(HeaderValue(request, "If-Range"));
    }
    EXPECT_EQ(ranges, c.ranges);
    EXPECT_EQ(ifRanges, c.ifRanges);
}

INSTANTIATE_TEST_SUITE_P(Download, SaverCases, testing::ValuesIn(kSaverCases), CaseName());

class ScriptedSaverCases : public SongSaverTest, public testing::WithParamInterface<ScriptedSaverCase> {};

TEST_P(ScriptedSaverCases, LeaveWhatTheAnswersMake)
{
    const ScriptedSaverCase& c = GetParam();
    ScriptedStreamCarrier carrier;
    carrier.Script(scripted::kLink, c.answers);
    const net::ScopedStreamCarrier scoped(carrier);
    SaveAndCheck(c, scripted::kLink);
    // As the request goes on the wire: a range, and a validator only with one.
    std::vector<std::string> ranges;
    std::vector<std::string> ifRanges;
    for (const net::StreamRequest& request : carrier.Requests()) {
        ranges.push_back(request.from > 0 ? "bytes=" + std::to_string(request.from) + "-" : "");
        ifRanges.push_back(request.from > 0 ? request.ifRange : "");
    }
    EXPECT_EQ(ranges, c.ranges);
    EXPECT_EQ(ifRanges, c.ifRanges);
}

INSTANTIATE_TEST_SUITE_P(Download, ScriptedSaverCases, testing::ValuesIn(kScriptedSaverCases), CaseName());

TEST_F(SongSaverTest, WaitsWhatRetryAfterAsksBeforeTheNextAttempt)
{
    ScriptedStreamCarrier carrier;
    carrier.Script(scripted::kLink, {scripted::Unavailable("1"), scripted::Whole(kFile)});
    const net::ScopedStreamCarrier scoped(carrier);
    const auto started = std::chrono::steady_clock::now();
    const download::SaveResult result = Save(scripted::kLink, m_folder / "01. a.mp3");
    EXPECT_TRUE(result.saved) << result.reason;
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(m_observer.m_waits, std::vector<std::chrono::seconds>{std::chrono::seconds(1)});
}

// Room on the disk is judged before the first byte: a file that cannot fit is not tried again,
// and its .part keeps what it held for a later run with more room.
TEST_F(SongSaverTest, FileLargerThanTheRoomLeftFailsAtOnce)
{
    ScriptedStreamCarrier carrier;
    carrier.Script(scripted::kLink, {scripted::Whole(kFile)});
    const net::ScopedStreamCarrier scoped(carrier);
    m_keepFree = 1ULL << 62;
    const download::SaveResult result = Save(scripted::kLink, m_folder / "01. a.mp3");
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.reason.starts_with("the file needs 2000 more bytes, but the disk has ")) << result.reason;
    EXPECT_EQ(carrier.Requests().size(), 1u);
    EXPECT_FALSE(fs::exists(m_folder / "01. a.mp3.part")) << "an empty .part was left";
}

// A file of untold length fits until the disk fills under it: that ends the run, naming the file,
// as a full disk does, and the .part keeps nothing past what the disk took.
TEST_F(SongSaverTest, DiskThatFillsWhileWritingEndsTheRun)
{
    LoopbackServer server({{Chunked(kFile)}});
    m_keepFree = 1ULL << 62;
    const fs::path song = m_folder / "01. a.mp3";
    try {
        Save(server, song);
        ADD_FAILURE() << "saved on a full disk";
    } catch (const download::SaveError& error) {
        EXPECT_EQ(error.Error(), ENOSPC);
        EXPECT_NE(std::string(error.what()).find(song.string() + ".part"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(song));
}

// A name the file system refuses, although it fits the usual limit elsewhere (here: too long for
// this one), is saved under the portable name instead of ending the job.
TEST_F(SongSaverTest, RefusedNameIsSavedUnderItsPortableForm)
{
    if (UnderWine())
        GTEST_SKIP() << kWineCallsLongNamesMissing;
    LoopbackServer server({{Whole(kFile)}});
    const fs::path refused = m_folder / (std::string(300, 'x') + ".mp3");
    const fs::path portable = m_folder / "01. x.mp3";
    const download::SaveResult result = Save(server, refused, portable);
    EXPECT_TRUE(result.saved) << result.reason;
    EXPECT_EQ(result.path, portable);
    EXPECT_EQ(FileBytes(portable), kFile);
}

// A name that stands for something other than a regular file of its own (a link, whatever it
// points at, a hard link, a folder, a FIFO) is that song's "not saved", with why, before any
// request: nothing is written through it, nothing it points at changes, and it is never counted
// as saved, with --force too.
struct OddNameCase {
    const char* name;
    const char* taken;  // "part", "final" or "portable": which name stands for it
    std::function<void(const fs::path& at, const fs::path& victim)> make;
    std::string reason;  // for the name "01. a.mp3" (its .part, its portable form "01. b.mp3")
    bool force = false;
};

const OddNameCase kOddNames[] = {
    {"PartIsALinkToAFile", "part", [](const fs::path& at, const fs::path& victim) { MakeSymlink(victim, at); },
     "01. a.mp3.part is a symbolic link, which is never followed"},
    {"PartIsALinkToNothing", "part",
     [](const fs::path& at, const fs::path& victim) { MakeSymlink(victim.string() + ".new", at); },
     "01. a.mp3.part is a symbolic link, which is never followed"},
    {"PartIsALinkToADevice", "part", [](const fs::path& at, const fs::path&) { MakeSymlink("/dev/null", at); },
     "01. a.mp3.part is a symbolic link, which is never followed"},
    {"PartIsAFolder", "part", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
     "01. a.mp3.part is a folder, not a file"},
    {"PartIsAHardLink", "part", [](const fs::path& at, const fs::path& victim) { fs::create_hard_link(victim, at); },
     "01. a.mp3.part has another name too (a hard link), which is never written through"},
    {"PartIsAFifo", "part",
     [](const fs::path& at, const fs::path&) {
         if (!MakeFifo(at))
             GTEST_SKIP() << "Windows has no FIFOs";
     },
     "01. a.mp3.part is not a regular file"},
    {"FinalIsALinkToAFile", "final", [](const fs::path& at, const fs::path& victim) { MakeSymlink(victim, at); },
     "01. a.mp3 is a symbolic link, which is never followed"},
    {"FinalIsALinkForced", "final", [](const fs::path& at, const fs::path& victim) { MakeSymlink(victim, at); },
     "01. a.mp3 is a symbolic link, which is never followed", true},
    {"FinalIsAFolder", "final", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
     "01. a.mp3 is a folder, not a file"},
    {"FinalIsAFolderForced", "final", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
     "01. a.mp3 is a folder, not a file", true},
    {"FinalIsAFifo", "final",
     [](const fs::path& at, const fs::path&) {
         if (!MakeFifo(at))
             GTEST_SKIP() << "Windows has no FIFOs";
     },
     "01. a.mp3 is not a regular file"},
    {"PortableIsALink", "portable", [](const fs::path& at, const fs::path& victim) { MakeSymlink(victim, at); },
     "01. b.mp3 is a symbolic link, which is never followed"},
};

class OddNames : public SongSaverTest, public testing::WithParamInterface<OddNameCase> {};

TEST_P(OddNames, AreNotSavedAndNeverFollowed)
{
    const OddNameCase& c = GetParam();
    LoopbackServer server({{Whole(kFile)}});
    const fs::path song = m_folder / "01. a.mp3";
    const fs::path portable = m_folder / "01. b.mp3";
    const fs::path victim = m_folder / "victim";
    std::ofstream(victim, std::ios::binary) << "precious";
    const std::string taken = c.taken;
    const fs::path at = taken == "part" ? fs::path(song.string() + ".part") : taken == "final" ? song : portable;
    c.make(at, victim);
    if (IsSkipped())
        return;
    m_force = c.force;
    const download::SaveResult result = Save(server, song, portable);
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.fetched);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(FileBytes(victim), "precious");
    EXPECT_FALSE(fs::exists(victim.string() + ".new"));
    // A hard link is the victim itself still; anything else is never made a file of its own.
    if (fs::symlink_status(at).type() == fs::file_type::regular) {
        EXPECT_TRUE(fs::equivalent(at, victim)) << "the odd name was replaced";
    }
    if (taken != "final") {
        EXPECT_FALSE(fs::exists(fs::symlink_status(song)));
    }
}

INSTANTIATE_TEST_SUITE_P(Download, OddNames, testing::ValuesIn(kOddNames), CaseName());

// A .part another saver holds is left to it: not saved, with why, and nothing asked for; once it
// is let go, the next run resumes it.
TEST_F(SongSaverTest, PartHeldElsewhereIsLeftToItsHolder)
{
    LoopbackServer server({{Rest(kFile, 1000, "\"v1\"")}});
    const fs::path song = m_folder / "01. a.mp3";
    {
        download::PartFile held(song);
        held.Append(kHalf);
        held.Remember(*download::FormatResumeRecord({"http://" + server.Authority() + "/a.mp3", "\"v1\""}));
        const download::SaveResult refused = Save(server, song);
        EXPECT_FALSE(refused.saved);
        EXPECT_EQ(refused.reason, download::SavedElsewhere());
        EXPECT_TRUE(server.Requests().empty());
    }
    const download::SaveResult resumed = Save(server, song);
    EXPECT_TRUE(resumed.saved) << resumed.reason;
    EXPECT_EQ(FileBytes(song), kFile);
}

// The hook before the final name sees the whole file, once it is checked, at the .part's name; the
// head it gives lands in front of the rest, or the file keeps its bytes with the note it gives.
struct HeadHookCase {
    const char* name;
    std::vector<std::string> answers;
    download::HeadChange change;
    std::string savedBytes;
    std::string note;
};

const HeadHookCase kHeadHooks[] = {
    {"HeadInFront", {Whole(kFile)}, {download::NewHead{"ID3tag", 0}, {}}, "ID3tag" + kFile, ""},
    {"HeadInPlaceOfTheFirstBytes",
     {Whole(kFile)},
     {download::NewHead{"ID3tag", 4}, {}},
     "ID3tag" + kFile.substr(4),
     ""},
    {"NoHeadKeepsTheBytesAndTheNote", {Whole(kFile)}, {std::nullopt, "not for tags"}, kFile, "not for tags"},
    // A cut answer is not whole: the hook sees only the file the second attempt completes.
    {"OnlyTheWholeFile",
     {Whole(kFile).substr(0, Whole(kFile).size() - 1000), Rest(kFile, 1000, "\"v1\"")},
     {download::NewHead{"ID3tag", 0}, {}},
     "ID3tag" + kFile,
     ""},
};

class HeadHookCases : public SongSaverTest, public testing::WithParamInterface<HeadHookCase> {};

TEST_P(HeadHookCases, GiveTheFinalNameItsHead)
{
    const HeadHookCase& c = GetParam();
    LoopbackServer server(Script(c.answers));
    const fs::path song = m_folder / "01. a.mp3";
    std::vector<std::string> seen;
    m_newHead = [&](const fs::path& whole, std::uint64_t) {
        EXPECT_EQ(whole, song.string() + ".part");
        seen.push_back(FileBytes(whole));
        return c.change;
    };
    const download::SaveResult result = Save(server, song);
    EXPECT_TRUE(result.saved) << result.reason;
    EXPECT_EQ(seen, std::vector<std::string>{kFile});
    EXPECT_EQ(FileBytes(song), c.savedBytes);
    EXPECT_EQ(result.note, c.note);
    EXPECT_FALSE(fs::exists(song.string() + ".part"));
}

INSTANTIATE_TEST_SUITE_P(Download, HeadHookCases, testing::ValuesIn(kHeadHooks), CaseName());

// A file already saved is not fetched and not given a head again; --force fetches it and does.
TEST_F(SongSaverTest, HeadOnlyForAFileFetched)
{
    LoopbackServer server({{Whole(kFile)}});
    const fs::path song = m_folder / "01. a.mp3";
    std::ofstream(song, std::ios::binary) << "ID3saved";
    int calls = 0;
    m_newHead = [&calls](const fs::path&, std::uint64_t) {
        ++calls;
        return download::HeadChange{download::NewHead{"ID3tag", 0}, {}};
    };
    EXPECT_TRUE(Save(server, song).saved);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(FileBytes(song), "ID3saved");
    m_force = true;
    EXPECT_TRUE(Save(server, song).saved);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FileBytes(song), "ID3tag" + kFile);
}

// A file under the song's name that its mark says is another song's (two songs of one name, each
// saved by a run of its own) is never taken for this song's, nor saved over, --force too; one
// marked as this song's, or one without a mark, is taken as it always was.
struct MarkedFinalCase {
    const char* name;
    const char* markedAs;  // nullptr: no mark
    bool force;
    bool saved;
};

const MarkedFinalCase kMarkedFinals[] = {
    {"AnotherSongs", "Ssong00000000001", false, false},
    {"AnotherSongsForced", "Ssong00000000001", true, false},
    {"ThisSongs", "Ssong00000000002", false, true},
    {"Unmarked", nullptr, false, true},
};

class MarkedFinals : public SongSaverTest, public testing::WithParamInterface<MarkedFinalCase> {};

TEST_P(MarkedFinals, AreTheSongsOnlyWhenTheMarkSaysSo)
{
    const MarkedFinalCase& c = GetParam();
    LoopbackServer server({{Whole(kFile)}});
    const fs::path song = m_folder / "a.mp3";
    std::ofstream(song, std::ios::binary) << "ID3other";
    if (c.markedAs) {
        download::MarkSongFile(song, c.markedAs, "a", "http://file.example/a.mp3");
        if (!download::ReadSongMark(song))
            GTEST_SKIP() << "the file system here keeps no marks";
    }
    m_force = c.force;
    const download::SaveResult result = Save(server, song);
    if (c.saved && !c.force) {
        EXPECT_TRUE(result.saved) << result.reason;
        EXPECT_TRUE(server.Requests().empty());
        EXPECT_EQ(FileBytes(song), "ID3other");
        return;
    }
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.reason, "the file under its name, " + song.string() + ", is another song's, as its mark says");
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(FileBytes(song), "ID3other");
    EXPECT_EQ(download::ReadSongMark(song)->id, c.markedAs);
}

INSTANTIATE_TEST_SUITE_P(Download, MarkedFinals, testing::ValuesIn(kMarkedFinals), CaseName());

}  // namespace

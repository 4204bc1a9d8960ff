// The stand-in's files whose bodies end otherwise than at their Content-Length (chunked, with the
// connection, never), that change after the first request, or that no disk could hold: what goes
// over the wire, read on a raw loopback socket, first and on later requests.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <charconv>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "standin/Html.h"
#include "standin/SongFile.h"
#include "tests/standin/FileServerTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/LoopbackSocket.h"

namespace {

using standin::SongFile;
using standintest::FileServerTest;
using standintest::GetRequest;
using namespace std::chrono_literals;

// How long a connection on which nothing arrives is taken to be held open.
constexpr std::chrono::milliseconds kQuiet = 500ms;

// How a connection ended, as the client saw it.
enum class ConnectionEnd {
    Closed,  // cleanly: the server's end of the stream
    Reset,  // with ECONNRESET
    Open,  // not at all: nothing more came for kQuiet
};

void PrintTo(ConnectionEnd end, std::ostream* out)
{
    constexpr const char* kNames[] = {"closed", "reset", "open"};
    *out << kNames[static_cast<int>(end)];
}

struct WireReceipt {
    std::string received;
    ConnectionEnd end = ConnectionEnd::Open;
};

// All that arrives on `socket` until the connection ends or goes quiet.
WireReceipt ReceiveUntilEnd(int socket)
{
    WireReceipt receipt;
    char buffer[65536];
    pollfd readable{socket, POLLIN, 0};
    while (::poll(&readable, 1, static_cast<int>(kQuiet.count())) > 0) {
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got > 0) {
            receipt.received.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno == ECONNRESET) {
            receipt.end = got == 0 ? ConnectionEnd::Closed : ConnectionEnd::Reset;
            return receipt;
        } else if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "recv");
        }
    }
    return receipt;
}

// A chunked body taken apart: the bytes its chunks carry, a chunk cut short included, and whether
// the last, empty chunk ended it.
struct Dechunked {
    std::string bytes;
    bool lastChunk = false;
};

Dechunked Dechunk(std::string_view body)
{
    Dechunked result;
    for (auto lineEnd = body.find("\r\n"); lineEnd != std::string_view::npos; lineEnd = body.find("\r\n")) {
        std::size_t size = 0;
        const auto [end, error] = std::from_chars(body.data(), body.data() + lineEnd, size, 16);
        if (error != std::errc() || end != body.data() + lineEnd)
            break;
        body.remove_prefix(lineEnd + 2);
        if (size == 0) {
            result.lastChunk = body == "\r\n";
            break;
        }
        result.bytes.append(body.substr(0, size));
        if (body.size() < size + 2 || body.substr(size, 2) != "\r\n")
            break;
        body.remove_prefix(size + 2);
    }
    return result;
}

constexpr std::string_view kChunked = "chunked";
// The files of these scenarios hold 400 KiB; requests ask for their tail, from byte 1000 on.
constexpr std::size_t kFileBytes = 400 * 1024;
constexpr const char* kFromByte1000 = "Range: bytes=1000-\r\n";
constexpr std::size_t kTailBytes = kFileBytes - 1000;
constexpr const char* kTailRange = "bytes 1000-409599/409600";
constexpr const char* kTailLength = "408600";

// A GET of a shipped song's file on a connection of its own, read to its end.
class FileBodyTest : public FileServerTest {
protected:
    WireReceipt Exchange(const std::string& songId, const std::string& headers) const
    {
        const FileDescriptor socket = ConnectLoopback(m_server.Port());
        if (!SendAll(socket.Get(), GetRequest(ShippedSong(songId).file, headers)))
            throw std::system_error(errno, std::generic_category(), "send");
        return ReceiveUntilEnd(socket.Get());
    }
};

// How a body ends on the wire.
enum class BodyEnd {
    Whole,  // all of it, then the connection closed cleanly; chunked, by its last chunk
    Closed,  // short, the connection closed cleanly; chunked, without its last chunk
    Reset,  // short, the connection reset
    Held,  // short, the connection open
};

ConnectionEnd ConnectionEndOf(BodyEnd end)
{
    switch (end) {
    case BodyEnd::Reset:
        return ConnectionEnd::Reset;
    case BodyEnd::Held:
        return ConnectionEnd::Open;
    default:
        return ConnectionEnd::Closed;
    }
}

// What one answer carries: its body is bytes of `version` of the file.
struct WireShape {
    int status;
    const char* contentLength;  // "" for none
    std::string_view transferEncoding;  // "" for none
    const char* contentRange;  // "" for none
    int version;
    std::size_t first;  // of the file's bytes sent
    std::size_t sent;
    BodyEnd end;
};

constexpr WireShape kChunkedTail{206, "", kChunked, kTailRange, 1, 1000, kTailBytes, BodyEnd::Whole};
constexpr WireShape kWholeUntilClosed{200, "", "", "", 1, 0, kFileBytes, BodyEnd::Whole};
constexpr WireShape kHalfTailOfVersionOneHeld{206, kTailLength, "", kTailRange, 1, 1000, kTailBytes / 2, BodyEnd::Held};
constexpr WireShape kTailOfVersionTwo{206, kTailLength, "", kTailRange, 2, 1000, kTailBytes, BodyEnd::Whole};

struct FileBodyCase {
    const char* name;
    const char* songId;
    bool entityTag;  // whether its answers carry one
    WireShape first;
    WireShape later;  // the second and third requests
};

class FileBodyScenarioTest : public FileBodyTest, public testing::WithParamInterface<FileBodyCase> {
protected:
    void ExpectShape(const WireReceipt& receipt, const WireShape& shape, const char* which) const
    {
        const SongFile file(ShippedSong(GetParam().songId), shape.version);
        const HttpAnswer answer = ParseHttpAnswer(receipt.received);
        EXPECT_EQ(answer.status, shape.status) << which;
        EXPECT_EQ(answer.Header("Content-Type"), "audio/mpeg") << which;
        EXPECT_EQ(answer.Header("Content-Length"), shape.contentLength) << which;
        EXPECT_EQ(answer.Header("Transfer-Encoding"), shape.transferEncoding) << which;
        EXPECT_EQ(answer.Header("Content-Range"), shape.contentRange) << which;
        EXPECT_EQ(answer.Header("ETag"), GetParam().entityTag ? file.ETag() : "") << which;
        EXPECT_EQ(answer.Header("Last-Modified"), file.LastModified()) << which;
        const bool chunked = shape.transferEncoding == kChunked;
        const Dechunked body = chunked ? Dechunk(answer.body) : Dechunked{answer.body};
        EXPECT_TRUE(body.bytes == file.Bytes(shape.first, shape.sent))
            << which << ": the body is not bytes " << shape.first << " to " << shape.first + shape.sent
            << " of version " << shape.version << " (" << body.bytes.size() << " bytes)";
        EXPECT_EQ(receipt.end, ConnectionEndOf(shape.end)) << which;
        if (chunked) {
            EXPECT_EQ(body.lastChunk, shape.end == BodyEnd::Whole) << which;
        }
    }
};

TEST_P(FileBodyScenarioTest, AnswersTheFirstRequestAndTheLaterOnesAsTheScenarioSays)
{
    ExpectShape(Exchange(GetParam().songId, kFromByte1000), GetParam().first, "first request");
    ExpectShape(Exchange(GetParam().songId, kFromByte1000), GetParam().later, "second request");
    ExpectShape(Exchange(GetParam().songId, kFromByte1000), GetParam().later, "third request");
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, FileBodyScenarioTest,
    testing::Values(FileBodyCase{"Chunked", "Sfilechunked00001", true, kChunkedTail, kChunkedTail},
                    FileBodyCase{"ChunkedCutOnce",
                                 "Sfilechunkedcut02",
                                 true,
                                 {206, "", kChunked, kTailRange, 1, 1000, kTailBytes / 2, BodyEnd::Closed},
                                 kChunkedTail},
                    FileBodyCase{"CloseDelimited", "Sfileclosedelim03", true, kWholeUntilClosed, kWholeUntilClosed},
                    FileBodyCase{"CloseResetOnce",
                                 "Sfileclosereset04",
                                 true,
                                 {200, "", "", "", 1, 0, kFileBytes / 2, BodyEnd::Reset},
                                 kWholeUntilClosed},
                    FileBodyCase{"Changes", "Sfilechanges00001", true, kHalfTailOfVersionOneHeld, kTailOfVersionTwo},
                    FileBodyCase{"ChangesNoEntityTag", "Schangesnoetag002", false, kHalfTailOfVersionOneHeld,
                                 kTailOfVersionTwo}),
    CaseName());

TEST_F(FileBodyTest, AFileThatEndsWithTheConnectionSaysItTakesNoRange)
{
    EXPECT_EQ(ParseHttpAnswer(Exchange("Sfileclosedelim03", kFromByte1000).received).Header("Accept-Ranges"), "none");
}

TEST_F(FileBodyTest, HeadOfAFileThatEndsWithTheConnectionSendsTheHeadAloneThenCloses)
{
    const FileDescriptor socket = ConnectLoopback(m_server.Port());
    ASSERT_TRUE(
        SendAll(socket.Get(), "HEAD " + ShippedSong("Sfileclosedelim03").file + " HTTP/1.1\r\nHost: x\r\n\r\n"));
    const WireReceipt receipt = ReceiveUntilEnd(socket.Get());
    const HttpAnswer answer = ParseHttpAnswer(receipt.received);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("Connection"), "close");
    EXPECT_EQ(answer.Header("ETag"), FileOf("Sfileclosedelim03").ETag());
    EXPECT_EQ(answer.body, "");
    EXPECT_EQ(receipt.end, ConnectionEnd::Closed);
}

// An If-Range that names one version of a file that has changed, after its first request.
struct IfRangeCase {
    const char* name;
    const char* songId;
    int version;  // of the validator
    bool entityTag;  // the validator is the entity tag; else the date
    int status;  // 200: all of version 2; 206: version 2 from byte 1000
};

class ChangedFileIfRangeTest : public FileBodyTest, public testing::WithParamInterface<IfRangeCase> {};

TEST_P(ChangedFileIfRangeTest, GetsAllOfVersionTwoUnlessItNamesVersionTwo)
{
    const IfRangeCase& c = GetParam();
    const WireReceipt first = Exchange(c.songId, "");
    ASSERT_EQ(first.end, ConnectionEnd::Open) << "the first request was not held";
    const SongFile named(ShippedSong(c.songId), c.version);
    const std::string validator = c.entityTag ? named.ETag() : named.LastModified();

    const HttpAnswer answer =
        ParseHttpAnswer(Exchange(c.songId, std::string(kFromByte1000) + "If-Range: " + validator + "\r\n").received);
    const SongFile current(ShippedSong(c.songId), 2);
    const std::size_t from = c.status == 206 ? 1000 : 0;
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.Header("Last-Modified"), standin::kChangedSongFileDate);
    EXPECT_EQ(answer.Header("Content-Length"), std::to_string(kFileBytes - from));
    EXPECT_TRUE(answer.body == current.Bytes(from, kFileBytes - from)) << answer.body.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Validators, ChangedFileIfRangeTest,
                         testing::Values(IfRangeCase{"VersionOneEntityTag", "Sfilechanges00001", 1, true, 200},
                                         IfRangeCase{"VersionOneDate", "Sfilechanges00001", 1, false, 200},
                                         IfRangeCase{"VersionTwoEntityTag", "Sfilechanges00001", 2, true, 206},
                                         IfRangeCase{"VersionTwoDate", "Sfilechanges00001", 2, false, 206},
                                         IfRangeCase{"NoEntityTagVersionOneDate", "Schangesnoetag002", 1, false, 200},
                                         IfRangeCase{"NoEntityTagVersionTwoDate", "Schangesnoetag002", 2, false, 206},
                                         // An entity tag its answers never carried names no version of it.
                                         IfRangeCase{"NoEntityTagVersionTwoEntityTag", "Schangesnoetag002", 2, true,
                                                     200}),
                         CaseName());

TEST_F(FileBodyTest, TheEndlessFileSendsFramesPastItsSizeInChunksWithoutEnd)
{
    constexpr std::size_t kFourMegabytes = 4 << 20;
    const standin::Song& song = ShippedSong("Sendlessfilebody2");
    const FileDescriptor socket = ConnectLoopback(m_server.Port());
    ASSERT_TRUE(SendAll(socket.Get(), GetRequest(song.file, kFromByte1000)));
    const PartialReceipt receipt = ReceiveUntilQuiet(socket.Get(), kQuiet, kFourMegabytes);
    const HttpAnswer answer = ParseHttpAnswer(receipt.received);

    EXPECT_TRUE(receipt.open);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("Content-Type"), "audio/mpeg");
    EXPECT_EQ(answer.Header("Content-Length"), "");
    EXPECT_EQ(answer.Header("Transfer-Encoding"), kChunked);
    EXPECT_EQ(answer.Header("Accept-Ranges"), "none");
    const Dechunked body = Dechunk(answer.body);
    EXPECT_FALSE(body.lastChunk);
    ASSERT_GT(body.bytes.size(), 1000 * song.fileSize);
    EXPECT_TRUE(body.bytes == SongFile(song.file, body.bytes.size()).Bytes(0, body.bytes.size()))
        << "the body is not the file's bytes, then on past its size";
}

// Requests for the file of 10 TB, of which the client reads a little and then closes.
struct HugeRangeCase {
    const char* name;
    const char* range;  // "" for no Range header
    int status;
    const char* contentLength;
    const char* contentRange;  // "" for none
    std::size_t first;  // of the bytes sent
};

class HugeFileTest : public FileBodyTest, public testing::WithParamInterface<HugeRangeCase> {};

TEST_P(HugeFileTest, AnnouncesItsLengthAndSendsTheFilesBytes)
{
    const HugeRangeCase& c = GetParam();
    const standin::Song& song = ShippedSong("Shugelengthfile02");
    const FileDescriptor socket = ConnectLoopback(m_server.Port());
    const std::string range = *c.range == '\0' ? "" : "Range: " + std::string(c.range) + "\r\n";
    ASSERT_TRUE(SendAll(socket.Get(), GetRequest(song.file, range)));
    const HttpAnswer answer = ParseHttpAnswer(ReceiveUntilQuiet(socket.Get(), kQuiet, 1 << 20).received);

    EXPECT_EQ(song.fileSize, 10'000'000'000'000u);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.Header("Content-Type"), "audio/mpeg");
    EXPECT_EQ(answer.Header("Content-Length"), c.contentLength);
    EXPECT_EQ(answer.Header("Content-Range"), c.contentRange);
    EXPECT_EQ(answer.Header("ETag"), SongFile(song).ETag());
    EXPECT_EQ(answer.Header("Accept-Ranges"), "bytes");
    ASSERT_FALSE(answer.body.empty());
    EXPECT_LE(answer.body.size(), std::stoull(c.contentLength));
    EXPECT_TRUE(answer.body == SongFile(song).Bytes(c.first, answer.body.size()))
        << "the body is not the file's bytes from " << c.first;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, HugeFileTest,
    testing::Values(HugeRangeCase{"NoRange", "", 200, "10000000000000", "", 0},
                    HugeRangeCase{"FromTheMiddle", "bytes=5000000000000-", 206, "5000000000000",
                                  "bytes 5000000000000-9999999999999/10000000000000", 5'000'000'000'000},
                    HugeRangeCase{"LastThousandBytes", "bytes=-1000", 206, "1000",
                                  "bytes 9999999999000-9999999999999/10000000000000", 9'999'999'999'000}),
    CaseName());

TEST_F(FileBodyTest, ARangeFromTheEndOfTheHugeFileIsNotSatisfiable)
{
    const HttpAnswer answer =
        ParseHttpAnswer(Exchange("Shugelengthfile02", "Range: bytes=10000000000000-\r\n").received);
    EXPECT_EQ(answer.status, 416);
    EXPECT_EQ(answer.Header("Content-Range"), "bytes */10000000000000");
    EXPECT_EQ(answer.body, standin::ErrorPage(416));
}

// A client that never stops reading must not keep the server from stopping.
TEST(EndlessFileTest, TheServerStopsWhileAClientHoldsTheEndlessFile)
{
    const standin::Catalogue catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    auto server = std::make_unique<standin::StandinServer>(catalogue, 0);
    const FileDescriptor socket = ConnectLoopback(server->Port());
    ASSERT_TRUE(SendAll(socket.Get(), GetRequest(catalogue.FindSong("Sendlessfilebody2")->file)));
    ASSERT_FALSE(ReceiveUntilQuiet(socket.Get(), kQuiet, 1 << 20).received.empty());
    // Stopped on a thread of its own, which is left behind should the server never stop.
    auto stopped = std::make_shared<std::promise<void>>();
    std::thread([server = server.release(), stopped] {
        delete server;
        stopped->set_value();
    }).detach();
    EXPECT_EQ(stopped->get_future().wait_for(30s), std::future_status::ready);
}

}  // namespace

// The stand-in as a file host: the bytes of a song's file, the Range header as it reads it, what
// goes over the wire for a range and for each file scenario, first and on later requests, and the
// sending rate.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "standin/AlbumPage.h"
#include "standin/ByteRange.h"
#include "standin/CatalogueFile.h"
#include "standin/FileAnswer.h"
#include "standin/Html.h"
#include "standin/SendingRate.h"
#include "standin/SongFile.h"
#include "standin/SongPage.h"
#include "standin/StandinServer.h"
#include "tests/standin/FileServerTest.h"
#include "tests/support/CaseName.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/LoopbackSocket.h"

namespace {

using standin::ByteRange;
using standin::kMp3FrameBytes;
using standin::SongFile;
using standintest::FileServerTest;
using namespace std::chrono_literals;

// The literal has no zero byte, so the string_view made from it covers all four header bytes.
constexpr std::string_view kFrameHeader = "\xFF\xFB\x90\xC0";
// This block directly follows the four header bytes, so a frame's main data begins 4 + 17 = 21
// bytes into the frame.
constexpr std::size_t kSideInformationBytes = 17;

TEST(SongFileTest, EveryFrameStartsWithAnMp3HeaderThenSilentSideInformation)
{
    // The extra 100 bytes leave a cut-off last frame. It is still longer than the 21 bytes checked
    // in each round, so the loop can test it like the ten whole ones.
    const SongFile file("http://file1.top100.cn/a.mp3", 10 * kMp3FrameBytes + 100);
    const std::string bytes = file.Bytes(0, file.Size());
    // This must stop the test: the loop runs over the bytes received, so an empty or short result
    // would check fewer frames, or none, and still pass.
    ASSERT_EQ(bytes.size(), file.Size());
    for (std::size_t frame = 0; frame < bytes.size(); frame += kMp3FrameBytes) {
        EXPECT_EQ(bytes.substr(frame, kFrameHeader.size()), kFrameHeader) << "frame at " << frame;
        EXPECT_EQ(bytes.substr(frame + kFrameHeader.size(), kSideInformationBytes),
                  std::string(kSideInformationBytes, '\0'))
            << "frame at " << frame;
    }
}

// One request for a piece of a 3000-byte file. expectedLength is what remains of length once the
// piece is cut off at the end of the file.
struct PieceCase {
    const char* name;
    std::size_t first;
    std::size_t length;
    std::size_t expectedLength;
};

class SongFilePieceTest : public testing::TestWithParam<PieceCase> {};

// Any piece has to equal the same stretch of the whole file, wherever it starts. Range answers
// rely on this, since a client may join pieces fetched separately.
TEST_P(SongFilePieceTest, IsTheSameBytesAsInTheWholeFile)
{
    const SongFile file("http://file1.top100.cn/a.mp3", 3000);
    const std::string whole = file.Bytes(0, file.Size());
    const std::string piece = file.Bytes(GetParam().first, GetParam().length);
    EXPECT_EQ(piece.size(), GetParam().expectedLength);
    // substr throws when its start lies beyond the end, so a start of 4000 is lowered to 3000,
    // where substr gives an empty string. A start of exactly 3000 needs no lowering.
    EXPECT_EQ(piece, whole.substr(std::min(GetParam().first, whole.size()), GetParam().expectedLength));
}

// InsideTheHeader takes bytes 2 to 6, two of the header and three of the side information.
// PastTheEnd asks for 100 bytes from 2990 and gets the 10 that are left. Starting at or beyond the
// end gives an empty piece, not an error.
INSTANTIATE_TEST_SUITE_P(Pieces, SongFilePieceTest,
                         testing::Values(PieceCase{"FirstByte", 0, 1, 1}, PieceCase{"InsideTheHeader", 2, 5, 5},
                                         PieceCase{"OddStartAcrossFrames", 829, 1000, 1000},
                                         PieceCase{"PastTheEnd", 2990, 100, 10}, PieceCase{"AtTheEnd", 3000, 5, 0},
                                         PieceCase{"BeyondTheEnd", 4000, 5, 0}),
                         CaseName());

// Of the first frame's 300 bytes of main data (what follows its header and side information), how
// many are the same in both files: about one in 256 by chance.
int SameMainDataBytes(const SongFile& one, const SongFile& other)
{
    // The header and side information are left out because they are the same in both files and
    // would count as matches. Both files need at least 4 + 17 + 300 = 321 bytes for the full
    // comparison.
    const std::string mine = one.Bytes(kFrameHeader.size() + kSideInformationBytes, 300);
    const std::string theirs = other.Bytes(kFrameHeader.size() + kSideInformationBytes, 300);
    int same = 0;
    for (std::size_t i = 0; i < mine.size(); ++i)
        same += mine[i] == theirs[i];
    return same;
}

// Two objects made from the same address and size must agree in bytes and tag, so the content
// depends on nothing kept in one object.
TEST(SongFileTest, TheAddressDecidesTheBytesAndTheEntityTag)
{
    const SongFile first("http://file1.top100.cn/a.mp3", 3000);
    const SongFile again("http://file1.top100.cn/a.mp3", 3000);
    const SongFile otherHost("http://file2.top100.cn/a.mp3", 3000);
    const SongFile longer("http://file1.top100.cn/a.mp3", 3001);

    EXPECT_EQ(first.Bytes(0, 3000), again.Bytes(0, 3000));
    EXPECT_EQ(first.ETag(), again.ETag());
    // Chance alone gives about 300 / 256, a little over one match, while equal contents give 300.
    // The limit of 30 is far from both, so a lucky match does not fail the test.
    EXPECT_LT(SameMainDataBytes(first, otherHost), 30);
    EXPECT_NE(first.ETag(), otherHost.ETag());
    // One more byte at the same address is enough for another tag, so the tag depends on the size
    // as well as on the address.
    EXPECT_NE(first.ETag(), longer.ETag());
    // HTTP writes an entity tag in double quotes, and a weak one begins with W/ before them. A
    // quote as the first character therefore also shows that the tag is a strong one, as If-Range
    // requires.
    EXPECT_TRUE(first.ETag().starts_with('"') && first.ETag().ends_with('"')) << first.ETag();
}

// Version two plays a file that was replaced at the same address: a client can tell from the tag
// and the date, but not from the size. Leaving out the version must mean version one.
TEST(SongFileTest, VersionTwoDiffersInBytesEntityTagAndDateButNotInSizeOrFrames)
{
    const SongFile first("http://file1.top100.cn/a.mp3", 3000);
    const SongFile versionOne("http://file1.top100.cn/a.mp3", 3000, 1);
    const SongFile versionTwo("http://file1.top100.cn/a.mp3", 3000, 2);

    EXPECT_EQ(versionOne.Bytes(0, 3000), first.Bytes(0, 3000));
    EXPECT_EQ(versionOne.ETag(), first.ETag());
    EXPECT_EQ(versionTwo.Size(), first.Size());
    EXPECT_LT(SameMainDataBytes(first, versionTwo), 30);
    // Looks at the second frame, to show that the new version still has its frames at the same
    // distance.
    EXPECT_EQ(versionTwo.Bytes(kMp3FrameBytes, kFrameHeader.size()), kFrameHeader);
    EXPECT_NE(versionTwo.ETag(), first.ETag());
    // STREQ and STRNE compare the text of the dates. The plain comparisons would compare the
    // addresses of the C strings.
    EXPECT_STREQ(first.LastModified(), standin::kSongFileDate);
    EXPECT_STREQ(versionTwo.LastModified(), standin::kChangedSongFileDate);
    EXPECT_STRNE(standin::kSongFileDate, standin::kChangedSongFileDate);
}

// SongFileBytes is a short way to the whole file, so it must match a SongFile built by hand from
// the song's address and size, both with the version left out and with version two.
TEST(SongFileTest, SongFileBytesIsTheSongsAddressAtItsSizeInTheVersionAsked)
{
    standin::Song song;
    song.file = "http://file3.top100.cn/x.mp3";
    song.fileSize = 5000;
    EXPECT_EQ(standin::SongFileBytes(song), SongFile("http://file3.top100.cn/x.mp3", 5000).Bytes(0, 5000));
    EXPECT_EQ(standin::SongFileBytes(song, 1), standin::SongFileBytes(song));
    EXPECT_EQ(standin::SongFileBytes(song, 2), SongFile("http://file3.top100.cn/x.mp3", 5000, 2).Bytes(0, 5000));
    EXPECT_NE(standin::SongFileBytes(song, 2), standin::SongFileBytes(song));
}

// The host's own tags: "ID3", the version, no flags, the synchsafe size of the frames and the
// padding that follow; the MP3 frames start right after, and the file keeps its size. An AAC file
// starts with ADTS headers and holds no MP3 frame header.
TEST(SongFileTest, ContentsOtherThanMp3KeepTheSize)
{
    const std::string address = "http://file1.top100.cn/owntags/a.mp3";
    for (const auto content : {standin::FileContent::Id3v23, standin::FileContent::Id3v24}) {
        const std::string bytes = SongFile(address, 3000, 1, content).Bytes(0, 3000);
        ASSERT_EQ(bytes.size(), 3000u);
        // Bytes 0 to 2 are the letters, byte 3 the major version, byte 4 the revision and byte 5
        // the flags. The last two are zero and are built by count, because a literal would end at
        // its first zero.
        EXPECT_EQ(bytes.substr(0, 6),
                  std::string("ID3") + (content == standin::FileContent::Id3v23 ? '\3' : '\4') + std::string(2, '\0'));
        // A synchsafe number keeps seven bits in each byte, highest first, with the top bit clear.
        // The bytes 0, 0, 2, 1 would give 2 * 128 + 1 = 257.
        std::size_t size = 0;
        for (int i = 6; i < 10; ++i) {
            EXPECT_LT(static_cast<unsigned char>(bytes[i]), 0x80);
            size = size << 7 | static_cast<unsigned char>(bytes[i]);
        }
        // The size does not count the tag's own ten-byte header, so the first MP3 frame is at 10 +
        // size.
        EXPECT_EQ(bytes.substr(10 + size, kFrameHeader.size()), kFrameHeader);
        EXPECT_NE(bytes.find(standin::kHostTitle), std::string::npos);
        // Comparing two truth values checks both directions: the album must be in the 2.4 tag and
        // must be absent from the 2.3 one.
        EXPECT_EQ(bytes.find(standin::kHostAlbum) != std::string::npos, content == standin::FileContent::Id3v24);
        // A piece must also match the whole file when a tag stands in front of the frames and
        // shifts them.
        EXPECT_EQ(SongFile(address, 3000, 1, content).Bytes(2000, 1000), bytes.substr(2000));
    }
    const std::string aac = SongFile(address, 3000, 1, standin::FileContent::Aac).Bytes(0, 3000);
    EXPECT_EQ(aac.substr(0, 2), "\xFF\xF1");
    // The second ADTS header is looked for at the distance of one MP3 frame, so the AAC file uses
    // the same frame length.
    EXPECT_EQ(aac.substr(kMp3FrameBytes, 2), "\xFF\xF1");
    EXPECT_EQ(aac.find(kFrameHeader.substr(0, 2)), std::string::npos);
}

// expected is the reading of header for a file of 1000 bytes, whose last byte is number 999.
struct RangeHeaderCase {
    const char* name;
    const char* header;
    ByteRange expected;
};

class RangeHeaderTest : public testing::TestWithParam<RangeHeaderCase> {};

TEST_P(RangeHeaderTest, ReadsOneRangeOfAThousandBytes)
{
    EXPECT_EQ(standin::ReadRangeHeader(GetParam().header, 1000), GetParam().expected);
}

// A default ByteRange means that the whole file is sent. It is the result both for no header and
// for a header that is ignored.
constexpr ByteRange kWhole{};
constexpr ByteRange kUnsatisfiable{ByteRange::Kind::Unsatisfiable};

// Both ends are included, as in the header itself: Part(100, 199) is 100 bytes.
constexpr ByteRange Part(std::size_t first, std::size_t last)
{
    return {ByteRange::Kind::Part, first, last};
}

// An end past the file is lowered to 999, and a suffix counts back from the end: 1000 - 100 = 900.
// A suffix longer than the file is still a Part, from 0 to 999. A start at 1000 or later, or a
// suffix of 0, cannot be satisfied. Lists, other units, reversed ends, signs, blanks and numbers
// too large to hold are ignored and give the whole file.
INSTANTIATE_TEST_SUITE_P(
    Headers, RangeHeaderTest,
    testing::Values(RangeHeaderCase{"None", "", kWhole}, RangeHeaderCase{"FromAByte", "bytes=100-", Part(100, 999)},
                    RangeHeaderCase{"Closed", "bytes=100-199", Part(100, 199)},
                    RangeHeaderCase{"EndPastTheFile", "bytes=900-5000", Part(900, 999)},
                    RangeHeaderCase{"LastByte", "bytes=999-", Part(999, 999)},
                    RangeHeaderCase{"Suffix", "bytes=-100", Part(900, 999)},
                    RangeHeaderCase{"SuffixLongerThanTheFile", "bytes=-5000", Part(0, 999)},
                    RangeHeaderCase{"StartAtTheEnd", "bytes=1000-", kUnsatisfiable},
                    RangeHeaderCase{"StartPastTheEnd", "bytes=5000-6000", kUnsatisfiable},
                    RangeHeaderCase{"EmptySuffix", "bytes=-0", kUnsatisfiable},
                    RangeHeaderCase{"EndBeforeStart", "bytes=200-100", kWhole},
                    RangeHeaderCase{"List", "bytes=0-1,5-9", kWhole}, RangeHeaderCase{"OtherUnit", "items=0-5", kWhole},
                    RangeHeaderCase{"Blank", "bytes= 0-5", kWhole}, RangeHeaderCase{"Letters", "bytes=abc-", kWhole},
                    RangeHeaderCase{"Sign", "bytes=+5-", kWhole}, RangeHeaderCase{"NoDash", "bytes=5", kWhole},
                    RangeHeaderCase{"NoNumber", "bytes=-", kWhole},
                    RangeHeaderCase{"TooLarge", "bytes=99999999999999999999999-", kWhole}),
    CaseName());

// The address, the song id and the size describe one entry of the catalogue and have to change
// together with it.
constexpr const char* kSmallFile = "http://file2.top100.cn/download-small/001.mp3";
constexpr const char* kSmallSong = "Sdownloadsmall001";
constexpr std::size_t kSmallSize = 200 * 1024;

// "ETAG" in an If-Range stands for the file's own entity tag.
struct RangeAnswerCase {
    const char* name;
    const char* range;  // "" for no Range header
    const char* ifRange;  // "" for no If-Range header
    int status;
    std::size_t first;  // of the bytes sent
    // Also the Content-Length expected, as these answers send exactly what they announce.
    std::size_t length;
};

class RangeAnswerTest : public FileServerTest, public testing::WithParamInterface<RangeAnswerCase> {};

// The song's SongFile supplies the expected tag and bytes. The headers that describe the file must
// be the same whether the answer is whole or partial.
TEST_P(RangeAnswerTest, SendsTheBytesOfTheRangeItNames)
{
    const RangeAnswerCase& c = GetParam();
    const SongFile file = FileOf(kSmallSong);
    std::string headers;
    if (*c.range != '\0')
        headers += "Range: " + std::string(c.range) + "\r\n";
    // The tag comes from the SongFile, so the table holds a placeholder that is replaced here. The
    // conversion to std::string makes this a comparison of text, not of pointers.
    if (*c.ifRange != '\0')
        headers += "If-Range: " + (std::string(c.ifRange) == "ETAG" ? file.ETag() : std::string(c.ifRange)) + "\r\n";

    const HttpAnswer answer = Get(kSmallFile, headers);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.Header("Content-Type"), "audio/mpeg");
    EXPECT_EQ(answer.Header("Content-Length"), std::to_string(c.length));
    EXPECT_EQ(answer.Header("Accept-Ranges"), "bytes");
    EXPECT_EQ(answer.Header("ETag"), file.ETag());
    EXPECT_EQ(answer.Header("Last-Modified"), standin::kSongFileDate);
    // The last byte is included, hence the - 1: 1000 bytes from 1000 on are "bytes
    // 1000-1999/204800".
    const std::string contentRange = "bytes " + std::to_string(c.first) + "-" + std::to_string(c.first + c.length - 1) +
                                     "/" + std::to_string(kSmallSize);
    // Only a 206 may name a range. A whole answer with status 200 must come without Content-Range,
    // even if the request had a Range header.
    EXPECT_EQ(answer.Header("Content-Range"), c.status == 206 ? contentRange : "");
    // EXPECT_EQ would print both sides on a failure, which here can be 200 KiB of binary data.
    EXPECT_TRUE(answer.body == file.Bytes(c.first, c.length)) << "the body is not the file's bytes";
}

// The If-Range rows show its rule: the range counts only while the tag or date is still the file's
// own. Otherwise the whole file comes with 200, so that a client does not join pieces of two
// versions.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeAnswerTest,
    testing::Values(
        RangeAnswerCase{"NoRange", "", "", 200, 0, kSmallSize},
        RangeAnswerCase{"FromAByte", "bytes=1000-", "", 206, 1000, kSmallSize - 1000},
        RangeAnswerCase{"Closed", "bytes=1000-1999", "", 206, 1000, 1000},
        RangeAnswerCase{"LastByte", "bytes=204799-", "", 206, kSmallSize - 1, 1},
        RangeAnswerCase{"Suffix", "bytes=-100", "", 206, kSmallSize - 100, 100},
        // httplib itself refuses these with 416 before any handler runs; a file host ignores them.
        RangeAnswerCase{"Malformed", "bytes=abc", "", 200, 0, kSmallSize},
        RangeAnswerCase{"EndBeforeStart", "bytes=5-2", "", 200, 0, kSmallSize},
        RangeAnswerCase{"ListWithABadRange", "bytes=0-1,5-2", "", 200, 0, kSmallSize},
        RangeAnswerCase{"List", "bytes=0-1,4-5", "", 200, 0, kSmallSize},
        RangeAnswerCase{"IfRangeOfTheEntityTag", "bytes=1000-", "ETAG", 206, 1000, kSmallSize - 1000},
        RangeAnswerCase{"IfRangeOfTheDate", "bytes=1000-", standin::kSongFileDate, 206, 1000, kSmallSize - 1000},
        RangeAnswerCase{"IfRangeOfAnotherEntityTag", "bytes=1000-", "\"another\"", 200, 0, kSmallSize},
        RangeAnswerCase{"IfRangeOfAnotherDate", "bytes=1000-", "Thu, 18 Aug 2011 08:00:00 GMT", 200, 0, kSmallSize}),
    CaseName());

// The bytes are numbered 0 to 204799, so 204800 is the first start with nothing to send. The 416
// gives the size after the asterisk, from which a client can correct its request.
TEST_F(FileServerTest, ARangeFromTheEndIsNotSatisfiable)
{
    const HttpAnswer answer = Get(kSmallFile, "Range: bytes=204800-\r\n");
    EXPECT_EQ(answer.status, 416);
    EXPECT_EQ(answer.Header("Content-Range"), "bytes */204800");
    EXPECT_EQ(answer.body, standin::ErrorPage(416));
}

// The same kind of header as in the ListWithABadRange row, but on a page: it must not turn the
// page into a 416 either.
TEST_F(FileServerTest, APageAskedWithARangeHttplibCannotReadIsThePage)
{
    const HttpAnswer answer = Get("/music/album?id=B65d782a644a84a7e", "Range: bytes=0-1,5-2\r\n");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, standin::AlbumPage(*m_catalogue.FindAlbum("B65d782a644a84a7e"), m_catalogue));
}

// Content-Length must give the size a GET would send although no body follows. Connection: close
// asks the server to end the connection after the answer.
TEST_F(FileServerTest, HeadAnnouncesTheWholeFileAndSendsNoBody)
{
    const std::string raw =
        ExchangeRaw(m_server.Port(), "HEAD " + std::string(kSmallFile) + " HTTP/1.1\r\nConnection: close\r\n\r\n");
    const HttpAnswer answer = ParseHttpAnswer(raw);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("Content-Length"), std::to_string(kSmallSize));
    EXPECT_EQ(answer.Header("ETag"), FileOf(kSmallSong).ETag());
    EXPECT_EQ(answer.body, "");
}

// What one answer for a file carries.
enum class Carries { FileBytes, VerificationPage, ErrorPage };

// sent and announced are separate because some scenarios announce more than they send. The empty
// contentRange expects an answer without that header.
struct FileAnswerShape {
    int status;
    const char* contentType;
    Carries carries;
    std::size_t first = 0;  // FileBytes: the first byte sent
    std::size_t sent = 0;  // FileBytes: how many bytes are sent
    std::size_t announced = 0;  // FileBytes: the Content-Length
    const char* contentRange = "";
};

constexpr const char* kAudio = "audio/mpeg";
constexpr const char* kHtml = "text/html; charset=utf-8";
// Every scenario's requests ask for the bytes from 1000 on, of files of 200 KiB.
constexpr const char* kRangeAsked = "Range: bytes=1000-\r\n";
// 204800 - 1000 = 203800 bytes.
constexpr std::size_t kRest = kSmallSize - 1000;
constexpr const char* kRestRange = "bytes 1000-204799/204800";
// The correct answer to kRangeAsked, which the "once" scenarios must give from the second request
// on.
constexpr FileAnswerShape kRestOfTheFile{206, kAudio, Carries::FileBytes, 1000, kRest, kRest, kRestRange};
// Status and content type look like a song here, so only the body shows that it is a page.
constexpr FileAnswerShape kVerificationAsAudio{200, kAudio, Carries::VerificationPage};
constexpr FileAnswerShape kVerificationAsHtml{200, kHtml, Carries::VerificationPage};

struct FileScenarioCase {
    const char* name;
    const char* songId;
    FileAnswerShape first;
    FileAnswerShape later;  // the second and third requests
};

class FileScenarioTest : public FileServerTest, public testing::WithParamInterface<FileScenarioCase> {
protected:
    // Compares one answer with its shape; which goes into the messages to tell the three requests
    // apart. Content-Length is checked only for file bytes, where it may differ from what is sent.
    // The expected pages are built from the song or from the status.
    void ExpectShape(const HttpAnswer& answer, const FileAnswerShape& shape, const char* which) const
    {
        const standin::Song& song = *m_catalogue.FindSong(GetParam().songId);
        EXPECT_EQ(answer.status, shape.status) << which;
        EXPECT_EQ(answer.Header("Content-Type"), shape.contentType) << which;
        EXPECT_EQ(answer.Header("Content-Range"), shape.contentRange) << which;
        switch (shape.carries) {
        case Carries::FileBytes:
            EXPECT_EQ(answer.Header("Content-Length"), std::to_string(shape.announced)) << which;
            EXPECT_TRUE(answer.body == SongFile(song).Bytes(shape.first, shape.sent))
                << which << ": the body is not the file's bytes " << shape.first << " to " << shape.first + shape.sent
                << " (" << answer.body.size() << " bytes)";
            break;
        case Carries::VerificationPage:
            EXPECT_EQ(answer.body, standin::VerificationPage(song)) << which;
            break;
        case Carries::ErrorPage:
            EXPECT_EQ(answer.body, standin::ErrorPage(shape.status)) << which;
            break;
        }
    }
};

TEST_P(FileScenarioTest, AnswersTheFirstRequestAndTheLaterOnesAsTheScenarioSays)
{
    const std::string address = m_catalogue.FindSong(GetParam().songId)->file;
    // The answer depends on how many requests the file has had, so nothing may fetch this address
    // before this line. The third request shows that the later answer stays and does not alternate
    // with the first.
    ExpectShape(Get(address, kRangeAsked), GetParam().first, "first request");
    ExpectShape(Get(address, kRangeAsked), GetParam().later, "second request");
    ExpectShape(Get(address, kRangeAsked), GetParam().later, "third request");
}

// CutOnce announces 203800 bytes and sends half, 101900. LyingLengthOnce sends all 203800 but
// announces 407600, while its Content-Range stays right. NoRange answers 200 from byte 0.
// WrongRange answers 206, yet its Content-Range admits that it starts at 0 and not at the 1000
// asked for. The "always" rows and NotFound never recover.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, FileScenarioTest,
    testing::Values(
        FileScenarioCase{"Normal", "Sfilenormalfile01", kRestOfTheFile, kRestOfTheFile},
        FileScenarioCase{"CutOnce",
                         "Sfilecutonce00002",
                         {206, kAudio, Carries::FileBytes, 1000, kRest / 2, kRest, kRestRange},
                         kRestOfTheFile},
        FileScenarioCase{"LyingLengthOnce",
                         "Sfilelyinglength4",
                         {206, kAudio, Carries::FileBytes, 1000, kRest, 2 * kRest, kRestRange},
                         kRestOfTheFile},
        FileScenarioCase{"VerifyAudioOnce", "Sfileverifyaudio5", kVerificationAsAudio, kRestOfTheFile},
        FileScenarioCase{"VerifyHtmlOnce", "Sfileverifyhtml06", kVerificationAsHtml, kRestOfTheFile},
        FileScenarioCase{"UnavailableOnce", "Sfile503once00007", {503, kHtml, Carries::ErrorPage}, kRestOfTheFile},
        FileScenarioCase{"RetryAfterOnce", "Sretryafter3sec02", {503, kHtml, Carries::ErrorPage}, kRestOfTheFile},
        FileScenarioCase{"NoRange",
                         "Sfilenorange00008",
                         {200, kAudio, Carries::FileBytes, 0, kSmallSize, kSmallSize},
                         {200, kAudio, Carries::FileBytes, 0, kSmallSize, kSmallSize}},
        FileScenarioCase{"WrongRange",
                         "Sfilewrongrange09",
                         {206, kAudio, Carries::FileBytes, 0, kSmallSize, kSmallSize, "bytes 0-204799/204800"},
                         {206, kAudio, Carries::FileBytes, 0, kSmallSize, kSmallSize, "bytes 0-204799/204800"}},
        FileScenarioCase{"VerifyAudioAlways", "Sfileverifyaudio2", kVerificationAsAudio, kVerificationAsAudio},
        FileScenarioCase{"VerifyHtmlAlways", "Sfileverifyhtml03", kVerificationAsHtml, kVerificationAsHtml},
        FileScenarioCase{
            "NotFound", "Sfilenotfound0004", {404, kHtml, Carries::ErrorPage}, {404, kHtml, Carries::ErrorPage}}),
    CaseName());

struct RetryAfterCase {
    const char* name;
    const char* songId;
    const char* seconds;
};

class RetryAfterTest : public FileServerTest, public testing::WithParamInterface<RetryAfterCase> {};

// The order matters: the first request gets the 503 with the header, the second gets the file,
// which must not carry it.
TEST_P(RetryAfterTest, TheUnavailableFileSaysWhenToTryAgainThenSaysNothingOfIt)
{
    const std::string& address = ShippedSong(GetParam().songId).file;
    EXPECT_EQ(Get(address).Header("Retry-After"), GetParam().seconds);
    EXPECT_EQ(Get(address).Header("Retry-After"), "");
}

INSTANTIATE_TEST_SUITE_P(Files, RetryAfterTest,
                         testing::Values(RetryAfterCase{"OneSecond", "Sfile503once00007", "1"},
                                         RetryAfterCase{"ThreeSeconds", "Sretryafter3sec02", "3"}),
                         CaseName());

TEST_F(FileServerTest, TheFileThatIgnoresRangesSaysSo)
{
    // The request does ask for a range, so the header is seen on an answer that has just ignored
    // one.
    EXPECT_EQ(Get(m_catalogue.FindSong("Sfilenorange00008")->file, kRangeAsked).Header("Accept-Ranges"), "none");
}

TEST_F(FileServerTest, TheStalledFileSendsHalfThenNothingWithTheConnectionOpenAndWholeLater)
{
    const standin::Song& song = *m_catalogue.FindSong("Sfilestallonce003");
    // Uses a socket of its own because the answer never completes: the test has to stop reading
    // after a silence, not at the end of the body.
    const FileDescriptor socket = ConnectLoopback(m_server.Port());
    ASSERT_TRUE(SendAll(socket.Get(), "GET " + song.file + " HTTP/1.1\r\nHost: x\r\n\r\n"));
    // The limit is twice the file size, so reading ends because of the 500 ms of silence and not
    // because the limit was reached.
    const PartialReceipt receipt = ReceiveUntilQuiet(socket.Get(), 500ms, 2 * kSmallSize);
    const HttpAnswer answer = ParseHttpAnswer(receipt.received);

    EXPECT_TRUE(receipt.open);
    EXPECT_EQ(answer.Header("Content-Length"), std::to_string(kSmallSize));
    // Half the file is 102400 bytes, while the Content-Length above promises 204800.
    EXPECT_TRUE(answer.body == SongFile(song).Bytes(0, kSmallSize / 2)) << answer.body.size() << " bytes";
    // The first socket is still in scope, so the server has to answer this request while it holds
    // the stalled connection.
    EXPECT_TRUE(Get(song.file).body == standin::SongFileBytes(song)) << "the second request is not whole";
}

// Tests only a lower bound. A busy machine can make sending slower, but nothing may make it faster
// than the rate allows.
TEST(SendingRateTest, TakesAtLeastTheBytesOverTheRateLessTheBurst)
{
    constexpr int kBytesPerSecond = 400'000;
    const standin::StandinServer server(standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE), 0, 0ms, 0ms,
                                        kBytesPerSecond);
    // Taken once the server exists, so its start is not counted. The steady clock is not moved by
    // changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    const std::string raw =
        ExchangeRaw(server.Port(), "GET " + std::string(kSmallFile) + " HTTP/1.1\r\nConnection: close\r\n\r\n");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(ParseHttpAnswer(raw).body.size(), kSmallSize);
    // The head counts too, so the whole raw answer is used. The body alone gives (204800 - 20000)
    // / 400000, about 0.46 seconds.
    const double atLeast = static_cast<double>(raw.size() - standin::BurstBytes(kBytesPerSecond)) / kBytesPerSecond;
    EXPECT_GE(took.count(), atLeast);
}

// 400000 / 20 is 20000. For rates of 10 and 1 the integer division would give 0, which is raised
// to one byte.
TEST(SendingRateTest, TheBurstIsATwentiethOfTheRateAndAtLeastAByte)
{
    EXPECT_EQ(standin::BurstBytes(400'000), 20'000u);
    EXPECT_EQ(standin::BurstBytes(10), 1u);
    EXPECT_EQ(standin::BurstBytes(1), 1u);
}

}  // namespace

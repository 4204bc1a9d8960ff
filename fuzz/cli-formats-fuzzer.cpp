// sorvane-cli's writers on a walked job with any names, links and title. json: the document parses
// back to the same title (null when none), numbers, names and links (as UTF-8; a lone surrogate as
// U+FFFD) and failed numbers.
// links and aria2: one entry for each song with a link, each link a single line that aria2 reads
// as an address (not blank-led, which would make it an option, nor "#"-led, a comment); aria2
// follows it with one "  out=" line whose file name is the song's number and at most 255 bytes of
// valid UTF-8 without "/", "\" or control characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/JsonFormat.h"
#include "cli/TextFormats.h"
#include "extract/Report.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzedJob.h"
#include "fuzz/TextChecks.h"
#include "text/Utf8.h"

using namespace cli;

namespace {

constexpr std::size_t kMaxFileNameBytes = 255;

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        FUZZ_REQUIRE(end != std::string_view::npos);  // every line ends in "\n"
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool HasControlByte(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

// Copies: the job's shelf makes each entry as it is read.
std::vector<SongEntry> SongsWithLinks(const AlbumJob& job)
{
    std::vector<SongEntry> songs;
    for (const SongEntry& song : job.songs) {
        if (!song.strLink.empty())
            songs.push_back(song);
    }
    return songs;
}

void CheckLinkLine(std::string_view line)
{
    FUZZ_REQUIRE(!line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '#');
    FUZZ_REQUIRE(!HasControlByte(line));
    FUZZ_REQUIRE(fuzz::IsValidUtf8(line));
}

void CheckFileName(std::string_view line, const SongEntry& song)
{
    constexpr std::string_view kOption = "  out=";
    FUZZ_REQUIRE(line.starts_with(kOption));
    const std::string_view name = line.substr(kOption.size());
    FUZZ_REQUIRE(name.size() <= kMaxFileNameBytes);
    FUZZ_REQUIRE(fuzz::IsValidUtf8(name));
    FUZZ_REQUIRE(name.find_first_of("/\\") == std::string_view::npos && !HasControlByte(name));
    // The song's number, with zeros in front, then ". ".
    const std::string number = std::to_string(song.nPlace + 1) + ". ";
    const auto numberAt = name.find(number);
    FUZZ_REQUIRE(numberAt != std::string_view::npos && name.find_first_not_of('0') == numberAt);
}

void CheckJson(const std::u16string& address, const AlbumResult& result)
{
    const auto document = nlohmann::json::parse(FormatJson(address, result).out, nullptr, false);
    FUZZ_REQUIRE(!document.is_discarded());
    FUZZ_REQUIRE(document["address"] == text::ToUtf8(address));
    FUZZ_REQUIRE(result.title ? document["title"] == text::ToUtf8(*result.title) : document["title"].is_null());
    FUZZ_REQUIRE(document["songCount"] == result.job.nSongCount);
    FUZZ_REQUIRE(document["message"].is_null());
    const auto& songs = document["songs"];
    FUZZ_REQUIRE(songs.size() == result.job.songs.size());
    for (std::size_t i = 0; i < songs.size(); ++i) {
        const SongEntry& song = result.job.songs[i];
        FUZZ_REQUIRE(songs[i]["number"] == song.nPlace + 1);
        FUZZ_REQUIRE(songs[i]["name"] == text::ToUtf8(song.strName));
        FUZZ_REQUIRE(songs[i]["link"] == text::ToUtf8(song.strLink));
    }
    const auto& failed = document["failed"];
    FUZZ_REQUIRE(failed.size() == result.job.failed.size());
    for (std::size_t i = 0; i < failed.size(); ++i)
        FUZZ_REQUIRE(failed[i] == result.job.failed[i] + 1);
    FUZZ_REQUIRE(document.contains("archived") == !result.job.skipped.empty());
    FUZZ_REQUIRE(document.value("archived", nlohmann::json::array()).size() == result.job.skipped.size());
    for (std::size_t i = 0; i < result.job.skipped.size(); ++i)
        FUZZ_REQUIRE(document["archived"][i] == result.job.skipped[i] + 1);
}

void CheckLinks(const AlbumResult& result)
{
    const auto songs = SongsWithLinks(result.job);
    const std::string out = FormatLinks(result).out;
    const auto lines = Lines(out);
    FUZZ_REQUIRE(lines.size() == songs.size());
    for (const std::string_view line : lines)
        CheckLinkLine(line);
}

void CheckAria2(const AlbumResult& result)
{
    const auto songs = SongsWithLinks(result.job);
    const std::string out = FormatAria2(result).out;
    const auto lines = Lines(out);
    FUZZ_REQUIRE(lines.size() == 2 * songs.size());
    for (std::size_t i = 0; i < songs.size(); ++i) {
        CheckLinkLine(lines[2 * i]);
        CheckFileName(lines[2 * i + 1], songs[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::u16string address = fuzz::ConsumeText(input, 100);
    AlbumResult result;
    result.outcome = AlbumOutcome::Walked;
    result.job = fuzz::ConsumeWalkedJob(input);
    result.text = BuildReport(result.job);
    if (input.ConsumeBool())
        result.title = fuzz::ConsumeText(input, 100);
    CheckJson(address, result);
    CheckLinks(result);
    CheckAria2(result);
    return 0;
}

// The tag planning for a file that starts with whatever a host sends as its ID3v2 tag, MP3 frames
// after it: the new tag takes the place of exactly the bytes the old one's header says it has
// (counted here by hand), never of audio after it nor of part of the old tag, and is itself a
// whole tag without a footer. The frame walk the plan trusts never counts past the tag.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "tags/Id3Layout.h"
#include "tags/SongTags.h"

namespace {

constexpr std::uint64_t kBlockBytes = 4096;

// Three silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, 417 bytes each), for TagLib to find
// audio after the tag.
std::string Audio()
{
    std::string frame = std::string("\xFF\xFB\x90\xC0", 4);
    frame.resize(417, '\0');
    return frame + frame + frame;
}

// The bytes the tag at the start of `file` has, as its header tells: 10, the synchsafe size and
// 10 more for an ID3v2.4 footer; 0 when it starts with no header.
std::uint64_t OwnTagBytes(std::string_view file)
{
    if (file.size() < 10 || !file.starts_with("ID3"))
        return 0;
    std::uint64_t size = 0;
    for (std::size_t i = 6; i < 10; ++i)
        size = size << 7 | (static_cast<unsigned char>(file[i]) & 0x7F);
    const bool footer = file[3] == '\4' && (static_cast<unsigned char>(file[5]) & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

void CheckFrameWalk(std::string_view tag)
{
    const auto frames = tags::CountId3Frames(tag);
    const auto header = tags::ReadId3Header(tag);
    if (!frames)
        return;
    FUZZ_REQUIRE(header && header->tagBytes <= tag.size());
    // Each frame has a header of 6 bytes (ID3v2.2) or 10.
    FUZZ_REQUIRE(*frames * (header->version == 2 ? 6 : 10) <= header->bodyBytes);
}

void CheckPlan(const std::string& file)
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tag-plan-fuzzer-" + std::to_string(::getpid()) + ".mp3");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
    const tags::TagPlan plan = tags::PlanTags(path, {u"晨光", 3, 11, u"城市的回声"}, kBlockBytes);
    std::filesystem::remove(path);
    if (!plan.tag)
        return;
    const tags::NewTag& tag = *plan.tag;
    const std::uint64_t own = OwnTagBytes(file);
    FUZZ_REQUIRE(tag.replaced == own);
    FUZZ_REQUIRE(tag.replaced <= file.size());
    const auto header = tags::ReadId3Header(tag.bytes);
    FUZZ_REQUIRE(header && !header->HasFooter() && header->tagBytes == tag.bytes.size());
    // Padded to the old tag's size at least, growing the file by whole blocks.
    FUZZ_REQUIRE(tag.bytes.size() >= tag.replaced && (tag.bytes.size() - tag.replaced) % kBlockBytes == 0);
    FUZZ_REQUIRE(tags::CountId3Frames(tag.bytes) >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckFrameWalk(input);
    CheckPlan(std::string(input) + Audio());
    return 0;
}

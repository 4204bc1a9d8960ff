#include "tags/Id3Layout.h"

#include <string>

namespace tags {
namespace {

unsigned Byte(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

// `count` bytes from `at`, most significant first, of `bits` bits each; none when a byte does not
// fit in them.
std::optional<std::uint64_t> BigEndian(std::string_view bytes, std::size_t at, std::size_t count, unsigned bits)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned byte = Byte(bytes, at + i);
        if (byte >> bits != 0)
            return std::nullopt;
        value = value << bits | byte;
    }
    return value;
}

// An unsynchronised body as written before: each 0xFF 0x00 back to 0xFF.
std::string Resynchronised(std::string_view body)
{
    std::string bytes;
    bytes.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        bytes.push_back(body[i]);
        if (Byte(body, i) == 0xFF && i + 1 < body.size() && body[i + 1] == '\0')
            ++i;
    }
    return bytes;
}

// Where the frames start: after the extended header, whose size ID3v2.3 gives without its own four
// bytes and ID3v2.4 as a synchsafe count of all of it.
std::optional<std::size_t> FramesStart(const Id3Header& header, std::string_view body)
{
    if (!header.HasExtendedHeader())
        return 0;
    if (header.version == 2 || body.size() < 4)
        return std::nullopt;  // in ID3v2.2 the flag says the tag is compressed, which no reader undoes
    const auto size = header.version == 3 ? BigEndian(body, 0, 4, 8) : BigEndian(body, 0, 4, 7);
    if (!size || *size + (header.version == 3 ? 4 : 0) > body.size())
        return std::nullopt;
    return static_cast<std::size_t>(*size) + (header.version == 3 ? 4 : 0);
}

}  // namespace

std::optional<Id3Header> ReadId3Header(std::string_view bytes)
{
    if (bytes.size() < kId3HeaderBytes || !bytes.starts_with("ID3"))
        return std::nullopt;
    Id3Header header{.version = Byte(bytes, 3), .flags = static_cast<unsigned char>(bytes[5])};
    const auto body = BigEndian(bytes, 6, 4, 7);
    if (header.version < 2 || header.version > 4 || Byte(bytes, 4) == 0xFF || !body)
        return std::nullopt;
    header.bodyBytes = *body;
    header.tagBytes = kId3HeaderBytes + *body + (header.HasFooter() ? kId3HeaderBytes : 0);
    return header;
}

std::optional<std::size_t> CountId3Frames(std::string_view tag)
{
    const auto header = ReadId3Header(tag);
    if (!header || header->tagBytes > tag.size())
        return std::nullopt;
    std::string_view body = tag.substr(kId3HeaderBytes, header->bodyBytes);
    // ID3v2.4 unsynchronises each frame apart, their headers' sizes counting the bytes as stored.
    std::string resynchronised;
    if (header->Unsynchronised() && header->version < 4) {
        resynchronised = Resynchronised(body);
        body = resynchronised;
    }
    const auto start = FramesStart(*header, body);
    if (!start)
        return std::nullopt;
    const std::size_t frameHeaderBytes = header->version == 2 ? 6 : 10;
    std::size_t at = *start;
    std::size_t frames = 0;
    while (at + frameHeaderBytes <= body.size() && body[at] != '\0') {
        const auto size = header->version == 2   ? BigEndian(body, at + 3, 3, 8)
                          : header->version == 3 ? BigEndian(body, at + 4, 4, 8)
                                                 : BigEndian(body, at + 4, 4, 7);
        if (!size || *size > body.size() - at - frameHeaderBytes)
            return std::nullopt;
        at += frameHeaderBytes + static_cast<std::size_t>(*size);
        ++frames;
    }
    // The padding: zeros to the end.
    if (body.substr(at).find_first_not_of('\0') != std::string_view::npos)
        return std::nullopt;
    return frames;
}

}  // namespace tags

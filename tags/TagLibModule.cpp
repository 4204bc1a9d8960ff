// The module that reads and renders ID3v2 tags with TagLib (tags/TagsModule.h). TagLib never
// writes to the file here: the tag goes back as bytes.
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tiostream.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "tags/Id3Layout.h"
#include "tags/TagsModule.h"

namespace {

using tags::ModuleAnswer;
using tags::ModuleRequest;

// Adds a text frame `id` holding `text` in `encoding`, unless the tag has one already (the file's
// own may be better than ours) or there is no text.
bool AddMissing(TagLib::ID3v2::Tag& tag, const char* id, const std::string& text, TagLib::String::Type encoding)
{
    if (text.empty() || !tag.frameList(id).isEmpty())
        return false;
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(id, encoding);
    frame->setText(TagLib::String(text, TagLib::String::UTF8));
    tag.addFrame(frame.release());  // the tag owns its frames
    return true;
}

// The file for TagLib to read, opened as the C++ library opens a path, which on Windows is by its
// wide name and sharing the file with the writer that holds it: TagLib's own FileStream asks
// Windows for a file no one else writes, which the .part's open descriptor would refuse.
class ReadStream : public TagLib::IOStream {
public:
    explicit ReadStream(std::filesystem::path path) : m_path(std::move(path)), m_file(m_path, std::ios::binary) {}

    TagLib::FileName name() const override { return m_path.c_str(); }
    TagLib::ByteVector readBlock(unsigned long length) override
    {
        TagLib::ByteVector bytes(static_cast<unsigned int>(length), 0);
        m_file.read(bytes.data(), static_cast<std::streamsize>(length));
        bytes.resize(static_cast<unsigned int>(m_file.gcount()));
        m_file.clear();  // a read past the end leaves the stream at the end, as a file's does
        return bytes;
    }
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return m_file.is_open(); }
    void seek(long offset, Position from) override
    {
        m_file.clear();
        m_file.seekg(offset, from == Beginning ? std::ios::beg : from == Current ? std::ios::cur : std::ios::end);
    }
    long tell() const override { return static_cast<long>(m_file.tellg()); }
    long length() override
    {
        const std::streampos at = m_file.tellg();
        m_file.seekg(0, std::ios::end);
        const std::streampos end = m_file.tellg();
        m_file.seekg(at);
        return static_cast<long>(end);
    }
    void truncate(long) override {}

private:
    std::filesystem::path m_path;
    mutable std::ifstream m_file;  // tellg() is not const
};

std::string ReadBytes(TagLib::IOStream& stream, std::uint64_t count)
{
    stream.seek(0);
    const TagLib::ByteVector bytes = stream.readBlock(static_cast<unsigned long>(count));
    return {bytes.data(), bytes.size()};
}

// The file's own tag as its bytes tell it, for the new tag to take the place of exactly those
// bytes: TagLib's header says the size of the tag it renders once it has rendered one.
struct OwnTag {
    std::uint64_t bytes = 0;
    std::size_t frames = 0;
};

// The tag at the start of the file, when TagLib reads it whole: it fits in the file and, walked
// along its own frames' sizes, holds frames and then only padding. An ID3v2.3 extended header
// TagLib 1.13 takes for shorter than it is, and reads frames from inside it, or none.
std::optional<OwnTag> ReadOwnTag(TagLib::IOStream& stream)
{
    const auto header = tags::ReadId3Header(ReadBytes(stream, tags::kId3HeaderBytes));
    if (!header || header->tagBytes > static_cast<std::uint64_t>(stream.length()) ||
        (header->version == 3 && header->HasExtendedHeader()))
        return std::nullopt;
    const auto frames = tags::CountId3Frames(ReadBytes(stream, header->tagBytes));
    if (!frames)
        return std::nullopt;
    return OwnTag{header->tagBytes, *frames};
}

// TagLib renders a footer for a tag that had one, and leaves no padding then; at the start of a
// file a footer serves no reader, and without it the tag can be padded to whole blocks.
void DropFooter(std::string& tag)
{
    if (const auto header = tags::ReadId3Header(tag); header && header->HasFooter()) {
        tag.resize(tag.size() - tags::kId3HeaderBytes);
        tag[5] = static_cast<char>(header->flags & ~0x10);
    }
}

void Plan(const ModuleRequest& request, ModuleAnswer& answer)
{
    ReadStream stream(std::filesystem::path(std::u8string(request.path.begin(), request.path.end())));
    if (!stream.isOpen()) {
        answer.refusal = ModuleAnswer::Refusal::CannotOpen;
        return;
    }
    if (!TagLib::MPEG::File::isSupported(&stream)) {
        answer.refusal = ModuleAnswer::Refusal::NotMp3;
        return;
    }
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid()) {
        answer.refusal = ModuleAnswer::Refusal::CannotRead;
        return;
    }
    // A tag TagLib found further on, or "ID3" at the start that it cannot read as a tag: either
    // way the new tag could not simply take the old one's place.
    const bool hadTag = file.hasID3v2Tag();
    if (hadTag != ReadBytes(stream, 3).starts_with("ID3")) {
        answer.refusal = ModuleAnswer::Refusal::TagNotAtStart;
        return;
    }
    const std::optional<OwnTag> own = hadTag ? ReadOwnTag(stream) : OwnTag{};
    if (!own) {
        answer.refusal = ModuleAnswer::Refusal::TagNotWhole;
        return;
    }
    TagLib::ID3v2::Tag& tag = *file.ID3v2Tag(true);
    // As asked, but for a file whose own tag is 2.3: its frames keep their form. ID3v2.3 knows no
    // UTF-8: UTF-16 with a byte order mark is its one form of Unicode.
    const bool version3 = request.version == 3 || (hadTag && tag.header()->majorVersion() == 3);
    const TagLib::String::Type encoding = version3 ? TagLib::String::UTF16 : TagLib::String::UTF8;
    std::size_t added = AddMissing(tag, "TIT2", request.title, encoding);
    added += AddMissing(tag, "TRCK", request.track, encoding);
    if (request.album)
        added += AddMissing(tag, "TALB", *request.album, encoding);
    if (added == 0)
        return;
    const TagLib::ByteVector rendered = tag.render(version3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4);
    std::string newTag(rendered.data(), rendered.size());
    DropFooter(newTag);
    // Every frame the file had is in the new tag, beside ours: TagLib drops frames it cannot read,
    // and some it reads (the obsolete ones of older versions) when it renders.
    if (tags::CountId3Frames(newTag) != own->frames + added) {
        answer.refusal = ModuleAnswer::Refusal::TagNotWhole;
        return;
    }
    answer.changed = true;
    answer.tag = std::move(newTag);
    answer.replaced = own->bytes;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void sorvane_plan_tags(const ModuleRequest* request,
                                                                         ModuleAnswer* answer)
{
    try {
        Plan(*request, *answer);
    } catch (...) {
        // Out of memory inside TagLib: the file is saved as it came.
        *answer = {};
        answer->refusal = ModuleAnswer::Refusal::CannotRead;
    }
}

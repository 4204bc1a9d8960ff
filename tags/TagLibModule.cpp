// The module that reads and renders ID3v2 tags with TagLib (tags/TagsModule.h). TagLib never
// writes to the file here: the tag goes back as bytes.
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>

#include <memory>

#include "tags/TagsModule.h"

namespace {

using tags::ModuleAnswer;
using tags::ModuleRequest;

// Adds a text frame `id` holding `text`, unless the tag has one already (the file's own may be
// better than ours) or there is no text.
bool AddMissing(TagLib::ID3v2::Tag& tag, const char* id, const std::string& text)
{
    if (text.empty() || !tag.frameList(id).isEmpty())
        return false;
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(id, TagLib::String::UTF8);
    frame->setText(TagLib::String(text, TagLib::String::UTF8));
    tag.addFrame(frame.release());  // the tag owns its frames
    return true;
}

bool StartsWithTag(TagLib::FileStream& stream)
{
    stream.seek(0);
    return stream.readBlock(3) == TagLib::ID3v2::Header::fileIdentifier();
}

void Plan(const ModuleRequest& request, ModuleAnswer& answer)
{
    TagLib::FileStream stream(request.path.c_str(), true);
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
    if (hadTag != StartsWithTag(stream)) {
        answer.refusal = ModuleAnswer::Refusal::TagNotAtStart;
        return;
    }
    TagLib::ID3v2::Tag& tag = *file.ID3v2Tag(true);
    bool added = AddMissing(tag, "TIT2", request.title);
    added |= AddMissing(tag, "TRCK", request.track);
    if (request.album)
        added |= AddMissing(tag, "TALB", *request.album);
    if (!added)
        return;
    // ID3v2.4, but for a file whose own tag is 2.3: its frames keep their form.
    const bool version3 = hadTag && tag.header()->majorVersion() == 3;
    const TagLib::ByteVector rendered = tag.render(version3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4);
    answer.changed = true;
    answer.tag.assign(rendered.data(), rendered.size());
    answer.replaced = hadTag ? tag.header()->completeTagSize() : 0;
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

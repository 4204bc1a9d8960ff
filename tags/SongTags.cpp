/*
 * Plans the ID3v2 tag of a saved song by handing the file's path and the cleaned texts to a
 * separately loaded module, which does the work with TagLib. The module is opened at the first
 * plan and kept for later ones. Its answer is either a refusal, turned into a note for the user,
 * or a rendered tag, which is padded here to suit the file system's blocks.
 */
#include "tags/SongTags.h"

#include <algorithm>
#include <variant>

#include "messages/Translate.h"
#include "platform/installed/InstalledFile.h"
#include "platform/installed/SharedLibrary.h"
#include "tags/Id3Layout.h"
#include "tags/TagsModule.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

namespace tags {
namespace {

// The module's entry point, or why it could not be opened.
std::variant<ModuleEntry, std::string> OpenModule()
{
    const auto path =
        installed::InstalledOrBuilt(SORVANE_INSTALLED_TAGS_MODULE, SORVANE_BUILD_TAGS_MODULE, installed::Kind::File);
    // Never closed: TagLib stays for the rest of the process, as a linked library would.
    const auto module = installed::OpenSharedLibrary(path);
    if (const auto* why = std::get_if<std::string>(&module))
        return *why;
    const auto entry = installed::LibraryFunction(std::get<installed::SharedLibrary>(module), kModuleEntry);
    if (const auto* why = std::get_if<std::string>(&entry))
        return *why;
    // The symbol arrives as a bare pointer, so nothing checks that ModuleEntry matches the
    // signature of sorvane_plan_tags: the two must be changed together.
    return reinterpret_cast<ModuleEntry>(std::get<void*>(entry));
}

const std::variant<ModuleEntry, std::string>& Module()
{
    // Opened once, even when several threads ask first together. A failure is kept as well, so
    // later calls report it without another try.
    static const std::variant<ModuleEntry, std::string> module = OpenModule();
    return module;
}

// A tag's text: control characters, which a player would show as boxes or take for line
// breaks, as blanks.
std::string TagText(std::u16string text)
{
    std::replace_if(text.begin(), text.end(), text::IsControlCharacter, u' ');
    return text::ToUtf8(text);
}

std::string RefusalNote(ModuleAnswer::Refusal refusal)
{
    switch (refusal) {
    case ModuleAnswer::Refusal::None:
        break;
    case ModuleAnswer::Refusal::CannotOpen:
        return messages::Tr("TagLib could not open the file");
    case ModuleAnswer::Refusal::NotMp3:
        return messages::Tr("TagLib does not take the file for an MP3 file");
    case ModuleAnswer::Refusal::CannotRead:
        return messages::Tr("TagLib could not read the file");
    case ModuleAnswer::Refusal::TagNotAtStart:
        return messages::Tr("the file's ID3v2 tag does not stand at its start");
    case ModuleAnswer::Refusal::TagNotWhole:
        return messages::Tr("TagLib cannot read the file's ID3v2 tag whole");
    }
    return {};
}

// Pads `tag` with zeros, its header's size told, to `replaced` bytes and a multiple of `block`.
void PadToBlocks(std::string& tag, std::uint64_t replaced, std::uint64_t block)
{
    constexpr std::uint64_t kLargestTagBody = (1U << 28) - 1;  // what the header's 28 bits can say
    // A block of 0, PlanTags' default, means no padding, and would otherwise be a divisor of zero
    // below.
    if (block == 0 || block > kLargestPaddedBlock || tag.size() < kId3HeaderBytes)
        return;
    // Never less than `replaced`, so the unsigned subtraction below cannot wrap and a shorter new
    // tag still fills the old one's place.
    std::uint64_t size = std::max<std::uint64_t>(tag.size(), replaced);
    // It is the growth that is rounded up, not the size: a tag of 700 bytes replacing 300 grows by
    // 400, so with blocks of 4096 it gets 3696 more and ends at 4396. The outer remainder adds
    // nothing when the growth already fits.
    size += (block - (size - replaced) % block) % block;
    if (size - kId3HeaderBytes > kLargestTagBody)
        return;
    tag.resize(size, '\0');
    // The size without the header, in four bytes of 7 bits, highest first: 4396 bytes leave 4386,
    // or 34 * 128 + 34, stored as 0, 0, 34, 34.
    for (int i = 0; i < 4; ++i)
        tag[6 + i] = static_cast<char>(((size - kId3HeaderBytes) >> (7 * (3 - i))) & 0x7F);
}

}  // namespace

TagPlan PlanTags(const std::filesystem::path& path, const SongTags& tags, std::uint64_t blockBytes)
{
    const auto& module = Module();
    if (const auto* why = std::get_if<std::string>(&module))
        return {std::nullopt, messages::Format(messages::Tr("TagLib could not be loaded: %s"), why->c_str())};
    ModuleRequest request{text::Utf8OfPath(path), TagText(tags.title),
                          std::to_string(tags.number) + "/" + std::to_string(tags.count), std::nullopt,
                          tags.version};
    if (tags.album)
        request.album = TagText(*tags.album);
    ModuleAnswer answer;
    std::get<ModuleEntry>(module)(&request, &answer);
    if (answer.refusal != ModuleAnswer::Refusal::None)
        return {std::nullopt, RefusalNote(answer.refusal)};
    // No frame was added, so there is neither a tag nor a note.
    if (!answer.changed)
        return {};
    PadToBlocks(answer.tag, answer.replaced, blockBytes);
    return {NewTag{std::move(answer.tag), answer.replaced}, {}};
}

}  // namespace tags

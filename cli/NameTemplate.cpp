/*
 * Parses the --output template once, in the constructor, into parts split at '/', each a list of
 * pieces that are literal text or a field, and throws UsageError for a template it cannot use.
 * Fill then makes one song's path from those parts, with ValueOf giving a field's text and
 * FilledPart cutting the values to the room the literal text leaves. That subtraction needs no
 * check of its own, because the constructor has held the literal text to the same limits.
 */
#include "cli/NameTemplate.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cli/Options.h"
#include "cli/TerminalText.h"
#include "download/FileName.h"
#include "messages/Translate.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"

namespace cli {
namespace {

using messages::Format;
using messages::Tr;
using messages::TrLater;

// Field is private to NameTemplate, so these helpers outside the class take the enum as a template
// parameter instead of naming it.
template <typename Field>
struct FieldName {
    std::string_view name;
    Field field;
};

// A song's own fields: a part with one of them differs from song to song.
template <typename Field>
bool IsSongsOwn(Field field)
{
    return field != Field::Count && field != Field::Album && field != Field::AlbumId;
}

// The sentence comes marked with TrLater, is translated here and has one '%s' for the text. The
// parser relies on this not returning: the code after a call takes the check as passed.
[[noreturn]] void Refuse(const char* sentence, std::string_view text)
{
    throw UsageError(Format(Tr(sentence), std::string(text).c_str()));
}

}  // namespace

NameTemplate::NameTemplate(std::string_view text)
{
    constexpr std::array<FieldName<Field>, 7> kFields{{{"number", Field::Number},
                                                      {"count", Field::Count},
                                                      {"name", Field::Name},
                                                      {"ext", Field::Ext},
                                                      {"id", Field::Id},
                                                      {"album", Field::Album},
                                                      {"album_id", Field::AlbumId}}};
    if (text.empty())
        throw UsageError(Tr("--output needs a template"));
    // The literal text goes into the names as it is: what the fields' values never carry must not
    // come in through it either. The message shows the template as a terminal may.
    const std::u16string decoded = text::FromUtf8(text);
    // Decoding replaces bad bytes, so a text that is not UTF-8 differs from itself after the way
    // there and back.
    if (text::ToUtf8(decoded) != text || std::any_of(decoded.begin(), decoded.end(), text::IsControlCharacter))
        Refuse(TrLater("--output: a control character or a byte that is not UTF-8 in '%s'"),
               ShownText(std::string(text)));
    // Other empty parts, as in "a//b" or "a/", are found once the whole template is parsed.
    if (text.front() == '/')
        Refuse(TrLater("--output takes a path below the download folder, not '%s'"), text);
    m_parts.emplace_back();
    for (std::size_t at = 0; at < text.size(); ++at) {
        Part& part = m_parts.back();
        const char c = text[at];
        if (c == '/') {
            m_parts.emplace_back();
            continue;
        }
        // A doubled brace stands for one: "{{x}}" gives "{x}". This comes before the tests for
        // single braces, and the step over the second brace keeps it from opening or closing a
        // field; c still holds the first and is added below.
        if ((c == '{' || c == '}') && at + 1 < text.size() && text[at + 1] == c) {
            ++at;
        } else if (c == '}') {
            Refuse(TrLater("--output: a '}' that closes no field in '%s'"), text);
        } else if (c == '{') {
            // The name runs to the next '}' whatever lies between, so "{a{b}" asks for a field
            // "a{b", which is unknown.
            const auto end = text.find('}', at);
            if (end == std::string_view::npos)
                Refuse(TrLater("--output: a '{' without its '}' in '%s'"), text);
            const std::string_view name = text.substr(at + 1, end - at - 1);
            const auto known = std::find_if(kFields.begin(), kFields.end(),
                                            [&](const FieldName<Field>& field) { return field.name == name; });
            if (known == kFields.end())
                throw UsageError(Format(Tr("--output: unknown field '{%s}' in '%s' (known: {number} {count} "
                                           "{name} {ext} {id} {album} {album_id})"),
                                        std::string(name).c_str(), std::string(text).c_str()));
            part.push_back({.field = known->field});
            // Stops on the '}', which the loop's own step then passes.
            at = end;
            continue;
        }
        // Literal text gathers in one piece until a field comes: "{number}. {name}" is three
        // pieces, the middle one ". ".
        if (part.empty() || part.back().field)
            part.emplace_back();
        part.back().literal.push_back(c);
    }
    std::size_t own = 0;
    for (std::size_t place = 0; place < m_parts.size(); ++place) {
        const Part& part = m_parts[place];
        // Neighbouring literals share a piece, so a part without fields has just one, and its
        // front is the whole text. An empty part counts as literal too, hence the separate test
        // for it.
        const bool literalOnly = std::none_of(part.begin(), part.end(), [](const Piece& piece) { return piece.field; });
        const std::string literal = literalOnly && !part.empty() ? part.front().literal : std::string();
        if (part.empty() || (literalOnly && (literal == "." || literal == "..")))
            Refuse(TrLater("--output takes a path below the download folder, not '%s'"), text);
        std::size_t literalBytes = 0;
        for (const Piece& piece : part) {
            literalBytes += piece.literal.size();
            // {ext}, {count} and the album's fields do not tell two songs apart: "{album}.{ext}"
            // leaves this at 0 and is refused below, "{album}/{number}" makes it 1.
            own += piece.field == Field::Number || piece.field == Field::Name || piece.field == Field::Id;
        }
        const bool file = place + 1 == m_parts.size();
        // Literal text exactly at the limit passes, and leaves the part's fields no bytes.
        if (literalBytes > (file ? download::kMaxFinalNameBytes : download::kMaxFileNameBytes))
            Refuse(TrLater("--output: a part of '%s' is too long for a file's name"), text);
    }
    if (own == 0)
        Refuse(TrLater("--output '%s' would give every song the same name: use {number}, {name} or {id}"), text);
}

std::string NameTemplate::ValueOf(Field field, const NameValues& values)
{
    switch (field) {
    case Field::Number:
        return download::PaddedNumber(values.number, values.songCount);
    case Field::Count:
        return std::to_string(values.songCount);
    case Field::Name:
        return download::SafeUtf8(values.name);
    // Extension gives the dot too, so ".mp3" becomes "mp3"; an empty one is kept from substr(1),
    // which would throw.
    case Field::Ext: {
        const std::u16string_view extension = download::Extension(values.link);
        return download::SafeUtf8(extension.empty() ? extension : extension.substr(1));
    }
    case Field::Id:
        return download::SafeUtf8(values.id);
    case Field::Album:
        return download::SafeUtf8(values.album);
    case Field::AlbumId:
        return download::SafeUtf8(values.albumId);
    }
    return {};
}

// Fills one part within `limit` bytes: the literal text takes its bytes first, the values share
// what is left in the order of kKeptOrder, and the pieces are joined in the template's order. With
// a limit of 20, "{number}. {name}" gives 2 bytes to ". " and 2 to "07", so the name is cut to 16.
std::string NameTemplate::FilledPart(const Part& part, const NameValues& values, std::size_t limit, bool portable)
{
    std::vector<std::string> filled;
    std::size_t left = limit;
    for (const Piece& piece : part) {
        filled.push_back(piece.field ? ValueOf(*piece.field, values) : piece.literal);
        if (!piece.field)
            left -= piece.literal.size();  // the constructor saw that the literal text fits
    }
    // The values that say most about the song keep what they need first, the number before all: a
    // name cut short still sorts and tells songs apart by its number, as the default names do.
    constexpr Field kKeptOrder[] = {Field::Number, Field::Count, Field::Ext,  Field::AlbumId,
                                    Field::Id,     Field::Album, Field::Name};
    // Since a value is cut to `left` before its size is taken off, `left` cannot fall below zero.
    // A field used twice is served from left to right.
    for (const Field kept : kKeptOrder) {
        for (std::size_t index = 0; index < part.size(); ++index) {
            if (part[index].field != kept)
                continue;
            download::TruncateUtf8(filled[index], left);
            left -= filled[index].size();
        }
    }
    std::string joined;
    for (const std::string& piece : filled)
        joined += piece;
    // Done on the joined name, because a dot at the end or a device's name can come from pieces
    // that are harmless alone.
    if (portable) {
        joined = download::PortableFileName(joined);
        download::TruncateUtf8(joined, limit);  // the "_" a device's name takes
    }
    // A value alone may spell "." or "..", or nothing at all: never a way out of the folder.
    if (joined.empty() || joined == "." || joined == "..")
        return "_";
    return joined;
}

std::vector<std::string> NameTemplate::Fill(const NameValues& values, bool portable) const
{
    std::vector<std::string> parts;
    for (std::size_t place = 0; place < m_parts.size(); ++place) {
        const bool file = place + 1 == m_parts.size();
        parts.push_back(FilledPart(m_parts[place], values,
                                   file ? download::kMaxFinalNameBytes : download::kMaxFileNameBytes, portable));
    }
    return parts;
}

// Counts from the front and stops at the first folder with a song's own field; the last part, the
// file's name, is not a folder. "{album}/{number}/{name}" gives 1, "{album}/live/{name}" gives 2,
// "{name}" gives 0.
std::size_t NameTemplate::AlbumFolders() const
{
    std::size_t folders = 0;
    while (folders + 1 < m_parts.size() &&
           std::none_of(m_parts[folders].begin(), m_parts[folders].end(),
                        [](const Piece& piece) { return piece.field && IsSongsOwn(*piece.field); }))
        ++folders;
    return folders;
}

}  // namespace cli

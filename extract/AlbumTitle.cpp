#include "extract/AlbumTitle.h"

#include <algorithm>
#include <string_view>

#include "extract/CharacterReferences.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"

namespace {

// HTML's blanks: what a page may put between words, a line break among them.
template <class Char>
bool IsBlank(Char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

constexpr std::size_t kNoTag = std::string_view::npos;

// Where `tag` (in lower case) stands in `page` from `from` on, its ASCII letters in any case. The
// page is searched where it is: a copy in lower case for every candidate would make a page of many
// "<titles" take as long as its length times their number. The tags are ASCII, and in UTF-8 an
// ASCII byte is always a character of its own: a tag stands in the bytes where it stands in the
// decoded text.
std::size_t FindTag(std::string_view page, std::string_view tag, std::size_t from)
{
    const auto found = std::search(page.begin() + static_cast<std::ptrdiff_t>(from), page.end(), tag.begin(),
                                   tag.end(), [](char a, char b) { return LowerAscii(a) == b; });
    return found == page.end() ? kNoTag : static_cast<std::size_t>(found - page.begin());
}

// Where the text of the first <title> element starts: after the ">" of a start tag whose name is
// "title" and not only begins so ("<titles>"), a zero byte before that ">" ending the search for it;
// kNoTag when there is none.
std::size_t TitleTextStart(std::string_view page)
{
    constexpr std::string_view kTagEndOrZero(">\0", 2);
    for (std::size_t tag = FindTag(page, "<title", 0); tag != kNoTag; tag = FindTag(page, "<title", tag + 1)) {
        const std::size_t after = tag + 6;
        if (after >= page.size())
            return kNoTag;
        if (page[after] == '>' || page[after] == '/' || IsBlank(page[after])) {
            const std::size_t end = page.find_first_of(kTagEndOrZero, after);
            return end == kNoTag || page[end] == '\0' ? kNoTag : end + 1;
        }
    }
    return kNoTag;
}

// `text` without control characters, its blanks as one space between words.
std::u16string Tidied(const std::u16string& text)
{
    std::u16string tidied;
    bool blankBefore = false;
    for (const char16_t c : text) {
        if (IsBlank(c)) {
            blankBefore = !tidied.empty();
            continue;
        }
        if (text::IsControlCharacter(c))
            continue;
        if (blankBefore)
            tidied.push_back(u' ');
        blankBefore = false;
        tidied.push_back(c);
    }
    return tidied;
}

}  // namespace

std::optional<std::u16string> AlbumTitle(std::string_view page)
{
    const std::size_t start = TitleTextStart(page);
    if (start == kNoTag)
        return std::nullopt;
    const std::size_t end = FindTag(page, "</title", start);
    if (end == kNoTag)
        return std::nullopt;
    // Between two ASCII bytes, the title's bytes decode alone as they do in the whole page.
    std::u16string title = Tidied(DecodeNumericEntities(text::FromUtf8(page.substr(start, end - start))));
    if (title.empty())
        return std::nullopt;
    return title;
}

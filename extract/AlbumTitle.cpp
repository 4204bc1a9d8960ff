#include "extract/AlbumTitle.h"

#include <algorithm>
#include <string_view>

#include "extract/CharacterReferences.h"
#include "extract/TextSearch.h"
#include "text/ControlCharacter.h"

namespace {

// HTML's blanks: what a page may put between words, a line break among them.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

char16_t LowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// Where `tag` (in lower case) stands in `page` from `from` on, its ASCII letters in any case; -1
// when nowhere. The page is searched where it is: a copy in lower case for every candidate would
// make a page of many "<titles" take as long as its length times their number.
int FindTag(std::u16string_view page, std::u16string_view tag, int from)
{
    const auto found = std::search(page.begin() + from, page.end(), tag.begin(), tag.end(),
                                   [](char16_t a, char16_t b) { return LowerAscii(a) == b; });
    return found == page.end() ? -1 : static_cast<int>(found - page.begin());
}

// Where the text of the first <title> element starts: after the ">" of a start tag whose name is
// "title" and not only begins so ("<titles>"); -1 when there is none.
int TitleTextStart(const std::u16string& page)
{
    for (int tag = FindTag(page, u"<title", 0); tag >= 0; tag = FindTag(page, u"<title", tag + 1)) {
        const std::size_t after = static_cast<std::size_t>(tag) + 6;
        if (after >= page.size())
            return -1;
        if (page[after] == u'>' || page[after] == u'/' || IsBlank(page[after])) {
            const int end = Find(page, u">", static_cast<int>(after));
            return end < 0 ? -1 : end + 1;
        }
    }
    return -1;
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

std::optional<std::u16string> AlbumTitle(const std::u16string& page)
{
    const int start = TitleTextStart(page);
    if (start < 0)
        return std::nullopt;
    const int end = FindTag(page, u"</title", start);
    if (end < 0)
        return std::nullopt;
    std::u16string title = Tidied(DecodeNumericEntities(Mid(page, start, end - start)));
    if (title.empty())
        return std::nullopt;
    return title;
}

#pragma once

#include <optional>
#include <string>
#include <string_view>

// The album's title as its page gives it: the text of the page's first <title> element (the tag's
// name in any case, with or without attributes), character references decoded, control characters
// dropped, blanks at both ends dropped and each run of blanks inside made one space. None when the
// page has no such element, when the element has no end tag (a page cut short there would give the
// whole rest of the page as the title), or when nothing is left of its text.
// The page is read as its UTF-8 bytes came; only the title's are decoded.
std::optional<std::u16string> AlbumTitle(std::string_view page);

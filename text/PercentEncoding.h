#pragma once

#include <string>
#include <string_view>

namespace text {

// A-Z a-z 0-9 - . _ ~: the bytes an address carries as they are.
bool IsUnreserved(unsigned char byte);

// Percent-encodes every code unit outside A-Z a-z 0-9 - . _ ~ as its UTF-8 bytes, so text cut
// from a page cannot change the shape of an address it is put into.
std::u16string PercentEncode(std::u16string_view text);

}  // namespace text

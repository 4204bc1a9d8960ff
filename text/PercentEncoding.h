#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// A-Z a-z 0-9 - . _ ~: the bytes an address carries as they are.
bool IsUnreserved(unsigned char byte);

// Percent-encodes every code unit outside A-Z a-z 0-9 - . _ ~ as its UTF-8 bytes, so text cut
// from a page cannot change the shape of an address it is put into.
std::u16string PercentEncode(std::u16string_view text);

// Whether PercentEncode could have written `encoded`: unreserved bytes, and "%XX" with upper-case
// hex digits for the rest.
bool IsPercentEncoded(std::string_view encoded);

// `encoded` with each "%XX" (hex digits of either case) as its byte and every other byte as it
// is; nothing when a "%" is not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view encoded);

}  // namespace text

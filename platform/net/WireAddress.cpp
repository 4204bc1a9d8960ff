/*
 * Trims both ends of a typed address, then copies the rest without its tabs and line breaks.
 */
#include "platform/net/WireAddress.h"

namespace net {

namespace {

bool IsControlOrBlank(char c)
{
    // Without the cast, where char is signed, a UTF-8 byte such as 0xE4 would be negative and pass
    // for a blank.
    return static_cast<unsigned char>(c) <= 0x20;
}

bool IsTabOrLineBreak(char c)
{
    return c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string WireAddress(std::string_view typed)
{
    while (!typed.empty() && IsControlOrBlank(typed.front()))
        typed.remove_prefix(1);
    while (!typed.empty() && IsControlOrBlank(typed.back()))
        typed.remove_suffix(1);
    std::string address;
    address.reserve(typed.size());
    for (const char c : typed) {
        if (!IsTabOrLineBreak(c))
            address.push_back(c);
    }
    return address;
}

}  // namespace net

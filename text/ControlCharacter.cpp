/*
 * Compares one UTF-16 unit with the ranges 0x00-0x1F and 0x7F-0x9F.
 */
#include "text/ControlCharacter.h"

namespace text {

bool IsControlCharacter(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace text

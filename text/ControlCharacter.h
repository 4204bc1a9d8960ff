#pragma once

namespace text {

// C0 and C1 control characters and DEL: what a name cut from a page must not carry onto a
// terminal (where an escape sequence would steer it) or into a file name.
bool IsControlCharacter(char16_t c);

}  // namespace text

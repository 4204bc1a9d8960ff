#include "messages/Translate.h"

#include <cstdarg>
#include <cstdio>

// After <cstdio>: on Windows GNU libintl's header puts its own vsnprintf in the C library's place
// by a macro, which a later <cstdio> would undefine again (so this file is never part of a unity
// build).
#include <libintl.h>

namespace messages {

const char* Tr(const char* english)
{
    return dgettext(kTextDomain, english);
}

// vsnprintf unqualified: GNU libintl's on Windows, which takes the numbered arguments ("%1$s") of a
// translation as glibc's does and the C library's there does not.
std::string Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text;
    if (length >= 0) {
        text.resize(static_cast<std::size_t>(length));
        if (vsnprintf(text.data(), text.size() + 1, format, again) != length)
            text.clear();
    }
    // Only a format that cannot be written gets here; its words still say something.
    if (text.empty() && length != 0)
        text = format;
    va_end(again);
    return text;
}

}  // namespace messages

#include "messages/Translate.h"

#include <libintl.h>

#include <cstdarg>
#include <cstdio>

namespace messages {

const char* Tr(const char* english)
{
    return dgettext(kTextDomain, english);
}

// vsnprintf unqualified: GNU libintl on Windows puts its own in the C library's place, which takes
// the numbered arguments ("%1$s") of a translation as glibc's does.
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

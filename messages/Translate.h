#pragma once

#include <string>

// The command line's messages in the user's language, through gettext. A message is written in
// English where it is said, as Tr("..."), and po/zh_CN.po holds its Chinese; the window's texts and
// the report are the system's own Chinese and never pass through here.
namespace messages {

// The text domain: the catalogues are installed as LOCALE/LC_MESSAGES/sorvane.mo.
inline constexpr const char* kTextDomain = "sorvane";

// `english` in the language of the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as gettext reads
// them), or `english` itself when no catalogue has it. Checked as a printf format where one is.
[[gnu::format_arg(1)]] const char* Tr(const char* english);

// Marks a message for the catalogue where it is written, for Tr to translate where it is shown.
[[gnu::format_arg(1)]] constexpr const char* TrLater(const char* english)
{
    return english;
}

// The checking of Format's strings: GCC for Windows takes plain printf for Microsoft's, which
// knows neither %zu nor "%2$s", though Format's vsnprintf does; clang knows no gnu_printf.
#ifdef __MINGW32__
#define SORVANE_FORMAT_CHECK gnu_printf
#else
#define SORVANE_FORMAT_CHECK printf
#endif

// `format` with its arguments, as snprintf writes them: Format(Tr("%s needs a value"), name).
// A translation may take the arguments in another order ("%2$s").
[[gnu::format(SORVANE_FORMAT_CHECK, 1, 2)]] std::string Format(const char* format, ...);

}  // namespace messages

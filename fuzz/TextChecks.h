#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fuzz {

// A high surrogate not followed by a low one, or a low one not preceded by a high one.
bool HasLoneSurrogate(std::u16string_view text);

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF. Written apart from
// text::Utf8Decoder so that it can judge the decoder.
bool IsValidUtf8(std::string_view bytes);

// Whether the last four characters are ".mp3", the letters in any case.
template <class Char>
bool EndsWithMp3InAnyCase(std::basic_string_view<Char> text)
{
    constexpr std::string_view kExtension = ".mp3";
    if (text.size() < kExtension.size())
        return false;
    const auto extension = text.substr(text.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        const Char lower = extension[i] >= 'A' && extension[i] <= 'Z' ? Char(extension[i] - 'A' + 'a') : extension[i];
        if (lower != Char(kExtension[i]))
            return false;
    }
    return true;
}

}  // namespace fuzz

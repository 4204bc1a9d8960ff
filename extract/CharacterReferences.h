#pragma once

#include <string>

// Decodes HTML character references in one pass, left to right: the numeric ones, "&#" decimal ";"
// and "&#x" hex ";", and, despite the name, the five named ones too: &amp; &lt; &gt; &quot; &apos;. A reference to 0, a surrogate or a value past U+10FFFF
// becomes U+FFFD. Anything that is not a complete reference stays as written.
std::u16string DecodeNumericEntities(const std::u16string& text);

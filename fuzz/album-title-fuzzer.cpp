// AlbumTitle on any page, as its bytes came. A title is never empty and never carries a control
// character, a blank at either end, a blank other than one space, or two spaces together; a page
// without "<title" in any case has none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "extract/AlbumTitle.h"
#include "fuzz/FuzzCheck.h"
#include "text/Utf8.h"

namespace {

// The control characters and HTML's blanks, restated on purpose so that the invariants do not
// take the code's word for them.
bool IsControlOrBlank(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool HoldsTitleTag(std::u16string page)
{
    std::transform(page.begin(), page.end(), page.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
    return page.find(u"<title") != std::u16string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto title = AlbumTitle(bytes);
    if (!title)
        return 0;
    FUZZ_REQUIRE(HoldsTitleTag(text::FromUtf8(bytes)));
    FUZZ_REQUIRE(!title->empty());
    FUZZ_REQUIRE(title->front() != u' ' && title->back() != u' ');
    FUZZ_REQUIRE(std::none_of(title->begin(), title->end(), IsControlOrBlank));
    FUZZ_REQUIRE(title->find(u"  ") == std::u16string::npos);
    return 0;
}

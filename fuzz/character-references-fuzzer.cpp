// DecodeNumericEntities on song names as pages give them (UTF-8, decoded). The result holds no lone
// surrogate and is never longer than the name; decoding is one pass, so a name whose every "&" is
// written "&amp;" decodes back to itself, and a name without "&" stays as it is. The stand-in
// writes names the way the service did; the program decodes them back to the name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "extract/CharacterReferences.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/TextChecks.h"
#include "standin/Html.h"
#include "text/Utf8.h"

namespace {

std::u16string AmpersandsEscaped(std::u16string_view text)
{
    std::u16string escaped;
    for (const char16_t unit : text) {
        if (unit == u'&')
            escaped += u"&amp;";
        else
            escaped.push_back(unit);
    }
    return escaped;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One pass: what a decoded reference forms is not decoded again.
    FUZZ_REQUIRE(DecodeNumericEntities(u"&amp;#65;") == u"&#65;");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string name = text::FromUtf8(bytes);
    const std::u16string decoded = DecodeNumericEntities(name);

    FUZZ_REQUIRE(!fuzz::HasLoneSurrogate(decoded));
    FUZZ_REQUIRE(decoded.size() <= name.size());
    if (name.find(u'&') == std::u16string::npos)
        FUZZ_REQUIRE(decoded == name);
    FUZZ_REQUIRE(DecodeNumericEntities(AmpersandsEscaped(name)) == name);
    // "&#0;" means U+FFFD in HTML, so a name with U+0000 cannot come back.
    if (fuzz::IsValidUtf8(bytes) && bytes.find('\0') == std::string::npos)
        FUZZ_REQUIRE(DecodeNumericEntities(text::FromUtf8(standin::AsCharacterReferences(bytes))) == name);
    return 0;
}

// The body's UTF-8 decoding, fed in pieces as reads deliver them: the input's first bytes say where
// the body is cut, the rest is the body. Any cut gives the text of the whole body decoded at once;
// valid UTF-8 comes back byte for byte, anything else holds U+FFFD; never a lone surrogate.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/TextChecks.h"
#include "text/Utf8.h"

namespace {

constexpr std::size_t kMostCuts = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<std::size_t> pieceSizes(input.ConsumeIntegralInRange<std::size_t>(0, kMostCuts));
    for (std::size_t& pieceSize : pieceSizes)
        pieceSize = input.ConsumeIntegralInRange<std::size_t>(0, 8);
    const std::string body = input.ConsumeRemainingBytesAsString();

    std::u16string inPieces;
    text::Utf8Decoder decoder;
    std::string_view rest(body);
    for (const std::size_t pieceSize : pieceSizes) {
        const std::string_view piece = rest.substr(0, pieceSize);
        decoder.Feed(piece, inPieces);
        rest.remove_prefix(piece.size());
    }
    decoder.Feed(rest, inPieces);
    decoder.Finish(inPieces);

    const std::u16string whole = text::FromUtf8(body);
    FUZZ_REQUIRE(inPieces == whole);
    FUZZ_REQUIRE(!fuzz::HasLoneSurrogate(whole));
    FUZZ_REQUIRE(whole.size() <= body.size());
    if (fuzz::IsValidUtf8(body))
        FUZZ_REQUIRE(text::ToUtf8(whole) == body);
    else
        FUZZ_REQUIRE(whole.find(u'\uFFFD') != std::u16string::npos);
    return 0;
}

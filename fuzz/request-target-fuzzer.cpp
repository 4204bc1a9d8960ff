// The stand-in's reading of a request target, proxy form or direct: the direct form it gives starts
// with "/", is the target itself when that already starts with "/", and is its own direct form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "standin/RequestTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string target(reinterpret_cast<const char*>(data), size);
    const std::string direct = standin::OriginForm(target);
    FUZZ_REQUIRE(direct.starts_with('/'));
    if (target.starts_with('/'))
        FUZZ_REQUIRE(direct == target);
    FUZZ_REQUIRE(standin::OriginForm(direct) == direct);
    return 0;
}

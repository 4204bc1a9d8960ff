#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <string>

#include "extract/AlbumJob.h"

namespace fuzz {

// Up to `maxUnits` code units: either any UTF-16 code units, lone surrogates included, or bytes
// decoded from UTF-8, as every text cut from a page is.
std::u16string ConsumeText(FuzzedDataProvider& input, std::size_t maxUnits);

// A job as the walk leaves it: each place 0 .. nSongCount - 1 either resolved, as the entry numbered
// place + 1 with a fuzzed name and link, failed, or set aside unresolved (skipped).
AlbumJob ConsumeWalkedJob(FuzzedDataProvider& input);

}  // namespace fuzz

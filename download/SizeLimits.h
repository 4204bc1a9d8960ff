#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace download {

// The largest file saved unless the user says otherwise: far above any song, far below any disk.
inline constexpr std::uint64_t kDefaultMaxFileBytes = 4ULL << 30;
// What no transfer may take from the disk's free room, so that the system and other programs
// still have some when a server sends more than it should.
inline constexpr std::uint64_t kDiskReserveBytes = 64ULL << 20;

// A size as users write it: bytes, or with K, M, G or T (either case) for powers of 1024: "8M"
// is 8388608. None for anything else, zero, or more than 2^62 bytes.
std::optional<std::uint64_t> ParseSize(std::string_view text);
// Whether `text` is a size of zero in that form ("0", "00", "0K"), which ParseSize refuses.
bool IsZeroSize(std::string_view text);

// Why a file of `total` bytes, `kept` of which are on the disk already, cannot be saved: larger
// than `maxFileBytes`, or its rest larger than `freeBytes` less `reserve`. None when it fits.
std::optional<std::string> SizeRefusal(std::uint64_t total, std::uint64_t kept, std::uint64_t maxFileBytes,
                                       std::uint64_t freeBytes, std::uint64_t reserve = kDiskReserveBytes);

// The reason given for a body that grew past `maxFileBytes`.
std::string GrewTooLarge(std::uint64_t maxFileBytes);
// The reason given for a body the disk had no room left for, `reserve` kept.
std::string NoRoomLeft(std::uint64_t reserve = kDiskReserveBytes);
// Why a write stopped while the disk still shows free room: only `reserve` was left of it.
std::string ReserveReached(std::uint64_t reserve = kDiskReserveBytes);

}  // namespace download

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/StreamTransfer.h"

namespace download {

// What to do with an answer's body, decided from its head alone.
enum class BodyUse {
    Append,  // exactly the rest of the file from the offset asked for: goes after what is kept
    FromStart,  // the whole file: what is kept is thrown away and the body written from its start
    AlreadyWhole,  // nothing is left to fetch: the kept bytes are the whole file (416 at its end)
    Refuse,  // not the file, or not a piece of it that can be placed: the next attempt starts over
};

struct BodyDecision {
    BodyUse use = BodyUse::Refuse;
    // The whole file's length, as the server announced it; none for a body whose end only the
    // transfer tells (chunked, or ended by closing the connection).
    std::optional<std::uint64_t> total{};
    std::string reason{};  // why a body is refused, for the user
    // A refused answer that shows the kept bytes cannot be trusted to continue: the next attempt
    // asks for the whole file.
    bool startOver = false;
};

// Decides on the answer to a request for the file from byte `offset` on (0: the whole file). A body
// is kept only when it is either the whole file (200, or 206 from byte 0; a 200 may leave its
// length untold) or exactly the rest from `offset` (206 "bytes OFFSET-(T-1)/T" with a length of
// T - OFFSET) of the file whose validator is `validator` (when both it and the answer's are
// known) and whose length is `keptTotal` (when an earlier answer told it; a 416 that puts the end
// of the file at `offset` outweighs it). Text (an error or verification-code page) and any other
// status are refused, whatever they claim.
BodyDecision DecideBodyUse(std::uint64_t offset, const net::StreamHead& head, std::string_view validator = {},
                           std::optional<std::uint64_t> keptTotal = std::nullopt);

// "bytes 100-199/200" as first, last and total; nothing for anything else ("bytes */200" included).
struct ContentRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t total = 0;
};
std::optional<ContentRange> ParseContentRange(const std::string& header);

}  // namespace download

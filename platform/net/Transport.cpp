/*
 * Keeps one process-wide pointer to a replacement transport, null meaning libcurl, and gathers a
 * body's rest through repeated reads.
 */
#include "platform/net/Transport.h"

#include <atomic>

#include "platform/net/CurlTransport.h"

namespace net {
namespace {

std::atomic<Transport*>& ReplacedTransport()
{
    static std::atomic<Transport*> replaced = nullptr;
    return replaced;
}

// A piece as large as the pages' own reads.
constexpr std::size_t kRestPiece = 1024;

}  // namespace

std::string Response::TakeRest()
{
    std::string rest;
    rest.reserve(Length());
    for (;;) {
        const std::size_t held = rest.size();
        // Read fills existing room, so the string grows by a whole piece, then shrinks to what
        // came: 300 bytes after 1024 leave 1324.
        rest.resize(held + kRestPiece);
        const std::size_t count = Read(std::span(rest.data() + held, kRestPiece));
        rest.resize(held + count);
        if (count == 0)
            return rest;
    }
}

Transport& CurrentTransport()
{
    if (Transport* replaced = ReplacedTransport().load())
        return *replaced;
    static CurlTransport curl;
    return curl;
}

void PrepareForThreads()
{
    CurlTransport::InitialiseCurl();
}

// Guards may nest, but must end in reverse order, since each puts back the pointer it found.
ScopedTransport::ScopedTransport(Transport& replacement) : m_previous(ReplacedTransport().exchange(&replacement)) {}

ScopedTransport::~ScopedTransport()
{
    ReplacedTransport().store(m_previous);
}

}  // namespace net

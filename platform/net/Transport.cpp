/*
 * Gives new sessions the replacement held in one process-wide atomic pointer, or, while that is
 * null, a libcurl transport built on first use.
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

}  // namespace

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

// The exchange hands back the outer replacement or null, so nested guards must end in reverse
// order.
ScopedTransport::ScopedTransport(Transport& replacement) : m_previous(ReplacedTransport().exchange(&replacement)) {}

ScopedTransport::~ScopedTransport()
{
    ReplacedTransport().store(m_previous);
}

}  // namespace net

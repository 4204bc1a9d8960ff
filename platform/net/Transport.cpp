#include "platform/net/Transport.h"

#include "platform/net/CurlTransport.h"

namespace net {
namespace {

Transport*& ReplacedTransport()
{
    static Transport* replaced = nullptr;
    return replaced;
}

}  // namespace

Transport& CurrentTransport()
{
    if (Transport* replaced = ReplacedTransport())
        return *replaced;
    static CurlTransport curl;
    return curl;
}

ScopedTransport::ScopedTransport(Transport& replacement) : m_previous(ReplacedTransport())
{
    ReplacedTransport() = &replacement;
}

ScopedTransport::~ScopedTransport()
{
    ReplacedTransport() = m_previous;
}

}  // namespace net

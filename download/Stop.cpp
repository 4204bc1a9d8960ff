/*
 * Hands both calls to the net layer; no stop flag is kept here.
 */
#include "download/Stop.h"

#include "platform/net/TransferStop.h"

namespace download {

void StopEverything()
{
    net::StopTransfers();
}

bool EverythingStopped()
{
    return net::TransfersStopped();
}

}  // namespace download

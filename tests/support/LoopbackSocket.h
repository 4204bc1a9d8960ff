#pragma once

#include "tests/support/FileDescriptor.h"

// A TCP socket bound to 127.0.0.1 on an ephemeral port. Until it listens, connections to the
// port are refused, which makes it a closed port nobody else can take meanwhile.
struct LoopbackSocket {
    FileDescriptor fd;
    int port = 0;
};

LoopbackSocket BindLoopback();

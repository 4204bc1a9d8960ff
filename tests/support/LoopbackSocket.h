#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "tests/support/FileDescriptor.h"

// A TCP socket bound to 127.0.0.1 on an ephemeral port. Until it listens, connections to the
// port are refused, which makes it a closed port nobody else can take meanwhile.
struct LoopbackSocket {
    FileDescriptor fd;
    int port = 0;
};

LoopbackSocket BindLoopback();

// A TCP connection to 127.0.0.1:port; throws when it is refused.
FileDescriptor ConnectLoopback(int port);

// Sends all of `bytes` on a connected socket; false when the peer has gone before.
bool SendAll(int fd, std::string_view bytes);

// What arrives on a connected socket until nothing has for `quiet`, `limit` bytes have, or the
// peer closes: for answers that stop or never end.
struct PartialReceipt {
    std::string received;
    bool open = true;  // false: the peer closed the connection
};
PartialReceipt ReceiveUntilQuiet(int fd, std::chrono::milliseconds quiet, std::size_t limit);

#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/Socket.h"

// A TCP socket bound to 127.0.0.1 on an ephemeral port. Until it listens, connections to the
// port are refused, which makes it a closed port nobody else can take meanwhile.
struct LoopbackSocket {
    Socket fd;
    int port = 0;
};

LoopbackSocket BindLoopback();

// The same, listening for up to `backlog` connections not yet accepted.
LoopbackSocket ListenOnLoopback(int backlog);

// A TCP connection to 127.0.0.1:port; throws when it is refused.
Socket ConnectLoopback(int port);

// The next connection to a listening socket; an invalid one when it failed.
Socket AcceptConnection(NativeSocket listener);

// Two sockets connected to each other: what is written on one is readable on the other.
std::pair<Socket, Socket> ConnectedPair();

// Sends all of `bytes` on a connected socket; false when the peer has gone before.
bool SendAll(NativeSocket fd, std::string_view bytes);

// Receives what has arrived, up to `size` bytes: how many, 0 once the peer closed, < 0 on error.
long Receive(NativeSocket fd, char* buffer, std::size_t size);

// Waits until `fd` is readable; false once `stop` is (or the wait fails).
bool ReadableBeforeStop(NativeSocket fd, NativeSocket stop);

// Makes closing the socket end its connection with a reset instead of a clean close.
void ResetOnClose(NativeSocket fd);

// What arrives on a connected socket until nothing has for `quiet`, `limit` bytes have, or the
// peer closes: for answers that stop or never end.
struct PartialReceipt {
    std::string received;
    bool open = true;  // false: the peer closed the connection
};
PartialReceipt ReceiveUntilQuiet(NativeSocket fd, std::chrono::milliseconds quiet, std::size_t limit);

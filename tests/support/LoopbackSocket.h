#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/FileDescriptor.h"

// The loopback sockets of the test toolkit, one file for each system: LoopbackSocketPosix.cpp,
// LoopbackSocketWindows.cpp (Winsock, whose sockets FileDescriptor owns there).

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

// Up to `size` bytes that arrived on a connected socket: their count, 0 once the peer closed, -1
// for an error.
long long Receive(int fd, char* bytes, std::size_t size);

// Lets `fd`, bound, take connections; throws when it cannot.
void Listen(int fd);
// The next connection on the listening `fd`; an empty descriptor when none could be taken.
FileDescriptor Accept(int fd);
// Closed, `fd` ends its connection with a reset rather than a clean close.
void ResetOnClose(int fd);

// A pair for waking a wait: a byte Wake writes on the second makes the first readable.
std::pair<FileDescriptor, FileDescriptor> WakeUpPair();
void Wake(int fd);
// Waits until `fd` or `wakeUp` can be read (or `fd` has closed); false when `wakeUp` can, or the
// wait failed.
bool WaitReadable(int fd, int wakeUp);

// What arrives on a connected socket until nothing has for `quiet`, `limit` bytes have, or the
// peer closes: for answers that stop or never end.
struct PartialReceipt {
    std::string received;
    bool open = true;  // false: the peer closed the connection
};
PartialReceipt ReceiveUntilQuiet(int fd, std::chrono::milliseconds quiet, std::size_t limit);

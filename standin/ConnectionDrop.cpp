#include "standin/ConnectionDrop.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <string>

namespace standin {
namespace {

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

int PortOf(AddressOf addressOf, int descriptor)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (addressOf(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET)
        return -1;
    return ntohs(address.sin_port);
}

}  // namespace

void DropConnection(const httplib::Request& request)
{
    // httplib hands a handler no socket, so the one that carries the request is found among the
    // process's descriptors by the ports at its two ends, which no other open socket shares.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int descriptor = std::stoi(entry.path().filename().string());
        if (PortOf(getsockname, descriptor) == request.local_port &&
            PortOf(getpeername, descriptor) == request.remote_port) {
            shutdown(descriptor, SHUT_RDWR);
            return;
        }
    }
}

}  // namespace standin

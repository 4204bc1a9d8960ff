#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

#include "standin/ConnectionCounter.h"
#include "standin/RawConnection.h"
#include "standin/SendingRate.h"

namespace standin {

// httplib's view of one accepted connection, which counts every byte written on it and holds its
// writes to a sending rate. Reads are buffered, as httplib reads a request line byte by byte; a
// read or a write that cannot go on within its time-out fails, and a write fails once `stop` is
// raised while it waits for the rate.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t socket, ConnectionCounter& counter, std::chrono::microseconds readTimeout,
                     std::chrono::microseconds writeTimeout, SendingRate rate, const StopSignal& stop);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_socket; }

private:
    socket_t m_socket;
    ConnectionCounter& m_counter;
    std::chrono::microseconds m_readTimeout;
    std::chrono::microseconds m_writeTimeout;
    SendingRate m_rate;
    const StopSignal& m_stop;
    std::array<char, 4096> m_buffer{};
    std::size_t m_bufferStart = 0;
    std::size_t m_bufferEnd = 0;
};

}  // namespace standin

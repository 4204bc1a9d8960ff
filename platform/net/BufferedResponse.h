#pragma once

#include <optional>
#include <string>

#include "platform/net/InternetException.h"
#include "platform/net/Transport.h"

namespace net {

// A body received whole when its address was opened. A failure inside it is raised once the bytes
// that came before it have been read, as if they had been read off the wire.
class BufferedResponse : public Response {
public:
    BufferedResponse(std::string body, std::optional<CInternetException> failure, int status = 0);
    std::size_t Read(std::span<char> buffer) override;
    std::string TakeRest() override;
    std::size_t Length() const override { return m_body.size(); }
    int Status() const override { return m_status; }

private:
    std::string m_body;
    int m_status;
    std::size_t m_offset = 0;
    std::optional<CInternetException> m_failure;
};

}  // namespace net

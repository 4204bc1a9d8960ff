#pragma once

#include <httplib.h>

namespace standin {

// Closes the connection that carries `request` before anything is written to it, so the client
// sees the connection end with no answer at all. httplib's answer afterwards fails to be written
// and nothing more (its server ignores SIGPIPE).
void DropConnection(const httplib::Request& request);

}  // namespace standin

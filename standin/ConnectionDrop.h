#pragma once

#include <httplib.h>

namespace standin {

// Closes the connection that carries `request` before anything is written to it, so the client
// sees the connection end with no answer at all. httplib's own answer afterwards goes nowhere.
void DropConnection(const httplib::Request& request);

}  // namespace standin

#pragma once

#include <string>

namespace net {

// The running executable's file name without its extension ("sorvane" for /usr/bin/sorvane).
std::string ApplicationName();

}  // namespace net

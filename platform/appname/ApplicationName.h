#pragma once

#include <string>

namespace appname {

// The running executable's file name without its extension ("sorvane" for /usr/bin/sorvane): the
// internet layer's agent string and the window layer's application name alike.
std::u16string ApplicationName();

}  // namespace appname

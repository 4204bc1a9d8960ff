#pragma once

#include <string>
#include <string_view>

namespace net {

// The address that goes on the wire for one the user typed or pasted, read as browsers read it
// (the URL Standard's basic parsing): leading and trailing C0 controls and blanks dropped, tabs and
// line breaks inside removed. "http://host/a?id=1\r\n" and " http://host/a\t?id=1" both give
// "http://host/a?id=1"; anything else, a blank inside included, is left for libcurl to judge.
std::string WireAddress(std::string_view typed);

}  // namespace net

#pragma once

#include <string>
#include <string_view>

namespace standin {

// A request through a proxy names the whole address, "http://www.google.cn/music/album?id=X";
// a direct one only "/music/album?id=X". Gives the direct form of either, whatever the host;
// it always starts with "/".
std::string OriginForm(std::string_view target);

}  // namespace standin

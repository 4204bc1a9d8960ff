#pragma once

#include <string>

namespace extracttest {

// The sample album and song the extraction tests fetch, as text and as the window's UTF-16.
inline const std::string kAlbumUrl = "http://www.google.cn/music/album?id=B65d782a644a84a7e";
inline const std::u16string kAlbumAddress = u"http://www.google.cn/music/album?id=B65d782a644a84a7e";
inline const std::string kSongUrl = "http://www.google.cn/music/top100/musicdownload?id=S0000000000000001";
inline const std::u16string kSongAddress = u"http://www.google.cn/music/top100/musicdownload?id=S0000000000000001";

}  // namespace extracttest

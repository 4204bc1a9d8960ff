#pragma once

// A song's download page on the stand-in, as the program asks for it through a proxy: this and
// the song's id.
inline constexpr const char* kSongPage = "http://www.google.cn/music/top100/musicdownload?id=";

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the album job says to the user, each text named for when it is shown. Line breaks are
// "\r\n", as the edit box shows them.

// In place of the address once the album page is in, until the report or a message replaces it.
inline constexpr std::u16string_view kWaitMessage = u"地址提取中，请稍候。";

// Instead of a report, when the album page was not fetched or came with an empty body.
std::u16string PageNotFetchedMessage();
// Instead of a report, when the album page holds no song.
std::u16string NoSongsMessage();

// The report's first line when every song was resolved.
std::u16string AllResolvedHeader(std::int32_t songCount);
// The report's first line when songs failed: how many, after how many retries, and why.
std::u16string SongsFailedSentence(std::size_t failedCount);
// Opens the report's second line when songs failed; the failed songs' numbers follow it.
inline constexpr std::u16string_view kFailedNumbersLabel = u"\r\n这些歌曲的序号是：";
// The report's third line when songs failed: whom to tell.
std::u16string SongsFailedContactSentence();
// Before the song lines when some songs failed and others were resolved.
inline constexpr std::u16string_view kSomeResolvedIntro =
    u"\r\n但是本次依旧得到了以下链接，点击复制到剪切板可以批量下载：\r\n";

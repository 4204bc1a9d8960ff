#pragma once

#include <string_view>

// The texts the job cuts the service's pages at, in one place: when the service changes its pages,
// this is the file to change. Paths go behind kServiceBaseUrl or kPartnerBaseUrl.

// Album page, searched as its UTF-8 bytes came: one download icon per song, and one song block per
// song, in page order.
inline constexpr std::string_view kSongMarker = "/music/images/download_icon.gif";
inline constexpr std::string_view kSongBlock = "<tbody id=";
// The song id follows the block marker and the opening quote of its value, in code units of the
// decoded text: the quote is one code unit, whatever bytes stand there.
inline constexpr int kSongIdLength = 17;

// A song's download page, behind kServiceBaseUrl, with the song id appended.
inline constexpr std::u16string_view kSongPagePath = u"/music/top100/musicdownload?id=";

// Song page: the link follows the partner's privacy-policy link, from kLinkStart to kLinkEnd; the
// direct link inside it runs from kFileHost through the first kExtension (any case).
inline constexpr std::u16string_view kPrivacyPolicyPath = u"/privatepolicy.html";
inline constexpr std::u16string_view kLinkStart = u"/music/top100/url";
inline constexpr std::u16string_view kLinkEnd = u"\"><";
inline constexpr std::u16string_view kFileHost = u"http://file";
inline constexpr std::u16string_view kExtension = u".mp3";
// Song page: the name cell.
inline constexpr std::u16string_view kNameStart = u"<tr class=\"meta-data-tr\"><td class=\"td-song-name\">";
inline constexpr std::u16string_view kNameEnd = u"</td>";

#include "standin/AlbumPage.h"

#include "standin/Html.h"

namespace standin {
namespace {

// The program's page markers, restated on purpose: the stand-in plays the service and must not
// read the program's own constants.
constexpr std::string_view kSongBlockStart = "<tbody id=\"";
constexpr std::string_view kDownloadIcon = "<img src=\"/music/images/download_icon.gif\" alt=\"下载\">";

// The id stands in the block as it is: the program takes the 17 characters after the quote
// without decoding them.
std::string SongBlock(int number, const Song& song)
{
    std::string block = std::string(kSongBlockStart) + song.id + "\">\n<tr><td class=\"number\">" +
                        std::to_string(number) + "</td><td class=\"song-name\">" + EscapeHtml(song.name) + "</td>\n";
    block += "<td class=\"download\"><a href=\"/music/top100/musicdownload?id=" + EscapeHtml(song.id) + "\">";
    block += kDownloadIcon;
    block += "</a></td></tr>\n</tbody>\n";
    return block;
}

}  // namespace

std::string AlbumPage(const Album& album, const Catalogue& catalogue)
{
    const std::string_view malformed = album.brokenBytes ? kMalformedUtf8 : "";
    std::string body = "<h1 class=\"album-title\">" + EscapeHtml(album.title) + std::string(malformed) +
                       "</h1>\n<table class=\"song-list\">\n";
    int number = 0;
    for (const std::string& id : album.songIds)
        body += SongBlock(++number, *catalogue.FindSong(id));
    body += "</table>\n";
    for (int icon = 0; icon < album.extraIcons; ++icon) {
        body += "<div class=\"download-all\">";
        body += kDownloadIcon;
        body += "</div>\n";
    }
    if (album.brokenBytes)
        body.append(kNulBytes).append(malformed).append("\n");
    return HtmlDocument(album.title, body);
}

}  // namespace standin

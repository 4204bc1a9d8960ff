#include "standin/SongPage.h"

#include <cstdint>

#include "standin/Html.h"

namespace standin {
namespace {

// The program's page markers, restated on purpose: the stand-in plays the service and must not
// read the program's own constants.
constexpr std::string_view kNameCell = "<tr class=\"meta-data-tr\"><td class=\"td-song-name\">";
constexpr std::string_view kLinkStart = "/music/top100/url?q=";

// The service escaped the file address once more inside the link: "%E5" became "%25E5".
std::string EscapedPercents(std::string_view file)
{
    std::string escaped;
    for (const char c : file) {
        if (c == '%')
            escaped += "%25";
        else
            escaped += c;
    }
    return escaped;
}

// A stable stand-in for the service's signature parameter (FNV-1a of the song id).
std::string Signature(std::string_view id)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : id)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    std::string hex;
    for (int shift = 60; shift >= 0; shift -= 4)
        hex += kHexDigits[(hash >> shift) & 0xF];
    return hex;
}

std::string DownloadLink(const Song& song)
{
    return std::string(kLinkStart) + EscapedPercents(song.file) + "&amp;ct=rdl&amp;sig=" + Signature(song.id);
}

}  // namespace

std::string SongPage(const Song& song)
{
    std::string body = "<table class=\"meta-data\">\n";
    body += kNameCell;
    body += song.nameIsHtml ? song.name : AsCharacterReferences(song.name);
    if (song.brokenBytes)
        body += kMalformedUtf8;
    body += "</td><td class=\"td-provider\">Top100</td></tr>\n</table>\n";
    body += "<p class=\"terms\">下载即表示您同意<a href=\"";
    body += kPrivacyPolicyAddress;
    body += "\">隐私权政策</a>。</p>\n";
    body += "<div class=\"download\"><a href=\"" + DownloadLink(song) + "\">";
    body += "<img src=\"/music/images/download_button.gif\" alt=\"下载\"></a></div>\n";
    if (song.brokenBytes)
        body.append(kNulBytes).append(kMalformedUtf8).append("\n");
    return HtmlDocument("下载 - " + song.name, body);
}

std::string VerificationPage(const Song& song)
{
    const std::string id = EscapeHtml(song.id);
    std::string body = "<h1>请输入验证码</h1>\n<p>您的请求过于频繁，请输入下图中的字符后继续下载。</p>\n";
    body += "<form action=\"/music/top100/musicdownload\" method=\"get\">\n";
    body += "<input type=\"hidden\" name=\"id\" value=\"" + id + "\">\n";
    body += "<img src=\"/music/captcha?id=" + id + "\" alt=\"验证码\">\n";
    body += "<input type=\"text\" name=\"captcha\"><input type=\"submit\" value=\"确定\">\n</form>\n";
    return HtmlDocument("请输入验证码", body);
}

}  // namespace standin

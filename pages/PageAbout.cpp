#include "pages/PageAbout.h"

#include "extract/Settings.h"
#include "pages/TextLines.h"

namespace {

constexpr int kEdit = 1003;

// Every line ends with a line break. The five ideographic spaces put the second home page under
// the first one's address.
std::u16string AboutText()
{
    std::u16string text;
    AppendLine(text, {u"Sorvane--音乐专辑下载助手 MFC版"});
    AppendLine(text, {u"版本：2011-08-17"});
    AppendLine(text, {u"程序编写：", kContactAddress});
    AppendLine(text, {u"作者主页：http://www.example.com/sorvane/ "});
    AppendLine(text, {u"\u3000\u3000\u3000\u3000\u3000http://sorvane.example.org/ "});
    AppendLine(text, {u"软件更新：http://www.example.com/sorvane/update.html "});
    AppendLine(text, {});
    AppendLine(text, {u"作者另有本软件的跨平台版本，可在Windows、Linux和Mac OS X上运行。"});
    AppendLine(text, {u"有需求的朋友可以去我个人主页下载或是发送邮件索取。"});
    AppendLine(text, {});
    AppendLine(text, {u"彩色Google是Google Inc的注册商标。"});
    AppendLine(text, {u"网络服务由Google音乐和Top100联合提供。"});
    AppendLine(text, {});
    AppendLine(text, {u"使用本软件表示您同意Google和Top100的服务条款和隐私协议： "});
    AppendLine(text, {u" ", kServiceBaseUrl, u"/music/terms_of_service.html"});
    AppendLine(text, {u" ", kPartnerBaseUrl, u"/about/terms.html"});
    AppendLine(text, {u" ", kPartnerBaseUrl, u"/about/privacy.html"});
    AppendLine(text, {});
    AppendLine(text, {u"如有建议及Bug提交，请联系", kContactAddress, u"，无限感激。"});
    return text;
}

}  // namespace

CPageAbout::CPageAbout() : CTextPage(IDD, kEdit, AboutText()) {}

#include "pages/PageAbout.h"

#include "extract/ServiceAddresses.h"

namespace {

// Every line ends with a line break. The five ideographic spaces put the second home page under
// the first one's address.
std::u16string AboutText()
{
    std::u16string text = u"Sorvane--音乐专辑下载助手 MFC版\r\n";
    text += u"版本：2011-08-17\r\n";
    text += u"程序编写：";
    text += kContactAddress;
    text += u"\r\n";
    text += u"作者主页：http://www.example.com/sorvane/ \r\n";
    text += u"\u3000\u3000\u3000\u3000\u3000http://sorvane.example.org/ \r\n";
    text += u"软件更新：http://www.example.com/sorvane/update.html \r\n";
    text += u"\r\n";
    text += u"作者另有本软件的跨平台版本，可在Windows、Linux和Mac OS X上运行。\r\n";
    text += u"有需求的朋友可以去我个人主页下载或是发送邮件索取。\r\n";
    text += u"\r\n";
    text += u"彩色Google是Google Inc的注册商标。\r\n";
    text += u"网络服务由Google音乐和Top100联合提供。\r\n";
    text += u"\r\n";
    text += u"使用本软件表示您同意Google和Top100的服务条款和隐私协议： \r\n";
    text += u" ";
    text += kServiceBaseUrl;
    text += u"/music/terms_of_service.html\r\n";
    text += u" ";
    text += kPartnerBaseUrl;
    text += u"/about/terms.html\r\n";
    text += u" ";
    text += kPartnerBaseUrl;
    text += u"/about/privacy.html\r\n";
    text += u"\r\n";
    text += u"如有建议及Bug提交，请联系";
    text += kContactAddress;
    text += u"，无限感激。\r\n";
    return text;
}

}  // namespace

CPageAbout::CPageAbout() : CTextPage(IDD, IDC_ABOUT_EDIT, AboutText()) {}

#include "pages/PageWelcome.h"

#include "extract/ServiceAddresses.h"

namespace {

// One literal; the contact address closes it, with no line break after it.
std::u16string WelcomeText()
{
    std::u16string text =
        u"Google音乐是Google中国和Top100(巨鲸网)合作推出的一款音乐搜索服务，为中国的网友提供免费的正版音乐在线试听及下载。\r\n"
        u"不过，Google音乐尽管提供了专辑在线试听，但是却没有提供专辑下载服务，要下载专辑，只能一首首的单独下载。\r\n"
        u"本软件可以将专辑的下载地址转换成为下载工具用的下载列表，从而实现批量下载专辑。\r\n"
        u"另一方面，为了正版音乐的良性发展，依旧鼓励大家使用在线播放，通过点击广告的方式支持Google，支持正版。\r\n"
        u"\r\n"
        u"下载音乐专辑表示您同意Google音乐的服务条款和隐私协议。\r\n"
        u"本软件属于个人行为，不代表Google中国和Top100。\r\n"
        u"\r\n\r\n\r\n";
    text += kContactAddress;
    return text;
}

}  // namespace

CPageWelcome::CPageWelcome() : CTextPage(IDD, IDC_WELCOME_EDIT, WelcomeText()) {}

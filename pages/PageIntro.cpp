#include "pages/PageIntro.h"

namespace {

// The guide counts its steps from 0 and its notes from 1. In note 1 the closing quotation mark
// stands after the full stop, as the note has always been written.
std::u16string IntroText()
{
    std::u16string text = u"使用指南：\r\n";
    text += u"0.打开下载软件。\r\n";
    text += u"1.进入专辑页面，复制专辑地址。\r\n";
    text += u"2.切换本软件到下载标签页，在编辑框中粘贴专辑地址。\r\n";
    text += u"3.点击“获取地址”。\r\n";
    text += u"4.稍等片刻。\r\n";
    text += u"5.编辑框中出现提示信息时，点击“复制到剪切板”即可下载。\r\n\r\n\r\n\r\n";
    text += u"注意事项：\r\n";
    text += u"1.点击“复制到剪切板前，下载软件必须打开且为监视剪切板状态。”\r\n";
    text += u"2.下载软件需能监视MP3格式文件。\r\n";
    text += u"3.下载列表有实效性，请在得到下载列表后尽快下载。\r\n";
    text += u"4.短期内大量下载，可能造成Google封锁IP，重新拨号或过一两天可恢复。\r\n";
    return text;
}

}  // namespace

CPageIntro::CPageIntro() : CTextPage(IDD, IDC_INTRO_EDIT, IntroText()) {}

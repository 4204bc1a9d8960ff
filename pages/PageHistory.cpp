#include "pages/PageHistory.h"

namespace {

// A date line and a change line per entry, newest first, with no empty line between entries.
std::u16string HistoryText()
{
    std::u16string text;
    text += u"2011年8月17日\r\n";
    text += u"修正歌曲后缀大写不能下载的BUG。\r\n";
    text += u"2011年7月26日\r\n";
    text += u"完善程序细节，界面与跨平台版本基本保持一致。\r\n";
    text += u"2011年5月24日\r\n";
    text += u"内部版本完成，感谢阿明在界面库方面的大力帮助 ^_^\r\n";
    return text;
}

}  // namespace

CPageHistory::CPageHistory() : CTextPage(IDD, IDC_HISTORY_EDIT, HistoryText()) {}

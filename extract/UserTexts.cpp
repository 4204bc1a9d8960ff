/*
 * Puts together the album job's longer Chinese messages from fixed pieces, with figures turned to
 * text by FormatNumber and the contact address spliced in; no function keeps state, so each call
 * builds its text afresh.
 */
#include "extract/UserTexts.h"

#include "attempts/MaxAttempts.h"
#include "extract/ServiceAddresses.h"
#include "extract/TextSearch.h"

std::u16string PageNotFetchedMessage()
{
    std::u16string message = u"抱歉，恐怕你输入的不是一个正常的网址，请检查。\r\n";
    message += u"如果默认的下载地址也不能获得链接，请检查你的网络连接。";
    return message;
}

std::u16string NoSongsMessage()
{
    std::u16string message = u"抱歉，恐怕你输入的不是Google音乐专辑下载地址，请检查。\r\n";
    message += u"如果默认的下载地址也不能获得链接，请联系";
    message += kContactAddress;
    message += u"索取新版程序。";
    return message;
}

std::u16string AllResolvedHeader(std::int32_t songCount)
{
    // A songCount of 12 reads "共有音乐12首"; the closing line break lets the text after it start on a
    // new line.
    std::u16string header = u"获取全部链接，共有音乐";
    header += FormatNumber(songCount);
    header += u"首，点击复制到剪切板可批量下载：\r\n";
    return header;
}

// The retry figure is the limit itself, not a count kept by the job.
std::u16string SongsFailedSentence(std::size_t failedCount)
{
    std::u16string sentence = u"十分抱歉，经过";
    sentence += FormatNumber(attempts::kMaxRetries);
    sentence += u"次尝试，还是有";
    sentence += FormatNumber(static_cast<long long>(failedCount));
    sentence += u"首歌没能得到链接。这可能是因为短时间内大量下载，导致IP被Google记录，下载需要输入验证码导致。";
    return sentence;
}

std::u16string SongsFailedContactSentence()
{
    // Opens with its own line break, because SongsFailedSentence ends without one.
    std::u16string sentence = u"\r\n您可以手动尝试连接，如果不需验证码也可下载，请联系";
    sentence += kContactAddress;
    sentence += u"，不胜感激。";
    return sentence;
}

#include "extract/Report.h"

#include "extract/Settings.h"
#include "extract/Text.h"

namespace {

void AppendAllResolvedHeader(const AlbumJob& job, std::u16string& report)
{
    report += u"获取全部链接，共有音乐";
    report += FormatNumber(job.nSongCount);
    report += u"首，点击复制到剪切板可批量下载：\r\n";
}

void AppendFailureSection(const AlbumJob& job, std::u16string& report)
{
    report += u"十分抱歉，经过";
    report += FormatNumber(kMaxRetries);
    report += u"次尝试，还是有";
    report += FormatNumber(static_cast<long long>(job.failed.size()));
    report += u"首歌没能得到链接。这可能是因为短时间内大量下载，导致IP被Google记录，下载需要输入验证码导致。";
    report += u"\r\n这些歌曲的序号是：";
    for (const std::int32_t place : job.failed) {
        report += FormatNumber(static_cast<long long>(place) + 1);
        report += u". ";
    }
    report += u"\r\n您可以手动尝试连接，如果不需验证码也可下载，请联系";
    report += kContactAddress;
    report += u"，不胜感激。";
    if (!job.songs.empty())
        report += u"\r\n但是本次依旧得到了以下链接，点击复制到剪切板可以批量下载：\r\n";
}

// Two lines a song, the link alone on its line for clipboard watchers.
void AppendSongLines(const AlbumJob& job, std::u16string& report)
{
    for (const SongEntry& song : job.songs) {
        report += song.strNumber;
        report += u". ";
        report += song.strName;
        report += u"\r\n";
        report += song.strLink;
        report += u"\r\n";
    }
}

}  // namespace

std::u16string BuildReport(const AlbumJob& job)
{
    std::u16string report;
    if (job.songs.empty() && job.failed.empty())
        return report;
    if (job.failed.empty())
        AppendAllResolvedHeader(job, report);
    else
        AppendFailureSection(job, report);
    AppendSongLines(job, report);
    return report;
}

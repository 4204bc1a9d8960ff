#include "extract/AlbumRun.h"

#include "extract/PageFetch.h"
#include "extract/Report.h"
#include "extract/Settings.h"
#include "extract/SongWalk.h"

namespace {

std::u16string NotAnAddressMessage()
{
    std::u16string message = u"抱歉，恐怕你输入的不是一个正常的网址，请检查。\r\n";
    message += u"如果默认的下载地址也不能获得链接，请检查你的网络连接。";
    return message;
}

std::u16string NotAnAlbumMessage()
{
    std::u16string message = u"抱歉，恐怕你输入的不是Google音乐专辑下载地址，请检查。\r\n";
    message += u"如果默认的下载地址也不能获得链接，请联系";
    message += kContactAddress;
    message += u"索取新版程序。";
    return message;
}

}  // namespace

AlbumResult RunAlbumJob(std::u16string& address, AlbumJobObserver* observer)
{
    const FetchedPage page = FetchAlbumPageWithRetries(address);
    if (observer)
        observer->AlbumPageFetched(page.opened);
    if (!page.opened)
        return {AlbumOutcome::PageNotFetched, {}, NotAnAddressMessage()};
    if (page.text.empty())
        return {AlbumOutcome::PageEmpty, {}, NotAnAddressMessage()};
    AlbumJob job;
    CountSongs(page.text, job);
    if (job.nSongCount == 0)
        return {AlbumOutcome::NoSongs, std::move(job), NotAnAlbumMessage()};
    ResolveAllSongs(job, page.text, observer);
    std::u16string report = BuildReport(job);
    return {AlbumOutcome::Walked, std::move(job), std::move(report)};
}

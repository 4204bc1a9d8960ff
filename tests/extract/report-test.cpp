/*
 * Compares the text BuildReport makes from an AlbumJob with complete expected strings, down to the
 * line ends. The jobs are filled by hand with resolved songs, failed places, both or neither, and
 * each mix selects a different form of report. The Song helper supplies entries whose number and
 * link follow from one digit.
 */
#include <gtest/gtest.h>

#include <string>

#include "extract/Report.h"
#include "extract/ServiceAddresses.h"

namespace {

// Works for 0 to 9 only, as the number becomes a single character: 2 gives "2" and a link ending
// in /s2.mp3, while 10 would give a colon.
SongEntry Song(int number, std::u16string name)
{
    SongEntry song;
    song.strNumber = std::u16string(1, static_cast<char16_t>(u'0' + number));
    song.strName = std::move(name);
    song.strLink = u"http://file1.top100.cn/s" + song.strNumber + u".mp3";
    return song;
}

// A string object, so that the literals around it can be joined with +.
const std::u16string kContact(kContactAddress);

TEST(BuildReportTest, AllResolved)
{
    AlbumJob job;
    job.nSongCount = 3;
    // The names go into the report unchanged: markup characters are not escaped, and a line break
    // inside a name stays.
    job.songs = {Song(1, u"夜曲"), Song(2, u"Rock & <Roll>"), Song(3, u"Line\r\nBreak")};

    EXPECT_EQ(BuildReport(job), u"获取全部链接，共有音乐3首，点击复制到剪切板可批量下载：\r\n"
                                u"1. 夜曲\r\nhttp://file1.top100.cn/s1.mp3\r\n"
                                u"2. Rock & <Roll>\r\nhttp://file1.top100.cn/s2.mp3\r\n"
                                u"3. Line\r\nBreak\r\nhttp://file1.top100.cn/s3.mp3\r\n");
}

TEST(BuildReportTest, SomeFailed)
{
    AlbumJob job;
    job.nSongCount = 6;
    job.songs = {Song(1, u"A"), Song(3, u"C"), Song(4, u"D"), Song(6, u"F")};
    // Failed places count from 0 while the report counts from 1, so 1 and 4 are printed as "2. 5.
    // ". They are the gaps in the song numbers 1, 3, 4, 6.
    job.failed = {1, 4};

    EXPECT_EQ(BuildReport(job),
              u"十分抱歉，经过25次尝试，还是有2首歌没能得到链接。这可能是因为短时间内大量下载，导致IP被Google记录，"
              u"下载需要输入验证码导致。\r\n"
              u"这些歌曲的序号是：2. 5. \r\n"
              u"您可以手动尝试连接，如果不需验证码也可下载，请联系" +
                  kContact +
                  u"，不胜感激。\r\n"
                  u"但是本次依旧得到了以下链接，点击复制到剪切板可以批量下载：\r\n"
                  u"1. A\r\nhttp://file1.top100.cn/s1.mp3\r\n"
                  u"3. C\r\nhttp://file1.top100.cn/s3.mp3\r\n"
                  u"4. D\r\nhttp://file1.top100.cn/s4.mp3\r\n"
                  u"6. F\r\nhttp://file1.top100.cn/s6.mp3\r\n");
}

// The songs keep their album numbers: with the first one failed, the list starts at 2.
TEST(BuildReportTest, FirstFailedLaterResolved)
{
    AlbumJob job;
    job.nSongCount = 3;
    job.songs = {Song(2, u"B"), Song(3, u"C")};
    job.failed = {0};

    EXPECT_EQ(BuildReport(job),
              u"十分抱歉，经过25次尝试，还是有1首歌没能得到链接。这可能是因为短时间内大量下载，导致IP被Google记录，"
              u"下载需要输入验证码导致。\r\n"
              u"这些歌曲的序号是：1. \r\n"
              u"您可以手动尝试连接，如果不需验证码也可下载，请联系" +
                  kContact +
                  u"，不胜感激。\r\n"
                  u"但是本次依旧得到了以下链接，点击复制到剪切板可以批量下载：\r\n"
                  u"2. B\r\nhttp://file1.top100.cn/s2.mp3\r\n"
                  u"3. C\r\nhttp://file1.top100.cn/s3.mp3\r\n");
}

// With no links to list, the text ends right after the contact sentence, without the closing line
// break and list heading of the mixed report.
TEST(BuildReportTest, AllFailed)
{
    AlbumJob job;
    job.nSongCount = 3;
    job.failed = {0, 1, 2};

    EXPECT_EQ(BuildReport(job),
              u"十分抱歉，经过25次尝试，还是有3首歌没能得到链接。这可能是因为短时间内大量下载，导致IP被Google记录，"
              u"下载需要输入验证码导致。\r\n"
              u"这些歌曲的序号是：1. 2. 3. \r\n"
              u"您可以手动尝试连接，如果不需验证码也可下载，请联系" +
                  kContact + u"，不胜感激。");
}

TEST(BuildReportTest, EmptyJobGivesEmptyText)
{
    EXPECT_EQ(BuildReport(AlbumJob{}), u"");
    // A song count alone produces nothing: with neither resolved nor failed songs there is nothing
    // to report.
    AlbumJob counted;
    counted.nSongCount = 4;
    EXPECT_EQ(BuildReport(counted), u"");
}

}  // namespace

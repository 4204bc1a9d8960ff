// "复制到剪切板" on the real main window, on a real X display, read back by another program
// (xclip) from the X clipboard: the bytes it gets are the box's text, whole, "\r\n" and all.
// Run by xvfb-run-test.sh, which gives the test an X server of its own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <string>

#include "extract/Report.h"
#include "pages/PageIds.h"
#include "tests/app/MainWindowFixture.h"

namespace {

struct Clipboard {
    bool read = false;
    QString error;
    QByteArray bytes;
};

// What `xclip -o -selection clipboard` prints. The clipboard's owner is this process: its event
// loop runs while xclip asks for the text, or xclip would wait for ever.
Clipboard ReadWithXclip()
{
    QProcess xclip;
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&xclip, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    if (xclip.state() != QProcess::NotRunning)
        loop.exec();
    Clipboard clipboard;
    clipboard.bytes = xclip.readAllStandardOutput();
    if (xclip.state() != QProcess::NotRunning) {
        clipboard.error = QStringLiteral("xclip did not finish within a minute");
        xclip.kill();
        xclip.waitForFinished();
    } else if (xclip.error() == QProcess::FailedToStart) {
        clipboard.error = QStringLiteral("xclip cannot be run (scripts/setup.sh installs it)");
    } else if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0) {
        clipboard.error = QStringLiteral("xclip failed: ") + QString::fromLocal8Bit(xclip.readAllStandardError());
    }
    clipboard.read = clipboard.error.isEmpty();
    return clipboard;
}

// At least `bytes` of UTF-8: numbered lines of Chinese, emoji beyond the basic plane and ASCII,
// each ending in "\r\n".
std::u16string MixedText(std::size_t bytes)
{
    std::u16string text;
    std::size_t utf8Bytes = 0;
    for (int line = 1; utf8Bytes < bytes; ++line) {
        const QString piece = QStringLiteral("第%1行：夜曲🎵晴天🌙 emoji 😀 and ASCII\r\n").arg(line);
        text += piece.toStdU16String();
        utf8Bytes += static_cast<std::size_t>(piece.toUtf8().size());
    }
    return text;
}

// The report of an album of `count` songs that all resolved.
std::u16string ReportOf(int count)
{
    AlbumJob job;
    job.nSongCount = count;
    for (int number = 1; number <= count; ++number) {
        const std::u16string digits = QString::number(number).toStdU16String();
        job.songs.push_back({digits, u"S" + digits, u"第" + digits + u"首 夜曲🎵", u"",
                             u"http://file1.top100.cn/three-thousand/" + digits + u".mp3"});
    }
    return BuildReport(job);
}

class ClipboardRoundTrip : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"))
            << "no X display: run this test through tests/app/xvfb-run-test.sh, which starts Xvfb";
        // The X server's clipboard, never the offscreen platform's.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        MainWindowFixture::SetUp();
        ClickTab(m_dlg.m_tab, 2);
    }

    CPageDownload& Page() { return m_dlg.m_pageDownload; }

    // Shows `text` in the box as the program shows a report, then presses the copy button.
    void ShowAndCopy(const std::u16string& text)
    {
        Page().m_strText = text;
        Page().UpdateData(FALSE);
        Page().m_strText.clear();
        auto* copy = qobject_cast<QAbstractButton*>(Page().GetDlgItem(IDC_COPY_TO_CLIPBOARD));
        ASSERT_NE(copy, nullptr);
        copy->click();
    }

    // The box's text with the line breaks the program writes.
    std::u16string Box() { return ShownText(*EditOf(Page(), IDC_DOWNLOAD_EDIT)); }

    void ExpectCopiedWhole(const std::u16string& text)
    {
        ShowAndCopy(text);
        EXPECT_EQ(Box(), text) << "the box does not hold the whole text";
        const Clipboard clipboard = ReadWithXclip();
        ASSERT_TRUE(clipboard.read) << clipboard.error.toStdString();
        const QByteArray expected = QString::fromStdU16String(text).toUtf8();
        EXPECT_EQ(clipboard.bytes.size(), expected.size());
        EXPECT_TRUE(clipboard.bytes == expected) << "the clipboard's bytes differ from the box's text";
    }
};

TEST_F(ClipboardRoundTrip, MebibyteOfChineseEmojiAndCrLfLinesIsExact)
{
    const std::u16string text = MixedText(std::size_t{1} << 20);
    ASSERT_GE(QString::fromStdU16String(text).toUtf8().size(), 1 << 20);
    ExpectCopiedWhole(text);
}

// Far beyond the 32767 characters an edit control may hold by default.
TEST_F(ClipboardRoundTrip, ReportOfThreeThousandSongsIsCopiedWhole)
{
    const std::u16string report = ReportOf(3000);
    ASSERT_GT(report.size(), 32767u * 4);
    ExpectCopiedWhole(report);
}

TEST_F(ClipboardRoundTrip, EmptyBoxGivesAnEmptyClipboard)
{
    ExpectCopiedWhole(u"");
}

}  // namespace

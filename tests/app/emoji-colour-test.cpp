// Emoji in song names draw in colour in the Download page's box when the recommended font
// (fonts-noto-color-emoji) is present: a screenshot of the box on a real X display holds coloured
// pixels where the text alone would be black on white. Run by xvfb-run-test.sh, which gives the
// test an X server of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>

#include <algorithm>

#include "pages/PageIds.h"
#include "tests/app/MainWindowFixture.h"

namespace {

// Pixels whose channels differ widely: colour, not black, white or a grey of anti-aliasing.
int ColouredPixels(const QImage& image)
{
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int high = std::max({pixel.red(), pixel.green(), pixel.blue()});
            const int low = std::min({pixel.red(), pixel.green(), pixel.blue()});
            coloured += high - low > 80 ? 1 : 0;
        }
    }
    return coloured;
}

class EmojiColour : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"))
            << "no X display: run this test through tests/app/xvfb-run-test.sh, which starts Xvfb";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
            << "the recommended emoji font is missing (fonts-noto-color-emoji)";
        MainWindowFixture::SetUp();
        ClickTab(m_dlg.m_tab, 2);
    }

    // A screenshot of the Download page's box showing `text` as the program shows a report.
    QImage BoxShowing(const std::u16string& text)
    {
        CPageDownload& page = m_dlg.m_pageDownload;
        page.m_strText = text;
        page.UpdateData(FALSE);
        QApplication::processEvents();
        return EditOf(page, IDC_DOWNLOAD_EDIT)->grab().toImage();
    }
};

TEST_F(EmojiColour, SongNamesWithEmojiDrawInColour)
{
    const int plain = ColouredPixels(BoxShowing(u"1. 夜曲\r\nhttp://file1.top100.cn/1.mp3\r\n"));
    const int emoji = ColouredPixels(BoxShowing(u"1. 夜曲 🎵🌙🍎\r\nhttp://file1.top100.cn/1.mp3\r\n"));
    EXPECT_EQ(plain, 0);
    EXPECT_GT(emoji, 40) << "the emoji drew without colour";
}

}  // namespace

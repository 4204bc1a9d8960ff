/*
 * Renders windows into images and compares single pixels with the colours expected there. PixelAt
 * makes a new rendering at each call, which runs the window's paint code, so a handler set on the
 * host shows in the next pixel read.
 */
#include <gtest/gtest.h>

#include "TestWindows.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/SystemMetrics.h"

#include <QImage>
#include <QPixmap>

namespace uitest {

QColor PixelAt(const CWnd& window, int x, int y)
{
    return window.GetSafeHwnd()->grab().toImage().pixelColor(x, y);
}

HICON SolidIcon(const QColor& colour)
{
    QPixmap picture(32, 32);
    picture.fill(colour);
    return QIcon(picture);
}

TEST(Background, TheChosenColourFillsTheDialogButNotItsPages)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    TestPage page;
    ASSERT_TRUE(page.Create(900, &host.m_tab));
    page.MoveWindow(4, 24, 100, 100);
    page.ShowWindow(SW_SHOW);
    // Read before the host changes, so the test need not know the page's own colour.
    const QColor pageColour = PixelAt(page, 1, 1);
    host.SetBackgroundColor(RGB(10, 200, 30));
    EXPECT_EQ(PixelAt(host, 1, 1), QColor(10, 200, 30));
    EXPECT_EQ(PixelAt(page, 1, 1), pageColour);
    EXPECT_NE(pageColour, QColor(10, 200, 30));
}

TEST(Paint, AHandlerPaintsWithThePaintContext)
{
    TestHost host;
    ASSERT_TRUE(host.Create(901));
    host.SetBackgroundColor(RGB(0, 0, 255));
    host.m_paint = [](TestHost& self) {
        CPaintDC dc(&self);
        // Paint over the background first, to see the erase put it back.
        dc.GetSafeHdc()->fillRect(self.GetSafeHwnd()->rect(), Qt::white);
        self.SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        // Drawn last, since the erase would cover it. At 2 and 32 pixels wide it spans 2 to 33, so
        // 33 is green while 1 and 34 show the background.
        dc.DrawIcon(2, 2, SolidIcon(Qt::green));
    };
    EXPECT_EQ(PixelAt(host, 2, 2), QColor(Qt::green));
    EXPECT_EQ(PixelAt(host, 33, 33), QColor(Qt::green));
    EXPECT_EQ(PixelAt(host, 34, 34), QColor(Qt::blue));
    EXPECT_EQ(PixelAt(host, 1, 1), QColor(Qt::blue));
}

TEST(Paint, OnlyTheIconSizeIsASystemMetric)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    EXPECT_EQ(GetSystemMetrics(0), 0);
}

}  // namespace uitest

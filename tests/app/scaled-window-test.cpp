// The main window on a screen of more than one pixel to a point (QT_SCALE_FACTOR, set by CTest
// for each run): the banner drawn from its finer art rather than stretched, and every text whole.
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include "app/resources/Resource.h"
#include "tests/app/MainWindowFixture.h"

namespace {

using ScaledWindowTest = MainWindowFixture;

QLabel* BannerOf(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->pixmap().isNull())
            return label;
    }
    return nullptr;
}

TEST_F(ScaledWindowTest, RunsAtMoreThanOnePixelToAPoint)
{
    EXPECT_GT(m_dlg.GetSafeHwnd()->devicePixelRatioF(), 1.0) << "run with QT_SCALE_FACTOR above 1";
}

TEST_F(ScaledWindowTest, DrawsTheBannerFromItsFinerArt)
{
    QLabel* banner = BannerOf(m_dlg.GetSafeHwnd());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->size(), QSize(320, 60)) << "the same size in points as on any screen";
    EXPECT_EQ(banner->pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(banner->pixmap().size(), QSize(640, 120));
    if (banner->devicePixelRatioF() != 2.0)
        return;
    // At two pixels to a point the art reaches the screen pixel for pixel: sharp, not stretched.
    const QImage shown = banner->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage art =
        QImage(QStringLiteral(":/bitmaps/%1@2x.png").arg(IDB_BANNER)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), art.size());
    EXPECT_EQ(shown, art);
}

// Text drawn in a box narrower or lower than the text needs is cut at the box's edge.
testing::AssertionResult Fits(const QWidget* widget, QSize needed, const QString& text)
{
    const QSize room = widget->contentsRect().size();
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << '"' << text.toStdString() << "\" needs " << needed.width() << "x"
                                       << needed.height() << ", has " << room.width() << "x" << room.height();
}

TEST_F(ScaledWindowTest, KeepsEveryTextWhole)
{
    int texts = 0;
    for (const QPushButton* button : m_dlg.GetSafeHwnd()->findChildren<QPushButton*>()) {
        EXPECT_TRUE(Fits(button, button->sizeHint(), button->text()));
        ++texts;
    }
    for (const QLabel* label : m_dlg.GetSafeHwnd()->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        const int width = label->contentsRect().width();
        EXPECT_TRUE(Fits(label, QSize(width, label->heightForWidth(width)), label->text()));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), width)
            << label->text().toStdString() << " would wrap";
        ++texts;
    }
    const QTabBar* bar = TabBarOf(m_dlg.m_tab);
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        EXPECT_LE(bar->fontMetrics().horizontalAdvance(bar->tabText(i)), tab.width()) << i;
        EXPECT_LE(tab.right(), bar->width() - 1) << "tab " << i << " lies beyond the row";
        ++texts;
    }
    EXPECT_EQ(texts, 3 + 1 + 5) << "the Download page's buttons and label, and the tabs";
}

}  // namespace

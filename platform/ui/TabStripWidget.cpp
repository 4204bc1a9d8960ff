#include "platform/ui/TabStripWidget.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

#include <algorithm>

namespace ui {

namespace {

// The row of tabs fills the 24 pixels that the program leaves above its pages, but for the
// frame's top edge; a fixed height keeps it from depending on when the tabs were inserted.
constexpr int kBarHeight = 22;

// A row of tabs no higher than the bar, whatever padding the style would give them.
class LowTabBar : public QTabBar {
public:
    explicit LowTabBar(QWidget* parent) : QTabBar(parent) {}

protected:
    QSize tabSizeHint(int index) const override
    {
        const QSize hint = QTabBar::tabSizeHint(index);
        return {hint.width(), std::min(hint.height(), kBarHeight)};
    }
};

}  // namespace

TabStripWidget::TabStripWidget(QWidget* parent) : QWidget(parent), m_bar(new LowTabBar(this))
{
    // The bar keeps Qt's Tab stop, unlike the original tab control: the arrow keys on the focused
    // bar are the only way a keyboard or screen-reader user can change pages (docs/design.md).
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
}

void TabStripWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_bar->setGeometry(0, 0, width(), kBarHeight);
}

void TabStripWidget::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, kBarHeight, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_bar->size();
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

}  // namespace ui

#include "platform/ui/TabCtrl.h"

#include "platform/ui/TabStripWidget.h"

#include <QSignalBlocker>

namespace {

QTabBar* Bar(const CWnd& control)
{
    auto* tab = qobject_cast<ui::TabStripWidget*>(control.GetSafeHwnd());
    return tab ? tab->Bar() : nullptr;
}

}  // namespace

int CTabCtrl::InsertItem(int nItem, const std::u16string& text)
{
    QTabBar* bar = Bar(*this);
    if (bar == nullptr)
        return -1;
    // Inserting selects the first tab or moves the selection; neither is the user's change.
    const QSignalBlocker blocker(bar);
    return bar->insertTab(nItem, QString::fromStdU16String(text));
}

int CTabCtrl::GetCurSel() const
{
    QTabBar* bar = Bar(*this);
    return bar ? bar->currentIndex() : -1;
}

#pragma once

#include <QTabBar>
#include <QWidget>

namespace ui {

// The Qt widget behind a tab control (CTabCtrl wraps it for the program): a row of tabs across
// the top and a frame below it. Its pages are ordinary children, placed by the program; the
// widget neither places nor shows them.
class TabStripWidget : public QWidget {
    Q_OBJECT

public:
    explicit TabStripWidget(QWidget* parent);

    QTabBar* Bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* m_bar;
};

}  // namespace ui

#pragma once

#include <QTabBar>
#include <QWidget>

namespace ui {

// A tab control: a row of tabs across the top and a frame below it. Its pages are ordinary
// children, placed by the program; the control neither places nor shows them.
class TabControl : public QWidget {
    Q_OBJECT

public:
    explicit TabControl(QWidget* parent);

    QTabBar* Bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* m_bar;
};

}  // namespace ui

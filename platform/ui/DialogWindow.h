#pragma once

#include <QWidget>

class CWnd;

namespace ui {

// The widget of a dialog: its painting and its close box go through the owner's message map.
// Enter and Escape stop here, so that neither ends a page nor reaches the main window.
class DialogWindow : public QWidget {
    Q_OBJECT

public:
    DialogWindow(CWnd& owner, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CWnd& m_owner;
};

}  // namespace ui

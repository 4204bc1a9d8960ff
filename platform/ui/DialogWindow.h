#pragma once

#include <QWidget>

class CWnd;

namespace ui {

// The widget of a dialog: its painting and its close box go through the owner's message map.
// A plain widget rather than a QDialog, which would close on Escape and accept on Enter.
class DialogWindow : public QWidget {
    Q_OBJECT

public:
    DialogWindow(CWnd& owner, QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CWnd& m_owner;
};

}  // namespace ui

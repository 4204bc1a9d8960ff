#pragma once

#include "platform/ui/Dialog.h"

// A dialog that paints its background in a colour of its choice.
class CDialogEx : public CDialog {
public:
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // From now on the dialog's background is `colour`; child dialogs keep their own. The window
    // repaints at once in any case, so bRepaint changes nothing.
    void SetBackgroundColor(COLORREF colour, BOOL bRepaint = TRUE);
};

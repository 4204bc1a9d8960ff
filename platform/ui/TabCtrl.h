#pragma once

#include "platform/ui/Wnd.h"

#include <string>

// A tab control: a row of tabs along its top. Pages are its children, placed and shown by the
// dialog. A change of selection by the user reaches the dialog that holds the control as
// WM_NOTIFY with TCN_SELCHANGE; selecting the selected tab again sends nothing.
class CTabCtrl : public CWnd {
public:
    CTabCtrl() = default;

    // Inserts a tab with a text at nItem (the end when beyond it); the first tab inserted is
    // selected, without notification. Returns the tab's index, or -1 without a window.
    int InsertItem(int nItem, const std::u16string& text);
    // The selected tab, or -1 when there is none (no window, or no tab left): not an index.
    int GetCurSel() const;
};

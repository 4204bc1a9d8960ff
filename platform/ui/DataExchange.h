#pragma once

#include "platform/ui/Wnd.h"

#include <string>

// One run of a window's DoDataExchange, in one direction.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // TRUE: from the controls into the members; FALSE: from the members into the controls.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// The whole text of edit control nIDC and `value`, line breaks as "\r\n"; no validation, no limit.
// Throws std::logic_error when the window has no edit control nIDC.
void DDX_Text(CDataExchange* pDX, int nIDC, std::u16string& value);

// Makes the window's control nIDC the window of `control` (once; later runs change nothing).
// Throws std::logic_error when the window has no control nIDC.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);

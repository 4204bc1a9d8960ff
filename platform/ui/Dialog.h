#pragma once

#include "platform/ui/Wnd.h"

class QEventLoop;

// A dialog built from its template ":/dialogs/ID.json". Enter and Escape end no dialog: on a page
// they would hide it and leave an empty tab. A top-level dialog ends through its close box
// (OnCancel) or a handler that calls OnOK, OnCancel or EndDialog.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Builds the top-level window, runs OnInitDialog, shows the window and processes events until
    // the dialog ends; then destroys the window. Returns EndDialog's result, or -1 when the
    // template cannot be loaded.
    virtual INT_PTR DoModal();
    // Builds the window inside pParentWnd (a top-level window when nullptr) and runs
    // OnInitDialog. The window is shown only when the template has WS_VISIBLE, so a page is a
    // hidden child. FALSE when the template cannot be loaded.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Runs UpdateData(FALSE); returns TRUE.
    virtual BOOL OnInitDialog();
    // Ends a modal dialog with nResult; hides a dialog made with Create.
    void EndDialog(int nResult);

protected:
    // UpdateData(TRUE), then EndDialog(IDOK). Also the handler of a button with id IDOK.
    virtual void OnOK();
    // EndDialog(IDCANCEL). Also the handler of a button with id IDCANCEL and of the close box.
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    enum class Showing { Modal, AsTemplateSays };

    BOOL Build(UINT nIDTemplate, CWnd* pParentWnd, Showing showing);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    QEventLoop* m_modalLoop = nullptr;
    bool m_bEnded = false;
    int m_nModalResult = -1;
};

/*
 * Builds a dialog's window from its template and shows it, modally or as the template says.
 * DoModal and Create share Build; EndDialog records the result, hides the window and quits the
 * nested event loop if one is running.
 */
#include "platform/ui/Dialog.h"

#include "platform/ui/DialogBuilder.h"

#include <QEventLoop>

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_BN_CLICKED(IDOK, &CDialog::OnOK)
    ON_BN_CLICKED(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog()
{
    // The window is the dialog's own; a child window may already have gone with its parent.
    delete GetSafeHwnd();
}

BOOL CDialog::Build(UINT nIDTemplate, CWnd* pParentWnd, Showing showing)
{
    const auto dialogTemplate = ui::LoadDialogTemplate(nIDTemplate);
    if (!dialogTemplate)
        return FALSE;
    delete GetSafeHwnd();
    QWidget* parent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    QWidget* window = ui::BuildDialog(*dialogTemplate, *this, parent);
    Attach(window);
    // Cleared before OnInitDialog, which may itself call EndDialog: clearing it afterwards would
    // lose that end and show the window.
    m_bEnded = false;
    OnInitDialog();
    if (showing == Showing::Modal)
        window->setWindowModality(Qt::ApplicationModal);
    if (!m_bEnded && (showing == Showing::Modal || (dialogTemplate->style & ui::WS_VISIBLE)))
        window->show();
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    m_nModalResult = -1;
    if (!Build(m_nIDTemplate, m_pParentWnd, Showing::Modal))
        return -1;
    // A quit before exec has no effect, so a dialog that ended in OnInitDialog must not enter the
    // loop: nothing would end it.
    if (!m_bEnded) {
        QEventLoop loop;
        m_modalLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_modalLoop = nullptr;
    }
    delete GetSafeHwnd();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Build(nIDTemplate, pParentWnd, Showing::AsTemplateSays);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    m_bEnded = true;
    m_nModalResult = nResult;
    if (QWidget* window = GetSafeHwnd())
        window->hide();
    if (m_modalLoop)
        m_modalLoop->quit();
}

void CDialog::OnOK()
{
    // The members are filled while the controls still exist; DoModal destroys the window once its
    // loop returns.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

/*
 * Moves values between a window's controls and its members, finding each control through one
 * lookup that throws rather than return null.
 */
#include "platform/ui/DataExchange.h"

#include "platform/ui/EditControl.h"

#include <stdexcept>
#include <string>

namespace {

QWidget* Control(CDataExchange* pDX, int nIDC)
{
    QWidget* control = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    if (control == nullptr)
        throw std::logic_error("data exchange: the window has no control " + std::to_string(nIDC));
    return control;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::u16string& value)
{
    // The cast gives null for a control of another kind, which then throws as a missing one does.
    auto* edit = qobject_cast<ui::EditControl*>(Control(pDX, nIDC));
    if (edit == nullptr)
        throw std::logic_error("data exchange: control " + std::to_string(nIDC) + " is not an edit control");
    if (pDX->m_bSaveAndValidate)
        value = edit->Text();
    else
        edit->SetText(value);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control)
{
    QWidget* widget = Control(pDX, nIDC);
    // Tests the member's window, not the direction, so whichever run comes first attaches it.
    if (control.GetSafeHwnd() == nullptr)
        control.Attach(widget);
}

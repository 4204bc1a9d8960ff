/*
 * Moves a tab page's text between m_strText and its edit box, whichever way pDX asks.
 */
#include "pages/TextPage.h"

#include <utility>

CTextPage::CTextPage(UINT nIDTemplate, int nIDEdit, std::u16string text)
    : CDialog(nIDTemplate), m_strText(std::move(text)), m_nIDEdit(nIDEdit)
{
}

void CTextPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, m_nIDEdit, m_strText);
}

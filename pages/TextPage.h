#pragma once

#include <string>

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

// A tab page of the main window whose one edit box shows m_strText; the text moves between the
// member and the box only through UpdateData.
class CTextPage : public CDialog {
public:
    std::u16string m_strText;

protected:
    CTextPage(UINT nIDTemplate, int nIDEdit, std::u16string text);

    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nIDEdit;
};

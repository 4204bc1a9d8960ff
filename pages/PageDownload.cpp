#include "pages/PageDownload.h"

#include "extract/DefaultAlbum.h"
#include "extract/UserTexts.h"
#include "platform/ui/Clipboard.h"

BEGIN_MESSAGE_MAP(CPageDownload, CTextPage)
    ON_BN_CLICKED(IDC_GET_ADDRESS, &CPageDownload::OnGetAddress)
    ON_BN_CLICKED(IDC_COPY_TO_CLIPBOARD, &CPageDownload::OnCopyToClipboard)
    ON_BN_CLICKED(IDC_CLEAR, &CPageDownload::OnClear)
END_MESSAGE_MAP()

CPageDownload::CPageDownload() : CTextPage(IDD, IDC_DOWNLOAD_EDIT, std::u16string(kDefaultAlbumAddress)) {}

// Whatever the box holds is the address, unchanged. An internet error that escapes the job leaves
// the box as it stands: the address, or the wait message once the album page was in.
void CPageDownload::OnGetAddress()
{
    UpdateData(TRUE);
    m_strText = RunAlbumJob(m_strText, this).text;
    UpdateData(FALSE);
}

void CPageDownload::OnCopyToClipboard()
{
    UpdateData(TRUE);
    SetClipboardText(m_strText);
}

void CPageDownload::OnClear()
{
    m_strText.clear();
    UpdateData(FALSE);
}

void CPageDownload::AlbumPageFetched(bool fetched)
{
    if (!fetched)
        return;
    m_strText = kWaitMessage;
    UpdateData(FALSE);
    RedrawWindow();
}

#include "pages/PageDownload.h"

#include "extract/DefaultAlbum.h"
#include "extract/UserTexts.h"
#include "platform/ui/Clipboard.h"

namespace {

constexpr int kEdit = 1006;
constexpr int kGetAddress = 1007;
constexpr int kCopyToClipboard = 1008;
constexpr int kClear = 1010;

}  // namespace

BEGIN_MESSAGE_MAP(CPageDownload, CTextPage)
    ON_BN_CLICKED(kGetAddress, &CPageDownload::OnGetAddress)
    ON_BN_CLICKED(kCopyToClipboard, &CPageDownload::OnCopyToClipboard)
    ON_BN_CLICKED(kClear, &CPageDownload::OnClear)
END_MESSAGE_MAP()

CPageDownload::CPageDownload() : CTextPage(IDD, kEdit, std::u16string(kDefaultAlbumAddress)) {}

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

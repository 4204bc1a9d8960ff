#pragma once

#include "extract/AlbumRun.h"
#include "pages/PageIds.h"
#include "pages/TextPage.h"

// Tab "下载": the album address goes into the edit box, the report comes back into it. The
// album job runs inside the button's handler, on the user-interface thread.
class CPageDownload : public CTextPage, private AlbumJobObserver {
public:
    enum { IDD = IDD_PAGE_DOWNLOAD };

    explicit CPageDownload();

protected:
    afx_msg void OnGetAddress();
    afx_msg void OnCopyToClipboard();
    afx_msg void OnClear();

    DECLARE_MESSAGE_MAP()

private:
    // Once the album page is in, shows the wait message in place of the address before the first
    // song request, while no events run.
    void AlbumPageFetched(bool fetched) override;
};

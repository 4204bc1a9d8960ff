#pragma once

#include "pages/PageIds.h"
#include "pages/TextPage.h"

// Tab "历史": the change log, newest entry first.
class CPageHistory : public CTextPage {
public:
    enum { IDD = IDD_PAGE_HISTORY };

    explicit CPageHistory();
};

#pragma once

#include "pages/PageIds.h"
#include "pages/TextPage.h"

// Tab "介绍": the usage guide and its notes.
class CPageIntro : public CTextPage {
public:
    enum { IDD = IDD_PAGE_INTRO };

    explicit CPageIntro();
};

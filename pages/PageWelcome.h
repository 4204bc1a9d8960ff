#pragma once

#include "pages/PageIds.h"
#include "pages/TextPage.h"

// Tab "欢迎": what the service and the program are for.
class CPageWelcome : public CTextPage {
public:
    enum { IDD = IDD_PAGE_WELCOME };

    explicit CPageWelcome();
};

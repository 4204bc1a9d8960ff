#pragma once

#include "pages/PageIds.h"
#include "pages/TextPage.h"

// Tab "关于": title, version, author and the terms of the service.
class CPageAbout : public CTextPage {
public:
    enum { IDD = IDD_PAGE_ABOUT };

    explicit CPageAbout();
};

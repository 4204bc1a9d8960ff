#pragma once

#include "pages/TextPage.h"

// Tab "关于": title, version, author and the terms of the service.
class CPageAbout : public CTextPage {
public:
    enum { IDD = 134 };

    explicit CPageAbout();
};

#pragma once

#include "pages/TextPage.h"

// Tab "欢迎": what the service and the program are for.
class CPageWelcome : public CTextPage {
public:
    enum { IDD = 131 };

    explicit CPageWelcome();
};

#pragma once

#include "pages/TextPage.h"

// Tab "历史": the change log, newest entry first.
class CPageHistory : public CTextPage {
public:
    enum { IDD = 135 };

    explicit CPageHistory();
};

#pragma once

#include "pages/TextPage.h"

// Tab "介绍": the usage guide and its notes.
class CPageIntro : public CTextPage {
public:
    enum { IDD = 132 };

    explicit CPageIntro();
};

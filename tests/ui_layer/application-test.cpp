/*
 * Checks the application object's registration, its name and its icon loading. The apps are
 * locals, because the first test needs none to be alive at its start.
 */
#include <gtest/gtest.h>

#include "platform/ui/WinApp.h"

#include <QImage>

namespace uitest {

class CountingApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        ++m_nRuns;
        return FALSE;
    }

    int m_nRuns = 0;
};

TEST(Application, TheObjectRegistersItselfWhileItLives)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CountingApp app;
        ASSERT_EQ(AfxGetApp(), &app);
        // Called through the registered base pointer, so the count shows that the override was
        // reached.
        EXPECT_FALSE(AfxGetApp()->InitInstance());
        EXPECT_EQ(app.m_nRuns, 1);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(Application, ItsNameIsTheExecutablesName)
{
    EXPECT_EQ(AfxGetAppName(), u"ui-layer-test");
}

TEST(Application, LoadsAnEmbeddedIconAtTheLargeSize)
{
    CountingApp app;
    const HICON icon = app.LoadIcon(7);
    ASSERT_FALSE(icon.isNull());
    const QImage picture = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(picture.size(), QSize(32, 32));
    // The colour at the centre shows that the right picture was loaded, not merely one of the
    // right size.
    EXPECT_EQ(picture.pixelColor(16, 16), QColor(20, 160, 60));
}

}  // namespace uitest

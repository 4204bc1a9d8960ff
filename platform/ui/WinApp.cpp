#include "platform/ui/WinApp.h"

#include "platform/appname/ApplicationName.h"
#include "platform/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QFile>

namespace {

CWinApp* g_application = nullptr;

}  // namespace

// Every Qt application of the window layer, the program's and the tests' alike, speaks Chinese
// from the moment it exists.
using ui::InstallChineseQtTexts;
Q_COREAPP_STARTUP_FUNCTION(InstallChineseQtTexts)

CWinApp::CWinApp()
{
    g_application = this;
}

CWinApp::~CWinApp()
{
    if (g_application == this)
        g_application = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    QIcon icon(QStringLiteral(":/icons/%1.ico").arg(nIDResource));
    const QString finer = QStringLiteral(":/icons/%1@2x.ico").arg(nIDResource);
    if (QFile::exists(finer))
        icon.addFile(finer);
    return icon;
}

CWinApp* AfxGetApp()
{
    return g_application;
}

std::u16string AfxGetAppName()
{
    return appname::ApplicationName();
}

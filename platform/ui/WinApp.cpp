#include "platform/ui/WinApp.h"

#include "platform/appname/ApplicationName.h"

namespace {

CWinApp* g_application = nullptr;

}  // namespace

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
    return QIcon(QStringLiteral(":/icons/%1.ico").arg(nIDResource));
}

CWinApp* AfxGetApp()
{
    return g_application;
}

std::u16string AfxGetAppName()
{
    return appname::ApplicationName();
}

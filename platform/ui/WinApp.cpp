#include "platform/ui/WinApp.h"

#include <filesystem>
#include <system_error>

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
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::u16string(u"sorvane") : executable.stem().u16string();
}

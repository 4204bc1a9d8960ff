#include "app/SorvaneApp.h"

#include "app/SorvaneDlg.h"

CSorvaneApp theApp;

// FALSE: once the window has closed there is nothing left to run.
BOOL CSorvaneApp::InitInstance()
{
    // Nothing to register here: Qt's widgets need no common-controls library.
    CWinApp::InitInstance();
    // No shell manager and no registry key: no dialog here browses the shell, and nothing is stored.
    CSorvaneDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

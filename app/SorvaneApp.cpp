#include "app/SorvaneApp.h"

#include "app/SorvaneDlg.h"

CSorvaneApp theApp;

// FALSE: once the window has closed there is nothing left to run.
BOOL CSorvaneApp::InitInstance()
{
    CWinApp::InitInstance();
    CSorvaneDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

#include "platform/ui/WinApp.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

// The program's start: the application object was built before main; its InitInstance runs the
// whole program, and the program ends when it returns.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fputs("no application object\n", stderr);
        return EXIT_FAILURE;
    }
    app->InitInstance();
    return EXIT_SUCCESS;
}

// bare-dialog: Qt alone, showing one empty dialog; with CloseWhenShown linked in, the floor for
// the time from a start to sorvane's window.
#include <QApplication>
#include <QDialog>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.exec();
    return 0;
}

#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

BOOL SetClipboardText(const std::u16string& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return FALSE;
    // One text and no other format; an empty text is still placed as a text.
    auto* data = new QMimeData;
    data->setText(QString::fromStdU16String(text));
    clipboard->setMimeData(data);
    return TRUE;
}

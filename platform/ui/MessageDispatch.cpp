/*
 * Routes a message to its handler: Dispatch has FindEntry search the target's message map, calls
 * the row found and turns standard exceptions into error boxes.
 */
#include "platform/ui/MessageDispatch.h"

#include "platform/ui/ErrorBox.h"
#include "platform/ui/Wnd.h"

#include <exception>
#include <new>

namespace ui {

namespace {

const MessageMapEntry* FindEntry(const MessageMap* map, UINT message, UINT code, int id)
{
    // A class's own rows come before its base's, so a derived row wins over a base row with the
    // same message, code and id.
    for (; map != nullptr; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->handler != nullptr; ++entry) {
            if (entry->message == message && entry->code == code && entry->id == id)
                return entry;
        }
    }
    return nullptr;
}

}  // namespace

bool Dispatch(CWnd& target, UINT message, UINT code, int id, NMHDR* header, LRESULT* result)
{
    const MessageMapEntry* entry = FindEntry(target.GetMessageMap(), message, code, id);
    if (entry == nullptr)
        return false;
    LRESULT ignored = 0;
    try {
        entry->handler(target, header, result ? result : &ignored);
    } catch (const std::bad_alloc&) {
        // The library's own text is English and technical; the window speaks Chinese.
        ShowErrorBox(target.GetSafeHwnd(), QStringLiteral("内存不足，无法完成此操作。"));
    } catch (const std::exception& error) {
        ShowErrorBox(target.GetSafeHwnd(), QString::fromUtf8(error.what()));
    }
    // Still true after a caught exception, so DialogWindow::paintEvent does not add the default
    // painting.
    return true;
}

}  // namespace ui

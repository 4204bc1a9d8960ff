#pragma once

#include "platform/ui/Messages.h"

class CWnd;

namespace ui {

// One row of a window class's message map: the message, the notification code and the control id
// it answers, and a call of the class's member handler.
struct MessageMapEntry {
    UINT message;
    UINT code;
    int id;
    void (*handler)(CWnd& target, NMHDR* header, LRESULT* result);
};

// A class's own rows (ended by a row without handler) and the way to its base class's map.
struct MessageMap {
    const MessageMap* (*base)();
    const MessageMapEntry* entries;
};

}  // namespace ui

// The macros keep their hand-made layout.
// clang-format off
// In the class declaration: declares the class's map.
#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const ui::MessageMap* GetThisMessageMap();          \
    const ui::MessageMap* GetMessageMap() const override;

// In one source file: BEGIN_MESSAGE_MAP(Class, Base), the rows, END_MESSAGE_MAP(). A message
// without a row in the class's map goes on to the base class's map; a map may have no rows.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
    const ui::MessageMap* theClass::GetMessageMap() const                        \
    {                                                                            \
        return GetThisMessageMap();                                              \
    }                                                                            \
    const ui::MessageMap* theClass::GetThisMessageMap()                          \
    {                                                                            \
        using ThisClass [[maybe_unused]] = theClass;                             \
        using TheBaseClass = baseClass;                                          \
        static const ui::MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                        \
            {0, 0, 0, nullptr}};                                                 \
        static const ui::MessageMap map{&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                             \
    }

// A click of the push button `id`: void Handler().
#define ON_BN_CLICKED(id, memberFxn)                                             \
    {WM_COMMAND, BN_CLICKED, (id), [](CWnd& target, NMHDR*, LRESULT*) {          \
         (static_cast<ThisClass&>(target).*(memberFxn))();                       \
     }},

// A notification `code` from control `id`: void Handler(NMHDR* header, LRESULT* result).
#define ON_NOTIFY(code, id, memberFxn)                                           \
    {WM_NOTIFY, (code), (id), [](CWnd& target, NMHDR* header, LRESULT* result) { \
         (static_cast<ThisClass&>(target).*(memberFxn))(header, result);         \
     }},

// The window's own painting: void OnPaint().
#define ON_WM_PAINT()                                                            \
    {WM_PAINT, 0, 0, [](CWnd& target, NMHDR*, LRESULT*) {                        \
         static_cast<ThisClass&>(target).OnPaint();                              \
     }},

// HCURSOR OnQueryDragIcon(). Kept so that the handler is part of the map, but never sent: Qt
// windows are not dragged as icons when minimised, the window manager shows the window icon.
#define ON_WM_QUERYDRAGICON()                                                    \
    {WM_QUERYDRAGICON, 0, 0, [](CWnd& target, NMHDR*, LRESULT*) {                \
         static_cast<void>(static_cast<ThisClass&>(target).OnQueryDragIcon());   \
     }},
// clang-format on

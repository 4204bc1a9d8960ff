#pragma once

#include "platform/ui/Messages.h"

class CWnd;

namespace ui {

// Runs the handler that `target`'s message map (or the nearest base's) gives for the message.
// An exception that escapes the handler is shown in the error box with its text, and the program
// goes on. False when no row answers the message.
bool Dispatch(CWnd& target, UINT message, UINT code, int id, NMHDR* header = nullptr, LRESULT* result = nullptr);

}  // namespace ui

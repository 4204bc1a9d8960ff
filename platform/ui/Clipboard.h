#pragma once

#include "platform/ui/WinTypes.h"

#include <string>

// Empties the clipboard and places `text` as its one text, an empty text included. FALSE when
// the platform has no clipboard.
BOOL SetClipboardText(const std::u16string& text);

#pragma once

#include <QPlainTextEdit>
#include <QTabBar>

#include <string>

#include "platform/ui/TabCtrl.h"
#include "platform/ui/Wnd.h"

// Reaching the Qt widgets behind the window layer's controls, and using them as a user does.

// The row of tabs of a tab control.
QTabBar* TabBarOf(const CTabCtrl& tab);

// Clicks tab `index` with the mouse.
void ClickTab(const CTabCtrl& tab, int index);

// The edit box `id` of a dialog, or nullptr when it has none by that id.
QPlainTextEdit* EditOf(const CWnd& dialog, int id);

// What an edit box shows, with its line breaks as the program writes them ("\r\n").
std::u16string ShownText(const QPlainTextEdit& edit);

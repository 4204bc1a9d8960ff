#pragma once

namespace ui {

// Shows a screen reader a dialog's window as what it is: a top-level one as a dialog, a child one
// (a page inside a tab control) as a pane. Qt would see both as plain containers. Qt installs it
// once, however often it is asked to.
void InstallDialogAccessibility();

}  // namespace ui

#pragma once
// The icon and desktop entry a program's windows are known by on the desktop.

class QWidget;

namespace ui {

// Gives the program (and so every window of it) the icon built into it for `program` ("tml" or
// "tmlsub"), and names its desktop entry, <program>.desktop, so that a desktop shows the
// windows with the entry's name and icon and groups them under it.
void ShowProgramIdentity(QWidget* mainWindow, const char* program);

}  // namespace ui

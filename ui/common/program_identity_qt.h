#pragma once
// The icon and desktop entry a program's windows are known by on the desktop.

#include <QIcon>

class QWidget;

namespace ui {

// The icon built into the program for `program` ("tml" or "tmlsub"), in its sizes 48 and 256.
// Its pictures are decoded when first drawn or asked for, not when it is made.
QIcon ProgramIcon(const char* program);

// Gives the program (and so every window of it) that icon, and names its desktop entry,
// <program>.desktop, so that a desktop shows the windows with the entry's name and icon and
// groups them under it.
void ShowProgramIdentity(QWidget* mainWindow, const char* program);

}  // namespace ui

#pragma once
// The print dialog's window ("印 刷") over sub::subPrintForm(): made at its first use, hidden
// by OK and Cancel and kept, as its ticks are.
class QWidget;
class QDialog;

namespace sub {

// Shows the dialog modally over `owner` (the print command).
void ShowSubPrintDialog(QWidget* owner);
// The dialog's window while it exists (tests look at it); nullptr before the first show.
QDialog* SubPrintDialogWindow();

}  // namespace sub

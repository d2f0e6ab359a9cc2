#pragma once
// The print dialog's window ("印 刷") over the print form's state, and the printer set-up
// dialog. The window is made once, hidden on every exit and never destroyed, as its state is.
class QWidget;
class QDialog;

namespace print {

// Shows the dialog modally over `owner` (the main window's print command).
void ShowPrintDialog(QWidget* owner);
// The dialog's window while it exists (tests look at it); nullptr before the first show.
QDialog* PrintDialogWindow();
// The printer set-up dialog as the set-up command's window service, owned by `owner`.
void InstallPrinterSetupDialog(QWidget* owner);

}  // namespace print

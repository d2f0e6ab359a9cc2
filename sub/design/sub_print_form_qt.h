#pragma once
// The print dialog's window ("印 刷") over sub::subPrintForm(): made at its first use, hidden
// by OK and Cancel and kept, as its ticks are.
#include <memory>

class QWidget;
class QDialog;

namespace sub {

struct DesignRun;

// Shows the dialog modally over `owner` (the print command), printing `run` (the window's last
// run; none when it holds none).
void ShowSubPrintDialog(QWidget* owner, std::shared_ptr<DesignRun> run);
// The dialog's window while it exists (tests look at it); nullptr before the first show.
QDialog* SubPrintDialogWindow();

}  // namespace sub

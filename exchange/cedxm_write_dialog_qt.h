/*
 * Declares a dialog that owns its form by value and keeps pointers to the widgets it reaches again
 * after construction. Edits flow from the widgets into the form, and the enabling of the options
 * flows back.
 */
#pragma once
// The export dialog's window, bound to CedxmWriteForm.
#include <QDialog>
#include <array>

#include "exchange/cedxm_write_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace exchange {

class CedxmWriteDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CedxmWriteDialog(CedxmWriteServices services, QWidget* parent = nullptr);

    CedxmWriteForm& Form() { return form_; }
    // The indexed accessors do not check their argument: 0-3 for origin boxes, 0-4 for options,
    // 0-1 for warnings.
    QLineEdit* OriginBox(int i) const { return text1_[static_cast<size_t>(i)]; }
    QLineEdit* OptionBox(int i) const { return text2_[static_cast<size_t>(i)]; }
    QLabel* OptionLabel(int i) const { return labelA_[static_cast<size_t>(i)]; }
    QCheckBox* Check1() const { return check1_; }
    QLabel* Warning(int i) const { return warning_[static_cast<size_t>(i)]; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void ShowEnabling();

    CedxmWriteForm form_;
    // These pointers do not own; the widgets are children of the dialog and Qt deletes them with
    // it.
    std::array<QLineEdit*, 4> text1_{};
    std::array<QLineEdit*, 5> text2_{};
    std::array<QLabel*, 5> labelA_{};
    std::array<QLabel*, 2> warning_{};
    QCheckBox* check1_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool filling_ = false;
};

}  // namespace exchange

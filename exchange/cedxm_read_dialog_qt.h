/*
 * Declares the window that puts a CedxmReadForm on the screen: the form keeps state and rules, and
 * the widgets mirror it through Show(). Choice() is meaningful once the dialog was accepted.
 */
#pragma once
// The import dialog's window, bound to CedxmReadForm.
#include <QDialog>
#include <array>

#include "exchange/cedxm_read_form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace exchange {

class CedxmReadDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CedxmReadDialog(CedxmReadServices services, QWidget* parent = nullptr);

    CedxmReadForm& Form() { return form_; }
    const CedxmReadChoice& Choice() const { return choice_; }
    // The indexed accessors do not check `i`: paths and species take 0-1, read boxes 0-4, grid
    // boxes 0-3.
    QPushButton* BrowseButton(int i) const { return browse_[static_cast<size_t>(i)]; }
    QLineEdit* PathBox(int i) const { return text1_[static_cast<size_t>(i)]; }
    QCheckBox* TemplateCheck() const { return template_; }
    QCheckBox* ReadCheck(int i) const { return read_[static_cast<size_t>(i)]; }
    QCheckBox* GridCheck(int i) const { return grid_[static_cast<size_t>(i)]; }
    QCheckBox* SpeciesCheck(int i) const { return species_[static_cast<size_t>(i)]; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void Show();

    CedxmReadForm form_;
    // Keeps its empty input path until OK is pressed, which means no import.
    CedxmReadChoice choice_;
    // Qt's parent-child tree owns the widgets; these pointers must not be deleted here.
    std::array<QPushButton*, 2> browse_{};
    std::array<QLineEdit*, 2> text1_{};
    QCheckBox* template_ = nullptr;
    std::array<QCheckBox*, 5> read_{};
    std::array<QCheckBox*, 4> grid_{};
    std::array<QCheckBox*, 2> species_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // True while Show() runs; the check box handlers then ignore toggles.
    bool showing_ = false;
};

}  // namespace exchange

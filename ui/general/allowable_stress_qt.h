#pragma once
// "許容応力度の設定": the timber kinds as a grid of twelve rows, a class combo per row, and
// "了解", "取消" and "初期化". Bound to AllowableStressForm.
#include <QDialog>
#include <array>

#include "ui/general/allowable_stress.h"

class QComboBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace uigeneral {

class AllowableStressDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AllowableStressDialog(QWidget* parent = nullptr);

    AllowableStressForm& Form() { return form_; }
    QTableWidget* Grid() const { return grid_; }
    QComboBox* ClassCombo(int row) const { return classes_[static_cast<std::size_t>(row)]; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* DefaultsButton() const { return defaults_; }
    // Opens the cell editor on the form's current cell.
    void EditCurrentCell();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void ShowCells();
    void ShowWrongCell(QTableWidgetItem* item);
    void FocusTo(AllowableStressForm::Focus focus);

    AllowableStressForm form_;
    QTableWidget* grid_ = nullptr;
    std::array<QComboBox*, 13> classes_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* defaults_ = nullptr;
    bool filling_ = false;
};

}  // namespace uigeneral

#pragma once
// "梁材種の設定": the beams' kind and eleven further kinds, "了解" and "取消". Bound to
// BeamMaterialForm.
#include <QDialog>
#include <array>

#include "ui/general/beam_material.h"

class QComboBox;
class QPushButton;

namespace uigeneral {

class BeamMaterialDialog : public QDialog {
    Q_OBJECT
  public:
    explicit BeamMaterialDialog(QWidget* parent = nullptr);

    BeamMaterialForm& Form() { return form_; }
    QComboBox* Combo(int row) const { return combos_[static_cast<std::size_t>(row)]; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    BeamMaterialForm form_;
    std::array<QComboBox*, BeamMaterialForm::kRows> combos_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace uigeneral

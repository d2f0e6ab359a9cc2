#pragma once
// The column property dialog "柱のプロパティ" without its widgets: the selected columns of a
// storey, shown field by field (mixed where they differ), written back on "了解" only where
// the designer changed a field, and copied and pasted through the held column record.
#include "ui/members/prop_dialog_model.h"

namespace ui::members {

// Field codes of the column dialog.
namespace column_field {
constexpr int kSize = 1, kGrade = 2, kOutput = 3, kTenonWidth = 4, kTenonDepth = 5, kSillGrade = 6,
              kBetaX = 7, kBetaY = 8, kBuckling = 9, kThrough = 10, kLoadName = 13,
              kBearingKind = 14, kBearingArea = 15, kHeadHardware = 16, kBaseHardware = 17,
              kJointSide = 18, kJointKind = 19, kCorner = 20, kLoadG = 21;  // 21-24 the four loads
}

class ColumnPropModel : public PropDialogModel {
  public:
    explicit ColumnPropModel(PropSelection selection);
    std::string Caption() const override { return "柱のプロパティ"; }
    const std::vector<DialogControl>& Controls() const override { return controls_; }
    void Activate() override;
    bool Ok() override;
    void Copy() override;
    void Paste() override;
    void Edit(int code) override;
    // A length or factor typed beyond what its 16-bit field holds is refused, never clamped
    // (a buckling length of 12 m is no 9.999 m); a tenon may also be "A".
    bool FieldRefused(int code) const override;
    const datafile::QuantityRule* QuantityRule(int code) const override;
    int SelectedCount() const { return count_; }

  private:
    void ApplyThroughRule();
    bool LowestStorey() const;

    PropSelection sel_;
    std::vector<DialogControl> controls_;
    int count_ = 0;
};

// Record values of the controls, as OK and the copy read them.
int16_t TenonFromText(const std::string& text);
int16_t HardwareFromItem(int item);
int HardwareItem(int16_t code);

}  // namespace ui::members

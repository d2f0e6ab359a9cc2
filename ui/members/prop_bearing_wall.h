#pragma once
// The bearing-wall property dialog "耐力壁のプロパティ" without its widgets. Only the selected
// walls of the bearing-wall system in force are shown and written; the others are counted.
#include "ui/members/prop_dialog_model.h"

namespace ui::members {

namespace wall_field {
constexpr int kSheathing = 1, kArrangement = 2, kBraceKind = 3, kShinkabe = 4, kHigh = 5, kLow = 6,
              kStiffness = 8, kHeight = 9;
}

// Brace arrangement options: 0 Z, 1 N, 2 X.
struct BraceArrangement {
    int Arrangement = 0;
    int16_t Kind = 0;
};
BraceArrangement DecodeBrace(int16_t code);
int16_t ComposeBrace(int arrangement, int16_t kind);
// The sheathing multiplier as OK stores it: one decimal (halves to even), 0..30.
float SheathingFromNumber(double v);

class BearingWallPropModel : public PropDialogModel {
  public:
    explicit BearingWallPropModel(PropSelection selection);
    std::string Caption() const override { return "耐力壁のプロパティ"; }
    const std::vector<DialogControl>& Controls() const override { return controls_; }
    void Activate() override;
    bool Ok() override;
    bool FieldRefused(int code) const override;
    const datafile::QuantityRule* QuantityRule(int code) const override;
    void Copy() override;
    void Paste() override;

  private:
    PropSelection sel_;
    int16_t system_ = 0;
    std::vector<DialogControl> controls_;
};

}  // namespace ui::members

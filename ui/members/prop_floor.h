#pragma once
// The floor property dialog "床のプロパティ" without its widgets: floor kind, joist direction
// and shear strength of the selected floor cells of a level.
#include <optional>
#include <string>

#include "edit/pick.h"
#include "ui/members/prop_dialog_model.h"

namespace ui::members {

namespace floor_field {
constexpr int kDirection = 1, kKind = 2, kShear = 3;
}

// The joist direction of a direction option (0 "縦", 1 "横", 2 "無") and back; -1 none.
int16_t JoistOfOption(int option);
int OptionOfJoist(int16_t joist);
// Whether an editable list holds its "A" (Auto) entry: either case, blanks aside. A line break
// is no part of the entry ("A⏎" pasted is refused as any wrong text).
bool FloorTextIsAuto(const std::string& text);
// A floor shear strength typed in kN/m, as the floor dialog and the plan window's box store
// it, in N/m: "A" (either case, blanks aside) and every negative value are -1,
// "from the floor kind"; at most 30000; else the nearest whole N/m (halves to even). Nothing
// for a text that is no number.
std::optional<int16_t> FloorShearFromText(const std::string& text);

class FloorPropModel : public PropDialogModel, private core::FloorKindOptions {
  public:
    explicit FloorPropModel(PropSelection selection);
    std::string Caption() const override { return "床のプロパティ"; }
    const std::vector<DialogControl>& Controls() const override { return controls_; }
    void Activate() override;
    bool Ok() override;
    void Copy() override;
    void Paste() override;
    // The shear takes "A" besides a number.
    bool FieldRefused(int code) const override;

    // Which floor-kind options (0-18) the level offers, and whether the shear is offered.
    static std::vector<bool> KindsOffered(int16_t level, bool* shearOffered);

  private:
    bool Value(int index) const override { return Field(floor_field::kKind).Index == index; }
    bool Enabled(int index) const override;
    void Select(int index) override { Field(floor_field::kKind).Index = index; }
    bool IsRectangle() const;
    template <class F>
    void ForEachSelectedCell(F&& f) const;

    PropSelection sel_;
    std::vector<DialogControl> controls_;
    int xl_ = 0, xh_ = -1, yl_ = 0, yh_ = -1;
};

}  // namespace ui::members

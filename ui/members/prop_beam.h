#pragma once
// The beam property dialog "梁のプロパティ" without its widgets: grade, section, end hardware,
// deflection kind and the wind-resisting-beam data of the selected beams of a level.
#include "ui/members/prop_dialog_model.h"

namespace ui::members {

namespace beam_field {
constexpr int kWidth = 1, kDepth = 2, kGrade = 3, kStartHardware = 4, kEndHardware = 5,
              kDeflection = 6, kWindBox = 7, kWindSpan = 8;  // 8-11 the four wind texts
}

// End-hardware list item of a code (-1 none: -2 and the codes without an item) and back.
int BeamHardwareItem(int16_t code);
int16_t BeamHardwareCode(int item);
// The 19 texts of the end-hardware lists.
std::vector<std::string> BeamHardwareItems();

class BeamPropModel : public PropDialogModel {
  public:
    explicit BeamPropModel(PropSelection selection);
    std::string Caption() const override { return "梁のプロパティ"; }
    const std::vector<DialogControl>& Controls() const override { return controls_; }
    void Activate() override;
    bool Ok() override;
    void Copy() override;
    void Paste() override;
    void Edit(int code) override;
    // The width and depth (cm, held in mm within 16 bits) are refused beyond what they hold.
    bool FieldRefused(int code) const override;
    const datafile::QuantityRule* QuantityRule(int code) const override;

  private:
    void ApplyWindBoxRule();

    PropSelection sel_;
    std::vector<DialogControl> controls_;
};

// The line-load property dialog "線荷重のプロパティ".
namespace line_load_field {
constexpr int kLoad = 1, kName = 2;
}

class LineLoadPropModel : public PropDialogModel {
  public:
    explicit LineLoadPropModel(PropSelection selection);
    std::string Caption() const override { return "線荷重のプロパティ"; }
    const std::vector<DialogControl>& Controls() const override { return controls_; }
    void Activate() override;
    bool Ok() override;
    void Copy() override;
    void Paste() override;
    void Edit(int code) override;

  private:
    PropSelection sel_;
    std::vector<DialogControl> controls_;
};

// The strut property dialog "束のプロパティ" (no copy and paste).
namespace strut_field {
constexpr int kThrough = 10, kName = 13, kLoadG = 14;  // 14-17 the four loads
}

class StrutPropModel : public PropDialogModel {
  public:
    explicit StrutPropModel(PropSelection selection);
    std::string Caption() const override { return "束のプロパティ"; }
    const std::vector<DialogControl>& Controls() const override { return controls_; }
    bool HasCopyPaste() const override { return false; }
    void Activate() override;
    bool Ok() override;
    const datafile::QuantityRule* QuantityRule(int code) const override;

  private:
    PropSelection sel_;
    std::vector<DialogControl> controls_;
};

}  // namespace ui::members

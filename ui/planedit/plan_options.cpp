// The values of the framing plan's option panels and the level frame's buttons: the typed
// values of the lists and boxes, the handlers of the options (each cancels a pending input
// first where the value changes what it would place), and the drawing-mode, redraw and
// crosshair buttons.
#include <array>
#include <optional>
#include <string>

#include "core/app_services.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/typed_numbers.h"
#include "plan_geometry/grid_positions.h"
#include "ui/members/prop_dialog_model.h"
#include "ui/members/prop_floor.h"
#include "ui/planedit/option_index.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

// Characters of a UTF-8 text.
std::size_t PlanTextLength(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::optional<float> ParseColumnSize(const std::string& text) {
    // Placed as whole millimetres within ±9999: a size that rounds to none is no size.
    if (ui::members::RefusedForMemberSize(text, false)) return std::nullopt;
    return static_cast<float>(*core::TypedNumber(text));
}

std::optional<float> ParseFaceMultiplier(const std::string& text) {
    // A text longer than the box takes is no multiplier at all.
    if (PlanTextLength(text) > 10) return std::nullopt;
    const std::optional<float> typed = ParseBraceMultiplier(text);
    if (!typed) return std::nullopt;
    const float r = static_cast<float>(core::ToLong(static_cast<double>(*typed) * 10)) / 10;
    if (r > 30) return std::nullopt;
    return r;
}

std::optional<float> ParseBraceMultiplier(const std::string& text) {
    const std::optional<double> typed = core::TypedNumber(text);
    if (!typed) return std::nullopt;
    const auto v = static_cast<float>(*typed);
    if (v < 0 || v > 30) return std::nullopt;
    return v;
}

std::optional<int16_t> ParseBeamSection(const std::string& text) {
    // "A" (the list's first entry) is Auto, as in the floor box; so is 0.
    if (ui::members::FloorTextIsAuto(text)) return int16_t{0};
    if (ui::members::RefusedForMemberSize(text, true)) return std::nullopt;
    return static_cast<int16_t>(*core::TypedInteger(text, 10, core::kItemRange));
}

int16_t NextGridMode(int16_t mode, int16_t bendCount) {
    switch (mode) {
        case 1:
            return 2;
        case 2:
            return bendCount == 0 ? 1 : 3;
        default:
            return 1;
    }
}

void PlanEditor::ZaisyuSelectClick(int i) {
    CancelPendingInput();
    columnGrade_ = static_cast<int16_t>(i);
    ui::planWindow().InputColumnGrade = static_cast<int16_t>(i + 1);
}

void PlanEditor::Combo1Change(const std::string& text) {
    if (const auto size = ParseColumnSize(text)) ui::planWindow().InputColumnSize = *size;
}

void PlanEditor::TSCheckClick(bool value) {
    ui::planWindow().InputThroughColumn = value ? 1 : 0;
}

void PlanEditor::TSCheckTClick(bool value) {
    ui::planWindow().InputThroughStrut = value ? 1 : 0;
}

void PlanEditor::AlphaComboChange(const std::string& text) {
    CancelPendingInput();
    if (const auto multiplier = ParseFaceMultiplier(text))
        ui::planWindow().InputFaceMultiplier = *multiplier;
}

void PlanEditor::Combo2Change(int index) {
    CancelPendingInput();
    ui::planWindow().InputBraceKind = static_cast<int16_t>(index);
}

void PlanEditor::NZXSelectClick(int i) {
    CancelPendingInput();
    nzx_ = static_cast<int16_t>(i);
}

void PlanEditor::Combo4Change(int i, const std::string& text) {
    CancelPendingInput();
    const auto multiplier = ParseBraceMultiplier(text);
    if ((i == 0 || i == 1) && multiplier) proprietaryMultipliers_[Idx(i)] = *multiplier;
}

void PlanEditor::NetaKindSelectClick(int i) {
    CancelPendingInput();
    floorKindSelected_ = static_cast<int16_t>(i);
}

void PlanEditor::HariKindSelectClick(int i) {
    CancelPendingInput();
    beamKindSelected_ = static_cast<int16_t>(i);
    HariZaisyuVisibleSet();
    NotifyChanged();
}

void PlanEditor::ZaisyuSelect2Click(int i) {
    CancelPendingInput();
    ui::planWindow().InputBeamGrade = static_cast<int16_t>(i);
}

void PlanEditor::Combo5Change(int i, const std::string& text) {
    CancelPendingInput();
    const auto section = ParseBeamSection(text);
    if (!section) return;
    if (i == 0) ui::planWindow().InputBeamWidth = *section;
    if (i == 1) ui::planWindow().InputBeamDepth = *section;
}

void PlanEditor::NetaDirSelectClick(int i) {
    CancelPendingInput();
    static constexpr std::array<std::array<int16_t, 2>, 6> kDirs{
        {{1, 0}, {0, 0}, {2, 0}, {1, 1}, {0, 1}, {2, 1}}};
    if (i < 0 || i > 5) return;
    joistDirSelected_ = static_cast<int16_t>(i);
    ui::planWindow().InputJoistDirection = kDirs[Idx(i)][0];
    ui::planWindow().PolygonFloorInput = kDirs[Idx(i)][1];
}

void PlanEditor::Combo3Change(const std::string& text) {
    CancelPendingInput();
    // The floor dialog's rule; a text that is no number changes nothing.
    if (const auto shear = ui::members::FloorShearFromText(text))
        ui::planWindow().InputFloorShear = *shear;
}

void PlanEditor::AddWTextChange(int i, const std::string& text) {
    if (i == 0 || i == 1) lineLoadTexts_[Idx(i)] = text;
}

void PlanEditor::Command1Click() {
    auto& plan = core::plan();
    ui::planWindow().SelectionBoxShown = 0;
    CancelPendingInput();
    core::BusyScope busy;
    plan.GridMode = NextGridMode(plan.GridMode, plan.GridBendCount);
    command1Caption_ = plan.GridMode == 1 ? "固" : plan.GridMode == 2 ? "可" : "折";
    // The grid positions first: the redraw of the new mode draws from them.
    geometry::BuildGridPositions();
    OdgSet(1);
}

void PlanEditor::Command3Click() {
    CancelPendingInput();
    Redraw();
}

void PlanEditor::Command4Click() {
    auto& w = ui::planWindow();
    if (w.CrosshairMode == 3) {
        w.CrosshairMode = 0;
        command4Caption_ = "Ａ";
    } else {
        w.CrosshairMode = 3;
        command4Caption_ = "＋";
    }
    UpdatePlanPointer();
    NotifyChanged();
}

}  // namespace ui::planedit

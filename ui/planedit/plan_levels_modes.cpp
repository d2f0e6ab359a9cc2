// The framing plan's levels and input modes: the level options and the level switch, the
// input mode of the mode options and layer checks with the option panels each mode shows, the
// pointer of the mode, and the layer and label checks.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "core/fatal_error.h"
#include "core/levels.h"
#include "core/plan.h"
#include "ui/planedit/option_index.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_scopes.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

// The input mode of each mode option and the layer check it depends on.
constexpr std::array<int16_t, 7> kModeCodes{
    input_mode::kColumns, input_mode::kBearingWalls, input_mode::kBeams,       input_mode::kFloors,
    input_mode::kWalls,   input_mode::kLineLoads,    input_mode::kFloorOutline};
// Indexed by mode option, in step with kModeCodes. Options 1 and 4 share the wall layer, so hiding
// that layer stops input in both modes.
constexpr std::array<int, 7> kModeLayers{layer::kColumns,     layer::kWalls, layer::kBeams,
                                         layer::kFloors,      layer::kWalls, layer::kLineLoads,
                                         layer::kFloorOutline};

}  // namespace

// Builds the options from the plan alone and changes no editor state. The steps build on one
// another: the storey count gives a first set, the penthouse and the lowest storey then override
// parts of it, and the selection is checked last against the final enabled flags.
LevelOptions ComputeLevelOptions(int16_t selected) {
    const auto& plan = core::plan();
    LevelOptions out;
    for (auto& o : out.Options) {
        o.Caption.clear();
        o.Enabled = false;
    }
    out.Options[8].Visible = out.Options[9].Visible = false;
    const int16_t storeys = plan.StoreyCount;
    // For one to three storeys the switch below replaces these names from option 1 up. With four
    // storeys the plan's own names stay.
    for (int16_t i = 0; i <= std::min<int16_t>(storeys, 4); ++i)
        out.Options[Idx(i)].Caption = plan.LevelNames[i];
    auto enable = [&out](std::initializer_list<int> list) {
        for (const int i : list) out.Options[Idx(i)].Enabled = true;
    };
    switch (storeys) {
        case 1:
            out.Options[1].Caption = "１階(屋根)";
            enable({1, 5});
            break;
        case 2:
            out.Options[1].Caption = "１階(２階床)";
            out.Options[2].Caption = "２階(屋根)";
            enable({1, 2, 5, 6});
            break;
        case 3:
            out.Options[1].Caption = "１階(２階床)";
            out.Options[2].Caption = "２階(３階床)";
            out.Options[3].Caption = "３階(屋根)";
            enable({1, 2, 3, 5, 6, 7});
            break;
        case 4:
            enable({1, 2, 3, 4, 6, 7, 8, 9});
            break;
        default:
            break;
    }
    // Runs after the switch so that the penthouse caption replaces the one the storey count gave.
    // The range test keeps TopStorey a valid option index.
    if (plan.PenthouseOn != 0 && plan.TopStorey >= 0 && plan.TopStorey <= 10) {
        out.Options[Idx(plan.TopStorey)].Caption = "ＰＨ階";
        out.Options[Idx(plan.TopStorey)].Enabled = true;
    }
    // Overrides the lists above for options 0 and 5. Option 5 is switched off again for one to
    // three storeys when the lowest storey is not 1, and is added for four storeys when it is.
    const bool allTimber = plan.LowestStorey == 1;
    out.Options[0].Enabled = out.Options[5].Enabled = allTimber;
    // Enabled whatever the plan holds, so the fallback selection below finds a level that can be
    // chosen.
    out.Options[1].Enabled = true;
    // Every option that can be chosen names its level (the roof-framing levels as the message
    // log does, "２階小屋"), and its tip says what it is for; one that cannot says nothing.
    for (std::size_t i = 0; i < out.Options.size(); ++i) {
        PlanOption& o = out.Options[i];
        if (!o.Enabled) {
            o.Caption.clear();
            continue;
        }
        if (o.Caption.empty()) o.Caption = core::LevelLabel(static_cast<int>(i));
        if (!o.Caption.empty()) o.Tip = o.Caption + "の入力";
    }
    int16_t s = selected;
    // The range is tested before the index is used. Without a penthouse, selection 7 no longer
    // holds once three storeys become two, because only 1, 2, 5 and 6 are enabled there besides
    // option 0; the selection then goes to 1.
    if (s < 0 || s > 10 || !out.Options[Idx(s)].Enabled) {
        s = 1;
        for (int16_t i = 1; i <= 3; ++i)
            if (out.Options[Idx(i)].Enabled) {
                s = i;
                break;
            }
    }
    out.Selected = s;
    return out;
}

// To be called when the plan's storeys may have changed. The window's level is compared as well as
// the option, so a level that has drifted from the selected option is switched too.
void PlanEditor::ApplyLevelOptions() {
    const int16_t before = levels_.Selected;
    levels_ = ComputeLevelOptions(levels_.Selected);
    if (ToolTip)
        for (int i = 0; i < static_cast<int>(levels_.Options.size()); ++i)
            ToolTip("StageSelect", i, levels_.Options[Idx(i)].Tip);
    // Selecting the option that is selected already is no click: the level, its input and its
    // selection stay as they are (a beam selected from a calculation message stays selected).
    if (levels_.Selected != before || ui::planWindow().CurrentLevel != levels_.Selected)
        StageSelectClick(levels_.Selected);
    else
        NotifyChanged();
}

// Sets what may be chosen at the level but does not move the selected mode, beam kind or floor
// kind. A selected option can thus end up disabled, which SetInputMode and SelectedBeamKind test
// for. It neither redraws nor rebuilds all panels; StageSelectClick does that afterwards.
void PlanEditor::SwitchLevel(int16_t level) {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const int16_t lowest = plan.LowestStorey;
    // With lowest storey 1, levels 1 to 4 count as storeys, while level 0 and levels from 5 up do
    // not. With lowest storey 2, level 1 drops out and level 0 is let through by this test.
    const bool storey = level != lowest - 1 && level <= 4;
    modes_[1].Enabled = modes_[4].Enabled = modes_[6].Enabled = storey;
    tkabeEnabled_ = storey;
    if (ui::IsStrutLevel(level)) {
        modes_[0].Caption = "束";
        for (const int i : {0, 1, 3, 4}) w.HashiraDrawCheck[Idx(i)].Visible = false;
        w.HashiraDrawCheck[2].Visible = level > 4;
        panels_[Idx(static_cast<int>(PlanPanel::Zaisyu))] = false;
        panels_[Idx(static_cast<int>(PlanPanel::HashiraSize))] = false;
    } else {
        modes_[0].Caption = "柱";
        for (auto& c : w.HashiraDrawCheck) c.Visible = true;
        // The two column panels come back only in column mode; in another mode they would appear
        // beside that mode's own panels.
        if (modeSelected_ == 0) {
            panels_[Idx(static_cast<int>(PlanPanel::Zaisyu))] = true;
            panels_[Idx(static_cast<int>(PlanPanel::HashiraSize))] = true;
        }
        tsCheckEnabled_ = level != lowest;
    }
    if (level == lowest - 1) {
        for (const int i : {2, 3, 4, 5}) beamKinds_[Idx(i)].Enabled = false;
        beamKinds_[6].Enabled = true;
    } else {
        beamKinds_[2].Enabled = true;
        beamKinds_[3].Enabled = beamKinds_[4].Enabled = level <= 4;
        beamKinds_[5].Enabled = level > 4;
        beamKinds_[6].Enabled = false;
    }
    beamKinds_[0].Enabled = beamKinds_[1].Enabled = true;
    // Floor kinds B, C, D, E and the shear list.
    std::array<bool, 5> kinds{};
    // Tested first because the later branches would also match. With StoreyCount 3 and TopStorey
    // 4, level 4 gets floor kind 2 alone, whereas the last branch would open kind 4 too.
    if (level > plan.StoreyCount && level == plan.TopStorey) {
        kinds = {false, false, true, false, false};
        combo3Enabled_ = true;
    } else if (level == 0) {
        kinds = {false, true, false, false, false};
        combo3Enabled_ = false;
    } else if (level > 4) {
        kinds = {false, false, true, true, false};
        combo3Enabled_ = false;
    } else {
        kinds = {false, level != plan.TopStorey, true, false, true};
        combo3Enabled_ = true;
    }
    // Starts at 1: kinds[0] only keeps the indexes aligned, and floor kind 0 keeps the state it
    // had.
    for (int i = 1; i <= 4; ++i) floorKinds_[Idx(i)].Enabled = kinds[Idx(i)];
    for (int i = 3; i <= 5; ++i) joistDirs_[Idx(i)].Enabled = level >= 5;
    w.CurrentLevel = level;
}

// The pending input is cancelled before the level changes, and SwitchLevel runs before
// ModeSelectClick, which picks its panels from CurrentLevel.
void PlanEditor::StageSelectClick(int16_t level) {
    CancelPendingInput();
    ClearUndobuff();
    SwitchLevel(level);
    levels_.Selected = level;
    {
        // The block ends the hold before Redraw, since the mode click may ask for redraws of its
        // own.
        PlanRedrawHold hold;
        ModeSelectClick(modeSelected_);
    }
    Redraw();
    NotifyChanged();
}

// Hides all panels, then shows those of mode k for the current level. A k outside 0 to 6 reports a
// fatal error and leaves modeSelected_ unchanged with no panel shown.
void PlanEditor::ModeSelectClick(int16_t k) {
    auto& w = ui::planWindow();
    const bool redrawAfter = ClearSelAll();
    // Must come while InputMode still names the old mode: CancelPendingInput takes the sides of a
    // polygon floor off the plan only in floor mode.
    CancelPendingInput();
    ClearUndobuff();
    panels_.fill(false);
    if (k < 0 || k > 6) {
        core::ShowFatalError(kBadModeError);
    } else {
        modeSelected_ = k;
        // A hidden layer would make SetInputMode choose no input, so it is switched on first. Mode
        // 6 is left out: with its layer hidden it stays selected but accepts no input.
        // modeSelected_ is set beforehand because IsDrawCheckClick calls SetInputMode, which reads
        // it.
        if (k != 6 && !w.IsDrawCheck[Idx(kModeLayers[Idx(k)])].Value)
            IsDrawCheckClick(kModeLayers[Idx(k)], true);
        auto show = [this](PlanPanel p) { panels_[Idx(static_cast<int>(p))] = true; };
        const int16_t level = w.CurrentLevel;
        switch (k) {
            case 0:
                if (!ui::IsStrutLevel(level)) {
                    show(PlanPanel::Zaisyu);
                    show(PlanPanel::HashiraSize);
                }
                if (level > 4) show(PlanPanel::Tsuka);
                break;
            case 1:
                show(PlanPanel::Alpha);
                show(PlanPanel::Alpha4);
                show(core::plan().BearingWallSystem == 0 ? PlanPanel::Alpha2 : PlanPanel::Alpha3);
                break;
            case 2:
                if (level >= 0) show(PlanPanel::HariKind);
                HariZaisyuVisibleSet();
                break;
            case 3:
                show(PlanPanel::NetaDir);
                show(PlanPanel::NetaKind);
                show(PlanPanel::NetaMul);
                break;
            case 4:
                show(PlanPanel::Majikiri);
                break;
            case 5:
                show(PlanPanel::Skh);
                break;
            default:
                break;
        }
    }
    SetInputMode(false);
    if (redrawAfter) Redraw();
    NotifyChanged();
}

// Derives the input mode from the selected option, its enabled flag and its layer check. Walls
// selected at level 5, for example, give kNone, and input resumes on return to a storey level.
// Grid-bend input bypasses these tests until a call with false ends it.
void PlanEditor::SetInputMode(bool bendInput) {
    auto& w = ui::planWindow();
    if (bendInput) {
        w.InputMode = input_mode::kGridBend;
    } else {
        w.InputMode = input_mode::kNone;
        for (int k = 0; k < 7; ++k)
            if (modes_[Idx(k)].Enabled && modeSelected_ == k &&
                w.IsDrawCheck[Idx(kModeLayers[Idx(k)])].Value) {
                w.InputMode = kModeCodes[Idx(k)];
                break;
            }
    }
    UpdatePlanPointer();
}

// The grid bend outranks the crosshair setting. PointerChanged is called only when the kind
// differs from the last one.
void PlanEditor::UpdatePlanPointer() {
    const auto& w = ui::planWindow();
    const int16_t kind = w.InputMode == input_mode::kGridBend ? 3 : w.CrosshairMode != 0 ? 2 : 1;
    if (kind == pointerKind_) return;
    pointerKind_ = kind;
    if (PointerChanged) PointerChanged(kind);
}

// Depends on the mode, level and beam kind, so it has to run again after a change to one of them.
// Beam kinds 5 and 6 show neither panel.
void PlanEditor::HariZaisyuVisibleSet() {
    auto& p = panels_;
    p[Idx(static_cast<int>(PlanPanel::Zaisyu2))] = p[Idx(static_cast<int>(PlanPanel::HariSize))] =
        false;
    if (modeSelected_ == 2 && ui::planWindow().CurrentLevel >= 0 && beamKindSelected_ != 5 &&
        beamKindSelected_ != 6)
        p[Idx(static_cast<int>(PlanPanel::Zaisyu2))] =
            p[Idx(static_cast<int>(PlanPanel::HariSize))] = true;
}

// Returns -1 for a selection that SwitchLevel has disabled, such as option 3 at level 5;
// PlaceFirstClick then asks for a kind instead of starting a beam.
int16_t PlanEditor::SelectedBeamKind() const {
    // Tested in the order 一般, 小梁, 丸太, はね出し梁, 片持ち梁, 小屋梁(ﾀﾞﾐｰ), 土台: one option is
    // selected, so the order only matters for a disabled one.
    if (beamKindSelected_ >= 0 && beamKindSelected_ < 7 &&
        beamKinds_[Idx(beamKindSelected_)].Enabled)
        return kBeamKindCodes[Idx(beamKindSelected_)];
    return -1;
}

void PlanEditor::IsDrawCheckClick(int index, bool value) {
    auto& w = ui::planWindow();
    if (index < 0 || index >= static_cast<int>(w.IsDrawCheck.size())) return;
    // Stored before SetInputMode, which reads it: hiding the selected mode's layer ends input
    // there, and showing it allows input again.
    w.IsDrawCheck[Idx(index)].Value = value;
    ClearSelAll();
    SetInputMode(false);
    CancelPendingInput();
    Redraw();
    NotifyChanged();
}

// Keeps at most one display check on across the groups. Switching one on clears the rest of its
// group, and either way the other groups are cleared. An unknown group or index changes nothing.
void PlanEditor::DisplayCheckClick(int16_t group, int index, bool value) {
    auto& w = ui::planWindow();
    std::vector<CheckBox*> boxes;
    switch (group) {
        case 1:
            for (auto& c : w.HashiraDrawCheck) boxes.push_back(&c);
            break;
        case 2:
            boxes.push_back(&w.TkabeDrawCheck);
            break;
        case 3:
            for (auto& c : w.HariDrawCheck) boxes.push_back(&c);
            break;
        case 6:
            for (auto& c : w.NetaDirDrawCheck) boxes.push_back(&c);
            break;
        case 8:
            boxes.push_back(&w.skhDrawCheck);
            break;
        default:
            return;
    }
    if (index < 0 || index >= static_cast<int>(boxes.size())) return;
    boxes[Idx(index)]->Value = value;
    // A change that arrives while ClearOtherDisplayChecks is at work only stores its value; going
    // on would start the clearing again from within.
    if (w.DisplayChecksClearing != 0) return;
    CancelPendingInput();
    if (value) {
        PlanRedrawHold hold;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (static_cast<int>(i) != index) boxes[i]->Value = false;
    }
    ClearOtherDisplayChecks(group);
    Redraw();
    NotifyChanged();
}

void PlanEditor::ClearOtherDisplayChecks(int16_t group) {
    auto& w = ui::planWindow();
    // Raised before the first value changes and lowered after the last, so that DisplayCheckClick
    // stops early for changes made in between.
    w.DisplayChecksClearing = -1;
    {
        PlanRedrawHold hold;
        if (group != 1)
            for (auto& c : w.HashiraDrawCheck) c.Value = false;
        if (group != 2) w.TkabeDrawCheck.Value = false;
        if (group != 3)
            for (auto& c : w.HariDrawCheck) c.Value = false;
        if (group != 6)
            for (auto& c : w.NetaDirDrawCheck) c.Value = false;
        if (group != 8) w.skhDrawCheck.Value = false;
    }
    w.DisplayChecksClearing = 0;
}

}  // namespace ui::planedit

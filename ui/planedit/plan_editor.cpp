// The framing-plan window's life: the options it is built with, the load, activation,
// deactivation and unload, the hooks it installs while loaded and puts back at unload, and the
// redraws of the plan and its rulers.
#include "ui/planedit/plan_editor.h"

#include <string>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "edit/occupancy.h"
#include "plan_geometry/grid_positions.h"
#include "ui/members/prop_dialog_model.h"
#include "ui/planedit/grid_dialogs.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planedit/option_index.h"
#include "ui/planedit/plan_scopes.h"
#include "ui/planedit/plan_underlay.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planview/beam_drawing.h"
#include "ui/planview/grid_drawing.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

// Fills the option captions once, then carries the window through its states. Load sets the shared
// plan window's fields and points the core hooks at this object, Activate rebuilds what changed
// while another view was in front, Deactivate drops undo and half-done input, and Unload or the
// destructor gives the hooks back. loaded_ and picturesShown_ together gate the redraws here,
// while loaded_ alone gates the Changed notice. Several hook lambdas capture this, so they must be
// gone before the object is.
PlanEditor::PlanEditor() {
    const char* const modeCaptions[7] = {"柱", "耐力壁", "梁", "床", "壁", "線荷重", "床面外周"};
    const char* const modeTips[7] = {"柱の入力", "耐力壁の入力", "梁の入力", "床の入力",
                                     "壁の入力", "線荷重の入力", ""};
    for (int k = 0; k < 7; ++k) modes_[Idx(k)] = {modeCaptions[k], modeTips[k], true, true};
    const char* const beamKinds[7] = {"一般",     "小梁",         "丸太", "はね出し梁",
                                      "片持ち梁", "小屋梁(ﾀﾞﾐｰ)", "土台"};
    for (int i = 0; i < 7; ++i) beamKinds_[Idx(i)].Caption = beamKinds[i];
    const char* const floorKinds[5] = {"A Auto", "B 床", "C 屋根天井", "D 屋根", "E 天井"};
    // The first five entries take the named captions and the rest are numbered from one, so index
    // 5 becomes "s1" and index 18 becomes "s14".
    for (int i = 0; i < 19; ++i)
        floorKinds_[Idx(i)].Caption = i < 5 ? floorKinds[i] : "s" + std::to_string(i - 4);
    const char* const dirs[6] = {"縦", "横", "無", "縦p", "横p", "無p"};
    for (int i = 0; i < 6; ++i) joistDirs_[Idx(i)].Caption = dirs[i];
    zoom_.SetMargin(kPlanMargin);
    zoom_.Y().Reversed = true;
}

PlanEditor::~PlanEditor() {
    RestoreHooks();
}

// Sets the starting options through the panels' own handlers, so each one passes through the same
// code as a user's click. On a first load loaded_ is still false meanwhile, which keeps Redraw,
// RedrawAll and NotifyChanged silent until the state is complete.
void PlanEditor::Load(int32_t textHeight, int32_t rulerCharWidth, int32_t vScrollWidth,
                      int32_t hScrollHeight) {
    auto& w = ui::planWindow();
    auto& app = core::app();
    ui::ResetPlanWindow();
    textHeight_ = textHeight;
    rulerCharWidth_ = rulerCharWidth;
    layout_.VScroll1.Width = vScrollWidth;
    layout_.HScroll1.Height = hScrollHeight;
    w.CrosshairMode = 0;
    // Flags such as this one hold -1 when set and 0 when clear, so test them against 0, not
    // against 1.
    app.PlanWindowOpen = -1;
    w.RedrawHoldCount = 0;
    w.LayoutHold = 0;
    picturesShown_ = false;
    w.InfoLineHeight = static_cast<int16_t>(textHeight);
    for (auto& c : w.HashiraDrawCheck) c.Value = false;
    w.TkabeDrawCheck.Value = false;
    for (auto& c : w.NetaDirDrawCheck) c.Value = false;
    InstallHooks();
    ClearUndobuff();
    // A copied property record belongs to the session of the window that copied it.
    ui::members::ResetPropClipboardKind();
    OdgSet(0);
    // The initial options: joist direction 縦, floor kind Auto, column grade 1, beam grade Auto,
    // the lowest storey in column mode, multiplier 0, column size 10.5, no brace.
    NetaDirSelectClick(0);
    NetaKindSelectClick(0);
    ZaisyuSelectClick(0);
    ZaisyuSelect2Click(0);
    SwitchLevel(core::plan().LowestStorey);
    ModeSelectClick(0);
    AlphaComboChange("0.0");
    Combo1Change("10.5");
    Combo2Change(0);
    Combo3Change("A");
    w.InputMode = input_mode::kColumns;
    ComputePlanExtent();
    core::RebuildOccupancyMap();
    // The plan and both rulers count as left at first; PlanMouseMove puts the plan's flag back to
    // 0.
    w.PlanTrackingOff = w.XRulerTrackingOff = w.YRulerTrackingOff = -1;
    loaded_ = true;
    levels_ = ComputeLevelOptions(core::plan().LowestStorey);
    StageSelectClick(core::plan().LowestStorey);
}

void PlanEditor::Activate() {
    auto& w = ui::planWindow();
    auto& app = core::app();
    w.EditorActive = -1;
    core::SetActiveView(core::views::kPlan);
    // Works from the grid outwards: line positions, plan extent, layout, then drawing. The flag is
    // cleared last, and later activations skip the work until it is set again.
    if (app.PlanGridChanged != 0) {
        core::BusyScope busy;
        geometry::BuildGridPositions();
        ComputePlanExtent();
        {
            // The hold ends with this inner block. RedrawAll returns early while RedrawHoldCount
            // is non-zero, so it has to stay outside.
            PlanRedrawHold hold;
            Resize(clientWidth_, clientHeight_);
        }
        RedrawAll();
        app.PlanGridChanged = 0;
    }
    const int16_t mode = core::plan().GridMode;
    command1Caption_ = mode == 1 ? "固" : mode == 2 ? "可" : "折";
    ApplyLevelOptions();
    core::RebuildOccupancyMap();
    core::ShowEditorHint();
    NotifyChanged();
}

// Undo and a half-entered member do not outlive a change of window: the undo record is emptied and
// the waiting input cancelled.
void PlanEditor::Deactivate() {
    ui::planWindow().EditorActive = 0;
    core::SetActiveView(-core::views::kPlan);
    ClearUndobuff();
    CancelPendingInput();
}

void PlanEditor::Unload() {
    // A second call, or one before any load, ends here and leaves PlanWindowOpen as it is.
    if (!loaded_) return;
    core::SetActiveView(-core::views::kPlan);
    RestoreHooks();
    core::app().PlanWindowOpen = 0;
    loaded_ = false;
}

void PlanEditor::Redraw() {
    if (!loaded_ || !picturesShown_) return;
    ui::redraw();
}

void PlanEditor::RedrawAll() {
    if (!loaded_ || !picturesShown_) return;
    if (ui::planWindow().RedrawHoldCount != 0) return;
    // Names run from 1 to one below MaxGrid: with MaxGrid 50, items 1 to 49 are drawn on each
    // ruler.
    const int16_t last = static_cast<int16_t>(core::plan().MaxGrid - 1);
    ui::DrawGridPoints(0);
    ui::DrawRulerGridNames(0, 1, last, ui::ruler_colour::kByUse);
    ui::DrawRulerGridNames(1, 1, last, ui::ruler_colour::kByUse);
    ui::redraw();
}

void PlanEditor::NotifyChanged() {
    // Changed may be unset, and calling an empty std::function throws, hence the second test.
    if (loaded_ && Changed) Changed();
}

void PlanEditor::InstallHooks() {
    // A second pass would save the editor's own lambdas as the replaced hooks, and RestoreHooks
    // could then no longer bring the earlier ones back.
    if (hooksInstalled_) return;
    auto& editor = core::planEditorHooks();
    savedPlanEditor_ = editor;
    editor.ErasePlanCrosshair = [] { ui::DrawHLC(1); };
    editor.GridNameEditVisible = [] { return gridEdit().TextG.Visible; };
    editor.SetToolTip = [this](const std::string& control, int index, const std::string& tip) {
        if (ToolTip) ToolTip(control, index, tip);
    };
    auto& drawing = core::drawingWindowHooks();
    savedDrawing_ = drawing;
    // Chains to the previous handler, which is captured by value, may be empty, and gets every
    // view except the plan.
    drawing.RedrawView = [this, others = savedDrawing_.RedrawView](int16_t view) {
        if (view == core::views::kPlan) {
            OdgSet(1);
            return;
        }
        if (others) others(view);
    };
    auto& display = core::editorDisplayHooks();
    savedDisplay_ = display;
    display.editorShowsLevel = [](int16_t level) { return level == ui::planWindow().CurrentLevel; };
    display.editorShowsWalls = [] { return ui::planWindow().IsDrawCheck[layer::kWalls].Value; };
    display.drawMember = [this](core::MemberTableKind table, int16_t level, int16_t entry,
                                int16_t command) {
        // The picture holds one level, so changes on another draw nothing. Passing entry as both
        // first and last limits each call below to that one record.
        if (!picturesShown_ || level != ui::planWindow().CurrentLevel) return;
        switch (table) {
            case core::MemberTableKind::Column:
                ui::DrawHashiraAll(3, entry, entry, command);
                break;
            case core::MemberTableKind::Beam:
                ui::DrawHariAll(entry, entry, command);
                break;
            case core::MemberTableKind::Wall:
                ui::DrawKabeAll(entry, entry, command);
                break;
            case core::MemberTableKind::BearingWall:
                ui::DrawTKabeAll(3, entry, entry, command);
                break;
        }
        if (ui::planWindow().RefreshPicture) ui::planWindow().RefreshPicture();
    };
    display.redrawWalls = [this](int16_t storey) {
        // The storey is checked before it indexes WallCount, which counts from zero: storey 2 with
        // 12 walls reads WallCount[1] and draws entries 0 to 11.
        if (!picturesShown_ || storey != ui::planWindow().CurrentLevel || storey < 1 || storey > 4)
            return;
        ui::DrawKabeAll(0, core::plan().WallCount[storey - 1] - 1, 1);
    };
    // A cleared block of cells: the whole plan again (the cells' neighbours share their edges).
    display.joistCellsCleared = [this](int16_t level, int16_t, int16_t, int16_t, int16_t) {
        if (level == ui::planWindow().CurrentLevel) Redraw();
    };
    display.refreshGrid = [this] { UpdataGrid(); };
    savedAskGridName_ = core::gridNameHooks().askGridName;
    core::gridNameHooks().askGridName = AskGridName;
    ui::planWindow().DrawUnderlay = DrawUnderlay;
    undoHooks_.Install();
    hooksInstalled_ = true;
}

// Puts back single members, not whole structures, so a hook set meanwhile in another member
// survives. A hook newly assigned in InstallHooks needs its counterpart here.
void PlanEditor::RestoreHooks() {
    // Before a load the saved copies are empty, and restoring them would wipe hooks that belong to
    // others.
    if (!hooksInstalled_) return;
    auto& editor = core::planEditorHooks();
    editor.ErasePlanCrosshair = savedPlanEditor_.ErasePlanCrosshair;
    editor.GridNameEditVisible = savedPlanEditor_.GridNameEditVisible;
    editor.SetToolTip = savedPlanEditor_.SetToolTip;
    core::drawingWindowHooks().RedrawView = savedDrawing_.RedrawView;
    auto& display = core::editorDisplayHooks();
    display.editorShowsLevel = savedDisplay_.editorShowsLevel;
    display.editorShowsWalls = savedDisplay_.editorShowsWalls;
    display.drawMember = savedDisplay_.drawMember;
    display.redrawWalls = savedDisplay_.redrawWalls;
    display.joistCellsCleared = savedDisplay_.joistCellsCleared;
    display.refreshGrid = savedDisplay_.refreshGrid;
    core::gridNameHooks().askGridName = savedAskGridName_;
    ui::planWindow().DrawUnderlay = nullptr;
    undoHooks_.Restore();
    hooksInstalled_ = false;
}

}  // namespace ui::planedit

#include "ui/planedit/plan_editor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "calc/beams/beam_lookups.h"
#include "calc/driver/table_growth.h"
#include "core/app_services.h"
#include "core/fatal_error.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "edit/place_refusal.h"
#include "plan_geometry/grid_positions.h"
#include "platform/ui.h"
#include "ui/planedit/plan_scopes.h"
#include "ui/planview/beam_drawing.h"
#include "ui/planview/grid_drawing.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_hover.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_window.h"
#include "ui/planedit/grid_dialogs.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planedit/plan_mouse.h"
#include "ui/planedit/plan_picks.h"
#include "ui/members/prop_dialog_model.h"
#include "ui/members/prop_floor.h"
#include "ui/planedit/plan_selection.h"
#include "ui/planedit/plan_underlay.h"

namespace ui::planedit {

namespace {

// The input mode of each mode option and the layer check it depends on.
constexpr std::array<int16_t, 7> kModeCodes{
    input_mode::kColumns, input_mode::kBearingWalls, input_mode::kBeams,       input_mode::kFloors,
    input_mode::kWalls,   input_mode::kLineLoads,    input_mode::kFloorOutline};
constexpr std::array<int, 7> kModeLayers{layer::kColumns,     layer::kWalls, layer::kBeams,
                                         layer::kFloors,      layer::kWalls, layer::kLineLoads,
                                         layer::kFloorOutline};

std::size_t Idx(int i) {
    return static_cast<std::size_t>(i);
}

// Characters of a UTF-8 text.
std::size_t PlanTextLength(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

LevelOptions ComputeLevelOptions(int16_t selected) {
    const auto& plan = core::plan();
    LevelOptions out;
    for (auto& o : out.Options) {
        o.Caption.clear();
        o.Enabled = false;
    }
    out.Options[8].Visible = out.Options[9].Visible = false;
    const int16_t storeys = plan.StoreyCount;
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
    if (plan.PenthouseOn != 0 && plan.TopStorey >= 0 && plan.TopStorey <= 10) {
        out.Options[Idx(plan.TopStorey)].Caption = "ＰＨ階";
        out.Options[Idx(plan.TopStorey)].Enabled = true;
    }
    const bool allTimber = plan.LowestStorey == 1;
    out.Options[0].Enabled = out.Options[5].Enabled = allTimber;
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

PlanEditor::PlanEditor() {
    const char* const modeCaptions[7] = {"柱", "耐力壁", "梁", "床", "壁", "線荷重", "床面外周"};
    const char* const modeTips[7] = {"柱の入力", "耐力壁の入力", "梁の入力", "床の入力",
                                     "壁の入力", "線荷重の入力", ""};
    for (int k = 0; k < 7; ++k) modes_[Idx(k)] = {modeCaptions[k], modeTips[k], true, true};
    const char* const beamKinds[7] = {"一般",     "小梁",         "丸太", "はね出し梁",
                                      "片持ち梁", "小屋梁(ﾀﾞﾐｰ)", "土台"};
    for (int i = 0; i < 7; ++i) beamKinds_[Idx(i)].Caption = beamKinds[i];
    const char* const floorKinds[5] = {"A Auto", "B 床", "C 屋根天井", "D 屋根", "E 天井"};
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

// ---------------------------------------------------------------- load, activation, layout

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
    if (app.PlanGridChanged != 0) {
        core::BusyScope busy;
        geometry::BuildGridPositions();
        ComputePlanExtent();
        {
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

void PlanEditor::Deactivate() {
    ui::planWindow().EditorActive = 0;
    core::SetActiveView(-core::views::kPlan);
    ClearUndobuff();
    CancelPendingInput();
}

void PlanEditor::Unload() {
    if (!loaded_) return;
    core::SetActiveView(-core::views::kPlan);
    RestoreHooks();
    core::app().PlanWindowOpen = 0;
    loaded_ = false;
}

void PlanEditor::ScrollBarSizes(int32_t vScrollWidth, int32_t hScrollHeight) {
    if (std::abs(vScrollWidth - layout_.VScroll1.Width) <= 1) return;
    layout_.VScroll1.Width = vScrollWidth;
    layout_.HScroll1.Height = hScrollHeight;
    Resize(clientWidth_, clientHeight_);
}

void PlanEditor::Resize(int32_t clientWidth, int32_t clientHeight) {
    auto& w = ui::planWindow();
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    if (!loaded_ || w.LayoutHold != 0) return;
    PlanEditorLayout& l = layout_;
    const int32_t infoHeight = ui::Nearest(1.1 * textHeight_);
    l.InfoPicture = {0, clientHeight - infoHeight, clientWidth, infoHeight};
    l.PictureC.Width = l.VScroll1.Width;
    l.PictureC.Height = l.HScroll1.Height;
    l.PictureC.Top = clientHeight - l.PictureC.Height;
    l.PictureC.Left = clientWidth - l.PictureC.Width;
    const int32_t a =
        clientWidth - PlanEditorLayout::kLeftColumn - l.Ypic0.Width - l.VScroll1.Width;
    const int32_t b = ui::Nearest(clientHeight - PlanEditorLayout::kTopMargin - l.xPic0.Height -
                                  l.HScroll1.Height - 1.1 * textHeight_);
    if (a > 0 && b > 0) {
        l.EditPic0.Width = a;
        l.EditPic0.Height = b;
        l.Ypic0.Height = b;
        l.VScroll1.Height = l.xPic0.Height + b;
        l.VScroll1.Left = a + l.EditPic0.Left;
        l.xPic0.Top = b + PlanEditorLayout::kTopMargin;
        l.xPic0.Width = a;
        l.HScroll1.Width = l.Ypic0.Width + a;
        l.HScroll1.Top = l.xPic0.Height + l.xPic0.Top;
        l.Command1 = {l.Ypic0.Left - 2, l.xPic0.Top, l.Ypic0.Width, l.xPic0.Height + 2};
        ApplyScrollRanges();
        w.HoverRowTop.assign(static_cast<std::size_t>(std::max<int16_t>(1, w.InfoRowCounts[1])), 0);
        w.HoverRowTop[0] = l.InfoPicture.Height - w.InfoLineHeight;
        for (std::size_t i = 1; i < w.HoverRowTop.size(); ++i)
            w.HoverRowTop[i] = w.HoverRowTop[i - 1] - w.InfoLineHeight;
    }
    {
        PlanRedrawHold hold;
        VScrollChange(zoom_.Y().ScrollValue);
        HScrollChange(zoom_.X().ScrollValue);
    }
    picturesShown_ = true;
    NotifyChanged();
    Redraw();
}

void PlanEditor::ApplyScrollRanges() {
    const auto& w = ui::planWindow();
    auto units = [this](int32_t drawing, int32_t canvas) {
        return std::min<int32_t>(zoom_.ScrollMaxFor(drawing, canvas),
                                 std::numeric_limits<int16_t>::max());
    };
    zoom_.Y().Length = layout_.EditPic0.Height;
    zoom_.SetScrollMax(zoom_.X(), units(w.PlanWidth, layout_.EditPic0.Width));
    zoom_.SetScrollMax(zoom_.Y(), units(w.PlanHeight, layout_.EditPic0.Height));
}

void PlanEditor::TakeOffsets() {
    auto& w = ui::planWindow();
    w.PlanOffsetX = zoom_.X().Origin;
    w.PlanOffsetY = zoom_.Y().Origin;
}

// ---------------------------------------------------------------- scale, extent, scrolling

void PlanEditor::OdgSet(int16_t flag) {
    auto& w = ui::planWindow();
    const int16_t mode = core::plan().GridMode;
    std::optional<PlanRedrawHold> hold;
    if (flag != 0) hold.emplace();
    const bool anchored = zoom_.Phase() != ZoomPhase::kNone;
    w.ZoomAnchorMode = static_cast<int16_t>(zoom_.Phase());
    if (anchored) zoom_.KeepAnchor(0, layout_.EditPic0.Width, AnchorHeight());
    zoom_.SetSlot(mode == 1 ? 0 : 1);
    zoom_.SetPitchDivisor(mode == 1 ? 2 : 1);
    zoom_.TakePitch();
    w.PlanScale = zoom_.Scale();
    ComputePlanExtent();
    if (flag == 0) return;
    Resize(clientWidth_, clientHeight_);
    if (anchored && zoom_.KeepAnchor(1, layout_.EditPic0.Width, AnchorHeight())) TakeOffsets();
    hold.reset();
    w.ZoomAnchorMode = 0;
    RedrawAll();
    NotifyChanged();
}

void PlanEditor::ComputePlanExtent() {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    PlanEditorLayout& l = layout_;
    l.xPic0.Height = PlanEditorLayout::kRulerHeight;
    l.Ypic0.Width = std::max(3 * rulerCharWidth_, l.xPic0.Height);
    l.Ypic0.Top = l.EditPic0.Top = l.VScroll1.Top = PlanEditorLayout::kTopMargin;
    l.Ypic0.Left = l.HScroll1.Left = PlanEditorLayout::kLeftColumn;
    l.xPic0.Left = l.EditPic0.Left = PlanEditorLayout::kLeftColumn + l.Ypic0.Width;
    l.InfoPicture.Left = 0;
    zoom_.X().AnchorLow = -l.Ypic0.Width;
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    for (;;) {
        if (plan.GridMode == 1) {
            const int32_t e =
                ui::Nearest(static_cast<double>(w.PlanScale) * (plan.MaxGrid - 2) + 1000);
            w.PlanWidth = w.PlanHeight = e;
        } else {
            const auto last = static_cast<int16_t>(plan.MaxGrid - 1);
            w.PlanWidth =
                ui::Nearest(core::GridPosition(0, last) * static_cast<double>(w.PlanScale) + 1000);
            w.PlanHeight =
                ui::Nearest(core::GridPosition(1, last) * static_cast<double>(w.PlanScale) + 1000);
        }
        if (w.PlanWidth != kLargest && w.PlanHeight != kLargest) break;
        w.PlanScale = ui::Nearest(0.9 * w.PlanScale);
        zoom_.SetPitch(w.PlanScale * (plan.GridMode == 1 ? 2 : 1));
    }
    w.GridDotColour = plan_const::kWhite;
    w.GridDotMarkColour = 0x0000FF;
    ui::Grid2ScaleSet();
}

void PlanEditor::HScrollChange(int32_t value) {
    zoom_.SetScroll(zoom_.X(), value);
    TakeOffsets();
    Redraw();
    NotifyChanged();
}

void PlanEditor::VScrollChange(int32_t value) {
    zoom_.Y().Length = layout_.EditPic0.Height;
    zoom_.SetScroll(zoom_.Y(), value);
    TakeOffsets();
    Redraw();
    NotifyChanged();
}

void PlanEditor::Wheel(int32_t delta, bool inside, int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    if (w.RubberBandAction != 0 || !inside) return;
    w.WheelPointX = x - layout_.EditPic0.Left;
    w.WheelPointY = y - layout_.EditPic0.Top;
    w.ZoomAnchorX = w.ZoomTargetX = w.WheelPointX;
    w.ZoomAnchorY = w.ZoomTargetY = w.WheelPointY;
    const int zooms = zoom_.Wheel(delta, true, w.WheelPointX, w.WheelPointY);
    w.ZoomAnchorMode = 0;
    // The member now under the unmoved pointer gets its panel, even the one shown before.
    if (zooms > 0) ui::TrackHover(w.LastMouseX, w.LastMouseY, 1);
}

// ---------------------------------------------------------------- mouse

void PlanEditor::ButtonPress() {
    zoom_.ButtonPress();
    auto& w = ui::planWindow();
    w.ButtonStatePrev = zoom_.PreviousChordState();
    w.ButtonState = zoom_.ChordState();
}

void PlanEditor::ButtonRelease() {
    zoom_.ButtonRelease();
    auto& w = ui::planWindow();
    w.ButtonStatePrev = zoom_.PreviousChordState();
    w.ButtonState = zoom_.ChordState();
}

namespace {
// Members or cells are selected, or the selection rectangle is shown.
bool PlanSelectionPresent() {
    const auto& w = ui::planWindow();
    return w.SelectionCount > 0 || w.SelectionBoxShown != 0;
}

void ResetPlanHoverState() {
    auto& w = ui::planWindow();
    w.HoverRulerX = w.HoverRulerY = w.HoverGridX = w.HoverGridY = -1;
    w.HoveredBearingWall = w.HoveredBeam = w.HoveredLineLoad = -1;
    w.HoveredCellX = w.HoveredCellY = w.HoveredWall = -1;
    ui::ClearHoverHighlight();
}
}  // namespace

void PlanEditor::PlanMouseMove(int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    w.LastMouseX = x;
    w.LastMouseY = y;
    w.PlanTrackingOff = 0;
    TrackEditGestures(x, y);
    ui::TrackHover(x, y, 0);
}

void PlanEditor::PlanMouseDown(int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    w.MouseDownX = x;
    w.MouseDownY = y;
    ui::DrawHLC(1);
    // Both buttons down: a zoom or pan drag from here, its tip saying "PAN" for now.
    if (w.ButtonState == 2) {
        zoom_.MouseDown(0, x, y);
        TrackRubberBand(10);
        ShowZoomDragTip();
    }
}

void PlanEditor::PlanMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    w.ShiftDown = w.CtrlDown = w.AltDown = w.ShiftOnly = w.CtrlOnly = w.AltOnly = 0;
    w.NoModifier = shift == 0 ? -1 : 0;
    if ((shift & mouse::kShift) != 0) {
        w.ShiftDown = -1;
        if (shift == mouse::kShift) w.ShiftOnly = -1;
    }
    if ((shift & mouse::kAlt) != 0) {
        w.AltDown = -1;
        if (shift == mouse::kAlt) w.AltOnly = -1;
    }
    if ((shift & mouse::kCtrl) != 0) {
        w.CtrlDown = -1;
        if (shift == mouse::kCtrl) w.CtrlOnly = -1;
    }
    w.MouseUpButton = button;
    w.MouseUpX = x;
    w.MouseUpY = y;
    // The middle button is not part of the chord; its release changes nothing.
    if (button == mouse::kMiddle || w.ButtonState != 0) return;
    if (w.ButtonStatePrev == 1) {
        if (w.RubberBandAction == 1 || w.RubberBandAction == 2)
            TrackRubberBand(100);
        else
            ApplyEdit();
    } else if (w.ButtonStatePrev == 3) {
        if (w.RubberBandAction == 10) TrackRubberBand(100);
        DragZoom();
    }
    NotifyChanged();
}

void PlanEditor::ApplyEdit() {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    if (plan.GridMode == 3) return;
    const int16_t x1 = static_cast<int16_t>(w.InputStartX),
                  y1 = static_cast<int16_t>(w.InputStartY);
    const int16_t x2 = static_cast<int16_t>(w.InputEndX), y2 = static_cast<int16_t>(w.InputEndY);
    const bool pending = w.InputPending == 1;
    const int16_t gx = ui::ScreenXToGridLine(w.MouseUpX), gy = ui::ScreenYToGridLine(w.MouseUpY);
    const bool onGrid = gx >= 1 && gx <= plan.GridCount[0] && gy >= 1 && gy <= plan.GridCount[1];
    if (!onGrid) CancelPendingInput();
    const bool left = w.MouseUpButton == mouse::kLeft;
    if (left) {
        w.AreaSelectionActive = 0;
        if (w.NoModifier != 0 && ClearSelAll()) {
            RedrawAll();
            return;
        }
    }
    const bool selection = PlanSelectionPresent();
    const int16_t shift = static_cast<int16_t>((w.ShiftDown != 0 ? mouse::kShift : 0) |
                                               (w.CtrlDown != 0 ? mouse::kCtrl : 0) |
                                               (w.AltDown != 0 ? mouse::kAlt : 0));
    const EditAction action =
        EditActionFor(w.MouseUpButton, shift, core::app().MouseRightMode, selection, w.InputMode);
    if (action == EditAction::UnderlayLine || action == EditAction::UnderlayPoint) {
        if (plan.GridMode != 2) return;
        if (action == EditAction::UnderlayLine)
            FindJwLine(w.MouseUpX, w.MouseUpY);
        else
            FindJwPoint(w.MouseUpX, w.MouseUpY);
        return;
    }
    if (!onGrid && !(action == EditAction::ContextMenu && selection)) return;

    const int16_t mode = w.InputMode;
    switch (mode) {
        case input_mode::kNone:
            if (action == EditAction::ContextMenu && w.SelectionBoxShown != 0) {
                ShowEditorMenu();
            } else if (left && onGrid) {
                platform::ui().MessageBox(
                    "「部材」を指定してください。\r\n「部材表示」をＯＮにしてください。",
                    "TARMELIN", platform::BoxButtons::Ok, platform::BoxIcon::Warning);
            }
            return;
        case input_mode::kColumns:
        case input_mode::kBearingWalls:
        case input_mode::kBeams:
        case input_mode::kFloors:
        case input_mode::kWalls:
        case input_mode::kLineLoads:
        case input_mode::kFloorOutline:
        case input_mode::kGridBend:
            break;
        default:
            core::ShowFatalError(1243);
            return;
    }
    if (mode == input_mode::kFloors && w.PolygonFloorInput == 1) {
        PolygonFloorClick(action, pending, gx, gy);
        return;
    }
    if (pending) {
        PlaceSecondClick(x1, y1, x2, y2);
        return;
    }
    if (mode == input_mode::kGridBend) {
        if (action == EditAction::Place) PlaceFirstClick(gx, gy);
        return;
    }
    switch (action) {
        case EditAction::Place:
            PlaceFirstClick(gx, gy);
            return;
        case EditAction::Delete:
            DeleteMemberAt(gx, gy);
            return;
        case EditAction::ToggleSelection:
            ToggleMemberAt(gx, gy);
            return;
        case EditAction::ContextMenu:
            MenuOverMemberAt(gx, gy);
            return;
        case EditAction::Properties:
            if (w.SelectionCount == 0) PropertiesOfMemberAt(gx, gy);
            return;
        default:
            return;
    }
}

namespace {
// Two input points that make a member: distinct, and on one grid line unless diagonals are
// allowed.
bool PlanSegmentInputValid(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool allowDiagonal) {
    if (x1 == x2 && y1 == y2) return false;
    return allowDiagonal || x1 == x2 || y1 == y2;
}
}  // namespace

void PlanEditor::PlaceFirstClick(int16_t gx, int16_t gy) {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const auto start = [&w, gx, gy] {
        w.InputStartX = w.InputEndX = gx;
        w.InputStartY = w.InputEndY = gy;
        w.InputPending = 1;
    };
    switch (w.InputMode) {
        case input_mode::kColumns: {
            const int16_t level = w.CurrentLevel;
            const int16_t through = level > plan.TopStorey ? w.InputThroughStrut
                                    : level > plan.LowestStorey && level <= plan.TopStorey
                                        ? w.InputThroughColumn
                                        : int16_t{0};
            core::AddColumnOrStrut(level, gx, gy, w.InputColumnSize, w.InputColumnGrade, through,
                                   "");
            return;
        }
        case input_mode::kBeams:
            if (SelectedBeamKind() < 0) {
                platform::ui().MessageBox("「梁の種類」を指定してください", "TARMELIN",
                                          platform::BoxButtons::Ok, platform::BoxIcon::Warning);
                return;
            }
            start();
            return;
        case input_mode::kFloors:
            if (FloorKindCode() < 0) {
                platform::ui().MessageBox("「床の種類」を指定してください", "TARMELIN",
                                          platform::BoxButtons::Ok, platform::BoxIcon::Warning);
                return;
            }
            start();
            return;
        case input_mode::kGridBend:
            if (plan.GridBendCount >= 4) {
                platform::ui().MessageBox("軸折れは最大4個です。", "TARMELIN",
                                          platform::BoxButtons::Ok, platform::BoxIcon::None);
                return;
            }
            core::SetStatusText("軸折れの終点を指定して下さい。");
            start();
            return;
        default:
            start();
            return;
    }
}

void PlanEditor::PlaceSecondClick(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto& w = ui::planWindow();
    const bool left = w.MouseUpButton == mouse::kLeft;
    const int16_t level = w.CurrentLevel;
    if (w.InputMode == input_mode::kFloors) {
        FloorCellsSecondClick(x1, y1, x2, y2);
        return;
    }
    CancelPendingInput();
    if (!left) return;
    switch (w.InputMode) {
        case input_mode::kBearingWalls: {
            const int16_t system = core::plan().BearingWallSystem;
            const bool diagonal = w.InputBraceKind == 0 && system != 1;
            if (!diagonal && x1 != x2 && y1 != y2)
                platform::ui().MessageBox("スジカイの有る斜めの壁は使用出来ません。", "TARMELIN",
                                          platform::BoxButtons::Ok, platform::BoxIcon::None);
            if (!PlanSegmentInputValid(x1, y1, x2, y2, diagonal)) return;
            int16_t code = 0;
            if (nzx_ == 0) code = static_cast<int16_t>(w.InputBraceKind * 256);
            if (nzx_ == 1) code = w.InputBraceKind;
            if (nzx_ == 2) code = static_cast<int16_t>(w.InputBraceKind * 257);
            int16_t high = 0, low = 0, orientation = 0;
            if (system == 1) {
                code = 0;
                const auto multiplier = [](float typed) {
                    const float v = std::clamp(typed * 10.0f, 0.0f, 300.0f);
                    return static_cast<int16_t>(std::nearbyint(v));  // halves to even
                };
                high = multiplier(proprietaryMultipliers_[0]);
                low = multiplier(proprietaryMultipliers_[1]);
                orientation = high == low ? 0 : (x2 - x1) + (y2 - y1) <= 0 ? 1 : -1;
            }
            core::AddBearingWall(level, x1, y1, x2, y2, w.InputFaceMultiplier, code, high, low,
                                 orientation, static_cast<int16_t>(shinKabe_ ? -1 : 0), "");
            return;
        }
        case input_mode::kBeams: {
            // A diagonal beam of a kind or level that takes none is refused by AddBeam, which
            // says which do.
            const int16_t kind = SelectedBeamKind();
            if (!PlanSegmentInputValid(x1, y1, x2, y2, true)) return;
            core::AddBeam(level, x1, y1, x2, y2, kind, w.InputBeamGrade, w.InputBeamWidth,
                          w.InputBeamDepth, "");
            return;
        }
        case input_mode::kWalls:
            if (!PlanSegmentInputValid(x1, y1, x2, y2, true)) return;
            core::AddWall(level, x1, y1, x2, y2, static_cast<int16_t>(majikiri_ ? 1 : 0), "");
            return;
        case input_mode::kLineLoads:
        case input_mode::kFloorOutline: {
            if (!PlanSegmentInputValid(x1, y1, x2, y2, true)) return;
            const bool loads = w.InputMode == input_mode::kLineLoads;
            if (x1 != x2 && y1 != y2)
                core::ShowCannotPlaceHere(std::string(loads ? "線荷重" : "床面外周") +
                                          "は縦か横の通りに入力してください。");
            else if (loads)
                AddLineLoad(x1, y1, x2, y2);
            else
                AddFloorOutlineSegment(x1, y1, x2, y2);
            return;
        }
        case input_mode::kGridBend: {
            core::SetStatusText("");
            SetInputMode(false);
            // A bend runs along one grid line: exactly one coordinate differs. The start point
            // clicked again ends the input.
            if (x1 == x2 && y1 == y2) return;
            if (x1 != x2 && y1 != y2) {
                core::ShowCannotPlaceHere("軸折れは縦か横の通りに入力してください。");
                return;
            }
            auto& bend = core::plan().GridBends[core::plan().GridBendCount];
            bend.StartX = x1;
            bend.StartY = y1;
            bend.EndX = x2;
            bend.EndY = y2;
            // The offset dialog records the bend when an offset other than 0 is typed.
            if (auto& show = planGridHooks().showBendForm) {
                BendForm form;
                form.Load();
                show(form);
            }
            return;
        }
        default:
            return;
    }
}

namespace {
// The first stored segment of the level that lies on the same grid line as the new one
// (normalised) and overlaps it by more than a point, -1 none. Segments that only touch end to
// end may stand together.
template <class Record>
int16_t PlanSegmentOverlaps(const core::List<Record>& table, int16_t count, int16_t level,
                            int16_t minX, int16_t minY, int16_t maxX, int16_t maxY) {
    for (int16_t k = 0; k < count; ++k) {
        const Record& r = table[k];
        if (r.Level != level) continue;
        if (minX == maxX && r.X1 == minX && r.X2 == minX && r.Y1 < maxY && r.Y2 > minY) return k;
        if (minY == maxY && r.Y1 == minY && r.Y2 == minY && r.X1 < maxX && r.X2 > minX) return k;
    }
    return -1;
}

// The refusal of a segment that overlaps stored segment `r` of the kind.
template <class Record>
void RefuseOverlappingSegment(const Record& r, const char* kind) {
    core::ShowCannotPlaceHere(core::PlacedMemberName(r.Level, r.X1, r.Y1, r.X2, r.Y2, kind) +
                              "と重なります。");
}
}  // namespace

void PlanEditor::AddWTextChange(int i, const std::string& text) {
    if (i == 0 || i == 1) lineLoadTexts_[Idx(i)] = text;
}

void PlanEditor::AddLineLoad(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto& plan = core::plan();
    // A load that is no number places nothing.
    const std::optional<double> load = core::TypedNumber(lineLoadTexts_[0]);
    if (!load) {
        core::ShowInvalidValue();
        return;
    }
    const int16_t level = ui::planWindow().CurrentLevel;
    const int16_t minX = std::min(x1, x2), maxX = std::max(x1, x2), minY = std::min(y1, y2),
                  maxY = std::max(y1, y2);
    // The undo record goes even when the segment is refused.
    ClearUndobuff();
    const int16_t overlapped =
        PlanSegmentOverlaps(plan.LineLoadTable, plan.LineLoadCount, level, minX, minY, maxX, maxY);
    if (overlapped >= 0) {
        RefuseOverlappingSegment(plan.LineLoadTable[overlapped], "線荷重");
        return;
    }
    const int16_t n = plan.LineLoadCount;
    calc::GrowTableA(n);
    core::LineLoadRecord r;
    r.Level = level;
    r.X1 = minX, r.X2 = maxX, r.Y1 = minY, r.Y2 = maxY;
    r.Load = static_cast<float>(*load);
    r.Name = core::StripLineBreaks(core::Trim(lineLoadTexts_[1]));
    plan.LineLoadTable[n] = std::move(r);
    ui::DrawLineLoads(3, n, n, 1);
    ++plan.LineLoadCount;
    core::InvalidateResults(0);
}

void PlanEditor::AddFloorOutlineSegment(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto& plan = core::plan();
    const int16_t level = ui::planWindow().CurrentLevel;
    const int16_t minX = std::min(x1, x2), maxX = std::max(x1, x2), minY = std::min(y1, y2),
                  maxY = std::max(y1, y2);
    // The undo record goes even when the segment is refused.
    ClearUndobuff();
    const int16_t overlapped = PlanSegmentOverlaps(plan.FloorSegmentTable, plan.FloorSegmentCount,
                                                   level, minX, minY, maxX, maxY);
    if (overlapped >= 0) {
        RefuseOverlappingSegment(plan.FloorSegmentTable[overlapped], "床面外周");
        return;
    }
    const int16_t n = plan.FloorSegmentCount;
    calc::GrowTableB(n);
    plan.FloorSegmentTable[n] = core::FloorSegmentRecord{level, minX, maxX, minY, maxY};
    ui::DrawFloorOutline(n, n, 1);
    ++plan.FloorSegmentCount;
    core::InvalidateResults(0);
}

void PlanEditor::DeleteMemberAt(int16_t gx, int16_t gy) {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    constexpr int16_t kYes = -1;
    // Single members only while nothing is selected; joist cells whatever is selected.
    if (w.InputMode == input_mode::kFloors) {
        int16_t i = -1, j = -1;
        if (PickJoistPanelAt(w.MouseUpX, w.MouseUpY, i, j)) {
            DelNetaDir(level, i, j, static_cast<int16_t>(i + 1), static_cast<int16_t>(j + 1));
            if (loaded_ && picturesShown_ && w.RefreshPicture) w.RefreshPicture();
        }
        return;
    }
    if (w.SelectionCount > 0) return;
    switch (w.InputMode) {
        case input_mode::kColumns: {
            const int16_t k = calc::FindColumnAtNode(level, gx, gy);
            if (k >= 0) core::DeleteColumn(level, k, kYes, kYes);
            return;
        }
        case input_mode::kBearingWalls: {
            const int16_t k = PickBearingWallAt(0, w.MouseUpX, w.MouseUpY);
            if (k < 0) return;
            const auto& r = plan.BearingWallTable[level][k];
            core::DeleteBearingWallsAtSegment(level, r.X1, r.Y1, r.X2, r.Y2, kYes, kYes);
            return;
        }
        case input_mode::kBeams: {
            const int16_t k = PickBeamAt(w.MouseUpX, w.MouseUpY);
            if (k < 0) return;
            const auto& r = plan.BeamTable[level][k];
            core::DeleteBeamsAtSegment(level, r.StartX, r.StartY, r.EndX, r.EndY, kYes, kYes);
            return;
        }
        case input_mode::kWalls: {
            const int16_t k = PickWallAt(w.MouseUpX, w.MouseUpY);
            if (k < 0) return;
            const auto& r = plan.WallTable[level][k];
            core::DeleteWallsAtSegment(level, r.X1, r.Y1, r.X2, r.Y2, kYes, kYes);
            return;
        }
        case input_mode::kLineLoads: {
            const int16_t k = PickLineLoadAt(w.MouseUpX, w.MouseUpY);
            if (k >= 0) DeleteLineLoad(k, kYes);
            return;
        }
        case input_mode::kFloorOutline: {
            const int16_t k = PickFloorSegmentAt(w.MouseUpX, w.MouseUpY);
            if (k >= 0) DeleteFloorSegment(k, kYes);
            return;
        }
        default:
            return;
    }
}

void PlanEditor::PlanDoubleClick() {
    auto& w = ui::planWindow();
    auto& plan = core::plan();
    if (plan.GridMode == 3 || w.InputMode != input_mode::kBearingWalls) return;
    const int16_t k = PickBearingWallAt(1, w.LastMouseX, w.LastMouseY);
    if (k < 0) return;
    const int16_t storey = w.CurrentLevel;
    core::BearingWallRecord& wall = plan.BearingWallTable[storey][k];
    core::BearingWallRecord turned = wall;
    if (TurnBrace(turned)) {
        ui::DrawTKabeAll(3, k, k, 2);
        wall = turned;
        ui::DrawTKabeAll(3, k, k, 1);
    }
    if (w.RefreshPicture) w.RefreshPicture();
    ui::TrackHover(w.LastMouseX, w.LastMouseY, 1);
    core::InvalidateResults(0);
    NotifyChanged();
}

void PlanEditor::PlanMouseLeave() {
    ui::planWindow().PlanTrackingOff = -1;
    ui::DrawHLC(1);
    ResetPlanHoverState();
    NotifyChanged();
}

void PlanEditor::XRulerMouseLeave() {
    ui::planWindow().XRulerTrackingOff = -1;
    ResetPlanHoverState();
}

void PlanEditor::YRulerMouseLeave() {
    ui::planWindow().YRulerTrackingOff = -1;
    ResetPlanHoverState();
}

// ---------------------------------------------------------------- modes and levels

void PlanEditor::CancelPendingInput() {
    auto& w = ui::planWindow();
    if (w.InputPending == 0) return;
    // The sides of a polygon entered so far, then the guide line, are drawn once more in XOR:
    // that takes them off the plan. The vertices stay for the caller that closes the polygon.
    if (w.InputMode == input_mode::kFloors && w.PolygonFloorInput == 1) {
        const int16_t guideShown = w.RubberLineShown;  // the sides say nothing of the guide
        for (int k = 0; k + 1 < w.PolyVertexCount; ++k)
            DrawRubberLine(w.PolyVertexX[Idx(k)], w.PolyVertexY[Idx(k)], w.PolyVertexX[Idx(k + 1)],
                           w.PolyVertexY[Idx(k + 1)], 1);
        w.RubberLineShown = guideShown;
    }
    DrawRubberLine(w.InputStartX, w.InputStartY, w.InputEndX, w.InputEndY, 2);
    w.InputPending = 0;
    if (w.RefreshPicture) w.RefreshPicture();
}

bool PlanEditor::ClearSelAll() {
    return ClearSelectionAndBox();
}

void PlanEditor::ModeSelectClick(int16_t k) {
    auto& w = ui::planWindow();
    const bool redrawAfter = ClearSelAll();
    CancelPendingInput();
    ClearUndobuff();
    panels_.fill(false);
    if (k < 0 || k > 6) {
        core::ShowFatalError(kBadModeError);
    } else {
        modeSelected_ = k;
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

void PlanEditor::UpdatePlanPointer() {
    const auto& w = ui::planWindow();
    const int16_t kind = w.InputMode == input_mode::kGridBend ? 3 : w.CrosshairMode != 0 ? 2 : 1;
    if (kind == pointerKind_) return;
    pointerKind_ = kind;
    if (PointerChanged) PointerChanged(kind);
}

void PlanEditor::HariZaisyuVisibleSet() {
    auto& p = panels_;
    p[Idx(static_cast<int>(PlanPanel::Zaisyu2))] = p[Idx(static_cast<int>(PlanPanel::HariSize))] =
        false;
    if (modeSelected_ == 2 && ui::planWindow().CurrentLevel >= 0 && beamKindSelected_ != 5 &&
        beamKindSelected_ != 6)
        p[Idx(static_cast<int>(PlanPanel::Zaisyu2))] =
            p[Idx(static_cast<int>(PlanPanel::HariSize))] = true;
}

int16_t PlanEditor::SelectedBeamKind() const {
    // Tested in the order 一般, 小梁, 丸太, はね出し梁, 片持ち梁, 小屋梁(ﾀﾞﾐｰ), 土台: one option is
    // selected, so the order only matters for a disabled one.
    if (beamKindSelected_ >= 0 && beamKindSelected_ < 7 &&
        beamKinds_[Idx(beamKindSelected_)].Enabled)
        return kBeamKindCodes[Idx(beamKindSelected_)];
    return -1;
}

void PlanEditor::SwitchLevel(int16_t level) {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const int16_t lowest = plan.LowestStorey;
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
    for (int i = 1; i <= 4; ++i) floorKinds_[Idx(i)].Enabled = kinds[Idx(i)];
    for (int i = 3; i <= 5; ++i) joistDirs_[Idx(i)].Enabled = level >= 5;
    w.CurrentLevel = level;
}

void PlanEditor::StageSelectClick(int16_t level) {
    CancelPendingInput();
    ClearUndobuff();
    SwitchLevel(level);
    levels_.Selected = level;
    {
        PlanRedrawHold hold;
        ModeSelectClick(modeSelected_);
    }
    Redraw();
    NotifyChanged();
}

void PlanEditor::IsDrawCheckClick(int index, bool value) {
    auto& w = ui::planWindow();
    if (index < 0 || index >= static_cast<int>(w.IsDrawCheck.size())) return;
    w.IsDrawCheck[Idx(index)].Value = value;
    ClearSelAll();
    SetInputMode(false);
    CancelPendingInput();
    Redraw();
    NotifyChanged();
}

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

// ---------------------------------------------------------------- option handlers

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

// ---------------------------------------------------------------- drawing and hooks

void PlanEditor::Redraw() {
    if (!loaded_ || !picturesShown_) return;
    ui::redraw();
}

void PlanEditor::RedrawAll() {
    if (!loaded_ || !picturesShown_) return;
    if (ui::planWindow().RedrawHoldCount != 0) return;
    const int16_t last = static_cast<int16_t>(core::plan().MaxGrid - 1);
    ui::DrawGridPoints(0);
    ui::DrawRulerGridNames(0, 1, last, ui::ruler_colour::kByUse);
    ui::DrawRulerGridNames(1, 1, last, ui::ruler_colour::kByUse);
    ui::redraw();
}

void PlanEditor::NotifyChanged() {
    if (loaded_ && Changed) Changed();
}

void PlanEditor::InstallHooks() {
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

void PlanEditor::RestoreHooks() {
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

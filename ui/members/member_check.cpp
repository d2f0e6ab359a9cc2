// The member-check window's life and events: construction, the level options, load and
// resize, the choice of level, mode and force box, and the keyboard, wheel and mouse events
// that the zoom and the band selection share. The canvas mapping, the selection and
// registration, and the drawing each have their own file (member_check_mapping.cpp,
// member_check_selection.cpp, member_check_drawing.cpp).
#include "ui/members/member_check.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/levels.h"
#include "core/plan.h"

namespace ui::members {

// Without a tip surface and thresholds, ShowTip has nowhere to draw its text, and both thresholds
// stay 0, so the slightest move of a one-button press turns it into a band selection.
MemberCheckView::MemberCheckView(platform::PrinterSurface& canvas)
    : canvas_(canvas), zoom_(kPitchSlot, true) {}

MemberCheckView::MemberCheckView(platform::PrinterSurface& canvas, platform::PrinterSurface& tip,
                                 int32_t dragThresholdX, int32_t dragThresholdY)
    : canvas_(canvas),
      zoom_(kPitchSlot, true),
      tip_(&tip),
      thresholdX_(dragThresholdX),
      thresholdY_(dragThresholdY) {}

std::array<LevelOption, 11> MemberCheckView::LevelOptions(int16_t& chosen) {
    const auto& plan = core::plan();
    std::array<LevelOption, 11> o{};
    o[8].Visible = false;
    o[9].Visible = false;
    const int16_t storeys = plan.StoreyCount;
    // Names go to options 0 to 4 at most, so options 5 and up get no plan name. With two storeys,
    // options 0, 1 and 2 are named here and the switch below then replaces the captions of 1 and
    // 2.
    for (int k = 0; k <= std::min<int>(storeys, 4); ++k)
        o[static_cast<std::size_t>(k)].Caption = plan.LevelNames[k];
    auto enable = [&](std::initializer_list<int> list) {
        for (int k : list) o[static_cast<std::size_t>(k)].Enabled = true;
    };
    switch (storeys) {
        case 1:
            o[1].Caption = "１階(屋根)";
            enable({1, 5});
            break;
        case 2:
            o[1].Caption = "１階(２階床)";
            o[2].Caption = "２階(屋根)";
            enable({1, 2, 5, 6});
            break;
        case 3:
            o[1].Caption = "１階(２階床)";
            o[2].Caption = "２階(３階床)";
            o[3].Caption = "３階(屋根)";
            enable({1, 2, 3, 5, 6, 7});
            break;
        case 4:
            enable({1, 2, 3, 4, 6, 7});
            break;
        default:
            break;
    }
    if (plan.PenthouseOn != 0 && plan.TopStorey >= 0 && plan.TopStorey <= 10) {
        o[static_cast<std::size_t>(plan.TopStorey)].Caption = "ＰＨ階";
        o[static_cast<std::size_t>(plan.TopStorey)].Enabled = true;
    }
    // These rules run last and override the switch. With a lowest storey of 2, option 5 is turned
    // off again although the switch enabled it, and level 2 is chosen. With four storeys and a
    // lowest storey of 1, option 5 comes on here although its case leaves it out.
    const bool ground = plan.LowestStorey == 1;
    chosen = ground ? 1 : 2;
    o[0].Enabled = ground;
    o[5].Enabled = ground;
    o[1].Enabled = true;
    return o;
}

void MemberCheckView::Load(int32_t canvasWidth, int32_t canvasHeight) {
    zoom_.TakePitch();
    int16_t chosen = 1;
    levels_ = LevelOptions(chosen);
    mode_ = CheckMode::kColumns;
    // The level and mode must be in place before SetCanvasSize at the end, because that call
    // redraws the plan with them.
    shownLevel_ = chosen;
    width_ = canvasWidth;
    height_ = canvasHeight;
    ResetSelection();
    frameShown_ = false;
    core::app().DivisionWindowOpen = -1;
    // From here on OdgSet answers pitch changes; until then it returns at once.
    loaded_ = true;
    SetCanvasSize(canvasWidth, canvasHeight);
}

void MemberCheckView::LoadWindow(int32_t clientWidth, int32_t clientHeight, int32_t bar,
                                 int32_t yRulerWidth) {
    layout_.bar = bar;
    layout_.yRulerWidth = std::max(yRulerWidth, WindowLayout::kXRulerHeight);
    layout_.canvasLeft = WindowLayout::kPanelWidth + layout_.yRulerWidth;
    // The floor of 1 twip gives a tiny client area a canvas that Redraw still accepts. For a
    // client width of 10000, a ruler of 500 and a bar of 255, the canvas starts at 2850 and is
    // 6895 wide.
    const int32_t a = std::max<int32_t>(clientWidth - layout_.canvasLeft - bar, 1);
    const int32_t b =
        std::max<int32_t>(clientHeight - WindowLayout::kTop - WindowLayout::kXRulerHeight - bar, 1);
    layout_.canvasWidth = a;
    layout_.canvasHeight = b;
    Load(a, b);
}

void MemberCheckView::Resize(int32_t clientWidth, int32_t clientHeight) {
    // The left edge and bar thickness are those LoadWindow stored, so it has to run first. Both
    // sizes are tested before either is stored, which keeps the layout and the canvas in step when
    // the window is too small.
    const int32_t a = clientWidth - layout_.canvasLeft - layout_.bar;
    const int32_t b = clientHeight - WindowLayout::kTop - WindowLayout::kXRulerHeight - layout_.bar;
    if (a <= 0 || b <= 0) return;
    layout_.canvasWidth = a;
    layout_.canvasHeight = b;
    SetCanvasSize(a, b);
}

// ------------------------------------------------------------------------- level and mode

void MemberCheckView::SetShownLevel(int16_t level) {
    // The flags are indexed by the entries of one level; carried over, they would mark unrelated
    // columns or beams on the next one.
    ClearSelection();
    shownLevel_ = level;
    Redraw();
}

void MemberCheckView::SetMode(CheckMode mode) {
    mode_ = mode;
    // The same flags count columns in one mode and design beams in the other, so a selection has
    // no meaning across a mode change.
    ClearSelection();
    Redraw();
}

void MemberCheckView::SetForceBox(int16_t box) {
    // Values outside 0 to 9 become -1, on which DrawForceTexts prints nothing.
    forceBox_ = box >= 0 && box <= 9 ? box : static_cast<int16_t>(-1);
    Redraw();
}

std::array<std::string, 10> MemberCheckView::ForceCaptions(bool heavySnow,
                                                           std::array<bool, 10>& enabled) {
    std::array<std::string, 10> c = {
        "長期鉛直",       "短期鉛直",     "無積雪時鉛直", "積雪時鉛直", "たわみ用鉛直",
        "引き抜き用鉛直", "風圧時水平力", "地震時水平力", "許容耐力時", "短期"};
    enabled.fill(true);
    // In heavy snow the caption of box 0 moves to box 2 and box 0 gets another one. The index
    // stays the key to the force value, so captions may change but their order may not.
    if (heavySnow) {
        c[0] = "中長期鉛直";
        c[2] = "長期鉛直";
    } else {
        for (int i : {1, 2, 5}) {
            c[static_cast<std::size_t>(i)].clear();
            enabled[static_cast<std::size_t>(i)] = false;
        }
    }
    return c;
}

// ------------------------------------------------------------------------- window events

void MemberCheckView::Notify() {
    if (Changed) Changed();
}

void MemberCheckView::Activate() {
    core::SetActiveView(core::views::kMemberCheck);
}

void MemberCheckView::Deactivate() {
    core::SetActiveView(-core::views::kMemberCheck);
}

void MemberCheckView::Unload() {
    core::SetActiveView(-core::views::kMemberCheck);
    core::app().DivisionWindowOpen = 0;
    loaded_ = false;
}

float MemberCheckView::FullViewPitch() const {
    const auto& plan = core::plan();
    const float w = ZoomView::FullViewPitch(width_, core::GridPosition(0, plan.UsedGridExtent[0]));
    const float h = ZoomView::FullViewPitch(height_, core::GridPosition(1, plan.UsedGridExtent[1]));
    // The smaller pitch wins, so that the axis with less room decides and the used plan fits on
    // both.
    return std::min(w, h);
}

void MemberCheckView::OdgSet() {
    if (!loaded_) return;
    // The view's y axis counts from the canvas's bottom edge: the anchor of a wheel or drag
    // zoom, taken in canvas twips, is turned over before the pitch changes.
    if (zoom_.Phase() != ZoomPhase::kNone) {
        auto& y = zoom_.Y();
        // On a canvas 6000 high, an anchor 1500 below the top edge becomes 4500 above the bottom
        // edge.
        y.Anchor = height_ - y.Anchor;
        y.Centre = height_ - y.Centre;
    }
    if (zoom_.ApplyPitch([this] { SetCanvasSize(width_, height_); }, width_, height_)) Redraw();
}

void MemberCheckView::KeyDown(int16_t key) {
    // Escape belongs to the selection and is not passed on to the zoom.
    if (key == kEscape) {
        SelCansel();
        return;
    }
    zoom_.KeyDown(key, width_, height_, FullViewPitch());
}

void MemberCheckView::Wheel(int32_t delta, bool inside, int32_t x, int32_t y) {
    // A band in progress is held in canvas twips; a pitch change would move the plan beneath it.
    if (!inside || zoom_.Dragging() || selDrag_) return;
    // The point under the pointer is kept only while the pointer stands over the canvas or
    // its rulers; elsewhere (the left panel) the zoom keeps the scroll values.
    const bool kept = x >= -layout_.yRulerWidth && x <= width_ && y >= 0 &&
                      y <= height_ + WindowLayout::kXRulerHeight;
    if (!kept) {
        // A point this far outside stands for "no point to keep": a canvas of 6000 by 4000 gives
        // (-12001, -8001).
        x = -2 * width_ - 1;
        y = -2 * height_ - 1;
    }
    zoom_.Wheel(delta, true, x, y);
}

void MemberCheckView::ShowTip() {
    const ZoomTip& t = zoom_.Tip();
    if (t.Visible && tip_ != nullptr) DrawTipText(*tip_, t.Text, t.Framed);
    // Called for a hidden tip as well, so that the window can take it off the screen.
    if (TipChanged) TipChanged();
}

// Drawing the same rectangle a second time removes it. The mouse handlers rely on this, so a band
// on screen must be erased with exactly the corners it was drawn with.
void MemberCheckView::DrawBands(const std::vector<ZoomRect>& bands) {
    if (bands.empty()) return;
    DrawRubberBands(canvas_, bands);
    Notify();
}

void MemberCheckView::ButtonPress() {
    zoom_.ButtonPress();
}

void MemberCheckView::ButtonRelease(int16_t button, int16_t shift) {
    reg_.Level = shownLevel_;
    // MouseUp has no button or modifier parameters and reads these fields, so this call has to
    // come before it.
    releaseButton_ = button;
    releaseShift_ = shift;
    zoom_.ButtonRelease();
}

void MemberCheckView::MouseDown(int32_t x, int32_t y) {
    pressX_ = x;
    pressY_ = y;
    if (zoom_.ChordState() == 2 && selDrag_) {
        // the second button ends the band selection without selecting
        DrawBands({{selStartX_, selStartY_, selEndX_, selEndY_}});
        selDrag_ = false;
    }
    if (zoom_.MouseDown(0, x, y)) ShowTip();
}

void MemberCheckView::MouseMove(int32_t x, int32_t y) {
    if (zoom_.Dragging()) {
        DrawBands(zoom_.MouseMove(x, y));
        ShowTip();
        return;
    }
    if (zoom_.ChordState() != 1) return;
    if (!selDrag_) {
        // The press stays a click while both distances are within their thresholds: with 60 twips,
        // a move of 60 is still a click and 61 starts the band.
        if (std::abs(y - pressY_) <= thresholdY_ && std::abs(x - pressX_) <= thresholdX_) return;
        selDrag_ = true;
        // The band starts at the press point, not where the threshold was passed, so the first
        // stretch of the move is not lost.
        selStartX_ = selEndX_ = pressX_;
        selStartY_ = selEndY_ = pressY_;
    }
    if (x == selEndX_ && y == selEndY_) return;
    std::vector<ZoomRect> bands;
    // A band without extent was not drawn, so passing it here would leave a mark instead of
    // removing one.
    if (selEndX_ != selStartX_ || selEndY_ != selStartY_)
        bands.push_back({selStartX_, selStartY_, selEndX_, selEndY_});
    selEndX_ = x;
    selEndY_ = y;
    if (selEndX_ != selStartX_ || selEndY_ != selStartY_)
        bands.push_back({selStartX_, selStartY_, selEndX_, selEndY_});
    DrawBands(bands);
}

ReleaseAction MemberCheckView::MouseUp() {
    // The release is handled once, when the last button goes up; the previous chord state then
    // tells which buttons took part.
    if (zoom_.ChordState() != 0) return ReleaseAction::kNone;
    ReleaseAction action = ReleaseAction::kNone;
    if (zoom_.PreviousChordState() == 1) {
        if (selDrag_) {
            selDrag_ = false;
            if (selEndX_ != selStartX_ || selEndY_ != selStartY_)
                DrawBands({{selStartX_, selStartY_, selEndX_, selEndY_}});
            SurroundArea(selStartX_, selStartY_, selEndX_, selEndY_, releaseButton_, releaseShift_);
        } else if (Click(releaseButton_, releaseShift_, pressX_, pressY_)) {
            action = ReleaseAction::kMenu;
        }
    } else if (zoom_.PreviousChordState() == 3) {
        // Read before the zoom's own MouseUp, which may end the drag, so that the tip is still
        // refreshed afterwards.
        const bool wasDragging = zoom_.Dragging();
        std::vector<ZoomRect> erase;
        const ZoomView::Release r = zoom_.MouseUp(erase);
        DrawBands(erase);
        if (wasDragging) ShowTip();
        if (r == ZoomView::Release::kBothClick) zoom_.BothClick(width_, height_, FullViewPitch());
    }
    // TakeDoubleClick stands first so that it runs even when the click already asks for the menu;
    // the menu then takes precedence over the dialog.
    if (TakeDoubleClick(releaseButton_) && action == ReleaseAction::kNone)
        action = ReleaseAction::kEntryDialog;
    return action;
}

}  // namespace ui::members

// The framing plan's layout, scale and scrolling: the resize that places the pictures, the bars
// and the hover rows; the display options that take the scale of the grid mode and keep the
// zoom anchor; the plan's extent at that scale; the scroll bars and the wheel.
#include <cstdlib>
#include <limits>
#include <optional>

#include "core/levels.h"
#include "core/plan.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_scopes.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_hover.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

// The height is taken only together with a changed width: a width within 1 of the current one, say
// 256 against 255, returns before either bar or the layout is touched.
void PlanEditor::ScrollBarSizes(int32_t vScrollWidth, int32_t hScrollHeight) {
    if (std::abs(vScrollWidth - layout_.VScroll1.Width) <= 1) return;
    layout_.VScroll1.Width = vScrollWidth;
    layout_.HScroll1.Height = hScrollHeight;
    Resize(clientWidth_, clientHeight_);
}

// The client size is stored before the early return, so a call that comes too soon or under
// LayoutHold is not lost: the next Resize from OdgSet or ScrollBarSizes passes the stored size on.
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
    // In a client area too small for a picture, the canvas, rulers and bars keep their last size
    // and place; the scroll positions and the redraw below still run.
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
        // Reads EditPic0's new size, so it has to come after the assignments above and before the
        // scroll values are set again below.
        ApplyScrollRanges();
        // At least one row is kept so that entry 0 exists. Rows stack upwards from the bottom of
        // the info picture: height 300 and line height 100 give tops 200, 100, 0.
        w.HoverRowTop.assign(static_cast<std::size_t>(std::max<int16_t>(1, w.InfoRowCounts[1])), 0);
        w.HoverRowTop[0] = l.InfoPicture.Height - w.InfoLineHeight;
        for (std::size_t i = 1; i < w.HoverRowTop.size(); ++i)
            w.HoverRowTop[i] = w.HoverRowTop[i - 1] - w.InfoLineHeight;
    }
    {
        // Both scroll handlers redraw by themselves. The hold reduces those redraws to erasing the
        // crosshair, and its scope ends before the full Redraw below.
        PlanRedrawHold hold;
        VScrollChange(zoom_.Y().ScrollValue);
        HScrollChange(zoom_.X().ScrollValue);
    }
    picturesShown_ = true;
    NotifyChanged();
    Redraw();
}

// Scroll ranges are capped at 32767, the largest int16: a computed maximum of 40000 becomes 32767.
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

// With flag 0 only the scale and the plan's extent are taken; any other value also lays the window
// out, restores the zoom anchor and redraws. The scale must be set before ComputePlanExtent, and
// the extent before Resize, which derives the scroll ranges from it.
void PlanEditor::OdgSet(int16_t flag) {
    auto& w = ui::planWindow();
    const int16_t mode = core::plan().GridMode;
    std::optional<PlanRedrawHold> hold;
    // Optional rather than a plain local, so that it can be released before the end of the
    // function.
    if (flag != 0) hold.emplace();
    const bool anchored = zoom_.Phase() != ZoomPhase::kNone;
    w.ZoomAnchorMode = static_cast<int16_t>(zoom_.Phase());
    // The anchor is handled in two steps: call 0 runs while the old scale still holds, call 1
    // after Resize has set the new ranges.
    if (anchored) zoom_.KeepAnchor(0, layout_.EditPic0.Width, AnchorHeight());
    zoom_.SetSlot(mode == 1 ? 0 : 1);
    zoom_.SetPitchDivisor(mode == 1 ? 2 : 1);
    zoom_.TakePitch();
    w.PlanScale = zoom_.Scale();
    ComputePlanExtent();
    if (flag == 0) return;
    Resize(clientWidth_, clientHeight_);
    if (anchored && zoom_.KeepAnchor(1, layout_.EditPic0.Width, AnchorHeight())) TakeOffsets();
    // RedrawAll would only erase the crosshair if the hold were still up.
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
    // Points count from EditPic0's left edge, so minus the ruler's width is the ruler's own left
    // edge. The width must therefore be computed first.
    zoom_.X().AnchorLow = -l.Ypic0.Width;
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    for (;;) {
        if (plan.GridMode == 1) {
            // Grid mode 1 gives a square plan: MaxGrid 102 and scale 300 make 100 * 300 + 1000 =
            // 31000.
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
        // An extent equal to the largest int32 counts as too large: the scale drops to nine
        // tenths, 1000 to 900, and both extents are computed again.
        if (w.PlanWidth != kLargest && w.PlanHeight != kLargest) break;
        w.PlanScale = ui::Nearest(0.9 * w.PlanScale);
        // The pitch must follow the reduced scale; the factor 2 undoes the divisor OdgSet sets for
        // grid mode 1.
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
    // A running rubber band keeps its scale, since the wheel is ignored until it ends.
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

}  // namespace ui::planedit

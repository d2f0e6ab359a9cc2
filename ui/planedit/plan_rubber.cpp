// What follows the cursor on the framing plan while a button is held or an input is pending:
// the guide line of a two-point input, the selection rectangle and the box and tip of a
// two-button zoom or pan drag; all drawn in exclusive-or, so drawing a figure twice takes it
// off again. And the zoom that ends such a drag.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "calc/driver/storey_extents.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_underlay.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_surface.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

// Shown when the pending input state is 2, for which there is no guide line to move.
constexpr int16_t kBadPendingStateError = 1245;
// Twips taken once from the picture's width and once from its height when the whole plan is
// fitted.
constexpr int32_t kWholePlanMargin = 500;

// An exclusive-or pen in the rubber-line colour on the plan, twips.
class PlanXorPen {
  public:
    // The pen must stay alive while the figure is drawn, since its destructor ends exclusive-or
    // mode. Colour and units stay as set here. Copying is barred because the first copy destroyed
    // would switch the mode back too early.
    explicit PlanXorPen(platform::PrinterSurface& s) : s_(s) {
        ui::UseTwips(s_);
        s_.SetDrawMode(platform::kDrawXor);
        ui::SetForeColour(s_, plan_const::kRubberLineColour, 1);
    }
    ~PlanXorPen() { s_.SetDrawMode(platform::kDrawCopy); }
    PlanXorPen(const PlanXorPen&) = delete;
    PlanXorPen& operator=(const PlanXorPen&) = delete;

  private:
    platform::PrinterSurface& s_;
};

}  // namespace

// Moves whatever figure is active, then decides whether a new rectangle starts. The band follows
// LastMouseX/Y from the window, not x and y, so the caller must update those first; x and y serve
// only the guide line.
void PlanEditor::TrackEditGestures(int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    const auto& app = core::app();
    TrackRubberBand(200);
    ui::DrawHLC(0);
    // Exceeding the threshold in either direction is enough. The test for action 0 keeps a running
    // band from being reset to its start. Nothing is drawn yet: the first visible box comes with
    // the next move.
    if (w.InputPending == 0 && w.ButtonState == 1 && w.RubberBandAction == 0 &&
        (std::abs(w.LastMouseY - w.MouseDownY) > app.DragThresholdY ||
         std::abs(w.LastMouseX - w.MouseDownX) > app.DragThresholdX))
        TrackRubberBand(1);
    if (w.InputPending == 1) {
        const int16_t gx = ui::ScreenXToGridLine(x), gy = ui::ScreenYToGridLine(y);
        // The guide is redrawn only when the cursor reaches another grid line. The old line must
        // be erased before InputEndX/Y change, because erasing means drawing the same ends again.
        if (gx != w.InputEndX || gy != w.InputEndY) {
            DrawRubberLine(w.InputStartX, w.InputStartY, w.InputEndX, w.InputEndY, 2);
            w.InputEndX = gx;
            w.InputEndY = gy;
            DrawRubberLine(w.InputStartX, w.InputStartY, w.InputEndX, w.InputEndY, 1);
        }
    } else if (w.InputPending == 2) {
        core::ShowFatalError(kBadPendingStateError);
    }
    if (w.RefreshPicture) w.RefreshPicture();
}

// State machine of the drag, kept in RubberBandAction, where 0 means none. Actions 1 and 2 start a
// plain rectangle, 10 starts a zoom drag, 200 follows the mouse and 100 ends the drag; other
// values do nothing.
void PlanEditor::TrackRubberBand(int16_t action) {
    auto& w = ui::planWindow();
    // Both corners start on the same point. DrawRubberBox skips such a box, so the first erase of
    // a new band leaves no mark.
    const auto toMouseDown = [&w] {
        w.RubberBandX1 = w.RubberBandX2 = w.MouseDownX;
        w.RubberBandY1 = w.RubberBandY2 = w.MouseDownY;
    };
    switch (action) {
        case 1:
        case 2:
            w.RubberBandAction = action;
            toMouseDown();
            return;
        case 10:
            // A plain rectangle may already be showing when the drag turns into a zoom. It has to
            // come off before its corners are overwritten.
            if (w.RubberBandAction != 0)
                DrawRubberBox(w.RubberBandX1, w.RubberBandY1, w.RubberBandX2, w.RubberBandY2, 2);
            w.RubberBandAction = 10;
            toMouseDown();
            return;
        case 200:
            if (w.RubberBandAction == 0 ||
                (w.LastMouseX == w.RubberBandX2 && w.LastMouseY == w.RubberBandY2))
                return;
            if (w.RubberBandAction == 10) {
                // The drag's box shows only while it zooms in; the shared zoom view keeps its
                // steps, direction and tip.
                const std::vector<ZoomRect> bands = zoom_.MouseMove(w.LastMouseX, w.LastMouseY);
                // The zoom view has already taken the move, so its steps and direction stay
                // current even when there is no picture to draw on.
                if (w.EditPic0 != nullptr) {
                    ui::UseTwips(*w.EditPic0);
                    DrawRubberBands(*w.EditPic0, bands);
                }
                w.RubberBandX2 = w.LastMouseX;
                w.RubberBandY2 = w.LastMouseY;
                // DragZoom reads the steps and the direction from the window, so they are copied
                // after each move.
                w.ZoomDragSteps = zoom_.ZoomSteps();
                w.ZoomDragQuadrantPrev = zoom_.PreviousDragMode();
                w.ZoomDragQuadrantNow = zoom_.DragMode();
                ShowZoomDragTip();
                return;
            }
            DrawRubberBox(w.RubberBandX1, w.RubberBandY1, w.RubberBandX2, w.RubberBandY2, 2);
            w.RubberBandX2 = w.LastMouseX;
            w.RubberBandY2 = w.LastMouseY;
            DrawRubberBox(w.RubberBandX1, w.RubberBandY1, w.RubberBandX2, w.RubberBandY2, 1);
            return;
        case 100: {
            if (w.RubberBandAction == 0) return;
            if (w.RubberBandAction == 10) {
                std::vector<ZoomRect> erase;
                // EndDrag hands back the rectangles to draw once more to clear the picture. The
                // band corners and drag steps in the window are left alone, as DragZoom works from
                // them.
                zoom_.EndDrag(erase);
                if (w.EditPic0 != nullptr) {
                    ui::UseTwips(*w.EditPic0);
                    DrawRubberBands(*w.EditPic0, erase);
                }
                w.RubberBandAction = 0;
                ShowZoomDragTip();
                return;
            }
            // Only the figure and the action are cleared; the corners keep their values because
            // SurroundArea needs them just below.
            DrawRubberBox(w.RubberBandX1, w.RubberBandY1, w.RubberBandX2, w.RubberBandY2, 2);
            w.RubberBandAction = 0;
            bool stored = false;
            if (core::plan().GridMode < 3)
                stored =
                    SurroundArea(w.RubberBandX1, w.RubberBandY1, w.RubberBandX2, w.RubberBandY2);
            // "Delete everything in the rectangle" acts on the kept rectangle's grid range: it is
            // offered only after a plain rectangle that was actually stored, never on an older one.
            if (w.ShiftDown != 0 || w.AltDown != 0)
                w.AreaSelectionActive = 0;
            else if (stored)
                w.AreaSelectionActive = -1;
            return;
        }
        default:
            return;
    }
}

void PlanEditor::ShowZoomDragTip() {
    const ZoomTip& t = zoom_.Tip();
    // TipChanged is called even when no tip is visible, so its receiver also learns that the tip
    // has gone.
    if (t.Visible && tipPic_ != nullptr) DrawTipText(*tipPic_, t.Text, t.Framed);
    if (TipChanged) TipChanged();
}

void PlanEditor::DrawRubberBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t action) {
    (void)action;  // drawing and erasing are the same exclusive-or figure
    auto& w = ui::planWindow();
    // Only a box with no size in both directions is skipped; one that is flat in a single
    // direction is still drawn.
    if ((x1 == x2 && y1 == y2) || w.EditPic0 == nullptr) return;
    PlanXorPen pen(*w.EditPic0);
    w.EditPic0->Box(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                    static_cast<float>(y2), false, 0);
}

// Takes grid line numbers, not twips. Action 1 draws and any other value erases; the caller must
// erase with the same ends it drew with.
void PlanEditor::DrawRubberLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t action) {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    if (action == 1) {
        // The flag is set even if a later test skips the drawing. The matching erase then fails
        // the same test, so the two stay in step.
        w.RubberLineShown = -1;
    } else {
        // Erasing a line that is not shown would draw it instead.
        if (w.RubberLineShown == 0) return;
        w.RubberLineShown = 0;
    }
    if (w.InputPending == 1) {
        // Limits the moving end to the plan's lines: with 12 lines, 15 becomes 12. The inner
        // maximum keeps the upper bound from falling below 1, which std::clamp does not allow.
        x2 = std::clamp<int32_t>(x2, 1, std::max<int32_t>(1, plan.GridCount[0]));
        y2 = std::clamp<int32_t>(y2, 1, std::max<int32_t>(1, plan.GridCount[1]));
    }
    const auto inTable = [](const std::vector<int32_t>& t, int32_t k) {
        return k >= 0 && k < static_cast<int32_t>(t.size());
    };
    if (w.EditPic0 == nullptr || !inTable(w.GridScreenX, x1) || !inTable(w.GridScreenX, x2) ||
        !inTable(w.GridScreenY, y1) || !inTable(w.GridScreenY, y2))
        return;
    const auto sx = [&w](int32_t k) {
        return static_cast<float>(w.GridScreenX[static_cast<std::size_t>(k)]);
    };
    const auto sy = [&w](int32_t k) {
        return static_cast<float>(w.GridScreenY[static_cast<std::size_t>(k)]);
    };
    // Compares screen positions, so a guide without length is skipped before the pen changes the
    // drawing mode.
    if (sx(x1) == sx(x2) && sy(y1) == sy(y2)) return;
    PlanXorPen pen(*w.EditPic0);
    // Cell floors fill the rectangle the two points span: the guide shows it.
    if (w.InputMode == input_mode::kFloors && w.PolygonFloorInput == 0 && x1 != x2 && y1 != y2)
        w.EditPic0->Box(sx(x1), sy(y1), sx(x2), sy(y2), false, 0);
    else
        w.EditPic0->Line(sx(x1), sy(y1), sx(x2), sy(y2));
}

namespace {
// The last grid line per direction that a member reaches or that is in use, as the plan stands
// now: the extents a calculation leaves are those of the plan it calculated, and members placed
// since (or on a new project, any member) would fall outside them.
std::array<int16_t, 2> PlanExtentInUse() {
    // Both updates must run before UsedGridExtent is read. The result is a local copy, so raising
    // it below does not touch the plan.
    calc::UpdateStoreyExtents();
    calc::UpdateStoreyExtents2();
    const auto& plan = core::plan();
    std::array<int16_t, 2> used = plan.UsedGridExtent;
    const auto& inUse = plan.GridLineInUse;
    if (inUse.Empty()) return used;
    const auto lines = static_cast<int16_t>(std::min<std::size_t>(inUse.Extent(1), plan.MaxGrid));
    for (int d = 0; d < 2; ++d)
        for (int16_t k = static_cast<int16_t>(lines - 1); k > used[static_cast<std::size_t>(d)];
             --k)
            if (inUse(d, k) != 0) {
                used[static_cast<std::size_t>(d)] = k;
                break;
            }
    return used;
}
}  // namespace

// Works out an anchor point and a scale factor, then passes them to the zoom view with the
// picture's middle as centre. It relies on the corners, steps and direction that TrackRubberBand
// left in the window.
void PlanEditor::DragZoom(bool homeKey) {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const int32_t width = layout_.EditPic0.Width, height = layout_.EditPic0.Height;
    w.ZoomTargetX = ui::Nearest(width / 2.0);
    w.ZoomTargetY = ui::Nearest(height / 2.0);
    const int32_t x1 = w.RubberBandX1, y1 = w.RubberBandY1, x2 = w.RubberBandX2,
                  y2 = w.RubberBandY2;
    // The Home key is treated as a drag in direction 1, the whole-plan fit. These values overwrite
    // those of the last drag.
    if (homeKey) {
        w.ZoomDragSteps = 4;
        w.ZoomDragQuadrantNow = 1;
    }
    // Without any drag steps these defaults stand: the scale is unchanged and the anchor is the
    // point where the button went down.
    int32_t anchorX = x1, anchorY = y1;
    double factor = 1;
    if (homeKey || w.ZoomDragSteps != 0) {
        // A flat box would make the box-filling zoom below divide by zero. The Home key needs no
        // box and passes.
        if (!homeKey && (x1 == x2 || y1 == y2)) return;
        switch (w.ZoomDragQuadrantNow) {
            case 1:
            case 3: {
                // The used plan plus half a unit fills the picture less a margin.
                const std::array<int16_t, 2> used = PlanExtentInUse();
                float extentX, extentY;
                // In grid mode 1 the line number itself serves as the extent; otherwise it is the
                // position of the line after the last used one.
                if (plan.GridMode == 1) {
                    extentX = used[0];
                    extentY = used[1];
                } else {
                    extentX = core::GridPosition(0, static_cast<int16_t>(used[0] + 1));
                    extentY = core::GridPosition(1, static_cast<int16_t>(used[1] + 1));
                }
                float underX = 0, underY = 0;
                // A shown underlay can reach beyond the members, so the larger extent counts in
                // each direction.
                if (ShownUnderlayExtent(underX, underY)) {
                    extentX = std::max(extentX, underX);
                    extentY = std::max(extentY, underY);
                }
                const float sx =
                    core::SafeDivide(static_cast<float>(width - kWholePlanMargin), extentX + 0.5f);
                const float sy =
                    core::SafeDivide(static_cast<float>(height - kWholePlanMargin), extentY + 0.5f);
                // The smaller scale lets both directions fit, and dividing by the current scale
                // makes it relative. If the directions allow 250 and 400 and PlanScale is 125, the
                // factor is 2.
                factor = core::MinSingle(sx, sy) / static_cast<float>(w.PlanScale);
                // The anchor depends only on the picture size, not on the drag: a picture of 10000
                // by 8000 gives -20000 and 16000.
                anchorX = ui::Nearest(-2.0 * width);
                anchorY = ui::Nearest(2.0 * height);
                break;
            }
            case 2:
                // From four steps on, the box itself is enlarged about its middle. In a picture of
                // 10000 by 8000, a box of 2500 by 1000 allows 4 and 8; taking 4 keeps the whole
                // box visible.
                if (w.ZoomDragSteps >= 4) {
                    anchorX = ui::Nearest((static_cast<double>(x1) + x2) / 2);
                    anchorY = ui::Nearest((static_cast<double>(y1) + y2) / 2);
                    factor = core::MinSingle(
                        static_cast<float>(width) / static_cast<float>(std::abs(x1 - x2)),
                        static_cast<float>(height) / static_cast<float>(std::abs(y1 - y2)));
                } else {
                    // Shorter drags ignore the box size and enlarge about the first corner: 1.2,
                    // 2.4 or 3.6 times for one to three steps.
                    factor = w.ZoomDragSteps * 1.2;
                }
                break;
            case 4:
                // The inverse of the stepwise enlargement: two steps give 1 / 2.4, about 0.42.
                // Steps cannot be zero here, since the outer test lets only the Home key through
                // with zero, and that goes to direction 1.
                factor = 1.0 / w.ZoomDragSteps / 1.2;
                break;
            default:
                return;
        }
    }
    w.ZoomAnchorX = anchorX;
    w.ZoomAnchorY = anchorY;
    w.ZoomAnchorMode = 2;
    // Anchor and centre must be in place on both axes before Zoom is called. ZoomAnchorMode is 2
    // only for the duration of that call.
    zoom_.X().Anchor = anchorX;
    zoom_.Y().Anchor = anchorY;
    zoom_.X().Centre = w.ZoomTargetX;
    zoom_.Y().Centre = w.ZoomTargetY;
    zoom_.Zoom(static_cast<float>(factor), ZoomPhase::kDrag);
    w.ZoomAnchorMode = 0;
}

}  // namespace ui::planedit

/*
 * Repaints the plan picture and both rulers from the plan tables, lower layers first, and keeps an
 * exclusive-or crosshair on top of the result. A repaint takes the crosshair off, clears the
 * pictures, draws the layers that are switched on and ends with the column marks and the selection
 * box. The crosshair is removed by drawing it a second time at the place kept in the window's
 * Crosshair record, so that record must match what is on the picture. The drawing steps share one
 * picture and therefore set unit, draw mode and pen before they draw.
 */
#include "ui/planview/plan_redraw.h"

#include "calc/driver/storey_extents.h"
#include "core/plan.h"
#include "datafile/section_state.h"
#include "ui/planview/beam_drawing.h"
#include "ui/planview/grid_drawing.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_surface.h"
#include "ui/planview/plan_window.h"

namespace ui {

void redraw() {
    auto& w = planWindow();
    // The crosshair goes first, while the picture still holds the pixels it was combined with. If
    // the picture were cleared under it, the next erase would paint its lines instead of removing
    // them. This happens during a hold too, so the crosshair stays off until DrawHLC(0) is called
    // again.
    DrawHLC(1);
    if (w.RedrawHoldCount != 0) return;
    Grid2ScaleSet();
    if (w.EditPic0 != nullptr) {
        w.EditPic0->SetDrawMode(platform::kDrawCopy);
        SetForeColour(*w.EditPic0, w.EditPic0->CurrentPen().color, 1);
    }
    calc::UpdateStoreyExtents();
    calc::UpdateStoreyExtents2();
    if (w.xPic0 != nullptr) ClearPicture(*w.xPic0, plan_const::kRulerBackground);
    if (w.Ypic0 != nullptr) ClearPicture(*w.Ypic0, plan_const::kRulerBackground);
    if (w.EditPic0 != nullptr) ClearPicture(*w.EditPic0, plan_const::kPlanBackground);

    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    const bool storey = level >= 1 && level <= 4;
    const auto shown = [&](int l) { return w.IsDrawCheck[static_cast<size_t>(l)].Value; };
    // Walls are counted by storey from 0, beams and columns by level: on level 3 the walls use
    // BearingWallCount[2] and the beams BeamCount[3]. Outside levels 1 to 4 the 0 is only a
    // filler, since the wall calls below are guarded by `storey`.
    const int storeyIndex = storey ? level - 1 : 0;

    if (plan.GridMode == 2 && w.DrawUnderlay) w.DrawUnderlay();
    // The ranges passed here are first and last index, both included. An empty table gives 0 to
    // -1, for which a loop like the one in DrawFloorOutline makes no turn.
    DrawGridBends(0, static_cast<int16_t>(plan.GridBendCount - 1), 1);
    if (shown(layer::kFloorOutline)) DrawFloorOutline(0, plan.FloorSegmentCount - 1, 1);
    if (level <= 4 && shown(layer::kBeams)) DrawHorizontalBraces();
    // Floors, bearing walls and columns are drawn in two passes. Pass 1 of the floors lies beneath
    // the grid points and beams, pass 2 comes after them, so moving either call changes what
    // covers what.
    if (shown(layer::kFloors)) {
        DrawPnetaAll(1, 0, plan.FloorPanelCount - 1, 1);
        DrawJoistPanelsAll(1);
    }
    DrawGridPoints(0);
    DrawRulerGridNames(0, 1, static_cast<int16_t>(plan.MaxGrid - 1), ruler_colour::kByUse);
    DrawRulerGridNames(1, 1, static_cast<int16_t>(plan.MaxGrid - 1), ruler_colour::kByUse);
    if (storey && shown(layer::kWalls))
        DrawTKabeAll(1, 0, plan.BearingWallCount[storeyIndex] - 1, 1);
    if (shown(layer::kBeams) && level >= 0 && level <= 8)
        DrawHariAll(0, plan.BeamCount[level] - 1, 1);
    if (storey && shown(layer::kWalls)) DrawKabeAll(0, plan.WallCount[storeyIndex] - 1, 1);
    if (level >= 0 && shown(layer::kColumns)) DrawHashiraAll(1, 0, plan.ColumnCount[level] - 1, 1);
    if (shown(layer::kFloors)) {
        DrawPnetaAll(2, 0, plan.FloorPanelCount - 1, 1);
        DrawJoistPanelsAll(2);
    }
    if (storey && shown(layer::kWalls))
        DrawTKabeAll(2, 0, plan.BearingWallCount[storeyIndex] - 1, 1);
    if (level >= 0 && shown(layer::kColumns)) DrawHashiraAll(2, 0, plan.ColumnCount[level] - 1, 1);
    if (shown(layer::kLineLoads)) DrawLineLoads(3, 0, plan.LineLoadCount - 1, 1);
    // On the top storey level + 1 exceeds TopStorey and MarkThroughColumns returns without
    // drawing.
    if (shown(layer::kColumns)) MarkThroughColumns(static_cast<int16_t>(level + 1));
    DrawSelectionBox();
    // The clear wiped any rubber line with the rest, so the flag must say that none is on the
    // picture.
    w.RubberLineShown = 0;
}

namespace {

// The crosshair's two lines across the whole picture, and its box around an intersection.
void CrosshairLines(platform::PrinterSurface& s, int32_t x, int32_t y) {
    SetForeColour(s, plan_const::kCrosshairColour, 1);
    s.Line(static_cast<float>(x), 0, static_cast<float>(x), s.PageHeightTwips());
    s.Line(0, static_cast<float>(y), s.PageWidthTwips(), static_cast<float>(y));
}

// The box is 200 twips wide and high, centred on the grid node. A line number outside the tables
// falls back to coordinate 0, the same on drawing and on erasing, so the two still cancel out.
void CrosshairBox(platform::PrinterSurface& s, int32_t gx, int32_t gy) {
    const auto& w = planWindow();
    const auto at = [](const std::vector<int32_t>& t, int32_t k) {
        return k >= 0 && k < static_cast<int32_t>(t.size()) ? t[static_cast<size_t>(k)] : 0;
    };
    const float x = static_cast<float>(at(w.GridScreenX, gx));
    const float y = static_cast<float>(at(w.GridScreenY, gy));
    SetForeColour(s, plan_const::kCrosshairBoxColour, 1);
    s.Box(x - 100, y - 100, x + 100, y + 100, false, 0);
}

}  // namespace

void DrawHLC(int16_t eraseFlag) {
    auto& w = planWindow();
    if (w.CrosshairMode == 0 || w.EditPic0 == nullptr) return;
    auto& s = *w.EditPic0;
    auto& c = w.Crosshair;
    // The box around the node belongs only to column input with a crosshair mode above 2; other
    // cases have the two lines alone.
    const bool box = w.InputMode == input_mode::kColumns && w.CrosshairMode > 2;
    const int32_t gx = ScreenXToGridLine(w.LastMouseX);
    const int32_t gy = ScreenYToGridLine(w.LastMouseY);
    if (eraseFlag != 0) {
        // Exclusive-or cannot tell drawing from erasing: a second erase in a row would bring the
        // crosshair back, so it stops here when nothing is shown.
        if (!c.Shown) return;
        UseTwips(s);
        s.SetDrawMode(platform::kDrawXor);
        if (box) CrosshairBox(s, c.GridX, c.GridY);
        CrosshairLines(s, c.MouseX, c.MouseY);
        c.GridX = c.GridY = -1;
        c.Shown = false;
    } else {
        // While a mouse button is down the crosshair is neither drawn nor moved; one already shown
        // stays where it was.
        if (w.ButtonState != 0) return;
        UseTwips(s);
        s.SetDrawMode(platform::kDrawXor);
        if (c.Shown) {
            // The box is redrawn only on reaching another node. With old and new node equal, the
            // calls would cancel out anyway and only cost drawing.
            if (box && (gx != c.GridX || gy != c.GridY)) {
                CrosshairBox(s, c.GridX, c.GridY);
                CrosshairBox(s, gx, gy);
            }
            // All four lines are drawn even if one coordinate changed. When only Y moved, the
            // vertical line is drawn twice at the same X and so stays as it was, while the
            // horizontal one leaves the old Y and appears at the new one.
            if (w.LastMouseX != c.MouseX || w.LastMouseY != c.MouseY) {
                SetForeColour(s, plan_const::kCrosshairColour, 1);
                const float h = s.PageHeightTwips(), wd = s.PageWidthTwips();
                s.Line(static_cast<float>(c.MouseX), 0, static_cast<float>(c.MouseX), h);
                s.Line(static_cast<float>(w.LastMouseX), 0, static_cast<float>(w.LastMouseX), h);
                s.Line(0, static_cast<float>(c.MouseY), wd, static_cast<float>(c.MouseY));
                s.Line(0, static_cast<float>(w.LastMouseY), wd, static_cast<float>(w.LastMouseY));
            }
        } else {
            if (box) CrosshairBox(s, gx, gy);
            CrosshairLines(s, w.LastMouseX, w.LastMouseY);
            c.Shown = true;
        }
        // The next move or erase repeats exactly these positions, so they are stored after each
        // draw.
        c.MouseX = w.LastMouseX;
        c.MouseY = w.LastMouseY;
        c.GridX = gx;
        c.GridY = gy;
    }
    // Back to copy mode, or later drawing on this picture would be combined with what lies beneath
    // it.
    s.SetDrawMode(platform::kDrawCopy);
}

void DrawFloorOutline(int first, int last, int16_t mode) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr) return;
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    UseTwips(s);
    s.SetDrawMode(platform::kDrawCopy);
    const uint32_t colour =
        mode == 1 ? plan_const::kFloorOutlineColour : plan_const::kPlanBackground;
    const int32_t h = plan_const::kMemberHalfWidth;
    for (int i = first; i <= last; ++i) {
        const core::FloorSegmentRecord& g = plan.FloorSegmentTable[i];
        if (g.Level != w.CurrentLevel) continue;
        uint32_t c = colour;
        // In floor outline input a selected segment is drawn white. When erasing, mode is not 1
        // and the background colour is kept, selected or not.
        if (w.InputMode == input_mode::kFloorOutline && mode == 1)
            c = w.Selected(i) ? plan_const::kWhite : plan_const::kFloorOutlineColour;
        const float x1 = static_cast<float>(w.GridScreenX[static_cast<size_t>(g.X1)]);
        const float y1 = static_cast<float>(w.GridScreenY[static_cast<size_t>(g.Y1)]);
        const float x2 = static_cast<float>(w.GridScreenX[static_cast<size_t>(g.X2)]);
        const float y2 = static_cast<float>(w.GridScreenY[static_cast<size_t>(g.Y2)]);
        SetForeColour(s, c, 1);
        // A segment along Y is lengthened by h at both ends and one along X shortened by h, so
        // they meet at a corner without overlapping. With X1 at 1000 and X2 at 3000, the bar along
        // X runs from 1000 + h to 3000 - h.
        if (g.X1 == g.X2)
            s.Box(x1 - h, y1 - h, x2 + h, y2 + h, true, c);
        else
            s.Box(x1 + h, y1 - h, x2 - h, y2 + h, true, c);
    }
    SetForeColour(s, s.CurrentPen().color, 1);
}

void DrawHorizontalBraces() {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr) return;
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    // A grid in mode 3 gets no braces: the positions below come from one table per axis, while
    // that mode needs GridPointToScreen for each node, as in MarkThroughColumns.
    if (level < 0 || level > 4 || plan.GridMode == 3) return;
    const auto& sections = datafile::sections();
    const auto& table = sections.AngleBraceTable[static_cast<size_t>(level)];
    // The stored count is capped at the table's size, so a larger count cannot read past its end.
    const int count = std::min<int>(sections.AngleBraceCount[static_cast<size_t>(level)],
                                    static_cast<int>(table.size()));
    auto& s = *w.EditPic0;
    UseTwips(s);
    s.SetDrawMode(platform::kDrawCopy);
    SetForeColour(s, 0xFF0000, 1);
    for (int i = 0; i < count; ++i) {
        const datafile::AngleBrace& b = table[static_cast<size_t>(i)];
        if (b.X < 0 || b.X >= static_cast<int>(w.GridScreenX.size()) || b.Y < 0 ||
            b.Y >= static_cast<int>(w.GridScreenY.size()))
            continue;
        const float x = static_cast<float>(w.GridScreenX[static_cast<size_t>(b.X)]);
        const float y = static_cast<float>(w.GridScreenY[static_cast<size_t>(b.Y)]);
        // Y grows downwards on the picture, so y - 230 lies above the node. The kinds go round it
        // counter-clockwise: 1 upper right, 2 upper left, 3 lower left, 4 lower right. Other kinds
        // draw nothing.
        switch (b.Kind) {
            case 1:
                s.Line(x + 230, y, x, y - 230);
                break;
            case 2:
                s.Line(x - 230, y, x, y - 230);
                break;
            case 3:
                s.Line(x - 230, y, x, y + 230);
                break;
            case 4:
                s.Line(x + 230, y, x, y + 230);
                break;
            default:
                break;
        }
    }
}

void MarkThroughColumns(int16_t level) {
    auto& w = planWindow();
    const auto& plan = core::plan();
    if (w.EditPic0 == nullptr || level > plan.TopStorey || level < 0) return;
    auto& s = *w.EditPic0;
    UseTwips(s);
    s.SetDrawMode(platform::kDrawCopy);
    SetForeColour(s, 0x00FFFF, 1);
    // The arms reach a fifth beyond the member half width, so the cross shows past a symbol of
    // that half width.
    const int32_t e = Nearest(1.2 * plan_const::kMemberHalfWidth);
    for (int k = 0; k < plan.ColumnCount[level]; ++k) {
        const core::ColumnRecord& c = plan.ColumnTable[level][k];
        if (c.Deleted != 0 || c.Through == 0) continue;
        PlanPoint p;
        if (plan.GridMode == 3)
            p = GridPointToScreen(c.X, c.Y);
        else
            p = {w.GridScreenX[static_cast<size_t>(c.X)], w.GridScreenY[static_cast<size_t>(c.Y)]};
        const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        s.Line(x - e, y - e, x + e, y + e);
        s.Line(x + e, y - e, x - e, y + e);
    }
}

void DrawSelectionBox() {
    auto& w = planWindow();
    if (w.SelectionBoxShown == 0 || w.EditPic0 == nullptr) return;
    auto& s = *w.EditPic0;
    // The corners are kept in plan units and converted at each repaint, so the box follows scale
    // and offset. Y is subtracted because it grows upwards in the plan: with scale 2 and offset
    // 5000, a Y of 100 lands at 4800.
    const auto toX = [&](float v) {
        return static_cast<float>(Nearest(static_cast<double>(v) * w.PlanScale + w.PlanOffsetX));
    };
    const auto toY = [&](float v) {
        return static_cast<float>(Nearest(w.PlanOffsetY - static_cast<double>(v) * w.PlanScale));
    };
    UseTwips(s);
    s.SetDrawMode(platform::kDrawCopy);
    SetForeColour(s, plan_const::kRubberLineColour, 1, platform::PenStyle::Dash);
    s.Box(toX(w.SelectionBoxX1), toY(w.SelectionBoxY1), toX(w.SelectionBoxX2),
          toY(w.SelectionBoxY2), false, 0);
    // Puts a solid pen back, so that the dashes do not carry over to whatever is drawn next.
    SetForeColour(s, plan_const::kRubberLineColour, 1);
}

}  // namespace ui

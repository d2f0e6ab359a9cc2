/*
 * Draws the grid itself: dots at the intersections, line names on the rulers and the bent axes.
 * The routines read the window's pixel and twip tables of the grid lines, so these must match the
 * current scale before a call. Dots are gathered in the window's two shared batches and sent in
 * two colours, while names and bends go out one by one. A missing drawing surface makes a call do
 * nothing.
 */
#include "ui/planview/grid_drawing.h"

#include "calc/driver/storey_extents.h"
#include "core/levels.h"
#include "core/plan.h"
#include "core/text.h"
#include "edit/occupancy.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_surface.h"

namespace ui {

// The test for levels above 4 must come before the last one, which would also accept them. With
// LowestStorey 1, level 0 gives 1, level 3 gives 2 and level 6 gives 2.
int16_t GridDotReferenceLevel(int16_t level) {
    const int16_t lowest = core::plan().LowestStorey;
    if (level == lowest - 1) return lowest;
    if (level > 4) return static_cast<int16_t>(level - 4);
    if (level > lowest - 1) return static_cast<int16_t>(level - 1);
    return -1;
}

void DrawGridPoints(int16_t limitToUsed) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr) return;
    const auto& plan = core::plan();
    int16_t nx = static_cast<int16_t>(plan.MaxGrid - 1), ny = nx;
    if (limitToUsed != 0) {
        // The extents have to be refreshed before they are read, or the dots would follow an older
        // state of the plan.
        calc::UpdateStoreyExtents();
        nx = plan.UsedGridExtent[0];
        ny = plan.UsedGridExtent[1];
    }
    const int16_t reference = GridDotReferenceLevel(w.CurrentLevel);
    w.PolyPoints.Clear();
    w.PolyPoints2.Clear();
    for (int16_t i = 1; i <= nx; ++i)
        for (int16_t j = 1; j <= ny; ++j) {
            const int32_t px = w.GridPixelX[static_cast<size_t>(i)];
            const int32_t py = w.GridPixelY[static_cast<size_t>(j)];
            // The occupancy map has four steps per grid line, so intersection (3, 5) is looked up
            // at (12, 20). A reference of -1 must not reach the map.
            if (reference >= 0 &&
                (plan.OccupancyMap(reference, 4 * i, 4 * j) & core::occ::kColumn) != 0)
                w.PolyPoints2.Add({{px, py}, {px, py}});
            else
                w.PolyPoints.Add({{px, py}, {px + 1, py + 1}});
        }
    auto& s = *w.EditPic0;
    s.SetDrawMode(platform::kDrawCopy);
    SetForeColour(s, w.GridDotColour, 1);
    DrawBatch(s, w.PolyPoints);
    SetForeColour(s, w.GridDotMarkColour, 3);
    DrawBatch(s, w.PolyPoints2);
}

void DrawRulerGridNames(int16_t axis, int16_t first, int16_t last, int16_t colourMode) {
    auto& w = planWindow();
    platform::PrinterSurface* ruler = axis == 0 ? w.xPic0 : axis == 1 ? w.Ypic0 : nullptr;
    if (ruler == nullptr) return;
    auto& s = *ruler;
    const auto& plan = core::plan();
    UseTwips(s);
    for (int16_t n = first; n <= last; ++n) {
        std::string name = core::Trim(plan.GridLabels(axis, n));
        // An unnamed line gets a dot, so that its place on the ruler still shows its colour.
        if (name.empty()) name = "・";
        uint32_t colour;
        if (colourMode == ruler_colour::kHovered)
            colour = 0x00FF00;
        else if (colourMode == ruler_colour::kCyan)
            colour = 0xFFFF00;
        else
            colour = plan.GridLineInUse(axis, n) != 0 ? 0xFFFFFF : 0xFF00FF;
        SetForeColour(s, colour, 1);
        double x, y;
        if (axis == 0) {
            x = Nearest(w.GridScreenX[static_cast<size_t>(n)] - s.TextWidth(name) / 2.0);
            y = s.ScaleHeight() - 60 - s.TextHeight(name);
        } else {
            x = 60;
            y = Nearest(w.GridScreenY[static_cast<size_t>(n)] - s.TextHeight(name) / 2.0);
        }
        PrintAt(s, x, y, name);
    }
}

void DrawGridBends(int16_t first, int16_t last, int16_t mode) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr || first > last) return;
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    const uint32_t colour = mode == 1 ? plan_const::kGridBendColour : plan_const::kPlanBackground;
    UseTwips(s);
    s.SetDrawMode(platform::kDrawCopy);
    SetForeColour(s, colour, 5);
    const auto gx = [&](int16_t k) {
        return static_cast<float>(w.GridScreenX[static_cast<size_t>(k)]);
    };
    const auto gy = [&](int16_t k) {
        return static_cast<float>(w.GridScreenY[static_cast<size_t>(k)]);
    };
    const int16_t last_line = static_cast<int16_t>(plan.MaxGrid - 1);
    for (int16_t k = first; k <= last; ++k) {
        const core::GridBendRecord& b = plan.GridBends[k];
        // Offset counts hundred-thousandths of a model unit: 50000 moves the line by 0.5.
        const float d = static_cast<float>(b.Offset) / 100000.0f;
        const float x0 = gx(b.StartX), y0 = gy(b.StartY);
        if (b.StartX == b.EndX) {
            const float xb = static_cast<float>(ModelXToScreen(core::GridPosition(0, b.EndX) + d));
            s.Line(x0, y0, xb, gy(b.EndY));
            s.Box(x0 - 60, y0 - 60, x0 + 60, y0 + 60, true, colour);
            s.Line(xb, gy(b.EndY), xb, gy(b.StartY < b.EndY ? last_line : 1));
        } else {
            const float yb = static_cast<float>(ModelYToScreen(core::GridPosition(1, b.EndY) + d));
            s.Line(x0, y0, gx(b.EndX), yb);
            s.Box(x0 - 60, y0 - 60, x0 + 60, y0 + 60, true, colour);
            s.Line(gx(b.EndX), yb, gx(b.StartX < b.EndX ? last_line : 1), yb);
        }
    }
    SetForeColour(s, colour, 1);
}

}  // namespace ui

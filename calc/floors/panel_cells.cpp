/*
 * Turns a level's polygon floor panels into an answer per grid cell. The constructor copies the
 * accepted panels into panels_ once, while Covered and ForEachCoveredCell read the grid positions
 * and the joist grid from the plan at each call, so an object has to be rebuilt when the panels or
 * the grid lines change. Covered subtracts panel polygons from the cell rectangle and judges the
 * area left over. ForEachCoveredCell runs it over the cells without a floor code and hands the
 * covered ones to the caller.
 */
#include "calc/floors/panel_cells.h"

#include <algorithm>
#include <utility>

#include "core/plan.h"
#include "geometry/boolean.h"
#include "geometry/region.h"
#include "plan_geometry/plan_polygons.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

// Area (m2) of a cell that panels may leave uncovered and still cover it wholly: what the
// rounding of crossing points leaves (a few micrometres wide), never a drawn shape.
constexpr double kPanelCoverTolerance = 1e-4;

}  // namespace

PanelCellCover::PanelCellCover(int16_t level, const std::function<bool(int16_t code)>& take) {
    const auto& plan = core::plan();
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        const core::FloorPanelRecord& r = plan.FloorPanelTable[k];
        const auto code = static_cast<int16_t>(r.FloorKind + r.JoistDirection);
        if (r.Level != level || code == 0) continue;
        if (take && !take(code)) continue;
        // The polygon is taken on the scaled grid-line positions, the same coordinates Covered
        // builds its cell rectangles from; the record's own vertices, used further down, are grid
        // indices.
        geometry::Ring polygon = geometry::FloorPanelLinePolygon(k, 1);
        if (polygon.empty()) continue;
        const double area = geometry::Area(polygon);
        if (area == 0) continue;
        // A negative area means the outline runs clockwise; reversing the points gives every
        // stored polygon the same direction.
        if (area < 0) {
            std::vector<geometry::Point> ring = std::move(polygon.points);
            std::reverse(ring.begin(), ring.end());
            polygon = geometry::MakeRing(std::move(ring));
        }
        CoveringPanel p{std::move(polygon), code, r.ShearStrength};
        // The stored vertex count is limited to the array's size, so a bad record cannot make the
        // loop read past it.
        const int count = std::clamp<int>(r.VertexCount, 0, static_cast<int>(r.VertexX.size()));
        for (int v = 0; v < count; ++v) {
            const auto x = r.VertexX[static_cast<std::size_t>(v)];
            const auto y = r.VertexY[static_cast<std::size_t>(v)];
            p.x0 = v == 0 ? x : std::min(p.x0, x);
            p.x1 = v == 0 ? x : std::max(p.x1, x);
            p.y0 = v == 0 ? y : std::min(p.y0, y);
            p.y1 = v == 0 ? y : std::max(p.y1, y);
        }
        panels_.push_back(std::move(p));
    }
}

// n positions bound n - 1 cells, and indices start at 0: 10 positions give cells 0 to 8. Fewer
// than two positions give a negative result, so no cell passes the range test.
int PanelCellCover::LastCellX() const {
    return static_cast<int>(std::as_const(core::plan().GridPositionsScaled).Extent(1)) - 2;
}

int PanelCellCover::LastCellY() const {
    return LastCellX();
}

// A false result can still leave indices in touching, namely the panels that cover the cell in
// part.
bool PanelCellCover::Covered(int i, int j, std::vector<std::size_t>& touching) const {
    touching.clear();
    if (i < 0 || j < 0 || i > LastCellX() || j > LastCellY()) return false;
    const auto& positions = std::as_const(core::plan().GridPositionsScaled);
    const int32_t x0 = positions(0, i), y0 = positions(1, j);
    const int32_t x1 = positions(0, i + 1), y1 = positions(1, j + 1);
    if (x1 <= x0 || y1 <= y0) {
        // A cell between lines at one position has no area: its middle point decides.
        const geometry::Point middle{x0 + (x1 - x0) / 2, y0 + (y1 - y0) / 2};
        for (std::size_t k = 0; k < panels_.size(); ++k)
            if (geometry::PointIn(middle, panels_[k].polygon) == 1) touching.push_back(k);
        return !touching.empty();
    }
    const geometry::Ring cell = geometry::Rectangle(x0, y0, x1, y1);
    const double cellArea = geometry::Area(cell);
    bool covered = false;
    for (std::size_t k = 0; k < panels_.size(); ++k) {
        const geometry::Ring& p = panels_[k].polygon;
        // Boxes that only meet the cell's edge share no area with it, so the costlier polygon
        // operation is skipped.
        if (p.box.xMax <= x0 || p.box.xMin >= x1 || p.box.yMax <= y0 || p.box.yMin >= y1) continue;
        const double left =
            geometry::Area(geometry::Boolean(cell, p, geometry::kBooleanDifference));
        // Almost the whole cell is left, so the overlap is mere rounding and the panel does not
        // count as sharing the cell.
        if (left > cellArea - kPanelCoverTolerance) continue;
        touching.push_back(k);
        if (left <= kPanelCoverTolerance) covered = true;
    }
    if (!covered && touching.size() > 1) {
        // Panels meeting inside the cell: what the first leaves, less each further one.
        geometry::Region rest =
            geometry::Boolean(cell, panels_[touching[0]].polygon, geometry::kBooleanDifference);
        double left = geometry::Area(rest);
        for (std::size_t n = 1; n < touching.size() && !rest.empty(); ++n) {
            rest =
                geometry::Boolean(rest, panels_[touching[n]].polygon, geometry::kBooleanDifference);
            left = geometry::Area(rest);
        }
        covered = rest.empty() || left <= kPanelCoverTolerance;
    }
    return covered;
}

// Panels_ keeps no level, so the level passed here must be the one given to the constructor. The
// touching vector is reused for the next cell; a visitor that needs it later has to copy it.
void PanelCellCover::ForEachCoveredCell(
    int16_t level, int lastX, int lastY,
    const std::function<void(int i, int j, const std::vector<std::size_t>& touching)>& visit)
    const {
    if (panels_.empty()) return;
    const auto& cells = std::as_const(core::plan().JoistPanelGrid);
    lastX = std::min<int>({lastX, LastCellX(), static_cast<int>(cells.Extent(1)) - 1});
    lastY = std::min<int>({lastY, LastCellY(), static_cast<int>(cells.Extent(2)) - 1});
    geometry::InternalErrorCapture internalErrors;
    std::vector<std::size_t> touching;
    for (int i = 0; i <= lastX; ++i) {
        for (int j = 0; j <= lastY; ++j) {
            if (cells(level, i, j).FloorCode != 0) continue;
            const bool covered = Covered(i, j, touching);
            // Taking the errors after each cell ties them to that cell, so an error excludes one
            // cell and not the ones after it.
            const std::vector<int16_t> errors = internalErrors.Take();
            for (const int16_t code : errors) report::engine::ReportInternalError(code);
            if (covered && errors.empty()) visit(i, j, touching);
        }
    }
}

}  // namespace calc

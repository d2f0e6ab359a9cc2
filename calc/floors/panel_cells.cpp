#include "calc/floors/panel_cells.h"

#include <algorithm>
#include <utility>

#include "core/plan.h"
#include "geometry/boolean.h"
#include "plan_geometry/plan_polygons.h"
#include "geometry/point_tests.h"
#include "geometry/polygon_set.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

// Area (m2) of a cell that panels may leave uncovered and still cover it wholly: what the
// rounding of crossing points leaves (a few micrometres wide), never a drawn shape.
constexpr double kPanelCoverTolerance = 1e-4;

// The area (m2) of the cell outside the polygon (a polygon or, with `set`, a polygon set).
double CellAreaLeft(const geometry::PolygonHead& cell, const geometry::PolygonHead& polygon,
                    bool set, geometry::PolygonHead* rest = nullptr) {
    geometry::PolygonHead left;
    if (set)
        geometry::PolygonBoolean(cell, polygon, left, geometry::kBooleanDifference);
    else
        geometry::PolygonPairBoolean(cell, polygon, left, geometry::kBooleanDifference);
    const double area = left.First == -1 ? 0.0 : geometry::PolygonSetArea(left);
    if (rest != nullptr)
        *rest = left;
    else if (left.First != -1)
        geometry::FreePolygonSet(left);
    return area;
}

}  // namespace

PanelCellCover::PanelCellCover(int16_t level, const std::function<bool(int16_t code)>& take) {
    const auto& plan = core::plan();
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        const core::FloorPanelRecord& r = plan.FloorPanelTable[k];
        const auto code = static_cast<int16_t>(r.FloorKind + r.JoistDirection);
        if (r.Level != level || code == 0) continue;
        if (take && !take(code)) continue;
        geometry::PolygonHead polygon;
        geometry::FloorPanelLinePolygon(k, polygon, 1);
        if (polygon.First == -1) continue;
        const double area = geometry::PolygonArea(polygon);
        if (area < 0) {
            std::vector<geometry::Point> ring = geometry::RingVertices(polygon);
            std::reverse(ring.begin(), ring.end());
            geometry::FreePolygon(polygon);
            polygon = geometry::NewClosedPolygon(ring);
        }
        if (area == 0) {
            geometry::FreePolygon(polygon);
            continue;
        }
        CoveringPanel p{polygon, code, r.ShearStrength};
        const int count = std::clamp<int>(r.VertexCount, 0, static_cast<int>(r.VertexX.size()));
        for (int v = 0; v < count; ++v) {
            const auto x = r.VertexX[static_cast<std::size_t>(v)];
            const auto y = r.VertexY[static_cast<std::size_t>(v)];
            p.x0 = v == 0 ? x : std::min(p.x0, x);
            p.x1 = v == 0 ? x : std::max(p.x1, x);
            p.y0 = v == 0 ? y : std::min(p.y0, y);
            p.y1 = v == 0 ? y : std::max(p.y1, y);
        }
        panels_.push_back(p);
    }
}

PanelCellCover::~PanelCellCover() {
    for (CoveringPanel& p : panels_) geometry::FreePolygon(p.polygon);
}

int PanelCellCover::LastCellX() const {
    return static_cast<int>(std::as_const(core::plan().GridPositionsScaled).Extent(1)) - 2;
}

int PanelCellCover::LastCellY() const {
    return LastCellX();
}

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
            if (geometry::PointInPolygon(middle, panels_[k].polygon) == 1) touching.push_back(k);
        return !touching.empty();
    }
    geometry::PolygonHead cell = geometry::NewRectangle(x0, y0, x1, y1);
    const double cellArea = geometry::PolygonArea(cell);
    bool covered = false;
    for (std::size_t k = 0; k < panels_.size(); ++k) {
        const geometry::PolygonHead& p = panels_[k].polygon;
        if (p.XMax <= x0 || p.XMin >= x1 || p.YMax <= y0 || p.YMin >= y1) continue;
        const double left = CellAreaLeft(cell, p, false);
        if (left > cellArea - kPanelCoverTolerance) continue;
        touching.push_back(k);
        if (left <= kPanelCoverTolerance) covered = true;
    }
    if (!covered && touching.size() > 1) {
        // Panels meeting inside the cell: what the first leaves, less each further one.
        geometry::PolygonHead rest;
        double left = CellAreaLeft(cell, panels_[touching[0]].polygon, false, &rest);
        for (std::size_t n = 1; n < touching.size() && rest.First != -1; ++n) {
            geometry::PolygonHead next;
            left = CellAreaLeft(rest, panels_[touching[n]].polygon, true, &next);
            geometry::FreePolygonSet(rest);
            rest = next;
        }
        covered = rest.First == -1 || left <= kPanelCoverTolerance;
        if (rest.First != -1) geometry::FreePolygonSet(rest);
    }
    geometry::FreePolygon(cell);
    return covered;
}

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
            const std::vector<int16_t> errors = internalErrors.Take();
            for (const int16_t code : errors) report::engine::ReportInternalError(code);
            if (covered && errors.empty()) visit(i, j, touching);
        }
    }
}

}  // namespace calc

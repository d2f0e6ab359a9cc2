#include "calc/floors/diaphragm_grid.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "geometry/boolean.h"
#include "geometry/plan_polygons.h"
#include "geometry/point_tests.h"
#include "geometry/polygon.h"
#include "geometry/polygon_set.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace cb = core::cell_bit;

// Area (m2) of a cell that panels may leave uncovered and still cover it wholly: what the
// rounding of crossing points leaves (a few micrometres wide), never a drawn shape.
constexpr double kPanelCoverTolerance = 1e-4;

// The default strength of a floor whose plan-check word is `word`: outdoor special floors,
// roofs and ceilings take the roof default, all others the floor default.
float DefaultShearStrength(int32_t word) {
    const auto& g = core::general();
    const int32_t kind = core::MemberKindIs(core::kind_question::kSpecialFloorNumber, word);
    bool roofLike = false;
    if (kind >= 1) {
        roofLike = kind <= 14 && g.OtherFloorOutdoor[static_cast<std::size_t>(kind)] != 0;
    } else {
        roofLike = core::MemberKindIs(core::kind_question::kCeilingOrRoof, word) != 0;
    }
    return roofLike ? g.RoofShearStrength : g.FloorShearStrength;
}

// The plan-check word a floor code `code` would have in cell (i, j) of the level: its kind
// bits, an Auto kind settled as the plan check settles it for a cell (a roof and ceiling on
// the top storey's level and where the storey above does not cover the cell, else a floor).
int32_t CellWordOfCode(int16_t level, int16_t code, int i, int j) {
    const auto& plan = core::plan();
    int32_t word = code & (cb::kSubKind | cb::kSpecialFloorNumber | cb::kCeiling | cb::kRoof |
                           cb::kFloor | cb::kSpecialFloor);
    if ((code & core::floor_kind::kAuto) == 0) return word;
    bool roof = false;
    if (level >= plan.TopStorey) {
        roof = true;
    } else if (level != plan.LowestStorey - 1) {
        const int32_t above = std::as_const(plan.GridCellMap)(level + 1, 4 * i + 2, 4 * j + 2);
        roof = core::MemberClassIs(cb::kOutside, above) != 0;
    }
    return word | (roof ? cb::kCeiling | cb::kRoof : cb::kFloor);
}

struct LevelPanel {
    geometry::PolygonHead polygon;  // counter-clockwise, on the grid-line positions
    int16_t code = 0;
    float strength = 0;
};

// The level's panels with an outline, on the positions of their grid lines (as the cells'
// lengths are measured), each turned counter-clockwise.
std::vector<LevelPanel> LevelPanels(int16_t level) {
    const auto& plan = core::plan();
    std::vector<LevelPanel> panels;
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        const core::FloorPanelRecord& r = plan.FloorPanelTable[k];
        const auto code = static_cast<int16_t>(r.FloorKind + r.JoistDirection);
        if (r.Level != level || code == 0) continue;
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
        panels.push_back({polygon, code, r.ShearStrength});
    }
    return panels;
}

// The area (m2) of the cell outside the polygon (a polygon or, with `set`, a polygon set).
double AreaLeft(const geometry::PolygonHead& cell, const geometry::PolygonHead& polygon, bool set,
                geometry::PolygonHead* rest = nullptr) {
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

// How the level's panels cover cell (x0, y0)-(x1, y1): wholly, and then with the panels that
// share it (`touching`), or not.
bool CellCovered(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 const std::vector<LevelPanel>& panels, std::vector<std::size_t>& touching) {
    touching.clear();
    if (x1 <= x0 || y1 <= y0) {
        // A cell between lines at one position has no area: its middle point decides.
        const geometry::Point middle{x0 + (x1 - x0) / 2, y0 + (y1 - y0) / 2};
        for (std::size_t k = 0; k < panels.size(); ++k)
            if (geometry::PointInPolygon(middle, panels[k].polygon) == 1) touching.push_back(k);
        return !touching.empty();
    }
    geometry::PolygonHead cell = geometry::NewRectangle(x0, y0, x1, y1);
    const double cellArea = geometry::PolygonArea(cell);
    bool covered = false;
    for (std::size_t k = 0; k < panels.size(); ++k) {
        const geometry::PolygonHead& p = panels[k].polygon;
        if (p.XMax <= x0 || p.XMin >= x1 || p.YMax <= y0 || p.YMin >= y1) continue;
        const double left = AreaLeft(cell, p, false);
        if (left > cellArea - kPanelCoverTolerance) continue;
        touching.push_back(k);
        if (left <= kPanelCoverTolerance) covered = true;
    }
    if (!covered && touching.size() > 1) {
        // Panels meeting inside the cell: what the first leaves, less each further one.
        geometry::PolygonHead rest;
        double left = AreaLeft(cell, panels[touching[0]].polygon, false, &rest);
        for (std::size_t n = 1; n < touching.size() && rest.First != -1; ++n) {
            geometry::PolygonHead next;
            left = AreaLeft(rest, panels[touching[n]].polygon, true, &next);
            geometry::FreePolygonSet(rest);
            rest = next;
        }
        covered = rest.First == -1 || left <= kPanelCoverTolerance;
        if (rest.First != -1) geometry::FreePolygonSet(rest);
    }
    geometry::FreePolygon(cell);
    return covered;
}

// Lays the level's polygon panels into the cells 0..lastX, 0..lastY that have no floor code.
void LayFloorPanels(int16_t level, int lastX, int lastY) {
    auto& plan = core::plan();
    auto& state = diaphragmGrid();
    std::vector<LevelPanel> panels = LevelPanels(level);
    if (panels.empty()) return;
    const auto& positions = std::as_const(plan.GridPositionsScaled);
    lastX = std::min<int>(lastX, static_cast<int>(positions.Extent(1)) - 2);
    lastY = std::min<int>(lastY, static_cast<int>(positions.Extent(1)) - 2);
    // An internal error of the polygon library leaves the cell without a floor and goes to the
    // message log.
    geometry::InternalErrorCapture internalErrors;
    std::vector<std::size_t> touching;
    for (int i = 0; i <= lastX; ++i) {
        for (int j = 0; j <= lastY; ++j) {
            if (std::as_const(plan.JoistPanelGrid)(level, i, j).FloorCode != 0) continue;
            const bool covered = CellCovered(positions(0, i), positions(1, j), positions(0, i + 1),
                                             positions(1, j + 1), panels, touching);
            const std::vector<int16_t> errors = internalErrors.Take();
            for (const int16_t code : errors) report::engine::ReportInternalError(code);
            if (!covered || !errors.empty()) continue;
            float strength = 0;
            for (std::size_t n = 0; n < touching.size(); ++n) {
                const LevelPanel& p = panels[touching[n]];
                const float own = p.strength == -1
                                      ? DefaultShearStrength(CellWordOfCode(level, p.code, i, j))
                                      : p.strength;
                if (n == 0 || own < strength) strength = own;
            }
            state.DiaphragmCellGrid(i, j) = strength;
            state.PanelFloorCells(i, j) = 1;
        }
    }
    for (LevelPanel& p : panels) geometry::FreePolygon(p.polygon);
}

}  // namespace

DiaphragmGridState& diaphragmGrid() {
    static DiaphragmGridState state;
    return state;
}

void ResetDiaphragmGrid() {
    diaphragmGrid() = DiaphragmGridState{};
}

void InitDiaphragmGrid(int16_t storey) {
    auto& plan = core::plan();
    auto& state = diaphragmGrid();
    auto& grid = state.DiaphragmCellGrid;
    const int16_t level = storey;
    const int16_t maxGrid = plan.MaxGrid;
    grid.Dimension(maxGrid, maxGrid);
    grid.Fill(-1);
    state.PanelFloorCells.Dimension(maxGrid, maxGrid);
    state.PanelFloorCells.Fill(0);
    state.PanelLevel = level;
    const auto clearWork = [](core::JoistPanelCell& cell) {
        cell.RegionIndex = 0;
        if (cell.FloorCode == 0) cell.ShearStrength = 0;
    };
    const auto side = static_cast<std::size_t>(maxGrid) + 1;
    if (maxGrid >= 0 && plan.JoistPanelGrid.Extent(1) == side &&
        plan.JoistPanelGrid.Extent(2) == side) {
        // The level's cells are its whole row of the table: cells never written are left alone
        // when the clearing would not change them.
        plan.JoistPanelGrid.ForEachWithFirst(
            level, clearWork, [](const core::JoistPanelCell& a, const core::JoistPanelCell& b) {
                return a.RegionIndex == b.RegionIndex &&
                       std::bit_cast<uint32_t>(a.ShearStrength) ==
                           std::bit_cast<uint32_t>(b.ShearStrength);
            });
    } else {
        for (int i = 0; i <= maxGrid; ++i)
            for (int j = 0; j <= maxGrid; ++j) clearWork(plan.JoistPanelGrid(level, i, j));
    }
    // The cells up to the used extent of the grid, within the tables.
    const int lastX = std::min<int>(plan.UsedGridExtent[0], maxGrid);
    const int lastY = std::min<int>(plan.UsedGridExtent[1], maxGrid);
    for (int i = 0; i <= lastX; ++i) {
        for (int j = 0; j <= lastY; ++j) {
            const core::JoistPanelCell& cell = plan.JoistPanelGrid(level, i, j);
            if (cell.ShearStrength == -1) {
                grid(i, j) = DefaultShearStrength(plan.GridCellMap(level, 4 * i + 1, 4 * j + 1));
            } else if (cell.FloorCode > 0) {
                grid(i, j) = cell.ShearStrength;
            }
        }
    }
    LayFloorPanels(level, lastX, lastY);
}

bool DiaphragmCellHasFloor(int16_t level, int i, int j) {
    const auto& plan = core::plan();
    if (std::as_const(plan.JoistPanelGrid)(level, i, j).FloorCode != 0) return true;
    const auto& state = diaphragmGrid();
    return state.PanelLevel == level && std::as_const(state.PanelFloorCells)(i, j) != 0;
}

}  // namespace calc

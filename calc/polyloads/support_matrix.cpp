/*
 * Prepares the shared polyLoads() state that cutting levels into load areas starts from.
 * AllocateSupportMatrix has to run first, because SupportAt and BuildSupportMatrix take the first
 * level and the extents from what it sets. BuildSupportMatrix then writes members level by level,
 * a later kind overwriting an earlier one in the same cell. BuildFloorRegions is independent of
 * the matrix: it unites joist panels and polygon joists into one region per level, then merges
 * those regions with the storey outlines into footprints. InsertSortedDistinct works only on the
 * list it is given.
 */
#include "calc/polyloads/support_matrix.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/polyload_messages.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "geometry/boolean.h"
#include "geometry/region.h"
#include "plan_geometry/plan_polygons.h"
#include "plan_geometry/storey_outlines.h"

namespace calc {

namespace {

// Fills cells (i, j) from s to e along one axis: along Y on column 2x, or along X on row 2y.
template <class Fill>
void ForSupportCellsAlong(bool alongY, int32_t fixed, int32_t s, int32_t e, Fill fill) {
    // Both ends are included, and s > e fills nothing; the callers use that for beams that hold no
    // cells.
    for (int32_t k = s; k <= e; ++k) {
        if (alongY)
            fill(fixed, k);
        else
            fill(k, fixed);
    }
}

void PlaceDesignBeams(int16_t level) {
    const auto& d = beamDesign();
    for (int16_t entry = 0; entry < d.DesignBeamCount[level]; ++entry) {
        const auto& b = d.DesignBeamTable[level][entry];
        const bool alongY = b.StartX == b.EndX;
        // With neither coordinate constant the beam follows no grid line, so there is no row or
        // column to fill.
        if (!alongY && b.StartY != b.EndY) continue;  // oblique beams hold no cells
        const int32_t lo = alongY ? std::min(b.StartY, b.EndY) : std::min(b.StartX, b.EndX);
        const int32_t hi = alongY ? std::max(b.StartY, b.EndY) : std::max(b.StartX, b.EndX);
        int32_t s = 2 * lo + 1;
        int32_t e = 2 * hi - 1;
        if (b.Kind == core::beam_kind::kCantileverFreeEnd) e = 2 * hi;
        if (b.Kind == core::beam_kind::kCantileverFreeStart) s = 2 * lo;
        const int32_t fixed = alongY ? 2 * b.StartX : 2 * b.StartY;
        // The bare table index is stored, without a base; the other kinds add one so that a cell's
        // value tells the kind as well as the entry.
        ForSupportCellsAlong(alongY, fixed, s, e,
                             [&](int32_t i, int32_t j) { SupportAt(level, i, j) = entry; });
    }
}

// The value a dummy roof beam's cell takes from the same cell four levels down: a design beam
// or a column there plus 20000; nothing where that cell is empty or holds another kind.
int16_t DummyRoofCell(int16_t level, int32_t i, int32_t j) {
    const auto& t = polyLoads();
    const int16_t lower = static_cast<int16_t>(level - 4);
    // This must come before SupportAt, which would otherwise get a level below the first allocated
    // one.
    if (lower < t.SupportMatrixFirstLevel) return -1;
    const int16_t below = SupportAt(lower, i, j);
    if (below < 0 || below >= support_ref::kBeamBase) return -1;
    // Design beam entry 12 on level 2 becomes 20012 in the same cell on level 6.
    return static_cast<int16_t>(below + support_ref::kLowerDesignBeamBase);
}

void PlaceBeams(int16_t level) {
    const auto& plan = core::plan();
    for (int16_t entry = 0; entry < plan.BeamCount[level]; ++entry) {
        const auto& b = plan.BeamTable[level][entry];
        const bool sill = b.Kind == core::beam_kind::kSill;
        if (!sill && b.Kind != core::beam_kind::kDummyRoof) continue;
        bool alongY = false;
        // These starting values form an empty range, so an oblique beam falls through both
        // branches and writes nothing.
        int32_t fixed = 0, s = 0, e = -1;
        if (b.StartX == b.EndX) {
            alongY = true;
            fixed = 2 * b.StartX;
            s = 2 * b.StartY;
            e = 2 * b.EndY;
        } else if (b.StartY == b.EndY) {
            fixed = 2 * b.StartY;
            s = 2 * b.StartX;
            e = 2 * b.EndX;
        }
        ForSupportCellsAlong(alongY, fixed, s, e, [&](int32_t i, int32_t j) {
            // Unlike design beams, the end nodes are written too. A dummy roof beam also writes
            // the -1 it may get from DummyRoofCell, which clears a design beam already placed in
            // that cell.
            SupportAt(level, i, j) = sill ? static_cast<int16_t>(support_ref::kBeamBase + entry)
                                          : DummyRoofCell(level, i, j);
        });
    }
}

void PlaceColumns(int16_t level) {
    const auto& plan = core::plan();
    for (int16_t entry = 0; entry < plan.ColumnCount[level]; ++entry) {
        const auto& c = plan.ColumnTable[level][entry];
        // Grid node (3, 2) is cell (6, 4); nodes have even indices on both axes.
        SupportAt(level, 2 * c.X, 2 * c.Y) = static_cast<int16_t>(support_ref::kColumnBase + entry);
    }
}

geometry::Point ScaledGridPoint(int32_t i, int32_t j) {
    const auto& p = core::plan().GridPointsScaled(i, j);
    return {p.x, p.y};
}

// One strip of joist-panel cells (j, d)..(j, f - 1): the rectangle between the grid lines,
// cut to the bent grid when a corner is off its grid point. Empty when nothing is left.
geometry::Ring PanelStrip(int16_t j, int16_t d, int16_t f) {
    const auto& plan = core::plan();
    const int32_t x0 = plan.GridPositionsScaled(0, j), x1 = plan.GridPositionsScaled(0, j + 1);
    // f is one past the last panel cell, so grid line f is the strip's upper edge.
    const int32_t y0 = plan.GridPositionsScaled(1, d), y1 = plan.GridPositionsScaled(1, f);
    geometry::Ring rect = geometry::Rectangle(x0, y0, x1, y1);
    const bool straight = ScaledGridPoint(j, d) == geometry::Point{x0, y0} &&
                          ScaledGridPoint(j + 1, d) == geometry::Point{x1, y0} &&
                          ScaledGridPoint(j + 1, f) == geometry::Point{x1, y1} &&
                          ScaledGridPoint(j, f) == geometry::Point{x0, y1};
    if (straight) return rect;
    // Runs up the right side and back down the left without repeating the first point. For d = 2
    // and f = 4 the points are (j,2), (j+1,2), (j+1,3), (j+1,4), (j,4), (j,3).
    std::vector<geometry::Point> ring{ScaledGridPoint(j, d)};
    for (int16_t y = d; y <= f; ++y) ring.push_back(ScaledGridPoint(j + 1, y));
    for (int16_t y = f; y > d; --y) ring.push_back(ScaledGridPoint(j, y));
    // Intersecting with the rectangle keeps the strip from reaching beyond its own straight grid
    // lines where the bent grid bulges outwards.
    geometry::Region cut = geometry::Boolean(rect, geometry::MakeRing(std::move(ring)),
                                             geometry::kBooleanIntersection);
    if (cut.empty() || cut.rings.front().empty()) return {};
    return std::move(cut.rings.front());
}

std::string PolygonJoistVertexNames(const core::FloorPanelRecord& r) {
    const auto& plan = core::plan();
    std::string names;
    // Bounded by the array size as well as VertexCount, so a larger count cannot read past the
    // stored vertices.
    for (int k = 0; k < r.VertexCount && k < static_cast<int>(r.VertexX.size()); ++k) {
        if (k > 0) names += "-";
        names +=
            "(" + plan.GridNames(0, r.VertexX[k]) + "," + plan.GridNames(1, r.VertexY[k]) + ")";
    }
    return names;
}

}  // namespace

void AllocateSupportMatrix() {
    auto& t = polyLoads();
    const auto& plan = core::plan();
    t.SupportMatrixFirstLevel = driver().LowestPlaneStorey;
    // Roof-framing levels lie four above their storey, so the top storey's roof is the last level
    // needed.
    t.SupportMatrixLastLevel = static_cast<int16_t>(plan.TopStorey + 4);
    const int32_t half = 2 * plan.MaxGrid + 2;
    // Dimension takes the highest index of each axis, not a count: levels 1 to 7 give 6, and
    // MaxGrid 10 gives 22.
    t.SupportMatrix.Dimension(t.SupportMatrixLastLevel - t.SupportMatrixFirstLevel, half, half);
    t.SupportMatrix.Fill(-1);
}

// Returns a reference, so the same call reads and writes a cell. Levels are stored relative to the
// first allocated one.
int16_t& SupportAt(int16_t level, int32_t i, int32_t j) {
    auto& t = polyLoads();
    return t.SupportMatrix(level - t.SupportMatrixFirstLevel, i, j);
}

void BuildSupportMatrix() {
    auto& t = polyLoads();
    const bool square = t.SupportMatrix.Extent(1) == t.SupportMatrix.Extent(2);
    const int32_t half = static_cast<int32_t>(t.SupportMatrix.Extent(1));
    // Levels must go upwards: DummyRoofCell reads the cell four levels down, which has to be
    // filled already.
    for (int16_t level = t.SupportMatrixFirstLevel; level <= t.SupportMatrixLastLevel; ++level) {
        // Every cell of the level emptied; cells never written already read as empty.
        if (square &&
            level - t.SupportMatrixFirstLevel < static_cast<int32_t>(t.SupportMatrix.Extent(0))) {
            t.SupportMatrix.ForEachWithFirst(
                level - t.SupportMatrixFirstLevel, [](int16_t& cell) { cell = -1; },
                [](int16_t a, int16_t b) { return a == b; });
        } else {
            for (int32_t i = 0; i < half; ++i)
                for (int32_t j = 0; j < half; ++j) SupportAt(level, i, j) = -1;
        }
        // The order decides who keeps a shared cell: sills and dummy roof beams replace design
        // beams, and columns come last so that a node with a column always shows the column.
        PlaceDesignBeams(level);
        PlaceBeams(level);
        PlaceColumns(level);
    }
}

geometry::Region JoistPanelRegion(int16_t level) {
    const auto& plan = core::plan();
    const auto& d = driver();
    // Neighbouring columns share a grid line, so their strips would touch inside one region.
    // Keeping even and odd columns apart leaves a single union at the end instead of one per
    // strip.
    std::array<std::vector<geometry::Ring>, 2> byParity;  // [0] even columns, [1] odd
    for (int16_t j = 1; j <= d.UsedGridExtentX[level]; ++j) {
        int16_t y = 1;
        while (y <= d.UsedGridExtentY[level]) {
            if (plan.JoistPanelGrid(level, j, y).FloorCode == 0) {
                ++y;
                continue;
            }
            const int16_t start = y;
            while (y <= d.UsedGridExtentY[level] && plan.JoistPanelGrid(level, j, y).FloorCode != 0)
                ++y;
            geometry::Ring strip = PanelStrip(j, start, y);
            // An empty ring is dropped here, since OuterRings ends its scan at the first one it
            // meets.
            if (!strip.empty()) byParity[j % 2].push_back(std::move(strip));
        }
    }
    // Strips of one parity never touch one another, so each parity's rings are a proper region.
    geometry::Region even = geometry::MakeRegion(std::move(byParity[0]));
    geometry::Region odd = geometry::MakeRegion(std::move(byParity[1]));
    if (even.empty()) return odd;
    if (odd.empty()) return even;
    return geometry::Boolean(odd, even, geometry::kBooleanUnion);
}

geometry::Region PolygonJoistRegion(int16_t level, const geometry::Region& panels) {
    const auto& plan = core::plan();
    auto& d = driver();
    std::vector<geometry::Ring> polygons;
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        const auto& r = plan.FloorPanelTable[k];
        if (r.Level != level) continue;
        geometry::Ring polygon = geometry::PolygonJoistPolygon(k, 1);
        if (polygon.empty()) continue;
        // Without joist panels on the level there is nothing to overlap, and the intersection is
        // skipped.
        if (d.LevelPanelsUsed[level] != 0 && !panels.empty() &&
            !geometry::Boolean(panels, polygon, geometry::kBooleanIntersection).empty()) {
            ++d.FloorDivisionAbort;
            core::AddCalcMessage("    Error!    " + LevelLabel(level) + "ポリゴン根太" +
                                     PolygonJoistVertexNames(r) +
                                     "は、通常の根太と重複しています。",
                                 -1, -1, -1, -1, -1, -1, -1);
        }
        // An overlapping polygon is kept and the loop goes on, so one run reports every overlap on
        // the level.
        polygons.push_back(std::move(polygon));
    }
    // The counter is not reset here, so an abort raised earlier, on another level for instance,
    // also gives an empty region.
    if (d.FloorDivisionAbort != 0 || polygons.empty()) return {};
    geometry::Region region = geometry::MakeRegion({std::move(polygons[0])});
    // Nothing above checks the polygons against one another, so they are united one at a time
    // rather than put into one region as they are.
    for (std::size_t k = 1; k < polygons.size(); ++k)
        region = geometry::Boolean(region, geometry::MakeRegion({std::move(polygons[k])}),
                                   geometry::kBooleanUnion);
    return region;
}

geometry::Region OuterRings(const geometry::Region& set) {
    std::vector<geometry::Ring> outer;
    for (const geometry::Ring& ring : set.rings) {
        if (ring.empty()) break;
        // Holes run the other way round and have negative area; dropping them makes a footprint
        // cover the openings in its floor.
        if (geometry::Area(ring) > 0) outer.push_back(ring);
    }
    return geometry::MakeRegion(std::move(outer));
}

void BuildStoreyFootprint(int16_t storey) {
    const auto& plan = core::plan();
    auto& t = polyLoads();
    const auto& outlines = geometry::StoreyOutlines();
    // Outlines and footprints are indexed from storey 1 at 0, floor regions by level. Storey 2
    // reads floor region 2, roof region 6 and outlines 1 and 2, and writes footprint 1.
    geometry::Region f = geometry::Boolean(OuterRings(t.LevelFloorRegions[storey]),
                                           outlines[storey - 1], geometry::kBooleanUnion);
    const auto& roof = t.LevelFloorRegions[storey + 4];
    // Below the top storey the roof region always counts; at the top storey only when PenthouseOn
    // is 0.
    if (!roof.empty() && (storey < plan.TopStorey || plan.PenthouseOn == 0))
        f = geometry::Boolean(OuterRings(roof), f, geometry::kBooleanUnion);
    if (storey < plan.TopStorey && !outlines[storey].empty())
        f = geometry::Boolean(f, outlines[storey], geometry::kBooleanUnion);
    for (geometry::Ring& ring : f.rings) ring = geometry::Simplified(ring);
    t.StoreyFootprints[storey - 1] = std::move(f);
}

void BuildFloorRegions() {
    const auto& plan = core::plan();
    const auto& d = driver();
    auto& t = polyLoads();
    for (int16_t level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        geometry::Region a, b;
        if (d.LevelPanelsUsed[level] != 0) a = JoistPanelRegion(level);
        // The joist-panel region is passed on for the overlap check, so it has to be built first;
        // it stays empty when the level has no panels.
        if (d.LevelPolygonPanelsUsed[level] != 0) b = PolygonJoistRegion(level, a);
        if (!a.empty() && !b.empty())
            t.LevelFloorRegions[level] = geometry::Boolean(a, b, geometry::kBooleanUnion);
        else
            t.LevelFloorRegions[level] = !a.empty() ? std::move(a) : std::move(b);
    }
    // A separate loop, because a footprint also reads the region four levels up, which the first
    // loop must have finished.
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        t.StoreyFootprints[s - 1] = {};
        BuildStoreyFootprint(s);
    }
}

// n is the last used index, not the count, and the list must already hold entries 0..n. The scan
// runs down from the top, so each entry above v is tested for closeness before the insertion point
// is found.
void InsertSortedDistinct(std::vector<int32_t>& list, int32_t& n, int32_t v) {
    for (int32_t j = n; j >= 0; --j) {
        // Widened to 64 bits because the difference of two 32-bit positions can overflow. Exactly
        // 100 apart still counts as distinct.
        if (std::abs(static_cast<int64_t>(list[j]) - v) < 100) return;
        if (list[j] < v) {
            if (static_cast<std::size_t>(n + 2) > list.size()) list.resize(n + 2);
            // Shifts from the top down so that no entry is overwritten before it moves. With 0,
            // 500, 900 and v = 600, 900 moves to index 3, 600 goes to index 2 and n becomes 3.
            for (int32_t k = n; k > j; --k) list[k + 1] = list[k];
            list[j + 1] = v;
            ++n;
            return;
        }
    }
}

}  // namespace calc

/*
 * Turns the tributary rectangles of each receiver into floor, roof, ceiling and special floor
 * areas, and registers one load record for each kind with a positive area. Rectangles are split
 * along the grid lines because the kind of floor is read cell by cell. The same areas are added to
 * storey totals in one shared object, so summing a plane twice without a reset counts it twice.
 * The full run clears the totals and then sums all planes of the driver, and it needs the
 * tributary rectangles to be in place beforehand.
 */
#include "calc/loads/floor_totals.h"

#include <array>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/floor_division_areas.h"
#include "calc/loads/floor_division_cells.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

// The object is created on the first call and shared by all callers.
FloorTotals& floorTotals() {
    static FloorTotals instance;
    return instance;
}

// Assigns a fresh value to the same object, so references obtained earlier stay valid and see the
// cleared totals.
void ResetFloorTotals() {
    floorTotals() = FloorTotals{};
}

namespace {

// Special floors are numbered from 1, so arrays indexed by kind have one more element and leave
// slot 0 unused.
constexpr int kSpecialKinds = 14;
// Rows of the unit-load sums that hold the six vertical load cases.
constexpr std::array<int, 6> kCasePurposes = {1, 3, 4, 5, 6, 7};
constexpr int kSumBlock = 2;

// Areas of one receiver by floor kind, m2.
struct ReceiverAreas {
    // Summed in double over many small cells; the values are narrowed to float when they are
    // registered or added to the totals.
    double floor = 0, roof = 0, roofCeiling = 0, ceiling = 0, eave = 0;
    std::array<double, kSpecialKinds + 1> special{};
};

// Unit loads for the six cases in the order of kCasePurposes. Callers pass storey + 1 for floors
// and TopStorey + 1 for roofs.
SixLoads LevelUnitLoads(int unitLevel) {
    const auto& l = loads();
    SixLoads u{};
    for (std::size_t c = 0; c < 6; ++c)
        u[c] = l.DesignUnitLoads[DesignLoadIndex(unitLevel, kCasePurposes[c], kSumBlock)];
    return u;
}

// kind counts from 1, while the load index counts from 0.
SixLoads SpecialUnitLoads(int kind) {
    const auto& l = loads();
    SixLoads u{};
    for (std::size_t c = 0; c < 6; ++c)
        u[c] = l.OtherDesignUnitLoads[OtherDesignLoadIndex(kind - 1, kCasePurposes[c], kSumBlock)];
    return u;
}

// First grid index from `from` downwards whose line lies at or below v (within the tolerance).
int16_t TotalsLineBelow(int16_t direction, int16_t from, float v) {
    // Stops at index 0 even if that line lies above v.
    int16_t g = from;
    while (g > 0 && !(core::GridPosition(direction, g) - floor_cells::kTolerance <= v)) --g;
    return g;
}

// First grid index from 0 upwards whose line lies at or above v; the last line of the grid
// stands beyond every plan coordinate.
int16_t TotalsLineAbove(int16_t direction, float v) {
    const int16_t last = core::plan().MaxGrid;
    int16_t g = 0;
    while (g < last && !(core::GridPosition(direction, g) + floor_cells::kTolerance >= v)) ++g;
    return g;
}

void AddRectAreas(int16_t level, const TributaryRect& r, ReceiverAreas& acc) {
    const auto& d = driver();
    const int16_t gx0 = TotalsLineBelow(0, d.UsedGridExtentX[level], r.X1);
    const int16_t gx1 = TotalsLineAbove(0, r.X2);
    const int16_t gy0 = TotalsLineBelow(1, d.UsedGridExtentY[level], r.Y1);
    const int16_t gy1 = TotalsLineAbove(1, r.Y2);
    const auto cut = [](int16_t direction, int16_t g, int16_t g0, int16_t g1, float lo, float hi) {
        if (g == g0) return lo;
        if (g == g1) return hi;
        return core::GridPosition(direction, g);
    };
    for (int16_t x = gx0; x < gx1; ++x) {
        const double w =
            static_cast<double>(cut(0, static_cast<int16_t>(x + 1), gx0, gx1, r.X1, r.X2)) -
            static_cast<double>(cut(0, x, gx0, gx1, r.X1, r.X2));
        for (int16_t y = gy0; y < gy1; ++y) {
            const double h =
                static_cast<double>(cut(1, static_cast<int16_t>(y + 1), gy0, gy1, r.Y1, r.Y2)) -
                static_cast<double>(cut(1, y, gy0, gy1, r.Y1, r.Y2));
            const double area = w * h;
            // Rectangles of a non-zero kind count as eaves whatever the cell word says, and their
            // area is also passed on as a torsion source.
            if (r.Kind != 0) {
                acc.eave += area;
                AddTorsionSource(level, x, y, area);
                continue;
            }
            const int32_t word = floor_cells::Word(level, 4L * x + 1, 4L * y + 1);
            const int32_t special =
                core::MemberKindIs(core::kind_question::kSpecialFloorNumber, word);
            // A special floor number goes before the class tests. Those are tried in turn and the
            // first match wins, so a cell counts once; a cell that matches none adds nothing.
            if (special > 0) {
                if (special <= kSpecialKinds)
                    acc.special[static_cast<std::size_t>(special)] += area;
            } else if (core::MemberClassIs(768, word) != 0) {
                acc.roofCeiling += area;
            } else if (core::MemberClassIs(512, word) != 0) {
                acc.roof += area;
            } else if (core::MemberClassIs(1024, word) != 0) {
                acc.floor += area;
            } else if (core::MemberClassIs(256, word) != 0) {
                acc.ceiling += area;
            }
        }
    }
}

void RegisterFloorLoad(int16_t level, int16_t receiver, int16_t source, double area,
                       const SixLoads& unit) {
    // The same narrowed area is stored and multiplied, so the record agrees with itself: 12.5 at a
    // unit load of 2 carries 25.
    const auto single = static_cast<float>(area);
    SixLoads carried{};
    for (std::size_t c = 0; c < 6; ++c) carried[c] = unit[c] * single;
    AddLoadPathRecord(level, receiver, 0, source, single, 0, unit, carried, "");
}

}  // namespace

void SumPlaneFloorLoads(int16_t level, int16_t storey) {
    auto& fd = floorDivision();
    auto& totals = floorTotals();
    const auto& d = driver();
    const auto& plan = core::plan();
    const float ceilingLoad = core::generalPrep().CeilingDeadLoad.Total;
    const int32_t n = fd.TributaryRectCount[level];
    for (const int16_t r : PlaneReceivers(level, storey)) {
        ReceiverAreas acc;
        for (int32_t k = 0; k < n; ++k) {
            const TributaryRect& t = fd.TributaryRects[level][k];
            if (t.Support == r) AddRectAreas(level, t, acc);
        }
        // Eaves have no unit loads of their own. They join the bare roof on levels 5 to 8 of a
        // storey with flagged panels, and the roof with ceiling elsewhere, which decides whether
        // the ceiling load is taken off below.
        if (d.LevelHasFlaggedPanels[storey] != 0 && level >= 5 && level <= 8)
            acc.roof += acc.eave;
        else
            acc.roofCeiling += acc.eave;

        if (acc.floor > 0) {
            RegisterFloorLoad(level, r, 2, acc.floor, LevelUnitLoads(storey + 1));
            totals.StoreyFloorAreas[storey] += static_cast<float>(acc.floor);
        }
        for (int k = 1; k <= kSpecialKinds; ++k) {
            const double area = acc.special[static_cast<std::size_t>(k)];
            if (!(area > 0)) continue;
            // Special floors use source numbers from 128 for kind 1 to 141 for kind 14, apart from
            // 1 for roof, 2 for floor and 3 for ceiling.
            RegisterFloorLoad(level, r, static_cast<int16_t>(127 + k), area, SpecialUnitLoads(k));
            // Outdoor kinds go to a separate total; the registered load is the same either way.
            if (core::general().OtherFloorOutdoor[static_cast<std::size_t>(k)] != 0)
                totals.OutdoorFloorAreas[static_cast<std::size_t>(k)][storey] +=
                    static_cast<float>(area);
            else
                totals.OtherFloorAreas[static_cast<std::size_t>(k)][storey] +=
                    static_cast<float>(area);
        }
        // Roofs take the unit loads of the level above the top storey, whichever storey the plane
        // belongs to.
        const SixLoads roof = LevelUnitLoads(plan.TopStorey + 1);
        if (acc.roof > 0) {
            SixLoads bare = roof;
            // The ceiling dead load is taken off all six cases, so a roof load of 1.2 with a
            // ceiling of 0.2 becomes 1.0. Roofs with a ceiling keep the full value.
            for (float& u : bare) u -= ceilingLoad;
            RegisterFloorLoad(level, r, 1, acc.roof, bare);
            totals.StoreyDivisionTotal[storey] += static_cast<float>(acc.roof);
        }
        if (acc.roofCeiling > 0) {
            RegisterFloorLoad(level, r, 1, acc.roofCeiling, roof);
            totals.StoreyRoofAreas[storey] += static_cast<float>(acc.roofCeiling);
        }
        if (acc.ceiling > 0) {
            SixLoads ceiling{};
            // A ceiling on its own has the same dead load in all six cases.
            ceiling.fill(ceilingLoad);
            RegisterFloorLoad(level, r, 3, acc.ceiling, ceiling);
            totals.StoreyCeilingAreas[storey] += static_cast<float>(acc.ceiling);
        }
    }
}

// Besides clearing, this fills the totals again. Clearing comes first because SumPlaneFloorLoads
// only adds. Levels and storeys of the planes are matched by index.
void ResetStoreyFloorTotals() {
    ResetFloorTotals();
    const auto& d = driver();
    for (int i = 0; i < d.PlaneCount; ++i) SumPlaneFloorLoads(d.PlaneLevels[i], d.PlaneStoreys[i]);
}

}  // namespace calc

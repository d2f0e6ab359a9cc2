/*
 * Gathers floor polygons into records, one for each combination of member, level, floor kind,
 * division code and pass, with a separate region for each side of the member. AddLoadArea settles
 * the side, looks for a matching record through the member index and either unites the polygon
 * with it or appends a record. LoadAreaList, its count and the index live in polyLoads() and have
 * to move together. Clear the list before a new division, and refresh the boxes after areas have
 * been added.
 */
#include "calc/polyloads/load_areas.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/plan_messages.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/polyload_messages.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "geometry/boolean.h"
#include "geometry/region.h"

namespace calc {

namespace {

// The member's end grid points, or false for a point support.
struct AreaMemberEnds {
    bool line = false;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Tests the reference ranges from the top down, so each branch needs only its lower bound. At
// level 6, reference 20012 is design beam 12 of level 2, and 15003 is entry 3 of BeamTable at
// level 6. References 5000 to 14999 match no branch and leave `line` false. The reference must not
// be negative, as it would be used as a table index.
AreaMemberEnds LoadAreaMemberEnds(int16_t level, int16_t member) {
    using namespace support_ref;
    AreaMemberEnds ends;
    const auto takeDesign = [&ends](int16_t lv, int16_t entry) {
        const auto& b = beamDesign().DesignBeamTable[lv][entry];
        ends = {true, b.StartX, b.StartY, b.EndX, b.EndY};
    };
    if (member >= kLowerColumnBase) return ends;
    if (member >= kLowerDesignBeamBase) {
        takeDesign(static_cast<int16_t>(level - 4),
                   static_cast<int16_t>(member - kLowerDesignBeamBase));
    } else if (member >= kBeamBase) {
        const auto& b = core::plan().BeamTable[level][member - kBeamBase];
        ends = {true, b.StartX, b.StartY, b.EndX, b.EndY};
    } else if (member < kColumnBase) {
        takeDesign(level, member);
    }
    return ends;
}

// Sign of the turn a -> b -> c: +1 left, -1 right, 0 when the three lie on one line.
int16_t LoadAreaTurnSign(const geometry::Point& a, const geometry::Point& b,
                         const geometry::Point& c) {
    // Widening comes before the subtraction, so neither the differences nor the products overflow.
    // For a (0,0), b (10,0), c (5,3) the value is 10 * 3 - 0 * 5 = 30, a left turn.
    const __int128 cross = (__int128(b.x) - a.x) * (__int128(c.y) - a.y) -
                           (__int128(b.y) - a.y) * (__int128(c.x) - a.x);
    return static_cast<int16_t>(cross > 0 ? 1 : (cross < 0 ? -1 : 0));
}

// Accepts the two ends in either order and counts both as inside.
bool AreaWithinSpan(int32_t value, int32_t a, int32_t b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

// The side is the turn from the member's start over its end to the polygon's centroid, so swapping
// the ends would swap the sides. Under kDivisionCodeWithinExtent a centroid past the ends gives 0:
// with a member from x = 0 to 4000, a centroid at 4500 has no side, while one at 4000 still has. A
// sloping member skips that test.
int16_t SideFromCentroid(const AreaMemberEnds& m, const geometry::Ring& polygon,
                         int16_t divisionCode) {
    const auto& plan = core::plan();
    const geometry::Point c = geometry::Centroid(polygon);
    if (divisionCode == kDivisionCodeWithinExtent) {
        if (m.x1 == m.x2) {
            if (!AreaWithinSpan(c.y, plan.GridPositionsScaled(1, m.y1),
                                plan.GridPositionsScaled(1, m.y2)))
                return 0;
        } else if (m.y1 == m.y2) {
            if (!AreaWithinSpan(c.x, plan.GridPositionsScaled(0, m.x1),
                                plan.GridPositionsScaled(0, m.x2)))
                return 0;
        }
    }
    const auto& p1 = plan.GridPointsScaled(m.x1, m.y1);
    const auto& p2 = plan.GridPointsScaled(m.x2, m.y2);
    return LoadAreaTurnSign({p1.x, p1.y}, {p2.x, p2.y}, c);
}

// Leaves room for at least one more record. At 980 records of 1000 the capacity goes to 2000.
// AddLoadArea calls this before it takes a reference to a record, because resizing may move the
// list.
void EnsureLoadAreaCapacity() {
    auto& t = polyLoads();
    if (t.LoadAreaCapacity == 0) {
        t.LoadAreaCapacity = kLoadAreaStep;
        t.LoadAreaList.Dimension(t.LoadAreaCapacity);
    }
    if (t.LoadAreaCount >= t.LoadAreaCapacity - kLoadAreaSpare) {
        t.LoadAreaCapacity += kLoadAreaStep;
        t.LoadAreaList.Redimension(t.LoadAreaCapacity);
    }
}

// The grid line at or below the coordinate along a direction (1 .. MaxGrid - 1).
int16_t GridLineBelow(int direction, int32_t coordinate) {
    const auto& plan = core::plan();
    int16_t line = 1;
    for (int16_t k = 2; k <= plan.MaxGrid - 1; ++k)
        if (plan.GridPositionsScaled(direction, k) <= coordinate) line = k;
    return line;
}

// A floor area that no member carries: its load would reach nothing, so the division stops.
// The line names the grid cell of the area's centroid and its size.
void ReportAreaWithoutMember(int16_t level, const geometry::Ring& polygon) {
    // The sign of a ring's area depends on its direction, and only the size is to be printed.
    const double area = std::fabs(geometry::Area(polygon));
    const geometry::Point c = geometry::Centroid(polygon);
    const int16_t i = GridLineBelow(0, c.x);
    const int16_t j = GridLineBelow(1, c.y);
    LogPlanLine(CellRangeMessage(
        "    Error!    ", level, i, j, static_cast<int16_t>(i + 1), static_cast<int16_t>(j + 1),
        "床 (" + core::FormatDoubleFixed(area, 2) + "m2) を支える部材が有りません。"));
    ++driver().FloorDivisionAbort;
}

// The level fills the upper 16 bits and the member the lower: level 2 and member 15003 give 131072
// + 15003 = 146075. The uint16_t casts keep sign bits out of the other half.
uint32_t LoadAreaKey(int16_t level, int16_t member) {
    return (uint32_t(uint16_t(level)) << 16) | uint16_t(member);
}

// Takes the records past the indexed ones into the index; all of them when the list was cut
// short behind its back.
void IndexNewLoadAreas() {
    auto& t = polyLoads();
    if (t.LoadAreasIndexed > t.LoadAreaCount) {
        t.LoadAreasByMember.clear();
        t.LoadAreasIndexed = 0;
    }
    // Only records past the last indexed one are read, so Level and MemberRef of an indexed record
    // must not change.
    for (; t.LoadAreasIndexed < t.LoadAreaCount; ++t.LoadAreasIndexed) {
        const LoadAreaRecord& r = t.LoadAreaList[t.LoadAreasIndexed];
        t.LoadAreasByMember[LoadAreaKey(r.Level, r.MemberRef)].push_back(t.LoadAreasIndexed);
    }
}

}  // namespace

// The result refers into the index itself. Adding an area for the same member can extend that
// vector, so do not add while looping over it.
const std::vector<int32_t>& LoadAreasOfMember(int16_t level, int16_t member) {
    static const std::vector<int32_t> kNone;
    IndexNewLoadAreas();
    const auto& index = polyLoads().LoadAreasByMember;
    const auto found = index.find(LoadAreaKey(level, member));
    return found == index.end() ? kNone : found->second;
}

void AddLoadArea(int16_t level, int16_t member, geometry::Ring polygon, int16_t side,
                 int16_t floorKind, int16_t divisionCode) {
    if (member < 0) {
        // No member carries the area: a reference that decodes to nothing cannot be stored.
        ReportAreaWithoutMember(level, polygon);
        return;
    }
    EnsureLoadAreaCapacity();
    auto& t = polyLoads();
    const AreaMemberEnds ends = LoadAreaMemberEnds(level, member);
    // A point support has no axis, hence no side; clearing the code as well lets its areas of one
    // kind and pass share a record.
    if (!ends.line) {
        side = 0;
        divisionCode = 0;
    } else if (side == kSideFromGeometry) {
        side = SideFromCentroid(ends, polygon, divisionCode);
    }
    // The member's first record of the same kind, code and pass takes the area.
    for (const int32_t k : LoadAreasOfMember(level, member)) {
        auto& r = t.LoadAreaList[k];
        if (r.FloorKind != floorKind || r.DivisionCode != divisionCode || r.Pass != t.LoadAreaPass)
            continue;
        // Side -1, 0, +1 is stored at index 0, 1, 2, so kSideFromGeometry must have been resolved
        // by now.
        auto& set = r.SideAreas[side + 1];
        if (set.empty())
            set = geometry::MakeRegion({std::move(polygon)});
        else
            set = geometry::Boolean(set, polygon, geometry::kBooleanUnion);
        return;
    }
    auto& r = t.LoadAreaList[t.LoadAreaCount];
    // The slot may still hold values from before the list was emptied, so it is reset first.
    r = LoadAreaRecord{};
    r.SideAreas[side + 1] = geometry::MakeRegion({std::move(polygon)});
    r.MemberRef = member;
    r.FloorKind = floorKind;
    r.DivisionCode = divisionCode;
    r.Level = level;
    r.Pass = t.LoadAreaPass;
    ++t.LoadAreaCount;
    // Runs after the count has gone up, since the index takes in only records below the count.
    IndexNewLoadAreas();
}

// Takes the region by value because its rings are moved out one after another.
void AddLoadAreaSet(int16_t level, int16_t member, geometry::Region region, int16_t side,
                    int16_t floorKind, int16_t divisionCode) {
    for (geometry::Ring& ring : region.rings) {
        if (ring.empty()) break;
        AddLoadArea(level, member, std::move(ring), side, floorKind, divisionCode);
    }
}

void ClearLoadAreaList() {
    auto& t = polyLoads();
    // Goes over the allocated records, not just those counted, so that no old region stays in
    // memory. The capacity is kept for the next division.
    for (auto& r : t.LoadAreaList)
        for (auto& s : r.SideAreas) s = {};
    t.LoadAreaCount = 0;
    // The index has to be emptied here: if the list were refilled past the old count,
    // IndexNewLoadAreas could not tell that the earlier records had changed.
    t.LoadAreasByMember.clear();
    t.LoadAreasIndexed = 0;
}

void RefreshLoadAreaBounds(int16_t /*level*/) {
    auto& t = polyLoads();
    for (int32_t k = 0; k < t.LoadAreaCount; ++k)
        for (auto& set : t.LoadAreaList[k].SideAreas)
            if (!set.empty()) set.box = geometry::BoxOf(set.rings);
}

}  // namespace calc

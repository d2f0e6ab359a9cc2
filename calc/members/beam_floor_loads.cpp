#include "calc/members/beam_floor_loads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "calc/driver/loads_state.h"
#include "calc/members/beam_block.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "geometry/constructions.h"
#include "geometry/polygon.h"
#include "geometry/region.h"

namespace calc {

namespace {

namespace kq = core::kind_question;

// Rows of the design unit loads: dead plus frame live load (20), and the two rows whose
// difference takes the seismic live load instead with the snow parts cancelling (22, 17).
constexpr int kFramePurpose = 4;
constexpr int kSeismicPurpose = 6;
constexpr int kFrameSnowPurpose = 1;
constexpr int kSumBlock = 2;

// Unit loads of one gathering (N/m2): per case 0 vertical, 1 vertical for deflection.
struct FloorUnitSet {
    std::array<float, 2> Roof{};
    std::array<float, 2> Floor{};
    std::array<std::array<float, 2>, 15> Other{};  // kinds 1..14
    float Ceiling = 0;
    float RoofSnow = 0;
    float OutdoorSnow = 0;
};

float WholeNumber(float v) {
    return static_cast<float>(core::ToLong(v));
}

// Row 20 and row 22 - (row 17 - row 20) of a column of the design unit loads, rounded.
std::array<float, 2> CasePair(float row20, float row17, float row22) {
    return {WholeNumber(row20), WholeNumber(row22 - (row17 - row20))};
}

FloorUnitSet ReadFloorUnits(int16_t level) {
    const auto& l = loads();
    const auto& plan = core::plan();
    FloorUnitSet u;
    const auto storeyColumn = [&](int column) {
        return CasePair(l.DesignUnitLoads[DesignLoadIndex(column, kFramePurpose, kSumBlock)],
                        l.DesignUnitLoads[DesignLoadIndex(column, kFrameSnowPurpose, kSumBlock)],
                        l.DesignUnitLoads[DesignLoadIndex(column, kSeismicPurpose, kSumBlock)]);
    };
    u.Roof = storeyColumn(plan.TopStorey + 1);
    const int floorLevel = level > 4 ? level - 4 : level;
    u.Floor = storeyColumn(floorLevel + 1);
    for (int k = 1; k <= 14; ++k) {
        u.Other[static_cast<std::size_t>(k)] = CasePair(
            l.OtherDesignUnitLoads[OtherDesignLoadIndex(k - 1, kFramePurpose, kSumBlock)],
            l.OtherDesignUnitLoads[OtherDesignLoadIndex(k - 1, kFrameSnowPurpose, kSumBlock)],
            l.OtherDesignUnitLoads[OtherDesignLoadIndex(k - 1, kSeismicPurpose, kSumBlock)]);
    }
    u.Ceiling = core::generalPrep().CeilingDeadLoad.Total;
    u.RoofSnow = static_cast<float>(core::ToShort(l.SnowLoad));
    u.OutdoorSnow = static_cast<float>(core::ToShort(l.SnowFlatFull));
    return u;
}

// What one side of the beam gathers.
struct FloorSide {
    std::array<float, 2> CaseLoad{};
    float Snow = 0;
    float Eave = 0;     // m
    float Spacing = 0;  // m, joists or rafters
    bool ParallelJoists = false;
    float WidthFactor = 0.5f;
    int16_t Flags = 0;
};

void MaxWith(std::array<float, 2>& side, const std::array<float, 2>& load) {
    for (std::size_t c = 0; c < 2; ++c) side[c] = std::max(side[c], load[c]);
}

// Classifies a cell word or a floor code for one side. The eave overhang and the rafter
// spacing belong to the grid form only (eaveDirection 0 or 1; -1 for the polygon form).
void ClassifyFloorCell(int32_t word, const FloorUnitSet& u, FloorSide& side, int eaveDirection) {
    const int32_t other = core::MemberKindIs(kq::kSpecialFloorNumber, word);
    if (other >= 1 && other <= 14) {
        MaxWith(side.CaseLoad, u.Other[static_cast<std::size_t>(other)]);
        if (core::general().OtherFloorOutdoor[static_cast<std::size_t>(other)] != 0)
            side.Snow = std::max(side.Snow, u.OutdoorSnow);
        side.Flags |= floor_side::kFloor;
    } else if (core::MemberKindIs(kq::kRoof, word) != 0) {
        if ((word & core::cell_bit::kCeiling) != 0) {
            MaxWith(side.CaseLoad, u.Roof);
        } else {
            MaxWith(side.CaseLoad, {u.Roof[0] - u.Ceiling, u.Roof[1] - u.Ceiling});
        }
        side.Snow = std::max(side.Snow, u.RoofSnow);
        if (eaveDirection >= 0) {
            side.Spacing = core::general().RafterSpacing;
            if (core::MemberKindIs(kq::kRoofJoinedOutside, word) != 0)
                side.Eave = core::general().EaveOverhangs[static_cast<std::size_t>(eaveDirection)];
            side.Flags |= floor_side::kRoof;
        }
    } else if (core::MemberClassIs(core::cell_bit::kFloor, word) != 0) {
        MaxWith(side.CaseLoad, u.Floor);
        side.Flags |= floor_side::kFloor;
    } else if (core::MemberClassIs(core::cell_bit::kCeiling, word) != 0) {
        MaxWith(side.CaseLoad, {u.Ceiling, u.Ceiling});
    }
}

// A point outside the cell map reads as empty, so every walk stops at the map's edge.
int32_t CellWord(int16_t level, int qx, int qy) {
    const auto& map = core::plan().GridCellMap;
    if (qx < 0 || qy < 0 || static_cast<std::size_t>(qx) >= map.Extent(1) ||
        static_cast<std::size_t>(qy) >= map.Extent(2))
        return 0;
    return map(level, qx, qy);
}

// The map level of a plane, and whether the plane is skipped for the beam's level.
int16_t MapLevel(int16_t level, int16_t plane) {
    if (plane == 0 || level > 4) return level;
    return static_cast<int16_t>(level + 4);
}

// Steps every gathering begins with: the plane's fields zeroed (its widths too, so a skipped
// plane shows none of the beam gathered before), the interior nodes set. Returns false when the
// plane carries nothing for a beam of this level.
bool BeginPlane(int16_t level, int16_t plane, int16_t kind) {
    auto& b = currentBeamBlock();
    for (int s = 0; s < 2; ++s) {
        b.TributaryWidths[PlaneSide(plane, s)] = 0;
        b.SnowUnitLoads[PlaneSide(plane, s)] = 0;
        b.SnowSideLoads[PlaneSide(plane, s)] = 0;
        for (int c = 0; c < 2; ++c) {
            b.FloorUnitLoads[PlaneSideCase(plane, s, c)] = 0;
            b.FloorSideLoads[PlaneSideCase(plane, s, c)] = 0;
        }
    }
    for (int c = 0; c < 2; ++c) b.FloorLoads[PlaneCase(plane, c)] = 0;
    b.FloorSnowLoads[static_cast<std::size_t>(plane)] = 0;
    if (plane == 0 && level > 4) return false;
    if (kind == core::beam_kind::kCantileverFreeEnd) {
        b.InteriorFrom = static_cast<int16_t>(b.SpanFrom + 1);
        b.InteriorTo = b.SpanTo;
    } else if (kind == core::beam_kind::kCantileverFreeStart) {
        b.InteriorFrom = b.SpanFrom;
        b.InteriorTo = static_cast<int16_t>(b.SpanTo - 1);
    } else {
        b.InteriorFrom = static_cast<int16_t>(b.SpanFrom + 1);
        b.InteriorTo = static_cast<int16_t>(b.SpanTo - 1);
    }
    return true;
}

// The roof plane rests on the beam along its whole line: every quarter point from `first` to
// `last` in steps of `step` on the beam's line carries the mark of a point resting on the level
// four below.
bool RoofRestsOnBeam(int16_t mapLevel, int first, int last, int step) {
    const auto& b = currentBeamBlock();
    for (int q = first; q <= last; q += step) {
        const int32_t w = b.Direction == 0 ? CellWord(mapLevel, q, 4 * b.StartY)
                                           : CellWord(mapLevel, 4 * b.StartX, q);
        if (core::MemberKindIs(kq::kDummyColumn, w) == 0) return false;
    }
    return true;
}

// Unit loads and totals of the plane from the sides' widths.
void FinishPlane(int16_t plane, const std::array<FloorSide, 2>& sides) {
    auto& b = currentBeamBlock();
    for (int s = 0; s < 2; ++s) {
        const FloorSide& side = sides[static_cast<std::size_t>(s)];
        const float width = b.TributaryWidths[PlaneSide(plane, s)];
        for (int c = 0; c < 2; ++c)
            b.FloorUnitLoads[PlaneSideCase(plane, s, c)] =
                width > 0 ? side.CaseLoad[static_cast<std::size_t>(c)] / 10000.0f : 0;
        b.SnowUnitLoads[PlaneSide(plane, s)] = width > 0 ? side.Snow / 10000.0f : 0;
    }
    for (int s = 0; s < 2; ++s) {
        const float width = b.TributaryWidths[PlaneSide(plane, s)];
        b.SnowSideLoads[PlaneSide(plane, s)] = b.SnowUnitLoads[PlaneSide(plane, s)] * width;
        b.FloorSnowLoads[static_cast<std::size_t>(plane)] += b.SnowSideLoads[PlaneSide(plane, s)];
        for (int c = 0; c < 2; ++c) {
            b.FloorSideLoads[PlaneSideCase(plane, s, c)] =
                b.FloorUnitLoads[PlaneSideCase(plane, s, c)] * width;
            b.FloorLoads[PlaneCase(plane, c)] += b.FloorSideLoads[PlaneSideCase(plane, s, c)];
        }
    }
}

// The beam's span in cm. An oblique beam is measured straight between its end nodes.
void SetSpanOfBeam() {
    auto& b = currentBeamBlock();
    float metres = 0;
    if (b.Direction == 0)
        metres = core::GridPointDistance(b.SpanFrom, b.LineIndex, b.SpanTo, b.LineIndex);
    else if (b.Direction == 1)
        metres = core::GridPointDistance(b.LineIndex, b.SpanFrom, b.LineIndex, b.SpanTo);
    else
        metres = core::GridPointDistance(b.StartX, b.StartY, b.EndX, b.EndY);
    b.Span = metres * 100.0f;
}

// How far the floor on one side reaches across the beam, sampled at the quarter point q along
// it: the offset (quarter units, signed by the side) of the grid line where the joists end.
struct DepthWalk {
    int16_t CellAlong;     // joists spanning onto the beam
    int16_t CellParallel;  // joists parallel to the beam
    int16_t BeamAcross;    // a beam parallel to this one stops the walk
};

int WalkFloorDepth(int16_t mapLevel, bool alongX, int q, int line, int sense, const DepthWalk& walk,
                   FloorSide& side) {
    const auto word = [&](int across) {
        return alongX ? CellWord(mapLevel, q, across) : CellWord(mapLevel, across, q);
    };
    const int32_t first = word(line + sense);
    if (core::MemberKindIs(walk.CellAlong, first) == 0) {
        if (core::MemberKindIs(walk.CellParallel, first) != 0) side.ParallelJoists = true;
        return 0;
    }
    int offset = 4 * sense;
    for (;;) {
        if (core::MemberKindIs(walk.BeamAcross, word(line + offset)) != 0) break;
        if (core::MemberKindIs(walk.CellAlong, word(line + offset + sense)) == 0) {
            side.WidthFactor = 1.0f;
            break;
        }
        offset += 4 * sense;
    }
    return offset;
}

}  // namespace

int16_t GatherFloorLoads(int16_t flag, int16_t level, int16_t entry, int16_t plane, int16_t x1,
                         int16_t y1, int16_t x2, int16_t y2, int16_t kind) {
    (void)entry;
    auto& b = currentBeamBlock();
    const auto& g = core::general();
    if (!BeginPlane(level, plane, kind)) return 0;
    const int16_t m = MapLevel(level, plane);
    if (m != level) {
        const bool rests = b.Direction == 0   ? RoofRestsOnBeam(m, 4 * x1, 4 * x2, 1)
                           : b.Direction == 1 ? RoofRestsOnBeam(m, 4 * y1, 4 * y2, 1)
                                              : true;
        if (!rests) return 0;
    }
    const FloorUnitSet u = ReadFloorUnits(level);
    std::array<FloorSide, 2> sides{};
    for (auto& side : sides) side.Spacing = g.JoistSpacing;
    int minOffset = 0;
    int maxOffset = 0;
    if (b.Direction == 0 || b.Direction == 1) {
        const bool alongX = b.Direction == 0;
        const int line = alongX ? 4 * y1 : 4 * x1;
        const int from = alongX ? 4 * x1 : 4 * y1;
        const int to = alongX ? 4 * x2 : 4 * y2;
        const int eaveDirection = alongX ? 1 : 0;
        const DepthWalk walk =
            alongX ? DepthWalk{kq::kInsideFloorJoistsVertical, kq::kInsideFloorJoistsHorizontal,
                               kq::kLineOrCantileverAlongX}
                   : DepthWalk{kq::kInsideFloorJoistsHorizontal, kq::kInsideFloorJoistsVertical,
                               kq::kLineOrCantileverAlongY};
        for (int q = from + 1; q <= to - 1; q += 2) {
            const int32_t below = alongX ? CellWord(m, q, line - 1) : CellWord(m, line - 1, q);
            const int32_t above = alongX ? CellWord(m, q, line + 1) : CellWord(m, line + 1, q);
            ClassifyFloorCell(below, u, sides[0], eaveDirection);
            ClassifyFloorCell(above, u, sides[1], eaveDirection);
            minOffset = std::min(minOffset, WalkFloorDepth(m, alongX, q, line, -1, walk, sides[0]));
            maxOffset = std::max(maxOffset, WalkFloorDepth(m, alongX, q, line, +1, walk, sides[1]));
        }
        const std::array<int, 2> grids = {-minOffset / 4, maxOffset / 4};
        for (int s = 0; s < 2; ++s) {
            const FloorSide& side = sides[static_cast<std::size_t>(s)];
            const int n = grids[static_cast<std::size_t>(s)];
            const auto other = static_cast<int16_t>(s == 0 ? b.LineIndex - n : b.LineIndex + n);
            const float d = alongX ? std::max(core::GridPointDY(b.StartX, b.LineIndex, other),
                                              core::GridPointDY(b.EndX, b.LineIndex, other))
                                   : std::max(core::GridPointDX(b.StartY, b.LineIndex, other),
                                              core::GridPointDX(b.EndY, b.LineIndex, other));
            float width = d * 100.0f * side.WidthFactor;
            if (side.Eave * 100.0f > width) width = side.Eave * 100.0f;
            b.TributaryWidths[PlaneSide(plane, s)] = width;
        }
    }
    if (flag == -1) {
        for (int s = 0; s < 2; ++s) {
            const FloorSide& side = sides[static_cast<std::size_t>(s)];
            if (b.TributaryWidths[PlaneSide(plane, s)] < 0.0001f && side.ParallelJoists)
                b.TributaryWidths[PlaneSide(plane, s)] = side.Spacing * 0.5f * 100.0f;
        }
    }
    FinishPlane(plane, sides);
    SetSpanOfBeam();
    return static_cast<int16_t>(sides[0].Flags | sides[1].Flags);
}

int16_t GatherFloorLoadsPolygon(int16_t flag, int16_t level, int16_t entry, int16_t plane,
                                int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind) {
    (void)flag;
    auto& b = currentBeamBlock();
    const auto& plan = core::plan();
    if (!BeginPlane(level, plane, kind)) return 0;
    const int16_t m = MapLevel(level, plane);
    if (m != level) {
        const bool rests = b.Direction == 0   ? RoofRestsOnBeam(m, 4 * x1 + 1, 4 * x2 - 1, 2)
                           : b.Direction == 1 ? RoofRestsOnBeam(m, 4 * y1 + 1, 4 * y2 - 1, 2)
                                              : false;
        if (!rests) return 0;
    }
    const FloorUnitSet u = ReadFloorUnits(level);
    std::array<FloorSide, 2> sides{};
    int32_t low = 0x3FFFFFFF;
    int32_t high = -0x3FFFFFFF;
    const core::GridPoint start = plan.GridPointsScaled(x1, y1);
    const core::GridPoint end = plan.GridPointsScaled(x2, y2);
    const bool oblique = start.x != end.x && start.y != end.y;
    const bool alongY = b.Direction == 1;
    const auto& t = polyLoads();
    // The areas the beam carries on the plane: on its own level under its entry, on the roof
    // plane above it as a lower design beam.
    const bool designBeam = entry >= 0 && entry < support_ref::kColumnBase;
    const auto ref =
        static_cast<int16_t>(m == level ? entry : support_ref::kLowerDesignBeamBase + entry);
    for (const int32_t r : designBeam ? std::span<const int32_t>(LoadAreasOfMember(m, ref))
                                      : std::span<const int32_t>()) {
        const LoadAreaRecord& rec = t.LoadAreaList[r];
        for (int which = 0; which < 2; ++which) {
            const geometry::Region& area = rec.SideAreas[which == 0 ? 0 : 2];
            if (area.empty()) continue;
            geometry::Box box = area.box;
            if (oblique)
                box = geometry::Rotated(geometry::kAlongSegment, {start.x, start.y}, {end.x, end.y},
                                        area)
                          .box;
            // The first area lies on the side of smaller Y for a beam along X (or oblique), on the
            // side of larger X for a beam along Y.
            const int side = alongY ? 1 - which : which;
            if (side == 0)
                low = std::min(low, alongY ? box.xMin : box.yMin);
            else
                high = std::max(high, alongY ? box.xMax : box.yMax);
            ClassifyFloorCell(rec.FloorKind, u, sides[static_cast<std::size_t>(side)], -1);
        }
    }
    const int32_t origin = alongY ? start.x : start.y;
    if (origin - low > 0)
        b.TributaryWidths[PlaneSide(plane, 0)] = geometry::FromMicroUnits(origin - low) * 100.0f;
    if (high - origin >= 1)
        b.TributaryWidths[PlaneSide(plane, 1)] = geometry::FromMicroUnits(high - origin) * 100.0f;
    FinishPlane(plane, sides);
    b.Span = core::GridPointDistance(x1, y1, x2, y2) * 100.0f;
    return 0;
}

}  // namespace calc

/*
 * Follows point loads through beams that carry one another and sums what reaches each grid node
 * into the shared beam-end node tables. TraceBeamLoads clears those tables and then runs four
 * sources: beam end reactions, standing columns, plan line loads and wall weights. Each source
 * turns its loads into node loads and hands them to PassPointLoad, which recurses from carrying
 * node to carrying node. The starting node is not recorded by the walk, so callers that want it
 * recorded call AddBeamNodeLoad themselves. Node coordinates count grid lines; cell map
 * coordinates are four times as fine.
 */
#include "calc/members/load_tracing.h"

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/loads/load_takedown.h"
#include "calc/loads/takedown_internal.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_floor_loads.h"
#include "calc/members/beam_loads.h"
#include "calc/members/beam_runs.h"
#include "calc/members/member_checks.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

namespace kq = core::kind_question;

constexpr int16_t kTracingLineAlongYError = 477;
constexpr int16_t kTracingLineAlongXError = 478;
constexpr int16_t kTracingSpanEndError = 470;
constexpr int16_t kTracingMarkTargetError = 410;
constexpr int16_t kTracingEndlessError = 479;
// Kind bit of the cantilevers (272 free at the end point, 288 free at the start point).
constexpr int16_t kTracingCantileverBit = 0x100;

int32_t TracingCell(int16_t level, int qx, int qy) {
    return core::plan().GridCellMap(level, qx, qy);
}

bool TracingColumnAt(int16_t level, int qx, int qy) {
    return core::MemberClassIs(core::cell_bit::kColumn, TracingCell(level, qx, qy)) != 0;
}

// True when grid node (x, y) lies within the node tables.
bool TracingNodeOnTables(int x, int y) {
    const int g = core::plan().GridCapacity;
    return x >= 0 && y >= 0 && x <= g && y <= g;
}

using takedown_detail::TransferWalk;

void PassPointLoadStep(TransferWalk& walk, int16_t level, int16_t x, int16_t y, float snow,
                       const TracedCases& cases);

// Records a share at the end node of a beam run and passes it on from there, unless a column
// stands at the end. An end beyond the node tables (a run that left the grid) drops the share.
void PassToBeamEnd(TransferWalk& walk, int16_t level, int qx, int qy, float snow,
                   const TracedCases& cases) {
    // A run that reached the map's edge has been reported by the walk.
    if (qx < 0 || qy < 0 || qx > core::plan().QuarterGridCapacity ||
        qy > core::plan().QuarterGridCapacity)
        return;
    // A column takes the share straight down, so it is neither recorded nor passed on.
    if (TracingColumnAt(level, qx, qy)) return;
    const int16_t ex = QuarterToGridRound(static_cast<int16_t>(qx));
    const int16_t ey = QuarterToGridRound(static_cast<int16_t>(qy));
    if (!TracingNodeOnTables(ex, ey)) {
        LogBeamFatalError(kTracingSpanEndError, level);
        return;
    }
    AddBeamNodeLoad(level, ex, ey, snow, cases);
    PassPointLoadStep(walk, level, ex, ey, snow, cases);
}

// Decides by the cell at the node what takes the load. The order of the tests is a priority: a
// column or sill ends the chain even where a beam also runs through, then comes a load-passing
// mark, and a beam run is looked for last.
void PassPointLoadStep(TransferWalk& walk, int16_t level, int16_t x, int16_t y, float snow,
                       const TracedCases& cases) {
    // The walk is shared by both branches of a split, so its bound holds for the whole tree of a
    // load and not for one path. A refused step returns before depth is raised, which keeps it
    // paired with the decrement at the end.
    if (!walk.Step()) return;
    ++walk.depth;
    const int qx = 4 * x, qy = 4 * y;
    const int32_t w = TracingCell(level, qx, qy);
    if (core::MemberClassIs(core::cell_bit::kColumn, w) != 0 ||
        core::MemberClassIs(core::cell_bit::kSill, w) != 0 ||
        core::MemberKindIs(kq::kSillEnd, w) != 0) {
        // The load goes straight down.
    } else if (core::MemberKindIs(kq::kCantilever, w) != 0) {
        int16_t tx = -1, ty = -1;
        if (FollowLoadPassingMark(level, static_cast<int16_t>(qx), static_cast<int16_t>(qy), tx,
                                  ty) >= 0) {
            // A target off the node tables would index past them, so the load is dropped with an
            // error instead.
            if (!TracingNodeOnTables(tx, ty)) {
                LogBeamFatalError(kTracingMarkTargetError, level);
            } else if (!TracingColumnAt(level, 4 * tx, 4 * ty)) {
                AddBeamNodeLoad(level, tx, ty, snow, cases);
                PassPointLoadStep(walk, level, tx, ty, snow, cases);
            }
        }
    } else {
        const bool alongX = core::MemberKindIs(kq::kBeamSillWallAlongX, w) != 0;
        const bool alongY = !alongX && core::MemberKindIs(kq::kBeamSillWallAlongY, w) != 0;
        if (alongX || alongY) {
            int16_t minusEnd = 0, plusEnd = 0;
            float am = 0, ap = 0;
            FindBeamSpanEnds(level, alongX ? 0 : 1, static_cast<int16_t>(qx),
                             static_cast<int16_t>(qy), minusEnd, plusEnd, am, ap);
            const float t = am + ap;
            float snowMinus = 0, snowPlus = 0;
            TracedCases minus{}, plus{};
            // Each end takes the part set by the distance to the other end: a load of 10 with am =
            // 1 and ap = 3 gives 10 * 3 / 4 = 7.5 to the minus end and 2.5 to the plus end. With
            // no measurable span both shares stay zero, which avoids the division.
            if (t > 0.0001f) {
                snowMinus = snow * ap / t;
                snowPlus = snow * am / t;
                for (int k = 0; k < 2; ++k) {
                    minus[k] = cases[k] * ap / t;
                    plus[k] = cases[k] * am / t;
                }
            }
            if (alongX) {
                PassToBeamEnd(walk, level, minusEnd, qy, snowMinus, minus);
                PassToBeamEnd(walk, level, plusEnd, qy, snowPlus, plus);
            } else {
                PassToBeamEnd(walk, level, qx, minusEnd, snowMinus, minus);
                PassToBeamEnd(walk, level, qx, plusEnd, snowPlus, plus);
            }
        }
        // Otherwise the node ends the beams that meet there and nothing carries the load on.
    }
    --walk.depth;
}

// The grid segments of a line load along X (alongX) or Y on grid line `line`, nodes from..to.
void TraceLineSegments(int16_t level, bool alongX, int16_t line, int16_t from, int16_t to,
                       float load) {
    const auto& plan = core::plan();
    const int16_t runQuestion = alongX ? kq::kBeamSillWallAlongX : kq::kBeamSillWallAlongY;
    const int16_t error = alongX ? kTracingLineAlongXError : kTracingLineAlongYError;
    const int fixed = 4 * line;
    auto cell = [&](int along) {
        return alongX ? TracingCell(level, along, fixed) : TracingCell(level, fixed, along);
    };
    auto distance = [&](int a, int b) {
        const auto ia = static_cast<int16_t>(a), ib = static_cast<int16_t>(b);
        return alongX ? core::GridPointDistance(ia, line, ib, line)
                      : core::GridPointDistance(line, ia, line, ib);
    };
    auto runsThrough = [&](int node) {
        return core::MemberKindIs(runQuestion, cell(4 * node)) != 0;
    };
    for (int u = from; u < to; ++u) {
        // The first quarter point inside the segment shows what lies under it, where a node's cell
        // could belong to something else. Segment 3 is read at 13, between its nodes at 12 and 16.
        const int along = 4 * u + 1;
        const int32_t w = cell(along);
        if (core::MemberKindIs(runQuestion, w) != 0) {
            // The supports of the beam run: the first nodes on either side it does not run through.
            int a = u;
            while (a >= 0 && runsThrough(a)) --a;
            // Starting from the segment's own two nodes keeps it inside the span a to b. The range
            // is tested before the cell is read, so neither search reads below 0 or above MaxGrid.
            int b = u + 1;
            while (b <= plan.MaxGrid && runsThrough(b)) ++b;
            if (a < 0 || b > plan.MaxGrid) {
                LogBeamFatalError(error, level);
                continue;
            }
            const float s = distance(u, u + 1);
            const float span = distance(a, b);
            // Distances run from each support to the middle of the segment, where its load is
            // taken to act. With nodes 1 m apart, supports 2 and 5 and segment 2, da is 0.5 and db
            // 2.5; a load of 1000 N/m gives a unit of 333.3, so 833 N go to the lower support and
            // 167 N to the upper.
            const float da = distance(a, u) + s / 2;
            const float db = distance(u + 1, b) + s / 2;
            const float unit = core::SafeDivide(load * s, span);
            if (unit > 0) {
                const TracedCases lower{unit * db, unit * db};
                const TracedCases upper{unit * da, unit * da};
                const auto ax = static_cast<int16_t>(alongX ? a : line),
                           ay = static_cast<int16_t>(alongX ? line : a);
                const auto bx = static_cast<int16_t>(alongX ? b : line),
                           by = static_cast<int16_t>(alongX ? line : b);
                // Recorded even where a column stands at the support, unlike in PassToBeamEnd;
                // PassPointLoad then stops there at once.
                AddBeamNodeLoad(level, ax, ay, 0, lower);
                AddBeamNodeLoad(level, bx, by, 0, upper);
                PassPointLoad(level, ax, ay, 0, lower);
                PassPointLoad(level, bx, by, 0, upper);
            }
        } else if (core::MemberKindIs(kq::kCantilever, w) != 0) {
            const int qx = alongX ? along : fixed, qy = alongX ? fixed : along;
            int16_t tx = -1, ty = -1;
            if (FollowLoadPassingMark(level, static_cast<int16_t>(qx), static_cast<int16_t>(qy), tx,
                                      ty) < 0)
                continue;
            if (!TracingNodeOnTables(tx, ty)) {
                LogBeamFatalError(kTracingMarkTargetError, level);
                continue;
            }
            // A mark hands over the whole segment, with no lever rule: 1000 N/m over 0.91 m is 910
            // N at the target.
            const float whole = load * distance(u, u + 1);
            const TracedCases both{whole, whole};
            AddBeamNodeLoad(level, tx, ty, 0, both);
            PassPointLoad(level, tx, ty, 0, both);
        } else {
            LogBeamFatalError(error, level);
        }
    }
}

// The node loads of a column or strut of `loadLevel` at (x, y) handed to the beams of `beamLevel`.
void TraceStandingMembers(int16_t loadLevel, int16_t beamLevel) {
    const auto& plan = core::plan();
    const auto& nodeLoads = takedown().NodeLoadTable;
    for (int16_t k = 0; k < plan.ColumnCount[loadLevel]; ++k) {
        const core::ColumnRecord& c = plan.ColumnTable[loadLevel][k];
        if (c.Deleted != 0) continue;
        // A column on the beam level at the same node takes the load, so no beam is involved.
        if (core::ColumnAtNode(beamLevel, c.X, c.Y)) continue;
        const float n0 = nodeLoads(0, loadLevel, c.X, c.Y);
        const float n2 = nodeLoads(2, loadLevel, c.X, c.Y);
        const float n3 = nodeLoads(3, loadLevel, c.X, c.Y);
        const float n4 = nodeLoads(4, loadLevel, c.X, c.Y);
        // The second case is n4 less the difference n0 - n2, and the snow part is what n3 has
        // above n2: 10, 8, 11 and 9 for n0, n2, n3 and n4 give cases 8 and 7 and snow 3.
        const TracedCases cases{n2, n4 - (n0 - n2)};
        const float snow = n3 - cases[0];
        if (snow > 0 || cases[0] > 0) PassPointLoad(beamLevel, c.X, c.Y, snow, cases);
    }
}

}  // namespace

void AddBeamNodeLoad(int16_t level, int16_t x, int16_t y, float snow, const TracedCases& cases) {
    auto& t = polyLoads();
    t.BeamEndNodeSnowLoads(level, x, y) += snow;
    for (int k = 0; k < 2; ++k) t.BeamEndNodeLoads(level, x, y, k) += cases[k];
}

// Each load gets a fresh walk, so a long chain cannot use up the steps of the next one, and a cut
// chain is reported once however many branches were dropped.
void PassPointLoad(int16_t level, int16_t x, int16_t y, float snow, const TracedCases& cases) {
    TransferWalk walk;
    PassPointLoadStep(walk, level, x, y, snow, cases);
    if (walk.dropped) LogBeamFatalError(kTracingEndlessError, level);
}

void TraceLineLoad(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2, float load) {
    const auto& plan = core::plan();
    if (level == plan.LowestStorey - 1 && driver().BaseLevelInUse == 0) return;
    // A line whose ends coincide lands in the first branch and gives no segments, because the
    // segment loop runs only while u is below the end node.
    if (x1 == x2)
        TraceLineSegments(level, false, x1, y1, y2, load);
    else if (y1 == y2)
        TraceLineSegments(level, true, y1, x1, x2, load);
}

void TraceBeamEndReactions() {
    const auto& design = beamDesign();
    auto& b = currentBeamBlock();
    for (int16_t level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        for (int16_t i = 0; i < design.DesignBeamCount[level]; ++i) {
            const DesignBeamRecord& r = design.DesignBeamTable[level][i];
            if (design.BeamSpanTable[level][r.SpanIndex].SourceTable != span_source::kBeam)
                continue;
            const int16_t kind = r.Kind;
            // A cantilever hands its whole load to its one supported end, another beam half to
            // each end: 2000 N/m on 3 m gives 6000 N once or 3000 N twice.
            const float divisor = (kind & kTracingCantileverBit) != 0 ? 1.0f : 2.0f;
            // The helpers below work through the shared current beam block, so it must hold this
            // beam's ends before SetBeamAxis is called; the ends it held before are lost.
            b.StartX = r.StartX;
            b.EndX = r.EndX;
            b.StartY = r.StartY;
            b.EndY = r.EndY;
            SetBeamAxis();
            const bool columnAtStart = TracingColumnAt(level, 4 * r.StartX, 4 * r.StartY);
            const bool columnAtEnd = TracingColumnAt(level, 4 * r.EndX, 4 * r.EndY);
            if (columnAtStart && columnAtEnd) continue;
            for (int16_t plane = 0; plane <= 1; ++plane)
                GatherFloorLoads(0, level, i, plane, r.StartX, r.StartY, r.EndX, r.EndY, kind);
            // The negated comparison also skips a sum that is not a number.
            if (!(b.FloorLoads[PlaneCase(0, 0)] + b.FloorLoads[PlaneCase(1, 0)] > 0.0001f))
                continue;
            auto passEnd = [&](int16_t x, int16_t y) {
                const bool restsBelow =
                    core::MemberKindIs(kq::kDummyColumn, TracingCell(level, 4 * x, 4 * y)) != 0;
                // At a dummy column the load is received four levels lower, the same offset that
                // TraceStandingColumns uses: level 6 hands it to level 2.
                const auto receiving = static_cast<int16_t>(restsBelow ? level - 4 : level);
                const float snow = (b.FloorSnowLoads[0] + b.FloorSnowLoads[1]) * b.Span / divisor;
                TracedCases cases{};
                for (int k = 0; k < 2; ++k)
                    cases[k] = (b.FloorLoads[PlaneCase(0, k)] + b.FloorLoads[PlaneCase(1, k)]) *
                               b.Span / divisor;
                AddBeamNodeLoad(receiving, x, y, snow, cases);
                PassPointLoad(receiving, x, y, snow, cases);
            };
            // The free end of a cantilever carries nothing, and an end on a column needs no
            // tracing.
            if (kind != core::beam_kind::kCantileverFreeStart && !columnAtStart)
                passEnd(r.StartX, r.StartY);
            if (kind != core::beam_kind::kCantileverFreeEnd && !columnAtEnd)
                passEnd(r.EndX, r.EndY);
        }
    }
}

void TraceStandingColumns() {
    const auto& plan = core::plan();
    for (int16_t s = static_cast<int16_t>(plan.LowestStorey + 1); s <= plan.TopStorey; ++s)
        TraceStandingMembers(s, static_cast<int16_t>(s - 1));
    // Members four levels up load the level with the same storey number: with storeys 1 and 2,
    // level 5 loads level 1 and level 6 loads level 2. The loop above has already put storey 2 on
    // level 1.
    for (int16_t g = static_cast<int16_t>(plan.LowestStorey + 4); g <= plan.TopStorey + 4; ++g)
        TraceStandingMembers(g, static_cast<int16_t>(g - 4));
}

void TraceLineLoads() {
    const auto& plan = core::plan();
    for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
        const core::LineLoadRecord& r = plan.LineLoadTable[k];
        TraceLineLoad(r.Level, r.X1, r.Y1, r.X2, r.Y2, r.Load);
    }
}

void TraceWallWeights() {
    const auto& plan = core::plan();
    const auto& d = driver();
    const auto& prep = core::generalPrep();
    const int16_t mode = d.WallLoadHeightMode;
    const float factor = mode == 3 ? 0.5f : 1.0f;
    // Walls weigh on the level below their storey, so the lowest storey's walls count only when a
    // base level is there to receive them.
    const auto first =
        static_cast<int16_t>(d.BaseLevelInUse != 0 ? plan.LowestStorey : plan.LowestStorey + 1);
    for (int16_t s = first; s <= plan.TopStorey; ++s) {
        // The product is a weight per metre of wall: a dead load of 600 and a height of 2.8 give
        // 1680, halved to 840 in mode 3.
        const float outer = prep.OuterWallDeadLoads[s].Total * d.StoreyHeights[s];
        const float inner = prep.InnerWallDeadLoads[s].Total * d.StoreyHeights[s];
        const auto below = static_cast<int16_t>(s - 1);
        for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k) {
            const core::WallRecord& r = plan.WallTable[s][k];
            if (r.X1 != r.X2 && r.Y1 != r.Y2) continue;
            const float w = r.SideCode != 0 ? outer : inner;
            // Below mode 2 just the walls with the partition flag are traced; from mode 2 on the
            // others are too, and the bearing walls join in further down.
            if (mode > 1 || r.PartitionFlag != 0)
                TraceLineLoad(below, r.X1, r.Y1, r.X2, r.Y2, w * factor);
        }
        if (mode < 2) continue;
        for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k) {
            const core::BearingWallRecord& r = plan.BearingWallTable[s][k];
            if (r.X1 != r.X2 && r.Y1 != r.Y2) continue;
            const float w = r.SideCode != 0 ? outer : inner;
            TraceLineLoad(below, r.X1, r.Y1, r.X2, r.Y2, w * factor);
        }
    }
}

void TraceBeamLoads() {
    core::CheckFloatState();
    // The steps add to the node tables, so without the clearing a second run would count its loads
    // on top of the first.
    ClearBeamEndNodeLoads();
    TraceBeamEndReactions();
    TraceStandingColumns();
    TraceLineLoads();
    TraceWallWeights();
}

}  // namespace calc

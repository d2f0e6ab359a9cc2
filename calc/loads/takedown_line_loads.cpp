// Line-load groups and wall weights laid on the framing of a level and passed along the beams,
// by the lever rule, to the columns, struts and sills that carry them.
#include <utility>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/loads/load_takedown.h"
#include "calc/loads/takedown_internal.h"
#include "calc/members/beam_runs.h"
#include "core/fatal_error.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace takedown_detail {

namespace kq = core::kind_question;

// Turns line loads and wall weights into load-path records. Lines are cut into one-grid segments,
// each segment goes to the sill, beam run or cantilever beneath it, and the end shares go from
// member to member until a column or a sill takes them. The receiving sums gather in
// ColumnGroupLoads and SillGroupLoads, which all groups share. So each group has to be cleared,
// placed and registered before the next one starts.
const char* const kUnnamedLineLoadGroup = "線荷重";

bool LineLoadLevelInUse(int16_t level) {
    return core::LevelInRange(level) && core::plan().LevelUsed[level] != 0;
}

// The upper bound is inclusive: the point at QuarterGridCapacity is still on the map.
bool InsideTakedownMap(int q) {
    return q >= 0 && q <= core::plan().QuarterGridCapacity;
}

// From quarter coordinate `from`, steps by `step` along the direction while the run query holds
// at the reached point; the first point where it fails (or the map's edge) is the run's end.
int16_t WalkCarryingRunEnd(int16_t level, int16_t question, bool alongX, int fixed, int from,
                           int step) {
    // The cell is tested at q before each step, so a start point that already fails is returned
    // unchanged. The loop looks at q + step first, so a walk that reaches the map's edge returns
    // the edge point without testing it.
    int q = from;
    while (InsideTakedownMap(q + step)) {
        const int32_t w =
            alongX ? TakedownCellWord(level, q, fixed) : TakedownCellWord(level, fixed, q);
        if (core::MemberKindIs(question, w) == 0) break;
        q += step;
    }
    return static_cast<int16_t>(q);
}

// A code that names no beam or sill gives entry -1 and leaves the sums as they are.
void AddToSillGroup(int32_t code, float p) {
    const int32_t entry = BeamEntryOfCode(code);
    if (entry >= 0) takedown().SillGroupLoads[entry] += p;
}

// Declared ahead because the split and the step call each other.
void TransferPointLoadStep(TransferWalk& walk, int16_t level, int16_t gx, int16_t gy, float p);

// Splits p at grid node (gx, gy) by the lever rule between the two ends of the run along X or
// Y through it, and passes each share on.
void SplitAlongCarryingRun(TransferWalk& walk, int16_t level, int16_t gx, int16_t gy, float p,
                           bool alongX) {
    const int16_t question = alongX ? kq::kBeamSillWallAlongX : kq::kBeamSillWallAlongY;
    // Grid node 5 lies at quarter point 20, so the walks start at 19 and 21. The node's own cell
    // is not tested and does not cut the run.
    const int at = alongX ? 4 * gx : 4 * gy;
    const int fixed = alongX ? 4 * gy : 4 * gx;
    const int16_t minusEnd =
        QuarterToGridRound(WalkCarryingRunEnd(level, question, alongX, fixed, at - 1, -1));
    const int16_t plusEnd =
        QuarterToGridRound(WalkCarryingRunEnd(level, question, alongX, fixed, at + 1, 1));
    const float dMinus = alongX ? core::GridPointDistance(gx, gy, minusEnd, gy)
                                : core::GridPointDistance(gx, gy, gx, minusEnd);
    const float dPlus = alongX ? core::GridPointDistance(gx, gy, plusEnd, gy)
                               : core::GridPointDistance(gx, gy, gx, plusEnd);
    const float span = dMinus + dPlus;
    // A run of no length gives both ends a share of 0, and a load of 0 is not passed on.
    if (span <= kTakedownZero) return;
    // Each end gets the share of the opposite distance, so the nearer end carries more. With p =
    // 8, dMinus = 1 and dPlus = 3 the minus end gets 6 and the plus end 2. When the node is itself
    // an end of the run, that end gets all of p back at the same node, and only the bounds of the
    // walk stop the recursion.
    const float shareMinus = p * dPlus / span;
    const float sharePlus = p * dMinus / span;
    if (alongX) {
        TransferPointLoadStep(walk, level, minusEnd, gy, shareMinus);
        TransferPointLoadStep(walk, level, plusEnd, gy, sharePlus);
    } else {
        TransferPointLoadStep(walk, level, gx, minusEnd, shareMinus);
        TransferPointLoadStep(walk, level, gx, plusEnd, sharePlus);
    }
}

// Follows one load from node to node by recursion until a column or sill takes it. The order of
// the questions matters, because the first one that holds decides: a dummy column is asked for
// before a column and a sill end before a sill, and where runs along X and Y both hold, only the X
// run is used.
void TransferPointLoadStep(TransferWalk& walk, int16_t level, int16_t gx, int16_t gy, float p) {
    // A share that counts as zero is not passed on: beams that rest on each other in a ring
    // (a pinwheel) hand a shrinking share round until it is spent.
    if (CountsAsZero(p)) return;
    // Tested before depth is raised, so a refused step leaves the depth balanced. Depth falls
    // again on the way back, while visits keeps growing over all branches of the same walk.
    if (!walk.Step()) return;
    ++walk.depth;
    const int16_t qx = static_cast<int16_t>(4 * gx), qy = static_cast<int16_t>(4 * gy);
    const int32_t w = TakedownCellWord(level, qx, qy);
    if (core::MemberKindIs(kq::kDummyColumn, w) != 0) {
        // The whole load goes to the same grid node four levels down, for example from level 6 to
        // level 2.
        TransferPointLoadStep(walk, static_cast<int16_t>(level - 4), gx, gy, p);
    } else if (core::MemberClassIs(core::cell_bit::kColumn, w) != 0) {
        // Column entries lie below kBeamReceiverBase, since receiver numbers from there on stand
        // for beams and sills. An entry outside that range raises error 111.
        const int16_t entry = core::plan().ColumnNodeMap(level, qx, qy);
        if (entry >= 0 && entry < kBeamReceiverBase)
            takedown().ColumnGroupLoads(level, entry) += p;
        else
            core::ShowFatalError(111);
    } else if (core::MemberKindIs(kq::kSillEnd, w) != 0) {
        SplitSillJunctionLoad(level, qx, qy, p);
    } else if (core::MemberKindIs(kq::kSill, w) != 0) {
        AddToSillGroup(core::NodeMemberCode(level, qx, qy), p);
    } else if (core::MemberKindIs(kq::kCantilever, w) != 0) {
        // The whole load moves to the node the mark leads to, without a split. If rx is still
        // negative after the call, the load goes no further.
        int16_t rx = -1, ry = -1;
        FollowLoadPassingMark(level, qx, qy, rx, ry);
        if (rx >= 0) TransferPointLoadStep(walk, level, rx, ry, p);
    } else if (core::MemberKindIs(kq::kBeamSillWallAlongX, w) != 0) {
        SplitAlongCarryingRun(walk, level, gx, gy, p, true);
    } else if (core::MemberKindIs(kq::kBeamSillWallAlongY, w) != 0) {
        SplitAlongCarryingRun(walk, level, gx, gy, p, false);
    } else {
        core::ShowFatalError(755);
    }
    --walk.depth;
}

// One grid segment of a line load along a grid line: the load P of the segment from grid index
// k to k + 1 (along the line), with the line at grid index `line` across it.
void PlaceLineLoadSegment(int16_t level, bool alongX, int16_t line, int16_t k, float segment,
                          float load) {
    const int16_t sillQuestion = alongX ? kq::kSillAlongX : kq::kSillAlongY;
    const int16_t runQuestion = alongX ? kq::kBeamSillWallAlongX : kq::kBeamSillWallAlongY;
    const int16_t cantileverQuestion = alongX ? kq::kCantileverAlongX : kq::kCantileverAlongY;
    const int fixed = 4 * line;
    // The kind is read at the first quarter point inside the segment, not at a node where crossing
    // members meet. For k = 3 that is point 13, between the nodes at 12 and 16.
    const int along = 4 * k + 1;
    const int qx = alongX ? along : fixed, qy = alongX ? fixed : along;
    const int32_t w = TakedownCellWord(level, qx, qy);
    auto node = [&](int16_t at) {
        return alongX ? std::pair<int16_t, int16_t>{at, line}
                      : std::pair<int16_t, int16_t>{line, at};
    };
    if (core::MemberKindIs(sillQuestion, w) != 0) {
        AddToSillGroup(
            core::NodeMemberCode(level, static_cast<int16_t>(qx), static_cast<int16_t>(qy)), load);
    } else if (core::MemberKindIs(runQuestion, w) != 0) {
        // The walks start at the segment's own end nodes, 4k and 4k + 4, and go outwards, so a run
        // that stops at one of these nodes ends there.
        const int16_t lo =
            QuarterToGridRound(WalkCarryingRunEnd(level, runQuestion, alongX, fixed, 4 * k, -1));
        const int16_t hi =
            QuarterToGridRound(WalkCarryingRunEnd(level, runQuestion, alongX, fixed, 4 * k + 4, 1));
        const auto [loX, loY] = node(lo);
        const auto [hiX, hiY] = node(hi);
        const auto [kX, kY] = node(k);
        const auto [k1X, k1Y] = node(static_cast<int16_t>(k + 1));
        const float span = core::GridPointDistance(loX, loY, hiX, hiY);
        // Here a and b are the distances from the segment's midpoint to the low and the high end
        // of the run. For a run from 0 to 4 and a segment from 1 to 2, a = 1.5 and b = 2.5, so a
        // load of 8 gives 5 to the low end and 3 to the high end.
        const float a = core::GridPointDistance(loX, loY, kX, kY) + segment / 2;
        const float b = segment / 2 + core::GridPointDistance(k1X, k1Y, hiX, hiY);
        if (span <= kTakedownZero) return;
        // Each end starts a hand-over of its own, with fresh depth and visit counts.
        TransferPointLoad(level, loX, loY, load * b / span);
        TransferPointLoad(level, hiX, hiY, load * a / span);
    } else if (core::MemberKindIs(cantileverQuestion, w) != 0) {
        int16_t rx = -1, ry = -1;
        FollowLoadPassingMark(level, static_cast<int16_t>(qx), static_cast<int16_t>(qy), rx, ry);
        if (rx >= 0) TransferPointLoad(level, rx, ry, load);
    } else {
        // Nothing under the segment can carry it: error 753 for a line along X, 752 for one along
        // Y.
        core::ShowFatalError(alongX ? 753 : 752);
    }
}

// Places the walls of one side-code class (outer: side code not 0) of every storey.
void PlaceWallWeightGroup(bool outer) {
    const auto& plan = core::plan();
    const auto& d = driver();
    const auto& prep = core::generalPrep();
    const int16_t method = d.WallLoadHeightMode;
    // Mode 3 counts half the storey height: a unit load of 2 on a height of 3 gives 3 per length
    // instead of 6.
    const float factor = method == 3 ? 0.5f : 1.0f;
    // The walls of storey s load level s - 1. Without a base level in use, the lowest storey is
    // left out because its walls would load the level below it.
    const int16_t lowest =
        static_cast<int16_t>(d.BaseLevelInUse != 0 ? plan.LowestStorey : plan.LowestStorey + 1);
    for (int16_t s = plan.TopStorey; s >= lowest; --s) {
        if (plan.LevelUsed[s] == 0) continue;
        const float unit =
            outer ? prep.OuterWallDeadLoads[s].Total : prep.InnerWallDeadLoads[s].Total;
        const float w = unit * d.StoreyHeights[s] * factor;
        const auto below = static_cast<int16_t>(s - 1);
        if (method > 1) {
            // The wall counts are indexed by s - 1, but the tables by s. Both loops depend on this
            // offset.
            for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k) {
                const core::BearingWallRecord& b = plan.BearingWallTable[s][k];
                if ((b.X1 == b.X2 || b.Y1 == b.Y2) && (b.SideCode != 0) == outer)
                    PlaceLineLoad(below, b.X1, b.Y1, b.X2, b.Y2, w);
            }
        }
        for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k) {
            const core::WallRecord& r = plan.WallTable[s][k];
            if (r.X1 != r.X2 && r.Y1 != r.Y2) continue;
            // In modes up to 1 only walls with the partition flag are placed, and the bearing
            // walls above are passed over. Higher modes take both tables. Walls at an angle to the
            // grid are skipped in either case.
            if (method <= 1 && r.PartitionFlag == 0) continue;
            if ((r.SideCode != 0) == outer) PlaceLineLoad(below, r.X1, r.Y1, r.X2, r.Y2, w);
        }
    }
}

// Placing only adds to these arrays and registering reads them whole, so anything left from one
// group would be booked again under the next.
void ClearGroupWorkArrays() {
    auto& t = takedown();
    t.ColumnGroupLoads.Fill(0);
    for (float& v : t.SillGroupLoads) v = 0;
}

}  // namespace takedown_detail

using takedown_detail::CountsAsZero;
using takedown_detail::SameInAllCases;

void PlaceLineAndWallLoads() {
    const auto& plan = core::plan();
    // The count is held at 0 or more before the cast, as a negative one would become a huge size.
    std::vector<bool> processed(static_cast<std::size_t>(std::max<int16_t>(plan.LineLoadCount, 0)),
                                false);
    // Each pass takes the name of the first open record and places every open record with that
    // name. With names A, B, A the first pass places records 0 and 2, the second places record 1,
    // and the third finds nothing and ends the loop. Records on unused levels stay open but never
    // set placed, so they cannot keep the loop going.
    for (;;) {
        takedown_detail::ClearGroupWorkArrays();
        bool placed = false;
        std::string group;
        for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
            const core::LineLoadRecord& r = plan.LineLoadTable[k];
            if (processed[static_cast<std::size_t>(k)] ||
                !takedown_detail::LineLoadLevelInUse(r.Level))
                continue;
            // The flag, not an empty group, marks the start of a pass, because an empty name is a
            // group of its own.
            if (!placed) group = r.Name;
            if (r.Name != group) continue;
            placed = true;
            PlaceLineLoad(r.Level, r.X1, r.Y1, r.X2, r.Y2, r.Load);
            processed[static_cast<std::size_t>(k)] = true;
        }
        if (!placed) break;
        RegisterGroupLoads(load_source::kNamedLineLoad,
                           group.empty() ? takedown_detail::kUnnamedLineLoadGroup : group);
    }

    takedown_detail::ClearGroupWorkArrays();
    takedown_detail::PlaceWallWeightGroup(true);
    RegisterGroupLoads(load_source::kOuterWallGroup, "");
    takedown_detail::ClearGroupWorkArrays();
    takedown_detail::PlaceWallWeightGroup(false);
    RegisterGroupLoads(load_source::kInnerWallGroup, "");
}

// Writes one record for each column or sill whose sum does not count as zero. The sums must hold a
// single group at this point, as every record gets the same source code and name.
void RegisterGroupLoads(int16_t sourceCode, const std::string& name) {
    const auto& plan = core::plan();
    const auto& t = takedown();
    for (int16_t level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        if (plan.LevelUsed[level] == 0) continue;
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k) {
            const float v = t.ColumnGroupLoads(level, k);
            if (CountsAsZero(v)) continue;
            const SixLoads loads = SameInAllCases(v);
            AddLoadPathRecord(level, k, 0, sourceCode, 0, 0, loads, loads, name);
        }
        // Sill sums carry no level of their own, so they are registered only at the level just
        // below the lowest storey.
        if (level + 1 != plan.LowestStorey) continue;
        for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
            const float v = t.SillGroupLoads[k];
            if (CountsAsZero(v)) continue;
            const SixLoads loads = SameInAllCases(v);
            AddLoadPathRecord(level, kBeamReceiverBase + k, 0, sourceCode, 0, 0, loads, loads,
                              name);
        }
    }
}

// Here w is a load per length, and each segment gets w times its real distance, so uneven grid
// spacing is respected. A line from x = 2 to 5 gives the segments starting at 2, 3 and 4. A line
// with equal ends has no segments, and one at an angle to the grid places nothing.
void PlaceLineLoad(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2, float w) {
    // A line stored from its larger index to its smaller one is the same line.
    if (x1 == x2 && y1 > y2) std::swap(y1, y2);
    if (y1 == y2 && x1 > x2) std::swap(x1, x2);
    if (x1 == x2) {
        for (int16_t y = y1; y < y2; ++y) {
            const float segment = core::GridPointDistance(x1, y, x2, static_cast<int16_t>(y + 1));
            takedown_detail::PlaceLineLoadSegment(level, false, x1, y, segment, segment * w);
        }
    } else if (y1 == y2) {
        for (int16_t x = x1; x < x2; ++x) {
            const float segment = core::GridPointDistance(x, y1, static_cast<int16_t>(x + 1), y2);
            takedown_detail::PlaceLineLoadSegment(level, true, y1, x, segment, segment * w);
        }
    }
}

// One walk covers the whole tree of shares, so however many shares are dropped, the error is
// reported once, at the node where the load started.
void TransferPointLoad(int16_t level, int16_t gx, int16_t gy, float p) {
    takedown_detail::TransferWalk walk;
    takedown_detail::TransferPointLoadStep(walk, level, gx, gy, p);
    if (walk.dropped) takedown_detail::ReportEndlessTransfer(level, gx, gy, "の荷重");
}

// The load ends here in equal parts: p = 6 at a junction of three sills adds 2 to each. The level
// must be the one below the lowest storey, and the junction must have one to three sides.
void SplitSillJunctionLoad(int16_t level, int16_t qx, int16_t qy, float p) {
    const auto& plan = core::plan();
    if (level + 1 != plan.LowestStorey) core::ShowFatalError(720);
    const SillJunctionSides sides = FindSillJunctionSides(level, qx, qy, 721);
    const int t = sides.count;
    if (t == 0 || t > 3) core::ShowFatalError(725);
    // Keeps the division below from a zero count if ShowFatalError returns.
    if (t == 0) return;
    // Sides without a sill have a negative code. The others are receiver numbers, so the base is
    // taken off to get the beam entry.
    for (const int32_t code : sides.codes)
        if (code >= 0)
            takedown().SillGroupLoads[code - kBeamReceiverBase] += p / static_cast<float>(t);
}

}  // namespace calc

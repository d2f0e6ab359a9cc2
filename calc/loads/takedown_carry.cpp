// The foot force of a column or strut handed to what supports it on the level below: a column
// standing under it, the sills of the base level, or the ends of the beams and cantilevers it
// stands on, split by the lever rule.
#include "calc/driver/grid_positions.h"
#include "calc/loads/load_takedown.h"
#include "calc/loads/takedown_internal.h"
#include "calc/members/beam_runs.h"
#include "core/fatal_error.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

// Each side looks one quarter point away from the junction. A code stays at the index of its side,
// so that 0 and 1, like 2 and 3, are opposite sides; PutLoadOnSills relies on this pairing.
SillJunctionSides FindSillJunctionSides(int16_t level, int16_t qx, int16_t qy, int16_t firstError) {
    const int16_t nx[4] = {static_cast<int16_t>(qx - 1), static_cast<int16_t>(qx + 1), qx, qx};
    const int16_t ny[4] = {qy, qy, static_cast<int16_t>(qy - 1), static_cast<int16_t>(qy + 1)};
    SillJunctionSides sides;
    for (int side = 0; side < 4; ++side) {
        // The map test comes first, so that no cell word is read for a point beyond the edge.
        if (!takedown_detail::OnTakedownMap(nx[side], ny[side]) ||
            core::MemberClassIs(core::cell_bit::kSill,
                                takedown_detail::TakedownCellWord(level, nx[side], ny[side])) == 0)
            continue;
        const int32_t code = core::NodeMemberCode(level, nx[side], ny[side]);
        if (takedown_detail::BeamEntryOfCode(code) < 0) {
            // With firstError 741, a bad code on side 2 (-Y) shows box 743. The side is not
            // counted either, so the load is divided among the remaining ones.
            core::ShowFatalError(static_cast<int16_t>(firstError + side));
            continue;
        }
        sides.codes[side] = code;
        ++sides.count;
    }
    return sides;
}

namespace takedown_detail {

namespace kq = core::kind_question;

bool ColumnStandsAt(int16_t level, int qx, int qy) {
    return core::MemberClassIs(core::cell_bit::kColumn, TakedownCellWord(level, qx, qy)) != 0;
}

// Both questions are needed: the first recognises a junction or end point, the second a point
// along a sill.
bool SillAt(int16_t level, int qx, int qy) {
    const int32_t w = TakedownCellWord(level, qx, qy);
    return core::MemberKindIs(kq::kSillEnd, w) != 0 ||
           core::MemberClassIs(core::cell_bit::kSill, w) != 0;
}

// The member code at a column node; a node without one (the internal-error box 111 has been
// shown) gives -1.
int32_t ColumnCodeAt(int16_t level, int qx, int qy) {
    const int16_t code =
        core::NodeMemberCode(level, static_cast<int16_t>(qx), static_cast<int16_t>(qy));
    return code < 0 ? -1 : code;
}

const SixLoads kNoLoads{};

// Record 9 on the supporting column and record 11 on the originating one.
void RecordColumnHandOver(int16_t level, int16_t baseLevel, int16_t x, int16_t y, int qx, int qy,
                          const SixLoads& share) {
    // Records name nodes in grid units, while the walk works in quarter points, four to a grid
    // step. Each record names the other party's node: the receiver's the origin (x, y), the
    // origin's the receiver (gx, gy). The share also sits in opposite load arguments of the two
    // records, with zeros in the other.
    const int16_t gx = QuarterToGridRound(static_cast<int16_t>(qx));
    const int16_t gy = QuarterToGridRound(static_cast<int16_t>(qy));
    const int32_t receiver = ColumnCodeAt(baseLevel, qx, qy);
    if (receiver >= 0)
        AddLoadPathRecord(baseLevel, receiver, 0, load_source::kFromAbove, x, y, kNoLoads, share,
                          "");
    const int32_t origin = ColumnCodeAt(level, 4 * x, 4 * y);
    if (origin >= 0)
        AddLoadPathRecord(level, origin, 0, load_source::kHandedToColumn, gx, gy, share, kNoLoads,
                          "");
}

// Declared ahead because this step and CarryToBeamEnd call each other.
void CarryColumnLoadDownStep(TransferWalk& walk, int16_t level, int16_t x, int16_t y, int16_t qx,
                             int16_t qy, const SixLoads& loads);

// The share arriving at the end (qx, qy) of a beam run the column stands on.
void CarryToBeamEnd(TransferWalk& walk, int16_t level, int16_t baseLevel, int16_t x, int16_t y,
                    int16_t qx, int16_t qy, const SixLoads& share) {
    // A column or sill at the end finishes the walk for this share. Otherwise the end rests on
    // another beam or cantilever, and the share goes on from there as if the column stood at that
    // point; x and y stay those of the originating column, so the records still name it.
    if (ColumnStandsAt(baseLevel, qx, qy)) {
        RecordColumnHandOver(level, baseLevel, x, y, qx, qy, share);
    } else if (SillAt(baseLevel, qx, qy)) {
        PutLoadOnSills(baseLevel, x, y, qx, qy, share);
        const int32_t origin = ColumnCodeAt(level, 4 * x, 4 * y);
        if (origin >= 0)
            AddLoadPathRecord(level, origin, 0, load_source::kHandedToSills, QuarterToGridRound(qx),
                              QuarterToGridRound(qy), share, kNoLoads, "");
    } else {
        CarryColumnLoadDownStep(walk, level, x, y, qx, qy, share);
    }
}

void CarryColumnLoadDownStep(TransferWalk& walk, int16_t level, int16_t x, int16_t y, int16_t qx,
                             int16_t qy, const SixLoads& loads) {
    // A share that counts as zero in every case is not passed on (see TransferPointLoad).
    bool zero = true;
    for (const float v : loads) zero = zero && CountsAsZero(v);
    if (zero) return;
    // A refused step returns before the depth is raised, so each increment keeps its matching
    // decrement at the end of the function.
    if (!walk.Step()) return;
    ++walk.depth;
    // Storey level 3 stands on level 2, while strut level 7 stands on level 3, the storey it
    // belongs to.
    const auto baseLevel = static_cast<int16_t>(level <= 4 ? level - 1 : level - 4);
    const int32_t w = TakedownCellWord(baseLevel, qx, qy);
    // No record is made here: AccumulateNodeLoads adds the force of this node when it reaches the
    // level below, and a record would count it twice.
    if (core::MemberClassIs(core::cell_bit::kColumn, w) != 0) {
        // The column below carries it through the node sums.
    } else if (SillAt(baseLevel, qx, qy)) {
        PutLoadOnSills(baseLevel, x, y, qx, qy, loads);
    } else if (core::MemberKindIs(kq::kCantilever, w) != 0) {
        int16_t rx = -1, ry = -1;
        FollowLoadPassingMark(baseLevel, qx, qy, rx, ry);
        if (rx >= 0) {
            const auto rqx = static_cast<int16_t>(4 * rx), rqy = static_cast<int16_t>(4 * ry);
            // The node the mark leads to takes the whole load, without a split. If no column
            // stands there, the walk continues from that node.
            if (!ColumnStandsAt(baseLevel, rqx, rqy))
                CarryColumnLoadDownStep(walk, level, x, y, rqx, rqy, loads);
            else
                RecordColumnHandOver(level, baseLevel, x, y, rqx, rqy, loads);
        }
    } else {
        // X wins when the cell answers to both directions, so just one run is followed.
        const bool alongX = core::MemberKindIs(kq::kBeamSillWallAlongX, w) != 0;
        const bool alongY = !alongX && core::MemberKindIs(kq::kBeamSillWallAlongY, w) != 0;
        if (alongX || alongY) {
            int16_t minusEnd = alongX ? qx : qy, plusEnd = minusEnd;
            float dMinus = 0, dPlus = 0;
            FindBeamSpanEnds(baseLevel, alongX ? 0 : 1, qx, qy, minusEnd, plusEnd, dMinus, dPlus);
            const float span = dMinus + dPlus;
            SixLoads shareMinus{}, sharePlus{};
            // Lever rule: each end gets the load times the distance to the other end. For 1200 N
            // standing 1 m from the minus end and 3 m from the plus end, the minus end gets 1200 *
            // 3 / 4 = 900 N and the plus end 300 N. A span that counts as zero leaves both shares
            // at zero, which avoids the division.
            if (span > kTakedownZero) {
                for (int n = 0; n < kVerticalLoadCases; ++n) {
                    shareMinus[n] = loads[n] * dPlus / span;
                    sharePlus[n] = loads[n] * dMinus / span;
                }
            }
            if (alongX) {
                CarryToBeamEnd(walk, level, baseLevel, x, y, minusEnd, qy, shareMinus);
                CarryToBeamEnd(walk, level, baseLevel, x, y, plusEnd, qy, sharePlus);
            } else {
                CarryToBeamEnd(walk, level, baseLevel, x, y, qx, minusEnd, shareMinus);
                CarryToBeamEnd(walk, level, baseLevel, x, y, qx, plusEnd, sharePlus);
            }
        }
    }
    // Restores the depth, so that the second end of a run starts at the same depth as the first.
    --walk.depth;
}

}  // namespace takedown_detail

// One walk serves all branches of this column's force, so however many of them are dropped, the
// column or strut is reported once.
void CarryColumnLoadDown(int16_t level, int16_t x, int16_t y, int16_t qx, int16_t qy,
                         const SixLoads& loads) {
    takedown_detail::TransferWalk walk;
    takedown_detail::CarryColumnLoadDownStep(walk, level, x, y, qx, qy, loads);
    if (walk.dropped)
        takedown_detail::ReportEndlessTransfer(level, x, y,
                                               level > 4 ? "の束の軸力" : "の柱の軸力");
}

void PutLoadOnSills(int16_t baseLevel, int16_t x, int16_t y, int16_t qx, int16_t qy,
                    const SixLoads& loads) {
    using takedown_detail::kNoLoads;
    const auto& plan = core::plan();
    // Sills are expected only on the level directly below the lowest storey.
    if (baseLevel + 1 != plan.LowestStorey) core::ShowFatalError(740);
    const int32_t w = takedown_detail::TakedownCellWord(baseLevel, qx, qy);
    // Away from a sill end, the point belongs to a single sill, which takes the whole load
    // wherever along its length it arrives.
    if (core::MemberKindIs(core::kind_question::kSillEnd, w) == 0) {
        const int32_t code = core::NodeMemberCode(baseLevel, qx, qy);
        if (takedown_detail::BeamEntryOfCode(code) >= 0)
            AddLoadPathRecord(baseLevel, code, 0, load_source::kFromAbove, x, y, kNoLoads, loads,
                              "");
        return;
    }
    const SillJunctionSides sides = FindSillJunctionSides(baseLevel, qx, qy, 741);
    const int t = sides.count;
    const int32_t* codes = sides.codes;
    if (t == 0) {
        core::ShowFatalError(745);
        return;
    }
    // The load is divided evenly by the number of sills, regardless of their lengths; a single
    // sill keeps it undivided.
    SixLoads share = loads;
    if (t >= 2)
        for (float& v : share) v /= static_cast<float>(t);
    SixLoads twice;
    for (int n = 0; n < kVerticalLoadCases; ++n) twice[n] = 2 * share[n];
    for (int pair = 0; pair < 2; ++pair) {
        const int32_t minus = codes[2 * pair], plus = codes[2 * pair + 1];
        // A sill running through the junction shows the same code on both opposite sides and gets
        // one record with both shares. With 900 N and sides -X, +X and +Y, a share is 300 N: a
        // sill through -X and +X gets 600 N, the one at +Y 300 N.
        if (minus >= 0 && minus == plus) {
            AddLoadPathRecord(baseLevel, minus, 0, load_source::kFromAbove, x, y, kNoLoads, twice,
                              "");
            continue;
        }
        // Two different sills get a share each; a side without a sill holds -1 and is passed over.
        for (const int32_t code : {minus, plus})
            if (code >= 0)
                AddLoadPathRecord(baseLevel, code, 0, load_source::kFromAbove, x, y, kNoLoads,
                                  share, "");
    }
}

}  // namespace calc

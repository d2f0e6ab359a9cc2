/*
 * Sums the load lines chained to the members of one level and passes the sums to whatever carries
 * those members. A design beam is taken only once no unhandled beam still rests on it; its chain
 * is then split into two end reactions, while a column's chain is simply summed. Both results go
 * through HandDown, which looks up the receiver at a grid node and lets HandOver write matching
 * lines on giver and receiver. Receivers' chains grow as givers are handled, so a member may be
 * summed only after its givers: beams before the columns under them, sills last.
 */
#include "calc/polyloads/beam_reactions.h"

#include <array>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/plan_messages.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/polyload_messages.h"
#include "calc/polyloads/support_matrix.h"
#include "core/fatal_error.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/message_log.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int16_t kFirstSillNeighbourError = 721;  // 721..724 for the four neighbours
constexpr int16_t kNoSillNeighbourError = 725;
// Junction codes number the beams from this base, so subtracting it gives the entry in the level's
// beam table.
constexpr int32_t kSillReceiverFirst = kBeamReceiverBase;

// One receiver of a split load: Sill is a beam table entry, and the Share values of one returned
// list add up to 1.
struct SillShare {
    int16_t Sill = 0;
    float Share = 0;
};

// The sills that take a load arriving at a sill end (quarter point qx, qy of the level): the
// interior sill points of the four neighbours, left, right, below, above; each gets 1/n, a
// sill met twice takes both shares at its first place. A neighbour whose node code names no
// beam shows 721..724 and takes no share; no sill at all shows 725.
std::vector<SillShare> SillSharesAt(int16_t level, int16_t qx, int16_t qy) {
    const SillJunctionSides sides = FindSillJunctionSides(level, qx, qy, kFirstSillNeighbourError);
    std::vector<SillShare> shares;
    for (const int32_t code : sides.codes)
        if (code >= 0) shares.push_back({static_cast<int16_t>(code - kSillReceiverFirst), 0});
    // With an empty list the caller's loop hands nothing on.
    if (shares.empty()) {
        core::ShowFatalError(kNoSillNeighbourError);
        return shares;
    }
    // The divisor counts a sill as often as it was met. With three neighbours found, two of them
    // on the same sill, each place is worth 1/3 and the merged list reads 2/3 and 1/3.
    const float each = 1.0f / static_cast<float>(shares.size());
    std::vector<SillShare> merged;
    for (const auto& s : shares) {
        bool found = false;
        for (auto& m : merged)
            if (m.Sill == s.Sill) {
                m.Share += each;
                found = true;
            }
        if (!found) merged.push_back({s.Sill, each});
    }
    return merged;
}

FourLoads ScaledLoads(const FourLoads& loads, float factor) {
    return {loads.G * factor, loads.P * factor, loads.Pe * factor, loads.S * factor};
}

// The two lines of a hand-over: handedKind on the giver naming the receiver, receivedKind on
// the receiver naming the giver, both with the point (x, y) and the same loads.
void HandOver(int16_t giverLevel, int16_t giverKind, int16_t giverEntry, int16_t handedKind,
              const SupportMember& to, int16_t receivedKind, int16_t x, int16_t y,
              const FourLoads& loads) {
    // Fields must be set between Prepare and Append, so the giver's line is finished before the
    // receiver's is begun. The Other... fields cross over: each line names the member holding its
    // counterpart.
    auto& out = PrepareMemberLoadLine();
    out.X0 = x;
    out.Y0 = y;
    SetLineLoads(out, loads);
    out.OtherLevel = to.Level;
    out.OtherKind = to.Kind;
    out.OtherEntry = to.Entry;
    AppendMemberLoadLine(giverLevel, giverKind, giverEntry, handedKind, "");
    auto& in = PrepareMemberLoadLine();
    in.X0 = x;
    in.Y0 = y;
    SetLineLoads(in, loads);
    in.OtherLevel = giverLevel;
    in.OtherKind = giverKind;
    in.OtherEntry = giverEntry;
    AppendMemberLoadLine(to.Level, to.Kind, to.Entry, receivedKind, "");
}

// Callers sum the chain first, because this line joins the same chain it totals.
void AppendTotal(int16_t level, int16_t memberKind, int16_t entry, const FourLoads& total) {
    SetLineLoads(PrepareMemberLoadLine(), total);
    AppendMemberLoadLine(level, memberKind, entry, load_line::kTotal, "");
}

// Hands a load arriving at grid node (x, y) of `supportLevel` on: to the sills of a sill end,
// else to the member the support matrix holds there. Nothing is handed when `handOn` is
// false (generated columns) or no member is there.
void HandDown(int16_t level, int16_t giverKind, int16_t entry, int16_t handedKind,
              int16_t receivedKind, int16_t supportLevel, int16_t x, int16_t y,
              const FourLoads& loads, bool handOn) {
    // The cell map counts four steps per grid interval and the support matrix two: grid point 3 is
    // looked up at 12 here and at 6 below.
    const auto qx = static_cast<int16_t>(4 * x), qy = static_cast<int16_t>(4 * y);
    const int32_t cell = core::plan().GridCellMap(supportLevel, qx, qy);
    if (core::MemberKindIs(core::kind_question::kSillEnd, cell) != 0) {
        // Looked up before handOn is tested, so missing neighbours are reported even for a column
        // that hands nothing on.
        const auto shares = SillSharesAt(supportLevel, qx, qy);
        if (!handOn) return;
        // Sill entries belong to the level just under LowestStorey, so the receiver is named with
        // that level and not with supportLevel.
        const auto sillLevel = static_cast<int16_t>(core::plan().LowestStorey - 1);
        for (const auto& s : shares) {
            if (s.Share <= 0.0001f) continue;
            HandOver(level, giverKind, entry, handedKind, {sillLevel, load_member::kBeam, s.Sill},
                     receivedKind, x, y, ScaledLoads(loads, s.Share));
        }
        return;
    }
    const SupportMember to = DecodeSupportRef(supportLevel, SupportAt(supportLevel, 2 * x, 2 * y));
    if (to.Level < 0 || !handOn) return;
    HandOver(level, giverKind, entry, handedKind, to, receivedKind, x, y, loads);
}

bool IsCantileverKind(int16_t kind) {
    return kind == core::beam_kind::kCantileverFreeEnd ||
           kind == core::beam_kind::kCantileverFreeStart;
}

// Distance of a line's load from end 0 of a simple beam, m.
float LeverFromStart(const DesignBeamRecord& b, const MemberLoadLine& line) {
    const bool alongY = b.StartX == b.EndX;
    switch (line.LineKind) {
        // Floor lines already carry the distance of their resultant along the beam.
        case load_line::kFloor:
            return line.Position;
        // These lines stretch between two grid points and act at the middle: one reaching from 1 m
        // to 3 m off end 0 has a lever of 2 m.
        case load_line::kWallAbove:
        case load_line::kWallOn:
        case load_line::kLineLoad:
            if (alongY)
                return core::GridPointMidY(b.StartX, line.Y0, line.Y1) -
                       core::GridPointY(b.StartX, b.StartY);
            return core::GridPointMidX(b.StartY, line.X0, line.X1) -
                   core::GridPointX(b.StartX, b.StartY);
        // The remaining kinds, such as beam reactions and columns standing on the beam, act at the
        // single point (X0, Y0) that HandOver stored.
        default:
            if (alongY) return core::GridPointDY(b.StartX, b.StartY, line.Y0);
            return core::GridPointDX(b.StartY, b.StartX, line.X0);
    }
}

// Spans parallel to an axis are measured with the same calls as point-load levers, so a load at
// the far end node gets a lever equal to the span and goes wholly to that end.
float SimpleSpan(const DesignBeamRecord& b) {
    if (b.StartX == b.EndX) return core::GridPointDY(b.StartX, b.StartY, b.EndY);
    if (b.StartY == b.EndY) return core::GridPointDX(b.StartY, b.StartX, b.EndX);
    return core::GridPointDistance(b.StartX, b.StartY, b.EndX, b.EndY);
}

void AddToBothEnds(std::array<FourLoads, 2>& ends, const MemberLoadLine& line, float f0, float f1) {
    ends[0].G += line.LoadG * f0;
    ends[0].P += line.LoadP * f0;
    ends[0].Pe += line.LoadPe * f0;
    ends[0].S += line.LoadS * f0;
    ends[1].G += line.LoadG * f1;
    ends[1].P += line.LoadP * f1;
    ends[1].Pe += line.LoadPe * f1;
    ends[1].S += line.LoadS * f1;
}

// Range of grid points on a beam's line that other beams may rest on (its supported ends
// excluded, a cantilever's free end included); false for an oblique beam.
bool RestRange(const DesignBeamRecord& b, bool& alongY, int16_t& from, int16_t& to) {
    // A beam from grid point 2 to 6 gives 3..5, or 3..6 when its end is free. Start must be the
    // lower-numbered end, as reversed ends would leave the range empty.
    alongY = b.StartX == b.EndX;
    if (!alongY && b.StartY != b.EndY) return false;
    from = static_cast<int16_t>((alongY ? b.StartY : b.StartX) + 1);
    to = static_cast<int16_t>((alongY ? b.EndY : b.EndX) - 1);
    if (b.Kind == core::beam_kind::kCantileverFreeEnd) ++to;
    if (b.Kind == core::beam_kind::kCantileverFreeStart) --from;
    return true;
}

// Adding and removing go through the same test, so a beam handled later takes away exactly what it
// put in. A free end rests on nothing and is not counted.
void CountSupportedEnds(core::Table<int16_t, 2>& counts, const DesignBeamRecord& b, int16_t delta) {
    if (b.Kind != core::beam_kind::kCantileverFreeEnd) counts(b.EndX, b.EndY) += delta;
    if (b.Kind != core::beam_kind::kCantileverFreeStart) counts(b.StartX, b.StartY) += delta;
}

}  // namespace

SupportMember DecodeSupportRef(int16_t level, int16_t code) {
    using namespace support_ref;
    const auto lower = static_cast<int16_t>(level - 4);
    if (code < 0) return {};
    // The code ranges are tested from the highest base down and the first match wins; a new range
    // must be slotted in by the size of its base.
    if (code >= kLowerColumnBase)
        return {lower, load_member::kColumn, static_cast<int16_t>(code - kLowerColumnBase)};
    if (code >= kLowerDesignBeamBase)
        return {lower, load_member::kDesignBeam, static_cast<int16_t>(code - kLowerDesignBeamBase)};
    if (code >= kBeamBase)
        return {level, load_member::kBeam, static_cast<int16_t>(code - kBeamBase)};
    if (code >= kColumnBase)
        return {level, load_member::kColumn, static_cast<int16_t>(code - kColumnBase)};
    return {level, load_member::kDesignBeam, code};
}

void PassBeamEndReactions(int16_t level, int16_t entry) {
    const auto& b = beamDesign().DesignBeamTable[level][entry];
    // Without lines there is neither a total nor a hand-over, but ProcessBeamsInLoadOrder still
    // releases the beam's ends.
    if (b.MemberLoadHead == -1) return;
    const auto& lines = polyLoads().MemberLoadLines;
    std::array<FourLoads, 2> ends{};
    if (IsCantileverKind(b.Kind)) {
        // The index is the supported end; the free end's entry stays zero, so the total below
        // holds for cantilevers too.
        ends[b.Kind == core::beam_kind::kCantileverFreeEnd ? 0 : 1] = SumOfChain(b.MemberLoadHead);
    } else {
        const float span = SimpleSpan(b);
        for (int32_t k = b.MemberLoadHead; k != -1; k = lines[k].Next) {
            const float a = LeverFromStart(b, lines[k]);
            // Lever rule: with a span of 4 m and a load of 10 at 1 m, end 0 takes 10 * 3/4 = 7.5
            // and end 1 takes 2.5.
            AddToBothEnds(ends, lines[k], (span - a) / span, a / span);
        }
    }
    // Written only after the walk above, since the total and the hand-over lines enter this same
    // chain and would be counted there as loads.
    AppendTotal(level, load_member::kDesignBeam, entry,
                {ends[0].G + ends[1].G, ends[0].P + ends[1].P, ends[0].Pe + ends[1].Pe,
                 ends[0].S + ends[1].S});
    auto& t = polyLoads();
    for (int e = 0; e < 2; ++e) {
        if (b.Kind == core::beam_kind::kCantileverFreeEnd && e == 1) continue;
        if (b.Kind == core::beam_kind::kCantileverFreeStart && e == 0) continue;
        const int16_t x = e == 0 ? b.StartX : b.EndX;
        const int16_t y = e == 0 ? b.StartY : b.EndY;
        // The two ends use different line kinds, so the beam's chain shows which end gave which
        // reaction.
        const int16_t handed = e == 0 ? load_line::kHandedOn : load_line::kHandedOnEnd;
        HandDown(level, load_member::kDesignBeam, entry, handed, load_line::kBeamReaction, level, x,
                 y, ends[e], true);
        const auto& r = ends[e];
        // Node loads accumulate over the beams meeting at the node, whether or not HandDown found
        // a receiver. Column 0 pairs G with P, column 1 pairs G with Pe, and snow is kept apart.
        t.BeamEndNodeLoads(level, x, y, 0) += static_cast<float>(r.G + r.P);
        t.BeamEndNodeLoads(level, x, y, 1) += static_cast<float>(r.G + r.Pe);
        t.BeamEndNodeSnowLoads(level, x, y) += static_cast<float>(r.S);
    }
}

void ProcessBeamsInLoadOrder(int16_t level) {
    const auto& plan = core::plan();
    const auto& d = beamDesign();
    const int16_t count = d.DesignBeamCount[level];
    // Per grid node, the number of supported ends of beams not yet handled.
    core::Table<int16_t, 2> ends;
    ends.Dimension(plan.MaxGrid, plan.MaxGrid);
    std::vector<bool> pending(count, true);
    int32_t left = count;
    for (int16_t k = 0; k < count; ++k) CountSupportedEnds(ends, d.DesignBeamTable[level][k], 1);
    // The reactions are passed on before the ends are released, so a carrying beam becomes ready
    // only when its chain already holds them.
    const auto handle = [&](int16_t k) {
        PassBeamEndReactions(level, k);
        CountSupportedEnds(ends, d.DesignBeamTable[level][k], -1);
        pending[k] = false;
        --left;
    };
    while (left > 0) {
        bool progress = false;
        // Passes repeat until nothing is pending. If beam 0 carries beam 1 and beam 1 carries beam
        // 2, three passes handle 2, 1 and 0; in the opposite table order one pass is enough.
        for (int16_t k = 0; k < count; ++k) {
            if (!pending[k]) continue;
            const auto& b = d.DesignBeamTable[level][k];
            bool alongY = false;
            int16_t from = 0, to = -1;
            bool ready = true;
            // An oblique beam has no rest range and counts as ready at once.
            if (RestRange(b, alongY, from, to)) {
                for (int16_t p = from; p <= to && ready; ++p)
                    ready = (alongY ? ends(b.StartX, p) : ends(p, b.StartY)) == 0;
            }
            if (!ready) continue;
            handle(k);
            progress = true;
        }
        if (progress) continue;
        // The beams left rest on one another in a ring (or overlap): none can go first, and a
        // reaction handed to a beam already handled would never reach a column. Each is named
        // and the run stops.
        for (int16_t k = 0; k < count; ++k) {
            if (!pending[k]) continue;
            const auto& b = d.DesignBeamTable[level][k];
            LogPlanLine(LineMessage("    Error!    ", level,
                                    LineNamesOf(b.StartX, b.StartY, b.EndX, b.EndY),
                                    "梁が他の梁と互いに支え合い、荷重が柱や土台に届きません。"));
        }
        // Beams still pending at this point have neither totals nor hand-overs.
        ++driver().CalcAbort;
        return;
    }
}

void PassColumnLoadsDown(int16_t level) {
    const auto& plan = core::plan();
    // Level numbers above TopStorey lead down by 4, the others by 1: with TopStorey 3, level 5
    // stands on 1 and level 3 on 2.
    const int16_t below = static_cast<int16_t>(level > plan.TopStorey ? level - 4 : level - 1);
    for (int16_t k = 0; k < plan.ColumnCount[level]; ++k) {
        const auto& c = plan.ColumnTable[level][k];
        if (c.MemberLoadHead == -1) continue;
        const FourLoads total = SumOfChain(c.MemberLoadHead);
        // The total is recorded before the tests that end the hand-over, so columns of the lowest
        // level and generated ones get it too.
        AppendTotal(level, load_member::kColumn, k, total);
        if (level == driver().LowestPlaneStorey) continue;
        HandDown(level, load_member::kColumn, k, load_line::kHandedOn, load_line::kColumnOn, below,
                 c.X, c.Y, total, c.Deleted == 0);
    }
}

void AppendSillTotals(int16_t level) {
    const auto& plan = core::plan();
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const auto& b = plan.BeamTable[level][k];
        // The beam table also holds other kinds, which are passed over. A sill is the end of the
        // load path: it is totalled and hands nothing on, so lines arriving after this call would
        // be missing from its total.
        if (b.Kind != core::beam_kind::kSill || b.MemberLoadHead == -1) continue;
        AppendTotal(level, load_member::kBeam, k, SumOfChain(b.MemberLoadHead));
    }
}

}  // namespace calc

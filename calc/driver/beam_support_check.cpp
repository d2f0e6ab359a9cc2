/*
 * Finds out which beams of one level have something to rest on and reports the others.
 * CheckBeamSupports first drops clashing beams with the help of a private copy of the cell map,
 * then writes sills or dummy roof beams into the real map and has the design beams assembled. A
 * design beam is accepted once the map words at its ends are filled, and its own marks may fill
 * the words another beam needs, so support travels through the shared GridCellMap. The removals
 * must come first, because later steps store beam indices. Each Error line raises CalcAbort by
 * one.
 */
#include "calc/driver/beam_support_check.h"

#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/beams/load_paths.h"
#include "calc/beams/span_assembly.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/plan_messages.h"
#include "calc/driver/wall_marks.h"
#include "calc/members/beam_runs.h"
#include "core/checked_table.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

namespace bk = core::beam_kind;
namespace q = core::kind_question;

constexpr int32_t kColumn = 0x4000;
constexpr int32_t kFreeEndMark = 0x4000000;
// Contains the kColumn bit, so later tests for a column also accept a point where a dummy roof
// beam stands over a column or a projecting free end of the storey below.
constexpr int32_t kStandsForColumn = 0x804000;
// Offset added to a node map entry of the storey below: entry 12 there becomes 26012 on the roof
// level.
constexpr int16_t kLowerColumnReceiver = 26000;
constexpr char kUnsupported[] = "梁を支える部材が有りません。 追加して下さい。";
const char* const kLevelDigits[5] = {"０", "１", "２", "３", "４"};

bool AlongY(const core::BeamRecord& b) {
    return b.StartX == b.EndX;
}
bool Diagonal(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return x1 != x2 && y1 != y2;
}

// The diagonal-beam line, joined from pieces: "<mark>階     " (storey level) or
// "<mark>階小屋 " (roof level), then "X , Y - X , Y".
std::string DiagonalBeamText(const std::string& prefix, int16_t level, int16_t x1, int16_t y1,
                             int16_t x2, int16_t y2, const std::string& text) {
    const std::string mark = level >= 5 ? LevelMark(level) : kLevelDigits[level];
    return prefix + mark + (level >= 5 ? "階小屋 " : "階     ") + XName(x1) + " , " + YName(y1) +
           " - " + XName(x2) + " , " + YName(y2) + " " + text;
}

// The removal of a beam stays in the data, and a later save keeps it: say so.
void WarnRemoved(int16_t level, const core::BeamRecord& b) {
    const std::string text = "梁は他の部材と重なるため削除しました。";
    if (Diagonal(b.StartX, b.StartY, b.EndX, b.EndY))
        LogPlanLine(DiagonalBeamText(kWarningPrefix, level, b.StartX, b.StartY, b.EndX, b.EndY,
                                     "の" + text));
    else
        LogPlanLine(LineMessage(kWarningPrefix, level,
                                LineNamesOf(b.StartX, b.StartY, b.EndX, b.EndY), text));
}

// Walks the level's beams with a test that may remove the beam: the level's last beam then
// takes its place and is examined next.
template <class Removes>
void SweepRemoving(int16_t level, Removes removes) {
    // Removal does not keep the order: with five beams and index 1 removed, beam 4 moves to index
    // 1, the count drops to 4, and index 1 is tested again. A beam index taken before a sweep may
    // mean another beam after it.
    auto& plan = core::plan();
    auto& beams = plan.BeamTable[level];
    int16_t k = 0;
    while (k < plan.BeamCount[level]) {
        if (!removes(beams[k])) {
            ++k;
            continue;
        }
        WarnRemoved(level, beams[k]);
        const int16_t last = static_cast<int16_t>(plan.BeamCount[level] - 1);
        beams[k] = beams[last];
        --plan.BeamCount[level];
    }
}

// Every quarter point of a straight segment, from the start node to the end node inclusive.
template <class F>
void ForWholeSegment(int16_t x1, int16_t y1, int16_t x2, int16_t y2, F f) {
    // Node indices times 4 give quarter points: nodes 2 to 3 visit 8, 9, 10, 11 and 12. A diagonal
    // segment visits nothing.
    if (x1 == x2) {
        for (int y = 4 * y1; y <= 4 * y2; ++y) f(4 * x1, y);
    } else if (y1 == y2) {
        for (int x = 4 * x1; x <= 4 * x2; ++x) f(x, 4 * y1);
    }
}

// A sill's end nodes get one bit that tells its direction and which end it is; interior points get
// 0x2000, plus bit 0 for a sill along Y. The bits are or-ed in so that marks already at a shared
// node stay.
void MarkSills(int16_t level) {
    auto& plan = core::plan();
    auto& map = plan.GridCellMap;
    const auto& beams = plan.BeamTable[level];
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const core::BeamRecord& b = beams[k];
        if (b.Kind != bk::kSill || Diagonal(b.StartX, b.StartY, b.EndX, b.EndY)) continue;
        const bool y = AlongY(b);
        map(level, 4 * b.StartX, 4 * b.StartY) |= y ? 0x100000 : 0x400000;
        map(level, 4 * b.EndX, 4 * b.EndY) |= y ? 0x80000 : 0x200000;
        ForSegmentInterior(b.StartX, b.StartY, b.EndX, b.EndY, [&](int x, int yq) {
            map(level, x, yq) |= y ? 0x2001 : 0x2000;
            // Names the sill as receiver by its index in BeamTable, so the table must keep its
            // order from here on.
            plan.ColumnNodeMap(level, x, yq) = static_cast<int16_t>(kBeamReceiverBase + k);
        });
    }
}

void MarkDummyRoofBeams(int16_t level) {
    auto& plan = core::plan();
    auto& map = plan.GridCellMap;
    const auto s = static_cast<int16_t>(level - 4);
    core::Table<int16_t, 2> below;  // 1 a column of the storey, 2 a projecting beam's free end
    below.Dimension(plan.QuarterGridCapacity, plan.QuarterGridCapacity);
    for (int16_t k = 0; k < plan.ColumnCount[s]; ++k) {
        const auto& c = plan.ColumnTable[s][k];
        below(4 * c.X, 4 * c.Y) = 1;
    }
    for (int16_t k = 0; k < plan.BeamCount[s]; ++k) {
        const auto& b = plan.BeamTable[s][k];
        if (b.Kind == bk::kProjectingFreeEnd) below(4 * b.EndX, 4 * b.EndY) = 2;
        if (b.Kind == bk::kProjectingFreeStart) below(4 * b.StartX, 4 * b.StartY) = 2;
    }
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const core::BeamRecord& b = plan.BeamTable[level][k];
        if (b.Kind != bk::kDummyRoof || Diagonal(b.StartX, b.StartY, b.EndX, b.EndY)) continue;
        const int16_t support = AlongY(b) ? q::kLineOrCantileverAlongY : q::kLineOrCantileverAlongX;
        // The storey below must hold the beam along its interior: one point with neither a column
        // nor a member that answers the `support` question makes the beam unsupported.
        bool carried = true;
        ForSegmentInterior(b.StartX, b.StartY, b.EndX, b.EndY, [&](int x, int y) {
            const int32_t w = map(s, x, y);
            if ((w & kColumn) == 0 && core::MemberKindIs(support, w) == 0) carried = false;
        });
        // An end may rest on a column of the roof level itself, which includes a point an earlier
        // dummy beam marked kStandsForColumn, or on a point recorded in `below`.
        auto endHolds = [&](int x, int y) {
            return (map(level, x, y) & kColumn) != 0 || below(x, y) != 0;
        };
        if (!endHolds(4 * b.StartX, 4 * b.StartY) || !endHolds(4 * b.EndX, 4 * b.EndY))
            carried = false;
        if (!carried) {
            LogPlanLine(LineMessage(kErrorPrefix, level,
                                    LineNamesOf(b.StartX, b.StartY, b.EndX, b.EndY, true),
                                    kUnsupported));
            ++driver().CalcAbort;
            continue;
        }
        ForWholeSegment(b.StartX, b.StartY, b.EndX, b.EndY, [&](int x, int y) {
            int32_t& w = map(level, x, y);
            if ((w & kColumn) != 0) return;
            if (below(x, y) == 1) {
                w = kStandsForColumn;
                plan.ColumnNodeMap(level, x, y) =
                    static_cast<int16_t>(plan.ColumnNodeMap(s, x, y) + kLowerColumnReceiver);
            } else if (below(x, y) == 2) {
                w = kStandsForColumn;
                // The load goes on to the column at the fixed end of the projecting beam.
                int16_t gx = -1, gy = -1;
                FollowLoadPassingMark(s, static_cast<int16_t>(x), static_cast<int16_t>(y), gx, gy);
                // A negative gx or gy means there is no node to pass the load to, and the node
                // entry is left as it was. They are node indices, hence the factor 4, while x and
                // y are quarter points.
                if (gx >= 0 && gy >= 0)
                    plan.ColumnNodeMap(level, x, y) = static_cast<int16_t>(
                        plan.ColumnNodeMap(s, 4 * gx, 4 * gy) + kLowerColumnReceiver);
            } else {
                w = AlongY(b) ? 0x800005 : 0x800004;
            }
        });
    }
}

// Accepts a design beam that is no free-end piece when both its ends rest on something that is
// not a wall running in its own direction; marks its empty interior.
bool AcceptSpan(int16_t level, const DesignBeamRecord& r) {
    auto& map = core::plan().GridCellMap;
    const int32_t a = map(level, 4 * r.StartX, 4 * r.StartY);
    const int32_t b = map(level, 4 * r.EndX, 4 * r.EndY);
    // A zero word means nothing is at that end yet; the beam may pass on a later try, once another
    // beam has marked the point.
    if (a == 0 || b == 0) return false;
    if (Diagonal(r.StartX, r.StartY, r.EndX, r.EndY)) return true;
    const bool y = r.StartX == r.EndX;
    const int16_t ownWall = y ? q::kWallAlongY : q::kWallAlongX;
    if (core::MemberKindIs(ownWall, a) != 0 || core::MemberKindIs(ownWall, b) != 0) return false;
    ForSegmentInterior(r.StartX, r.StartY, r.EndX, r.EndY, [&](int x, int yq) {
        if (map(level, x, yq) == 0) map(level, x, yq) = y ? 5 : 4;
    });
    return true;
}

// Accepts a free-end piece when its fixed end rests on something that is no cantilever;
// marks its empty points up to the free end with the mark that passes the load back.
bool AcceptFreeEnd(int16_t level, const DesignBeamRecord& r) {
    auto& map = core::plan().GridCellMap;
    const bool freeAtEnd = r.Kind == bk::kCantileverFreeEnd;
    const int32_t fixed =
        freeAtEnd ? map(level, 4 * r.StartX, 4 * r.StartY) : map(level, 4 * r.EndX, 4 * r.EndY);
    if (fixed == 0 || core::MemberKindIs(q::kCantilever, fixed) != 0) return false;
    if (Diagonal(r.StartX, r.StartY, r.EndX, r.EndY)) return true;
    const bool y = r.StartX == r.EndX;
    const int32_t mark = freeAtEnd ? (y ? 0x10000 : 0x40000) : (y ? 0x8000 : 0x20000);
    // Along X from fixed node 2 to free node 3, point 8 is skipped and the empty ones of 9 to 12
    // get 0x40000. The free end is included, so a beam that ends there finds a mark.
    ForWholeSegment(r.StartX, r.StartY, r.EndX, r.EndY, [&](int x, int yq) {
        const bool startNode = x == 4 * r.StartX && yq == 4 * r.StartY;
        const bool endNode = x == 4 * r.EndX && yq == 4 * r.EndY;
        if (freeAtEnd ? startNode : endNode) return;
        if (map(level, x, yq) == 0) map(level, x, yq) = mark;
    });
    return true;
}

}  // namespace

void CheckBeamSupports(int16_t level) {
    auto& plan = core::plan();
    const auto& map = plan.GridCellMap;

    // The working copy of the level's map decides which beams stand as drawn. The map does
    // not change while the copy is in use, so a word is copied when it is first reached.
    core::Table<int32_t, 2> words;
    core::Table<uint8_t, 2> taken;
    words.Dimension(plan.QuarterGridCapacity, plan.QuarterGridCapacity);
    taken.Dimension(plan.QuarterGridCapacity, plan.QuarterGridCapacity);
    auto copy = [&](int x, int y) -> int32_t& {
        int32_t& word = words(x, y);
        if (!taken(x, y)) {
            taken(x, y) = 1;
            word = map(level, x, y);
        }
        return word;
    };

    // A free end must land on an empty point. The mark set here makes a second free end at the
    // same point count as a clash, so the beam examined first stays.
    SweepRemoving(level, [&](const core::BeamRecord& b) {
        const int kind = b.Kind;
        if ((kind & 0x104) == 0) return false;
        const bool atEnd = kind == bk::kCantileverFreeEnd || kind == bk::kProjectingFreeEnd;
        const bool atStart = kind == bk::kCantileverFreeStart || kind == bk::kProjectingFreeStart;
        if (!atEnd && !atStart) return false;
        int32_t& tip = atEnd ? copy(4 * b.EndX, 4 * b.EndY) : copy(4 * b.StartX, 4 * b.StartY);
        if (tip != 0) return true;
        tip |= kFreeEndMark;
        return false;
    });
    SweepRemoving(level, [&](const core::BeamRecord& b) {
        if (Diagonal(b.StartX, b.StartY, b.EndX, b.EndY)) return false;
        const bool lenient = b.Kind == bk::kGeneral || (b.Kind & 4) != 0;
        // The lenient mask ignores kColumn (0x4000), kFreeEndMark (0x4000000) and the bits
        // 0x1000000 and 3, so such a beam may pass over a column or a free end. For the other
        // beams the interior words must be 0.
        const uint32_t mask = lenient ? 0xFAFFBFFCu : 0xFFFFFFFFu;
        bool blocked = false;
        ForSegmentInterior(b.StartX, b.StartY, b.EndX, b.EndY, [&](int x, int y) {
            if ((static_cast<uint32_t>(copy(x, y)) & mask) != 0) blocked = true;
        });
        if (blocked) return true;
        // Written after the full test, so a removed beam leaves no trace in the copy. The 4 lies
        // inside both masks and blocks a later beam that runs over the same points.
        ForSegmentInterior(b.StartX, b.StartY, b.EndX, b.EndY,
                           [&](int x, int y) { copy(x, y) = 4; });
        return false;
    });

    // Both steps must follow the sweeps, which move beams to other indices, and precede the
    // spread, which reads these marks.
    if (level == plan.LowestStorey - 1) MarkSills(level);
    if (level > plan.TopStorey) MarkDummyRoofBeams(level);

    AssembleLevelDesignBeams(level);

    auto& design = beamDesign();
    const int16_t count = design.DesignBeamCount[level];
    std::vector<char> accepted(static_cast<std::size_t>(count), 0);
    auto table = [&](int16_t k) -> const DesignBeamRecord& {
        return design.DesignBeamTable[level][k];
    };
    // Repeats until a pass accepts nothing, so a beam listed before its carrier is still accepted
    // on a later pass. A further pass needs a new acceptance, which limits the loop to count + 1
    // passes.
    auto spread = [&] {
        for (bool changed = true; changed;) {
            changed = false;
            for (int16_t k = 0; k < count; ++k) {
                if (accepted[k] || (table(k).Kind & 0x100) != 0) continue;
                if (AcceptSpan(level, table(k))) accepted[k] = changed = true;
            }
        }
    };
    spread();
    // Free-end pieces wait for the first spread because their fixed ends may rest on beams it
    // marks; the spread after them lets beams rest on the cantilevers just marked.
    for (int16_t k = 0; k < count; ++k) {
        if (accepted[k] || (table(k).Kind & 0x100) == 0) continue;
        if (AcceptFreeEnd(level, table(k))) accepted[k] = 1;
    }
    spread();

    // A failure is noted per span, so several unaccepted design beams of one span give a single
    // Error line.
    std::vector<char> flagged(static_cast<std::size_t>(design.BeamSpanCount[level]), 0);
    for (int16_t k = 0; k < count; ++k)
        if (!accepted[k]) flagged[table(k).SpanIndex] = 1;
    for (int16_t i = 0; i < design.BeamSpanCount[level]; ++i) {
        const BeamSpanRecord& span = design.BeamSpanTable[level][i];
        if (!flagged[i] || span.SourceTable != span_source::kBeam) continue;
        const core::BeamRecord& b = plan.BeamTable[level][span.SourceIndex];
        if (Diagonal(b.StartX, b.StartY, b.EndX, b.EndY)) continue;
        LogPlanLine(LineMessage(kErrorPrefix, level,
                                LineNamesOf(b.StartX, b.StartY, b.EndX, b.EndY), kUnsupported));
        ++driver().CalcAbort;
    }

    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const core::BeamRecord& b = plan.BeamTable[level][k];
        if (!Diagonal(b.StartX, b.StartY, b.EndX, b.EndY)) continue;
        // Filled words are not enough for a diagonal beam: both ends need the kColumn bit, which
        // kStandsForColumn also supplies.
        if ((map(level, 4 * b.StartX, 4 * b.StartY) & kColumn) != 0 &&
            (map(level, 4 * b.EndX, 4 * b.EndY) & kColumn) != 0)
            continue;
        LogPlanLine(DiagonalBeamText(kErrorPrefix, level, b.StartX, b.StartY, b.EndX, b.EndY,
                                     std::string("の") + kUnsupported + "(束が必要です)"));
        ++driver().CalcAbort;
    }
}

}  // namespace calc

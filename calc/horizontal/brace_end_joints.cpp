/*
 * Lists the wall ends below the top storey where a brace with kind 1 to 4 meets a through column
 * or strut and no horizontal member carries on. CollectBraceEndJoints empties the list, unpacks
 * the brace kinds of each wall and lets JointAtEnd decide on both ends. Ends that pass go to
 * AddBraceEndJoint, which computes the two tensions and appends a record to the list in
 * horizontal(). The tests read quarter-point maps, where grid line n sits at index 4n.
 */
#include "calc/horizontal/brace_end_joints.h"

#include "calc/driver/wall_multipliers.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/torsion.h"
#include "edit/occupancy.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

// ColumnNodeMap entries from this value up are member codes other than columns and struts.
constexpr int16_t kFirstOtherMemberCode = 13000;
constexpr int kCompressionColumn = 0;
constexpr int16_t kNoHardware = -999;

// A neighbour of a wall end can fall outside the map: an end at x = 0 with step -1 gives -1, which
// reads as zero here. The level is not checked, so callers must pass a valid one.
template <class T>
T MapWordOrZero(const core::Table<T, 3>& map, int level, int qx, int qy) {
    if (qx < 0 || qy < 0 || static_cast<std::size_t>(qx) >= map.Extent(1) ||
        static_cast<std::size_t>(qy) >= map.Extent(2))
        return T{};
    return map(level, qx, qy);
}

// A through column or strut of the level stands at the quarter point. Only map entries below
// 13000 name a ColumnTable entry; the larger ones are other members.
bool ThroughMemberAt(int level, int qx, int qy) {
    const auto& plan = core::plan();
    const auto& map = plan.ColumnNodeMap;
    // The level test has to precede the map read because JointAtEnd also asks for s + 4: storey 5
    // gives level 9, which is answered with false.
    if (level > 8 || qx < 0 || qy < 0 || static_cast<std::size_t>(qx) >= map.Extent(1) ||
        static_cast<std::size_t>(qy) >= map.Extent(2))
        return false;
    const int16_t entry = map(level, qx, qy);
    if (entry < 0 || entry >= kFirstOtherMemberCode || entry >= plan.ColumnCount[level])
        return false;
    return plan.ColumnTable[level][entry].Through != 0;
}

// Whether the end (x, y) of a wall of storey s in the direction gives a joint with the brace
// kind that pushes on it.
bool JointAtEnd(int s, int direction, int x, int y, int step, int16_t braceKind) {
    const auto& plan = core::plan();
    const int qx = 4 * x, qy = 4 * y;
    const int32_t passing =
        direction == 1 ? core::occ_question::kBeamLikeAlongY : core::occ_question::kBeamLikeAlongX;
    // A member running through the point does not end there, so it makes no joint.
    if (core::MemberKindHas(passing, MapWordOrZero(plan.OccupancyMap, s, qx, qy)) != 0)
        return false;
    if (!ThroughMemberAt(s + 1, qx, qy) && !ThroughMemberAt(s + 4, qx, qy)) return false;
    const int16_t continuing = direction == 1 ? core::kind_question::kBeamSillWallAlongY
                                              : core::kind_question::kBeamSillWallAlongX;
    const int px = direction == 0 ? qx + step : qx;
    const int py = direction == 1 ? qy + step : qy;
    if (core::MemberKindIs(continuing, MapWordOrZero(plan.GridCellMap, s, px, py)) != 0)
        return false;
    return braceKind >= 1 && braceKind <= 4;
}

}  // namespace

void InitBraceEndJoints() {
    auto& h = horizontal();
    if (h.BraceEndJointCapacity < kBraceEndJointStep) h.BraceEndJointCapacity = kBraceEndJointStep;
    h.BraceEndJoints.Dimension(h.BraceEndJointCapacity);
    h.BraceEndJointCount = 0;
}

void AddBraceEndJoint(int16_t storey, int16_t direction, int16_t line, int16_t endIndex,
                      int16_t side, float multiplier, float length, int16_t sideCode) {
    auto& h = horizontal();
    BraceEndJointRecord r;
    r.Storey = storey;
    r.Direction = direction;
    r.Line = line;
    r.EndIndex = endIndex;
    r.Side = side;
    if (sideCode != 0) {
        const int k = side == 1 ? endIndex : endIndex - 1;
        r.TN1 = diaphragmTables().JointForces(storey, 1 - direction, k);
    }
    // A multiplier of 2.0 on a 0.91 m wall gives 2.0 x 1960 x 0.91 = 3567.2 N.
    r.TN2 = multiplier * kBraceJointBaseStrength * length;
    r.Hardware = kNoHardware;
    h.BraceEndJoints[h.BraceEndJointCount] = r;
    ++h.BraceEndJointCount;
    // Growing after the write keeps the count below the capacity, so the next call has a slot: the
    // 50th record raises a capacity of 50 to 100.
    if (h.BraceEndJointCount >= h.BraceEndJointCapacity) {
        h.BraceEndJointCapacity =
            static_cast<int16_t>(h.BraceEndJointCapacity + kBraceEndJointStep);
        h.BraceEndJoints.Redimension(h.BraceEndJointCapacity);
    }
}

void CollectBraceEndJoints() {
    const auto& plan = core::plan();
    InitBraceEndJoints();
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey - 1; ++s) {
        for (int i = 0; i < plan.BearingWallCount[s - 1]; ++i) {
            const core::BearingWallRecord& w = plan.BearingWallTable[s][i];
            if (w.BracingSystem != 0) continue;
            int16_t direction = 0, line = 0, first = 0, second = 0;
            if (w.X1 == w.X2) {
                direction = 1, line = w.X1, first = w.Y1, second = w.Y2;
            } else if (w.Y1 == w.Y2) {
                direction = 0, line = w.Y1, first = w.X1, second = w.X2;
            } else {
                continue;
            }
            const float length = core::GridDistance(direction == 1 ? 1 : 0, first, second);
            // The low byte is the kind at the first end, the next byte the kind at the second: 515
            // = 2 x 256 + 3 gives 3 and 2.
            const auto nBrace = static_cast<int16_t>(w.BracingCode & 0xFF);
            const auto zBrace = static_cast<int16_t>((w.BracingCode / 256) & 0xFF);
            const int16_t ends[2] = {first, second};
            const int16_t kinds[2] = {nBrace, zBrace};
            for (int e = 0; e <= 1; ++e) {
                const int x = direction == 1 ? w.X1 : ends[e];
                const int y = direction == 1 ? ends[e] : w.Y1;
                if (!JointAtEnd(s, direction, x, y, e == 0 ? -1 : 1, kinds[e])) continue;
                AddBraceEndJoint(s, direction, line, ends[e], static_cast<int16_t>(e == 0 ? 1 : -1),
                                 BraceTable(kinds[e], kCompressionColumn), length, w.SideCode);
            }
        }
    }
}

}  // namespace calc

/*
 * Takes the beam held in the current block from its stored data to a filled load list. The steps
 * share that one block instead of passing results along, so their order matters. The axis must be
 * set before the planes are gathered and before line loads and walls are matched against the
 * beam's line. Both planes must be gathered before the list is built, because the floor item sums
 * what they left in the block.
 */
#include "calc/members/beam_loads.h"

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/members/beam_analysis.h"
#include "calc/members/beam_floor_loads.h"
#include "core/general_items.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int kTimberKinds = 13;  // entries 0..12 of the strength table

// Pair i (a, b) of a factor table stored as a0, b0, a1, b1, ...
std::array<float, 2> FactorPair(const std::array<float, 8>& table, int pair) {
    return {table[static_cast<std::size_t>(2 * pair)],
            table[static_cast<std::size_t>(2 * pair + 1)]};
}

// Design cases 0..5 take the pairs 0, 1, 1, 1, 2, 3 of the tables.
constexpr std::array<int, 6> kPairOfCase = {0, 1, 1, 1, 2, 3};

// Each allowable stress is a base value times the two factors of its design case; shear is first
// scaled by the block's ShearStressFactor as well. The timber kind and that factor must already be
// in the block.
void SetAllowableStresses() {
    auto& b = currentBeamBlock();
    const auto& d = driver();
    const auto& kind = core::general()
                           .TimberStrengthTable[core::CheckedIndex(b.TimberKind, kTimberKinds)]
                           .Strengths;
    b.ShearBase = kind[3] / 3.0f;
    b.BendingBase = kind[2] / 3.0f;
    b.FactoredShearBase = b.ShearStressFactor * b.ShearBase;
    for (int i = 0; i < 6; ++i) {
        // Case 4, for example, takes pair 2, which is table elements 4 and 5; cases 1 to 3 all
        // share elements 2 and 3.
        b.StressFactors[static_cast<std::size_t>(i)] =
            FactorPair(d.CaseStressFactors, kPairOfCase[i]);
        b.CapacityFactors[static_cast<std::size_t>(i)] =
            FactorPair(d.BeamCaseStressFactors, kPairOfCase[i]);
    }
    b.LoadCaseLabels = d.LoadCaseLabels;
    for (std::size_t i = 0; i < 6; ++i) {
        const float a = b.StressFactors[i][0];
        const float f = b.StressFactors[i][1];
        b.AllowableShear[i] = b.FactoredShearBase * a * f;
        b.AllowableBending[i] = b.BendingBase * a * f;
    }
    // Slots 6 and 7 have no factor pair of their own and repeat cases 0 and 3, so this has to
    // follow the loop.
    b.AllowableShear[6] = b.AllowableShear[0];
    b.AllowableBending[6] = b.AllowableBending[0];
    b.AllowableShear[7] = b.AllowableShear[3];
    b.AllowableBending[7] = b.AllowableBending[3];
    b.YoungsModulus = kind[5];
    b.EffectiveYoungsModulus = b.YoungsModulusFactor * kind[5];
}

int16_t GatherPlane(int16_t level, int16_t entry, int16_t plane) {
    const auto& b = currentBeamBlock();
    const int16_t flag = -1;
    if (core::general().Routes.PolygonFloorDivision == 0)
        return GatherFloorLoads(flag, level, entry, plane, b.StartX, b.StartY, b.EndX, b.EndY,
                                b.BeamKind);
    return GatherFloorLoadsPolygon(flag, level, entry, plane, b.StartX, b.StartY, b.EndX, b.EndY,
                                   b.BeamKind);
}

}  // namespace

void ClearBeamLoadList() {
    // The count alone marks which entries are valid; old items stay in storage until they are
    // overwritten.
    currentBeamBlock().BeamLoadCount = 0;
    ClearStationResults();
}

void SetBeamAxis() {
    auto& b = currentBeamBlock();
    if (b.StartX == b.EndX) {
        b.Direction = 1;
        b.LineIndex = b.StartX;
        b.SpanFrom = b.StartY;
        b.SpanTo = b.EndY;
        return;
    }
    // For an oblique beam (2) LineIndex still receives StartY, but the overlap test for line loads
    // and walls rejects that direction before using it.
    b.Direction = b.StartY == b.EndY ? 0 : 2;
    b.LineIndex = b.StartY;
    b.SpanFrom = b.StartX;
    b.SpanTo = b.EndX;
}

void AddBeamLoadItem(int16_t kind, int16_t first, int16_t second, const ComponentValues& loads) {
    auto& b = currentBeamBlock();
    if (kind == beam_load_kind::kPoint) {
        for (int16_t k = 0; k < b.BeamLoadCount; ++k) {
            BeamLoadItem& item = b.BeamLoadList[k];
            if (item.Kind != beam_load_kind::kPoint || item.Position1 != first) continue;
            // Loads of 100 and 50 in one component at the same node leave a single item with 150;
            // the count and the item's Position2 stay unchanged.
            for (std::size_t j = 0; j < item.Loads.size(); ++j) item.Loads[j] += loads[j];
            return;
        }
    }
    // The list grows as needed: a beam may collect more items than it has grid lines.
    if (b.BeamLoadList.UpperBound() < b.BeamLoadCount)
        b.BeamLoadList.Redimension(b.BeamLoadCount + 15);
    // The count is also the index of the first free slot. The reference is taken after the growth
    // step so that it points into the resized list.
    BeamLoadItem& item = b.BeamLoadList[b.BeamLoadCount];
    item.Kind = kind;
    item.Position1 = first;
    item.Position2 = second;
    item.Loads = loads;
    ++b.BeamLoadCount;
}

void BuildBeamLoadList(int16_t entry) {
    AddDistributedBeamLoads();
    AddPointBeamLoads(entry);
}

void PrepareBeamLoads(int16_t level, int16_t entry) {
    auto& b = currentBeamBlock();
    ClearBeamLoadList();
    SetAllowableStresses();
    SetBeamAxis();
    const int16_t plane0 = GatherPlane(level, entry, 0);
    const int16_t plane1 = GatherPlane(level, entry, 1);
    DesignBeamRecord& record = beamDesign().DesignBeamTable[level][entry];
    // A floor found in one plane (1) and a roof in the other (2) combine to 3.
    b.FloorSideFlags = static_cast<int16_t>(plane0 | plane1);
    // Only 1 and 2 override the gathered flags. With polygon division the gathering returns 0, so
    // the flags already in the record are used instead.
    if (b.FixedFloorSideFlags == 1 || b.FixedFloorSideFlags == 2)
        b.FloorSideFlags = b.FixedFloorSideFlags;
    else if (core::general().Routes.PolygonFloorDivision != 0)
        b.FloorSideFlags = record.FloorSideFlags;
    record.FloorSideFlags = b.FloorSideFlags;
    BuildBeamLoadList(entry);
}

}  // namespace calc

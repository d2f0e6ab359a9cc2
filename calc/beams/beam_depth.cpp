/*
 * Sizes the design beams of levels 0 to 8. SizeBeamDepths copies each record into the shared
 * current beam block, works out the depth its loads need, rounds that to the depth series and
 * writes the result back to the record. The helpers pass almost everything through that one block,
 * so a record must be loaded and its loads analysed before a sizing formula reads it. Two further
 * passes work on finished depths: one raises records to the minimum of their joint hardware, the
 * other deepens spans that carry deeper spans.
 */
#include "calc/beams/beam_depth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/members/beam_analysis.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_check.h"
#include "calc/members/beam_loads.h"
#include "core/checked_table.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace calc {

namespace {

constexpr int kItemDeflectionCases = 20;
constexpr int kCreepCase = 19;
constexpr double kDepthPi = 3.14159265358979;
constexpr int16_t kColumnMark = 0x4000;

const core::TimberKind& DepthTimberKind(int16_t kind) {
    return core::general().TimberStrengthTable[core::CheckedIndex(kind, 13)];
}

int16_t DepthMaterialClass(int16_t kind) {
    return core::general().TimberMaterialClass[core::CheckedIndex(kind, 13)];
}

// A limit counts only between 0.0001 and 1. At 1 the division would change nothing, near 0 it
// would blow the deflection up, and a limit above 1 is not allowed to relax the requirement.
bool DepthLimitApplies(float limit) {
    return limit > 0.0001f && limit < 1;
}

// Puts design record `entry` of the level into the block as the sizing reads it.
void LoadRecordForSizing(int16_t level, int16_t entry) {
    const DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    CurrentBeamBlock& b = currentBeamBlock();
    b.Level = level;
    b.StartX = r.StartX;
    b.EndX = r.EndX;
    b.StartY = r.StartY;
    b.EndY = r.EndY;
    b.TimberKind = r.TimberKind;
    b.BeamKind = r.Kind;
    // Record sizes are in mm and the block works in cm, so a width of 105 becomes 10.5.
    b.Width = static_cast<float>(r.Width) / 10.0f;
    b.Depth = 1;
    b.NotchMark = r.NotchesGiven;
    if (r.NotchesGiven != 0) {
        b.MidNotchKind = r.MidNotchKind;
        b.EndNotchKind = r.EndNotchKind;
    } else {
        // Kind 3 stands for no notch data here: the two tests below accept only kinds 1 and 2, so
        // depth and net area both become 0.
        b.MidNotchKind = 3;
        b.EndNotchKind = 3;
    }
    b.MidNotchDepth = b.MidNotchKind == 1 || b.MidNotchKind == 2
                          ? static_cast<float>(r.MidNotchDepth) / 10.0f
                          : 0.0f;
    b.EndNotchArea = b.EndNotchKind == 1 || b.EndNotchKind == 2 ? r.EndNetArea : 0.0f;
    b.AddedUniformLoad = r.AddedUniformLoad / 100.0f;
    b.FixedFloorSideFlags = r.FixedFloorSideFlags;
    // The added point load counts only when bit 0x100 of the kind is set; otherwise whatever the
    // record holds is ignored.
    b.AddedPointLoad = (r.Kind & 0x100) != 0 ? r.AddedPointLoad : 0.0f;
}

// Span ratio n and absolute limit (cm) of deflection case k; false for a case without limits.
bool ItemCaseLimits(int k, const CurrentBeamBlock& b, float& n, float& absolute) {
    // The case number picks the slot of the block's limit tables: 0 takes slot 0, 1 takes 5, 2 to
    // 13 share 3, and 14 takes 4. Cases 15 to 18 have no limits and end in false.
    int source;
    if (k == 0) {
        source = 0;
    } else if (k == 1) {
        source = 5;
    } else if (k <= 13) {
        source = 3;
    } else if (k == 14) {
        source = 4;
    } else if (k == kCreepCase) {
        const auto& g = core::general();
        n = g.DeflectionIncreaseFactor * g.CreepDeflectionRatio;
        // 100 cm is far beyond a usual deflection limit, so the span ratio decides: with n = 250
        // it would take a span above 25000 cm for the absolute limit to be the smaller one.
        absolute = 100;
        return true;
    } else {
        return false;
    }
    n = b.DeflectionRatioLimits[source];
    absolute = b.DeflectionLimits[source];
    return true;
}

// Load of an item in each deflection case.
std::array<float, kItemDeflectionCases> ItemCaseLoads(const BeamLoadItem& item) {
    // Cases 0 to 18 start from load 0 and the creep case from load 18; snow and the case's own
    // load are added after that. With load 0 = 2, snow = 1, load 2 = 0.5 and snow factors 0.7, 1
    // and 0.35, case 0 gets 2.7, case 1 gets 3.0, case 2 gets 2.85 and case 14 stays at 2.0.
    // Negative loads count as 0, so uplift never relieves another load.
    const auto& l = loads();
    const float longTerm = l.SnowFactorLongTerm;
    const float shortTerm = l.SnowFactorFull;
    const float combined = l.SnowFactorSeismic;
    auto positive = [&](int c) { return std::max(item.Loads[c], 0.0f); };
    std::array<float, kItemDeflectionCases> w{};
    for (int k = 0; k <= 18; ++k) w[k] = positive(0);
    w[kCreepCase] = positive(18);
    const float snow = positive(1);
    w[0] += longTerm * snow;
    w[1] += shortTerm * snow;
    for (int k = 2; k <= 13; ++k) w[k] += combined * snow + positive(k);
    for (float& v : w) v = std::max(v, 0.0f);
    // This clearing has to follow the sums, because the loops above have already put loads into
    // cases 10 to 13 and 15 to 18.
    for (int k = 10; k <= 13; ++k) w[k] = 0;
    for (int k = 15; k <= 18; ++k) w[k] = 0;
    return w;
}

// Deflection for unit stiffness: the two arguments of 1 leave out the modulus and the second
// moment of area. DepthForItemDeflection puts them back when it solves for the depth, so the items
// can be summed before any depth is known.
float ItemDeflection(const BeamLoadItem& item, float load) {
    const CurrentBeamBlock& b = currentBeamBlock();
    if (IsPointLoadKind(item.Kind)) {
        const float a = BeamDistance(b.SpanFrom, item.Position1);
        return PointLoadDeflection(b.BeamKind, load, a, b.Span - a, 1, 1);
    }
    if (IsWholeSpanKind(item.Kind)) return BeamDeflection(b.BeamKind, load, b.Span, 1, 1);
    return PartialLoadDeflection(load, 1, 1, item.Position1, item.Position2);
}

// Gives the kind after the first match in the list. For a list 3, 5, 7 kind 3 gives 5; kind 7, or
// one that is not listed, comes back unchanged with found false. Callers that step repeatedly need
// a list without repeated kinds, or the first match would lead them in a circle.
int16_t NextUpgradeKind(int16_t kind, bool& found) {
    const auto& d = beamDesign();
    for (int i = 0; i < d.BeamUpgradeCount; ++i) {
        if (d.BeamUpgradeList[i] != kind) continue;
        found = i + 1 < d.BeamUpgradeCount;
        return found ? d.BeamUpgradeList[i + 1] : kind;
    }
    found = false;
    return kind;
}

// A kind that is not listed gives the list length, so the loop in SizeSawnOrGlulam starts past the
// end and leaves the kind alone.
int UpgradePosition(int16_t kind) {
    const auto& d = beamDesign();
    for (int i = 0; i < d.BeamUpgradeCount; ++i)
        if (d.BeamUpgradeList[i] == kind) return i;
    return d.BeamUpgradeCount;
}

// Sizes a record other than a log: required depth, step up through the upgrade list while the
// kind cannot give it, then the depth raised (never lowered).
void SizeSawnOrGlulam(int16_t level, int16_t entry) {
    DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    const int16_t maxDepth = core::general().MaxBeamDepth;
    bool exceeded = false;
    int16_t required = RequiredBeamDepth(level, entry);
    int16_t depth = RoundDepthToPitch(required, r.SpanOnPerimeter, r.TimberKind, exceeded);
    // Only a kind the user did not enter may be stepped up; an entered kind keeps the depth found
    // for it, even at the kind's maximum.
    if (r.InputTimberKind == 0) {
        const auto& d = beamDesign();
        for (int i = UpgradePosition(r.TimberKind) + 1; i < d.BeamUpgradeCount; ++i) {
            // Both tests are needed: RoundDepthToPitch reports only the kind's own maximum through
            // exceeded, and cuts a requirement above the general maximum down to it silently.
            if (!exceeded && required <= maxDepth) break;
            r.TimberKind = d.BeamUpgradeList[i];
            // The block must follow the record, because RequiredBeamDepth reads the kind from the
            // block while SectionListFactor reads it from the record.
            currentBeamBlock().TimberKind = r.TimberKind;
            // RoundDepthToPitch only ever sets this flag, so without the reset one failing kind
            // would make each later kind look too shallow as well.
            exceeded = false;
            required = RequiredBeamDepth(level, entry);
            depth = RoundDepthToPitch(required, r.SpanOnPerimeter, r.TimberKind, exceeded);
        }
    }
    if (r.Depth < depth) r.Depth = depth;
}

// What passes over one grid node: the span that can receive others there, with its kinds at the
// time of marking. Span -1 means that no receiver runs through the node.
struct NodeReceiver {
    int16_t Span = -1;
    int16_t EnteredKind = 0;
    int16_t TimberKind = 0;
};

// Source beam kind of a span; 0 for a bearing wall or wall.
int16_t SpanSourceKind(int16_t level, const BeamSpanRecord& s) {
    if (s.SourceTable != span_source::kBeam) return 0;
    return core::plan().BeamTable[level][s.SourceIndex].Kind;
}

// Walls give 0, the same value as a beam without an entered kind, so MatchReceivingBeamDepth may
// change the timber kind of both.
int16_t SpanEnteredKind(int16_t level, const BeamSpanRecord& s) {
    if (s.SourceTable != span_source::kBeam) return 0;
    return core::plan().BeamTable[level][s.SourceIndex].Grade;
}

// The cell map is read at four times the grid indices: node 3, 2 looks at cell 12, 8.
bool ColumnMarkAt(int16_t level, int16_t x, int16_t y) {
    return core::MemberClassIs(kColumnMark, core::plan().GridCellMap(level, 4 * x, 4 * y)) != 0;
}

}  // namespace

// Only copies, so the moments, shears and allowable stresses must already be in the block from an
// analysis of the same record. The reduction factor for the second moment of area is not passed
// on, since DepthForItemDeflection applies it itself.
report::engine::BeamSizingInput BeamSizingFromBlock() {
    const CurrentBeamBlock& b = currentBeamBlock();
    const auto& g = core::general();
    report::engine::BeamSizingInput in;
    in.BeamCaseMoments = b.DesignMoments;
    in.BeamCaseShears = b.DesignShearMax;
    in.BeamCaseBendingStress = b.AllowableBending;
    in.BeamCaseShearStress = b.AllowableShear;
    in.BeamWidth = b.Width;
    in.MaterialClass = DepthMaterialClass(b.TimberKind);
    in.RoundSection = b.IsLog;
    in.NotchSpecified = b.NotchMark != 0 ? 1 : 0;
    in.MidNotchType = b.MidNotchKind;
    in.MidNotchDepth = b.MidNotchDepth;
    in.EndNotchType = b.EndNotchKind;
    in.EndNetArea = b.EndNotchArea;
    in.BeamRatioLimits = g.BeamRatioLimits;
    in.ZReductionFactor = driver().ZReductionFactor;
    in.AReductionFactor = driver().AReductionFactor;
    in.HeavySnowArea = g.HeavySnowArea;
    in.AllowableStressRoute = g.Routes.AllowableStressRoute;
    return in;
}

float SectionListFactor(int16_t level, int16_t entry) {
    const DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    const auto& g = core::general();
    return report::engine::SectionListFactor(
        DepthMaterialClass(r.TimberKind), g.Routes.AllowableStressRoute,
        [level, entry](float depthCm) {
            int16_t used = 0;
            // Each trial designs the record at the offered depth and hands back the bending ratios
            // it left in the block, so the block's earlier contents do not survive this call. The
            // depth is capped at 32767 before the cast because a larger value would not fit 16
            // bits.
            DesignBeam(level, entry, 1, used, 0, static_cast<int16_t>(std::min(depthCm, 32767.0f)));
            return currentBeamBlock().BendingRatios;
        });
}

int16_t RequiredBeamDepth(int16_t level, int16_t entry) {
    float factor = 1;
    if (DepthMaterialClass(currentBeamBlock().TimberKind) != 0) {
        // No separate load preparation is done on this path: the formulas below read the block as
        // the trial designs leave it.
        factor = SectionListFactor(level, entry);
    } else {
        PrepareBeamLoads(level, entry);
        AnalyseBeam(level, entry, 1);
    }
    const report::engine::BeamSizingInput in = BeamSizingFromBlock();
    const float a = report::engine::DepthForStrength(in, factor);
    const float b = report::engine::DepthForShear(in);
    const float c = DepthForItemDeflection();
    const float depth = 10.0f * std::max({a, b, c});
    // The test is written as a negated less-than so that a NaN also ends as 9999 instead of
    // reaching the conversion to 16 bits.
    if (!(depth < kNoDepth)) return kNoDepth;
    return core::CeilToShort(depth);
}

// Turns the deflection limit round to solve for the depth: unit-stiffness deflections are summed
// per case, each limited case gives the depth at which its sum just meets the limit, and the
// largest one is returned. A beam without effective loads gives 0.
float DepthForItemDeflection() {
    const CurrentBeamBlock& b = currentBeamBlock();
    const bool creep = (b.FloorSideFlags & 1) != 0;
    std::array<float, kItemDeflectionCases> allowed{};
    std::array<bool, kItemDeflectionCases> limited{};
    for (int k = 0; k < kItemDeflectionCases; ++k) {
        float n = 0, absolute = 0;
        if (k == kCreepCase && !creep) continue;
        if (!ItemCaseLimits(k, b, n, absolute)) continue;
        limited[k] = true;
        // The stricter of span ratio and absolute limit holds: a span of 360 cm with n = 300 gives
        // 1.2 cm, which beats an absolute limit of 2 cm.
        allowed[k] = std::min(core::SafeDivide(b.Span, n), absolute);
    }
    if (b.Span < 0.0001f) LogBeamFatalError(515, b.Level);

    std::array<double, kItemDeflectionCases> sums{};
    for (int i = 0; i < b.BeamLoadCount; ++i) {
        const BeamLoadItem& item = b.BeamLoadList[i];
        const auto w = ItemCaseLoads(item);
        for (int k = 0; k < kItemDeflectionCases; ++k) {
            if (IsPointLoadKind(item.Kind) && w[k] == 0) continue;
            sums[k] += ItemDeflection(item, w[k]);
        }
    }
    const auto& g = core::general();
    // Dividing the sum by the ratio limit has the effect of tightening the allowed deflection: at
    // 0.9 a sum of 90 counts as 100. Slot 2 serves cases 0, 14 and creep, slot 5 serves cases 1 to
    // 13.
    if (DepthLimitApplies(g.BeamRatioLimits[2])) {
        for (int k : {0, 14, kCreepCase})
            sums[k] = core::SafeDivideDouble(sums[k], g.BeamRatioLimits[2]);
    }
    if (DepthLimitApplies(g.BeamRatioLimits[5])) {
        for (int k = 1; k <= 13; ++k)
            sums[k] = core::SafeDivideDouble(sums[k], g.BeamRatioLimits[5]);
    }

    // With notches given the reduction factor is replaced by 1.
    const double phi = b.NotchMark != 0 ? 1.0 : driver().IReductionFactor;
    const double e = b.EffectiveYoungsModulus;
    float result = 0;
    for (int k = 0; k < kItemDeflectionCases; ++k) {
        if (!limited[k] || std::fabs(sums[k]) <= 0.0001) continue;
        double depth;
        // A round section has I = pi d^4 / 64, hence the fourth root. The absolute value is needed
        // because pow gives NaN for a negative base with a fractional exponent.
        if (b.IsLog != 0) {
            depth = std::pow(
                std::fabs(core::SafeDivideDouble(64 * sums[k], phi * kDepthPi * e * allowed[k])),
                0.25);
        } else {
            // From I = b h^3 / 12. With a sum of 18900000, phi 1, E 700, width 12 and 1 cm
            // allowed, 226800000 / 8400 = 27000, whose cube root is a depth of 30 cm.
            depth = std::cbrt(core::SafeDivideDouble(12 * sums[k], phi * e * b.Width * allowed[k]));
        }
        result = std::max(result, static_cast<float>(depth));
    }
    return result;
}

int16_t RoundDepthToPitch(int16_t r, int16_t perimeter, int16_t timberKind, bool& exceeded) {
    const auto& g = core::general();
    const int16_t m = g.MinBeamDepths[perimeter == 1 ? 0 : 1];
    const int16_t top = g.MaxBeamDepth;
    const int16_t pitch = g.BeamDepthStep;
    int32_t v;
    if (r <= m) {
        v = m;
    } else if (r > top || pitch <= 0) {
        v = top;
    } else {
        // The series is counted down from the largest depth, not up from the smallest. With a
        // maximum of 450 and a pitch of 30, a requirement of 331 passes 420 and 390 and stops at
        // 360, as 330 would be too small. The pitch test above keeps this loop from running
        // forever.
        v = top;
        while (v - pitch >= r) v -= pitch;
    }
    const auto& limits = DepthTimberKind(timberKind).DepthLimits;
    const int16_t kmin = limits[0], kmax = limits[1];
    // A limit of 0 or less means the kind has none. A series depth of 360 with a kind maximum of
    // 300 returns 300 and sets exceeded, while raising to the kind's minimum below is no failure
    // and leaves the flag alone.
    if (kmax > 0 && v > kmax) {
        exceeded = true;
        return kmax;
    }
    if (kmin > 0 && v < kmin) return kmin;
    return static_cast<int16_t>(v);
}

void SizeBeamDepths() {
    auto& d = beamDesign();
    for (int16_t level = 0; level <= 8; ++level) {
        for (int16_t entry = 0; entry < d.DesignBeamCount[level]; ++entry) {
            DesignBeamRecord& r = d.DesignBeamTable[level][entry];
            if (r.Excluded != 0) continue;
            LoadRecordForSizing(level, entry);
            CurrentBeamBlock& b = currentBeamBlock();
            if (r.Kind == 8) {
                // Must be set before the sizing below, which picks the round-section formulas by
                // it; the other branch clears it because the block is reused from record to
                // record.
                b.IsLog = 1;
                if (r.AutoSize == 0) {
                    r.Width = r.InputWidth;
                } else {
                    bool exceeded = false;
                    r.Width = RoundDepthToPitch(RequiredBeamDepth(level, entry), r.SpanOnPerimeter,
                                                r.TimberKind, exceeded);
                }
                // A log has one diameter, so width and depth are kept equal.
                r.Depth = r.Width;
                continue;
            }
            b.IsLog = 0;
            if (r.AutoSize == 0) continue;
            SizeSawnOrGlulam(level, entry);
        }
    }
}

void ApplyJointHardwareMinimum() {
    auto& d = beamDesign();
    const auto& table = core::general().JointHardwareTable;
    for (int16_t level = 0; level <= 8; ++level) {
        for (int16_t entry = 0; entry < d.DesignBeamCount[level]; ++entry) {
            DesignBeamRecord& r = d.DesignBeamTable[level][entry];
            if (r.AutoSize == 0) continue;
            for (int e = 0; e < 2; ++e) {
                const int16_t half = r.EndHardwareTable[e];
                const int16_t number = r.EndHardwareNumber[e];
                // Only hardware tables 0 and 1 with a number from 1 up have an entry to look up;
                // the next test keeps the number inside the table.
                if ((half != 0 && half != 1) || number < 1) continue;
                if (number >= static_cast<int16_t>(table.size())) continue;
                const int16_t minimum = table[number][half].MinDepth;
                // A minimum of 0 or less sets no requirement. A depth of 240 with a minimum of 270
                // becomes 270 exactly, without going through the depth series, and 240 is kept in
                // PrevDepth.
                if (minimum > 0 && r.Depth < minimum) {
                    r.PrevDepth = r.Depth;
                    r.Depth = minimum;
                }
            }
        }
    }
}

// Works level by level in two stages: first each receiving span is entered at the nodes it passes
// over, then the end nodes of each span are looked up to find the span it rests on.
void MatchReceivingBeamDepth() {
    auto& d = beamDesign();
    const int16_t maxGrid = core::plan().MaxGrid;
    // Grid lines run from 0 to MaxGrid inclusive, so each side has one node more than MaxGrid.
    const long side = static_cast<long>(maxGrid) + 1;
    for (int16_t level = 0; level <= 8; ++level) {
        const int16_t spanCount = d.BeamSpanCount[level];
        if (spanCount <= 0) continue;
        std::vector<NodeReceiver> nodes(static_cast<size_t>(side * side));
        auto node = [&](int16_t x, int16_t y) -> NodeReceiver* {
            if (x < 0 || y < 0 || x > maxGrid || y > maxGrid) return nullptr;
            return &nodes[static_cast<size_t>(x * side + y)];
        };
        std::vector<std::array<int16_t, 4>> ends(static_cast<size_t>(spanCount));
        for (int16_t s = 0; s < spanCount; ++s) {
            auto& e = ends[static_cast<size_t>(s)];
            GetSpanSourceEnds(level, s, e[0], e[1], e[2], e[3]);
            const BeamSpanRecord& span = d.BeamSpanTable[level][s];
            const int16_t kind = SpanSourceKind(level, span);
            if (kind == 8 || kind == 16 || kind == 32) continue;
            const NodeReceiver mark{s, SpanEnteredKind(level, span), span.TimberKind};
            if (e[0] == e[2]) {
                // Only nodes strictly between the ends are marked: a span from Y 1 to Y 4 marks 2
                // and 3. Nodes with a column are left out, and where two spans cross, the later
                // one replaces the earlier.
                for (int16_t y = std::min(e[1], e[3]) + 1; y < std::max(e[1], e[3]); ++y)
                    if (!ColumnMarkAt(level, e[0], y))
                        if (NodeReceiver* n = node(e[0], y)) *n = mark;
            } else if (e[1] == e[3]) {
                for (int16_t x = std::min(e[0], e[2]) + 1; x < std::max(e[0], e[2]); ++x)
                    if (!ColumnMarkAt(level, x, e[1]))
                        if (NodeReceiver* n = node(x, e[1])) *n = mark;
            }
        }
        // A receiver that was raised may itself rest on another span, so the pass repeats until
        // nothing changes. It comes to an end because a depth is only ever raised, and only to a
        // depth another span already has.
        for (bool changed = true; changed;) {
            changed = false;
            for (int16_t s = 0; s < spanCount; ++s) {
                const auto& e = ends[static_cast<size_t>(s)];
                if (e[0] != e[2] && e[1] != e[3]) continue;
                const BeamSpanRecord& span = d.BeamSpanTable[level][s];
                const int16_t kind = SpanSourceKind(level, span);
                if (kind == 8 || kind == 16 || kind == 32 || (kind & 0x100) != 0) continue;
                for (int end = 0; end < 2; ++end) {
                    // Kind 20 is followed only at its first end and kind 36 only at its second.
                    if (end == 1 && kind == 20) continue;
                    if (end == 0 && kind == 36) continue;
                    const NodeReceiver* n = node(e[end == 0 ? 0 : 2], e[end == 0 ? 1 : 3]);
                    if (n == nullptr || n->Span < 0 || n->Span == s) continue;
                    BeamSpanRecord& receiver = d.BeamSpanTable[level][n->Span];
                    // Read from the table each time, since this span may have been raised earlier
                    // in the same pass.
                    const int16_t depth = d.BeamSpanTable[level][s].Depth;
                    if (receiver.AutoSize == 0 || receiver.Depth >= depth) continue;
                    int16_t k = n->TimberKind;
                    if (n->EnteredKind == 0) {
                        // Steps up to the first kind whose maximum allows the new depth, or stays
                        // at the last kind of the list. The search starts from the kind noted when
                        // the nodes were marked.
                        for (;;) {
                            const int16_t kmax = DepthTimberKind(k).DepthLimits[1];
                            if (kmax <= 0 || depth <= kmax) break;
                            bool found = false;
                            k = NextUpgradeKind(k, found);
                            if (!found) break;
                        }
                    }
                    receiver.Depth = depth;
                    receiver.TimberKind = k;
                    changed = true;
                }
            }
        }
    }
}

}  // namespace calc

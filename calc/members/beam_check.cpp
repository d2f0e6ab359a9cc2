/*
 * Checks one beam from its design record to its utilisation ratios. The section is built first,
 * then the loads are added, the analysis turns them into design moments, shears and deflections,
 * and these are divided by capacities and limits. The steps pass their results only through the
 * shared beam block, so each relies on the ones before it and a second beam overwrites the first.
 * Size and depth factors, notches and the choice of analysis mode are settled here as well.
 */
#include "calc/members/beam_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/members/beam_analysis.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_end_joints.h"
#include "calc/members/beam_loads.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"

namespace calc {

namespace {

constexpr double kBeamCheckPi = 3.14159265358979;
// A beam deeper than this (cm) of sawn timber has its bending reduced by the size factor.
constexpr float kBeamCheckSawnDepthLimit = 30.0f;

// Timber material class of a kind 1..12: 0 sawn, 1 mixed-grade glulam, 2 uniform-grade; -1 for
// a kind outside the table, which takes no size factor.
int16_t BeamCheckMaterialClass(int16_t timberKind) {
    if (timberKind < 1 || timberKind > 12) return -1;
    return core::general().TimberMaterialClass[static_cast<std::size_t>(timberKind)];
}

// Works from the full depth, notches disregarded. Only one factor applies: the table for glulam,
// the formula for sawn timber that is not a log; everything else keeps 1.
void BeamCheckSizeFactor(CurrentBeamBlock& b) {
    b.SizeFactor = 1;
    b.SizeFactorKind = 0;
    const int16_t c = BeamCheckMaterialClass(b.TimberKind);
    if (c == 1 || c == 2) {
        b.SizeFactor = GlulamSizeFactor(b.Depth, c);
        b.SizeFactorKind = 2;
    } else if (c == 0 && b.IsLog == 0 && b.Depth > kBeamCheckSawnDepthLimit) {
        // A sawn beam 45 cm deep gives (30 / 45)^(1/9), about 0.956, so it keeps some 96 % of its
        // bending capacity.
        b.SizeFactor = static_cast<float>(
            std::pow(static_cast<double>(kBeamCheckSawnDepthLimit / b.Depth), 1.0 / 9.0));
        b.SizeFactorKind = 1;
    }
}

// Fills the gross values (Z0, I0, A0) and then the ones the ratios use (Z, I, Ae). Needs the
// width, depth, log flag and notch fields of the block to be set already.
void BeamCheckSection(CurrentBeamBlock& b) {
    const float w = b.Width;
    const float d = b.Depth;
    const float dn = b.MidNotchDepth;
    const float x = d - dn;
    b.SectionAe = 0;
    if (b.IsLog != 0) {
        // For a log the width is the diameter, and the depth plays no part in these three values.
        b.SectionZ0 = static_cast<float>(kBeamCheckPi * w * w * w / 32);
        b.SectionI0 = static_cast<float>(kBeamCheckPi * w * w * w * w / 64);
        b.SectionA0 = static_cast<float>(kBeamCheckPi * w * w / 4);
    } else {
        if (b.MidNotchKind == 1) {
            b.SectionZ0 = x * x * w / 6;
            b.SectionA0 = w * x;
            b.NetArea = w * x;
        } else if (b.MidNotchKind == 2) {
            // A notch on the tension side costs more than the lost depth. With w 12, d 30 and a
            // notch of 6, x is 24: Z0 is 24 x 24 x 12 / 6 x 0.60 = 691.2 cm3 and A0 is 24 x 24 x
            // 12 / 30 = 230.4 cm2, against a net area of 288.
            b.SectionZ0 = x * x * w / 6 * NotchModulusFactor(dn, d);
            b.SectionA0 = core::SafeDivide(x * x * w, d);
            b.NetArea = w * x;
        } else {
            b.SectionZ0 = d * d * w / 6;
            b.SectionA0 = w * d;
            b.NetArea = w * d;
        }
        // Without a mid notch its depth is 0, so x is the full depth and this is the plain
        // rectangle.
        b.SectionI0 = x * x * x * w / 12;
    }
    // A section of no size (a width or depth not above 0, a notch as deep as the beam) bears
    // nothing: its squares would make it a section of the size of its magnitude.
    if (!(w > 0) || (b.IsLog == 0 && !(x > 0))) {
        b.SectionZ0 = b.SectionI0 = b.SectionA0 = 0;
        if (b.IsLog == 0) b.NetArea = 0;
    }
    // An end notch counts only where it leaves less area than A0; otherwise SectionAe stays 0 and
    // takes A0 below.
    if (b.EndNotchKind == 1) {
        if (b.EndNotchArea < b.SectionA0) b.SectionAe = b.EndNotchArea;
    } else if (b.EndNotchKind == 2) {
        // Net area squared over gross area: 240 cm2 left of 12 x 30 gives 57600 / 360 = 160 cm2.
        const float v = core::SafeDivide(b.EndNotchArea * b.EndNotchArea, w * d);
        if (v < b.SectionA0) b.SectionAe = v;
    }
    b.SectionI = b.SectionI0;
    b.SectionZ = b.SectionZ0;
    if (std::fabs(b.SectionAe) < 0.0001f) b.SectionAe = b.SectionA0;

    // Notches given in the record take the place of the general reduction factors; a beam without
    // them is reduced by those factors instead.
    bool reduce = b.NotchMark == 0;
    // Bit 0x100 is a cantilever and bit 8 a log. Both take the general factors, and their notch
    // marks are cleared in the block for whoever reads it afterwards.
    if ((b.BeamKind & 0x108) != 0) {
        b.MidNotchKind = 0;
        b.EndNotchKind = 0;
        b.NotchMark = 0;
        reduce = true;
    }
    if (reduce) {
        const auto& dr = driver();
        b.SectionZ = dr.ZReductionFactor * b.SectionZ0;
        b.SectionI = dr.IReductionFactor * b.SectionI0;
        b.SectionAe = dr.AReductionFactor * b.SectionA0;
    }
}

// The largest in size, starting from 0: a ratio of an upward load counts by its size.
float BeamCheckLargest(std::initializer_list<float> values) {
    float m = 0;
    for (float v : values) m = std::max(m, std::fabs(v));
    return m;
}

}  // namespace

// Takes the first row at least as deep as the beam, so the rows must stand in ascending depth. A
// beam deeper than the last row, or a class without a list, is logged and gets 0, which leaves it
// no bending capacity.
float GlulamSizeFactor(float depth, int16_t glulamClass) {
    const auto& lists = core::choiceLists().DepthFactorLists;
    if (glulamClass >= 0 && glulamClass < static_cast<int16_t>(lists.size())) {
        for (const core::DepthFactor& row : lists[static_cast<std::size_t>(glulamClass)])
            if (static_cast<float>(row.DepthCm) >= depth) return std::min(row.Factor, 1.0f);
    }
    LogBeamFatalError(9999, -1);
    return 0;
}

float NotchModulusFactor(float notchDepth, float depth) {
    const float r = core::SafeDivide(notchDepth, depth);
    if (r <= 0.25f) return 0.60f;
    if (r <= 1.0f / 3.0f) return 0.45f;
    return 0;
}

// Copies the record into the block, converting its units to the block's. The size factor and
// section come last because they read the fields set here.
void PrepareBeamSection(int16_t level, int16_t entry, int16_t depthOverride) {
    const DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    auto& b = currentBeamBlock();
    b.Level = level;
    b.BeamKind = r.Kind;
    // Holds 8 or 0, not 1 or 0, so test it against 0.
    b.IsLog = static_cast<int16_t>(r.Kind & 8);
    b.Width = static_cast<float>(r.Width) / 10;
    // An override is in whole cm, while the record's depth is divided by 10; 0 or less means no
    // override.
    b.Depth =
        depthOverride >= 1 ? static_cast<float>(depthOverride) : static_cast<float>(r.Depth) / 10;

    if (r.NotchesGiven != 0) {
        b.NotchMark = static_cast<float>(r.NotchesGiven);
        b.EndNotchKind = r.EndNotchKind;
        b.MidNotchKind = r.MidNotchKind;
        b.MidNotchDepth = (b.MidNotchKind == 1 || b.MidNotchKind == 2)
                              ? static_cast<float>(r.MidNotchDepth) / 10
                              : 0.0f;
    } else {
        b.NotchMark = 0;
        b.MidNotchDepth = 0;
        b.EndNotchKind = 3;
        b.MidNotchKind = 3;
    }
    b.EndNotchArea = (b.EndNotchKind == 1 || b.EndNotchKind == 2) ? r.EndNetArea : 0.0f;

    b.TimberKind = r.TimberKind;
    b.StartX = r.StartX;
    b.EndX = r.EndX;
    b.StartY = r.StartY;
    b.EndY = r.EndY;
    b.AddedUniformLoad = r.AddedUniformLoad / 100;
    b.FixedFloorSideFlags = r.FixedFloorSideFlags;
    b.AddedPointLoad = (b.BeamKind & 0x100) != 0 ? r.AddedPointLoad : 0.0f;

    BeamCheckSizeFactor(b);
    BeamCheckSection(b);
}

// Reads the load list in the block, so the loads of this same beam must be prepared first. Returns
// -1 for yes and 0 for no. Adding up the largest moments of several point loads overstates the
// total when they peak at different places, hence the limit of one.
int16_t NeedsStationAnalysis(int16_t level, int16_t entry) {
    if (beamDesign().DesignBeamTable[level][entry].CarriesBearingWall != 0) return -1;
    const auto& b = currentBeamBlock();
    int points = 0;
    for (int16_t k = 0; k < b.BeamLoadCount; ++k) {
        const BeamLoadItem& item = b.BeamLoadList[k];
        if (!IsPointLoadKind(item.Kind)) continue;
        // Looks at components 0 to 13 only; an item loaded just by beam-chain forces or by the
        // deflection load does not count.
        const bool loaded = std::any_of(item.Loads.begin(), item.Loads.begin() + 14,
                                        [](float v) { return std::fabs(v) > 0.0001f; });
        if (loaded && ++points >= 2) return -1;
    }
    return 0;
}

// Turns the design values into ratios, with the size factor acting on bending alone. The stiffness
// test has to precede the span ratios, since it replaces the deflections they divide by.
void ComputeBeamRatios() {
    auto& b = currentBeamBlock();
    for (std::size_t i = 0; i < kDesignCases; ++i)
        b.BendingRatios[i] = core::CapacityRatio(b.DesignMoments[i],
                                                 b.SectionZ * b.AllowableBending[i] * b.SizeFactor);
    b.ShearShapeFactor = b.IsLog != 0 ? 4.0f / 3.0f : 1.5f;
    const float alpha = b.ShearShapeFactor;
    for (std::size_t i = 0; i < kDeflectionCases; ++i) {
        const float capacity = b.SectionAe * b.AllowableShear[i];
        b.ShearRatios[i] = core::CapacityRatio(alpha * b.DesignShearStart[i], capacity);
        b.ShearRatios[i + 7] = core::CapacityRatio(alpha * b.DesignShearEnd[i], capacity);
        b.ShearRatios[i + 14] = core::CapacityRatio(alpha * b.DesignShearMax[i], capacity);
    }
    // A beam of no stiffness (E or I of 0 or below) deflects without bound under its load, as one
    // of E x I = 0 does: a stiffness below 0 would deflect it the other way by the same size.
    if (!(b.YoungsModulus > 0 && b.EffectiveYoungsModulus > 0 && b.SectionI > 0))
        for (float& d : b.DesignDeflections)
            if (!core::IsVanishing(d)) d = 1e30f;
    // A deflection is checked by its size: an upward one as much as a downward one.
    for (std::size_t i = 0; i < kDeflectionCases; ++i)
        b.SpanDeflectionRatios[i] = std::fabs(core::SafeDivide(b.Span, b.DesignDeflections[i]));
}

// Condenses the ratios into long-term, short-term and overall maxima. Everything is zeroed first,
// so an unloaded beam leaves with 0 and not with the previous beam's figures.
void SummariseBeamRatios() {
    auto& b = currentBeamBlock();
    b.BendingRatioMax = {};
    b.ShearRatioMax = {};
    b.DeflectionRatioMax = {};
    b.DeflectionRatiosAbsolute = {};
    b.DeflectionRatiosSpan = {};
    // Unloaded only when both moments are nothing in size: an upward load is a load.
    if (std::fabs(b.DesignMoments[0]) < 0.0001f && std::fabs(b.DesignMoments[1]) < 0.0001f) return;

    const auto& m = b.BendingRatios;
    // Long-term takes cases 0 and 4, short-term 1, 2 and 5. The other cases keep their own ratios
    // but do not enter these maxima.
    b.BendingRatioMax[0] = BeamCheckLargest({m[0], m[4]});
    b.BendingRatioMax[1] = BeamCheckLargest({m[1], m[2], m[5]});
    b.BendingRatioMax[2] = std::max(b.BendingRatioMax[0], b.BendingRatioMax[1]);

    const auto& q = b.ShearRatios;
    // Offset 14 selects the ratios of the largest shear: 14 and 18 are cases 0 and 4.
    b.ShearRatioMax[0] = BeamCheckLargest({q[14], q[18]});
    b.ShearRatioMax[1] = BeamCheckLargest({q[15], q[16], q[19]});
    b.ShearRatioMax[2] = std::max(b.ShearRatioMax[0], b.ShearRatioMax[1]);

    auto& abs = b.DeflectionRatiosAbsolute;
    auto& span = b.DeflectionRatiosSpan;
    for (std::size_t i = 0; i <= 5; ++i) {
        abs[i] = core::SafeDivide(std::fabs(b.DesignDeflections[i]), b.DeflectionLimits[i]);
        // With a span of 400 cm, a deflection of 1 cm and a limit of L/300, this is 300 / 400 =
        // 0.75.
        span[i] = core::SafeDivide(b.DeflectionRatioLimits[i], b.SpanDeflectionRatios[i]);
    }
    // The creep case is checked against the span only, and just for a beam carrying a floor;
    // otherwise both its ratios stay 0 and cannot govern the long-term maximum.
    if ((b.FloorSideFlags & 1) != 0)
        span[6] = core::SafeDivide(b.DeflectionRatioLimits[6], b.SpanDeflectionRatios[6]);
    b.DeflectionRatioMax[0] = BeamCheckLargest({abs[0], span[0], abs[4], span[4], abs[6], span[6]});
    b.DeflectionRatioMax[1] = BeamCheckLargest({abs[1], span[1], abs[2], span[2], abs[5], span[5]});
    b.DeflectionRatioMax[2] = std::max(b.DeflectionRatioMax[0], b.DeflectionRatioMax[1]);
}

void DesignBeam(int16_t level, int16_t entry, int16_t stationRequest, int16_t& stationModeUsed,
                int16_t checkJoints, int16_t depthOverride) {
    stationModeUsed = stationRequest;
    PrepareBeamSection(level, entry, depthOverride);
    PrepareBeamLoads(level, entry);
    // The caller can force station mode but not prevent it: a request of 0 is raised to 1 when the
    // loads call for it, and the mode used goes back through stationModeUsed.
    if (stationRequest == 1 || NeedsStationAnalysis(level, entry) != 0) stationModeUsed = 1;
    AnalyseBeam(level, entry, stationModeUsed);
    ComputeBeamRatios();
    SummariseBeamRatios();

    auto& b = currentBeamBlock();
    b.EndJoints = {};
    b.JointShearCapacities = {};
    b.JointShearRatios = {};
    // The joint ratios of the beam checked before must not stay with this one when its joints
    // are not checked.
    b.EndJointRatios = {};
    if (checkJoints != 0) CheckEndJoints(level, entry, stationModeUsed);
}

}  // namespace calc

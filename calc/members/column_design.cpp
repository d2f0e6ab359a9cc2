#include "calc/members/column_design.h"

#include <algorithm>
#include <cmath>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/plan_messages.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/beam_check.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

// Strength columns of a timber kind.
constexpr std::size_t kColumnFc = 0, kColumnFb = 2, kColumnFcv = 4;
constexpr float kColumnUnset = -999.0f;
constexpr float kColumnNoCapacity = 1e30f;

bool ColumnKindInRange(int16_t kind) {
    return kind >= 1 && kind <= 12;
}

float ColumnStrength(int16_t kind, std::size_t column) {
    return core::general().TimberStrengthTable[static_cast<std::size_t>(kind)].Strengths[column];
}

// The largest of 0 and the frame force of case k at the column for both senses; direction 1 is
// the frame on the line of constant Y (line y, position x).
float LargestFrameForce(int k, int d, int16_t s, int16_t x, int16_t y) {
    const auto& f = traceTables().NodeWallForces;
    const int line = d == 1 ? y : x, position = d == 1 ? x : y;
    float v = 0;
    for (int n = 0; n <= 1; ++n) v = std::max(v, core::ValueOrZero(f, k, d, line, s, position, n));
    return v;
}

// Node loads of the four cases into NodeLoads[0..3] and AxialForces[1..4]; NodeLoads[4] the
// larger horizontal axial force, which only the short-term case takes. Returns the seismic
// horizontal axial force.
float TakeColumnNodeLoads(CurrentColumnBlock& b, int16_t s, int16_t x, int16_t y) {
    for (int c = 0; c <= 3; ++c) {
        b.NodeLoads[static_cast<std::size_t>(c)] =
            core::ValueOrZero(takedown().NodeLoadTable, c, s, x, y);
        b.AxialForces[static_cast<std::size_t>(c) + 1] = b.NodeLoads[static_cast<std::size_t>(c)];
    }
    const auto& horizontal = traceTables().ColumnHorizontalMaxForces;
    const float hw = core::ValueOrZero(horizontal, 0, s, x, y);
    const float he = core::ValueOrZero(horizontal, 1, s, x, y);
    b.NodeLoads[4] = hw > he ? hw : he;
    b.AxialForces[2] = b.AxialForces[2] + b.NodeLoads[4];
    return he;
}

// Section, timber kind, glulam size factor, tenon and the base strengths Fc/3 and Fb/3.
void TakeColumnSection(CurrentColumnBlock& b, const core::ColumnRecord& col) {
    const auto& g = core::general();
    // A size below 0 is a column of no section, as one of 0 is: its square is no area.
    b.Size = col.Size > 0 ? static_cast<float>(col.Size) / 10.0f : 0.0f;
    b.TimberKind = col.Grade;
    b.SizeFactorState = 0;
    b.SizeFactor = 1.0f;
    if (ColumnKindInRange(b.TimberKind)) {
        const int16_t m = g.TimberMaterialClass[static_cast<std::size_t>(b.TimberKind)];
        if (m == 1 || m == 2) {
            b.SizeFactor = GlulamSizeFactor(b.Size, m);
            b.SizeFactorState = 2;
        }
    }

    // Tenon: "A" in either dimension takes both from the general items.
    if (col.TenonDepth < 0 || col.TenonWidth < 0) {
        b.TenonDepthCm = static_cast<float>(g.TenonSize[0]) / 10.0f;
        b.TenonWidthCm = static_cast<float>(g.TenonSize[1]) / 10.0f;
    } else {
        b.TenonDepthCm = static_cast<float>(col.TenonDepth) / 10.0f;
        b.TenonWidthCm = static_cast<float>(col.TenonWidth) / 10.0f;
    }

    const bool kindKnown = ColumnKindInRange(b.TimberKind);
    b.BaseFc = kindKnown ? ColumnStrength(b.TimberKind, kColumnFc) / 3.0f : 0.0f;
    b.BaseFb = kindKnown ? ColumnStrength(b.TimberKind, kColumnFb) / 3.0f : 0.0f;
}

// The member the column bears on and its base strength Fcv/3. A sill kind naming no timber
// kind has no strength; an examined column on one gets an Error line.
void TakeColumnBearingMember(CurrentColumnBlock& b, const core::ColumnRecord& col, int16_t s) {
    b.SillKind = col.SillGrade != 0 ? col.SillGrade : driver().StoreySillGrades[s];
    b.BearingKindUsed = col.BearingKind;
    b.InputBearingArea = col.BearingArea;
    const bool sillKnown = ColumnKindInRange(b.SillKind);
    b.BaseFcv = sillKnown ? ColumnStrength(b.SillKind, kColumnFcv) / 3.0f : 0.0f;

    b.BearingExamined = col.Through == 0 ? int16_t{-1} : int16_t{0};
    if (!sillKnown && b.BearingExamined == -1)
        LogPlanLine(NodeMessage("    Error!    ", s, col.X, col.Y,
                                "の柱の土台（横架材）の材種が不正です。"));
}

// Buckling length (the storey height when none is given, less the height difference off the
// allowable-stress route), areas, radius of gyration, slenderness and buckling factor.
void TakeColumnBuckling(CurrentColumnBlock& b, const core::ColumnRecord& col, int16_t s,
                        bool route) {
    float lk = static_cast<float>(col.BucklingLength) / 1000.0f;
    if (lk < 0.0001f) {
        lk = driver().StoreyHeights[s];
        if (!route) lk = lk - core::general().StoreyHeightDifference;
    }
    b.EffectiveLength = lk;

    const float dd = b.Size;
    b.Area = dd * dd;
    b.NetArea = b.Area - b.TenonWidthCm * b.TenonDepthCm;
    b.EffectiveBearingArea =
        b.InputBearingArea < 0.0001f && b.BearingKindUsed == 0 ? b.NetArea : b.InputBearingArea;

    b.RadiusOfGyration = dd / 3.46f;
    b.Slenderness = core::SafeDivide(lk, b.RadiusOfGyration) * 100.0f;
    b.BucklingFactor = ColumnBucklingFactor(b.Slenderness);
}

// Allowable stresses of the four cases from the base strengths and the case factor pairs; on
// the lowest storey without the strict embedment check the bearing stress takes the
// embedment factor of the case in place of the pair.
void TakeColumnAllowableStresses(CurrentColumnBlock& b, int16_t s) {
    const auto& d = driver();
    const auto& pairs = d.CaseStressFactors;
    for (std::size_t c = 0; c < 4; ++c) {
        const float a = pairs[2 * c], f = pairs[2 * c + 1];
        b.Fc[c] = b.BaseFc * a * f;
        b.Fb[c] = b.BaseFb * a * f;
        b.Fcv[c] = b.BaseFcv * a * f;
        b.Fk[c] = core::SafeDivide(b.Fc[c], b.BucklingFactor);
    }
    if (s == core::plan().LowestStorey && core::general().StrictLowestStoreyEmbedment == 0) {
        for (std::size_t c = 0; c < 4; ++c)
            b.Fcv[c] = b.Fcv[c] * d.EmbedmentCaseFactors[c] / (pairs[2 * c + 1] * pairs[2 * c]);
    }
}

// The frame forces at the column: seismic and wind axial forces, and on the allowable-stress
// route the short-term bearing force Ncv into AxialForces[0].
void TakeColumnFrameForces(CurrentColumnBlock& b, float seismicHorizontal, int16_t s, int16_t x,
                           int16_t y, bool route) {
    b.SeismicAxialForce = seismicHorizontal;
    b.WindAxialForceX = LargestFrameForce(0, 1, s, x, y);
    b.WindAxialForceY = LargestFrameForce(0, 0, s, x, y);

    b.BearingForceParts = {0, 0, 0, 0};
    b.ShortTermBearingForce = 0;
    if (route) {
        b.BearingForceParts[0] = LargestFrameForce(3, 1, s, x, y);
        b.BearingForceParts[1] = LargestFrameForce(3, 0, s, x, y);
        b.BearingForceParts[2] = LargestFrameForce(4, 1, s, x, y);
        b.BearingForceParts[3] = LargestFrameForce(4, 0, s, x, y);
        float largest = 0;
        for (float p : b.BearingForceParts) largest = std::max(largest, p);
        b.ShortTermBearingForce = largest;
        b.AxialForces[0] = b.ShortTermBearingForce + b.NodeLoads[1];
    }
}

// Wind pressure on the column (windward, leeward x, leeward y): loads per metre, the simple
// beam moments over the buckling length and the section modulus.
void TakeColumnWindBending(CurrentColumnBlock& b, int16_t s, int16_t entry) {
    const float lk = b.EffectiveLength;
    const float dd = b.Size;
    b.WindPressure = loads().VelocityPressure;
    b.WindCoefficients = {1.0f, 0.4f, 0.4f};
    b.WindWidths[1] = ColumnLoadRecordValue(s, entry, 1);
    b.WindWidths[2] = ColumnLoadRecordValue(s, entry, 0);
    b.WindWidths[0] = b.WindWidths[1] > b.WindWidths[2] ? b.WindWidths[1] : b.WindWidths[2];
    for (std::size_t i = 0; i < 3; ++i) {
        b.WindLoads[i] = b.WindPressure * b.WindCoefficients[i] * b.WindWidths[i];
        b.WindMoments[i] = lk * lk * b.WindLoads[i] / 8.0f;
    }
    b.SectionModulus = dd * dd * dd / 6.0f;
}

// Axial, bearing and combined ratios. Bearing is checked on an examined column only, and in
// the short-term and snow cases only with the short-term embedment check; a sill of no
// timber kind gives the ratio 1e30.
void TakeColumnRatios(CurrentColumnBlock& b, bool route) {
    const auto& g = core::general();
    const bool sillKnown = ColumnKindInRange(b.SillKind);
    for (std::size_t c = 0; c < 4; ++c) {
        const bool bearingOn =
            b.BearingExamined == -1 && !((c == 1 || c == 3) && g.ShortTermEmbedmentCheck == 0);
        b.AxialRatios[c] = core::CapacityRatio(b.AxialForces[c + 1], b.Area * b.Fk[c]);
        if (!bearingOn) {
            b.BearingRatios[c] = 0;
        } else if (!sillKnown) {
            b.BearingRatios[c] = kColumnNoCapacity;
        } else {
            const float n = c == 1 && route ? b.AxialForces[0] : b.AxialForces[c + 1];
            b.BearingRatios[c] = core::CapacityRatio(n, b.EffectiveBearingArea * b.Fcv[c]);
        }
    }

    const float bendingCapacity = b.SectionModulus * b.Fb[1] * b.SizeFactor;
    const float axialCapacity = b.Area * b.Fk[1];
    b.CombinedRatios[0] = core::CapacityRatio(b.NodeLoads[1], axialCapacity) +
                          core::CapacityRatio(b.WindMoments[0] * 100.0f, bendingCapacity);
    b.CombinedRatios[1] = core::CapacityRatio(b.WindAxialForceX + b.NodeLoads[1], axialCapacity) +
                          core::CapacityRatio(b.WindMoments[1] * 100.0f, bendingCapacity);
    b.CombinedRatios[2] = core::CapacityRatio(b.WindAxialForceY + b.NodeLoads[1], axialCapacity) +
                          core::CapacityRatio(b.WindMoments[2] * 100.0f, bendingCapacity);
}

// The seven result fields of the record; the largest combined ratio of the senses with a wind
// moment, -999 when none has one.
void WriteColumnResults(const CurrentColumnBlock& b, core::ColumnRecord& col) {
    col.AxialForceMidLong = b.AxialForces[1];
    col.AxialForceShort = b.AxialForces[2];
    col.AxialRatioMidLong = b.AxialRatios[0];
    col.AxialRatioShort = b.AxialRatios[1];
    if (b.BearingExamined == -1) {
        col.EndRatioMidLong = b.BearingRatios[0];
        col.EndRatioShort = b.BearingRatios[1];
    } else {
        col.EndRatioMidLong = kColumnUnset;
        col.EndRatioShort = kColumnUnset;
    }
    bool found = false;
    float largest = kColumnUnset;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(std::fabs(b.WindMoments[i]) > 0.0001f)) continue;
        if (!found || b.CombinedRatios[i] > largest) largest = b.CombinedRatios[i];
        found = true;
    }
    col.MaxBendingRatio = largest;
}

}  // namespace

float ColumnBucklingFactor(float slenderness) {
    const float l = slenderness;
    if (l <= 30.0f) return 1.0f;
    if (l <= 100.0f) return core::SafeDivide(1.0f, 1.3f - 0.01f * l);
    const float r = l / 100.0f;
    return core::SafeDivide(1.0f, 0.3f / (r * r));
}

CurrentColumnBlock DesignColumn(int16_t storey, int16_t entry) {
    CurrentColumnBlock b;
    core::ColumnRecord& col = core::plan().ColumnTable[storey][entry];
    const int16_t x = col.X, y = col.Y, s = storey;
    const bool route = core::general().Routes.AllowableStressRoute != 0;

    const float seismicHorizontal = TakeColumnNodeLoads(b, s, x, y);
    TakeColumnSection(b, col);
    TakeColumnBearingMember(b, col, s);
    TakeColumnBuckling(b, col, s, route);
    TakeColumnAllowableStresses(b, s);
    TakeColumnFrameForces(b, seismicHorizontal, s, x, y, route);
    TakeColumnWindBending(b, s, entry);
    TakeColumnRatios(b, route);
    WriteColumnResults(b, col);
    return b;
}

}  // namespace calc

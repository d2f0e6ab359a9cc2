/*
 * Turns one beam marked as wind-resisting into section properties, allowable stresses, loads and
 * check ratios for four load cases. DesignWindBeam goes from the span record to the beam record of
 * the plan and then fills the caller's block in sequence: geometry, strengths, loads, section,
 * ratios. Later steps read fields written by earlier ones, so their order matters. Strengths,
 * stress factors, reduction factors and the velocity pressure come from shared program state,
 * which is read but not changed here.
 */
#include "calc/members/wind_beam.h"

#include <cmath>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/members/beam_analysis.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

// Entry of the short-term floor-beam deflection limits in the general items' tables.
constexpr std::size_t kWindBeamDeflectionEntry = 4;
// Strength columns of a timber kind.
constexpr std::size_t kWindFb = 2, kWindFs = 3, kWindE = 5, kWindFbWidth = 6, kWindFsWidth = 7,
                      kWindEWidth = 8;

// The width-direction value, or the strong-axis one when the table has none.
float WidthOrStrong(float width, float strong) {
    // A width-direction strength of 0.0001 or less counts as not given: with 800 about the strong
    // axis and 0 in the width direction, 800 is used for both.
    return width > 0.0001f ? width : strong;
}

}  // namespace

void DesignWindBeam(WindBeamBlock& w, int16_t level, int16_t index) {
    const auto& plan = core::plan();
    const auto& g = core::general();
    if (plan.LevelUsed[level] == 0) return;
    w.DeflectionLimit = g.DeflectionLimits[kWindBeamDeflectionEntry];
    w.DeflectionRatio = g.DeflectionRatios[kWindBeamDeflectionEntry];
    // Cleared ahead of the returns below, so a span that is no wind beam does not keep the
    // vertical load of the beam held before.
    w.VerticalLoad = 0;
    const BeamSpanRecord& span = beamDesign().BeamSpanTable[level][index];
    if (span.SourceTable != span_source::kBeam) return;
    const core::BeamRecord& beam = plan.BeamTable[level][span.SourceIndex];
    if (beam.WindBeam == 0) return;

    w.StartX = beam.StartX;
    w.StartY = beam.StartY;
    w.EndX = beam.EndX;
    w.EndY = beam.EndY;
    w.VerticalLoad = beam.WindVerticalLoad;
    w.Level = level;
    // Equal X indices mean the beam runs along Y: LineIndex is then an X index, while FromIndex
    // and ToIndex are Y indices.
    if (w.StartX == w.EndX) {
        w.Direction = 1;
        w.LineIndex = w.StartX;
        w.FromIndex = w.StartY;
        w.ToIndex = w.EndY;
    } else if (w.StartY == w.EndY) {
        w.Direction = 0;
        w.LineIndex = w.StartY;
        w.FromIndex = w.StartX;
        w.ToIndex = w.EndX;
    } else {
        w.Direction = 2;
        return;
    }

    w.TimberKind = span.TimberKind;
    w.Width = static_cast<float>(span.Width) / 10.0f;
    w.Depth = static_cast<float>(span.Depth) / 10.0f;
    w.Span = beam.WindSpan;
    // Without a span of its own the beam takes the grid distance, metres turned into cm.
    if (w.Span < 0.0001f)
        w.Span = core::GridPointDistance(w.StartX, w.StartY, w.EndX, w.EndY) * 100.0f;

    std::array<float, 9> f{};
    if (w.TimberKind >= 1 && w.TimberKind <= 12)
        f = g.TimberStrengthTable[static_cast<std::size_t>(w.TimberKind)].Strengths;
    // The base value is a third of the tabled strength, 2400 giving 800; the two factors of a load
    // case scale it afterwards.
    w.BaseBending = {f[kWindFb] / 3.0f, f[kWindFbWidth] / 3.0f};
    w.BaseShear = {f[kWindFs] / 3.0f, f[kWindFsWidth] / 3.0f};
    const auto& factors = driver().CaseStressFactors;
    for (std::size_t i = 0; i < 4; ++i) {
        const float a = factors[2 * i], b = factors[2 * i + 1];
        w.AllowableBending[i] = {a * w.BaseBending[0] * b,
                                 a * WidthOrStrong(w.BaseBending[1], w.BaseBending[0]) * b};
        w.AllowableShear[i] = {a * w.BaseShear[0] * b,
                               a * WidthOrStrong(w.BaseShear[1], w.BaseShear[0]) * b};
    }
    w.Young = {f[kWindE], f[kWindEWidth] < 0.0001f ? f[kWindE] : f[kWindEWidth]};
    for (auto& y : w.YoungByCase) y = w.Young;

    w.LoadHeight = beam.WindHeight;
    w.ForceCoefficient = beam.WindForceCoefficient;
    // The divisor turns N/m2 times cm into N/cm: 1000 N/m2 with coefficient 1 on 100 cm of height
    // gives 10 N/cm.
    w.WindLoad = loads().VelocityPressure * w.ForceCoefficient * w.LoadHeight / 10000.0f;
    const float l = w.Span;
    w.Mmax = std::fabs(w.VerticalLoad) * l * l / 8.0f;
    w.Ms = std::fabs(w.WindLoad) * l * l / 8.0f;
    w.Shear = std::fabs(w.WindLoad) * l / 2.0f;

    const float b = w.Width, h = w.Depth;
    const auto& d = driver();
    w.GrossArea = b * h;
    w.GrossModulus = {b * h * h / 6.0f, b * b * h / 6.0f};
    w.GrossInertia = {b * h * h * h / 12.0f, b * b * b * h / 12.0f};
    w.Area = d.AReductionFactor * w.GrossArea;
    w.Modulus = {d.ZReductionFactor * w.GrossModulus[0], d.ZReductionFactor * w.GrossModulus[1]};
    w.Inertia = {d.IReductionFactor * w.GrossInertia[0], d.IReductionFactor * w.GrossInertia[1]};

    for (std::size_t i = 0; i < 4; ++i) {
        // The shares of the two axes are added, so 0.6 and 0.5 give 1.1 although neither exceeds 1
        // alone.
        w.BendingRatios[i] = core::CapacityRatio(w.Mmax, w.AllowableBending[i][0] * w.Modulus[0]) +
                             core::CapacityRatio(w.Ms, w.AllowableBending[i][1] * w.Modulus[1]);
        // The peak shear stress of a rectangular section is 1.5 times the mean.
        w.ShearRatios[i] = core::CapacityRatio(1.5f * w.Shear, w.AllowableShear[i][1] * w.Area);
        w.Deflections[i] =
            BeamDeflection(0, std::fabs(w.WindLoad), l, w.YoungByCase[i][1], w.Inertia[1]);
        // No stiffness (E or I of 0 or below): no bound, as for E x I = 0.
        if (!(w.YoungByCase[i][1] > 0 && w.Inertia[1] > 0) && !core::IsVanishing(w.Deflections[i]))
            w.Deflections[i] = 1e30f;
        w.SpanDeflectionRatios[i] = std::fabs(core::SafeDivide(l, w.Deflections[i]));
    }
}

}  // namespace calc

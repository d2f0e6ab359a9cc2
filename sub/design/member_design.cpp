#include "sub/design/member_design.h"

#include <algorithm>
#include <cmath>

#include "calc/members/beam_analysis.h"
#include "core/numbers.h"
#include "print/member_figure.h"
#include "sub/design/design_run.h"
#include "sub/design/input_checks.h"
#include "sub/design/member_state.h"
#include "sub/design/run_state.h"
#include "sub/program/member_kinds.h"
#include "sub/program/sub_data.h"

namespace sub {

namespace {

constexpr int16_t kSimpleSpan = 1;
constexpr int16_t kCantileverSpan = 256;

float Div(float a, float b) {
    return core::SafeDivide(a, b);
}

}  // namespace

SubPrinterFigures ProgramPrinterFigures() {
    SubPrinterFigures f;
    f.Rafter = [](platform::PrinterSurface& p, const print::ReportMeasures& m, int16_t variant,
                  float span, float a, float slope,
                  int16_t lines) { print::DrawRafterFigure(p, m, variant, span, a, slope, lines); };
    f.Purlin = [](platform::PrinterSurface& p, const print::ReportMeasures& m, int16_t code,
                  float span, float a, int16_t show,
                  int16_t lines) { print::DrawPurlinFigure(p, m, code, span, a, show, lines); };
    f.Post = [](platform::PrinterSurface& p, const print::ReportMeasures& m, int16_t code,
                float span, float a, int16_t show,
                int16_t lines) { print::DrawPostFigure(p, m, code, span, a, show, lines); };
    return f;
}

float BucklingFactorOf(float lam) {
    if (lam <= 30) return 1;
    if (lam <= 100) return Div(1, 1.3f - 0.01f * lam);
    if (lam < 32767) return Div(lam * lam, 3000);
    return 1e30f;
}

void DesignMembersByKind(DesignRun& run, int16_t mode) {
    SubRunState& r = run.state;
    const SubData& d = subData();
    r.SecondaryMembersPresent = 0;
    for (int16_t kind = 1; kind <= 13; ++kind) {
        int16_t number = 0;
        const MemberKind& k = memberKind(kind);
        for (int32_t i = 0; i < d.MemberCount[0]; ++i) {
            const MemberRecord& m = d.Members[i];
            if (m.Kind != kind) continue;
            r.SecondaryMembersPresent = -1;
            number = core::ToShort(static_cast<int32_t>(number) + 1);
            MemberDesignState s = LoadMemberDesignState(m, number);
            if (CheckSecondaryMember(run, s, mode) == 0) continue;
            r.SecondaryMembersDesigned = -1;
            if (mode != 1) continue;
            DesignMember(r, s);
            if (k.report == ReportBlock::Post)
                WritePostReport(run, s);
            else
                WriteBendingMemberReport(run, s);
        }
    }
}

namespace {

// The point load's distances of a post or a beam: b is the span less a. A beam carrying no
// point load has a = 0, so that a value left in the field cannot reach the moment under it.
void PlaceLoadDistances(MemberDesignState& s) {
    const DesignStep step = memberKind(s.Kind).step;
    if (step != DesignStep::Post && step != DesignStep::Beam) return;
    if (step == DesignStep::Beam &&
        !(std::fabs(s.PointLoadLong) > 0.000001f || std::fabs(s.PointLoadShort) > 0.000001f))
        s.LoadDistanceA = 0;
    s.LoadDistanceB = s.Span - s.LoadDistanceA;
}

// The axial loads of studs and posts, and the line loads of each load case (none on studs and
// posts but the wind's).
void ComputeMemberLoads(const SubRunState& r, MemberDesignState& s) {
    const MemberKind& k = memberKind(s.Kind);
    const float wm = s.TributaryWidth / 100;
    if (k.step == DesignStep::Stud)
        s.AxialLoads = {s.PointLoadLong, s.PointLoadLong, s.PointLoadLong, s.PointLoadLong};
    if (k.step == DesignStep::Post)
        s.AxialLoads = {s.PointLoadLong, s.PointLoadShort, s.PointLoadLong, s.PointLoadShort};

    const float q = r.VelocityPressure;
    s.DeadLineLoad = s.DeadLoad * wm / 100;
    s.LiveLineLoad = s.LiveLoad * wm / 100;
    s.WindLineLoad = q * s.WindCoefficient * wm / 100;
    s.SnowLineLoadLong = s.DesignSnowLoadLong * wm / 100;
    s.SnowLineLoadShort = s.DesignSnowLoadShort * wm / 100;
    const bool axial = Buckles(k);
    const float base = axial ? 0.0f : s.DeadLineLoad + s.LiveLineLoad;
    s.LineLoads = {base, base, base, base};
    s.LineLoads[0] += s.SnowLineLoadLong;
    s.LineLoads[1] += s.WindLineLoad;
    if (s.DesignSnowLoadLong > 0.000001f) s.LineLoads[1] += 0.35f * s.SnowLineLoadShort;
    s.LineLoads[3] += s.SnowLineLoadShort;
}

// The member's row of the species table.
const std::array<float, kSpeciesColumns>& SpeciesRowOf(const MemberDesignState& s) {
    const int sp = std::clamp<int>(s.Species, 1, kSpeciesCount);
    return subData().SpeciesValues[static_cast<size_t>(sp)];
}

// The base and allowable stresses of each load case; a weak-axis strength of 0 takes the
// strong axis's. Rafters and joists raise their bending ones by the increase factor.
void ComputeAllowableStresses(const SubRunState& r, MemberDesignState& s) {
    const auto& row = SpeciesRowOf(s);
    const float fc = row[0], fb = row[2], fs = row[3], fbw = row[6], fsw = row[7];
    s.BaseCompression = fc / 3;
    s.BaseBending = {fb / 3, fbw / 3};
    s.BaseShear = {fs / 3, fsw / 3};
    for (size_t j = 0; j < 4; ++j) {
        const float f1 = r.LoadCaseFactors[j][0], f2 = r.LoadCaseFactors[j][1];
        s.AllowableCompression[j] = s.BaseCompression * f1 * f2;
        s.AllowableBending[j][0] = f1 * s.BaseBending[0] * f2;
        s.AllowableBending[j][1] =
            f1 * (s.BaseBending[1] > 0.000001f ? s.BaseBending[1] : s.BaseBending[0]) * f2;
        s.AllowableShear[j][0] = f1 * s.BaseShear[0] * f2;
        s.AllowableShear[j][1] =
            f1 * (s.BaseShear[1] > 0.000001f ? s.BaseShear[1] : s.BaseShear[0]) * f2;
    }
    if (memberKind(s.Kind).usesFactor)
        for (auto& c : s.AllowableBending)
            for (float& v : c) v *= s.BendingIncreaseFactor;
}

// The point load's distances of one member: a and b, the larger and the smaller of them.
struct LoadDistances {
    float a, b, aMax, aMin;
};

// An overhanging beam's shears at its four sections under the line load `w` and the point
// load `p` of case j; the case's shear is the largest of them.
void ComputeOverhangShears(MemberDesignState& s, size_t j, float w, float p,
                           const LoadDistances& ld) {
    const float a = ld.a, b = ld.b;
    const float reaction = Div((b * b - a * a) * w, 2 * b);
    const float pointShear = Div(a * p, b);
    const float lines[4] = {-reaction, b * w - reaction, -w * a, 0};
    const float points[4] = {pointShear, pointShear, -p, -p};
    s.Shears[j] = 0;
    for (size_t sec = 0; sec < 4; ++sec) {
        s.OverhangLineShears[sec][j] = lines[sec];
        s.OverhangPointShears[sec][j] = points[sec];
        s.OverhangShears[sec][j] = lines[sec] + points[sec];
        if (std::fabs(s.OverhangShears[sec][j]) > s.Shears[j])
            s.Shears[j] = std::fabs(s.OverhangShears[sec][j]);
    }
}

// A beam's, cantilever's or overhang's moments of case j at both sections, of the line load
// `w` and of the point load, the larger total as the case's moment, then its shears.
void ComputeBeamForces(MemberDesignState& s, size_t j, float w, const LoadDistances& ld) {
    const DesignStep step = memberKind(s.Kind).step;
    const float a = ld.a, b = ld.b;
    const float l = s.SlopedSpan, l2 = l * l;
    s.PointLoads = {s.PointLoadLong, s.PointLoadShort, s.PointLoadLong, s.PointLoadShort};
    const float p = s.PointLoads[j];
    s.LineLoadMoments[j] = s.PointLoadMoments[j] = s.Section1Moments[j] = 0;
    s.LineLoadMomentsSection2[j] = s.PointLoadMomentsSection2[j] = s.Section2Moments[j] = 0;
    if (step == DesignStep::Beam) {
        s.LineLoadMoments[j] = w * l2 / 8;
        s.PointLoadMoments[j] = ld.aMin * p / 2;
        s.LineLoadMomentsSection2[j] = a * w * b / 2;
        s.PointLoadMomentsSection2[j] = Div(a * p * b, s.Span);
    } else if (step == DesignStep::CantileverBeam) {
        s.LineLoadMoments[j] = w * l2 / 2;
        s.PointLoadMoments[j] = p * l;
    } else {
        s.LineLoadMoments[j] = -w * a * a / 2;
        s.PointLoadMoments[j] = -p * a;
        if (b > a) {
            const float x = Div(b * b - a * a, 2 * b);
            s.LineLoadMomentsSection2[j] = Div(w * (b * b - a * a) * (b * b - a * a), 8 * b * b);
            s.PointLoadMomentsSection2[j] = -Div(a * p, b) * x;
        }
    }
    s.Section1Moments[j] = s.LineLoadMoments[j] + s.PointLoadMoments[j];
    s.Section2Moments[j] = s.LineLoadMomentsSection2[j] + s.PointLoadMomentsSection2[j];
    s.Moments[j] = std::fabs(s.Section2Moments[j]) >= std::fabs(s.Section1Moments[j])
                       ? std::fabs(s.Section2Moments[j])
                       : std::fabs(s.Section1Moments[j]);
    if (step == DesignStep::Beam) {
        s.LineLoadShears[j] = std::fabs(w) * l / 2;
        s.PointLoadShears[j] = Div(ld.aMax * p, s.Span);
        s.Shears[j] = std::fabs(s.PointLoadShears[j] + s.LineLoadShears[j]);
    } else if (step == DesignStep::CantileverBeam) {
        s.LineLoadShears[j] = w * l;
        s.PointLoadShears[j] = p;
        s.Shears[j] = std::fabs(s.PointLoadShears[j] + s.LineLoadShears[j]);
    } else {
        ComputeOverhangShears(s, j, w, p, ld);
    }
}

// The moments and shears of case j in the form of the member's kind.
void ComputeCaseForces(MemberDesignState& s, size_t j, const LoadDistances& ld) {
    const float w = s.LineLoads[j];
    const float l = s.SlopedSpan, l2 = l * l;
    switch (memberKind(s.Kind).step) {
        case DesignStep::SimpleSpan:
        case DesignStep::Stud:
            s.Moments[j] = std::fabs(w) * l2 / 8;
            s.Shears[j] = std::fabs(w) * l / 2;
            break;
        case DesignStep::Cantilever:
            s.Moments[j] = std::fabs(w) * l2 / 2;
            s.Shears[j] = std::fabs(w) * l;
            break;
        case DesignStep::Post: {
            s.PointLoads = {0, s.AddedLoad, 0, s.AddedLoad};
            const float p = s.PointLoads[j];
            s.LineLoadMoments[j] = w * l2 / 8;
            s.PointLoadMoments[j] = Div(ld.a * p * ld.b, s.Span);
            s.LineLoadShears[j] = std::fabs(w) * l / 2;
            s.PointLoadShears[j] = Div(ld.aMax * p, s.Span);
            break;
        }
        case DesignStep::Beam:
        case DesignStep::CantileverBeam:
        case DesignStep::OverhangingBeam:
            ComputeBeamForces(s, j, w, ld);
            break;
        case DesignStep::WindBeam:
            s.WindBeamVerticalMoment = std::fabs(s.VerticalLineLoad) * l2 / 8;
            s.WindBeamWindMoment = std::fabs(s.WindLineLoad) * l2 / 8;
            s.WindBeamWindShear = std::fabs(s.WindLineLoad) * l / 2;
            break;
        case DesignStep::None:
            break;
    }
}

// The gross section, the effective one (studs and posts take it whole, the others reduced by
// the run's factors), about both axes for posts and wind beams; Young's modulus of both axes
// (a weak-axis one of 0 takes the strong axis's), the same in every case.
void ComputeSectionValues(const SubRunState& r, MemberDesignState& s) {
    const MemberKind& k = memberKind(s.Kind);
    const float bw = s.Width, dp = s.Depth;
    const float d2 = dp * dp, d3 = d2 * dp;
    s.SectionArea = bw * dp;
    s.SectionModulus[0] = bw * d2 / 6;
    s.SecondMoment[0] = bw * d3 / 12;
    const bool bothAxes = k.step == DesignStep::Post || k.step == DesignStep::WindBeam;
    if (bothAxes) {
        s.SectionModulus[1] = bw * bw * dp / 6;
        s.SecondMoment[1] = bw * bw * bw * dp / 12;
    }
    if (Buckles(k)) {
        s.EffectiveArea = s.SectionArea;
        s.EffectiveModulus = s.SectionModulus;
        s.EffectiveSecondMoment = s.SecondMoment;
    } else {
        s.EffectiveArea = s.SectionArea * r.SectionFactorA;
        s.EffectiveModulus[0] = s.SectionModulus[0] * r.SectionFactorZ;
        s.EffectiveSecondMoment[0] = s.SecondMoment[0] * r.SectionFactorI;
        if (bothAxes) {
            s.EffectiveModulus[1] = s.SectionModulus[1] * r.SectionFactorZ;
            s.EffectiveSecondMoment[1] = s.SecondMoment[1] * r.SectionFactorI;
        }
    }
    const auto& row = SpeciesRowOf(s);
    const float e = row[5], ew = row[8];
    s.YoungsModulus = {e, ew < 0.000001f ? e : ew};
    for (auto& c : s.CaseYoungsModulus) c = s.YoungsModulus;
    s.YoungsModulusLabels.fill("Eb");
}

// The radius of gyration, slenderness, buckling factor and buckling stresses of a stud (about
// its weak axis) or a post (about both).
void ComputeBuckling(MemberDesignState& s) {
    const float ae = s.EffectiveArea;
    const auto& ie = s.EffectiveSecondMoment;
    const int axes = memberKind(s.Kind).step == DesignStep::Post ? 2 : 1;
    for (int k = 0; k < axes; ++k) {
        const auto ku = static_cast<size_t>(k);
        s.RadiusOfGyration[ku] = std::sqrt(Div(ie[ku], ae));
        s.Slenderness[ku] = Div(s.Span, s.RadiusOfGyration[ku]);
        const float lam = s.Slenderness[ku];
        const float omega = BucklingFactorOf(lam);
        s.BucklingFactor[ku] = omega;
        for (size_t j = 0; j < 4; ++j)
            s.BucklingStress[ku][j] = Div(s.AllowableCompression[j], omega);
    }
}

// A post's checks of case j: axial about both axes, combined with the wind's and with the
// added load's bending, their shears and deflections.
void CheckPostCase(MemberDesignState& s, size_t j, const LoadDistances& ld) {
    const float w = s.LineLoads[j];
    const float ae = s.EffectiveArea;
    const auto& ze = s.EffectiveModulus;
    const auto& ie = s.EffectiveSecondMoment;
    const auto& em = s.YoungsModulus;
    const float fbj0 = s.AllowableBending[j][0], fsj0 = s.AllowableShear[j][0];
    const float n = s.AxialLoads[j];
    const float nRatio = Div(n, ae * s.BucklingStress[0][j]);
    s.AxialRatiosY[j] = nRatio / 100;
    s.AxialRatiosX[j] = Div(n, ae * s.BucklingStress[1][j]) / 100;
    // A wind suction bends the post as much as a pressure does.
    s.WindCombinedRatios[j] = (nRatio + Div(std::fabs(s.LineLoadMoments[j]), fbj0 * ze[0])) / 100;
    s.PointCombinedRatios[j] = (nRatio + Div(s.PointLoadMoments[j], fbj0 * ze[0])) / 100;
    s.WindShearRatios[j] = Div(1.5f * s.LineLoadShears[j], ae * fsj0) / 100;
    s.PointShearRatios[j] = Div(1.5f * s.PointLoadShears[j], ae * fsj0) / 100;
    s.WindDeflections[j] =
        calc::BeamDeflection(kSimpleSpan, std::fabs(w) / 100, s.Span, em[0], ie[0]);
    s.PointDeflections[j] = calc::PointLoadDeflection(kSimpleSpan, std::fabs(s.PointLoads[j]) / 100,
                                                      ld.a, ld.b, em[0], ie[0]);
    s.WindDeflectionRatios[j] = Div(s.Span, s.WindDeflections[j]);
    s.PointDeflectionRatios[j] = Div(s.Span, s.PointDeflections[j]);
}

// A bending member's deflection of case j in the form of its support: simple spans (a beam
// adds its point load's), cantilevers (a cantilever adds its point load's), the overhang.
float BendingDeflection(const MemberDesignState& s, size_t j, const LoadDistances& ld) {
    const DesignStep step = memberKind(s.Kind).step;
    const float w = s.LineLoads[j];
    const float l = s.SlopedSpan, l2 = l * l, l3 = l2 * l;
    const auto& ie = s.EffectiveSecondMoment;
    const auto& em = s.YoungsModulus;
    const float a = ld.a, b = ld.b;
    float deflection = s.Deflections[j];
    switch (step) {
        case DesignStep::SimpleSpan:
        case DesignStep::Beam:
            deflection = calc::BeamDeflection(kSimpleSpan, std::fabs(w) / 100, l, em[0], ie[0]);
            if (step == DesignStep::Beam)
                deflection += calc::PointLoadDeflection(kSimpleSpan, s.PointLoads[j] / 100, a, b,
                                                        em[0], ie[0]);
            break;
        case DesignStep::Cantilever:
        case DesignStep::CantileverBeam:
            deflection = calc::BeamDeflection(kCantileverSpan, std::fabs(w) / 100, l, em[0], ie[0]);
            if (step == DesignStep::CantileverBeam)
                deflection += Div(s.PointLoads[j] * l3, 3 * em[0] * ie[0] * 100);
            break;
        case DesignStep::OverhangingBeam: {
            const float lam = Div(a, b);
            const float b3 = b * b * b;
            deflection =
                Div(std::fabs(w) / 100 * a * b3 * (3 * lam * lam * lam + 4 * lam * lam - 1),
                    24 * em[0] * ie[0]) +
                Div(std::fabs(s.PointLoadLong) / 100 * b3 * (lam * lam * lam + lam * lam),
                    3 * em[0] * ie[0]);
            break;
        }
        default:
            break;
    }
    return deflection;
}

// The checks of case j of every kind but the post: stress and shear ratios, the deflection
// and its span ratio (a beam's long-term ratio divided by the creep factor).
void CheckMemberCase(MemberDesignState& s, size_t j, const LoadDistances& ld) {
    const DesignStep step = memberKind(s.Kind).step;
    const float w = s.LineLoads[j];
    const float l = s.SlopedSpan;
    const float ae = s.EffectiveArea;
    const auto& ze = s.EffectiveModulus;
    const auto& ie = s.EffectiveSecondMoment;
    const auto& em = s.YoungsModulus;
    const float fbj0 = s.AllowableBending[j][0], fsj0 = s.AllowableShear[j][0];
    if (step == DesignStep::Stud) {
        const float n = s.AxialLoads[j];
        s.StressRatios[j] =
            (Div(n, ae * s.BucklingStress[0][j]) + Div(s.Moments[j], fbj0 * ze[0])) / 100;
        s.ShearRatios[j] = Div(1.5f * s.Shears[j], ae * fsj0) / 100;
        s.Deflections[j] =
            calc::BeamDeflection(kSimpleSpan, std::fabs(w) / 100, s.Span, em[0], ie[0]);
    } else if (step == DesignStep::WindBeam) {
        s.StressRatios[j] = (Div(s.WindBeamVerticalMoment, fbj0 * ze[0]) +
                             Div(s.WindBeamWindMoment, s.AllowableBending[j][1] * ze[1])) /
                            100;
        s.ShearRatios[j] = Div(1.5f * s.WindBeamWindShear, ae * s.AllowableShear[j][1]) / 100;
        s.Deflections[j] = calc::BeamDeflection(kSimpleSpan, std::fabs(s.WindLineLoad) / 100,
                                                s.Span, em[1], ie[1]);
    } else {
        s.StressRatios[j] = Div(s.Moments[j], fbj0 * ze[0]) / 100;
        s.ShearRatios[j] = Div(1.5f * s.Shears[j], ae * fsj0) / 100;
        s.Deflections[j] = BendingDeflection(s, j, ld);
    }
    s.SpanDeflectionRatios[j] = std::fabs(Div(l, s.Deflections[j]));
    if (step == DesignStep::Beam && (j == 0 || j == 2))
        s.SpanDeflectionRatios[j] = Div(s.SpanDeflectionRatios[j], subData().CreepFactor);
}

}  // namespace

void DesignMember(const SubRunState& r, MemberDesignState& s) {
    const MemberKind& k = memberKind(s.Kind);
    PlaceLoadDistances(s);
    const float a = s.LoadDistanceA, b = s.LoadDistanceB;
    const LoadDistances ld{a, b, a > b ? a : b, a > b ? b : a};
    ComputeMemberLoads(r, s);
    ComputeAllowableStresses(r, s);
    for (size_t j = 0; j < 4; ++j) ComputeCaseForces(s, j, ld);
    ComputeSectionValues(r, s);
    if (Buckles(k)) ComputeBuckling(s);
    for (size_t j = 0; j < 4; ++j) {
        if (k.step == DesignStep::Post)
            CheckPostCase(s, j, ld);
        else
            CheckMemberCase(s, j, ld);
    }
}

}  // namespace sub

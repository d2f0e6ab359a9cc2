// The report block of a bending member (rafters, purlins, ridge, joists, beams, cantilevers,
// overhanging beams, wind beams): its section, strengths and loads, the forces and checks of
// each load case, the verdict in the messages and its figure.
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "sub/design/design_run.h"
#include "sub/design/member_design.h"
#include "sub/design/member_figures.h"
#include "sub/design/member_report_block.h"
#include "sub/design/member_state.h"
#include "sub/design/report_driver.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/program/member_kinds.h"
#include "sub/program/sub_data.h"

namespace sub::memberreport {

namespace {

// The load cases a kind checks, in order (at most four).
class CaseList {
  public:
    constexpr CaseList(std::initializer_list<size_t> cases) {
        for (size_t c : cases) cases_[count_++] = c;
    }
    std::span<const size_t> Cases() const { return {cases_.data(), count_}; }

  private:
    std::array<size_t, 4> cases_{};
    size_t count_ = 0;
};

struct BendingKind {
    int16_t kind;
    const char* title;
    bool snow, wind;
    CaseList normalCases, heavyCases;
    int32_t labelWidth;
    int printBox;
};

const BendingKind* BendingKindOf(int16_t kind) {
    static constexpr BendingKind table[] = {
        {1, "たる木（一般部）    ", true, true, {0, 1, 3}, {0, 1, 2, 3}, 35, 1},
        {2, "たる木（軒先部）    ", true, true, {0, 1, 3}, {0, 1, 2, 3}, 35, 1},
        {3, "母屋（一般部）", true, true, {0, 1, 3}, {0, 1, 2, 3}, 35, 2},
        {4, "母屋（軒先部）", true, true, {0, 1, 3}, {0, 1, 2, 3}, 35, 2},
        {5, "棟木", true, false, {0, 1, 3}, {0, 1, 2, 3}, 35, 3},
        {6, "根太", false, false, {0}, {2}, 35, 4},
        {10, "梁", false, false, {0, 1}, {2, 1}, 55, 7},
        {11, "片持ち梁", false, false, {0}, {2}, 55, 7},
        {12, "はね出し梁", false, false, {0}, {2}, 55, 7},
        {13, "耐風梁", false, true, {1}, {1}, 35, 7},
    };
    for (const BendingKind& k : table)
        if (k.kind == kind) return &k;
    return nullptr;
}

// What the block of one member shows, decided once from its kind and loads.
struct BendingFacts {
    const MemberDesignState& s;
    int16_t kind;
    DesignStep step;
    ReportFigure figure;
    const BendingKind* k;  // nullptr for a kind that is no bending member
    bool heavy;            // a heavy-snow area
    bool pointLoad;        // a beam, cantilever or overhang carrying its point load
    int32_t w;             // the width of the check labels
    bool snowTerms, windTerms;
    int16_t beamCode;   // the beam figure's code
    bool eaves;         // an eaves rafter or purlin: the overhang l
    bool increased;     // rafters and joists: Fb raised by the increase factor
    bool windBeamAxes;  // a wind beam of a species with its own strength about the weak axis
};

BendingFacts BendingFactsOf(const MemberDesignState& s) {
    const int16_t kind = s.Kind;
    const MemberKind& row = memberKind(kind);
    const DesignStep step = row.step;
    const BendingKind* k = BendingKindOf(kind);
    bool pointLoad = false;
    if (step == DesignStep::Beam)
        pointLoad = 0.000001f < s.LoadDistanceA && s.LoadDistanceA < s.Span &&
                    std::fabs(s.PointLoadLong) + std::fabs(s.PointLoadShort) > 0.000001f;
    else if (step == DesignStep::CantileverBeam || step == DesignStep::OverhangingBeam)
        pointLoad = std::fabs(s.PointLoadLong) > 0.000001f;
    int16_t beamCode = 0;
    if (step == DesignStep::Beam) beamCode = pointLoad ? 5 : 0;
    if (step == DesignStep::CantileverBeam) beamCode = pointLoad ? 2 : 1;
    if (step == DesignStep::OverhangingBeam) beamCode = pointLoad ? 4 : 3;
    return BendingFacts{s,
                        kind,
                        step,
                        row.reportFigure,
                        k,
                        subData().HeavySnowArea == -1,
                        pointLoad,
                        k != nullptr ? k->labelWidth : 35,
                        k != nullptr && k->snow,
                        k != nullptr && k->wind,
                        beamCode,
                        step == DesignStep::Cantilever,
                        row.usesFactor,
                        step == DesignStep::WindBeam && s.BaseBending[1] > 0.000001f};
}

// Whether any check of the block failed, by what it checks.
struct BendingVerdict {
    bool bendingFailed = false, shearFailed = false, deflectionFailed = false;
};

// The name, the kind's title (a rafter's slope beside it) and the figure a file run records.
void WriteBendingHeading(Block& b, const BendingFacts& f) {
    const MemberDesignState& s = f.s;
    const bool rafter = f.figure == ReportFigure::Rafter;
    // Rafters and purlins at the eaves are drawn with their overhang.
    const int16_t variant = f.step == DesignStep::Cantilever ? 1 : 0;
    b.Line();
    b.Put(kG28);
    b.Line(s.Name);
    b.Line();
    if (f.k == nullptr) {
        DesignInternalError(b.run, 621);
        b.Line();
        return;
    }
    b.Put(kG28);
    b.Put(f.k->title);
    if (rafter)
        b.Line("勾配 " + F1(s.Slope) + " / 10");
    else
        b.Line();
    if (Printing()) return;
    std::string name;
    if (rafter)
        name = DrawRafterFigureMetafile(b.run, variant, s.Slope);
    else if (f.figure == ReportFigure::Purlin && f.step != DesignStep::WindBeam)
        name = variant == 1 ? "OKA1" : "OKA0";
    else if (f.step == DesignStep::Beam || f.step == DesignStep::OverhangingBeam)
        name = DrawBeamFigureMetafile(b.run, f.beamCode, s.LoadDistanceA + s.LoadDistanceB,
                                      s.LoadDistanceA);
    else
        name = DrawBeamFigureMetafile(b.run, f.beamCode, s.Span, 0);
    if (!name.empty()) RecordFigureLine(b.run, name, 4);
}

// The design load's sum of each load case, as its line names it.
std::array<std::string, 4> LoadCombinations(const BendingFacts& f) {
    std::array<std::string, 4> combination;
    combination.fill("ω = ωg + ωp");
    if (f.snowTerms) {
        if (f.heavy) {
            combination[0] += " + lωs";
            combination[1] += " + 0.35sωs";
        }
        combination[3] += " + sωs";
    }
    if (f.windTerms) combination[1] += " + ωw";
    for (std::string& c : combination) c += " = ";
    return combination;
}

// Species and size, the span (a rafter's sloped length) or an overhang's a and b, the width
// and the area loads.
void WriteBendingSpanAndLoads(Block& b, const BendingFacts& f) {
    const MemberDesignState& s = f.s;
    b.Put(kG28);
    b.Line(SpeciesName(s.Species) + " " + F1(s.Width) + " × " + F1(s.Depth) + " (cm)");
    b.Line();
    b.Put(kG28);
    if (f.step == DesignStep::OverhangingBeam) {
        b.Put(LA("a = " + F1(s.LoadDistanceA) + " (cm)", 25));
        b.Line(LA("b = " + F1(s.LoadDistanceB) + " (cm)", 25));
    } else {
        b.Put(LA(std::string(f.eaves ? "軒出 l" : "スパン L") + " = " + F1(s.Span) + " (cm)", 25));
        if (s.Slope != 0)
            b.Put(std::string(f.eaves ? "勾配実長 l1" : "勾配実長 L1") + " = L × ~U  " +
                  F1(s.Slope) + "~A2~B + 10~A2~B~V  / 10 = " + F1(s.SlopedSpan) + " (cm)");
        b.Line();
    }
    b.Put(kG28);
    b.Put(LA("負担幅 w = " + F1(s.TributaryWidth) + " (cm)", 25));
    if (f.step != DesignStep::WindBeam) {
        b.Put(LA("ωg0 = " + F0(s.DeadLoad) + " (N/m~A2~B)", 29));
        b.Put(LA("ωp0 = " + F0(s.LiveLoad) + " (N/m~A2~B)", 29));
    }
    b.Line();
}

// The section values: gross and effective, about both axes for a wind beam.
void WriteBendingSection(Block& b, const MemberDesignState& s, int16_t kind) {
    if (memberKind(kind).step == DesignStep::WindBeam) {
        b.Put(kG28);
        b.Put(LA("Ix0= " + F1(s.SecondMoment[0]) + " (cm~A4~B)", 29));
        b.Put(LA("Zx0= " + F1(s.SectionModulus[0]) + " (cm~A3~B)", 29));
        b.Line(LA("A0  = " + F1(s.SectionArea) + " (cm~A2~B)", 29));
        b.Put(kG28);
        b.Put(LA("Iy0= " + F1(s.SecondMoment[1]) + " (cm~A4~B)", 29));
        b.Line(LA("Zy0= " + F1(s.SectionModulus[1]) + " (cm~A3~B)", 29));
        b.Put(kG28);
        b.Put(LA("Ix = " + F1(s.EffectiveSecondMoment[0]) + " (cm~A4~B)", 29));
        b.Put(LA("Zx = " + F1(s.EffectiveModulus[0]) + " (cm~A3~B)", 29));
        b.Line(LA("A   = " + F1(s.EffectiveArea) + " (cm~A2~B)", 29));
        b.Put(kG28);
        b.Put(LA("Iy = " + F1(s.EffectiveSecondMoment[1]) + " (cm~A4~B)", 29));
        b.Line(LA("Zy = " + F1(s.EffectiveModulus[1]) + " (cm~A3~B)", 29));
    } else {
        b.Put(kG28);
        b.Put(LA("I0 = " + F1(s.SecondMoment[0]) + " (cm~A4~B)", 29));
        b.Put(LA("Z0 = " + F1(s.SectionModulus[0]) + " (cm~A3~B)", 29));
        b.Line(LA("A0 = " + F1(s.SectionArea) + " (cm~A2~B)", 29));
        b.Put(kG28);
        b.Put(LA("I  = " + F1(s.EffectiveSecondMoment[0]) + " (cm~A4~B)", 29));
        b.Put(LA("Z  = " + F1(s.EffectiveModulus[0]) + " (cm~A3~B)", 29));
        b.Line(LA("A  = " + F1(s.EffectiveArea) + " (cm~A2~B)", 29));
    }
}

// The base strengths (a wind beam's about the axis it is checked on), Young's modulus, the
// wind's pressure and coefficient, and the increase factor of Fb.
void WriteBendingStrengths(Block& b, const BendingFacts& f) {
    const MemberDesignState& s = f.s;
    const bool windBeam = f.step == DesignStep::WindBeam;
    const size_t shearAxis = windBeam && s.BaseShear[1] > 0.000001f ? 1 : 0;
    const size_t eAxis = windBeam ? 1 : 0;
    auto fb = [&s](size_t i) { return F2(3 * s.BaseBending[i]); };
    const std::string fsText = F2(3 * s.BaseShear[shearAxis]);
    const std::string eb = F0(s.CaseYoungsModulus[1][eAxis]);
    b.Put(kG28);
    if (f.windBeamAxes) {
        b.Put(LA("Fbx= " + fb(0) + " (N/mm~A2~B)", 29));
        b.Line(LA("Fby= " + fb(1) + " (N/mm~A2~B)", 29));
        b.Put(kG28);
        b.Put(LA("Fs = " + fsText + " (N/mm~A2~B)", 29));
        b.Line(LA("Eb = " + eb + " (N/mm~A2~B)", 29));
    } else {
        b.Put(LA("Fb = " + fb(0) + " (N/mm~A2~B)", 29));
        b.Put(LA("Fs = " + fsText + " (N/mm~A2~B)", 29));
        b.Line(LA("Eb = " + eb + " (N/mm~A2~B)", 29));
    }
    b.Line(kG28);
    if (f.windTerms) {
        b.Put(kG28);
        b.Put(LA("q  = " + F1(b.run.state.VelocityPressure) + " (N/m~A2~B)", 29));
        b.Line(LA("c  = " + F1(s.WindCoefficient), 25));
    }
    if (f.increased) {
        b.Put(kG28);
        b.Line("Fb割増係数  = " + F2(s.BendingIncreaseFactor));
    }
    b.Line();
}

// The line loads: a wind beam's vertical one, or dead and live; wind and snow where they act.
void WriteBendingLineLoads(Block& b, const BendingFacts& f) {
    const MemberDesignState& s = f.s;
    b.Put(kG28);
    if (f.step == DesignStep::WindBeam) {
        b.Put(LA("ω = " + F0(s.VerticalLineLoad) + " (N/cm)", 25) + " ");
    } else {
        b.Put(LA(" ωg = " + F2(s.DeadLineLoad) + " (N/cm)", 25));
        b.Put(LA(" ωp = " + F2(s.LiveLineLoad) + " (N/cm)", 25) + " ");
    }
    if (f.windTerms) b.Put(LA("ωw = " + F2(s.WindLineLoad) + " (N/cm)", 25));
    b.Line();
    if (f.snowTerms) {
        b.Put(kG28);
        b.Put(LA("lωs = " + F2(s.SnowLineLoadLong) + " (N/cm)", 25));
        b.Line(LA("sωs = " + F2(s.SnowLineLoadShort) + " (N/cm)", 25));
    }
    b.Line();
}

// A load case's title with its allowable bending (about both axes for a wind beam of its own
// weak-axis strength) and shear stresses.
void WriteBendingAllowables(Block& b, const BendingFacts& f, size_t c) {
    const MemberDesignState& s = f.s;
    const std::string factors = FactorText(b.run, c);
    const std::string bendingFactors =
        factors + (f.increased ? F2(s.BendingIncreaseFactor) + "×" : "");
    b.Put(b.run.state.LoadCaseTitles[c]);
    if (f.windBeamAxes) {
        const auto& letters = subTables().DirectionLettersLower;
        for (size_t i = 0; i < 2; ++i)
            b.Put(" fb" + letters[i] + "=" + bendingFactors + "Fb" + letters[i] +
                  "／3=" + F2(s.AllowableBending[c][i]) + "   ");
    } else {
        b.Put(" fb=" + bendingFactors + "Fb／3=" + F2(s.AllowableBending[c][0]) + "   ");
    }
    b.Line(" fs=" + factors + "Fs／3=" +
           F2(s.AllowableShear[c][f.step == DesignStep::WindBeam ? 1 : 0]) + " (N/mm~A2~B)");
}

// A beam's or cantilever's forces of a load case: the line load's, the point load's when it
// carries one, and their total; a beam's moments at both sections.
void WriteBeamForces(Block& b, const BendingFacts& f, size_t c) {
    const MemberDesignState& s = f.s;
    const bool beam = f.step == DesignStep::Beam;
    const std::string m = beam ? "M1 = " : "M  = ";
    auto row = [&](const std::string& head, float m1, float m2, float q) {
        b.Put(LA(head, 35));
        b.Put(LA(m + F0(m1) + " (N･cm)", 21));
        if (beam) b.Put(LA("M2 = " + F0(m2) + " (N･cm)", 21));
        b.Line(LA("Q  = " + F1(q) + " (N)", 21));
    };
    row("           ω = " + F2(s.LineLoads[c]) + " (N/cm)", s.LineLoadMoments[c],
        s.LineLoadMomentsSection2[c], s.LineLoadShears[c]);
    if (std::fabs(s.PointLoads[c]) > 0.000001f)
        row("           Ｐ = " + F2(s.PointLoads[c]) + " (N)", s.PointLoadMoments[c],
            s.PointLoadMomentsSection2[c], s.PointLoadShears[c]);
    row("            total  ", s.Section1Moments[c], s.Section2Moments[c], s.Shears[c]);
}

// An overhanging beam's forces of a load case as a table: the moments at both sections and the
// shears at three, of the line load, of the point load when it carries one, and in total.
void WriteOverhangForces(Block& b, const MemberDesignState& s, size_t c) {
    std::string heading = "                                   M1 (N･cm)     M2 (N･cm)";
    for (int q = 1; q <= 3; ++q) heading += "        Q" + std::to_string(q) + " (N)";
    b.Line(heading);
    auto row = [&](const std::string& head, float m1, float m2,
                   const std::array<CaseValues, 4>& shears) {
        b.Put(LA(head, 30));
        b.Put(RA(F0(m1), 14));
        b.Put(RA(F0(m2), 14));
        for (size_t sec : {size_t{2}, size_t{1}, size_t{0}}) b.Put(RA(F1(shears[sec][c]), 14));
        b.Line();
    };
    row("           ω = " + F2(s.LineLoads[c]) + " (N/cm)", s.LineLoadMoments[c],
        s.LineLoadMomentsSection2[c], s.OverhangLineShears);
    if (std::fabs(s.PointLoads[c]) > 0.000001f)
        row("           Ｐ = " + F2(s.PointLoads[c]) + " (N)", s.PointLoadMoments[c],
            s.PointLoadMomentsSection2[c], s.OverhangPointShears);
    row("            total  ", s.Section1Moments[c], s.Section2Moments[c], s.OverhangShears);
}

// The forces of a load case in the form of the member's kind.
void WriteBendingForces(Block& b, const BendingFacts& f, size_t c,
                        const std::array<std::string, 4>& combination) {
    const MemberDesignState& s = f.s;
    const DesignStep step = memberKind(f.kind).step;
    if (step == DesignStep::SimpleSpan || step == DesignStep::Cantilever) {
        b.Put(kG20);
        b.Line("設計荷重" + combination[c] + F2(s.LineLoads[c]) + " (N/cm)");
        b.Put(kG20);
        b.Put(LA("M  = " + F0(s.Moments[c]) + " (N･cm)", 25));
        b.Line(LA("Q  = " + F1(s.Shears[c]) + " (N)", 25));
    } else if (step == DesignStep::WindBeam) {
        b.Put(kG20);
        b.Put(LA("Mmax= " + F0(s.WindBeamVerticalMoment) + " (N･cm)", 25));
        b.Put(LA("Ms  = " + F0(s.WindBeamWindMoment) + " (N･cm)", 25));
        b.Line(LA("Q = " + F1(s.WindBeamWindShear) + " (N)", 25));
    } else if (step == DesignStep::Beam || step == DesignStep::CantileverBeam) {
        WriteBeamForces(b, f, c);
    } else if (step == DesignStep::OverhangingBeam) {
        WriteOverhangForces(b, s, c);
    }
}

// The bending and shear checks of a load case.
void WriteBendingStressChecks(Block& b, const BendingFacts& f, size_t c, BendingVerdict& v) {
    const MemberDesignState& s = f.s;
    std::string bendingLabel = "σ / fb = M / (fb×Z)";
    if (f.step == DesignStep::WindBeam)
        bendingLabel =
            f.windBeamAxes ? "Mmax / (fbx×Zx) + Ms / (fby×Zy)" : "Mmax / (fb×Zx) + Ms / (fb×Zy)";
    b.Put(kG20);
    b.Put(LA(bendingLabel, f.w) + " = " + F2(s.StressRatios[c]));
    v.bendingFailed = b.Ratio(s.StressRatios[c]) != 0 || v.bendingFailed;
    b.Put(kG20);
    b.Put(LA("τ / fs = (1.5×Q) / (fs×A)", f.w) + " = " + F2(s.ShearRatios[c]));
    v.shearFailed = b.Ratio(s.ShearRatios[c]) != 0 || v.shearFailed;
}

// The deflection formula of the member's kind up to its " = ", with span `ls` and Young's
// modulus `e` as the case labels them; a beam, cantilever or overhang with its point load adds
// the point load's term (on a line of its own for a beam and an overhang).
void WriteDeflectionFormula(Block& b, const BendingFacts& f, const std::string& ls,
                            const std::string& e) {
    const int32_t w = f.w;
    switch (memberKind(f.kind).step) {
        case DesignStep::SimpleSpan:
            b.Put(LA("δ = (5×ω×" + ls + "~A4~B) / (384×" + e + "×I)", w + 4) + " = ");
            break;
        case DesignStep::Cantilever:
            b.Put(LA("δ = (ω×" + ls + "~A4~B) / (8×" + e + "×I)", w + 4) + " = ");
            break;
        case DesignStep::Beam:
            if (!f.pointLoad) {
                b.Put("δ = (5×ω×" + ls + "~A4~B)/(384×" + e + "×I)" + std::string(27, ' ') + "= ");
            } else {
                b.Line("δ = (5×ω×" + ls + "~A4~B)/(384×" + e + "×I)" + " +");
                b.Put(kG20);
                b.Put(LA("     {P×b×(" + ls + "~A2~B - b~A2~B)~A1.5~B}/(9~U  3~V ×" + e + "×I×L)",
                         w + 16) +
                      " = ");
            }
            break;
        case DesignStep::CantileverBeam:
            if (!f.pointLoad)
                b.Put(LA("δ = (ω×" + ls + "~A4~B)/(8×" + e + "×I)", w + 4) + " = ");
            else
                b.Put(LA("δ = (ω×" + ls + "~A4~B)/(8×" + e + "×I)+(P×" + ls + "~A3~B)/(3×" + e +
                             "×I)",
                         w + 8) +
                      " = ");
            break;
        case DesignStep::OverhangingBeam:
            if (!f.pointLoad) {
                b.Put(
                    LA("δ = [ω×a×b~A3~B×{3×(a/b)~A3~B+4×(a/b)~A2~B-1}]/(24×" + e + "×I)", w + 12) +
                    " = ");
            } else {
                b.Line("δ = [ω×a×b~A3~B×{3×(a/b)~A3~B+4×(a/b)~A2~B-1}]/(24×" + e + "×I) +");
                b.Put(kG20);
                b.Put(LA("     [P×b~A3~B×{(a/b)~A3~B+(a/b)~A2~B}]/(3×" + e + "×I)", w + 12) +
                      " = ");
            }
            break;
        case DesignStep::WindBeam:
            b.Put(LA("δ = (5×ωw×" + ls + "~A4~B) / (384×" + e + "×Iy)", w + 4) + " = ");
            break;
        default:
            break;
    }
}

// The deflection of a load case against its limit, then as a ratio of the span against its
// limit (a beam's long-term one raised by the creep factor).
void WriteDeflectionChecks(Block& b, const BendingFacts& f, size_t c, const std::string& ls,
                           BendingVerdict& v) {
    const MemberDesignState& s = f.s;
    b.Put(kG20);
    WriteDeflectionFormula(b, f, ls, s.YoungsModulusLabels[c]);
    b.Put(F2(s.Deflections[c]) + " (cm)");
    v.deflectionFailed =
        b.Limit(s.Deflections[c], s.DeflectionLimits[c]) != 0 || v.deflectionFailed;
    const std::string ratioLabel = f.step == DesignStep::Beam && (c == 0 || c == 2)
                                       ? "δ×" + F1(subData().CreepFactor)
                                       : std::string(" ");
    b.Put(kG20);
    b.Put(LA(ratioLabel, f.w) + " = l / " + F0(std::fabs(s.SpanDeflectionRatios[c])));
    v.deflectionFailed =
        b.SpanRatio(std::fabs(s.SpanDeflectionRatios[c]), s.DeflectionRatioLimits[c]) != 0 ||
        v.deflectionFailed;
    b.Line();
}

// The figure beside the block: drawn on the printer, or its ";F-Taruki" or ";F-Moya" marker in
// the file, placed by the block's line count `n`.
void WriteBendingFigure(DesignRun& run, const BendingFacts& f, int16_t n) {
    const MemberDesignState& s = f.s;
    const int16_t variant = f.step == DesignStep::Cantilever ? 1 : 0;
    const std::string span = F0(s.Span), a = F0(s.LoadDistanceA);
    if (Printing()) {
        if (f.figure == ReportFigure::Rafter)
            run.services.printerFigures.Rafter(ReportPrinter(run), PrinterMeasures(run), variant,
                                               s.Span, s.LoadDistanceA, s.Slope,
                                               static_cast<int16_t>(n - 2));
        else if (f.figure == ReportFigure::Purlin)
            run.services.printerFigures.Purlin(ReportPrinter(run), PrinterMeasures(run), variant,
                                               s.Span, s.LoadDistanceA, 0, n);
        else
            run.services.printerFigures.Purlin(ReportPrinter(run), PrinterMeasures(run), f.beamCode,
                                               s.Span, s.LoadDistanceA, 1,
                                               static_cast<int16_t>(n - 2));
        return;
    }
    if (f.figure == ReportFigure::Rafter)
        WriteReportFileLine(run, std::string(";F-Taruki") + (variant == 0 ? " 0 " : " 1 ") + span +
                                     " " + a + " " + core::FormatUpToDecimalsTrim(s.Slope, 3) +
                                     " " + core::FormatInteger(static_cast<int16_t>(n - 2)) + " ");
    else if (f.figure == ReportFigure::Purlin)
        WriteReportFileLine(run, std::string(";F-Moya") + (variant == 1 ? " 1 " : " 0 ") + span +
                                     " " + a + " 0 " + core::FormatInteger(n) + " ");
    else
        WriteReportFileLine(run, ";F-Moya " + core::FormatInteger(f.beamCode) + " " + span + " " +
                                     a + " 1 " + core::FormatInteger(static_cast<int16_t>(n - 2)) +
                                     " ");
}

}  // namespace

}  // namespace sub::memberreport

namespace sub {

void WriteBendingMemberReport(DesignRun& run, const MemberDesignState& s) {
    namespace mr = memberreport;
    const mr::BendingFacts f = mr::BendingFactsOf(s);
    if (mr::Printing()) {
        if (!PrintItemChosen(0)) return;
        if (f.k == nullptr)
            DesignInternalError(run, 620);
        else if (!PrintMemberItemChosen(f.k->printBox))
            return;
    }
    mr::BendingVerdict v;
    mr::Block b{run};
    mr::WriteBendingHeading(b, f);
    const std::array<std::string, 4> combination = mr::LoadCombinations(f);
    mr::WriteBendingSpanAndLoads(b, f);
    mr::WriteBendingSection(b, s, f.kind);
    mr::WriteBendingStrengths(b, f);
    mr::WriteBendingLineLoads(b, f);

    const std::string ls = std::string(f.eaves ? "l" : "L") + (s.Slope != 0 ? "1" : "");
    const std::span<const size_t> cases = f.k == nullptr ? std::span<const size_t>()
                                          : f.heavy      ? f.k->heavyCases.Cases()
                                                         : f.k->normalCases.Cases();
    for (size_t c : cases) {
        if (f.step != DesignStep::WindBeam && s.Shears[c] == 0) continue;
        mr::WriteBendingAllowables(b, f, c);
        mr::WriteBendingForces(b, f, c, combination);
        mr::WriteBendingStressChecks(b, f, c, v);
        mr::WriteDeflectionChecks(b, f, c, ls, v);
    }

    OutputReportPage(run);
    if (!mr::Printing()) {
        const char* verdict = v.bendingFailed || v.shearFailed ? "  NG!!!!"
                              : v.deflectionFailed ? "  Warning!  たわみ量が大きすぎます"
                                                   : "  OK";
        AppendMessage("    " + s.Heading + verdict);
    }
    if (f.k == nullptr) {
        DesignInternalError(run, mr::Printing() ? 622 : 623);
        return;
    }
    mr::WriteBendingFigure(run, f, b.lines);
}

}  // namespace sub

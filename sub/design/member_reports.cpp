// The report blocks of the secondary members: posts and studs, and the bending members.
#include <cmath>
#include <string>
#include <vector>
#include <array>

#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/run_error.h"
#include "core/numbers.h"
#include "core/text.h"
#include "print/side_figure.h"
#include "sub/design/member_design.h"
#include "sub/design/member_figures.h"
#include "sub/design/member_state.h"
#include "sub/design/report_driver.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/shell/sub_data.h"

namespace sub {

namespace {

const std::string kG28(28, ' ');
const std::string kG20(20, ' ');

std::string RepF0(float v) {
    return core::FormatFixedDecimals(v, 0);
}
std::string RepF1(float v) {
    return core::FormatFixedDecimals(v, 1);
}
std::string RepF2(float v) {
    return core::FormatFixedDecimals(v, 2);
}
// The width counts the bytes of the markup too. A field with one ~A…~B pair, the raised figure of
// cm² or cm⁴, is therefore given 29 where a plain one gets 25.
std::string RepLA(const std::string& t, int32_t w) {
    return core::LeftAlignBytes(t, w);
}
std::string RepRA(const std::string& t, int32_t w) {
    return core::RightAlignBytes(t, w);
}

// True in a printer run. The writers then honour the chosen items and draw the figure on the
// printer; otherwise they record figure lines and send the verdict to the messages.
bool Printing() {
    return core::app().PrintMode != 0;
}

// Lines of one member block, counted as they are finished.
struct Block {
    int16_t lines = 0;
    // Adds text to the unfinished line, so it does not count. Each Put has to be followed by Line
    // or one of the checks, or the count and the layout drift apart.
    void Put(const std::string& text) { AppendReportText(text); }
    void Line(const std::string& text = {}) {
        ReportLine(text);
        ++lines;
    }
    // The check completes the line that Put began, which is why it counts as one. The writers take
    // a result other than 0 as a failed check.
    int16_t Ratio(float ratio) {
        ++lines;
        return SubCheckRatioLine(ratio);
    }
    int16_t Limit(float value, float limit) {
        ++lines;
        return SubCheckLimitLine(value, limit);
    }
    int16_t SpanRatio(float ratio, float limit) {
        ++lines;
        return SubCheckSpanRatioLine(ratio, limit);
    }
};

// The factors of a load case that differ from 1, each as "1.10×".
std::string FactorText(size_t c) {
    // Stays empty when every factor is 1, so the label then reads "fc=Fc／3=". Factors 2, 1 and 0.8
    // would give "2.00×0.80×". The tolerance keeps rounding in single precision from showing up as
    // a factor.
    std::string t;
    for (float f : subRun().LoadCaseFactors[c])
        if (std::fabs(f - 1) > 0.000001f) t += RepF2(f) + "×";
    return t;
}

const std::string& SpeciesName(int16_t species) {
    const auto& names = subData().SpeciesNames;
    // A number out of range falls back on species 1, so the lookup stays within the numbered
    // species.
    const int s = species >= 1 && species <= kSpeciesCount ? species : 1;
    // Species are numbered from 1 in the working table.
    return names[static_cast<size_t>(s)];
}

print::ReportMeasures Measures() {
    const SubReportEngine& e = subReport();
    return print::ReportMeasures{e.PrintCellWidth, e.PrintLineHeight};
}

platform::PrinterSurface& Printer() {
    platform::PrinterSurface* p = subReport().Printer;
    // Throwing here lets the callers use the reference without a test of their own. They ask for
    // the printer after the block's text has gone out.
    if (p == nullptr) throw core::RunError(482, "プリンタに問題があります。");
    return *p;
}

}  // namespace

// Writes the block of a post (kind 9) or, for any other kind, a stud. It computes no strengths or
// forces: the figures come from the member state, which the design must have filled before. The
// check lines compare them and return the results that make up the verdict. The figure comes last
// because it needs the number of lines written.
void WritePostReport() {
    const MemberDesignState& s = memberState();
    const SubRunState& r = subRun();
    const bool post = s.Kind == 9;
    if (Printing()) {
        // A printer run leaves before any output unless item 0 and the box of this kind are both
        // chosen. A run to file writes the block without asking.
        if (!PrintItemChosen(0)) return;
        if (!PrintMemberItemChosen(post ? 6 : 5)) return;
    }
    // Wind on the post: a suction acts as much as a pressure.
    const bool wind = std::fabs(s.WindCoefficient) > 0.000001f;
    const bool added = std::fabs(s.AddedLoad) > 0.000001f;
    // 48 with neither load, 49 with wind, 50 with the added load, 51 with both; DrawPostFigureOps
    // takes the two bits apart again.
    const int16_t code = static_cast<int16_t>(48 + (wind ? 1 : 0) + (added ? 2 : 0));
    bool stressNg = false, shearNg = false;
    OutputReportPage();
    Block b;
    b.Line();
    b.Put(kG28);
    b.Line(s.Name);
    b.Line();
    b.Put(kG28);
    b.Line(post ? "柱" : "間柱");
    if (!Printing()) {
        // The post's figure shows its own lengths and loads, so it is made anew for each block;
        // studs share one figure by name. An empty name means that the file could not be written,
        // and the block then goes without a figure line.
        if (post) {
            const std::string name = DrawPostFigureMetafile(code, s.Span, s.LoadDistanceA);
            if (!name.empty()) RecordFigureLine(name, 4);
        } else {
            RecordFigureLine("HASHIRA1", 4);
        }
    }
    b.Line();
    b.Put(kG28);
    b.Line(RepLA(SpeciesName(s.Species) + " " + RepF1(s.Width) + " × " + RepF1(s.Depth) + " (cm)",
                 50));
    b.Put(kG28);
    b.Put(RepLA("負担幅 w = " + RepF1(s.TributaryWidth) + " (cm)", 25));
    b.Line(RepLA("スパン Lk = " + RepF1(s.Span) + " (cm)", 25));
    // In these arrays index 0 is the y axis and index 1 the x axis. The wind beam (kind 13) in
    // WriteBendingMemberReport has them the other way round.
    const auto& ie = s.EffectiveSecondMoment;
    const auto& ze = s.EffectiveModulus;
    if (!post) {
        b.Put(kG28);
        b.Put(RepLA("A  = " + RepF1(s.EffectiveArea) + " (cm~A2~B)", 29));
        b.Put(RepLA("Zy = " + RepF1(ze[0]) + " (cm~A3~B)", 29));
        b.Line(RepLA("Iy = " + RepF1(ie[0]) + " (cm~A4~B)", 29));
        b.Put(kG28);
        b.Put(RepLA("iy = " + RepF2(s.RadiusOfGyration[0]) + " (cm)", 25));
        b.Put(RepLA("λy= " + RepF2(s.Slenderness[0]), 25));
        b.Line(RepLA("ωy= " + RepF2(s.BucklingFactor[0]), 25));
    } else {
        b.Put(kG28);
        b.Put(RepLA("A  = " + RepF1(s.EffectiveArea) + " (cm~A2~B)", 29));
        b.Put(RepLA("Zx = " + RepF1(ze[1]) + " (cm~A3~B)", 29));
        b.Line(RepLA("Zy = " + RepF1(ze[0]) + " (cm~A3~B)", 29));
        b.Put(kG28);
        b.Put(RepLA("Ix = " + RepF1(ie[1]) + " (cm~A4~B)", 29));
        b.Put(RepLA("Iy = " + RepF1(ie[0]) + " (cm~A4~B)", 29));
        b.Line(RepLA("ix = " + RepF2(s.RadiusOfGyration[1]) + " (cm)", 25));
        b.Put(kG28);
        b.Put(RepLA("iy = " + RepF2(s.RadiusOfGyration[0]) + " (cm)", 25));
        b.Put(RepLA("λx= " + RepF2(s.Slenderness[1]), 25));
        b.Line(RepLA("λy= " + RepF2(s.Slenderness[0]), 25));
        b.Put(kG28);
        b.Put(RepLA("ωx= " + RepF2(s.BucklingFactor[1]), 25));
        b.Line(RepLA("ωy= " + RepF2(s.BucklingFactor[0]), 25));
    }
    b.Put(kG28);
    // The state holds a third of each strength, as the "Fc／3" of the case lines shows, so it is
    // multiplied by 3 here: a base value of 6.5 prints as 19.50.
    b.Put(RepLA("Fc = " + RepF2(3 * s.BaseCompression) + " (N/mm~A2~B)", 29));
    b.Put(RepLA("Fb = " + RepF2(3 * s.BaseBending[0]) + " (N/mm~A2~B)", 29));
    b.Line(RepLA("Fs = " + RepF2(3 * s.BaseShear[0]) + " (N/mm~A2~B)", 29));
    b.Put(kG28);
    b.Line(RepLA("Eb = " + RepF0(s.CaseYoungsModulus[1][0]) + " (N/mm~A2~B)", 29));
    b.Put(kG28);
    b.Put(RepLA("q  = " + RepF1(r.VelocityPressure) + " (N/m~A2~B)", 29));
    b.Line(RepLA("c  = " + RepF1(s.WindCoefficient), 25));
    b.Line();
    if (post) {
        b.Put(kG28);
        b.Put(RepLA("Ｎl= " + RepF2(s.AxialLoads[0]) + " (N)", 25));
        b.Put(RepLA("Ｎs= " + RepF2(s.AxialLoads[1]) + " (N)", 25));
        b.Line(RepLA("Ｐ = " + RepF2(s.AddedLoad) + " (N)", 25));
        b.Put(kG28);
        b.Line(RepLA("ωw = " + RepF2(s.WindLineLoad) + " (N/cm)", 25));
    } else {
        b.Put(kG28);
        b.Put(RepLA("Ｎ = " + RepF2(s.AxialLoads[0]) + " (N)", 25));
        b.Line(RepLA("ωw = " + RepF2(s.WindLineLoad) + " (N/cm)", 25));
    }
    b.Line();

    // A post is shown for long-term loading first, case 2 in a heavy snow area (flag -1) and case
    // 0 elsewhere, and then for case 1. A stud has case 1 alone.
    std::vector<size_t> cases;
    if (post) cases.push_back(subData().HeavySnowArea == -1 ? 2 : 0);
    cases.push_back(1);
    for (size_t g : cases) {
        // Sets the first letter of the buckling stress label: "sfk" for short-term cases, "lfk"
        // for long-term ones.
        const bool shortTerm = g == 1 || g == 3;
        const std::string fk = shortTerm ? "sfk" : "lfk";
        const std::string factors = FactorText(g);
        b.Put(r.LoadCaseTitles[g]);
        b.Put(" fc=" + factors + "Fc／3=" + RepF2(s.AllowableCompression[g]) + "   ");
        b.Put(" fb=" + factors + "Fb／3=" + RepF2(s.AllowableBending[g][0]) + "   ");
        b.Line(" fs=" + factors + "Fs／3=" + RepF2(s.AllowableShear[g][0]) + " (N/mm~A2~B)");
        if (post) {
            b.Put(kG28);
            b.Line(fk + "x = fc / ωx = " + RepF2(s.BucklingStress[1][g]) + " (N/mm~A2~B)");
        }
        b.Put(kG28);
        b.Line(fk + "y = fc / ωy = " + RepF2(s.BucklingStress[0][g]) + " (N/mm~A2~B)");
        if (!post) {
            const int32_t w = shortTerm ? 33 : 15;
            b.Put(kG28);
            b.Put(RepLA("M  = " + RepF0(s.Moments[g]) + " (N･cm)", 25));
            b.Line(RepLA("Q  = " + RepF1(s.Shears[g]) + " (N)", 25));
            b.Put(kG28);
            b.Put(RepLA("N / (A×sfky) + M / (Zy×sfb)", w));
            b.Put(" = " + RepF2(s.StressRatios[g]));
            // The check has to stand left of the ||. With the flag first, a failure already found
            // would skip the call, leaving this line unfinished and uncounted. The same order is
            // kept at every check in both writers.
            stressNg = b.Ratio(s.StressRatios[g]) != 0 || stressNg;
            b.Put(kG28);
            // The 1.5 is the ratio of the largest to the mean shear stress in a rectangular
            // section.
            b.Put(RepLA("τ / fs = (1.5×Q) / (fs×A)", w));
            b.Put(" = " + RepF2(s.ShearRatios[g]));
            shearNg = b.Ratio(s.ShearRatios[g]) != 0 || shearNg;
            b.Put(kG28);
            // Four bytes wider than the labels above, to make up for the marks around the raised
            // 4, so that the equals signs stay in line.
            b.Put(RepLA("δ = (5×ω×L~A4~B) / (384×" + s.YoungsModulusLabels[g] + "×I)", w + 4));
            b.Put(" = ");
            b.Put(RepF2(s.Deflections[g]) + " (cm)");
            b.Line(" = l / " + RepF0(std::fabs(s.SpanDeflectionRatios[g])));
        } else if (g != 1) {
            // Under long-term loading a post carries its axial load alone, checked against the
            // buckling stress of both axes. Either one can fail the member.
            b.Put(kG28);
            b.Put(RepLA("Nl / (A×" + fk + "x)", 15));
            b.Put(" = " + RepF2(s.AxialRatiosX[g]));
            stressNg = b.Ratio(s.AxialRatiosX[g]) != 0 || stressNg;
            b.Put(kG28);
            b.Put(RepLA("Nl / (A×" + fk + "y)", 15));
            b.Put(" = " + RepF2(s.AxialRatiosY[g]));
            stressNg = b.Ratio(s.AxialRatiosY[g]) != 0 || stressNg;
        } else {
            // In case 1 wind and added load are checked apart, each together with the axial load;
            // their effects are not summed. Each pair of branches below prints one quantity for
            // both loads: moments, combined stress, shear, deflection. With neither load no check
            // line is printed here, and the verdict rests on the long-term case.
            if (wind) {
                b.Put(kG28);
                // Printed without its sign, since a suction makes the moment negative.
                b.Put(RepLA("Mw = " + RepF0(std::fabs(s.LineLoadMoments[1])) + " (N･cm)", 25));
                b.Line(RepLA("Qw = " + RepF1(s.LineLoadShears[1]) + " (N)", 25));
            }
            if (added) {
                b.Put(kG28);
                b.Put(RepLA("Mp = " + RepF0(s.PointLoadMoments[1]) + " (N･cm)", 25));
                b.Line(RepLA("Qp = " + RepF1(s.PointLoadShears[1]) + " (N)", 25));
            }
            if (wind) {
                b.Put(kG28);
                b.Put(RepLA("Ns / (A×sfky) + Mw / (Zy×fb)", 33));
                b.Put(" = " + RepF2(s.WindCombinedRatios[1]));
                stressNg = b.Ratio(s.WindCombinedRatios[1]) != 0 || stressNg;
            }
            if (added) {
                b.Put(kG28);
                b.Put(RepLA("Ns / (A×sfky) + Mp / (Zy×fb)", 33));
                b.Put(" = " + RepF2(s.PointCombinedRatios[1]));
                stressNg = b.Ratio(s.PointCombinedRatios[1]) != 0 || stressNg;
            }
            if (wind) {
                b.Put(kG28);
                b.Put(RepLA("τ / fs = (1.5×Qw) / (fs×A)", 33));
                b.Put(" = " + RepF2(s.WindShearRatios[1]));
                shearNg = b.Ratio(s.WindShearRatios[1]) != 0 || shearNg;
            }
            if (added) {
                b.Put(kG28);
                b.Put(RepLA("τ / fs = (1.5×Qp) / (fs×A)", 33));
                b.Put(" = " + RepF2(s.PointShearRatios[1]));
                shearNg = b.Ratio(s.PointShearRatios[1]) != 0 || shearNg;
            }
            if (wind) {
                b.Put(kG28);
                // Deflections of posts and studs are shown for information: they are not compared
                // with a limit and do not touch the verdict.
                b.Put(RepLA("δ = (5×ωw×L~A4~B) / (384×" + s.YoungsModulusLabels[1] + "×I)", 37));
                b.Put(" = ");
                b.Put(RepF2(s.WindDeflections[1]) + " (cm)");
                b.Line(" = l / " + RepF0(std::fabs(s.WindDeflectionRatios[1])));
            }
            if (added) {
                b.Put(kG28);
                // ~U and ~V enclose what stands under a root sign, so this reads 9√3, as in the
                // usual formula for the largest deflection of a beam with a point load off its
                // middle.
                b.Put("δ = {P×b×(L~A2~B - b~A2~B)~A1.5~B}/(9~U  3~V ×" + s.YoungsModulusLabels[1] +
                      "×I×Lk) = ");
                b.Put(RepF2(s.PointDeflections[1]) + " (cm)");
                b.Line(" = l / " + RepF0(std::fabs(s.PointDeflectionRatios[1])));
            }
        }
        b.Line();
    }
    b.Line();
    OutputReportPage();
    if (!Printing())
        AppendMessage("    " + s.Heading + (stressNg || shearNg ? "  NG!!!!" : "  OK"));
    // Taken after the last line, as the figure is fitted to the lines beside it. The call below
    // subtracts 4 of them for a post and 2 for a stud.
    const int16_t n = b.lines;
    if (Printing()) {
        if (post)
            subPrinterFigures().Post(Printer(), Measures(), code, s.Span, s.LoadDistanceA, 1,
                                     static_cast<int16_t>(n - 4));
        else
            subPrinterFigures().Post(Printer(), Measures(), 1, s.Span, s.LoadDistanceA, 0,
                                     static_cast<int16_t>(n - 2));
        return;
    }
    // The file gets the same values in the same order as the printer call: code, span, distance,
    // whether values are shown, lines. A post with both loads, span 270, distance 90 and 44 lines
    // gives ";F-Hashira 51 270 90 1 40 ". A change to one branch has to be made in the other as
    // well.
    if (post)
        WriteReportFileLine(";F-Hashira " + core::FormatInteger(code) + " " + RepF0(s.Span) + " " +
                            RepF0(s.LoadDistanceA) + " 1 " +
                            core::FormatInteger(static_cast<int16_t>(n - 4)) + " ");
    else
        WriteReportFileLine(";F-Hashira 1 " + RepF0(s.Span) + " " + RepF0(s.LoadDistanceA) + " 0 " +
                            RepF0(static_cast<float>(n - 2)) + " ");
}

}  // namespace sub

namespace sub {

namespace {

// What sets one kind of bending member apart in its report. snow and wind decide which load terms
// and load lines appear; the two case lists give the load cases in printing order, for normal and
// heavy snow areas; labelWidth is the room for the check labels before the equals sign; printBox
// is the item that has to be chosen for printing.
struct BendingKind {
    int16_t kind;
    const char* title;
    bool snow, wind;
    std::vector<size_t> normalCases, heavyCases;
    int32_t labelWidth;
    int printBox;
};

// The table is built once and lives as long as the program, so the pointer stays valid. A kind
// without a row, such as the post's 9, gives null, and the caller has to handle that.
const BendingKind* BendingKindOf(int16_t kind) {
    static const std::vector<BendingKind> table = {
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

}  // namespace

// Writes the block of one bending member. The table row of its kind sets the layout; then come the
// section values, strengths and line loads, and for each load case the forces and the checks of
// bending, shear and deflection. The values come from the finished design in the member state; the
// formulas are printed as text and not evaluated here.
void WriteBendingMemberReport() {
    const MemberDesignState& s = memberState();
    const SubRunState& r = subRun();
    const SubData& d = subData();
    const int16_t kind = s.Kind;
    const BendingKind* k = BendingKindOf(kind);
    if (Printing()) {
        if (!PrintItemChosen(0)) return;
        if (k == nullptr)
            DesignInternalError(620);
        else if (!PrintMemberItemChosen(k->printBox))
            return;
    }
    const bool heavy = d.HeavySnowArea == -1;
    bool pointLoad = false;
    // On a beam (kind 10) the point load counts when it stands strictly between the supports. The
    // absolute values are added so that loads of opposite sign, such as 500 and -500, do not
    // cancel. Kinds 11 and 12 list a single long-term case, so their long-term load alone decides.
    if (kind == 10)
        pointLoad = 0.000001f < s.LoadDistanceA && s.LoadDistanceA < s.Span &&
                    std::fabs(s.PointLoadLong) + std::fabs(s.PointLoadShort) > 0.000001f;
    else if (kind == 11 || kind == 12)
        pointLoad = std::fabs(s.PointLoadLong) > 0.000001f;
    const int32_t w = k != nullptr ? k->labelWidth : 35;
    const bool snowTerms = k != nullptr && k->snow;
    const bool windTerms = k != nullptr && k->wind;
    // The codes of DrawBeamFigureOps: 0 and 5 have a support at both ends, 1 and 2 a free left
    // end, 3 and 4 an overhang. The second of each pair adds the point load. Kind 13 stays at 0
    // and so gets the plain beam.
    int16_t beamCode = 0;
    if (kind == 10) beamCode = pointLoad ? 5 : 0;
    if (kind == 11) beamCode = pointLoad ? 2 : 1;
    if (kind == 12) beamCode = pointLoad ? 4 : 3;
    bool bendingFailed = false, shearFailed = false, deflectionFailed = false;

    Block b;
    b.Line();
    b.Put(kG28);
    b.Line(s.Name);
    b.Line();
    if (k == nullptr) {
        DesignInternalError(621);
        b.Line();
    } else {
        b.Put(kG28);
        b.Put(k->title);
        if (kind == 1 || kind == 2)
            b.Line("勾配 " + RepF1(s.Slope) + " / 10");
        else
            b.Line();
        if (!Printing()) {
            std::string name;
            // Rafters and beams get a figure drawn to their own slope or lengths, while kinds 3 to
            // 6 name a fixed one. For kinds 10 and 12 the drawn length is the sum of both parts,
            // so that the inner point falls in its true proportion.
            if (kind == 1 || kind == 2)
                name = DrawRafterFigureMetafile(kind == 1 ? 0 : 1, s.Slope);
            else if (kind >= 3 && kind <= 6)
                name = kind == 4 ? "OKA1" : "OKA0";
            else if (kind == 10 || kind == 12)
                name = DrawBeamFigureMetafile(beamCode, s.LoadDistanceA + s.LoadDistanceB,
                                              s.LoadDistanceA);
            else
                name = DrawBeamFigureMetafile(beamCode, s.Span, 0);
            if (!name.empty()) RecordFigureLine(name, 4);
        }
    }

    // The texts of the design load, indexed by load case. They describe the sum, whose value comes
    // from LineLoads. A purlin (kind 3) in a heavy snow area shows "ω = ωg + ωp + 0.35sωs + ωw = "
    // for case 1, while case 2 keeps the two basic terms.
    std::array<std::string, 4> combination;
    combination.fill("ω = ωg + ωp");
    if (snowTerms) {
        if (heavy) {
            combination[0] += " + lωs";
            combination[1] += " + 0.35sωs";
        }
        combination[3] += " + sωs";
    }
    if (windTerms) combination[1] += " + ωw";
    for (std::string& c : combination) c += " = ";

    b.Put(kG28);
    b.Line(SpeciesName(s.Species) + " " + RepF1(s.Width) + " × " + RepF1(s.Depth) + " (cm)");
    b.Line();
    // At the eaves the length is an overhang, written with a small l; the other kinds have a span,
    // written with a capital L.
    const bool eaves = kind == 2 || kind == 4;
    b.Put(kG28);
    if (kind == 12) {
        b.Put(RepLA("a = " + RepF1(s.LoadDistanceA) + " (cm)", 25));
        b.Line(RepLA("b = " + RepF1(s.LoadDistanceB) + " (cm)", 25));
    } else {
        b.Put(RepLA(std::string(eaves ? "軒出 l" : "スパン L") + " = " + RepF1(s.Span) + " (cm)",
                    25));
        // The length along the slope is shown for sloped members. The part between ~U and ~V
        // stands under the root: slope 4 gives √(16 + 100) / 10 = 1.077 times the length.
        if (s.Slope != 0)
            b.Put(std::string(eaves ? "勾配実長 l1" : "勾配実長 L1") + " = L × ~U  " +
                  RepF1(s.Slope) + "~A2~B + 10~A2~B~V  / 10 = " + RepF1(s.SlopedSpan) + " (cm)");
        b.Line();
    }
    b.Put(kG28);
    b.Put(RepLA("負担幅 w = " + RepF1(s.TributaryWidth) + " (cm)", 25));
    if (kind != 13) {
        b.Put(RepLA("ωg0 = " + RepF0(s.DeadLoad) + " (N/m~A2~B)", 29));
        b.Put(RepLA("ωp0 = " + RepF0(s.LiveLoad) + " (N/m~A2~B)", 29));
    }
    b.Line();
    // The wind beam bends about both axes, so both sets of values are listed. Index 0 is x here
    // and index 1 is y.
    if (kind == 13) {
        b.Put(kG28);
        b.Put(RepLA("Ix0= " + RepF1(s.SecondMoment[0]) + " (cm~A4~B)", 29));
        b.Put(RepLA("Zx0= " + RepF1(s.SectionModulus[0]) + " (cm~A3~B)", 29));
        b.Line(RepLA("A0  = " + RepF1(s.SectionArea) + " (cm~A2~B)", 29));
        b.Put(kG28);
        b.Put(RepLA("Iy0= " + RepF1(s.SecondMoment[1]) + " (cm~A4~B)", 29));
        b.Line(RepLA("Zy0= " + RepF1(s.SectionModulus[1]) + " (cm~A3~B)", 29));
        b.Put(kG28);
        b.Put(RepLA("Ix = " + RepF1(s.EffectiveSecondMoment[0]) + " (cm~A4~B)", 29));
        b.Put(RepLA("Zx = " + RepF1(s.EffectiveModulus[0]) + " (cm~A3~B)", 29));
        b.Line(RepLA("A   = " + RepF1(s.EffectiveArea) + " (cm~A2~B)", 29));
        b.Put(kG28);
        b.Put(RepLA("Iy = " + RepF1(s.EffectiveSecondMoment[1]) + " (cm~A4~B)", 29));
        b.Line(RepLA("Zy = " + RepF1(s.EffectiveModulus[1]) + " (cm~A3~B)", 29));
    } else {
        b.Put(kG28);
        b.Put(RepLA("I0 = " + RepF1(s.SecondMoment[0]) + " (cm~A4~B)", 29));
        b.Put(RepLA("Z0 = " + RepF1(s.SectionModulus[0]) + " (cm~A3~B)", 29));
        b.Line(RepLA("A0 = " + RepF1(s.SectionArea) + " (cm~A2~B)", 29));
        b.Put(kG28);
        b.Put(RepLA("I  = " + RepF1(s.EffectiveSecondMoment[0]) + " (cm~A4~B)", 29));
        b.Put(RepLA("Z  = " + RepF1(s.EffectiveModulus[0]) + " (cm~A3~B)", 29));
        b.Line(RepLA("A  = " + RepF1(s.EffectiveArea) + " (cm~A2~B)", 29));
    }

    // A second bending strength makes the report show Fbx and Fby apart; without one, a single Fb
    // stands for both. The shear strength likewise falls back on index 0 when index 1 holds none.
    // The modulus has no such fallback: kind 13 reads index 1.
    const bool windBeamAxes = kind == 13 && s.BaseBending[1] > 0.000001f;
    const size_t shearAxis = kind == 13 && s.BaseShear[1] > 0.000001f ? 1 : 0;
    const size_t eAxis = kind == 13 ? 1 : 0;
    auto fb = [&s](size_t i) { return RepF2(3 * s.BaseBending[i]); };
    const std::string fsText = RepF2(3 * s.BaseShear[shearAxis]);
    const std::string eb = RepF0(s.CaseYoungsModulus[1][eAxis]);
    b.Put(kG28);
    if (windBeamAxes) {
        b.Put(RepLA("Fbx= " + fb(0) + " (N/mm~A2~B)", 29));
        b.Line(RepLA("Fby= " + fb(1) + " (N/mm~A2~B)", 29));
        b.Put(kG28);
        b.Put(RepLA("Fs = " + fsText + " (N/mm~A2~B)", 29));
        b.Line(RepLA("Eb = " + eb + " (N/mm~A2~B)", 29));
    } else {
        b.Put(RepLA("Fb = " + fb(0) + " (N/mm~A2~B)", 29));
        b.Put(RepLA("Fs = " + fsText + " (N/mm~A2~B)", 29));
        b.Line(RepLA("Eb = " + eb + " (N/mm~A2~B)", 29));
    }
    b.Line(kG28);
    if (windTerms) {
        b.Put(kG28);
        b.Put(RepLA("q  = " + RepF1(r.VelocityPressure) + " (N/m~A2~B)", 29));
        b.Line(RepLA("c  = " + RepF1(s.WindCoefficient), 25));
    }
    // For these kinds the increase factor appears twice, on a line of its own here and as a
    // further "×" term in the fb label of each case.
    const bool increased = kind == 1 || kind == 2 || kind == 6;
    if (increased) {
        b.Put(kG28);
        b.Line("Fb割増係数  = " + RepF2(s.BendingIncreaseFactor));
    }
    b.Line();

    b.Put(kG28);
    if (kind == 13) {
        b.Put(RepLA("ω = " + RepF0(s.VerticalLineLoad) + " (N/cm)", 25) + " ");
    } else {
        b.Put(RepLA(" ωg = " + RepF2(s.DeadLineLoad) + " (N/cm)", 25));
        b.Put(RepLA(" ωp = " + RepF2(s.LiveLineLoad) + " (N/cm)", 25) + " ");
    }
    if (windTerms) b.Put(RepLA("ωw = " + RepF2(s.WindLineLoad) + " (N/cm)", 25));
    b.Line();
    if (snowTerms) {
        b.Put(kG28);
        b.Put(RepLA("lωs = " + RepF2(s.SnowLineLoadLong) + " (N/cm)", 25));
        b.Line(RepLA("sωs = " + RepF2(s.SnowLineLoadShort) + " (N/cm)", 25));
    }
    b.Line();

    // The length symbol for the deflection formulas: "L" or "l" when level, "L1" or "l1" when the
    // sloped length applies.
    const std::string ls = std::string(eaves ? "l" : "L") + (s.Slope != 0 ? "1" : "");
    // A named empty list gives all branches below the same type, so the reference binds to an
    // existing list and nothing is copied. For an unknown kind the loop then runs no case.
    const std::vector<size_t> noCases;
    const std::vector<size_t>& cases = k == nullptr ? noCases
                                       : heavy      ? k->heavyCases
                                                    : k->normalCases;
    for (size_t c : cases) {
        // A case without shear carries no load and is left out, so it has no part in the verdict.
        // Kind 13 is exempt because its forces are printed from the WindBeam values.
        if (kind != 13 && s.Shears[c] == 0) continue;
        const std::string factors = FactorText(c);
        const std::string bendingFactors =
            factors + (increased ? RepF2(s.BendingIncreaseFactor) + "×" : "");
        const std::string e = s.YoungsModulusLabels[c];
        b.Put(r.LoadCaseTitles[c]);
        if (windBeamAxes) {
            const auto& letters = subTables().DirectionLettersLower;
            for (size_t i = 0; i < 2; ++i)
                b.Put(" fb" + letters[i] + "=" + bendingFactors + "Fb" + letters[i] +
                      "／3=" + RepF2(s.AllowableBending[c][i]) + "   ");
        } else {
            b.Put(" fb=" + bendingFactors + "Fb／3=" + RepF2(s.AllowableBending[c][0]) + "   ");
        }
        b.Line(" fs=" + factors + "Fs／3=" + RepF2(s.AllowableShear[c][kind == 13 ? 1 : 0]) +
               " (N/mm~A2~B)");

        if (kind >= 1 && kind <= 6) {
            b.Put(kG20);
            b.Line("設計荷重" + combination[c] + RepF2(s.LineLoads[c]) + " (N/cm)");
            b.Put(kG20);
            b.Put(RepLA("M  = " + RepF0(s.Moments[c]) + " (N･cm)", 25));
            b.Line(RepLA("Q  = " + RepF1(s.Shears[c]) + " (N)", 25));
        } else if (kind == 13) {
            b.Put(kG20);
            b.Put(RepLA("Mmax= " + RepF0(s.WindBeamVerticalMoment) + " (N･cm)", 25));
            b.Put(RepLA("Ms  = " + RepF0(s.WindBeamWindMoment) + " (N･cm)", 25));
            b.Line(RepLA("Q = " + RepF1(s.WindBeamWindShear) + " (N)", 25));
        } else if (kind == 10 || kind == 11) {
            const std::string m = kind == 10 ? "M1 = " : "M  = ";
            // One line of forces, used for the line load, the point load and their total. M2 is
            // passed in each time but printed for kind 10 alone, as the cantilever has one moment.
            auto row = [&](const std::string& head, float m1, float m2, float q) {
                b.Put(RepLA(head, 35));
                b.Put(RepLA(m + RepF0(m1) + " (N･cm)", 21));
                if (kind == 10) b.Put(RepLA("M2 = " + RepF0(m2) + " (N･cm)", 21));
                b.Line(RepLA("Q  = " + RepF1(q) + " (N)", 21));
            };
            row("           ω = " + RepF2(s.LineLoads[c]) + " (N/cm)", s.LineLoadMoments[c],
                s.LineLoadMomentsSection2[c], s.LineLoadShears[c]);
            if (std::fabs(s.PointLoads[c]) > 0.000001f)
                row("           Ｐ = " + RepF2(s.PointLoads[c]) + " (N)", s.PointLoadMoments[c],
                    s.PointLoadMomentsSection2[c], s.PointLoadShears[c]);
            row("            total  ", s.Section1Moments[c], s.Section2Moments[c], s.Shears[c]);
        } else if (kind == 12) {
            std::string heading = "                                   M1 (N･cm)     M2 (N･cm)";
            for (int q = 1; q <= 3; ++q) heading += "        Q" + std::to_string(q) + " (N)";
            b.Line(heading);
            auto row = [&](const std::string& head, float m1, float m2,
                           const std::array<CaseValues, 4>& shears) {
                b.Put(RepLA(head, 30));
                b.Put(RepRA(RepF0(m1), 14));
                b.Put(RepRA(RepF0(m2), 14));
                // The shears are stored in the reverse order of the headings: Q1 is index 2, Q2
                // index 1 and Q3 index 0.
                for (size_t sec : {size_t{2}, size_t{1}, size_t{0}})
                    b.Put(RepRA(RepF1(shears[sec][c]), 14));
                b.Line();
            };
            row("           ω = " + RepF2(s.LineLoads[c]) + " (N/cm)", s.LineLoadMoments[c],
                s.LineLoadMomentsSection2[c], s.OverhangLineShears);
            if (std::fabs(s.PointLoads[c]) > 0.000001f)
                row("           Ｐ = " + RepF2(s.PointLoads[c]) + " (N)", s.PointLoadMoments[c],
                    s.PointLoadMomentsSection2[c], s.OverhangPointShears);
            row("            total  ", s.Section1Moments[c], s.Section2Moments[c],
                s.OverhangShears);
        }

        std::string bendingLabel = "σ / fb = M / (fb×Z)";
        // The vertical load bends the wind beam about x and the wind about y, so the printed ratio
        // is the sum of two parts, each with its own modulus.
        if (kind == 13)
            bendingLabel =
                windBeamAxes ? "Mmax / (fbx×Zx) + Ms / (fby×Zy)" : "Mmax / (fb×Zx) + Ms / (fb×Zy)";
        b.Put(kG20);
        b.Put(RepLA(bendingLabel, w) + " = " + RepF2(s.StressRatios[c]));
        bendingFailed = b.Ratio(s.StressRatios[c]) != 0 || bendingFailed;
        b.Put(kG20);
        b.Put(RepLA("τ / fs = (1.5×Q) / (fs×A)", w) + " = " + RepF2(s.ShearRatios[c]));
        shearFailed = b.Ratio(s.ShearRatios[c]) != 0 || shearFailed;

        b.Put(kG20);
        // Each formula is padded by w plus 4 bytes for every pair of marks in it, which keeps the
        // equals signs in line. The point load term of kind 10 has three raised figures and a
        // root, hence w + 16; the overhang formula has three raised figures, hence w + 12.
        switch (kind) {
            case 1:
            case 3:
            case 5:
            case 6:
                b.Put(RepLA("δ = (5×ω×" + ls + "~A4~B) / (384×" + e + "×I)", w + 4) + " = ");
                break;
            case 2:
            case 4:
                b.Put(RepLA("δ = (ω×" + ls + "~A4~B) / (8×" + e + "×I)", w + 4) + " = ");
                break;
            case 10:
                if (!pointLoad) {
                    b.Put("δ = (5×ω×" + ls + "~A4~B)/(384×" + e + "×I)" + std::string(27, ' ') +
                          "= ");
                } else {
                    // The two terms do not fit on one line. The first ends with "+" and is
                    // finished by Line, so it is counted, and the value follows the second.
                    b.Line("δ = (5×ω×" + ls + "~A4~B)/(384×" + e + "×I)" + " +");
                    b.Put(kG20);
                    b.Put(RepLA("     {P×b×(" + ls + "~A2~B - b~A2~B)~A1.5~B}/(9~U  3~V ×" + e +
                                    "×I×L)",
                                w + 16) +
                          " = ");
                }
                break;
            case 11:
                if (!pointLoad)
                    b.Put(RepLA("δ = (ω×" + ls + "~A4~B)/(8×" + e + "×I)", w + 4) + " = ");
                else
                    b.Put(RepLA("δ = (ω×" + ls + "~A4~B)/(8×" + e + "×I)+(P×" + ls + "~A3~B)/(3×" +
                                    e + "×I)",
                                w + 8) +
                          " = ");
                break;
            case 12:
                if (!pointLoad) {
                    b.Put(RepLA("δ = [ω×a×b~A3~B×{3×(a/b)~A3~B+4×(a/b)~A2~B-1}]/(24×" + e + "×I)",
                                w + 12) +
                          " = ");
                } else {
                    b.Line("δ = [ω×a×b~A3~B×{3×(a/b)~A3~B+4×(a/b)~A2~B-1}]/(24×" + e + "×I) +");
                    b.Put(kG20);
                    b.Put(RepLA("     [P×b~A3~B×{(a/b)~A3~B+(a/b)~A2~B}]/(3×" + e + "×I)", w + 12) +
                          " = ");
                }
                break;
            case 13:
                b.Put(RepLA("δ = (5×ωw×" + ls + "~A4~B) / (384×" + e + "×Iy)", w + 4) + " = ");
                break;
            default:
                break;
        }
        // The deflection is checked twice: here in cm against its own limit, and on the next line
        // as a fraction of the span. Failing either sets the same flag.
        b.Put(RepF2(s.Deflections[c]) + " (cm)");
        deflectionFailed =
            b.Limit(s.Deflections[c], s.DeflectionLimits[c]) != 0 || deflectionFailed;
        // For the long-term cases 0 and 2 of a beam, the label shows the creep factor, as "δ×2.0"
        // for a factor of 2. It is text alone; the ratio beside it is printed as the state holds
        // it.
        const std::string ratioLabel =
            kind == 10 && (c == 0 || c == 2) ? "δ×" + RepF1(d.CreepFactor) : std::string(" ");
        b.Put(kG20);
        b.Put(RepLA(ratioLabel, w) + " = l / " + RepF0(std::fabs(s.SpanDeflectionRatios[c])));
        deflectionFailed =
            b.SpanRatio(std::fabs(s.SpanDeflectionRatios[c]), s.DeflectionRatioLimits[c]) != 0 ||
            deflectionFailed;
        b.Line();
    }

    OutputReportPage();
    if (!Printing()) {
        // A failure in bending or shear outranks the deflection, which by itself gives a warning
        // and not NG.
        const char* verdict = bendingFailed || shearFailed ? "  NG!!!!"
                              : deflectionFailed ? "  Warning!  たわみ量が大きすぎます"
                                                 : "  OK";
        AppendMessage("    " + s.Heading + verdict);
    }
    const int16_t n = b.lines;
    // Without a table row there is no telling which figure belongs to the block, so it ends here,
    // with one error number for the printer and another for the file.
    if (k == nullptr) {
        DesignInternalError(Printing() ? 622 : 623);
        return;
    }
    const std::string span = RepF0(s.Span), a = RepF0(s.LoadDistanceA);
    if (Printing()) {
        // Purlin also draws the beams: kinds 3 to 6 and 13 pass code 0, or 1 at the eaves, without
        // values and with the full line count. Kinds 10 to 12 pass their beam code, show values
        // and leave out two lines.
        if (kind == 1 || kind == 2)
            subPrinterFigures().Rafter(Printer(), Measures(), kind == 1 ? 0 : 1, s.Span,
                                       s.LoadDistanceA, s.Slope, static_cast<int16_t>(n - 2));
        else if (kind <= 6 || kind == 13)
            subPrinterFigures().Purlin(Printer(), Measures(), kind == 4 ? 1 : 0, s.Span,
                                       s.LoadDistanceA, 0, n);
        else
            subPrinterFigures().Purlin(Printer(), Measures(), beamCode, s.Span, s.LoadDistanceA, 1,
                                       static_cast<int16_t>(n - 2));
        return;
    }
    // Repeats the choice of the printer branch as text, with the same codes, flags and line
    // counts, so the two have to change together. An eaves purlin of span 90, distance 0 and 30
    // lines gives ";F-Moya 1 90 0 0 30 ". Kinds 1 and 2 are taken first, so the kind <= 6 below
    // means 3 to 6.
    if (kind == 1 || kind == 2)
        WriteReportFileLine(std::string(";F-Taruki") + (kind == 1 ? " 0 " : " 1 ") + span + " " +
                            a + " " + core::FormatUpToDecimalsTrim(s.Slope, 3) + " " +
                            core::FormatInteger(static_cast<int16_t>(n - 2)) + " ");
    else if (kind <= 6 || kind == 13)
        WriteReportFileLine(std::string(";F-Moya") + (kind == 4 ? " 1 " : " 0 ") + span + " " + a +
                            " 0 " + core::FormatInteger(n) + " ");
    else
        WriteReportFileLine(";F-Moya " + core::FormatInteger(beamCode) + " " + span + " " + a +
                            " 1 " + core::FormatInteger(static_cast<int16_t>(n - 2)) + " ");
}

}  // namespace sub

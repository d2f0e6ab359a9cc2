// The report block of a post (kind 9) or a stud (kind 7): its section and strengths, its loads,
// the check of each load case, the verdict in the messages and its figure.
#include <cmath>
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

// Whether any stress or shear check of the block failed.
struct PostVerdict {
    bool stressNg = false, shearNg = false;
};

// The figure code of a post: 48, plus 1 with wind, plus 2 with an added point load.
int16_t PostFigureCode(bool wind, bool added) {
    return static_cast<int16_t>(48 + (wind ? 1 : 0) + (added ? 2 : 0));
}

// The name, the kind and the figure a file run records beside them.
void WritePostHeading(Block& b, const MemberDesignState& s, bool post, int16_t code) {
    b.Line();
    b.Put(kG28);
    b.Line(s.Name);
    b.Line();
    b.Put(kG28);
    b.Line(post ? "柱" : "間柱");
    if (!Printing()) {
        if (post) {
            const std::string name = DrawPostFigureMetafile(b.run, code, s.Span, s.LoadDistanceA);
            if (!name.empty()) RecordFigureLine(b.run, name, 4);
        } else {
            RecordFigureLine(b.run, "HASHIRA1", 4);
        }
    }
    b.Line();
}

// Species and size, width and span, the section values of one axis (stud) or both (post).
void WritePostSection(Block& b, const MemberDesignState& s, bool post) {
    b.Put(kG28);
    b.Line(LA(SpeciesName(s.Species) + " " + F1(s.Width) + " × " + F1(s.Depth) + " (cm)", 50));
    b.Put(kG28);
    b.Put(LA("負担幅 w = " + F1(s.TributaryWidth) + " (cm)", 25));
    b.Line(LA("スパン Lk = " + F1(s.Span) + " (cm)", 25));
    const auto& ie = s.EffectiveSecondMoment;
    const auto& ze = s.EffectiveModulus;
    if (!post) {
        b.Put(kG28);
        b.Put(LA("A  = " + F1(s.EffectiveArea) + " (cm~A2~B)", 29));
        b.Put(LA("Zy = " + F1(ze[0]) + " (cm~A3~B)", 29));
        b.Line(LA("Iy = " + F1(ie[0]) + " (cm~A4~B)", 29));
        b.Put(kG28);
        b.Put(LA("iy = " + F2(s.RadiusOfGyration[0]) + " (cm)", 25));
        b.Put(LA("λy= " + F2(s.Slenderness[0]), 25));
        b.Line(LA("ωy= " + F2(s.BucklingFactor[0]), 25));
    } else {
        b.Put(kG28);
        b.Put(LA("A  = " + F1(s.EffectiveArea) + " (cm~A2~B)", 29));
        b.Put(LA("Zx = " + F1(ze[1]) + " (cm~A3~B)", 29));
        b.Line(LA("Zy = " + F1(ze[0]) + " (cm~A3~B)", 29));
        b.Put(kG28);
        b.Put(LA("Ix = " + F1(ie[1]) + " (cm~A4~B)", 29));
        b.Put(LA("Iy = " + F1(ie[0]) + " (cm~A4~B)", 29));
        b.Line(LA("ix = " + F2(s.RadiusOfGyration[1]) + " (cm)", 25));
        b.Put(kG28);
        b.Put(LA("iy = " + F2(s.RadiusOfGyration[0]) + " (cm)", 25));
        b.Put(LA("λx= " + F2(s.Slenderness[1]), 25));
        b.Line(LA("λy= " + F2(s.Slenderness[0]), 25));
        b.Put(kG28);
        b.Put(LA("ωx= " + F2(s.BucklingFactor[1]), 25));
        b.Line(LA("ωy= " + F2(s.BucklingFactor[0]), 25));
    }
}

// The base strengths, Young's modulus, the wind's pressure and coefficient, then the loads.
void WritePostStrengthsAndLoads(Block& b, const MemberDesignState& s, bool post) {
    b.Put(kG28);
    b.Put(LA("Fc = " + F2(3 * s.BaseCompression) + " (N/mm~A2~B)", 29));
    b.Put(LA("Fb = " + F2(3 * s.BaseBending[0]) + " (N/mm~A2~B)", 29));
    b.Line(LA("Fs = " + F2(3 * s.BaseShear[0]) + " (N/mm~A2~B)", 29));
    b.Put(kG28);
    b.Line(LA("Eb = " + F0(s.CaseYoungsModulus[1][0]) + " (N/mm~A2~B)", 29));
    b.Put(kG28);
    b.Put(LA("q  = " + F1(b.run.state.VelocityPressure) + " (N/m~A2~B)", 29));
    b.Line(LA("c  = " + F1(s.WindCoefficient), 25));
    b.Line();
    if (post) {
        b.Put(kG28);
        b.Put(LA("Ｎl= " + F2(s.AxialLoads[0]) + " (N)", 25));
        b.Put(LA("Ｎs= " + F2(s.AxialLoads[1]) + " (N)", 25));
        b.Line(LA("Ｐ = " + F2(s.AddedLoad) + " (N)", 25));
        b.Put(kG28);
        b.Line(LA("ωw = " + F2(s.WindLineLoad) + " (N/cm)", 25));
    } else {
        b.Put(kG28);
        b.Put(LA("Ｎ = " + F2(s.AxialLoads[0]) + " (N)", 25));
        b.Line(LA("ωw = " + F2(s.WindLineLoad) + " (N/cm)", 25));
    }
    b.Line();
}

// A check line: the label in `width` bytes, " = " and the ratio, then its verdict; `failed`
// keeps whether any check of its kind failed.
void PostRatioLine(Block& b, const std::string& label, int32_t width, float ratio, bool& failed) {
    b.Put(kG28);
    b.Put(LA(label, width));
    b.Put(" = " + F2(ratio));
    failed = b.Ratio(ratio) != 0 || failed;
}

// A stud's load case: its forces, the combined stress and the shear checks, the deflection.
void WriteStudCaseChecks(Block& b, const MemberDesignState& s, size_t g, bool shortTerm,
                         PostVerdict& v) {
    const int32_t w = shortTerm ? 33 : 15;
    b.Put(kG28);
    b.Put(LA("M  = " + F0(s.Moments[g]) + " (N･cm)", 25));
    b.Line(LA("Q  = " + F1(s.Shears[g]) + " (N)", 25));
    PostRatioLine(b, "N / (A×sfky) + M / (Zy×sfb)", w, s.StressRatios[g], v.stressNg);
    PostRatioLine(b, "τ / fs = (1.5×Q) / (fs×A)", w, s.ShearRatios[g], v.shearNg);
    b.Put(kG28);
    b.Put(LA("δ = (5×ω×L~A4~B) / (384×" + s.YoungsModulusLabels[g] + "×I)", w + 4));
    b.Put(" = ");
    b.Put(F2(s.Deflections[g]) + " (cm)");
    b.Line(" = l / " + F0(std::fabs(s.SpanDeflectionRatios[g])));
}

// A post's long-term case: the axial checks about both axes.
void WritePostAxialChecks(Block& b, const MemberDesignState& s, size_t g, const std::string& fk,
                          PostVerdict& v) {
    PostRatioLine(b, "Nl / (A×" + fk + "x)", 15, s.AxialRatiosX[g], v.stressNg);
    PostRatioLine(b, "Nl / (A×" + fk + "y)", 15, s.AxialRatiosY[g], v.stressNg);
}

// A post's short-term case: the forces, combined stresses, shears and deflections of the wind
// and of the added load, each only when the post carries it, each kind of line for both first.
void WritePostShortTermChecks(Block& b, const MemberDesignState& s, bool wind, bool added,
                              PostVerdict& v) {
    if (wind) {
        b.Put(kG28);
        b.Put(LA("Mw = " + F0(std::fabs(s.LineLoadMoments[1])) + " (N･cm)", 25));
        b.Line(LA("Qw = " + F1(s.LineLoadShears[1]) + " (N)", 25));
    }
    if (added) {
        b.Put(kG28);
        b.Put(LA("Mp = " + F0(s.PointLoadMoments[1]) + " (N･cm)", 25));
        b.Line(LA("Qp = " + F1(s.PointLoadShears[1]) + " (N)", 25));
    }
    if (wind)
        PostRatioLine(b, "Ns / (A×sfky) + Mw / (Zy×fb)", 33, s.WindCombinedRatios[1], v.stressNg);
    if (added)
        PostRatioLine(b, "Ns / (A×sfky) + Mp / (Zy×fb)", 33, s.PointCombinedRatios[1], v.stressNg);
    if (wind) PostRatioLine(b, "τ / fs = (1.5×Qw) / (fs×A)", 33, s.WindShearRatios[1], v.shearNg);
    if (added) PostRatioLine(b, "τ / fs = (1.5×Qp) / (fs×A)", 33, s.PointShearRatios[1], v.shearNg);
    if (wind) {
        b.Put(kG28);
        b.Put(LA("δ = (5×ωw×L~A4~B) / (384×" + s.YoungsModulusLabels[1] + "×I)", 37));
        b.Put(" = ");
        b.Put(F2(s.WindDeflections[1]) + " (cm)");
        b.Line(" = l / " + F0(std::fabs(s.WindDeflectionRatios[1])));
    }
    if (added) {
        b.Put(kG28);
        b.Put("δ = {P×b×(L~A2~B - b~A2~B)~A1.5~B}/(9~U  3~V ×" + s.YoungsModulusLabels[1] +
              "×I×Lk) = ");
        b.Put(F2(s.PointDeflections[1]) + " (cm)");
        b.Line(" = l / " + F0(std::fabs(s.PointDeflectionRatios[1])));
    }
}

// One load case: the allowable and buckling stresses, then the checks of the member's kind.
void WritePostCase(Block& b, const MemberDesignState& s, size_t g, bool post, bool wind, bool added,
                   PostVerdict& v) {
    const bool shortTerm = g == 1 || g == 3;
    const std::string fk = shortTerm ? "sfk" : "lfk";
    const std::string factors = FactorText(b.run, g);
    b.Put(b.run.state.LoadCaseTitles[g]);
    b.Put(" fc=" + factors + "Fc／3=" + F2(s.AllowableCompression[g]) + "   ");
    b.Put(" fb=" + factors + "Fb／3=" + F2(s.AllowableBending[g][0]) + "   ");
    b.Line(" fs=" + factors + "Fs／3=" + F2(s.AllowableShear[g][0]) + " (N/mm~A2~B)");
    if (post) {
        b.Put(kG28);
        b.Line(fk + "x = fc / ωx = " + F2(s.BucklingStress[1][g]) + " (N/mm~A2~B)");
    }
    b.Put(kG28);
    b.Line(fk + "y = fc / ωy = " + F2(s.BucklingStress[0][g]) + " (N/mm~A2~B)");
    if (!post)
        WriteStudCaseChecks(b, s, g, shortTerm, v);
    else if (g != 1)
        WritePostAxialChecks(b, s, g, fk, v);
    else
        WritePostShortTermChecks(b, s, wind, added, v);
    b.Line();
}

// The figure beside the block: drawn on the printer, or its ";F-Hashira" marker in the file,
// placed by the block's line count `n`.
void WritePostFigure(DesignRun& run, const MemberDesignState& s, bool post, int16_t code,
                     int16_t n) {
    if (Printing()) {
        if (post)
            run.services.printerFigures.Post(ReportPrinter(run), PrinterMeasures(run), code, s.Span,
                                             s.LoadDistanceA, 1, static_cast<int16_t>(n - 4));
        else
            run.services.printerFigures.Post(ReportPrinter(run), PrinterMeasures(run), 1, s.Span,
                                             s.LoadDistanceA, 0, static_cast<int16_t>(n - 2));
        return;
    }
    if (post)
        WriteReportFileLine(run, ";F-Hashira " + core::FormatInteger(code) + " " + F0(s.Span) +
                                     " " + F0(s.LoadDistanceA) + " 1 " +
                                     core::FormatInteger(static_cast<int16_t>(n - 4)) + " ");
    else
        WriteReportFileLine(run, ";F-Hashira 1 " + F0(s.Span) + " " + F0(s.LoadDistanceA) + " 0 " +
                                     F0(static_cast<float>(n - 2)) + " ");
}

}  // namespace

}  // namespace sub::memberreport

namespace sub {

void WritePostReport(DesignRun& run, const MemberDesignState& s) {
    namespace mr = memberreport;
    const bool post = memberKind(s.Kind).step == DesignStep::Post;
    if (mr::Printing()) {
        if (!PrintItemChosen(0)) return;
        if (!PrintMemberItemChosen(post ? 6 : 5)) return;
    }
    // Wind on the post: a suction acts as much as a pressure.
    const bool wind = std::fabs(s.WindCoefficient) > 0.000001f;
    const bool added = std::fabs(s.AddedLoad) > 0.000001f;
    const int16_t code = mr::PostFigureCode(wind, added);
    mr::PostVerdict v;
    OutputReportPage(run);
    mr::Block b{run};
    mr::WritePostHeading(b, s, post, code);
    mr::WritePostSection(b, s, post);
    mr::WritePostStrengthsAndLoads(b, s, post);

    std::vector<size_t> cases;
    if (post) cases.push_back(subData().HeavySnowArea == -1 ? 2 : 0);
    cases.push_back(1);
    for (size_t g : cases) mr::WritePostCase(b, s, g, post, wind, added, v);
    b.Line();
    OutputReportPage(run);
    if (!mr::Printing())
        AppendMessage("    " + s.Heading + (v.stressNg || v.shearNg ? "  NG!!!!" : "  OK"));
    mr::WritePostFigure(run, s, post, code, b.lines);
}

}  // namespace sub

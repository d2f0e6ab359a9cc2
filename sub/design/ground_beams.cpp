// Ground beams (kinds 22 long-term, 23 short-term): moments and shears of the ground reaction
// and the pull-out force, the tension bars they need and the shear ratios, and their report.
#include <algorithm>
#include <optional>
#include <cmath>
#include <string>

#include "core/numbers.h"
#include "print/foundation_figure.h"
#include "sub/design/design_run.h"
#include "sub/design/ground_design.h"
#include "sub/design/ground_text.h"
#include "sub/design/input_checks.h"
#include "sub/design/member_state.h"
#include "sub/design/report_driver.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/program/rebar_notation.h"
#include "sub/program/sub_data.h"

namespace sub {

using namespace groundtext;

namespace {

// Bar codes are kept as floats in the member record. Rounding rather than cutting keeps a value
// such as 312.9999 at 313, where a cut would change the diameter.
int16_t BarCodeOf(float value) {
    return core::ToShort(static_cast<int32_t>(std::nearbyint(value)));
}

// A bar check: true when the bars fall short.
bool BarCheck(DesignRun& run, float at, float area, int16_t bars) {
    // Ends a line the caller has begun with the needed area, so it must be called right after that
    // text. An area exactly equal to the need passes.
    if (at > area) {
        ReportLine(run, "  ＞ " + F2(area) + "  ~RNG !!!!!~S");
        return true;
    }
    ReportLine(run, "  ≦ " + F2(area) + " [" + FormatRebarCount(bars) + "] OK");
    return false;
}

}  // namespace

// Total area in cm² of `count` bars. The table starts at diameter 10, so diameter 13 is read from
// index 3, and the entry is divided by 100.
float RebarArea(int16_t count, int16_t diameter) {
    if (diameter <= 0) return 0;
    const auto& table = subTables().RebarSizeTable;
    // A diameter outside 10 to 19 would index past the table. It counts as no steel, so the bar
    // check fails as soon as any area is needed.
    if (diameter < 10 || diameter > 19) return 0;
    return static_cast<float>(count) * table[static_cast<size_t>(diameter - 10)] / 100;
}

// Takes one beam through check and design, as StripFootingMember does for footings: empty when
// refused, and without calculated values in mode 0.
std::optional<GroundBeamState> GroundBeamMember(DesignRun& run, int16_t mode, const MemberRecord& m,
                                                int16_t number) {
    const SubData& d = subData();
    GroundBeamState s;
    const size_t rebar = static_cast<size_t>(std::clamp<int16_t>(d.RebarGrade, 0, 2));
    const size_t concrete = static_cast<size_t>(std::clamp<int16_t>(d.ConcreteGrade, 0, 4));
    s.Lft = d.RebarTensionLong[rebar];
    s.Sft = d.RebarTensionShort[rebar];
    s.Lfs = d.ConcreteShearLong[concrete];
    s.Sfs = d.ConcreteShearShort[concrete];
    s.Kind = m.Kind;
    s.Type = m.GroundBeamType;
    s.Name = m.Name;
    s.Heading = MemberHeading(s.Kind, number, s.Name, 15);
    // The check gets a copy, and the dimensions are read from it afterwards.
    MemberRecord work = m;
    if (CheckGroundBeam(run, mode, work, s.Heading) != -1) return std::nullopt;
    s.TributaryWidth = work.Values[0];
    s.Depth = work.Values[1];
    s.Width = work.Values[2];
    s.L1 = work.Values[3];
    // Kind 22 has no second span and no pull-out force. Both are set to 0 whatever the record
    // holds, so leftover entries cannot reach the formulas.
    s.L2 = s.Kind == 23 ? work.Values[4] : 0;
    s.VT = s.Kind == 23 ? work.Values[5] : 0;
    s.Dt = work.Values[6];
    s.TopBars = BarCodeOf(work.Values[7]);
    s.BottomBars = BarCodeOf(work.Values[8]);
    s.Stirrups = BarCodeOf(work.Values[9]);
    DesignGroundBeam(run, s, mode);
    return s;
}

// Handles the long-term beams first and then the short-term ones, each kind numbered from 1.
// Before a beam is checked, entries that its type does not use are reset in the data itself.
void GroundBeamStep(DesignRun& run, int16_t mode) {
    // Warnings on the foundation stop the beams in both modes, since their load is taken from the
    // foundation's figures.
    if (run.state.FoundationWarningCount != 0) return;
    SubData& d = subData();
    // Each member from a fresh working record: its check, then the design and, in report mode,
    // the block.
    auto member = [&run, mode](const MemberRecord& m, int16_t number) {
        const std::optional<GroundBeamState> s = GroundBeamMember(run, mode, m, number);
        if (s && mode == 1) WriteGroundBeamReport(run, *s);
    };
    int16_t n = 0;
    const int32_t count = d.MemberCount[0];
    for (int32_t i = 0; i < count; ++i) {
        MemberRecord& m = d.Members[i];
        if (m.Kind != 22) continue;
        // Kind 22 must be type 0, because the design and the report branch on the type: another
        // value would leave out the load lines and the long-term shear check.
        m.GroundBeamType = 0;
        ++n;
        member(m, n);
    }
    n = 0;
    for (int32_t i = 0; i < count; ++i) {
        MemberRecord& m = d.Members[i];
        if (m.Kind != 23) continue;
        // Types other than 0 carry only the pull-out force. A zero load width makes ω, ML and QL
        // zero; type 2 also has no second span. This is written to the stored record, before the
        // working copy is taken.
        if (m.GroundBeamType != 0) m.Values[0] = 0;
        if (m.GroundBeamType == 2) m.Values[4] = 0;
        // Counted before the check, so a refused beam keeps its number.
        ++n;
        member(m, n);
    }
}

// Works out the steel areas, forces, needed bars and shear ratios of one beam. Kind 22 has
// long-term values only; kind 23 adds the short-term ones, whose formulas depend on the type.
void DesignGroundBeam(DesignRun& run, GroundBeamState& s, int16_t mode) {
    // Set in the check pass too; WriteGroundBeamSection relies on it to know that there is
    // something to write.
    run.state.GroundBeamsDesigned = -1;
    if (mode == 0) return;
    CheckDesignFloatState();
    const SubData& d = subData();
    // Equal spans count L1 as the longer; the report uses the same rule to name the spans in its
    // formulas.
    const float lmax = s.L1 >= s.L2 ? s.L1 : s.L2;
    const float lmin = s.L1 >= s.L2 ? s.L2 : s.L1;
    // A bar code is the count times 100 plus the diameter: 313 means 3 bars of diameter 13.
    s.TopCount = static_cast<int16_t>(s.TopBars / 100);
    s.TopDiameter = static_cast<int16_t>(s.TopBars % 100);
    s.TopArea = RebarArea(s.TopCount, s.TopDiameter);
    s.BottomCount = static_cast<int16_t>(s.BottomBars / 100);
    s.BottomDiameter = static_cast<int16_t>(s.BottomBars % 100);
    s.BottomArea = RebarArea(s.BottomCount, s.BottomDiameter);
    // Stirrups are coded the other way round, diameter times 1000 plus pitch: 10200 is diameter 10
    // at a pitch of 200.
    s.StirrupPitch = static_cast<int16_t>(s.Stirrups % 1000);
    s.StirrupDiameter = static_cast<int16_t>(s.Stirrups / 1000);
    s.EffectiveDepth = s.Depth - s.Dt;
    s.LeverArm = s.EffectiveDepth * 7 / 8;
    // A strip foundation loads the beam with the full soil capacity, without taking off the
    // embedment; a mat uses the ω2 of MatLoadsOf. Times the width carried, this is a load per
    // metre.
    s.Omega = (d.FoundationKind == 1 ? d.SoilBearingCapacity : MatLoadsOf(d).GroundBeam) *
              s.TributaryWidth;
    // With ω = 20 and L1 = 3 the moment is 9 × 20 / 8 = 22.5 kN·m and the shear 20 × 3 / 2 = 30
    // kN.
    s.ML = s.L1 * s.L1 * s.Omega / 8;
    s.QL = s.Omega * s.L1 / 2;
    // Type 0 adds the pull-out force to the long-term shear and type 2 takes the force alone.
    // Otherwise the force acts between two spans and the larger support share counts: VT = 30 with
    // spans 2 and 1 gives 30 × 2 / 3 = 20 kN.
    if (s.Type == 0)
        s.Q = s.QL + s.VT;
    else if (s.Type == 2)
        s.Q = s.VT;
    else
        s.Q = s.VT * lmax / (lmax + lmin);
    s.ShearArea = s.Width * s.LeverArm;
    // The 10 turns kN over N/mm² × cm² into a plain ratio.
    s.ShearRatioLong = core::SafeDivide(s.QL * 10, s.Lfs * s.ShearArea);
    s.ShearRatioShort = core::SafeDivide(s.Q * 10, s.Sfs * s.ShearArea);
    if (s.Kind == 23) {
        s.ML2 = s.L2 * s.L2 * s.Omega / 12;
        // The larger span moment governs. With ω = 20, L1 = 3 and L2 = 4, ML is 22.5 and ML2 is 16
        // × 20 / 12 = 26.7, so M becomes 26.7.
        s.M = s.ML > s.ML2 ? s.ML : s.ML2;
    } else {
        s.ML2 = 0;
        s.M = s.ML;
    }
    s.AtLong = core::SafeDivide(s.M * 1000, s.Lft * s.LeverArm);
    if (s.Kind == 22) {
        s.Mt = 0;
        s.Ms = 0;
        s.AtShort = 0;
        return;
    }
    s.Mt = s.VT * s.L1;
    // Type 0 adds the pull-out moment to the long-term one. Between two spans it is Q times the
    // shorter span: in the example above 20 × 1 = 20 kN·m, the same as VT × L1 × L2 / (L1 + L2).
    if (s.Type == 0)
        s.Ms = s.Mt + s.M;
    else if (s.Type == 2)
        s.Ms = s.Q * s.L1;
    else
        s.Ms = s.Q * lmin;
    s.AtShort = core::SafeDivide(s.Ms * 1000, s.Sft * s.LeverArm);
}

// Writes one beam's inputs, formulas and checks. The formula text is chosen by kind and type, and
// those branches must follow the ones in DesignGroundBeam.
void WriteGroundBeamReport(DesignRun& run, const GroundBeamState& s) {
    const SubData& d = subData();
    const SubTables& t = subTables();
    const std::string& G = G28();
    const bool strip = d.FoundationKind == 1;
    // Figure 0 belongs to kind 22; kind 23 uses its type plus 1, so type 0 shows figure 1.
    const int16_t figure = s.Kind == 22 ? 0 : static_cast<int16_t>(s.Type + 1);
    bool ng = false;

    AppendReportText(run, G);
    ReportLine(run, s.Name);
    ReportLine(run);
    AppendReportText(run, G);
    AppendReportText(
        run,
        LA(t.RebarGradeNames[static_cast<size_t>(std::clamp<int16_t>(d.RebarGrade, 0, 2))], 25));
    AppendReportText(run, LA("Lft = " + F2(s.Lft) + " (N/mm~A2~B)", 29));
    ReportLine(run, LA("Sft = " + F2(s.Sft) + " (N/mm~A2~B)", 29));
    if (!GroundPrinting()) RecordFigureLine(run, "CHICYU" + core::FormatInteger(figure), 2);
    AppendReportText(run, G);
    AppendReportText(
        run,
        LA(t.ConcreteGradeNames[static_cast<size_t>(std::clamp<int16_t>(d.ConcreteGrade, 0, 4))],
           25));
    AppendReportText(run, LA("Lfs = " + F2(s.Lfs) + " (N/mm~A2~B)", 29));
    ReportLine(run, LA("Sfs = " + F2(s.Sfs) + " (N/mm~A2~B)", 29));
    AppendReportText(run, G);
    AppendReportText(run, LA("上部主筋：" + FormatRebarCount(s.TopBars), 25));
    AppendReportText(run, LA("下部主筋：" + FormatRebarCount(s.BottomBars), 25));
    ReportLine(run, s.Stirrups >= 1 ? LA("ＳＴ：" + FormatRebarPitch(s.Stirrups), 25)
                                    : LA("ＳＴ：使わない", 25));
    ReportLine(run);
    AppendReportText(run, G);
    if (s.Type == 0) AppendReportText(run, LA("負担幅：" + F2(s.TributaryWidth) + " (m)", 25));
    AppendReportText(run, LA("L1  = " + F2(s.L1) + " (m)", 25));
    if (s.Kind == 23) AppendReportText(run, LA("L2  = " + F2(s.L2) + " (m)", 25));
    ReportLine(run);
    if (s.Type == 0) {
        // The unit takes five bytes of markup for one character: the field widens to hold it.
        if (strip)
            ReportLine(run,
                       G + LA("地盤支持力：" + F2(d.SoilBearingCapacity) + " (kN/m~A2~B)", 29));
        ReportLine(run, G + "ω = " + (strip ? "地盤支持力" : "ω2") + " × 負担幅 = " + F3(s.Omega) +
                            " (kN/m)");
    } else {
        // Blank lines stand in for the two load lines that a strip foundation prints for type 0.
        ReportLine(run);
        ReportLine(run);
    }
    AppendReportText(run, G);
    AppendReportText(run, LA("b   = " + F1(s.Width) + " (cm)", 25));
    AppendReportText(run, LA("D  = " + F1(s.Depth) + " (cm)", 25));
    ReportLine(run, LA("dt  = " + F1(s.Dt) + " (cm)", 25));
    if (s.Kind == 23) ReportLine(run, G + LA("VT = " + F2(s.VT) + " (kN)", 25));
    ReportLine(run);
    ReportLine(run, G + "d' = D - dt   = " + F2(s.EffectiveDepth) + " (cm)");
    ReportLine(run, G + "j  = 7/8×d'  = " + F2(s.LeverArm) + " (cm)");
    ReportLine(run, G + "A  = b×j     = " + F2(s.ShearArea) + " (cm~A2~B)");
    ReportLine(run);

    if (s.Kind == 22) {
        ReportLine(run, G + "ML = (ω×L1~A2~B) /  8 = " + F2(s.ML) + " (kN･m)");
        ReportLine(run, G + "QL = (ω×L1)  /  2 = " + F2(s.QL) + " (kN)");
    } else if (s.Type == 0) {
        ReportLine(run, G + "ML1 = (ω×L1~A2~B) /  8 = " + F2(s.ML) + " (kN･m)");
        ReportLine(run, G + "ML2 = (ω×L2~A2~B) / 12 = " + F2(s.ML2) + " (kN･m)");
        ReportLine(run, G + "QL  = (ω×L1)  /  2 = " + F2(s.QL) + " (kN)");
        ReportLine(run, G + "QS  = QL + VT        = " + F2(s.Q) + " (kN)");
        ReportLine(run);
        ReportLine(run, G + "Mt  = VT×L1         = " + F2(s.Mt) + " (kN･m)");
        ReportLine(run, G + "Ms  = ML + Mt        = " + F2(s.Ms) + " (kN･m)");
    } else if (s.Type == 2) {
        ReportLine(run, G + "Q   = VT      = " + F2(s.Q) + " (kN)");
        ReportLine(run, G + "M   = Q×L1   = " + F2(s.Ms) + " (kN･m)");
    } else {
        // The longer span goes into the shear formula and the shorter into the moment. With L1 = 2
        // and L2 = 1 the lines read VT×L1 and Q×L2.
        const bool l1Longer = s.L1 >= s.L2;
        const std::string a = l1Longer ? "1" : "2", c = l1Longer ? "2" : "1";
        ReportLine(run, G + "Q   = VT×L" + a + " / (L1 + L2) = " + F2(s.Q) + " (kN)");
        ReportLine(run, G + "M   = Q×L" + c + "              = " + F2(s.Ms) + " (kN･m)");
    }
    ReportLine(run);

    // Long-term steel is compared with the top bars and short-term steel with the bottom bars.
    // Each check is called left of ||, so its line is written even after an earlier failure.
    if (s.Kind == 22) {
        AppendReportText(run, G + "at  = ML / (Lft×j)     = " + F2(s.AtLong) + " (cm~A2~B)");
        ng = BarCheck(run, s.AtLong, s.TopArea, s.TopBars) || ng;
    } else if (s.Type == 0) {
        AppendReportText(run, G + "atL = ML / (Lft×j)     = " + F2(s.AtLong) + " (cm~A2~B)");
        ng = BarCheck(run, s.AtLong, s.TopArea, s.TopBars) || ng;
        AppendReportText(run, G + "atS = Ms / (Sft×j)     = " + F2(s.AtShort) + " (cm~A2~B)");
        ng = BarCheck(run, s.AtShort, s.BottomArea, s.BottomBars) || ng;
    } else {
        AppendReportText(run, G + "at  = M  / (Sft×j)     = " + F2(s.AtShort) + " (cm~A2~B)");
        ng = BarCheck(run, s.AtShort, s.BottomArea, s.BottomBars) || ng;
    }
    // Types without a ground load have no long-term shear to check.
    if (s.Type == 0) {
        AppendReportText(run, G + "τ / Lfs = Q / (A×Lfs) = " + F2(s.ShearRatioLong));
        ng = SubCheckRatioLine(run, s.ShearRatioLong) != 0 || ng;
    }
    if (s.Kind == 23) {
        AppendReportText(run, G + "τ / Sfs = Q / (A×Sfs) = " + F2(s.ShearRatioShort));
        ng = SubCheckRatioLine(run, s.ShearRatioShort) != 0 || ng;
    }
    if (!GroundPrinting()) AppendMessage("    " + s.Heading + (ng ? "  NG!!!!" : "  OK"));
    ReportLine(run);
    OutputReportPage(run);
    // The same 21 and 16 are written out in the marker text below, so a change in the block's
    // length needs both.
    const int16_t lines = s.Kind == 23 ? 21 : 16;
    if (GroundPrinting())
        run.services.groundFigures.GroundBeam(ReportPrinter(run), PrinterMeasures(run), figure,
                                              lines);
    else
        WriteReportFileLine(
            run, ";F-ChiCyuu " + core::FormatInteger(figure) + (s.Kind == 23 ? " 21 " : " 16 "));
}

// Writes the beam section between its start and end markers. The design is run again here in mode
// 1, with each block written as its beam is done; the earlier check pass only has to have set the
// flag.
void WriteGroundBeamSection(DesignRun& run) {
    if (run.state.GroundBeamsDesigned == 0) return;
    if (GroundPrinting() && !PrintItemChosen(2)) return;
    CheckSubReportPageBreak(run);
    OutputReportPage(run);
    WriteReportFileLine(run, ";Tstart-地中梁");
    ReportHeadingLine(run, "3.6.3. 地中梁の設計");
    WriteGroundLeftOutNotice(run);
    ReportLine(run);
    if (!GroundPrinting()) AppendMessage("地中梁の計算を行います。");
    GroundBeamStep(run, 1);
    OutputReportPage(run);
    WriteReportFileLine(run, ";Tend-地中梁");
}

}  // namespace sub

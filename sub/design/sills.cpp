// Sills (kinds 24 corner, 25 general part): the least depth a sill needs between its anchor
// bolts under a pull-out force, for shear and for bending, and its report.
#include <algorithm>
#include <cmath>
#include <optional>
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
#include "sub/program/sub_data.h"

namespace sub {

using namespace groundtext;

namespace {

// The species row of the working table (species outside 1..12 read as 1).
int16_t SillSpecies(int16_t species) {
    return species >= 1 && species <= kSpeciesCount ? species : static_cast<int16_t>(1);
}

}  // namespace

// Raising to the next whole millimetre, not to the nearest one, keeps the reported depth from
// falling below the computed need: 8.53 cm becomes 85.3, rises to 86 and comes back as 8.6 cm.
float DepthUpToMillimetres(float cm) {
    return static_cast<float>(core::CeilToShort(10 * cm)) / 10;
}

std::optional<SillState> SillMember(DesignRun& run, int16_t mode, const MemberRecord& m,
                                    int16_t number) {
    SillState s;
    s.Kind = m.Kind;
    s.Name = m.Name;
    s.Heading = MemberHeading(s.Kind, number, s.Name, 13);
    // The check gets a copy and the values are read from that copy afterwards, so a change made by
    // the check counts here while the stored record stays as it was.
    MemberRecord work = m;
    if (CheckSill(run, mode, work, s.Heading) != -1) return std::nullopt;
    s.VT = work.Values[0];
    s.Width = work.Values[1];
    s.L1 = work.Values[3];
    s.L2 = s.Kind == 25 ? work.Values[4] : 0;
    s.Species = work.Species;
    DesignSill(run, s, mode);
    return s;
}

void SillStep(DesignRun& run, int16_t mode) {
    const SubData& d = subData();
    const int32_t count = d.MemberCount[0];
    // One pass per kind puts the corner sills first whatever the table order, and the numbering
    // restarts with each kind: records of kinds 25, 24, 25 come out as corner 1, general 1,
    // general 2.
    for (int16_t kind : {int16_t{24}, int16_t{25}}) {
        int16_t n = 0;
        for (int32_t i = 0; i < count; ++i) {
            const MemberRecord& m = d.Members[i];
            if (m.Kind != kind) continue;
            // Counted before the check, so a sill that fails it still uses up its number.
            ++n;
            const std::optional<SillState> s = SillMember(run, mode, m, n);
            if (s && mode == 1) WriteSillReport(run, *s);
        }
    }
}

void DesignSill(DesignRun& run, SillState& s, int16_t mode) {
    // Set ahead of the mode test, so a mode 0 pass, which computes no depths, also marks that
    // sills exist. WriteSillSection writes nothing while this is 0.
    run.state.SillsDesigned = -1;
    if (mode == 0) return;
    CheckDesignFloatState();
    const auto& row = subData().SpeciesValues[static_cast<size_t>(SillSpecies(s.Species))];
    // The bases are a third of the table strengths; the load case factor is applied separately,
    // and the report multiplies the bases by 3 to print the table values again.
    s.BaseShear = row[3] / 3;
    s.BaseBending = row[2] / 3;
    const float k = run.state.LoadCaseFactors[1][1];
    s.Sfs = s.BaseShear * k;
    s.Sfb = s.BaseBending * k;
    if (s.Kind == 24) {
        s.Q = s.VT;
        s.M = s.L1 * s.VT;
    } else {
        // The sill is taken as a beam on two bolts with VT between them. With VT = 20 kN, L1 = 60
        // and L2 = 30 cm, Q = 20 × 60 / 90 = 13.33 kN and M = 13.33 × 30 = 400 kN･cm.
        const float longer = s.L1 >= s.L2 ? s.L1 : s.L2;
        const float shorter = s.L1 >= s.L2 ? s.L2 : s.L1;
        s.Q = s.VT * core::SafeDivide(longer, s.L1 + s.L2);
        // The larger reaction acts over the shorter distance to the next bolt.
        s.M = s.Q * shorter;
    }
    // kN over cm × N/mm2 comes out in units of 10 cm, hence the factor 10. Q = 14 kN, b = 10 cm
    // and Sfs = 1.4 give 21 / 14 × 10 = 15 cm.
    s.MinDepthShear = core::SafeDivide(1.5f * s.Q, s.Width * s.Sfs) * 10;
    // Here the factor 10 turns the quotient into cm2, so it belongs under the root: M = 400, b =
    // 10 and Sfb = 15 give 2400 / 150 × 10 = 160, and a depth of 12.65 cm. The absolute value
    // keeps a negative moment from making the root NaN.
    s.MinDepthBending = std::sqrt(std::fabs(core::SafeDivide(6 * s.M, s.Width * s.Sfb) * 10));
    s.MinDepth = s.MinDepthShear > s.MinDepthBending ? DepthUpToMillimetres(s.MinDepthShear)
                                                     : DepthUpToMillimetres(s.MinDepthBending);
}

void WriteSillReport(DesignRun& run, const SillState& s) {
    const SubData& d = subData();
    const std::string& G = G28();
    const int16_t figure = s.Kind == 24 ? 0 : 1;
    // Read again from the run state, not from the sill, so the factor must not change between
    // DesignSill and this report, or the printed equation would not match its result.
    const float k = run.state.LoadCaseFactors[1][1];
    ReportLine(run);
    ReportLine(run, G + s.Name);
    ReportLine(run);
    if (!GroundPrinting()) RecordFigureLine(run, "DODAI" + core::FormatInteger(figure), 2);
    AppendReportText(run, G);
    AppendReportText(run, LA(d.SpeciesNames[static_cast<size_t>(SillSpecies(s.Species))], 25));
    AppendReportText(run, LA("Fs = " + F2(s.BaseShear * 3) + " (N/mm~A2~B)", 29));
    ReportLine(run, LA("Fb = " + F2(s.BaseBending * 3) + " (N/mm~A2~B)", 29));
    ReportLine(run, G + "Sfs = " + F2(k) + "×Fs／3 = " + F2(s.Sfs) + " (N/mm~A2~B)" + "     " +
                        "Sfb = " + F2(k) + "×Fb／3 = " + F2(s.Sfb) + " (N/mm~A2~B)");
    ReportLine(run, G + LA("b   = " + F1(s.Width) + " (cm)", 25));
    AppendReportText(run, G);
    AppendReportText(run, LA("L1  = " + F1(s.L1) + " (cm)", 25));
    if (s.Kind == 25) AppendReportText(run, LA("L2  = " + F1(s.L2) + " (cm)", 25));
    ReportLine(run, LA("VT  = " + F2(s.VT) + " (kN)", 25));
    ReportLine(run);
    if (s.Kind == 25) {
        // The texts name the longer distance in the shear and the shorter in the moment.
        const bool l1Longer = s.L1 >= s.L2;
        ReportLine(run, G + "Q   = VT×L" + (l1Longer ? "1" : "2") + " / (L1 + L2)    = " + F2(s.Q) +
                            " (kN)");
        ReportLine(run, G + "M   = Q×L" + (l1Longer ? "2" : "1") + "                 = " + F2(s.M) +
                            " (kN･cm)");
    } else {
        ReportLine(run, G + "Q   = VT      = " + F2(s.Q) + " (kN)");
        ReportLine(run, G + "M   = Q×L1   = " + F2(s.M) + " (kN･cm)");
    }
    ReportLine(run);
    ReportLine(run, G + "hminQ = (1.5×Q) / (b×Sfs) = " + F2(s.MinDepthShear) + " (cm)");
    ReportLine(run);
    ReportLine(run, G + "hminM = ~U  (6×M) / (b×Sfb)~V = " + F2(s.MinDepthBending) + " (cm)");
    ReportLine(run);
    ReportLine(run, G + "最小梁せい             hmin = " + F1(s.MinDepth) + " (cm)");
    ReportLine(run);
    ReportLine(run);
    OutputReportPage(run);
    // Printing draws the figure directly; otherwise a mark line goes to the file. The result
    // viewer skips lines that start with a semicolon, so the mark does not show as text.
    if (GroundPrinting())
        run.services.groundFigures.Sill(ReportPrinter(run), PrinterMeasures(run), figure, 14);
    else
        WriteReportFileLine(run, ";F-Dodai " + core::FormatInteger(figure) + " 14 ");
}

void WriteSillSection(DesignRun& run) {
    if (run.state.SillsDesigned == 0) return;
    if (GroundPrinting() && !PrintItemChosen(3)) return;
    CheckSubReportPageBreak(run);
    OutputReportPage(run);
    WriteReportFileLine(run, ";Tstart-土台");
    ReportHeadingLine(run, "3.6.4. 土台の設計");
    WriteGroundLeftOutNotice(run);
    ReportLine(run);
    if (!GroundPrinting()) AppendMessage("土台の計算を行います。");
    // The sill states live only within one pass, so mode 1 checks and designs each sill afresh
    // before writing it.
    SillStep(run, 1);
    OutputReportPage(run);
    WriteReportFileLine(run, ";Tend-土台");
}

}  // namespace sub

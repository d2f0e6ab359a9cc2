/*
 * Takes the velocity pressure of the site in the sub program's general items and prints its
 * calculation as a report section. The calculation itself is the main program's; its terms are
 * stored in the run state, and the section prints them from there without recalculating.
 * ComputeVelocityPressure therefore has to run before WriteWindPressureSection, with the same
 * general items, or the printed inputs and results do not belong together.
 */
#include "sub/design/wind_pressure.h"

#include <cmath>
#include <string>

#include "calc/driver/wind_forces.h"
#include "core/app_state.h"
#include "core/numbers.h"
#include "core/text.h"
#include "sub/design/design_run.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/program/sub_data.h"

namespace sub {

namespace {

// The terrain categories 1..4 as the report prints them.
constexpr const char* kTerrainNumerals[] = {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ"};

std::string F(float v, int n) {
    return core::FormatFixedDecimals(v, n);
}
std::string R6(const std::string& t) {
    return core::RightAlignBytes(t, 6);
}
std::string R10(const std::string& t) {
    return core::RightAlignBytes(t, 10);
}

}  // namespace

void ComputeVelocityPressure(DesignRun& run) {
    SubRunState& r = run.state;
    const SubData& d = subData();
    // The main program's wind step, on the sub program's general items. An unknown category
    // is the sub program's own internal error, and the terms the report prints keep those of
    // the last run, where the main program prints the zeros it calculated with.
    const calc::SiteWindPressure w = calc::ComputeSiteWindPressure(
        d.TerrainCategory, d.EavesHeight, d.MaxHeight, d.BaseWindSpeed, d.WindGrade);
    if (!w.terrainKnown) {
        // A pressure left from an earlier run must not survive the error, so it is set to 0 along
        // with the message.
        DesignInternalError(run, 771);
        r.VelocityPressure = 0;
        return;
    }
    r.WindZb = w.Zb;
    r.WindZG = w.ZG;
    r.WindAlpha = w.Alpha;
    r.WindMeanHeight = w.MeanHeight;
    r.GustFactor = w.GustFactor;
    r.WindDesignHeight = w.HeightUsed;
    r.WindEr = w.Er;
    r.WindE = w.E;
    r.VelocityPressure = w.q;
}

void WriteWindPressureSection(DesignRun& run) {
    // In print mode 0 the section is always written; in other modes only when item 0 is chosen.
    // Leaving here comes before the page break check, so a skipped section does not touch the
    // page.
    if (core::app().PrintMode != 0 && !PrintMemberItemChosen(0)) return;
    const SubRunState& r = run.state;
    const SubData& d = subData();
    CheckSubReportPageBreak(run);
    ReportHeadingLine(run, "3.4.1. 速度圧の計算");
    ReportLine(run);
    const std::string in = "       ";
    if (d.ShowWindGrade == 1) {
        // The grade is used directly as index into the labels, hence the check at both ends; a
        // grade outside the table prints as blank.
        const auto& labels = subTables().StoreyLabels;
        const std::string grade =
            d.WindGrade >= 0 && d.WindGrade < static_cast<int16_t>(labels.size())
                ? labels[static_cast<size_t>(d.WindGrade)]
                : "";
        ReportLine(run, in + "耐風等級      ： 等級" + grade);
    }
    const char* terrain = d.TerrainCategory >= 1 && d.TerrainCategory <= 4
                              ? kTerrainNumerals[d.TerrainCategory - 1]
                              : "";
    ReportLine(run, in + "地表面粗度区分： " + R6(terrain));
    ReportLine(run, in + "          Ｚｂ： " + R6(F(r.WindZb, 0)) + " (m)");
    ReportLine(run, in + "          ＺＧ： " + R6(F(r.WindZG, 0)) + " (m)");
    ReportLine(run, in + "          α  ： " + R6(F(r.WindAlpha, 2)));
    ReportLine(run, in + "基準風速  Ｖ0 ： " + R6(core::FormatInteger(d.BaseWindSpeed)) + " (m/s)");
    ReportLine(run, in + "建物最高高さ  ： " + R6(F(d.MaxHeight, 3)) + " (m)");
    ReportLine(run, in + "建物軒高      ： " + R6(F(d.EavesHeight, 3)) + " (m)");
    ReportLine(run);

    // A grade other than 1 forces the long form even when the grade line is off, so that the
    // factor in q is shown: grade 2 prints × 1.2.
    const bool longForm = d.ShowWindGrade == 1 || d.WindGrade != 1;
    const std::string formula = core::LeftAlignBytes(
        "建物高さ  Ｈ  = (" + F(d.MaxHeight, 3) + " + " + F(d.EavesHeight, 3) + ") / 2", 38);
    // The text stays on an open line that the next ReportLine completes. The equal sign ends at
    // byte 48 in the short form (7 + 38 + 3) and at 54 in the long one (7 + 38 + 9). The padding
    // in the lines below is counted to the same column, leaving out the ~A and ~B codes.
    AppendReportText(run, in + formula);
    ReportLine(run, (longForm ? "       = " : " = ") + R10(F(r.WindMeanHeight, 3)) + " (m)");
    if (longForm) {
        ReportLine(
            run, in + "          Ｇｆ                               = " + R10(F(r.GustFactor, 3)));
        ReportLine(run, in + "          Ｈ’= max(Ｈ,Ｚb)                  = " +
                            R10(F(r.WindDesignHeight, 3)) + " (m)");
        ReportLine(run,
                   in + "          Ｅr = 1.7 × [Ｈ’/ ＺＧ]~Aα~B        = " + R10(F(r.WindEr, 3)));
        ReportLine(run,
                   in + "          Ｅ  = Ｅｒ~A2~B × Ｇｆ                = " + R10(F(r.WindE, 3)));
        // "× 1.0" takes six bytes, × being two of them, which is just the shift between the forms,
        // so one ending below serves both.
        AppendReportText(run, in + "   速度圧 ｑ  = 0.6 × Ｅ × Ｖ0~A2~B " + "× " +
                                  F(calc::WindGradeFactor(d.WindGrade), 1));
    } else {
        ReportLine(run, in + "          Ｇｆ                         = " + R10(F(r.GustFactor, 3)));
        ReportLine(run, in + "          Ｈ’= max(Ｈ,Ｚb)            = " +
                            R10(F(r.WindDesignHeight, 3)) + " (m)");
        ReportLine(run, in + "          Ｅr = 1.7 × [Ｈ’/ ＺＧ]~Aα~B  = " + R10(F(r.WindEr, 3)));
        ReportLine(run, in + "          Ｅ  = Ｅｒ~A2~B × Ｇｆ          = " + R10(F(r.WindE, 3)));
        AppendReportText(run, in + "   速度圧 ｑ  = 0.6 × Ｅ × Ｖ0~A2~B ");
    }
    ReportLine(run, std::string("    ") + " = " + R10(F(r.VelocityPressure, 0)) + " (N/m~A2~B)");
    ReportLine(run);
    ReportLine(run);
    // Puts out the page, leaving the page buffer empty for the next section.
    OutputReportPage(run);
}

}  // namespace sub

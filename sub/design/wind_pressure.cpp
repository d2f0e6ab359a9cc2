#include "sub/design/wind_pressure.h"

#include <cmath>
#include <string>

#include "calc/driver/wind_forces.h"
#include "core/app_state.h"
#include "core/numbers.h"
#include "core/text.h"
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

void ComputeVelocityPressure() {
    SubRunState& r = subRun();
    const SubData& d = subData();
    // The main program's wind step, on the sub program's general items. An unknown category
    // is the sub program's own internal error, and the terms the report prints keep those of
    // the last run, where the main program prints the zeros it calculated with.
    const calc::SiteWindPressure w = calc::ComputeSiteWindPressure(
        d.TerrainCategory, d.EavesHeight, d.MaxHeight, d.BaseWindSpeed, d.WindGrade);
    if (!w.terrainKnown) {
        DesignInternalError(771);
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

void WriteWindPressureSection() {
    if (core::app().PrintMode != 0 && !PrintMemberItemChosen(0)) return;
    const SubRunState& r = subRun();
    const SubData& d = subData();
    CheckSubReportPageBreak();
    ReportHeadingLine("3.4.1. 速度圧の計算");
    ReportLine();
    const std::string in = "       ";
    if (d.ShowWindGrade == 1) {
        const auto& labels = subTables().StoreyLabels;
        const std::string grade =
            d.WindGrade >= 0 && d.WindGrade < static_cast<int16_t>(labels.size())
                ? labels[static_cast<size_t>(d.WindGrade)]
                : "";
        ReportLine(in + "耐風等級      ： 等級" + grade);
    }
    const char* terrain = d.TerrainCategory >= 1 && d.TerrainCategory <= 4
                              ? kTerrainNumerals[d.TerrainCategory - 1]
                              : "";
    ReportLine(in + "地表面粗度区分： " + R6(terrain));
    ReportLine(in + "          Ｚｂ： " + R6(F(r.WindZb, 0)) + " (m)");
    ReportLine(in + "          ＺＧ： " + R6(F(r.WindZG, 0)) + " (m)");
    ReportLine(in + "          α  ： " + R6(F(r.WindAlpha, 2)));
    ReportLine(in + "基準風速  Ｖ0 ： " + R6(core::FormatInteger(d.BaseWindSpeed)) + " (m/s)");
    ReportLine(in + "建物最高高さ  ： " + R6(F(d.MaxHeight, 3)) + " (m)");
    ReportLine(in + "建物軒高      ： " + R6(F(d.EavesHeight, 3)) + " (m)");
    ReportLine();

    const bool longForm = d.ShowWindGrade == 1 || d.WindGrade != 1;
    const std::string formula = core::LeftAlignBytes(
        "建物高さ  Ｈ  = (" + F(d.MaxHeight, 3) + " + " + F(d.EavesHeight, 3) + ") / 2", 38);
    AppendReportText(in + formula);
    ReportLine((longForm ? "       = " : " = ") + R10(F(r.WindMeanHeight, 3)) + " (m)");
    if (longForm) {
        ReportLine(in +
                   "          Ｇｆ                               = " + R10(F(r.GustFactor, 3)));
        ReportLine(in + "          Ｈ’= max(Ｈ,Ｚb)                  = " +
                   R10(F(r.WindDesignHeight, 3)) + " (m)");
        ReportLine(in + "          Ｅr = 1.7 × [Ｈ’/ ＺＧ]~Aα~B        = " + R10(F(r.WindEr, 3)));
        ReportLine(in + "          Ｅ  = Ｅｒ~A2~B × Ｇｆ                = " + R10(F(r.WindE, 3)));
        AppendReportText(in + "   速度圧 ｑ  = 0.6 × Ｅ × Ｖ0~A2~B " + "× " +
                         F(calc::WindGradeFactor(d.WindGrade), 1));
    } else {
        ReportLine(in + "          Ｇｆ                         = " + R10(F(r.GustFactor, 3)));
        ReportLine(in + "          Ｈ’= max(Ｈ,Ｚb)            = " + R10(F(r.WindDesignHeight, 3)) +
                   " (m)");
        ReportLine(in + "          Ｅr = 1.7 × [Ｈ’/ ＺＧ]~Aα~B  = " + R10(F(r.WindEr, 3)));
        ReportLine(in + "          Ｅ  = Ｅｒ~A2~B × Ｇｆ          = " + R10(F(r.WindE, 3)));
        AppendReportText(in + "   速度圧 ｑ  = 0.6 × Ｅ × Ｖ0~A2~B ");
    }
    ReportLine(std::string("    ") + " = " + R10(F(r.VelocityPressure, 0)) + " (N/m~A2~B)");
    ReportLine();
    ReportLine();
    OutputReportPage();
}

}  // namespace sub

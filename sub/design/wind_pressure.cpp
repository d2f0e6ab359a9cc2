#include "sub/design/wind_pressure.h"

#include <cmath>
#include <string>

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/text.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/shell/sub_data.h"

namespace sub {

namespace {

struct TerrainRow {
    float zb, zg, alpha, gf10, gf40;
    const char* printed;
};

constexpr TerrainRow kTerrain[] = {
    {5, 250, 0.10f, 2.0f, 1.8f, "Ⅰ"},
    {5, 350, 0.15f, 2.2f, 2.0f, "Ⅱ"},
    {5, 450, 0.20f, 2.5f, 2.1f, "Ⅲ"},
    {10, 550, 0.27f, 3.1f, 2.3f, "Ⅳ"},
};

// The grade factor; a grade the table does not hold counts as grade 1.
float GradeFactor(int16_t grade) {
    const auto& f = subTables().WindGradeFactors;
    return grade >= 1 && grade <= 2 ? f[static_cast<size_t>(grade)] : f[1];
}

std::string F(float v, int n) { return core::FormatFixedDecimals(v, n); }
std::string R6(const std::string& t) { return core::RightAlignBytes(t, 6); }
std::string R10(const std::string& t) { return core::RightAlignBytes(t, 10); }

}  // namespace

void ComputeVelocityPressure() {
    SubRunState& r = subRun();
    const SubData& d = subData();
    if (d.TerrainCategory < 1 || d.TerrainCategory > 4) {
        DesignInternalError(771);
        r.VelocityPressure = 0;
        return;
    }
    const TerrainRow& t = kTerrain[d.TerrainCategory - 1];
    r.WindZb = t.zb;
    r.WindZG = t.zg;
    r.WindAlpha = t.alpha;
    r.WindMeanHeight = (d.EavesHeight + d.MaxHeight) / 2;
    const float h = r.WindMeanHeight;
    if (h <= 10)
        r.GustFactor = t.gf10;
    else if (h >= 40)
        r.GustFactor = t.gf40;
    else
        r.GustFactor = t.gf40 + (t.gf10 - t.gf40) * (40 - h) / 30;
    r.WindDesignHeight = h <= r.WindZb ? r.WindZb : h;
    r.WindEr = static_cast<float>(1.7 * std::pow(static_cast<double>(r.WindDesignHeight / r.WindZG),
                                                 static_cast<double>(r.WindAlpha)));
    r.WindE = r.WindEr * r.WindEr * r.GustFactor;
    const float v0 = d.BaseWindSpeed;
    r.VelocityPressure = r.WindE * 0.6f * v0 * v0;
    r.VelocityPressure = r.VelocityPressure * GradeFactor(d.WindGrade);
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
            d.WindGrade >= 0 && d.WindGrade < static_cast<int16_t>(labels.size()) ? labels[static_cast<size_t>(d.WindGrade)] : "";
        ReportLine(in + "耐風等級      ： 等級" + grade);
    }
    const char* terrain = d.TerrainCategory >= 1 && d.TerrainCategory <= 4 ? kTerrain[d.TerrainCategory - 1].printed : "";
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
        ReportLine(in + "          Ｇｆ                               = " + R10(F(r.GustFactor, 3)));
        ReportLine(in + "          Ｈ’= max(Ｈ,Ｚb)                  = " + R10(F(r.WindDesignHeight, 3)) + " (m)");
        ReportLine(in + "          Ｅr = 1.7 × [Ｈ’/ ＺＧ]~Aα~B        = " + R10(F(r.WindEr, 3)));
        ReportLine(in + "          Ｅ  = Ｅｒ~A2~B × Ｇｆ                = " + R10(F(r.WindE, 3)));
        AppendReportText(in + "   速度圧 ｑ  = 0.6 × Ｅ × Ｖ0~A2~B " + "× " + F(GradeFactor(d.WindGrade), 1));
    } else {
        ReportLine(in + "          Ｇｆ                         = " + R10(F(r.GustFactor, 3)));
        ReportLine(in + "          Ｈ’= max(Ｈ,Ｚb)            = " + R10(F(r.WindDesignHeight, 3)) + " (m)");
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

// Section 3.2.2 of the report: one block per column registered for output, printed from the
// check block the column design leaves, with a column figure beside each block.
#include <array>
#include <cmath>
#include <string>

#include "calc/driver/driver_state.h"
#include "calc/members/column_design.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter3.h"
#include "report/chapter3_services.h"
#include "report/chapter_text.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_numbers.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

bool ColumnDiffers(float f) {
    return std::fabs(f - 1.0f) > 0.0001f;
}

// A kind outside the strength table gives an empty name, so the line is still written without one.
// The name is escaped because it goes into report text that carries markup such as ~A2~B.
std::string ColumnTimberName(int16_t kind) {
    const auto& table = core::general().TimberStrengthTable;
    if (kind < 0 || static_cast<size_t>(kind) >= table.size()) return {};
    return eng::EscapeMarkup(table[static_cast<size_t>(kind)].Name);
}

// "1.3×1.1×": each stress factor of the case that is not 1.
std::string ColumnFactorPieces(size_t k) {
    // The factors lie flat, two to a case: case k uses entries 2k and 2k+1, so case 1 reads
    // entries 2 and 3. Every piece ends in "×" and can stand directly before "Fc／3"; when both
    // factors are 1 the result is empty.
    const auto& f = calc::driver().CaseStressFactors;
    std::string out;
    for (size_t j = 0; j < 2; ++j)
        if (ColumnDiffers(f[2 * k + j])) out += Fx(f[2 * k + j], 1) + "×";
    return out;
}

// Walks the same storeys and tests the same flag value, -1, as the loop in ColumnDesignReport, so
// the heading is written only when at least one block will follow. Change both tests together.
bool ColumnAnyToPrint() {
    const core::Plan& plan = core::plan();
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (int16_t i = 0; i < plan.ColumnCount[s]; ++i)
            if (plan.ColumnTable[s][i].OutputResult == -1) return true;
    return false;
}

// The lines of a column block from its line 3 on, counted as they are written.
struct ColumnBlockLines {
    // Blank lines count too. ColumnBlock returns this number and ColumnDesignReport hands it to
    // DrawColumnFigure, so a line written past this struct would make the figure's line count
    // wrong.
    int16_t count = 0;
    void Line(const std::string& text) {
        eng::EndReportLine(text);
        ++count;
    }
    // A ratio line ended by its verdict; nonzero when the ratio fails.
    int16_t Check(const std::string& text, float ratio) {
        // The text is put without ending its line, because CheckRatioLine adds the verdict to the
        // same line; the pair therefore counts as one line.
        eng::PutReportText(text);
        ++count;
        return eng::CheckRatioLine(ratio);
    }
};

// What a column block shows, read once from the general items and the check block.
struct ColumnBlockShown {
    // heavySnow brings in case 2 and renames case 0; route, the allowable-stress route, adds the
    // N3 line and the Ncv force of case 1.
    bool heavySnow = false, route = false;
    bool wind = false;                  // a wind load on the column: bending lines and ratios
    bool sizeFactor = false;            // Cf shown
    bool bearing = false;               // the bearing on the member below examined
    std::array<bool, 4> bearingCase{};  // bearing lines of each case
    std::string pad30, pad6, cm2;
};

ColumnBlockShown ColumnBlockShownFor(const calc::CurrentColumnBlock& b) {
    const core::GeneralItems& g = core::general();
    ColumnBlockShown w;
    w.heavySnow = g.HeavySnowArea != 0;
    w.route = g.Routes.AllowableStressRoute != 0;
    // The windward load alone decides whether the wind lines appear; the two leeward loads are not
    // looked at.
    w.wind = b.WindLoads[0] > 0.0001f;
    w.sizeFactor = b.SizeFactorState != 0;
    w.bearing = b.BearingExamined != 0;
    // All four cases first take the general bearing flag, then the short-term embedment setting
    // may clear cases 1 and 3. The order matters: filling afterwards would bring the cleared lines
    // back.
    for (size_t k = 0; k < 4; ++k) w.bearingCase[k] = w.bearing;
    if (g.ShortTermEmbedmentCheck == 0) w.bearingCase[1] = w.bearingCase[3] = false;
    w.pad30 = core::Blanks(30);
    w.pad6 = core::Blanks(6);
    w.cm2 = chapterThreeUnits().UnitTextNPerCm2;
    return w;
}

// Timber, size, buckling length, section values, base strengths and the member below.
void ColumnSectionLines(ColumnBlockLines& out, const calc::CurrentColumnBlock& b,
                        const ColumnBlockShown& w) {
    const std::string& pad30 = w.pad30;
    const std::string& cm2 = w.cm2;
    out.Line("");
    // The section is square: the one Size is printed for both sides.
    std::string l4 = pad30 + ColumnTimberName(b.TimberKind) + "  " + Fx(b.Size, 1) + "×" +
                     Fx(b.Size, 1) + " (cm)," + "  " + "Lk = " + Fx(b.EffectiveLength, 2) + " (m)";
    if (w.sizeFactor) l4 += ",  Cf = " + Fx(b.SizeFactor, 2);
    out.Line(l4);
    out.Line(pad30 + "A  = " + Fx(b.Area, 1) + " (cm~A2~B),  Z  = " + Fx(b.SectionModulus, 1) +
             " (cm~A3~B)");
    out.Line(pad30 + "i  = " + Fx(b.RadiusOfGyration, 3) + " ,  λ = " + Fx(b.Slenderness, 3) +
             " ,  ω = " + Fx(b.BucklingFactor, 3));
    // The block holds the base stresses as a third of the strengths, matching the "Fc／3" of the
    // case lines, so they are multiplied by 3 to print Fc, Fb and Fcv.
    std::string l7 =
        pad30 + "Fc = " + Fup(3 * b.BaseFc, 2) + cm2 + ",  Fb = " + Fup(3 * b.BaseFb, 2) + cm2;
    if (w.bearing) l7 += ",  Fcv = " + Fup(3 * b.BaseFcv, 2) + cm2;
    out.Line(l7);
    out.Line("");
    if (w.bearing) {
        std::string l9 = pad30 + "土台  " + ColumnTimberName(b.SillKind);
        // Only kind 0 prints tenon dimensions; kinds 1 and 2 print the effective area alone. Any
        // other kind leaves just the sill's timber name, and the line is still written.
        switch (b.BearingKindUsed) {
            case 0:
                l9 += "  ほぞ  " + Fx(b.TenonWidthCm, 1) + "×" + Fx(b.TenonDepthCm, 1) +
                      " (cm),  Ae = " + Fx(b.EffectiveBearingArea, 1) + " (cm~A2~B)";
                break;
            case 1:
                l9 += "  合わせ柱    Ae = " + Fx(b.EffectiveBearingArea, 1) + " (cm~A2~B)";
                break;
            case 2:
                l9 += "  土台プレート    Ae = " + Fx(b.EffectiveBearingArea, 1) + " (cm~A2~B)";
                break;
            default:
                break;
        }
        out.Line(l9);
    } else {
        // A blank takes the place of the sill line, so the lines below keep their position whether
        // or not bearing is examined.
        out.Line("");
    }
    if (core::general().Notice1791Bracing != 0)
        out.Line(pad30 + "【告示第１７９１号1項により  地震力応力×1.5倍】");
    for (int i = 0; i < 3; ++i) out.Line("");
}

// The cases a block shows: the snow case only in a heavy-snow area.
bool ColumnCaseShown(const ColumnBlockShown& w, size_t k) {
    // Used for both the N0 line and the loop over the case checks, so the two list the same cases:
    // 0, 1 and 3 outside a heavy-snow area, all four inside it.
    return k != 2 || w.heavySnow;
}

// The axial forces of the cases and frames, and the wind loads and moments.
void ColumnForceLines(ColumnBlockLines& out, const calc::CurrentColumnBlock& b,
                      const ColumnBlockShown& w) {
    const calc::DriverState& d = calc::driver();
    const ChapterThreeUnits& u = chapterThreeUnits();
    const std::string& pad6 = w.pad6;
    std::string n0 = pad6 + "鉛直軸力 N0 = ";
    // Puts the comma only between entries that are really printed, whichever cases are skipped.
    bool firstEntry = true;
    for (size_t k = 0; k < 4; ++k) {
        if (!ColumnCaseShown(w, k)) continue;
        if (!firstEntry) n0 += ", ";
        firstEntry = false;
        n0 += Fx(b.NodeLoads[k], 0) + d.LoadCaseSuffixes[k];
    }
    out.Line(n0 + u.UnitTextN);
    out.Line(pad6 + "地震時の軸力 N1 =" + core::RightAlignBytes(Fx(b.SeismicAxialForce, 0), 6) +
             ",  風圧時の軸力 N2x =" + core::RightAlignBytes(Fx(b.WindAxialForceX, 0), 6) +
             ",  N2y =" + core::RightAlignBytes(Fx(b.WindAxialForceY, 0), 6) + u.UnitTextN);
    // The four parts and their maximum are both read from the check block; the maximum is not
    // worked out again here.
    if (w.route)
        out.Line(pad6 + "短期めり込み軸力 N3 = max(" + Fx(b.BearingForceParts[0], 0) + " , " +
                 Fx(b.BearingForceParts[1], 0) + " , " + Fx(b.BearingForceParts[2], 0) + " , " +
                 Fx(b.BearingForceParts[3], 0) + ") = " + Fx(b.ShortTermBearingForce, 0) + " " +
                 u.UnitTextN);
    if (w.wind) {
        // Index 0 is windward, 1 leeward x and 2 leeward y, in the coefficients, widths, loads and
        // moments alike. The result printed is the stored load, so multiplying the rounded figures
        // on the line may differ slightly from it.
        static const char* const kHeads[3] = {"風圧力(風上) ", "      (風下x)", "      (風下y)"};
        for (size_t j = 0; j < 3; ++j)
            out.Line(pad6 + kHeads[j] + "ω" + std::to_string(j + 1) + " = q×C×l = " +
                     Fx(b.WindPressure, 1) + "×" + Fx(b.WindCoefficients[j], 2) + "×" +
                     Fx(b.WindWidths[j], 3) + " = " + Fx(b.WindLoads[j], 1) + u.UnitTextNPerM);
        // Each moment is shown in N·m and again times 100 in N·cm, which fits the section modulus
        // in cm³ and stresses per cm²: 12.5 N·m becomes 1250 N·cm.
        static const char* const kMs[3] = {"Ms1   (風上) = ", "Ms2   (風下x)= ", "Ms3   (風下y)= "};
        for (size_t j = 0; j < 3; ++j)
            out.Line(pad6 + kMs[j] + Fx(b.WindMoments[j], 2) + u.UnitTextNm + "  →  " +
                     Fup(100 * b.WindMoments[j], 0) + u.UnitTextNcm);
    }
}

// The allowable bearing stress of case k as written: on the lowest storey without the strict
// embedment check the embedment factor of the case stands for the factor pair.
std::string ColumnBearingStressText(size_t k, bool lowestAllowance) {
    std::string factor;
    if (!lowestAllowance) {
        factor = ColumnFactorPieces(k) + "Fcv／3 = ";
    } else {
        // Case 1 keeps its stress factors in front of "Fcv／3" and ignores its embedment factor.
        // The other cases drop the stress factors and put the embedment factor behind: 1.5 in case
        // 0 gives "Fcv／3×1.5 = ", and a factor of 1 gives plain "Fcv／3 = ".
        if (k == 1) factor = ColumnFactorPieces(k);
        factor += "Fcv／3";
        const float lf = calc::driver().EmbedmentCaseFactors[k];
        if (k != 1 && ColumnDiffers(lf)) factor += "×" + Fx(lf, 1);
        factor += " = ";
    }
    return factor;
}

// The check of case k: axial force, allowable stresses and ratios; true when a ratio fails.
bool ColumnCaseLines(ColumnBlockLines& out, const calc::CurrentColumnBlock& b,
                     const ColumnBlockShown& w, size_t k, bool lowestAllowance) {
    const ChapterThreeUnits& u = chapterThreeUnits();
    const std::string& pad6 = w.pad6;
    const std::string& cm2 = w.cm2;
    static const char* const kTitles[4] = {"  長期    ", "  短期    ", "  長期    ", "  積雪時  "};
    // In a heavy-snow area case 2 is also shown and carries the long-term title, so case 0 takes
    // the medium-long-term one to keep them apart.
    const std::string title = k == 0 && w.heavySnow ? "  中長期  " : kTitles[k];
    // AxialForces is shifted by one: slot 0 holds the bearing force Ncv, so case k is in slot k +
    // 1. On the route, case 1 prints slots 2 and 0.
    std::string head = "  " + title + " N = " + Fx(b.AxialForces[k + 1], 0) + u.UnitTextN;
    if (k == 1 && w.route) head += " , Ncv = " + Fx(b.AxialForces[0], 0) + u.UnitTextN;
    out.Line(head);
    out.Line(pad6 + "圧縮許容応力度     fc  = " + ColumnFactorPieces(k) +
             "Fc／3 = " + Fup(b.Fc[k], 3) + cm2);
    if (k == 1 && w.wind)
        out.Line(pad6 + "曲げ許容応力度     fb  = " + ColumnFactorPieces(k) +
                 "Fb／3 = " + Fup(b.Fb[k], 3) + cm2);
    if (w.bearingCase[k])
        out.Line(pad6 + "めりこみ許容応力度 fcv = " + ColumnBearingStressText(k, lowestAllowance) +
                 Fup(b.Fcv[k], 3) + cm2);
    out.Line(pad6 + "座屈許容応力度     fk  = fc / ω = " + Fup(b.Fk[k], 2) + cm2);
    // The results are gathered with |=, which still runs each later check. A short-circuiting ||
    // would drop the remaining ratio lines after the first failure.
    int16_t ng = out.Check(pad6 + "N/(A ×fk)  = " + Fx(b.AxialRatios[k], 2), b.AxialRatios[k]);
    if (w.bearingCase[k])
        ng |= out.Check(pad6 + "N" + (k == 1 && w.route ? "cv" : "") +
                            "/(Ae×fcv) = " + Fx(b.BearingRatios[k], 2),
                        b.BearingRatios[k]);
    // Only case 1 combines axial force and wind bending. Ratio 0 pairs N0 with Ms1; ratios 1 and 2
    // add a wind axial force, so j = 1 reads "(N0 + N2x)/(A×fk) + Ms2/(Z×fb)".
    if (k == 1 && w.wind) {
        const std::string cfText = w.sizeFactor ? "×Cf" : "";
        ng |=
            out.Check(pad6 + "N0/(A×fk) + Ms1/(Z×fb" + cfText + ") = " + Fx(b.CombinedRatios[0], 2),
                      b.CombinedRatios[0]);
        for (size_t j = 1; j <= 2; ++j)
            ng |= out.Check(pad6 + "(N0 + N2" + (j == 1 ? "x" : "y") + ")/(A×fk) + Ms" +
                                std::to_string(j + 1) + "/(Z×fb" + cfText +
                                ") = " + Fx(b.CombinedRatios[j], 2),
                            b.CombinedRatios[j]);
    }
    return ng != 0;
}

// One column's block; returns the number of lines from line 3 to its end.
int16_t ColumnBlock(const calc::CurrentColumnBlock& b, int16_t storey, int16_t entry,
                    int16_t figureKind, int16_t& ngCases) {
    const core::Plan& plan = core::plan();
    const core::ColumnRecord& col = plan.ColumnTable[storey][entry];
    const ColumnBlockShown w = ColumnBlockShownFor(b);

    eng::EndReportLine("  " + plan.StoreyNames[storey] + "  " +
                       eng::EscapeMarkup(plan.GridNames(0, col.X)) + " " +
                       eng::EscapeMarkup(plan.GridNames(1, col.Y)));
    eng::EndReportLine();
    // The reference stores the current report line, so it has to be added after the two heading
    // lines and before the block's own lines. A printer run adds none, as ColumnDesignReport draws
    // the figure itself once the block is written.
    if (!text::IsPrinterRun()) AddColumnFigureRef(figureKind);

    ColumnBlockLines out;
    ColumnSectionLines(out, b, w);
    ColumnForceLines(out, b, w);
    // Both conditions are needed: upper storeys, and a lowest storey under the strict check, print
    // the ordinary factor pair.
    const bool lowestAllowance =
        storey == plan.LowestStorey && core::general().StrictLowestStoreyEmbedment == 0;
    for (size_t k = 0; k < 4; ++k) {
        if (!ColumnCaseShown(w, k)) continue;
        // Counts failing cases, not failing ratios: a case with three failing lines adds 1.
        if (ColumnCaseLines(out, b, w, k, lowestAllowance)) ++ngCases;
    }
    return out.count;
}

}  // namespace

void AddColumnFigureRef(int16_t kind) {
    ReportRunState& r = reportRun();
    // Pairs the figure kind with the report line reached so far. The separate count is reset from
    // the list size on each call, so the list should grow only through here for the two to agree.
    r.ColumnFigureList.push_back({kind, core::app().ReportLineNumber});
    r.ColumnFigureCount = static_cast<int32_t>(r.ColumnFigureList.size());
}

void ColumnDesignReport() {
    if (!ColumnAnyToPrint()) return;
    const bool printer = text::IsPrinterRun();
    if (printer) {
        // Print item 30 switches the section off in a printer run. The open diagram page is closed
        // only after that test, before the new section starts.
        if (!text::PrintItemOn(30)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    core::AddContentsEntry("3.2.2. 柱の設計（個別）", -1);
    eng::RegisterSummaryItemFirst(67);

    const core::Plan& plan = core::plan();
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int16_t i = 0; i < plan.ColumnCount[s]; ++i) {
            const core::ColumnRecord& col = plan.ColumnTable[s][i];
            if (col.OutputResult != -1) continue;
            int16_t ngCases = 0;
            eng::FlushReportBlock();
            // The design is run for this column here, and its result is kept as a local value that
            // serves the figure kind, the text and the verdict alike.
            const calc::CurrentColumnBlock b = calc::DesignColumn(s, i);
            // The figure kind follows the windward width, not the wind load that decides the
            // bending lines.
            const int16_t kind = b.WindWidths[0] > 0.0001f ? 1 : 0;
            const int16_t lines = ColumnBlock(b, s, i, kind, ngCases);
            // A column adds one to the NG count and one message, however many of its cases fail.
            // Printer runs add neither.
            if (!printer && ngCases > 0) {
                ++eng::lineEngine().NgCount;
                core::AddCalcMessage(
                    "    Error!    " + plan.StoreyNames[s] + plan.GridNamesRight(0, col.X) + "," +
                        plan.GridNamesRight(1, col.Y) + " の柱の耐力が不足しています。(個別)",
                    -1, -1, -1, -1, -1, -1);
            }
            eng::EndReportLine();
            eng::FlushReportBlock();
            // Drawn last, since the figure needs the line count that ColumnBlock returns and the
            // block's text has been flushed by then.
            if (printer) chapterThreeFigureHooks().DrawColumnFigure(kind, lines);
        }
    }
}

}  // namespace report

// The wind-resisting beams at the end of section 3.3.2: per beam its figure, section and
// strengths, loads and the combined bending, shear and deflection checks of the short-term
// case.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/members/wind_beam.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report/chapter3_beams.h"
#include "report/chapter3_services.h"
#include "report/chapter_text.h"
#include "report/report_numbers.h"
#include "report_engine/check_messages.h"
#include "report_engine/line_engine.h"

namespace report {

namespace {

namespace eng = report::engine;

// Used as the tolerance for a stress factor equal to 1 and as the limit below which a base
// strength counts as not given.
constexpr float kWindBeamTiny = 0.0001f;

std::string WindCell(const std::string& text, int width) {
    return core::LeftAlignBytes(text, width);
}

// Names are escaped because report text carries markup of its own, such as the ~A2~B around an
// exponent.
std::string WindGridName(int16_t direction, int16_t k) {
    return eng::EscapeMarkup(core::plan().GridNames(direction, k));
}

// A wind-resisting beam drawn along X or along Y.
bool WindBeamAlongGrid(const core::BeamRecord& beam) {
    return beam.StartX == beam.EndX || beam.StartY == beam.EndY;
}

// The beam of span record `index`, when it is marked as wind-resisting.
const core::BeamRecord* WindBeamOfSpan(int16_t level, int16_t index) {
    // SourceIndex is an index into BeamTable only for spans of source kBeam, so the source is
    // tested before the lookup. The pointer returned refers to the plan's own record, and null
    // means the span is to be passed over.
    const calc::BeamSpanRecord& span = calc::beamDesign().BeamSpanTable[level][index];
    if (span.SourceTable != calc::span_source::kBeam) return nullptr;
    const core::BeamRecord& beam = core::plan().BeamTable[level][span.SourceIndex];
    return beam.WindBeam != 0 ? &beam : nullptr;
}

// "2.00×" (fb parts) or "2×" (fs part) for each short-term stress factor that is not 1.
std::string WindFactorTexts(bool fixed) {
    // Each factor text ends in "×", so the result can stand directly before "Fb" or "Fs"; it is
    // empty when both factors are 1.
    const auto& f = calc::driver().CaseStressFactors;
    std::string out;
    for (std::size_t i = 2; i <= 3; ++i)
        if (std::fabs(f[i] - 1) > kWindBeamTiny) out += (fixed ? Fx(f[i], 2) : Fup(f[i], 2)) + "×";
    return out;
}

// Writes the block of the beam in the wind-beam block and, in file mode, logs its failure;
// returns how many lines the printed figure spans back from the print position.
int WindBeamBlockLines(const calc::WindBeamBlock& w, bool printer) {
    // The block must already hold the results of DesignWindBeam(): nothing is designed here, and
    // the printed formulas only stand beside stored ratios. Direction has to be 0 or 1, since it
    // selects the grid names.
    const std::string s30 = core::Blanks(30), s20 = core::Blanks(20);
    const std::string cm2 = " (N/cm~A2~B)";
    const int16_t dir = w.Direction;
    // The grid line the beam lies on is named in the other direction's list, while the two ends
    // are named in the beam's own direction.
    const int16_t other = static_cast<int16_t>(1 - dir);
    const auto& kinds = core::general().TimberStrengthTable;
    // A negative kind or one past the end of the strength table leaves the name empty instead of
    // reading outside the table.
    const std::string timber =
        w.TimberKind >= 0 && static_cast<std::size_t>(w.TimberKind) < kinds.size()
            ? eng::EscapeMarkup(kinds[static_cast<std::size_t>(w.TimberKind)].Name)
            : std::string();

    eng::EndReportLine("階、位置： " + calc::driver().BeamLevelNames[w.Level] + "   " +
                       WindGridName(other, w.LineIndex) + "通り" + WindGridName(dir, w.FromIndex) +
                       " - " + WindGridName(dir, w.ToIndex));
    eng::EndReportLine();
    eng::EndReportLine();
    eng::EndReportLine(s30 + "耐風梁");
    eng::EndReportLine(s30 + timber + "  " + Fup(w.Width, 3) + "×" + Fup(w.Depth, 3) + " (cm)");
    eng::EndReportLine();
    eng::EndReportLine(s30 + WindCell("スパン L = " + Fx(w.Span, 1) + " (cm)", 25));
    eng::EndReportLine(s30 + WindCell("負担幅 w = " + Fx(w.LoadHeight, 1) + " (cm)", 25));
    // Widths count bytes, so cells containing ~A and ~B are 4 bytes wider than plain ones, 29
    // against 25, to keep the columns in line.
    eng::EndReportLine(s30 + WindCell("Ix0= " + Fx(w.GrossInertia[0], 2) + " (cm~A4~B)", 29) +
                       WindCell("Zx0= " + Fx(w.GrossModulus[0], 2) + " (cm~A3~B)", 29) +
                       WindCell("A0  = " + Fx(w.GrossArea, 2) + " (cm~A2~B)", 29));
    eng::EndReportLine(s30 + WindCell("Iy0= " + Fx(w.GrossInertia[1], 2) + " (cm~A4~B)", 29) +
                       WindCell("Zy0= " + Fx(w.GrossModulus[1], 2) + " (cm~A3~B)", 29));
    eng::EndReportLine(s30 + WindCell("Ix = " + Fx(w.Inertia[0], 2) + " (cm~A4~B)", 29) +
                       WindCell("Zx = " + Fx(w.Modulus[0], 2) + " (cm~A3~B)", 29) +
                       WindCell("A   = " + Fx(w.Area, 2) + " (cm~A2~B)", 29));
    eng::EndReportLine(s30 + WindCell("Iy = " + Fx(w.Inertia[1], 2) + " (cm~A4~B)", 29) +
                       WindCell("Zy = " + Fx(w.Modulus[1], 2) + " (cm~A3~B)", 29));

    // No second bending strength means that one strength serves both axes. This choice sets the
    // strength lines, the allowable stress texts, the formula and the line count returned, so
    // these have to stay in step.
    const bool oneStrength = w.BaseBending[1] <= kWindBeamTiny;
    // The second shear strength is preferred, and the first is used when the second is not given.
    const float fs = w.BaseShear[1] > kWindBeamTiny ? w.BaseShear[1] : w.BaseShear[0];
    // Base strengths are stored as a third of the printed F value, hence the factor 3 here and the
    // "／3" in the allowable stress line. A base value of 740 prints as 2220, and with a factor of
    // 2 the allowable stress would be 2.00×2220／3 = 1480.
    const std::string fsText = WindCell("Fs = " + Fup(3 * fs, 2) + cm2, 29);
    const std::string ebText = WindCell("Eb  = " + Fup(w.Young[0], 0) + cm2, 29);
    if (oneStrength) {
        eng::EndReportLine(s30 + WindCell("Fb = " + Fup(3 * w.BaseBending[0], 2) + cm2, 29) +
                           fsText + ebText);
    } else {
        eng::EndReportLine(s30 + WindCell("Fbx= " + Fup(3 * w.BaseBending[0], 2) + cm2, 29) +
                           WindCell("Fby= " + Fup(3 * w.BaseBending[1], 2) + cm2, 29));
        eng::EndReportLine(s30 + fsText + ebText);
    }
    eng::EndReportLine(
        s30 + WindCell("q  = " + Fx(calc::loads().VelocityPressure, 1) + " (N/m~A2~B)", 29) +
        WindCell("c  = " + Fx(w.ForceCoefficient, 1), 25));
    eng::EndReportLine();
    eng::EndReportLine(s30 + WindCell("ω = " + Fx(w.VerticalLoad, 0) + " (N/cm)", 25) +
                       WindCell("ωw = " + Fx(w.WindLoad, 2) + " (N/cm)", 25));
    eng::EndReportLine();

    // The short-term case has index 3 in the driver's label list but index 1 in the arrays of the
    // wind-beam block.
    std::string allowable = calc::driver().LoadCaseLabels[3] + " ";
    const std::string fbFactors = WindFactorTexts(true);
    if (oneStrength) {
        allowable += " fb=" + fbFactors + "Fb／3=" + Fup(w.AllowableBending[1][0], 2) + "   ";
    } else {
        static const char* const kAxes[2] = {"x", "y"};
        for (std::size_t a = 0; a < 2; ++a)
            allowable += std::string(" fb") + kAxes[a] + "=" + fbFactors + "Fb" + kAxes[a] +
                         "／3=" + Fup(w.AllowableBending[1][a], 2) + "   ";
    }
    allowable += " fs=" + WindFactorTexts(false) + "Fs／3=" + Fup(w.AllowableShear[1][1], 2) + cm2;
    eng::EndReportLine(allowable);

    eng::EndReportLine(s20 + WindCell("Mmax= " + Fx(w.Mmax, 0) + " (N･cm)", 25) +
                       WindCell("Ms  = " + Fx(w.Ms, 0) + " (N･cm)", 25) +
                       WindCell("Q = " + Fx(w.Shear, 1) + " (N)", 25));
    const std::string bendingFormula =
        oneStrength ? "Mmax / (fb×Zx) + Ms / (fb×Zy)" : "Mmax / (fbx×Zx) + Ms / (fby×Zy)";
    // The check calls get only the numbers, so the formula and value are put out first. Their
    // results are kept for the message below, where nonzero means failed.
    eng::PutReportText(s20 + WindCell(bendingFormula, 35) + " = " + Fx(w.BendingRatios[1], 2));
    const int16_t bending = eng::CheckRatioLine(w.BendingRatios[1]);
    eng::PutReportText(s20 + WindCell("τ / fs = (1.5×Q) / (fs×A)", 35) + " = " +
                       Fx(w.ShearRatios[1], 2));
    const int16_t shear = eng::CheckRatioLine(w.ShearRatios[1]);
    // The cell is 39 wide against 35 in the lines above because of the 4 markup bytes around the
    // exponent; the equals signs stay aligned.
    eng::PutReportText(s20 +
                       WindCell(std::string("δ = (5×ωw×") + "L~A4~B) / (384×" + "Eb×Iy)", 39) +
                       " = " + Fx(w.Deflections[1], 2) + " (cm)");
    // Deflection is checked twice, against an absolute limit and against a ratio of the span, and
    // failing either one is enough for the message.
    int16_t deflection = eng::CheckLimitLine(w.Deflections[1], w.DeflectionLimit);
    const float spanRatio = std::fabs(w.SpanDeflectionRatios[1]);
    eng::PutReportText(s20 + core::Blanks(35) + " = l / " + Fx(spanRatio, 0));
    deflection =
        static_cast<int16_t>(deflection | eng::CheckSpanRatioLine(spanRatio, w.DeflectionRatio));
    eng::EndReportLine();
    eng::EndReportLine();
    eng::FlushReportBlock();

    if (!printer) {
        // At most one message is logged per beam: a bending or shear failure takes precedence, and
        // deflection is named only when both strengths hold.
        const char* message = nullptr;
        if (bending != 0 || shear != 0)
            message = " の横架材の耐力が不足しています。(耐風梁)";
        else if (deflection != 0)
            message = " の横架材のたわみ量が大きすぎます。(耐風梁)";
        if (message != nullptr) {
            const engine::BeamPlace place = BeamPlaceOf(w, w.FromIndex, w.ToIndex);
            core::AddCalcMessage(
                engine::FormatWindBeamMessage(1, place, calc::driver().BeamLevelNames[w.Level]) +
                    message,
                1, w.Level, w.StartX, w.StartY, w.EndX, w.EndY);
        }
    }
    // The form with separate x and y strengths prints one line more, hence 22. Lines added to or
    // taken from the block have to be reflected here, because the printed figure is placed by this
    // count.
    return oneStrength ? 21 : 22;
}

}  // namespace

// Goes by the plan coordinates and stops at the first hit, without running any beam check, so the
// wind-beam block is not needed or changed.
bool AnyWindBeamToPrint() {
    const core::Plan& plan = core::plan();
    const calc::BeamDesignTables& design = calc::beamDesign();
    for (int16_t level = 0; level <= 8; ++level) {
        if (plan.LevelUsed[level] == 0) continue;
        for (int16_t i = 0; i < design.BeamSpanCount[level]; ++i) {
            const core::BeamRecord* beam = WindBeamOfSpan(level, i);
            if (beam != nullptr && WindBeamAlongGrid(*beam)) return true;
        }
    }
    return false;
}

void WriteWindBeams() {
    eng::FlushReportBlock();
    const bool printer = text::IsPrinterRun();
    const core::Plan& plan = core::plan();
    const calc::BeamDesignTables& design = calc::beamDesign();
    const ChapterThreeFigureHooks& s = chapterThreeFigureHooks();
    // Wind-resisting beams are drawn without point loads.
    const std::vector<int16_t> noPointLoads(
        static_cast<std::size_t>(std::max<int16_t>(plan.MaxGrid, 0)) + 1, 0);
    // One block for the pass: each beam's check writes over the one before.
    calc::WindBeamBlock w;
    for (int16_t level = 0; level <= 8; ++level) {
        if (plan.LevelUsed[level] == 0) continue;
        for (int16_t i = 0; i < design.BeamSpanCount[level]; ++i) {
            if (WindBeamOfSpan(level, i) == nullptr) continue;
            // Direction is read only after this call, which fills the block; the value 2 marks an
            // oblique beam, for which there is no grid line to name.
            beamCheckHooks().DesignWindBeam(w, level, i);
            if (w.Direction == 2) continue;
            // In file mode the figure goes first, placed two lines below the current report line,
            // so the line number must be read before the text advances it. In a printer run the
            // figure has to wait for the line count that WindBeamBlockLines() returns.
            if (!printer)
                s.WriteBeamFigure(0, 1, w.Direction, w.LineIndex, w.FromIndex, w.ToIndex, w.Span,
                                  noPointLoads, core::app().ReportLineNumber + 2, -1);
            const int lines = WindBeamBlockLines(w, printer);
            if (printer)
                s.PrintBeamFigure(0, 1, w.Direction, w.LineIndex, w.FromIndex, w.ToIndex, w.Span,
                                  noPointLoads, static_cast<int16_t>(lines), -1);
        }
    }
}

}  // namespace report

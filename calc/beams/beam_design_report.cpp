/*
 * Prints the summary table of the beam design and the framing plan pages. PrintBeamDesignSummary
 * writes the heading, picks one of two column layouts and goes through the levels; each beam's one
 * or two rows are made by overwriting cells in a copy of a template row. Outside printer mode the
 * same pass also ranks the largest ratios, logs errors and warnings, and writes the worst beams to
 * a separate file. Templates, column stops and row contents all depend on whether joint hardware
 * is in use, so they must be chosen from the same flag.
 */
#include "calc/beams/beam_design_report.h"

#include <array>
#include <cmath>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/floors/diaphragm_joint_tables.h"
#include "calc/floors/diaphragm_moments.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report_engine/beam_sizing.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report_engine/run_services.h"

namespace calc {

namespace eng = report::engine;

namespace {

// Report items of the print dialog.
constexpr int16_t kBeamSummaryPrintItem = 31;
constexpr int16_t kBeamFramingPlanPrintItem = 33;
// Figure kind of DrawStoreyPlan: the beam framing plan.
constexpr int16_t kBeamFramingPlanFigure = 3;

// Check flags of the design run (DesignBeamRecord::CheckFlags).
constexpr int16_t kHardwareRatioFlag = 2;
constexpr int16_t kHardwareDepthFlags = 4 | 8;
// These bits turn the depth cell red and get a message of their own, but they are masked out of
// the OK or NG judgement.
constexpr int16_t kTimberDepthFlags = 0x10 | 0x20;

using BeamSummaryLines = std::array<const char*, 6>;

// The six fixed lines of the summary table: 0 top border, 1 and 2 the head, 3 the separator
// before each beam, 4 the empty row (its "~Z" pairs keep the places of the red marks),
// 5 the bottom border. With hardware columns the ratio cells are narrow.
const BeamSummaryLines& BeamSummaryTemplate(bool hardwareColumns) {
    // Static storage lets the function return a reference that stays valid for the whole run.
    static constexpr BeamSummaryLines withHardware = {
        "┌───┬──────┬───────┬────┬────┬──┬──┬──┬──┬──┬──┬──┐",
        "│ 通り │    符号    │     材種     │  梁幅  │ 梁せい │曲げ│せん│たわ│梁上│金物│金物│判定│",
        "│      │            │              │  (cm)  │  (cm)  │    │ 断 │ み │曲げ│ Ｌ │ Ｒ │    │",
        "├───┼──────┼───────┼────┼────┼──┼──┼──┼──┼──┼──┼──┤",
        "│      │            │              │        │~Z ~Z       │~Z ~Z   │~Z ~Z   │~Z ~Z   │~Z "
        "~Z   │~Z ~Z   │~Z ~Z   │ ~Z  ~Z │",
        "└───┴──────┴───────┴────┴────┴──┴──┴──┴──┴──┴──┴──┘",
    };
    static constexpr BeamSummaryLines withoutHardware = {
        "┌───┬──────┬───────┬────┬────┬────┬────┬────┬────┬──┐",
        "│ 通り │    符号    │     材種     │  梁幅  │ 梁せい │  曲げ  │ せん断 │ たわみ "
        "│梁上曲げ│判定│",
        "│      │            │              │  (cm)  │  (cm)  │        │        │        │        "
        "│    │",
        "├───┼──────┼───────┼────┼────┼────┼────┼────┼────┼──┤",
        "│      │            │              │        │~Z ~Z       │~Z ~Z       │~Z ~Z       │~Z ~Z "
        "      │~Z ~Z       │ ~Z  ~Z │",
        "└───┴──────┴───────┴────┴────┴────┴────┴────┴────┴──┘",
    };
    return hardwareColumns ? withHardware : withoutHardware;
}

// Column positions for one of the two table forms. Stops 7 to 10 are the ratio columns, and
// RatioWidth must suit the distance between them.
struct BeamSummaryLayout {
    BeamTableStops Stops{};
    std::array<int16_t, 2> HardwareStops{};
    int16_t JudgementStop = 0;
    int16_t RatioWidth = 0;
};

BeamSummaryLayout BeamSummaryStops(bool hardwareColumns) {
    BeamSummaryLayout l;
    if (hardwareColumns) {
        // Each ratio column is its cell width plus 6: 4 places for the two marks around the value
        // and 2 for the rule. That gives 4 + 6 = 10 here and 8 + 6 = 14 in the other form. The
        // last three stops repeat the hardware and judgement positions.
        l.Stops = {0, 3, 11, 18, 25, 41, 51, 65, 75, 85, 95, 105, 115, 125};
        l.HardwareStops = {105, 115};
        l.JudgementStop = 125;
        l.RatioWidth = 4;
    } else {
        // The two trailing zeros stand for columns this form does not have; HardwareStops also
        // stays 0 and is not read while no hardware is in use.
        l.Stops = {0, 3, 11, 18, 25, 41, 51, 65, 79, 93, 107, 121, 0, 0};
        l.JudgementStop = 121;
        l.RatioWidth = 8;
    }
    return l;
}

// Separates the two runs of the report: the printer run only prints, and any other mode also feeds
// the ranking, the message log and the large-ratio file.
bool BeamReportPrinterMode() {
    return core::app().PrintMode == 1;
}

// An item must be both enabled and ticked. The number is used directly as an index, so it has to
// be a valid print item.
bool BeamPrintItemOn(int16_t item) {
    const eng::PrintItem& it = eng::printChoices().PrintItems[static_cast<std::size_t>(item)];
    return it.Enabled && it.Ticked;
}

std::string BeamGridCell(int16_t direction, int16_t k) {
    // The name is escaped before it is padded, so the 5 bytes are counted on the text that really
    // goes into the row.
    return core::LeftAlignBytes(eng::EscapeMarkup(core::plan().GridNames(direction, k)), 5);
}

std::string BeamTimberKindName(int16_t kind) {
    // A kind outside 0 to 12 gives an empty name instead of reading beyond the table.
    if (kind < 0 || kind > 12) return {};
    return core::general().TimberStrengthTable[static_cast<std::size_t>(kind)].Name;
}

// A splice end with any number, another end with a number above 0.
bool BeamEndHasHardware(const DesignBeamRecord& r, std::size_t end) {
    const int16_t number = r.EndHardwareNumber[end];
    return r.EndHardwareTable[end] == 2 ? number >= 0 : number > 0;
}

// The second row carries the end point of an oblique beam, the hardware names or the short-term
// ratios. When none of these apply, the callers drop it, although BuildBeamSummaryRow is always
// given one.
bool BeamSecondRowShown(const DesignBeamRecord& r, bool hardwareColumns, bool twoLine) {
    return BeamIsOblique(r) || hardwareColumns || twoLine;
}

// " X1通り Y1 - Y3" or, oblique, " X1 , Y1 - X3 , Y3", each name right-aligned in 5 bytes.
std::string BeamMessageLocation(const DesignBeamRecord& r) {
    const auto& plan = core::plan();
    if (BeamIsOblique(r))
        return " " + plan.GridNamesRight(0, r.StartX) + " , " + plan.GridNamesRight(1, r.StartY) +
               " - " + plan.GridNamesRight(0, r.EndX) + " , " + plan.GridNamesRight(1, r.EndY);
    if (r.StartX == r.EndX)
        return " " + plan.GridNamesRight(0, r.StartX) + "通り " + plan.GridNamesRight(1, r.StartY) +
               " - " + plan.GridNamesRight(1, r.EndY);
    return " " + plan.GridNamesRight(1, r.StartY) + "通り " + plan.GridNamesRight(0, r.StartX) +
           " - " + plan.GridNamesRight(0, r.EndX);
}

// Sends the outcome of one beam to the message log together with its grid position. Any check flag
// makes it an error; the warning for a red ratio comes only when no flag is set.
void LogBeamJudgement(int16_t level, const DesignBeamRecord& r, int16_t red) {
    const std::string where = driver().BeamLevelNames[level] + BeamMessageLocation(r);
    auto log = [&](const std::string& text) {
        core::AddCalcMessage(text, 1, level, r.StartX, r.StartY, r.EndX, r.EndY, -1);
    };
    int16_t flags = r.CheckFlags;
    if (flags != 0) {
        const std::string base = "    Error!    " + where;
        if ((flags & kHardwareDepthFlags) != 0) {
            log(base + " の金物は梁せいに対応していません。");
            // Hardware depth has been reported, so its bits go from the local copy to keep them
            // from also causing the strength message below. Flags of 4 give one message; flags of
            // 6 give the depth message, then 2 is left and gives the hardware strength message.
            flags = static_cast<int16_t>(flags & ~kHardwareDepthFlags);
        }
        if ((flags & kTimberDepthFlags) != 0) log(base + " の横架材のせいが指定範囲外です。(一覧)");
        // Any bit left besides the timber depth bits means lack of strength. The hardware wording
        // wins when its ratio bit is among them, otherwise the message speaks of the timber.
        if ((flags & ~kTimberDepthFlags) != 0)
            log(base + ((flags & kHardwareRatioFlag) != 0 ? " の金物耐力" : " の横架材の耐力") +
                "が不足しています。(一覧)");
    } else if (red == 1) {
        log("    Warning!  " + where + " の横架材の耐力が指定値以上です。(一覧)");
    }
}

// The beams of the level with the largest ratios, for the large-ratio file: the first three of
// the bending, shear and deflection lists, each beam once.
void WriteLargeBeamRatios(int16_t level, const BeamSummaryLines& t, const BeamSummaryLayout& l,
                          bool hardwareColumns, bool twoLine) {
    // Reads the lists that FeedBeamTopRatios filled for this level, so it has to run after the
    // level's rows and before the lists are reset for the next one.
    const auto& lists = eng::topRatioLists();
    std::vector<int16_t> chosen;
    for (const eng::TopRatioList* list : {&lists.TopRatios1, &lists.TopRatios2, &lists.TopRatios3})
        for (int i = 0; i < 3 && i < list->Count; ++i) {
            const int16_t member = list->Entries[static_cast<std::size_t>(i)].Member;
            // Keeps the order of first appearance: lists 4, 7, 2 and 7, 4, 9 and 2, 9, 1 give the
            // beams 4, 7, 2, 9, 1. At most nine beams can result.
            bool known = false;
            for (int16_t k : chosen) known = known || k == member;
            if (!known) chosen.push_back(member);
        }
    eng::WriteToFile3(driver().BeamLevelNames[level]);
    for (std::size_t i = 0; i <= 2; ++i) eng::WriteToFile3(t[i]);
    for (int16_t k : chosen) {
        eng::WriteToFile3(t[3]);
        std::string row1 = t[4], row2 = t[4];
        // The returned red mark is not needed here, because the beam was already judged and logged
        // while the table was printed.
        BuildBeamSummaryRow(level, k, l.Stops, l.HardwareStops, l.JudgementStop, row1, row2,
                            twoLine, l.RatioWidth);
        eng::WriteToFile3(row1);
        if (BeamSecondRowShown(beamDesign().DesignBeamTable[level][k], hardwareColumns, twoLine))
            eng::WriteToFile3(row2);
    }
    eng::WriteToFile3(t[5]);
}

void PrintBeamSummaryLevel(int16_t level, const BeamSummaryLines& t, const BeamSummaryLayout& l,
                           bool hardwareColumns, bool twoLine) {
    const bool fileMode = !BeamReportPrinterMode();
    const auto& design = beamDesign();
    eng::EndReportLine(driver().BeamLevelNames[level]);
    if (twoLine) {
        eng::EndReportLine("上段：長期");
        eng::EndReportLine("下段：短期");
    }
    const std::vector<std::string> head(t.begin(), t.end());
    eng::OutputTextRange(head, 0, 3, 3, 5);
    auto& lists = eng::topRatioLists();
    // The lists hold record numbers that mean something within one level only, so they start
    // afresh at each level.
    if (fileMode)
        for (eng::TopRatioList* list :
             {&lists.TopRatios1, &lists.TopRatios2, &lists.TopRatios3, &lists.TopRatios4})
            eng::InitTopRatios(*list);

    for (int16_t k = 0; k < design.DesignBeamCount[level]; ++k) {
        const DesignBeamRecord& r = design.DesignBeamTable[level][k];
        if (r.Excluded != 0) continue;
        if (fileMode) FeedBeamTopRatios(level, k);
        eng::OutputHeading(t[3]);
        // Every beam starts from a fresh copy of the template, since the cells are overwritten in
        // place and would otherwise show the previous beam's values.
        std::string row1 = t[4], row2 = t[4];
        const int16_t red = BuildBeamSummaryRow(level, k, l.Stops, l.HardwareStops, l.JudgementStop,
                                                row1, row2, twoLine, l.RatioWidth);
        // Needs the red result of the row just built, so it cannot move ahead of
        // BuildBeamSummaryRow.
        if (fileMode) LogBeamJudgement(level, r, red);
        eng::OutputHeading(row1);
        if (BeamSecondRowShown(r, hardwareColumns, twoLine)) eng::OutputHeading(row2);
    }
    eng::OutputHeading(t[5]);
    // The large-ratio file covers only the levels from the lowest storey up to 4, though the table
    // itself is printed for others too.
    if (fileMode && level >= core::plan().LowestStorey && level <= 4)
        WriteLargeBeamRatios(level, t, l, hardwareColumns, twoLine);
}

}  // namespace

// Compares the limits for bending, shear and deflection in slots 0 to 2 with their short-term
// partners in slots 3 to 5. Limits of 1, 1, 1 and 1, 1, 0.9 differ in the last pair, so long-term
// and short-term ratios get a row each; with equal pairs one row is enough.
bool BeamTwoLineMode() {
    const auto& limit = core::general().BeamRatioLimits;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(limit[i] - limit[i + 3]) > 0.0001f) return true;
    return false;
}

// Both coordinates must differ; a beam along a grid line, or one whose ends coincide, is not
// oblique.
bool BeamIsOblique(const DesignBeamRecord& r) {
    return r.StartX != r.EndX && r.StartY != r.EndY;
}

void PutBeamIdentityCells(const DesignBeamRecord& r, const BeamTableStops& stops, std::string& row1,
                          std::string& row2) {
    // An oblique beam lies on no single grid line, so the line column stays empty and the start
    // and end points stand one above the other in the symbol column.
    if (BeamIsOblique(r)) {
        core::ReplaceBytesAt(row1, stops[2],
                             BeamGridCell(0, r.StartX) + "," + BeamGridCell(1, r.StartY) + "-");
        core::ReplaceBytesAt(row2, stops[2],
                             BeamGridCell(0, r.EndX) + "," + BeamGridCell(1, r.EndY));
    } else {
        // Along Y the line is an X line and the span runs over Y lines; along X the reverse.
        const bool alongY = r.StartX == r.EndX;
        const int16_t lineDir = alongY ? 0 : 1;
        const int16_t spanDir = alongY ? 1 : 0;
        core::ReplaceBytesAt(row1, stops[1], BeamGridCell(lineDir, alongY ? r.StartX : r.StartY));
        core::ReplaceBytesAt(row1, stops[2], BeamGridCell(spanDir, alongY ? r.StartY : r.StartX));
        // Directly after the 5-byte name: with the stop at 11 the name fills 11 to 15, the dash
        // stands at 16 and the end name starts at 18.
        core::ReplaceBytesAt(row1, stops[2] + 5, "-");
        core::ReplaceBytesAt(row1, stops[3], BeamGridCell(spanDir, alongY ? r.EndY : r.EndX));
    }
    // The 2 taken off leaves room for the column rule: from stop 25 to stop 41 the name gets 14
    // bytes, and the width cell below gets 51 - 41 - 2 = 8.
    core::ReplaceBytesAt(row1, stops[4],
                         core::LeftAlignBytes(eng::EscapeMarkup(BeamTimberKindName(r.TimberKind)),
                                              stops[5] - stops[4] - 2));
    core::ReplaceBytesAt(
        row1, stops[5],
        core::FormatRight1(static_cast<float>(r.Width) / 10, stops[6] - stops[5] - 2));
}

// Fills both rows for one beam and returns 1 if a ratio cell was marked red. The rows must be
// copies of the template that matches the stops. The red flag is shared by all ratio cells through
// the lambda, so one red cell is enough.
int16_t BuildBeamSummaryRow(int16_t level, int16_t entry, const BeamTableStops& stops,
                            const std::array<int16_t, 2>& hardwareStops, int16_t judgementStop,
                            std::string& row1, std::string& row2, bool twoLine,
                            int16_t ratioWidth) {
    const auto& g = core::general();
    const DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    const auto& limit = g.BeamRatioLimits;
    const bool hardwareColumns = beamDesign().JointHardwareInUse != 0;
    bool red = false;
    auto ratio = [&](std::string& row, int16_t stop, float value, float lim) {
        core::ReplaceBytesAt(row, stops[static_cast<std::size_t>(stop)],
                             eng::MarkedRatioCell(value, lim, ratioWidth, red));
    };

    PutBeamIdentityCells(r, stops, row1, row2);
    // A log shows a word in place of the depth, since its depth equals the width already printed.
    if (r.Kind == core::beam_kind::kLog) {
        core::ReplaceBytesAt(row1, stops[6], "~Z丸太~Z");
    } else {
        const bool outside = (r.CheckFlags & kTimberDepthFlags) != 0;
        const std::string depth = core::FormatRight1(static_cast<float>(r.Depth) / 10, 8);
        // Red and plain marks have the same length, so the cell fills 12 bytes either way and the
        // columns after it do not shift.
        core::ReplaceBytesAt(row1, stops[6], outside ? "~R" + depth + "~S" : "~Z" + depth + "~Z");
    }
    if (twoLine) {
        // In the summary arrays slot 0 is long term and slot 1 short term, each set against its
        // own limits; slot 2 is the single figure used when the table has one row per beam.
        ratio(row1, 7, r.BendingSummary[0], limit[0]);
        ratio(row1, 8, r.ShearSummary[0], limit[1]);
        ratio(row1, 9, r.DeflectionSummary[0], limit[2]);
        ratio(row2, 7, r.BendingSummary[1], limit[3]);
        ratio(row2, 8, r.ShearSummary[1], limit[4]);
        ratio(row2, 9, r.DeflectionSummary[1], limit[5]);
    } else {
        ratio(row1, 7, r.BendingSummary[2], limit[0]);
        ratio(row1, 8, r.ShearSummary[2], limit[1]);
        ratio(row1, 9, r.DeflectionSummary[2], limit[2]);
    }
    // Only beams under a bearing wall have this ratio. It is set against the short-term bending
    // limit, so in the two-row form it belongs in the lower row.
    if (r.CarriesBearingWall != 0)
        ratio(twoLine ? row2 : row1, 10, r.TopLoadBendingRatio, limit[3]);
    if (hardwareColumns)
        for (std::size_t e = 0; e < 2; ++e) {
            if (!BeamEndHasHardware(r, e)) continue;
            core::ReplaceBytesAt(
                row1, hardwareStops[e],
                eng::MarkedRatioCell(r.HardwareRatio[e], g.BeamHardwareRatioLimit, 4, red));
            // The name goes below its ratio. The added marks keep the number of mark characters
            // the template had in this cell.
            core::ReplaceBytesAt(
                row2, hardwareStops[e],
                HardwareNameInBrackets(r.EndHardwareTable[e], r.EndHardwareNumber[e], 0) + "~Z~Z");
        }
    // The judgement follows the check flags, not the red cells: a beam can show a red ratio and
    // still be OK, which is the case LogBeamJudgement reports as a warning.
    const bool ng = (r.CheckFlags & ~kTimberDepthFlags) != 0;
    // Both texts are 8 bytes long, so the closing rule of the row stays in place.
    core::ReplaceBytesAt(row1, judgementStop, ng ? "~RNG~S  " : "  ~ZOK~Z");
    return red ? 1 : 0;
}

// Ranks by the slot 2 figures whatever row form is printed, so the choice of beams does not depend
// on BeamTwoLineMode.
void FeedBeamTopRatios(int16_t level, int16_t entry) {
    const DesignBeamRecord& r = beamDesign().DesignBeamTable[level][entry];
    auto& lists = eng::topRatioLists();
    eng::AddTopRatio(lists.TopRatios1, entry, r.BendingSummary[2]);
    eng::AddTopRatio(lists.TopRatios2, entry, r.ShearSummary[2]);
    eng::AddTopRatio(lists.TopRatios3, entry, r.DeflectionSummary[2]);
}

void PrintBeamDesignSummary() {
    const auto& g = core::general();
    const bool twoLine = BeamTwoLineMode();
    if (BeamReportPrinterMode()) {
        if (!BeamPrintItemOn(kBeamSummaryPrintItem)) return;
        // A nonzero answer from the hook means that this table is not printed here; the check
        // comes before the diagram page is closed, so nothing has been changed yet.
        if (eng::tableFormHooks().BeamTableForm() != 0) return;
        eng::CloseDiagramPage();
    } else {
        eng::WriteToFile3("検定比の大きい梁一覧");
    }

    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    core::AddContentsEntry("3.3.   梁・桁・胴差の設計", -1);
    // Item 16 is opened here and closed after the last level, so all of the table's output has to
    // stay between the two calls.
    eng::RegisterSummaryItemFirst(16);
    eng::RegisterSummaryItemFirst(68);
    core::AddContentsEntry("3.3.1. 梁・桁・胴差の設計（一覧）", -1);
    if (g.Notice1791Bracing != 0)
        eng::EndReportLine("       【告示第１７９１号1項により  地震力応力×1.5倍】");
    eng::EndReportLine("       部材検定条件");
    eng::PutReportText("       低減率");
    eng::PutReportText("  Z = " + core::FormatInteger(g.BeamModulusReduction) + "(%)");
    eng::PutReportText("  A = " + core::FormatInteger(g.BeamAreaReduction) + "(%)");
    eng::PutReportText("  I = " + core::FormatInteger(g.BeamInertiaReduction) + "(%)");
    eng::EndReportLine("");
    PrintHardwareLegend(1);

    const bool hardwareColumns = beamDesign().JointHardwareInUse != 0;
    const BeamSummaryLines& t = BeamSummaryTemplate(hardwareColumns);
    const BeamSummaryLayout layout = BeamSummaryStops(hardwareColumns);
    for (int16_t level = 0; level <= 8; ++level)
        if (beamDesign().DesignBeamCount[level] > 0)
            PrintBeamSummaryLevel(level, t, layout, hardwareColumns, twoLine);
    eng::RegisterSummaryItemLast(16);
}

// Runs only in printer mode with its print item on. It goes through the planes in the driver's
// order, skips those whose level has no design beams, and starts each plan with a page-break check
// and its own heading.
void PrintFramingPlanHeading() {
    if (!BeamReportPrinterMode() || !BeamPrintItemOn(kBeamFramingPlanPrintItem)) return;
    eng::CloseDiagramPage();
    const DriverState& d = driver();
    for (int16_t p = 0; p < d.PlaneCount; ++p) {
        const int16_t level = d.PlaneLevels[p];
        if (beamDesign().DesignBeamCount[level] <= 0) continue;
        eng::CheckReportPageBreak();
        eng::lineEngine().PageMarksEnabled = -1;
        eng::EndReportLine(d.BeamLevelFloorNames[level] + "伏図");
        eng::EndReportLine();
        eng::FlushReportBlock();  // the heading stands above its figure
        eng::figureServices().DrawStoreyPlan(level, kBeamFramingPlanFigure, 0, 0, -1);
    }
}

}  // namespace calc

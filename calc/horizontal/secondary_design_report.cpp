/*
 * Prints section 3.8. of the report from results that already stand in horizontal(); no sums or
 * centres are worked out here. PrintSecondaryDesign picks one of two sequences by the
 * AllowableStressRoute flag: the longer one has notes and the tables of the centres of gravity and
 * rigidity, the other starts straight at the eccentricity table by case. The centre tables go out
 * through WriteLineItemRows, which lets its caller write values into a blank row at fixed places,
 * followed by a total row and the quotient that gives the centre. Text goes out in calling order,
 * so moving a call moves its part of the report.
 */
#include "calc/horizontal/secondary_design_report.h"

#include <array>
#include <cstddef>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/horizontal/eccentricity_tables.h"
#include "calc/horizontal/stiffness_ratio.h"
#include "calc/horizontal/torsion.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report_engine/run_services.h"

namespace calc {

namespace {

namespace eng = report::engine;

constexpr const char* kSdSection = "3.8.";
constexpr int kSecondaryDesignPrintItem = 42;
// One grid unit is 0.01 mm, so 91000 units print as 0.910 m.
constexpr double kSdGridUnitsPerMetre = 100000.0;

std::size_t SdIdx(int i) {
    return static_cast<std::size_t>(i);
}

bool SdPrinterMode() {
    return core::app().PrintMode == 1;
}

std::string SdSubsection(int n) {
    return std::string(kSdSection) + std::to_string(n) + ".";
}

void WriteNoteLines(std::initializer_list<const char*> lines) {
    for (const char* l : lines) eng::EndReportLine(l);
}

// Names the first grid line of both directions as the origin. The closing bracket is added here,
// so start has to leave one open.
void WriteOriginLine(const char* start) {
    const auto& plan = core::plan();
    eng::EndReportLine(std::string(start) + plan.GridNames(0, 1) + "," + plan.GridNames(1, 1) +
                       ")とする。");
}

float SdMetres(int32_t gridUnits) {
    return static_cast<float>(gridUnits / kSdGridUnitsPerMetre);
}

std::string SdThree(float v) {
    return core::FormatFixedDecimals(v, 3);
}

// The texts that tell the two routes' centre-of-gravity tables apart.
struct GravityLabels {
    const char* Title;
    std::array<const char*, 2> Headers;  // per axis
    std::array<const char*, 2> Results;
    // False drops the section line in PrintGravityCentreTables, and its section argument then goes
    // unused.
    bool SectionHeading;
};

const GravityLabels kWallRouteGravity = {
    "重心位置 Ｇ",
    {"│ 通り │  Ｗｉ（kN）  │  Ｌxi（m）   │Ｗi・Ｌxi（kN・m）  │",
     "│ 通り │  Ｗｉ（kN）  │  Ｌyi（m）   │Ｗi・Ｌyi（kN・m）  │"},
    {"Ｇx = Σ(Ｗi・Ｌxi)／ΣＷi = ", "Ｇy = Σ(Ｗi・Ｌyi)／ΣＷi = "},
    true};
// The torsion notes use G for the centre of rigidity, so the centre of gravity is O here, while in
// the wall route's notes G is the centre of gravity. The letters must follow the notes of the same
// route.
const GravityLabels kTorsionRouteGravity = {
    "重心位置 Ｏ",
    {"│ 通り │   Ｗj（kN）  │    xj（m）   │  Ｗj・xj（kN・m）  │",
     "│ 通り │   Ｗj（kN）  │    yj（m）   │  Ｗj・yj（kN・m）  │"},
    {"Ｏx = Σ(Ｗj・xj)／ΣＷj = ", "Ｏy = Σ(Ｗj・yj)／ΣＷj = "},
    false};

constexpr const char* kGravityTop = "┌───┬───────┬───────┬──────────┐";
constexpr const char* kGravityLineSeparator = "├───┼───────┼───────┼──────────┤";
constexpr const char* kGravityItemSeparator = "│      ├───────┼───────┼──────────┤";
// Counted from 1 with each bar two places wide, the bars stand at 1, 9, 25, 41 and 63. The fields
// between them begin at 3, 11, 27 and 43, the positions PrintGravityStorey writes to, and the
// three value fields are 14, 14 and 20 wide. A change to this row has to be carried into those
// numbers and the separators.
constexpr const char* kGravityBlankRow =
    "│      │              │              │                    │";
constexpr const char* kGravityBottom = "└───┴───────┴───────┴──────────┘";

constexpr const char* kRigidityTop = "┌───┬───────┬───────┬────────┬────────┐";
constexpr const std::array<const char*, 2> kRigidityHeaders = {
    "│ 通り │   Σαili    │  Ｌxi（m）   │ Σαili・Ｌxi  │Σαili・Ｌxi~A2~B  │",
    "│ 通り │   Σαili    │  Ｌyi（m）   │ Σαili・Ｌyi  │Σαili・Ｌyi~A2~B  │"};
constexpr const char* kRigidityLineSeparator = "├───┼───────┼───────┼────────┼────────┤";
constexpr const char* kRigidityItemSeparator = "│      ├───────┼───────┼────────┼────────┤";
// Here the bars stand at 1, 9, 25, 41, 59 and 77, so the last two fields are 16 wide and begin at
// 43 and 61.
constexpr const char* kRigidityBlankRow =
    "│      │              │              │                │                │";
constexpr const char* kRigidityBottom = "└───┴───────┴───────┴────────┴────────┘";
constexpr std::array<const char*, 2> kRigidityResults = {"Ｋx = Σ(αili・Ｌx)／Σαili = ",
                                                         "Ｋy = Σ(αili・Ｌy)／Σαili = "};

// The rows of the items of one storey and axis, line by line: the line's name on its first item,
// a full separator before it and a partial one before every further item.
template <class Item, class Fill>
void WriteLineItemRows(const std::vector<Item>& items, int16_t storey, int16_t axis,
                       const char* lineSeparator, const char* itemSeparator, const char* blankRow,
                       Fill fill) {
    const auto& plan = core::plan();
    for (int16_t line = 1; line <= driver().UsedGridExtentMax; ++line) {
        bool first = true;
        for (const Item& it : items) {
            if (it.Storey != storey || it.Axis != axis || it.Line != line) continue;
            // A separator goes before each row and none after the last, so the caller writes the
            // header first and a full separator ahead of the total.
            eng::EndReportLine(first ? lineSeparator : itemSeparator);
            std::string row = blankRow;
            if (first) core::ReplaceBytesAt(row, 3, plan.GridNamesLeft(axis, line));
            fill(row, it);
            eng::EndReportLine(row);
            first = false;
        }
    }
}

void PrintGravityStorey(int16_t s, const GravityLabels& labels) {
    const auto& plan = core::plan();
    const auto& h = horizontal();
    const auto& lists = core::choiceLists();
    for (int16_t a = 1; a >= 0; --a) {
        const auto ai = SdIdx(a);
        eng::FlushReportBlock();
        eng::PutReportText(plan.StoreyNames[s]);
        eng::PutReportText(labels.Title);
        eng::PutReportText(lists.DirectionLettersLower[ai]);
        eng::EndReportLine();
        eng::EndReportLine(kGravityTop);
        eng::EndReportLine(labels.Headers[ai]);
        WriteLineItemRows(h.GravityLineItems, s, a, kGravityLineSeparator, kGravityItemSeparator,
                          kGravityBlankRow, [](std::string& row, const GravityLineItem& it) {
                              core::ReplaceBytesAt(row, 11, core::FormatKiloRight3(it.Weight, 14));
                              core::ReplaceBytesAt(row, 27,
                                                   core::FormatRight3(SdMetres(it.Coordinate), 14));
                              core::ReplaceBytesAt(row, 43, core::FormatKiloRight3(it.Moment, 20));
                          });
        eng::EndReportLine(kGravityLineSeparator);
        // The result line quotes the sums of the total row as they stand there.
        const std::string weight = core::FormatKiloRight3(h.GravityWeightTotals[s][ai], 14);
        const std::string moment = core::FormatKiloRight3(h.GravityMomentTotals[s][ai], 20);
        // The coordinate field at 27 stays blank in the total row: the centre comes from moment
        // over weight, and a sum of distances plays no part in it.
        std::string total = kGravityBlankRow;
        core::ReplaceBytesAt(total, 3, " 計");
        core::ReplaceBytesAt(total, 11, weight);
        core::ReplaceBytesAt(total, 43, moment);
        eng::EndReportLine(total);
        eng::EndReportLine(kGravityBottom);
        eng::PutReportText(labels.Results[ai]);
        // The sums are padded on the left for the table, and TrimLeft takes that off for the
        // running line. The quotient is the stored centre, not one worked out from these rounded
        // texts, so its last digit may differ from a hand check.
        eng::EndReportLine(core::TrimLeft(moment) + " ／ " + core::TrimLeft(weight) + " = " +
                           SdThree(h.CentreOfGravity[s][ai]) + "(m)");
        eng::EndReportLine();
        eng::FlushReportBlock();
    }
}

void PrintRigidityStorey(int16_t s) {
    const auto& plan = core::plan();
    const auto& h = horizontal();
    const auto& lists = core::choiceLists();
    for (int16_t a = 1; a >= 0; --a) {
        const auto ai = SdIdx(a);
        // The centre of rigidity along one axis follows from loading across it: the walls that
        // resist y loading fix its x. So axis 0 is headed with direction 1 and axis 1 with
        // direction 0, while items and totals are still picked by axis.
        const auto d = SdIdx(1 - a);
        eng::FlushReportBlock();
        eng::PutReportText(plan.StoreyNames[s]);
        eng::PutReportText(lists.DirectionNames[d]);
        eng::PutReportText("加力 剛心位置 ");
        eng::PutReportText(lists.LoadDirectionMarks[d]);
        eng::PutReportText(",");
        // One table serves two load marks, d and d + 2, so both are named: 0 and 2 for axis 1, 1
        // and 3 for axis 0.
        eng::EndReportLine(lists.LoadDirectionMarks[d + 2]);
        eng::EndReportLine(kRigidityTop);
        eng::EndReportLine(kRigidityHeaders[ai]);
        WriteLineItemRows(
            h.RigidityLineItems, s, a, kRigidityLineSeparator, kRigidityItemSeparator,
            kRigidityBlankRow, [](std::string& row, const RigidityLineItem& it) {
                core::ReplaceBytesAt(row, 11, core::FormatRight3(it.WallStiffness, 14));
                core::ReplaceBytesAt(row, 27, core::FormatRight3(SdMetres(it.Coordinate), 14));
                core::ReplaceBytesAt(row, 43, core::FormatRight3(it.Moment, 16));
                core::ReplaceBytesAt(row, 61, core::FormatRight3(it.SecondMoment, 16));
            });
        eng::EndReportLine(kRigidityLineSeparator);
        std::string total = kRigidityBlankRow;
        core::ReplaceBytesAt(total, 3, " 計");
        core::ReplaceBytesAt(total, 11, core::FormatRight3(h.RigidityTotals[s][ai], 14));
        core::ReplaceBytesAt(total, 43, core::FormatRight3(h.RigidityMomentTotals[s][ai], 16));
        core::ReplaceBytesAt(total, 61,
                             core::FormatRight3(h.RigiditySecondMomentTotals[s][ai], 16));
        eng::EndReportLine(total);
        eng::EndReportLine(kRigidityBottom);
        eng::PutReportText(kRigidityResults[ai]);
        eng::EndReportLine(SdThree(h.RigidityMomentTotals[s][ai]) + " ／ " +
                           SdThree(h.RigidityTotals[s][ai]) + " = " +
                           SdThree(h.CentreOfRigidity[s][ai]) + "(m)");
        eng::EndReportLine();
        eng::FlushReportBlock();
    }
}

// In printer mode a storey's tables begin with its figure: the title, three empty lines and
// the figure itself.
void WriteFigureTitle(const std::string& title) {
    eng::EndReportLine(title);
    for (int i = 0; i < 3; ++i) eng::EndReportLine();
}

}  // namespace

std::string SectionCodeText(int16_t code) {
    return core::TrimRight(core::SectionNumberText(code));
}

// In printer mode the section appears only if its print item is both enabled and ticked; in other
// modes that choice isn't looked at. The diagram page is closed only after this test, so a section
// left out doesn't disturb it.
void PrintSecondaryDesign() {
    const auto& g = core::general();
    if (SdPrinterMode()) {
        const eng::PrintItem& item = eng::printChoices().PrintItems[kSecondaryDesignPrintItem];
        if (!item.Enabled || !item.Ticked) return;
        eng::CloseDiagramPage();
    }
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    core::AddContentsEntry(std::string(kSdSection) + " 二次設計", -1);
    eng::RegisterSummaryItemFirst(73);
    eng::RegisterSummaryItemFirst(34);
    auto& writeDrift = eng::storeyDriftHooks().WriteSecondaryDesign;
    if (g.Routes.AllowableStressRoute == 0) {
        // PrintGravityCentreTables reads the same route flag again for its labels, so in this
        // branch it uses the wall route's texts, matching the notes printed first. The subsection
        // numbers are fixed and have to be kept in step with the order of the calls.
        PrintEccentricityNotes();
        PrintGravityCentreTables(SdSubsection(1), 0);
        PrintRigidityCentreTables(SdSubsection(2));
        PrintEccentricityTable(SdSubsection(3), g.Route2, 0);
        // Writes nothing on this route: the report has no subsection 4.
        writeDrift(SdSubsection(4), 1);
        PrintStiffnessRatio(SdSubsection(5));
    } else {
        PrintEccentricityTableByCase(SdSubsection(1), g.Route2, 0);
        writeDrift(SdSubsection(2), 1);
        PrintStiffnessRatio(SdSubsection(3));
    }
    // Pairs with RegisterSummaryItemFirst(34) above and stands after both branches; a return put
    // between them would skip it.
    eng::RegisterSummaryItemLast(34);
}

// The notes give Jx as the second moment about the origin less the total times Ky squared, which
// equals the second moment about the centre of rigidity. Two walls of stiffness 1 at 0 and 4 m
// have Ky = 2: 16 - 2 * 4 = 8, the same as 4 + 4 taken from the centre. The ratios cross the axes:
// Rex divides ey, not ex, by rex.
void PrintEccentricityNotes() {
    eng::FlushReportBlock();
    WriteOriginLine("  計算の原点は、座標の左下(");
    WriteNoteLines({"",
                    "",
                    "  Ｌx  : 原点からのＸ方向距離",
                    "  Ｌy  : 原点からのＹ方向距離",
                    "",
                    "  Ｇx  : 原点からのＸ方向重心位置",
                    "  Ｇy  : 原点からのＹ方向重心位置",
                    "",
                    "  Ｋx  : 原点からのＸ方向剛心位置",
                    "  Ｋy  : 原点からのＹ方向剛心位置",
                    "",
                    "  ｅx  : Ｘ方向偏心距離",
                    "  ｅy  : Ｙ方向偏心距離",
                    "",
                    "         ｅx = │Ｇx - Ｋx│",
                    "",
                    "         ｅy = │Ｇy - Ｋy│",
                    "",
                    " Jx+Jy : ねじり剛性",
                    "         Ｊx = (Σαilix・Ly~A2~B) - (Σαili)x・Ｋy~A2~B",
                    "         Ｊy = (Σαiliy・Lx~A2~B) - (Σαili)y・Ｋx~A2~B",
                    "",
                    "  ｒex : Ｘ方向弾力半径",
                    "  ｒey : Ｙ方向弾力半径",
                    "",
                    "         ｒex = ~U  (Jx + Jy) ／ (Σαili)x~V",
                    "",
                    "         ｒey = ~U  (Jx + Jy) ／ (Σαili)y~V",
                    "",
                    "  Ｒex : Ｘ方向偏心率",
                    "  Ｒey : Ｙ方向偏心率",
                    "         Ｒex = ｅy  ／ ｒｅx",
                    "         Ｒey = ｅx  ／ ｒｅy",
                    "",
                    "  αi  : 壁倍率",
                    "",
                    "   li  : 耐力壁の長さ",
                    ""});
    eng::FlushReportBlock();
}

// Xj and Yj are measured from the centre of rigidity G, so Jx is a plain sum of D times distance
// squared with nothing taken off, unlike in PrintEccentricityNotes. Two walls with D = 1 at -2 and
// +2 m give 4 + 4 = 8. The letters G and O have to agree with kTorsionRouteGravity.
void PrintTorsionEccentricityNotes() {
    eng::FlushReportBlock();
    WriteOriginLine("  計算の原点Ｃは、座標の左下(");
    WriteNoteLines({"",
                    "",
                    "  xj   : 原点Ｃからの耐力壁の図心の位置",
                    "  yj   : 原点Ｃからの耐力壁の図心の位置",
                    "",
                    "  Ｇx  : 原点ＣからのＸ方向剛心位置",
                    "  Ｇy  : 原点ＣからのＹ方向剛心位置",
                    "",
                    "  Ｏx  : 原点ＣからのＸ方向重心位置",
                    "  Ｏy  : 原点ＣからのＹ方向重心位置",
                    "",
                    "  ｅx  : Ｘ方向偏心距離",
                    "  ｅy  : Ｙ方向偏心距離",
                    "",
                    "         ｅx = │Ｇx - Ｏx│",
                    "",
                    "         ｅy = │Ｇy - Ｏy│",
                    "",
                    "",
                    "  Xj   : 剛心Ｇを原点とした耐力壁の図心の位置",
                    "  Yj   : 剛心Ｇを原点とした耐力壁の図心の位置",
                    "",
                    " Jx+Jy : ねじり剛性",
                    "         Jx = ΣDx・Yj~A2~B",
                    "         Jy = ΣDy・Xj~A2~B",
                    "",
                    "  ｒex : Ｘ方向弾力半径",
                    "  ｒey : Ｙ方向弾力半径",
                    "",
                    "         ｒex = ~U  (Jx + Jy) ／ ΣDx~V",
                    "",
                    "         ｒey = ~U  (Jx + Jy) ／ ΣDy~V",
                    "",
                    "  Ｒex : Ｘ方向偏心率",
                    "  Ｒey : Ｙ方向偏心率",
                    "         Ｒex = ｅy  ／ ｒｅx",
                    "         Ｒey = ｅx  ／ ｒｅy",
                    ""});
    eng::FlushReportBlock();
}

void PrintGravityCentreTables(const std::string& section, int16_t includePenthouse) {
    const auto& plan = core::plan();
    const GravityLabels& labels =
        core::general().Routes.AllowableStressRoute == 0 ? kWallRouteGravity : kTorsionRouteGravity;
    eng::CheckReportPageBreak();
    if (labels.SectionHeading) eng::EndReportLine(section + " 重心の計算");
    // With includePenthouse 0 the tables begin at StoreyCount, otherwise at TopStorey, and run
    // down to LowestStorey.
    const int16_t top = includePenthouse != 0 ? plan.TopStorey : plan.StoreyCount;
    for (int16_t s = top; s >= plan.LowestStorey; --s) {
        eng::FlushReportBlock();
        // The first storey is left out because the check ahead of the heading already serves it.
        if (s != top) eng::CheckReportPageBreak();
        if (SdPrinterMode()) {
            WriteFigureTitle(plan.StoreyNames[s] + "長期（床梁たわみ用）軸力（kN）");
            eng::figureServices().DrawForcePlan(s, 4, 2, -1, -1, -1);
        }
        PrintGravityStorey(s, labels);
    }
}

void PrintRigidityCentreTables(const std::string& section) {
    const auto& plan = core::plan();
    eng::CheckReportPageBreak();
    eng::EndReportLine(section + " 剛心の計算");
    // Unlike the gravity tables, these never go above StoreyCount, and their section line is
    // printed whatever the route.
    for (int16_t s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
        eng::FlushReportBlock();
        if (s != plan.StoreyCount) eng::CheckReportPageBreak();
        if (SdPrinterMode()) {
            WriteFigureTitle(plan.StoreyNames[s] + "壁倍率");
            eng::figureServices().DrawStoreyPlan(s, 0, 0, 6, -1);
        }
        PrintRigidityStorey(s);
    }
}

}  // namespace calc

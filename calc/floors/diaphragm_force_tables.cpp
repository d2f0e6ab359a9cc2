/*
 * Prints the tables that check the floor planes against horizontal load, and the corrected-moment
 * table. The load section writes its legend, then the line weights with the seismic tables, then
 * the line wind loads with the wind tables, storeys from the top down and four tables per storey
 * for the two load directions and senses. Each row is a copy of a fixed-width template line whose
 * byte ranges are overwritten with values from horizontal() and diaphragmTables(), so both must be
 * filled beforehand. A band whose end shear exceeds its capacity is marked in the row and leads to
 * one error line per table.
 */
#include "calc/floors/diaphragm_force_tables.h"

#include <cmath>
#include <vector>

#include "calc/floors/diaphragm_check.h"
#include "calc/floors/diaphragm_diagram.h"
#include "calc/floors/diaphragm_line_tables.h"
#include "calc/floors/diaphragm_report_frame.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/line_weight_tables.h"
#include "calc/horizontal/torsion.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"

namespace calc {

namespace {

namespace eng = report::engine;
namespace fr = diaphragm_frame;

// Template lines of the load table; line 1 has an X and a Y form.
enum LoadLine {
    // These values are subscripts into the template and must follow the order of the push_back
    // calls in LoadTableTemplates.
    kLoadTop = 0,
    kLoadHead1 = 1,
    kLoadHead2 = 2,
    kLoadHead3 = 3,
    kLoadSeparator = 4,
    kLoadData = 5,
    kLoadBottom = 6
};
// The penthouse tables keep columns 1 and 2.
constexpr int kPenthouseTableBytes = 20;
// Magnitudes up to this count as zero, and their cells stay blank.
constexpr float kShownLoad = 0.0001f;

struct LoadTemplates {
    std::vector<std::string> x, y;  // the lines with the X / Y form of heading line 1
};

// Builds the X and Y forms of the table together, then adapts both to the load case and the
// penthouse. Cell positions count bytes from 1, with two bytes for each vertical bar: the first
// cell starts at 3, the next at 3 + 6 + 2 = 11, then 23, 33, 51, 61 and 71.
LoadTemplates LoadTableTemplates(bool seismic, bool penthouse) {
    const std::vector<int> widths = {6, 10, 8, 16, 8, 8, 4, 8, 4};
    // Only the weight symbol and the names of the two end shears differ between the X and Y
    // headings, so the rest is written once.
    auto head1 = [](const char* weight, const char* low, const char* high) {
        return fr::Row({" 通り ", "負担地震力", weight, "ｗj・lj + ＱE上j", "  Ｑa   ", low, "    ",
                        high, "    "});
    };
    std::vector<std::string> base;
    base.push_back(fr::Border(widths, "┌", "┬", "┐"));
    base.push_back(head1("Ｗj     ", " Ｑ下端 ", " Ｑ上端 "));
    base.push_back(fr::Row({"      ", "  ＱE下j  ", "Ｗj,j+1 ", "ｗj,j+1・lj,j+1 ", "        ",
                            "        ", "判定", "        ", "判定"}));
    base.push_back(fr::Row({"      ", "   (kN) 　", "  (kN)  ", "      (kN)      ", "  (kN)  ",
                            "  (kN)  ", "    ", "  (kN)  ", "    "}));
    base.push_back(fr::Border(widths, "├", "┼", "┤"));
    // The judgement cells hold 8 bytes against a width of 4, because the four bytes of the ~ codes
    // are not counted in the width. That is why the cell after byte 71 begins at 71 + 8 + 2 = 81.
    base.push_back(fr::Row({"      ", "          ", "        ", core::Blanks(16), "        ",
                            "        ", " ~Z  ~Z ", "        ", " ~Z  ~Z "}));
    base.push_back(fr::Border(widths, "└", "┴", "┘"));
    LoadTemplates t{base, base};
    t.y[kLoadHead1] = head1("Ｗi     ", " Ｑ左端 ", " Ｑ右端 ");
    for (auto* lines : {&t.x, &t.y}) {
        if (!seismic) {
            // Turns the E of the seismic symbol into W. The cell starts at 11, two blanks and a
            // two-byte letter follow, and so the E sits at 15.
            core::ReplaceBytesAt((*lines)[kLoadHead2], 15, "W");
            core::ReplaceBytesAt((*lines)[kLoadHead1], 45, "W");
            // Replaces the two characters for earthquake in the heading of the second cell, behind
            // two characters of two bytes each: 11 + 4 = 15.
            core::ReplaceBytesAt((*lines)[kLoadHead1], 15, "風圧");
        }
        // The 20 bytes kept are the left bar 2, the first cell 6, a bar 2 and the second cell 10.
        if (penthouse) fr::KeepFirstColumns(*lines, kPenthouseTableBytes);
    }
    return t;
}

// Frame and heading of the corrected-moment table. By the same count of two bytes per bar, its
// cells start at 3, 11, 19, 39, 59 and 71, the positions CorrectedMomentRows writes to; a changed
// width moves every cell after it.
std::vector<std::string> MomentTableTemplate() {
    return DiaphragmLineTableTemplate(
        {6, 6, 18, 18, 10, 14}, {
                                    {"      ", "      ", core::Blanks(18), "       最大       ",
                                     "   必要   ", "     金物     "},
                                    {" 通り ", "奥行き", "補正曲げモーメント", "補正曲げモーメント",
                                     " 引張耐力 ", core::Blanks(14)},
                                    {"      ", "  Ｌ  ", "       Ｍf        ", "      Ｍfmax      ",
                                     "  ＴN1 =  ", core::Blanks(14)},
                                    {"      ", "      ", core::Blanks(18), core::Blanks(18),
                                     "Ｍfmax／Ｌ", core::Blanks(14)},
                                    {"      ", " (m)  ", "     (kN・m)      ", "     (kN・m)      ",
                                     "   (kN)   ", core::Blanks(14)},
                                });
}

// A storey above StoreyCount that is the top storey while the penthouse is not checked.
bool PenthouseStoreyUnchecked(int16_t s) {
    const auto& plan = core::plan();
    return s > plan.StoreyCount && s == plan.TopStorey &&
           core::general().PenthouseDiaphragmCheck == 0;
}

// Also passed to PrintDiaphragmLineTables as its line test, so the load tables and the moment
// table list the same lines. The storey must not be negative, as only its upper end is tested.
bool DiaphragmLineMarked(int16_t s, int16_t d, int16_t i) {
    const auto& flags = horizontal().DiaphragmLineFlags;
    if (flags.Empty() || i < 0 || static_cast<std::size_t>(s) >= flags.Extent(1) ||
        static_cast<std::size_t>(i) >= flags.Extent(3))
        return false;
    return flags(kDiaphragmWallGroup, s, d, i) != 0;
}

std::string DirectionArrowLabel(int16_t a, int16_t c) {
    // The list runs through the directions first and then the senses: direction 1 with sense 0 is
    // entry 1, direction 0 with sense 1 is entry 2.
    return core::choiceLists().LoadDirectionMarksParen[static_cast<std::size_t>(a + 2 * c)];
}

std::string DirectionArrow(int16_t a, int16_t c) {
    return core::choiceLists().LoadDirectionMarks[static_cast<std::size_t>(a + 2 * c)];
}

// One table of storey s, case n, load direction a and sense c; true when a band fails.
bool PrintOneLoadTable(int16_t s, int16_t n, int16_t a, int16_t c,
                       const std::vector<std::string>& lines, bool penthouse) {
    const auto& h = horizontal();
    // The lines that carry load direction a run across it. Tables are indexed by one or the other,
    // so a and d must not be swapped in the lookups below.
    const auto d = static_cast<int16_t>(1 - a);
    bool ng = false;
    const auto& t = diaphragmTables();
    const int16_t last = DiaphragmLastLine(s, d);
    for (int16_t i = DiaphragmFirstLine(s, d); i <= last; ++i) {
        if (!DiaphragmLineMarked(s, d, i)) continue;
        // Each line takes two rows: row 0 for the line itself, row 1 for the band up to the next
        // line.
        for (int16_t j = 0; j <= 1; ++j) {
            std::string row = lines[kLoadData];
            // No band follows the last line, so its second row shows only the shear stored for
            // that line. The penthouse form has no shear cell and drops the row.
            if (j == 1 && i == last) {
                if (penthouse) continue;
                core::ReplaceBytesAt(
                    row, 61,
                    core::FormatKiloRight3(
                        static_cast<float>(t.DiaphragmEndShears(s, d, i, n, c, 0)), 8));
                eng::OutputHeading(lines[kLoadSeparator]);
                eng::OutputHeading(row);
                continue;
            }
            if (j == 0) {
                core::ReplaceBytesAt(row, 3, fr::LineLabel(d, i));
                const float q = h.LineShearForces(s, a, i, n, c);
                if (q > kShownLoad) core::ReplaceBytesAt(row, 11, core::FormatKiloRight3(q, 10));
            }
            if (!penthouse) {
                const float w = h.DiaphragmLineWeights(s, d, i, j, n);
                if (std::fabs(w) > kShownLoad)
                    core::ReplaceBytesAt(row, 23, core::FormatKiloRight3(w, 8));
                const float load = t.DiaphragmLineLoads(s, d, i, j, n, c);
                if (std::fabs(load) > kShownLoad)
                    core::ReplaceBytesAt(row, 33, core::FormatKiloRight3(load, 16));
                // Capacity and end shears belong to the band that starts at line i, hence their
                // place on its second row.
                if (j == 1) {
                    const auto low = static_cast<float>(t.DiaphragmEndShears(s, d, i, n, c, 0));
                    const auto high = static_cast<float>(t.DiaphragmEndShears(s, d, i, n, c, 1));
                    // Looked up by load direction a, whereas the end shears just above use the
                    // line direction d.
                    const float qa = t.DiaphragmCapacity(s, a, i);
                    core::ReplaceBytesAt(row, 61, core::FormatKiloRight3(low, 8));
                    core::ReplaceBytesAt(row, 81, core::FormatKiloRight3(high, 8));
                    core::ReplaceBytesAt(row, 51, core::FormatKiloRight3(qa, 8));
                    // The sign of the shear plays no part, and a shear equal to the capacity still
                    // passes: with qa = 5000, -5200 fails and 5000 is accepted.
                    const bool lowNg = std::fabs(low) > qa;
                    const bool highNg = std::fabs(high) > qa;
                    core::ReplaceBytesAt(row, 71, lowNg ? " ~RNG~S" : " ~ZOK~Z");
                    core::ReplaceBytesAt(row, 92, highNg ? " ~RNG~S" : " ~ZOK~Z");
                    // Collects over all bands, so one failing end is enough for the caller to
                    // report the table.
                    ng = ng || lowNg || highNg;
                }
            }
            eng::OutputHeading(lines[kLoadSeparator]);
            eng::OutputHeading(row);
        }
    }
    eng::OutputHeading(lines[kLoadSeparator]);
    std::string total = lines[kLoadData];
    core::ReplaceBytesAt(total, 3, "  計");
    // The shear total is stored flat and found by load direction a, while the two totals after it
    // are indexed by line direction d.
    core::ReplaceBytesAt(
        total, 11,
        core::FormatKiloRight3(
            h.StoreyLineShearTotals[static_cast<std::size_t>(TorsionStoreyIndex(s, a, n, c))], 10));
    if (!penthouse) {
        core::ReplaceBytesAt(total, 23, core::FormatKiloRight3(h.StoreyTorsionValues(s, d, n), 8));
        core::ReplaceBytesAt(total, 33,
                             core::FormatKiloRight3(t.DiaphragmLoadTotals(s, d, n, c), 16));
    }
    eng::OutputHeading(total);
    eng::OutputHeading(lines[kLoadBottom]);
    eng::FlushReportBlock();
    return ng;
}

// The rows of the band after line i in load direction a: the corrected moment of the seismic
// senses 0 and 1, then of the wind senses 0 and 1; the last also with the depth, the largest
// moment and the joint tension with its hardware.
void CorrectedMomentRows(const std::vector<std::string>& lines, int16_t s, int16_t a, int16_t i,
                         bool& weak) {
    const auto& t = diaphragmTables();
    // Pairs of load case and sense, in the order of the printed rows; case 1 is the earthquake and
    // case 0 the wind.
    const int16_t order[4][2] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}};
    for (int r = 0; r < 4; ++r) {
        const int16_t n = order[r][0], c = order[r][1];
        std::string row = lines[kLineTableData];
        core::ReplaceBytesAt(row, 19, core::FormatKiloRight3(t.DiaphragmMf(s, a, i, n, c), 18));
        // Written over the left end of the 18-byte cell just filled. The number is aligned right
        // and padded, so writing it second would wipe out the label.
        core::ReplaceBytesAt(row, 19, DirectionArrow(a, c) + (n == 1 ? "地震" : "風圧"));
        // Depth, largest moment, tension and hardware are stored once per band without case or
        // sense, so they appear only once, on the last of the four rows.
        if (r == 3) {
            const float tn1 = t.JointForces(s, a, i);
            // The depth is printed as it is, in metres, without the scaling to kilo units that the
            // moment and tension cells get.
            core::ReplaceBytesAt(row, 11, core::FormatRight3(t.DiaphragmDepths(s, a, i), 6));
            core::ReplaceBytesAt(row, 39, core::FormatKiloRight3(t.DiaphragmMfMax(s, a, i), 18));
            core::ReplaceBytesAt(row, 59, core::FormatKiloRight3(tn1, 10));
            // weak is only handed through by reference; nothing in this function sets it.
            core::ReplaceBytesAt(row, 71, SpliceHardwareCell(tn1, weak));
        }
        eng::OutputHeading(row);
    }
}

}  // namespace

void PrintDiaphragmLoadSection(const std::string& sectionPrefix) {
    const auto& plan = core::plan();
    eng::CheckReportPageBreak();
    core::AddContentsEntry(sectionPrefix + "2. 水平構面の負担水平力に対する検定", 1);
    eng::RegisterSummaryItemFirst(55);
    eng::FlushReportBlock();
    static const char* const kLegend[] = {
        "地震時",
        "  ＱEj            : ねじれ補正後のj通りの負担地震力",
        "  Ｗj             : j     通りの重量",
        "  Ｗj,j+1         : j～j+1通りの重量",
        "  ｗj・lj         : j     通りの地震力＝(ΣＱE下-ΣＱE上)／ΣＷ)*Ｗj",
        "  ｗj,j+1・lj,j+1 : j～j+1通りの地震力＝(ΣＱE下-ΣＱE上)／ΣＷ)*Ｗj,j+1",
        "  Ｑa             : 水平構面のせん断耐力",
        "  Ｑ              : 各通り端のせん断力",
        nullptr,
        "風圧時",
        "  ＱWj            : j通りの負担風圧力",
        "  Ｗj             : j     通りの風圧力",
        "  Ｗj,j+1         : j～j+1通りの風圧力",
        "  ｗj・lj         : j     通りの風圧力＝Ｗj",
        "  ｗj,j+1・lj,j+1 : j～j+1通りの風圧力＝Ｗj,j+1",
        "  Ｑa             : 水平構面のせん断耐力",
        "  Ｑ              : 各通り端のせん断力",
    };
    // The null entry between the seismic and the wind legend prints as an empty line.
    for (const char* line : kLegend)
        eng::EndReportLine(line == nullptr ? std::string() : "      " + std::string(line));
    eng::EndReportLine();
    eng::EndReportLine();
    eng::FlushReportBlock();
    PrintLineWeightTable();
    core::AddContentsEntry("   地震時判定", 0);
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) PrintDiaphragmLoadTable(s, 1);
    PrintLineWindTable();
    core::AddContentsEntry("   風圧時判定", 0);
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) PrintDiaphragmLoadTable(s, 0);
}

void PrintDiaphragmLoadTable(int16_t s, int16_t seismic) {
    const auto& choice = core::choiceLists();
    // Reduced to 0 or 1 because n is used as the load-case subscript of the result tables.
    const auto n = static_cast<int16_t>(seismic != 0 ? 1 : 0);
    // For such a storey the tables keep just the line names and their shears: no capacity is
    // compared, so no error line can arise and no diagram is drawn.
    const bool penthouse = PenthouseStoreyUnchecked(s);
    const LoadTemplates templates = LoadTableTemplates(n == 1, penthouse);
    const bool printer = core::app().PrintMode == 1;
    for (int16_t a = 0; a <= 1; ++a)
        for (int16_t c = 0; c <= 1; ++c) {
            const std::vector<std::string>& lines = a == 0 ? templates.x : templates.y;
            eng::CheckReportPageBreak();
            const std::string heading = fr::StoreyCaption(s) +
                                        choice.DirectionNames[static_cast<std::size_t>(a)] +
                                        (n == 1 ? "地震" : "風") + " " + DirectionArrowLabel(a, c);
            eng::EndReportLine(heading);
            eng::OutputTextRange(lines, kLoadTop, kLoadSeparator, kLoadSeparator, kLoadBottom);
            const bool ng = PrintOneLoadTable(s, n, a, c, lines, penthouse);
            // Reuses the table heading, so the message names the storey, direction, load case and
            // sense that failed.
            if (ng) fr::AddDiaphragmError(heading + "の水平構面の耐力が不足しています。");
            // The pull-out setting is tested only here, as PrintDiaphragmDiagramPage does not look
            // at it. The page follows straight after the table it illustrates.
            if (printer && core::general().BeamJointPullOut != 0 && !penthouse)
                PrintDiaphragmDiagramPage(s, n, a, c);
        }
}

void PrintCorrectedMomentTable(int16_t s) {
    const std::vector<std::string> lines = MomentTableTemplate();
    // The called function walks the lines and calls back for the rows of each band. The lambda
    // borrows lines and s by reference, so it may be used only until this call returns.
    PrintDiaphragmLineTables(s, lines, DiaphragmLineMarked,
                             [&](int16_t a, int16_t i, int16_t, bool& weak) {
                                 CorrectedMomentRows(lines, s, a, i, weak);
                             });
}

}  // namespace calc

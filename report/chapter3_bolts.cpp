// Section 3.9 of the report, the sill anchor bolts: the sill data, the fixed table of the
// short-term allowable shear of one anchor bolt per timber species group and bolt size (the
// case in use marked), the capacity Pa, and per direction and bearing-wall line of the lowest
// storey the number of bolts each loading sense needs and the number required.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/checked_table.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter3_bolts.h"
#include "report/chapter_text.h"
#include "report/chapters.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// One row group of the capacity table. The species text is cut into three pieces, one per printed
// line, each padded to a cell of 36 bytes, with an empty piece for an unused line.
struct BoltGroup {
    std::array<const char*, 3> species;
    float strength;    // base bearing strength, N/cm2
    float pa12, pa16;  // N
};

// Group n is element n - 1. The printed table and AnchorBoltCapacity() both read these values, so
// a change here reaches the table and the bolt counts together. The group limit of 3 is also
// written out in the range checks and in the row names below.
const std::array<BoltGroup, 3> kBoltGroups = {{
    {{"べいまつ、くろまつ、あかまつ、からま", "つ、つが等（比重が0.50程度のもの）", ""},
     2540,
     9180,
     16320},
    {{"べいひ、べいつが、ひば、ひのき、もみ", "等（比重が0.44程度のもの）", ""}, 2240, 8620, 15330},
    {{"とどまつ、えぞまつ、べにまつ、スプル", "ース、すぎ、べいすぎ等（比重が0.38", "程度のもの）"},
     1940,
     8020,
     14260},
}};

const char* const kBoltCapacitySeparator = "├────┼──────────────────┼──────────┼────┼────────┤";

// The 16 lines of the capacity table with the values placed and the row in use marked.
std::vector<std::string> BoltCapacityTable(int16_t group, bool m12) {
    const std::array<const char*, 3> names = {"  Ｊ１  ", "  Ｊ２  ", "  Ｊ３  "};
    std::vector<std::string> lines = {
        "┌────┬──────────────────┬──────────┬────┬────────┐",
        "│グループ│                樹種                │繊維方向の          │アンカー│ 短期許容    "
        "   │",
        "│        │                                    │基準支圧強度(N/mm~A2~B) │ ボルト │ "
        "せん断耐力 (kN)│",
    };
    for (size_t i = 0; i < kBoltGroups.size(); ++i) {
        const BoltGroup& b = kBoltGroups[i];
        auto species = [&b](size_t row) { return core::LeftAlignBytes(b.species[row], 36); };
        lines.emplace_back(kBoltCapacitySeparator);
        std::string first =
            "│        │" + species(0) + "│                    │   M12  │                │";
        std::string second =
            "│" + std::string(names[i]) + "│" + species(1) + "│                    ├────┼────────┤";
        std::string third =
            "│        │" + species(2) + "│                    │   M16  │                │";
        // Positions count bytes from 1, with a frame character taking two: 2 + 8 + 2 + 36 + 2 = 50
        // puts the strength cell at 51, and 20 + 2 + 8 + 2 more put the capacity cell at 83. Any
        // change to the row texts moves these numbers.
        core::ReplaceBytesAt(first, 51, core::FormatKiloFit1(b.strength * 10.0f, 19));
        core::ReplaceBytesAt(first, 83, core::FormatKiloRight2(b.pa12, 15));
        core::ReplaceBytesAt(third, 83, core::FormatKiloRight2(b.pa16, 15));
        // The mark is appended behind the closing frame, after the values are placed, so no column
        // shifts. A group outside 1 to 3 matches no row and leaves the table unmarked.
        if (static_cast<int16_t>(i + 1) == group) (m12 ? first : third) += "○";
        lines.push_back(first);
        lines.push_back(second);
        lines.push_back(third);
    }
    lines.emplace_back("└────┴──────────────────┴──────────┴────┴────────┘");
    return lines;
}

}  // namespace

// Returns the capacity in N: group 2 gives 8620 for diameter 12 and 15330 otherwise. An unknown
// group gives 0, which WriteAnchorBolts() shows as failed.
float AnchorBoltCapacity(int16_t group, int16_t diameter) {
    if (group < 1 || group > 3) return 0;
    const BoltGroup& b = kBoltGroups[static_cast<size_t>(group - 1)];
    return diameter == 12 ? b.pa12 : b.pa16;
}

// Rounds up to whole bolts: 20000 N at 9180 N per bolt is 2.18, so 3 bolts are needed.
int16_t AnchorBoltCount(float force, float pa) {
    return core::CeilToShort(core::SafeDivide(force, pa));
}

void WriteAnchorBolts() {
    // Only a printer run can skip the section through its print item, and it closes the diagram
    // page before any line of this section is written.
    if (text::IsPrinterRun()) {
        if (!text::PrintItemOn(43)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    const core::Plan& plan = core::plan();
    const core::GeneralItems& g = core::general();
    const core::ChoiceLists& lists = core::choiceLists();
    const calc::LoadsState& l = calc::loads();
    const int16_t group = g.SillSpeciesGroup;
    // Guards the table lookup for the strength with the same range that AnchorBoltCapacity()
    // applies, so strength and capacity are both 0 for an unknown group.
    const bool groupKnown = group >= 1 && group <= 3;
    const bool m12 = g.AnchorBoltDiameter == 12;
    const float pa = AnchorBoltCapacity(group, g.AnchorBoltDiameter);
    const float strength = groupKnown ? kBoltGroups[static_cast<size_t>(group - 1)].strength : 0.0f;

    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    eng::FlushReportBlock();
    core::AddContentsEntry("3.9. 土台アンカーボルトの設計", -1);
    eng::RegisterSummaryItemFirst(74);
    eng::EndReportLine();

    const std::string indent = core::Blanks(6);
    eng::EndReportLine(indent + "土台の樹種グループ    : Ｊ" +
                       text::EntryOf(lists.GradeNames, group));
    eng::EndReportLine(indent + "土台材厚           L  = " + core::FormatInteger(g.SillThickness) +
                       " (mm)");
    // N/cm2 divided by 100 gives N/mm2: 2540 prints as 25.4.
    eng::EndReportLine(indent + "基準圧縮強度       Fc = " +
                       core::FormatFixedDecimals(strength / 100.0f, 1) + " (N/mm~A2~B)");
    eng::EndReportLine(
        indent + "アンカーボルト径   d  = " + core::FormatInteger(g.AnchorBoltDiameter) + " (mm)");
    for (const std::string& line : BoltCapacityTable(group, m12)) eng::EndReportLine(line);
    eng::EndReportLine(indent + "Pa = " + core::FormatFixedDecimals(pa / 1000.0f, 2) + " (kN)" +
                       (pa < 0.0001f ? std::string(" ") + eng::kNgMark : std::string()));
    // An unknown group does not end the section: the message is logged in file mode only, and the
    // bolt table still follows with a capacity of 0.
    if (!groupKnown && !text::IsPrinterRun())
        core::AddCalcMessage(
            "    Error!    土台の樹種グループ（" + core::FormatInteger(group) +
                "）が正しくないため、アンカーボルトの短期許容せん断耐力を求められません。",
            -1, -1, -1, -1, -1, -1);
    eng::EndReportLine();
    eng::EndReportLine();
    eng::FlushReportBlock();

    // The route decides which loads the bolts are counted for and so the table layout. In both
    // layouts elements 0 to 2 are the heading, 3 the empty row, 4 the rule between lines and 5 the
    // bottom edge; the byte positions used below depend on these texts.
    const bool route = g.Routes.AllowableStressRoute != 0;
    std::vector<std::string> t;
    if (route) {
        t = {"┌──┬────┬────────────────┬───┬────┐",
             "│方向│  通り  │鉛直構面の短期許容せん断耐力(kN)│ 本数 │必要本数│",
             "├──┼────┼────────────────┼───┼────┤",
             "│    │        │                                │      │        │",
             "│    ├────┼────────────────┼───┼────┤",
             "└──┴────┴────────────────┴───┴────┘"};
    } else {
        t = {"┌──┬────┬───────┬───┬───────┬───┬────┐",
             "│方向│  通り  │負担地震力(kN)│ 本数 │負担風圧力(kN)│ 本数 │必要本数│",
             "├──┼────┼───────┼───┼───────┼───┼────┤",
             "│    │        │              │      │              │      │        │",
             "│    ├────┼───────┼───┼───────┼───┼────┤",
             "└──┴────┴───────┴───┴───────┴───┴────┘"};
    }
    for (int i = 0; i <= 2; ++i) eng::EndReportLine(t[static_cast<size_t>(i)]);

    const int16_t s = plan.LowestStorey;
    // The smaller of the two bounds keeps the line numbers within the grid capacity.
    const int16_t lastLine = std::min(calc::driver().UsedGridExtentMax, plan.GridCapacity);
    for (int d = 0; d <= 1; ++d) {
        bool directionFirst = true;
        for (int16_t line = 1; line <= lastLine; ++line) {
            // Lines without walls get no rows, and they leave directionFirst set, so the direction
            // mark goes to the first line actually printed.
            if (l.PointLoadTable(s, d, line).HasWalls == 0) continue;
            std::array<std::string, 2> rows;
            int16_t required = 0;
            for (int sense = 0; sense <= 1; ++sense) {
                std::string& row = rows[static_cast<size_t>(sense)];
                row = t[3];
                if (directionFirst && sense == 0)
                    core::ReplaceBytesAt(row, 4, lists.DirectionMarks[static_cast<size_t>(d)]);
                if (sense == 0)
                    core::ReplaceBytesAt(row, 9, eng::EscapeMarkup(plan.GridNames(1 - d, line)));
                // The four marks are ordered by sense and then by direction, so direction 1 with
                // sense 1 takes index 3. The mark fills the last two bytes of the line name cell
                // and is placed after the name, so a long name cannot cover it.
                core::ReplaceBytesAt(row, 15,
                                     lists.LoadDirectionMarks[static_cast<size_t>(d + 2 * sense)]);
                if (route) {
                    // On this route the bolts have to match the short-term strength of the walls
                    // on the line, not the load the line receives.
                    const float f = core::ValueOrZero(l.LineWallStrengths, s, d, line, sense);
                    const int16_t n = AnchorBoltCount(f, pa);
                    required = std::max(required, n);
                    core::ReplaceBytesAt(row, 19, core::FormatRight3(f / 1000.0f, 31));
                    core::ReplaceBytesAt(row, 53, core::FormatShortRight(n, 5));
                } else {
                    // Seismic and wind shares are counted separately and not added. With 9180 N
                    // per bolt, 12000 N and 19000 N need 2 and 3 bolts, and 3 is what enters the
                    // required number.
                    const float f = core::ValueOrZero(l.LineSeismicShares, s, d, line, sense);
                    const float f2 = core::ValueOrZero(l.LineWindShares, s, d, line, sense);
                    const int16_t n = AnchorBoltCount(f, pa);
                    const int16_t n2 = AnchorBoltCount(f2, pa);
                    required = std::max({required, n, n2});
                    core::ReplaceBytesAt(row, 19, core::FormatRight3(f / 1000.0f, 13));
                    core::ReplaceBytesAt(row, 35, core::FormatShortRight(n, 5));
                    core::ReplaceBytesAt(row, 43, core::FormatRight3(f2 / 1000.0f, 13));
                    core::ReplaceBytesAt(row, 59, core::FormatShortRight(n2, 5));
                }
            }
            // The required number is the largest over both senses, known only once the inner loop
            // has ended, so it goes into the second row. Its column starts at 61 or 67 depending
            // on the layout.
            core::ReplaceBytesAt(rows[1], route ? 61 : 67, core::FormatShortRight(required, 7));
            // The rule is written before each line except the first of a direction, because the
            // heading rule or the one closing the previous direction already stands above that
            // one.
            if (!directionFirst) eng::EndReportLine(t[4]);
            directionFirst = false;
            eng::EndReportLine(rows[0]);
            eng::EndReportLine(rows[1]);
        }
        eng::EndReportLine(d == 0 ? t[2] : t[5]);
    }
    eng::FlushReportBlock();
}

}  // namespace report

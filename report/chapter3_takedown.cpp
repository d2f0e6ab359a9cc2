// Sub-section 3.1.2 of the report, the vertical loads: the heading and titles, and per load case
// the takedown table of the columns (what each column receives at each plane level, its own
// load P and the accumulated axial force ΣP) and of the sills at the base level.
#include <cmath>
#include <string>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/tie_down_hardware.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report/chapter3.h"
#include "report/chapter3_services.h"
#include "report/chapter3_tables.h"
#include "report/chapter_text.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// Cells of the column table: 符号, 階, 項目, product, Ｐ0, Ｐ, ΣＰ.
constexpr int kTakedownWidths[] = {10, 2, 14, 24, 8, 12, 8};
// Cells of the sill table: 符号, 項目, product, Ｐ0, ΣＰ.
constexpr int kSillWidths[] = {14, 14, 24, 8, 22};

// L0..L5 of the column table.
std::vector<std::string> TakedownLines() {
    using namespace tables;
    // The seven widths and a two-byte bar at each cell edge fix the byte positions used below: the
    // cells start at 3, 15, 19, 35, 61, 71 and 85. A changed width moves every later cell, so the
    // positions in the row writers and the literal title line must change with it.
    return {BoxRule(kTakedownWidths, "┌", "┬", "┐"),
            "│   符号   │階│     項目     │  単位荷重×長さ・面積  │ Ｐ0(kN)│    Ｐ(kN)  │ΣＰ(kN)│",
            BoxRule(kTakedownWidths, "├", "┼", "┤"),
            BoxOpenDivider(kTakedownWidths, 1),
            BoxEmptyRow(kTakedownWidths),
            BoxRule(kTakedownWidths, "└", "┴", "┘")};
}

// S0..S4 of the sill table.
std::vector<std::string> SillLines() {
    using namespace tables;
    // Cells start at 3, 19, 35, 61 and 71. Item, product and Ｐ0 sit at the same bytes as in the
    // column table, which lets one function fill these cells for both. The sum goes to byte 85,
    // the last 8 bytes of the 22-byte final cell.
    return {
        BoxRule(kSillWidths, "┌", "┬", "┐"),
        "│     符号     │     項目     │  単位重量×長さ・面積  │ Ｐ0(kN)│        ΣＰ(kN)      │",
        BoxRule(kSillWidths, "├", "┼", "┤"), BoxEmptyRow(kSillWidths),
        BoxRule(kSillWidths, "└", "┴", "┘")};
}

// Two numbers, so that an internal error tells which of the two tables met a record code it has no
// text for.
constexpr int16_t kTakedownUnknownCode = 691;
constexpr int16_t kSillUnknownCode = 692;

// Outside the grid the result is five blanks, not an empty text, because two names stand side by
// side in the ten-byte symbol cell (bytes 3 and 8) and the second must keep its place.
std::string TakedownGridName(int direction, long line) {
    const core::Plan& plan = core::plan();
    if (line < 0 || line > plan.GridCapacity) return core::Blanks(5);
    return eng::EscapeMarkup(plan.GridNamesLeft(direction, line));
}

// Counterpart for the end of a span, where nothing follows in the cell and no padding is needed;
// outside the grid it is empty.
std::string TakedownTrimmedName(int direction, long line) {
    const core::Plan& plan = core::plan();
    if (line < 0 || line > plan.GridCapacity) return {};
    return eng::EscapeMarkup(plan.GridNames(direction, line));
}

// The grid node a transfer record names (its two measures, taken to the nearest integer).
std::string TakedownNodeName(const calc::LoadPathRecord& r) {
    // With five-byte names the pair takes 10 bytes, so "より" behind it just fills the 14-byte item
    // cell and "へ" the 12-byte Ｐ cell.
    return TakedownGridName(0, core::ToLong(r.MeasureA)) +
           TakedownGridName(1, core::ToLong(r.MeasureB));
}

std::string TakedownStoreyName(long storey) {
    const core::Plan& plan = core::plan();
    return storey >= 0 && storey <= 4 ? plan.StoreyNames[storey] : std::string();
}

// A level outside 0..5 gives height 0, which would show as a factor 0.000 in the wall product.
float TakedownStoreyHeight(int16_t level) {
    return level >= 0 && level <= 5 ? calc::driver().StoreyHeights[level] : 0.0f;
}

std::string F3(float v) {
    return core::FormatFixedDecimals(v, 3);
}

// Name of the other load kind of a record code 128..141 (the kinds 1..14 register as 127 + k).
std::string OtherKindName(int16_t code) {
    // Code 128 is kind 1 and code 141 kind 14. Entry 0 of the table is never named, and a kind
    // beyond its end gives 12 blanks instead of a read outside the vector.
    const size_t kind = static_cast<size_t>(code - 127);
    const auto& kinds = core::generalPrep().OtherDeadLoads;
    if (kind < 1 || kind >= kinds.size()) return core::Blanks(12);
    return core::CenterBytes(eng::EscapeMarkup(kinds[kind].Name), 12);
}

bool IsOtherKindCode(int16_t code) {
    return code >= 128 && code <= 141;
}

// Level label of the tables: "2R" above the top storey, else the storey mark.
std::string TakedownLevelLabel(int16_t level) {
    // The number before "R" is the level minus 4, so level 6 reads 2R. A level not above the top
    // storey takes its mark from StoreyMarks, and is left empty outside 0..4.
    const core::Plan& plan = core::plan();
    if (level > plan.TopStorey) return core::FormatInteger(static_cast<int16_t>(level - 4)) + "R";
    return level >= 0 && level <= 4 ? plan.StoreyMarks[level] : std::string();
}

void PutP0(std::string& row, const calc::LoadPathRecord& r, size_t k) {
    core::ReplaceBytesAt(row, 61, core::FormatKiloRight3(r.Loads[k], 8));
}

void PutProduct(std::string& row, const std::string& product) {
    core::ReplaceBytesAt(row, 35, core::LeftAlignBytes(product, 24));
}

// The cells of a record that both tables show alike: areas of roof, floor and ceiling, a load
// from another node, named loads, the walls of the storey above (named by `wallStorey`) and
// the other load kinds. The sill table knows no ceiling and no named point load. False when the
// table does not know the code.
bool PutCommonRecordCells(std::string& row, const calc::LoadPathRecord& r, size_t k,
                          long wallStorey, bool sill) {
    namespace src = calc::load_source;
    // The product column shows the unit load divided by 1000, to match the kN headings: 650 with a
    // measure of 12.5 reads "0.650 × 12.500". The load itself is not recomputed from this text but
    // taken from the record's Loads.
    const float w = r.UnitLoads[k] / 1000.0f;
    const int16_t code = r.SourceCode;
    if (code == 1 || code == 2 || (code == 3 && !sill)) {
        static const char* const kItems[3] = {"   屋根", "   床", "   天井"};
        core::ReplaceBytesAt(row, 19, kItems[code - 1]);
        PutProduct(row, F3(w) + " × " + F3(r.MeasureA));
    } else if (code == src::kFromAbove) {
        // For a load from another node the two measures are grid line numbers, not lengths or
        // areas, so no product is written for it.
        core::ReplaceBytesAt(row, 19, TakedownNodeName(r) + "より");
    } else if (code == src::kNamedLineLoad || (code == src::kAdditionalLoad && !sill)) {
        core::ReplaceBytesAt(row, 19, core::TruncateToBytes(eng::EscapeMarkup(r.Name), 14));
    } else if (code == src::kOuterWallGroup || code == src::kInnerWallGroup) {
        core::ReplaceBytesAt(row, 19,
                             std::string(code == src::kOuterWallGroup ? "   外壁" : "   内壁") +
                                 TakedownStoreyName(wallStorey));
    } else if (IsOtherKindCode(code)) {
        core::ReplaceBytesAt(row, 19, OtherKindName(code));
        PutProduct(row, F3(w) + " × " + F3(r.MeasureA));
    } else {
        // Leaves before Ｐ0 is written, so an unknown code changes nothing in the row and the
        // caller can report it under its own table's number.
        return false;
    }
    PutP0(row, r, k);
    return true;
}

}  // namespace

// Writes the whole sub-section. VerticalLoadPartsChosen settles what is due: parts[0] stands for
// the takedown tables, parts[1] for the axial force list, 0 meaning left out. The contents page
// asks the same function, so both must keep using it to agree.
void WriteVerticalLoadSection() {
    const ReportRunState& r = reportRun();
    const bool polygon = core::general().Routes.PolygonFloorDivision != 0;
    std::array<int16_t, 6> chosen = r.AxialForceSections;
    const std::array<int16_t, 2> parts = VerticalLoadPartsChosen(&chosen);
    // Set when a printed report has the list without any table before it; the contents page
    // numbers the list 1 under the same condition.
    const int16_t listAlone = text::IsPrinterRun() && parts[0] == 0 ? 1 : 0;
    if (text::IsPrinterRun() && (parts[0] != 0 || parts[1] != 0))
        diagramProgramHooks().CloseDiagramPage();
    if (parts[0] != 0 || parts[1] != 0) {
        eng::CheckReportPageBreak();
        core::AddContentsEntry("3.1.2. 鉛直荷重", -1);
        // The numbers registered here and below (59, 60 to 65) are the keys under which
        // WriteContents looks up the page of the same heading; change them in both places
        // together.
        eng::RegisterSummaryItemFirst(59);
    }
    if (parts[0] != 0) {
        // The polygon floor division has one set of tables under the first title, so the load
        // cases are not looped over and only key 60 is registered.
        if (polygon) {
            core::AddContentsEntry(r.AxialForceSectionTitles[0], -1);
            eng::RegisterSummaryItemFirst(60);
            calcReportPageHooks().PrintVerticalLoadTables();
        } else {
            for (int16_t k = 0; k < 6; ++k) {
                if (chosen[static_cast<size_t>(k)] == 0) continue;
                eng::CheckReportPageBreak();
                core::AddContentsEntry(r.AxialForceSectionTitles[static_cast<size_t>(k)], -1);
                eng::RegisterSummaryItemFirst(static_cast<int16_t>(60 + k));
                WriteTakedownTable(k);
            }
        }
    }
    if (parts[1] != 0) WriteAxialForceList(listAlone);
    // Called even when neither tables nor list are chosen; the figures do not depend on the parts
    // above.
    WriteAxialForceFigures();
}

// Prints one load case node by node, and within a node level by level in the order of PlaneLevels.
// Each column's load records form a chain of indices into LoadPathList, starting at LoadPathHead
// and ending at -1; each record fills one row, and the totals join the last one.
void WriteTakedownTable(int16_t loadCase) {
    const core::Plan& plan = core::plan();
    const calc::DriverState& d = calc::driver();
    const calc::TakedownTables& t = calc::takedown();
    const auto& list = calc::loadPaths().LoadPathList;
    const int16_t wallMode = d.WallLoadHeightMode;
    const size_t k = static_cast<size_t>(loadCase);
    const std::vector<std::string> lines = TakedownLines();
    eng::OutputTextRange(lines, 0, 2, 2, 5);

    const core::ColumnNodes columns;
    bool held = true;  // every level asked answered by the set: nodes without columns passed over
    // NoneAt may be trusted to skip a node only if the set covers every plane level. If one level
    // is not held, each level is asked separately through At.
    for (int16_t i = 0; i < d.PlaneCount; ++i) held = held && columns.Holds(d.PlaneLevels[i]);
    for (int16_t x = 1; x <= plan.GridCount[0]; ++x) {
        for (int16_t y = 1; y <= plan.GridCount[1]; ++y) {
            if (held && columns.NoneAt(x, y)) continue;
            bool firstRow = true;
            for (int16_t i = 0; i < d.PlaneCount; ++i) {
                const int16_t level = d.PlaneLevels[i];
                if (!columns.At(level, x, y)) continue;
                const int16_t entry = plan.ColumnNodeMap(level, 4 * x, 4 * y);
                int32_t v = plan.ColumnTable[level][entry].LoadPathHead;
                std::string row = lines[4];
                // The first level that has a column gets the full divider and the node's names;
                // lower rows of the same node get the divider with an open first cell, so the
                // names read as one tall cell. The flag changes only when a column is found,
                // whichever level that is.
                if (firstRow) {
                    eng::OutputHeading(lines[2]);
                    core::ReplaceBytesAt(row, 3, TakedownGridName(0, x));
                    core::ReplaceBytesAt(row, 8, TakedownGridName(1, y));
                    firstRow = false;
                } else {
                    eng::OutputHeading(lines[3]);
                }
                core::ReplaceBytesAt(row, 15, TakedownLevelLabel(level));
                bool totalPending = true;
                // An uplift record ends the chain for this table: neither it nor anything after it
                // is shown. The same test follows each step to the next record, so v never rests
                // on an uplift record at the top of the loop.
                if (v != -1 && list[v].SourceCode == calc::kUpliftSource) v = -1;
                while (true) {
                    // End of the chain. The row in hand is the last record's, still unprinted, so
                    // the totals land beside it. With an empty chain, or when the last record was
                    // a wall left out, the totals stand on a row without item. After a load handed
                    // on, the row goes out blank.
                    if (v == -1) {
                        if (totalPending) {
                            const float own = t.NodeLoadTable2(loadCase, level, x, y);
                            const float sum = t.NodeLoadTable(loadCase, level, x, y);
                            core::ReplaceBytesAt(row, 71, core::FormatKiloRight3(own, 12));
                            // ΣＰ is left blank on the top storey and wherever it equals the
                            // column's own load exactly, as it would only repeat Ｐ.
                            if (level != plan.TopStorey && own != sum)
                                core::ReplaceBytesAt(row, 85, core::FormatKiloRight3(sum, 8));
                        }
                        eng::OutputHeading(row);
                        break;
                    }
                    const calc::LoadPathRecord& r = list[v];
                    bool rowDue = true;
                    const float w = r.UnitLoads[k] / 1000.0f;
                    if (r.SourceCode == calc::kOuterWallSource ||
                        r.SourceCode == calc::kInnerWallSource) {
                        // Wall height mode 2 shows no wall rows of the level itself. For a wall
                        // without load, mode 1 still prints a row with empty item cells, while the
                        // other modes drop it.
                        if (wallMode == 2) {
                            rowDue = false;
                        } else if (r.Loads[k] <= calc::kTakedownZero) {
                            rowDue = wallMode == 1;
                        } else {
                            const float h = TakedownStoreyHeight(level);
                            core::ReplaceBytesAt(
                                row, 19,
                                std::string(r.SourceCode == calc::kOuterWallSource ? "   外壁"
                                                                                   : "   内壁") +
                                    TakedownStoreyName(level));
                            // Both measures add up to the wall length borne by the node, and mode
                            // 3 counts half the storey height. Measures 0.91 and 0.91 with a
                            // height of 2.8 and a unit load of 600 read "0.600 × 1.820 × 1.400" in
                            // mode 3 and end in 2.800 otherwise.
                            PutProduct(row, F3(w) + " × " + F3(r.MeasureA + r.MeasureB) + " × " +
                                                F3(wallMode == 3 ? h / 2 : h));
                            PutP0(row, r, k);
                        }
                    } else if (r.SourceCode == calc::load_source::kHandedToColumn ||
                               r.SourceCode == calc::load_source::kHandedToSills) {
                        // The column passes its load on: the receiving node stands in the Ｐ cell
                        // and the amount, here kept in UnitLoads and not in Loads, under ΣＰ.
                        // Clearing totalPending keeps the node's own totals from being written as
                        // well.
                        core::ReplaceBytesAt(row, 71, TakedownNodeName(r) + "へ");
                        core::ReplaceBytesAt(row, 85, core::FormatKiloRight3(r.UnitLoads[k], 8));
                        totalPending = false;
                    } else if (!PutCommonRecordCells(row, r, k, level + 1, false)) {
                        // The walls that reach this column from above belong to the next storey
                        // up, hence level + 1 as the name.
                        eng::ReportInternalError(kTakedownUnknownCode);
                    }
                    v = r.Next;
                    if (v != -1 && list[v].SourceCode == calc::kUpliftSource) v = -1;
                    // A row left out is not replaced by a fresh one, so node names and level label
                    // already in it wait for the next record or for the totals.
                    if (!rowDue) continue;
                    // The last record's row is held back here; the next turn of the loop adds the
                    // totals and prints it.
                    if (v == -1 && totalPending) continue;
                    eng::OutputHeading(row);
                    row = lines[4];
                }
            }
        }
    }
    eng::OutputHeading(lines[5]);
    // The sills follow only when the base level is in use and has loads, and never for load case
    // 5.
    if (d.BaseLevelInUse != 0 && t.SillLoadCount > 0 && loadCase != 5) WriteSillLoadTable(loadCase);
}

// Prints one block per loaded sill: grid line name on the first row, span on the second, load sum
// on the last. Sills are beams of the level just below the lowest storey.
void WriteSillLoadTable(int16_t loadCase) {
    const core::Plan& plan = core::plan();
    const calc::TakedownTables& t = calc::takedown();
    const auto& list = calc::loadPaths().LoadPathList;
    const size_t k = static_cast<size_t>(loadCase);
    const int16_t base = static_cast<int16_t>(plan.LowestStorey - 1);
    const std::vector<std::string> lines = SillLines();
    eng::OutputTextRange(lines, 0, 2, 2, 4);

    for (int16_t e = 0; e < t.SillLoadCount; ++e) {
        const calc::SillLoadRecord& sill = t.SillLoadList[e];
        const core::BeamRecord& b = plan.BeamTable[base][sill.BeamEntry];
        // A sill with one constant X runs along Y and is named by its X line, with its span given
        // between Y lines; the other direction is the reverse. A skew sill matches neither, so its
        // name and span stay blank.
        const bool alongY = b.StartX == b.EndX;
        const bool alongX = !alongY && b.StartY == b.EndY;
        std::string span;
        if (alongY)
            span = TakedownGridName(1, b.StartY) + " - " + TakedownTrimmedName(1, b.EndY);
        else if (alongX)
            span = TakedownGridName(0, b.StartX) + " - " + TakedownTrimmedName(0, b.EndX);
        int32_t v = b.LoadPathHead;
        std::string row = lines[3];
        // State 1 is before the first row, 2 means the grid line is written and the span still
        // due, 3 means both are done. A sill with an empty chain never enters the loop and leaves
        // no divider behind.
        int state = 1;
        while (v != -1) {
            if (state == 1) {
                eng::OutputHeading(lines[2]);
                if (alongY)
                    core::ReplaceBytesAt(row, 3, TakedownGridName(0, b.StartX) + " 通り ");
                else if (alongX)
                    core::ReplaceBytesAt(row, 3, TakedownGridName(1, b.StartY) + " 通り ");
                state = 2;
            } else if (state == 2) {
                if (!span.empty()) core::ReplaceBytesAt(row, 3, span);
                state = 3;
            }
            const calc::LoadPathRecord& r = list[v];
            if (!PutCommonRecordCells(row, r, k, plan.LowestStorey, true))
                eng::ReportInternalError(kSillUnknownCode);
            v = r.Next;
            if (v == -1) {
                // A single record would leave no row for the span, so its row goes out first and
                // an extra row takes span and sum. With two or more records the span is already on
                // the second row and the sum joins the last.
                if (state == 2) {
                    eng::OutputHeading(row);
                    row = lines[3];
                    if (!span.empty()) core::ReplaceBytesAt(row, 3, span);
                    state = 3;
                }
                core::ReplaceBytesAt(row, 85, core::FormatKiloRight3(sill.Loads[k], 8));
                eng::OutputHeading(row);
            } else {
                eng::OutputHeading(row);
                row = lines[3];
            }
        }
    }
    // Only load case 0 closes with a grand total over the sills.
    if (loadCase == 0) {
        eng::OutputHeading(lines[2]);
        std::string row = lines[3];
        core::ReplaceBytesAt(row, 3, "合計");
        core::ReplaceBytesAt(row, 85,
                             core::FormatKiloRight3(static_cast<float>(t.SillLoadTotal), 8));
        eng::OutputHeading(row);
    }
    eng::OutputHeading(lines[4]);
}

}  // namespace report

/*
 * Prints the report pages on bearing walls: first the walls that lose stiffness by standing on
 * beams, then strength and stiffness with line and storey sums. Apart from one storey total the
 * values are read from the plan's wall records, the horizontal-force tables, the beam design and
 * the driver state, so those must be filled before. Each table copies a blank row from a text
 * frame, overwrites byte positions in it and hands it to the line engine. Walls of storey s are
 * matched with beams of level s - 1, and a family is 1 minus the wall direction.
 */
#include "calc/horizontal/wall_stiffness_report.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/horizontal/beam_deflections.h"
#include "calc/horizontal/secondary_design_report.h"
#include "calc/horizontal/torsion.h"
#include "calc/horizontal/wall_stiffness.h"
#include "core/app_state.h"
#include "core/checked_table.h"
#include "core/choice_lists.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"

namespace calc {

namespace {

namespace eng = report::engine;

// Loaded beams: the beam, its two moments of inertia and Young's modulus, and up to eight nodes
// with their names, forces and deflections.
constexpr std::array<const char*, 9> kBeamForceFrame = {
    "┌───┬──────┬───────────────────────────────────────┐",
    "│      │    符号    │                                     符号                                "
    "     │",
    "│ 通り │  I (cm~A4~B)   │                         当該階の耐力壁による軸力 (kN)               "
    "         │",
    "│      │  E (N/mm~A2~B) │                                 たわみ (cm)                         "
    "         │",
    "├───┼──────┼────┬────┬────┬────┬────┬────┬────┬────┤",
    "├───┼──────┼────┼────┼────┼────┼────┼────┼────┼────┤",
    "│      │     -      │        │        │        │        │        │        │        │        │",
    "│      │            │        │        │        │        │        │        │        │        │",
    "└───┴──────┴────┴────┴────┴────┴────┴────┴────┴────┘"};

// Row 4 goes between two walls, row 5 is the blank to fill and row 6 closes the table. Byte
// positions count from 1 with a rule character as two bytes, so the first cell starts at 3 and the
// next, after six blanks and a rule, at 11. Changing a cell's width moves the later positions in
// PrintReductionTable.
constexpr std::array<const char*, 7> kReductionFrame = {
    "┌───┬──────┬───┬────┬────┬───────┬───────┬────┬────┐",
    "│ 通り │    符号    │壁倍率│  耐力  │ 剛性Ｋ │ １次梁たわみ │ ２次梁たわみ │剛性Ｋ’│低減係数│",
    "│      │            │      │ Ｐ(kN) │ (kN/m) │   δ1 (cm)   │  δ2 (cm)    │ (kN/m) │   Ｃ   │",
    "├───┼──────┼───┼────┼────┼───┬───┼───┬───┼────┼────┤",
    "├───┼──────┼───┼────┼────┼───┼───┼───┼───┼────┼────┤",
    "│      │     -      │      │        │        │      │      │      │      │        │        │",
    "└───┴──────┴───┴────┴────┴───┴───┴───┴───┴────┴────┘"};

// A wall takes three copies of blank row 7. Row 5 separates grid lines, while row 6 separates
// walls on the same line and leaves the name and line-sum cells open, so that they read as one
// cell down the group.
constexpr std::array<const char*, 9> kLineTableFrame = {
    "┌───┬──────┬───┬────┬───┬─────┬────┬──────┬────┬────┐",
    "│ 通り │    符号    │壁倍率│壁長さlj│ 剛性 │   剛性   │低減係数│  通り剛性  │  耐力  "
    "│通り耐力│",
    "│      │            │ αj  │壁高さHj│ Ｐ× │ Ka (kN/m)│   C    │            │ Pa (kN)│ΣPa(kN)│",
    "│      │            │      │  (m)   │      │ Ka'      │        │ΣKa' (kN/m)│        │        "
    "│",
    "│      │            │      │        │      │ D(kN/rad)│        │ΣD (kN/rad)│        │        "
    "│",
    "├───┼──────┼───┼────┼───┼─────┼────┼──────┼────┼────┤",
    "│      ├──────┼───┼────┼───┼─────┼────┤            ├────┤        │",
    "│      │            │      │        │      │          │        │            │        │        "
    "│",
    "└───┴──────┴───┴────┴───┴─────┴────┴──────┴────┴────┘"};

// A node cell is 8 bytes plus a 2-byte rule, hence the step of 10. The eighth cell starts at 25 +
// 10 * 7 = 95 and is the last in the frame, so these three constants and kBeamForceFrame have to
// change together.
constexpr int kMaxPrintedNodes = 8;
constexpr int kFirstNodeColumn = 25;
constexpr int kNodeColumnStep = 10;

std::size_t WallIdx(int i) {
    return static_cast<std::size_t>(i);
}

// Direction 0 names the X grid lines and 1 the Y grid lines. A member running along direction d
// therefore takes its own line's name from 1 - d and the names of its ends from d.
const std::string& PaddedGridName(int direction, int line) {
    return core::plan().GridNamesLeft(direction, line);
}

// The storey's bearing walls of one wall direction, in table order.
std::vector<const core::BearingWallRecord*> WallsOfDirection(int16_t storey,
                                                             int16_t wallDirection) {
    const auto& plan = core::plan();
    std::vector<const core::BearingWallRecord*> walls;
    // The count is stored under storey - 1 but the table under storey itself; walls within a
    // storey count from 0.
    for (int i = 0; i < plan.BearingWallCount[storey - 1]; ++i) {
        const core::BearingWallRecord& w = plan.BearingWallTable[storey][i];
        // Diagonal walls have direction -1 and match neither 0 nor 1, so they show up in none of
        // these tables. The pointers lead into the plan's own records and are good only while that
        // table is left alone.
        if (WallDirection(w) == wallDirection) walls.push_back(&w);
    }
    return walls;
}

int16_t WallGridLine(const core::BearingWallRecord& w, int16_t wallDirection) {
    return wallDirection == 1 ? w.X1 : w.Y1;
}
std::array<int16_t, 2> WallEnds(const core::BearingWallRecord& w, int16_t wallDirection) {
    return wallDirection == 1 ? std::array<int16_t, 2>{w.Y1, w.Y2}
                              : std::array<int16_t, 2>{w.X1, w.X2};
}

// An axis-parallel design beam: its direction (0 along X, 1 along Y), fixed grid line and run.
struct BeamRun {
    bool Valid = false;
    int16_t Direction = 0;
    int16_t Fixed = 0;
    int16_t Start = 0;
    int16_t End = 0;
    int16_t FirstNode = 0;  // the load nodes of the deflections
    int16_t LastNode = 0;
};

BeamRun RunOf(const DesignBeamRecord& beam) {
    BeamRun r;
    if (beam.StartX == beam.EndX) {
        r = {true, 1, beam.StartX, beam.StartY, beam.EndY};
    } else if (beam.StartY == beam.EndY) {
        r = {true, 0, beam.StartY, beam.StartX, beam.EndX};
    } else {
        // A diagonal beam goes back with Valid still false; callers must test that before using
        // the other fields.
        return r;
    }
    r.FirstNode = static_cast<int16_t>(r.Start + 1);
    r.LastNode = static_cast<int16_t>(r.End - 1);
    if (beam.Kind == core::beam_kind::kCantileverFreeEnd) r.LastNode = r.End;
    if (beam.Kind == core::beam_kind::kCantileverFreeStart) r.FirstNode = r.Start;
    return r;
}

// The flags were sized for the design beams of the pass that computed them; a beam the beam
// design added after that carries no flag.
int16_t LoadedFlag(int16_t family, int16_t level, int16_t sense, int beam) {
    const auto& flags = horizontal().LoadedBeamFlags;
    if (static_cast<std::size_t>(level) >= flags.Extent(1) ||
        static_cast<std::size_t>(beam) >= flags.Extent(3))
        return 0;
    return flags(family, level, sense, beam);
}

// The flags hold four storeys per wall direction in one row: storey 2 of direction 1 is at 2 - 1 +
// 4 * 1 = 5.
bool StoreyReduced(int16_t storey, int16_t wallDirection) {
    return horizontal().StoreyBeamReductionFlags[WallIdx(storey - 1 + 4 * wallDirection)] != 0;
}

// Some beam of the level carries forces of the family's walls in that sense as the given kind of
// beam (1 along, 2 crossing).
bool AnyLoadedBeam(int16_t level, int16_t family, int16_t sense, int16_t flag) {
    const auto& design = beamDesign();
    for (int j = 0; j < design.DesignBeamCount[level]; ++j)
        if (LoadedFlag(family, level, sense, j) == flag) return true;
    return false;
}

// Asks about one point of the level's cell map, whose points lie a quarter of a grid step apart.
// Points beyond the map answer no, so callers may probe past its edge, as with 4 * 0 - 1 = -1. The
// level itself is not checked.
bool QuarterPointAnswers(int16_t level, int16_t question, int x, int y) {
    const auto& map = core::plan().GridCellMap;
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= map.Extent(1) ||
        static_cast<std::size_t>(y) >= map.Extent(2))
        return false;
    return core::MemberKindIs(question, map(level, x, y)) != 0;
}

// Level + 1 is the storey standing on these beams. A map without that level means no column; x and
// y are not checked and must be grid lines inside the map.
bool ColumnAboveNode(int16_t level, int x, int y) {
    const auto& map = core::plan().GridCellMap;
    if (static_cast<std::size_t>(level + 1) >= map.Extent(0)) return false;
    return core::MemberClassIs(core::cell_bit::kColumn, map(level + 1, 4 * x, 4 * y)) != 0;
}

// A node of a beam's run is shown when a column of the storey above stands on it or, for a
// crossing beam, when another beam meets it from the side.
bool NodeShown(int16_t level, const BeamRun& run, bool crossing, int16_t node) {
    const int x = run.Direction == 1 ? run.Fixed : node;
    const int y = run.Direction == 1 ? node : run.Fixed;
    if (ColumnAboveNode(level, x, y)) return true;
    if (!crossing) return false;
    namespace q = core::kind_question;
    // A quarter step to either side is off the beam's own axis, so a hit there belongs to a member
    // meeting it. For a beam along Y at node (3, 5) the points are (11, 20) and (13, 20).
    if (run.Direction == 1)
        return QuarterPointAnswers(level, q::kBeamSillWallAlongX, 4 * x - 1, 4 * y) ||
               QuarterPointAnswers(level, q::kBeamSillWallAlongX, 4 * x + 1, 4 * y);
    return QuarterPointAnswers(level, q::kBeamSillWallAlongY, 4 * x, 4 * y - 1) ||
           QuarterPointAnswers(level, q::kBeamSillWallAlongY, 4 * x, 4 * y + 1);
}

void OutputRows(const std::vector<std::string>& rows) {
    for (const std::string& r : rows) eng::OutputHeading(r);
}

}  // namespace

// The reduction pages leave section as it is, whether or not they find a reduced wall, so both
// increments belong here and the numbering does not depend on the result.
void PrintWallStiffness(int16_t& section) {
    const auto& plan = core::plan();
    PrintBeamReductionPages(section);
    ++section;
    core::AddContentsEntry(SectionCodeText(section) + " 許容耐力と剛性", -1);
    eng::RegisterSummaryItemFirst(49);
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s)
        for (int16_t d = 0; d <= 1; ++d)
            for (int16_t u = 0; u <= 1; ++u) {
                eng::EnsurePageSpace(15);
                PrintLineStiffnessTable(s, d, u);
            }
    ++section;
}

void PrintBeamReductionPages(int16_t& section) {
    const auto& plan = core::plan();
    core::AddContentsEntry(SectionCodeText(section) + " 梁上低減計算", -1);
    eng::RegisterSummaryItemFirst(48);
    eng::EndReportLine("   低減係数Ｃが １．０ を超える場合は １．０ とする。");

    bool any = false;
    // This pass only looks whether anything is to be printed, with the same tests as the printing
    // loop below; if the two drift apart, the message and the tables can contradict each other.
    // The beams of level g carry the walls of storey g + 1, so walls of the lowest storey are not
    // looked at.
    for (int16_t g = static_cast<int16_t>(plan.TopStorey - 1); g >= plan.LowestStorey && !any; --g)
        for (int16_t f = 1; f >= 0 && !any; --f) {
            if (!StoreyReduced(static_cast<int16_t>(g + 1), static_cast<int16_t>(1 - f))) continue;
            for (int16_t u = 0; u <= 1 && !any; ++u)
                any = AnyLoadedBeam(g, f, u, 1) || AnyLoadedBeam(g, f, u, 2);
        }
    if (!any) {
        eng::EndReportLine("    低減が必要な耐力壁はありません。");
        eng::EndReportLine();
        eng::FlushReportBlock();
        return;
    }

    const auto& lists = core::choiceLists();
    for (int16_t g = static_cast<int16_t>(plan.TopStorey - 1); g >= plan.LowestStorey; --g)
        for (int16_t f = 1; f >= 0; --f) {
            const auto w = static_cast<int16_t>(1 - f);
            if (!StoreyReduced(static_cast<int16_t>(g + 1), w)) continue;
            for (int16_t u = 0; u <= 1; ++u) {
                const bool along = AnyLoadedBeam(g, f, u, 1);
                const bool crossing = AnyLoadedBeam(g, f, u, 2);
                const std::string heading = plan.StoreyNames[g + 1] +
                                            lists.DirectionNames[WallIdx(w)] + " " +
                                            lists.LoadDirectionMarksParen[WallIdx(w + 2 * u)];
                if (along) {
                    eng::EnsurePageSpace(15);
                    eng::EndReportLine(heading);
                    eng::EndReportLine("   １次梁");
                    // Beams along the walls share the wall direction w. The crossing call further
                    // down passes f twice, as the direction across the walls is the family number
                    // itself.
                    PrintBeamForceTable(g, f, w, u);
                }
                if (crossing) {
                    eng::EnsurePageSpace(15);
                    // The heading is printed here only if the table of beams along the walls has
                    // not done so already.
                    if (!along) eng::EndReportLine(heading);
                    eng::EndReportLine("   ２次梁");
                    PrintBeamForceTable(g, f, f, u);
                }
                if (along || crossing) {
                    eng::EnsurePageSpace(15);
                    eng::EndReportLine("   壁の剛性低下");
                    PrintReductionTable(static_cast<int16_t>(g + 1), w, u);
                }
            }
        }
}

// Lists the level's beams with LoadedFlag 1 (along the walls) or 2 (crossing them). The kind
// follows from the arguments: the family is 1 minus the wall direction, so a beam direction equal
// to the family means crossing.
void PrintBeamForceTable(int16_t level, int16_t family, int16_t beamDirection, int16_t sense) {
    const auto& design = beamDesign();
    const auto& h = horizontal();
    const bool crossing = beamDirection == family;
    const int16_t wanted = crossing ? 2 : 1;
    // Has the same values as wanted but serves as the last index of the deflection table, which
    // keeps the two kinds of beam apart.
    const int16_t order = crossing ? 2 : 1;
    eng::OutputTextRange(kBeamForceFrame, 0, 4, 5, 8);
    bool first = true;
    for (int j = 0; j < design.DesignBeamCount[level]; ++j) {
        const DesignBeamRecord& beam = design.DesignBeamTable[level][j];
        const BeamRun run = RunOf(beam);
        if (!run.Valid || run.Direction != beamDirection ||
            LoadedFlag(family, level, sense, j) != wanted)
            continue;

        std::string names = kBeamForceFrame[6];
        std::string forces = kBeamForceFrame[7];
        std::string deflections = kBeamForceFrame[7];
        core::ReplaceBytesAt(names, 3, PaddedGridName(1 - beamDirection, run.Fixed));
        core::ReplaceBytesAt(names, 11, PaddedGridName(beamDirection, run.Start));
        core::ReplaceBytesAt(names, 18, PaddedGridName(beamDirection, run.End));
        core::ReplaceBytesAt(
            forces, 11, core::RightAlignBytes(core::FormatFixedDecimals(beam.BeamInertia, 0), 12));
        // The row is labelled in N/mm², and the division by 100 is the step from N/cm² to that
        // unit.
        const float modulus = BeamYoungModulus(beam.TimberKind) / 100;
        core::ReplaceBytesAt(deflections, 11,
                             core::RightAlignBytes(core::FormatFixedDecimals(modulus, 0), 12));

        int shown = 0;
        for (int16_t node = run.FirstNode; node <= run.LastNode && shown < kMaxPrintedNodes;
             ++node) {
            // Only printed nodes are counted in shown, so skipped ones leave no gap: if nodes 3
            // and 5 are shown, they take columns 25 and 35.
            if (!NodeShown(level, run, crossing, node)) continue;
            const int column = kFirstNodeColumn + kNodeColumnStep * shown;
            const float force = crossing ? core::ValueOrZero(h.BeamNodeForceTable, family, node,
                                                             level, run.Fixed, sense)
                                         : core::ValueOrZero(h.BeamNodeForceTable, family,
                                                             run.Fixed, level, node, sense);
            const float deflection = crossing
                                         ? core::ValueOrZero(h.BeamDeflectionTable, family, node,
                                                             level, run.Fixed, sense, order)
                                         : core::ValueOrZero(h.BeamDeflectionTable, family,
                                                             run.Fixed, level, node, sense, order);
            core::ReplaceBytesAt(names, column, PaddedGridName(beamDirection, node));
            core::ReplaceBytesAt(forces, column, core::FormatKiloRight3(force, 8));
            core::ReplaceBytesAt(deflections, column,
                                 core::FitNumberText(core::FormatFixedDecimals(deflection, 5), 8));
            ++shown;
        }
        if (!first) eng::OutputHeading(kBeamForceFrame[5]);
        first = false;
        OutputRows({names, forces, deflections});
    }
    eng::OutputHeading(kBeamForceFrame[8]);
}

void PrintReductionTable(int16_t storey, int16_t wallDirection, int16_t sense) {
    const auto u = WallIdx(sense);
    eng::OutputTextRange(kReductionFrame, 0, 3, 4, 6);
    bool first = true;
    for (const core::BearingWallRecord* wall : WallsOfDirection(storey, wallDirection)) {
        const core::BearingWallRecord& w = *wall;
        // The flag does not depend on the sense, so the tables of both senses list the same walls.
        if (w.OnBeamFlag == 0) continue;
        const auto ends = WallEnds(w, wallDirection);
        std::string row = kReductionFrame[5];
        core::ReplaceBytesAt(row, 3,
                             PaddedGridName(1 - wallDirection, WallGridLine(w, wallDirection)));
        core::ReplaceBytesAt(row, 11, PaddedGridName(wallDirection, ends[0]));
        core::ReplaceBytesAt(row, 18, PaddedGridName(wallDirection, ends[1]));
        core::ReplaceBytesAt(row, 25, core::FormatRight1(w.DirectionalMultiplier[u], 6));
        core::ReplaceBytesAt(row, 33, core::FormatKiloRight3(w.BaseShearCapacity[u], 8));
        core::ReplaceBytesAt(row, 43, core::FormatKiloRight3(w.Stiffness[u], 8));
        // Each deflection column of the frame is split in two: the A pair fills the halves under
        // δ1 and the B pair those under δ2, both for the current sense.
        core::ReplaceBytesAt(row, 53, core::FormatRight3(w.OnBeamValuesA[u][0], 6));
        core::ReplaceBytesAt(row, 61, core::FormatRight3(w.OnBeamValuesA[u][1], 6));
        core::ReplaceBytesAt(row, 69, core::FormatRight3(w.OnBeamValuesB[u][0], 6));
        core::ReplaceBytesAt(row, 77, core::FormatRight3(w.OnBeamValuesB[u][1], 6));
        // K' is taken from StiffnessWork here, while the line table prints ReducedStiffness as
        // Ka'. They are separate fields, so a change to one does not reach the other table.
        core::ReplaceBytesAt(row, 85, core::FormatKiloRight3(w.StiffnessWork[u], 8));
        core::ReplaceBytesAt(row, 95, core::FormatRight3(w.BeamReductionFactor[u], 8));
        if (!first) eng::OutputHeading(kReductionFrame[4]);
        first = false;
        eng::OutputHeading(row);
    }
    eng::OutputHeading(kReductionFrame[6]);
}

// Goes through the grid lines across the wall direction and gathers each line's walls, so the
// table comes out by line number whatever the order of the wall records; within a line their order
// stays.
void PrintLineStiffnessTable(int16_t storey, int16_t wallDirection, int16_t sense) {
    const auto& plan = core::plan();
    const auto& h = horizontal();
    const auto& strength = driver();
    const auto& lists = core::choiceLists();
    const auto u = WallIdx(sense);
    const auto w = wallDirection;
    const int16_t across = static_cast<int16_t>(1 - w);

    std::vector<const core::BearingWallRecord*> walls;
    // Walls without stiffness in this sense get no block, so a wall can be listed for one sense
    // and absent for the other.
    for (const core::BearingWallRecord* wall : WallsOfDirection(storey, w))
        if (wall->Stiffness[u] > 0) walls.push_back(wall);

    eng::FlushReportBlock();
    eng::EndReportLine(plan.StoreyNames[storey] + lists.DirectionNames[WallIdx(w)] + " " +
                       lists.LoadDirectionMarks[WallIdx(w + 2 * sense)]);
    eng::OutputTextRange(kLineTableFrame, 0, 5, 5, 8);

    const std::string blank = kLineTableFrame[7];
    const bool fixedDecimals = driver().DiagonalWallsPresent != 0;
    for (int16_t k = 1; k <= plan.UsedGridExtent[WallIdx(across)]; ++k) {
        // The blocks are held back until the line is complete, because the line's name belongs in
        // the first block and its sums in the last.
        std::vector<std::array<std::string, 3>> rows;
        for (const core::BearingWallRecord* wall : walls) {
            const core::BearingWallRecord& wr = *wall;
            if (WallGridLine(wr, w) != k) continue;
            const auto ends = WallEnds(wr, w);
            std::array<std::string, 3> r{blank, blank, blank};
            core::ReplaceBytesAt(r[0], 11,
                                 PaddedGridName(w, ends[0]) + "- " + PaddedGridName(w, ends[1]));
            const float alpha = wr.DirectionalMultiplier[u];
            const std::string alphaText = fixedDecimals ? core::FormatFixedDecimals(alpha, 3)
                                                        : core::FormatUpToDecimals(alpha, 3);
            core::ReplaceBytesAt(r[0], 25, core::RightAlignBytes(alphaText, 6));
            core::ReplaceBytesAt(r[0], 33, core::FormatRight3(wr.Length, 8));
            core::ReplaceBytesAt(
                r[0], 43,
                core::RightAlignBytes(core::FormatInteger(wr.EffectiveStiffnessFactor), 6));
            core::ReplaceBytesAt(r[0], 51, core::FormatKiloRight3(wr.Stiffness[u], 10));
            core::ReplaceBytesAt(r[0], 63, core::FormatRight3(wr.BeamReductionFactor[u], 8));
            core::ReplaceBytesAt(r[1], 33, core::FormatRight3(wr.EffectiveHeight, 8));
            core::ReplaceBytesAt(r[1], 51, core::FormatKiloRight3(wr.ReducedStiffness[u], 10));
            core::ReplaceBytesAt(r[1], 87, core::FormatKiloRight3(wr.ShearCapacity[u], 8));
            core::ReplaceBytesAt(r[2], 51, core::FormatKiloRight3(wr.RotationalStiffness[u], 10));
            rows.push_back(r);
        }
        if (rows.empty()) continue;
        core::ReplaceBytesAt(rows.front()[0], 3, PaddedGridName(across, k));
        // The sums of Ka' and Pa go in the second row and that of D in the third, level with the
        // wall's own values. A single wall is both first and last block and gets name and sums
        // together.
        auto& last = rows.back();
        core::ReplaceBytesAt(
            last[1], 75,
            core::FormatKiloRight3(core::ValueOrZero(h.LineStiffness, storey, w, k, sense), 10));
        core::ReplaceBytesAt(
            last[1], 97,
            core::FormatKiloRight3(
                core::ValueOrZero(strength.LineAllowableStrengths, storey, w, k, sense), 8));
        core::ReplaceBytesAt(last[2], 75,
                             core::FormatKiloRight3(static_cast<float>(core::ValueOrZero(
                                                        h.LineRotStiffness, storey, w, k, sense)),
                                                    10));
        eng::OutputHeading(kLineTableFrame[5]);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) eng::OutputHeading(kLineTableFrame[6]);
            OutputRows({rows[i][0], rows[i][1], rows[i][2]});
        }
    }

    // The storey's stiffness is the sum of its lines' in line order, as the line check tables
    // and the torsion correction add it up (summed wall by wall it can end in another digit).
    float lineSum = 0;
    // Every line up to the used extent is added, also those skipped above for having no listed
    // wall.
    for (int16_t k = 1; k <= plan.UsedGridExtent[WallIdx(across)]; ++k)
        lineSum += core::ValueOrZero(h.LineStiffness, storey, w, k, sense);
    std::string total = blank;
    core::ReplaceBytesAt(total, 3, " 計");
    core::ReplaceBytesAt(total, 75, core::FormatKiloRight3(lineSum, 10));
    // Unlike the stiffness, the strength and rotational stiffness of the storey are read from
    // stored totals and not added up here.
    core::ReplaceBytesAt(
        total, 97,
        core::FormatKiloRight3(
            core::ValueOrZero(strength.StoreyAllowableStrengths, storey, w, sense), 8));
    std::string rotation = blank;
    core::ReplaceBytesAt(
        rotation, 75,
        core::FormatKiloRight3(
            static_cast<float>(core::ValueOrZero(h.StoreyRotStiffness, storey, w, sense)), 10));
    eng::OutputHeading(kLineTableFrame[5]);
    OutputRows({total, rotation});
    eng::OutputHeading(kLineTableFrame[8]);
    eng::FlushReportBlock();
}

}  // namespace calc

/*
 * Designs the foundation slab and prints the result. DesignSlabPanels builds the outlines from the
 * beam network, sorts them, gathers the loaded nodes of each panel and then calls
 * DesignSlabReinforcement for moments, steel areas and bar spacing. PrintSlabDesign only reads
 * those results, so it has to run after the design. All steps share the one state behind
 * slabDesign(), in which Outlines, OutlineVertices and Panels are matched by index.
 * ComputeSlabWeight stands apart: it splits the foundation weight into building and first floor
 * for the results output.
 */
#include "calc/floors/slab_design.h"

#include <algorithm>
#include <cmath>

#include "calc/driver/driver_state.h"
#include "calc/driver/general_check.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/snow_loads.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/summary_data.h"
#include "core/text.h"
#include "datafile/output_file.h"
#include "plan_geometry/beam_network.h"
#include "plan_geometry/plan_polygons.h"
#include "geometry/region.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace eng = report::engine;

constexpr int16_t kBadRebarKindError = 721;
constexpr int16_t kRebarTextError = 600;
constexpr int32_t kColumnAtNode = 0x4000;

// Divisors of Mx1, Mx2, My1, My2 per edge-condition slot.
constexpr float kSlabDivisors[kSlabMoments][kSlabSlots] = {
    {12, 9, 8, 0, 0}, {18, 18, 18, 0, 8}, {24, 14, 12, 0, 0}, {36, 36, 36, 0, 27}};

// The empty name belongs to slot 3, whose divisors are all 0; the slot is calculated but prints
// nothing.
const char* const kSlabSlotNames[kSlabSlots] = {"４辺固定", "１辺ピン端", "２辺ピン端", "",
                                                "４辺ピン端"};

const char* const kSlabMomentLabels[kSlabMoments] = {
    "  Mx1 = 1 × ωx × Lx~A2~B /", "  Mx2 = 1 × ωx × Lx~A2~B /", "  My1 = 1 × ω1 × Lx~A2~B /",
    "  My2 = 1 × ω1 × Lx~A2~B /"};

// The frame of the panel table: top, heading, units, separator, empty row, bottom.
const std::vector<std::string>& SlabPanelFrame() {
    // ReplaceBytesAt writes into the empty row at fixed byte offsets, so a change of column widths
    // here must be matched by the offsets in PrintSlabPanelRows.
    static const std::vector<std::string> lines = {
        "┌──┬──────┬───────────┬────┬────┬────┬───────┐",
        "│番号│    符号    │ スラブ検討用荷重 WD  │ 短辺 Lx│ 長辺 Ly│ 面積 Ｓ│ω1= ΣWD / S │",
        "│    │            │                 (kN) │   (m)  │   (m)  │  (m~A2~B)  │   (kN/m~A2~B)   "
        " │",
        "├──┼──────┼───────────┼────┼────┼────┼───────┤",
        "│    │            │                      │        │        │        │              │",
        "└──┴──────┴───────────┴────┴────┴────┴───────┘"};
    return lines;
}
constexpr int32_t kSlabFrameSeparator = 3;
constexpr int32_t kSlabFrameEmptyRow = 4;
constexpr int32_t kSlabFrameBottom = 5;

bool SlabPrinterMode() {
    return core::app().PrintMode == 1;
}

// The ground reaction of a node; 0 where the summary sheet left nothing (a table it never
// dimensioned, or a node beyond it).
double SlabNodeReaction(int16_t x, int16_t y) {
    // Both indices are checked against the table before the read, since the plan's grid may be
    // larger than the table.
    const auto& table = core::foundationReactions().FoundationReactions;
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= table.Extent(0) ||
        static_cast<std::size_t>(y) >= table.Extent(1))
        return 0;
    return table(x, y);
}

// The grid names of a node: X name, a blank, Y name (5 bytes each).
std::string SlabNodeNames(int32_t x, int32_t y) {
    const auto& plan = core::plan();
    return plan.GridNamesLeft(0, x) + " " + plan.GridNamesLeft(1, y);
}

// Lx² × ω as the moments take it: the square in double, the product rounded to single.
float SlabSpanLoad(float lx, float omega) {
    return static_cast<float>(static_cast<double>(lx) * static_cast<double>(lx) *
                              static_cast<double>(omega));
}

// The rows of one panel in the panel table: a vertex and a node per row, the total on the row
// after the last node, the panel's values on the first row.
void PrintSlabPanelRows(int16_t index) {
    // The row count is the larger of the vertices and the nodes plus one for the total. With 4
    // vertices and 6 nodes there are 7 rows: vertices fill the first 4, nodes the first 6, and the
    // total stands on the seventh.
    const SlabDesignState& st = slabDesign();
    const SlabPanel& panel = st.Panels.at(static_cast<std::size_t>(index));
    const std::vector<geometry::Point>& vertices =
        st.OutlineVertices.at(static_cast<std::size_t>(index));
    std::vector<const SlabNode*> nodes;
    // Nodes are chained through Next by pool index, with -1 as the end; collecting them first
    // gives the count the row layout needs.
    for (int32_t n = panel.FirstNode; n != -1;
         n = st.SlabNodePool[static_cast<std::size_t>(n)].Next)
        nodes.push_back(&st.SlabNodePool[static_cast<std::size_t>(n)]);
    const auto vertexCount = static_cast<int32_t>(vertices.size());
    const auto nodeCount = static_cast<int32_t>(nodes.size());
    const int32_t rows = std::max(vertexCount, nodeCount + 1);
    // Each panel prints the separator above its own rows; the bottom line is printed once by the
    // caller after the last panel.
    eng::OutputHeading(SlabPanelFrame()[kSlabFrameSeparator]);
    for (int32_t r = 0; r < rows; ++r) {
        std::string row = SlabPanelFrame()[kSlabFrameEmptyRow];
        if (r == 0) {
            core::ReplaceBytesAt(
                row, 3,
                core::RightAlignBytes(core::FormatInteger(static_cast<int16_t>(index + 1)), 4));
            core::ReplaceBytesAt(row, 47, core::FormatRight3(panel.Lx, 8));
            core::ReplaceBytesAt(row, 57, core::FormatRight3(panel.Ly, 8));
            core::ReplaceBytesAt(row, 67, core::FormatRight3(panel.S, 8));
            core::ReplaceBytesAt(row, 77, core::FormatRight3(panel.Omega1, 14));
        }
        if (r < vertexCount) {
            const geometry::Point& v = vertices[static_cast<std::size_t>(r)];
            core::ReplaceBytesAt(row, 9, SlabNodeNames(v.x, v.y));
        }
        if (r < nodeCount) {
            const SlabNode& n = *nodes[static_cast<std::size_t>(r)];
            core::ReplaceBytesAt(row, 23,
                                 SlabNodeNames(n.X, n.Y) + core::FormatKiloRight3(n.Load, 11));
        }
        // The total has a row of its own even when the panel has no nodes; it then falls on the
        // first row.
        if (r == nodeCount) {
            core::ReplaceBytesAt(row, 23, "      計");
            core::ReplaceBytesAt(row, 34, core::FormatKiloRight3(static_cast<float>(panel.WD), 11));
        }
        eng::OutputHeading(row);
    }
}

}  // namespace

SlabDesignState& slabDesign() {
    static SlabDesignState state;
    return state;
}

// Replaces the whole state, so references to its panels, outlines or nodes taken earlier must not
// be used afterwards.
void ResetSlabDesign() {
    slabDesign() = SlabDesignState{};
}

// 0 stands both for an index out of range and for a moment that the edge condition does not have,
// so callers must test it before dividing.
float SlabMomentDivisor(int moment, int slot) {
    if (moment < 0 || moment >= kSlabMoments || slot < 0 || slot >= kSlabSlots) return 0;
    return kSlabDivisors[moment][slot];
}

std::string SlabSlotName(int slot) {
    if (slot < 0 || slot >= kSlabSlots) return {};
    return kSlabSlotNames[slot];
}

// Takes the calculated pitch in cm and returns the spacing in mm, rounded down to a step of 50 so
// that the steel provided is not less than needed: 17.75 cm gives 150. Anything from 30 cm up is
// held at 300, and a pitch below 10 cm gives 0, which the report reads as a failed panel.
float SlabBarSpacing(float pitch) {
    if (pitch < 10) return 0;
    if (pitch < 15) return 100;
    if (pitch < 20) return 150;
    if (pitch < 25) return 200;
    if (pitch < 30) return 250;
    return 300;
}

std::string SlabRebarText(int16_t choice) {
    switch (choice) {
        case 0:
            return "D10";
        case 1:
            return "D13";
        case 2:
            return "D10・D13";
        case 3:
            return "D16";
        default:
            return {};
    }
}

// The text for the choice set in the general items; an unknown choice is reported as an internal
// error and still returns an empty text.
std::string SlabRebarText() {
    std::string text = SlabRebarText(core::general().SlabRebarChoice);
    if (text.empty()) eng::ReportInternalError(kRebarTextError);
    return text;
}

// True when level 0 carries floor panels of either sort, as grid cells or as polygons.
bool FirstFloorOnFoundation() {
    const DriverState& d = driver();
    return d.LevelPanelsUsed[0] != 0 || d.LevelPolygonPanelsUsed[0] != 0;
}

// The building sum already contains the first floor when that floor is part of the load
// calculation, so its items are taken out again: a sum of 500000 with 80000 of floor items gives
// 420000 for the building and 80000 for the floor. Otherwise the sum stands as it is and the floor
// weight comes from the general items. Any structure kind other than 1 sets both to 0.
void ComputeSlabWeight(int16_t writeSection, datafile::FileChannel* channel) {
    SlabDesignState& st = slabDesign();
    const LoadsState& l = loads();
    const float buildingSum = l.StoreyWeightSums[WeightIndex(0, 1, 1)];
    if (core::plan().StructureKind != 1) {
        st.FoundationBuildingWeight = 0;
        st.FoundationFloorWeight = 0;
    } else if (FirstFloorOnFoundation()) {
        // The first floor is part of the load calculation: its items of the level below
        // storey 1.
        double floor = 0;
        // Summed in double and rounded to single once at the end, so that many small items do not
        // add up their rounding errors.
        for (int32_t i = 0; i < l.LoadItemCount; ++i) {
            const LoadItemRecord& item = l.LoadItemList[i];
            if (item.Storey == 0 && item.Kind >= load_item::kFloor && item.Kind <= 31)
                floor += item.FrameWeight;
        }
        st.FoundationFloorWeight = static_cast<float>(floor);
        st.FoundationBuildingWeight = static_cast<float>(static_cast<double>(buildingSum) - floor);
    } else {
        st.FoundationBuildingWeight = buildingSum;
        st.FoundationFloorWeight = core::general().FirstFloorWeight;
    }
    datafile::OutputResults& out = datafile::outputResults();
    out.WeightAboveFirstFloor = st.FoundationBuildingWeight;
    out.FirstFloorWeight = st.FoundationFloorWeight;
    // The section is written only when it is asked for and a channel is given; the two weights are
    // stored in the results in either case.
    if (writeSection != 0 && channel != nullptr)
        datafile::WriteSnowLoadSection(*channel, OutputSnowLoads());
}

// S is the true area of the outline, but Lx and Ly are the sides of its bounding box, so an
// L-shaped panel is designed with the spans of the rectangle around it while its load is spread
// over the smaller real area. An outline that cannot be converted leaves the panel's sizes as they
// were.
void MeasureSlabPanel(SlabPanel& panel, const geometry::Ring& outline) {
    const geometry::Ring converted = geometry::PolygonFromGrid(outline);
    if (converted.empty()) return;
    // The magnitude: an outline running clockwise must not turn the loads negative.
    panel.S = static_cast<float>(std::fabs(geometry::Area(converted)));
    const int32_t dX = converted.box.xMax - converted.box.xMin;
    const int32_t dY = converted.box.yMax - converted.box.yMin;
    // Lx must be the shorter side, because the moment formulas take it as the span of both
    // directions. A box 4 m wide and 3 m high gives Lx = 3 and Ly = 4.
    if (dX < dY) {
        panel.Lx = geometry::FromMicroUnits(dX);
        panel.Ly = geometry::FromMicroUnits(dY);
    } else {
        panel.Lx = geometry::FromMicroUnits(dY);
        panel.Ly = geometry::FromMicroUnits(dX);
    }
}

// Exchanges the outlines alone. Panels and vertex lists are not moved along, which is why sorting
// has to come before they are filled.
void SwapSlabOutlines(int16_t i, int16_t j) {
    auto& outlines = slabDesign().Outlines;
    std::swap(outlines[static_cast<std::size_t>(i)], outlines[static_cast<std::size_t>(j)]);
}

// Orders the outlines by the lower edge of their boxes, then by the left edge, which fixes the
// panel numbers in the report. The boxes are compared in grid indices, before any conversion to
// lengths.
void SortSlabOutlines() {
    const auto& outlines = slabDesign().Outlines;
    const auto n = static_cast<int16_t>(slabDesign().SlabPanelCount);
    for (int16_t i = 0; i + 1 < n; ++i) {
        for (auto j = static_cast<int16_t>(i + 1); j < n; ++j) {
            const geometry::Box& a = outlines[static_cast<std::size_t>(i)].box;
            const geometry::Box& b = outlines[static_cast<std::size_t>(j)].box;
            if (b.yMin < a.yMin || (b.yMin == a.yMin && b.xMin < a.xMin)) SwapSlabOutlines(i, j);
        }
    }
}

// The pool holds one element more than the capacity says; AddSlabNode keeps that when it grows.
void ResetSlabNodes() {
    SlabDesignState& st = slabDesign();
    st.SlabNodeCapacity = 1;
    st.SlabNodePool.assign(2, SlabNode{});
    st.SlabNodeCount = 0;
}

// Appends the node to the pool and to the end of the panel's chain, so the report lists nodes in
// the order they were added. Capacity doubles when full: the second node raises it from 1 to 2,
// the third from 2 to 4 with 5 elements. The panel index is not checked and must lie within
// Panels.
void AddSlabNode(int16_t panel, int16_t x, int16_t y, float load) {
    SlabDesignState& st = slabDesign();
    if (st.SlabNodeCount >= st.SlabNodeCapacity) {
        st.SlabNodeCapacity *= 2;
        st.SlabNodePool.resize(static_cast<std::size_t>(st.SlabNodeCapacity) + 1);
    }
    const int32_t index = st.SlabNodeCount++;
    // Written before it is linked, with Next = -1, so the walk along the chain still finds an end.
    st.SlabNodePool[static_cast<std::size_t>(index)] = SlabNode{x, y, load, -1};
    SlabPanel& p = st.Panels[static_cast<std::size_t>(panel)];
    if (p.FirstNode == -1) {
        p.FirstNode = index;
        return;
    }
    // The chain keeps no tail index, so each addition walks it from the first node.
    int32_t last = p.FirstNode;
    while (st.SlabNodePool[static_cast<std::size_t>(last)].Next != -1)
        last = st.SlabNodePool[static_cast<std::size_t>(last)].Next;
    st.SlabNodePool[static_cast<std::size_t>(last)].Next = index;
}

// The order matters: outlines are sorted before panels and vertices are filled, since these use
// the same index, and the node pool is emptied before the first AddSlabNode. The reinforcement
// comes last because it needs each panel's load and size.
void DesignSlabPanels() {
    SlabDesignState& st = slabDesign();
    st.OutlineVertices.clear();
    geometry::NetworkSegments network;
    st.Outlines = geometry::BuildOutline(0, network);
    st.SlabPanelCount = core::ToShort(static_cast<double>(st.Outlines.size()));
    SortSlabOutlines();
    ResetSlabNodes();
    // One element more than there are panels, so the vector is not empty even without outlines.
    st.Panels.assign(static_cast<std::size_t>(st.SlabPanelCount) + 1, SlabPanel{});

    const auto& plan = core::plan();
    const DriverState& d = driver();
    const float share = core::foundationReactions().FoundationSlabShare;
    for (int16_t p = 0; p < st.SlabPanelCount; ++p) {
        SlabPanel& panel = st.Panels[static_cast<std::size_t>(p)];
        const geometry::Ring& outline = st.Outlines[static_cast<std::size_t>(p)];
        panel.WD = 0;
        panel.FirstNode = -1;
        bool taken = false;
        // Grid lines count from 1 here, and with y in the outer loop the nodes of a panel are
        // listed row by row.
        for (int16_t y = 1; y <= d.UsedGridExtentY[0]; ++y) {
            for (int16_t x = 1; x <= d.UsedGridExtentX[0]; ++x) {
                const double reaction = SlabNodeReaction(x, y);
                // Written as a negated comparison so that a value that is not a number is skipped
                // as well as zero and negative reactions.
                if (!(reaction > 0)) continue;
                // Nodes where the quarter-grid map holds a column add no load to the slab.
                if (core::MemberClassIs(kColumnAtNode,
                                        plan.GridCellMap(0, GridToQuarter(x), GridToQuarter(y))))
                    continue;
                // Only a negative result drops the node, so a result of 0 keeps it. Nodes are not
                // marked as used: each panel whose test lets a node pass receives its load.
                if (geometry::PointIn(geometry::Point{x, y}, outline) < 0) continue;
                const double load = reaction - static_cast<double>(share);
                AddSlabNode(p, x, y, static_cast<float>(load));
                // The total adds the unrounded loads while the nodes keep single values, so the
                // printed rows may differ from the total in the last digit.
                panel.WD += load;
                taken = true;
            }
        }
        // A panel without a loaded node is not measured and keeps the sizes of a fresh SlabPanel.
        if (taken) MeasureSlabPanel(panel, outline);
    }
    for (const geometry::Ring& outline : st.Outlines)
        st.OutlineVertices.push_back(geometry::VerticesFromLast(outline));
    DesignSlabReinforcement();
}

// Derives the section values once for the slab, then goes through the panels. Depths are in cm:
// with t = 15, dt = 4 and choice 0, Dx = 11, Dy = 11 - 1.1 = 9.9, Jx = 9.625 and Jy = 8.6625. It
// reads WD, Lx, Ly and S, so these must be set before.
void DesignSlabReinforcement() {
    SlabDesignState& st = slabDesign();
    const core::GeneralItems& g = core::general();
    const auto& areas = core::choiceLists().RebarAreas;
    const int16_t kind = g.SlabRebarChoice;
    st.Dx = g.SlabThickness - g.SlabCoverDepth;
    // The Y bars lie one bar layer further in, so their effective depth is smaller by this
    // allowance. An unknown choice falls under 1.4 here and is reported in the switch below.
    st.Allowance = kind == 0 ? 1.1f : kind == 3 ? 1.8f : 1.4f;
    st.Dy = st.Dx - st.Allowance;
    st.Jx = static_cast<float>(7.0 / 8.0 * st.Dx);
    st.Jy = static_cast<float>(7.0 / 8.0 * st.Dy);
    switch (kind) {
        case 0:
            st.A1 = areas[0];
            break;
        case 1:
            st.A1 = areas[1];
            break;
        case 2:
            // Two bar sizes in turn count as one bar of their mean area.
            st.A1 = (areas[1] + areas[0]) / 2;
            break;
        case 3:
            st.A1 = areas[2];
            break;
        default:
            // No bar of an unknown kind: every panel fails rather than one of another run.
            eng::ReportInternalError(kBadRebarKindError);
            st.A1 = 0;
            break;
    }
    const int16_t grade = g.SlabRebarGrade;
    // A grade outside the table gives a stress of 0 instead of a read past its end.
    st.Ft = grade >= 0 && grade < static_cast<int16_t>(g.RebarTensionLong.size())
                ? g.RebarTensionLong[static_cast<std::size_t>(grade)]
                : 0.0f;

    for (int16_t p = 0; p < st.SlabPanelCount; ++p) {
        SlabPanel& panel = st.Panels[static_cast<std::size_t>(p)];
        // WD is in N and S in m2, and the 1000 turns the result into kN/m2: 60000 N on 12 m2 give
        // 5.
        panel.Omega1 = core::SafeDivide(static_cast<float>(panel.WD), panel.S) / 1000;
        const auto lx4 = static_cast<float>(std::pow(static_cast<double>(panel.Lx), 4.0));
        const auto ly4 = static_cast<float>(std::pow(static_cast<double>(panel.Ly), 4.0));
        // The share of the load carried along the short span. For Lx = 3, Ly = 4 and 5 kN/m2 it is
        // 256 / (81 + 256) × 5, about 3.80; a square panel gets half the load.
        panel.OmegaX = core::SafeDivide(ly4 * panel.Omega1, lx4 + ly4);
        panel.AtMax = 0;
        const float spanX = SlabSpanLoad(panel.Lx, panel.OmegaX);
        // The Y moments use the short span too, but with the full load Omega1 and not the X share.
        const float spanY = SlabSpanLoad(panel.Lx, panel.Omega1);
        // Every slot is calculated, and the largest steel area among all edge conditions governs
        // the panel; the panel's actual edge condition is not chosen here.
        for (int k = 0; k < kSlabSlots; ++k) {
            for (int m = 0; m < kSlabMoments; ++m) {
                const bool xMoment = m < 2;
                // Some divisors are 0 because the edge condition lacks that moment, hence a
                // division that allows for it.
                const float moment =
                    core::SafeDivideZero(xMoment ? spanX : spanY, kSlabDivisors[m][k]);
                const float j = xMoment ? st.Jx : st.Jy;
                // The factor 1000 joins the units: a moment in kN m, a lever arm in cm and a
                // stress in N/mm2 give cm2 per metre. A moment of 4.27 with j = 9.625 and a stress
                // of 200 needs 4270 / 1925, about 2.22 cm2/m.
                const float at = core::SafeDivide(moment * 1000, j * st.Ft);
                panel.Moments[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)] = moment;
                panel.SteelAreas[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)] = at;
                if (at > panel.AtMax) panel.AtMax = at;
            }
        }
        // With the bar area in mm2 and the steel in cm2/m the quotient comes out in cm without a
        // further factor: 71 / 4 = 17.75 cm.
        panel.BarPitch = core::SafeDivide(st.A1, panel.AtMax);
        panel.Spacing = SlabBarSpacing(panel.BarPitch);
    }
}

// Prints nothing when there are no panels. The bar text, stress and depths apply to the whole slab
// and come first; the values per panel follow through PrintSlabPanelTable.
void PrintSlabDesign() {
    const SlabDesignState& st = slabDesign();
    if (st.SlabPanelCount == 0) return;
    if (SlabPrinterMode()) eng::CloseDiagramPage();
    const core::GeneralItems& g = core::general();
    const auto& names = core::choiceLists().SlabRebarNames;
    const int16_t grade = g.SlabRebarGrade;
    const std::string gradeName = grade >= 0 && grade < static_cast<int16_t>(names.size())
                                      ? names[static_cast<std::size_t>(grade)]
                                      : "";
    using core::FormatFixedDecimals;
    eng::EndReportLine("3.6.7. スラブの設計");
    eng::EndReportLine("    鉄筋        : " + gradeName +
                       "   , Lft = " + FormatFixedDecimals(st.Ft, 2) + " (N/mm~A2~B)");
    eng::EndReportLine();
    eng::EndReportLine("    配筋        : " + SlabRebarText());
    eng::EndReportLine("    底盤厚    t = " + FormatFixedDecimals(g.SlabThickness, 1) + " (cm)");
    eng::EndReportLine("             dt = " + FormatFixedDecimals(g.SlabCoverDepth, 1) + " (cm)");
    eng::EndReportLine("             dx = t - dt = " + FormatFixedDecimals(st.Dx, 2) + " (cm)");
    eng::EndReportLine("             dy = t - dt - " + core::FormatSingleFixed(st.Allowance, 1) +
                       " = " + FormatFixedDecimals(st.Dy, 2) + " (cm)");
    eng::EndReportLine("             jx = 7/8×dx = " + FormatFixedDecimals(st.Jx, 2) + " (cm)");
    eng::EndReportLine("             jy = 7/8×dy = " + FormatFixedDecimals(st.Jy, 2) + " (cm)");
    eng::EndReportLine();
    PrintSlabPanelTable();
}

// Prints the frame table for all panels, then the detailed calculation of each. The frame's
// separator and bottom line are also passed to OutputTextRange along with the heading lines.
void PrintSlabPanelTable() {
    const SlabDesignState& st = slabDesign();
    const std::vector<std::string>& frame = SlabPanelFrame();
    eng::OutputTextRange(frame, 0, kSlabFrameSeparator, kSlabFrameSeparator, kSlabFrameBottom);
    for (int16_t p = 0; p < st.SlabPanelCount; ++p) PrintSlabPanelRows(p);
    eng::OutputHeading(frame[kSlabFrameBottom]);
    int16_t failed = 0;
    // The results are joined with a bitwise or, so the details of all panels are printed after a
    // failure too and the log gets one message, however many panels fail.
    for (int16_t p = 0; p < st.SlabPanelCount; ++p) failed |= PrintSlabPanelDetail(p);
    if (failed == 1)
        core::AddCalcMessage(std::string(kErrorPrefix) + "スラブ配筋が不足です。", -1, -1, -1, -1,
                             -1, -1);
}

// Prints the moments and steel areas of one panel and its bar spacing, and returns 1 when no
// spacing fits, else 0. The index must be valid, as at() throws otherwise.
int16_t PrintSlabPanelDetail(int16_t index) {
    const SlabDesignState& st = slabDesign();
    const SlabPanel& panel = st.Panels.at(static_cast<std::size_t>(index));
    using core::FormatFixedDecimals;
    using core::RightAlignBytes;
    eng::FlushReportBlock();
    eng::EndReportLine();
    eng::EndReportLine("  スラブ" + core::FormatInteger(static_cast<int16_t>(index + 1)));
    eng::EndReportLine("    ωx = (Ly~A4~B×ω1)/(Lx~A4~B + Ly~A4~B) = " +
                       FormatFixedDecimals(panel.OmegaX, 3) + " (kN/m~A2~B)");
    for (int k = 0; k < kSlabSlots; ++k) {
        // Slot 3 has neither name nor divisors, so its heading is left out and the loop below
        // skips all its moments.
        if (k != 3) eng::EndReportLine(std::string("    ") + kSlabSlotNames[k]);
        for (int m = 0; m < kSlabMoments; ++m) {
            const float divisor = kSlabDivisors[m][k];
            // Only moments that exist for the edge condition are printed: the slot with four
            // pinned edges shows Mx2 and My2 alone.
            if (!(divisor > 0.0001f)) continue;
            const auto mi = static_cast<std::size_t>(m);
            const auto ki = static_cast<std::size_t>(k);
            eng::EndReportLine(
                std::string("    ") + kSlabMomentLabels[m] +
                RightAlignBytes(FormatFixedDecimals(divisor, 0), 3) + " =" +
                RightAlignBytes(FormatFixedDecimals(panel.Moments[mi][ki], 2), 9) + " (kN･m)" +
                "    at =" + RightAlignBytes(FormatFixedDecimals(panel.SteelAreas[mi][ki], 2), 9) +
                " (cm~A2~B/m)");
        }
    }
    eng::EndReportLine();
    eng::EndReportLine("     atMax = " + FormatFixedDecimals(panel.AtMax, 2) + " (cm~A2~B/m)");
    std::string line = "     l     = ";
    // For the mixed bars the two areas are shown with their averaging, as A1 holds only the mean.
    if (core::general().SlabRebarChoice == 2) {
        const auto& areas = core::choiceLists().RebarAreas;
        line += "((" + FormatFixedDecimals(areas[0], 0) + "＋" + FormatFixedDecimals(areas[1], 0) +
                ")/2)";
    } else {
        line += FormatFixedDecimals(st.A1, 0);
    }
    line += " / atMax = " + FormatFixedDecimals(panel.BarPitch, 2) + " (cm)";
    int16_t failed = 0;
    // Spacing is either 0 or at least 100, so the small limit merely separates the two. An unknown
    // bar choice ends here as well, because its area of 0 was set to lead to a spacing of 0.
    if (panel.Spacing <= 0.0001f) {
        line += std::string(" ") + eng::kNgMark;
        failed = 1;
    } else {
        line += " → " + SlabRebarText() + " ＠" + FormatFixedDecimals(panel.Spacing, 0) + " 両方向";
    }
    eng::EndReportLine(line);
    eng::EndReportLine();
    eng::FlushReportBlock();
    return failed;
}

}  // namespace calc

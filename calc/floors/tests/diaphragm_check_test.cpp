#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/floors/diaphragm_check.h"
#include "calc/floors/diaphragm_moments.h"
#include "calc/floors/floor_checks.h"
#include "calc/floors/tests/diaphragm_fixture.h"
#include "calc/horizontal/diaphragm_loads.h"
#include "calc/horizontal/line_tables.h"
#include "core/choice_lists.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "datafile/output_file.h"
#include "calc/driver/driver_state.h"
#include "plan_geometry/grid_positions.h"

namespace {

using floorstest::DiaphragmFixture;

class DiaphragmCheck : public DiaphragmFixture {
  protected:
    void SetUp() override {
        DiaphragmFixture::SetUp();
        calc::SizeDiaphragmTables();
    }
    static calc::DiaphragmTables& T() { return calc::diaphragmTables(); }
    static int MessageCount(const std::string& text) {
        int n = 0;
        for (const std::string& l : MessageLines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(DiaphragmCheck, WeakestSectionListsDistinctStrengthsInOrder) {
    // Cells of 0.91, 0.91 and 1.82 m along X.
    core::plan().GridSpacingTable(0, 3) = 182000;
    geometry::BuildGridPositions();
    SetCellGrid({{2000, 3000, 2000}, {4000, 4000, 4000}});
    calc::ComputeBandCapacity(cellGrid, 1, 0, 1, 1, 4, 3);
    EXPECT_EQ(T().DiaphragmUnitShears(1, 0, 1, 0), 2000.0f);
    EXPECT_EQ(T().DiaphragmUnitShears(1, 0, 1, 1), 3000.0f);
    EXPECT_EQ(T().DiaphragmUnitShears(1, 0, 1, 2), 0.0f);
    EXPECT_NEAR(T().DiaphragmSegmentLengths(1, 0, 1, 0), 2.73f, 1e-5);
    EXPECT_NEAR(T().DiaphragmSegmentLengths(1, 0, 1, 1), 0.91f, 1e-5);
    EXPECT_NEAR(T().DiaphragmCapacity(1, 0, 1), 8190.0f, 0.01);
    // Copied to the line inside the band; Max over all cells of the band.
    EXPECT_EQ(T().DiaphragmCapacity(1, 0, 2), T().DiaphragmCapacity(1, 0, 1));
    EXPECT_EQ(T().DiaphragmMaxUnitShears(1, 0, 1), 4000.0f);
    EXPECT_EQ(T().DiaphragmMaxUnitShears(1, 0, 2), 4000.0f);
    EXPECT_EQ(T().DiaphragmCapacity(1, 0, 3), 0.0f);
}

TEST_F(DiaphragmCheck, BandCasesInBothDirections) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> cells;  // rows of Y, cells of X from (1, 1)
        int16_t direction;
        float capacity;
        float maxUnit;
    };
    const std::vector<Case> cases = {
        // Equal sums: the first row is the weakest; its strengths are listed.
        {"equal rows take the first", {{1000, 3000}, {3000, 1000}}, 0, 0.91f * 4000, 3000},
        {"no floor at all", {{-1, -1}, {-1, -1}}, 0, 0, 0},
        // An explicit strength 0 counts for nothing.
        {"zero strength counts nothing", {{0, 2000}, {2000, 2000}}, 0, 0.91f * 2000, 2000},
        // Direction 1: sections are columns of cells along Y.
        {"columns in Y", {{1000, 5000}, {1000, 5000}}, 1, 2 * 0.91f * 1000, 5000},
    };
    for (const Case& c : cases) {
        auto& grid = cellGrid.DiaphragmCellGrid;
        grid.Dimension(core::plan().MaxGrid, core::plan().MaxGrid);
        grid.Fill(-1);
        for (std::size_t r = 0; r < c.cells.size(); ++r)
            for (std::size_t k = 0; k < c.cells[r].size(); ++k)
                grid(static_cast<int>(k) + 1, static_cast<int>(r) + 1) = c.cells[r][k];
        calc::SizeDiaphragmTables();
        calc::ComputeBandCapacity(cellGrid, 1, c.direction, 1, 1, 3, 3);
        EXPECT_NEAR(T().DiaphragmCapacity(1, c.direction, 1), c.capacity, 0.01) << c.name;
        EXPECT_EQ(T().DiaphragmMaxUnitShears(1, c.direction, 1), c.maxUnit) << c.name;
    }
}

TEST_F(DiaphragmCheck, MoreThanThirtyOneStrengthsListThirtyOneAndKeepTheFullSum) {
    auto& grid = cellGrid.DiaphragmCellGrid;
    grid.Dimension(core::plan().MaxGrid, core::plan().MaxGrid);
    grid.Fill(-1);
    float sum = 0;
    for (int c = 1; c <= 33; ++c) {
        grid(c, 1) = 1000.0f + static_cast<float>(c);
        sum += 0.91f * grid(c, 1);
    }
    calc::ComputeBandCapacity(cellGrid, 1, 0, 1, 1, 34, 2);
    EXPECT_EQ(T().DiaphragmUnitShears(1, 0, 1, 30), 1031.0f);
    EXPECT_NEAR(T().DiaphragmCapacity(1, 0, 1), sum, sum * 1e-5);
    EXPECT_EQ(MessageCount("F840"), 2);
}

TEST_F(DiaphragmCheck, SpansAndTensionByBand) {
    SetFrameLines(1, 0, {1, 4});
    SetFrameLines(1, 1, {1, 3, 5});
    SetFloor(1, 1, 1, 4, 5, 2000);
    SetFloor(1, 1, 1, 2, 2, 3000);
    calc::RunDiaphragmCheck(cellGrid);
    // Direction 0 bands between Y lines 1-3 and 3-5: span 1.82 m, TN1 = 1.82 x 3000 / 2.
    EXPECT_NEAR(T().DiaphragmSpans(1, 0, 1), 1.82f, 1e-5);
    EXPECT_NEAR(T().JointForces(1, 0, 1), 1.82f * 3000 / 2, 0.01);
    EXPECT_NEAR(T().JointForces(1, 0, 2), 1.82f * 3000 / 2, 0.01);
    EXPECT_EQ(T().DiaphragmSpans(1, 0, 2), 0.0f);  // inside the band: no span
    EXPECT_NEAR(T().JointForces(1, 0, 3), 1.82f * 2000 / 2, 0.01);
    // The last frame line has no span and no TN1.
    EXPECT_EQ(T().DiaphragmSpans(1, 0, 5), 0.0f);
    EXPECT_EQ(T().JointForces(1, 0, 5), 0.0f);
    // Qa of the first band: the weakest row is row 2 (all 2000) over 2.73 m.
    EXPECT_NEAR(T().DiaphragmCapacity(1, 0, 1), 2.73f * 2000, 0.01);
    // Direction 1: one band between X lines 1 and 4.
    EXPECT_NEAR(T().DiaphragmSpans(1, 1, 1), 2.73f, 1e-5);
}

TEST_F(DiaphragmCheck, RegionsNumberFloorCellsAndReportACountFallingBehind) {
    SetFrameLines(1, 0, {1, 3});
    SetFrameLines(1, 1, {1, 2, 3});
    SetFloor(1, 1, 1, 2, 2, 2000);
    SetFloor(1, 2, 1, 3, 2, 3000);
    // A floor whose cell has no strength (-1): numbered, no region.
    SetFloor(1, 1, 2, 2, 3, 500, -4);
    SetFloor(1, 2, 2, 3, 3, 2000);
    calc::RunDiaphragmCheck(cellGrid);
    const auto& regions = T().DiaphragmRegions[1];
    EXPECT_EQ(T().DiaphragmRegionCount[1], 3);
    ASSERT_GE(regions.size(), 4u);
    EXPECT_EQ(regions[1].X1, 1);
    EXPECT_EQ(regions[1].X2, 2);
    EXPECT_EQ(regions[1].ShearStrength, 2000.0f);
    EXPECT_EQ(regions[2].ShearStrength, 3000.0f);
    EXPECT_EQ(regions[3].Y1, 2);
    EXPECT_EQ(cellGrid.CellRegions(1, 2), 3);
    EXPECT_EQ(cellGrid.CellRegions(2, 2), 4);
    // The numbering is the run's: the plan's cells keep what the project holds.
    EXPECT_EQ(core::plan().JoistPanelGrid(1, 1, 2).RegionIndex, 0);
    EXPECT_EQ(MessageCount("F845"), 1);
}

TEST_F(DiaphragmCheck, OneSpanMomentIsThreeSixteenthsOfVl) {
    // Span X lines 1..4 (2.73 m), load direction 1; end shears +V and -V/2.
    SetFrameLines(1, 0, {1, 4});
    SetFrameLines(1, 1, {1, 4});
    const double v = 10000;
    for (int c = 0; c <= 1; ++c)
        for (int b = 0; b <= 1; ++b) {
            T().DiaphragmEndShears(1, 0, 1, c, b, 0) = v;
            T().DiaphragmEndShears(1, 0, 1, c, b, 1) = -v / 2;
        }
    calc::ComputeDiaphragmMoments();
    const double l = 3 * 0.91;
    const double expected = 3 * v * l / 16;
    EXPECT_NEAR(T().DiaphragmMfMax(1, 1, 1), expected, expected * 0.001);
    EXPECT_NEAR(T().DiaphragmMf(1, 1, 1, 1, 0), expected, expected * 0.001);
    // Copied inside the span, not onto its last line.
    EXPECT_EQ(T().DiaphragmMfMax(1, 1, 3), T().DiaphragmMfMax(1, 1, 1));
    EXPECT_EQ(T().DiaphragmMfMax(1, 1, 4), 0.0f);
    EXPECT_EQ(T().DiaphragmMoments(1, 1, 1, 0).SegmentCount(), 1);
}

TEST_F(DiaphragmCheck, PullOutTensionFromTheDepthAndAZeroDepth) {
    core::general().BeamJointPullOut = 1;
    SetSpliceHardware({5000, 8000});
    SetFrameLines(1, 0, {1, 4});
    SetFrameLines(1, 1, {1, 3});
    for (int c = 0; c <= 1; ++c)
        for (int b = 0; b <= 1; ++b) {
            T().DiaphragmEndShears(1, 0, 1, c, b, 0) = 1000;
            T().DiaphragmEndShears(1, 0, 1, c, b, 1) = -1000;
            T().DiaphragmEndShears(1, 1, 1, c, b, 0) = 1000;
            T().DiaphragmEndShears(1, 1, 1, c, b, 1) = -1000;
        }
    // An outline segment along X at Y line 1 over the whole span of direction 1: depth 0.
    auto& plan = core::plan();
    plan.FloorSegmentTable.Dimension(2);
    plan.FloorSegmentTable[0] = core::FloorSegmentRecord{1, 1, 4, 1, 1};
    plan.FloorSegmentCount = 1;
    calc::ComputeDiaphragmMoments();
    // Direction 0 (no outline across it): depth from the cell map, X lines 1..9 of the extent.
    EXPECT_NEAR(T().DiaphragmDepths(1, 0, 1), 8 * 0.91f, 1e-4);
    EXPECT_NEAR(T().JointForces(1, 0, 1),
                T().DiaphragmMfMax(1, 0, 1) / T().DiaphragmDepths(1, 0, 1), 0.01);
    EXPECT_EQ(T().DiaphragmDepths(1, 1, 1), 0.0f);
    EXPECT_EQ(T().JointForces(1, 1, 1), 1e30f);
    EXPECT_EQ(calc::SelectHardwareForForce(T().JointForces(1, 1, 1)), calc::kNoSpliceHardware);
}

TEST_F(DiaphragmCheck, DepthFromTheOutlineTakesTheOuterSegments) {
    SetFrameLines(1, 0, {1, 4});
    SetFrameLines(1, 1, {1, 3});
    auto& plan = core::plan();
    plan.FloorSegmentTable.Dimension(3);
    plan.FloorSegmentTable[0] = core::FloorSegmentRecord{1, 1, 1, 1, 3};
    plan.FloorSegmentTable[1] = core::FloorSegmentRecord{1, 3, 3, 1, 3};
    plan.FloorSegmentTable[2] = core::FloorSegmentRecord{1, 6, 6, 1, 3};
    plan.FloorSegmentCount = 3;
    calc::ComputeDiaphragmMoments();
    EXPECT_NEAR(T().DiaphragmDepths(1, 0, 1), 5 * 0.91f, 1e-4);
    EXPECT_EQ(T().DiaphragmDepths(1, 0, 2), 0.0f);  // inside the span: no depth
}

// Where no cell of a band lies indoors, the depth is the width of the floor cells: polygon
// panels count there as the cells they cover wholly, and a cell they cover in part as none.
TEST_F(DiaphragmCheck, TheDepthOfABandWithoutIndoorsReadsPanelsAsTheCellsTheyCoverWholly) {
    SetFrameLines(1, 0, {1, 4});
    SetFrameLines(1, 1, {1, 3});
    auto& map = core::plan().GridCellMap;
    for (int x = 0; x <= 8; ++x)
        for (int y = 0; y <= 8; ++y) map(1, 4 * x + 2, 4 * y + 2) = core::cell_bit::kOutside;
    const auto depths = [] {
        calc::ComputeDiaphragmMoments();
        return std::vector<float>{T().DiaphragmDepths(1, 0, 1), T().DiaphragmDepths(1, 1, 1)};
    };
    // The cells X1-X5 by Y1-Y3 with the floor words the plan check gives them.
    const auto floorWords = [&map](int32_t word) {
        for (int i = 1; i < 5; ++i)
            for (int j = 1; j < 3; ++j) map(1, 4 * i + 1, 4 * j + 1) = word;
    };
    SetFloor(1, 1, 1, 5, 3, -1);
    floorWords(core::cell_bit::kFloor);
    const std::vector<float> cells = depths();
    EXPECT_NEAR(cells[0], 4 * 0.91f, 1e-4);
    EXPECT_NEAR(cells[1], 2 * 0.91f, 1e-4);
    SetFloor(1, 1, 1, 5, 3, 0, 0);
    floorWords(0);
    // A panel over those cells whose slanted end takes part of the cells X5-X6 as well.
    floorstest::AddFloorPanel(1, core::floor_kind::kFloor, -1, {{1, 1}, {5, 1}, {6, 3}, {1, 3}});
    EXPECT_EQ(depths(), cells);
}

TEST_F(DiaphragmCheck, SpliceHardwareCoversTheForceWithTheWeakestEntry) {
    SetSpliceHardware({8000, 12000, 5000});
    const struct {
        float force;
        int16_t entry;
    } cases[] = {{100, 2}, {5000, 2}, {8000, 0}, {8000.01f, 1}, {12000, 1}, {12000.5f, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(calc::SelectHardwareForForce(c.force), c.entry) << c.force;
    SetSpliceHardware({0, 0, 0});
    EXPECT_EQ(calc::SelectHardwareForForce(1), calc::kNoSpliceHardware);
    EXPECT_EQ(calc::SelectHardwareForForce(0), calc::kNoSpliceHardware);
}

TEST_F(DiaphragmCheck, HardwareLabelsInBrackets) {
    const struct {
        int16_t kind, code, style;
        const char* text;
    } cases[] = {
        {2, 0, 1, "（Ａ）"},
        {0, 3, 0, "(３)"},
        {1, 2, 1, "（い）"},
        {2, -2, 1, "（　）"},
        {7, 1, 1, "（あ）"},
        {0, 10, 1, "（１０）"},
        // Outside the label tables: no hardware.
        {0, -999, 1, "（　）"},
        {0, 11, 1, "（　）"},
        {1, 0, 1, "（　）"},
        {1, 11, 0, "(　)"},
        {2, 10, 1, "（　）"},
        {2, -4, 1, "（　）"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calc::HardwareNameInBrackets(c.kind, c.code, c.style), c.text)
            << c.kind << "," << c.code;
}

TEST_F(DiaphragmCheck, EveryRunFillsTheSpliceJointList) {
    core::general().Routes.AllowableStressRoute = 1;
    SetSpliceHardware({2000});
    SetFrameLines(1, 0, {1, 4});
    SetFrameLines(1, 1, {1, 3, 5});
    SetFloor(1, 1, 1, 4, 5, 2000);
    calc::RunDiaphragmCheck(cellGrid);
    const auto& joints = datafile::outputResults().Joints;
    ASSERT_EQ(joints.size(), 3u);
    // Pass 0: lines of direction 1 (Y lines) with the forces of load direction 0.
    EXPECT_EQ(joints[0].Direction, 1);
    EXPECT_EQ(joints[0].FirstLine, 1);
    EXPECT_EQ(joints[0].SecondLine, 3);
    EXPECT_NEAR(joints[0].Force, 1.82f * 2000 / 2, 0.01);
    EXPECT_EQ(joints[0].Hardware, 1);
    EXPECT_EQ(joints[1].FirstLine, 3);
    EXPECT_EQ(joints[2].Direction, 0);
    EXPECT_NEAR(joints[2].Force, 2.73f * 2000 / 2, 0.01);
    EXPECT_EQ(joints[2].Hardware, -2);
}

TEST_F(DiaphragmCheck, ScaleValuesOfTheDiagrams) {
    SetFrameLines(1, 0, {1, 4});
    SetFrameLines(1, 1, {1, 3});
    T().DiaphragmEndShears(1, 1, 1, 1, 0, 1) = -7000;
    T().DiaphragmEndShears(1, 1, 3, 1, 0, 1) = -9000;  // the last line: no span
    T().DiaphragmCapacity(1, 0, 1) = 4000;
    EXPECT_EQ(calc::MaxDiaphragmEndShear(), 7000.0f);
    EXPECT_EQ(calc::MaxDiaphragmCapacity(), 4000.0f);
}

// What the check leaves of storey 1: per force direction and line Qa, span, Max(dQa) and TN1,
// the regions, and the region number of every cell of `grid`.
std::vector<std::string> CheckResults(const calc::DiaphragmGridState& grid) {
    const auto& t = calc::diaphragmTables();
    std::vector<std::string> lines;
    for (int16_t d = 0; d <= 1; ++d)
        for (int16_t i = 0; i <= 8; ++i)
            lines.push_back(std::to_string(d) + " " + std::to_string(i) + ": " +
                            std::to_string(t.DiaphragmCapacity(1, d, i)) + " " +
                            std::to_string(t.DiaphragmSpans(1, d, i)) + " " +
                            std::to_string(t.DiaphragmMaxUnitShears(1, d, i)) + " " +
                            std::to_string(t.JointForces(1, d, i)));
    for (int16_t r = 1; r <= t.DiaphragmRegionCount[1]; ++r) {
        const calc::DiaphragmRegion& g = t.DiaphragmRegions[1][static_cast<std::size_t>(r)];
        lines.push_back("region " + std::to_string(g.X1) + "," + std::to_string(g.Y1) + "-" +
                        std::to_string(g.X2) + "," + std::to_string(g.Y2) + " " +
                        std::to_string(g.ShearStrength));
    }
    std::string numbers;
    for (int y = 0; y <= 8; ++y)
        for (int x = 0; x <= 8; ++x) numbers += std::to_string(grid.CellRegions(x, y)) + " ";
    lines.push_back(numbers);
    return lines;
}

// Storey 1's plane given as polygon panels over whole cells checks as the same cells: bands,
// spans, TN1 and regions alike, also where two triangles share the cells along a diagonal.
TEST_F(DiaphragmCheck, PanelsOverWholeCellsCheckAsTheCells) {
    SetFrameLines(1, 0, {1, 3, 5});
    SetFrameLines(1, 1, {1, 4});
    SetFloor(1, 1, 1, 5, 2, 3000);
    SetFloor(1, 1, 2, 5, 4, 2000);
    calc::RunDiaphragmCheck(cellGrid);
    const std::vector<std::string> cells = CheckResults(cellGrid);
    EXPECT_NEAR(T().DiaphragmCapacity(1, 1, 1), 0.91f * 3000 + 1.82f * 2000, 0.01);
    const struct {
        const char* name;
        std::vector<std::vector<std::array<int16_t, 2>>> panels;  // the row Y1-Y2 at 3000 first
    } layouts[] = {
        {"two rectangles", {{{1, 1}, {5, 1}, {5, 2}, {1, 2}}, {{1, 2}, {5, 2}, {5, 4}, {1, 4}}}},
        {"a rectangle and two triangles",
         {{{1, 1}, {5, 1}, {5, 2}, {1, 2}}, {{1, 2}, {5, 2}, {5, 4}}, {{1, 2}, {5, 4}, {1, 4}}}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        SetFloor(1, 0, 0, 9, 9, -1, 0);
        core::plan().FloorPanelCount = 0;
        for (std::size_t k = 0; k < layout.panels.size(); ++k)
            floorstest::AddFloorPanel(1, core::floor_kind::kFloor, k == 0 ? 3000 : 2000,
                                      layout.panels[k]);
        calc::RunDiaphragmCheck(cellGrid);
        EXPECT_EQ(CheckResults(cellGrid), cells);
    }
}

// Panels beyond the outermost bearing walls carry the lines of the diaphragm out to their
// edges, as floor cells do.
TEST_F(DiaphragmCheck, PanelsBeyondTheWallsReachTheOutermostDiaphragmLines) {
    calc::driver().UsedGridExtentMax = 8;
    AddBearingWall(1, 3, 2, 3, 5);
    AddBearingWall(1, 6, 2, 6, 5);
    AddBearingWall(1, 3, 3, 6, 3);
    const auto bounds = [] {
        const auto& h = calc::horizontal();
        std::vector<int> b;
        for (int16_t e = 0; e <= 1; ++e) {
            const auto k = static_cast<std::size_t>(calc::WallLineBoundIndex(2, 1, e));
            b.insert(b.end(), {h.FirstWallLine[k], h.LastWallLine[k], h.FirstDiaphragmLine[k],
                               h.LastDiaphragmLine[k]});
            for (int16_t i = 0; i <= 9; ++i) b.push_back(h.WallLineFlags(2, 1, e, i));
        }
        return b;
    };
    SetFloor(1, 1, 2, 8, 5, 1500);
    calc::BuildLineTables(cellGrid);
    const std::vector<int> cells = bounds();
    EXPECT_EQ(cells[0], 1);  // first X line: the floors' edge, not the wall at X3
    EXPECT_EQ(cells[1], 8);
    SetFloor(1, 1, 2, 8, 5, -1, 0);
    floorstest::AddFloorPanel(1, core::floor_kind::kFloor, 1500, {{1, 2}, {8, 2}, {8, 5}, {1, 5}});
    calc::BuildLineTables(cellGrid);
    EXPECT_EQ(bounds(), cells);
}

}  // namespace

// Steps of the grid floor division on small hand-built plans.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/tests/plan_fixture.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/floor_division_areas.h"
#include "calc/loads/tests/union_area.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"

namespace {

using floordivtest::Box;
using floordivtest::UnionArea;

class FloorDivision : public plantest::PlanFixture {
  protected:
    void SetUp() override {
        PlanFixture::SetUp();
        calc::ResetFloorDivision();
        calc::ResetLoadPathList();
        // Sizes the tables; no plane to divide yet.
        calc::driver().PlaneCount = 0;
        calc::DivideFloorLoads();
    }

    static calc::FloorDivisionState& Fd() { return calc::floorDivision(); }
    static float P(int d, int k) {
        return core::GridPosition(static_cast<int16_t>(d), static_cast<int16_t>(k));
    }

    static std::vector<calc::DivisionStrip> Strips() {
        std::vector<calc::DivisionStrip> out;
        for (int32_t k = 0; k < Fd().DivisionStrips.Count; ++k)
            out.push_back(Fd().DivisionStrips.Items[k]);
        return out;
    }
    static std::vector<calc::TributaryRect> Rects(int level) {
        std::vector<calc::TributaryRect> out;
        for (int32_t k = 0; k < Fd().TributaryRectCount[level]; ++k)
            out.push_back(Fd().TributaryRects[level][k]);
        return out;
    }
    static double Area(const calc::TributaryRect& r) {
        return (static_cast<double>(r.X2) - r.X1) * (static_cast<double>(r.Y2) - r.Y1);
    }
    static double KindArea(int level, int16_t kind, std::vector<Box>* boxes = nullptr) {
        double sum = 0;
        for (const auto& r : Rects(level)) {
            if (r.Kind != kind) continue;
            sum += Area(r);
            if (boxes) boxes->push_back({r.X1, r.X2, r.Y1, r.Y2});
        }
        return sum;
    }
    // The roof cells of the level grown by the overhangs, less the cells: the eave ring.
    static double EaveRing(int level, const std::vector<std::pair<int, int>>& cells) {
        const auto& g = core::general();
        std::vector<Box> grown, plain;
        for (const auto& [x, y] : cells) {
            plain.push_back({P(0, x), P(0, x + 1), P(1, y), P(1, y + 1)});
            grown.push_back({P(0, x) - g.EaveOverhangs[0], P(0, x + 1) + g.EaveOverhangs[0],
                             P(1, y) - g.EaveOverhangs[1], P(1, y + 1) + g.EaveOverhangs[1]});
        }
        (void)level;
        return UnionArea(grown) - UnionArea(plain);
    }
    // Columns at the corners of the outline and beams (walls on a storey level) along it.
    static void Outline(int level, const std::vector<std::pair<int16_t, int16_t>>& corners) {
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const auto& a = corners[k];
            const auto& b = corners[(k + 1) % corners.size()];
            AddColumn(level, a.first, a.second);
            const auto x1 = std::min(a.first, b.first), x2 = std::max(a.first, b.first);
            const auto y1 = std::min(a.second, b.second), y2 = std::max(a.second, b.second);
            if (level >= 5)
                AddBeam(level, x1, y1, x2, y2);
            else
                AddWall(level, x1, y1, x2, y2);
        }
    }
    static void Prepare(int level) {
        // The division's per-plane start, then its first steps up to the division points.
        auto& fd = Fd();
        fd.JoistStrips.Count = fd.JoistPanels.Count = fd.DivisionStrips.Count =
            fd.OutlineSegments.Count = 0;
        for (int l = 0; l <= 8; ++l) fd.TributaryRectCount[l] = 0;
        calc::BuildDivisionPoints(static_cast<int16_t>(level));
    }
};

// The edge strips of a panel are half a spacing wide, unless the panel is narrower than one
// spacing plus 0.05 m (rounded to a single and compared strictly): then each takes half.
TEST_F(FloorDivision, PanelStripsBySpacing) {
    struct Case {
        const char* name;
        int32_t width;  // 1/100000 m, the panel's extent across the joists
        float spacing;
        int16_t rafterFlag;
        float h;  // edge strip width, 0: no edge strips
        float m;  // middle zone, 0: no support strips
    };
    const Case cases[] = {
        {"exactly spacing + 0.05", 50500, 0.455f, 0, 0.2275f, 0.05f},
        {"just narrower", 50499, 0.455f, 0, 0.252495f, 0},
        {"spacing 0", 91000, 0, 0, 0, 0.91f},
        {"rafters", 182000, 0.455f, -1, 0.3f, 1.22f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& plan = core::plan();
        plan.GridSpacingTable(1, 2) = c.width;
        geometry::BuildGridPositions();
        auto& g = core::general();
        g.JoistSpacing = c.spacing;
        g.RafterSpacing = 0.6f;
        Fd().JoistPanels.Count = 0;
        Fd().DivisionStrips.Count = 0;
        // Joists along X over cells x 1..2, y 2: supports on X lines 1 and 3, edges on Y lines
        // 2, 3.
        calc::AppendJoistPanel(1, 1, 2, 2, 2, 0, c.rafterFlag);
        calc::StripsFromJoistPanels(1);
        const auto strips = Strips();
        const float wy = core::GridDistance(1, 2, 3);
        std::size_t next = 0;
        if (c.h > 0) {
            ASSERT_GE(strips.size(), 2u);
            EXPECT_FLOAT_EQ(strips[0].SizeY, c.h);
            EXPECT_EQ(strips[0].StartGridY, 2);
            EXPECT_EQ(strips[0].Side, 1);
            EXPECT_FLOAT_EQ(strips[1].SizeY, c.h);
            EXPECT_EQ(strips[1].StartGridY, 3);
            EXPECT_FLOAT_EQ(strips[1].Y0, P(1, 3) - c.h);
            next = 2;
        }
        if (c.m > 0) {
            ASSERT_EQ(strips.size(), next + 2);
            EXPECT_NEAR(strips[next].SizeY, c.m, 1e-6);
            EXPECT_EQ(strips[next].Direction, 1);
            EXPECT_EQ(strips[next].StartGridX, 1);
            EXPECT_EQ(strips[next + 1].StartGridX, 3);
            EXPECT_FLOAT_EQ(strips[next + 1].X0, core::GridMidPosition(0, 1, 3));
        } else {
            EXPECT_EQ(strips.size(), next);
        }
        double area = 0;
        for (const auto& s : strips) area += static_cast<double>(s.SizeX) * s.SizeY;
        EXPECT_NEAR(area, static_cast<double>(core::GridDistance(0, 1, 3)) * wy, 1e-5);
    }
}

// Rafter spacing only when every cell of the panel is a roof cell; runs end at a carrying line
// and at the edge of the level's extent.
TEST_F(FloorDivision, JoistStripsTakeRafterSpacingOnlyForAllRoofCells) {
    auto& map = core::plan().GridCellMap;
    auto& d = calc::driver();
    d.UsedGridExtentX[1] = 5;
    d.UsedGridExtentY[1] = 2;
    const auto cell = [&](int x, int y, int32_t w) { map(1, 4 * x + 1, 4 * y + 1) = w; };
    // Row 1: roof cells 1..3 between walls on X lines 1 and 4; row 2: the same with one floor
    // cell; cell 5 of row 1 has no carrying line on its right up to the extent.
    map(1, 4, 5) = map(1, 16, 5) = map(1, 4, 9) = map(1, 16, 9) = 0x1000001;
    for (int x = 1; x <= 3; ++x) cell(x, 1, 0x200);
    for (int x = 1; x <= 3; ++x) cell(x, 2, x == 2 ? 0x400 : 0x200);
    cell(5, 1, 0x400);
    map(1, 20, 5) = 0x1000001;
    calc::BuildJoistStrips(1);
    const auto& js = Fd().JoistStrips;
    ASSERT_EQ(js.Count, 3);
    EXPECT_EQ(js.Items[0].X1, 1);
    EXPECT_EQ(js.Items[0].X2, 3);
    EXPECT_EQ(js.Items[0].RafterFlag, -1);
    EXPECT_EQ(js.Items[1].Y1, 2);
    EXPECT_EQ(js.Items[1].RafterFlag, 0);
    EXPECT_EQ(js.Items[2].X1, 5);
    EXPECT_EQ(js.Items[2].X2, 5);  // stops at the extent
    calc::MergeJoistStrips(1);
    // The two rows join one panel (no carrying line between them); its floor cell makes the
    // whole panel take the joist spacing.
    ASSERT_EQ(Fd().JoistPanels.Count, 2);
    EXPECT_EQ(Fd().JoistPanels.Items[0].Y2, 2);
    EXPECT_EQ(Fd().JoistPanels.Items[0].RafterFlag, 0);
}

// A rectangular roof with beams on its four edges and columns at its corners: one eave strip
// along each edge and a corner square at each corner, stored with the corner column.
TEST_F(FloorDivision, RectangleGivesFourEaveRunsAndFourCornerSquares) {
    SetStoreys(1);
    Ring(1, 1, 1, 4, 3);
    Outline(5, {{1, 1}, {4, 1}, {4, 3}, {1, 3}});
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 2; ++y) SetPanel(5, x, y, 768 | 0);
    core::general().EaveOverhangs = {0.6f, 0.45f};
    core::general().JoistSpacing = 0.455f;
    core::general().RafterSpacing = 0.455f;
    Run();
    ASSERT_EQ(calc::driver().CalcAbort, 0) << ::testing::PrintToString(Findings());
    Prepare(5);
    calc::DivideEaveOverhangs(5);
    const auto strips = Strips();
    ASSERT_EQ(strips.size(), 4u);
    int alongX = 0, alongY = 0;
    for (const auto& s : strips) {
        EXPECT_EQ(s.Kind, 1);
        if (s.Direction == 0) {
            ++alongX;
            EXPECT_FLOAT_EQ(s.SizeX, core::GridDistance(0, 1, 4));
            EXPECT_FLOAT_EQ(s.SizeY, 0.45f);
            EXPECT_FLOAT_EQ(s.Y0, s.Side == 1 ? P(1, 3) : P(1, 1) - 0.45f);
        } else {
            ++alongY;
            EXPECT_FLOAT_EQ(s.SizeY, core::GridDistance(1, 1, 3));
            EXPECT_FLOAT_EQ(s.SizeX, 0.6f);
        }
    }
    EXPECT_EQ(alongX, 2);
    EXPECT_EQ(alongY, 2);
    const auto squares = Rects(5);
    ASSERT_EQ(squares.size(), 4u);
    for (const auto& r : squares) {
        EXPECT_EQ(r.Kind, 1);
        EXPECT_NEAR(Area(r), 0.6 * 0.45, 1e-6);
        ASSERT_GE(r.Support, 0);
        const auto& column = core::plan().ColumnTable[5][r.Support];
        const float cx = P(0, column.X);
        const float cy = P(1, column.Y);
        EXPECT_TRUE(r.X1 == cx || r.X2 == cx);
        EXPECT_TRUE(r.Y1 == cy || r.Y2 == cy);
    }

    // The whole division: the roof with its eaves, each point once.
    calc::UpdateStoreyExtents();
    calc::DivideFloorLoads();
    std::vector<Box> eaves, all;
    const double eaveArea = KindArea(5, 1, &eaves);
    KindArea(5, 0, &all);
    all.insert(all.end(), eaves.begin(), eaves.end());
    const double ring = EaveRing(5, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}});
    EXPECT_NEAR(eaveArea, ring, 0.001);
    EXPECT_NEAR(UnionArea(all), KindArea(5, 0) + eaveArea, 0.001);
    EXPECT_NEAR(KindArea(5, 0), core::GridDistance(0, 1, 4) * core::GridDistance(1, 1, 3), 0.001);
    EXPECT_GT(Fd().FloorDivisionLineCount[5], 0);
}

// An L-shaped roof: the eave cell of the inner corner lies in an X run and in a Y run; its area
// is counted once.
TEST_F(FloorDivision, ReEntrantCornerCountedOnce) {
    SetStoreys(1);
    Outline(1, {{1, 1}, {5, 1}, {5, 3}, {3, 3}, {3, 5}, {1, 5}});
    Outline(5, {{1, 1}, {5, 1}, {5, 3}, {3, 3}, {3, 5}, {1, 5}});
    std::vector<std::pair<int, int>> cells;
    for (int x = 1; x <= 4; ++x)
        for (int y = 1; y <= 4; ++y)
            if (x <= 2 || y <= 2) cells.push_back({x, y});
    for (const auto& [x, y] : cells) SetPanel(5, x, y, 768 | 3);
    core::general().EaveOverhangs = {0.3f, 0.3f};
    Run();
    ASSERT_EQ(calc::driver().CalcAbort, 0) << ::testing::PrintToString(Findings());
    calc::DivideFloorLoads();
    std::vector<Box> eaves;
    const double eaveArea = KindArea(5, 1, &eaves);
    EXPECT_NEAR(eaveArea, EaveRing(5, cells), 0.001);
    EXPECT_NEAR(UnionArea(eaves), eaveArea, 0.001);
}

// A one-storey L-house whose roof runs two cells past the storey's walls in X, across a beam
// on the grid line between them. The beyond-the-walls roof lies past the storey's extent, where
// the open air around the storey is marked, yet it is roof: roof pieces and eave pieces
// together are the roof grown by the overhangs, each point once.
TEST_F(FloorDivision, RoofPastTheOutlineAcrossAnInsideBeamCountedOnce) {
    SetStoreys(1);
    Outline(1, {{1, 1}, {5, 1}, {5, 3}, {3, 3}, {3, 5}, {1, 5}});
    Outline(5, {{1, 1}, {5, 1}, {5, 3}, {3, 3}, {3, 5}, {1, 5}});
    // Past the walls the roof rests on two cantilevers with beams across them.
    AddBeam(5, 5, 1, 7, 1, core::beam_kind::kCantileverFreeEnd);
    AddBeam(5, 5, 3, 7, 3, core::beam_kind::kCantileverFreeEnd);
    AddBeam(5, 6, 1, 6, 3);
    AddBeam(5, 7, 1, 7, 3);
    std::vector<std::pair<int, int>> cells;
    for (int x = 1; x <= 6; ++x)
        for (int y = 1; y <= 4; ++y)
            if (x <= 2 || y <= 2) cells.push_back({x, y});
    for (const auto& [x, y] : cells) SetPanel(5, x, y, 768 | 0);
    core::general().EaveOverhangs = {0.6f, 0.45f};
    Run();
    ASSERT_EQ(calc::driver().CalcAbort, 0) << ::testing::PrintToString(Findings());
    calc::DivideFloorLoads();
    std::vector<Box> eaves, all;
    const double eaveArea = KindArea(5, 1, &eaves);
    const double roofArea = KindArea(5, 0, &all);
    all.insert(all.end(), eaves.begin(), eaves.end());
    double cellArea = 0;
    for (const auto& [x, y] : cells)
        cellArea += core::GridDistance(0, x, x + 1) * core::GridDistance(1, y, y + 1);
    EXPECT_NEAR(roofArea, cellArea, 0.001);
    EXPECT_NEAR(eaveArea, EaveRing(5, cells), 0.001);
    EXPECT_NEAR(UnionArea(all), roofArea + eaveArea, 0.001);
}

// The square around a column reaches at most halfway to a neighbouring column in the same or
// an adjacent row; the rest of the rectangle keeps its receiver.
TEST_F(FloorDivision, CutOutsStopHalfwayToNeighbourColumns) {
    struct Case {
        const char* name;
        std::vector<std::pair<int16_t, int16_t>> columns;
        float left, right, bottom, top;  // reach of column 0 at (3, 3) from its node
    };
    const Case cases[] = {
        {"alone", {{3, 3}}, 0.6f, 0.6f, 0.6f, 0.6f},
        {"neighbour on the line", {{3, 3}, {4, 3}}, 0.6f, 0.455f, 0.6f, 0.6f},
        {"diagonal neighbour", {{3, 3}, {2, 4}}, 0.455f, 0.6f, 0.6f, 0.455f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& plan = core::plan();
        plan.ColumnCount[1] = 0;
        plan.ColumnNodeMap.Fill(-1);
        for (const auto& [x, y] : c.columns) {
            plan.ColumnNodeMap(1, 4 * x, 4 * y) = plan.ColumnCount[1];
            AddColumn(1, x, y);
        }
        core::general().ColumnCutOut = 0.6f;
        Fd().TributaryRectCount[1] = 0;
        calc::AppendTributaryRect(1, P(0, 1), P(1, 1), P(0, 6), P(1, 6), 13000, 0);
        calc::CutOutAroundColumns(1);
        double own = 0, total = 0;
        Box box{1e9, -1e9, 1e9, -1e9};
        for (const auto& r : Rects(1)) {
            total += Area(r);
            if (r.Support != 0) continue;
            own += Area(r);
            box = {std::min<double>(box.x1, r.X1), std::max<double>(box.x2, r.X2),
                   std::min<double>(box.y1, r.Y1), std::max<double>(box.y2, r.Y2)};
        }
        const double px = P(0, 3), py = P(1, 3);
        EXPECT_NEAR(box.x1, px - c.left, 1e-5);
        EXPECT_NEAR(box.x2, px + c.right, 1e-5);
        EXPECT_NEAR(box.y1, py - c.bottom, 1e-5);
        EXPECT_NEAR(box.y2, py + c.top, 1e-5);
        EXPECT_NEAR(own, (c.left + c.right) * static_cast<double>(c.bottom + c.top), 1e-5);
        EXPECT_NEAR(total, 5 * 0.91 * 5 * 0.91, 1e-4);
    }
}

// Rectangles ordered by receiver: columns, beams, then codes of no receiver (an internal
// error's negative code) last; equal codes keep their order.
TEST_F(FloorDivision, SortPutsCodesOfNoReceiverLast) {
    auto& plan = core::plan();
    AddColumn(1, 1, 1);
    AddColumn(1, 2, 1);
    AddBeam(1, 1, 1, 2, 1);
    const int16_t supports[] = {-1, 1, 13000, 0, -5, 1};
    float x = 0;
    for (int16_t s : supports) {
        calc::AppendTributaryRect(1, x, 0, x + 1, 1, s, 0);
        x += 1;
    }
    calc::SortTributaryRectsBySupport(1);
    std::vector<int16_t> order;
    std::vector<float> starts;
    for (const auto& r : Rects(1)) {
        order.push_back(r.Support);
        starts.push_back(r.X1);
    }
    EXPECT_EQ(order, (std::vector<int16_t>{0, 1, 1, 13000, -1, -5}));
    EXPECT_EQ(starts, (std::vector<float>{3, 1, 5, 2, 0, 4}));
    EXPECT_EQ(plan.ColumnCount[1], 2);
}

// A closed ring of beams with no column: the piece is dropped after a bounded walk, with an
// Error line that stops the run after the division.
TEST_F(FloorDivision, CarryAroundARingWithoutColumnsEnds) {
    auto& map = core::plan().GridCellMap;
    for (int q = 4; q <= 12; ++q) {
        map(1, q, 4) = map(1, q, 12) = 0x4;  // beams along X on Y lines 1 and 3
        map(1, 4, q) = map(1, 12, q) = 0x5;  // beams along Y on X lines 1 and 3
    }
    map(1, 4, 4) = map(1, 12, 4) = map(1, 4, 12) = map(1, 12, 12) = 0x4;
    calc::CarryToLineEnds(1, 2, 1, 0, 0.5f, 0.5f, 1, P(0, 2) - 0.25f, P(1, 1), 0);
    EXPECT_GE(calc::driver().FloorDivisionAbort, 1);
    EXPECT_EQ(Fd().TributaryRectCount[1], 0);
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("    Error!    ", 0), 0u);
}

// A strip along X line 1 between columns at X1 and X3: how the segment is split depends on what
// lies on the line just past its lower division point.
TEST_F(FloorDivision, StripSegmentsSplitByWhatRunsOnTheLine) {
    struct Case {
        const char* name;
        int32_t lineWord;  // word of the line's points between the columns
        float split;       // position where the segment is split (0 or 1.82: one piece)
    };
    const Case cases[] = {
        {"beam along the line: midpoint", 0x4, 0.91f},
        {"nothing on the line: all to the upper end", 0, 0},
        {"cantilever run toward higher X: upper end", 0x20000, 0},
        {"cantilever run toward lower X: lower end", 0x40000, 1.82f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& plan = core::plan();
        plan.GridCellMap.Fill(0);
        plan.ColumnNodeMap.Fill(-1);
        plan.ColumnCount[1] = 0;
        for (int16_t x : {1, 3}) {
            plan.ColumnNodeMap(1, 4 * x, 4) = plan.ColumnCount[1];
            AddColumn(1, x, 1);
            plan.GridCellMap(1, 4 * x, 4) = 0x4000;
        }
        for (int q = 5; q <= 11; ++q) plan.GridCellMap(1, q, 4) = c.lineWord;
        auto& d = calc::driver();
        d.UsedGridExtentX[1] = 3;
        d.UsedGridExtentY[1] = 1;
        plan.UsedGridExtent = {3, 1};
        Prepare(1);
        calc::AssignStrip(1, 1, 1, 0, 1.82f, 0.5f, 1, 0, 0, 0);
        const auto rects = Rects(1);
        std::vector<calc::TributaryRect> expected;
        if (c.split > 0.0001f) expected.push_back({0, c.split, 0, 0.5f, 0, 0});
        if (c.split < 1.82f - 0.0001f) expected.push_back({c.split, 1.82f, 0, 0.5f, 1, 0});
        ASSERT_EQ(rects.size(), expected.size());
        for (std::size_t k = 0; k < rects.size(); ++k) {
            EXPECT_FLOAT_EQ(rects[k].X1, expected[k].X1);
            EXPECT_FLOAT_EQ(rects[k].X2, expected[k].X2);
            EXPECT_FLOAT_EQ(rects[k].Y2, 0.5f);
            EXPECT_EQ(rects[k].Support, expected[k].Support);
        }
    }
}

// Pass 1 outlines each receiver's area, pass 2 joins the outlines: a side shared by two
// rectangles of one receiver disappears, a side shared by two receivers is drawn once, and
// collinear pieces merge into one line.
TEST_F(FloorDivision, DivisionLinesOutlineTheReceivers) {
    AddColumn(1, 1, 1);
    AddColumn(1, 3, 1);
    calc::AppendTributaryRect(1, 0, 0, 1, 1, 0, 0);
    calc::AppendTributaryRect(1, 1, 0, 2, 1, 0, 0);
    calc::AppendTributaryRect(1, 2, 0, 3, 1, 1, 0);
    calc::BuildDivisionLines(1, 1, 1);
    EXPECT_EQ(Fd().OutlineSegments.Count, 8);
    calc::BuildDivisionLines(2, 1, 1);
    std::vector<std::vector<float>> lines;
    for (int32_t k = 0; k < Fd().FloorDivisionLineCount[1]; ++k) {
        const auto& l = Fd().FloorDivisionLines[1][k];
        lines.push_back({l.X1, l.Y1, l.X2, l.Y2});
    }
    EXPECT_EQ(lines, (std::vector<std::vector<float>>{
                         {0, 0, 3, 0}, {0, 1, 3, 1}, {0, 0, 0, 1}, {2, 0, 2, 1}, {3, 0, 3, 1}}));
}

// The 501st rectangle of a level grows the one capacity of all levels, keeping every record;
// the next division starts empty with the capacity it grew to.
TEST_F(FloorDivision, RectanglesGrowForAllLevelsAndRestartEmpty) {
    calc::AppendTributaryRect(3, 5, 5, 6, 6, 7, 1);
    for (int k = 0; k <= 500; ++k) calc::AppendTributaryRect(2, k, 0, k + 1, 1, 0, 0);
    EXPECT_EQ(Fd().TributaryRectCapacity, 1000);
    EXPECT_EQ(Fd().TributaryRectCount[2], 501);
    EXPECT_FLOAT_EQ(Fd().TributaryRects[2][500].X1, 500);
    EXPECT_FLOAT_EQ(Fd().TributaryRects[3][0].X2, 6);
    EXPECT_EQ(Fd().TributaryRects[3][0].Support, 7);
    calc::DivideFloorLoads();
    EXPECT_EQ(Fd().TributaryRectCount[2], 0);
    EXPECT_EQ(Fd().TributaryRectCount[3], 0);
    EXPECT_EQ(Fd().TributaryRectCapacity, 1000);
}

// The eave cell list counts past 16 bits.
TEST_F(FloorDivision, TorsionSourcesCountPast16Bits) {
    core::general().Routes.AllowableStressRoute = 1;
    for (int k = 0; k < 33000; ++k) calc::AddTorsionSource(1, 1, 1, 0.5);
    const auto& t = calc::floorCellAreas();
    EXPECT_EQ(t.FloorCellAreaCount[0], 33000);
    EXPECT_GE(t.FloorCellAreaCount[1], 33000);
    EXPECT_FLOAT_EQ(t.FloorCellAreas[32999].Area, 0.5f);
    core::general().Routes.AllowableStressRoute = 0;
    calc::AddTorsionSource(1, 1, 1, 0.5);
    EXPECT_EQ(t.FloorCellAreaCount[0], 33000);
}

}  // namespace

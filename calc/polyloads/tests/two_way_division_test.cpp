// The two-way division of a partition among all its supports.
#include "calc/polyloads/two_way_division.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <random>
#include <vector>

#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "core/member_kinds.h"
#include "geometry/boolean.h"
#include "geometry/region.h"

namespace {

using geometry::Point;
using geometry::Segment;

constexpr int16_t kLevel = 1;
constexpr int16_t kFloorKind = 1024;

struct GridPt {
    int16_t i, j;
};

class TwoWayDivisionTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        polytest::PolyFixture::SetUp();
        auto& plan = core::plan();
        plan.UsedGridExtent = {plan.MaxGrid, plan.MaxGrid};
        const Point a = At({1, 1}), b = At({2, 2});
        cell_ = (double(b.x) - a.x) * (double(b.y) - a.y) * 1e-12;
    }
    static Point At(GridPt g) {
        const auto& p = core::plan().GridPointsScaled(g.i, g.j);
        return {p.x, p.y};
    }
    // Areas in grid cells of this plan, m2.
    double Cells(double n) const { return n * cell_; }
    double cell_ = 0;

    // The partition's edges: the counter-clockwise ring `outer` (edge k from point k to k + 1)
    // with a design beam along each edge, then the inside members; every edge carries its beam.
    struct Partition {
        calc::PartitionEdges edges;
        geometry::Region set;
        std::vector<int16_t> refs;  // per edge, from index 1
    };
    static Partition Build(int16_t level, const std::vector<GridPt>& outer,
                           const std::vector<std::pair<GridPt, GridPt>>& inside = {}) {
        Partition p;
        auto& e = p.edges;
        e.Edges.assign(1, Segment{});
        e.GridEdges.assign(1, Segment{});
        e.MemberRefs.assign(1, -1);
        auto add = [&](GridPt a, GridPt b) {
            e.Edges.push_back({At(a), At(b)});
            e.GridEdges.push_back({{a.i, a.j}, {b.i, b.j}});
            e.MemberRefs.push_back(AddDesignBeam(level, a.i, a.j, b.i, b.j));
        };
        for (size_t k = 0; k < outer.size(); ++k) add(outer[k], outer[(k + 1) % outer.size()]);
        e.OuterCount = static_cast<int32_t>(outer.size());
        for (const auto& [a, b] : inside) add(a, b);
        e.Count = static_cast<int32_t>(e.Edges.size()) - 1;
        std::vector<Point> ring;
        for (const GridPt& g : outer) ring.push_back(At(g));
        p.set = geometry::MakeRegion({geometry::MakeRing(std::move(ring))});
        return p;
    }
    // Area of each carrying member over every record, and per side of one member.
    static std::map<int16_t, double> AreasByMember() {
        std::map<int16_t, double> areas;
        const auto& t = calc::polyLoads();
        for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
            const auto& r = t.LoadAreaList[k];
            // (point supports keep no division code)
            if (r.MemberRef < calc::support_ref::kColumnBase) {
                EXPECT_EQ(r.DivisionCode, calc::kTwoWayDivisionCode);
            }
            EXPECT_EQ(r.FloorKind, kFloorKind);
            for (const auto& s : r.SideAreas)
                if (!s.empty()) areas[r.MemberRef] += geometry::Area(s);
        }
        return areas;
    }
    static double Total(const std::map<int16_t, double>& areas) {
        double sum = 0;
        for (const auto& [ref, a] : areas) sum += a;
        return sum;
    }
    static double SideArea(int16_t member, int side) {
        double sum = 0;
        const auto& t = calc::polyLoads();
        for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
            const auto& s = t.LoadAreaList[k].SideAreas[side + 1];
            if (t.LoadAreaList[k].MemberRef == member) sum += geometry::Area(s);
        }
        return sum;
    }
    static std::vector<GridPt> Rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
    // An L: the rectangle x0..x1, y0..y1 without its upper right part beyond (xc, yc).
    static std::vector<GridPt> LShape(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t xc,
                                      int16_t yc) {
        return {{x0, y0}, {x1, y0}, {x1, yc}, {xc, yc}, {xc, y1}, {x0, y1}};
    }
    void Divide(const Partition& p) {
        calc::DivideTwoWayPartition(kLevel, p.edges, p.set, kFloorKind, {});
    }
};

TEST_F(TwoWayDivisionTest, RectanglesShareAlongTheirCornerLines) {
    struct Case {
        const char* what;
        std::vector<GridPt> ring;
        std::vector<double> cells;  // area of each edge's beam, in grid cells
        std::vector<int> sides;     // side of the area on each edge's beam
    } const cases[] = {
        {"square", Rect(1, 1, 5, 5), {4, 4, 4, 4}, {1, 1, -1, -1}},
        {"6 x 4", Rect(1, 1, 7, 5), {8, 4, 8, 4}, {1, 1, -1, -1}},
        {"4 x 6", Rect(1, 1, 5, 7), {4, 8, 4, 8}, {1, 1, -1, -1}},
        // The bottom as two beams of 3 cells: each its strip of the bottom trapezoid.
        {"6 x 4, bottom in two",
         {{1, 1}, {4, 1}, {7, 1}, {7, 5}, {1, 5}},
         {4, 4, 4, 8, 4},
         {1, 1, 1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        BuildMatrix();
        const Partition p = Build(kLevel, c.ring);
        EXPECT_TRUE(calc::DivideRectangularPartition(kLevel, kFloorKind, p.edges, {}));
        const auto areas = AreasByMember();
        ASSERT_EQ(areas.size(), c.cells.size());
        double panel = 0;
        for (size_t k = 0; k < c.cells.size(); ++k) {
            const int16_t ref = p.edges.MemberRefs[k + 1];
            EXPECT_NEAR(areas.at(ref), Cells(c.cells[k]), 1e-6) << k;
            EXPECT_NEAR(SideArea(ref, c.sides[k]), Cells(c.cells[k]), 1e-6) << k;
            panel += c.cells[k];
        }
        // The pieces tile the rectangle: their sum is its area, exactly.
        EXPECT_NEAR(Total(areas), geometry::Area(p.set), 1e-9);
        EXPECT_NEAR(Total(areas), Cells(panel), 1e-6);
    }
}

TEST_F(TwoWayDivisionTest, ShapesOtherThanAPlainRectangleTakeNoShortcut) {
    BuildMatrix();
    const Partition withBeam = Build(kLevel, Rect(1, 1, 7, 5), {{{3, 3}, {5, 3}}});
    EXPECT_FALSE(calc::DivideRectangularPartition(kLevel, kFloorKind, withBeam.edges, {}));
    const Partition l = Build(kLevel, LShape(1, 1, 5, 5, 3, 3));
    EXPECT_FALSE(calc::DivideRectangularPartition(kLevel, kFloorKind, l.edges, {}));
    const Partition slanted = Build(kLevel, {{1, 1}, {5, 1}, {5, 5}, {2, 5}});
    EXPECT_FALSE(calc::DivideRectangularPartition(kLevel, kFloorKind, slanted.edges, {}));
    EXPECT_EQ(calc::polyLoads().LoadAreaCount, 0);
}

TEST_F(TwoWayDivisionTest, AnInsideBeamTakesAreasOnBothItsSides) {
    // The beam rests on columns, which take what lies beyond its ends.
    AddColumn(kLevel, 3, 3);
    AddColumn(kLevel, 5, 3);
    BuildMatrix();
    const Partition p = Build(kLevel, Rect(1, 1, 7, 5), {{{3, 3}, {5, 3}}});
    Divide(p);
    const int16_t inside = p.edges.MemberRefs[5];
    EXPECT_GT(SideArea(inside, 1), Cells(0.5));
    EXPECT_GT(SideArea(inside, -1), Cells(0.5));
    EXPECT_NEAR(SideArea(inside, 1), SideArea(inside, -1), Cells(0.05));
    const auto areas = AreasByMember();
    EXPECT_EQ(areas.size(), 7u);
    EXPECT_GT(areas.at(calc::support_ref::kColumnBase), Cells(0.5));
    EXPECT_NEAR(Total(areas), Cells(24), Cells(24) * 0.01);
}

TEST_F(TwoWayDivisionTest, TheColumnAtTheInnerCornerOfAnLTakesTheAreaBeyondIt) {
    AddColumn(kLevel, 3, 3);
    BuildMatrix();
    const Partition p = Build(kLevel, LShape(1, 1, 5, 5, 3, 3));
    const std::vector<calc::ReflexCorner> corners = calc::FindReflexCorners(kLevel, p.edges);
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_EQ(corners[0].I, 3);
    EXPECT_EQ(corners[0].J, 3);
    EXPECT_EQ(corners[0].Incoming, 3);  // (5,3)-(3,3)
    EXPECT_EQ(corners[0].Outgoing, 4);  // (3,3)-(3,5)
    EXPECT_EQ(corners[0].Support, calc::support_ref::kColumnBase + 0);

    Divide(p);
    const auto areas = AreasByMember();
    ASSERT_EQ(areas.count(calc::support_ref::kColumnBase), 1u);
    const double corner = areas.at(calc::support_ref::kColumnBase);
    // Beyond both edges of the corner, held back by the parabolas towards the outer edges.
    EXPECT_GT(corner, Cells(0.1));
    EXPECT_LT(corner, Cells(1.0));
    EXPECT_NEAR(Total(areas), Cells(12), Cells(12) * 0.01);
    EXPECT_TRUE(plantest::LogLines().empty());
}

TEST_F(TwoWayDivisionTest, DirectionCodesAndCornersOfAManyNotchedBoundary) {
    struct Case {
        Segment g;
        int32_t code;
    } const cases[] = {{{{2, 2}, {1, 2}}, 1},  {{{2, 2}, {1, 1}}, 2},   {{{2, 2}, {2, 1}}, 4},
                       {{{2, 2}, {3, 1}}, 8},  {{{2, 2}, {3, 2}}, 16},  {{{2, 2}, {3, 3}}, 32},
                       {{{2, 2}, {2, 3}}, 64}, {{{2, 2}, {1, 3}}, 128}, {{{2, 2}, {2, 2}}, 0}};
    for (const auto& c : cases) EXPECT_EQ(calc::SegmentDirectionBit(c.g), c.code);

    // A square with a notch one cell wide and deep at every other step of its bottom and left
    // sides: two inner corners per notch, far more than a few hundred in all.
    auto& plan = core::plan();
    BuildMatrix();
    const int16_t lo = 2, hi = static_cast<int16_t>(plan.MaxGrid - 1);
    std::vector<GridPt> ring{{lo, lo}};
    int notches = 0;
    for (int16_t x = lo + 1; x + 2 < hi; x = static_cast<int16_t>(x + 2), ++notches) {
        ring.push_back({x, lo});
        ring.push_back({x, static_cast<int16_t>(lo + 1)});
        ring.push_back({static_cast<int16_t>(x + 1), static_cast<int16_t>(lo + 1)});
        ring.push_back({static_cast<int16_t>(x + 1), lo});
    }
    ring.push_back({hi, lo});
    ring.push_back({hi, hi});
    ring.push_back({lo, hi});
    for (int16_t y = static_cast<int16_t>(hi - 1); y - 2 > lo;
         y = static_cast<int16_t>(y - 2), ++notches) {
        ring.push_back({lo, y});
        ring.push_back({static_cast<int16_t>(lo + 1), y});
        ring.push_back({static_cast<int16_t>(lo + 1), static_cast<int16_t>(y - 1)});
        ring.push_back({lo, static_cast<int16_t>(y - 1)});
    }
    calc::PartitionEdges edges;
    edges.GridEdges.assign(1, Segment{});
    for (size_t k = 0; k < ring.size(); ++k) {
        const GridPt a = ring[k], b = ring[(k + 1) % ring.size()];
        edges.GridEdges.push_back({{a.i, a.j}, {b.i, b.j}});
    }
    edges.OuterCount = edges.Count = static_cast<int32_t>(ring.size());
    const auto corners = calc::FindReflexCorners(kLevel, edges);
    EXPECT_GT(notches, 150);
    EXPECT_EQ(static_cast<int>(corners.size()), 2 * notches);
}

TEST_F(TwoWayDivisionTest, SillsMeetingAtACornerShareItsRegionWithoutOverlap) {
    // Sills on the base level leaving node (3,3) to the left, to the right (straight on) and down.
    auto& plan = core::plan();
    const int16_t base = static_cast<int16_t>(plan.LowestStorey - 1);
    calc::driver().LowestPlaneStorey = base;
    AddBeam(base, 1, 3, 3, 3, core::beam_kind::kSill);
    AddBeam(base, 3, 3, 5, 3, core::beam_kind::kSill);
    AddBeam(base, 3, 1, 3, 3, core::beam_kind::kSill);
    BuildMatrix();
    plan.GridCellMap(base, 12, 12) |= core::cell_bit::kSillEndX1;
    for (const auto& q : {std::pair{11, 12}, std::pair{13, 12}, std::pair{12, 11}})
        plan.GridCellMap(base, q.first, q.second) |= core::cell_bit::kSill;
    const std::vector<int16_t> sills = calc::SillsAtNode(base, 3, 3);
    ASSERT_EQ(sills.size(), 3u);
    EXPECT_EQ(sills[0], calc::support_ref::kBeamBase + 0);
    EXPECT_EQ(sills[1], calc::support_ref::kBeamBase + 1);
    EXPECT_EQ(sills[2], calc::support_ref::kBeamBase + 2);
    EXPECT_TRUE(calc::SillsAtNode(kLevel, 3, 3).empty());
    // A sill mark over a cell the support matrix gives no sill (here none at all) counts nothing.
    plan.GridCellMap(base, 12, 13) |= core::cell_bit::kSill;
    EXPECT_EQ(calc::SillsAtNode(base, 3, 3).size(), 3u);

    // The corner's region: the square of grid 2..4 around the node.
    const Point a = At({2, 2}), b = At({4, 4});
    const geometry::Ring box =
        geometry::Rectangle(a.x - 100000, a.y - 100000, b.x + 100000, b.y + 100000);
    calc::DivideAmongMembers(base, box, sills, geometry::Rectangle(a.x, a.y, b.x, b.y), kFloorKind,
                             {});
    const auto areas = AreasByMember();
    ASSERT_EQ(areas.size(), 3u);
    // Left and right take the upper halves beside the node and the 45-degree wedges below;
    // the sill running down takes the wedge between them.
    EXPECT_NEAR(areas.at(sills[0]), Cells(1.5), 1e-6);
    EXPECT_NEAR(areas.at(sills[1]), Cells(1.5), 1e-6);
    EXPECT_NEAR(areas.at(sills[2]), Cells(1.0), 1e-6);
    EXPECT_NEAR(Total(areas), Cells(4), 1e-6);
    EXPECT_TRUE(platform::headless()->Shown().empty());
}

TEST_F(TwoWayDivisionTest, RandomPanelsSupportedAllRoundAreCovered) {
    std::mt19937 random(26);
    std::uniform_int_distribution<int> size(2, 9), origin(1, 6);
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        SetUp();
        const bool l = round % 2 == 1;
        const int16_t x0 = static_cast<int16_t>(origin(random)),
                      y0 = static_cast<int16_t>(origin(random));
        const int16_t x1 = static_cast<int16_t>(x0 + size(random)),
                      y1 = static_cast<int16_t>(y0 + size(random));
        std::vector<GridPt> ring = Rect(x0, y0, x1, y1);
        if (l) {
            const int16_t xc =
                static_cast<int16_t>(std::uniform_int_distribution<int>(x0 + 1, x1 - 1)(random));
            const int16_t yc =
                static_cast<int16_t>(std::uniform_int_distribution<int>(y0 + 1, y1 - 1)(random));
            ring = LShape(x0, y0, x1, y1, xc, yc);
            AddColumn(kLevel, xc, yc);
        }
        BuildMatrix();
        const Partition p = Build(kLevel, ring);
        Divide(p);
        const double panel = geometry::Area(p.set);
        const double covered = Total(AreasByMember());
        if (l) {
            EXPECT_NEAR(covered, panel, panel * 0.01);
        } else {
            EXPECT_NEAR(covered, panel, 1e-9);
        }
    }
}

}  // namespace

// Polygon panels of the shapes a designer draws, crossed by oblique members between grid
// points: L, T, triangles, trapezoids and chamfered outlines whose oblique sides lie along
// oblique members, corners in mid-side, corners listed clockwise, several panels touching (one
// room or two), columns inside; floors, ceilings and roofs, on a floor level and on a roof
// level, carried one way along X or Y or two ways. Every panel must be divided within a
// second, with no Error line, and the load areas must add up to the panels, each square metre
// once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "calc/loads/floor_division_areas.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/panel_partitions.h"
#include "calc/polyloads/partition_sets.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "geometry/boolean.h"
#include "plan_geometry/grid_positions.h"
#include "plan_geometry/storey_outlines.h"
#include "plan_geometry/plan_polygons.h"

namespace oblique_shapes {

using geometry::PolygonHead;

constexpr double kModule = 0.91;  // m between grid lines

struct Node {
    int16_t x, y;
    bool operator==(const Node&) const = default;
};
struct Bar {
    Node a, b;
};
struct Panel {
    std::vector<Node> corners;
    int16_t kind;
    int16_t direction;
};
// A level's framing: its panels, its members (design beams) and its columns.
struct Framing {
    int16_t level = 1;
    std::vector<Panel> panels;
    std::vector<Bar> members;
    std::vector<Node> columns;
};

const char* KindName(int16_t kind) {
    switch (kind) {
        case core::floor_kind::kFloor:
            return "floor";
        case core::floor_kind::kCeiling:
            return "ceiling";
        case core::floor_kind::kRoof:
            return "roof";
        case core::floor_kind::kRoofCeiling:
            return "roof with ceiling";
    }
    return "?";
}

const char* JoistName(int16_t direction) {
    return direction == 0 ? "along X" : (direction == 1 ? "along Y" : "two-way");
}

// The framing as the initialiser of a row of the table below, so that a failing draw can be
// kept as it stands.
std::string Describe(const Framing& f) {
    auto point = [](Node p) { return "{" + std::to_string(p.x) + "," + std::to_string(p.y) + "}"; };
    std::string s = "level " + std::to_string(f.level) + ", panels {";
    for (const Panel& p : f.panels) {
        s += "{{";
        for (Node c : p.corners) s += point(c) + ",";
        s += "}, " + std::string(KindName(p.kind)) + ", " + JoistName(p.direction) + "},";
    }
    s += "}, members {";
    for (const Bar& m : f.members) s += "{" + point(m.a) + "," + point(m.b) + "},";
    s += "}, columns {";
    for (Node c : f.columns) s += point(c) + ",";
    return s + "}";
}

// ------------------------------------------------------------------ plane geometry on grid points

int64_t Cross(Node o, Node a, Node b) {
    return int64_t{a.x - o.x} * (b.y - o.y) - int64_t{a.y - o.y} * (b.x - o.x);
}

double SignedArea(const std::vector<Node>& poly) {
    double a = 0;
    for (std::size_t k = 0; k < poly.size(); ++k) {
        const Node p = poly[k], q = poly[(k + 1) % poly.size()];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return a / 2;
}

bool OnSegment(Node a, Node b, double x, double y) {
    const double cross = double(b.x - a.x) * (y - a.y) - double(b.y - a.y) * (x - a.x);
    if (std::fabs(cross) > 1e-9) return false;
    return x >= std::min(a.x, b.x) - 1e-9 && x <= std::max(a.x, b.x) + 1e-9 &&
           y >= std::min(a.y, b.y) - 1e-9 && y <= std::max(a.y, b.y) + 1e-9;
}

// Inside the polygon or on its outline.
bool InsideOrOn(const std::vector<Node>& poly, double x, double y) {
    bool inside = false;
    for (std::size_t k = 0; k < poly.size(); ++k) {
        const Node p = poly[k], q = poly[(k + 1) % poly.size()];
        if (OnSegment(p, q, x, y)) return true;
        if ((p.y > y) != (q.y > y) && x < p.x + (y - p.y) * (q.x - p.x) / double(q.y - p.y))
            inside = !inside;
    }
    return inside;
}

bool InPanels(const Framing& f, double x, double y) {
    for (const Panel& p : f.panels)
        if (InsideOrOn(p.corners, x, y)) return true;
    return false;
}

// Whether the member lies in the panels over its whole length: every stretch between the
// places where it meets a panel side is in some panel.
bool MemberInPanels(const Framing& f, const Bar& m) {
    std::vector<double> cuts{0, 1};
    const double dx = m.b.x - m.a.x, dy = m.b.y - m.a.y;
    for (const Panel& p : f.panels)
        for (std::size_t k = 0; k < p.corners.size(); ++k) {
            const Node c = p.corners[k], d = p.corners[(k + 1) % p.corners.size()];
            const double ex = d.x - c.x, ey = d.y - c.y;
            const double den = dx * ey - dy * ex;
            if (std::fabs(den) < 1e-12) continue;
            const double t = ((c.x - m.a.x) * ey - (c.y - m.a.y) * ex) / den;
            const double u = ((c.x - m.a.x) * dy - (c.y - m.a.y) * dx) / den;
            if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
        }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double t = (cuts[k] + cuts[k + 1]) / 2;
        if (!InPanels(f, m.a.x + t * dx, m.a.y + t * dy)) return false;
    }
    return true;
}

// Whether two members share a stretch of one line (the members drawn here never do).
bool Overlap(const Bar& m, const Bar& o) {
    if (Cross(o.a, o.b, m.a) != 0 || Cross(o.a, o.b, m.b) != 0) return false;
    auto along = [&](Node p) {
        return int64_t{o.b.x - o.a.x} * (p.x - o.a.x) + int64_t{o.b.y - o.a.y} * (p.y - o.a.y);
    };
    const int64_t len = along(o.b);
    const int64_t s = along(m.a), e = along(m.b);
    return std::max(s, e) > 0 && std::min(s, e) < len;
}

// Whether an oblique member and one along a grid line meet between grid points: the plan
// check finds the grid member unsupported there (the editor draws no such crossing).
bool MeetOffGrid(const Bar& m, const Bar& o) {
    const bool mAxis = m.a.x == m.b.x || m.a.y == m.b.y, oAxis = o.a.x == o.b.x || o.a.y == o.b.y;
    if (mAxis == oAxis) return false;
    const int64_t dx = m.b.x - m.a.x, dy = m.b.y - m.a.y, ex = o.b.x - o.a.x, ey = o.b.y - o.a.y;
    const int64_t den = dx * ey - dy * ex;
    if (den == 0) return false;
    const int64_t tn = (o.a.x - m.a.x) * ey - (o.a.y - m.a.y) * ex;
    const int64_t un = (o.a.x - m.a.x) * dy - (o.a.y - m.a.y) * dx;
    const bool inside = den > 0 ? (tn >= 0 && tn <= den && un >= 0 && un <= den)
                                : (tn <= 0 && tn >= den && un <= 0 && un >= den);
    if (!inside) return false;
    return (m.a.x * den + tn * dx) % den != 0 || (m.a.y * den + tn * dy) % den != 0;
}

bool Carried(const Framing& f, Node p, std::size_t self) {
    for (Node c : f.columns)
        if (c == p) return true;
    for (std::size_t k = 0; k < f.members.size(); ++k)
        if (k != self && OnSegment(f.members[k].a, f.members[k].b, p.x, p.y)) return true;
    return false;
}

// ------------------------------------------------------------------ the division

// The most pieces the edge splitting may route in dividing one framing of the tables: a bound
// on the work, some six times what the largest needs (17,500).
constexpr uint64_t kMostPiecesRouted = 100000;
// The same for one generated house with oblique members across its panels (the largest of
// twenty needs 78,500).
constexpr uint64_t kMostPiecesRoutedInAHouse = 500000;

class ObliqueShapesTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        PolyFixture::SetUp();
        calc::driver().LowestPlaneStorey = 0;
        core::general().JoistSpacing = 0.3f;
        core::plan().UsedGridExtent = {11, 11};  // the reflex-corner search looks this far
    }

    // Divides the framing and checks it; true when it held.
    bool Check(const Framing& f) {
        SetUp();
        std::vector<int16_t> refs;
        for (const Bar& m : f.members)
            refs.push_back(AddDesignBeam(f.level, m.a.x, m.a.y, m.b.x, m.b.y));
        for (Node c : f.columns) AddColumn(f.level, c.x, c.y);
        BuildMatrix();
        double whole = 0;
        for (const Panel& p : f.panels) {
            std::vector<std::pair<int16_t, int16_t>> corners;
            for (Node c : p.corners) corners.emplace_back(c.x, c.y);
            core::FloorPanelRecord& r =
                plantest::AddPolygonPanel(f.level, p.kind, corners, p.direction);
            // In the order the reader puts a file's panels in.
            geometry::OrderPanelOutline(r.VertexX, r.VertexY, r.VertexCount);
            whole += std::fabs(SignedArea(p.corners)) * kModule * kModule;
        }
        std::vector<geometry::Segment> roofEdges(1);
        std::vector<int16_t> roofRefs(1, 0);
        int16_t roofCount = 0;
        core::ClearCalcMessages();
        const uint64_t routedBefore = geometry::SplitPiecesRouted();
        int16_t errors = 0;
        const uint64_t work = polytest::VerticesTakenBy(
            [&] { errors = calc::DividePanelPartitions(f.level, roofEdges, roofRefs, roofCount); });
        const uint64_t routed = geometry::SplitPiecesRouted() - routedBefore;
        const int partsBefore =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        EXPECT_EQ(errors, 0);
        EXPECT_LT(work, polytest::kPanelDivisionWork);
        EXPECT_LT(routed, kMostPiecesRouted);
        const auto lines = plantest::LogLines();
        EXPECT_TRUE(lines.empty())
            << lines.size() << " lines, the first: " << (lines.empty() ? "" : lines[0]);
        // The load areas of the level: their sum and their union are the panels.
        const auto& t = calc::polyLoads();
        const auto [sum, unionArea] = polytest::LoadAreasOf(
            [&](const calc::LoadAreaRecord& r) { return r.Level == f.level; });
        EXPECT_NEAR(sum, whole, 1e-3);
        // No square metre twice and none lost: the union of the load areas is the panels.
        EXPECT_NEAR(unionArea, whole, 1e-3) << "the union of the load areas";
        // Every oblique member carries a share of what it crosses.
        for (std::size_t k = 0; k < f.members.size(); ++k) {
            const Bar& m = f.members[k];
            if (m.a.x == m.b.x || m.a.y == m.b.y) continue;
            double own = 0;
            for (int32_t r = 0; r < t.LoadAreaCount; ++r) {
                const calc::LoadAreaRecord& rec = t.LoadAreaList[r];
                if (rec.Level != f.level || rec.MemberRef != refs[k]) continue;
                for (const PolygonHead& side : rec.SideAreas)
                    if (side.First != -1) own += geometry::PolygonSetArea(side);
            }
            EXPECT_GT(own, 1e-3) << "oblique member " << k;
        }
        return ::testing::UnitTest::GetInstance()
                   ->current_test_info()
                   ->result()
                   ->total_part_count() == partsBefore;
    }
};

// ------------------------------------------------------------------ a designer's framings

constexpr int16_t kFloor = core::floor_kind::kFloor;
constexpr int16_t kCeiling = core::floor_kind::kCeiling;
constexpr int16_t kRoof = core::floor_kind::kRoof;
constexpr int16_t kX = core::joist_direction::kHorizontal;
constexpr int16_t kY = core::joist_direction::kVertical;
constexpr int16_t kTwoWay = core::joist_direction::kNone;

// The members along the sides of the panels: the outline of their union in the longest
// straight runs, and the sides two panels share too when `shared` says so; then the members
// given.
Framing Framed(int16_t level, std::vector<Panel> panels, const std::vector<Bar>& inside,
               std::vector<Node> columns, bool shared = true) {
    Framing f;
    f.level = level;
    f.panels = std::move(panels);
    f.columns = std::move(columns);
    // Every side cut into its steps from grid point to grid point, each step once with the
    // number of sides it lies on.
    struct Step {
        Node a, b;
        int count;
    };
    std::vector<Step> steps;
    for (const Panel& p : f.panels)
        for (std::size_t k = 0; k < p.corners.size(); ++k) {
            const Node a = p.corners[k], b = p.corners[(k + 1) % p.corners.size()];
            const int g = std::gcd(std::abs(b.x - a.x), std::abs(b.y - a.y));
            for (int s = 0; s < g; ++s) {
                Node u{int16_t(a.x + (b.x - a.x) / g * s), int16_t(a.y + (b.y - a.y) / g * s)};
                Node v{int16_t(a.x + (b.x - a.x) / g * (s + 1)),
                       int16_t(a.y + (b.y - a.y) / g * (s + 1))};
                if (v.x < u.x || (v.x == u.x && v.y < u.y)) std::swap(u, v);
                bool found = false;
                for (Step& st : steps)
                    if (st.a == u && st.b == v) found = true, ++st.count;
                if (!found) steps.push_back({u, v, 1});
            }
        }
    std::vector<Step> drawn;
    for (const Step& st : steps)
        if (st.count == 1 || shared) drawn.push_back(st);
    // Steps joined into runs along one line.
    std::vector<bool> used(drawn.size(), false);
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        if (used[k]) continue;
        used[k] = true;
        Node a = drawn[k].a, b = drawn[k].b;
        const int dx = b.x - a.x, dy = b.y - a.y;
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t j = 0; j < drawn.size(); ++j) {
                if (used[j] || drawn[j].b.x - drawn[j].a.x != dx ||
                    drawn[j].b.y - drawn[j].a.y != dy)
                    continue;
                if (drawn[j].a == b)
                    b = drawn[j].b, used[j] = grew = true;
                else if (drawn[j].b == a)
                    a = drawn[j].a, used[j] = grew = true;
            }
        }
        f.members.push_back({a, b});
    }
    for (const Bar& m : inside) f.members.push_back(m);
    return f;
}

// Framings kept from the random draws below (made smaller by taking members away while they
// still failed) and drawn by hand, each as a designer would draw it.
struct Case {
    const char* name;
    Framing framing;
};

const Case kCases[] = {
    // Shapes that divide.
    {"RightTriangleWhoseHypotenuseCarriesABeamAlongY",
     Framed(1, {{{{1, 1}, {5, 1}, {5, 5}}, kFloor, kX}}, {{{3, 1}, {3, 3}}}, {{1, 1}, {5, 5}})},
    {"ParallelogramListedClockwiseCrossedToAColumnInside",
     Framed(1, {{{{6, 4}, {4, 4}, {3, 9}, {5, 9}}, kFloor, kY}}, {{{4, 6}, {6, 4}}},
            {{6, 4}, {4, 4}, {3, 9}, {5, 9}, {4, 6}})},
    {"TwoWayCeilingTrapezoidWithAnObliqueFromSideToSide",
     Framed(1, {{{{1, 1}, {7, 1}, {5, 5}, {2, 5}}, kCeiling, kTwoWay}}, {{{1, 1}, {5, 5}}},
            {{1, 1}, {7, 1}, {5, 5}, {2, 5}})},
    {"GableEndRoofWithAnObliqueToItsRidge",
     Framed(6, {{{{1, 1}, {7, 1}, {7, 4}, {4, 7}, {1, 4}}, kRoof, kX}}, {{{1, 1}, {4, 7}}},
            {{1, 1}, {7, 4}, {4, 7}, {1, 4}})},
    // Two oblique members crossing between grid points.
    {"CrossingObliquesInATriangleAlongX",
     Framed(1, {{{{5, 3}, {2, 3}, {5, 6}}, kFloor, kX}}, {{{3, 3}, {4, 5}}, {{5, 5}, {3, 4}}},
            {{2, 3}, {5, 6}, {3, 3}, {4, 5}, {5, 5}, {3, 4}})},
    {"CrossingObliquesOnARoofLevelAlongX",
     Framing{
         6,
         {{{{6, 7}, {2, 7}, {6, 3}}, kRoof, kX}},
         {{{2, 7}, {6, 7}}, {{2, 7}, {6, 3}}, {{6, 3}, {6, 7}}, {{4, 7}, {6, 4}}, {{6, 3}, {5, 6}}},
         {{2, 7}, {6, 3}, {4, 7}, {6, 4}, {5, 6}, {3, 7}}}},
    {"CrossingObliquesInATwoWayCeiling",
     Framing{
         1,
         {{{{9, 9}, {3, 9}, {9, 5}}, kCeiling, kTwoWay}},
         {{{3, 9}, {9, 9}}, {{3, 9}, {9, 5}}, {{9, 5}, {9, 9}}, {{7, 9}, {6, 7}}, {{9, 5}, {6, 8}}},
         {{3, 9}, {9, 5}, {7, 9}, {6, 7}, {9, 7}, {6, 8}}}},
    {"ObliqueAcrossTheDiagonalOfTwoTriangles",
     Framing{1,
             {{{{7, 8}, {7, 3}, {3, 3}}, kRoof, kTwoWay}, {{{3, 3}, {7, 8}, {3, 8}}, kFloor, kY}},
             {{{7, 3}, {7, 8}},
              {{3, 3}, {7, 3}},
              {{3, 3}, {7, 8}},
              {{3, 8}, {7, 8}},
              {{3, 3}, {3, 8}},
              {{5, 6}, {7, 7}}},
             {{3, 3}, {7, 8}, {3, 5}, {7, 4}, {5, 6}, {7, 7}}}},
    // A member from a column inside to a corner, crossed by one from the far corner to a side:
    // both are pieces of the one partition, cut at one point.
    {"TwoWayTriangleCrossedByAnObliqueFromAColumnToACorner",
     Framing{
         6,
         {{{{5, 1}, {2, 6}, {5, 6}}, kRoof, kTwoWay}},
         {{{2, 6}, {5, 1}}, {{2, 6}, {5, 6}}, {{5, 1}, {5, 6}}, {{3, 5}, {5, 6}}, {{5, 1}, {3, 6}}},
         {{2, 6}, {5, 1}, {3, 5}, {5, 6}, {3, 6}}}},
    {"TwoWayTriangleCrossedByTwoObliquesOneFromItsCorner",
     Framing{6,
             {{{{10, 3}, {7, 3}, {7, 5}, {7, 6}}, kRoof, kTwoWay}},
             {{{7, 3}, {10, 3}},
              {{7, 3}, {7, 6}},
              {{7, 6}, {10, 3}},
              {{8, 4}, {9, 3}},
              {{9, 4}, {7, 3}}},
             {{7, 6}, {10, 3}, {8, 4}, {9, 3}, {9, 4}, {7, 3}}}},
    {"TwoWayTriangleCrossedByTwoShortObliques",
     Framing{
         1,
         {{{{1, 9}, {5, 6}, {1, 6}}, kRoof, kTwoWay}},
         {{{1, 9}, {5, 6}}, {{1, 6}, {5, 6}}, {{1, 6}, {1, 9}}, {{2, 7}, {3, 6}}, {{3, 7}, {1, 6}}},
         {{1, 9}, {5, 6}, {2, 7}, {3, 6}, {3, 7}, {1, 6}}}},
    {"ObliqueAcrossTheDiagonalCarriedTwoWaysAndOneWay",
     Framing{6,
             {{{{2, 1}, {2, 7}, {5, 7}}, kRoof, kTwoWay}, {{{5, 7}, {2, 1}, {5, 1}}, kRoof, kX}},
             {{{2, 1}, {2, 7}},
              {{2, 7}, {5, 7}},
              {{2, 1}, {5, 7}},
              {{2, 1}, {5, 1}},
              {{5, 1}, {5, 7}},
              {{4, 3}, {3, 7}}},
             {{2, 1}, {5, 7}, {4, 3}, {3, 7}}}},
    // Obliques running across a room from one point of its outline to another, where a member
    // along a grid line ends or turns: each room between them is a region of its own.
    {"ChevronOfObliquesFromAColumnOnASide",
     Framing{6,
             {{{{8, 7}, {6, 7}, {5, 7}, {5, 4}, {8, 4}}, kRoof, kY}},
             {{{5, 7}, {8, 7}},
              {{5, 4}, {5, 7}},
              {{5, 4}, {8, 4}},
              {{8, 4}, {8, 7}},
              {{6, 4}, {6, 7}},
              {{5, 6}, {6, 4}},
              {{6, 7}, {5, 6}}},
             {{5, 6}, {6, 4}, {6, 7}, {8, 4}}}},
    {"ObliquesFromACornerOneThroughAGridPointOfTheBeamBetweenTwoRooms",
     Framing{1,
             {{{{6, 2}, {8, 2}, {8, 4}, {6, 4}}, kFloor, kX},
              {{{4, 1}, {9, 1}, {9, 2}, {4, 2}}, kFloor, kX}},
             {{{6, 2}, {6, 4}},
              {{6, 4}, {8, 4}},
              {{8, 2}, {8, 4}},
              {{4, 2}, {9, 2}},
              {{4, 1}, {9, 1}},
              {{9, 1}, {9, 2}},
              {{4, 1}, {4, 2}},
              {{9, 1}, {6, 2}},
              {{9, 1}, {7, 3}}},
             {{9, 1}, {6, 2}, {7, 3}}}},
    {"TwoObliquesFromTheStemCornersOfATee",
     Framing{6,
             {{{{6, 5}, {5, 5}, {5, 2}, {6, 2}}, kRoof, kX},
              {{{8, 5}, {4, 5}, {4, 6}, {8, 6}}, kRoof, kTwoWay}},
             {{{4, 5}, {8, 5}},
              {{5, 2}, {5, 5}},
              {{5, 2}, {6, 2}},
              {{6, 2}, {6, 5}},
              {{4, 5}, {4, 6}},
              {{4, 6}, {8, 6}},
              {{8, 5}, {8, 6}},
              {{5, 5}, {8, 6}},
              {{6, 5}, {8, 6}}},
             {{5, 5}, {8, 6}, {6, 5}, {7, 6}}}},
    {"ObliqueCornerToCornerInTheNarrowRoomOfATee",
     Framing{1,
             {{{{5, 1}, {6, 1}, {6, 4}, {5, 4}}, kRoof, kX},
              {{{3, 9}, {5, 9}, {5, 4}, {3, 4}}, kRoof, kX},
              {{{5, 4}, {6, 4}, {6, 9}, {5, 9}}, kFloor, kX},
              {{{6, 4}, {9, 4}, {9, 9}, {6, 9}}, kRoof, kX}},
             {{{5, 1}, {6, 1}},
              {{6, 1}, {6, 9}},
              {{3, 4}, {9, 4}},
              {{5, 1}, {5, 9}},
              {{3, 9}, {9, 9}},
              {{3, 4}, {3, 9}},
              {{9, 4}, {9, 9}},
              {{5, 9}, {6, 4}}},
             {{5, 9}, {6, 4}, {7, 9}, {8, 5}}}},
    {"ObliqueCornerToCornerInTheNarrowRoomOfATwoWayTee",
     Framing{1,
             {{{{6, 4}, {5, 4}, {5, 5}, {6, 5}}, kFloor, kTwoWay},
              {{{9, 7}, {7, 7}, {6, 7}, {6, 5}, {9, 5}}, kRoof, kTwoWay},
              {{{6, 5}, {5, 5}, {5, 7}, {6, 7}}, kFloor, kTwoWay},
              {{{5, 7}, {3, 7}, {3, 5}, {5, 5}}, kFloor, kTwoWay}},
             {{{5, 4}, {6, 4}},
              {{5, 4}, {5, 7}},
              {{3, 5}, {9, 5}},
              {{6, 4}, {6, 7}},
              {{3, 7}, {9, 7}},
              {{9, 5}, {9, 7}},
              {{3, 5}, {3, 7}},
              {{5, 5}, {6, 7}}},
             {{8, 7}, {6, 5}, {5, 5}, {6, 7}, {6, 4}, {3, 7}}}},
    // The same along grid lines alone: a cross whose middle room has its corners on the
    // outline, each arm a room of its own.
    {"CrossOfRoomsRoundAMiddleRoomWithItsCornersOnTheOutline",
     Framing{1,
             {{{{3, 3}, {5, 3}, {5, 5}, {3, 5}}, kFloor, kX},
              {{{3, 1}, {5, 1}, {5, 3}, {3, 3}}, kFloor, kX},
              {{{5, 3}, {7, 3}, {7, 5}, {5, 5}}, kFloor, kX},
              {{{3, 5}, {5, 5}, {5, 7}, {3, 7}}, kFloor, kX},
              {{{1, 3}, {3, 3}, {3, 5}, {1, 5}}, kFloor, kX}},
             {{{3, 1}, {5, 1}},
              {{5, 1}, {5, 3}},
              {{5, 3}, {7, 3}},
              {{7, 3}, {7, 5}},
              {{5, 5}, {7, 5}},
              {{5, 5}, {5, 7}},
              {{3, 7}, {5, 7}},
              {{3, 5}, {3, 7}},
              {{1, 5}, {3, 5}},
              {{1, 3}, {1, 5}},
              {{1, 3}, {3, 3}},
              {{3, 1}, {3, 3}},
              {{3, 3}, {5, 3}},
              {{5, 3}, {5, 5}},
              {{3, 5}, {5, 5}},
              {{3, 3}, {3, 5}}},
             {}}},
    // Obliques from columns inside crossing between grid points in two-way panels: one runs
    // on past the grid point where the outline turns at a stub's end; one continues along the
    // outline from a corner of it to a column inside, its two pieces' regions on one side.
    {"TwoWayRoofWithAStubAndTwoCrossingObliques",
     Framing{6,
             {{{{10, 4}, {10, 2}, {7, 2}, {7, 6}, {10, 6}}, kRoof, kTwoWay}},
             {{{10, 2}, {10, 6}},
              {{7, 2}, {10, 2}},
              {{7, 2}, {7, 6}},
              {{7, 6}, {10, 6}},
              {{9, 4}, {10, 4}},
              {{9, 5}, {8, 6}},
              {{8, 5}, {10, 3}}},
             {{9, 5}, {8, 6}, {8, 5}, {10, 3}}}},
    {"TwoWayGableRoofCrossedByThreeObliques",
     Framing{6,
             {{{{6, 7}, {5, 9}, {3, 7}, {3, 6}, {6, 6}}, kRoof, kTwoWay}},
             {{{5, 9}, {6, 7}},
              {{3, 7}, {5, 9}},
              {{3, 6}, {3, 7}},
              {{3, 6}, {6, 6}},
              {{6, 6}, {6, 7}},
              {{4, 7}, {6, 6}},
              {{3, 6}, {5, 8}},
              {{4, 8}, {5, 6}}},
             {{5, 9}, {6, 7}, {3, 7}, {4, 7}, {6, 6}, {3, 6}, {5, 8}, {4, 8}, {5, 6}}}},
    {"TwoWayRoofBesideAOneWayOneCrossedByObliquesEndingOnItsSide",
     Framing{6,
             {{{{9, 8}, {8, 8}, {7, 8}, {7, 2}, {9, 2}}, kRoof, kTwoWay},
              {{{7, 3}, {2, 3}, {2, 2}, {7, 2}}, kRoof, kY}},
             {{{7, 8}, {9, 8}},
              {{7, 2}, {7, 8}},
              {{2, 2}, {9, 2}},
              {{9, 2}, {9, 8}},
              {{2, 3}, {7, 3}},
              {{2, 2}, {2, 3}},
              {{9, 5}, {7, 6}},
              {{7, 4}, {9, 6}},
              {{8, 5}, {7, 6}}},
             {{9, 5}, {7, 6}, {7, 4}, {9, 6}, {8, 5}}}},
    // Two rooms joined through an opening between two grid points of a beam line, the outline
    // turning at both: a member runs on from one of them across the larger room.
    {"TwoWayRoomsBesideAFloorCrossedByThreeObliquesFromColumns",
     Framing{1,
             {{{{6, 5}, {5, 5}, {5, 7}, {6, 7}}, kFloor, kTwoWay},
              {{{9, 5}, {3, 5}, {3, 2}, {9, 2}}, kFloor, kTwoWay}},
             {{{5, 5}, {5, 7}},
              {{5, 7}, {6, 7}},
              {{6, 5}, {6, 7}},
              {{6, 5}, {9, 5}},
              {{3, 5}, {5, 5}},
              {{3, 2}, {3, 5}},
              {{3, 2}, {9, 2}},
              {{9, 2}, {9, 5}},
              {{4, 2}, {3, 4}},
              {{5, 5}, {7, 4}},
              {{9, 4}, {6, 5}}},
             {{4, 2}, {3, 4}, {5, 5}, {7, 4}, {9, 4}, {6, 5}}}},
    // Panels of two kinds on the two sides of an oblique member crossed by another: each
    // region keeps its own.
    {
        "FloorAndCeilingTrianglesOnADiagonalCrossedByAnOblique",
        Framed(1,
               {{{{1, 1}, {6, 1}, {6, 5}}, kFloor, kX}, {{{1, 1}, {6, 5}, {1, 5}}, kCeiling, kX}},
               {{{1, 4}, {6, 2}}}, {{1, 1}, {6, 5}, {1, 4}, {6, 2}}),
    },
    // Two obliques crossing on a grid line between grid points, carried one way: the
    // crossing, worked on a piece cut at the outline, lies a unit off the line where another
    // oblique ends, and the slab between the two is a unit thick.
    {"TriangleAlongXCrossedByObliquesMeetingOnAGridLine",
     Framing{1,
             {{{{5, 5}, {3, 5}, {2, 5}, {3, 9}}, kFloor, kX}},
             {{{2, 5}, {5, 5}},
              {{2, 5}, {3, 9}},
              {{3, 9}, {5, 5}},
              {{3, 8}, {3, 5}},
              {{3, 8}, {4, 6}},
              {{4, 5}, {3, 9}},
              {{3, 8}, {4, 7}}},
             {{2, 5}, {3, 9}, {5, 5}, {3, 8}, {4, 6}, {4, 5}, {4, 7}}}},
    {"RectangleAlongYCrossedByObliquesMeetingOnAGridLine",
     Framing{1,
             {{{{1, 1}, {7, 1}, {7, 6}, {1, 6}}, kFloor, kY}},
             {{{1, 1}, {7, 1}},
              {{7, 1}, {7, 6}},
              {{7, 6}, {1, 6}},
              {{1, 6}, {1, 1}},
              {{3, 1}, {4, 6}},
              {{5, 5}, {3, 6}},
              {{5, 6}, {1, 4}}},
             {{5, 5}}}},
    // Two two-way floors, one on the other's side, crossed by obliques from columns (a short
    // boundary piece beside a dividing line).
    {"TwoWayFloorOnTheSideOfAnotherCrossedByObliquesFromColumns",
     Framing{1,
             {{{{5, 2}, {7, 2}, {7, 3}, {6, 3}, {5, 3}}, kFloor, kTwoWay},
              {{{4, 3}, {9, 3}, {9, 7}, {5, 7}, {4, 7}}, kFloor, kTwoWay}},
             {{{5, 2}, {7, 2}},
              {{7, 2}, {7, 3}},
              {{5, 2}, {5, 3}},
              {{4, 3}, {5, 3}},
              {{7, 3}, {9, 3}},
              {{9, 3}, {9, 7}},
              {{4, 7}, {9, 7}},
              {{4, 3}, {4, 7}},
              {{9, 4}, {6, 7}},
              {{9, 3}, {5, 5}},
              {{8, 3}, {9, 5}}},
             {{9, 4}, {6, 7}, {9, 3}, {5, 5}, {8, 3}, {9, 5}}}},
    {"TwoWayFloorsBesideAChamferCrossedByObliques",
     Framing{1,
             {{{{9, 9}, {6, 9}, {6, 8}, {8, 6}, {9, 6}}, kFloor, kTwoWay},
              {{{6, 8}, {4, 8}, {3, 8}, {3, 9}, {6, 9}}, kFloor, kTwoWay}},
             {{{3, 9}, {9, 9}},
              {{6, 8}, {6, 9}},
              {{6, 8}, {8, 6}},
              {{8, 6}, {9, 6}},
              {{9, 6}, {9, 9}},
              {{3, 8}, {6, 8}},
              {{3, 8}, {3, 9}},
              {{7, 9}, {7, 7}},
              {{7, 8}, {9, 7}},
              {{7, 8}, {8, 7}}},
             {{6, 8}, {8, 6}, {7, 8}, {9, 7}, {8, 7}}}},
    // Two roof triangles on a diagonal carried two ways, an oblique from the outline across the
    // diagonal beside a short one from a column inside: the column's region came after a
    // crumb left where the first crosses the diagonal, and was lost for it.
    {"TwoWayRoofTrianglesOnADiagonalCrossedBesideAColumnInside",
     Framing{1,
             {{{{10, 4}, {8, 4}, {3, 4}, {3, 7}}, kRoof, kTwoWay},
              {{{10, 4}, {3, 7}, {10, 7}}, kRoof, kTwoWay}},
             {{{3, 4}, {10, 4}},
              {{3, 4}, {3, 7}},
              {{3, 7}, {10, 4}},
              {{3, 7}, {10, 7}},
              {{10, 4}, {10, 7}},
              {{5, 4}, {10, 5}},
              {{8, 6}, {9, 7}}},
             {{3, 7}, {10, 4}, {5, 4}, {10, 5}, {8, 6}, {9, 7}}}},
    // A roof triangle carried two ways with an oblique beam inside parallel to its
    // hypotenuse: the line half way between the two crosses the perpendicular at the beam's
    // end half way between units, and the tolerant boolean operations missed that crossing.
    {"TwoWayRoofTriangleWithAnObliqueParallelToItsHypotenuse",
     Framing{1,
             {{{{7, 1}, {10, 1}, {7, 4}}, kRoof, kTwoWay}},
             {{{7, 1}, {10, 1}},
              {{7, 4}, {10, 1}},
              {{7, 1}, {7, 4}},
              {{7, 3}, {8, 3}},
              {{8, 2}, {7, 1}},
              {{8, 1}, {9, 2}},
              {{7, 3}, {8, 2}}},
             {{7, 4}, {10, 1}, {8, 2}, {7, 1}, {8, 1}, {9, 2}, {7, 3}}}},
    // Two-way trapezoids crossed by three obliques. In the ceiling, one from a column inside
    // crosses another and ends at a column near the sloping side: the corner's region there
    // came with a sliver before it. In the roof, two run parallel, one from a corner of the
    // outline, the other between columns inside: the line halfway between them meets the end
    // perpendicular of the first at a crossing rounded half a unit off both.
    {"TwoWayCeilingTrapezoidCrossedByThreeObliquesFromColumns",
     Framing{1,
             {{{{9, 5}, {3, 5}, {4, 1}, {10, 1}}, kCeiling, kTwoWay}},
             {{{3, 5}, {9, 5}},
              {{3, 5}, {4, 1}},
              {{4, 1}, {10, 1}},
              {{9, 5}, {10, 1}},
              {{4, 4}, {5, 2}},
              {{9, 4}, {4, 2}},
              {{8, 2}, {9, 5}}},
             {{3, 5}, {4, 1}, {9, 5}, {10, 1}, {4, 4}, {5, 2}, {9, 4}, {4, 2}, {8, 2}}}},
    {"TwoWayRoofTrapezoidCrossedByThreeObliques",
     Framing{6,
             {{{{4, 5}, {6, 5}, {5, 8}, {3, 8}}, kRoof, kTwoWay}},
             {{{4, 5}, {6, 5}},
              {{5, 8}, {6, 5}},
              {{3, 8}, {5, 8}},
              {{3, 8}, {4, 5}},
              {{3, 8}, {5, 6}},
              {{4, 6}, {5, 5}},
              {{6, 5}, {4, 8}}},
             {{5, 8}, {6, 5}, {3, 8}, {4, 5}, {5, 6}, {4, 6}, {5, 5}, {4, 8}}}},
    // A two-way floor and a room beside it through an opening, crossed by three obliques from
    // columns: what the cutting of a corner's region leaves in the room beside, far from the
    // corner, is the room's edges' and no part of the corner's.
    {"TwoWayFloorAndARoomBesideItCrossedByThreeObliquesFromColumns",
     Framing{1,
             {{{{7, 1}, {6, 1}, {2, 3}, {2, 4}, {7, 4}}, kFloor, kTwoWay},
              {{{2, 4}, {1, 4}, {1, 3}, {2, 3}}, kFloor, kTwoWay}},
             {{{6, 1}, {7, 1}},
              {{2, 3}, {6, 1}},
              {{1, 4}, {7, 4}},
              {{7, 1}, {7, 4}},
              {{1, 3}, {1, 4}},
              {{1, 3}, {2, 3}},
              {{2, 4}, {7, 3}},
              {{4, 2}, {1, 4}},
              {{7, 3}, {6, 2}}},
             {{2, 3}, {6, 1}, {2, 4}, {7, 3}, {4, 2}, {1, 4}, {6, 2}}}},
    // Two roof triangles on a diagonal, one carried along Y and one along X, crossed by three
    // obliques, two of them crossing at a grid point: their pieces, cut where they meet the
    // diagonal, cross a unit off the grid point, and the strip a unit wide between that
    // crossing and the grid line had a piece of no area.
    {"RoofTrianglesOnADiagonalCarriedOneWayCrossedByObliquesMeetingAtAGridPoint",
     Framing{6,
             {{{{10, 4}, {4, 4}, {4, 1}}, kRoof, kY}, {{{10, 4}, {4, 1}, {10, 1}}, kRoof, kX}},
             {{{4, 4}, {10, 4}},
              {{4, 1}, {4, 4}},
              {{4, 1}, {10, 4}},
              {{4, 1}, {10, 1}},
              {{10, 1}, {10, 4}},
              {{6, 2}, {8, 2}},
              {{10, 1}, {4, 4}},
              {{5, 4}, {8, 1}},
              {{9, 2}, {7, 3}}},
             {{4, 1}, {10, 4}, {10, 1}, {4, 4}, {5, 4}, {8, 1}, {9, 2}, {7, 3}}}},
    // An L of two two-way floors as one room, two obliques from one column inside, one of
    // them carrying a short oblique ending on it at a grid point.
    {"TwoWayLCrossedByObliquesFromOneColumnOneCarryingAStub",
     Framing{1,
             {{{{8, 3}, {2, 3}, {2, 8}, {8, 8}}, kFloor, kTwoWay},
              {{{2, 6}, {1, 6}, {1, 8}, {2, 8}}, kFloor, kTwoWay}},
             {{{2, 3}, {8, 3}},
              {{2, 3}, {2, 6}},
              {{1, 8}, {8, 8}},
              {{8, 3}, {8, 8}},
              {{1, 6}, {2, 6}},
              {{1, 6}, {1, 8}},
              {{7, 4}, {3, 8}},
              {{5, 7}, {6, 5}},
              {{3, 7}, {7, 4}}},
             {{7, 4}, {3, 8}, {5, 7}, {6, 5}, {3, 7}}}},
    // A two-way roof whose chamfer has an oblique parallel to it a grid step inside, from a
    // corner to a column: the oblique's strip loses to the chamfer what lies beyond the line
    // halfway between them, and no more.
    {"TwoWayRoofWithAnObliqueParallelToItsChamferEndingInside",
     Framing{1,
             {{{{7, 6}, {10, 6}, {10, 7}, {8, 9}, {7, 9}}, kRoof, kTwoWay}},
             {{{7, 6}, {10, 6}},
              {{10, 6}, {10, 7}},
              {{8, 9}, {10, 7}},
              {{7, 9}, {8, 9}},
              {{7, 6}, {7, 9}},
              {{7, 9}, {8, 8}},
              {{9, 8}, {7, 7}},
              {{10, 7}, {7, 8}}},
             {{8, 9}, {10, 7}, {7, 9}, {8, 8}, {9, 8}, {7, 7}, {7, 8}}}},
    // A ceiling triangle and a roof triangle on a diagonal, each with a corner in mid-side,
    // carried along X and crossed by obliques from columns: the slab between the diagonal and
    // an oblique from the corner's side narrows to two units where they cross, and the line
    // between them cuts that top into two pieces a unit long.
    {"CeilingAndRoofTrianglesOnADiagonalCrossedByObliquesFromColumns",
     Framing{1,
             {{{{2, 1}, {4, 1}, {6, 1}, {6, 9}}, kCeiling, kX},
              {{{2, 3}, {2, 9}, {6, 9}, {2, 1}}, kRoof, kX}},
             {{{2, 1}, {6, 1}},
              {{6, 1}, {6, 9}},
              {{2, 1}, {6, 9}},
              {{2, 1}, {2, 9}},
              {{2, 9}, {6, 9}},
              {{2, 5}, {6, 1}},
              {{4, 2}, {6, 3}},
              {{2, 3}, {3, 2}}},
             {{2, 1}, {6, 9}, {2, 5}, {6, 1}, {4, 2}, {6, 3}, {2, 3}, {3, 2}}}},
    // A two-way floor and a two-way roof, triangles on a diagonal, crossed by three obliques
    // from columns: the cutting of a corner's region by the perpendiculars through the corner
    // leaves a sliver a unit wide, and taking an inside member's region from it chained into
    // a ring of a point alone.
    {"TwoWayTrianglesOnADiagonalCrossedByThreeObliquesFromColumns",
     Framing{1,
             {{{{10, 8}, {3, 8}, {3, 4}}, kFloor, kTwoWay},
              {{{10, 8}, {3, 4}, {10, 4}}, kRoof, kTwoWay}},
             {{{3, 8}, {10, 8}},
              {{3, 4}, {3, 8}},
              {{3, 4}, {10, 8}},
              {{3, 4}, {10, 4}},
              {{10, 4}, {10, 8}},
              {{9, 4}, {7, 6}},
              {{4, 4}, {10, 7}},
              {{3, 7}, {8, 6}}},
             {{3, 4}, {10, 8}, {9, 4}, {7, 6}, {4, 4}, {10, 7}, {3, 7}, {8, 6}}}},
    // A two-way roof trapezoid crossed by obliques from columns, one of them a short beam along
    // X whose edge runs the same way as the roof's far side: the part of its strip beyond its
    // line, round the end of the member beside it, was taken for its region in place of the
    // strip on its own side.
    {"TwoWayRoofTrapezoidCrossedByObliquesFromColumns",
     Framing{1,
             {{{{3, 5}, {7, 5}, {8, 1}, {3, 1}}, kRoof, kTwoWay}},
             {{{3, 5}, {7, 5}},
              {{7, 5}, {8, 1}},
              {{3, 1}, {8, 1}},
              {{3, 1}, {3, 5}},
              {{5, 4}, {5, 3}},
              {{4, 3}, {5, 3}},
              {{3, 3}, {5, 4}},
              {{3, 3}, {4, 2}},
              {{8, 1}, {4, 3}}},
             {{7, 5}, {8, 1}, {3, 3}, {5, 4}, {4, 2}, {4, 3}}}},
    // Two roof triangles on a diagonal carried two ways, crossed by obliques from columns: the
    // perpendicular to one oblique where a stub ends on it runs through a corner of the
    // outline, and two cuts along it, rounded their own ways, cross at a small angle; the
    // tolerant boolean operations took them for one line, cut neither where they cross, and a
    // corner's region chained to a single point, which stopped the next operation on it.
    {"TwoWayRoofTrianglesOnADiagonalWithAStubEndingOnAnOblique",
     Framing{
         6,
         {{{{1, 2}, {5, 2}, {5, 7}}, kRoof, kTwoWay}, {{{1, 2}, {5, 7}, {1, 7}}, kRoof, kTwoWay}},
         {{{1, 2}, {5, 2}},
          {{5, 2}, {5, 7}},
          {{1, 2}, {5, 7}},
          {{1, 7}, {5, 7}},
          {{1, 2}, {1, 7}},
          {{4, 6}, {3, 6}},
          {{1, 3}, {2, 2}},
          {{4, 6}, {1, 3}},
          {{5, 5}, {1, 7}}},
         {{1, 2}, {5, 7}, {1, 3}, {2, 2}, {4, 6}, {5, 5}, {1, 7}}}},
    // Two two-way floor triangles on a diagonal crossed by obliques from columns: an edge of
    // one crosses an oblique just inside its tip at a small angle, and the splitting crept a
    // unit a pass along the oblique until its pass limit.
    {"TwoWayFloorTrianglesOnADiagonalCrossedByObliquesFromColumns",
     Framing{
         1,
         {{{{3, 8}, {3, 3}, {7, 3}}, kFloor, kTwoWay}, {{{7, 8}, {3, 8}, {7, 3}}, kFloor, kTwoWay}},
         {{{3, 3}, {3, 8}},
          {{3, 3}, {7, 3}},
          {{3, 8}, {7, 8}},
          {{7, 3}, {7, 8}},
          {{5, 6}, {4, 5}},
          {{4, 3}, {5, 7}},
          {{3, 7}, {5, 5}}},
         {{5, 6}, {4, 5}, {4, 3}, {5, 7}, {3, 7}, {5, 5}}}},
    // A roof triangle carried along Y beside a two-way ceiling, crossed by obliques from
    // columns inside.
    {"RoofTriangleBesideATwoWayCeilingCrossedByObliquesFromColumns",
     Framing{1,
             {{{{4, 8}, {4, 3}, {7, 3}}, kRoof, kY},
              {{{4, 3}, {3, 3}, {3, 8}, {4, 8}}, kCeiling, kTwoWay}},
             {{{4, 3}, {4, 8}},
              {{3, 3}, {7, 3}},
              {{4, 8}, {7, 3}},
              {{3, 3}, {3, 8}},
              {{3, 8}, {4, 8}},
              {{5, 6}, {5, 5}},
              {{4, 8}, {5, 6}},
              {{4, 8}, {5, 5}}},
             {{4, 8}, {7, 3}, {5, 6}, {5, 5}}}},
    // A one-way floor triangle crossed by short obliques between columns, three of them
    // closing a small triangle that meets the outline at a corner: the ring round it, the
    // hole of the region beside, was tested by that corner alone, which lies on every ring
    // there, and went to another region (counted twice in one, given to none in the other).
    {"OneWayFloorTriangleCrossedByShortObliquesBetweenColumns",
     Framing{1,
             {{{{3, 4}, {3, 8}, {6, 8}, {3, 2}}, kFloor, kX}},
             {{{3, 2}, {3, 8}},
              {{3, 8}, {6, 8}},
              {{3, 2}, {6, 8}},
              {{4, 5}, {4, 7}},
              {{3, 7}, {4, 7}},
              {{4, 5}, {3, 7}},
              {{4, 4}, {3, 5}}},
             {{3, 2}, {6, 8}, {4, 5}, {3, 7}, {4, 4}, {3, 5}}}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ObliqueShapeCaseTest : public ObliqueShapesTest,
                             public ::testing::WithParamInterface<Case> {};

TEST_P(ObliqueShapeCaseTest, IsDividedWholeAndOnce) {
    const Case& c = GetParam();
    SCOPED_TRACE(Describe(c.framing));
    Check(c.framing);
}

INSTANTIATE_TEST_SUITE_P(Framings, ObliqueShapeCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// ------------------------------------------------------------------ random framings

class Draw {
  public:
    explicit Draw(uint32_t seed) : gen_(seed) {}
    int Between(int lo, int hi) { return lo + static_cast<int>(gen_() % uint32_t(hi - lo + 1)); }
    bool Percent(int p) { return Between(0, 99) < p; }

  private:
    std::mt19937 gen_;
};

Node P(int x, int y) {
    return {int16_t(x), int16_t(y)};
}

// A panel outline of at most five corners within x0..x1, y0..y1 (grid lines), its corners
// counter-clockwise.
std::vector<Node> Outline(Draw& d, int bx0, int by0, int bx1, int by1) {
    const int x0 = d.Between(bx0, bx1 - 3), x1 = d.Between(x0 + 3, bx1);
    const int y0 = d.Between(by0, by1 - 3), y1 = d.Between(y0 + 3, by1);
    const int w = x1 - x0, h = y1 - y0;
    switch (d.Between(0, 6)) {
        case 0:  // a rectangle
            return {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)};
        case 1: {  // a right triangle
            const int corner = d.Between(0, 3);
            if (corner == 0) return {P(x0, y0), P(x1, y0), P(x0, y1)};
            if (corner == 1) return {P(x0, y0), P(x1, y0), P(x1, y1)};
            if (corner == 2) return {P(x1, y0), P(x1, y1), P(x0, y1)};
            return {P(x0, y0), P(x1, y1), P(x0, y1)};
        }
        case 2:  // a triangle with its apex anywhere over the base
            return {P(x0, y0), P(x1, y0), P(d.Between(x0, x1), y1)};
        case 3: {  // a trapezoid, one or both slanting sides oblique
            const int a = d.Between(0, w / 2), b = d.Between(a == 0 ? 1 : 0, w / 2);
            if (x0 + b >= x1 - a) return {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)};
            return {P(x0, y0), P(x1, y0), P(x1 - a, y1), P(x0 + b, y1)};
        }
        case 4: {  // a rectangle with a corner chamfered
            const int cx = d.Between(1, w - 1), cy = d.Between(1, h - 1);
            return {P(x0, y0), P(x1, y0), P(x1, y1 - cy), P(x1 - cx, y1), P(x0, y1)};
        }
        case 5: {  // a parallelogram
            const int a = d.Between(1, std::max(1, w / 2));
            return {P(x0, y0), P(x1 - a, y0), P(x1, y1), P(x0 + a, y1)};
        }
        default: {  // a gable end
            const int ym = d.Between(y0 + 1, y1 - 1);
            return {P(x0, y0), P(x1, y0), P(x1, ym), P(d.Between(x0 + 1, x1 - 1), y1), P(x0, ym)};
        }
    }
}

// A corner added in mid-side where a side passes a grid point (a panel has five at most),
// and the corners listed clockwise, now and then.
void Vary(Draw& d, std::vector<Node>& poly) {
    if (poly.size() < 5 && d.Percent(30)) {
        const std::size_t k = std::size_t(d.Between(0, int(poly.size()) - 1));
        const Node a = poly[k], b = poly[(k + 1) % poly.size()];
        const int g = std::gcd(std::abs(b.x - a.x), std::abs(b.y - a.y));
        if (g > 1) {
            const int s = d.Between(1, g - 1);
            poly.insert(poly.begin() + long(k) + 1,
                        P(a.x + (b.x - a.x) / g * s, a.y + (b.y - a.y) / g * s));
        }
    }
    if (d.Percent(40)) std::reverse(poly.begin(), poly.end());
}

std::vector<Node> Box(int x0, int y0, int x1, int y1) {
    return {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)};
}

// One framing drawn from `d`, or nothing when the members drawn are not all carried.
bool DrawFraming(Draw& d, Framing& f) {
    f = Framing{};
    f.level = d.Percent(75) ? 1 : 6;
    const int16_t kinds1[] = {kFloor, kFloor, kCeiling, kRoof};
    const int16_t kind = f.level == 6 ? kRoof : kinds1[d.Between(0, 3)];
    const int16_t direction = static_cast<int16_t>(d.Between(0, 2));
    std::vector<std::vector<Node>> outlines;
    const int x0 = d.Between(1, 4), y0 = d.Between(1, 4);
    switch (d.Between(0, 5)) {
        case 0:
        case 1:  // one panel
            outlines.push_back(Outline(d, 1, 1, 10, 9));
            break;
        case 2: {  // an L of two rectangles
            const int x1 = d.Between(x0 + 2, 7), x2 = d.Between(x1 + 1, 10);
            const int y1 = d.Between(y0 + 3, 9), ym = d.Between(y0 + 1, y1 - 1);
            outlines = {Box(x0, y0, x1, y1), Box(x1, y0, x2, ym)};
            break;
        }
        case 3: {  // a T: a stem under a bar, the bar one panel or three
            const int x1 = d.Between(x0 + 1, 6), x2 = d.Between(x1 + 1, 8),
                      x3 = d.Between(x2 + 1, 10);
            const int ym = d.Between(y0 + 1, 6), y1 = d.Between(ym + 1, 9);
            outlines = {Box(x1, y0, x2, ym)};
            if (d.Percent(50)) {
                outlines.push_back(Box(x0, ym, x3, y1));
            } else {
                outlines.push_back(Box(x0, ym, x1, y1));
                outlines.push_back(Box(x1, ym, x2, y1));
                outlines.push_back(Box(x2, ym, x3, y1));
            }
            break;
        }
        case 4: {  // an outline of any shape and a rectangle beside its side at the right
            std::vector<Node> a = Outline(d, 1, 1, 6, 9);
            int xm = 0;
            for (Node p : a) xm = std::max<int>(xm, p.x);
            int ya = 100, yb = -100;
            for (std::size_t k = 0; k < a.size(); ++k) {
                const Node p = a[k], q = a[(k + 1) % a.size()];
                if (p.x == xm && q.x == xm) {
                    ya = std::min<int>({ya, p.y, q.y});
                    yb = std::max<int>({yb, p.y, q.y});
                }
            }
            outlines.push_back(a);
            if (yb > ya) outlines.push_back(Box(xm, ya, d.Between(xm + 1, 10), yb));
            break;
        }
        default: {  // a rectangle as two triangles on its diagonal
            const int x1 = d.Between(x0 + 3, 10), y1 = d.Between(y0 + 3, 9);
            outlines = {{P(x0, y0), P(x1, y0), P(x1, y1)}, {P(x0, y0), P(x1, y1), P(x0, y1)}};
            break;
        }
    }
    // Turned half about the centre or mirrored, now and then.
    int xmin = 100, xmax = 0, ymin = 100, ymax = 0;
    for (const auto& o : outlines)
        for (Node c : o) {
            xmin = std::min<int>(xmin, c.x), xmax = std::max<int>(xmax, c.x);
            ymin = std::min<int>(ymin, c.y), ymax = std::max<int>(ymax, c.y);
        }
    const bool turn = d.Percent(50), mirror = d.Percent(50);
    // The panels of a room share kind and direction; where members part them they may differ.
    const bool shared = outlines.size() == 1 || d.Percent(50);
    std::vector<Panel> panels;
    for (auto& o : outlines) {
        if (turn)
            for (Node& p : o) p = P(xmin + xmax - p.x, ymin + ymax - p.y);
        if (mirror) {
            for (Node& p : o) p = P(xmin + xmax - p.x, p.y);
            std::reverse(o.begin(), o.end());
        }
        Vary(d, o);
        const bool other = shared && !panels.empty() && d.Percent(50);
        panels.push_back({o, other && f.level == 1 ? kinds1[d.Between(0, 3)] : kind,
                          other ? static_cast<int16_t>(d.Between(0, 2)) : direction});
    }
    f = Framed(f.level, panels, {}, {}, shared);
    const std::size_t outline = f.members.size();
    auto fits = [&](const Bar& m) {
        if (m.a == m.b || !MemberInPanels(f, m)) return false;
        for (const Bar& o : f.members)
            if (Overlap(m, o) || MeetOffGrid(m, o)) return false;
        return true;
    };
    // Beams along the grid lines, then oblique members.
    for (int k = d.Between(0, 2), tries = 0; k > 0 && tries < 50; ++tries) {
        Bar m;
        if (d.Percent(50)) {
            const int x = d.Between(xmin, xmax);
            m = {P(x, d.Between(ymin, ymax)), P(x, d.Between(ymin, ymax))};
        } else {
            const int y = d.Between(ymin, ymax);
            m = {P(d.Between(xmin, xmax), y), P(d.Between(xmin, xmax), y)};
        }
        if (!fits(m)) continue;
        f.members.push_back(m);
        --k;
    }
    for (int k = d.Between(1, 3), tries = 0; k > 0 && tries < 200; ++tries) {
        const Bar m{P(d.Between(xmin, xmax), d.Between(ymin, ymax)),
                    P(d.Between(xmin, xmax), d.Between(ymin, ymax))};
        if (m.a.x == m.b.x || m.a.y == m.b.y || !fits(m)) continue;
        f.members.push_back(m);
        --k;
    }
    // The plan check wants a column (or a strut) under both ends of an oblique beam.
    for (const Bar& m : f.members) {
        if (m.a.x == m.b.x || m.a.y == m.b.y) continue;
        for (Node e : {m.a, m.b})
            if (std::find(f.columns.begin(), f.columns.end(), e) == f.columns.end())
                f.columns.push_back(e);
    }
    for (std::size_t k = outline; k < f.members.size(); ++k)
        if (!Carried(f, f.members[k].a, k) || !Carried(f, f.members[k].b, k)) return false;
    return f.members.size() > outline;
}

// Framings drawn at random (OBLIQUE_SHAPES_SEED and OBLIQUE_SHAPES_COUNT run others by hand);
// each failing one is printed as a row for the table above, where every one found so far is.
TEST_F(ObliqueShapesTest, RandomShapesCrossedByObliqueMembersAreDividedWholeAndOnce) {
    Draw d(polytest::EnvOr("OBLIQUE_SHAPES_SEED", 2u));
    const uint32_t count = polytest::EnvOr("OBLIQUE_SHAPES_COUNT", 80);
    Framing f;
    for (uint32_t n = 0; n < count;) {
        if (!DrawFraming(d, f)) continue;
        ++n;
        SCOPED_TRACE(Describe(f));
        if (!Check(f)) std::cout << "FAILED " << Describe(f) << "\n";
    }
}

// ------------------------------------------------------------------ whole houses

// Whole houses read from the project files of the folder OBLIQUE_HOUSES, as make_random_house
// writes them with --oblique (run by hand over as many as wanted): in every house the plan
// check passes, the floor division of every level takes under a second, writes no Error line,
// and the load areas of each level add up to its cells, panels and eaves.
TEST(ObliqueHousesTest, EveryLevelsLoadAreasAddUpToItsPanelsCellsAndEaves) {
    const char* folder = std::getenv("OBLIQUE_HOUSES");
    if (folder == nullptr) GTEST_SKIP() << "OBLIQUE_HOUSES names no folder of houses";
    filetest::ModelFixture fixture;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".Jdt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(polytest::ReadAndCheckPlan(file.string()));
        if (plantest::LogLines().back() != "    ＯＫ！") {
            std::cout << file.filename().string()
                      << ": stopped by the plan check: " << plantest::LogLines()[1] << "\n";
            continue;
        }
        geometry::BuildStoreyOutlines(0);
        geometry::BuildGridPositions();
        calc::ResetFloorCellAreas();
        calc::ResetLoadPathTables();
        core::ClearCalcMessages();
        const uint64_t routedBefore = geometry::SplitPiecesRouted();
        EXPECT_LT(polytest::VerticesTakenBy([] { calc::DistributeFloorLoads(); }),
                  polytest::kHouseDivisionWork);
        EXPECT_LT(geometry::SplitPiecesRouted() - routedBefore, kMostPiecesRoutedInAHouse);
        EXPECT_EQ(calc::driver().FloorDivisionAbort, 0);
        for (const auto& l : plantest::LogLines())
            if (l.find("Error") != std::string::npos) ADD_FAILURE() << l;
        const auto& cells = calc::floorCellAreas();
        for (int16_t level = 0; level <= 8; ++level) {
            SCOPED_TRACE(level);
            double given = 0;
            for (const auto& [kind, area] : polytest::GivenFloorAreas(level)) given += area;
            for (int32_t k = 0; k < cells.FloorCellAreaCount[0]; ++k)
                if (cells.FloorCellAreas[k].Level == level) given += cells.FloorCellAreas[k].Area;
            const double sum = polytest::LoadAreasOf([&](const calc::LoadAreaRecord& r) {
                                   return r.Level == level;
                               }).first;
            EXPECT_NEAR(sum, given, 0.001);
        }
    }
}

}  // namespace oblique_shapes

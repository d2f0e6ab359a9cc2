// Eave load areas: the outline spans of the roof members, the strips and corner squares built
// along them, how they are settled where they meet, and what reaches the torsion cell areas
// and the load-area list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "calc/loads/floor_division_areas.h"
#include "calc/polyloads/eave_load_areas.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "geometry/boolean.h"
#include "geometry/point_tests.h"
#include "plan_geometry/grid_positions.h"

namespace {

using calc::EavePiece;
using geometry::Point;
using geometry::Region;
using geometry::Segment;
namespace piece = calc::eave_piece;

constexpr int16_t kRoofLevel = 6;

class EaveTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        PolyFixture::SetUp();
        core::general().EaveOverhangs = {0.6f, 0.45f};
        core::general().Routes.AllowableStressRoute = 1;
        core::plan().UsedGridExtent = {10, 10};
        calc::ResetFloorCellAreas();
        calc::SizeFloorCellAreas();
        BuildMatrix();
    }

    static Point At(int32_t x, int32_t y) {
        const auto& p = core::plan().GridPointsScaled(x, y);
        return {p.x, p.y};
    }

    // The storey's plan area as the eave step takes it: the ring through the grid points,
    // every coordinate times ten.
    static Region Outline(const std::vector<Point>& gridRing) {
        std::vector<Point> ring;
        for (const Point& g : gridRing) ring.push_back(At(g.x, g.y));
        const Region area = geometry::MakeRegion({geometry::MakeRing(std::move(ring))});
        return geometry::Scaled(area, calc::kEaveOutlineScale);
    }

    // Member segments (entries from 1) running round the ring, each with the given carrier.
    void Ring(const std::vector<Point>& gridRing, int16_t carrier = 0) {
        for (std::size_t k = 0; k < gridRing.size(); ++k)
            Add(gridRing[k], gridRing[(k + 1) % gridRing.size()], carrier);
    }
    void Add(Point from, Point to, int16_t carrier) {
        segments.push_back({from, to});
        carriers.push_back(carrier);
    }
    int32_t Count() const { return static_cast<int32_t>(segments.size()) - 1; }

    std::vector<EavePiece> Cut(const Region& outline) {
        return calc::CutEavePieces(kRoofLevel, outline, segments, carriers, Count());
    }

    static double Area(const std::vector<EavePiece>& pieces) {
        double sum = 0;
        for (const EavePiece& p : pieces) sum += geometry::Area(p.Polygon);
        return sum;
    }
    static int CountOf(const std::vector<EavePiece>& pieces, int16_t direction) {
        return static_cast<int>(
            std::count_if(pieces.begin(), pieces.end(),
                          [direction](const EavePiece& p) { return p.Direction == direction; }));
    }
    // The area two pieces have in common, m2.
    static double Overlap(const EavePiece& a, const EavePiece& b) {
        return geometry::Area(
            geometry::Boolean(a.Polygon, b.Polygon, geometry::kBooleanIntersection));
    }
    static void ExpectNoOverlap(const std::vector<EavePiece>& pieces) {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_LT(Overlap(pieces[i], pieces[j]), 1e-6) << "pieces " << i << " and " << j;
    }

    std::vector<Segment> segments{Segment{}};
    std::vector<int16_t> carriers{-1};
};

// Which spans of a member segment lie on the outline of the one-cell rectangle (2,2)-(3,3),
// and on which side.
TEST_F(EaveTest, OutlineSpansLookToTheRightOfTheirSegment) {
    struct Case {
        const char* name;
        Point from, to;
        int16_t carrier;
        float overhangX;
        std::vector<int16_t> sides;
    };
    const std::vector<Case> cases = {
        {"bottom, counter-clockwise", {2, 2}, {3, 2}, 4, 0.6f, {1}},
        {"right side", {3, 2}, {3, 3}, 4, 0.6f, {2}},
        {"top", {3, 3}, {2, 3}, 4, 0.6f, {3}},
        {"left side", {2, 3}, {2, 2}, 4, 0.6f, {4}},
        {"bottom run clockwise: the inside is on its right", {3, 2}, {2, 2}, 4, 0.6f, {}},
        {"left side clockwise", {2, 2}, {2, 3}, 4, 0.6f, {}},
        {"a member past the corner along the bottom line", {1, 2}, {4, 2}, 4, 0.6f, {1, 1, 1}},
        {"a segment of no length", {3, 2}, {3, 2}, 4, 0.6f, {}},
        {"an oblique member", {2, 2}, {3, 3}, 4, 0.6f, {}},
        {"no member under it", {2, 2}, {3, 2}, -1, 0.6f, {}},
        {"no overhang in X: members along Y give none", {3, 2}, {3, 3}, 4, 0.0f, {}},
        {"no overhang in X: members along X still do", {2, 2}, {3, 2}, 4, 0.0f, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Region outline = Outline({{2, 2}, {3, 2}, {3, 3}, {2, 3}});
        const std::vector<Segment> one{Segment{}, {c.from, c.to}};
        const std::vector<int16_t> refs{-1, c.carrier};
        const auto spans = calc::EaveOutlineSpans(outline, one, refs, 1,
                                                  geometry::ToMicroUnits(c.overhangX), 450000);
        std::vector<int16_t> sides;
        for (const auto& s : spans) sides.push_back(s.Side);
        EXPECT_EQ(sides, c.sides);
    }
}

TEST_F(EaveTest, SpansRunInTheirSegmentsDirectionByIncreasingGridIndex) {
    const Region outline = Outline({{2, 2}, {5, 2}, {5, 3}, {2, 3}});
    Add({5, 3}, {2, 3}, 7);
    const auto spans = calc::EaveOutlineSpans(outline, segments, carriers, Count(), 600000, 450000);
    ASSERT_EQ(spans.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(spans[k].Side, 3);
        EXPECT_EQ(spans[k].Carrier, 7);
        EXPECT_EQ(spans[k].Grid, (Segment{{3 + k, 3}, {2 + k, 3}}));
        EXPECT_EQ(spans[k].Points, (Segment{At(3 + k, 3), At(2 + k, 3)}));
    }
}

// A one-cell roof with its four edges on the outline: four strips and four corner squares
// carried by the columns at the corners; eight cell areas adding up to the eave ring.
TEST_F(EaveTest, RectangleGetsFourStripsAndFourCornerSquares) {
    const std::vector<Point> ring = {{2, 2}, {3, 2}, {3, 3}, {2, 3}};
    std::vector<int16_t> columns;
    for (const Point& p : ring) {
        AddColumn(kRoofLevel, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
        columns.push_back(static_cast<int16_t>(calc::support_ref::kColumnBase + columns.size()));
    }
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Point a = ring[k], b = ring[(k + 1) % ring.size()];
        Add(a, b,
            AddDesignBeam(kRoofLevel, static_cast<int16_t>(a.x), static_cast<int16_t>(a.y),
                          static_cast<int16_t>(b.x), static_cast<int16_t>(b.y)));
    }
    BuildMatrix();
    const Region outline = Outline(ring);

    const std::vector<EavePiece> pieces = Cut(outline);
    ASSERT_EQ(pieces.size(), 8u);
    struct Expected {
        int16_t direction;
        int16_t carrier;
        double area;
        int16_t cellX, cellY;
    };
    // Corner squares first, in the order their spans pair up; then the strips in span order.
    const std::vector<Expected> expected = {
        {piece::kCornerSquare, columns[1], 0.27, 3, 1},  // lower right, after the bottom span
        {piece::kCornerSquare, columns[0], 0.27, 1, 1},  // lower left
        {piece::kCornerSquare, columns[2], 0.27, 3, 3},  // upper right
        {piece::kCornerSquare, columns[3], 0.27, 1, 3},  // upper left
        {piece::kStripAlongX, 0, 0.91 * 0.45, 2, 1},    {piece::kStripAlongY, 1, 0.91 * 0.6, 3, 2},
        {piece::kStripAlongX, 2, 0.91 * 0.45, 2, 3},    {piece::kStripAlongY, 3, 0.91 * 0.6, 1, 2},
    };
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pieces[k].Direction, expected[k].direction);
        EXPECT_EQ(pieces[k].Carrier, expected[k].carrier);
        EXPECT_NEAR(geometry::Area(pieces[k].Polygon), expected[k].area, 1e-6);
        EXPECT_EQ(pieces[k].CellX, expected[k].cellX);
        EXPECT_EQ(pieces[k].CellY, expected[k].cellY);
    }

    calc::BuildEaveLoadAreas(kRoofLevel, 2, outline, segments, carriers, Count());
    const auto& cells = calc::floorCellAreas();
    ASSERT_EQ(cells.FloorCellAreaCount[0], 8);
    double sum = 0;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(cells.FloorCellAreas[k].Level, kRoofLevel);
        sum += cells.FloorCellAreas[k].Area;
    }
    const double ring2 = (0.91 + 1.2) * (0.91 + 0.9) - 0.91 * 0.91;
    EXPECT_NEAR(sum, ring2, 1e-5);
    // Eight load areas, all roof with ceiling; the squares on their columns (no side).
    const auto& t = calc::polyLoads();
    ASSERT_EQ(t.LoadAreaCount, 8);
    double listed = 0;
    for (int k = 0; k < t.LoadAreaCount; ++k) {
        const auto& r = t.LoadAreaList[k];
        EXPECT_EQ(r.FloorKind, core::floor_kind::kRoofCeiling);
        for (const auto& side : r.SideAreas) listed += geometry::Area(side);
        if (r.MemberRef >= calc::support_ref::kColumnBase) {
            EXPECT_FALSE(r.SideAreas[1].empty());
        }
    }
    EXPECT_NEAR(listed, ring2, 1e-6);
}

TEST_F(EaveTest, NoOverhangInXLeavesOnlyTheStripsAlongX) {
    core::general().EaveOverhangs = {0.0f, 0.45f};
    const std::vector<Point> ring = {{2, 2}, {3, 2}, {3, 3}, {2, 3}};
    Ring(ring);
    const Region outline = Outline(ring);
    const std::vector<EavePiece> pieces = Cut(outline);
    EXPECT_EQ(CountOf(pieces, piece::kStripAlongX), 2);
    EXPECT_EQ(CountOf(pieces, piece::kStripAlongY), 0);
    EXPECT_EQ(CountOf(pieces, piece::kCornerSquare), 0);
    EXPECT_NEAR(Area(pieces), 2 * 0.91 * 0.45, 1e-6);
}

// At the re-entrant corner of an L the two strips overlap by an overhang rectangle; each keeps
// its own side, so the pieces do not overlap and cover the eave ring once.
TEST_F(EaveTest, LShapeStripsShareTheReentrantCorner) {
    const std::vector<Point> ring = {{2, 2}, {6, 2}, {6, 4}, {4, 4}, {4, 6}, {2, 6}};
    Ring(ring);
    const Region outline = Outline(ring);
    const std::vector<EavePiece> pieces = Cut(outline);
    EXPECT_EQ(CountOf(pieces, piece::kCornerSquare), 5);
    ExpectNoOverlap(pieces);
    // Sides along X and along Y are 8 cells each; five convex corners, one re-entrant.
    const double expected = 8 * 0.91 * 0.45 + 8 * 0.91 * 0.6 + (5 - 1) * 0.6 * 0.45;
    EXPECT_NEAR(Area(pieces), expected, 1e-6);
    // The corner rectangle at (4, 4) is shared between the strips of its two sides.
    const Point corner = At(4, 4);
    EavePiece squarePiece;
    squarePiece.Polygon =
        geometry::Rectangle(corner.x, corner.y, corner.x + 600000, corner.y + 450000);
    double shared = 0;
    int sharing = 0;
    for (const EavePiece& p : pieces) {
        const double a = Overlap(p, squarePiece);
        if (a > 1e-6) ++sharing;
        shared += a;
    }
    EXPECT_EQ(sharing, 2);
    EXPECT_NEAR(shared, 0.27, 1e-6);
}

// A slot 0.3 m high between two wings, open to +X: the strips of its two faces reach across
// it into the other wing, and the corner squares at its mouth overlap each other and the side
// strips. Each face keeps the half of the slot on its side and nothing of the other wing; the
// mouth's squares are cut by the side strips and divided along the line halfway between their
// corners.
TEST_F(EaveTest, NarrowSlotDividesItsStripsAndMouthSquaresHalfway) {
    core::plan().GridSpacingTable(1, 4) = 30000;
    geometry::BuildGridPositions();
    const std::vector<Point> ring = {{2, 2}, {6, 2}, {6, 4}, {3, 4},
                                     {3, 5}, {6, 5}, {6, 7}, {2, 7}};
    Ring(ring);
    const Region outline = Outline(ring);
    const std::vector<EavePiece> pieces = Cut(outline);
    ExpectNoOverlap(pieces);
    const Point low = At(6, 4), high = At(6, 5);
    std::vector<double> mouth;
    for (const EavePiece& p : pieces) {
        if (p.Direction != piece::kCornerSquare) continue;
        if (p.Reference.start != low && p.Reference.start != high) continue;
        mouth.push_back(geometry::Area(p.Polygon));
        EXPECT_GE(p.Polygon.box.yMin, low.y);
        EXPECT_LE(p.Polygon.box.yMax, high.y);
    }
    ASSERT_EQ(mouth.size(), 2u);
    for (double a : mouth) EXPECT_NEAR(a, 0.6 * 0.15, 1e-6);
    // Nothing of the eaves reaches into the wings.
    for (const EavePiece& p : pieces) {
        const geometry::Point c = geometry::Centroid(p.Polygon);
        EXPECT_EQ(geometry::PointIn({c.x * 10, c.y * 10}, outline), -1);
        if (p.Direction == piece::kStripAlongX && p.Reference.start.y == low.y) {
            EXPECT_GE(p.Polygon.box.yMin, low.y);
            EXPECT_LE(p.Polygon.box.yMax, (low.y + high.y) / 2);
        }
    }
}

// A strip that runs on past a corner covers the corner's square: the square is removed and
// the list holds no empty piece.
TEST_F(EaveTest, CornerSquareUnderAStripIsRemoved) {
    const std::vector<Point> ring = {{2, 2}, {3, 2}, {3, 3}, {2, 3}};
    Ring(ring);
    Add({3, 2}, {4, 2}, 9);
    const Region outline = Outline(ring);
    const std::vector<EavePiece> pieces = Cut(outline);
    EXPECT_EQ(pieces.size(), 8u);
    EXPECT_EQ(CountOf(pieces, piece::kCornerSquare), 3);
    for (const EavePiece& p : pieces) {
        EXPECT_FALSE(p.Polygon.empty());
        if (p.Direction == piece::kCornerSquare) {
            EXPECT_NE(p.Reference.start, At(3, 2));
        }
    }
    ExpectNoOverlap(pieces);
}

// Two grid lines at one position: the bottom ends on line 3, the right side stands on line 4,
// so at both right-hand corners the spans meet in their coordinates but name different grid
// nodes. Each such corner is logged as an internal error and gets no square (its node would be
// undefined).
TEST_F(EaveTest, CornerWithoutACommonGridNodeIsLoggedAndSkipped) {
    core::plan().GridSpacingTable(0, 3) = 0;
    geometry::BuildGridPositions();
    BuildMatrix();
    Add({2, 2}, {3, 2}, 0);
    Add({4, 2}, {4, 3}, 0);
    Add({4, 3}, {2, 3}, 0);
    Add({2, 3}, {2, 2}, 0);
    const Region outline = Outline({{2, 2}, {4, 2}, {4, 3}, {2, 3}});
    core::ClearCalcMessages();
    const std::vector<EavePiece> pieces = Cut(outline);
    EXPECT_EQ(CountOf(pieces, piece::kCornerSquare), 2);
    for (const EavePiece& p : pieces)
        if (p.Direction == piece::kCornerSquare) {
            EXPECT_EQ(p.Reference.start.x, At(2, 2).x);
        }
    const auto lines = plantest::LogLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_NE(line.find("致命的エラー F9998"), std::string::npos) << line;
}

// The load kind of the pieces: a roof level whose storey has panels flagged with a ceiling
// gets roofs without ceiling; every other level roofs with ceiling.
TEST_F(EaveTest, LoadKindFollowsTheCeilingFlagOfTheRoofLevelsStorey) {
    struct Case {
        int16_t level, storey;
        bool flagged;
        int16_t kind;
    };
    const std::vector<Case> cases = {
        {6, 2, true, core::floor_kind::kRoof},
        {6, 2, false, core::floor_kind::kRoofCeiling},
        {1, 1, true, core::floor_kind::kRoofCeiling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        calc::driver().LevelHasFlaggedPanels[c.storey] = c.flagged ? -1 : 0;
        calc::ClearLoadAreaList();
        AddColumn(c.level, 2, 2);
        const auto column = static_cast<int16_t>(core::plan().ColumnCount[c.level] - 1);
        BuildMatrix();
        segments = {Segment{}};
        carriers = {-1};
        const std::vector<Point> ring = {{2, 2}, {3, 2}, {3, 3}, {2, 3}};
        for (std::size_t k = 0; k < ring.size(); ++k)
            Add(ring[k], ring[(k + 1) % 4], static_cast<int16_t>(5000 + column));
        const Region outline = Outline(ring);
        calc::BuildEaveLoadAreas(c.level, c.storey, outline, segments, carriers, Count());
        const auto& t = calc::polyLoads();
        ASSERT_GT(t.LoadAreaCount, 0);
        for (int k = 0; k < t.LoadAreaCount; ++k) EXPECT_EQ(t.LoadAreaList[k].FloorKind, c.kind);
    }
}

}  // namespace

// Polygon floor panels crossed by oblique members between grid points: the members cut the
// partition into regions, each divided by its own rule (one-way strips and slabs, two-way
// nearest support), every region's load going to the members that bound it, the oblique ones
// included, and every square metre carried once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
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
#include "core/cp932.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_houses.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "plan_geometry/grid_positions.h"
#include "plan_geometry/storey_outlines.h"
#include "plan_geometry/plan_polygons.h"

namespace {

using geometry::Segment;

constexpr double kGrid = 0.91;  // m between grid lines
// The most pieces the edge splitting may route in dividing one crossed panel, and in the whole
// division of one oblique house: bounds on the work, some six times what the largest needs
// (12,200 and 11,600).
constexpr uint64_t kCrossedPanelPiecesRouted = 75000;
constexpr uint64_t kCrossedHousePiecesRouted = 70000;

struct Member {
    int16_t x1, y1, x2, y2;
};

using polytest::LoadAreasOf;

double MemberArea(int16_t level, int16_t ref) {
    return LoadAreasOf([&](const calc::LoadAreaRecord& r) {
               return r.Level == level && r.MemberRef == ref;
           })
        .first;
}

struct CrossingCase;

class ObliqueCrossingTest : public polytest::PolyFixture {
  protected:
    void SetUp() override {
        PolyFixture::SetUp();
        calc::driver().LowestPlaneStorey = 0;
        core::general().JoistSpacing = 0.3f;
        core::plan().UsedGridExtent = {10, 10};  // the reflex-corner search looks this far
    }
    // Design beams around the cells x0..x1, y0..y1 of level 1, one per side.
    static void BeamRing(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        AddDesignBeam(1, x0, y0, x1, y0);
        AddDesignBeam(1, x1, y0, x1, y1);
        AddDesignBeam(1, x0, y1, x1, y1);
        AddDesignBeam(1, x0, y0, x0, y1);
    }
    static void Panel(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t kind,
                      int16_t direction) {
        auto& plan = core::plan();
        geometry::GrowPolygonJoists(static_cast<int16_t>(plan.FloorPanelCount + 1));
        auto& p = plan.FloorPanelTable[plan.FloorPanelCount++];
        p = core::FloorPanelRecord{};
        p.Level = 1;
        p.FloorKind = kind;
        p.JoistDirection = direction;
        p.VertexCount = 4;
        p.VertexX = {x0, x1, x1, x0, 0};
        p.VertexY = {y0, y0, y1, y1, 0};
    }
    static int16_t Divide() {
        std::vector<Segment> roofEdges(1);
        std::vector<int16_t> roofRefs(1, 0);
        int16_t roofCount = 0;
        core::ClearCalcMessages();
        return calc::DividePanelPartitions(1, roofEdges, roofRefs, roofCount);
    }
    // Divides `count` framings drawn at random from `seed` (below), each carried two ways or
    // one way; with `sharing`, each beam along a grid line has another over a stretch of it.
    void CheckRandomFramings(uint32_t seed, int count, bool twoWay, bool sharing = false);
    static std::vector<int16_t> FrameCrossing(const CrossingCase& c, int16_t direction);
};

const char* DirectionName(int16_t direction) {
    return direction == 0 ? "joists along X" : (direction == 1 ? "joists along Y" : "two-way");
}

// The framings of the 4 x 3 cell rectangle (3.64 m x 2.73 m) with a beam on each side, crossed
// as a designer draws it (below).
struct CrossingCase {
    const char* what;
    std::vector<Member> members;  // beyond the ring
    std::vector<std::pair<int16_t, int16_t>> columns;
    std::vector<bool> oblique;  // of each member, whether it must carry (its own area > 0)
    bool l = false;             // the L of (1,1)-(5,3) and (1,3)-(3,5) instead of the rectangle
    bool large = false;         // the 6 x 5 cell rectangle (1,1)-(7,6) instead
    // Instead, a panel of these corners (counter-clockwise) with a beam along each side,
    // of this kind.
    std::vector<std::pair<int16_t, int16_t>> corners = {};
    int16_t kind = core::floor_kind::kFloor;
};
const CrossingCase kCrossingCases[] = {
    {"outline to outline, corner to corner", {{1, 1, 5, 4}}, {}, {true}},
    {"outline to outline, side to side", {{1, 2, 5, 3}}, {}, {true}},
    {"across a beam between grid points", {{1, 2, 5, 3}, {3, 1, 3, 4}}, {}, {true, true}},
    {"ending at a column inside", {{1, 1, 4, 3}}, {{4, 3}}, {true}},
    {"ending at a column inside, across a beam",
     {{1, 1, 4, 3}, {3, 1, 3, 4}},
     {{4, 3}},
     {true, true}},
    {"two crossing each other", {{1, 1, 5, 4}, {1, 4, 5, 1}}, {}, {true, true}},
    {"two crossing each other on a beam",
     {{1, 1, 5, 4}, {1, 4, 5, 1}, {3, 1, 3, 4}},
     {},
     {true, true, true}},
    {"three crossing each other apart",
     {{1, 1, 5, 4}, {1, 4, 5, 1}, {1, 2, 5, 3}},
     {},
     {true, true, true}},
    {"an L, across a beam between grid points past its inner corner",
     {{1, 4, 5, 2}, {3, 1, 3, 3}},
     {},
     {true, true},
     true},
    {"an island of beams, cut on its diagonal by an oblique beam through two of its corners",
     {{3, 3, 5, 3}, {5, 3, 5, 4}, {5, 4, 3, 4}, {3, 4, 3, 3}, {1, 2, 7, 5}},
     {},
     {false, false, false, false, true},
     false,
     true},
    {"a beam ending on an oblique one at a grid point",
     {{1, 1, 6, 6}, {3, 1, 3, 3}},
     {},
     {true, false},
     false,
     true},
    {"two beams crossing at a grid point with no column, and an oblique beam across them",
     {{1, 3, 7, 3}, {4, 1, 4, 6}, {1, 5, 7, 2}},
     {},
     {true, true, true},
     false,
     true},
    {"two oblique beams sharing a stretch of one line",
     {{1, 1, 5, 5}, {3, 3, 6, 6}},
     {},
     {true, false},
     false,
     true},
    {"two oblique beams crossing, each from the outline to a column inside",
     {{2, 4, 3, 1}, {3, 5, 2, 1}},
     {{2, 4}, {3, 5}},
     {true, true},
     false,
     true},
    {"an oblique beam from a column inside across two that meet inside",
     {{1, 3, 6, 4}, {4, 5, 5, 1}, {6, 4, 2, 1}},
     {{4, 5}},
     {true, true, true},
     false,
     true},
    {"an oblique beam ending at a column inside across another",
     {{1, 6, 7, 1}, {2, 1, 5, 4}},
     {{5, 4}},
     {true, true},
     false,
     true},
    {"an oblique beam from a column inside to a corner of the outline",
     {{4, 4, 7, 6}},
     {{4, 4}},
     {true},
     false,
     true},
    {"an oblique beam from a corner to the end of a beam inside, with no column there",
     {{2, 5, 4, 5}, {2, 1, 2, 6}, {7, 1, 4, 5}},
     {},
     {false, false, true},
     false,
     true},
    {"an oblique beam from the outline across another, ending at a grid point on a third",
     {{2, 6, 7, 1}, {1, 1, 6, 2}, {3, 1, 4, 4}},
     {},
     {true, true, true},
     false,
     true},
    {"two oblique beams from the outline to the outline crossing near one's end",
     {{6, 1, 7, 5}, {3, 1, 7, 4}},
     {},
     {true, true},
     false,
     true},
    {"two beams over one stretch, from the outline to the end of an oblique beam",
     {{5, 6, 5, 5}, {5, 5, 5, 6}, {2, 4, 5, 5}},
     {{2, 4}},
     {false, false, true},
     false,
     true},
    {"a chain of beams inside bending by less than 45 degrees at a grid point",
     {{5, 5, 7, 5}, {2, 3, 4, 4}, {5, 5, 4, 4}},
     {{2, 3}},
     {true, true, true},
     false,
     true},
    {"two oblique beams across a third, one from a column inside, each beam's crossing "
     "with the third rounded off its line",
     {{1, 5, 6, 1}, {1, 4, 7, 3}, {3, 3, 4, 6}},
     {{3, 3}},
     {true, true, true},
     false,
     true},
    {"two oblique beams meeting at a grid point inside, a third from a column inside across "
     "one of them to the other's end on the outline",
     {{1, 3, 4, 5}, {4, 5, 2, 1}, {5, 5, 1, 3}},
     {{5, 5}},
     {true, true, true},
     false,
     true},
    {"an oblique beam from a column inside across another",
     {{2, 3, 7, 2}, {3, 1, 5, 6}},
     {{2, 3}},
     {true, true},
     false,
     true},
    {"two oblique beams from the outline, one from a column inside across the other",
     {{6, 6, 1, 2}, {6, 5, 1, 4}},
     {{6, 5}},
     {true, true},
     false,
     true},
    {"two oblique beams crossing, one ending at a corner of the outline",
     {{5, 6, 7, 2}, {7, 6, 4, 1}},
     {},
     {true, true},
     false,
     true},
    {"an oblique beam ending at a grid point on another, which runs on across a beam",
     {{6, 1, 6, 6}, {6, 2, 7, 2}, {2, 1, 5, 4}, {1, 2, 7, 5}},
     {},
     {false, false, true, true},
     false,
     true},
    {"two oblique beams from a column inside, one to the end of a beam inside with no "
     "column there, and a third across it",
     {{6, 4, 7, 4}, {2, 5, 6, 4}, {1, 6, 7, 3}, {6, 1, 2, 5}},
     {{2, 5}},
     {false, true, true, true},
     false,
     true},
    {"two oblique beams from a column inside, one across a beam along the grid, and an "
     "oblique beam ending on that beam",
     {{4, 1, 4, 6}, {5, 4, 7, 5}, {5, 4, 1, 1}, {1, 2, 4, 4}},
     {{5, 4}},
     {false, true, true, true},
     false,
     true},
    {"an oblique beam from a column inside across one from the outline to the outline",
     {{4, 1, 1, 5}, {3, 3, 6, 1}},
     {{3, 3}},
     {true, true},
     false,
     true},
    {"two oblique beams crossing in a triangle, one from side to side",
     {{3, 3, 4, 5}, {5, 5, 3, 4}},
     {{3, 3}, {4, 5}, {5, 5}, {3, 4}},
     {true, true},
     false,
     false,
     {{2, 3}, {5, 3}, {5, 6}}},
    {"two oblique beams crossing in a triangle, each from the outline to the outline",
     {{4, 7, 6, 4}, {6, 3, 5, 6}},
     {{4, 7}, {6, 4}, {6, 3}, {5, 6}},
     {true, true},
     false,
     false,
     {{6, 7}, {2, 7}, {6, 3}}},
    {"two oblique beams crossing in a triangular ceiling",
     {{7, 9, 6, 7}, {9, 5, 6, 8}},
     {{7, 9}, {6, 7}, {9, 5}, {6, 8}},
     {true, true},
     false,
     false,
     {{9, 9}, {3, 9}, {9, 5}},
     core::floor_kind::kCeiling},
    {"an oblique beam from a column inside to the end of a beam inside, with no column "
     "there, where the beam meets another",
     {{3, 3, 7, 3}, {5, 3, 5, 6}, {6, 2, 3, 3}},
     {{6, 2}},
     {false, false, true},
     false,
     true},
    {"an oblique beam through a grid point where a beam ends, crossed by another",
     {{3, 4, 3, 6}, {1, 5, 7, 2}, {4, 6, 2, 1}},
     {},
     {false, true, true},
     false,
     true},
    {"an oblique beam from a column inside to a corner, across one cutting off a corner of "
     "the outline, and one from a corner to the outline",
     {{3, 6, 1, 5}, {6, 3, 1, 6}, {1, 1, 7, 2}},
     {{6, 3}},
     {true, true, true},
     false,
     true},
    {"two short oblique beams crossing near the corner of a triangle, one from it",
     {{2, 7, 3, 6}, {3, 7, 1, 6}},
     {{2, 7}, {3, 6}, {3, 7}, {1, 6}},
     {true, true},
     false,
     false,
     {{1, 6}, {5, 6}, {1, 9}}},
    {"two oblique beams from columns inside crossing each other",
     {{5, 2, 2, 6}, {2, 4, 7, 2}},
     {{5, 2}, {2, 4}},
     {true, true},
     false,
     true},
    // Three oblique beams across beams along the grid, crossing each other between grid
    // points.
    {"three oblique beams, one from a corner, across a beam along the grid, a stub on it "
     "and a beam from side to side",
     {{1, 4, 7, 4}, {5, 3, 5, 4}, {6, 1, 6, 6}, {5, 1, 3, 6}, {7, 2, 5, 6}, {1, 1, 7, 4}},
     {},
     {false, false, false, true, true, true},
     false,
     true},
    // Carried one way, joists along X, the crossing rounded lies a fifth of a unit off
    // the first beam, and a load area's side meets that beam at a small angle beside it.
    {"two oblique beams from the outline to the outline, their crossing rounded off one's line",
     {{1, 1, 7, 2}, {1, 6, 2, 1}},
     {},
     {true, true},
     false,
     true},
    // Carried two ways, two load areas from a corner of the outline along nearly one
    // line, a sliver between them, and a third's corner beside its far end.
    {"three oblique beams, one from a column inside to a corner of the outline",
     {{3, 6, 5, 1}, {7, 5, 1, 3}, {6, 5, 7, 1}},
     {{6, 5}},
     {true, true, true},
     false,
     true},
};

// Frames the case on level 1 with its panel carried by `direction` and gives the references of
// its members beyond the ring.
std::vector<int16_t> ObliqueCrossingTest::FrameCrossing(const CrossingCase& c, int16_t direction) {
    if (c.l) {
        for (const Member& m : std::vector<Member>{{1, 1, 5, 1},
                                                   {5, 1, 5, 3},
                                                   {5, 3, 3, 3},
                                                   {3, 3, 3, 5},
                                                   {3, 5, 1, 5},
                                                   {1, 5, 1, 1}})
            AddDesignBeam(1, m.x1, m.y1, m.x2, m.y2);
    } else if (c.large) {
        BeamRing(1, 1, 7, 6);
    } else if (!c.corners.empty()) {
        for (std::size_t k = 0; k < c.corners.size(); ++k) {
            const auto& [x1, y1] = c.corners[k];
            const auto& [x2, y2] = c.corners[(k + 1) % c.corners.size()];
            AddDesignBeam(1, x1, y1, x2, y2);
        }
    } else {
        BeamRing(1, 1, 5, 4);
    }
    std::vector<int16_t> refs;
    for (const Member& m : c.members) refs.push_back(AddDesignBeam(1, m.x1, m.y1, m.x2, m.y2));
    for (const auto& [x, y] : c.columns) AddColumn(1, x, y);
    BuildMatrix();
    if (c.l) {
        Panel(1, 1, 5, 3, core::floor_kind::kFloor, direction);
        Panel(1, 3, 3, 5, core::floor_kind::kFloor, direction);
    } else if (c.large) {
        Panel(1, 1, 7, 6, core::floor_kind::kFloor, direction);
    } else if (!c.corners.empty()) {
        plantest::AddPolygonPanel(1, c.kind, c.corners, direction);
    } else {
        Panel(1, 1, 5, 4, core::floor_kind::kFloor, direction);
    }
    return refs;
}

// The case's panel in square metres.
double CrossingPanelArea(const CrossingCase& c) {
    if (c.corners.empty()) return (c.large ? 30 : 4 * 3) * kGrid * kGrid;  // the L has 12 too
    double twice = 0;  // twice the area in cells
    for (std::size_t k = 0; k < c.corners.size(); ++k) {
        const auto& [x1, y1] = c.corners[k];
        const auto& [x2, y2] = c.corners[(k + 1) % c.corners.size()];
        twice += double(x1) * y2 - double(x2) * y1;
    }
    return twice / 2 * kGrid * kGrid;
}

// A 4 x 3 cell rectangle (3.64 m x 2.73 m) with a beam on each side, crossed as a designer
// draws it; every way of carrying it divides the whole panel, once, and each oblique member
// takes a share.
TEST_F(ObliqueCrossingTest, EveryCrossedPanelIsDividedWholeAndOnce) {
    for (int16_t direction : {0, 1, 2}) {
        for (const CrossingCase& c : kCrossingCases) {
            SCOPED_TRACE(std::string(c.what) + ", " + DirectionName(direction));
            SetUp();
            const std::vector<int16_t> refs = FrameCrossing(c, direction);
            int16_t errors = 0;
            const uint64_t routed = polytest::PiecesRoutedBy([&errors] { errors = Divide(); });
            EXPECT_LT(routed, kCrossedPanelPiecesRouted);
            EXPECT_EQ(errors, 0);
            EXPECT_TRUE(plantest::LogLines().empty())
                << (plantest::LogLines().empty() ? "" : plantest::LogLines()[0]);
            EXPECT_EQ(calc::driver().FloorDivisionAbort, 0);
            const auto [sum, unionArea] = LoadAreasOf([&c](const calc::LoadAreaRecord& r) {
                return r.Level == 1 && r.FloorKind == c.kind;
            });
            const double whole = CrossingPanelArea(c);
            EXPECT_NEAR(sum, whole, 1e-4);
            EXPECT_NEAR(unionArea, whole, 1e-4);  // no square metre twice
            for (std::size_t k = 0; k < refs.size(); ++k) {
                if (c.oblique[k]) {
                    EXPECT_GT(MemberArea(1, refs[k]), 0.1) << "member " << k;
                }
            }
        }
    }
}

// Oblique beams drawn at random across a 6 x 5 cell rectangle, with beams along the grid lines
// and columns, every end of a beam on another member or at a column, as a designer frames a
// floor (beams sharing a stretch of one line left out, unless `sharing` asks for a second
// beam over a stretch of each grid-line one, its ends carried by members across it): carried
// one way (the joists along X or Y, drawn too) or two ways, every panel is divided whole and
// once.
void ObliqueCrossingTest::CheckRandomFramings(uint32_t seed, int count, bool twoWay, bool sharing) {
    std::mt19937 gen(seed);
    auto dice = [&gen](int lo, int hi) { return lo + static_cast<int>(gen() % (hi - lo + 1)); };
    auto onOneLine = [](const Member& a, int x, int y) {
        return (a.x2 - a.x1) * (y - a.y1) - (a.y2 - a.y1) * (x - a.x1) == 0;
    };
    // Where p lies along a, 0 at its start and (its length)^2 at its end.
    auto along = [](const Member& a, int x, int y) {
        return (a.x2 - a.x1) * (x - a.x1) + (a.y2 - a.y1) * (y - a.y1);
    };
    auto length2 = [](const Member& a) {
        return (a.x2 - a.x1) * (a.x2 - a.x1) + (a.y2 - a.y1) * (a.y2 - a.y1);
    };
    const double whole = 30 * kGrid * kGrid;
    int framings = 0;
    while (framings < count) {
        std::vector<Member> members{{1, 1, 7, 1}, {7, 1, 7, 6}, {7, 6, 1, 6}, {1, 6, 1, 1}};
        std::vector<std::pair<int16_t, int16_t>> columns;
        for (int k = dice(0, 3); k > 0; --k) {
            if (dice(0, 1) == 0) {
                const int x = dice(2, 6), y0 = dice(1, 5), y1 = dice(y0 + 1, 6);
                members.push_back({int16_t(x), int16_t(y0), int16_t(x), int16_t(y1)});
                if (sharing) {
                    const int a = dice(y0, y1 - 1), b = dice(a + 1, std::min(y1 + 1, 6));
                    members.push_back({int16_t(x), int16_t(a), int16_t(x), int16_t(b)});
                }
            } else {
                const int y = dice(2, 5), x0 = dice(1, 6), x1 = dice(x0 + 1, 7);
                members.push_back({int16_t(x0), int16_t(y), int16_t(x1), int16_t(y)});
                if (sharing) {
                    const int a = dice(x0, x1 - 1), b = dice(a + 1, std::min(x1 + 1, 7));
                    members.push_back({int16_t(a), int16_t(y), int16_t(b), int16_t(y)});
                }
            }
        }
        for (int k = dice(1, 3); k > 0;) {
            const Member m{int16_t(dice(1, 7)), int16_t(dice(1, 6)), int16_t(dice(1, 7)),
                           int16_t(dice(1, 6))};
            if (m.x1 == m.x2 || m.y1 == m.y2) continue;
            members.push_back(m);
            if (m.x1 > 1 && m.x1 < 7 && m.y1 > 1 && m.y1 < 6 && dice(0, 1) == 1)
                columns.emplace_back(m.x1, m.y1);
            --k;
        }
        auto carried = [&](int x, int y, std::size_t self) {
            for (const auto& [cx, cy] : columns)
                if (cx == x && cy == y) return true;
            const Member& own = members[self];
            for (std::size_t k = 0; k < members.size(); ++k) {
                if (k == self || !onOneLine(members[k], x, y)) continue;
                // Of members sharing a stretch neither carries the other's end.
                if (sharing && onOneLine(members[k], own.x1, own.y1) &&
                    onOneLine(members[k], own.x2, own.y2))
                    continue;
                const int t = along(members[k], x, y);
                if (t >= 0 && t <= length2(members[k])) return true;
            }
            return false;
        };
        bool drawable = true;
        for (std::size_t k = 4; k < members.size(); ++k) {
            const Member& m = members[k];
            drawable = drawable && carried(m.x1, m.y1, k) && carried(m.x2, m.y2, k);
            for (std::size_t j = 0; j < k; ++j) {
                const Member& o = members[j];
                if (!onOneLine(o, m.x1, m.y1) || !onOneLine(o, m.x2, m.y2)) continue;
                if (sharing && (m.x1 == m.x2 || m.y1 == m.y2)) continue;
                const int a = along(o, m.x1, m.y1), b = along(o, m.x2, m.y2);
                if (std::max(a, b) > 0 && std::min(a, b) < length2(o)) drawable = false;
            }
        }
        if (!drawable) continue;
        ++framings;
        const auto direction = static_cast<int16_t>(twoWay ? 2 : dice(0, 1));
        std::string what = DirectionName(direction);
        for (std::size_t k = 4; k < members.size(); ++k)
            what += " (" + std::to_string(members[k].x1) + "," + std::to_string(members[k].y1) +
                    ")-(" + std::to_string(members[k].x2) + "," + std::to_string(members[k].y2) +
                    ")";
        for (const auto& [x, y] : columns)
            what += " column (" + std::to_string(x) + "," + std::to_string(y) + ")";
        SCOPED_TRACE(what);
        SetUp();
        for (const Member& m : members) AddDesignBeam(1, m.x1, m.y1, m.x2, m.y2);
        for (const auto& [x, y] : columns) AddColumn(1, x, y);
        BuildMatrix();
        Panel(1, 1, 7, 6, core::floor_kind::kFloor, direction);
        EXPECT_EQ(Divide(), 0);
        EXPECT_TRUE(plantest::LogLines().empty())
            << (plantest::LogLines().empty() ? "" : plantest::LogLines()[0]);
        const auto [sum, unionArea] =
            LoadAreasOf([](const calc::LoadAreaRecord& r) { return r.Level == 1; });
        EXPECT_NEAR(sum, whole, 1e-3);
        EXPECT_NEAR(unionArea, whole, 1e-3);
    }
}

// OBLIQUE_FRAMINGS_SEED and OBLIQUE_FRAMINGS_COUNT run other draws by hand.

TEST_F(ObliqueCrossingTest, RandomObliqueFramingsCarriedOneWayAreDividedWholeAndOnce) {
    CheckRandomFramings(polytest::EnvOr("OBLIQUE_FRAMINGS_SEED", 20261219u),
                        static_cast<int>(polytest::EnvOr("OBLIQUE_FRAMINGS_COUNT", 60)), false);
}

TEST_F(ObliqueCrossingTest, RandomObliqueFramingsCarriedTwoWayAreDividedWholeAndOnce) {
    CheckRandomFramings(polytest::EnvOr("OBLIQUE_FRAMINGS_SEED", 20261219u),
                        static_cast<int>(polytest::EnvOr("OBLIQUE_FRAMINGS_COUNT", 60)), true);
}

TEST_F(ObliqueCrossingTest, RandomFramingsWithBeamsSharingAStretchAreDividedWholeAndOnce) {
    CheckRandomFramings(777u, 100, false, true);
    CheckRandomFramings(778u, 100, true, true);
}

// The rectangle cut by its diagonal, worked by hand. W = 4 x 0.91 = 3.64 m, H = 3 x 0.91 =
// 2.73 m, the diagonal D = 5 x 0.91 = 4.55 m; each half is a right triangle of area
// W H / 2 = 4.9686 m2.
// - Joists along X, half spacing h = 0.15 m: the bottom beam's strip in the lower triangle is
//   W (h - h^2 / (2H)) = 3.64 (0.15 - 0.0225 / 5.46) = 0.531 m2, the top beam's the same in
//   the upper one; every joist left runs from the diagonal to a side beam and is shared at its
//   middle, so the diagonal takes half of each triangle less its strip: 2 (4.9686 - 0.531) / 2
//   = 4.4376 m2, and each side beam 2.2188 m2.
// - Two-way: each triangle goes to its sides by the bisectors of its corners, which meet at
//   the centre of its inscribed circle, of radius r = (W + H - D) / 2 = 0.91 m; a side of
//   length L takes L r / 2. The diagonal takes 2 x 4.55 x 0.91 / 2 = 4.1405 m2, the bottom
//   and top beams 3.64 x 0.91 / 2 = 1.6562 m2, the side beams 2.73 x 0.91 / 2 = 1.24215 m2.
TEST_F(ObliqueCrossingTest, TheDiagonalCarriesTheShareItsRegionsGiveIt) {
    struct Case {
        int16_t direction;
        double diagonal, bottom, right, top, left;
    };
    const Case cases[] = {
        {0, 4.4376, 0.531, 2.2188, 0.531, 2.2188},
        {2, 4.1405, 1.6562, 1.24215, 1.6562, 1.24215},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DirectionName(c.direction));
        SetUp();
        BeamRing(1, 1, 5, 4);  // bottom 0, right 1, top 2, left 3
        const int16_t diagonal = AddDesignBeam(1, 1, 1, 5, 4);
        BuildMatrix();
        Panel(1, 1, 5, 4, core::floor_kind::kFloor, c.direction);
        EXPECT_EQ(Divide(), 0);
        EXPECT_NEAR(MemberArea(1, diagonal), c.diagonal, 1e-4);
        EXPECT_NEAR(MemberArea(1, 0), c.bottom, 1e-4);
        EXPECT_NEAR(MemberArea(1, 1), c.right, 1e-4);
        EXPECT_NEAR(MemberArea(1, 2), c.top, 1e-4);
        EXPECT_NEAR(MemberArea(1, 3), c.left, 1e-4);
    }
}

// The two diagonals of the block X1-X3 x Y4-Y5 (g = 0.91 m a side, joists along X), crossing at
// (X2, Y4.5), cut it into four triangles, each divided on its own. Half spacing h = 0.1515 m.
// The lower and upper triangles (base 2g, height g/2) are as wide as 2g - 4y at a height y
// above their base: a span X1-X2 of Y4 takes the strip g h - h^2 = 0.11491 m2, the whole Y5
// 2 g h - 2 h^2 = 0.22982 m2. The left and right triangles (g^2 / 2 each) are shared at the
// middle of every joist: X1 and X3 take g^2 / 4 = 0.20703 m2 each, and so does the pair of
// diagonals; each diagonal also takes half of what the strips leave of the lower and upper
// triangles: g^2 / 4 + g^2 / 2 - (2 g h - 2 h^2) = 0.39125 m2. Mirrored in X or Y, or with the
// rows the other way round, every member keeps its share.
TEST_F(ObliqueCrossingTest, TheCrossedDiagonalsOfABlockTakeTheirStripsShares) {
    const double g = kGrid, h = 0.1515;
    const double span = g * h - h * h, whole = 2 * g * h - 2 * h * h, side = g * g / 4;
    const double diagonal = g * g / 4 + g * g / 2 - whole;
    struct Role {
        Member m;
        double area;
    };
    const std::vector<Role> roles = {
        {{1, 4, 2, 4}, span},     {{2, 4, 3, 4}, span}, {{1, 5, 3, 5}, whole},
        {{1, 4, 1, 5}, side},     {{3, 4, 3, 5}, side}, {{1, 4, 3, 5}, diagonal},
        {{1, 5, 3, 4}, diagonal},
    };
    struct Variant {
        const char* what;
        bool mirrorX, mirrorY, reversed;
        int16_t direction;
    };
    const Variant variants[] = {
        {"as drawn", false, false, false, 0},
        {"mirrored in X", true, false, false, 0},
        {"mirrored in Y", false, true, false, 0},
        {"rows the other way round", false, false, true, 0},
        {"mirrored in X and Y, rows the other way round", true, true, true, 0},
        // The same block with joists along Y is the one above turned a quarter.
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        SetUp();
        core::general().JoistSpacing = 0.303f;
        auto x = [&v](int16_t at) { return static_cast<int16_t>(v.mirrorX ? 4 - at : at); };
        auto y = [&v](int16_t at) { return static_cast<int16_t>(v.mirrorY ? 9 - at : at); };
        std::vector<std::size_t> order(roles.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            order[k] = v.reversed ? order.size() - 1 - k : k;
        std::vector<int16_t> refs(roles.size());
        for (std::size_t k : order) {
            const Member& m = roles[k].m;
            refs[k] = AddDesignBeam(1, x(m.x1), y(m.y1), x(m.x2), y(m.y2));
        }
        BuildMatrix();
        Panel(1, 4, 3, 5, core::floor_kind::kCeiling, v.direction);  // its own mirror image
        EXPECT_EQ(Divide(), 0);
        EXPECT_TRUE(plantest::LogLines().empty())
            << (plantest::LogLines().empty() ? "" : plantest::LogLines()[0]);
        double total = 0;
        for (std::size_t k = 0; k < roles.size(); ++k) {
            EXPECT_NEAR(MemberArea(1, refs[k]), roles[k].area, 1e-4) << "member " << k;
            total += MemberArea(1, refs[k]);
        }
        EXPECT_NEAR(total, 2 * g * g, 1e-4);
    }
}

// A triangle bounded by a beam on X2 and two obliques, (X2,Y1)-(X4,Y3) and (X4,Y3)-(X2,Y6),
// with a beam on X3 from Y1 to Y6 meeting the first oblique at the grid point (X3, Y2) and
// crossing the second between grid points, at (X3, Y4.5): the members enclose the panel, and
// it is divided whole, each of its members taking a share, however its joists run.
TEST_F(ObliqueCrossingTest, ATriangleWhoseOwnSideACrossingBeamMeetsBetweenGridPointsIsDivided) {
    for (int16_t direction : {0, 1, 2}) {
        SCOPED_TRACE(DirectionName(direction));
        SetUp();
        const int16_t x2 = AddDesignBeam(1, 2, 1, 2, 6);
        const int16_t lower = AddDesignBeam(1, 2, 1, 4, 3);
        const int16_t upper = AddDesignBeam(1, 4, 3, 2, 6);
        const int16_t x3 = AddDesignBeam(1, 3, 1, 3, 6);
        BuildMatrix();
        auto& plan = core::plan();
        geometry::GrowPolygonJoists(static_cast<int16_t>(plan.FloorPanelCount + 1));
        auto& p = plan.FloorPanelTable[plan.FloorPanelCount++];
        p = core::FloorPanelRecord{};
        p.Level = 1;
        p.FloorKind = core::floor_kind::kFloor;
        p.JoistDirection = direction;
        p.VertexCount = 3;
        p.VertexX = {2, 4, 2, 0, 0};
        p.VertexY = {1, 3, 6, 0, 0};
        EXPECT_EQ(Divide(), 0);
        EXPECT_TRUE(plantest::LogLines().empty())
            << (plantest::LogLines().empty() ? "" : plantest::LogLines()[0]);
        const auto [sum, unionArea] =
            LoadAreasOf([](const calc::LoadAreaRecord& r) { return r.Level == 1; });
        const double area = 5 * kGrid * kGrid;  // half of 2 x 5 cells
        EXPECT_NEAR(sum, area, 1e-4);
        EXPECT_NEAR(unionArea, area, 1e-4);
        for (int16_t ref : {x2, lower, upper, x3}) EXPECT_GT(MemberArea(1, ref), 0.1) << ref;
    }
}

// A two-way strip X1-X8 x Y2-Y3 crossed by three obliques: two from its corner (X1, Y2) to
// (X7, Y3) and (X8, Y3), at a small angle to each other, and one from (X3, Y3) to (X5, Y2)
// crossing both between grid points. On the roof level as on a floor level, with all three
// or any two of them, the strip is divided whole and once, each oblique taking a share.
TEST_F(ObliqueCrossingTest, ATwoWayStripCrossedByThreeObliquesIsDividedWhole) {
    const Member obliques[] = {{1, 2, 7, 3}, {1, 2, 8, 3}, {3, 3, 5, 2}};
    const struct {
        const char* what;
        int16_t level, kind;
        std::vector<int> used;
    } cases[] = {
        {"a roof, all three", 6, core::floor_kind::kRoof, {0, 1, 2}},
        {"a roof, the two from the corner", 6, core::floor_kind::kRoof, {0, 1}},
        {"a roof, the first and the crossing one", 6, core::floor_kind::kRoof, {0, 2}},
        {"a roof, the second and the crossing one", 6, core::floor_kind::kRoof, {1, 2}},
        {"a floor, all three", 1, core::floor_kind::kFloor, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const int16_t level = c.level;
        AddDesignBeam(level, 1, 2, 8, 2);
        AddDesignBeam(level, 8, 2, 8, 3);
        AddDesignBeam(level, 1, 3, 8, 3);
        AddDesignBeam(level, 1, 2, 1, 3);
        std::vector<int16_t> refs;
        for (int k : c.used) {
            const Member& m = obliques[k];
            refs.push_back(AddDesignBeam(level, m.x1, m.y1, m.x2, m.y2));
        }
        BuildMatrix();
        plantest::AddPolygonPanel(level, c.kind, {{1, 2}, {8, 2}, {8, 3}, {1, 3}}, 2);
        std::vector<Segment> roofEdges(1);
        std::vector<int16_t> roofRefs(1, 0);
        int16_t roofCount = 0;
        core::ClearCalcMessages();
        EXPECT_EQ(calc::DividePanelPartitions(level, roofEdges, roofRefs, roofCount), 0);
        EXPECT_TRUE(plantest::LogLines().empty())
            << (plantest::LogLines().empty() ? "" : plantest::LogLines()[0]);
        const auto [sum, unionArea] =
            LoadAreasOf([level](const calc::LoadAreaRecord& r) { return r.Level == level; });
        const double area = 7 * kGrid * kGrid;
        EXPECT_NEAR(sum, area, 1e-4);
        EXPECT_NEAR(unionArea, area, 1e-4);
        for (int16_t ref : refs) EXPECT_GT(MemberArea(level, ref), 1e-3) << ref;
    }
}

// A panel whose outline gives a corner twice, as a file may write it ("5  2 1  2 1  6 1  6 7  2
// 7"), is the panel with that corner once: read in the reader's way, it divides as the panel
// written once does, wherever the repeat stands and however the plan is mirrored.
TEST_F(ObliqueCrossingTest, APanelGivingACornerTwiceIsThePanelWithItOnce) {
    const std::vector<std::pair<int16_t, int16_t>> corners = {{2, 1}, {6, 1}, {6, 7}, {2, 7}};
    for (int16_t direction : {0, 1, 2}) {
        for (int mirror = 0; mirror < 3; ++mirror) {  // as drawn, in X, in Y
            auto place = [mirror](std::pair<int16_t, int16_t> c) {
                if (mirror == 1) c.first = static_cast<int16_t>(8 - c.first);
                if (mirror == 2) c.second = static_cast<int16_t>(8 - c.second);
                return c;
            };
            // The member areas with the outline given as `outline`, read as the reader does.
            auto divide = [&](const std::vector<std::pair<int16_t, int16_t>>& outline) {
                SetUp();
                BeamRing(2, 1, 6, 7);
                BuildMatrix();
                std::vector<std::pair<int16_t, int16_t>> placed;
                for (const auto& c : outline) placed.push_back(place(c));
                core::FloorPanelRecord& r =
                    plantest::AddPolygonPanel(1, core::floor_kind::kCeiling, placed, direction);
                geometry::OrderPanelOutline(r.VertexX, r.VertexY, r.VertexCount);
                EXPECT_EQ(r.VertexCount, 4);
                EXPECT_EQ(Divide(), 0);
                EXPECT_TRUE(plantest::LogLines().empty())
                    << (plantest::LogLines().empty() ? "" : plantest::LogLines()[0]);
                std::vector<double> areas;
                for (int16_t ref = 0; ref < 4; ++ref) areas.push_back(MemberArea(1, ref));
                return areas;
            };
            const std::vector<double> once = divide(corners);
            for (std::size_t twice = 0; twice < corners.size(); ++twice) {
                SCOPED_TRACE(std::string(DirectionName(direction)) + ", mirror " +
                             std::to_string(mirror) + ", corner " + std::to_string(twice) +
                             " twice");
                std::vector<std::pair<int16_t, int16_t>> outline = corners;
                outline.insert(outline.begin() + static_cast<std::ptrdiff_t>(twice),
                               corners[twice]);
                const std::vector<double> areas = divide(outline);
                for (std::size_t k = 0; k < areas.size(); ++k)
                    EXPECT_NEAR(areas[k], once[k], 1e-9) << "member " << k;
            }
        }
    }
}

// A whole house: two storeys on grid lines 1-7 both ways (columns on the odd lines), the roof
// of storey 2 one panel over (1,1)-(7,7) on its framing level 6, on dummy roof beams round it
// and along Y3 and Y5, crossed by oblique roof beams that meet the dummy ones between grid
// points. The floor division of every level carries every panel, cell and eave once, with no
// Error line and a bounded work.
class ObliqueHouseTest : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;

    static void BuildHouse(const std::vector<Member>& oblique, int16_t direction) {
        using namespace core::given_beam_kind;
        filetest::ResetModel();
        const samples::HouseShape house = samples::WallInPartitionHouse("斜め梁の区画");
        for (int y : {1, 3, 5, 7})
            for (int x = 1; x < 7; x += 2)
                samples::AddBayBeam(2, x, y, x + 2, y, kGeneral, 105, 210);
        for (int x : {1, 7})
            for (int y = 1; y < 7; y += 2)
                samples::AddBayBeam(2, x, y, x, y + 2, kGeneral, 105, 210);
        // A strut under each end of an oblique beam; the dummy roof beams are cut at them.
        for (const Member& m : oblique) {
            samples::AddColumn(6, m.x1, m.y1, 105, 0);
            samples::AddColumn(6, m.x2, m.y2, 105, 0);
        }
        auto strut = [&oblique](int x, int y) {
            for (const Member& m : oblique)
                if ((m.x1 == x && m.y1 == y) || (m.x2 == x && m.y2 == y)) return true;
            return false;
        };
        // A dummy roof beam of one bay along X (alongX) or Y, drawn strut to strut.
        auto dummy = [&](bool alongX, int line, int from) {
            int start = from;
            for (int k = from + 1; k <= from + 2; ++k) {
                if (k < from + 2 && !(alongX ? strut(k, line) : strut(line, k))) continue;
                if (alongX) {
                    samples::AddBayBeam(6, start, line, k, line, kDummyRoof, 0, 0);
                } else {
                    samples::AddBayBeam(6, line, start, line, k, kDummyRoof, 0, 0);
                }
                start = k;
            }
        };
        for (int y : {1, 3, 5, 7})
            for (int x = 1; x < 7; x += 2) dummy(true, y, x);
        for (int x : {1, 7})
            for (int y = 1; y < 7; y += 2) dummy(false, x, y);
        // The editor draws no member across another where either is oblique; a file may hold
        // one, and the designer gets it by writing the file: the records are put in as read.
        auto& beams = core::plan().BeamTable[6];
        int16_t& count = core::plan().BeamCount[6];
        samples::AddBayBeam(6, 1, 1, 2, 2, kSecondary, 105, 180);
        const core::BeamRecord drawn = beams[--count];
        for (const Member& m : oblique) {
            core::BeamRecord& b = beams[count++];
            b = drawn;
            b.StartX = m.x1;
            b.StartY = m.y1;
            b.EndX = m.x2;
            b.EndY = m.y2;
        }
        samples::AddOutline(1, house);
        samples::AddOutline(2, house);
        samples::FillFloorCells(0, house, core::floor_kind::kFloor, false);
        samples::FillFloorCells(1, house, core::floor_kind::kFloor, true);
        auto& plan = core::plan();
        core::FloorPanelRecord& p = plan.FloorPanelTable[plan.FloorPanelCount++];
        p.Level = 6;
        p.FloorKind = core::floor_kind::kRoof;
        p.JoistDirection = direction;
        p.ShearStrength = -1;
        p.VertexCount = 4;
        p.VertexX = {1, 7, 7, 1, 0};
        p.VertexY = {1, 1, 7, 7, 0};
        samples::HouseDesign design;
        design.floorShear = 3530;
        design.roofShear = 1370;
        samples::DesignItems(house, 2, false, design);
    }
};

TEST_F(ObliqueHouseTest, EveryLevelsLoadAreasAddUpToItsPanelsCellsAndEaves) {
    const struct {
        const char* what;
        std::vector<Member> oblique;
    } cases[] = {
        {"one across two dummy roof beams", {{1, 2, 7, 6}}},
        {"two crossing each other, one through a grid point of a dummy roof beam",
         {{1, 2, 7, 6}, {1, 5, 7, 1}}},
    };
    const filetest::TempFolder folder("oblique_house");
    const std::filesystem::path file = folder / "house.Jdt";
    for (const auto& c : cases) {
        for (int16_t direction : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", " + DirectionName(direction));
            BuildHouse(c.oblique, direction);
            std::ofstream(file, std::ios::binary) << core::Utf8ToCp932(
                datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
            ASSERT_TRUE(polytest::ReadAndCheckPlan(file.string()));
            ASSERT_EQ(plantest::LogLines().back(), "    ＯＫ！");
            geometry::BuildStoreyOutlines(0);
            geometry::BuildGridPositions();
            calc::ResetFloorCellAreas();
            calc::ResetLoadPathTables();
            core::ClearCalcMessages();
            const uint64_t routed = polytest::PiecesRoutedBy([] { calc::DistributeFloorLoads(); });
            EXPECT_LT(routed, kCrossedHousePiecesRouted);
            EXPECT_EQ(calc::driver().FloorDivisionAbort, 0);
            for (const auto& l : plantest::LogLines()) ADD_FAILURE() << l;

            const auto& cells = calc::floorCellAreas();
            for (int16_t level = 0; level <= 8; ++level) {
                SCOPED_TRACE(level);
                // kind -> the area of the level's cells and panels of that kind
                const std::map<int16_t, double> given = polytest::GivenFloorAreas(level);
                double eaves = 0;
                for (int32_t k = 0; k < cells.FloorCellAreaCount[0]; ++k)
                    if (cells.FloorCellAreas[k].Level == level)
                        eaves += cells.FloorCellAreas[k].Area;
                double givenTotal = eaves;
                for (const auto& [kind, area] : given) givenTotal += area;
                const auto [sum, unionArea] =
                    LoadAreasOf([&](const calc::LoadAreaRecord& r) { return r.Level == level; });
                EXPECT_NEAR(sum, givenTotal, 0.001);
                EXPECT_NEAR(unionArea, sum, 0.001);
                if (level != 6) continue;
                // The roof panel by itself, in the pass that divides the panels.
                const auto [roof, roofUnion] = LoadAreasOf(
                    [](const calc::LoadAreaRecord& r) { return r.Level == 6 && r.Pass == 1; });
                EXPECT_NEAR(roof, 36 * kGrid * kGrid, 0.001);
                EXPECT_NEAR(roofUnion, roof, 0.001);
            }
            // Every oblique beam carries a share of the roof.
            const auto& design = calc::beamDesign();
            int obliqueBeams = 0;
            for (int16_t e = 0; e < design.DesignBeamCount[6]; ++e) {
                const auto& b = design.DesignBeamTable[6][e];
                if (b.StartX == b.EndX || b.StartY == b.EndY) continue;
                ++obliqueBeams;
                EXPECT_GT(MemberArea(6, e), 0.5) << "beam " << e;
            }
            EXPECT_EQ(obliqueBeams, static_cast<int>(c.oblique.size()));
        }
    }
    std::filesystem::remove(file);
}

}  // namespace

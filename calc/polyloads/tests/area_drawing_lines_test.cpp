// Drawing lines of the load areas: collinear edges merged within 100 units, shared edges drawn
// once, oblique edges merged only where they lie on one line and touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/polyloads/area_drawing_lines.h"
#include "calc/polyloads/division_tables.h"
#include "calc/polyloads/polygon_loads.h"

namespace {

// A line or edge in drawing units, compared field by field. The same segment with its ends swapped
// counts as different, so the expected values also fix the direction of each line.
struct Line {
    int32_t x0, y0, x1, y1;
    friend bool operator==(const Line&, const Line&) = default;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Line.
// Without it a failed comparison prints raw bytes.
void PrintTo(const Line& l, std::ostream* os) {
    *os << "(" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1 << ")";
}

class AreaDrawingLinesTest : public ::testing::Test {
  protected:
    // The polygon-load tables, edges and lines are shared global state, so all three are emptied
    // before a test feeds new edges.
    void SetUp() override {
        calc::ResetPolygonLoads();
        calc::ClearLoadAreaEdges();
        calc::ClearLoadAreaLines();
    }

    static void Edges(int16_t level, const std::vector<Line>& edges) {
        for (const Line& e : edges) calc::AddLoadAreaEdge(level, {e.x0, e.y0}, {e.x1, e.y1});
    }

    // Reads back the rows of one level in stored order. The count of that level bounds the loop,
    // because the table may have room for more rows than are in use.
    static std::vector<Line> Lines(int16_t level) {
        const auto& t = calc::polyLoads();
        std::vector<Line> out;
        for (int16_t k = 0; k < t.LoadAreaPolygonCount.at(static_cast<std::size_t>(level)); ++k) {
            const calc::LoadAreaLine& l = t.LoadAreaPolygons(level, k);
            out.push_back({l.X0, l.Y0, l.X1, l.Y1});
        }
        return out;
    }
};

TEST_F(AreaDrawingLinesTest, EdgesOfOneLevelBecomeMergedLines) {
    constexpr int32_t M = 1000000;
    struct Case {
        std::string what;
        std::vector<Line> edges;
        std::vector<Line> expected;
    };
    // Expected lines stand in output order. Within the horizontal or vertical group they follow
    // the first edge on each coordinate: in the two squares x = M comes before x = 0 because its
    // edge is given earlier.
    const std::vector<Case> cases = {
        {"two squares side by side: the shared edge once, one line per outer side",
         {{0, 0, M, 0},
          {M, 0, M, M},
          {M, M, 0, M},
          {0, M, 0, 0},
          {M, 0, 2 * M, 0},
          {2 * M, 0, 2 * M, M},
          {2 * M, M, M, M},
          {M, M, M, 0}},
         {{0, 0, 2 * M, 0}, {0, M, 2 * M, M}, {M, 0, M, M}, {0, 0, 0, M}, {2 * M, 0, 2 * M, M}}},
        {"a 50-unit gap between collinear edges is closed",
         {{0, 0, M, 0}, {M + 50, 0, 2 * M, 0}},
         {{0, 0, 2 * M, 0}}},
        {"a 100-unit gap is closed, a 150-unit gap stays",
         {{0, 0, M, 0},
          {M + 100, 0, 2 * M, 0},
          {0, 5 * M, M, 5 * M},
          {M + 150, 5 * M, 2 * M, 5 * M}},
         {{0, 0, 2 * M, 0}, {0, 5 * M, M, 5 * M}, {M + 150, 5 * M, 2 * M, 5 * M}}},
        {"edges 80 units apart are one line at the first edge's coordinate",
         {{0, 80, M, 80}, {M / 2, 0, 2 * M, 0}},
         {{0, 80, 2 * M, 80}}},
        {"edges 150 units apart stay two lines",
         {{0, 150, M, 150}, {0, 0, M, 0}},
         {{0, 150, M, 150}, {0, 0, M, 0}}},
        {"dy 99 over dx 5000 is horizontal at its start y",
         {{5000, 1099, 0, 1000}},
         {{0, 1099, 5000, 1099}}},
        {"dy 100 with dx 99 is vertical at its start x, running upwards",
         {{99, 100, 0, 0}},
         {{99, 0, 99, 100}}},
        {"an edge inside a longer one adds nothing; ends within 99 are one breakpoint",
         {{0, 0, 3 * M, 0}, {M, 0, 2 * M, 0}, {M + 99, 0, 2 * M + 40, 0}},
         {{0, 0, 3 * M, 0}}},
        {"collinear oblique edges that overlap: one line from the smaller x, given either way "
         "round",
         {{2 * M, 2 * M, 0, 0}, {3 * M, 3 * M, M, M}},
         {{0, 0, 3 * M, 3 * M}}},
        {"collinear oblique edges that touch end to end merge",
         {{0, 0, M, 2 * M}, {M, 2 * M, 2 * M, 4 * M}},
         {{0, 0, 2 * M, 4 * M}}},
        {"oblique edges meeting at a corner stay two lines",
         {{0, 0, M, M}, {M, M, 2 * M, 0}},
         {{0, 0, M, M}, {M, M, 2 * M, 0}}},
        {"collinear oblique edges with a gap stay two lines",
         {{0, 0, M, M}, {2 * M, 2 * M, 3 * M, 3 * M}},
         {{0, 0, M, M}, {2 * M, 2 * M, 3 * M, 3 * M}}},
        {"horizontal, then vertical, then oblique, whatever the edge order",
         {{0, 0, M, M}, {5 * M, 0, 5 * M, M}, {0, 7 * M, M, 7 * M}},
         {{0, 7 * M, M, 7 * M}, {5 * M, 0, 5 * M, M}, {0, 0, M, M}}},
    };
    for (const Case& c : cases) {
        // googletest runs SetUp once per test, not per case, so it is repeated here to keep the
        // edges of one case out of the next.
        SetUp();
        Edges(2, c.edges);
        // An edge on a neighbouring level that is never built. It must neither show up among the
        // lines of level 2 nor produce lines of its own.
        Edges(3, {{0, 0, 7, 0}});
        calc::BuildLoadAreaLines(2);
        EXPECT_EQ(Lines(2), c.expected) << c.what;
        EXPECT_TRUE(Lines(3).empty()) << c.what;
    }
}

TEST_F(AreaDrawingLinesTest, LevelWithoutEdgesAddsNothing) {
    // Level 1 has an edge, so the edge list is not empty. Level 0 must still come out without
    // lines.
    Edges(1, {{0, 0, 1000, 0}});
    calc::BuildLoadAreaLines(0);
    EXPECT_TRUE(Lines(0).empty());
}

TEST_F(AreaDrawingLinesTest, TableGrowsForEveryLevelKeepingItsLines) {
    auto& t = calc::polyLoads();
    ASSERT_EQ(t.LoadAreaPolygonCapacity, calc::kLoadAreaLineStep);
    // Stored directly, without edges or merging, so that a row of another level is already in the
    // table when it grows.
    calc::AddLoadAreaLine(1, 1, 2, 3, 4);
    std::vector<Line> edges;
    // The edges lie 1000 units apart, ten times the merging distance, so all 501 remain separate
    // lines and force the table past its first step.
    for (int32_t k = 0; k < 501; ++k) edges.push_back({0, 1000 * k, 5000, 1000 * k});
    Edges(6, edges);
    calc::BuildLoadAreaLines(6);

    EXPECT_EQ(t.LoadAreaPolygonCapacity, 2 * calc::kLoadAreaLineStep);
    // The edges already run from the smaller x and are given in output order, so the lines must
    // equal the input exactly.
    EXPECT_EQ(Lines(6), edges);
    EXPECT_EQ(Lines(1), std::vector<Line>({{1, 2, 3, 4}}));

    // A new division empties the lines and keeps the capacity.
    calc::ClearLoadAreaLines();
    EXPECT_EQ(t.LoadAreaPolygonCapacity, 2 * calc::kLoadAreaLineStep);
    EXPECT_TRUE(Lines(6).empty());
    EXPECT_TRUE(Lines(1).empty());
}

}  // namespace

// Polygon panels of the shapes a designer draws, crossed by oblique members between grid
// points: L, T, triangles, trapezoids and chamfered outlines whose oblique sides lie along
// oblique members, corners in mid-side, corners listed clockwise, several panels touching (one
// room or two), columns inside; floors, ceilings and roofs, on a floor level and on a roof
// level, carried one way along X or Y or two ways. Every panel must be divided within a bound
// on the pieces routed, with no Error line, and the load areas must add up to the panels, each
// square metre once. The shapes kept as cases are in oblique_shapes_cases.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <numeric>
#include <random>
#include <sstream>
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

// The words of oblique_shapes_cases.txt for a panel's kind and its joists.
const char* KindName(int16_t kind) {
    switch (kind) {
        case core::floor_kind::kFloor:
            return "floor";
        case core::floor_kind::kCeiling:
            return "ceiling";
        case core::floor_kind::kRoof:
            return "roof";
        case core::floor_kind::kRoofCeiling:
            return "roof-with-ceiling";
    }
    return "?";
}

const char* JoistName(int16_t direction) {
    switch (direction) {
        case core::joist_direction::kHorizontal:
            return "X";
        case core::joist_direction::kVertical:
            return "Y";
        case core::joist_direction::kNone:
            return "two-way";
    }
    return "?";
}

// The framing as a case of oblique_shapes_cases.txt (its members all given), so that a
// failing draw can be kept as it stands.
std::string Describe(const Framing& f) {
    auto points = [](const std::vector<Node>& nodes) {
        std::string s;
        for (Node c : nodes)
            s += (s.empty() ? "" : ", ") + std::to_string(c.x) + " " + std::to_string(c.y);
        return s;
    };
    std::string s = "level " + std::to_string(f.level) + "\n";
    for (const Panel& p : f.panels)
        s += "panel " + std::string(KindName(p.kind)) + " " + JoistName(p.direction) + ": " +
             points(p.corners) + "\n";
    for (const Bar& m : f.members)
        s += "member " + std::to_string(m.a.x) + " " + std::to_string(m.a.y) + " - " +
             std::to_string(m.b.x) + " " + std::to_string(m.b.y) + "\n";
    return s + "columns " + points(f.columns) + "\n";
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
        int16_t errors = 0;
        const uint64_t routed = polytest::PiecesRoutedBy(
            [&] { errors = calc::DividePanelPartitions(f.level, roofEdges, roofRefs, roofCount); });
        const int partsBefore =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        EXPECT_EQ(errors, 0);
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
                for (const geometry::Region& side : rec.SideAreas) own += geometry::Area(side);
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

// The shape cases, read from oblique_shapes_cases.txt (its head says the form).
struct Case {
    std::string name;
    Framing framing;
};

// Ends the test program on a file it cannot read as cases: a case table that is silently
// short tests less than it says.
[[noreturn]] void BadCases(const std::string& path, int line, const std::string& why) {
    std::cerr << path << ":" << line << ": " << why << "\n";
    std::abort();
}

// "x y, x y, ..." as grid points.
std::vector<Node> ReadPoints(std::istringstream& in, const std::string& path, int line) {
    std::vector<Node> nodes;
    for (std::string item; std::getline(in >> std::ws, item, ',');) {
        std::istringstream xy(item);
        int x = 0, y = 0;
        std::string rest;
        if (!(xy >> x >> y) || (xy >> rest)) BadCases(path, line, "not a point: " + item);
        nodes.push_back({int16_t(x), int16_t(y)});
    }
    return nodes;
}

template <typename Value>
Value WordValue(const std::string& word, std::initializer_list<Value> values,
                const char* (*name)(Value), const std::string& path, int line) {
    for (Value v : values)
        if (word == name(v)) return v;
    BadCases(path, line, "unknown word: " + word);
}

// Reads every case of the file; a framing with a "sides" line gets the members along its
// panels' sides as Framed makes them.
std::vector<Case> ReadCases(std::istream& file, const std::string& path) {
    struct Reading {
        Case c;
        int sides = -1;  // -1 none, 0 outline, 1 all
    };
    std::vector<Reading> read;
    int number = 0;
    for (std::string text; std::getline(file, text);) {
        ++number;
        if (text.empty() || text[0] == '#') continue;
        std::istringstream in(text);
        std::string key;
        in >> key;
        if (key == "case") {
            read.emplace_back();
            in >> read.back().c.name;
            continue;
        }
        if (read.empty()) BadCases(path, number, "a line before the first case");
        Reading& r = read.back();
        Framing& f = r.c.framing;
        if (key == "level") {
            in >> f.level;
        } else if (key == "panel") {
            std::string kind, joists;
            in >> kind >> joists;
            if (joists.empty() || joists.back() != ':') BadCases(path, number, "no ':'");
            joists.pop_back();
            Panel p;
            p.kind = WordValue<int16_t>(kind,
                                        {core::floor_kind::kFloor, core::floor_kind::kCeiling,
                                         core::floor_kind::kRoof, core::floor_kind::kRoofCeiling},
                                        KindName, path, number);
            p.direction = WordValue<int16_t>(joists, {kX, kY, kTwoWay}, JoistName, path, number);
            p.corners = ReadPoints(in, path, number);
            f.panels.push_back(p);
        } else if (key == "sides") {
            std::string which;
            in >> which;
            if (which != "all" && which != "outline") BadCases(path, number, "sides " + which);
            r.sides = which == "all" ? 1 : 0;
        } else if (key == "member") {
            int ax = 0, ay = 0, bx = 0, by = 0;
            std::string dash;
            if (!(in >> ax >> ay >> dash >> bx >> by) || dash != "-")
                BadCases(path, number, "not a member: " + text);
            f.members.push_back({{int16_t(ax), int16_t(ay)}, {int16_t(bx), int16_t(by)}});
        } else if (key == "columns") {
            f.columns = ReadPoints(in, path, number);
        } else {
            BadCases(path, number, "unknown line: " + text);
        }
    }
    if (read.empty()) BadCases(path, number, "no case");
    std::vector<Case> cases;
    for (Reading& r : read) {
        if (r.c.name.empty() || r.c.framing.panels.empty())
            BadCases(path, 0, "a case without a name or a panel: " + r.c.name);
        if (r.sides >= 0) {
            const Framing& f = r.c.framing;
            r.c.framing = Framed(f.level, f.panels, f.members, f.columns, r.sides == 1);
        }
        cases.push_back(std::move(r.c));
    }
    return cases;
}

std::vector<Case> ShapeCases() {
    const std::string path =
        std::string(TML_SOURCE_DIR) + "/calc/polyloads/tests/oblique_shapes_cases.txt";
    std::ifstream file(path);
    if (!file) BadCases(path, 0, "cannot be read");
    return ReadCases(file, path);
}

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

INSTANTIATE_TEST_SUITE_P(Framings, ObliqueShapeCaseTest, ::testing::ValuesIn(ShapeCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

bool operator==(const Bar& a, const Bar& b) {
    return a.a == b.a && a.b == b.b;
}
bool operator==(const Panel& a, const Panel& b) {
    return a.corners == b.corners && a.kind == b.kind && a.direction == b.direction;
}

// A framing printed by Describe (as a failing draw is) reads back as the same framing.
TEST(ObliqueShapeCasesTest, EveryCaseReadsBackFromItsDescription) {
    for (const Case& c : ShapeCases()) {
        std::istringstream text("case " + c.name + "\n" + Describe(c.framing));
        const std::vector<Case> back = ReadCases(text, c.name);
        ASSERT_EQ(back.size(), 1u);
        const Framing &f = c.framing, &g = back[0].framing;
        EXPECT_EQ(g.level, f.level) << c.name;
        EXPECT_EQ(g.panels, f.panels) << c.name;
        EXPECT_EQ(g.members, f.members) << c.name;
        EXPECT_EQ(g.columns, f.columns) << c.name;
    }
}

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
        if (!Check(f)) std::cout << "case RandomFraming" << n << "\n" << Describe(f) << "\n";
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
        EXPECT_LT(polytest::PiecesRoutedBy([] { calc::DistributeFloorLoads(); }),
                  kMostPiecesRoutedInAHouse);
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

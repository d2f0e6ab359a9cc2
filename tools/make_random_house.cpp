// Writes a project data file of a house drawn at random from a seed, for comparing the outputs
// of two builds over many houses (tools/compare_builds.sh):
//
//   make_random_house <seed> <file.Jdt> [--panels <variant>] [--level <n>] [--oblique]
//                     [--detailed-beams]
//
// The same seed gives the same file on every platform: the numbers come from std::mt19937,
// whose sequence is fixed, through distributions of our own (the standard library's
// distributions may differ from one library to the next).
//
// A house has one to three storeys on a rectangular, L-shaped or stepped plan (the upper
// storeys over the back part of the first), grid spacings of 910 or 1000 mm per line, columns
// at every second grid line, bearing walls on the outline and interior lines, girders of
// varying depth, joist beams, line loads, cantilevered balcony beams, roof struts and purlins,
// a mat or strip foundation, the snow and wind of the site, and floor cells whose joists run
// one way in either direction or both ways (no joist direction). It is built as the shipped
// samples are, through the editor's add operations (datafile/tests/sample_houses.h).
//
// --panels gives the floors as polygon floor panels instead of grid cells, each panel keeping
// the floor kind, joist direction and shear strength of the cells it stands for:
//   whole      one panel per level over the level's floor where that is one rectangle of cells
//              (kind, direction and strength those of most of its cells); other levels keep
//              their cells
//   rooms      one panel per rectangle of cells of the same kind, direction and strength (the
//              rectangles taken greedily, each as wide and then as deep as it can be)
//   triangles  each such rectangle as two triangles sharing its diagonal
//   cw         as rooms, the corners listed clockwise
//   roof       the roof cells of each storey as panels on the roof-framing level above it,
//              bounded by dummy roof beams along every panel side (the way the editor offers
//              polygon joists: only on the roof levels); for odd seeds a roof with ceiling
//              becomes a roof without ceiling over two-way ceiling cells left where its cells
//              were (the same weight: roof less ceiling, and the ceiling); the other floors
//              keep their cells
//   roofcells  the same roof as cells on the roof-framing level: the grid twin of roof
//   ceiling    as roofcells, with the ceilings left on the storey levels (odd seeds) given as
//              two-way ceiling panels, one per rectangle of their cells: roofcells is its
//              grid twin
// A roof moved up to its roof-framing level is the same roof in area and weight, but
// not the same structure: the members of that level carry it (its loads reach the storey
// through the struts), the eaves of a storey whose level has ceiling cells count as roof
// without ceiling, and a roof level is no diaphragm plane (where no ceiling is left the
// storey has no diaphragm). roof and roofcells differ only in the roof being panels or cells.
// --level n limits whole, rooms, triangles and cw to the floor level n (0-4).
// --oblique adds oblique beams across the panels (with --panels): in each panel, now and then,
// one or two from a column of the level in the panel (on a roof level a strut) to another, and
// with triangles the diagonal the two triangles share, where columns stand at both its ends;
// none meets a beam along a grid line between grid points (the plan check would stop there). The
// beams are put in as a file may hold them (the editor draws no member across another where either
// is oblique), but each is cut at the columns (struts) standing on it as the editor cuts one: the
// calculation takes away a column inside an oblique beam. The house's own draws are not changed,
// the oblique beams taking numbers of their own from the seed; the count printed is of the beams
// drawn, before they are cut.
// --detailed-beams registers every beam above the base level but the dummy roof beams for the
// member check with its detailed check ticked, as the check-selection window registers a beam.
//
// Standard output: one line describing the house. Exit status 0 when the file was written, 1
// when it was not, 2 for a wrong command line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/driver/table_growth.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_houses.h"
#include "datafile/tests/varied_houses.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "plan_geometry/grid_positions.h"
#include "plan_geometry/plan_polygons.h"

namespace {

using samples::HouseShape;

// Uniform integers by rejection from the generator's 32-bit words: the same on every platform.
class Dice {
  public:
    explicit Dice(uint32_t seed) : gen_(seed) {}
    int Between(int lo, int hi) {
        const uint64_t range = static_cast<uint64_t>(hi - lo) + 1;
        const uint64_t words = uint64_t{1} << 32;
        const uint64_t limit = words - words % range;
        uint64_t v = 0;
        do {
            v = static_cast<uint64_t>(gen_());
        } while (v >= limit);
        return lo + static_cast<int>(v % range);
    }
    bool Percent(int p) { return Between(0, 99) < p; }
    template <class T>
    T Of(const std::vector<T>& choices) {
        return choices[static_cast<size_t>(Between(0, static_cast<int>(choices.size()) - 1))];
    }

  private:
    std::mt19937 gen_;
};

enum class Shape { Rectangle, LShape, Stepped };

const char* ShapeName(Shape s) {
    switch (s) {
        case Shape::Rectangle:
            return "rectangle";
        case Shape::LShape:
            return "L-shape";
        case Shape::Stepped:
            return "stepped";
    }
    return "";
}

struct House {
    int storeys = 1;
    Shape shape = Shape::Rectangle;
    std::vector<std::vector<HouseShape>> parts;  // per storey 1..storeys (index storey - 1)
    HouseShape bounds{};                         // of the first storey
    bool mat = false;
    bool balcony = false;
    int members = 0;
};

bool Covers(const std::vector<HouseShape>& parts, int i, int j) {
    for (const auto& p : parts)
        if (i >= p.x0 && i < p.x1 && j >= p.y0 && j < p.y1) return true;
    return false;
}

float Length(int d, int from, int to) {
    float m = 0;
    for (int k = from; k < to; ++k)
        m += static_cast<float>(core::plan().GridSpacingTable(d, k)) / 100000.0f;
    return m;
}

float PartsArea(const std::vector<HouseShape>& parts) {
    float a = 0;
    for (const auto& p : parts) a += Length(0, p.x0, p.x1) * Length(1, p.y0, p.y1);
    return a;
}

// Grid spacings: a module for each direction, with some lines of the other one.
void GridSpacings(Dice& dice) {
    auto& plan = core::plan();
    for (int d = 0; d < 2; ++d) {
        const int32_t module = dice.Percent(70) ? 91000 : 100000;
        const int32_t other = module == 91000 ? 100000 : 91000;
        const bool mixed = dice.Percent(30);
        for (int k = 1; k <= plan.MaxGrid - 1; ++k)
            plan.GridSpacingTable(d, k) = mixed && dice.Percent(20) ? other : module;
    }
}

void DrawPlan(Dice& dice, House& h) {
    h.storeys = dice.Between(1, 3);
    const int shape = dice.Between(0, 2);
    h.shape = shape == 0 ? Shape::Rectangle : shape == 1 ? Shape::LShape : Shape::Stepped;
    if (h.shape == Shape::Stepped && h.storeys == 1) h.shape = Shape::LShape;
    h.balcony = h.storeys >= 2 && dice.Percent(40);
    const int x0 = 1, y0 = h.balcony ? 3 : 1;
    const int nx = 2 * dice.Between(3, 7), ny = 2 * dice.Between(3, 6);
    const HouseShape main{x0, x0 + nx, y0, y0 + ny};
    h.parts.assign(static_cast<size_t>(h.storeys), {});
    switch (h.shape) {
        case Shape::Rectangle:
            for (auto& p : h.parts) p = {main};
            h.bounds = main;
            break;
        case Shape::LShape: {
            const int wx = 2 * dice.Between(2, std::max(2, nx / 2 - 1));
            const int wy = 2 * dice.Between(2, 4);
            const HouseShape wing = dice.Percent(50)
                                        ? HouseShape{main.x0, main.x0 + wx, main.y1, main.y1 + wy}
                                        : HouseShape{main.x1 - wx, main.x1, main.y1, main.y1 + wy};
            for (auto& p : h.parts) p = {main, wing};
            h.bounds = {main.x0, main.x1, main.y0, wing.y1};
            break;
        }
        case Shape::Stepped: {
            const int front = 2 * dice.Between(1, ny / 2 - 1);
            const HouseShape upper{main.x0, main.x1, main.y0 + front, main.y1};
            h.parts[0] = {main};
            for (int s = 2; s <= h.storeys; ++s) h.parts[static_cast<size_t>(s - 1)] = {upper};
            h.bounds = main;
            break;
        }
    }
}

void SiteItems(Dice& dice, const House& h) {
    auto& g = core::general();
    float height = 0.5f;
    for (int s = 1; s <= h.storeys; ++s) height += g.StoreyHeights[static_cast<size_t>(s)];
    const float depth = Length(1, h.bounds.y0, h.bounds.y1);
    g.EaveHeight = height;
    g.MaxHeight = height + depth / 2.0f * 0.45f;
    g.SnowDepth = static_cast<int16_t>(10 * dice.Between(3, 15));
    g.HeavySnowArea = g.SnowDepth >= 100 && dice.Percent(60) ? -1 : 0;
    g.HeavyRoof = dice.Percent(30) ? -1 : 0;
    g.BaseWindSpeed = static_cast<int16_t>(dice.Of<int>({30, 32, 34, 36, 38, 40, 42, 44, 46}));
    g.TerrainRoughness = static_cast<int16_t>(dice.Between(2, 4));
    g.SoilBearingCapacity = static_cast<float>(dice.Of<int>({30, 50, 70, 100}));
}

// Side areas seen in X and Y: the upper half of each storey, the lower half of each storey
// above the first, and the gable roof, over the bounding block of each storey.
void AreaItems(const House& h) {
    auto& g = core::general();
    for (int s = 1; s <= h.storeys; ++s) {
        const auto& parts = h.parts[static_cast<size_t>(s - 1)];
        int x0 = 1000, x1 = 0, y0 = 1000, y1 = 0;
        for (const auto& p : parts) {
            x0 = std::min(x0, p.x0), x1 = std::max(x1, p.x1);
            y0 = std::min(y0, p.y0), y1 = std::max(y1, p.y1);
        }
        const float across[2] = {Length(1, y0, y1), Length(0, x0, x1)};
        g.FloorAreas[static_cast<size_t>(s)] = PartsArea(parts);
        const float half = g.StoreyHeights[static_cast<size_t>(s)] / 2.0f;
        for (int d = 0; d <= 1; ++d) {
            g.SideAreas[static_cast<size_t>(2 * s + 24 * d)] = across[d] * half;
            if (s > 1) g.SideAreas[static_cast<size_t>(2 * s + 12 + 24 * d)] = across[d] * half;
        }
    }
    const float width = Length(0, h.bounds.x0, h.bounds.x1);
    const float depth = Length(1, h.bounds.y0, h.bounds.y1);
    const float rise = g.MaxHeight - g.EaveHeight;
    const int roof = h.storeys + 1;
    g.SideAreas[static_cast<size_t>(2 * roof + 12)] = depth * rise / 2.0f;
    g.SideAreas[static_cast<size_t>(2 * roof + 12 + 24)] = width * rise;
}

int16_t BeamDepth(Dice& dice) {
    return static_cast<int16_t>(dice.Of<int>({180, 210, 240, 270, 300, 330, 360}));
}

void Framing(Dice& dice, const House& h) {
    const auto& first = h.parts[0];
    samples::Foundation(first[0]);
    for (size_t k = 1; k < first.size(); ++k) samples::WingFoundation(first[k]);
    for (int s = 1; s <= h.storeys; ++s) {
        const auto& parts = h.parts[static_cast<size_t>(s - 1)];
        const int16_t depth = BeamDepth(dice);
        samples::WallOptions walls;
        walls.innerWallsX = dice.Percent(50);
        walls.closedFront = dice.Percent(30);
        samples::Storey(s, parts[0], s > 1, depth, walls);
        for (size_t k = 1; k < parts.size(); ++k) samples::WingStorey(s, parts[k], BeamDepth(dice));
        // Now and then a partition of one module between the girders, on a beam of its own
        // below and with none above: it stands inside the floor partition over it. (A bearing
        // wall there would need columns on the beams of the level, which the add operation
        // refuses once the beams are drawn.)
        if (dice.Percent(35)) {
            using namespace core::given_beam_kind;
            const HouseShape& p = parts[0];
            const int x = p.x0 + 2 * dice.Between(0, (p.x1 - p.x0) / 2 - 1) + 1;
            const int y = p.y0 + 2 * dice.Between(0, (p.y1 - p.y0) / 2 - 1);
            const int16_t under = core::AddBeam(
                samples::S(s - 1), samples::S(x), samples::S(y), samples::S(x), samples::S(y + 2),
                s == 1 ? kGeneral : kSecondary, 1, s == 1 ? 90 : 105, s == 1 ? 90 : 180, "");
            if (under != 0)
                core::AddWall(samples::S(s), samples::S(x), samples::S(y), samples::S(x),
                              samples::S(y + 1), 1, "");
        }
    }
    samples::RoofFraming(h.storeys + 4, h.parts.back()[0]);
}

// Cantilevered beams over the front of the second floor from the columns of the first storey,
// each carrying the balcony's floor and parapet as a line load.
void Balcony(Dice& dice, const House& h) {
    using namespace core::given_beam_kind;
    const HouseShape& s = h.parts[0][0];
    const int length = dice.Between(1, 2);
    const int x0 = s.x0 + 2 * dice.Between(0, (s.x1 - s.x0) / 2 - 2);
    const int bays = dice.Between(1, std::min(3, (s.x1 - x0) / 2));
    for (int x = x0; x <= x0 + 2 * bays; x += 2) {
        if (core::AddBeam(1, samples::S(x), samples::S(s.y0), samples::S(x),
                          samples::S(s.y0 - length), kCantilever, 1, 105, 240, "") == 0)
            continue;
        samples::AddLineLoad(1, x, s.y0 - length, x, s.y0, 1200.0f, "バルコニー");
    }
}

void LineLoads(Dice& dice, const House& h) {
    const int n = dice.Between(0, 3);
    for (int k = 0; k < n; ++k) {
        const int s = dice.Between(1, h.storeys);
        const HouseShape& p = h.parts[static_cast<size_t>(s - 1)][0];
        const float load = static_cast<float>(100 * dice.Between(3, 20));
        if (dice.Percent(50)) {
            const int x = p.x0 + 2 * dice.Between(0, (p.x1 - p.x0) / 2 - 1);
            const int y = dice.Percent(50) ? p.y0 : p.y1;
            samples::AddLineLoad(s, x, y, x + 2, y, load, "外壁");
        } else {
            const int y = p.y0 + 2 * dice.Between(0, (p.y1 - p.y0) / 2 - 1);
            const int x = dice.Percent(50) ? p.x0 : p.x1;
            samples::AddLineLoad(s, x, y, x, y + 2, load, "手すり");
        }
    }
}

void Outlines(const House& h) {
    for (int s = 1; s <= h.storeys; ++s) {
        const auto& parts = h.parts[static_cast<size_t>(s - 1)];
        if (parts.size() == 1) {
            samples::AddOutline(s, parts[0]);
            continue;
        }
        const HouseShape& m = parts[0];
        const HouseShape& w = parts[1];
        if (w.x0 == m.x0)
            samples::AddPolygonOutline(s, {{m.x0, m.y0},
                                           {m.x1, m.y0},
                                           {m.x1, m.y1},
                                           {w.x1, m.y1},
                                           {w.x1, w.y1},
                                           {w.x0, w.y1}});
        else
            samples::AddPolygonOutline(s, {{m.x0, m.y0},
                                           {m.x1, m.y0},
                                           {m.x1, m.y1},
                                           {w.x1, w.y1},
                                           {w.x0, w.y1},
                                           {w.x0, m.y1}});
    }
}

// Floor cells of every level: the floor of each storey on the level below it, a roof where no
// storey stands above. Each floor level takes one pattern of joist directions: one way along
// X or Y, both ways, alternating by 2 x 2 blocks, or a random direction per block; and either
// the strength of its floor kind or one of its own.
void FloorCells(Dice& dice, const House& h) {
    using namespace core::joist_direction;
    auto& plan = core::plan();
    for (int level = 0; level <= h.storeys; ++level) {
        const auto& under = h.parts[static_cast<size_t>(std::max(level, 1) - 1)];
        const std::vector<HouseShape>* above =
            level < h.storeys ? &h.parts[static_cast<size_t>(level)] : nullptr;
        const int pattern = dice.Between(0, 4);
        const float shear = level == 0 || dice.Percent(60)
                                ? -1.0f
                                : static_cast<float>(dice.Of<int>({1960, 3530, 7840}));
        const int roofDraw = dice.Between(0, 9);
        const int16_t roofDirection = roofDraw < 6 ? kHorizontal : roofDraw < 8 ? kVertical : kNone;
        const int16_t roofKind =
            dice.Percent(50) ? core::floor_kind::kRoof : core::floor_kind::kRoofCeiling;
        std::map<std::pair<int, int>, int16_t> blocks;
        for (const auto& p : under)
            for (int i = p.x0; i < p.x1; ++i)
                for (int j = p.y0; j < p.y1; ++j) {
                    const bool floor = level == 0 || (above != nullptr && Covers(*above, i, j));
                    int16_t direction = roofDirection;
                    if (floor) {
                        const int bi = (i - p.x0) / 2, bj = (j - p.y0) / 2;
                        switch (pattern) {
                            case 0:
                                direction = kHorizontal;
                                break;
                            case 1:
                                direction = kVertical;
                                break;
                            case 2:
                                direction = kNone;
                                break;
                            case 3:
                                direction = (bi + bj) % 2 == 1 ? kVertical : kHorizontal;
                                break;
                            default: {
                                const auto key =
                                    std::make_pair((i - h.bounds.x0) / 2, (j - h.bounds.y0) / 2);
                                if (!blocks.contains(key))
                                    blocks[key] = static_cast<int16_t>(dice.Between(0, 2));
                                direction = blocks[key];
                                break;
                            }
                        }
                    }
                    core::JoistPanelCell& cell = plan.JoistPanelGrid(level, i, j);
                    const int16_t kind = floor ? core::floor_kind::kFloor : roofKind;
                    cell.FloorCode = static_cast<int16_t>(kind | direction);
                    cell.ShearStrength = floor ? shear : -1.0f;
                }
    }
}

void BuildHouse(uint32_t seed, House& h) {
    Dice dice(seed);
    DrawPlan(dice, h);
    samples::StartProject(static_cast<int16_t>(h.storeys), false);
    samples::CommonItems("乱数の家 " + std::to_string(seed), "東京都江東区", h.storeys);
    GridSpacings(dice);
    SiteItems(dice, h);
    AreaItems(h);
    Framing(dice, h);
    if (h.balcony) Balcony(dice, h);
    LineLoads(dice, h);
    Outlines(h);
    FloorCells(dice, h);
    h.mat = dice.Percent(50);
    samples::HouseDesign design;
    design.floorShear = static_cast<float>(dice.Of<int>({1960, 3530, 7840}));
    design.roofShear = static_cast<float>(dice.Of<int>({1370, 1960}));
    samples::DesignItems(h.bounds, h.storeys, h.mat, design);
    // The mat lies under the whole first storey, the strip footings under its sills.
    if (h.mat) core::general().MatFoundationArea = PartsArea(h.parts[0]);
}

// ---------------------------------------------------------------------------- panels

struct Rect {
    int x0, x1, y0, y1;
    int16_t code;
    float shear;
};

bool SameCell(const core::JoistPanelCell& a, int16_t code, float shear) {
    return a.FloorCode == code && a.ShearStrength == shear;
}

// Rectangles of cells of one floor code and strength, taken in order of their lower-left
// cell (rows from the lowest Y line), each as wide and then as deep as it can be.
std::vector<Rect> CellRectangles(int level) {
    auto& plan = core::plan();
    const int n = plan.MaxGrid;
    std::vector<std::vector<bool>> taken(static_cast<size_t>(n + 1),
                                         std::vector<bool>(static_cast<size_t>(n + 1), false));
    std::vector<Rect> out;
    for (int j = 1; j < n; ++j)
        for (int i = 1; i < n; ++i) {
            const core::JoistPanelCell& c = plan.JoistPanelGrid(level, i, j);
            if (c.FloorCode == 0 || taken[static_cast<size_t>(i)][static_cast<size_t>(j)]) continue;
            const int16_t code = c.FloorCode;
            const float shear = c.ShearStrength;
            auto free = [&](int a, int b) {
                return a < n && b < n && !taken[static_cast<size_t>(a)][static_cast<size_t>(b)] &&
                       SameCell(plan.JoistPanelGrid(level, a, b), code, shear);
            };
            int i1 = i + 1;
            while (free(i1, j)) ++i1;
            int j1 = j + 1;
            for (;;) {
                bool row = true;
                for (int a = i; a < i1 && row; ++a) row = free(a, j1);
                if (!row) break;
                ++j1;
            }
            for (int a = i; a < i1; ++a)
                for (int b = j; b < j1; ++b)
                    taken[static_cast<size_t>(a)][static_cast<size_t>(b)] = true;
            out.push_back({i, i1, j, j1, code, shear});
        }
    return out;
}

void AddPanel(int level, int16_t code, float shear,
              const std::vector<std::pair<int, int>>& corners) {
    auto& plan = core::plan();
    const int16_t k = plan.FloorPanelCount;
    geometry::GrowPolygonJoists(k);
    core::FloorPanelRecord& p = plan.FloorPanelTable[k];
    p = core::FloorPanelRecord{};
    p.Level = static_cast<int16_t>(level);
    p.FloorKind = core::FloorKindOf(code);
    p.JoistDirection = core::JoistDirectionOf(code);
    p.ShearStrength = shear;
    p.VertexCount = static_cast<int16_t>(corners.size());
    for (size_t v = 0; v < corners.size(); ++v) {
        p.VertexX[v] = static_cast<int16_t>(corners[v].first);
        p.VertexY[v] = static_cast<int16_t>(corners[v].second);
    }
    ++plan.FloorPanelCount;
}

void ClearCells(int level, const Rect& r) {
    for (int i = r.x0; i < r.x1; ++i)
        for (int j = r.y0; j < r.y1; ++j) {
            core::JoistPanelCell& c = core::plan().JoistPanelGrid(level, i, j);
            c.FloorCode = 0;
            c.ShearStrength = 0;
        }
}

void AddRectPanels(int level, const Rect& r, const std::string& variant) {
    if (variant == "triangles") {
        AddPanel(level, r.code, r.shear, {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}});
        AddPanel(level, r.code, r.shear, {{r.x0, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}});
    } else if (variant == "cw") {
        AddPanel(level, r.code, r.shear, {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}});
    } else {
        AddPanel(level, r.code, r.shear, {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}});
    }
}

// The level's cells as one panel when together they fill one rectangle; false otherwise.
bool WholePanel(int level) {
    auto& plan = core::plan();
    const int n = plan.MaxGrid;
    int x0 = n, x1 = 0, y0 = n, y1 = 0, cells = 0;
    std::map<std::pair<int16_t, float>, int> votes;
    for (int i = 1; i < n; ++i)
        for (int j = 1; j < n; ++j) {
            const core::JoistPanelCell& c = plan.JoistPanelGrid(level, i, j);
            if (c.FloorCode == 0) continue;
            ++cells;
            ++votes[{c.FloorCode, c.ShearStrength}];
            x0 = std::min(x0, i), x1 = std::max(x1, i + 1);
            y0 = std::min(y0, j), y1 = std::max(y1, j + 1);
        }
    if (cells == 0 || cells != (x1 - x0) * (y1 - y0)) return false;
    auto best = votes.begin();
    for (auto it = votes.begin(); it != votes.end(); ++it)
        if (it->second > best->second) best = it;
    const Rect r{x0, x1, y0, y1, best->first.first, best->first.second};
    ClearCells(level, r);
    AddRectPanels(level, r, "rooms");
    return true;
}

// Dummy roof beams along the sides of the panels of a roof level. A dummy roof beam must end
// on a column of the storey below or a strut of its level, and the sides of two panels may
// share a stretch: the sides are cut into bays of one grid interval, the bays joined again
// into the longest straight runs, and each run drawn from strut to strut. A bay where a member
// of the level already lies is left out.
void DummyRoofSides(int level, const std::vector<Rect>& rects) {
    using namespace core::given_beam_kind;
    std::set<std::pair<int, int>> alongX, alongY;  // the bay from (x, y) to (x + 1, y) / (x, y + 1)
    for (const Rect& r : rects) {
        for (int x = r.x0; x < r.x1; ++x)
            for (int y : {r.y0, r.y1})
                if (!samples::Occupied(level, x, y, x + 1, y)) alongX.insert({y, x});
        for (int y = r.y0; y < r.y1; ++y)
            for (int x : {r.x0, r.x1})
                if (!samples::Occupied(level, x, y, x, y + 1)) alongY.insert({x, y});
    }
    auto strut = [&](int x, int y) {
        const auto& plan = core::plan();
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
            if (plan.ColumnTable[level][k].X == x && plan.ColumnTable[level][k].Y == y) return true;
        return false;
    };
    auto add = [&](bool x, int line, int from, int to) {
        const int16_t pieces =
            x ? core::AddBeam(samples::S(level), samples::S(from), samples::S(line), samples::S(to),
                              samples::S(line), kDummyRoof, 0, 0, 0, "")
              : core::AddBeam(samples::S(level), samples::S(line), samples::S(from),
                              samples::S(line), samples::S(to), kDummyRoof, 0, 0, 0, "");
        if (pieces == 0)
            std::cerr << "make_random_house: dummy roof beam refused on level " << level << "\n";
    };
    auto draw = [&](const std::set<std::pair<int, int>>& bays, bool x) {
        for (auto it = bays.begin(); it != bays.end();) {
            const int line = it->first;
            int from = it->second, to = from + 1;
            for (++it; it != bays.end() && it->first == line && it->second == to; ++it) ++to;
            // The add operation does not cross a strut: the run is drawn strut to strut.
            for (int k = from + 1; k < to; ++k)
                if (x ? strut(k, line) : strut(line, k)) {
                    add(x, line, from, k);
                    from = k;
                }
            add(x, line, from, to);
        }
    };
    draw(alongX, true);
    draw(alongY, false);
}

bool Roof(int16_t code) {
    const int16_t kind = core::FloorKindOf(code);
    return kind == core::floor_kind::kRoof || kind == core::floor_kind::kRoofCeiling;
}

// A ceiling left on the storey level under a roof that moved up to the roof-framing level,
// its joists two-way.
void CeilingCells(int level, const Rect& r) {
    for (int i = r.x0; i < r.x1; ++i)
        for (int j = r.y0; j < r.y1; ++j) {
            core::JoistPanelCell& c = core::plan().JoistPanelGrid(level, i, j);
            c.FloorCode = core::floor_kind::kCeiling | core::joist_direction::kNone;
            c.ShearStrength = -1;
        }
}

// The rectangle's cells on another level, with the rectangle's code and strength.
void FillCells(int level, const Rect& r) {
    for (int i = r.x0; i < r.x1; ++i)
        for (int j = r.y0; j < r.y1; ++j) {
            core::JoistPanelCell& c = core::plan().JoistPanelGrid(level, i, j);
            c.FloorCode = r.code;
            c.ShearStrength = r.shear;
        }
}

int Panels(uint32_t seed, const House& h, const std::string& variant, int onlyLevel) {
    auto& plan = core::plan();
    if (variant == "roof" || variant == "roofcells" || variant == "ceiling") {
        // Some houses keep the ceilings of their roofs on the storey level (the seed's last
        // bit, leaving the house's own draws as the plain file has them).
        const bool ceilings = (seed & 1u) != 0;
        for (int s = 1; s <= h.storeys; ++s) {
            std::vector<Rect> roofs;
            for (const Rect& r : CellRectangles(s))
                if (Roof(r.code)) roofs.push_back(r);
            for (const Rect& r : roofs) {
                ClearCells(s, r);
                Rect up = r;
                if (ceilings && core::FloorKindOf(r.code) == core::floor_kind::kRoofCeiling) {
                    up.code = static_cast<int16_t>(core::floor_kind::kRoof |
                                                   core::JoistDirectionOf(r.code));
                    if (variant == "ceiling") {
                        Rect ceiling = r;
                        ceiling.code = core::floor_kind::kCeiling | core::joist_direction::kNone;
                        ceiling.shear = -1;
                        AddRectPanels(s, ceiling, "rooms");
                    } else {
                        CeilingCells(s, r);
                    }
                }
                if (variant == "roof")
                    AddRectPanels(s + 4, up, "rooms");
                else
                    FillCells(s + 4, up);
            }
            DummyRoofSides(s + 4, roofs);
        }
        return plan.FloorPanelCount;
    }
    for (int level = 0; level <= h.storeys; ++level) {
        if (onlyLevel >= 0 && level != onlyLevel) continue;
        if (variant == "whole") {
            if (!WholePanel(level))
                std::cerr << "make_random_house: level " << level
                          << " is no one rectangle: it keeps its cells\n";
            continue;
        }
        for (const Rect& r : CellRectangles(level)) {
            ClearCells(level, r);
            AddRectPanels(level, r, variant);
        }
    }
    return plan.FloorPanelCount;
}

// ---------------------------------------------------------------------------- oblique beams

// Whether a column (on a roof level a strut) of the level stands at the grid point: the plan
// check wants one under each end of an oblique beam.
bool Carries(int level, int x, int y) {
    const auto& plan = core::plan();
    for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
        if (plan.ColumnTable[level][k].X == x && plan.ColumnTable[level][k].Y == y) return true;
    return false;
}

// Whether the beam from a to b shares a stretch of one line with a beam of the level.
bool SharesLine(int level, int ax, int ay, int bx, int by) {
    const auto& plan = core::plan();
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const core::BeamRecord& o = plan.BeamTable[level][k];
        if (o.Deleted != 0) continue;
        const int dx = o.EndX - o.StartX, dy = o.EndY - o.StartY;
        if (dx * (ay - o.StartY) - dy * (ax - o.StartX) != 0 ||
            dx * (by - o.StartY) - dy * (bx - o.StartX) != 0)
            continue;
        const int len = dx * dx + dy * dy;
        const int s = dx * (ax - o.StartX) + dy * (ay - o.StartY);
        const int e = dx * (bx - o.StartX) + dy * (by - o.StartY);
        if (std::max(s, e) > 0 && std::min(s, e) < len) return true;
    }
    return false;
}

// Whether the beam from a to b meets a beam of the level along a grid line between grid
// points: the plan check finds that beam unsupported there (the editor draws no such crossing).
bool CrossesOffGrid(int level, int ax, int ay, int bx, int by) {
    const auto& plan = core::plan();
    for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
        const core::BeamRecord& o = plan.BeamTable[level][k];
        if (o.Deleted != 0 || (o.StartX != o.EndX && o.StartY != o.EndY)) continue;
        const int64_t dx = bx - ax, dy = by - ay, ex = o.EndX - o.StartX, ey = o.EndY - o.StartY;
        const int64_t den = dx * ey - dy * ex;
        if (den == 0) continue;
        const int64_t t = (o.StartX - ax) * ey - (o.StartY - ay) * ex;
        const int64_t u = (o.StartX - ax) * dy - (o.StartY - ay) * dx;
        const bool inside = den > 0 ? (t >= 0 && t <= den && u >= 0 && u <= den)
                                    : (t <= 0 && t >= den && u <= 0 && u >= den);
        if (inside && ((ax * den + t * dx) % den != 0 || (ay * den + t * dy) % den != 0))
            return true;
    }
    return false;
}

// Adds the beam from a to b as the editor stores one drawn so: cut at every column (on a roof
// level every strut) that stands on it between its ends, the pieces running from the smaller X.
// Drawn whole, the beam would lose those columns: rebuilding the occupancy map takes away a
// column that stands inside an oblique beam, and the members meeting there would lose their
// support. A beam that passes no column is kept with its ends as drawn.
void AddObliqueBeam(int level, int ax, int ay, int bx, int by) {
    auto& plan = core::plan();
    int16_t& count = plan.BeamCount[level];
    auto& table = plan.BeamTable[level];
    std::vector<core::Piece> pieces{
        core::Piece{samples::S(ax), samples::S(bx), samples::S(ay), samples::S(by)}};
    const bool fromA = ax < bx;
    const int16_t lv = samples::S(level);
    const int16_t pieceCount = core::CutObliqueMember(
        lv, samples::S(fromA ? ax : bx), samples::S(fromA ? ay : by), samples::S(fromA ? bx : ax),
        samples::S(fromA ? by : ay), core::occ_kind::kGeneralBeam, -1);
    if (pieceCount > 1) {
        pieces.clear();
        for (int16_t p = 1; p <= pieceCount; ++p) pieces.push_back(plan.PieceList[p]);
    }
    for (const core::Piece& span : pieces) {
        if (table.UpperBound() < count) table.Redimension(count + 20);
        table[count++] = core::NewBeam(span, core::given_beam_kind::kSecondary, 1, 105, 180, "");
    }
}

// Inside the convex panel or on its sides (the panels made here are rectangles and
// triangles).
bool InPanel(const core::FloorPanelRecord& p, int x, int y) {
    int sign = 0;
    for (int v = 0; v < p.VertexCount; ++v) {
        const int w = (v + 1) % p.VertexCount;
        const int c = (p.VertexX[w] - p.VertexX[v]) * (y - p.VertexY[v]) -
                      (p.VertexY[w] - p.VertexY[v]) * (x - p.VertexX[v]);
        if (c == 0) continue;
        if (sign == 0) sign = c > 0 ? 1 : -1;
        if ((c > 0 ? 1 : -1) != sign) return false;
    }
    return true;
}

int ObliqueBeams(uint32_t seed, const std::string& variant) {
    Dice dice(seed ^ 0x5bd1e995u);
    const auto& plan = core::plan();
    geometry::BuildGridPositions();  // where the columns stand on a beam, in millimetres
    int added = 0;
    const int16_t panels = plan.FloorPanelCount;
    for (int16_t k = 0; k < panels; ++k) {
        const core::FloorPanelRecord p = plan.FloorPanelTable[k];
        const int level = p.Level;
        // The diagonal of a rectangle given as two triangles: the second triangle's first side.
        if (variant == "triangles" && k % 2 == 1 && dice.Percent(50)) {
            const int ax = p.VertexX[0], ay = p.VertexY[0], bx = p.VertexX[1], by = p.VertexY[1];
            if (Carries(level, ax, ay) && Carries(level, bx, by) &&
                !SharesLine(level, ax, ay, bx, by) && !CrossesOffGrid(level, ax, ay, bx, by)) {
                AddObliqueBeam(level, ax, ay, bx, by);
                ++added;
            }
        }
        const int wanted = dice.Percent(40) ? 0 : (dice.Percent(70) ? 1 : 2);
        int x0 = 1000, x1 = 0, y0 = 1000, y1 = 0;
        for (int v = 0; v < p.VertexCount; ++v) {
            x0 = std::min<int>(x0, p.VertexX[v]), x1 = std::max<int>(x1, p.VertexX[v]);
            y0 = std::min<int>(y0, p.VertexY[v]), y1 = std::max<int>(y1, p.VertexY[v]);
        }
        std::vector<std::pair<int, int>> ends;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (InPanel(p, x, y) && Carries(level, x, y)) ends.emplace_back(x, y);
        if (ends.size() < 2) continue;
        for (int n = 0, tries = 0; n < wanted && tries < 30; ++tries) {
            const auto a = dice.Of(ends), b = dice.Of(ends);
            if (a.first == b.first || a.second == b.second) continue;
            if (SharesLine(level, a.first, a.second, b.first, b.second) ||
                CrossesOffGrid(level, a.first, a.second, b.first, b.second))
                continue;
            AddObliqueBeam(level, a.first, a.second, b.first, b.second);
            ++added, ++n;
        }
    }
    return added;
}

// Every beam above the base level but the dummy roof beams registered for the member check, its
// detailed check ticked, with the values the check-selection window gives a new registration
// (the floor beams of the base level are no beams of the member check: the calculation drops
// their registrations with a Warning).
void RegisterDetailedBeams() {
    auto& plan = core::plan();
    for (int level = std::max<int>(plan.LowestStorey, 1); level <= core::kLastLevel; ++level)
        for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
            const core::BeamRecord& b = plan.BeamTable[level][k];
            if (b.Kind == core::beam_kind::kSill || b.Kind == core::beam_kind::kDummyRoof) continue;
            const int16_t entry = plan.CheckBeamCount;
            calc::GrowTableC(entry);
            core::CheckBeamRecord& r = plan.CheckBeamList[entry];
            r = core::CheckBeamRecord{};
            r.Level = static_cast<int16_t>(level);
            r.StartX = b.StartX, r.EndX = b.EndX, r.StartY = b.StartY, r.EndY = b.EndY;
            const bool cantilever = (b.Kind & 0x100) != 0 || b.Kind == core::beam_kind::kLog;
            r.SpanNotchKind = cantilever ? 3 : 1;
            r.EndNotchKind = cantilever ? 3 : 1;
            r.DetailedCheck = 1;
            r.OutputResults = 1;
            ++plan.CheckBeamCount;
        }
}

int MemberCount() {
    const auto& plan = core::plan();
    int count = 0;
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level)
        count += plan.ColumnCount[level] + plan.BeamCount[level];
    for (int storey = core::kFirstStorey; storey <= core::kLastStorey; ++storey)
        count += plan.BearingWallCount[storey - 1] + plan.WallCount[storey - 1];
    return count;
}

int Usage() {
    std::cerr << "usage: make_random_house <seed> <file.Jdt> [--panels "
                 "whole|rooms|triangles|cw|roof|roofcells|ceiling] [--level <0-4>] "
                 "[--oblique] [--detailed-beams]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    char* end = nullptr;
    const unsigned long seed = std::strtoul(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || seed > 0xFFFFFFFFul) return Usage();
    std::string variant;
    int onlyLevel = -1;
    bool detailed = false;
    bool oblique = false;
    for (int k = 3; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--panels" && k + 1 < argc) {
            variant = argv[++k];
            if (variant != "whole" && variant != "rooms" && variant != "triangles" &&
                variant != "cw" && variant != "roof" && variant != "roofcells" &&
                variant != "ceiling")
                return Usage();
        } else if (a == "--level" && k + 1 < argc) {
            onlyLevel = std::atoi(argv[++k]);
            if (onlyLevel < 0 || onlyLevel > 4) return Usage();
        } else if (a == "--oblique") {
            oblique = true;
        } else if (a == "--detailed-beams") {
            detailed = true;
        } else {
            return Usage();
        }
    }
    if (oblique && variant.empty()) return Usage();
    House h;
    int panels = 0;
    int obliques = 0;
    try {
        filetest::ModelFixture fixture;
        BuildHouse(static_cast<uint32_t>(seed), h);
        if (!variant.empty()) panels = Panels(static_cast<uint32_t>(seed), h, variant, onlyLevel);
        if (oblique) obliques = ObliqueBeams(static_cast<uint32_t>(seed), variant);
        if (detailed) RegisterDetailedBeams();
        h.members = MemberCount();
        std::string path = argv[2];
        datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        if (datafile::projectFile().SaveSucceeded != -1) {
            std::cerr << "make_random_house: " << argv[2] << ": not written\n";
            for (const auto& text : filetest::BoxTexts()) std::cerr << "  " << text << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "make_random_house: " << e.what() << "\n";
        return 1;
    }
    std::cout << "seed " << seed << ": " << h.storeys << " storeys, " << ShapeName(h.shape)
              << (h.mat ? ", mat" : ", strip") << (h.balcony ? ", balcony" : "") << ", "
              << h.members << " members";
    if (!variant.empty()) std::cout << ", " << panels << " panels (" << variant << ")";
    if (oblique) std::cout << ", " << obliques << " oblique beams";
    if (detailed) std::cout << ", " << core::plan().CheckBeamCount << " beams registered";
    std::cout << "\n";
    return 0;
}

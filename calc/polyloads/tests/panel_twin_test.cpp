// A floor given as two-way polygon panels is the same floor as two-way grid cells: the division
// of the panels gives every member of the level the load areas the division of the cells gives
// it, kind by kind. The houses are built as a user builds them; the two twins differ only in
// how the floor of one level is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/tests/plan_fixture.h"
#include "calc/loads/floor_division_areas.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/partition_sets.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/tests/poly_fixture.h"
#include "core/cp932.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_houses.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "plan_geometry/grid_positions.h"
#include "plan_geometry/storey_outlines.h"
#include "geometry/polygon.h"
#include "geometry/region.h"

namespace {

using Corners = std::vector<std::pair<int, int>>;
// The most pieces the edge splitting may route in the division of one house whose members
// overlap: a bound on the work, some six times what the largest needs (4,600).
constexpr uint64_t kOverlapHousePiecesRouted = 30000;

// Where the floor of the level under test lies and what carries it.
enum class Framing {
    kFloor,        // the first floor (level 1) on the girders of storey 1
    kCeiling,      // the ceiling of storey 2 (level 2): beams on Y1, Y3, Y5, Y7, X1 and X7 and a
                   // wall from Y3 to a column at X6 Y4 inside the partition between Y3 and Y5
    kCeilingL,     // as kCeiling, with Y5 from X4 to X7 only and X4 from Y5 to Y7: the partition
                   // over Y3 is an L, its wall-top member ending at the column inside it
    kCeilingStep,  // as kCeiling, with Y5 from X1 to X3 only and X3 from Y3 to Y7: the bay
                   // right of X3 reaches from Y3 to Y7, its neighbour across X3 above Y5 starts
                   // a row higher, so the bays' order by rows is not their order by columns
    kRoof,         // a roof level (6) on dummy roof beams over the ceiling's beams
    kRoofStub,     // as kRoof, with a dummy roof beam from Y3 to Y4 over the wall
    kCeilingUnderRoof,  // the ceiling of storey 2 (level 2) under a two-way roof without
                        // ceiling in cells on level 6 over the dummy roof beams of kRoof: the
                        // eaves are the roof's, bare of the ceiling the storey level carries
};

struct Twin {
    const char* what;
    Framing framing;
    std::vector<Corners> panels;  // as the editor stores them, in grid points
};

int FramedLevel(Framing f) {
    switch (f) {
        case Framing::kFloor:
            return 1;
        case Framing::kRoof:
        case Framing::kRoofStub:
            return 6;
        default:
            return 2;
    }
}

bool RoofOnLevel6(Framing f) {
    return f == Framing::kRoof || f == Framing::kRoofStub || f == Framing::kCeilingUnderRoof;
}

// The roof of the framed level is given as panels in the panel twin.
bool RoofPanels(Framing f) {
    return f == Framing::kRoof || f == Framing::kRoofStub;
}

int16_t FramedKind(Framing f) {
    switch (f) {
        case Framing::kFloor:
            return core::floor_kind::kFloor;
        case Framing::kRoof:
        case Framing::kRoofStub:
            return core::floor_kind::kRoof;
        default:
            return core::floor_kind::kCeiling;
    }
}

// The two-storey house on grid lines 1-7 (910 mm); the floor of the framed level as the panels
// or, for the grid twin, as two-way cells over the same ground.
void BuildHouse(const Twin& twin, bool asPanels, int16_t direction = core::joist_direction::kNone) {
    using namespace core::given_beam_kind;
    filetest::ResetModel();
    const samples::HouseShape house = samples::WallInPartitionHouse("双子の床");
    const bool l = twin.framing == Framing::kCeilingL;
    if (l) samples::AddColumn(2, 4, 5, 105, 0);  // at the L's inner corner
    const bool step = twin.framing == Framing::kCeilingStep;
    for (int y : {1, 3, 5, 7})
        for (int x = 1; x < 7; x += 2)
            if (!(l && y == 5) && !(step && y == 5 && x > 1))
                samples::AddBeam(2, x, y, x + 2, y, kGeneral, 105, 210);
    for (int x : {1, 7})
        for (int y = 1; y < 7; y += 2) samples::AddBayBeam(2, x, y, x, y + 2, kGeneral, 105, 210);
    if (step)
        for (int y = 3; y < 7; y += 2) samples::AddBayBeam(2, 3, y, 3, y + 2, kGeneral, 105, 210);
    if (l) {
        samples::AddBeam(2, 4, 5, 7, 5, kGeneral, 105, 210);
        samples::AddBeam(2, 4, 5, 4, 7, kGeneral, 105, 210);
    }
    if (RoofOnLevel6(twin.framing)) {
        for (int y : {1, 3, 5, 7}) samples::AddBeam(6, 1, y, 7, y, kDummyRoof, 0, 0);
        for (int x : {1, 7}) samples::AddBeam(6, x, 1, x, 7, kDummyRoof, 0, 0);
        if (twin.framing == Framing::kRoofStub) samples::AddBeam(6, 6, 3, 6, 4, kDummyRoof, 0, 0);
    }
    samples::AddOutline(1, house);
    samples::AddOutline(2, house);
    samples::FillFloorCells(0, house, core::floor_kind::kFloor, false);
    const int level = FramedLevel(twin.framing);
    const int16_t kind = FramedKind(twin.framing);
    if (level != 1) samples::FillFloorCells(1, house, core::floor_kind::kFloor, true);
    if (level != 2) samples::FillFloorCells(2, house, core::floor_kind::kCeiling, false);
    auto& plan = core::plan();
    if (twin.framing == Framing::kCeilingUnderRoof)
        for (int i = house.x0; i < house.x1; ++i)
            for (int j = house.y0; j < house.y1; ++j) {
                core::JoistPanelCell& cell = plan.JoistPanelGrid(6, i, j);
                cell.FloorCode =
                    static_cast<int16_t>(core::floor_kind::kRoof | core::joist_direction::kNone);
                cell.ShearStrength = -1;
            }
    if (asPanels) {
        for (const Corners& corners : twin.panels) {
            if (corners.size() > 5) throw std::logic_error("a panel of more than five corners");
            core::FloorPanelRecord& p = plan.FloorPanelTable[plan.FloorPanelCount++];
            p.Level = static_cast<int16_t>(level);
            p.FloorKind = kind;
            p.JoistDirection = direction;
            p.ShearStrength = -1;
            p.VertexCount = static_cast<int16_t>(corners.size());
            for (std::size_t v = 0; v < corners.size(); ++v) {
                p.VertexX[v] = static_cast<int16_t>(corners[v].first);
                p.VertexY[v] = static_cast<int16_t>(corners[v].second);
            }
        }
    } else {
        for (int i = house.x0; i < house.x1; ++i)
            for (int j = house.y0; j < house.y1; ++j) {
                core::JoistPanelCell& cell = plan.JoistPanelGrid(level, i, j);
                cell.FloorCode = static_cast<int16_t>(kind | direction);
                cell.ShearStrength = -1;
            }
    }
    samples::HouseDesign design;
    design.floorShear = 3530;
    design.roofShear = 1370;
    samples::DesignItems(house, 2, false, design);
}

// Load area (m2) per level, floor kind and carrying member.
using AreaKey = std::tuple<int16_t, int16_t, int16_t>;
using Areas = std::map<AreaKey, double>;
// The load areas of each member (level, carrying member) in the order the member's load lines
// list them (the report's rows, and the order its totals are summed in): floor kind and m2.
using AreaRows = std::map<std::pair<int16_t, int16_t>, std::vector<std::pair<int16_t, double>>>;

struct Division {
    int32_t aborts = 0;
    std::vector<std::string> log;
    std::vector<std::string> boxes;
    Areas areas;
    AreaRows rows;
    std::map<int16_t, std::pair<double, double>> sumAndUnion;  // of the load areas per level
};

// The house saved and read back as the calculation reads it, prepared and checked as a run
// does, then its polygon floor division.
std::string Save(const filetest::TempFolder& folder) {
    const std::string path = folder / "house.Jdt";
    std::ofstream(path, std::ios::binary) << core::Utf8ToCp932(
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
    return path;
}

// `members` adds to the tables of the plan checked what the division is to meet beyond them.
Division Divide(const filetest::TempFolder& folder, const std::function<void()>& members = {}) {
    const std::string path = Save(folder);
    platform::headless()->Clear();
    Division d;
    if (!polytest::ReadAndCheckPlan(path)) {
        d.aborts = -1;
        return d;
    }
    if (members) members();
    geometry::BuildStoreyOutlines(0);
    geometry::BuildGridPositions();
    calc::ResetFloorCellAreas();
    calc::ResetLoadPathTables();
    calc::DistributeFloorLoads();
    d.aborts = calc::driver().FloorDivisionAbort;
    d.log = plantest::LogLines();
    d.boxes = filetest::BoxTexts();
    const auto& t = calc::polyLoads();
    std::map<int16_t, geometry::Region> united;
    for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
        const calc::LoadAreaRecord& r = t.LoadAreaList[k];
        double area = 0;
        for (const geometry::Region& side : r.SideAreas) {
            if (side.empty()) continue;
            const double sideArea = geometry::Area(side);
            d.areas[{r.Level, r.FloorKind, r.MemberRef}] += sideArea;
            d.sumAndUnion[r.Level].first += sideArea;
            calc::UniteInto(united[r.Level], side);
            area += sideArea;
        }
        if (area > 0) d.rows[{r.Level, r.MemberRef}].emplace_back(r.FloorKind, area);
    }
    for (const auto& [level, set] : united) d.sumAndUnion[level].second = geometry::Area(set);
    return d;
}

// What the calculation of loads and walls makes of the house, saved and read back: the storey
// weights (every storey, variant and case, as the seismic table prints them) and the message log.
struct Weighing {
    std::vector<float> weights;
    std::vector<std::string> log;
    std::vector<std::string> boxes;
};

Weighing Weigh(const filetest::TempFolder& folder) {
    const std::string path = Save(folder);
    Weighing w;
    calc::ResetCalcState();
    calc::driver() = calc::DriverState{};
    filetest::ResetModel();
    platform::headless()->Clear();
    if (datafile::ReadDataFile(path) != 0) {
        w.boxes = filetest::BoxTexts();
        return w;
    }
    core::SetStoreyNames(false);
    core::ClearCalcMessages();
    calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
    calc::RunCalculation();
    const auto& l = calc::loads();
    for (int k = 0; k <= 19; ++k) w.weights.push_back(l.StoreyWeights[k]);
    w.log = plantest::LogLines();
    w.boxes = filetest::BoxTexts();
    return w;
}

// Every member of every level and kind has the load area its grid-cell twin gives it.
void ExpectDividedAsTwin(const Division& panels, const Division& grid) {
    for (const auto& [key, area] : grid.areas) {
        const auto found = panels.areas.find(key);
        EXPECT_NEAR(found == panels.areas.end() ? 0.0 : found->second, area, 1e-4)
            << "level " << std::get<0>(key) << " kind " << std::get<1>(key) << " member "
            << std::get<2>(key);
    }
    for (const auto& [key, area] : panels.areas)
        EXPECT_TRUE(grid.areas.count(key) != 0 || area < 1e-4)
            << "only the panels give level " << std::get<0>(key) << " kind " << std::get<1>(key)
            << " member " << std::get<2>(key) << " " << area << " m2";
}

std::string Lines(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const auto& l : lines) out << l << "\n";
    return out.str();
}

TEST(PanelTwin, APolygonPanelIsDividedAsItsGridCellTwin) {
    const Corners whole{{1, 1}, {7, 1}, {7, 7}, {1, 7}};
    const Corners clockwise{{1, 1}, {1, 7}, {7, 7}, {7, 1}};
    const std::vector<Corners> triangles{{{7, 1}, {7, 7}, {1, 7}}, {{1, 1}, {7, 1}, {1, 7}}};
    std::vector<Corners> rooms;  // the bays between the girders of storey 1
    for (int x = 1; x < 7; x += 2)
        for (int y = 1; y < 7; y += 2)
            rooms.push_back({{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}});
    const std::vector<Corners> strips{{{1, 1}, {7, 1}, {7, 3}, {1, 3}},
                                      {{1, 3}, {7, 3}, {7, 5}, {1, 5}},
                                      {{1, 5}, {7, 5}, {7, 7}, {1, 7}}};
    // A panel has at most five corners: the L is two.
    const std::vector<Corners> lRooms{{{1, 1}, {7, 1}, {7, 3}, {1, 3}},
                                      {{1, 3}, {7, 3}, {7, 5}, {1, 5}},
                                      {{1, 5}, {4, 5}, {4, 7}, {1, 7}},
                                      {{4, 5}, {7, 5}, {7, 7}, {4, 7}}};
    const std::vector<Corners> stepRooms{{{1, 1}, {7, 1}, {7, 3}, {1, 3}},
                                         {{1, 3}, {3, 3}, {3, 5}, {1, 5}},
                                         {{3, 3}, {7, 3}, {7, 7}, {3, 7}},
                                         {{1, 5}, {3, 5}, {3, 7}, {1, 7}}};
    const Twin twins[] = {
        {"first floor, whole level", Framing::kFloor, {whole}},
        {"first floor, per room", Framing::kFloor, rooms},
        {"first floor, two triangles sharing a diagonal", Framing::kFloor, triangles},
        {"first floor, whole level clockwise", Framing::kFloor, {clockwise}},
        {"ceiling, whole level", Framing::kCeiling, {whole}},
        {"ceiling, per room", Framing::kCeiling, strips},
        {"ceiling, two triangles sharing a diagonal", Framing::kCeiling, triangles},
        {"ceiling, whole level clockwise", Framing::kCeiling, {clockwise}},
        {"ceiling L with the wall-top member ending inside, whole level",
         Framing::kCeilingL,
         {whole}},
        {"ceiling L with the wall-top member ending inside, per room", Framing::kCeilingL, lRooms},
        {"ceiling over bays stepping at X3, whole level", Framing::kCeilingStep, {whole}},
        {"ceiling over bays stepping at X3, per room", Framing::kCeilingStep, stepRooms},
        {"roof level, whole level", Framing::kRoof, {whole}},
        {"roof level, per room", Framing::kRoof, strips},
        {"roof level, two triangles sharing a diagonal", Framing::kRoof, triangles},
        {"roof level, whole level clockwise", Framing::kRoof, {clockwise}},
        {"roof level with a dummy beam ending inside, whole level", Framing::kRoofStub, {whole}},
        {"roof level with a dummy beam ending inside, per room", Framing::kRoofStub, strips},
        {"roof level with a dummy beam ending inside, two triangles", Framing::kRoofStub,
         triangles},
        {"roof level with a dummy beam ending inside, clockwise", Framing::kRoofStub, {clockwise}},
        {"ceiling under a roof level, whole level", Framing::kCeilingUnderRoof, {whole}},
        {"ceiling under a roof level, per room", Framing::kCeilingUnderRoof, strips},
        {"ceiling under a roof level, two triangles", Framing::kCeilingUnderRoof, triangles},
        {"ceiling under a roof level, clockwise", Framing::kCeilingUnderRoof, {clockwise}},
        {"ceiling under a roof level, a corner in the middle of a side",
         Framing::kCeilingUnderRoof,
         {{{1, 1}, {4, 1}, {7, 1}, {7, 7}, {1, 7}}}},
    };
    filetest::ModelFixture model;
    filetest::TempFolder folder("panel_twin");
    for (const Twin& twin : twins) {
        SCOPED_TRACE(twin.what);
        BuildHouse(twin, false);
        const Division grid = Divide(folder);
        ASSERT_EQ(grid.aborts, 0) << Lines(grid.log);
        BuildHouse(twin, true);
        const uint64_t before = geometry::InternalErrorsReported();
        const Division panels = Divide(folder);
        EXPECT_EQ(panels.aborts, 0) << Lines(panels.log);
        EXPECT_EQ(geometry::InternalErrorsReported(), before);
        EXPECT_TRUE(panels.boxes.empty()) << Lines(panels.boxes);
        const int16_t level = static_cast<int16_t>(FramedLevel(twin.framing));
        double levelArea = 0;
        for (const auto& [key, area] : grid.areas)
            if (std::get<0>(key) == level) levelArea += area;
        // The whole framed level is divided (a roof's eaves too).
        EXPECT_GE(levelArea, 5.46 * 5.46 - 1e-3);
        ExpectDividedAsTwin(panels, grid);
        // Each member lists its areas (the report's rows, in the order its totals are summed)
        // alike, kind by kind. A roof given as panels keeps its eaves apart: the areas of the
        // panels' pass never join those of the eaves, so its members list a row more than the
        // cells', of the same total.
        if (!RoofPanels(twin.framing))
            for (const auto& [member, rows] : grid.rows) {
                SCOPED_TRACE("level " + std::to_string(member.first) + " member " +
                             std::to_string(member.second));
                const auto found = panels.rows.find(member);
                if (found == panels.rows.end()) {
                    ADD_FAILURE() << "the panels give the member no area";
                    continue;
                }
                EXPECT_EQ(found->second.size(), rows.size());
                for (std::size_t k = 0; k < std::min(rows.size(), found->second.size()); ++k) {
                    EXPECT_EQ(found->second[k].first, rows[k].first) << "row " << k;
                    EXPECT_NEAR(found->second[k].second, rows[k].second, 1e-4) << "row " << k;
                }
            }

        // The storeys weigh the same and the calculation says the same of them.
        BuildHouse(twin, false);
        const Weighing gridWeights = Weigh(folder);
        BuildHouse(twin, true);
        const Weighing panelWeights = Weigh(folder);
        ASSERT_EQ(gridWeights.weights.size(), 20u) << Lines(gridWeights.boxes);
        ASSERT_EQ(panelWeights.weights.size(), 20u) << Lines(panelWeights.boxes);
        for (std::size_t k = 0; k < gridWeights.weights.size(); ++k)
            EXPECT_FLOAT_EQ(panelWeights.weights[k], gridWeights.weights[k]) << "weight " << k;
        EXPECT_GT(gridWeights.weights[2], 0.0f);
        EXPECT_EQ(Lines(panelWeights.log), Lines(gridWeights.log));
        EXPECT_EQ(Lines(panelWeights.boxes), Lines(gridWeights.boxes));
    }
}

// A member of the level's design table, as the plan check leaves them.
void PutDesignBeam(int level, int x1, int y1, int x2, int y2, int16_t kind) {
    const int16_t entry = calc::AppendDesignBeam(samples::S(level));
    calc::DesignBeamRecord& b = calc::beamDesign().DesignBeamTable[level][entry];
    b.StartX = samples::S(x1);
    b.StartY = samples::S(y1);
    b.EndX = samples::S(x2);
    b.EndY = samples::S(y2);
    b.Kind = kind;
    b.MemberLoadHead = -1;
}

// A member lying over a stretch of another one's line, on a level whose floor is given as one
// polygon panel or as its grid cells: each way, the stretch is carried once, by the member
// the cells give it to (the one the support matrix holds there), and the panel is divided as
// its cells are. A data file does not bring such framings (the map of the plan check removes
// a beam drawn over another member of its level, and a wall under a beam gets no member of
// its own), so the members are put into the tables the plan check leaves, as the division
// meets them there; each lies over a member of the map, so the cells' partitions are the
// framing's.
TEST(PanelTwin, APanelWithAMemberOverAnothersStretchIsDividedAsItsGridCellTwin) {
    using core::beam_kind::kGeneral;
    using core::beam_kind::kSecondary;
    struct Overlap {
        const char* what;
        Framing framing;
        std::function<void()> members;
    };
    const Overlap overlaps[] = {
        {"a beam over the wall-top member inside the partition", Framing::kCeiling,
         [] { PutDesignBeam(2, 6, 3, 6, 4, kGeneral); }},
        {"two beams over the wall-top member inside the partition", Framing::kCeiling,
         [] {
             PutDesignBeam(2, 6, 3, 6, 4, kGeneral);
             PutDesignBeam(2, 6, 3, 6, 4, kSecondary);
         }},
        {"a roof beam under the dummy roof beam ending inside", Framing::kRoofStub,
         [] { PutDesignBeam(6, 6, 3, 6, 4, kGeneral); }},
        {"a roof beam under a dummy roof beam for part of it", Framing::kRoof,
         [] { PutDesignBeam(6, 2, 3, 5, 3, kGeneral); }},
        {"a roof beam under a dummy roof beam on the outline for part of it", Framing::kRoof,
         [] { PutDesignBeam(6, 2, 1, 4, 1, kGeneral); }},
    };
    const Corners whole{{1, 1}, {7, 1}, {7, 7}, {1, 7}};
    filetest::ModelFixture model;
    filetest::TempFolder folder("panel_overlap_twin");
    for (const Overlap& overlap : overlaps) {
        for (const int16_t direction :
             {core::joist_direction::kHorizontal, core::joist_direction::kVertical,
              core::joist_direction::kNone}) {
            SCOPED_TRACE(std::string(overlap.what) + ", joists " +
                         (direction == 0 ? "along X" : (direction == 1 ? "along Y" : "two-way")));
            const Twin twin{overlap.what, overlap.framing, {whole}};
            BuildHouse(twin, false, direction);
            const Division grid = Divide(folder, overlap.members);
            ASSERT_EQ(grid.aborts, 0) << Lines(grid.log);
            BuildHouse(twin, true, direction);
            const uint64_t before = geometry::InternalErrorsReported();
            Division panels;
            const uint64_t routed =
                polytest::PiecesRoutedBy([&] { panels = Divide(folder, overlap.members); });
            EXPECT_LT(routed, kOverlapHousePiecesRouted);
            EXPECT_EQ(panels.aborts, 0) << Lines(panels.log);
            EXPECT_EQ(geometry::InternalErrorsReported(), before);
            EXPECT_TRUE(panels.boxes.empty()) << Lines(panels.boxes);
            const int16_t level = static_cast<int16_t>(FramedLevel(twin.framing));
            // Carried whole and once: the load areas neither overlap nor fall short of the
            // panel (a roof's eaves lie beyond it).
            const auto [sum, unionArea] = panels.sumAndUnion.count(level) != 0
                                              ? panels.sumAndUnion.at(level)
                                              : std::pair{0.0, 0.0};
            EXPECT_NEAR(sum, unionArea, 1e-4);
            EXPECT_GE(unionArea, 5.46 * 5.46 - 1e-3);
            ExpectDividedAsTwin(panels, grid);
        }
    }
}

}  // namespace

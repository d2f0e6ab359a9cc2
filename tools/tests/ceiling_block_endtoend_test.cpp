// A one-way ceiling block cut by its two diagonals, through the whole program: a one-storey
// house on grid lines 1-5 both ways (910 mm) whose only ceiling is one polygon panel over the
// block X1-X3 x Y4-Y5 on level 1, joists along X (spacing 303 mm), with the two oblique beams
// (X1,Y4)-(X3,Y5) and (X1,Y5)-(X3,Y4) crossing at (X2, Y4.5); columns stand under every end of
// them and at (X2, Y4), so that Y4 is two design beams. The roof lies in cells on the
// roof-framing level, so the ceiling lines of the level-1 beams are the block's alone.
//
// Worked from the strips (g = 0.91 m, half spacing h = 0.1515 m): the diagonals cut the block
// into four triangles. The lower and upper ones are 2g - 4y wide at a height y above their base,
// so a span X1-X2 of Y4 takes g h - h^2 = 0.115 m2 and the whole Y5 2 g h - 2 h^2 = 0.230 m2;
// the joists of the left and right ones end on X1 and X3 and on the diagonals, X1 and X3 taking
// g^2 / 4 = 0.207 m2 each; each diagonal takes g^2 / 4 and half of what the strips leave of the
// lower and upper triangles, 0.391 m2 (1.656 m2 in all). The batch prints these in section
// 3.1.2, and prints them again, on the mirrored members, for the house mirrored in X, in Y and
// in both, built by the same steps with every grid index turned; and for the panel written with
// one corner twice (drawn and mirrored), whose edge of no length is no edge of the block. The
// diaphragm verdicts of a storey ceiled over one block alone are not what is looked at here.
//
// A two-way roof strip crossed by three oblique beams, two from one corner at a small angle to
// each other and one crossing both between grid points, is calculated to the end, with all
// three and with any two of them, each oblique beam taking a share of the roof; and so is a
// triangle of roof bounded by a beam and two oblique beams, one of which a beam across the
// triangle crosses between grid points, whichever way its joists run, all of its area printed.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/cp932.h"
#include "core/plan.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_houses.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "edit/member_edit.h"
#include "plan_geometry/plan_polygons.h"
#include "tools/tests/tool_process.h"

namespace ceiling_block {

using samples::S;

// How the house is turned: grid index i becomes 6 - i where mirrored (lines 1-5).
struct Turn {
    bool x = false, y = false;
    int X(int i) const { return x ? 6 - i : i; }
    int Y(int j) const { return y ? 6 - j : j; }
};

// A beam stored as the file holds an oblique one: its ends from the smaller X.
void AddObliqueBeam(int level, int ax, int ay, int bx, int by) {
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    auto& plan = core::plan();
    int16_t& count = plan.BeamCount[level];
    auto& table = plan.BeamTable[level];
    if (table.UpperBound() < count) table.Redimension(count + 20);
    table[count++] = core::NewBeam(core::Piece{S(ax), S(bx), S(ay), S(by)},
                                   core::given_beam_kind::kSecondary, 1, 105, 180, "");
}

// Adds a polygon panel of `kind` on `level`, its corners (grid indices) in the order given.
void AddPanel(int16_t level, int16_t kind, int16_t direction,
              const std::vector<std::pair<int, int>>& corners) {
    auto& plan = core::plan();
    geometry::GrowPolygonJoists(static_cast<int16_t>(plan.FloorPanelCount + 1));
    core::FloorPanelRecord& p = plan.FloorPanelTable[plan.FloorPanelCount++];
    p = core::FloorPanelRecord{};
    p.Level = level;
    p.FloorKind = kind;
    p.JoistDirection = direction;
    p.ShearStrength = -1;
    p.VertexCount = static_cast<int16_t>(corners.size());
    for (size_t v = 0; v < corners.size(); ++v) {
        p.VertexX[v] = S(corners[v].first);
        p.VertexY[v] = S(corners[v].second);
    }
}

// The design items of a one-storey house of these tests.
void DesignOneStorey(const samples::HouseShape& house) {
    samples::HouseDesign design;
    design.floorShear = 3530;
    design.roofShear = 1370;
    samples::DesignItems(house, 1, false, design);
}

void BuildCeilingBlockHouse(const Turn& t, int repeated) {
    using namespace core::given_beam_kind;
    filetest::ResetModel();
    samples::StartProject(1, false);
    samples::CommonItems("天井の区画", "東京都江東区", 1);
    auto& g = core::general();
    g.EaveHeight = 3.4f;
    g.MaxHeight = 4.2f;
    const samples::HouseShape house{1, 5, 1, 5};
    samples::AreaItems(house, 1);
    samples::Foundation(house);

    // Storey 1: columns every 1820 mm and under the ends of the diagonals and at (X2, Y4),
    // bearing walls on the outline, girders every 1820 mm and joist beams on Y2 and Y4.
    for (int x : {1, 3, 5})
        for (int y : {1, 3, 5}) {
            const bool corner = x != 3 && y != 3;
            samples::AddColumn(1, t.X(x), t.Y(y), corner ? 120 : 105, 0);
        }
    for (const auto& [x, y] : {std::pair{1, 4}, {2, 4}, {3, 4}})
        samples::AddColumn(1, t.X(x), t.Y(y), 105, 0);
    for (int y : {1, 5})
        for (int x : {1, 3})
            samples::AddBearingWall(1, t.X(x), t.Y(y), t.X(x + 2), t.Y(y), 2.5f, 0,
                                    "構造用合板 t9");
    // The columns on X1 part its wall there.
    for (const auto& [x, y0, y1] :
         {std::tuple{1, 1, 3}, {1, 3, 4}, {1, 4, 5}, {5, 1, 3}, {5, 3, 5}})
        samples::AddBearingWall(1, t.X(x), t.Y(y0), t.X(x), t.Y(y1), 0.0f,
                                core::EncodeBracingCode(3, 3), "筋かい 45×90 たすき");
    for (int y : {1, 3, 5})
        for (int x : {1, 3})
            samples::AddBeam(1, t.X(x), t.Y(y), t.X(x + 2), t.Y(y), kGeneral, 105, 210);
    for (int x : {1, 3, 5})
        for (int y : {1, 3})
            samples::AddBeam(1, t.X(x), t.Y(y), t.X(x), t.Y(y + 2), kGeneral, 105, 0);
    for (int y : {2, 4}) samples::AddBeam(1, t.X(1), t.Y(y), t.X(5), t.Y(y), kSecondary, 105, 180);
    AddObliqueBeam(1, t.X(1), t.Y(4), t.X(3), t.Y(5));
    AddObliqueBeam(1, t.X(1), t.Y(5), t.X(3), t.Y(4));

    // The roof: struts and purlins, the roof cells on the roof-framing level, bounded there by
    // dummy roof beams on the outline drawn from strut to strut.
    samples::RoofFraming(5, house);
    for (int y : {1, 5}) samples::AddBeam(5, 1, y, 5, y, kDummyRoof, 0, 0);
    for (int x : {1, 5})
        for (int y = 1; y < 5; ++y) samples::AddBeam(5, x, y, x, y + 1, kDummyRoof, 0, 0);
    samples::AddOutline(1, house);
    samples::FillFloorCells(0, house, core::floor_kind::kFloor, false);
    samples::FillFloorCells(5, house, core::floor_kind::kRoof, false);

    // The ceiling block, its corners from the lowest, counter-clockwise; where `repeated` is a
    // corner's index, that corner is written twice, an edge of no length the division drops.
    const int x0 = std::min(t.X(1), t.X(3)), x1 = std::max(t.X(1), t.X(3));
    const int y0 = std::min(t.Y(4), t.Y(5)), y1 = std::max(t.Y(4), t.Y(5));
    std::vector<std::pair<int, int>> corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (repeated >= 0)
        corners.insert(corners.begin() + repeated, corners[static_cast<size_t>(repeated)]);
    AddPanel(1, core::floor_kind::kCeiling, core::joist_direction::kHorizontal, corners);
    DesignOneStorey(house);
}

// A one-storey house on grid lines 1-9 by 1-7 with its roof in cells on the storey level but
// for a two-way roof panel over the strip X1-X8 x Y2-Y3 on the roof-framing level, crossed
// there by the oblique beams (X1,Y2)-(X7,Y3) and (X1,Y2)-(X8,Y3), at a small angle to each
// other, and (X3,Y3)-(X5,Y2), which crosses both between grid points; the strip is bounded by
// the purlins on Y2 and Y3, a dummy roof beam on X1 and a beam on X8 on struts of their own, and
// the storey under the strip has a two-way ceiling in cells from X1 to X9. `obliques` picks the
// oblique beams.
constexpr std::array<std::array<int, 4>, 3> kStripObliques = {
    {{1, 2, 7, 3}, {1, 2, 8, 3}, {3, 3, 5, 2}}};

void BuildRoofStripHouse(const std::vector<int>& obliques) {
    using namespace core::given_beam_kind;
    filetest::ResetModel();
    samples::StartProject(1, false);
    samples::CommonItems("屋根の帯", "東京都江東区", 1);
    auto& g = core::general();
    g.EaveHeight = 3.4f;
    g.MaxHeight = 4.9f;
    const samples::HouseShape house{1, 9, 1, 7};
    samples::AreaItems(house, 1);
    samples::Foundation(house);
    samples::Storey(1, house, false, 210);
    // Roof framing: struts every 1820 mm and at the strip's end on X8, purlins from strut to
    // strut along X, the ridge on Y4.
    for (int y = 2; y <= 6; ++y) {
        std::vector<int> struts = {1, 3, 5, 7, 9};
        if (y <= 3) struts.insert(struts.begin() + 4, 8);
        for (int x : struts) samples::AddColumn(5, x, y, 90, 0);
        for (size_t k = 0; k + 1 < struts.size(); ++k)
            samples::AddBayBeam(5, struts[k], y, struts[k + 1], y, y == 4 ? kGeneral : kSecondary,
                                105, y == 4 ? 150 : 105);
    }
    samples::AddBeam(5, 8, 2, 8, 3, kSecondary, 105, 105);
    samples::AddBeam(5, 1, 2, 1, 3, kDummyRoof, 0, 0);
    const int ends[][4] = {{1, 2, 7, 3}, {1, 2, 8, 3}, {3, 3, 5, 2}};
    for (int k : obliques) AddObliqueBeam(5, ends[k][0], ends[k][1], ends[k][2], ends[k][3]);
    samples::AddOutline(1, house);
    samples::FillFloorCells(0, house, core::floor_kind::kFloor, false);
    samples::FillFloorCells(1, house, core::floor_kind::kRoofCeiling, false);
    auto& plan = core::plan();
    for (int x = 1; x < 9; ++x) {
        core::JoistPanelCell& cell = plan.JoistPanelGrid(1, x, 2);
        cell.FloorCode = core::floor_kind::kCeiling | core::joist_direction::kNone;
        cell.ShearStrength = -1;
    }
    AddPanel(5, core::floor_kind::kRoof, core::joist_direction::kNone,
             {{1, 2}, {8, 2}, {8, 3}, {1, 3}});
    DesignOneStorey(house);
}

// A one-storey house on grid lines 1-5 by 1-7 with its roof in cells on the storey level and a
// raised roof over the triangle (X2,Y1)-(X4,Y3)-(X2,Y6) on the roof-framing level, joists
// `direction`: the triangle is bounded there by a beam on X2 and the oblique beams
// (X2,Y1)-(X4,Y3) and (X4,Y3)-(X2,Y6), and a beam on X3 from Y1 to Y6 meets the first at the
// grid point (X3, Y2) and crosses the second between grid points, at (X3, Y4.5).
void BuildRaisedTriangleHouse(int16_t direction) {
    using namespace core::given_beam_kind;
    filetest::ResetModel();
    samples::StartProject(1, false);
    samples::CommonItems("越屋根の三角形", "東京都江東区", 1);
    auto& g = core::general();
    g.EaveHeight = 3.4f;
    g.MaxHeight = 4.9f;
    const samples::HouseShape house{1, 5, 1, 7};
    samples::AreaItems(house, 1);
    samples::Foundation(house);
    samples::Storey(1, house, false, 210);
    for (const auto& [x, y] : {std::pair{2, 1}, {3, 1}, {4, 3}, {2, 6}, {3, 6}})
        samples::AddColumn(5, x, y, 90, 0);
    for (int x : {2, 3}) samples::AddBeam(5, x, 1, x, 6, kGeneral, 105, 150);
    AddObliqueBeam(5, 2, 1, 4, 3);
    AddObliqueBeam(5, 4, 3, 2, 6);
    samples::AddOutline(1, house);
    samples::FillFloorCells(0, house, core::floor_kind::kFloor, false);
    samples::FillFloorCells(1, house, core::floor_kind::kRoofCeiling, false);
    AddPanel(5, core::floor_kind::kRoof, direction, {{2, 1}, {4, 3}, {2, 6}});
    DesignOneStorey(house);
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The cells of a table row, split at its column rules.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    const std::string rule = "│";
    size_t start = 0;
    for (size_t at = line.find(rule); at != std::string::npos; at = line.find(rule, start)) {
        cells.push_back(line.substr(start, at - start));
        start = at + rule.size();
    }
    cells.push_back(line.substr(start));
    return cells;
}

// The areas the vertical-load tables of section 3.1.2 print for the load `item` ("天井", "屋根"),
// by table title and member (its mark lines joined by single spaces): the area after "×" of
// each line of that item.
std::map<std::string, std::vector<std::string>> PrintedAreas(const std::string& report,
                                                             const std::string& item = "天井") {
    const std::string text = core::Cp932ToUtf8(report);
    const size_t a = text.find("3.1.2. ");
    const size_t b = text.find("3.2. ", a == std::string::npos ? 0 : a);
    struct Block {
        std::string title, mark;
        std::vector<std::string> areas;
    };
    std::vector<Block> blocks;
    std::string title;
    if (a != std::string::npos && b != std::string::npos) {
        for (const std::string& raw : toolprocess::LinesOf(text.substr(a, b - a))) {
            std::string line = raw;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::vector<std::string> cells = Cells(line);
            if (cells.size() == 1) {
                if (line.find("┌") == std::string::npos && line.find("└") == std::string::npos &&
                    line.find("├") == std::string::npos && !Trim(line).empty())
                    title = Trim(line);
                continue;
            }
            if (cells.size() < 5) continue;
            const std::string number = Trim(cells[1]);
            if (number == "番号" || (number.empty() && Trim(cells[3]).empty())) continue;
            if (!number.empty()) blocks.push_back({title, "", {}});
            if (blocks.empty()) continue;
            Block& block = blocks.back();
            // The mark column holds the grid names, one or two a line, padded with spaces.
            std::string mark = cells[2];
            for (size_t at = mark.find("  "); at != std::string::npos; at = mark.find("  "))
                mark.erase(at, 1);
            mark = Trim(mark);
            if (!mark.empty()) block.mark += (block.mark.empty() ? "" : " ") + mark;
            if (Trim(cells[3]) != item) continue;
            const std::string load = cells[4];
            const size_t times = load.find("×");
            block.areas.push_back(times == std::string::npos
                                      ? load
                                      : Trim(load.substr(times + std::string("×").size())));
        }
    }
    std::map<std::string, std::vector<std::string>> areas;
    for (const Block& block : blocks)
        if (!block.areas.empty())
            for (const std::string& area : block.areas)
                areas[block.title + ": " + block.mark].push_back(area);
    return areas;
}

class CeilingBlock : public toolprocess::ToolProcess {
  protected:
    void SetUp() override { PrepareTool("batch_calculate", "tml_ceiling_block"); }
    // The model written as the data file `name` in the folder "in".
    void Write(const std::string& name) {
        std::ofstream(dir_ / "in" / (name + ".Jdt"), std::ios::binary) << core::Utf8ToCp932(
            datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
    }
    // The batch run over the folder "in", as a user starts it; its summary line, "" (with a
    // failure) when it did not end.
    std::string RunBatch() {
        QProcess p;
        StartOnIn(p);
        if (!p.waitForFinished(120000)) {  // a guard against a run that never ends
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the batch did not end";
            return "";
        }
        const std::string out = p.readAllStandardOutput().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << out << p.readAllStandardError().toStdString();
        return out;
    }
    std::string Output(const std::string& name, const char* extension) {
        const std::string text = filetest::ReadAll(dir_ / "in" / "outdata" / (name + extension));
        return std::string(extension) == ".mes" ? core::Cp932ToUtf8(text) : text;
    }
    // The log of a calculation that ran to its end with no stop.
    void ExpectCalculatedToTheEnd(const std::string& name) {
        const std::string log = Output(name, ".mes");
        EXPECT_NE(log.find("終了しました。"), std::string::npos) << log;
        EXPECT_EQ(log.find("区画の荷重を分割できません"), std::string::npos) << log;
        EXPECT_EQ(log.find("を囲む部材がありません"), std::string::npos) << log;
        EXPECT_EQ(log.find("致命的エラー"), std::string::npos) << log;
    }
};

TEST_F(CeilingBlock, TheCrossedDiagonalsOfABlockPrintTheStripsSharesMirroredToo) {
    const struct {
        const char* name;
        Turn turn;
        int repeated = -1;
    } houses[] = {
        {"drawn", {false, false}},
        {"mirrored_x", {true, false}},
        {"mirrored_y", {false, true}},
        {"mirrored_xy", {true, true}},
        {"first_corner_twice", {false, false}, 0},
        {"mirrored_x_third_corner_twice", {true, false}, 2},
        {"mirrored_y_last_corner_twice", {false, true}, 3},
    };
    filetest::ModelFixture model;
    for (const auto& h : houses) {
        BuildCeilingBlockHouse(h.turn, h.repeated);
        Write(h.name);
    }
    EXPECT_NE(RunBatch().find("7 data files: 7 calculated, 0 stopped, 0 refused"),
              std::string::npos);

    // The block's members as drawn, each with the area worked above, in m2 to the printed
    // three places.
    const struct {
        int x1, y1, x2, y2;
        const char* area;
    } members[] = {
        {1, 4, 2, 4, "0.115"}, {2, 4, 3, 4, "0.115"}, {1, 5, 3, 5, "0.230"}, {1, 4, 1, 5, "0.207"},
        {3, 4, 3, 5, "0.207"}, {1, 4, 3, 5, "0.391"}, {1, 5, 3, 4, "0.391"},
    };
    for (const auto& h : houses) {
        SCOPED_TRACE(h.name);
        // The member's mark as the tables print it: the line, then the ends across it; an
        // oblique member by its two ends, the one of the smaller X first.
        std::map<std::string, std::vector<std::string>> want;
        for (const auto& m : members) {
            int x1 = h.turn.X(m.x1), y1 = h.turn.Y(m.y1), x2 = h.turn.X(m.x2), y2 = h.turn.Y(m.y2);
            if (std::pair{x2, y2} < std::pair{x1, y1}) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            const auto n = [](int i) { return std::to_string(i); };
            const std::string mark = y1 == y2 ? "Y" + n(y1) + " X" + n(x1) + " X" + n(x2)
                                     : x1 == x2
                                         ? "X" + n(x1) + " Y" + n(y1) + " Y" + n(y2)
                                         : "X" + n(x1) + " Y" + n(y1) + " X" + n(x2) + " Y" + n(y2);
            want["小屋梁: " + mark].push_back(m.area);
        }
        EXPECT_EQ(PrintedAreas(Output(h.name, ".out")), want);
        ExpectCalculatedToTheEnd(h.name);
    }
}

TEST_F(CeilingBlock, ATwoWayRoofStripCrossedByThreeObliquesIsCalculated) {
    const struct {
        const char* name;
        std::vector<int> obliques;
    } houses[] = {
        {"three", {0, 1, 2}},
        {"two_from_the_corner", {0, 1}},
        {"first_and_crossing", {0, 2}},
        {"second_and_crossing", {1, 2}},
    };
    filetest::ModelFixture model;
    for (const auto& h : houses) {
        BuildRoofStripHouse(h.obliques);
        Write(h.name);
    }
    const std::string summary = RunBatch();
    EXPECT_NE(summary.find("4 data files: 4 calculated, 0 stopped, 0 refused"), std::string::npos)
        << summary;
    for (const auto& h : houses) {
        SCOPED_TRACE(h.name);
        ExpectCalculatedToTheEnd(h.name);
        // Each oblique beam takes a share of the roof on the roof-framing level's beams.
        const auto roof = PrintedAreas(Output(h.name, ".out"), "屋根");
        for (int k : h.obliques) {
            const auto [x1, y1, x2, y2] = kStripObliques[k];
            const std::string mark = "１階屋根梁: X" + std::to_string(x1) + " Y" +
                                     std::to_string(y1) + " X" + std::to_string(x2) + " Y" +
                                     std::to_string(y2);
            const auto it = roof.find(mark);
            ASSERT_NE(it, roof.end()) << mark;
            ASSERT_EQ(it->second.size(), 1u) << mark;
            EXPECT_GT(std::stod(it->second[0]), 0.1) << mark;
        }
    }
}

TEST_F(CeilingBlock, ATriangleWhoseOwnSideABeamCrossesBetweenGridPointsIsCalculated) {
    const struct {
        const char* name;
        int16_t direction;
    } houses[] = {
        {"along_x", core::joist_direction::kHorizontal},
        {"along_y", core::joist_direction::kVertical},
        {"two_way", core::joist_direction::kNone},
    };
    filetest::ModelFixture model;
    for (const auto& h : houses) {
        BuildRaisedTriangleHouse(h.direction);
        Write(h.name);
    }
    const std::string summary = RunBatch();
    EXPECT_NE(summary.find("3 data files: 3 calculated, 0 stopped, 0 refused"), std::string::npos)
        << summary;
    for (const auto& h : houses) {
        SCOPED_TRACE(h.name);
        ExpectCalculatedToTheEnd(h.name);
        // The triangle's members each take a share, and together all of it: half of 2 x 5
        // cells, 4.141 m2, to the rounding of the printed areas.
        double total = 0;
        for (const auto& [member, printed] : PrintedAreas(Output(h.name, ".out"), "屋根"))
            if (member.rfind("１階屋根梁: ", 0) == 0 || member.rfind("１階束: ", 0) == 0)
                for (const std::string& a : printed) total += std::stod(a);
        EXPECT_NEAR(total, 5 * 0.91 * 0.91, 0.005);
        const auto roof = PrintedAreas(Output(h.name, ".out"), "屋根");
        for (const char* mark : {"１階屋根梁: X2 Y1 Y6", "１階屋根梁: X3 Y1 Y6",
                                 "１階屋根梁: X2 Y1 X4 Y3", "１階屋根梁: X2 Y6 X4 Y3"}) {
            const auto it = roof.find(mark);
            ASSERT_NE(it, roof.end()) << mark;
            double area = 0;
            for (const std::string& a : it->second) area += std::stod(a);
            EXPECT_GT(area, 0.1) << mark;
        }
    }
}

}  // namespace ceiling_block

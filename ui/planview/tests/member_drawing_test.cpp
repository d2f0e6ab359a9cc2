#include <gtest/gtest.h>

#include "core/general_items.h"
#include "ui/planview/beam_drawing.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/tests/plan_fixture.h"

namespace {

using planview_test::PlanViewTest;

// Grid line X i at pixel 100 i (twips 1500 i), Y j at pixel 460 - 100 j (twips 6900 - 1500 j).
class MemberDrawing : public PlanViewTest {
  protected:
    static core::ColumnRecord& AddColumn(int16_t level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        core::ColumnRecord& c = plan.ColumnTable[level][plan.ColumnCount[level]++];
        c = core::ColumnRecord{};
        c.X = x, c.Y = y, c.Size = 105, c.Grade = 1;
        return c;
    }
    static core::BearingWallRecord& AddBearingWall(int16_t storey, int16_t x1, int16_t y1,
                                                   int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        core::BearingWallRecord& w =
            plan.BearingWallTable[storey][plan.BearingWallCount[storey - 1]++];
        w = core::BearingWallRecord{};
        w.X1 = x1, w.Y1 = y1, w.X2 = x2, w.Y2 = y2;
        return w;
    }
    static core::WallRecord& AddWall(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                     int16_t partition = 0) {
        auto& plan = core::plan();
        core::WallRecord& w = plan.WallTable[storey][plan.WallCount[storey - 1]++];
        w = core::WallRecord{};
        w.X1 = x1, w.Y1 = y1, w.X2 = x2, w.Y2 = y2, w.PartitionFlag = partition;
        return w;
    }
    // The single column's symbol as recorded: "ellipse l t r b[ fill c]".
    std::string Symbol(int16_t mode, int16_t cmd) {
        ui::planWindow().InputMode = mode;
        Plan().ClearCommands();
        ui::DrawHashiraAll(1, 0, 0, cmd);
        const auto e = Plan().Commands("ellipse");
        return e.size() == 1 ? e[0] : "";
    }
    std::vector<std::string> Texts() { return Args(Plan(), "text"); }
};

TEST_F(MemberDrawing, ColumnFillThroughBeforeCornerOnBeforeOff) {
    core::ColumnRecord& c = AddColumn(1, 2, 2);  // (3000, 3900) twips
    const std::string circle = "ellipse 2934 3834 3066 3966";
    const struct {
        int16_t through, corner;
        bool selected;
        int16_t mode, cmd;
        std::string fill;
    } cases[] = {
        {-1, 1, false, 1, 1, " fill 65280"},    // through: solid in the column colour
        {0, 1, false, 1, 1, " fill 255"},       // corner ON: red
        {0, 2, false, 1, 1, " fill 65535"},     // corner OFF: yellow
        {0, 0, false, 1, 1, ""},                // Auto: open
        {-1, 0, true, 1, 1, " fill 16777215"},  // selected through column in column input
        {-1, 0, true, 3, 1, " fill 65280"},     // ... in beam input keeps its colour
        {0, 1, false, 1, 2, " fill 0"},         // erased corner column: no red left
        {-1, 0, true, 1, 2, " fill 0"},
    };
    for (const auto& k : cases) {
        c.Through = k.through;
        c.ExternalCorner = k.corner;
        ui::planWindow().SetSelected(0, k.selected);
        EXPECT_EQ(Symbol(k.mode, k.cmd), circle + k.fill)
            << k.through << " " << k.corner << " " << k.selected << " " << k.mode << " " << k.cmd;
    }
}

TEST_F(MemberDrawing, ColumnLabels) {
    core::ColumnRecord& c = AddColumn(1, 2, 2);
    auto& general = core::general();
    general.TieDownHardwareKinds[3].Name = "  ";
    auto& checks = ui::planWindow().HashiraDrawCheck;
    const auto label = [&](int check) {
        for (auto& b : checks) b.Value = false;
        checks[static_cast<size_t>(check)].Value = true;
        Plan().ClearCommands();
        ui::DrawHashiraAll(2, 0, 0, 1);
        return Texts();
    };
    c.Grade = 10;
    EXPECT_EQ(label(0), std::vector<std::string>{"2853.75 3639 A  "});
    c.Grade = 13;  // no such grade in the data file: no label
    EXPECT_TRUE(label(0).empty());
    c.Size = 105;
    EXPECT_EQ(label(1), std::vector<std::string>{"2805 3639 10.5"});
    c.AddLoadG = 1234.567f;
    EXPECT_EQ(label(2), std::vector<std::string>{"2658.75 3639 1234.57"});
    c.HeadHardware = -2;
    c.BaseHardware = 2;  // kind 3, its name blank
    EXPECT_EQ(label(3), (std::vector<std::string>{"2805 3639 なし", "2902.5 4029 －"}));
    c.HeadHardware = 11;  // past the hardware table: no label
    c.BaseHardware = -1;
    EXPECT_EQ(label(3), std::vector<std::string>{"2951.25 4029 A"});
    c.JointSide = 1;
    c.JointKind = 10;
    EXPECT_EQ(label(4), std::vector<std::string>{"3105 3792.75 Ｊ"});
    c.JointKind = 11;
    EXPECT_TRUE(label(4).empty());
    // A box hidden at a strut level does not count; the load box does, from the lowest
    // storey up.
    checks[0].Visible = false;
    EXPECT_TRUE(label(0).empty());
    ui::planWindow().CurrentLevel = 0;
    AddColumn(0, 2, 2);
    EXPECT_TRUE(label(2).empty());
}

TEST_F(MemberDrawing, WallsArePulledInAtBothEnds) {
    AddWall(1, 2, 1, 2, 3);     // along Y
    AddWall(1, 1, 2, 3, 2);     // along X
    AddWall(1, 1, 1, 3, 2);     // diagonal, rising
    AddWall(1, 1, 2, 3, 1);     // diagonal, falling
    AddWall(1, 1, 3, 3, 3, 1);  // partition along X
    ui::planWindow().SetSelected(1, true);
    ui::planWindow().InputMode = ui::input_mode::kWalls;
    ui::DrawKabeAll(0, 4, 1);
    EXPECT_EQ(Args(Plan(), "polypolyline"),
              (std::vector<std::string>{"2 2 2 | 200 356 200 164 103 357 297 263 103 263 297 357",
                                        "2 | 104 260 296 260"}));
    EXPECT_EQ(Plan().Commands("box"),
              std::vector<std::string>{"box 1566 2377 4434 2423 fill 16776960"});
    // Erasing: every wall in the background, the selected one too.
    Plan().ClearCommands();
    ui::DrawKabeAll(0, 4, 2);
    EXPECT_EQ(Plan().Commands("polypolyline").size(), 1u);
    EXPECT_EQ(Plan().Commands("box"), std::vector<std::string>{"box 1566 2377 4434 2423 fill 0"});
    // Off the storeys nothing is drawn.
    for (int16_t level : {0, 5, 8}) {
        ui::planWindow().CurrentLevel = level;
        Plan().ClearCommands();
        ui::DrawKabeAll(0, 4, 1);
        ui::DrawTKabeAll(3, 0, 4, 1);
        EXPECT_TRUE(Plan().Commands("polypolyline").empty()) << level;
        EXPECT_TRUE(Plan().Commands("box").empty()) << level;
    }
}

TEST_F(MemberDrawing, BearingWallMarksAndTexts) {
    ui::planWindow().TkabeDrawCheck.Value = true;
    const struct {
        int16_t system, code, high, low, orientation;
        const char* mark;
        const char* text;
    } cases[] = {
        // A wall along X from (100, 260) to (300, 260): the mark 14 below, 16 long, 5 high.
        {0, 2, 0, 0, 0, "4 | 192 274 208 274 192 269 192 274", "0.0B"},                    // N
        {0, 768, 0, 0, 0, "4 | 192 274 208 274 208 269 192 274", "0.0C"},                  // Z
        {0, 514, 0, 0, 0, "6 | 192 274 208 274 192 269 192 274 208 269 208 274", "0.0B"},  // X
        {0, 0, 0, 0, 0, "", "0.0"},
        {1, 0, 25, 15, 0, "6 | 192 274 208 274 192 269 192 274 208 269 208 274", "0.0/2.5/1.5"},
        {1, 0, 25, 15, 1, "4 | 192 274 208 274 192 269 192 274", "0.0/2.5/1.5"},
        {1, 0, 0, 0, 0, "", "0.0/0.0/0.0"},
    };
    core::BearingWallRecord& w = AddBearingWall(1, 1, 2, 3, 2);
    for (const auto& c : cases) {
        w.BracingSystem = c.system;
        w.BracingCode = c.code;
        w.ProprietaryHighMultiplier = c.high;
        w.ProprietaryLowMultiplier = c.low;
        w.ProprietaryOrientation = c.orientation;
        Plan().ClearCommands();
        ui::DrawTKabeAll(3, 0, 0, 1);
        const auto calls = Args(Plan(), "polypolyline");
        ASSERT_FALSE(calls.empty()) << c.code;
        EXPECT_EQ(calls.size() == 2 ? calls[1] : "", c.mark) << c.code;
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u) << c.code;
        EXPECT_EQ(texts[0].substr(texts[0].rfind(' ') + 1), c.text) << c.code;
    }
    // The outline: a closed rectangle pulled in by 4 at both ends and 2 to either side.
    Plan().ClearCommands();
    ui::DrawTKabeAll(1, 0, 0, 1);
    EXPECT_EQ(Args(Plan(), "polypolyline").front(), "5 | 104 262 296 262 296 258 104 258 104 262");
    // An exposed-post wall along Y: the cross at its middle, the mark 14 to its right.
    core::BearingWallRecord& y = AddBearingWall(1, 2, 1, 2, 3);
    y.BracingCode = 2;
    y.ShinkabeFlag = -1;
    Plan().ClearCommands();
    ui::DrawTKabeAll(1, 1, 1, 1);
    EXPECT_EQ(Args(Plan(), "polypolyline").back(),
              "2 2 4 | 193 253 207 267 207 253 193 267 214 252 214 268 209 268 214 252");
    // With the axis bends only the outlines are drawn.
    core::plan().GridMode = 3;
    Plan().ClearCommands();
    ui::DrawTKabeAll(3, 0, 1, 1);
    EXPECT_EQ(Plan().Commands("polypolyline").size(), 1u);
    EXPECT_TRUE(Plan().Commands("text").empty());
}

TEST_F(MemberDrawing, JoistCellStrokesFollowTheDirection) {
    auto& cell = core::plan().JoistPanelGrid(1, 1, 1);  // between pixels x 100-200, y 360-260
    cell.FloorCode =
        static_cast<int16_t>(core::floor_kind::kFloor | core::joist_direction::kVertical);
    ui::DrawJoistPanelCell(1, 1, 1, 1);
    const std::string vertical = "2 | 150 354 150 266", horizontal = "2 | 106 310 194 310";
    EXPECT_EQ(Args(Plan(), "polypolyline"), (std::vector<std::string>{horizontal, vertical}));
    // Changed to 横: the vertical stroke is erased, the horizontal one drawn.
    cell.FloorCode =
        static_cast<int16_t>(core::floor_kind::kFloor | core::joist_direction::kHorizontal);
    Plan().ClearCommands();
    ui::DrawJoistPanelCell(1, 1, 1, 1);
    EXPECT_EQ(Args(Plan(), "polypolyline"), (std::vector<std::string>{vertical, horizontal}));
    EXPECT_EQ(Plan().Commands("pen"), (std::vector<std::string>{"pen 1 0 0", "pen 1 48840 0"}));
}

TEST_F(MemberDrawing, JoistCellAndPanelLabels) {
    auto& plan = core::plan();
    auto& w = ui::planWindow();
    auto& cell = plan.JoistPanelGrid(1, 1, 1);
    cell.FloorCode = core::floor_kind::kFloor;
    cell.ShearStrength = 3920;
    w.NetaDirDrawCheck[1].Value = true;
    const auto label = [&] {
        Plan().ClearCommands();
        ui::DrawJoistPanelCell(1, 1, 1, 2);
        const auto t = Texts();
        return t.empty() ? std::string() : t[0].substr(t[0].rfind(' ') + 1);
    };
    EXPECT_EQ(label(), "3.92");
    cell.ShearStrength = -1;
    EXPECT_EQ(label(), "A");
    w.CurrentLevel = 5;  // a strut level: no strength
    plan.JoistPanelGrid(5, 1, 1) = cell;
    EXPECT_EQ(label(), "");
    w.NetaDirDrawCheck[0].Value = true;  // the kind label still shows
    EXPECT_EQ(label(), "B");
    plan.JoistPanelGrid(5, 1, 1).FloorCode = 4200;
    EXPECT_EQ(label(), "14");

    // A polygon panel: "x" for the strength, its kind label otherwise.
    w.CurrentLevel = 1;
    core::FloorPanelRecord& p = plan.FloorPanelTable[0];
    p = core::FloorPanelRecord{};
    p.Level = 1, p.VertexCount = 4, p.FloorKind = 4200, p.JoistDirection = 2;
    p.VertexX = {1, 3, 3, 1, 0};
    p.VertexY = {1, 1, 3, 3, 0};
    plan.FloorPanelCount = 1;
    Plan().ClearCommands();
    ui::DrawPnetaAll(2, 0, 0, 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"2902.5 3802.5 14"});
    w.NetaDirDrawCheck[0].Value = false;
    Plan().ClearCommands();
    ui::DrawPnetaAll(2, 0, 0, 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"2951.25 3802.5 x"});
    EXPECT_EQ(Plan().Commands("textback").front(), "textback 1 0");
    // The hatch: direction 2 crossed, pulled in by 4 pixels, the corners turned by one.
    Plan().ClearCommands();
    ui::DrawPnetaAll(1, 0, 0, 1);
    EXPECT_EQ(Args(Plan(), "polypolygon"),
              std::vector<std::string>{"4 | 296 356 296 164 104 164 104 356 fill 65280 6"});
    // Direction 3: no hatch.
    p.JoistDirection = 3;
    Plan().ClearCommands();
    ui::DrawPnetaAll(1, 0, 0, 1);
    EXPECT_TRUE(Plan().Commands("polypolygon").empty());
}

// On the bent grid a panel's hatch follows its outline through the bent grid points: the
// outline as the polygon joists take it (chained from its lowest corner, counter-clockwise),
// listed from its last corner, pulled in by 4 pixels and turned by one place. A panel listed
// clockwise has no such outline and no hatch.
TEST_F(MemberDrawing, PanelHatchOnTheBentGridFollowsTheJoistOutline) {
    auto& plan = core::plan();
    plan.GridBends[0] = {3, 1, 3, 3, 50000};  // X line 3 leans 0.5 m right up to Y line 3
    plan.GridBendCount = 1;
    geometry::BuildGridPositions();
    plan.GridMode = 3;
    ui::Grid2ScaleSet();
    core::FloorPanelRecord& p = plan.FloorPanelTable[0];
    p = core::FloorPanelRecord{};
    p.Level = 1, p.VertexCount = 4, p.FloorKind = 4200, p.JoistDirection = 0;
    p.VertexX = {3, 3, 1, 1, 0};
    p.VertexY = {1, 3, 3, 1, 0};
    plan.FloorPanelCount = 1;
    ui::DrawPnetaAll(1, 0, 0, 1);
    // Corners (1, 1), (3, 1), (3.5, 3), (1, 3) m at pixels (100, 360), (300, 360), (350, 160),
    // (100, 160).
    EXPECT_EQ(Args(Plan(), "polypolygon"),
              std::vector<std::string>{"4 | 104 356 297 356 345 164 104 164 fill 65280 2"});
    p.VertexX = {1, 1, 3, 3, 0};
    p.VertexY = {1, 3, 3, 1, 0};
    Plan().ClearCommands();
    ui::DrawPnetaAll(1, 0, 0, 1);
    EXPECT_TRUE(Plan().Commands("polypolygon").empty());
}

TEST_F(MemberDrawing, OffsetPolygonMovesEveryEdgeInwards) {
    // A square listed counter-clockwise with y up (pixels, y down).
    std::vector<int32_t> xs = {0, 10, 10, 0}, ys = {10, 10, 0, 0};
    ui::OffsetPolygon(xs, ys, 4.0);
    EXPECT_EQ(xs, (std::vector<int32_t>{6, 6, 4, 4}));
    EXPECT_EQ(ys, (std::vector<int32_t>{6, 4, 4, 6}));
    // Three collinear corners: the middle one moves along the common normal.
    xs = {0, 20, 40, 20};
    ys = {0, 0, 0, -20};
    ui::OffsetPolygon(xs, ys, 4.0);
    EXPECT_EQ(xs, (std::vector<int32_t>{20, 30, 20, 10}));
    EXPECT_EQ(ys, (std::vector<int32_t>{-4, -4, -14, -4}));
}

TEST_F(MemberDrawing, LineLoadsBesideTheirGridLine) {
    auto& plan = core::plan();
    plan.LineLoadTable[0] = {1, 2, 2, 1, 3, 1500, "手すり", ""};  // along Y
    plan.LineLoadTable[1] = {1, 1, 3, 2, 2, 980, "", ""};         // along X
    plan.LineLoadCount = 2;
    ui::planWindow().skhDrawCheck.Value = true;
    ui::DrawLineLoads(3, 0, 1, 1);
    EXPECT_EQ(Plan().Commands("line"),
              (std::vector<std::string>{"line 2910 5334 2910 2466", "line 1566 3990 4434 3990"}));
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "174 272 1500");  // upright, 2 character heights left of the line
    EXPECT_EQ(texts[1], "200 278 手すり");
    EXPECT_EQ(texts[2], "2805 3705 980");
    core::plan().GridMode = 3;
    Plan().ClearCommands();
    ui::DrawLineLoads(3, 0, 1, 1);
    EXPECT_TRUE(Plan().Commands("text").empty());
}

TEST_F(MemberDrawing, BeamLabels) {
    auto& checks = ui::planWindow().HariDrawCheck;
    const int along = AddBeam(1, 1, 2, 3, 2, core::beam_kind::kGeneral);
    core::BeamRecord& b = core::plan().BeamTable[1][along];
    checks[3].Value = true;  // hardware
    const auto startLabel = [&](int16_t code) {
        b.StartHardware = code;
        b.EndHardware = 40;  // past the table: never labelled
        Plan().ClearCommands();
        ui::DrawHariAll(along, along, 1);
        const auto t = Texts();
        return t.size() == 1 ? t[0] : std::string("count ") + std::to_string(t.size());
    };
    const struct {
        int16_t code;
        const char* text;
    } hardware[] = {{-2, "-"}, {-1, "A"}, {0, "X"}, {1, "１"}, {10, "０"}, {11, "あ"}, {29, "Ｊ"}};
    for (const auto& h : hardware)
        EXPECT_EQ(startLabel(h.code), std::string("1590 3990 ") + h.text) << h.code;

    checks[3].Value = false;
    const auto value = [&](int check) {
        for (auto& c : checks) c.Value = false;
        checks[static_cast<size_t>(check)].Value = true;
        Plan().ClearCommands();
        ui::DrawHariAll(0, core::plan().BeamCount[1] - 1, 1);
        return Texts();
    };
    b.Grade = 11;
    b.Depth = 240;
    EXPECT_EQ(value(0), std::vector<std::string>{"2902.5 3615 B"});
    EXPECT_EQ(value(2), std::vector<std::string>{"2853.75 3615 24"});
    EXPECT_EQ(value(1), std::vector<std::string>{"2902.5 3615 A"});
    // Along Y: upright, three character widths left, centred on the span.
    core::plan().BeamCount[1] = 0;
    const int y = AddBeam(1, 2, 1, 2, 3, core::beam_kind::kSecondary);
    core::plan().BeamTable[1][y].Grade = 11;
    EXPECT_EQ(value(0), std::vector<std::string>{"182 263 B"});
    EXPECT_EQ(Plan().Commands("font").front(), "font ＭＳ 明朝 9.75 esc 900");
    EXPECT_EQ(Plan().CurrentFont().escapement, 0);  // the picture's own font again
    for (int16_t kind : {core::beam_kind::kSill, core::beam_kind::kDummyRoof})
        AddBeam(1, 1, 1, 3, 1, kind);
    AddBeam(1, 1, 1, 3, 3, core::beam_kind::kSecondary);
    EXPECT_EQ(value(0).size(), 1u);  // sills, dummy roof beams and oblique beams: none
    // Erasing writes the same texts in black.
    Plan().ClearCommands();
    ui::DrawHariAll(y, y, 2);
    EXPECT_EQ(Plan().Commands("textcolor").back(), "textcolor 0");
    EXPECT_EQ(Texts(), std::vector<std::string>{"182 263 B"});
}

TEST_F(MemberDrawing, OnTheBentGridMembersFollowTheBentPoints) {
    auto& plan = core::plan();
    plan.GridBends[0] = {3, 1, 3, 3, 50000};  // X line 3 leans 0.5 m right up to Y line 3
    plan.GridBendCount = 1;
    geometry::BuildGridPositions();
    plan.GridMode = 3;
    ui::Grid2ScaleSet();
    // (3, 1) stays at pixel (300, 360); (3, 3) moves from (300, 160) to (350, 160).
    AddBeam(1, 3, 1, 3, 3, core::beam_kind::kSecondary);
    AddWall(1, 3, 1, 3, 3);
    AddColumn(1, 3, 3);
    ui::DrawHariAll(0, 0, 1);
    ui::DrawKabeAll(0, 0, 1);
    ui::DrawHashiraAll(1, 0, 0, 1);
    EXPECT_EQ(Args(Plan(), "polypolyline"),
              (std::vector<std::string>{"2 | 300 356 350 164", "2 | 300 356 350 164"}));
    EXPECT_EQ(Plan().Commands("ellipse"), std::vector<std::string>{"ellipse 5184 2334 5316 2466"});
    // On the straight grid the same members stand on the grid-line tables.
    plan.GridMode = 2;
    ui::Grid2ScaleSet();
    Plan().ClearCommands();
    ui::DrawHariAll(0, 0, 1);
    EXPECT_EQ(Args(Plan(), "polypolyline"), std::vector<std::string>{"2 | 300 356 300 164"});
}

}  // namespace

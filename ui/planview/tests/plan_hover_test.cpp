// The hover panel on the 1 m grid of the plan-view fixture (X line i at 1500 i twips, Y line j
// at 6900 - 1500 j): what it shows for each member kind under the pointer, when it is rebuilt,
// hidden or left alone, and the ruler names it prints green.
#include "ui/planview/plan_hover.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/plan.h"
#include "core/text.h"
#include "edit/occupancy.h"
#include "ui/planview/plan_texts.h"
#include "ui/planview/tests/plan_fixture.h"

namespace {

int32_t HoverX(double line) {
    return static_cast<int32_t>(1500 * line);
}
int32_t HoverY(double line) {
    return static_cast<int32_t>(6900 - 1500 * line);
}

constexpr int16_t kLineHeight = 180;
constexpr int32_t kClientWidth = 9000, kClientHeight = 6000;
const std::string kGreen = std::to_string(0x00FF00);

class HoverPanelTest : public planview_test::PlanViewTest {
  protected:
    void SetUp() override {
        PlanViewTest::SetUp();
        auto& w = ui::planWindow();
        w.EditorActive = -1;
        w.InfoLineHeight = kLineHeight;
        ui::AttachHoverPanel(
            nullptr,
            [this](int32_t width, int32_t height) {
                // The window gives the panel a picture of the new size.
                info_ = std::make_unique<platform::RecordingSurface>(
                    static_cast<float>(width), static_cast<float>(height), 15.0f, 15.0f);
                ui::hoverPanel().Picture = info_.get();
                ++sized_;
            },
            [] {
                return std::array<int32_t, 2>{kClientWidth, kClientHeight};
            },
            [this] { ++placed_; });
    }
    void TearDown() override {
        ui::DetachHoverPanel();
        PlanViewTest::TearDown();
    }

    static void AddColumn(int16_t level, int16_t x, int16_t y) {
        auto& plan = core::plan();
        core::ColumnRecord& c = plan.ColumnTable[level][plan.ColumnCount[level]++];
        c = core::ColumnRecord{};
        c.X = x, c.Y = y, c.Size = 105, c.Grade = 1;
        core::RebuildOccupancyMap();
    }
    static void AddWall(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        core::WallRecord& w = plan.WallTable[storey][plan.WallCount[storey - 1]++];
        w = core::WallRecord{};
        w.X1 = x1, w.Y1 = y1, w.X2 = x2, w.Y2 = y2;
    }
    static void Move(int16_t mode, double x, double y, int16_t force = 0) {
        ui::planWindow().InputMode = mode;
        ui::TrackHover(HoverX(x), HoverY(y), force);
    }
    // The names printed green on a ruler since its commands were last cleared.
    static std::vector<std::string> GreenNames(const platform::RecordingSurface& s) {
        std::vector<std::string> names;
        bool green = false;
        for (const auto& c : s.Commands()) {
            if (c.rfind("textcolor ", 0) == 0) green = c.substr(10) == kGreen;
            if (c.rfind("text ", 0) == 0 && green) {
                const auto second = c.find(' ', c.find(' ', 5) + 1);
                names.push_back(c.substr(second + 1));
            }
        }
        return names;
    }
    static std::string Name(int axis, int16_t line) {
        const std::string n = core::Trim(core::plan().GridLabels(axis, line));
        return n.empty() ? "・" : n;
    }
    void ClearRulers() {
        XRuler().ClearCommands();
        YRuler().ClearCommands();
    }

    std::unique_ptr<platform::RecordingSurface> info_;
    int sized_ = 0, placed_ = 0;
};

// One member of each kind under the pointer, and nothing: lines, height, place and the ruler
// lines highlighted.
TEST_F(HoverPanelTest, WhatThePanelShowsForEachKind) {
    AddColumn(1, 2, 2);
    AddBeam(1, 1, 3, 4, 3, core::beam_kind::kSecondary);
    AddBeam(1, 5, 1, 5, 4, core::beam_kind::kSill);
    AddWall(1, 2, 1, 2, 4);
    AddWall(1, 6, 1, 8, 3);  // oblique
    struct Case {
        const char* name;
        int16_t mode;
        double x, y;
        std::size_t lines;  // 0: hidden
        std::vector<std::array<int16_t, 2>> rulers;
    };
    const Case cases[] = {
        {"column on its node", ui::input_mode::kColumns, 2, 2, 20, {{0, 2}, {1, 2}}},
        {"column mode, a node without one", ui::input_mode::kColumns, 3, 3, 0, {}},
        {"secondary beam along Y line 3",
         ui::input_mode::kBeams,
         2.5,
         3,
         15,
         {{1, 3}, {0, 1}, {0, 4}}},
        {"sill on X line 5: four lines",
         ui::input_mode::kBeams,
         5,
         2.5,
         4,
         {{0, 5}, {1, 1}, {1, 4}}},
        {"beam mode, nothing there", ui::input_mode::kBeams, 7.5, 7.5, 0, {}},
        {"wall along X line 2", ui::input_mode::kWalls, 2, 2.5, 4, {{0, 2}, {1, 1}, {1, 4}}},
        {"oblique wall: no ruler name", ui::input_mode::kWalls, 7, 2, 4, {}},
        {"wall mode, nothing there", ui::input_mode::kWalls, 3.5, 3.5, 0, {}},
        {"floor outline mode: never a panel", ui::input_mode::kFloorOutline, 2, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hover fields back to -1, as on leaving the plan.
        auto& w = ui::planWindow();
        w.HoverGridX = w.HoverGridY = w.HoveredBeam = w.HoveredWall = -1;
        ClearRulers();
        Move(c.mode, c.x, c.y);
        const auto& p = ui::hoverPanel();
        if (c.lines == 0) {
            EXPECT_FALSE(p.Visible);
            EXPECT_TRUE(GreenNames(XRuler()).empty());
            // Hidden means both rulers were printed again in their own colours.
            EXPECT_EQ(XRuler().Commands("text").size(),
                      static_cast<std::size_t>(core::plan().MaxGrid - 1));
            continue;
        }
        ASSERT_TRUE(p.Visible);
        EXPECT_EQ(p.Shown.Lines.size(), c.lines);
        EXPECT_EQ(p.Height, kLineHeight * static_cast<int32_t>(c.lines) + 30);
        // On the bottom edge, or on the top edge where the bottom strip would cover the pointer.
        EXPECT_TRUE(p.Top == kClientHeight - p.Height || p.Top == 0) << p.Top;
        EXPECT_FALSE(p.PointerY >= p.Top && p.PointerY < p.Top + p.Height) << "under the pointer";
        EXPECT_EQ(p.Shown.Rulers, c.rulers);
        std::vector<std::string> x, y;
        for (const auto& [axis, line] : c.rulers) (axis == 0 ? x : y).push_back(Name(axis, line));
        EXPECT_EQ(GreenNames(XRuler()), x);
        EXPECT_EQ(GreenNames(YRuler()), y);
    }
}

TEST_F(HoverPanelTest, ColumnPanelPrintsTwentyLinesFromTheBottomUp) {
    AddColumn(1, 2, 2);
    Move(ui::input_mode::kColumns, 2, 2);
    const auto rows = ui::ColumnPanelRows(core::plan().ColumnTable[1][0]);
    ASSERT_NE(info_, nullptr);
    const auto texts = info_->Commands("text");
    // Row 13 is left out; empty rows are printed too (as nothing), each one line higher.
    ASSERT_EQ(texts.size(), 20u);
    const float height = info_->PageHeightTwips();
    EXPECT_EQ(height, static_cast<float>(kLineHeight * 20 + 30));
    for (int k = 1; k <= 20; ++k) {
        const int row = k <= 13 ? k - 1 : k;
        const std::string y = std::to_string(static_cast<int>(height) - kLineHeight * k);
        EXPECT_EQ(texts[static_cast<std::size_t>(k - 1)],
                  "text 30 " + y +
                      (rows[static_cast<std::size_t>(row)].empty()
                           ? ""
                           : " " + rows[static_cast<std::size_t>(row)]))
            << "row " << row;
    }
    // The top line is row 20, the column's grid point.
    EXPECT_NE(ui::hoverPanel().Shown.Lines.back().find("(2,2)"), std::string::npos);
}

TEST_F(HoverPanelTest, StrutPanelHasOnlyItsNonEmptyLines) {
    ui::planWindow().CurrentLevel = 0;  // the level under the lowest storey carries struts
    ASSERT_TRUE(ui::IsStrutLevel(0));
    AddColumn(0, 3, 2);
    Move(ui::input_mode::kColumns, 3, 2);
    const auto rows = ui::ColumnPanelRows(core::plan().ColumnTable[0][0]);
    std::size_t filled = 0;
    for (const auto& r : rows) filled += r.empty() ? 0 : 1;
    ASSERT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(ui::hoverPanel().Shown.Lines.size(), filled);
    EXPECT_LT(filled, 20u);
    for (const auto& line : ui::hoverPanel().Shown.Lines) EXPECT_FALSE(line.empty());
}

TEST_F(HoverPanelTest, RebuiltOnlyForAnotherNodeOrMemberOrWhenForced) {
    AddColumn(1, 2, 2);
    Move(ui::input_mode::kColumns, 2, 2);
    ASSERT_EQ(sized_, 1);
    // Within the same node: untouched.
    ui::TrackHover(HoverX(2) + 200, HoverY(2) - 200, 0);
    EXPECT_EQ(sized_, 1);
    EXPECT_TRUE(ui::hoverPanel().Visible);
    // Forced: rebuilt for the same node.
    ui::TrackHover(HoverX(2), HoverY(2), 1);
    EXPECT_EQ(sized_, 2);
    // A node without a column hides it; moving within it again does nothing more.
    Move(ui::input_mode::kColumns, 3, 2);
    EXPECT_FALSE(ui::hoverPanel().Visible);
    const int placed = placed_;
    Move(ui::input_mode::kColumns, 3.1, 2);
    EXPECT_EQ(placed_, placed);
    // Back on the first node: shown again.
    Move(ui::input_mode::kColumns, 2, 2);
    EXPECT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(sized_, 3);

    // Members: the same beam again is left alone, forced it is rebuilt.
    AddBeam(1, 1, 3, 4, 3, core::beam_kind::kSecondary);
    Move(ui::input_mode::kBeams, 2.5, 3);
    EXPECT_EQ(sized_, 4);
    Move(ui::input_mode::kBeams, 3.5, 3);
    EXPECT_EQ(sized_, 4);
    Move(ui::input_mode::kBeams, 3.5, 3, 1);
    EXPECT_EQ(sized_, 5);
}

TEST_F(HoverPanelTest, OffTheGridBentGridOrInactiveLeavesThePanel) {
    AddColumn(1, 2, 2);
    Move(ui::input_mode::kColumns, 2, 2);
    ASSERT_TRUE(ui::hoverPanel().Visible);
    const int placed = placed_;
    // Beyond the last X line and below the first Y line: the panel and the names stay as they
    // are (the panel stands clear of the pointer there as it did).
    const auto& plan = core::plan();
    const double far = plan.MaxGrid + 5;
    ASSERT_GT(ui::ScreenXToGridLine(HoverX(far)), plan.GridCount[0]);
    ASSERT_LT(ui::ScreenYToGridLine(HoverY(-2)), 1);
    ui::TrackHover(HoverX(far), HoverY(2), 0);
    ui::TrackHover(HoverX(2), HoverY(-2), 0);
    EXPECT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(placed_, placed);
    core::plan().GridMode = 3;
    Move(ui::input_mode::kColumns, 3, 2);
    EXPECT_TRUE(ui::hoverPanel().Visible);
    core::plan().GridMode = 2;
    ui::planWindow().EditorActive = 0;
    Move(ui::input_mode::kColumns, 3, 2);
    EXPECT_TRUE(ui::hoverPanel().Visible) << "the window is not active";
    EXPECT_EQ(placed_, placed);
}

TEST_F(HoverPanelTest, ClearingHidesThePanelAndPrintsEveryNameInItsColour) {
    AddColumn(1, 2, 2);
    Move(ui::input_mode::kColumns, 2, 2);
    ClearRulers();
    ui::ClearHoverHighlight();
    EXPECT_FALSE(ui::hoverPanel().Visible);
    EXPECT_TRUE(ui::hoverPanel().Shown.Lines.empty());
    const auto lines = static_cast<std::size_t>(core::plan().MaxGrid - 1);
    EXPECT_EQ(XRuler().Commands("text").size(), lines);
    EXPECT_EQ(YRuler().Commands("text").size(), lines);
    EXPECT_TRUE(GreenNames(XRuler()).empty());
    EXPECT_TRUE(GreenNames(YRuler()).empty());
}

TEST_F(HoverPanelTest, BearingWallFloorCellAndLineLoadPanels) {
    auto& plan = core::plan();
    core::BearingWallRecord& b = plan.BearingWallTable[1][0];
    b = core::BearingWallRecord{};
    b.X1 = 2, b.Y1 = 1, b.X2 = 2, b.Y2 = 3;
    plan.BearingWallCount[0] = 1;
    Move(ui::input_mode::kBearingWalls, 2, 1.5);
    ASSERT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(ui::hoverPanel().Shown.Lines.size(),
              static_cast<std::size_t>(ui::planWindow().InfoRowCounts[2]));
    // A proprietary brace has its own, longer label kind.
    b.BracingSystem = 1;
    Move(ui::input_mode::kBearingWalls, 2, 1.5, 1);
    EXPECT_EQ(ui::hoverPanel().Shown.Lines.size(),
              static_cast<std::size_t>(ui::planWindow().InfoRowCounts[4]));
    EXPECT_EQ(ui::planWindow().InfoRowCounts[4], ui::planWindow().InfoRowCounts[2] + 1);

    plan.JoistPanelGrid(1, 3, 2).FloorCode = 1;
    Move(ui::input_mode::kFloors, 3.5, 2.5);
    ASSERT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(ui::hoverPanel().Shown.Lines.size(), 5u);
    EXPECT_EQ(ui::hoverPanel().Shown.Rulers,
              (std::vector<std::array<int16_t, 2>>{{0, 3}, {1, 2}, {0, 4}, {1, 3}}));
    Move(ui::input_mode::kFloors, 5.5, 5.5);
    EXPECT_FALSE(ui::hoverPanel().Visible);
    EXPECT_EQ(ui::planWindow().HoveredCellX, -1);

    plan.LineLoadTable[0] = core::LineLoadRecord{};
    auto& l = plan.LineLoadTable[0];
    l.Level = 1, l.X1 = 4, l.Y1 = 1, l.X2 = 4, l.Y2 = 3, l.Load = 1200, l.Name = "手摺";
    plan.LineLoadCount = 1;
    // Drawn 90 twips left of its line.
    ui::planWindow().InputMode = ui::input_mode::kLineLoads;
    ui::TrackHover(HoverX(4) - 90, HoverY(2.5), 0);
    ASSERT_TRUE(ui::hoverPanel().Visible);
    EXPECT_EQ(ui::hoverPanel().Shown.Lines.size(), 6u);
    EXPECT_EQ(ui::hoverPanel().Shown.Rulers,
              (std::vector<std::array<int16_t, 2>>{{0, 4}, {1, 1}, {1, 3}}));
}

}  // namespace

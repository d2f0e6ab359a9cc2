// A session of clicks in the framing-plan editor where the editor refuses to place what is
// drawn: every refusal says why in its box, naming what is in the way, and places nothing;
// what was placed is in the file saved at the end, what was refused is not. Then the level
// options: every option that can be chosen names its level, for one to three storeys, a
// penthouse and a ground storey of concrete.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/plan.h"
#include "datafile/datafile_state.h"
#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "edit/occupancy.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/tests/plan_editor_fixture.h"
#include "ui/planview/plan_window.h"

namespace {

using plan_editor_testing::PlanClickTest;
using plan_editor_testing::PlanEditorTest;
using ui::planedit::PlanEditor;

const std::string kCannotPlace = "その位置には入力できません。";

class PlanRefusals : public PlanClickTest {
  protected:
    // The clicks of one input, then the one box they showed: "その位置には入力できません。" and
    // the reason on the lines after it.
    std::string Refusal(const std::function<void()>& clicks) {
        Boxes().Clear();
        clicks();
        const auto& shown = Boxes().Shown();
        EXPECT_EQ(shown.size(), 1u);
        if (shown.size() != 1) return {};
        const std::string text = shown[0].text;
        EXPECT_EQ(text.rfind(kCannotPlace + "\r\n", 0), 0u) << text;
        Boxes().Clear();
        return text.substr(std::min(text.size(), kCannotPlace.size() + 2));
    }
    void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        Click(x1, y1);
        Click(x2, y2);
    }
    static bool HasBeam(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        const auto& plan = core::plan();
        for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
            const auto& b = plan.BeamTable[level][k];
            if (b.StartX == x1 && b.StartY == y1 && b.EndX == x2 && b.EndY == y2) return true;
        }
        return false;
    }
};

TEST_F(PlanRefusals, EveryRefusalSaysWhyAndTheFileHoldsOnlyWhatWasPlaced) {
    PlanEditor& e = Open();
    auto& plan = core::plan();
    const std::string diagonalRule =
        "斜めに入力できるのは小屋組み（１階小屋、２階小屋）の小梁だけです。";

    // A column, then a click on its node again.
    e.StageSelectClick(1);
    e.ModeSelectClick(0);
    Click(2, 2);
    ASSERT_EQ(plan.ColumnCount[1], 1);
    EXPECT_EQ(Refusal([&] { Click(2, 2); }), "１階 X2,Y2 の柱と重なります。");
    EXPECT_EQ(plan.ColumnCount[1], 1);

    // A diagonal beam of a kind other than 小梁, and a diagonal 小梁 on a floor level.
    e.StageSelectClick(2);
    e.ModeSelectClick(2);
    e.HariKindSelectClick(0);
    EXPECT_EQ(Refusal([&] { Line(1, 1, 3, 3); }),
              "一般の梁は斜めに入力できません。\r\n" + diagonalRule);
    e.HariKindSelectClick(3);
    EXPECT_EQ(Refusal([&] { Line(1, 1, 3, 3); }),
              "はね出し梁は斜めに入力できません。\r\n" + diagonalRule);
    e.HariKindSelectClick(1);
    EXPECT_EQ(Refusal([&] { Line(1, 1, 3, 3); }),
              "２階には斜めの梁を入力できません。\r\n" + diagonalRule);
    EXPECT_EQ(plan.BeamCount[2], 0);

    // On the roof framing above storey 2 the diagonal 小梁 is placed; a beam across it is not.
    e.StageSelectClick(6);
    e.ModeSelectClick(2);
    e.HariKindSelectClick(1);
    Boxes().Clear();
    Line(1, 1, 3, 3);
    EXPECT_TRUE(Boxes().Shown().empty());
    ASSERT_EQ(plan.BeamCount[6], 1);
    // A strut on a node the 小梁 runs through, oblique or along a grid line: the 小梁 is to be
    // split there first.
    Line(7, 1, 7, 4);
    ASSERT_EQ(plan.BeamCount[6], 2);
    e.ModeSelectClick(0);
    EXPECT_EQ(Refusal([&] { Click(2, 2); }),
              "２階小屋 (X1,Y1) - (X3,Y3) の小梁の途中には束を入力できません。\r\n"
              "小梁を X2,Y2 で分けて入力してください。");
    EXPECT_EQ(Refusal([&] { Click(7, 2); }),
              "２階小屋 X7通り Y1 - Y4 の小梁の途中には束を入力できません。\r\n"
              "小梁を X7,Y2 で分けて入力してください。");
    EXPECT_EQ(plan.ColumnCount[6], 0);
    e.ModeSelectClick(2);
    e.HariKindSelectClick(0);
    EXPECT_EQ(Refusal([&] { Line(2, 1, 2, 4); }),
              "２階小屋 (X1,Y1) - (X3,Y3) の小梁と交差します。");
    // A dummy roof beam drawn across a beam, and a beam along one that stands.
    Line(5, 5, 5, 8);
    ASSERT_EQ(plan.BeamCount[6], 3);
    e.HariKindSelectClick(5);
    EXPECT_EQ(Refusal([&] { Line(4, 6, 6, 6); }),
              "２階小屋 X5通り Y5 - Y8 の梁と X5,Y6 で交わります。\r\n"
              "小屋梁(ﾀﾞﾐｰ)は交わる部材の所で分けて入力してください。");
    e.HariKindSelectClick(0);
    EXPECT_EQ(Refusal([&] { Line(5, 6, 5, 7); }), "２階小屋 X5通り Y5 - Y8 の梁と重なります。");
    EXPECT_EQ(plan.BeamCount[6], 3);

    // A sill across a beam on the foundation level; a cantilever whose free end is a column.
    e.StageSelectClick(0);
    e.ModeSelectClick(2);
    e.HariKindSelectClick(0);
    Line(5, 1, 5, 4);
    e.HariKindSelectClick(6);
    EXPECT_EQ(Refusal([&] { Line(3, 2, 7, 2); }),
              "Ｆ階 X5通り Y1 - Y4 の梁と X5,Y2 で交わります。\r\n"
              "土台は交わる部材の所で分けて入力してください。");
    EXPECT_EQ(plan.BeamCount[0], 1);
    e.StageSelectClick(1);
    e.ModeSelectClick(2);
    e.HariKindSelectClick(4);
    EXPECT_EQ(Refusal([&] { Line(4, 2, 2, 2); }),
              "片持ち梁の先端 X2,Y2 に１階 X2,Y2 の柱があります。");
    EXPECT_EQ(plan.BeamCount[1], 0);

    // A wall where a wall stands, a diagonal partition wall, a bearing wall across a column.
    e.ModeSelectClick(4);
    Line(1, 6, 4, 6);
    EXPECT_EQ(Refusal([&] { Line(2, 6, 3, 6); }), "１階 Y6通り X1 - X4 の壁と重なります。");
    e.MajikiriCheckClick(true);
    EXPECT_EQ(Refusal([&] { Line(1, 7, 3, 9); }), "斜めの間仕切り壁は入力できません。");
    e.MajikiriCheckClick(false);
    e.ModeSelectClick(1);
    EXPECT_EQ(Refusal([&] { Line(2, 1, 2, 3); }),
              "１階 X2,Y2 の柱と X2,Y2 で交わります。\r\n"
              "耐力壁は交わる部材の所で分けて入力してください。");
    // A diagonal line load.
    e.ModeSelectClick(5);
    EXPECT_EQ(Refusal([&] { Line(6, 6, 8, 8); }), "線荷重は縦か横の通りに入力してください。");
    EXPECT_EQ(plan.WallCount[0], 1);
    EXPECT_EQ(plan.BearingWallCount[0], 0);
    EXPECT_EQ(plan.LineLoadCount, 0);

    // Saved and opened again: what was placed, and nothing that was refused.
    const auto dir = std::filesystem::path(::testing::TempDir()) / "plan_refusals";
    std::filesystem::create_directories(dir);
    core::app().WorkFolder = dir.string() + "/";
    std::string path = (dir / "refusals.Jdt").string();
    datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    ASSERT_TRUE(datafile::projectFile().SaveSucceeded);
    e.Unload();
    editor_.reset();
    ASSERT_EQ(datafile::ResetAndReadDataFile(path), 0);
    ASSERT_EQ(plan.ColumnCount[1], 1);
    EXPECT_EQ((std::vector<int>{plan.ColumnTable[1][0].X, plan.ColumnTable[1][0].Y}),
              (std::vector<int>{2, 2}));
    EXPECT_EQ(plan.BeamCount[2], 0);
    EXPECT_EQ(plan.BeamCount[1], 0);
    ASSERT_EQ(plan.BeamCount[6], 3);
    EXPECT_TRUE(HasBeam(6, 1, 1, 3, 3));
    EXPECT_TRUE(HasBeam(6, 7, 1, 7, 4));
    EXPECT_EQ(plan.ColumnCount[6], 0);
    EXPECT_TRUE(HasBeam(6, 5, 5, 5, 8));
    ASSERT_EQ(plan.BeamCount[0], 1);
    EXPECT_TRUE(HasBeam(0, 5, 1, 5, 4));
    ASSERT_EQ(plan.WallCount[0], 1);
    EXPECT_EQ((std::vector<int>{plan.WallTable[1][0].X1, plan.WallTable[1][0].X2}),
              (std::vector<int>{1, 4}));
    EXPECT_EQ(plan.BearingWallCount[0], 0);
    EXPECT_EQ(plan.LineLoadCount, 0);
    std::filesystem::remove_all(dir);
}

// Every level option that can be chosen carries its level's name (the roof-framing levels as
// the message log names them) and a tip; one that cannot says nothing.
TEST_F(PlanEditorTest, EveryLevelOptionThatCanBeChosenNamesItsLevel) {
    struct Case {
        int16_t storeys, structure;
        bool penthouse;
        std::vector<std::pair<int, std::string>> captions;  // every enabled, visible option
    };
    const std::vector<Case> cases = {
        {1, 1, false, {{0, "Ｆ階(１階床)"}, {1, "１階(屋根)"}, {5, "１階小屋"}}},
        {2,
         1,
         false,
         {{0, "Ｆ階(１階床)"},
          {1, "１階(２階床)"},
          {2, "２階(屋根)"},
          {5, "１階小屋"},
          {6, "２階小屋"}}},
        {2, 2, false, {{1, "１階(２階床)"}, {2, "２階(屋根)"}, {6, "２階小屋"}}},
        {3,
         1,
         false,
         {{0, "Ｆ階(１階床)"},
          {1, "１階(２階床)"},
          {2, "２階(３階床)"},
          {3, "３階(屋根)"},
          {5, "１階小屋"},
          {6, "２階小屋"},
          {7, "３階小屋"}}},
        // Four storeys: three and a penthouse.
        {3,
         1,
         true,
         {{0, "Ｆ階(１階床)"},
          {1, "１階(２階床)"},
          {2, "２階(３階床)"},
          {3, "３階(屋根)"},
          {4, "ＰＨ階"},
          {5, "１階小屋"},
          {6, "２階小屋"},
          {7, "３階小屋"}}},
        {2,
         1,
         true,
         {{0, "Ｆ階(１階床)"},
          {1, "１階(２階床)"},
          {2, "２階(屋根)"},
          {3, "ＰＨ階"},
          {5, "１階小屋"},
          {6, "２階小屋"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storeys) + " storeys, structure " +
                     std::to_string(c.structure) + (c.penthouse ? ", penthouse" : ""));
        SetStoreys(c.storeys, c.structure, c.penthouse);
        const auto o = ui::planedit::ComputeLevelOptions(1);
        std::vector<std::pair<int, std::string>> shown;
        for (int i = 0; i <= 10; ++i) {
            const auto& option = o.Options[static_cast<std::size_t>(i)];
            if (option.Enabled && option.Visible) {
                shown.emplace_back(i, option.Caption);
                EXPECT_EQ(option.Tip, option.Caption + "の入力") << i;
            } else if (!option.Enabled) {
                EXPECT_EQ(option.Caption, "") << i;
                EXPECT_EQ(option.Tip, "") << i;
            }
        }
        EXPECT_EQ(shown, c.captions);
    }
}

}  // namespace

// The building, basic-data, dead-load and penthouse pages and the live-load dialog without a
// display: what the controls show, what they store and what their side effects do.
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/plan.h"
#include "datafile/tests/file_test_util.h"
#include "ui/general/general_form.h"
#include "ui/general/tests/form_test_util.h"
#include "ui/general/live_load.h"

namespace {

class PagesFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        core::planHooks().closeLevelWindows = [this] { ++closed; };
        form.Fill();
        Settle();
    }
    void TearDown() override { core::planHooks().closeLevelWindows = nullptr; }
    void Settle() {
        core::app().DataModified = 0;
        platform::headless()->Clear();
        closed = 0;
    }
    const std::string& Shown(const char* control) { return form.FindControl(control)->state.text; }
    // Selects the entry whose text is `text` in the list combo `control`.
    void ChooseText(const char* control, const std::string& text) {
        ItemRow& row = *form.FindControl(control);
        for (std::size_t i = 0; i < row.choices.size(); ++i)
            if (row.choices[i] == text)
                return form.Choose(row.code, row.index, static_cast<int>(i));
        FAIL() << text << " is not offered by " << control;
    }
    using ItemRow = uigeneral::ItemRow;
    core::GeneralItems& g = core::general();
    core::Plan& plan = core::plan();
    uigeneral::GeneralForm form;
    int closed = 0;
};

TEST_F(PagesFormTest, BadIndexesOfThesePagesShowTheirOwnNumbers) {
    formtest::ExpectRefusedStores(
        form,
        {{2050, 5, 1103},  {2055, 0, 1149},  {2055, 15, 1149}, {2060, 15, 1104}, {2080, 2, 1105},
         {4010, 14, 1106}, {4030, 2, 1107},  {4050, 5, 1108},  {4070, 8, 1109},  {4080, -1, 1110},
         {4090, 5, 1111},  {4100, 5, 1112},  {4110, 0, 1145},  {4120, 5, 1146},  {5010, 28, 1113},
         {11010, 3, 1163}, {11020, 2, 1132}, {11030, 3, 1133}, {11040, 3, 1134}, {11050, 2, 1135},
         {11060, 2, 1136}});
}

TEST_F(PagesFormTest, FourthStoreyControlsStayHiddenAndStoreNothing) {
    plan.StoreyCount = 4;
    form.Fill();
    for (const char* control :
         {"Combo22(4)", "Fh_Text(9)", "FloorAreaText(4)", "FloorAreaExtAText(4)",
          "FloorAreaExthText(4)", "SideAreaDivTextX(5)", "SideAreaDivTextX(6)",
          "SideAreaDivTextY(5)", "SideAreaDivTextY(6)", "WinCTextX(4)", "WinCTextY(4)",
          "FixWeightCombo(5)", "FixWeightCombo(9)", "FixWeightCombo(13)"}) {
        SCOPED_TRACE(control);
        ItemRow& row = *form.FindControl(control);
        EXPECT_TRUE(row.hidden);
        EXPECT_FALSE(row.state.visible);
        Settle();
        const core::GeneralItems before = g;
        if (row.kind == uigeneral::ControlKind::ListCombo) {
            form.Choose(row.code, row.index, 1);
        } else {
            form.Type(row.code, row.index, "9");
        }
        EXPECT_TRUE(g == before);
        EXPECT_EQ(core::app().DataModified, -1);
        EXPECT_TRUE(filetest::BoxTexts().empty());
    }
    // A stored count the list does not offer shows the first entry and stays.
    EXPECT_EQ(form.FindControl("Combo20")->state.listIndex, 0);
    EXPECT_EQ(plan.StoreyCount, 4);
}

TEST_F(PagesFormTest, StoreyCountStoresAndRenamesTheStoreys) {
    form.Choose(2010, -1, 1);
    EXPECT_EQ(plan.StoreyCount, 2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(plan.TopStorey, 2);
    EXPECT_EQ(plan.LevelNames[2], "２階(屋根)");
    EXPECT_EQ(core::app().DataModified, -1);
    // A fill of a two-storey project closes nothing.
    Settle();
    form.Fill();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(form.FindControl("Combo20")->state.listIndex, 1);
    // No selection stores nothing, yet invalidates and still renames.
    Settle();
    form.Choose(2010, -1, -1);
    EXPECT_EQ(plan.StoreyCount, 2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(PagesFormTest, BuildingConversions) {
    form.Type(2030, -1, "12.5");
    EXPECT_FLOAT_EQ(g.LowerStructureWeight, 12500);
    form.Fill();
    EXPECT_EQ(Shown("Mix1WeightText"), "12.50");

    ChooseText("Combo22(0)", "積載なし");
    EXPECT_EQ(g.StoreyUses[0], 3);
    ChooseText("Combo22(1)", "積載荷重２");
    EXPECT_EQ(g.StoreyUses[1], 22);
    ChooseText("Combo23(14)", "居室の半分");
    EXPECT_EQ(g.OtherFloorUses[14], 4);
    // A stored use the roof list does not offer shows its first entry and stays.
    g.StoreyUses[0] = 1;
    form.Fill();
    EXPECT_EQ(form.FindControl("Combo22(0)")->state.listIndex, 0);
    EXPECT_EQ(g.StoreyUses[0], 1);

    // A new project has every other floor outdoors.
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(form.Find(2060, k)->state.checked, 1) << k;
    form.Tick(2060, 3, false);
    EXPECT_EQ(g.OtherFloorOutdoor[3], 0);
    EXPECT_EQ(g.OtherFloorOutdoor[2], -1);

    form.Type(2080, 1, "0.455");
    EXPECT_FLOAT_EQ(g.RafterSpacing, 0.455f);
    form.Fill();
    EXPECT_EQ(Shown("NetaPitchText(1)"), "0.455");
}

TEST_F(PagesFormTest, StructureKindRule) {
    struct Case {
        int16_t kind;
        int lowest;
        bool weightShown;
        const char* caption;
    } cases[] = {{1, 1, false, "２次設計を行う（13ｍ/9ｍ超構造/構造一級建築士）"},
                 {2, 2, true, "２次設計を行う（上部構造ルート２）"},
                 {3, 2, true, "２次設計を行う（混構造ルート２，１階のみ入力）"},
                 {7, 2, true, "２次設計を行う（混構造ルート２，１階のみ入力）"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        plan.StructureKind = c.kind;
        g.LowerStructureWeight = 5000;
        Settle();
        form.Fill();
        EXPECT_EQ(closed, 0);  // a fill never closes the storey windows
        EXPECT_EQ(plan.LowestStorey, c.lowest);
        EXPECT_EQ(form.Find(2030, -1)->state.visible, c.weightShown);
        EXPECT_EQ(form.Find(7030, -1)->label, c.caption);
        EXPECT_FLOAT_EQ(g.LowerStructureWeight, 5000);
    }
    // Each choice by the user runs the rule in full, the same kind again too.
    Settle();
    form.Choose(2020, -1, 1);
    form.Choose(2020, -1, 1);
    EXPECT_EQ(plan.StructureKind, 2);
    EXPECT_EQ(closed, 2);
    form.Choose(2020, -1, 0);
    EXPECT_FALSE(form.Find(2030, -1)->state.visible);
    EXPECT_FLOAT_EQ(g.LowerStructureWeight, 5000);
}

TEST_F(PagesFormTest, HeightsAndAreasByStoreyCount) {
    plan.StoreyCount = 2;
    g.StoreyHeights[3] = 2.9f;
    g.SideAreas[0 + 2 * 3 + 12 * 0] = 4;  // set 0, level 3, upper part, X
    form.Fill();
    EXPECT_EQ(Shown("Fh_Text(2)"), "0");
    EXPECT_EQ(Shown("SideAreaDivTextX(4)"), "0");
    form.Type(4010, 2, "2.8");
    EXPECT_FLOAT_EQ(g.StoreyHeights[3], 2.8f);
    form.Type(4070, 4, "7");
    EXPECT_FLOAT_EQ(g.SideAreas[6], 4);

    // The roof box stores into the level above the top storey, in X and in Y.
    for (int16_t count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        plan.StoreyCount = count;
        form.Type(4070, 7, "11.25");
        form.Type(4080, 7, "12.5");
        EXPECT_FLOAT_EQ(g.SideAreas[static_cast<std::size_t>(2 * (count + 1) + 12)], 11.25f);
        EXPECT_FLOAT_EQ(g.SideAreas[static_cast<std::size_t>(2 * (count + 1) + 12 + 24)], 12.5f);
    }

    g.FloorAreas[2] = 50.5f;
    g.MaxHeight = 8.12345f;
    g.WindCoefficientInputs[4] = 1.25f;  // the roof in Y
    g.RoofShape = 9;
    form.Fill();
    EXPECT_EQ(Shown("FloorAreaText(2)"), "50.5");
    EXPECT_EQ(Shown("Fh_Text(0)"), "8.1235");
    EXPECT_EQ(Shown("WinCTextY(0)"), "1.25");
    EXPECT_EQ(Shown("WinCTextX(0)"), "0.0");
    EXPECT_EQ(form.FindControl("Combo40")->state.listIndex, 0);
    form.Choose(4020, -1, 3);
    EXPECT_EQ(g.RoofShape, 3);
    form.Type(4110, 3, "6.5");
    form.Type(4120, 1, "1.4");
    EXPECT_FLOAT_EQ(g.LoftAreas[3], 6.5f);
    EXPECT_FLOAT_EQ(g.LoftHeights[1], 1.4f);
    form.Tick(4040, -1, true);
    EXPECT_EQ(g.HeavyRoof, -1);
}

TEST_F(PagesFormTest, SideAreaSetsSwitchAndShareOneButton) {
    plan.StoreyCount = 2;
    g.SharedSideAreas = 0;
    g.SideAreas[0 + 2 * 1] = 3;       // level 1 upper X: set 0
    g.SideAreas[1 + 2 * 1] = 5;       // set 1
    g.SideAreas[0 + 2 * 2 + 12] = 6;  // level 2 lower X: the same in both sets
    g.SideAreas[1 + 2 * 2 + 12] = 6;
    form.Fill();
    EXPECT_TRUE(form.SideAreaButtonVisible());
    EXPECT_EQ(form.SideAreaButtonCaption(), "87条用");
    // A text typed as "1.50" shows as "1.5" in the other set.
    form.Type(4090, 1, "1.50");
    Settle();
    form.SwitchSideAreaSet();
    EXPECT_EQ(form.SideAreaSet(), 1);
    EXPECT_EQ(form.SideAreaButtonCaption(), "46条用");
    EXPECT_EQ(Shown("SideAreaDivTextX(0)"), "5");
    EXPECT_EQ(Shown("WinCTextX(1)"), "1.5");
    EXPECT_EQ(core::app().DataModified, 0) << "the switch stores nothing";
    // Typing stores into the set shown.
    form.Type(4070, 0, "8");
    EXPECT_FLOAT_EQ(g.SideAreas[1 + 2], 8);
    EXPECT_FLOAT_EQ(g.SideAreas[0 + 2], 3);
    form.SwitchSideAreaSet();
    EXPECT_EQ(Shown("SideAreaDivTextX(0)"), "3");
    EXPECT_FLOAT_EQ(g.SideAreas[1 + 2], 8);

    // Ticking the shared box with set 1 shown goes back to set 0 first, then hides the button.
    form.SwitchSideAreaSet();
    form.Tick(4060, -1, true);
    EXPECT_EQ(g.SharedSideAreas, -1);
    EXPECT_EQ(form.SideAreaSet(), 0);
    EXPECT_EQ(Shown("SideAreaDivTextX(0)"), "3");
    EXPECT_FALSE(form.SideAreaButtonVisible());
    form.Tick(4060, -1, false);
    EXPECT_TRUE(form.SideAreaButtonVisible());
    EXPECT_EQ(form.SideAreaSet(), 0);
}

// The switch stores nothing: every box already stored what was typed, and writing the texts
// back would round the values to the decimals shown (5.824002 as 5.824). The penthouse boxes
// keep showing the same values. While a box holds a text that is no number the set stays.
TEST_F(PagesFormTest, SwitchStoresNothing) {
    g.SharedSideAreas = 0;
    g.SideAreas[2] = 5.824002f;
    g.PenthouseSideAreas[3 + 4] = 2.123456f;
    form.Fill();
    Settle();
    form.SwitchSideAreaSet();
    EXPECT_EQ(Shown("SideAreaDivPentY(2)"), "2.1235");
    form.SwitchSideAreaSet();
    EXPECT_EQ(Shown("SideAreaDivTextX(0)"), "5.824");
    EXPECT_EQ(g.SideAreas[2], 5.824002f);
    EXPECT_EQ(g.PenthouseSideAreas[3 + 4], 2.123456f);
    EXPECT_EQ(core::app().DataModified, 0);
    form.Type(4070, 0, "4.5x");
    form.SwitchSideAreaSet();
    EXPECT_EQ(form.SideAreaSet(), 0);
    EXPECT_EQ(Shown("SideAreaDivTextX(0)"), "4.5x");
    EXPECT_EQ(g.SideAreas[2], 5.824002f);
}

TEST_F(PagesFormTest, Penthouse) {
    plan.StoreyCount = 2;
    form.Tick(11010, 0, true);
    EXPECT_EQ(plan.PenthouseOn, -1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(plan.TopStorey, 3);
    EXPECT_EQ(plan.LevelNames[3], "ＰＨ階(ＰＨ屋根)");
    form.Tick(11010, 0, false);
    EXPECT_EQ(plan.TopStorey, 2);
    form.Tick(11010, 2, true);
    EXPECT_EQ(g.PenthouseDiaphragmCheck, -1);

    // The roof row is level 1, lower part; level 1, upper part never changes.
    g.PenthouseSideAreas[1] = 9;
    form.Type(11030, 2, "3.5");
    form.Type(11030, 1, "1.5");
    form.Type(11040, 0, "2");
    EXPECT_FLOAT_EQ(g.PenthouseSideAreas[3], 3.5f);
    EXPECT_FLOAT_EQ(g.PenthouseSideAreas[0], 1.5f);
    EXPECT_FLOAT_EQ(g.PenthouseSideAreas[2 + 4], 2);
    EXPECT_FLOAT_EQ(g.PenthouseSideAreas[1], 9);
    form.Type(11060, 1, "0.8");
    EXPECT_FLOAT_EQ(g.PenthouseWindCoefficientInputs[1 + 2], 0.8f);
    form.Type(4050, 0, "6.5");
    EXPECT_FLOAT_EQ(g.PenthouseFloorArea, 6.5f);
    form.Type(11020, 1, "2.1");
    EXPECT_FLOAT_EQ(g.PenthouseHeight, 2.1f);
    form.Fill();
    EXPECT_EQ(Shown("WinCPentTextX(0)"), "0.0");

    form.Type(11070, -1, "PH床: a,b\"c = 300");
    EXPECT_EQ(g.PenthouseFloorDeadLoad.Text, "PH床: a'b'c = 300");
    EXPECT_EQ(Shown("FixWPentCombo"), "PH床: a,b\"c = 300");
}

TEST_F(PagesFormTest, DeadLoads) {
    const auto& lists = core::choiceLists();
    ChooseText("FixWeightCombo(0)", lists.RoofBuildUps[2]);
    EXPECT_EQ(g.RoofDeadLoad.Text, lists.RoofBuildUps[2]);
    core::ParseFixedLoadTexts();
    EXPECT_FLOAT_EQ(core::generalPrep().RoofDeadLoad.Total, 850);

    // Each record by its combo.
    struct Case {
        int index;
        core::DeadLoadRecord* record;
    } cases[] = {{1, &g.CeilingDeadLoad},        {2, &g.FloorDeadLoads[1]},
                 {4, &g.FloorDeadLoads[3]},      {6, &g.InnerWallDeadLoads[1]},
                 {8, &g.InnerWallDeadLoads[3]},  {10, &g.OuterWallDeadLoads[1]},
                 {12, &g.OuterWallDeadLoads[3]}, {14, &g.OtherDeadLoads[1]},
                 {27, &g.OtherDeadLoads[14]}};
    for (const Case& c : cases) {
        form.Type(5010, c.index, "x,y\"z\r\n = 12");
        EXPECT_EQ(c.record->Text, "x'y'z = 12") << c.index;
    }
    // Trailing blanks go when shown.
    g.CeilingDeadLoad.Text = "abc   ";
    form.Fill();
    EXPECT_EQ(Shown("FixWeightCombo(1)"), "abc");
    // A bare number is a total without a name.
    form.Type(5010, 16, "123");
    core::ParseFixedLoadTexts();
    EXPECT_FLOAT_EQ(core::generalPrep().OtherDeadLoads[3].Total, 123);

    // The lists: the first floor has its own, "その他３" only its own entry.
    EXPECT_EQ(form.FindControl("FixWeightCombo(2)")->choices, lists.GroundFloorBuildUps);
    EXPECT_EQ(form.FindControl("FixWeightCombo(3)")->choices, lists.FloorBuildUps);
    EXPECT_EQ(form.FindControl("FixWPentCombo")->choices, lists.FloorBuildUps);
    EXPECT_EQ(form.FindControl("FixWeightCombo(16)")->choices,
              std::vector<std::string>{lists.OtherLoadLines[2]});
}

TEST_F(PagesFormTest, OwnTextKeptAtTheTopOnce) {
    ItemRow& roof = *form.FindControl("FixWeightCombo(0)");
    const std::size_t presets = roof.choices.size();
    EXPECT_FALSE(form.KeepOwnText(5010, 0));  // the new project's text is a preset
    roof.state.text = "瓦 : 600 = 600";
    EXPECT_TRUE(form.KeepOwnText(5010, 0));
    EXPECT_EQ(roof.choices.front(), "瓦 : 600 = 600");
    for (const char* same : {"瓦 : 600 = 600", "  瓦 : 600 = 600 ", "瓦 : 600 = 600"}) {
        roof.state.text = same;
        EXPECT_FALSE(form.KeepOwnText(5010, 0)) << same;
    }
    roof.state.text = "Tile";
    EXPECT_TRUE(form.KeepOwnText(5010, 0));
    roof.state.text = " TILE ";
    EXPECT_FALSE(form.KeepOwnText(5010, 0));
    EXPECT_EQ(roof.choices.size(), presets + 2);
    // Another combo's list is its own.
    EXPECT_EQ(form.FindControl("FixWeightCombo(1)")->choices.size(),
              core::choiceLists().CeilingBuildUps.size());
}

class LiveLoadFormTest : public PagesFormTest {};

TEST_F(LiveLoadFormTest, LoadsShowAsIntegersAndStoreWholeNewtons) {
    g.UserLiveLoads[1] = -120;  // floors of use 2
    g.UserLiveLoadNames[3] = "倉庫";
    uigeneral::LiveLoadForm dialog;
    EXPECT_EQ(dialog.Load(0, 2), "-120");
    EXPECT_EQ(dialog.Name(4), "倉庫");
    struct Case {
        const char* text;
        int16_t stored;
    } cases[] = {{"", 0}, {"1800", 1800}, {"１２０", 120}, {"32767", 32767}, {"-32768", -32768}};
    for (const Case& c : cases) {
        dialog.Load(1, 3) = c.text;
        Settle();
        EXPECT_FALSE(dialog.Accept().has_value()) << c.text;
        EXPECT_EQ(g.UserLiveLoads[4 + 2], c.stored) << c.text;
        EXPECT_EQ(core::app().DataModified, -1);
    }
    dialog.Name(1) = "書\r\n庫";
    dialog.Accept();
    EXPECT_EQ(g.UserLiveLoadNames[0], "書庫");
    EXPECT_EQ(uigeneral::LiveLoadForm::LoadBox(2, 2), "Text3(2)");
}

TEST_F(LiveLoadFormTest, AValuePastTheEntryOrADecimalIsRefusedAndNothingStored) {
    for (const char* bad : {"40000", "32767.5", "-1e9", "-32769", "1800.5"}) {
        SCOPED_TRACE(bad);
        uigeneral::LiveLoadForm dialog;
        dialog.Name(1) = "changed";
        dialog.Load(0, 1) = "100";
        dialog.Load(2, 2) = bad;
        dialog.Load(0, 3) = "50000";  // a later row is not reached
        Settle();
        const core::GeneralItems before = g;
        const auto refused = dialog.Accept();
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, "Text3(2)");
        EXPECT_TRUE(g == before);
        EXPECT_EQ(core::app().DataModified, 0);
        EXPECT_EQ(filetest::BoxTexts(), std::vector<std::string>{"入力値が不正です。"});
    }
}

TEST_F(LiveLoadFormTest, OkAlwaysInvalidatesCancelNever) {
    {
        uigeneral::LiveLoadForm dialog;
        dialog.Load(0, 1) = "999";  // left without "了解"
    }
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_EQ(g.UserLiveLoads[0], 0);
    uigeneral::LiveLoadForm dialog;
    EXPECT_FALSE(dialog.Accept().has_value());
    EXPECT_EQ(core::app().DataModified, -1);
}

}  // namespace

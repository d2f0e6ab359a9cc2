// The general-items form of the sub program without widgets: what a change stores, the
// switches, the reset buttons and the species grid.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app_state.h"
#include "platform/printer_surface.h"
#include "sub/design/run_state.h"
#include "sub/program/sub_general_items.h"
#include "sub/program/sub_input_support.h"
#include "sub/program/tests/sub_test_util.h"

namespace {

using sub::GeneralItemsForm;
namespace gi = sub::general_item;

// The form works on state it shares with the rest of the program, core::app() and sub::subData().
// The tests therefore put that state in place, call Load, drive a control by item code and index,
// then look at both the control and the stored item. DataModified reads 0 when clear and -1 when
// set.
class SubGeneralItems : public subtest::SubFixture {
  protected:
    void SetUp() override {
        SubFixture::SetUp();
        // Cleared after the base set-up, so that a -1 seen later comes from the test's own
        // actions.
        core::app().DataModified = 0;
    }
    GeneralItemsForm form;
};

TEST_F(SubGeneralItems, LoadingFillsTheControlsAndStoresNothing) {
    // A reference to the live data, not a copy: the checks after Load and after each edit see what
    // the form wrote there.
    auto& d = sub::subData();
    d.FootingSafetyFactor = 1.5f;
    d.FoundationKind = 5;  // outside the list: the switch makes it 1 as the window loads
    form.Load();
    // Load did change the data, since FoundationKind went from 5 to 1, yet that correction must
    // not count as a change by the user.
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_EQ(core::app().GeneralItemsWindowOpen, -1);
    EXPECT_EQ(form.Text(gi::kSlab, 2), "1.50");
    EXPECT_EQ(form.Text(gi::kDeflection, 0), "300");
    EXPECT_EQ(form.Text(gi::kDeflection, 1), "2");
    EXPECT_EQ(form.Text(gi::kWindSpeed), "46");
    // List positions count from 0 and the stored kinds from 1, so kind 1 is position 0.
    EXPECT_EQ(form.ListIndex(gi::kFoundation), 0);
    EXPECT_EQ(d.FoundationKind, 1);
    form.Unload();
    EXPECT_EQ(core::app().GeneralItemsWindowOpen, 0);
}

TEST_F(SubGeneralItems, WindSpeedTextsStoreOnlyAWholeNumber) {
    // A decimal is refused like a letter: 36.5 is no speed of 36.
    struct Case {
        const char* typed;
        // The value expected after the row has run. The rows share one form and build on each
        // other: "36" stores 36, "36.5" is refused and leaves 36, full-width ３４ stores 34, and
        // "abc" leaves that 34. Reordering the rows changes the expected numbers.
        int16_t stored;
        bool wrong;
    } cases[] = {{"34.5", 46, true},  {"36", 36, false},   {"36.5", 36, true},
                 {"３４", 34, false}, {"abc", 34, true},   {"３４．５", 34, true},
                 {"50", 50, false},   {"51", 50, true},    {"25", 25, false},
                 {"24", 25, true},    {"-9999", 25, true}, {"123456", 25, true},
                 {"3O", 25, true},    {"3\n4", 25, true}};
    form.Load();
    for (const Case& c : cases) {
        // Cleared for each row, because the check below expects even a refused text to mark the
        // data as changed.
        core::app().DataModified = 0;
        form.TypeText(gi::kWindSpeed, -1, c.typed);
        // A text that is no number, or a speed outside 25..50 m/s, stores nothing: the speed
        // stays as it was, never held at the limit.
        EXPECT_EQ(sub::subData().BaseWindSpeed, c.stored) << c.typed;
        EXPECT_EQ(form.Wrong(gi::kWindSpeed, -1), c.wrong) << c.typed;
        EXPECT_EQ(core::app().DataModified, -1) << c.typed;
    }
    // The last accepted speed was 25, so finding 34 afterwards proves that choosing from the list
    // stores as well as typing does.
    form.ChooseListItem(gi::kWindSpeed, -1, 2);
    EXPECT_EQ(form.Text(gi::kWindSpeed), "34");
    EXPECT_EQ(sub::subData().BaseWindSpeed, 34);
}

// A value beyond what a single-precision item holds is refused whatever its sign: 1e39 was
// stored as the number reader's cap of 1E+30 while -1e39 was refused.
TEST_F(SubGeneralItems, ANumberBeyondASingleIsRefusedEitherSign) {
    form.Load();
    form.TypeText(gi::kBuilding, 0, "12.5");
    // The refusals below are recognised by this value surviving, so the test stops here if it was
    // not stored.
    ASSERT_FLOAT_EQ(sub::subData().BuildingWeight, 12.5f);
    // 1e39 fits a double but exceeds the largest single, about 3.4e38; 1e400 exceeds a double too.
    for (const char* typed : {"1e39", "-1e39", "1e400"}) {
        form.TypeText(gi::kBuilding, 0, typed);
        EXPECT_FLOAT_EQ(sub::subData().BuildingWeight, 12.5f) << typed;
        EXPECT_TRUE(form.Wrong(gi::kBuilding, 0)) << typed;
    }
    // A large number that a single can hold is still accepted, also straight after a refusal.
    form.TypeText(gi::kBuilding, 0, "90000");
    EXPECT_FLOAT_EQ(sub::subData().BuildingWeight, 90000.0f);
}

TEST_F(SubGeneralItems, AChangeDisablesThePrintItemsOrGoesToTheHook) {
    form.Load();
    // Filled after Load and with a nonzero value, so the zeros found below can only come from the
    // typed change.
    sub::subPrintItems().CheckEnabled.fill(-1);
    form.TypeText(gi::kSoil, -1, "30");
    for (int16_t enabled : sub::subPrintItems().CheckEnabled) EXPECT_EQ(enabled, 0);
    int hooked = 0;
    // The hook captures a local by reference, so it may be called only while this test body runs.
    sub::subInputHooks().markChanged = [&] { ++hooked; };
    core::app().DataModified = 0;
    form.TypeText(gi::kSoil, -1, "40");
    EXPECT_EQ(hooked, 1);
    // With a hook set, marking is left to it and the form does not touch DataModified itself. The
    // typed value is still stored, as the next check shows.
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_FLOAT_EQ(sub::subData().SoilBearingCapacity, 40);
}

TEST_F(SubGeneralItems, HeavySnowCheckShowsTheLongTermBoxOnly) {
    sub::subData().HeavySnowArea = 0;
    form.Load();
    EXPECT_FALSE(form.LongSnowVisible());
    form.SetCheck(gi::kHeavySnow, -1, 1);
    EXPECT_TRUE(form.LongSnowVisible());
    // The box's check value 1 is stored as -1, unlike the survey checks, which keep the 1.
    EXPECT_EQ(sub::subData().HeavySnowArea, -1);
    EXPECT_EQ(core::app().DataModified, -1);
    form.TypeText(gi::kSnowLoads, 0, "1200");
    // Full-width digits are read like ordinary ones here too, so ９００ stores 900.
    form.TypeText(gi::kSnowLoads, 1, "９００");
    EXPECT_FLOAT_EQ(sub::subData().SnowLoadLong, 1200);
    EXPECT_FLOAT_EQ(sub::subData().SnowLoadShort, 900);
    form.SetCheck(gi::kHeavySnow, -1, 0);
    EXPECT_FALSE(form.LongSnowVisible());
    EXPECT_EQ(sub::subData().HeavySnowArea, 0);
}

TEST_F(SubGeneralItems, MatFoundationSwitchesTheCaptionsBoxesAndFigure) {
    form.Load();
    EXPECT_TRUE(form.StripBoxesVisible());
    EXPECT_TRUE(form.FoundationFigureVisible());
    EXPECT_FALSE(form.FifthCaptionVisible());
    EXPECT_EQ(form.FoundationCaptions()[0], "基礎全長   ΣＬ(m)");
    form.ChooseListItem(gi::kFoundation, -1, 1);
    EXPECT_EQ(sub::subData().FoundationKind, 2);
    EXPECT_FALSE(form.StripBoxesVisible());
    EXPECT_TRUE(form.MatBoxesVisible());
    EXPECT_FALSE(form.FoundationFigureVisible());
    EXPECT_TRUE(form.FifthCaptionVisible());
    EXPECT_EQ(form.FoundationCaptions()[4], "積載荷重        (kN)");
    form.TypeText(gi::kMat, 1, "55.5");
    EXPECT_FLOAT_EQ(sub::subData().MatFirstFloorWeight, 55.5f);
    // A list without a selection stores nothing and still marks the change.
    core::app().DataModified = 0;
    form.ChooseListItem(gi::kFoundation, -1, -1);
    EXPECT_EQ(sub::subData().FoundationKind, 2);
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(SubGeneralItems, ResetButtonsWriteTheBuiltInTables) {
    auto& d = sub::subData();
    // Values that differ from the built-in ones, so that the reset has something visible to
    // replace.
    d.RebarTensionLong = {1, 1, 1};
    d.ConcreteShearShort = {2, 2, 2, 2, 2};
    d.RebarGrade = 2;
    form.Load();
    form.ResetRebar();
    const char* rebar[] = {"155", "235", "195", "295", "215", "345"};
    // Long and short values alternate, two boxes to a grade: box 4 is "215" and lands in
    // RebarTensionLong[2].
    for (int16_t i = 0; i < 6; ++i) EXPECT_EQ(form.Text(gi::kRebar, i), rebar[i]);
    EXPECT_FLOAT_EQ(d.RebarTensionLong[2], 215);
    // The reset replaces the strengths and leaves the chosen grade alone.
    EXPECT_EQ(d.RebarGrade, 2);
    form.ResetConcrete();
    const char* concrete[] = {"0.6",   "0.9",  "0.7",  "1.05", "0.73",
                              "1.095", "0.76", "1.14", "0.79", "1.185"};
    // The same pairing over five grades, each short value being 1.5 times its long one: 0.79 in
    // box 8 gives 1.185 in box 9, which is ConcreteShearShort[4].
    for (int16_t i = 0; i < 10; ++i) EXPECT_EQ(form.Text(gi::kConcrete, i), concrete[i]);
    EXPECT_FLOAT_EQ(d.ConcreteShearShort[4], 1.185f);
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(SubGeneralItems, GridShowsTheValuesInTheirFormats) {
    auto& d = sub::subData();
    // The stored order is not the column order: index 5 appears in cell 8, index 6 in cell 4,
    // index 7 in cell 6 and index 8 in cell 9.
    d.SpeciesValues[1] = {22.2f, 9.0f, 28.2f, 2.4f, 9.0f, 11000.0f, 0.0f, 0.000001f, 0.0f};
    d.SpeciesValues[2][8] = 11000.5f;
    form.Load();
    EXPECT_EQ(form.Cell(1, 1), "22.2");
    EXPECT_EQ(form.Cell(1, 2), "9.0");
    EXPECT_EQ(form.Cell(1, 8), "11000");
    EXPECT_EQ(form.Cell(1, 4), "");
    // The stored 0.000001 is not exactly zero but is shown blank like one, not as "0.0".
    EXPECT_EQ(form.Cell(1, 6), "");
    EXPECT_EQ(form.Cell(1, 9), "");
    EXPECT_EQ(form.Cell(2, 9), "11000.5");
    // The reset shows the width-direction Young's modulus with its decimal.
    form.ResetSpecies();
    EXPECT_EQ(form.Cell(6, 9), "11000.0");
    EXPECT_EQ(form.Cell(6, 8), "12000");
    EXPECT_EQ(form.Cell(1, 0), "米松(無等級)");
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(SubGeneralItems, EditingACellStoresTheWholeTable) {
    auto& d = sub::subData();
    form.Load();
    // Rows are 360 high and count from 1, so y = 10 falls in row 1 and 360 * 5 + 10 in row 6.
    // Column 1 holds the name, cell 0, which makes a cell number one less than its column.
    ASSERT_TRUE(form.MouseUp(1800, 10));  // row 1, column 2 (cell 1, compression)
    EXPECT_EQ(form.CurrentRow(), 1);
    EXPECT_EQ(form.CurrentColumn(), 2);
    EXPECT_EQ(form.EditorAt().text, "22.2");
    // Two edits in a row without leaving the cell, as while typing 23: each one must reach the
    // data at once.
    form.EditCell("2");
    EXPECT_FLOAT_EQ(d.SpeciesValues[1][0], 2.0f);
    form.EditCell("23");
    EXPECT_FLOAT_EQ(d.SpeciesValues[1][0], 23.0f);
    // An emptied cell stores 0; a name keeps its blanks on screen and is stored trimmed.
    form.MouseUp(4000, 360 * 5 + 10);  // row 6, column 5 (cell 4, bending in width)
    form.EditCell("");
    EXPECT_EQ(d.SpeciesValues[6][6], 0.0f);
    form.MouseUp(10, 360 * 9 + 10);
    // The line break is dropped while the blanks around it stay in the cell.
    form.EditCell("  杉\r\n ");
    EXPECT_EQ(form.Cell(10, 0), "  杉 ");
    EXPECT_EQ(d.SpeciesNames[10], "杉");
}

TEST_F(SubGeneralItems, ReleaseOutsideTheRowsOpensNoEditor) {
    form.Load();
    // Puts the current cell at row 4, column 3; the refused releases below must leave it there.
    // With twelve rows the grid ends at 360 * 12 = 4320, so 4321 is already outside.
    form.MouseUp(3000, 360 * 3 + 5);
    struct Case {
        float x, y;
    } outside[] = {{100, -400}, {100, 360 * 12 + 1}, {100, 99999}};
    for (const Case& c : outside) {
        EXPECT_FALSE(form.MouseUp(c.x, c.y)) << c.y;
        EXPECT_EQ(form.CurrentRow(), 4);
        EXPECT_EQ(form.CurrentColumn(), 3);
    }
    // Beyond the last column edge the column stays.
    EXPECT_TRUE(form.MouseUp(20000, 10));
    // The row still follows the release although the column does not, so the two are decided
    // separately.
    EXPECT_EQ(form.CurrentRow(), 1);
    EXPECT_EQ(form.CurrentColumn(), 3);
}

TEST_F(SubGeneralItems, TabWrapsThroughTheCellsAndLeavesAtBothCorners) {
    using Stop = GeneralItemsForm::GridStop;
    form.Load();
    EXPECT_EQ(form.TabIntoGrid(), Stop::Editor);
    EXPECT_EQ(form.CurrentRow(), 1);
    EXPECT_EQ(form.CurrentColumn(), 1);
    // Going back from the first cell leaves the grid without moving the current cell, so the nine
    // tabs that follow count from column 1 and end in column 10.
    EXPECT_EQ(form.BackTabFromEditor(), Stop::ResetButton);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(form.TabFromEditor(), Stop::Editor);
    EXPECT_EQ(form.CurrentColumn(), 10);
    EXPECT_EQ(form.TabFromEditor(), Stop::Editor);
    EXPECT_EQ(form.CurrentRow(), 2);
    EXPECT_EQ(form.CurrentColumn(), 1);
    EXPECT_EQ(form.BackTabFromEditor(), Stop::Editor);
    EXPECT_EQ(form.CurrentRow(), 1);
    EXPECT_EQ(form.CurrentColumn(), 10);
    // Entering backwards starts at the last cell, row 12 and column 10, wherever the current cell
    // was; here it was row 1, column 10.
    EXPECT_EQ(form.BackTabIntoGrid(), Stop::Editor);
    EXPECT_EQ(form.CurrentRow(), 12);
    EXPECT_EQ(form.CurrentColumn(), 10);
    EXPECT_EQ(form.EditorAt().left, 8172);
    EXPECT_EQ(form.TabFromEditor(), Stop::ResetButton);
    EXPECT_EQ(form.CurrentRow(), 12);
}

TEST_F(SubGeneralItems, IndexOutsideItsControlsShowsTheCodeAndStillMarksChanged) {
    struct Case {
        // For the indexed items the index is mostly the first one past the end, such as 2 for the
        // two snow boxes. Each item reports its own code, and an unknown item such as 9999 has one
        // as well.
        int16_t item, index, code;
    } cases[] = {{gi::kSnowLoads, 2, 1100}, {gi::kBuilding, 3, 1102},    {gi::kStrip, 4, 1104},
                 {gi::kMat, 5, 1106},       {gi::kSlab, -1, 1108},       {gi::kRebar, 6, 1110},
                 {gi::kConcrete, 10, 1112}, {gi::kDeflection, 12, 1114}, {gi::kReduction, 3, 1140},
                 {9999, -1, 1116}};
    form.Load();
    // The whole data as text, so that a stray write into any dumped item shows up, not just into
    // the item addressed.
    const std::string before = subtest::Dump(sub::subData());
    for (const Case& c : cases) {
        ClearBoxes();
        core::app().DataModified = 0;
        // Called directly, since no control exists to type into at these indexes.
        form.StoreGeneralItem(c.item, c.index);
        // Stops the test before Boxes()[0] is read from an empty list.
        ASSERT_EQ(Boxes().size(), 1u) << c.item;
        EXPECT_EQ(Boxes()[0], "致命的エラー F" + std::to_string(c.code));
        EXPECT_EQ(core::app().DataModified, -1) << c.item;
    }
    EXPECT_EQ(subtest::Dump(sub::subData()), before);
}

TEST_F(SubGeneralItems, EveryBoxStoresIntoItsItem) {
    auto& d = sub::subData();
    form.Load();
    form.TypeText(gi::kBuilding, 2, "6.5");
    form.TypeText(gi::kSoil, -1, "50");
    form.TypeText(gi::kStrip, 3, "15");
    form.TypeText(gi::kSlab, 0, "20");
    form.TypeText(gi::kRebar, 3, "300");
    form.TypeText(gi::kConcrete, 9, "1.2");
    form.TypeText(gi::kReduction, 1, "20");
    form.TypeText(gi::kCreep, -1, "2.5");
    // The deflection boxes come in fours: long ratio, long limit, short ratio, short limit. Box 6
    // is 4 * 1 + 2, the short ratio of entry 1, and box 11 is 4 * 2 + 3, the short limit of entry
    // 2.
    form.TypeText(gi::kDeflection, 6, "200");
    form.TypeText(gi::kDeflection, 11, "3");
    // An option stores its index as it is, so 2 stays 2, while the lists below store one more than
    // their position: terrain 2 becomes 3.
    form.ClickOption(gi::kRebarGrade, 2);
    form.ClickOption(gi::kConcreteGrade, 4);
    form.SetCheck(gi::kSurvey, 3, 1);
    form.ChooseListItem(gi::kTerrain, -1, 2);
    form.ChooseListItem(gi::kWindGrade, -1, 1);
    EXPECT_FLOAT_EQ(d.EavesHeight, 6.5f);
    EXPECT_FLOAT_EQ(d.SoilBearingCapacity, 50);
    EXPECT_FLOAT_EQ(d.StripRiserWidth, 15);
    EXPECT_FLOAT_EQ(d.SlabThickness, 20);
    EXPECT_FLOAT_EQ(d.RebarTensionShort[1], 300);
    EXPECT_FLOAT_EQ(d.ConcreteShearShort[4], 1.2f);
    EXPECT_EQ(d.SectionReductionA, 20);
    EXPECT_FLOAT_EQ(d.CreepFactor, 2.5f);
    EXPECT_FLOAT_EQ(d.DeflectionRatioShort[1], 200);
    EXPECT_FLOAT_EQ(d.DeflectionLimitShort[2], 3);
    EXPECT_EQ(d.RebarGrade, 2);
    EXPECT_EQ(d.ConcreteGrade, 4);
    EXPECT_EQ(d.GroundSurveyChecks[3], 1);
    EXPECT_EQ(d.TerrainCategory, 3);
    EXPECT_EQ(d.WindGrade, 2);
}

TEST_F(SubGeneralItems, GridDrawingShowsHeaderNumbersAndCells) {
    form.Load();
    platform::RecordingSurface s;
    form.PaintGrid(s);
    const std::vector<std::string> texts = s.Commands("text");
    // "text x y <text>": the text after the second number.
    auto has = [&](const std::string& t) {
        for (const std::string& c : texts) {
            // Starts at 5, just past "text ", to find the space after x, then the one after y. In
            // "text 10 20 C" these are at 7 and 10, which leaves "C"; blanks inside the drawn text
            // are kept.
            const size_t second = c.find(' ', c.find(' ', 5) + 1);
            // Compares the whole text, so a short one such as "C" is not found inside a longer
            // caption.
            if (c.substr(second + 1) == t) return true;
        }
        return false;
    };
    for (const char* t :
         {"番号", "材種名称", "基準強度 F (N/mm2)", "ヤング係数", "C", "A", "22.2", "米松(無等級)"})
        EXPECT_TRUE(has(t)) << t;
}

}  // namespace

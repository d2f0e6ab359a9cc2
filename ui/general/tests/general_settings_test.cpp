// The basic-settings and special-settings pages and the beam-material dialog without a display.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "core/general_items.h"
#include "datafile/tests/file_test_util.h"
#include "ui/general/beam_material.h"
#include "ui/general/general_form.h"
#include "ui/general/tests/form_test_util.h"

namespace {

// Checks how the settings pages and the beam-material dialog turn typed texts, ticks and list
// choices into the shared general items, and how a fill shows those items again. The form writes
// to the model as soon as a box changes, whereas the dialog copies the model when it is
// constructed and writes back on Accept. Tests therefore set an item first and then fill the form
// or construct the dialog. Settling between steps lowers the change flag, so that a later -1 or 0
// tells what the last step did.
class SettingsFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        form.Fill();
        Settle();
    }
    void Settle() {
        core::app().DataModified = 0;
        platform::headless()->Clear();
    }
    const std::string& Shown(const char* control) { return form.FindControl(control)->state.text; }
    core::GeneralItems& g = core::general();
    uigeneral::GeneralForm form;
};

TEST_F(SettingsFormTest, BadIndexesShowTheirOwnNumbers) {
    // Some codes count their boxes from 1, so index 0 is the bad one for 13030, 13042, 14020,
    // 14040 and 14050. The rest are tried with an index above their range.
    formtest::ExpectRefusedStores(
        form,
        {{12020, 2, 1138}, {12030, 3, 1139}, {12050, 3, 1140}, {12060, 5, 1141}, {12070, 2, 1142},
         {12080, 2, 1143}, {12090, 2, 1144}, {13000, 2, 1147}, {13010, 3, 1148}, {13020, 2, 1150},
         {13030, 0, 1151}, {13040, 4, 1151}, {13042, 0, 1151}, {14010, 5, 1152}, {14020, 0, 1153},
         {14030, 4, 1159}, {14040, 0, 1160}, {14050, 0, 1159}, {14060, 4, 1160}, {14070, 2, 1165}});
}

// Each box's text as its item keeps it; a value beyond what the item takes (the ±9999 of the
// lengths and reductions, the 30 kN/m of a floor shear capacity, the 16 bits of the wall
// multiplier's ceiling) is refused: the item keeps what it held and the box shows as wrong.
TEST_F(SettingsFormTest, BasicSettingsConversions) {
    struct Case {
        int code, index;
        const char* typed;
        // A function rather than a value, so that the item can be read both before and after
        // typing and compared as a double whatever its own type.
        std::function<double()> item;
        std::optional<double> stored;  // nothing: refused
    };
    const core::GeneralItems& items = g;
    // Lengths are stored as ten times the typed value and shear strengths as a thousand times, and
    // the limit applies to the result: 1000 would give 10000, beyond 9999, and is refused. The
    // roof strength reaches down to -32768. For the wall multiplier 40000 is refused like 99999,
    // so the 16 bits are signed and end at 32767.
    const Case cases[] = {
        {12020, 0, "1000", [&items] { return items.BeamWidths[0]; }, {}},
        {12020, 0, "12", [&items] { return items.BeamWidths[0]; }, 120},
        {12080, 0, "12.5", [&items] { return items.FloorShearStrength; }, 12500},
        {12080, 0, "30", [&items] { return items.FloorShearStrength; }, 30000},
        {12080, 0, "35", [&items] { return items.FloorShearStrength; }, {}},
        {12080, 1, "2.5", [&items] { return items.RoofShearStrength; }, 2500},
        {12080, 1, "-1e9", [&items] { return items.RoofShearStrength; }, {}},
        {12080, 1, "-32.768", [&items] { return items.RoofShearStrength; }, -32768},
        // The depth boxes' indexes do not follow the labels.
        {12030, 2, "24", [&items] { return items.MinBeamDepths[1]; }, 240},
        {12030, 1, "45", [&items] { return items.MaxBeamDepth; }, 450},
        {12040, -1, "999.9", [&items] { return items.BeamDepthStep; }, 9999},
        {12040, -1, "1e9", [&items] { return items.BeamDepthStep; }, {}},
        {12050, 2, "20", [&items] { return items.BeamInertiaReduction; }, 20},
        {12050, 2, "10000", [&items] { return items.BeamInertiaReduction; }, {}},
        {12070, 1, "3.0", [&items] { return items.TenonSize[1]; }, 30},
        {12090, 0, "10", [&items] { return items.WallMultiplierLimit; }, 10},
        {12090, 0, "40000", [&items] { return items.WallMultiplierLimit; }, {}},
        {12090, 0, "99999", [&items] { return items.WallMultiplierLimit; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "(" + std::to_string(c.index) + ") '" + c.typed +
                     "'");
        // Read before typing: a refused text must leave exactly this value, which may come from an
        // earlier case.
        const double before = c.item();
        form.Type(c.code, c.index, c.typed);
        EXPECT_EQ(form.State(c.code, c.index).wrong, !c.stored.has_value());
        EXPECT_DOUBLE_EQ(c.item(), c.stored.value_or(before));
    }
    form.Fill();
    // The fill formats from the items, so the typed "12" returns with one decimal, 120 / 10 =
    // "12.0".
    EXPECT_EQ(Shown("Combo91(0)"), "12.0");
    EXPECT_EQ(Shown("YBtext(1)"), "-32.768");
    // Box 2 of the hardware beams is element 3.
    g.HardwareBeamKinds[2] = 5;
    form.Tick(13010, 2, true);
    EXPECT_EQ(g.HardwareBeamKinds[3], -1);
    EXPECT_EQ(g.HardwareBeamKinds[2], 5);
    form.Choose(13000, 1, 3);
    EXPECT_EQ(g.JointHardwarePresets[1], 3);
    EXPECT_TRUE(form.FindControl("Combo94(1)")->hidden);
}

TEST_F(SettingsFormTest, KindsAndWallStiffness) {
    // The grade is the list index plus one, so 11 stores 12. Box 1 is element 1, but box 0, the
    // penthouse, is element 4.
    form.Choose(12060, 1, 11);  // "C"
    EXPECT_EQ(g.ColumnSillGrades[1], 12);
    form.Choose(12060, 0, 2);  // the penthouse
    EXPECT_EQ(g.ColumnSillGrades[4], 3);
    EXPECT_EQ(form.FindControl("Combokz2(1)")->choices[11], "C");
    // One above the 12 of the last entry, "C". The box falls back to its first entry, while the
    // fill leaves the 13 in the item.
    g.ColumnSillGrades[2] = 13;
    g.KhWallStiffnessFactor = 200;
    form.Fill();
    EXPECT_EQ(form.FindControl("Combokz2(2)")->state.listIndex, 0);
    EXPECT_EQ(g.ColumnSillGrades[2], 13);
    EXPECT_EQ(form.FindControl("Combo93(1)")->state.listIndex, 1);
    EXPECT_EQ(g.KhWallStiffnessFactor, 200);
    form.Choose(12090, 1, 0);
    EXPECT_EQ(g.KhWallStiffnessFactor, 120);
    // The fourth storey's box has no list and stores nothing.
    const auto& fourth = *form.FindControl("Combokz2(4)");
    EXPECT_TRUE(fourth.hidden);
    EXPECT_TRUE(fourth.choices.empty());
    // The whole model is compared, not one item. Element 4 belongs to the penthouse box, so a
    // store by this box's own index would overwrite the grade chosen above.
    const core::GeneralItems before = g;
    form.Choose(12060, 4, 3);
    EXPECT_TRUE(g == before);
}

TEST_F(SettingsFormTest, SpecialSettings) {
    // Boxes of the ratio limits count from 1 and the tables from 0: box 2 of 13040 is element 4,
    // and box 3 of 13042 is element 2.
    form.Type(13040, 2, "0.9");
    EXPECT_FLOAT_EQ(g.BeamRatioLimits[4], 0.9f);
    g.BeamRatioLimits[0] = 1;
    form.Fill();
    EXPECT_EQ(Shown("HariMaxJgTextS(2)"), "0.9");
    EXPECT_EQ(Shown("HariMaxJgTextL(1)"), "1.0");
    // Set first to show that the two ticks are independent: changing option 1 leaves option 0 as
    // it was.
    g.BeamDepthOptions[0] = -1;
    form.Tick(13020, 1, true);
    EXPECT_EQ(g.BeamDepthOptions[1], -1);
    EXPECT_EQ(g.BeamDepthOptions[0], -1);
    form.Tick(13020, 1, false);
    EXPECT_EQ(g.BeamDepthOptions[1], 0);
    form.Type(14020, 2, "1.25");
    EXPECT_FLOAT_EQ(g.AiInputs[1 + 4], 1.25f);
    // An empty text is accepted here and stored as 0; it does not count as a wrong number.
    form.Type(14020, 2, "");
    EXPECT_FLOAT_EQ(g.AiInputs[1 + 4], 0);
    // Trailing spaces stay in the stored name and are dropped when the fill shows it. The zone
    // file path below is trimmed on storing instead.
    form.Type(14030, 3, "太陽光  ");
    EXPECT_EQ(g.AddedWeightNames[3], "太陽光  ");
    form.Type(14060, 1, "1.5");
    EXPECT_FLOAT_EQ(g.AddedSeismicForces[1], 1.5f);
    form.Type(13042, 3, "0.95");
    EXPECT_FLOAT_EQ(g.ColumnRatioLimits[2], 0.95f);
    form.Type(14070, 1, "  /data/b.Jdt ");
    EXPECT_EQ(g.ZoneFiles[1], "/data/b.Jdt");
    form.Fill();
    EXPECT_EQ(Shown("extWtnTxt(3)"), "太陽光");
}

TEST_F(SettingsFormTest, ZoneFileButtons) {
    core::app().ProgramTitle = "TITLE";
    EXPECT_EQ(uigeneral::ZoneFilesCaption(), "ゾーニング検討ファイル (TITLE 別データ)");
    core::app().WorkFolder = "/work/here/";
    // This name has no folder part, so the request starts in the work folder. Once the data has a
    // path, its own folder is used.
    core::app().CurrentDataPath = "無題";
    uigeneral::ZoneFileRequest asked;
    std::optional<std::string> answer = "/data/zone/a.Jdt";
    // Stands in for the file dialog. It captures by reference, so asked holds the latest request
    // and a new answer takes effect on the next call.
    auto choose = [&](const uigeneral::ZoneFileRequest& r) {
        asked = r;
        return answer;
    };
    EXPECT_TRUE(form.ChooseZoneFile(0, choose));
    EXPECT_EQ(asked.initialFolder, "/work/here/");
    EXPECT_EQ(asked.title, "ファイルの選択");
    EXPECT_EQ(asked.defaultExtension, "Jdt");
    EXPECT_EQ(asked.filter, "Data File(*.Jdt)|*.Jdt|All Files(*.*)|*.*|");
    EXPECT_EQ(g.ZoneFiles[0], "/data/zone/a.Jdt");
    EXPECT_EQ(core::app().DataModified, -1);
    core::app().CurrentDataPath = "/projects/house.Jdt";
    EXPECT_EQ(uigeneral::ZoneFileDialogRequest().initialFolder, "/projects/");
    core::app().CurrentDataPath = "/projects/a\\house.Jdt";  // "\\" a character of the name
    EXPECT_EQ(uigeneral::ZoneFileDialogRequest().initialFolder, "/projects/");
    // A backup file and a cancel change nothing.
    for (const char* refused : {"/data/zone/b.bak", "/data/zone/b.BaK"}) {
        Settle();
        // The extension is compared without regard to case, so both spellings are refused with one
        // message box and the item stays empty.
        answer = refused;
        EXPECT_FALSE(form.ChooseZoneFile(1, choose));
        EXPECT_EQ(g.ZoneFiles[1], "");
        EXPECT_EQ(filetest::BoxTexts(), std::vector<std::string>{"拡張子 .BAK は使用できません"});
        EXPECT_EQ(core::app().DataModified, 0);
    }
    // An empty optional is a cancel, which the caller sees as false, just like a refused file.
    answer.reset();
    EXPECT_FALSE(form.ChooseZoneFile(1, choose));
    EXPECT_EQ(g.ZoneFiles[1], "");
}

TEST_F(SettingsFormTest, BeamMaterials) {
    // Row 0 has no "なし" entry, so its index is the kind minus one: 12 is shown at 11. Other rows
    // start with "なし", so index and kind agree. A kind outside the list is shown as entry 0, which
    // Accept stores as 1 in row 0 and as 0 elsewhere.
    struct Case {
        int16_t stored;
        int row;
        int shown;
        int16_t accepted;
    } cases[] = {{0, 0, 0, 1},  {13, 0, 0, 1},   {12, 0, 11, 12},
                 {13, 5, 0, 0}, {12, 5, 12, 12}, {-1, 11, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " in row " + std::to_string(c.row));
        g.BeamTimberKinds[static_cast<std::size_t>(c.row)] = c.stored;
        uigeneral::BeamMaterialForm dialog;
        EXPECT_EQ(dialog.Selected(c.row), c.shown);
        Settle();
        dialog.Accept();
        EXPECT_EQ(g.BeamTimberKinds[static_cast<std::size_t>(c.row)], c.accepted);
        // Accept raises the flag even where the kind did not change, as with 12 in row 5.
        EXPECT_EQ(core::app().DataModified, -1);
    }
    // Gaps and repeats are kept; without "了解" nothing is stored.
    {
        uigeneral::BeamMaterialForm dialog;
        dialog.Select(0, 1);
        dialog.Select(1, 0);
        dialog.Select(2, 3);
        dialog.Select(3, 3);
        Settle();
        dialog.Accept();
    }
    EXPECT_EQ(g.BeamTimberKinds[0], 2);
    EXPECT_EQ(g.BeamTimberKinds[1], 0);
    EXPECT_EQ(g.BeamTimberKinds[2], 3);
    EXPECT_EQ(g.BeamTimberKinds[3], 3);
    Settle();
    {
        uigeneral::BeamMaterialForm dialog;
        // The dialog goes out of scope without Accept, so the selection is dropped and row 0 keeps
        // the 2 stored before.
        dialog.Select(0, 5);
    }
    EXPECT_EQ(g.BeamTimberKinds[0], 2);
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_EQ(uigeneral::BeamMaterialForm::Label(11), "変更する材種１１");
    EXPECT_EQ(uigeneral::BeamMaterialForm::Choices(1).front(), "なし");
    EXPECT_EQ(uigeneral::BeamMaterialForm::Choices(0).back(), "C");
}

}  // namespace

// The general-items pages without a display: what each control shows and what it stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "ui/general/general_form.h"
#include "ui/general/tests/form_test_util.h"

namespace {

class GeneralFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        core::app().DataModified = 0;
        form.Fill();
    }
    // Clears the modified flag and the boxes, as after a save.
    void Settle() {
        core::app().DataModified = 0;
        platform::headless()->Clear();
    }
    core::GeneralItems& g = core::general();
    uigeneral::GeneralForm form;
};

TEST_F(GeneralFormTest, FillStoresNothingAndMarksNothingModified) {
    g.SnowLongTermPercent = 0;
    g.SnowSeismicPercent = -3;
    const core::GeneralItems before = g;
    Settle();
    form.Fill([this] {
        // The binding's change events under the guard.
        form.Type(1020, -1, "99");
        form.Choose(7010, -1, 1);
        form.Tick(1100, -1, true);
        form.StoreItem(4242, -1);
    });
    EXPECT_EQ(g.SoilBearingCapacity, before.SoilBearingCapacity);
    EXPECT_EQ(g.FoundationKind, before.FoundationKind);
    EXPECT_EQ(g.HeavySnowArea, before.HeavySnowArea);
    // The only writes of a fill: the snow percentages of 0 or less.
    EXPECT_EQ(g.SnowLongTermPercent, 70);
    EXPECT_EQ(g.SnowSeismicPercent, 35);
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(filetest::BoxTexts().empty());
    EXPECT_EQ(core::app().GeneralFormLoading, 0);
}

TEST_F(GeneralFormTest, UnknownCodesAndBadIndexesStoreNothingYetInvalidate) {
    formtest::ExpectRefusedStores(form, {{4242, -1, 1199},
                                         {1010, 12, 1101},
                                         {1140, 2, 1102},
                                         {7020, 9, 1114},
                                         {7022, 4, 1114},
                                         {7023, 2, 1114},
                                         {7050, 2, 1115},
                                         {7060, -1, 1116},
                                         {7070, 2, 1117},
                                         {7081, 3, 1119}});
}

// The error number of a store naming an index no row of its code has, by code, as the program
// has always shown them; 0 for a code not listed.
const std::pair<int, int> kIndexErrors[] = {
    {1010, 1101},  {1090, 1161},  {1140, 1102},  {2050, 1103},  {2055, 1149},  {2060, 1104},
    {2080, 1105},  {4010, 1106},  {4030, 1107},  {4050, 1108},  {4070, 1109},  {4080, 1110},
    {4090, 1111},  {4100, 1112},  {4110, 1145},  {4120, 1146},  {5010, 1113},  {7020, 1114},
    {7022, 1114},  {7023, 1114},  {7050, 1115},  {7060, 1116},  {7070, 1117},  {7081, 1119},
    {8010, 1154},  {8040, 1118},  {8060, 1120},  {8061, 1162},  {8070, 1164},  {8080, 1155},
    {8081, 1156},  {9020, 1121},  {9040, 1122},  {10010, 1123}, {10020, 1124}, {10030, 1125},
    {10050, 1127}, {10060, 1128}, {10070, 1129}, {10080, 1130}, {10090, 1131}, {10095, 1131},
    {10096, 1131}, {11010, 1163}, {11020, 1132}, {11030, 1133}, {11040, 1134}, {11050, 1135},
    {11060, 1136}, {12020, 1138}, {12030, 1139}, {12050, 1140}, {12060, 1141}, {12070, 1142},
    {12080, 1143}, {12090, 1144}, {13000, 1147}, {13010, 1148}, {13020, 1150}, {13030, 1151},
    {13040, 1151}, {13042, 1151}, {14010, 1152}, {14020, 1153}, {14030, 1159}, {14040, 1160},
    {14050, 1159}, {14060, 1160}, {14070, 1165}};

int ListedIndexError(int code) {
    for (const auto& [c, number] : kIndexErrors)
        if (c == code) return number;
    return 0;
}

// Every code the pages hold: each of its rows carries its number, and a store naming an index
// none of them has shows it (a code with a single control takes every index).
TEST_F(GeneralFormTest, AStoreOfAnIndexNoRowHasShowsItsCodesNumber) {
    std::map<int, std::vector<const uigeneral::ItemRow*>> byCode;
    for (const uigeneral::ItemRow& row : form.Rows()) byCode[row.code].push_back(&row);
    std::vector<formtest::RefusedStore> refused;
    for (const auto& [code, rows] : byCode) {
        bool single = false;
        int free = 0;
        for (const uigeneral::ItemRow* row : rows) {
            EXPECT_EQ(row->indexError, ListedIndexError(code)) << row->control;
            single = single || row->index == -1;
            free = std::max(free, row->index + 1);
        }
        if (!single) refused.push_back({code, free, ListedIndexError(code)});
    }
    for (const auto& [code, number] : kIndexErrors)
        EXPECT_TRUE(byCode.count(code) == 1) << code << " has no row";
    formtest::ExpectRefusedStores(form, refused);
}

TEST_F(GeneralFormTest, TypingStoresAfterEveryCharacter) {
    for (const auto& [text, value] : std::vector<std::pair<std::string, float>>{
             {"1", 1}, {"12", 12}, {"12.", 12}, {"12.5", 12.5f}}) {
        Settle();
        form.Type(1020, -1, text);
        EXPECT_EQ(g.SoilBearingCapacity, value) << text;
        EXPECT_EQ(core::app().DataModified, -1);
    }
}

// A text that is no number stores nothing, so the project is not changed by it: no save
// question, no results thrown away.
TEST_F(GeneralFormTest, ATextThatIsNoNumberNeitherStoresNorMarksTheProjectChanged) {
    form.Type(1020, -1, "6");
    for (const char* text : {"6OO", "abc", "2,5"}) {
        Settle();
        form.Type(1020, -1, text);
        EXPECT_EQ(g.SoilBearingCapacity, 6) << text;
        EXPECT_EQ(core::app().DataModified, 0) << text;
    }
}

// A ground bearing stress and a snow depth below 0 are no site's: the box is wrong and keeps
// the item as it was, as the file's reader refuses them; 0 and the values above are stored.
TEST_F(GeneralFormTest, ANegativeBearingStressOrSnowDepthIsRefusedAndNeverStored) {
    form.Type(1020, -1, "50");
    form.Type(1120, -1, "30");
    Settle();
    for (const auto& [code, text] : {std::pair{1020, "-50"}, {1120, "-30"}, {1120, "10000"}}) {
        SCOPED_TRACE(text);
        form.Type(code, -1, text);
        EXPECT_TRUE(form.State(code, -1).wrong);
        EXPECT_EQ(core::app().DataModified, 0);
    }
    EXPECT_FLOAT_EQ(g.SoilBearingCapacity, 50);
    EXPECT_EQ(g.SnowDepth, 30);
    form.Type(1020, -1, "0");
    form.Type(1120, -1, "9999");
    EXPECT_FLOAT_EQ(g.SoilBearingCapacity, 0);
    EXPECT_EQ(g.SnowDepth, 9999);
    EXPECT_EQ(form.FirstWrongRow(), nullptr);
}

TEST_F(GeneralFormTest, SitePageConversions) {
    // Soil kind 13 is the fourth entry both ways.
    g.SoilKind = 13;
    form.Fill();
    EXPECT_EQ(form.State(1090, -1).listIndex, 3);
    form.Choose(1090, -1, 2);
    EXPECT_EQ(g.SoilKind, 3);
    form.Choose(1090, -1, 3);
    EXPECT_EQ(g.SoilKind, 13);
    Settle();
    form.Choose(1090, -1, -1);
    EXPECT_EQ(g.SoilKind, 13);
    EXPECT_EQ(filetest::BoxTexts().size(), 1u);

    // A terrain category the list lacks shows the first entry and stays.
    for (int16_t terrain : {0, 5}) {
        g.TerrainRoughness = terrain;
        form.Fill();
        EXPECT_EQ(form.State(1060, -1).listIndex, 0);
        EXPECT_EQ(g.TerrainRoughness, terrain);
    }
    form.Choose(1060, -1, 2);
    EXPECT_EQ(g.TerrainRoughness, 3);

    // Wall quantity: typed in cm/m2, stored in m/m2, shown with two digits at least.
    form.Type(1080, -1, "52");
    EXPECT_FLOAT_EQ(g.WindRequiredWallPerArea, 0.52f);
    form.Fill();
    EXPECT_EQ(form.State(1080, -1).text, "52");
    g.WindRequiredWallPerArea = 0.05f;
    form.Fill();
    EXPECT_EQ(form.State(1080, -1).text, "05");

    // Wind speed: a whole number; a decimal is refused, never stored as another speed.
    form.Type(1070, -1, "50");
    EXPECT_EQ(g.BaseWindSpeed, 50);
    form.Type(1070, -1, "38.5");
    EXPECT_EQ(g.BaseWindSpeed, 50);
    EXPECT_TRUE(form.State(1070, -1).wrong);
    form.Type(1070, -1, "52");
    EXPECT_EQ(g.BaseWindSpeed, 52);
    // Beyond ±9999 the speed is refused, not held at the limit.
    form.Type(1070, -1, "20000");
    EXPECT_EQ(g.BaseWindSpeed, 52);
    EXPECT_TRUE(form.State(1070, -1).wrong);
    form.Type(1070, -1, "34");
    EXPECT_EQ(g.BaseWindSpeed, 34);

    // Project texts lose their line breaks; a comma makes a text no number: nothing is stored,
    // the box keeps the text through a fill and is mended by a number.
    form.Type(1010, 7, "first\r\nsecond");
    EXPECT_EQ(g.ProjectTexts[7], "firstsecond");
    form.Type(1030, -1, "0.75");
    form.Type(1030, -1, "1,5");
    EXPECT_FLOAT_EQ(g.FootingEmbedment, 0.75f);
    EXPECT_TRUE(form.State(1030, -1).wrong);
    ASSERT_NE(form.FirstWrongRow(), nullptr);
    EXPECT_EQ(form.FirstWrongRow()->control, "Text12");
    form.Fill();
    EXPECT_EQ(form.State(1030, -1).text, "1,5");
    form.Type(1030, -1, "1.5");
    EXPECT_FLOAT_EQ(g.FootingEmbedment, 1.5f);
    EXPECT_EQ(form.FirstWrongRow(), nullptr);
    // A box the rules hide holds an item not in use: it is not asked for until shown again.
    form.Tick(1100, -1, true);
    form.Type(1111, -1, "3x");
    ASSERT_NE(form.FirstWrongRow(), nullptr);
    form.Tick(1100, -1, false);
    EXPECT_EQ(form.FirstWrongRow(), nullptr);
    form.Tick(1100, -1, true);
    ASSERT_NE(form.FirstWrongRow(), nullptr);
    EXPECT_EQ(form.FirstWrongRow()->code, 1111);
    form.Type(1111, -1, "3");
    form.Type(1120, -1, "１２０");
    EXPECT_EQ(g.SnowDepth, 120);
    // A unit snow load beyond 16 bits is refused, not held at their end.
    form.Type(1111, -1, "9e99");
    EXPECT_EQ(g.SnowUnitLoadInput, 3);
    EXPECT_TRUE(form.State(1111, -1).wrong);
    form.Type(1111, -1, "32767");
    EXPECT_EQ(g.SnowUnitLoadInput, 32767);
    // Shown formats.
    g.BaseShearCoefficient = 0.2f;
    g.SeismicZoneFactor = 1;
    g.SoilBearingCapacity = 50;
    form.Fill();
    EXPECT_EQ(form.State(1040, -1).text, "0.20");
    EXPECT_EQ(form.State(1050, -1).text, "1.0");
    EXPECT_EQ(form.State(1020, -1).text, "50");
}

// A file whose -1/0 flag holds 1 (not the -1 the program writes) opens with its box ticked,
// as the calculation takes it for on: the heavy-snow area (with its reductions shown) and the
// heavy roof of the wall quantities.
TEST_F(GeneralFormTest, AFlagOfOneOpensTicked) {
    struct Case {
        const char* section;
        std::string line, written;
        int code;
        int16_t core::GeneralItems::*item;
    };
    const Case cases[] = {
        {":GENERAL1", " 0  0  0  30 ", " 0  1  0  30 ", 1100, &core::GeneralItems::HeavySnowArea},
        {":GENERAL3", " 0  1  .6  .45 ", " 1  1  .6  .45 ", 4040, &core::GeneralItems::HeavyRoof},
    };
    for (const auto& c : cases) {
        std::string text =
            filetest::ReadAll(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt");
        const std::size_t at = text.find("\r\n" + c.line + "\r\n", text.find(c.section));
        ASSERT_NE(at, std::string::npos) << c.section;
        text.replace(at + 2, c.line.size(), c.written);
        const filetest::TempFolder folder("flag_of_one");
        std::ofstream(folder / "a.Jdt", std::ios::binary) << text;
        ASSERT_EQ(datafile::ResetAndReadDataFile(folder / "a.Jdt"), 0);
        form.Fill();
        EXPECT_EQ(form.State(c.code, -1).checked, 1) << c.code;
        EXPECT_EQ(g.*c.item, -1) << c.code;
        if (c.code == 1100) {
            EXPECT_TRUE(form.State(1140, 0).visible);
        }
    }
}

TEST_F(GeneralFormTest, HeavySnowShowsAndHidesTheReductions) {
    g.SnowLongTermPercent = 80;
    form.Tick(1100, -1, true);
    EXPECT_EQ(g.HeavySnowArea, -1);
    EXPECT_TRUE(form.State(1140, 0).visible);
    EXPECT_TRUE(form.State(1111, -1).visible);
    form.Tick(1100, -1, false);
    EXPECT_EQ(g.HeavySnowArea, 0);
    EXPECT_FALSE(form.State(1140, 0).visible);
    EXPECT_FALSE(form.State(1140, 1).visible);
    EXPECT_FALSE(form.State(1111, -1).visible);
    EXPECT_EQ(g.SnowLongTermPercent, 80);
    // The check boxes that keep their own value show ticked for any non-zero value.
    g.ShizuokaGuideline = 7;
    form.Fill();
    EXPECT_EQ(form.State(1110, -1).checked, 1);
    form.Tick(1110, -1, true);
    EXPECT_EQ(g.ShizuokaGuideline, 1);
}

TEST_F(GeneralFormTest, FoundationKindDecidesTheShownRows) {
    struct Case {
        int16_t kind;
        bool mat;
    } cases[] = {{1, false}, {2, true}, {0, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        g.FoundationKind = c.kind;
        form.Fill();
        EXPECT_EQ(g.FoundationKind, c.kind);
        EXPECT_EQ(form.State(7020, 0).visible, !c.mat);
        EXPECT_EQ(form.State(7020, 3).visible, !c.mat);
        EXPECT_TRUE(form.State(7020, 4).visible);
        for (auto [code, index] : std::vector<std::pair<int, int>>{
                 {7020, 5}, {7020, 6}, {7081, 0}, {7081, 2}, {7022, 2}, {7022, 3}})
            EXPECT_EQ(form.State(code, index).visible, c.mat) << code << "/" << index;
        EXPECT_TRUE(form.State(7081, 1).visible);
        EXPECT_TRUE(form.State(7020, 1).visible);
    }
    g.StripFootingLength = 12;
    g.FootingSafetyFactor = 1.5f;
    form.Choose(7010, -1, 1);
    EXPECT_EQ(g.FoundationKind, 2);
    EXPECT_FLOAT_EQ(g.StripFootingLength, 12);
    EXPECT_FLOAT_EQ(g.FootingSafetyFactor, 1.5f);
    // No selection: nothing stored, nothing changes on the page, the results still go.
    Settle();
    form.Choose(7010, -1, -1);
    EXPECT_EQ(g.FoundationKind, 2);
    EXPECT_EQ(core::app().DataModified, -1);
    EXPECT_TRUE(form.State(7020, 5).visible);
}

TEST_F(GeneralFormTest, DriftRowsByStructureKindAndSecondaryDesign) {
    struct Case {
        int16_t structure;
        int secondary;
        std::vector<std::pair<int, int>> shown;
        bool note;
        const char* caption;
    } cases[] = {
        {1, 0, {}, false, "許容変形角"},
        {2, 0, {}, true, "２,３階許容変形角"},
        {3, 0, {}, false, "２,３階許容変形角"},
        {1, 1, {{7070, 1}, {7080, -1}}, false, "許容変形角"},
        {2, 1, {{7070, 1}, {7060, 0}, {7060, 1}}, true, "２,３階許容変形角"},
        {3,
         1,
         {{7040, -1}, {7050, 0}, {7050, 1}, {7070, 0}, {7070, 1}, {7060, 0}, {7060, 1}},
         false,
         "２,３階許容変形角"},
    };
    const std::vector<std::pair<int, int>> all = {{7040, -1}, {7050, 0}, {7050, 1}, {7060, 0},
                                                  {7060, 1},  {7070, 0}, {7070, 1}, {7080, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.structure) + "/" + std::to_string(c.secondary));
        core::plan().StructureKind = c.structure;
        g.SecondaryDesign = static_cast<int16_t>(c.secondary);
        form.Fill();
        for (const auto& item : all) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), item) != c.shown.end();
            EXPECT_EQ(form.State(item.first, item.second).visible, expected)
                << item.first << "/" << item.second;
        }
        EXPECT_EQ(form.ConcreteNoteVisible(), c.note);
        EXPECT_EQ(form.DriftAngleCaption(), c.caption);
    }
    // Ticking the box lays the rows out after the store.
    core::plan().StructureKind = 1;
    g.SecondaryDesign = 0;
    form.Fill();
    form.Tick(7030, -1, true);
    EXPECT_EQ(g.SecondaryDesign, 1);
    EXPECT_TRUE(form.State(7080, -1).visible);
}

TEST_F(GeneralFormTest, FoundationPageConversions) {
    form.Type(7022, 0, "2.5");
    EXPECT_EQ(g.OverturningFrameWidths[0], 2500);
    form.Fill();
    EXPECT_EQ(form.State(7022, 0).text, "2.5");
    form.Type(7022, 1, "0.0004");
    EXPECT_EQ(g.OverturningFrameWidths[1], 0);
    // Beyond ±9999999 mm: refused, neither held at the limit nor overflowed.
    form.Type(7022, 0, "9e99");
    EXPECT_EQ(g.OverturningFrameWidths[0], 2500);
    EXPECT_TRUE(form.State(7022, 0).wrong);
    form.Type(7022, 0, "9999.999");
    EXPECT_EQ(g.OverturningFrameWidths[0], 9999999);
    const int32_t start = g.OverturningFrameStarts[1];
    form.Type(7023, 1, "-9e99");
    EXPECT_EQ(g.OverturningFrameStarts[1], start);
    EXPECT_TRUE(form.State(7023, 1).wrong);
    form.Type(7023, 1, "-9999.999");
    EXPECT_EQ(g.OverturningFrameStarts[1], -9999999);
    form.Type(7023, 0, "1.2345");
    EXPECT_EQ(g.OverturningFrameStarts[0], 1234);  // 1234.5 goes to the even millimetre

    form.Type(7020, 1, "12");
    EXPECT_FLOAT_EQ(g.FirstFloorWeight, 12000);
    form.Fill();
    EXPECT_EQ(form.State(7020, 1).text, "12.0");
    form.Type(7050, 1, "3");
    EXPECT_FLOAT_EQ(g.SeismicDisplacement[1], 0.03f);
    form.Type(7070, 1, "200");
    EXPECT_EQ(g.AllowableDriftDenominators[1], 200);
    form.Type(7070, 1, "200.4");
    EXPECT_EQ(g.AllowableDriftDenominators[1], 200);
    EXPECT_TRUE(form.State(7070, 1).wrong);
    // Beyond ±9999: refused, not held at the limit.
    const int16_t first = g.AllowableDriftDenominators[0];
    form.Type(7070, 1, "20000");
    EXPECT_EQ(g.AllowableDriftDenominators[1], 200);
    form.Type(7070, 0, "9e99");
    EXPECT_EQ(g.AllowableDriftDenominators[0], first);
    EXPECT_TRUE(form.State(7070, 0).wrong);
    form.Type(7070, 1, "9999");
    EXPECT_EQ(g.AllowableDriftDenominators[1], 9999);
    form.Type(7070, 0, "150");
    form.Tick(7060, 1, true);
    EXPECT_EQ(g.Route2[1], -1);
    form.Choose(7081, 1, 4);
    EXPECT_EQ(g.SlabConcreteGrade, 4);
    form.Choose(7081, 2, -1);
    EXPECT_EQ(g.SlabRebarChoice, 0);
    form.Choose(7081, 2, 3);
    EXPECT_EQ(g.SlabRebarChoice, 3);
    g.SeismicDisplacement[0] = 0.015f;
    g.FirstStoreyHeight = 3;
    form.Fill();
    EXPECT_EQ(form.State(7050, 0).text, "1.50");
    EXPECT_EQ(form.State(7040, -1).text, "3.00");
}

TEST_F(GeneralFormTest, MaterialsTextIsStoredAsTyped) {
    form.Type(6010, -1, "（１）木材\r\n  \r\n");
    EXPECT_EQ(g.SpecialLoadText, "（１）木材\r\n  \r\n");
    form.Fill();
    EXPECT_EQ(form.State(6010, -1).text, "（１）木材\r\n  \r\n");
    g.SpecialLoadText = "abc   ";
    form.Fill();
    EXPECT_EQ(form.State(6010, -1).text, "abc");
}

}  // namespace

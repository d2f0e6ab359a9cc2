// The summary-sheet window without a display: what each control shows and stores, the guard of
// the fill, the error numbers, the combo lists, the page geometry and the sample buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "datafile/tests/file_test_util.h"
#include "ui/summary/summary_form.h"

namespace fs = std::filesystem;

namespace {

class SummaryFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        form.Fill();
        Settle();
    }
    // Clears the modified flag and the boxes, as after a save.
    static void Settle() {
        core::app().DataModified = 0;
        platform::headless()->Clear();
    }
    core::GeneralItems& g = core::general();
    uisummary::SummaryForm form;
};

TEST_F(SummaryFormTest, TypedNumbersStoreAndShowAsTheWindowReadsThem) {
    struct Case {
        int index;
        const char* typed;
        double stored;
        const char* shown;
    } cases[] = {
        {0, "１２０．５", 120.5, "120.5"},
        {0, "100", 100, "100"},
        {1, "12.34567", 12.34567, "12.3457"},
        // A text that is no number is not stored, and the box keeps it through a fill.
        {1, "", 0, "0"},
        {1, "abc", 0, "abc"},
        // Storeys: whole numbers; a decimal and a value past 16 bits are refused, as a number
        // still being typed is.
        {3, "2", 2, "2"},
        {3, "2.5", 2, "2.5"},
        {3, "4", 4, "4"},
        {3, "-1", -1, "-1"},
        {3, "", 0, "0"},
        {3, "32767", 32767, "32767"},
        {3, "99999", 32767, "99999"},
        {3, "-32768", -32768, "-32768"},
        {3, "-70000", -32768, "-70000"},
        {3, "-", -32768, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in box " + std::to_string(c.index));
        Settle();
        form.Type(30000, c.index, c.typed);
        const double stored = c.index < 2 ? g.SummaryAreas[static_cast<size_t>(c.index)]
                                          : g.SummaryStoreys[static_cast<size_t>(c.index - 2)];
        EXPECT_FLOAT_EQ(static_cast<float>(stored), static_cast<float>(c.stored));
        // What was not stored does not change the project.
        const std::string typed = c.typed;
        const bool refused = typed == "abc" || typed == "99999" || typed == "-70000" ||
                             typed == "-" || typed == "2.5";
        EXPECT_EQ(core::app().DataModified, refused ? 0 : -1);
        form.Fill();
        EXPECT_EQ(form.At(30000, c.index).text, c.shown);
    }
}

TEST_F(SummaryFormTest, OptionsStoreTheirIndexAndShowTheStoredOne) {
    struct Case {
        int code, index;
        int16_t* item;
    } cases[] = {{30010, 3, &g.ConcreteGrade},
                 {30040, 2, &g.CalculationKind},
                 {30045, 2, &g.SteelNotification593},
                 {30050, 3, &g.MixedNotification593},
                 {30060, 2, &g.SummaryPresenceOptions[0]},
                 {30100, 2, &g.SummaryPresenceOptions[4]},
                 {30080, 1, &g.SummaryPresenceOptions[2]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Settle();
        form.Choose(c.code, c.index);
        EXPECT_EQ(*c.item, c.index);
        EXPECT_EQ(core::app().DataModified, -1);
        // Exactly the chosen option of the frame is on, after a fill as well.
        form.Fill();
        for (const auto& other : form.Controls())
            if (other.code == c.code) {
                EXPECT_EQ(other.checked, other.index == c.index ? 1 : 0) << other.control;
            }
    }
}

TEST_F(SummaryFormTest, StoredValuesOutsideTheirGroupsAreKeptAndShowNoOption) {
    g.CalculationKind = 7;
    g.SteelNotification593 = -1;
    g.SummaryPresenceOptions[3] = 0;
    g.MaterialTableUsed[5] = 2;
    g.MaterialTableUsed[6] = -1;
    g.RebarKindsUsed = {0, 1, -1};
    const core::GeneralItems before = g;
    form.Fill();
    EXPECT_TRUE(g == before);
    EXPECT_EQ(core::app().DataModified, 0);
    for (int code : {30040, 30045, 30090})
        for (const auto& c : form.Controls())
            if (c.code == code) {
                EXPECT_EQ(c.checked, 0) << c.control;
            }
    // Row flags and bar kinds other than 0 show ticked.
    EXPECT_EQ(form.At(30260, 5).checked, 1);
    EXPECT_EQ(form.At(30260, 6).checked, 1);
    EXPECT_EQ(form.At(30020, 2).checked, 1);
    EXPECT_EQ(form.At(30020, 0).checked, 0);

    // The concrete grade outside 0..4 leaves the options as they were: Fc = 18 in a new window.
    g.ConcreteGrade = 9;
    uisummary::SummaryForm fresh;
    fresh.Fill();
    EXPECT_EQ(fresh.At(30010, 0).checked, 1);
    form.Choose(30010, 2);
    g.ConcreteGrade = -1;
    form.Fill();
    EXPECT_EQ(form.At(30010, 2).checked, 1);
    EXPECT_EQ(form.At(30010, 0).checked, 0);
    EXPECT_EQ(g.ConcreteGrade, -1);
}

TEST_F(SummaryFormTest, TicksAndTextsStoreAsTheWindowHoldsThem) {
    form.Tick(30020, 2, true);
    EXPECT_EQ(g.RebarKindsUsed[2], 1);
    form.Tick(30020, 2, false);
    EXPECT_EQ(g.RebarKindsUsed[2], 0);
    form.Tick(30260, 15, true);
    EXPECT_EQ(g.MaterialTableUsed[15], 1);

    // Cells: trimmed, then every CR and LF removed; shown right-trimmed.
    form.Type(30230, 4, " 杉 ");
    EXPECT_EQ(g.MaterialTable[4][3], "杉");
    form.Type(30250, 1, "a\r\nb\rc\nd");
    EXPECT_EQ(g.MaterialTable[1][5], "abcd");
    form.Type(30200, 15, "　集成材　");  // ideographic blanks are no blanks to trim
    EXPECT_EQ(g.MaterialTable[15][0], "　集成材　");
    g.MaterialTable[2][1] = "  JAS  ";
    form.Fill();
    EXPECT_EQ(form.At(30210, 2).text, "  JAS");
    // Row 0 keeps the column heads.
    EXPECT_EQ(g.MaterialTable[0][3], "樹種");

    // The free texts keep every character.
    form.Type(30030, 1, "  方針\r\n\r\n");
    EXPECT_EQ(g.CalculationPolicyText, "  方針\r\n\r\n");
    form.Type(30030, 2, "");
    EXPECT_EQ(g.FoundationText, "");
}

TEST_F(SummaryFormTest, UnknownCodesAndBadIndexesStoreNothingYetInvalidate) {
    struct Case {
        int code, index;
        const char* box;
    } cases[] = {{4242, 0, "致命的エラー F2100"},   {30000, 5, "致命的エラー F2000"},
                 {30010, 5, "致命的エラー F2001"},  {30020, 3, "致命的エラー F2002"},
                 {30030, 3, "致命的エラー F2003"},  {30040, 0, "致命的エラー F2004"},
                 {30045, 3, "致命的エラー F2005"},  {30050, 4, "致命的エラー F2006"},
                 {30060, 0, "致命的エラー F2007"},  {30070, 3, "致命的エラー F2008"},
                 {30080, 0, "致命的エラー F2009"},  {30090, 3, "致命的エラー F2010"},
                 {30100, -1, "致命的エラー F2011"}, {30200, 0, "致命的エラー F2012"},
                 {30210, 16, "致命的エラー F2013"}, {30220, 0, "致命的エラー F2014"},
                 {30230, 16, "致命的エラー F2015"}, {30240, 0, "致命的エラー F2016"},
                 {30250, 16, "致命的エラー F2017"}, {30260, 0, "致命的エラー F2018"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Settle();
        const core::GeneralItems before = g;
        form.StoreSummaryItem(c.code, c.index);
        EXPECT_TRUE(g == before);
        EXPECT_EQ(filetest::BoxTexts(), std::vector<std::string>{c.box});
        EXPECT_EQ(core::app().DataModified, -1);
    }
}

TEST_F(SummaryFormTest, TheFillStoresNothingEvenWhenItsControlsChange) {
    g.SummaryAreas[0] = 88;
    g.StructuralFeaturesText = "特徴";
    const core::GeneralItems before = g;
    form.Fill([this] {
        // The binding's change events under the guard.
        form.Type(30000, 0, "1");
        form.Choose(30040, 1);
        form.Tick(30260, 3, true);
        form.StoreSummaryItem(4242, 0);
    });
    EXPECT_TRUE(g == before);
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(filetest::BoxTexts().empty());
    EXPECT_EQ(core::app().SummaryFormLoading, 0);
    form.Fill();
    EXPECT_EQ(form.At(30000, 0).text, "88");
    EXPECT_EQ(form.At(30030, 0).text, "特徴");
}

TEST_F(SummaryFormTest, ComboListsTakeANewTextOnceAtTheTopOfTheirOwnRow) {
    const auto listOf = [this](int code, int row) { return form.At(code, row).choices; };
    const auto otherRows = listOf(30200, 4);
    form.Type(30200, 3, "LVL");
    EXPECT_TRUE(form.AddTextToList(30200, 3));
    EXPECT_EQ(listOf(30200, 3).front(), "LVL");
    EXPECT_EQ(listOf(30200, 3).size(), 7u);
    EXPECT_FALSE(form.AddTextToList(30200, 3));
    form.Type(30200, 3, " lvl ");
    EXPECT_FALSE(form.AddTextToList(30200, 3));
    EXPECT_EQ(listOf(30200, 3).size(), 7u);
    EXPECT_EQ(listOf(30200, 4), otherRows);
    // A listed entry is not added again, whatever its case; an empty text is, once.
    form.Type(30210, 1, "合板のjas");
    EXPECT_FALSE(form.AddTextToList(30210, 1));
    form.Type(30210, 1, "");
    EXPECT_TRUE(form.AddTextToList(30210, 1));
    EXPECT_EQ(listOf(30210, 1).front(), "");
    EXPECT_FALSE(form.AddTextToList(30210, 1));
    // Only the two combo columns have lists.
    EXPECT_FALSE(form.AddTextToList(30220, 1));
}

TEST(SummaryGeometry, TextRectangleAndColumnPitchNeverGoBelowTheirLimits) {
    const uisummary::TwipsRect wide = uisummary::FreeTextRect(240.7, 360, 12000, 6000);
    EXPECT_DOUBLE_EQ(wide.left, 480);
    EXPECT_DOUBLE_EQ(wide.top, 960);
    EXPECT_DOUBLE_EQ(wide.width, 11040);
    EXPECT_DOUBLE_EQ(wide.height, 4680);
    const uisummary::TwipsRect tiny = uisummary::FreeTextRect(240, 360, 100, 0);
    EXPECT_DOUBLE_EQ(tiny.width, 0);
    EXPECT_DOUBLE_EQ(tiny.height, 0);
    EXPECT_DOUBLE_EQ(uisummary::MaterialColumnPitch(12500), 2000);
    EXPECT_DOUBLE_EQ(uisummary::MaterialColumnPitch(6000), 1000);
    EXPECT_DOUBLE_EQ(uisummary::MaterialColumnPitch(0), 1000);
    // Columns: short texts give the pitch's columns; a long text widens its own column and the
    // page's room is shared by all, never narrowing a column below its text.
    const auto even = uisummary::MaterialColumns(12500, {500, 500, 500, 500, 500, 500});
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(even[k].left, 500 + 2000.0 * static_cast<double>(k));
        EXPECT_DOUBLE_EQ(even[k].width, 1980);
    }
    const auto long5 = uisummary::MaterialColumns(12500, {500, 500, 500, 500, 500, 4000});
    EXPECT_DOUBLE_EQ(long5[5].width, 4000 + (12500 - 500 - 5 * 1000 - 4020) / 6.0);
    EXPECT_DOUBLE_EQ(long5[5].left + long5[5].width + 20, 12500) << "the page's width, no more";
    const auto narrow = uisummary::MaterialColumns(3000, {500, 2500, 500, 500, 500, 500});
    EXPECT_DOUBLE_EQ(narrow[1].width, 2500);
    EXPECT_DOUBLE_EQ(narrow[2].left, 500 + 1000 + 2520);
}

// The sample buttons over a program folder of the test's own.
class SampleButtonTest : public SummaryFormTest {
  protected:
    void SetUp() override {
        SummaryFormTest::SetUp();
        folder_ = fs::temp_directory_path() / ("summary_samples_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "text");
    }
    void TearDown() override { fs::remove_all(folder_); }
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / "text" / name, std::ios::binary) << bytes;
    }
    std::string Folder() const { return folder_.string() + "/"; }
    fs::path folder_;
};

TEST_F(SampleButtonTest, ConfirmReplacesTheWholeTextAndCancelKeepsIt) {
    Put("07混構造用.txt", core::Utf8ToCp932("  第一行\r\n第二行\n第三行"));
    g.CalculationPolicyText = "以前の方針";
    form.Fill();
    std::string caption, shown;
    form.SampleButton(11, Folder(), [&](uisummary::SampleTextState& s) {
        caption = s.caption;
        shown = s.buffer;
        s.Confirm();
    });
    EXPECT_EQ(caption, "混構造用サンプル");
    // Every line ended by CR LF; the leading blanks stay in the text.
    EXPECT_EQ(shown, "  第一行\r\n第二行\r\n第三行\r\n");
    EXPECT_EQ(g.CalculationPolicyText, shown);
    EXPECT_EQ(form.At(30030, 1).text, shown);
    EXPECT_EQ(core::app().DataModified, -1);
    EXPECT_TRUE(form.SampleState().buffer.empty());
    EXPECT_TRUE(form.SampleState().caption.empty());

    Settle();
    form.SampleButton(11, Folder(), [](uisummary::SampleTextState& s) { s.Cancel(); });
    EXPECT_EQ(g.CalculationPolicyText, shown);
    EXPECT_EQ(form.SampleState().target, -1);
    EXPECT_EQ(core::app().DataModified, 0);
}

TEST_F(SampleButtonTest, AnEmptyFileEmptiesTheTargetAndAMissingOneOpensNoViewer) {
    Put("06木3用.TXT", "");  // found whatever the case of its name
    g.StructuralFeaturesText = "特徴";
    bool viewed = false;
    form.SampleButton(0, Folder(), [&](uisummary::SampleTextState& s) {
        viewed = true;
        s.Confirm();
    });
    EXPECT_TRUE(viewed);
    EXPECT_EQ(g.StructuralFeaturesText, "");

    g.StructuralFeaturesText = "特徴";
    Settle();
    viewed = false;
    form.SampleButton(1, Folder(), [&](uisummary::SampleTextState&) { viewed = true; });
    EXPECT_FALSE(viewed);
    EXPECT_EQ(g.StructuralFeaturesText, "特徴");
    EXPECT_EQ(filetest::BoxTexts(),
              std::vector<std::string>{"ファイルが見つかりません。(" +
                                       (folder_ / "text" / "06混構造用.txt").string() + ")"});
    EXPECT_EQ(core::app().DataModified, 0);
}

TEST_F(SampleButtonTest, AFileThatIsNoTextLeavesTheSummaryAlone) {
    Put("07木3用.txt", "ok\r\n\x82");  // a lead byte without its second byte
    fs::create_directories(folder_ / "text" / "06木3用.txt");  // a folder by the file's name
    g.CalculationPolicyText = "方針";
    g.StructuralFeaturesText = "特徴";
    bool viewed = false;
    for (int button : {10, 0})
        form.SampleButton(button, Folder(), [&](uisummary::SampleTextState&) { viewed = true; });
    EXPECT_FALSE(viewed);
    EXPECT_EQ(g.CalculationPolicyText, "方針");
    EXPECT_EQ(g.StructuralFeaturesText, "特徴");
    const auto boxes = filetest::BoxTexts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0],
              "ファイルを読み込めません。(" + (folder_ / "text" / "07木3用.txt").string() + ")");
    // The folder is named with the reason it cannot be read.
    EXPECT_EQ(boxes[1], "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。(" +
                            (folder_ / "text" / "06木3用.txt").string() + ")");
}

}  // namespace

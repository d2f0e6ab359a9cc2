// The export dialog without a window: what it shows, what it stores and when it asks.
#include "exchange/cedxm_write_form.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"
#include "exchange/cedxm_export.h"
#include "exchange/tests/cedxm_fixture.h"

namespace {

using exchange::CedxmWriteForm;
using exchange::CedxmWriteOutcome;

// Gives each test a form whose two outside services are lambdas: one records the save-dialog
// request and replies with answer, the other records the export path and replies with exportWorks.
// A test steers the run through these fields and follows the form's order: Load, the edits,
// ClickOk, then RunExport once ClickOk returned Chosen.
class CedxmWriteFormTest : public cedxmtest::ExchangeFixture {
  protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        auto& plan = core::plan();
        // Load falls back to these first X and Y line names when no X origin is stored, so they
        // turn up as "い" and "1" in the expected boxes.
        plan.GridNamesTyped(0, 1) = "い";
        plan.GridNamesTyped(1, 1) = "1";
        core::app().WorkFolder = "/work/folder/";
        core::app().DataModified = 0;
        // The lambda reads answer when it is called, so a test may change the reply after SetUp.
        form.Services.ChooseSaveFile =
            [this](const exchange::CedxmFileRequest& r) -> std::optional<std::string> {
            requests.push_back(r);
            return answer;
        };
        // The error text is filled on success too; only the returned flag tells the form that the
        // export failed.
        form.Services.Export = [this](const std::string& path, std::string& error) {
            exported.push_back(path);
            error = "disk full";
            return exportWorks;
        };
    }

    CedxmWriteForm form;
    std::vector<exchange::CedxmFileRequest> requests;
    // An empty optional stands for a cancelled save dialog.
    std::optional<std::string> answer = std::string("/work/folder/plan.XML");
    std::vector<std::string> exported;
    bool exportWorks = true;
};

// The option boxes hold whole numbers within their ranges: a decimal is refused, not rounded.
TEST_F(CedxmWriteFormTest, OptionBoxesTakeWholeNumbersWithinTheirRanges) {
    struct Case {
        int box;
        const char* text;
        std::optional<int16_t> value;
    };
    // The value decides, not the spelling: "105.0" and "1e2" pass as 105 and 100, while "104.5"
    // and the unfinished "1e" give nullopt. Limits differ by box: box 1 takes 12 but not 13, box 4
    // takes 9999 but not 10000.
    const Case cases[] = {
        {0, "104.5", std::nullopt},
        {0, "105.0", 105},
        {0, " 105 ", 105},
        {0, "1e", std::nullopt},
        {0, "1e2", 100},
        {0, "１２０", 120},
        {0, "", std::nullopt},
        {0, "abc", std::nullopt},
        {0, "0", std::nullopt},
        {4, "9999", 9999},
        {4, "10000", std::nullopt},
        {0, "-5", std::nullopt},
        {0, "1e9", std::nullopt},
        {1, "12", 12},
        {1, "13", std::nullopt},
        {3, "0.5", std::nullopt},
        {3, "1.5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CedxmWriteForm::OptionValue(c.box, c.text), c.value) << c.box << " " << c.text;
}

TEST_F(CedxmWriteFormTest, LoadShowsTheStoredOriginOrTheFirstLinesAndChangesNothing) {
    // A reference to the stored origin, so the assignments below are what the next Load reads.
    auto& origin = core::general().ExchangeOrigin;
    form.Load();
    // The boxes run X label, X coordinate, Y label, Y coordinate.
    EXPECT_EQ(form.Text1, (std::array<std::string, 4>{"い", "0", "1", "0"}));
    EXPECT_EQ(form.Text2, (std::array<std::string, 5>{"105", "1", "105", "1", "300"}));
    EXPECT_TRUE(form.Check1);
    // Only the X entry decides: a Y origin alone is not shown.
    origin[1] = {"Y2", 500};
    form.Load();
    EXPECT_EQ(form.Text1, (std::array<std::string, 4>{"い", "0", "1", "0"}));
    origin[0] = {"X3", 1820.5f};
    form.Load();
    EXPECT_EQ(form.Text1, (std::array<std::string, 4>{"X3", "1820.5", "Y2", "500"}));
    EXPECT_EQ(core::app().DataModified, 0);
    // The edit alone marks the project as modified, before OK; the three loads above left the flag
    // at 0.
    form.EditOrigin(1, "0");
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(CedxmWriteFormTest, WarningShowsWhileTheResultsAreNotValid) {
    core::app().ResultCommandsEnabled = false;
    form.Load();
    EXPECT_TRUE(form.WarningVisible);
    EXPECT_EQ(form.WarningText, "このデータは未計算です。");
    EXPECT_EQ(form.WarningDetail, "梁幅､梁せい､梁材種､外壁情報等は正しく変換されません。");
    core::app().ResultCommandsEnabled = true;
    form.Load();
    EXPECT_FALSE(form.WarningVisible);
}

TEST_F(CedxmWriteFormTest, BadOptionBoxIsNamedAndTheDialogStays) {
    form.Load();
    form.EditOption(2, "abc");
    EXPECT_EQ(form.ClickOk(), CedxmWriteOutcome::Stays);
    ASSERT_EQ(ui_->Shown().size(), 1u);
    EXPECT_NE(ui_->Shown()[0].text.find("束正径 (mm)"), std::string::npos);
    // The boxes are checked before the save dialog opens, so a bad one leads to no request and no
    // export.
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(exported.empty());
}

TEST_F(CedxmWriteFormTest, SaveDialogProposesTheDataNameInTheWorkingFolder) {
    form.Load();
    // An untitled project proposes an empty file name; a named one, below, proposes its path
    // without the extension.
    core::app().CurrentDataPath = "無題";
    answer.reset();
    EXPECT_EQ(form.ClickOk(), CedxmWriteOutcome::Closed);
    core::app().CurrentDataPath = "/data/house.Jdt";
    form.ClickOk();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].fileName, "");
    EXPECT_EQ(requests[0].initialFolder, "/work/folder/");
    EXPECT_EQ(requests[0].defaultExtension, "XML");
    EXPECT_EQ(requests[0].title, "ファイルの保存");
    EXPECT_EQ(requests[0].filter, "CEDXM File(*.XML)|*.XML|All Files(*.*)|*.*|");
    EXPECT_EQ(requests[1].fileName, "/data/house");
    // Cancelled: nothing stored, nothing exported, the project unchanged.
    EXPECT_TRUE(exported.empty());
    // The box showed 105, yet the stored size is still 0: options are stored only once a usable
    // path is chosen.
    EXPECT_EQ(exchange::cedxmExport().Options.SillSize, 0);
    EXPECT_EQ(core::general().ExchangeOrigin[0].Label, "");
    EXPECT_EQ(core::app().DataModified, 0);
}

TEST_F(CedxmWriteFormTest, BackupExtensionIsRefusedInAnyCase) {
    for (const char* path : {"/w/plan.bak", "/w/PLAN.Bak"}) {
        form.Load();
        answer = std::string(path);
        // A refused extension ends the dialog with Closed, unlike a bad option box, which returns
        // Stays.
        EXPECT_EQ(form.ClickOk(), CedxmWriteOutcome::Closed);
        ASSERT_FALSE(ui_->Shown().empty());
        EXPECT_EQ(ui_->Shown().back().text, "拡張子 .BAK は使用できません");
    }
    EXPECT_TRUE(exported.empty());
    EXPECT_EQ(exchange::cedxmExport().Options.SillSize, 0);
}

TEST_F(CedxmWriteFormTest, OkStoresOriginAndOptionsThenExports) {
    form.Load();
    form.EditOrigin(0, "  X2 ");
    form.EditOrigin(1, "１０００");
    // Box 3 is the Y coordinate; text that is no number is stored as 0, without stopping OK.
    form.EditOrigin(3, "north");
    form.EditOption(0, "104");
    form.EditOption(4, "106");
    form.ClickCheck1(false);
    EXPECT_FALSE(form.OptionsEnabled());
    EXPECT_EQ(form.ClickOk(), CedxmWriteOutcome::Chosen);
    // ClickOk only stores the values and keeps the path; the export itself waits for RunExport.
    EXPECT_TRUE(exported.empty());
    EXPECT_TRUE(form.RunExport());
    EXPECT_EQ(exported, std::vector<std::string>{"/work/folder/plan.XML"});
    const auto& origin = core::general().ExchangeOrigin;
    EXPECT_EQ(origin[0].Label, "X2");
    EXPECT_FLOAT_EQ(origin[0].Coordinate, 1000.0f);
    // The Y label was never edited, so the fallback name that Load showed is stored as the
    // origin's label.
    EXPECT_EQ(origin[1].Label, "1");
    EXPECT_FLOAT_EQ(origin[1].Coordinate, 0.0f);
    const auto& opt = exchange::cedxmExport().Options;
    // Greyed boxes are still stored.
    EXPECT_EQ(opt.WithSillsAndStruts, 0);
    EXPECT_EQ(opt.SillSize, 104);
    // Box 1 was left alone, so its shown default of 1 is stored.
    EXPECT_EQ(opt.SillSpecies, 1);
    EXPECT_EQ(opt.StrutLength, 106);
}

TEST_F(CedxmWriteFormTest, FailedExportNamesTheError) {
    exportWorks = false;
    form.Load();
    // OK still returns Chosen, since the failure can only appear in RunExport, which returns false
    // and shows the one message.
    EXPECT_EQ(form.ClickOk(), CedxmWriteOutcome::Chosen);
    EXPECT_FALSE(form.RunExport());
    ASSERT_EQ(ui_->Shown().size(), 1u);
    EXPECT_NE(ui_->Shown()[0].text.find("disk full"), std::string::npos);
}

}  // namespace

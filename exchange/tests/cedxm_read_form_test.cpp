// The import dialog without a window: the boxes from the settings, the settings from the
// boxes, and the paths it passes on.
#include "exchange/cedxm_read_form.h"

#include <gtest/gtest.h>

#include "exchange/cedxm_settings.h"
#include "exchange/tests/cedxm_fixture.h"

namespace {

using exchange::CedxmReadForm;

class CedxmReadFormTest : public cedxmtest::ExchangeFixture {
  protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        form.Services.FileExists = [](const std::string& path) {
            return path.find("missing") == std::string::npos;
        };
        form.Services.ChooseOpenFile =
            [this](const exchange::CedxmFileRequest& r) -> std::optional<std::string> {
            requests.push_back(r);
            return answer;
        };
    }
    CedxmReadForm form;
    std::vector<exchange::CedxmFileRequest> requests;
    std::optional<std::string> answer;
};

TEST_F(CedxmReadFormTest, BoxesFollowTheModeValues) {
    auto& s = exchange::cedxmSettings();
    s.BraceMode = 2, s.ColumnMode = 0, s.WallMode = 1, s.BeamMode = 7, s.BearingWallMode = 0;
    form.Load();
    EXPECT_EQ(form.ReadChecks, (std::array<bool, 5>{true, false, true, true, false}));
    // A value other than 0-2 leaves the pair as it was (checked).
    EXPECT_EQ(form.GridChecks, (std::array<bool, 4>{true, false, false, true}));
    EXPECT_FALSE(form.GridEnabled(1));
    EXPECT_TRUE(form.GridEnabled(2));
    // Clicking the wall read box twice leaves its grid box enabled and unchecked.
    form.ClickRead(2, false);
    EXPECT_FALSE(form.GridEnabled(2));
    form.ClickRead(2, true);
    EXPECT_TRUE(form.GridEnabled(2));
    EXPECT_FALSE(form.GridChecks[2]);
}

TEST_F(CedxmReadFormTest, OkSetsTheModesAndPassesExistingPaths) {
    form.Load();
    form.EditPath(0, "  /w/plan.XML ");
    form.EditPath(1, "/w/base.Jtl");
    form.ClickRead(0, false);  // braces off: the grid box does not count
    form.ClickGrid(1, false);  // columns read, no grid lines
    form.ClickRead(4, false);
    form.ClickSpecies(1, false);
    const auto choice = form.ClickOk();
    EXPECT_EQ(choice.InputPath, "/w/plan.XML");
    EXPECT_EQ(choice.ReferencePath, "/w/base.Jtl");
    EXPECT_FALSE(choice.KeepTimberKinds);
    const auto& s = exchange::cedxmSettings();
    EXPECT_EQ((std::array<int16_t, 5>{s.BraceMode, s.ColumnMode, s.WallMode, s.BeamMode,
                                      s.BearingWallMode}),
              (std::array<int16_t, 5>{0, 1, 1, 2, 0}));  // walls keep their default 1
}

TEST_F(CedxmReadFormTest, MissingFilesAndAReferenceSwitchedOffPassNothing) {
    form.Load();
    form.EditPath(0, "/w/missing.XML");
    form.EditPath(1, "/w/base.Jtl");
    form.ClickTemplate(false);
    EXPECT_FALSE(form.ReferenceEnabled());
    const auto choice = form.ClickOk();
    EXPECT_EQ(choice.InputPath, "");
    EXPECT_EQ(choice.ReferencePath, "");
    EXPECT_EQ(form.Text1[1], "/w/base.Jtl");  // the text stays
}

TEST_F(CedxmReadFormTest, BrowseAsksForTheRightKindAndRefusesBackups) {
    form.Load();
    answer = "/w/plan.XML";
    form.Browse(0);
    EXPECT_EQ(form.Text1[0], "/w/plan.XML");
    answer = "/w/old.bak";
    form.Browse(0);
    EXPECT_EQ(form.Text1[0], "/w/plan.XML");
    ASSERT_EQ(ui_->Shown().size(), 1u);
    EXPECT_EQ(ui_->Shown()[0].text, "拡張子 .BAK は使用できません");
    answer.reset();
    form.Browse(1);
    EXPECT_EQ(form.Text1[1], "");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].filter, "CEDXM File(*.XML)|*.XML|All Files(*.*)|*.*|");
    EXPECT_EQ(requests[0].defaultExtension, "XML");
    EXPECT_EQ(requests[2].filter,
              "ﾃﾝﾌﾟﾚｰﾄ File(*.Jtl)|*.Jtl|Data File(*.Jdt)|*.Jdt|All Files(*.*)|*.*|");
    EXPECT_EQ(requests[2].title, "ファイルの選択");
}

}  // namespace

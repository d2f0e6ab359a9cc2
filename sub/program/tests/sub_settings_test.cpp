// The sub program's settings store, the placement of its work windows and its options dialog.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "platform/settings.h"
#include "sub/program/sub_settings.h"
#include "sub/program/tests/sub_test_util.h"

namespace {

class SubSettingsTest : public subtest::SubFixture {
  protected:
    void SetUp() override {
        SubFixture::SetUp();
        platform::Settings store(sub::kSubSettingsApplication);
        for (const char* key : {"PrintPage", "PrintPagePos", "0State", "0Width", "1RecentFile",
                                "6State", "MemWinSize"})
            store.Set("StartUp", key, "");
        store.Flush();
    }
};

TEST_F(SubSettingsTest, DefaultsKeysAndTheMainWindowNeverStartsMinimised) {
    core::app().FirstPageNumber = {7, 7};
    sub::LoadSubSettings();
    const auto& a = core::app();
    EXPECT_EQ(a.DefaultPageNumbering, 1);
    EXPECT_EQ(a.PageNumbering, 1);
    EXPECT_EQ(a.PageNumberPosition, 0);
    EXPECT_EQ(a.FirstPageNumber, (std::array<int16_t, 2>{1, 1}));
    EXPECT_EQ(a.WindowPlacements[0].Width, 0);
    EXPECT_EQ(a.RememberWindowSizes, 0);

    // The number comes before the word in this store.
    platform::Settings store(sub::kSubSettingsApplication);
    store.Set("StartUp", "0State", "1");
    store.Set("StartUp", "6State", "1");
    store.Set("StartUp", "1RecentFile", "/w/a.J2d");
    store.Set("StartUp", "RecentFile1", "/w/wrong.J2d");
    store.Set("StartUp", "PrintPage", "2");
    store.Flush();
    sub::LoadSubSettings();
    EXPECT_EQ(a.WindowPlacements[0].State, 0);
    EXPECT_EQ(a.WindowPlacements[6].State, 1);
    EXPECT_EQ(a.RecentFiles[1], "/w/a.J2d");
    EXPECT_EQ(a.PageNumbering, 2);

    core::app().WindowPlacements[3] = {10, 20, 3000, 4000, 2};
    core::app().RecentFiles[2] = "/w/b.J2d";
    sub::SaveSubSettings();
    const platform::Settings back(sub::kSubSettingsApplication);
    EXPECT_EQ(back.Get("StartUp", "3Left", ""), "20");
    EXPECT_EQ(back.Get("StartUp", "3State", ""), "2");
    EXPECT_EQ(back.Get("StartUp", "2RecentFile", ""), "/w/b.J2d");
    EXPECT_FALSE(back.Contains("StartUp", "7Left"));
}

TEST_F(SubSettingsTest, WorkWindowPlacement) {
    struct Case {
        const char* what;
        int16_t remember;
        core::WindowPlacement saved;
        core::WindowGeometry expected;
    };
    // The window starts at (100, 200), 500 x 600; defaults 14000 x 9000.
    const std::vector<Case> cases = {
        {"remembered", 1, {30, 40, 5000, 6000, 0}, {40, 30, 5000, 6000, 0}},
        {"never saved: width 0", 1, {30, 40, 0, 6000, 0}, {100, 200, 14000, 9000, 0}},
        {"never saved: height 0", 1, {30, 40, 5000, 0, 0}, {100, 200, 14000, 9000, 0}},
        {"not remembered: only the default size",
         0,
         {30, 40, 5000, 6000, 0},
         {100, 200, 14000, 9000, 0}},
        // Off the screen is kept: the work windows are not moved back.
        {"off the screen", 1, {-900, 99999, 5000, 6000, 0}, {99999, -900, 5000, 6000, 0}},
    };
    for (const auto& c : cases) {
        core::app().RememberWindowSizes = c.remember;
        core::app().WindowPlacements[3] = c.saved;
        core::WindowGeometry w{100, 200, 500, 600, 0};
        sub::RestoreChildPlacement(w, 3, 0, 14000, 9000);
        EXPECT_EQ(w.Left, c.expected.Left) << c.what;
        EXPECT_EQ(w.Top, c.expected.Top) << c.what;
        EXPECT_EQ(w.Width, c.expected.Width) << c.what;
        EXPECT_EQ(w.Height, c.expected.Height) << c.what;
    }
}

TEST_F(SubSettingsTest, OptionsDialog) {
    auto& a = core::app();
    a.DefaultPageNumbering = 3;
    a.PageNumbering = 3;
    a.FirstPageNumber = {5, 5};
    sub::SubOptions o = sub::LoadSubOptions();
    EXPECT_EQ(o.PageMode, 1);
    EXPECT_EQ(a.DefaultPageNumbering, 1);
    EXPECT_EQ(a.PageNumbering, 1);
    EXPECT_EQ(o.FirstPage, "5");
    struct Enables {
        int16_t mode;
        bool firstPage;
        bool position;
    };
    for (const Enables& e :
         {Enables{0, false, false}, Enables{1, false, true}, Enables{2, true, true}}) {
        o.PageMode = e.mode;
        EXPECT_EQ(o.FirstPageEnabled(), e.firstPage) << e.mode;
        EXPECT_EQ(o.PositionEnabled(), e.position) << e.mode;
    }
    o.PageMode = 2;
    o.PagePosition = 1;
    o.OpenMembers = 1;
    o.RememberSizes = 1;
    // The first page: a whole number; a decimal is refused, not rounded.
    for (const auto& [text, first] :
         std::vector<std::pair<std::string, int16_t>>{{"12", 12}, {"3", 3}}) {
        o.FirstPage = text;
        sub::ApplySubOptions(o);
        EXPECT_EQ(a.FirstPageNumber, (std::array<int16_t, 2>{first, first})) << text;
    }
    o.FirstPage = "12.5";
    EXPECT_TRUE(o.FirstPageRefused());
    EXPECT_FALSE(sub::ApplySubOptions(o));
    EXPECT_EQ(a.FirstPageNumber, (std::array<int16_t, 2>{3, 3}));
    // A first page the item cannot hold is refused, and nothing of the dialog is applied.
    o.FirstPage = "40000";
    EXPECT_TRUE(o.FirstPageRefused());
    EXPECT_FALSE(sub::ApplySubOptions(o));
    EXPECT_EQ(a.FirstPageNumber, (std::array<int16_t, 2>{3, 3}));
    o.FirstPage = "3";
    EXPECT_EQ(a.PageNumbering, 2);
    EXPECT_EQ(a.PageNumberPosition, 1);
    EXPECT_EQ(a.AutoOpenFlags[1], 0);
    EXPECT_EQ(a.AutoOpenFlags[2], 1);
    EXPECT_EQ(a.RememberWindowSizes, 1);
}

}  // namespace

namespace {

// A FIFO in the place of the sub program's settings file: the start takes the defaults at once
// and says so once; the session's own changes (recent files, window places) leave the FIFO
// there on exit, a setting the user changes replaces it with a settings file.
TEST_F(SubSettingsTest, APassedOverFileIsToldOnceAndStaysUntilASettingChanges) {
    namespace fs = std::filesystem;
    const fs::path file = platform::Settings::FileFor(sub::kSubSettingsApplication);
    fs::remove(file);  // the fixture's file: this test leaves a settings file of its own
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    platform::headless()->Clear();
    auto& a = core::app();
    a.PageNumberPosition = 1;
    sub::LoadSubSettings();
    EXPECT_EQ(a.PageNumberPosition, 0);
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_NE(platform::headless()->Shown()[0].text.find(file.string()), std::string::npos);

    a.RecentFiles[1] = "/w/house.J2d";
    a.WindowPlacements[0] = {100, 200, 900, 800, 0};
    sub::SaveSubSettings();
    EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::fifo);

    a.PageNumberPosition = 2;
    sub::SaveSubSettings();
    EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::regular);
    EXPECT_EQ(platform::Settings(sub::kSubSettingsApplication).Get("StartUp", "PrintPagePos", ""),
              "2");
}

}  // namespace

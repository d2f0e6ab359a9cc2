// The sub program's start and end without a window: the command line, the set-up checks, the
// main window's first place, the files removed at the end, the menus as data and the entries
// of the windows other parts build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/run_error.h"
#include "platform/ui.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_main_form.h"
#include "sub/program/sub_startup.h"
#include "sub/program/sub_window_tables.h"
#include "sub/program/tests/sub_test_util.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a temporary folder of its own that serves as both program folder and work folder,
// so the set-up checks look at files the test has put there. Free space and the decimal symbol
// come in as functions, which lets a test choose one failure at a time without touching the
// machine. What the code under test says is read back from the headless boxes, and what it opens
// through hooks filled with lambdas. Menu and window-place cases need no window: they work on
// plain state and rectangles.
class SubStartupTest : public subtest::SubFixture {
  protected:
    void SetUp() override {
        // Has to come first: it resets the program's state, and the folders set below must outlast
        // that.
        SubFixture::SetUp();
        dir_ = std::make_unique<subtest::TempDir>(
            std::string("substart_") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The closing slash matters, because paths are made by plain joining, as in folder_ +
        // "prints.tmp".
        folder_ = dir_->path().string() + "/";
        core::app().AppFolder = folder_;
        core::app().WorkFolder = folder_;
    }
    // Writes the templates except those at the two given positions. The default 99 leaves nothing
    // out as long as the list has fewer than 100 names.
    void PutTemplates(size_t leaveOut = 99, size_t leaveOut2 = 99) {
        const auto& names = sub::FigureTemplateNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (i != leaveOut && i != leaveOut2) subtest::PutFile(dir_->path() / names[i], "x");
    }
    // Both lambdas capture by value, so the checks stay valid after the arguments of this call are
    // gone. The free space is the same whatever folder is asked about.
    static sub::SubStartChecks Checks(uint64_t freeBytes, const std::string& decimal) {
        sub::SubStartChecks c;
        c.freeSpace = [freeBytes](const std::string&) {
            return std::optional<uint64_t>(freeBytes);
        };
        c.decimalSymbol = [decimal] { return decimal; };
        return c;
    }
    std::unique_ptr<subtest::TempDir> dir_;
    std::string folder_;
};

TEST_F(SubStartupTest, CommandLineCases) {
    subtest::PutFile(dir_->path() / "house.J2d", "x");
    subtest::PutFile(dir_->path() / "with blank.J2d", "x");
    // README and folder.d both exist, so their empty results below come from the missing dot and
    // from being a folder, not from a path that is not there.
    subtest::PutFile(dir_->path() / "README", "x");
    fs::create_directories(dir_->path() / "folder.d");
    const std::string house = folder_ + "house.J2d";
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{}, ""},
        {{"  "}, ""},
        {{house}, house},
        {{"\"" + house + "\""}, house},                                 // quotes removed
        {{"  " + house + "  "}, house},                                 // blanks at the ends
        {{folder_ + "with", "blank.J2d"}, folder_ + "with blank.J2d"},  // split by the shell
        {{folder_ + "missing.J2d"}, ""},                                // a new data set
        {{folder_ + "README"}, ""},                                     // no "." in the name
        {{folder_ + "folder.d"}, ""},                                   // a folder is no data file
    };
    for (const auto& c : cases) {
        std::string shown;
        // The brackets keep the arguments apart in a failure message: a path split by the shell
        // shows as [.../with][blank.J2d].
        for (const auto& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(sub::SubCommandLinePath(c.args, folder_), c.expected) << shown;
    }
    // A name without a folder is found from the current folder and given as its full path.
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is put back below for the tests that
    // follow. The check in between is an EXPECT, which does not leave the test early.
    fs::current_path(dir_->path());
    // "/nowhere/" does not hold the file, so the match can come from the current folder alone.
    EXPECT_EQ(sub::SubCommandLinePath({"house.J2d"}, "/nowhere/"), house);
    fs::current_path(before);
}

TEST_F(SubStartupTest, OnlyTheFirstMissingTemplateIsToldAndTheProgramEnds) {
    PutTemplates(4, 9);  // CHICYU0 and DODAI1 missing
    // 1u << 30 is 1073741824 bytes, far above the 4000000 needed, and the symbol is ".", so
    // nothing but the templates can stop this start.
    EXPECT_FALSE(sub::InitSubApplication("", Checks(1u << 30, ".")));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "ファイルが見つかりません。（" + folder_ +
                              "CHICYU0.WMF）\r\nインストールをやり直してください。");
}

TEST_F(SubStartupTest, FreeSpaceAndDecimalSymbolEndTheProgram) {
    PutTemplates();
    EXPECT_FALSE(sub::InitSubApplication("", Checks(3999999, ".")));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "ディスクの空き容量が足りません。（ドライブ" + folder_ + ":）");
    ClearBoxes();
    // One byte more than the 3999999 refused above passes the space check, which fixes the limit
    // at 4000000. This start then fails on the comma.
    EXPECT_FALSE(sub::InitSubApplication("", Checks(4000000, ",")));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "小数点の記号として . (ピリオド)以外は使用出来ません。");
}

TEST_F(SubStartupTest, ASoundStartOpensTheFileOrANewDataSet) {
    PutTemplates();
    int captions = 0;
    std::pair<bool, bool> opened{false, false};
    // Both hooks write to locals of this test by reference, so they must not run after it returns.
    sub::subWindowHooks().updateCaption = [&] { ++captions; };
    sub::subWindowHooks().openInputWindows = [&](bool g, bool m) { opened = {g, m}; };
    // With index 1 alone set, a start that has a file must pass true for the first window and
    // false for the second.
    core::app().AutoOpenFlags = {0, 1, 0};
    ASSERT_TRUE(sub::InitSubApplication("", Checks(4000000, ".")));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(core::app().CurrentDataPath, "無題");
    EXPECT_EQ(sub::subShell().PrintTempFile, folder_ + "prints.tmp");
    EXPECT_EQ(sub::subShell().MessageTempFile, folder_ + "messages.tmp");
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(opened, std::make_pair(false, false));  // no file: the windows stay closed

    const std::string sample = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.J2d";
    ASSERT_TRUE(sub::InitSubApplication(sample, Checks(4000000, ".")));
    EXPECT_EQ(core::app().CurrentDataPath, sample);
    EXPECT_EQ(opened, std::make_pair(true, false));
}

// Without a remembered place the corner stays that of the current window, 300 and 400, while its
// size of 5000 by 3000 gives way to 10000 by 9000. A remembered corner off the 28800 by 15000
// screen goes to 0, 0 with its size kept; with several monitors it is left alone.
TEST_F(SubStartupTest, MainWindowPlacement) {
    const app::WindowRect saved{2000, 1000, 12000, 7000};
    const app::WindowRect current{300, 400, 5000, 3000};
    struct Case {
        const char* what;
        app::WindowRect saved;
        bool shift, remember, several;
        app::WindowRect expected;
    } cases[] = {
        {"remembered", saved, false, true, false, saved},
        {"Shift held", saved, true, true, false, {300, 400, 10000, 9000}},
        {"sizes not remembered", saved, false, false, false, {300, 400, 10000, 9000}},
        {"beyond the screen", {30000, -5, 12000, 7000}, false, true, false, {0, 0, 12000, 7000}},
        {"beyond, several monitors",
         {30000, -5, 12000, 7000},
         false,
         true,
         true,
         {30000, -5, 12000, 7000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sub::SubMainWindowPlacement(c.saved, current, c.shift, c.remember, 28800, 15000,
                                              c.several),
                  c.expected)
            << c.what;
}

TEST_F(SubStartupTest, MenusAndToolbarAsData) {
    sub::SubMenuState s;
    sub::ApplySubStartupMenus(s);
    EXPECT_FALSE(s.MenuVisible("TestMenu"));
    EXPECT_TRUE(s.MenuVisible("FileMenu"));
    EXPECT_FALSE(s.Item({"MessageItem", -1}).enabled);
    EXPECT_FALSE(s.Item({"AnsTextItem", -1}).enabled);
    EXPECT_FALSE(s.ButtonEnabled(12));
    EXPECT_FALSE(s.ButtonEnabled(13));
    EXPECT_TRUE(s.ButtonEnabled(8));
    EXPECT_FALSE(s.Item({"HelpItem", 1}).visible);
    EXPECT_TRUE(s.Item({"HelpItem", 4}).visible);
    EXPECT_TRUE(s.Item({"TbarItem", -1}).checked);

    // Buttons and the items they run.
    const std::pair<int, const char*> buttons[] = {{2, "NewItem"},
                                                   {4, "LoadItem"},
                                                   {5, "SaveItem"},
                                                   {6, "PrintItem"},
                                                   {8, "CalcItem"},
                                                   {10, "TextInputItem"},
                                                   {11, "Inp_BzItem"},
                                                   {12, "MessageItem"},
                                                   {13, "AnsTextItem"},
                                                   {1, ""},
                                                   {7, ""},
                                                   {14, ""}};
    // Buttons 1, 7 and 14 run no item and must give an empty name.
    for (const auto& [index, item] : buttons)
        EXPECT_EQ(sub::SubToolbarCommand(index).name, item) << index;

    // Slot 0 holds no file, yet menu element 0 is expected to show along with the files. The
    // captions put the slot number behind "&" as the access key, and the empty slot 3 stays
    // hidden.
    std::array<std::string, 5> recent{"", "/a/one.J2d", "/a/two.J2d", "", ""};
    sub::ApplySubRecentFiles(s, recent);
    EXPECT_TRUE(s.Item({"FileArrItem", 0}).visible);
    EXPECT_EQ(s.Item({"FileArrItem", 1}).caption, "&1 /a/one.J2d");
    EXPECT_EQ(s.Item({"FileArrItem", 2}).caption, "&2 /a/two.J2d");
    EXPECT_FALSE(s.Item({"FileArrItem", 3}).visible);

    sub::EnableSubMessageCommand(s);
    sub::SetSubResultCommand(s, true);
    EXPECT_TRUE(s.Item({"MessageItem", -1}).enabled && s.ButtonEnabled(12) && s.ButtonEnabled(13));
    // A new data path turns off the results item and both buttons, but MessageItem stays on, so
    // that item and button 12 do not go in step here.
    sub::OnSubDataPathChanged(s);
    EXPECT_FALSE(s.Item({"AnsTextItem", -1}).enabled);
    EXPECT_FALSE(s.ButtonEnabled(12) || s.ButtonEnabled(13));
    EXPECT_TRUE(s.Item({"MessageItem", -1}).enabled);
}

TEST_F(SubStartupTest, WindowsOfOtherPartsSayTheyAreNotBuiltUntilInstalled) {
    auto& hooks = sub::subInputWindowHooks();
    for (const auto* entry : {&hooks.showGeneralItems, &hooks.showMembers, &hooks.showImport}) {
        try {
            (*entry)();
            // Without this, an entry that returned quietly would pass.
            ADD_FAILURE() << "no error";
        } catch (const core::RunError& e) {
            EXPECT_EQ(e.number, core::errors::kNotImplemented);
        }
    }
    // Unlike the show entries, closing must work with nothing installed.
    EXPECT_NO_THROW(hooks.closeInputWindows());
    int shown = 0;
    hooks.showGeneralItems = [&] { ++shown; };
    hooks.showGeneralItems();
    EXPECT_EQ(shown, 1);
    // The reset brings back the throwing default, so a window installed by one test does not reach
    // the next.
    sub::ResetSubState();
    EXPECT_THROW(sub::subInputWindowHooks().showGeneralItems(), core::RunError);
}

TEST_F(SubStartupTest, OpenAndRecentFileCommandsAskFirstAndRefuseBackups) {
    const std::string plans = (dir_->path() / "plans").string() + "/";
    std::filesystem::create_directories(plans);
    // The first line of this file is the folder the open dialog should start in.
    subtest::PutFile(dir_->path() / "LASTDIRs.TDF", plans + "\r\n\r\n");
    std::string startedIn;
    sub::subMainDialogs().openPath = [&](const std::string& folder) {
        startedIn = folder;
        // old.BAK is never created; the single box about its extension shows that the name is
        // refused before a missing file is reported.
        return folder_ + "old.BAK";
    };
    sub::OpenCommand();
    EXPECT_EQ(startedIn, plans);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "拡張子 .BAK は使用できません");
    EXPECT_EQ(core::app().CurrentDataPath, "無題");

    // A changed data set and Cancel in the question: nothing is opened.
    ClearBoxes();
    core::app().DataModified = -1;
    core::app().RecentFiles[1] = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.J2d";
    // The answer is queued before the command, since the question is asked and answered inside it.
    // Cancel leaves the data marked as changed, so the second call asks again and takes No, which
    // opens the file.
    platform::headless()->QueueAnswer(platform::BoxAnswer::Cancel);
    sub::RecentFileCommand(1);
    EXPECT_EQ(core::app().CurrentDataPath, "無題");
    platform::headless()->QueueAnswer(platform::BoxAnswer::No);
    sub::RecentFileCommand(1);
    EXPECT_EQ(core::app().CurrentDataPath, core::app().RecentFiles[1]);
    // The dialog lambda refers to startedIn and to this fixture, so it is dropped before they go.
    sub::subMainDialogs() = {};
}

}  // namespace

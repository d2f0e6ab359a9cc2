/*
 * Drives the main window shell with a subclass that plays the program: it answers the close
 * question, supplies the menu state and records what it is asked to do. The shell reaches it
 * through the virtual overrides and the callbacks handed over at construction. A test sets the
 * public fields, acts on the window, then reads the widgets and the records. Changed state reaches
 * the widgets through ApplyMenuState, which a test calls itself except where the shell's own
 * refresh is under test.
 */
#include "shell/main_window_shell_qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>
#include <map>
#include <string>
#include <vector>

#include "shell/tests/qt_test_app.h"
#include "core/run_error.h"

namespace {

// Static storage matters: the window passes on this table's address and keys its maps by views of
// the names, so the table has to outlive each window built from it. The ids cover both forms,
// index -1 and a real index such as 0.
const std::vector<app::MenuDef>& StandInMenus() {
    static const std::vector<app::MenuDef> menus = {
        {"FileMenu",
         "File",
         {{{"OpenItem", -1}, "Open", "Ctrl+O"},
          {{"sep1", -1}, "-", ""},
          {{"ViewItem", -1}, "View", ""}}},
        {"ToolMenu", "Tools", {{{"ToolItem", 0}, "Tool", ""}}}};
    return menus;
}

// A program's window on the shell: its question, its closing steps and its menu state are the
// test's.
class StandInWindow : public app::MainWindowShell {
  public:
    // Close and Stay become the return value of MayClose; Fail makes it throw, to exercise the
    // shell's handling of a question that breaks off.
    enum class Answer { Close, Stay, Fail };

    // The callbacks capture `this` before the members below exist, so they may run only after the
    // base constructor has finished.
    StandInWindow()
        : MainWindowShell([] { return true; },
                          [this](const std::string& text) {
                              // Recorded before the throw, so that a failed open still counts as
                              // tried.
                              opened.push_back(text);
                              if (text == "unreadable") throw core::RunError(53, "no such file");
                              return true;
                          },
                          nullptr) {
        // Every menu and item needs an entry before the bars are built, because the overrides read
        // the maps with at(), which throws for an unknown key.
        for (const app::MenuDef& menu : StandInMenus()) {
            menuShown[menu.name] = true;
            menuEnabled[menu.name] = true;
            for (const app::MenuItemDef& item : menu.items)
                items[item.id.name] = {item.caption, true, true, false};
        }
        app::ShellBars bars;
        bars.menus = &StandInMenus();
        // Button 2 is a separator and has no entry in buttonEnabled, so asking for its state would
        // throw.
        bars.buttons = {
            {1, false, QIcon(), "one"}, {2, true, QIcon(), ""}, {3, false, QIcon(), "three"}};
        bars.click = [this](int index) { clicks.push_back(index); };
        BuildBars(bars);
        // Called in this constructor's body, where virtual calls already reach the overrides below
        // and the maps they read are filled.
        ApplyMenuState();
    }

    void RunCommand(const app::ItemId& id) override { run.emplace_back(id.name); }

    Answer answer = Answer::Close;
    int questions = 0;
    int closingSteps = 0;
    std::vector<std::string> opened, run;
    // Mutable because ShowErrorBox is const in the shell's interface.
    mutable std::vector<std::string> boxes;
    std::vector<int> clicks;
    std::map<std::string_view, app::ItemState> items;
    std::map<std::string_view, bool> menuShown, menuEnabled;
    std::map<int, bool> buttonEnabled{{1, true}, {3, true}};
    bool toolbarEnabled = true;

  protected:
    const app::ItemState& ItemStateOf(const app::ItemId& id) const override {
        return items.at(id.name);
    }
    bool MenuVisible(std::string_view menu) const override { return menuShown.at(menu); }
    bool MenuEnabled(std::string_view menu) const override { return menuEnabled.at(menu); }
    bool ButtonEnabled(int index) const override { return buttonEnabled.at(index); }
    bool ToolbarEnabled() const override { return toolbarEnabled; }
    void ShowErrorBox(const std::string& text) const override { boxes.push_back(text); }
    bool MayClose() override {
        // Counted before the throw, so a failed question is included in the total.
        ++questions;
        if (answer == Answer::Fail) throw core::RunError(75, "the question failed");
        return answer == Answer::Close;
    }
    void RunClosingSteps() override { ++closingSteps; }
};

class MainWindowShellQt : public ::testing::Test {
  protected:
    // Runs once before the first test; Qt allows no widget without an application object.
    static void SetUpTestSuite() { apptest::QtApp(); }
};

// The program's question decides; a failed question keeps the window after its box. Once the
// closing steps have run, neither another close nor a request to end runs them again.
TEST_F(MainWindowShellQt, TheCloseAsksFirstAndEndsOnce) {
    StandInWindow w;
    w.show();
    QSignalSpy unloaded(&w, &app::MainWindowShell::unloaded);

    w.answer = StandInWindow::Answer::Stay;
    EXPECT_FALSE(w.close());
    w.answer = StandInWindow::Answer::Fail;
    EXPECT_FALSE(w.close());
    EXPECT_EQ(w.boxes, std::vector<std::string>{"the question failed"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.closingSteps, 0);
    EXPECT_FALSE(w.Unloaded());

    w.answer = StandInWindow::Answer::Close;
    EXPECT_TRUE(w.close());
    // One question for each of Stay, Fail and Close; only the last led to the closing steps.
    EXPECT_EQ(w.questions, 3);
    EXPECT_EQ(w.closingSteps, 1);
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_TRUE(w.Unloaded());

    w.show();
    EXPECT_TRUE(w.close());
    w.EndOnRequest();
    EXPECT_EQ(w.questions, 3);
    EXPECT_EQ(w.closingSteps, 1);
    EXPECT_EQ(unloaded.count(), 1);
}

// A request to end asks nothing: nobody may be there to answer.
TEST_F(MainWindowShellQt, ARequestToEndSkipsTheQuestion) {
    StandInWindow w;
    w.answer = StandInWindow::Answer::Stay;
    w.EndOnRequest();
    w.EndOnRequest();
    EXPECT_EQ(w.questions, 0);
    EXPECT_EQ(w.closingSteps, 1);
    // The answer is still Stay, so this close succeeds only because the window has already ended.
    EXPECT_TRUE(w.close());
}

TEST_F(MainWindowShellQt, MenusAndButtonsShowTheProgramsState) {
    StandInWindow w;
    EXPECT_EQ(w.Menu("FileMenu")->objectName(), QStringLiteral("FileMenu"));
    EXPECT_EQ(w.Action({"OpenItem", -1})->text(), QStringLiteral("Open\tCtrl+O"));
    EXPECT_TRUE(w.Action({"sep1", -1})->isSeparator());
    EXPECT_EQ(w.Action({"ToolItem", 0})->objectName(), QStringLiteral("ToolItem_0"));
    // Buttons are numbered from 1, so with three defined both 0 and 4 lie outside and give null.
    EXPECT_EQ(w.ToolbarButton(0), nullptr);
    EXPECT_EQ(w.ToolbarButton(4), nullptr);
    EXPECT_TRUE(w.ToolbarButton(2)->isSeparator());

    // The values after the caption are visible, enabled and checked, in that order.
    w.items["OpenItem"] = {"Open again", true, false, false};
    w.items["ViewItem"] = {"View", false, true, true};  // checked by state alone
    w.menuShown["ToolMenu"] = false;
    w.menuEnabled["FileMenu"] = false;
    w.buttonEnabled[3] = false;
    w.toolbarEnabled = false;
    w.ApplyMenuState();
    // The state's caption carries no shortcut; the shell joins the one from the menu table on
    // again after a tab.
    EXPECT_EQ(w.Action({"OpenItem", -1})->text(), QStringLiteral("Open again\tCtrl+O"));
    EXPECT_FALSE(w.Action({"OpenItem", -1})->isEnabled());
    EXPECT_FALSE(w.Action({"ViewItem", -1})->isVisible());
    EXPECT_TRUE(w.Action({"ViewItem", -1})->isCheckable());
    EXPECT_TRUE(w.Action({"ViewItem", -1})->isChecked());
    EXPECT_FALSE(w.Menu("ToolMenu")->menuAction()->isVisible());
    EXPECT_FALSE(w.Menu("FileMenu")->isEnabled());
    EXPECT_FALSE(w.Toolbar()->isEnabled());
    // A disabled toolbar leaves the state of its separate buttons alone: 1 stays enabled, and 3 is
    // off by its own flag.
    EXPECT_TRUE(w.ToolbarButton(1)->isEnabled());
    EXPECT_FALSE(w.ToolbarButton(3)->isEnabled());

    w.toolbarEnabled = true;
    w.ApplyMenuState();
    w.ToolbarButton(1)->trigger();
    w.Action({"ToolItem", 0})->trigger();
    EXPECT_EQ(w.clicks, std::vector<int>{1});
    EXPECT_EQ(w.run, std::vector<std::string>{"ToolItem"});
}

// A file that cannot be opened says why in the program's box and waits no longer; the menus
// follow the open.
TEST_F(MainWindowShellQt, AHandedFileThatFailsToOpenIsToldAndTaken) {
    StandInWindow w;
    // ApplyMenuState is not called here, so the new caption can show up only if taking the file
    // refreshes the menus, even after a failed open.
    w.items["OpenItem"].caption = "Open after the file";
    w.TakeHandedOverFile("unreadable");
    EXPECT_EQ(w.opened, std::vector<std::string>{"unreadable"});
    EXPECT_EQ(w.boxes, std::vector<std::string>{"no such file"});
    EXPECT_FALSE(w.HandedOverFiles().Waiting());
    EXPECT_EQ(w.Action({"OpenItem", -1})->text(), QStringLiteral("Open after the file\tCtrl+O"));
}

}  // namespace

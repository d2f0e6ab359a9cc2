/*
 * Runs the main window under a live Qt event loop while the work behind it is replaced by hooks
 * that note what the window asked for. Shell state, hooks and the message-box Ui are process-wide,
 * so the fixture resets them around each test and builds the window only once they are filled. A
 * test then sets its own hooks, acts through commands, keys, toolbar clicks or window events, and
 * compares the notes, the boxes shown and the files left in the work folder. Effects that arrive
 * through timers or posted events are waited for, not checked at once.
 */
#include "app/main_form_qt.h"
#include "app/program_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QWindow>
#include <iostream>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/message_form_qt.h"
#include "shell/qt_support_qt.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "core/run_error.h"
#include "platform/ui.h"
#include "report_engine/tests/standin_program.h"

namespace fs = std::filesystem;

namespace {

using platform::BoxAnswer;

// Answers both file dialogs as if the user had dismissed them, so a command that asks for a file
// returns at once and does not block a test in a modal dialog.
struct NoDialogs : app::HookedFileCommandHost {
    std::optional<std::string> ShowSaveDialog(const app::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> ShowOpenDialog(const app::FileDialogRequest&) override {
        return std::nullopt;
    }
};

// Reads in binary so that CR LF stays as written. A file that cannot be opened gives an empty
// string, so a comparison with a non-empty text fails and nothing is thrown.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The hooks set here capture `this` and write to the members below, so they must not be called
// once the fixture is gone; TearDown destroys the window and resets the program state for that
// reason.
class MainFormQt : public ::testing::Test {
  protected:
    // Qt needs its application object before any widget is made, and SetUp makes the window, so
    // this has to come earlier than the first SetUp.
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        // Comes before the assignments below, so that the window is built from a fresh state plus
        // exactly what is set here.
        app::ResetProgramState();
        // SetUi hands back the Ui it replaces; the fixture owns it until TearDown puts it back.
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests of one process share the name in turn, so the folder is emptied first.
        work_ = fs::temp_directory_path() / ("tml_mainform_" + std::to_string(::getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
        auto& s = app::shell();
        core::app().WorkFolder = work_.string() + "/";
        s.workFiles = app::MakeWorkFilePaths(core::app().WorkFolder);
        app::ApplyStartupMenus(s.menus, false);
        // Reads the member at each call, so a test can flip `modified` after the window exists and
        // the next save question follows it.
        app::projectDataHooks().dataModified = [this] { return modified; };
        app::calculationHooks().setCalcMode = [this](int32_t mode) { calcModes.push_back(mode); };
        app::calculationHooks().runCalculation = [this] { ++runs; };
        // Every placement is noted with its index; a close may note several, so a test has to pick
        // its index out of the list.
        app::settingsHooks().setPlacement = [this](int index, const app::Placement& p) {
            placements.emplace_back(index, p);
        };
        app::settingsHooks().saveSettings = [this] { ++settingsSaved; };
        // Built last: the window takes its menus from the state filled above. The wait for
        // exposure matters to the tests that measure geometry or send key events.
        form_ = std::make_unique<app::MainForm>(host_, table_);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    // The window goes first, while the hooks, the command table and the headless Ui it may still
    // call are in place. The folder is removed last, after everything that could write into it.
    void TearDown() override {
        form_.reset();
        platform::SetUi(std::move(previousUi_));
        app::ResetProgramState();
        fs::remove_all(work_);
    }
    // Boxes in the order they were shown. The list belongs to the headless Ui, so the reference is
    // of no use after TearDown.
    const std::vector<platform::ShownBox>& Boxes() { return platform::headless()->Shown(); }

    // The window is given `host_` and `table_` when it is made, so both are declared ahead of it:
    // members are destroyed in reverse order and these two outlast it.
    NoDialogs host_;
    app::CommandTable table_;
    std::unique_ptr<app::MainForm> form_;
    std::unique_ptr<platform::Ui> previousUi_;
    fs::path work_;
    bool modified = false;
    std::vector<int32_t> calcModes;
    int runs = 0;
    int settingsSaved = 0;
    std::vector<std::pair<int, app::Placement>> placements;
};

// Walks the definition tables and not a list of its own, so a new menu item or toolbar button is
// covered without a change here.
TEST_F(MainFormQt, MenusAndToolbarComeFromTheTables) {
    for (const auto& def : app::MenuDefinitions()) {
        QMenu* menu = form_->Menu(def.name);
        ASSERT_NE(menu, nullptr) << def.name;
        EXPECT_EQ(menu->title(), QString::fromUtf8(def.caption));
        for (const auto& item : def.items) {
            QAction* action = form_->Action(item.id);
            ASSERT_NE(action, nullptr) << item.id.name << item.id.index;
            // The table says what kind of item it is; caption, visibility and enabling are
            // compared with the run-time state, which may differ from the table.
            const app::ItemState& state = app::shell().menus.Item(item.id);
            EXPECT_EQ(action->isSeparator(), std::string_view(item.caption) == "-");
            if (!action->isSeparator()) {
                // Only the beginning is compared because the action's text can go on with a tab
                // and the key, as in "新規作成(&N)\tCtrl+N" below.
                EXPECT_TRUE(action->text().startsWith(QString::fromStdString(state.caption)));
            } else {
                EXPECT_TRUE(action->text().isEmpty()) << "a separator drawn with a heading";
            }
            EXPECT_EQ(action->isVisible(), state.visible) << item.id.name << item.id.index;
            // A hidden action always reports itself disabled.
            if (state.visible) {
                EXPECT_EQ(action->isEnabled(), state.enabled) << item.id.name << item.id.index;
            }
        }
    }
    EXPECT_EQ(form_->Action({"NewItem", 0})->text(), QStringLiteral("新規作成(&N)\tCtrl+N"));
    EXPECT_EQ(form_->Action({"SelCanselItem", -1})->text(), QStringLiteral("選択解除\tESC"));
    // The popup menus and the test menu stay off the bar; the insiders' menu needs its file.
    for (const char* hidden :
         {"Inp1Menu", "Inp1MenuG", "OutDivMenu", "jwMenu", "TestMenu", "QorMenu"}) {
        EXPECT_FALSE(form_->Menu(hidden)->menuAction()->isVisible()) << hidden;
    }
    EXPECT_TRUE(form_->Menu("FileMenu")->menuAction()->isVisible());
    EXPECT_TRUE(form_->Action({"TbarItem", -1})->isChecked());
    for (const auto& b : app::ToolbarDefinitions()) {
        QAction* button = form_->ToolbarButton(b.index);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isSeparator(), b.separator);
        if (!b.separator) {
            EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tooltip));
            EXPECT_EQ(button->isEnabled(), b.enabledAtStart) << b.index;
        }
    }
}

// Changes to the menu model reach the actions through ApplyMenuState, so each step here changes
// the model first, applies it, and only then looks at the window.
TEST_F(MainFormQt, TheEnableModelReachesTheActions) {
    auto& menus = app::shell().menus;
    app::OnReportRunEnd(menus, 1, 1, -1);
    form_->ApplyMenuState();
    for (const char* name : {"MessageItem", "AnsNsItem", "AnsAreaItem", "AnsQmItem", "AnsTextItem",
                             "HariKanaItem", "csvItem"}) {
        EXPECT_TRUE(form_->Action({name, -1})->isEnabled()) << name;
    }
    for (int b = 15; b <= 19; ++b) EXPECT_TRUE(form_->ToolbarButton(b)->isEnabled()) << b;
    // Invalid results do not undo everything a run enabled: the messages item and button 15 stay
    // usable, while an answer item and button 16 go back to disabled.
    app::OnResultsInvalidated(menus);
    form_->ApplyMenuState();
    EXPECT_TRUE(form_->Action({"MessageItem", -1})->isEnabled());
    EXPECT_FALSE(form_->Action({"AnsNsItem", -1})->isEnabled());
    EXPECT_TRUE(form_->ToolbarButton(15)->isEnabled());
    EXPECT_FALSE(form_->ToolbarButton(16)->isEnabled());
    // Here the whole menu and the whole toolbar are disabled, not their single items.
    app::EnableMainMenus(menus, false);
    form_->ApplyMenuState();
    EXPECT_FALSE(form_->Menu("FileMenu")->isEnabled());
    EXPECT_FALSE(form_->Toolbar()->isEnabled());
}

TEST_F(MainFormQt, KeysAndButtonsRunTheirCommandsAndMissingOnesSaySo) {
    std::vector<std::string> ran;
    // Each handler keeps its own copy of `name`, which points to a string literal and so stays
    // valid after the loop; `ran` is shared and records the order of the calls.
    for (const char* name : {"SaveItem", "LoadItem", "TmlrunItem"}) {
        table_.Register(name, [&ran, name](int) { ran.push_back(name); });
    }
    // The first number is the key code, 83 for S. The second adds up modifier bits, 1 Shift, 2
    // Ctrl and 4 Alt, so 3 is Ctrl+Shift. The result tells whether a command took the key.
    EXPECT_TRUE(form_->ShortCutKey(83, 2));    // Ctrl+S
    EXPECT_FALSE(form_->ShortCutKey(83, 3));   // Ctrl+Shift+S is no key of the map
    EXPECT_FALSE(form_->ShortCutKey(116, 4));  // nor Alt+F5
    form_->ClickToolbarButton(5, 0);
    form_->ClickToolbarButton(5, 1);  // Shift held: the file dialog instead of the hand-off
    form_->ClickToolbarButton(1, 0);  // a separator does nothing
    // Ctrl+S gives SaveItem, button 5 gives TmlrunItem, and the same button with Shift gives
    // LoadItem. The refused keys and the separator leave no entry and no box.
    EXPECT_EQ(ran, (std::vector<std::string>{"SaveItem", "TmlrunItem", "LoadItem"}));
    EXPECT_TRUE(Boxes().empty());
    // F11 is the plan editor's; the window keeps the key, and this build says it cannot.
    EXPECT_FALSE(form_->ShortCutKey(122, 0));
    // Asserted, not expected, because the next line indexes the first box and must not run on an
    // empty list.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("まだ使用できません"), std::string::npos);
    // The same key event reaching the window itself.
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ran.back(), "SaveItem");
    // Three commands from above and one from this key press: 4 shows that the event ran SaveItem
    // exactly once.
    EXPECT_EQ(ran.size(), 4u);
}

// The window's height is expected to equal BarHeight() at all times, so hiding a bar must lower
// the window and showing it again must restore the former height.
TEST_F(MainFormQt, StaysABarAndAMaximiseBecomesAScreenWideBar) {
    EXPECT_EQ(form_->height(), form_->BarHeight());
    EXPECT_GT(form_->BarHeight(), form_->menuBar()->height());
    form_->showMaximized();
    const QRect area = form_->screen()->availableGeometry();
    // The window system may deliver the new state and size later through events, hence the wait on
    // the width. Afterwards the window must be as wide as the screen and yet not count as
    // maximised.
    EXPECT_TRUE(apptest::WaitFor([&] { return form_->frameGeometry().width() == area.width(); }));
    EXPECT_FALSE(form_->isMaximized());
    EXPECT_EQ(form_->height(), form_->BarHeight());
    // Its frame, title bar included, lies on the screen.
    EXPECT_EQ(form_->frameGeometry().topLeft(), area.topLeft());
    // Without the toolbar the bar is lower, and it grows back when the toolbar returns.
    const int withToolbar = form_->BarHeight();
    // The command toggles: the first call hides the toolbar and clears the tick, the second brings
    // both back.
    form_->RunCommand({"TbarItem", -1});
    EXPECT_FALSE(form_->Toolbar()->isVisible());
    EXPECT_FALSE(form_->Action({"TbarItem", -1})->isChecked());
    EXPECT_LT(form_->height(), withToolbar);
    form_->RunCommand({"TbarItem", -1});
    EXPECT_EQ(form_->height(), withToolbar);
    form_->RunCommand({"SbarItem", -1});
    EXPECT_FALSE(form_->statusBar()->isVisible());
    EXPECT_LT(form_->height(), withToolbar);
}

TEST_F(MainFormQt, TheStatusBarLiesBelowTheToolbarAtEveryWidth) {
    // The widths the window has: as made, the 10000 twips of a first start, and narrower
    // than its toolbar.
    const int startWidth =
        app::ToPixels(app::WindowRect{0, 0, 10000, 0}, app::TwipsPerPixel(form_.get())).width();
    // The list is built once, before the first resize, so its first entry is the width the window
    // was made with. A twip is 1/1440 inch: at 96 dots per inch 15 twips make a pixel, and 10000
    // twips come to about 667 pixels.
    for (const int width : {form_->width(), startWidth, 200}) {
        form_->resize(width, form_->height());
        form_->FitToBars();
        // The layout settles through posted events: wait until the status bar stands below
        // the toolbar inside the window (the checks below report when it never does).
        apptest::WaitFor([&] {
            const QRect status = form_->statusBar()->geometry();
            return status.width() == form_->width() &&
                   status.top() >= form_->Toolbar()->geometry().bottom() + 1 &&
                   status.bottom() <= form_->rect().bottom();
        });
        const QRect toolbar = form_->Toolbar()->geometry();
        const QRect status = form_->statusBar()->geometry();
        // QRect::bottom() is the last row inside the rectangle, so the first free row is bottom()
        // + 1. A toolbar from row 20 with height 30 ends at 49, and the status bar may begin at
        // 50.
        EXPECT_GE(status.top(), toolbar.bottom() + 1) << "width " << width;
        EXPECT_LE(status.bottom(), form_->rect().bottom()) << "width " << width;
        for (const char* panel : {"CAPS", "KANA", "INS"}) {
            const auto* label = form_->statusBar()->findChild<QLabel*>(QString::fromUtf8(panel));
            ASSERT_NE(label, nullptr);
            // A label's own geometry is relative to its parent, the toolbar's to the window.
            // Mapping the label's corner to the window puts both in the same coordinates before
            // they are compared.
            const QRect at(label->mapTo(form_.get(), QPoint(0, 0)), label->size());
            EXPECT_FALSE(at.intersects(toolbar)) << panel << " at width " << width;
        }
    }
}

// A panel shows its lock by being enabled or disabled, and each press of a lock key flips it.
TEST_F(MainFormQt, LockKeyPanelsFollowTheKeys) {
    // Offscreen there are no keyboard indicators: the presses the program sees count.
    auto panel = [&](const char* name) {
        return form_->statusBar()->findChild<QLabel*>(QString::fromUtf8(name));
    };
    ASSERT_NE(panel("CAPS"), nullptr);
    EXPECT_FALSE(panel("CAPS")->isEnabled());
    EXPECT_FALSE(panel("INS")->isEnabled());
    QWindow* window = form_->windowHandle();
    ASSERT_NE(window, nullptr);
    // Sent to the QWindow, the way the platform delivers keys, and not to a widget. Click is a
    // press followed by a release, and the pair must flip the panel once only.
    auto press = [window](Qt::Key key) {  // the lock keys type no text
        QTest::sendKeyEvent(QTest::Click, window, key, QString(), Qt::NoModifier);
    };
    press(Qt::Key_CapsLock);
    press(Qt::Key_Insert);
    EXPECT_TRUE(panel("CAPS")->isEnabled());
    EXPECT_FALSE(panel("KANA")->isEnabled());
    EXPECT_TRUE(panel("INS")->isEnabled());
    // The second Caps Lock press takes the lock off again; Insert is not touched in between, so
    // INS has to stay on to the end.
    press(Qt::Key_CapsLock);
    press(Qt::Key_Kana_Lock);
    EXPECT_FALSE(panel("CAPS")->isEnabled());
    EXPECT_TRUE(panel("KANA")->isEnabled());
    // Another key changes nothing, also when it reaches the widgets after the window.
    press(Qt::Key_F24);
    EXPECT_TRUE(panel("KANA")->isEnabled());
    EXPECT_TRUE(panel("INS")->isEnabled());
}

// Three windows go down with the main window, but one is restored by hand before it returns. The
// restore must bring back the two still minimised and leave the third where the user put it.
TEST_F(MainFormQt, WorkWindowsFollowMinimiseAndRestore) {
    app::MessageForm* messages = form_->ShowMessageWindow(false, false);
    ASSERT_NE(messages, nullptr);
    QWidget other;
    other.show();
    QWidget handRestored;
    handRestored.show();
    form_->RegisterWorkWindow(&other);
    form_->RegisterWorkWindow(&handRestored);
    form_->showMinimized();
    EXPECT_TRUE(apptest::WaitFor([&] { return messages->isMinimized(); }));
    EXPECT_TRUE(messages->isMinimized());
    EXPECT_TRUE(other.isMinimized());
    EXPECT_TRUE(handRestored.isMinimized());
    handRestored.showNormal();
    handRestored.move(40, 40);
    form_->showNormal();
    EXPECT_TRUE(apptest::WaitFor([&] { return !messages->isMinimized(); }));
    EXPECT_FALSE(other.isMinimized());
    // The position set by hand survives, so the main window's return did not place this window
    // anew.
    EXPECT_EQ(handRestored.pos(), QPoint(40, 40));
}

TEST_F(MainFormQt, CalculateArmsTheOneShotTimerAndShowsTheMessages) {
    // Only the names derived from this path matter here; the test creates no such file.
    app::projectDataHooks().currentDataPath = [] { return std::string("/d/house.Jdt"); };
    std::pair<std::string, std::string> paths;
    app::calculationHooks().setResultPaths = [&paths](const std::string& a, const std::string& b) {
        paths = {a, b};
    };
    // Item index 4 must reach the calculation as mode 0x1000, and the result paths are fixed now,
    // before the run itself: /d/house.Jdt becomes /d/house.JDO and /d/house.JDN.
    form_->RunCommand({"CalcItem", 4});
    // The run starts from the timer, after the command has returned.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(form_->CalculationTimer()->isActive());
    EXPECT_TRUE(form_->CalculationTimer()->isSingleShot());
    EXPECT_EQ(form_->CalculationTimer()->interval(), 10);
    EXPECT_EQ(calcModes, std::vector<int32_t>{0x1000});
    EXPECT_EQ(paths, (std::pair<std::string, std::string>{"/d/house.JDO", "/d/house.JDN"}));
    ASSERT_NE(form_->MessageWindow(), nullptr);
    EXPECT_TRUE(form_->MessageWindow()->isVisible());
    EXPECT_TRUE(apptest::WaitFor([&] { return runs == 1; }));
    EXPECT_FALSE(form_->CalculationTimer()->isActive());
    // The 200 ms watch timer belongs to a program started from the window, so a calculation leaves
    // it stopped.
    EXPECT_EQ(form_->WatchTimer()->interval(), 200);
    EXPECT_FALSE(form_->WatchTimer()->isActive());
}

// A file handed over between the calculate command and the run it armed waits for the run: the
// run calculates the project whose output names the command fixed, then the file opens.
TEST_F(MainFormQt, AFileHandedOverToAnArmedCalculationWaitsForItsRun) {
    std::string current = (work_ / "house.Jdt").string();
    const std::string other = (work_ / "other.Jdt").string();
    std::ofstream(other) << "x";
    // `current` plays the open project: this hook reports it and the open hook below replaces it,
    // so its value shows at any moment whether the handed-over file has been opened.
    app::projectDataHooks().currentDataPath = [&current] { return current; };
    app::dataFileServiceHooks().openDataFile = [&current](const std::string& path, bool) {
        current = path;
    };
    std::string fixedOutput, calculated;
    app::calculationHooks().setResultPaths =
        [&fixedOutput](const std::string& a, const std::string&) { fixedOutput = a; };
    // Replaces the fixture's counting hook, so it has to count `runs` itself. It also notes which
    // project was current when the run began.
    app::calculationHooks().runCalculation = [&] {
        calculated = current;
        ++runs;
    };
    form_->RunCommand({"CalcItem", 4});
    form_->TakeHandedOverFile(other);
    EXPECT_EQ(current, (work_ / "house.Jdt").string()) << "opened under the armed calculation";
    EXPECT_TRUE(apptest::WaitFor([&] { return runs == 1; }));
    EXPECT_EQ(fixedOutput, (work_ / "house.JDO").string());
    EXPECT_EQ(calculated, (work_ / "house.Jdt").string());
    // The waiting file must not be dropped either: once the run is over it opens without a further
    // request.
    EXPECT_TRUE(apptest::WaitFor([&] { return current == other; }));
}

TEST_F(MainFormQt, WithoutAWindowARunKeepsTheMessagesHidden) {
    // With -1 here the calculate command acts as a command-line run: no message window is made,
    // though the run still starts from the timer.
    app::shell().AutoCalcOption = -1;
    form_->RunCommand({"CalcItem", 0});
    EXPECT_EQ(form_->MessageWindow(), nullptr);
    EXPECT_TRUE(apptest::WaitFor([&] { return runs == 1; }));
}

TEST_F(MainFormQt, ACommandLineRunThatCannotRunEndsWithAFailureStatus) {
    app::shell().AutoCalcOption = -1;
    app::calculationHooks().runCalculation = [] { core::NotImplemented("calculation run"); };
    // The spy is connected before the command, so the signal cannot be missed. Nothing here calls
    // close(); the window has to unload by itself after the run.
    QSignalSpy unloaded(form_.get(), &app::MainForm::unloaded);
    form_->RunCommand({"CalcItem", 0});
    EXPECT_TRUE(apptest::WaitFor([&] { return unloaded.count() == 1; }));
    EXPECT_EQ(form_->ExitStatus(), 1);
    // A run that could not run is a failed step: its marker says so too.
    std::ifstream in(work_ / "AutoCal.end", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), " 1 \r\n");
}

TEST_F(MainFormQt, TheEndOfACommandLineRunClosesTheProgramWithItsStatus) {
    // Both turns run in one process, so the exit status of the first is cleared before the second.
    // Each turn also needs a window of its own, as the run closes it.
    for (const bool stoppedAtChecks : {false, true}) {
        SCOPED_TRACE(stoppedAtChecks);
        app::shell().ExitStatus = 0;
        app::shell().AutoCalcOption = -1;
        app::calculationHooks().runCalculation = [stoppedAtChecks] {
            app::FinishBatchRun(0, stoppedAtChecks);
        };
        auto form = std::make_unique<app::MainForm>(host_, table_);
        QSignalSpy unloaded(form.get(), &app::MainForm::unloaded);
        form->RunCommand({"CalcItem", 0});
        EXPECT_TRUE(apptest::WaitFor([&] { return unloaded.count() == 1; }));
        // Exit status and marker are separate answers: a run stopped at the checks ends the
        // program with 1, yet its marker reads 0 as after a full run.
        EXPECT_EQ(form->ExitStatus(), stoppedAtChecks ? 1 : 0);
        std::ifstream in(work_ / "AutoCal.end", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), " 0 \r\n");
    }
}

TEST_F(MainFormQt, CancelInTheSaveQuestionKeepsEverythingOpen) {
    modified = true;
    // A work file to lose: if the close began its clean-up before the question was answered, this
    // file would be gone although the user cancelled.
    std::ofstream(work_ / "PRINT.TMP") << "x";
    QSignalSpy unloaded(form_.get(), &app::MainForm::unloaded);
    // Queued before close(), because the question is asked and answered inside that call. Cancel
    // makes the window refuse the close event, and close() then returns false.
    platform::headless()->QueueAnswer(BoxAnswer::Cancel);
    EXPECT_FALSE(form_->close());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(unloaded.count(), 0);
    EXPECT_TRUE(fs::exists(work_ / "PRINT.TMP"));
    EXPECT_EQ(settingsSaved, 0);
}

// The close takes away the program's own work folder with the work files the window wrote
// there; the user's files in the working folder stay, whatever they are called.
TEST_F(MainFormQt, ClosingSavesPlacementAndSettingsAndDeletesTheWorkFiles) {
    modified = true;
    // The program's own folder lies inside the working folder, and files of the same names are put
    // in both, so a clean-up aimed at the wrong folder shows up.
    const fs::path own = work_ / "own";
    fs::create_directories(own);
    core::app().OwnWorkFolder = own.string() + "/";
    app::shell().workFiles = app::MakeWorkFilePaths(core::app().OwnWorkFolder);
    for (const char* name : {"PRINT.TMP", "PRINTK.TMP", "hr12.WMF"})
        std::ofstream(own / name) << "x";
    for (const char* name : {"PRINT.TMP", "MESSAGE.TMP", "HR12.WMF", "house.Jdt"})
        std::ofstream(work_ / name) << "the user's";
    app::MessageForm* messages = form_->ShowMessageWindow(false, false);
    // Gives the message window some text to write out when it closes.
    messages->SetMessageText("  |行1\r\n");
    QSignalSpy unloaded(form_.get(), &app::MainForm::unloaded);
    // No drops the changes but lets the close go on, so placement, settings and clean-up still
    // have to happen.
    platform::headless()->QueueAnswer(BoxAnswer::No);
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(settingsSaved, 1);
    // MESSAGE.TMP was written there by the window as it closed, and went with the folder.
    EXPECT_FALSE(fs::exists(own));
    // Compares contents and not mere existence, so a user's file overwritten by a work file of the
    // same name is found as well.
    for (const char* name : {"PRINT.TMP", "MESSAGE.TMP", "HR12.WMF", "house.Jdt"})
        EXPECT_EQ(ReadText(work_ / name), "the user's") << name;
    bool main = false;
    // Other windows may note placements too; index 0 is the main window's, and `main` makes sure
    // that it was among them.
    for (const auto& [index, p] : placements) {
        if (index != 0) continue;
        main = true;
        EXPECT_EQ(p.state, app::kStateNormal);
        EXPECT_GT(p.rect.width, 0);
    }
    EXPECT_TRUE(main);
}

TEST_F(MainFormQt, ADroppedFileOpensAfterTheSaveQuestion) {
    std::vector<std::string> opened;
    app::dataFileServiceHooks().openDataFile = [&opened](const std::string& path, bool) {
        opened.push_back(path);
    };
    const std::string file = (work_ / "dropped.Jdt").string();
    std::ofstream(file) << "x";
    // Builds a drop of one local file and hands it to the window in a direct call, so without a
    // dialog in the way its effect can be checked right after. The call goes through QObject
    // because QWidget declares event() protected.
    auto drop = [this](const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window, as the window system delivers a drop on it.
        static_cast<QObject*>(form_.get())->event(&event);
    };
    drop(file);
    EXPECT_EQ(opened, std::vector<std::string>{file});
    // Now there are changes to ask about; Cancel must keep the file from opening, so the count
    // stays at 1.
    modified = true;
    platform::headless()->QueueAnswer(BoxAnswer::Cancel);
    drop(file);
    EXPECT_EQ(opened.size(), 1u);

    // A drop while a modal dialog runs waits, whatever the dialog: the project stays as it is
    // under the dialog, and the file opens once the last dialog is closed.
    modified = false;
    const std::string other = (work_ / "other.Jdt").string();
    std::ofstream(other) << "x";
    QDialog outer(form_.get());
    QDialog inner(&outer);
    size_t openedUnderDialogs = 0;
    bool outerStillOpen = false;
    bool dropped = false;
    // The drop happens while the inner dialog is modal. The wait on a condition that is never true
    // keeps events running for 300 ms, time enough for a file opened too early to show.
    apptest::WhenReady innerShown([&] { return QApplication::activeModalWidget() == &inner; },
                                  [&] {
                                      drop(other);
                                      dropped = true;
                                      apptest::WaitFor([] { return false; }, 300);
                                      inner.reject();
                                  });
    // The outer dialog is also the active one before the inner starts; `dropped` keeps this step
    // from firing then. It runs a second 300 ms of events, then notes the count while the outer
    // dialog is still open.
    apptest::WhenReady backToOuter(
        [&] {
            return dropped && QApplication::activeModalWidget() == &outer && !inner.isVisible();
        },
        [&] {
            apptest::WaitFor([] { return false; }, 300);
            openedUnderDialogs = opened.size();
            outerStillOpen = outer.isVisible();
            outer.reject();
        });
    // outer.exec() blocks, so the inner dialog is started by a timer that fires inside the outer
    // one's event loop; this nests the two dialogs.
    QTimer::singleShot(0, &outer, [&] { inner.exec(); });
    outer.exec();
    EXPECT_TRUE(outerStillOpen);
    // The 1 is the very first drop. The file dropped under the dialogs may raise the count to 2
    // only after both are closed.
    EXPECT_EQ(openedUnderDialogs, 1u) << "a file was opened under a dialog";
    EXPECT_TRUE(apptest::WaitFor([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened.back(), other);
    EXPECT_FALSE(form_->HandedOverFiles().Waiting());
}

TEST_F(MainFormQt, TheDetailHandOffBringsTheWindowBackAndWatchesTheProgram) {
    // An empty program folder of the test's own, so the first attempt is sure to find no
    // TMLRUN.EXE.
    const fs::path program = work_ / "program";
    fs::create_directories(program);
    core::app().AppFolder = program.string() + "/";
    // No program to start: said in a box, the window is back at once.
    EXPECT_TRUE(form_->ShortCutKey(115, 0));  // F4
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("TMLRUN.EXE"), std::string::npos);
    EXPECT_TRUE(form_->isEnabled());
    EXPECT_FALSE(form_->isMinimized());
    EXPECT_FALSE(form_->WatchTimer()->isActive());
    EXPECT_TRUE(form_->Action({"TmlrunItem", -1})->isEnabled());

    // A program that ends without answering: the window comes back and the watch ends with it.
    fs::copy_file(StandInProgramScript(), program / "TMLRUN.EXE");
    fs::permissions(program / "TMLRUN.EXE", fs::perms::owner_all);
    std::ofstream(program / "standin.plan") << "exit 0\n";
    EXPECT_TRUE(form_->ShortCutKey(115, 0));
    EXPECT_TRUE(form_->isEnabled());
    EXPECT_FALSE(form_->isMinimized());
    // Still the single box of the first attempt: a program that ends without an answer is not
    // reported as an error.
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(apptest::WaitFor([this] { return !form_->WatchTimer()->isActive(); }));
    EXPECT_TRUE(form_->Action({"TmlrunItem", -1})->isEnabled());
    EXPECT_TRUE(form_->ToolbarButton(5)->isEnabled());
}

TEST_F(MainFormQt, AboutWindowShowsTheVersion) {
    QString title, button;
    // The about window is modal, so RunCommand does not return until it is closed. This timer
    // keeps firing inside the dialog's event loop, reads the texts and presses the button from
    // there.
    auto* poll = new QTimer(form_.get());
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        QWidget* about = QApplication::activeModalWidget();
        // Until the window is up there is nothing to read, and the next tick, 20 ms later, tries
        // again. Once it is found the timer stops, so the button is pressed once only.
        if (!about) return;
        poll->stop();
        title = about->windowTitle();
        if (auto* ok = about->findChild<QPushButton*>(QStringLiteral("Command1"))) {
            button = ok->text();
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    });
    poll->start(20);
    form_->RunCommand({"HelpItem", 4});
    EXPECT_EQ(title, QStringLiteral("バージョン情報"));
    EXPECT_EQ(button, QStringLiteral("了解"));
}

}  // namespace

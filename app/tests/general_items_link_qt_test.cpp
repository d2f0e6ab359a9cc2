// The general-items window as the main window opens, feeds and closes it.
#include "app/general_items_link_qt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/main_form_qt.h"
#include "app/program_state.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "datafile/project_file_state.h"
#include "platform/ui.h"
#include "ui/general/general_window_qt.h"

namespace fs = std::filesystem;

namespace {

// Both dialogs answer with no path, as when the user cancels, so a command that asks for a file
// name gets none and the test never stops at a dialog.
struct NoFileDialogs : app::HookedFileCommandHost {
    std::optional<std::string> ShowSaveDialog(const app::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> ShowOpenDialog(const app::FileDialogRequest&) override {
        return std::nullopt;
    }
};

// Runs the main form against hooks that only record: a calculation adds to calcModes and runs
// instead of computing, and message boxes go to the headless Ui, where a test can read them or
// queue their answers.
class GeneralItemsLink : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        work_ = fs::temp_directory_path() / ("tml_generallink_" + std::to_string(::getpid()));
        fs::create_directories(work_);
        auto& s = app::shell();
        // The work folder is set first, with its closing slash, because the work file paths on the
        // next line are made from it.
        core::app().WorkFolder = work_.string() + "/";
        s.workFiles = app::MakeWorkFilePaths(core::app().WorkFolder);
        app::ApplyStartupMenus(s.menus, false);
        // Both hooks hold this fixture's address, so they must not be called once the test object
        // is gone.
        app::calculationHooks().setCalcMode = [this](int32_t mode) { calcModes.push_back(mode); };
        app::calculationHooks().runCalculation = [this] { ++runs; };
        form_ = std::make_unique<app::MainForm>(host_, table_);
        // Registration needs the finished form, so the form is built while the table is still
        // empty.
        app::RegisterGeneralItemsWindow(table_, *form_);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        // A test may have closed the window already, hence the check. Deleting it directly makes
        // it go at once, without waiting for the event loop, and before the form does.
        if (auto* window = app::GeneralItemsWindow()) delete window;
        form_.reset();
        platform::SetUi(std::move(previousUi_));
        app::ResetProgramState();
        fs::remove_all(work_);
    }

    // Declared before form_, which is built from the host and the table, so that both outlive it:
    // members are destroyed in reverse order.
    NoFileDialogs host_;
    app::CommandTable table_;
    std::unique_ptr<app::MainForm> form_;
    std::unique_ptr<platform::Ui> previousUi_;
    fs::path work_;
    std::vector<int32_t> calcModes;
    int runs = 0;
};

TEST_F(GeneralItemsLink, MenuItemOpensTheWindowAndKeysReachTheData) {
    form_->RunCommand({"TextInputItem", -1});
    uigeneral::GeneralItemsWindow* window = app::GeneralItemsWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("一般事項の入力"));
    EXPECT_EQ(core::app().GeneralItemsWindowOpen, -1);
    EXPECT_EQ(window->Tabs()->count(), 13);
    window->Refill();

    // Tabs count from 0, so this is the seventh of the 13 pages.
    window->Tabs()->setCurrentIndex(6);
    auto* weight = qobject_cast<QLineEdit*>(window->Control("KisoTxt(1)"));
    ASSERT_NE(weight, nullptr);
    // With the old text selected, the first key replaces it; otherwise the digits would be added
    // to what stands there.
    weight->selectAll();
    QTest::keyClicks(weight, "12");
    // The box takes kN and the data holds a thousand times that, so 12 becomes 12000. The focus
    // has not left the box: typing alone brings the value to the data.
    EXPECT_FLOAT_EQ(core::general().FirstFloorWeight, 12000);
    EXPECT_EQ(core::app().DataModified, -1);

    // F5 in a box runs calculate-all; the box never sees the key.
    QTest::keyClick(weight, Qt::Key_F5);
    // The calculation may start only after the key event has returned, so the test waits for it.
    EXPECT_TRUE(apptest::WaitFor([this] { return runs == 1; }));
    EXPECT_EQ(weight->text(), QStringLiteral("12"));
    EXPECT_EQ(calcModes.size(), 1u);
}

TEST_F(GeneralItemsLink, ToolbarButtonOpensItAndUnloadingClosesIt) {
    form_->ClickToolbarButton(12, 0);
    ASSERT_NE(app::GeneralItemsWindow(), nullptr);
    EXPECT_TRUE(app::GeneralItemsWindow()->isVisible());
    // The same window again, not a second one.
    uigeneral::GeneralItemsWindow* first = app::GeneralItemsWindow();
    form_->RunCommand({"TextInputItem", -1});
    EXPECT_EQ(app::GeneralItemsWindow(), first);

    core::workWindowHooks().UnloadWindow(core::WorkWindow::input0);
    EXPECT_TRUE(apptest::WaitFor([] { return app::GeneralItemsWindow() == nullptr; }));
    EXPECT_EQ(core::app().GeneralItemsWindowOpen, 0);
}

TEST_F(GeneralItemsLink, SaveRecordsThePlacementAndAReadOpensTheWindow) {
    auto& slot = core::app().WindowPlacements[1];
    // Zeroed so that a width other than 0 can only come from the calls below.
    slot = {};
    // No window: nothing is recorded.
    app::inputWindowHooks().closeGeneralItemsWindow();
    EXPECT_EQ(slot.Width, 0);
    datafile::dataFileHooks().openInputWindows(true, false);
    uigeneral::GeneralItemsWindow* window = app::GeneralItemsWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Despite its name, this hook records the placement and leaves the window open.
    app::inputWindowHooks().closeGeneralItemsWindow();
    EXPECT_GT(slot.Width, 0);
    EXPECT_GT(slot.Height, 0);
    // The window stays open.
    EXPECT_TRUE(window->isVisible());
}

// A file handed over while a box of the window holds a wrong value: one box asks for the value,
// every window stays, and the file waits until the value is mended and the user is done with the
// box: typed key by key, no valid number on the way ("4" of "45") lets it in; Enter or leaving
// the box does. Then the save question comes with the whole value, and the file opens.
TEST_F(GeneralItemsLink, AFileHandedOverWaitsForAWrongValueToBeMendedAndLeft) {
    struct Case {
        const char* name;
        std::function<void(QLineEdit* box, QWidget* other)> finish;
    };
    const Case cases[] = {
        {"confirmed with Enter",
         [](QLineEdit* box, QWidget*) { QTest::keyClick(box, Qt::Key_Return); }},
        {"left for another box",
         [](QLineEdit*, QWidget* other) { other->setFocus(Qt::MouseFocusReason); }},
    };
    // Both turns share one form and one project, so each sets its own hook, clears the boxes shown
    // and deletes the window at its end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> opened;
        // The value the project holds when the file opens: what the save question's "はい"
        // would have saved.
        float weightAtOpen = 0;
        // Takes the place of the real opening: it notes the path and the weight at that moment and
        // reads nothing, so the file's content does not matter.
        app::dataFileServiceHooks().openDataFile = [&](const std::string& path, bool) {
            opened.push_back(path);
            weightAtOpen = core::general().FirstFloorWeight;
        };
        const std::string other = (work_ / "other.Jdt").string();
        std::ofstream(other) << "x";
        form_->RunCommand({"TextInputItem", -1});
        uigeneral::GeneralItemsWindow* window = app::GeneralItemsWindow();
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        window->Tabs()->setCurrentIndex(6);
        auto* weight = qobject_cast<QLineEdit*>(window->Control("KisoTxt(1)"));
        // Turns null if the box is deleted, so the key loop can stop before it types into a box
        // that is gone.
        const QPointer<QLineEdit> weightBox = weight;
        auto* next = qobject_cast<QLineEdit*>(window->Control("KisoTxt(2)"));
        ASSERT_NE(weight, nullptr);
        ASSERT_NE(next, nullptr);
        weight->setFocus();
        weight->selectAll();
        QTest::keyClicks(weight, "5x0");
        // Drops earlier boxes, so the counts below start from 0 in each turn.
        platform::headless()->Clear();

        form_->TakeHandedOverFile(other);
        // The condition never holds, so this just runs the event loop for 400 ms, time enough for
        // a wrong opening or a second box to show.
        apptest::WaitFor([] { return false; }, 400);
        // A reference, not a copy: the later size checks see boxes added after this line.
        const auto& boxes = platform::headless()->Shown();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "入力値が不正です。\n１階床重量 (kN)：数値、10 文字まで");
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(app::GeneralItemsWindow(), window);
        EXPECT_TRUE(form_->HandedOverFiles().Waiting());

        // Queued before the value is mended, because the save question comes up while the events
        // after the last step are handled.
        platform::headless()->QueueAnswer(platform::BoxAnswer::No);
        weight->selectAll();
        // "4" is a valid number by itself; a file let in during the pause after it would find 4000
        // instead of 45000.
        for (const char* key : {"4", "5"}) {
            ASSERT_TRUE(weightBox) << "the window closed before the key " << key;
            QTest::keyClicks(weight, key);
            apptest::WaitFor([] { return false; }, 300);
            EXPECT_TRUE(opened.empty()) << "opened after typing " << key;
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_EQ(app::GeneralItemsWindow(), window);
        }
        c.finish(weight, next);
        // Comparing the whole list also proves that the file was opened only once.
        EXPECT_TRUE(apptest::WaitFor([&] { return opened == std::vector<std::string>{other}; }));
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_NE(boxes[1].text.find("保存しますか"), std::string::npos);
        EXPECT_FLOAT_EQ(weightAtOpen, 45000);
        EXPECT_FALSE(form_->HandedOverFiles().Waiting());
        // The recording hook leaves the window open, so it is deleted here and the next turn
        // starts with a new one.
        if (auto* w = app::GeneralItemsWindow()) delete w;
    }
}

}  // namespace

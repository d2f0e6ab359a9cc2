// Another project replacing the one in the windows: the program started on the two-storey
// sample with the general-items, summary-sheet and framing-plan windows open, an owner typed
// into the general items, then Open (through the file dialog), New, a recent file or a file
// handed over by a second start. The input windows go before the save question, what was typed
// reaches the saved file when the question is answered Yes, and afterwards no window shows
// the project that was replaced.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/drawing_windows_qt.h"
#include "shell/file_dialogs_qt.h"
#include "app/general_items_link_qt.h"
#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "shell/message_form_qt.h"
#include "app/program_state.h"
#include "shell/shell_hooks.h"
#include "app/summary_link_qt.h"
#include "shell/tests/qt_test_app.h"
#include "app/tests/sample_program.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/settings_store.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "ui/general/general_window_qt.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/summary/summary_window_qt.h"

namespace fs = std::filesystem;

namespace {

// The boxes answer from the script; each notes which input windows were on the screen when it
// came up.
struct WatchingUi : platform::HeadlessUi {
    std::vector<std::string> windowsAtBox;
    platform::BoxAnswer MessageBox(const std::string& text, const std::string& title,
                                   platform::BoxButtons buttons, platform::BoxIcon icon) override {
        std::string open;
        if (auto* w = app::GeneralItemsWindow(); w && w->isVisible()) open += "general ";
        if (auto* w = app::SummaryWindow(); w && w->isVisible()) open += "summary ";
        if (auto* w = app::PlanEditorWindowOpen(); w && w->isVisible()) open += "plan ";
        windowsAtBox.push_back(open);
        return HeadlessUi::MessageBox(text, title, buttons, icon);
    }
};

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProjectSwitch : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        auto watching = std::make_unique<WatchingUi>();
        ui_ = watching.get();
        previousUi_ = platform::SetUi(std::move(watching));
        started_ = apptest::StartOnSample("tml_project_switch", dir_);
        ASSERT_NE(started_, nullptr);
        // The second project: the sample under another owner.
        sampleOwner_ = core::general().ProjectTexts[0];
        ASSERT_FALSE(sampleOwner_.empty());
        core::general().ProjectTexts[0] = "別棟の建築主";
        ASSERT_TRUE(
            Files().SaveDataToPath((dir_ / "other.Jdt").string(), false, "Version 8.12", false, 0));
        Files().OpenDataFile((dir_ / "house.Jdt").string(), false);
        ASSERT_EQ(core::general().ProjectTexts[0], sampleOwner_);
        fs::copy_file(dir_ / "house.Jdt", dir_ / "sample.Jdt");
        core::app().AutoOpenFlags = {0, 0, 0};  // no window opens with a project by itself
    }
    void TearDown() override {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 app::GeneralItemsWindow(), app::SummaryWindow(), app::PlanEditorWindowOpen()})
            delete w;
        apptest::EndOnSample(started_, previousUi_, dir_);
    }
    app::MainForm& Form() { return *started_->program.form; }
    app::QtFileCommandHost& Files() { return *started_->program.files; }

    fs::path dir_;
    std::string sampleOwner_;
    WatchingUi* ui_ = nullptr;
    std::unique_ptr<platform::Ui> previousUi_;
    std::unique_ptr<app::StartOutcome> started_;
};

TEST_F(ProjectSwitch, NoInputWindowOutlivesTheProjectItShows) {
    const std::string other = (dir_ / "other.Jdt").string();
    struct Case {
        const char* what;
        std::function<void()> replace;
        std::string owner;  // of the project afterwards
        std::string title;  // a piece of the main window's title afterwards
    };
    const Case cases[] = {
        {"open through the dialog",
         [&] {
             apptest::DialogAnswer answer(other);
             Form().RunCommand({"LoadItem", -1});
             EXPECT_TRUE(answer.answered);
         },
         "別棟の建築主", "other"},
        {"new project",
         [&] {
             Form().RunCommand({"NewItem", 0});
         },
         "", "無題"},
        {"a recent file",
         [&] {
             ASSERT_EQ(Files().RecentFiles()[1], other);
             Form().RunCommand({"FileArrItem", 2});
         },
         "別棟の建築主", "other"},
        {"handed over by a second start",
         [&] { EXPECT_TRUE(app::OpenDroppedFile(Files(), other, true)); }, "別棟の建築主", "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sample first among the recent files, the other project second.
        Files().OpenDataFile((dir_ / "house.Jdt").string(), false);
        ASSERT_EQ(core::app().DataModified, 0);
        Form().RunCommand({"TextInputItem", -1});
        Form().RunCommand({"GaiInputItem", -1});
        Form().RunCommand({"GraphInputItem", -1});
        uigeneral::GeneralItemsWindow* general = app::GeneralItemsWindow();
        ASSERT_NE(general, nullptr);
        ASSERT_NE(app::SummaryWindow(), nullptr);
        ASSERT_NE(app::PlanEditorWindowOpen(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(general));
        general->Refill();
        auto* owner = qobject_cast<QLineEdit*>(general->Control("Text10(0)"));
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->text().toStdString(), sampleOwner_);
        // An owner typed through the input method, the box not left.
        owner->setFocus();
        owner->selectAll();
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("新しい建築主"));
        QApplication::sendEvent(owner, &typed);
        ASSERT_EQ(owner->text(), QStringLiteral("新しい建築主"));

        ui_->Clear();
        ui_->windowsAtBox.clear();
        ui_->QueueAnswer(platform::BoxAnswer::Yes);
        c.replace();

        // The save question came once, with every input window gone, and saved the typed owner.
        ASSERT_EQ(ui_->Shown().size(), 1u);
        EXPECT_NE(ui_->Shown()[0].text.find("は変更されています"), std::string::npos);
        EXPECT_EQ(ui_->windowsAtBox[0], "");
        EXPECT_NE(Bytes(dir_ / "house.Jdt").find(core::Utf8ToCp932("新しい建築主")),
                  std::string::npos);
        // The new project in memory and in the title; none of the three windows left.
        EXPECT_EQ(core::general().ProjectTexts[0], c.owner);
        EXPECT_NE(Form().windowTitle().toStdString().find(c.title), std::string::npos)
            << Form().windowTitle().toStdString();
        EXPECT_TRUE(apptest::WaitFor([] {
            return app::GeneralItemsWindow() == nullptr && app::SummaryWindow() == nullptr &&
                   app::PlanEditorWindowOpen() == nullptr;
        }));
        // The sample back as it was for the next case.
        fs::copy_file(dir_ / "sample.Jdt", dir_ / "house.Jdt",
                      fs::copy_options::overwrite_existing);
    }
}

// A new or opened project starts with an empty message log: in memory, in an open message
// window and in the file a closed one keeps it in. The link import's log holds its own lines
// only; a link file it refuses keeps the log it found. A project file refused, in its header
// or in its body, opens nothing and keeps the log.
TEST_F(ProjectSwitch, EveryNewOrOpenedProjectStartsWithAnEmptyLog) {
    const std::string other = (dir_ / "other.Jdt").string();
    const std::string house = Bytes(dir_ / "house.Jdt");
    const std::string bodyRefused = (dir_ / "body_cut.Jdt").string();
    const std::string headerRefused = (dir_ / "newer.Jdt").string();
    ASSERT_NE(house.find(":HARI2\r\n"), std::string::npos);
    std::ofstream(bodyRefused, std::ios::binary) << house.substr(0, house.find(":HARI2\r\n") + 20);
    std::ofstream(headerRefused, std::ios::binary) << "Z02I100SD3\r\nVersion 9.00\r\n:GENERAL1\r\n";
    {
        platform::Settings settings(core::kSettingsApplication);
        settings.Set("JWW", "JWF", dir_.string());
        ASSERT_TRUE(settings.Flush());
    }
    auto linkFile = [this](bool there) {
        const fs::path file = dir_ / "tmldata.txt";
        fs::remove(file);
        if (there)
            std::ofstream(file, std::ios::binary)
                << "JWWTML.SETXTORI(0,0,\"P1\")\r\nJWWTML.SETXTORI(910,0,\"P2\")\r\n"
                   "JWWTML.SETYTORI(0,0,\"Q1\")\r\nJWWTML.SETYTORI(0,1820,\"Q2\")\r\n"
                   "JWWTML.CIRCLEC(910,1820,120,1)\r\n";
    };
    auto openThroughDialog = [this](const std::string& path) {
        apptest::DialogAnswer answer(path);
        Form().RunCommand({"LoadItem", -1});
        EXPECT_TRUE(answer.answered);
    };
    struct Case {
        const char* what;
        std::function<void()> replace;
        bool logKept;
    };
    const Case cases[] = {
        {"new project",
         [&] {
             Form().RunCommand({"NewItem", 0});
         },
         false},
        {"open through the dialog", [&] { openThroughDialog(other); }, false},
        {"handed over by a second start", [&] { Form().TakeHandedOverFile(other); }, false},
        {"refused in its body, through the dialog", [&] { openThroughDialog(bodyRefused); }, true},
        {"refused in its body, handed over", [&] { Form().TakeHandedOverFile(bodyRefused); }, true},
        {"refused in its header, through the dialog", [&] { openThroughDialog(headerRefused); },
         true},
        {"link import",
         [&] {
             linkFile(true);
             ui_->QueueAnswer(platform::BoxAnswer::Yes);
             Form().RunCommand({"jwwLinkItem", -1});
         },
         false},
        {"link file missing",
         [&] {
             linkFile(false);
             ui_->QueueAnswer(platform::BoxAnswer::Yes);
             Form().RunCommand({"jwwLinkItem", -1});
         },
         true},
    };
    const std::string before = "  前のプロジェクトの計算の行";
    for (const Case& c : cases) {
        for (const bool windowOpen : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (windowOpen ? ", window open" : ", window closed"));
            Files().OpenDataFile((dir_ / "house.Jdt").string(), false);
            ASSERT_EQ(core::app().DataModified, 0);
            core::AddMessageLine(before);
            Form().ShowMessageWindow(false, false);
            ASSERT_NE(Form().MessageWindow(), nullptr);
            if (!windowOpen) {
                Form().MessageWindow()->close();  // the log goes to its file
                ASSERT_TRUE(apptest::WaitFor([this] { return Form().MessageWindow() == nullptr; }));
            }
            c.replace();
            apptest::WaitFor([] { return false; }, 50);
            const bool kept = core::app().MessageText.find(before) != std::string::npos;
            EXPECT_EQ(kept, c.logKept) << core::app().MessageText;
            // What the user sees: the open window, or the window opened again from its file.
            Form().ShowMessageWindow(true, false);
            ASSERT_NE(Form().MessageWindow(), nullptr);
            const std::string shown = Form().MessageWindow()->MessageText();
            EXPECT_EQ(shown.find(before) != std::string::npos, c.logKept) << shown;
            Form().MessageWindow()->close();
            apptest::WaitFor([this] { return Form().MessageWindow() == nullptr; });
            for (QWidget* w : std::initializer_list<QWidget*>{app::PlanEditorWindowOpen()})
                delete w;
        }
    }
}

}  // namespace

/*
 * Runs the File menu of the real main window with real Qt file dialogs, while the project data and
 * the file services behind it are hooks that record their calls. A test triggers a menu action,
 * which goes through the command table and the Qt host to a dialog; a handler fills that dialog
 * in, and the recorded opens and saves are checked. The handler must be armed before the trigger,
 * since the dialog is answered while the trigger runs. Message boxes go to the headless UI, and
 * hooks and folders are set up anew for each test.
 */
#include "shell/file_dialogs_qt.h"
#include "app/program_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/main_form_qt.h"
#include "shell/shell_state.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_state.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

using platform::BoxAnswer;

// The label keeps its text, while the pattern is repeated in lower and upper case where that gives
// something new: *.Jdt becomes three patterns, *.DAT two. The pattern *.* turns into *, which also
// matches names without a dot.
TEST(FileDialogsQt, FiltersKeepTheirTextsAndMatchAnyLetterCase) {
    EXPECT_EQ(app::QtNameFilters(app::kDataFilter),
              (QStringList{"Data File(*.Jdt) (*.Jdt *.jdt *.JDT)",
                           "旧 Data File(*.DAT) (*.DAT *.dat)", "All Files(*.*) (*)"}));
    EXPECT_EQ(app::QtNameFilters(app::kTemplateFilter),
              (QStringList{"ﾃﾝﾌﾟﾚｰﾄ File(*.Jtl) (*.Jtl *.jtl *.JTL)", "All Files(*.*) (*)"}));
}

using apptest::AcceptFile;
using apptest::AnswerNextFileDialog;

class FileMenuQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        base_ = fs::temp_directory_path() / ("tml_filemenu_" + std::to_string(::getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_ / "work");
        fs::create_directories(base_ / "plans");
        auto& s = app::shell();
        core::app().AppFolder = (base_ / "prog").string() + "/";
        core::app().WorkFolder = (base_ / "work").string() + "/";
        // Derived from WorkFolder, so that has to be set first.
        s.workFiles = app::MakeWorkFilePaths(core::app().WorkFolder);
        std::ofstream(base_ / "plans" / "house.Jdt") << "x";
        std::ofstream(base_ / "plans" / "old.BAK") << "x";
        // The folder of the last data file read.
        std::ofstream(base_ / "work" / "LASTDIR.TDF", std::ios::binary)
            << (base_ / "plans").string() << "\r\n";
        // The hooks capture the fixture and read its fields at each call, so a test can still
        // change them after SetUp.
        app::projectDataHooks().currentDataPath = [this] { return currentPath; };
        app::projectDataHooks().dataModified = [this] { return modified; };
        app::dataFileServiceHooks().openDataFile = [this](const std::string& path, bool) {
            opened.push_back(path);
        };
        app::dataFileServiceHooks().saveDataToPath = [this](const std::string& path, bool tmpl,
                                                            const std::string& version, bool,
                                                            int32_t grid) {
            saves.push_back({path, tmpl, version, grid});
            return true;
        };
        app::projectDataHooks().recentFiles = [this] { return recent; };
        app::RegisterFileCommands(table_, host_);
        form_ = std::make_unique<app::MainForm>(host_, table_);
        host_.SetDialogParent(form_.get());
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        // The window goes first, while the host and the command table it was built with still
        // exist and before the program state is reset.
        form_.reset();
        platform::SetUi(std::move(previousUi_));
        app::ResetProgramState();
        fs::remove_all(base_);
    }
    void Trigger(const app::ItemId& id) { form_->Action(id)->trigger(); }
    std::string Plans(const char* name) const { return (base_ / "plans" / name).string(); }

    struct Save {
        std::string path;
        bool asTemplate;
        std::string version;
        int32_t grid;
    };
    app::QtFileCommandHost host_;
    app::CommandTable table_;
    std::unique_ptr<app::MainForm> form_;
    std::unique_ptr<platform::Ui> previousUi_;
    fs::path base_;
    std::string currentPath = "無題";
    bool modified = false;
    std::array<std::string, 4> recent{};
    std::vector<std::string> opened;
    std::vector<Save> saves;
};

// LASTDIR.TDF names the plans folder, so the dialog starts there and not in the work folder.
TEST_F(FileMenuQt, OpenStartsInTheLastFolderAndOpensTheChosenFile) {
    QString shownFolder;
    QStringList filters;
    const auto answer = AnswerNextFileDialog([&](QFileDialog& d) {
        shownFolder = d.directory().absolutePath();
        filters = d.nameFilters();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ファイルを開く"));
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        AcceptFile(d, QString::fromStdString(Plans("house.Jdt")));
    });
    Trigger({"LoadItem", -1});
    EXPECT_EQ(shownFolder.toStdString(), (base_ / "plans").string());
    EXPECT_EQ(filters.size(), 3);
    EXPECT_EQ(opened, std::vector<std::string>{Plans("house.Jdt")});
}

// A refused file gives a warning box and a cancelled dialog gives none, so the count of boxes
// stays at 1 after the second trigger.
TEST_F(FileMenuQt, ABackupFileIsRefusedAndACancelledDialogDoesNothing) {
    const auto answer = AnswerNextFileDialog(
        [&](QFileDialog& d) { AcceptFile(d, QString::fromStdString(Plans("old.BAK"))); });
    Trigger({"LoadItem", -1});
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, app::kBackupExtensionMessage);
    const auto cancel = AnswerNextFileDialog([](QFileDialog& d) { d.reject(); });
    Trigger({"LoadItem", -1});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(platform::headless()->Shown().size(), 1u);
}

TEST_F(FileMenuQt, SaveAsAddsTheExtensionAndSavesInTheCurrentVersion) {
    currentPath = Plans("house.Jdt");
    QString proposed;
    const auto answer = AnswerNextFileDialog([&](QFileDialog& d) {
        proposed = d.selectedFiles().value(0);
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        // Given without an extension; .Jdt is added before the path reaches the save.
        AcceptFile(d, QString::fromStdString(Plans("copy")));
    });
    Trigger({"SaveAsItem", -1});
    EXPECT_EQ(proposed.toStdString(), Plans("house.Jdt"));
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].path, Plans("copy.Jdt"));
    EXPECT_EQ(saves[0].version, "Version 8.12");
    EXPECT_FALSE(saves[0].asTemplate);
}

TEST_F(FileMenuQt, OlderFormatWarnsThenProposesATaggedName) {
    currentPath = Plans("house.Jdt");
    QString proposed;
    const auto answer = AnswerNextFileDialog([&](QFileDialog& d) {
        // The proposal is read inside the handler, while the dialog is open and its name not yet
        // accepted.
        proposed = d.selectedFiles().value(0);
        AcceptFile(d, {});  // the proposed name
    });
    Trigger({"SaveOldVerItem", 9});  // Ver7.60
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_NE(platform::headless()->Shown()[0].text.find("Version 7.60 以前のため"),
              std::string::npos);
    EXPECT_EQ(proposed.toStdString(), Plans("(v760)house.Jdt"));
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].version, "Version 7.60");
    EXPECT_EQ(saves[0].grid, 181);
}

TEST_F(FileMenuQt, NewAndRecentFilesOpenThroughTheSaveQuestion) {
    Trigger({"NewItem", 0});
    EXPECT_EQ(opened, std::vector<std::string>{""});
    recent = {Plans("house.Jdt"), "", "", ""};
    // The recent list is needed in two places: the hook supplies the path when the command runs,
    // while these two calls carry the list into the menu state and then onto the actions. An empty
    // slot keeps its item hidden, as index 2 shows, and the & in the text makes 1 the access key.
    app::ApplyRecentFiles(app::shell().menus, recent);
    form_->ApplyMenuState();
    QAction* first = form_->Action({"FileArrItem", 1});
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text().toStdString(), "&1 " + Plans("house.Jdt"));
    EXPECT_TRUE(form_->Action({"FileArrItem", 0})->isVisible());
    EXPECT_FALSE(form_->Action({"FileArrItem", 2})->isVisible());
    first->trigger();
    EXPECT_EQ(opened.back(), Plans("house.Jdt"));
}

// Cancelling the second prompt counts as cancelling the whole command: neither a save nor an open
// may follow.
TEST_F(FileMenuQt, YesThenACancelledSaveDialogAbandonsTheNewProject) {
    modified = true;  // untitled and changed: "Yes" needs a name
    platform::headless()->QueueAnswer(BoxAnswer::Yes);
    const auto answer = AnswerNextFileDialog([](QFileDialog& d) { d.reject(); });
    Trigger({"NewItem", 0});
    EXPECT_TRUE(saves.empty());
    EXPECT_TRUE(opened.empty());
}

}  // namespace

// The file menu of the main window on a real project file: the commands go through the menu
// actions, the Qt file dialogs are answered like a user would, and the data-file layer reads
// and writes the files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileDialog>
#include <algorithm>
#include <string_view>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "shell/commands.h"
#include "app/program_state.h"
#include "shell/file_commands.h"
#include "shell/file_dialogs_qt.h"
#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "platform/ui.h"
#include "datafile/tests/file_test_util.h"
#include "platform/tests/other_user.h"

namespace fs = std::filesystem;

namespace {

using filetest::ReadAll;

using apptest::DialogAnswer;

class ProjectFileMenuQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }

    void SetUp() override {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        dir_ = fs::temp_directory_path() / ("tml_filemenu_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sample_ = dir_ / "house.Jdt";
        fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", sample_);
        core::app().AppFolder = dir_.string() + "/";
        core::app().WorkFolder = core::app().AppFolder;
        core::AllocateDataModel();
        datafile::ResetToDefaults();
        core::app().RecentFiles = {};
        host_ = std::make_unique<app::QtFileCommandHost>();
        form_ = std::make_unique<app::MainForm>(*host_, table_);
        host_->SetDialogParent(form_.get());
        app::RegisterFileCommands(table_, *host_);
        app::InstallWindowHooks(*form_);
        form_->show();
    }

    void TearDown() override {
        form_.reset();
        host_.reset();
        app::ResetProgramState();
        platform::SetUi(std::move(previousUi_));
        fs::remove_all(dir_);
    }

    void Trigger(const app::ItemId& id) {
        QAction* action = form_->Action(id);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isVisible() || id.name == std::string_view("FileArrItem"));
        action->trigger();
    }

    // Opens the sample through File > Open.
    void OpenSample() {
        DialogAnswer answer(sample_.string());
        Trigger({"LoadItem", -1});
        ASSERT_TRUE(answer.answered);
        ASSERT_EQ(core::app().CurrentDataPath, sample_.string());
    }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : platform::headless()->Shown()) texts.push_back(box.text);
        return texts;
    }

    fs::path dir_;
    fs::path sample_;
    app::CommandTable table_;
    std::unique_ptr<app::QtFileCommandHost> host_;
    std::unique_ptr<app::MainForm> form_;
    std::unique_ptr<platform::Ui> previousUi_;
};

TEST_F(ProjectFileMenuQt, OpenReadsTheProjectAndNamesItInCaptionAndRecentFiles) {
    OpenSample();
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    EXPECT_GT(core::plan().StoreyCount, 0);
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_NE(form_->windowTitle().toStdString().find(sample_.string()), std::string::npos);
    QAction* first = form_->Action({"FileArrItem", 1});
    EXPECT_TRUE(first->isVisible());
    EXPECT_NE(first->text().toStdString().find(sample_.string()), std::string::npos);
    // The open dialog remembers the folder for the next time.
    EXPECT_EQ(app::LastDataFolder(core::app().WorkFolder), dir_.string() + "/");
}

TEST_F(ProjectFileMenuQt, SaveOfAChangedProjectKeepsABackupAndWritesTheSameData) {
    OpenSample();
    const std::string before = ReadAll(sample_);
    core::app().DataModified = -1;
    Trigger({"SaveItem", -1});
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(fs::exists(dir_ / "house.BAK"));
    EXPECT_EQ(ReadAll(dir_ / "house.BAK"), before);
    EXPECT_EQ(ReadAll(sample_), before);  // nothing changed in the model, nothing in the file
}

TEST_F(ProjectFileMenuQt, SaveAsWritesTheNewFileWhichReadsBackAsTheSameProject) {
    OpenSample();
    const fs::path copy = dir_ / "copy.Jdt";
    {
        DialogAnswer answer(copy.string());
        Trigger({"SaveAsItem", -1});
        ASSERT_TRUE(answer.answered);
        EXPECT_EQ(answer.title, "ファイルの保存");
    }
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(core::app().CurrentDataPath, copy.string());
    EXPECT_EQ(ReadAll(copy), ReadAll(sample_));
    EXPECT_EQ(form_->Action({"FileArrItem", 1})->text().toStdString(), "&1 " + copy.string());
    EXPECT_EQ(form_->Action({"FileArrItem", 2})->text().toStdString(), "&2 " + sample_.string());
}

TEST_F(ProjectFileMenuQt, OlderFormatSaveWarnsOfItsLossesAndWritesThatVersion) {
    OpenSample();
    const fs::path old = dir_ / "old.Jdt";
    const int index = 9;  // "Version 7.60"
    ASSERT_STREQ(app::OlderFormats()[index].versionText, "Version 7.60");
    {
        DialogAnswer answer(old.string());
        Trigger({"SaveOldVerItem", index});
        ASSERT_TRUE(answer.answered);
    }
    const auto boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.front().find("Version 7.60 以前のため"), std::string::npos);
    ASSERT_TRUE(fs::exists(old));
    EXPECT_NE(ReadAll(old).find("Version 7.60"), std::string::npos);
    // The older file is a copy; opened, it reads as the older version.
    DialogAnswer reopen(old.string());
    Trigger({"LoadItem", -1});
    ASSERT_TRUE(reopen.answered);
    EXPECT_EQ(datafile::state().LoadedVersionText, "Version 7.60");
    EXPECT_EQ(core::app().CurrentDataPath, old.string());
}

// A file in an older format cannot hold everything: after an edit and such a save the project
// stays changed under its own name, so closing asks, and Yes writes the whole project in the
// current format to its own file; the older copy stays as it was written.
TEST_F(ProjectFileMenuQt, AfterAnOlderFormatCopyClosingAsksAndSavesTheWholeProject) {
    OpenSample();
    const std::string before = ReadAll(sample_);
    const int16_t snow = core::general().SnowDepth;
    core::general().SnowDepth = static_cast<int16_t>(snow + 70);  // as the general items window
    core::InvalidateResults(0);
    ASSERT_EQ(core::app().DataModified, -1);

    const fs::path old = dir_ / "house_v600.Jdt";
    {
        DialogAnswer answer(old.string());
        Trigger({"SaveOldVerItem", 1});
        ASSERT_TRUE(answer.answered);
    }
    ASSERT_EQ(Boxes().size(), 1u);  // the losses of the older format
    EXPECT_NE(Boxes()[0].find("Version 6.00 以前のため"), std::string::npos);
    const std::string copy = ReadAll(old);
    EXPECT_EQ(copy.substr(0, 26), "Z029100SD3\r\nVersion 6.00\r\n");
    EXPECT_EQ(core::app().CurrentDataPath, sample_.string());
    EXPECT_EQ(core::app().DataModified, -1);
    EXPECT_EQ(ReadAll(sample_), before);
    EXPECT_NE(form_->windowTitle().toStdString().find(sample_.string()), std::string::npos);

    platform::headless()->QueueAnswer(platform::BoxAnswer::Yes);
    EXPECT_TRUE(form_->close());
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], (dir_ / "house").string() + " は変更されています、\r\n保存しますか?");
    EXPECT_EQ(ReadAll(dir_ / "house.BAK"), before);
    EXPECT_EQ(ReadAll(old), copy);
    const std::string saved = ReadAll(sample_);
    EXPECT_EQ(saved.substr(0, 26), "Z02I100SD3\r\nVersion 8.12\r\n");
    ASSERT_EQ(datafile::ResetAndReadDataFile(sample_.string()), 0);
    EXPECT_EQ(core::general().SnowDepth, snow + 70);
}

// The same for a project opened and not changed: the older copy is no save of it, so closing
// asks; a save in the current format then counts it as saved.
TEST_F(ProjectFileMenuQt, AnUnchangedProjectSavedInAnOlderFormatCountsAsChanged) {
    OpenSample();
    ASSERT_EQ(core::app().DataModified, 0);
    const auto& formats = app::OlderFormats();
    const auto v810 = std::find_if(formats.begin(), formats.end(), [](const app::OlderFormat& f) {
        return std::string_view(f.versionText) == "Version 8.10";
    });
    ASSERT_NE(v810, formats.end());
    {
        DialogAnswer answer((dir_ / "house_v810.Jdt").string());
        Trigger({"SaveOldVerItem", static_cast<int>(v810 - formats.begin())});
        ASSERT_TRUE(answer.answered);
    }
    EXPECT_NE(ReadAll(dir_ / "house_v810.Jdt").find("Version 8.10"), std::string::npos);
    EXPECT_EQ(core::app().CurrentDataPath, sample_.string());
    EXPECT_EQ(core::app().DataModified, -1);

    // Closing asks; "Cancel" keeps the window and the project as they were.
    const size_t shown = Boxes().size();
    platform::headless()->QueueAnswer(platform::BoxAnswer::Cancel);
    EXPECT_FALSE(form_->close());
    ASSERT_EQ(Boxes().size(), shown + 1);
    EXPECT_EQ(Boxes().back(), (dir_ / "house").string() + " は変更されています、\r\n保存しますか?");
    EXPECT_EQ(core::app().DataModified, -1);

    Trigger({"SaveItem", -1});
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(Boxes().size(), shown + 1);  // no second question
}

TEST_F(ProjectFileMenuQt, NewAfterYesAndACancelledSaveDialogKeepsTheProject) {
    OpenSample();
    core::app().CurrentDataPath = datafile::kUntitledPath;  // untitled: Yes asks for a name
    core::app().DataModified = -1;
    const int16_t storeys = core::plan().StoreyCount;
    platform::headless()->QueueAnswer(platform::BoxAnswer::Yes);
    DialogAnswer cancel("");
    Trigger({"NewItem", 0});
    ASSERT_TRUE(cancel.answered);
    EXPECT_EQ(core::app().DataModified, -1);
    EXPECT_EQ(core::plan().StoreyCount, storeys);
}

TEST_F(ProjectFileMenuQt, NewStartsAnUntitledProjectAfterTheSaveQuestion) {
    OpenSample();
    core::app().DataModified = -1;
    platform::headless()->QueueAnswer(platform::BoxAnswer::No);
    Trigger({"NewItem", 0});
    EXPECT_EQ(core::app().CurrentDataPath, datafile::kUntitledPath);
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_TRUE(form_->windowTitle().contains(QStringLiteral("無題")));
    // The sample stays in the recent files and opens again from there.
    Trigger({"FileArrItem", 1});
    EXPECT_EQ(core::app().CurrentDataPath, sample_.string());
    EXPECT_GT(core::plan().StoreyCount, 0);
}

TEST_F(ProjectFileMenuQt, OpenOfAnUnreadableFileReportsItAndLeavesANewProject) {
    const fs::path bad = dir_ / "bad.Jdt";
    std::ofstream(bad) << "not a project\r\n";
    DialogAnswer answer(bad.string());
    Trigger({"LoadItem", -1});
    ASSERT_TRUE(answer.answered);
    EXPECT_FALSE(Boxes().empty());
    EXPECT_EQ(core::app().CurrentDataPath, datafile::kUntitledPath);
}

// Between two saves the files at the project's and its backup's names in a group folder are
// swapped: the other user's own of mode 6777, or the runner's own with a mode he chose. The
// next save leaves both the runner's, with the mode of his own earlier file or else what the
// umask gives; never the other user's mode, never a set-ID or sticky bit.
TEST_F(ProjectFileMenuQt, ASaveTakesItsModesFromTheUmaskOrTheRunnersOwnFiles) {
    if (!platformtest::OtherUserAvailable()) GTEST_SKIP() << platformtest::kNoOtherUser;
    const fs::path group = dir_ / "group";
    fs::create_directories(group);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(::chown(group.c_str(), 0, platformtest::kOtherUser), 0);
    ASSERT_EQ(::chmod(group.c_str(), 02770), 0);
    sample_ = group / "house.Jdt";
    const fs::path backup = group / "house.BAK";
    const mode_t mask = ::umask(077);
    struct Case {
        const char* what;
        bool others;  // the other user's files stand at both names before the second save
        mode_t before, after;
    };
    for (const Case& c :
         {Case{"the other user's", true, 06777, 0600}, Case{"the runner's own", false, 0640, 0640},
          Case{"the runner's own set-ID", false, 06750, 0750}}) {
        SCOPED_TRACE(c.what);
        fs::remove(sample_);
        fs::remove(backup);
        fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", sample_);
        OpenSample();
        core::app().DataModified = -1;
        Trigger({"SaveItem", -1});
        ASSERT_TRUE(Boxes().empty()) << Boxes().front();
        const std::string saved = ReadAll(sample_);
        for (const fs::path& file : {sample_, backup}) {
            if (c.others)
                ASSERT_TRUE(platformtest::PutOtherUsersFile(file, "the other user's", c.before));
            else
                ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        }
        core::app().DataModified = -1;
        Trigger({"SaveItem", -1});
        EXPECT_TRUE(Boxes().empty()) << Boxes().front();
        for (const fs::path& file : {sample_, backup})
            EXPECT_EQ(platformtest::FileKept(file), platformtest::RunnersFile(c.after))
                << file.filename().string();
        EXPECT_EQ(ReadAll(sample_), saved);
        EXPECT_EQ(ReadAll(backup), c.others ? "the other user's" : saved);
    }
    ::umask(mask);
}

}  // namespace

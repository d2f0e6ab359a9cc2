#include "shell/window_frame.h"
#include "app/program_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/open_save.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

using app::FollowAction;
using app::kStateMaximised;
using app::kStateMinimised;
using app::kStateNormal;

TEST(MainFrame, WorkWindowsFollowTheMainWindowState) {
    struct Case {
        int16_t now, last;
        FollowAction action;
    };
    const Case cases[] = {
        {kStateMinimised, kStateNormal, FollowAction::MinimiseOpen},
        {kStateMinimised, kStateMaximised, FollowAction::MinimiseOpen},
        {kStateNormal, kStateMinimised, FollowAction::RestoreMinimised},
        {kStateNormal, kStateMaximised, FollowAction::None},  // no minimised window to restore
        {kStateMaximised, kStateMinimised, FollowAction::None},
        {kStateMinimised, kStateMinimised, FollowAction::None},
        {kStateNormal, kStateNormal, FollowAction::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::WorkWindowsFollow(c.now, c.last), c.action) << c.now << " " << c.last;
    }
}

TEST(MainFrame, ClosingMinimisedOrMaximisedKeepsTheLastNormalPlacement) {
    const app::Placement saved{{100, 200, 9000, 800}, kStateNormal};
    const app::WindowRect now{0, 0, 20000, 300};
    const auto minimised = app::PlacementAtClose(saved, kStateMinimised, now);
    EXPECT_EQ(minimised.rect, saved.rect);
    EXPECT_EQ(minimised.state, kStateMinimised);
    EXPECT_EQ(app::PlacementAtClose(saved, kStateMaximised, now).rect, saved.rect);
    const auto normal = app::PlacementAtClose(saved, kStateNormal, now);
    EXPECT_EQ(normal.rect, now);
    EXPECT_EQ(normal.state, kStateNormal);
}

class WorkFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tml_frame_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }
    std::string Folder() const { return dir_.string() + "/"; }
    fs::path dir_;
};

// The end takes away the program's own work folder with all it holds, and nothing else: the
// user's files beside it, whatever their names, stay, and a link inside is removed, never
// followed.
TEST_F(WorkFolderTest, TheEndRemovesTheOwnWorkFolderAndNothingElse) {
    for (const char* name : {"HR001.WMF", "hr-photo.wmf", "PRINT.TMP", "MESSAGE.TMP", "house.Jdt"})
        Touch(name);
    const fs::path own = dir_ / "tml-work-abc123";
    fs::create_directories(own);
    for (const char* name : {"PRINT.TMP", "PRINTT.TMP", "hr0.WMF", "$hr0.WMF"})
        std::ofstream(own / name) << "work";
    fs::create_directory_symlink(dir_, own / "link");
    const std::set<std::string> users = {"HR001.WMF", "hr-photo.wmf", "PRINT.TMP", "MESSAGE.TMP",
                                         "house.Jdt"};
    EXPECT_TRUE(app::RemoveOwnWorkFolder(own.string() + "/"));
    EXPECT_EQ(Names(), users);
    // A program part without a folder of its own removes nothing.
    EXPECT_TRUE(app::RemoveOwnWorkFolder(""));
    EXPECT_EQ(Names(), users);
}

// A work folder swapped for a link to a folder of the user's (by whoever else may write the
// temporary folder) is removed as a link, by its name written with a final "/" too: the folder
// it leads to keeps all it holds.
TEST_F(WorkFolderTest, AWorkFolderSwappedForALinkLeavesWhatTheLinkLeadsTo) {
    const fs::path mine = dir_ / "mine";
    fs::create_directories(mine / "inner");
    for (const char* name : {"house.Jdt", "inner/house.BAK"}) std::ofstream(mine / name) << "mine";
    const fs::path own = dir_ / "tml-run-abc123";
    fs::create_directory_symlink(mine, own);
    EXPECT_TRUE(app::RemoveOwnWorkFolder(own.string() + "/"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(own)));
    EXPECT_EQ(Names(), (std::set<std::string>{"mine"}));
    for (const char* name : {"house.Jdt", "inner/house.BAK"})
        EXPECT_TRUE(fs::is_regular_file(mine / name)) << name;
}

TEST_F(WorkFolderTest, AutoCalEndHoldsTheCodeAsItsOnlyLine) {
    ASSERT_TRUE(app::WriteAutoCalEnd(Folder(), 1));
    std::ifstream in(dir_ / "AutoCal.end", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, " 1 \r\n");
    ASSERT_TRUE(app::WriteAutoCalEnd(Folder(), 0));
    std::ifstream again(dir_ / "AutoCal.end", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), " 0 \r\n");
    EXPECT_FALSE(app::WriteAutoCalEnd(Folder() + "missing/", 0));
}

// What names no data file stays a name, so that the open can say what it did not find or
// could not read; only the empty text means a new project.
TEST_F(WorkFolderTest, DroppedTextLosesItsQuotesAndStaysTheNameItGives) {
    Touch("a house.Jdt");
    const std::string file = Folder() + "a house.Jdt";
    EXPECT_EQ(app::DroppedFilePath("\"" + file + "\""), file);
    EXPECT_EQ(app::DroppedFilePath(file), file);
    EXPECT_EQ(app::DroppedFilePath("/R+ \"" + file + "\""), "/R+ " + file);  // a whole command line
    EXPECT_EQ(app::DroppedFilePath(Folder()), Folder());  // a folder, told as such
    EXPECT_EQ(app::DroppedFilePath("\"" + Folder() + "gone.Jdt\""), Folder() + "gone.Jdt");
    EXPECT_EQ(app::DroppedFilePath(""), "");
    // A name that holds quotes is taken as it stands, never as a quoted line.
    for (const char* name : {"a\"b.Jdt", "\"a house.Jdt\"", "my \"house\" 1.Jdt"}) {
        Touch(name);
        EXPECT_EQ(app::DroppedFilePath(Folder() + name), Folder() + name) << name;
    }
}

// The hooks the dropped-file path goes through, recording the opens.
class DroppedFileTest : public WorkFolderTest {
  protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        app::ResetProgramState();
        previous_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        app::dataFileServiceHooks().openDataFile = [this](const std::string& path, bool windows) {
            opened.push_back(path);
            EXPECT_TRUE(windows);
        };
        app::projectDataHooks().dataModified = [this] { return modified; };
    }
    void TearDown() override {
        platform::SetUi(std::move(previous_));
        app::ResetProgramState();
        WorkFolderTest::TearDown();
    }
    struct Host : app::HookedFileCommandHost {
        std::optional<std::string> ShowSaveDialog(const app::FileDialogRequest&) override {
            return std::nullopt;
        }
        std::optional<std::string> ShowOpenDialog(const app::FileDialogRequest&) override {
            return std::nullopt;
        }
    } host;
    std::vector<std::string> opened;
    bool modified = false;
    std::unique_ptr<platform::Ui> previous_;
};

TEST_F(DroppedFileTest, OpensOnlyWhileTheMainWindowTakesInputOrTheHandOffWaits) {
    Touch("b.Jdt");
    const std::string file = Folder() + "b.Jdt";
    EXPECT_FALSE(app::OpenDroppedFile(host, file, false));  // a modal dialog is up
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(app::OpenDroppedFile(host, file, true));
    EXPECT_EQ(opened, std::vector<std::string>{file});
    app::shell().DetailOpenWaiting = -1;  // the detail hand-off waits: its wait ends here
    EXPECT_TRUE(app::OpenDroppedFile(host, "\"" + file + "\"", false));
    EXPECT_EQ(app::shell().DetailOpenWaiting, 0);
    EXPECT_EQ(opened.size(), 2u);
    // A second start's switches make the whole text name no file: the open is asked for that
    // name, and says it finds no such file (it no longer starts a new project).
    EXPECT_TRUE(app::OpenDroppedFile(host, "/R+ " + file, true));
    EXPECT_EQ(opened.back(), "/R+ " + file);
}

// Through the data-file layer: a dropped or handed-over name that names no readable file keeps
// the open project and says why; the empty name of a second start without a file still gives a
// new project.
TEST_F(WorkFolderTest, ADroppedNameThatCannotBeReadKeepsTheOpenProject) {
    app::ResetProgramState();
    auto previous = platform::SetUi(std::make_unique<platform::HeadlessUi>());
    core::AllocateDataModel();
    core::app().WorkFolder = Folder();
    const fs::path sample = fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt";
    fs::copy_file(sample, dir_ / "house.Jdt");
    datafile::OpenDataFile(Folder() + "house.Jdt", false);
    ASSERT_EQ(core::app().CurrentDataPath, Folder() + "house.Jdt");
    const int16_t columns = core::plan().ColumnCount[1];
    ASSERT_GT(columns, 0);
    ASSERT_EQ(::mkfifo((dir_ / "pipe.Jdt").c_str(), 0644), 0);
    struct Host : app::HookedFileCommandHost {
        std::optional<std::string> ShowSaveDialog(const app::FileDialogRequest&) override {
            return std::nullopt;
        }
        std::optional<std::string> ShowOpenDialog(const app::FileDialogRequest&) override {
            return std::nullopt;
        }
    } host;
    const std::pair<std::string, std::string> cases[] = {
        {Folder() + "missing.Jdt", "ファイルが見つかりません。: " + Folder() + "missing.Jdt"},
        {"\"" + Folder() + "missing.Jdt\"",
         "ファイルが見つかりません。: " + Folder() + "missing.Jdt"},
        {Folder() + "pipe.Jdt", "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。: " +
                                    Folder() + "pipe.Jdt"},
    };
    for (const auto& [text, box] : cases) {
        SCOPED_TRACE(text);
        platform::headless()->Clear();
        EXPECT_TRUE(app::OpenDroppedFile(host, text, true));
        ASSERT_EQ(platform::headless()->Shown().size(), 1u);
        EXPECT_EQ(platform::headless()->Shown()[0].text, box);
        EXPECT_EQ(core::app().CurrentDataPath, Folder() + "house.Jdt");
        EXPECT_EQ(core::plan().ColumnCount[1], columns);
    }
    platform::headless()->Clear();
    EXPECT_TRUE(app::OpenDroppedFile(host, "", true));
    EXPECT_EQ(core::app().CurrentDataPath, "無題");
    EXPECT_TRUE(platform::headless()->Shown().empty());
    platform::SetUi(std::move(previous));
    app::ResetProgramState();
}

TEST_F(DroppedFileTest, CancelledSaveQuestionKeepsTheProject) {
    Touch("c.Jdt");
    modified = true;
    platform::headless()->QueueAnswer(platform::BoxAnswer::Cancel);
    EXPECT_TRUE(app::OpenDroppedFile(host, Folder() + "c.Jdt", true));
    EXPECT_TRUE(opened.empty());
    // "Yes" with a save that cannot happen (no data-file writer yet) abandons it as well.
    platform::headless()->QueueAnswer(platform::BoxAnswer::Yes);
    EXPECT_TRUE(app::OpenDroppedFile(host, Folder() + "c.Jdt", true));
    EXPECT_TRUE(opened.empty());
    platform::headless()->QueueAnswer(platform::BoxAnswer::No);
    EXPECT_TRUE(app::OpenDroppedFile(host, Folder() + "c.Jdt", true));
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace

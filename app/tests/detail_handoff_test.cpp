#include "app/detail_handoff.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/program_state.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "datafile/section_state.h"
#include "platform/ui.h"
#include "report_engine/tests/standin_program.h"

namespace {

namespace fs = std::filesystem;

// The project side of the hand-off: what it opens and whether the project is changed.
class HandOffHost : public app::FileCommandHost {
  public:
    // An untitled project by default; a test that needs a saved one sets a real path.
    std::string path = "無題";
    bool modified = false;
    std::vector<std::string> log;

    std::string CurrentDataPath() override { return path; }
    bool DataModified() override { return modified; }
    std::string LoadedVersionText() override { return "Version 8.12"; }
    std::string FirstProjectText() override { return ""; }
    bool HasDiagonalWalls() override { return false; }
    int16_t SlabReinforcementChoice() override { return 0; }
    int16_t FoundationKind() override { return 0; }
    int32_t MaxGrid() override { return 181; }
    std::string ProductName() override { return "TML"; }
    std::string AppFolder() override { return core::app().AppFolder; }
    std::string WorkFolder() override { return core::app().WorkFolder; }
    void CloseGeneralItemsWindow() override {}
    void UnloadInputWindows() override { log.push_back("unload inputs"); }
    // No value stands for a cancelled dialog, so no test can go on through a file dialog by
    // accident.
    std::optional<std::string> ShowSaveDialog(const app::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> ShowOpenDialog(const app::FileDialogRequest&) override {
        return std::nullopt;
    }
    bool SaveDataToPath(const std::string&, bool, const std::string&, bool, int32_t) override {
        return false;
    }
    // The two ways of opening leave different log lines, so a test can tell an answer's file from
    // one handed over by a second start.
    void OpenDataFile(const std::string& p, bool windows) override {
        log.push_back("open [" + p + "]" + (windows ? " with windows" : ""));
    }
    void OpenDataFileWithSaveCheck(const std::string& p) override {
        log.push_back("open checked [" + p + "]");
    }
    void ResetToDefaults() override {}
    bool ReadDataFile(const std::string&) override { return false; }
    std::string ValidFileNamePrefix(const std::string& text) override { return text; }
    std::array<std::string, 4> RecentFiles() override { return {}; }
};

class HandOffWindow : public app::DetailHandOffWindow {
  public:
    std::vector<std::string> log;
    bool enabled = true;
    bool watching = false;
    void MinimiseAndDisable() override {
        enabled = false;
        log.push_back("minimise");
    }
    void RestoreAndEnable() override {
        enabled = true;
        log.push_back("restore");
    }
    void ApplyMenus() override {}
    // No timer runs here: the flag is only recorded, and the tests call the watch ticks
    // themselves.
    void SetWatchActive(bool active) override { watching = active; }
};

// Events of the wait loop: a test may act in them (a second start handing over a path).
class EventUi : public platform::HeadlessUi {
  public:
    std::function<void()> onEvents;
    void ProcessEvents() override {
        // Calling an empty std::function throws, and most tests set no handler.
        if (onEvents) onEvents();
    }
};

class DetailHandOffTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::ResetProgramState();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test has a folder of its own name, emptied first, so an answer or a log left by an
        // earlier run cannot be taken for a new one.
        root_ = fs::current_path() / "detail-handoff" / info->name();
        fs::remove_all(root_);
        fs::create_directories(root_ / "program" / "answers");
        fs::create_directories(root_ / "work");
        // The folder settings end with a separator; the first hand-off test checks that the
        // program gets the work folder without it.
        core::app().AppFolder = (root_ / "program").string() + "/";
        core::app().WorkFolder = (root_ / "work").string() + "/";
        core::app().ProductName = "TML";
        auto ui = std::make_unique<EventUi>();
        // The raw pointer is taken before the move and stays usable until TearDown puts the
        // previous Ui back.
        ui_ = ui.get();
        previous_ = platform::SetUi(std::move(ui));
    }
    void TearDown() override {
        platform::Process& p = app::detailHandOff().DetailProcess;
        if (p.Id() != 0 && p.Running()) p.Kill();
        platform::SetUi(std::move(previous_));
        app::ResetProgramState();
        RemoveStandInFolder(root_);
    }

    void InstallProgram(const std::string& plan) {
        const fs::path exe = root_ / "program" / app::kDetailProgramName;
        // copy_file fails if the target exists, so a test can install the program only once.
        fs::copy_file(StandInProgramScript(), exe);
        fs::permissions(exe, fs::perms::owner_all);
        std::ofstream(root_ / "program" / "standin.plan") << plan;
    }
    // The text waits beside the program, not in the work folder; it gets there only when the plan
    // reaches its `put` step. Binary mode keeps the \r\n as written.
    void Answer(const std::string& text) {
        std::ofstream(root_ / "program" / "answers" / app::kDetailAnswerFile, std::ios::binary)
            << core::Utf8ToCp932(text);
    }
    fs::path AnswerFile() const { return root_ / "work" / app::kDetailAnswerFile; }
    // Watch ticks until the program has ended, which takes a moment; the minute is a hang
    // guard, long enough for a loaded machine.
    void WatchUntilEnded() {
        // 3000 ticks of 20 ms make the minute; the loop stops as soon as a tick switches the watch
        // off.
        for (int i = 0; i < 3000 && window.watching; ++i) {
            app::WatchDetailProgram(window);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    static bool DetailCommandEnabled() {
        const app::MenuState& m = app::shell().menus;
        // The menu item and the toolbar button must agree, so one left behind makes this false.
        return m.Item({"TmlrunItem", -1}).enabled && m.ButtonEnabled(5);
    }

    HandOffHost host;
    HandOffWindow window;
    EventUi* ui_ = nullptr;
    std::unique_ptr<platform::Ui> previous_;
    fs::path root_;
};

TEST(DetailAnswer, TheFirstCharacterSaysWhatToDo) {
    // In the first row the doubled backslash after the drive becomes a single one. In the third a
    // leading space moves the colon to the third place, so the space is trimmed but the
    // backslashes stay doubled. A first character other than 0 or 1, or an empty line, gives -1
    // and no path.
    const struct {
        const char* line1;
        const char* line2;
        int16_t action;
        const char* path;
    } cases[] = {
        {"1", "C:\\\\data\\house.Jdt", 1, "C:\\data\\house.Jdt"},
        {"1 open", "  C:\\data\\a b.Jdt  ", 1, "C:\\data\\a b.Jdt"},
        {"1", " C:\\\\x", 1, "C:\\\\x"},  // the colon must be the second character
        {"1", "/home/u/house.Jdt", 1, "/home/u/house.Jdt"},
        {"0", "", 0, ""},
        {"2", "C:\\x", -1, ""},
        {"", "", -1, ""},
    };
    for (const auto& c : cases) {
        const app::DetailAnswer a = app::ParseDetailAnswer(c.line1, c.line2);
        EXPECT_EQ(a.action, c.action) << c.line1;
        EXPECT_EQ(a.path, c.path) << c.line2;
    }
}

TEST_F(DetailHandOffTest, AnAnswerOpensItsFileAndTheWatchWaitsForTheProgramsEnd) {
    Answer("1\r\nC:\\\\data\\house.Jdt\r\n");
    // The sleep after the answer keeps the program alive, so the window comes back while the watch
    // still has something to wait for.
    InstallProgram("put TMLRUN.NAM\nsleep 1\n");
    app::RunTmlrunOpen(host, window);
    EXPECT_EQ(host.log, (std::vector<std::string>{"unload inputs",
                                                  "open [C:\\data\\house.Jdt] with windows"}));
    EXPECT_EQ(window.log, (std::vector<std::string>{"minimise", "restore"}));
    // The answer is used up, so it cannot be read again at the next start.
    EXPECT_FALSE(fs::exists(AnswerFile()));
    std::ifstream args(root_ / "program" / "standin.args");
    std::string a1, a2;
    std::getline(args, a1);
    std::getline(args, a2);
    EXPECT_EQ(a1, "-z");
    EXPECT_EQ(a2, (root_ / "work").string());  // without the final separator
    EXPECT_TRUE(app::shell().menus.ToolbarEnabled());
    EXPECT_EQ(app::shell().DetailOpenWaiting, 0);

    // The program still runs: the command waits for its end.
    EXPECT_TRUE(window.watching);
    EXPECT_FALSE(DetailCommandEnabled());
    WatchUntilEnded();
    EXPECT_FALSE(window.watching);
    EXPECT_TRUE(DetailCommandEnabled());
}

TEST_F(DetailHandOffTest, AnswerZeroReadsTheDetailSectionAgainOnlyForASavedProject) {
    Answer("0\r\n\r\n");
    InstallProgram("put TMLRUN.NAM\n");
    // A marker that survives only if the section is not read again.
    datafile::sections().TmlrunLines = {"kept"};
    app::RunTmlrunOpen(host, window);  // untitled: nothing is read
    EXPECT_EQ(datafile::sections().TmlrunLines, (std::vector<std::string>{"kept"}));

    const fs::path data = root_ / "work" / "house.Jdt";
    std::ofstream(data, std::ios::binary) << "Z02I100SD3\r\nVersion 8.12\r\n:TMLRUN\r\nnew\r\n";
    host.path = data.string();
    core::app().CurrentDataPath = host.path;
    // The first program must have ended before the second start, as the command stays disabled
    // until then.
    WatchUntilEnded();
    app::RunTmlrunOpen(host, window);
    EXPECT_EQ(datafile::sections().TmlrunLines, (std::vector<std::string>{"new"}));
    EXPECT_EQ(host.log.size(), 2u);  // the two unloads; nothing opened
}

TEST_F(DetailHandOffTest, AProgramEndingWithoutAnswerBringsTheWindowBack) {
    InstallProgram("exit 0\n");
    app::RunTmlrunOpen(host, window);
    EXPECT_EQ(window.log, (std::vector<std::string>{"minimise", "restore"}));
    EXPECT_EQ(host.log, (std::vector<std::string>{"unload inputs"}));
    // Even though the program is gone, the command does not clear the watch itself; that is left
    // to the next tick.
    EXPECT_TRUE(window.watching);
    app::WatchDetailProgram(window);  // the first tick finds it ended
    EXPECT_FALSE(window.watching);
    EXPECT_TRUE(DetailCommandEnabled());
    EXPECT_TRUE(ui_->Shown().empty());
}

TEST_F(DetailHandOffTest, CancellingTheSaveQuestionStartsNothing) {
    InstallProgram("put TMLRUN.NAM\n");
    // An old answer that must survive: the cancel has to take effect before the work folder is
    // touched.
    std::ofstream(AnswerFile()) << "1\r\nC:\\old.Jdt\r\n";
    host.modified = true;
    // Queued before the command runs, because the question is asked inside that call.
    ui_->QueueAnswer(platform::BoxAnswer::Cancel);
    app::RunTmlrunOpen(host, window);
    EXPECT_TRUE(window.log.empty());
    EXPECT_TRUE(fs::exists(AnswerFile()));
    EXPECT_FALSE(fs::exists(root_ / "program" / "standin.args"));
    EXPECT_TRUE(DetailCommandEnabled());
}

TEST_F(DetailHandOffTest, AProgramThatCannotStartIsToldAndTheWindowComesBack) {
    app::RunTmlrunOpen(host, window);  // no TMLRUN.EXE
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.log, (std::vector<std::string>{"minimise", "restore"}));
    EXPECT_FALSE(window.watching);
    EXPECT_TRUE(app::shell().menus.ToolbarEnabled());
    EXPECT_TRUE(DetailCommandEnabled());
    EXPECT_EQ(app::shell().DetailOpenWaiting, 0);
    ASSERT_EQ(ui_->Shown().size(), 1u);
    EXPECT_NE(ui_->Shown()[0].text.find("TMLRUN.EXE"), std::string::npos);
}

TEST_F(DetailHandOffTest, APathHandedOverBySecondStartEndsTheWaitWithoutAnAnswer) {
    Answer("1\r\nC:\\from-answer.Jdt\r\n");
    // The answer comes only after a second, which leaves time for the path to arrive first. The
    // final `hang` keeps the program running until TearDown ends it.
    InstallProgram("sleep 1\nput TMLRUN.NAM\nhang\n");
    const fs::path dropped = root_ / "work" / "dropped.Jdt";
    std::ofstream(dropped) << "x";
    int ticks = 0;
    ui_->onEvents = [&] {
        // The path is handed over once, in the third round of events, when the wait is already
        // under way.
        if (++ticks == 3) app::OpenDroppedFile(host, dropped.string(), false);
    };
    app::RunTmlrunOpen(host, window);
    // Two entries, the unload and this opening, show that the file named in the answer was not
    // opened as well.
    ASSERT_EQ(host.log.size(), 2u);
    EXPECT_EQ(host.log[1], "open checked [" + dropped.string() + "]");
    EXPECT_TRUE(window.watching);  // the program goes on
    EXPECT_FALSE(DetailCommandEnabled());
}

}  // namespace

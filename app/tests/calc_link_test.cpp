#include "app/calc_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/menus.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "core/app_state.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "platform/ui.h"
#include "report_engine/line_engine.h"

namespace fs = std::filesystem;

namespace {

class CalcLink : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tml_calclink_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        core::ResetAppState();
        app::ResetShellState();
        app::ResetShellHooks();
        core::app().WorkFolder = dir.string() + "/";
        core::AllocateDataModel();
        datafile::ResetToDefaults();
        calc::driver() = calc::DriverState{};
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
        app::InstallCalculationHooks();
        // The main window routes the run's start and end to the menus.
        auto& window = core::mainWindowHooks();
        window.CalculationStarted = [] { app::OnCalculationStart(app::shell().menus); };
        window.CalculationEnded = [] { app::OnCalculationEnd(app::shell().menus); };
    }
    void TearDown() override {
        calc::ResetCalcDriverHooks();
        core::ResetHooks();
        app::ResetShellHooks();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // What a calculate command hands to the run before it starts.
    void Calculate(int32_t mode) {
        auto& hooks = app::calculationHooks();
        hooks.setCalcMode(mode);
        app::messageLogHooks().clearCalcMessages();
        hooks.setResultPaths(dir.string() + "/house.JDO", dir.string() + "/house.JDN");
        hooks.runCalculation();
    }
};

// The shell's calculate commands run the driver: the mode and paths reach it, the result
// buttons are off during the run, and at its end only the message window's are on again.
TEST_F(CalcLink, TheCalculateCommandsRunTheDriver) {
    auto& menus = app::shell().menus;
    for (int b = 15; b <= 19; ++b) menus.SetButtonEnabled(b, true);
    bool buttonsOffDuringTheRun = false;
    calc::calcSteps().CheckGeneralItems = [&](calc::Run&) {
        buttonsOffDuringTheRun = true;
        for (int b = 15; b <= 19; ++b) buttonsOffDuringTheRun &= !menus.ButtonEnabled(b);
    };
    Calculate(0x1000);
    EXPECT_EQ(calc::driver().CalcMode, 0x1000);
    EXPECT_EQ(calc::driver().NValueResultPath, dir.string() + "/house.JDN");
    // The empty project has no bearing wall for the N-value run; its output step comes next.
    EXPECT_NE(core::app().MessageText.find("    Error!    有効な部材がありません。"),
              std::string::npos);
    EXPECT_EQ(calc::driver().NValueErrorCount, 1);
    EXPECT_EQ(calc::driver().RunMode, 2);
    // Without a valid member the output step writes neither report nor result file.
    EXPECT_NE(core::app().MessageText.find("終了しました。"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "house.JDN"));

    Calculate(0);
    EXPECT_EQ(calc::driver().ResultDataPath, dir.string() + "/house.JDO");
    EXPECT_TRUE(buttonsOffDuringTheRun);
    EXPECT_TRUE(menus.ButtonEnabled(15));
    EXPECT_TRUE(menus.Item({"MessageItem", -1}).enabled);
    for (int b = 16; b <= 19; ++b) EXPECT_FALSE(menus.ButtonEnabled(b)) << b;
    EXPECT_FALSE(fs::exists(dir / "AutoCal.end"));  // not a command-line run
    EXPECT_EQ(app::shell().ExitStatus, 0);
}

// A command-line run writes 0 into "AutoCal.end" whatever its outcome; the exit status says
// that it stopped before the end.
TEST_F(CalcLink, ACommandLineRunEndsWithZeroAndAFailureStatusWhenItStopped) {
    app::shell().AutoCalcOption = -1;
    int ends = 0;
    app::programHooks().endProgram = [&ends] { ++ends; };
    Calculate(0);
    EXPECT_EQ(ends, 1);
    std::ifstream in(dir / "AutoCal.end", std::ios::binary);
    std::string code;
    in >> code;
    EXPECT_EQ(code, "0");
    EXPECT_EQ(app::shell().ExitStatus, 1);
}

TEST_F(CalcLink, ABatchUsesTheWorkFilesOfEachFile) {
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt", dir / "house.Jdt");
    app::CommandTable table;
    app::RegisterBatchCommands(table);
    int ends = 0;
    app::programHooks().endProgram = [&ends] { ++ends; };
    app::shell().workFiles = app::MakeWorkFilePaths(dir.string() + "/");
    const app::WorkFilePaths workFiles = app::shell().workFiles;
    auto& engine = report::engine::lineEngine();
    engine.ReportFilePath = workFiles.reportFilePath;
    // The file's report goes where the batch points the line engine.
    std::string reportPathDuringTheRun;
    calc::batchWorkFileHooks().useWorkFilePaths =
        [set = calc::batchWorkFileHooks().useWorkFilePaths, &reportPathDuringTheRun](
            const std::string& report, const std::string& messages) {
            set(report, messages);
            reportPathDuringTheRun = report::engine::lineEngine().ReportFilePath;
        };
    ASSERT_TRUE(table.Invoke({"callItem", 2}));
    EXPECT_EQ(calc::driver().CalcMode, 0x3000);
    EXPECT_EQ(ends, 1);
    const std::string out = dir.string() + "/outdata/";
    EXPECT_EQ(reportPathDuringTheRun, out + "house.out");
    EXPECT_TRUE(fs::exists(out + "house.mes"));
    // The program's end deletes the work files: the paths are back on them, so the last file's
    // outputs stay.
    EXPECT_EQ(app::shell().workFiles.reportFilePath, workFiles.reportFilePath);
    EXPECT_EQ(app::shell().workFiles.messageFilePath, workFiles.messageFilePath);
    EXPECT_EQ(engine.ReportFilePath, workFiles.reportFilePath);
}

}  // namespace

/*
 * Runs the link to the outside diagram program against a script that plays its part, and checks
 * the settings handed over, the wait for an answer and the clean-up after each kind of failure. A
 * test first installs the script and writes its plan and answers, then calls StartTmlrun, and only
 * then WaitTmlrun. Message boxes are collected by a headless UI, and tests of the time limit or of
 * cancelling replace the clock after the start so that no real time is spent in the wait's pauses.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/cp932.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "report_engine/diagram_link.h"
#include "report_engine/tests/engine_fixture.h"
#include "report_engine/tests/standin_program.h"

namespace {

namespace eng = report::engine;
namespace fs = std::filesystem;

// Binary mode keeps CR LF visible to the comparisons; a file that does not exist reads as empty
// text.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Signal 0 only asks whether the process exists. Ids of 0 and below are refused first because kill
// would address process groups with them. A child that has ended but was not yet waited for still
// counts as alive, so a false result also shows that it was collected.
bool ProcessAlive(int pid) {
    return pid > 0 && ::kill(pid, 0) == 0;
}

// The outside program is the stand-in script, copied into a program folder of this test as
// "TMLRUN.EXE"; it answers as the test's plan tells it.
class DiagramLinkTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A folder named after the test keeps the files of different tests apart, and emptying it
        // removes what an earlier run left.
        appDir_ = fs::current_path() / "diagram-link" / info->name();
        fs::remove_all(appDir_);
        fs::create_directories(appDir_ / "answers");
        core::app().AppFolder = appDir_.string() + "/";
        core::app().CurrentDataPath = "C:\\data\\house.Jdt";
        core::app().ProductName = "TML";
        auto ui = std::make_unique<platform::HeadlessUi>();
        // The plain pointer is taken before ownership moves to the platform layer; it is valid
        // only while this UI stays installed.
        ui_ = ui.get();
        platform::SetUi(std::move(ui));
        StartPrinter();
        auto& c = eng::printChoices();
        // The state of a run in which diagrams were chosen, so that a failed start can be seen to
        // clear it.
        c.DiagramsRequested = -1;
        c.DiagramSections = {-1, -1, 0};
    }
    void TearDown() override {
        // Ends a program that still hangs before its folder is removed.
        eng::ResetDiagramLink();
        EngineFixture::TearDown();
        RemoveStandInFolder(appDir_);
    }

    void InstallProgram() {
        fs::copy_file(StandInProgramScript(), appDir_ / eng::kDiagramProgramName);
        fs::permissions(appDir_ / eng::kDiagramProgramName, fs::perms::owner_all);
    }
    void Plan(const std::string& plan) { std::ofstream(appDir_ / "standin.plan") << plan; }
    void Answer(const std::string& name, const std::string& text) {
        std::ofstream(appDir_ / "answers" / name, std::ios::binary) << text;
    }
    // A clock of the test: the waits' pauses advance it; it starts at `start` seconds.
    void FakeClock(double start) {
        now_ = start;
        auto& link = eng::diagramLink();
        // Counts seconds since midnight and wraps: 86403 reads as 3.
        link.ClockSecondsNow = [this] {
            return core::ToLong(std::floor(std::fmod(now_, 86400.0)));
        };
        link.Sleep = [this](int32_t ms) {
            now_ += ms / 1000.0;
            // The wait holds the only thread of the test, so the cancel has to come from inside
            // one of its pauses. A cancelAt_ of 0 means no cancel.
            if (cancelAt_ > 0 && now_ >= cancelAt_) core::app().PrintRunActive = 0;
        };
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const platform::ShownBox& b : ui_->Shown()) out.push_back(b.text);
        return out;
    }

    fs::path appDir_;
    platform::HeadlessUi* ui_ = nullptr;
    double now_ = 0;
    double cancelAt_ = 0;
};

TEST(DiagramLinkRules, TheTimeLimitGrowsWithTheBuildingFrom40Seconds) {
    const struct {
        // 45 by 46 still gets the least limit of 40 while 46 by 46 gets 41, so this pair marks
        // where the growth begins.
        int32_t x, y, limit;
    } cases[] = {{60, 40, 43}, {30, 30, 40}, {46, 46, 41},
                 {45, 46, 40}, {0, 0, 40},   {181, 181, 131}};
    for (const auto& c : cases)
        EXPECT_EQ(eng::DiagramTimeLimit(c.x, c.y), c.limit) << c.x << " " << c.y;
}

TEST(DiagramLinkRules, TheResultCodeIsTheFirstLinesNumber) {
    EXPECT_EQ(eng::DiagramResultCode("0"), 0);
    EXPECT_EQ(eng::DiagramResultCode(" 5"), 5);
    EXPECT_EQ(eng::DiagramResultCode("-3 failed"), -3);
    // Text without a number gives 0, the same as success.
    EXPECT_EQ(eng::DiagramResultCode("done"), 0);
    EXPECT_EQ(eng::DiagramResultCode(""), 0);
    // A number too large for the code must not turn into 0, or a failure would pass for success.
    EXPECT_NE(eng::DiagramResultCode("1e12"), 0);
}

TEST(DiagramLinkRules, TheSettingsFileNamesTheDataFileTheSectionsAndThePrinter) {
    // The call names no sections: the ten flags are fixed, the first six on. Each number has a
    // blank before and after it.
    EXPECT_EQ(eng::DiagramSettingsText("C:\\data\\house.Jdt", 11906, 16838, 11338.5f, 16000),
              "C:\\data\\house.Jdt\r\n"
              " 1  1  1  1  1  1  0  0  0  0 \r\n"
              " 11906  16838  11338.5  16000 \r\n");
}

TEST_F(DiagramLinkTest, TheProgramGetsItsSettingsAndItsAnswerEndsTheWait) {
    InstallProgram();
    // Results of an earlier run must not count.
    std::ofstream(appDir_ / "tmlrun.sot") << "9\r\n";
    std::ofstream(appDir_ / "_work_.txt") << "old";
    Answer("tmlrun.sot", "0\r\n");
    Answer("_print_.txt", "STARTDOC\r\nENDDOC\r\n");
    // The result file ends the wait, so the script writes the page file first.
    Plan("sleep 1\nput _print_.txt\nput tmlrun.sot\n");
    eng::StartTmlrun();
    auto& link = eng::diagramLink();
    EXPECT_EQ(link.DiagramProgramRunning, -1);
    EXPECT_GT(link.DiagramProcessId, 0);
    // The start itself removes the old work file, before any wait.
    EXPECT_FALSE(fs::exists(appDir_ / "_work_.txt"));

    EXPECT_EQ(eng::WaitTmlrun(), 0);
    EXPECT_EQ(link.DiagramProgramRunning, 0);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(fs::exists(appDir_ / "_print_.txt"));
    EXPECT_EQ(ReadAll(appDir_ / "standin.args"), "-s\n");
    const platform::PrinterSurface& p = *surface_;
    // The settings file is written in CP932 and is converted before the comparison.
    EXPECT_EQ(core::Cp932ToUtf8(ReadAll(appDir_ / "standin.sin")),
              eng::DiagramSettingsText("C:\\data\\house.Jdt", p.PageWidthTwips(),
                                       p.PageHeightTwips(), p.ScaleWidth(), p.ScaleHeight()));
    EXPECT_EQ(eng::printChoices().DiagramsRequested, -1);
}

TEST_F(DiagramLinkTest, AnErrorCodeEndsTheProgramAndIsShown) {
    InstallProgram();
    Answer("tmlrun.sot", " 5\r\nsomething went wrong\r\n");
    // The script hangs after its answer, so it can only disappear if the link ends it.
    Plan("put tmlrun.sot\nhang\n");
    eng::StartTmlrun();
    // The id is kept before the wait because the process object reports 0 afterwards.
    const int pid = eng::diagramLink().DiagramProcessId;
    EXPECT_EQ(eng::WaitTmlrun(), 5);
    EXPECT_FALSE(ProcessAlive(pid));
    EXPECT_EQ(eng::diagramLink().DiagramProcess.Id(), 0);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"応力図・検定比図 の印刷は失敗しました。\r\n"
                                        "TML-run からエラーが返りました。(ErrorCode = 5)"}));
}

TEST_F(DiagramLinkTest, AWaitThatPassesMidnightStopsAtItsLimit) {
    InstallProgram();
    Plan("hang\n");
    core::plan().UsedGridExtent = {60, 40};  // 43 seconds
    eng::StartTmlrun();
    const int pid = eng::diagramLink().DiagramProcessId;
    // Midnight comes after 10 seconds. The 43 second limit ends at clock value 33, which is
    // smaller than the start, so a plain difference would be negative.
    FakeClock(86390);  // 23:59:50
    // A timeout also returns 0; only the message tells it from success.
    EXPECT_EQ(eng::WaitTmlrun(), 0);
    EXPECT_GE(now_ - 86390, 43);
    // The 3 seconds above the limit leave room for the length of the wait's pauses.
    EXPECT_LE(now_ - 86390, 46);
    EXPECT_FALSE(ProcessAlive(pid));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"応力図・検定比図 の印刷は失敗しました。\r\n"
                                                    "TML-run を 43 (sec) で打ち切りました。"}));
}

TEST_F(DiagramLinkTest, ACancelledPrintRunEndsTheProgramWithoutAMessage) {
    InstallProgram();
    Plan("hang\n");
    eng::StartTmlrun();
    const int pid = eng::diagramLink().DiagramProcessId;
    FakeClock(1000);
    cancelAt_ = 1002.5;
    EXPECT_EQ(eng::WaitTmlrun(), 0);
    // Far below the least limit of 40 seconds, so it is the cancel that ended the wait.
    EXPECT_LT(now_, 1004);
    EXPECT_FALSE(ProcessAlive(pid));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DiagramLinkTest, AnUnreadableResultFileIsToldAndEndsTheProgram) {
    InstallProgram();
    // The file exists but has no first line to read a code from; the wait reports it as a file
    // that could not be opened and returns 0.
    Answer("tmlrun.sot", "");
    Plan("put tmlrun.sot\nhang\n");
    eng::StartTmlrun();
    const int pid = eng::diagramLink().DiagramProcessId;
    EXPECT_EQ(eng::WaitTmlrun(), 0);
    EXPECT_FALSE(ProcessAlive(pid));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{core::app().AppFolder + "tmlrun.sotが開けませんでした。"}));
}

TEST_F(DiagramLinkTest, AProgramThatCannotStartLeavesTheReportWithoutDiagrams) {
    eng::StartTmlrun();  // no TMLRUN.EXE in the program folder
    const auto& c = eng::printChoices();
    // The request and the chosen sections are both withdrawn, so the rest of the run sees no
    // diagrams to print.
    EXPECT_EQ(c.DiagramsRequested, 0);
    EXPECT_EQ(c.DiagramSections, (std::array<int16_t, 3>{}));
    EXPECT_EQ(eng::diagramLink().DiagramProgramRunning, 0);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find("TMLRUN.EXE"), std::string::npos);
    EXPECT_TRUE(fs::exists(appDir_ / "tmlrun.sin"));  // written before the start
}

TEST_F(DiagramLinkTest, ASettingsFileThatCannotBeWrittenLeavesTheReportWithoutDiagrams) {
    InstallProgram();
    // A folder with something in it stands at the path of the settings file, so the path can be
    // neither opened for writing nor simply deleted.
    fs::create_directories(appDir_ / "tmlrun.sin" / "in the way");
    eng::StartTmlrun();
    EXPECT_EQ(eng::printChoices().DiagramsRequested, 0);
    EXPECT_EQ(eng::diagramLink().DiagramProcessId, 0);
    // The script records its arguments when it runs, so a missing record shows that it was not
    // started.
    EXPECT_FALSE(fs::exists(appDir_ / "standin.args"));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"\"" + core::app().AppFolder +
                                                    "tmlrun.sin\" の作成に失敗しました。"}));
}

}  // namespace

/*
 * Runs whole report runs against a table of chapter writers and checks which writers are called,
 * in what order, what is logged and how the run ends: finished, failed or cancelled. A test starts
 * a file or printer run, replaces some or all of the writers in `chapters`, and starts the run
 * through Run or the installed service. The replacements leave their names in `calls`, and the
 * output is read back from the report file or from the printer's pages and commands. Run state,
 * print items, general items and message log are shared with the program, so what a test sets
 * there matters to the steps after it.
 */
#include "report/report_run.h"

#include <gtest/gtest.h>

#include "calc/driver/run.h"
#include "calc/horizontal/eccentricity_tables.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "datafile/section_state.h"
#include "print/beam_figure.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"
#include "report_engine/tests/engine_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

// Installs the program's report hooks over a fresh data model, then puts a stub or a test-owned
// table where a test needs to see or steer the run.
class ReportRun : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        core::AllocateDataModel();
        core::general() = core::GeneralItems{};
        core::general().Routes.PolygonFloorDivision = 0;
        core::plan().StructureKind = 1;
        report::ResetReportRun();
        report::InstallReportHooks();
        // Set after InstallReportHooks, so that the stub is the one in force. It stores the mode
        // it was called with, which a test can then read back from UsedTimberKinds[1].
        report::timberKindHooks().MarkUsedTimberKinds =
            [](int16_t mode, core::Indexed<int16_t, 1, 12>& flags) { flags[1] = mode; };
        // The run's chapters are this test's table: the program's until a test replaces one.
        eng::reportRunService().RunReport = [this](const calc::Run&,
                                                   const report::ReportRunFlags& flags) {
            // `chapters` is read when the service is called, not when it is installed, so a writer
            // replaced after SetUp still takes effect.
            report::RunReport(flags, chapters);
        };
    }
    void TearDown() override {
        report::ResetReportRun();
        EngineFixture::TearDown();
    }
    // Every writer records its name and writes one line.
    void RecordWriters() {
        // This replaces the whole table, so a test with a chapter of its own must set it after
        // calling RecordWriters, or its chapter is overwritten.
        auto& h = chapters;
        auto writer = [this](const std::string& name) {
            return [this, name] {
                calls.push_back(name);
                eng::EndReportLine(name);
                eng::FlushReportBlock();
            };
        };
        h.PrintCoverAndContents = writer("cover");
        h.WriteContents = writer("contents");
        h.WriteChapter1 = writer("1");
        h.WriteFramingPlanHeadings = writer("1.5");
        h.WriteChapter2 = writer("2.1");
        h.WriteHorizontalForceSections = writer("2.3");
        h.WriteVerticalPlaneCheck = writer("2.5");
        h.WriteHorizontalPlaneCheck = writer("2.6");
        h.WriteChapter3 = writer("3");
        h.PrintSecondaryDesign = writer("3.8");
        h.WriteAnchorBolts = writer("3.9");
        // Writes no report line: the tables leave their trace in `calls` alone, with the kind to
        // tell the two calls apart.
        h.PrintBeamStressTables = [this](int16_t kind) {
            calls.push_back("tables " + std::to_string(kind));
        };
        // These hooks are not chapters but share `calls`, so their place among the chapters is
        // checked too: in a printer run the keywords come before the cover and the page references
        // after the contents.
        report::pageReferenceHooks().InitSummaryKeywords = [this] { calls.push_back("keywords"); };
        report::pageReferenceHooks().RewritePageReferences = [this] {
            calls.push_back("page references");
        };
        // Expected after the last tables of a full file run; a printer run does not reach it.
        report::resultDataHooks().WriteResultData = [this] { calls.push_back("result data"); };
    }
    // Gives the item numbers as text, so that a whole set of enabled items can be compared with
    // one list.
    static Lines Enabled() {
        Lines on;
        for (int i = 0; i < eng::kPrintItemCount; ++i)
            if (eng::printChoices().PrintItems[static_cast<size_t>(i)].Enabled)
                on.push_back(std::to_string(i));
        return on;
    }
    static bool Enabled(int item) {
        return eng::printChoices().PrintItems[static_cast<size_t>(item)].Enabled;
    }
    // Calls the report directly instead of through the service. With the flags {0, 0, 1} the
    // recorded run stops after 2.6; with {-1, -1, 1} it goes on through chapter 3 to the result
    // data.
    void Run(const report::ReportRunFlags& flags) { report::RunReport(flags, chapters); }
    calc::Run run;  // what the program's chapters write from
    // Must stay below `run`: members are initialised in the order they are declared, and this
    // initialiser takes `run`.
    report::ReportChapters chapters = report::ProgramChapters(run);
    Lines calls;
};

// The engine's own service, before the program installs its report: a run is refused.
class ReportRunService : public EngineFixture {};

// Uses the plain engine fixture because ReportRun would already have replaced the service. FAIL is
// reached only if the call returns without throwing.
TEST_F(ReportRunService, TheReportRunIsNotThereUntilItIsInstalled) {
    const calc::Run run;
    try {
        eng::reportRunService().RunReport(run, {});
        FAIL();
    } catch (const core::RunError& err) {
        EXPECT_EQ(err.text, "not implemented: RunReport");
    }
}

TEST_F(ReportRun, WallsAndLoadsModeWritesChaptersOneAndTwoAndLogsTheEnd) {
    StartFileRun();
    // The files are closed before the run starts, so the lines found in the report afterwards come
    // from the run opening the file itself.
    eng::CloseReportFiles(false);
    RecordWriters();
    // The calculation reaches the run through the service the run installs.
    eng::reportRunService().RunReport(run, {0, 0, 1});
    EXPECT_EQ(calls, (Lines{"1", "2.1", "2.3", "2.5", "2.6"}));
    EXPECT_EQ(FileLines(eng::lineEngine().ReportFilePath),
              (Lines{" 1", " 2.1", " 2.3", " 2.5", " 2.6", "", "", ""}));
    EXPECT_EQ(eng::lineEngine().ReportFile, nullptr);
    EXPECT_EQ(core::app().MessageText, "  |    ＯＫ！\r\n  |終了しました。\r\n");
    // 0, 34, 37 and 40 are enabled even for mode 0, as a later test shows; 1 to 6 are what this
    // calculation adds.
    EXPECT_EQ(Enabled(), (Lines{"0", "1", "2", "3", "4", "5", "6", "34", "37", "40"}));
    EXPECT_TRUE(core::app().ResultCommandsEnabled);
    EXPECT_EQ(report::reportRun().ResultTextNew, -1);
    EXPECT_EQ(report::reportRun().UsedTimberKinds[1], 1);
}

TEST_F(ReportRun, AFullCalculationWritesEveryChapterAndTheOutputFile) {
    StartFileRun();
    eng::CloseReportFiles(false);
    RecordWriters();
    // A chapter that finds a failure logs its error line.
    chapters.WriteChapter3 = [this] {
        // Replaces the recording writer, so it has to add "3" itself for the order below to be
        // complete.
        calls.push_back("3");
        core::AddMessageLine("    Error!    地耐力が不足しています。");
    };
    Run({-1, -1, 1});
    EXPECT_EQ(calls, (Lines{"1", "2.1", "2.3", "2.5", "2.6", "3", "3.8", "3.9", "tables 0",
                            "tables 1", "result data"}));
    EXPECT_EQ(core::app().MessageText,
              "  |    Error!    地耐力が不足しています。\r\n  |終了しました。\r\n");
    // Item 42 follows the latest run, not the sum of runs: a second run with the middle flag 0
    // takes it away again, while 41 stays.
    EXPECT_TRUE(Enabled(42));
    Run({-1, 0, 1});
    EXPECT_FALSE(Enabled(42));
    EXPECT_TRUE(Enabled(41));
}

// The closing "ＯＫ！" follows no failure of the calculation: no error line, whether the report
// counted the failure or not (footings, beams, diaphragms, zoning and uplift hardware are not
// counted), and no failed check the report counted, though it logged it as a warning (the
// stiffness ratio). A warning that is no failed check leaves it. Error lines of an earlier
// calculation do not count.
TEST_F(ReportRun, TheClosingOkFollowsNoFailureOfTheCalculation) {
    const struct {
        const char* what;
        const char* logged;  // the line a chapter logs, if any
        bool counted;        // logged as a failed check the report counts
        bool ok;
    } cases[] = {
        {"nothing found", nullptr, false, true},
        {"an uncounted error", "    Error!    地耐力が不足しています。", false, false},
        {"a counted error", "    Error!    １階Ｘ方向の地震力に対する壁量が不足しています。", true,
         false},
        {"a failed stiffness ratio, logged as a warning",
         "    Warning!  １階Ｘ方向(→)の剛性率が不足しています。", true, false},
        {"a warning that fails nothing",
         "    Warning!  ２階   X1 通り   Y1 -    Y3 "
         "の横架材の荷重は０です。検定の必要は有りません。(個別)",
         false, true},
        {"an error in a message of several lines",
         "見出し\r\n    Error!    梁の耐力が不足しています。", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::ClearCalcMessages();
        // The order matters: the old error goes into the log first and the restart then puts it
        // behind the new calculation. Without the restart this line would count, and "nothing
        // found" would end without its ＯＫ.
        core::AddMessageLine("    Error!    前の計算の誤り");
        core::RestartErrorLineCount();  // a new calculation begins
        // The count outlives a pass of the loop. Left alone, the counted failures of earlier cases
        // could take the ＯＫ from "a warning that fails nothing".
        eng::lineEngine().NgCount = 0;
        StartFileRun();
        eng::CloseReportFiles(false);
        RecordWriters();
        // Holding `c` by reference is sound because the run below calls the writer within the same
        // pass, and the next pass sets a new one.
        chapters.WriteChapter3 = [&c] {
            if (c.logged == nullptr) return;
            if (c.counted)
                calc::ReportCheckFailure(c.logged);
            else
                core::AddMessageLine(c.logged);
        };
        Run({-1, -1, 1});
        const std::string& log = core::app().MessageText;
        // Looks for the two lines together, so the ＯＫ must stand directly before the closing line.
        // The closing line itself is expected last in either case.
        EXPECT_EQ(log.find("  |    ＯＫ！\r\n  |終了しました。\r\n") != std::string::npos, c.ok)
            << log;
        EXPECT_TRUE(log.ends_with("  |終了しました。\r\n")) << log;
    }
}

TEST_F(ReportRun, AFailingChapterEndsTheRunWithItsFilesClosed) {
    // Chapters 1 and 2 are the program's own writers here, so they are given one storey with a
    // name to work on.
    core::plan().StoreyCount = 1;
    core::SetStoreyNames(false);
    StartFileRun();
    eng::CloseReportFiles(false);
    // The diaphragm pages of 2.6 and chapter 3 read the tables of a calculation, which this run
    // has not made; chapter 3 stands for a chapter that fails on the way.
    chapters.WriteHorizontalPlaneCheck = [] {};
    chapters.WriteChapter3 = [] {
        throw core::RunError(core::errors::kSubscriptOutOfRange, "subscript out of range");
    };
    try {
        // In a file run the chapter's error comes out to the caller, after the files are closed; a
        // printer run shows it in a box instead.
        Run({-1, 0, 1});
        FAIL();
    } catch (const core::RunError& err) {
        // Chapters 1 and 2 are written; the error of chapter 3 ends the run.
        EXPECT_EQ(err.text, "subscript out of range");
    }
    EXPECT_EQ(eng::lineEngine().ReportFile, nullptr);
    EXPECT_EQ(eng::lineEngine().LargeRatioFile, nullptr);
    EXPECT_EQ(eng::lineEngine().ResultFileT, nullptr);
    EXPECT_TRUE(std::filesystem::exists(eng::lineEngine().ReportFilePath));
    EXPECT_TRUE(Enabled(31));  // the print items follow the calculation again
    // The wall checks of the empty storey are logged, but not the end of a finished run.
    EXPECT_EQ(core::app().MessageText.find("終了しました。"), std::string::npos);
}

TEST_F(ReportRun, APrinterRunShowsAnErrorAndEndsTheDocument) {
    {
        auto& p = StartPrinter();
        Run({-1, 0, 1});
        // No report item is ticked: every chapter and section 3.9 write nothing.
        EXPECT_TRUE(platform::headless()->Shown().empty());
        EXPECT_EQ(p.Commands().back(), "enddoc");
    }
    auto& p = StartPrinter();
    // Chapter 3 stands for a chapter that fails on the way.
    chapters.WriteChapter3 = [] {
        throw core::RunError(core::errors::kSubscriptOutOfRange, "subscript out of range");
    };
    Run({-1, 0, 1});
    // The error does not leave the run: it is shown once as a warning, and the document is ended
    // rather than dropped, which keeps the pages printed before the failure.
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, "subscript out of range");
    EXPECT_EQ(platform::headless()->Shown()[0].icon, platform::BoxIcon::Warning);
    EXPECT_EQ(p.Commands().back(), "enddoc");
    EXPECT_TRUE(p.Commands("killdoc").empty());
}

TEST_F(ReportRun, ACancelledPrinterRunDropsTheDocumentSilently) {
    auto& p = StartPrinter();
    RecordWriters();
    chapters.WriteChapter2 = [] {
        // Clearing the flag in the middle of a chapter plays the part of a cancel. The chapters
        // after this one are then not called, and no box is shown.
        core::app().PrintRunActive = 0;
        eng::EndReportLine("never");
    };
    bool stopped = false;
    report::diagramProgramHooks().StopTmlrun = [&stopped] {
        // Set before the throw, so that the test can tell the hook was reached although it ends in
        // an error.
        stopped = true;
        core::NotImplemented("StopTmlrun");  // an error of the stop is ignored
    };
    eng::printChoices().DiagramsRequested = -1;
    Run({-1, 0, 1});
    EXPECT_TRUE(platform::headless()->Shown().empty());
    EXPECT_EQ(p.Commands().back(), "killdoc");
    EXPECT_TRUE(stopped);
    // This chapter 2 does not record itself, so the list ends at "1.5" although chapter 2 was
    // entered.
    EXPECT_EQ(calls, (Lines{"keywords", "cover", "1", "1.5"}));
}

TEST_F(ReportRun, ContentsWithPageNumbersComeLastOnAPageOfTheirOwn) {
    auto& p = StartPrinter();
    RecordWriters();
    // With this numbering, the contents item ticked and the option set, the contents are written
    // after the last tables, when the pages of the headings are known.
    core::app().PageNumbering = 2;
    eng::printChoices().PrintItems[0].Ticked = true;
    eng::lineEngine().PrintOptions[2] = 1;
    Run({-1, -1, 1});
    EXPECT_EQ(calls, (Lines{"keywords", "cover", "1", "1.5", "2.1", "2.3", "2.5", "2.6", "3", "3.8",
                            "3.9", "tables 0", "tables 1", "contents", "page references"}));
    const auto pages = Pages();
    // The contents are on the last but one of the collected pages, with no chapter text beside
    // them.
    EXPECT_EQ(pages[pages.size() - 2], Lines{"contents"});
    EXPECT_EQ(p.Commands().back(), "enddoc");
    EXPECT_EQ(eng::lineEngine().PageMarksEnabled, 0);
    EXPECT_TRUE(core::app().MessageText.empty());  // a printer run logs nothing
}

TEST_F(ReportRun, AxialForceListsAreNumberedByTheSnowArea) {
    StartFileRun();
    eng::CloseReportFiles(false);
    auto& g = core::general();
    report::BeginReportRun();
    // A reference into the run's state: it shows the new titles after each BeginReportRun without
    // being fetched again.
    const auto& titles = report::reportRun().AxialForceSectionTitles;
    // Numbers are given to the titles in use, not to the slots: slots 0, 3, 4 and 6 become (1) to
    // (4), and the unused ones stay empty.
    EXPECT_EQ(titles,
              (std::array<std::string, 7>{"   (1) 柱の長期軸力", "", "", "   (2) 柱の積雪時軸力",
                                          "   (3) 引き抜き用軸力（長期床梁たわみ検討用軸力）", "",
                                          "   (4) 柱の鉛直軸力一覧"}));
    report::EndReportRun({});
    g.HeavySnowArea = -1;
    report::BeginReportRun();
    EXPECT_EQ(titles, (std::array<std::string, 7>{
                          "   (1) 柱の中長期軸力", "   (2) 柱の短期鉛直軸力", "   (3) 柱の長期軸力",
                          "   (4) 柱の積雪時軸力", "   (5) 長期床梁たわみ検討用軸力",
                          "   (6) 引き抜き用軸力", "   (7) 柱の鉛直軸力一覧"}));
    report::EndReportRun({});
    // Heavy snow is still set from the step before, yet slot 6 drops from (7) to (2): the polygon
    // division decides the numbering first.
    g.Routes.PolygonFloorDivision = -1;
    report::BeginReportRun();
    EXPECT_EQ(titles[0], "   (1) 鉛直荷重算定");
    EXPECT_EQ(titles[6], "   (2) 柱の鉛直軸力一覧");
    report::EndReportRun({});
}

TEST_F(ReportRun, BeginResetsColumnResultsAndSizesTheFigureList) {
    StartFileRun();
    eng::CloseReportFiles(false);
    auto& plan = core::plan();
    // Leftovers of an earlier run are planted here and in the line number, so the values expected
    // below can only come from BeginReportRun resetting them.
    plan.ColumnTable[2][7].AxialForceMidLong = 5;
    plan.ColumnTable[8][0].MaxBendingRatio = 2;
    plan.CheckBeamCount = 3;
    plan.BeamTable[1][0].WindBeam = -1;
    plan.BeamCount[1] = 1;
    core::app().ReportLineNumber = 40;
    report::BeginReportRun();
    EXPECT_EQ(plan.ColumnTable[2][7].AxialForceMidLong, 0);
    EXPECT_EQ(plan.ColumnTable[8][0].MaxBendingRatio, 0);
    EXPECT_EQ(print::beamFigureTable().BeamFigureLines.size(), 4u);
    EXPECT_EQ(core::app().ReportLineNumber, 1);
    EXPECT_TRUE(Enabled().size() == 4u);  // only the items that are never disabled
    report::EndReportRun({});
}

TEST_F(ReportRun, PrintItemsFollowTheRouteAndTheGroundStorey) {
    auto& g = core::general();
    eng::EnablePrintItems(0);
    EXPECT_EQ(Enabled(), (Lines{"0", "34", "37", "40"}));
    eng::EnablePrintItems(3);
    for (int i : {9, 12, 18, 25, 28, 38, 40, 42}) EXPECT_TRUE(Enabled(i)) << i;
    // Settings add up through this test, while the enabled items are worked out afresh by each
    // call.
    g.Routes.AllowableStressRoute = 0;
    g.Routes.BearingWallCapacityChecks = 0;
    eng::EnablePrintItems(3);
    for (int i : {5, 6, 9, 12, 25}) EXPECT_FALSE(Enabled(i)) << i;
    EXPECT_TRUE(Enabled(28));
    g.HeavySnowArea = -1;
    g.Routes.PullOutLoadCase = 0;
    eng::EnablePrintItems(3);
    // Item 25 went off with the two routes above and is back with heavy snow, though the routes
    // are still 0.
    EXPECT_TRUE(Enabled(25));
    EXPECT_FALSE(Enabled(28));
    EXPECT_FALSE(Enabled(18));

    core::plan().StructureKind = 2;
    datafile::sections().SubProgramFiles[1] = "found.J2D";
    g.DriftAngleCheck = 0;
    eng::EnablePrintItems(3);
    EXPECT_FALSE(Enabled(38));
    // Item 40 is enabled even for mode 0 in the first step, but not for this structure kind.
    EXPECT_FALSE(Enabled(40));
    EXPECT_FALSE(Enabled(41));
    EXPECT_FALSE(eng::printChoices().FoundationFileEnabled);
    // EnablePrintItems does more than set flags: here it also clears the name of the foundation
    // file in the section state.
    EXPECT_TRUE(datafile::sections().SubProgramFiles[1].empty());
    datafile::sections().SubProgramFiles = {};
}

TEST_F(ReportRun, TheCoreServicesReachTheEngineAndThePrintItems) {
    // Core code reaches the engine through hooks that InstallReportHooks fills; the entry must
    // arrive among the lines the engine holds.
    core::AddContentsEntry("見出し", 1);
    EXPECT_EQ(Held(), Lines{"見出し"});
    core::printDialogHooks().EnablePrintItems(2);
    EXPECT_TRUE(Enabled(31));
}

}  // namespace

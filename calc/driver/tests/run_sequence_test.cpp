#include "calc/driver/run_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/run.h"
#include "calc/driver/tests/run_fixture.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/new_project.h"
#include "geometry/arithmetic.h"
#include "report_engine/run_services.h"

namespace {

using drivertest::RecordedRun;
using Calls = std::vector<std::string>;

using drivertest::LogLines;

class RunSequence : public RecordedRun {
  protected:
    int started = 0;
    int ended = 0;
    std::vector<bool> finished;  // `stopped` of each command-line end
    std::vector<int16_t> codes;  // the marker's code of each command-line end
    void SetUp() override {
        RecordedRun::SetUp();
        started = ended = 0;
        finished.clear();
        codes.clear();
        auto& window = core::mainWindowHooks();
        window.CalculationStarted = [this] { ++started; };
        window.CalculationEnded = [this] { ++ended; };
        auto& h = calc::commandLineRunHooks();
        h.commandLineRun = [] { return true; };
        // The marker is the 0 of a run that ended, stopped at its checks or not; 1 after a
        // failed step, whose results were not written.
        h.finishBatchRun = [this](int16_t code, bool stopped) {
            EXPECT_EQ(code, calc::driver().RunFailed ? 1 : 0);
            finished.push_back(stopped);
            codes.push_back(code);
        };
    }
    void Run(int16_t mode) {
        calc::driver().CalcMode = mode;
        calc::RunCalculation();
    }
};

// Calculate-all off the allowable-stress route: one takedown, one pass, no torsion
// correction, the centres before the passes, then the member design and the report.
TEST_F(RunSequence, CalculateAllOffTheRouteCallsEveryStepOnceInOrder) {
    Run(calc::calc_mode::kAll);
    const Calls expected = {"PrepareCalculation",
                            "CheckGeneralItems",
                            "TransformDiagonalWalls",
                            "ComputeSnowLoads",
                            "BuildDesignUnitLoads",
                            "ResetPointMap",
                            "RunPlanCheckWithMap(-1)",
                            "SortSpanRecords",
                            "BuildStoreyOutlines(0)",
                            "BuildGridPositions",
                            "WarnZeroLineLoads",
                            "CheckWallMultipliers",
                            "ResetLoadPathTables",
                            "DivideFloorLoads",
                            "ClearCorrectionLoads",
                            "AddColumnPointLoads",
                            "BuildStoreyLoadItems",
                            "ComputeStoreyLevels",
                            "GatherLineWalls",
                            "TakeDownStoreyLoads(0)",
                            "ComputeCentreOfGravity",
                            "ComputeCentreOfRigidity",
                            "ComputeEccentricityRatios",
                            "ComputeSeismicForces",
                            "ComputeWindForces(0)",
                            "ComputeWindRequiredWallLengths",
                            "ComputeSeismicRequiredWallLengths",
                            "ComputeSeismicShearRatios(0)",
                            "ComputeWallQuantityRatios",
                            "ComputeLineShearShares",
                            "MarkWallLines",
                            "TraceWallForces",
                            "ColumnHorizontalForceMaxima",
                            "TraceBeamLoads",
                            "DesignBeamsPass(0)",
                            "WriteBeamWorkFile(1)",
                            "ComputeOverturning",
                            "ListBeamKinds",
                            "PrepareStoreyDrifts",
                            "SelectTieDownHardware",
                            "ComputeSlabWeight(0)",
                            "WriteSummaryWallData(0)",
                            "DesignSlabPanels",
                            "RunReport"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(calc::driver().RunMode, 1);
    EXPECT_EQ(calc::driver().MemberDesignDone, -1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(core::app().PrintMode, 0);
}

// The secondary design is asked for by any non-zero value, as a file may store a ticked box
// as 1 or -1; an all-timber building then takes route 2 in both directions.
TEST_F(RunSequence, AnyNonZeroSecondaryDesignIsDone) {
    for (const int16_t stored : {int16_t{1}, int16_t{-1}, int16_t{0}}) {
        SCOPED_TRACE(stored);
        SetUp();
        core::general().SecondaryDesign = stored;
        core::general().Route2 = {0, 0};
        core::plan().StructureKind = 1;
        Run(calc::calc_mode::kAll);
        const int16_t done = stored != 0 ? -1 : 0;
        EXPECT_EQ(calc::driver().SecondaryDesignDone, done);
        EXPECT_EQ(core::general().Route2[0], done);
        EXPECT_EQ(core::general().Route2[1], done);
        TearDown();
    }
}

// The storey loop: without diagonal walls one takedown; with them a takedown per storey from
// the top down past the lowest plane, each correction followed by a complete new takedown.
TEST_F(RunSequence, TakedownsRepeatPerStoreyWithDiagonalWalls) {
    struct Case {
        const char* what;
        std::vector<int> diagonalStoreys;
        int16_t lowestPlaneStorey;
        std::string trace;  // T takedown, C<s> correction of storey s
    };
    const std::vector<Case> cases = {
        {"no diagonal walls", {}, 1, "T"},
        {"storey 2, no base level", {2}, 1, "T T C2 T T"},
        {"storey 2, sills on the base level", {2}, 0, "T T C2 T T T"},
        {"storey 1, sills on the base level", {1}, 0, "T T T C1 T C0 T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        calc::driver().LowestPlaneStorey = c.lowestPlaneStorey;
        On("TransformDiagonalWalls", [&c] {
            auto& d = calc::driver();
            d.StoreyHasDiagonalWalls.Fill(0);
            for (int s : c.diagonalStoreys) d.StoreyHasDiagonalWalls[s] = -1;
            d.StoreyHasDiagonalWalls[0] = d.StoreyHasDiagonalWalls[1];
            d.DiagonalWallsPresent = c.diagonalStoreys.empty() ? 0 : -1;
        });
        Run(calc::calc_mode::kAll);
        std::string trace;
        for (const auto& call : calls) {
            if (call == "TakeDownStoreyLoads(0)") trace += " T";
            if (call.rfind("DummyColumnCorrection(", 0) == 0) trace += " C" + call.substr(22, 1);
        }
        EXPECT_EQ(trace.substr(1), c.trace);
        // Every takedown below the top storey starts from emptied load paths and a new
        // division of the floors.
        const size_t takedowns = Count("TakeDownStoreyLoads(0)");
        EXPECT_EQ(Count("ResetLoadPathTables"), takedowns);
        EXPECT_EQ(Count("DivideFloorLoads"), takedowns);
        EXPECT_EQ(Count("AddColumnPointLoads"), takedowns);
        EXPECT_TRUE(Called("RunReport"));
    }
}

// The design passes: one off the route; on it the first pass always leads to a second, and the
// loop ends after the first later pass that changes no beam section, at the latest after five.
TEST_F(RunSequence, DesignPassesFollowTheRouteAndTheSectionChanges) {
    struct Case {
        const char* what;
        bool route;
        int16_t changed;
        size_t passes, torsions, diaphragms, workFiles;
    };
    const std::vector<Case> cases = {
        {"off the route", false, -1, 1, 0, 0, 1},
        {"on the route, nothing changes", true, 0, 2, 2, 2, 2},
        {"on the route, sections change every pass", true, -1, 5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        SetRoute(c.route);
        designChanged = c.changed;
        Run(calc::calc_mode::kAll);
        EXPECT_EQ(Count("ComputeSeismicForces"), c.passes);
        EXPECT_EQ(Count("RunTorsionCorrection"), c.torsions);
        EXPECT_EQ(Count("ComputeWallStiffness(0)"), c.torsions);
        EXPECT_EQ(Count("RunDiaphragmCheck"), c.diaphragms);
        EXPECT_EQ(Count("UpdateBeamsAfterTorsion"), c.diaphragms);
        EXPECT_EQ(Count("WriteBeamWorkFile(1)"), c.workFiles);
        EXPECT_EQ(Count("DesignBeamsPass(0)"), 1u);
        EXPECT_EQ(Count("BuildLineTables"), c.route ? 1u : 0u);
        // On the route the torsion correction computes the centre of rigidity instead.
        EXPECT_EQ(Called("ComputeCentreOfRigidity"), !c.route);
        EXPECT_EQ(calls.back(), "RunReport");
    }
    // Left in pass 1 after the torsion correction: the diaphragm block follows once, after
    // the loop.
    calls.clear();
    SetRoute(true);
    designChanged = 0;
    Run(calc::calc_mode::kAll);
    const Calls tail = {"DesignBeamsPass(1)",
                        "ComputeWallStiffness(0)",
                        "RunTorsionCorrection",
                        "RunDiaphragmCheck",
                        "ComputeLineValuesForDiaphragm",
                        "UpdateBeamsAfterTorsion",
                        "WriteBeamWorkFile(1)",
                        "ComputeOverturning"};
    EXPECT_EQ(Between("DesignBeamsPass(1)", "ComputeOverturning"),
              Calls(tail.begin(), tail.end() - 1));
}

TEST_F(RunSequence, PolygonDivisionSharesByStiffnessFromTheSecondPass) {
    SetRoute(true);
    core::general().Routes.PolygonFloorDivision = -1;
    designChanged = -1;
    std::vector<int16_t> shareModes;
    On("TraceWallForces", [&] { shareModes.push_back(calc::driver().StiffnessShareMode); });
    Run(calc::calc_mode::kAll);
    EXPECT_EQ(shareModes, (std::vector<int16_t>{0, -1, -1, -1, -1}));
    EXPECT_TRUE(Called("DistributeFloorLoads"));
    EXPECT_TRUE(Called("AssignLineAndExtraLoads"));
    EXPECT_FALSE(Called("DivideFloorLoads"));
    EXPECT_FALSE(Called("TakeDownStoreyLoads(0)"));
    EXPECT_FALSE(Called("TraceBeamLoads"));
}

// The calculation modes: what follows the load sequence, or the N-value run instead.
TEST_F(RunSequence, ModesDispatchToTheirSteps) {
    struct Case {
        int16_t mode;
        bool refuse;  // the N-value run refuses the building
        Calls after;  // calls after ListBeamKinds, or the whole run of the N-value modes
        int16_t memberDesign;
    };
    const std::vector<Case> cases = {
        {0,
         false,
         {"PrepareStoreyDrifts", "SelectTieDownHardware", "ComputeSlabWeight(0)",
          "WriteSummaryWallData(0)", "DesignSlabPanels", "RunReport"},
         -1},
        {1, false, {"RunReport"}, 0},
        {0x1000, false, {"PrepareCalculation", "RunNValueCalculation", "RunNValueOutput"}, 0},
        {0x3000, false, {"PrepareCalculation", "RunNValueCalculation", "RunNValueOutput"}, 0},
        {0x1000, true, {"PrepareCalculation", "RunNValueCalculation"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.refuse ? " refused" : ""));
        calls.clear();
        finished.clear();
        calc::driver().MemberDesignDone = 0;
        On("RunNValueCalculation", [&c] {
            if (c.refuse) calc::driver().CalcAbort = 1;
        });
        Run(c.mode);
        Calls tail = calls;
        auto list = std::find(calls.begin(), calls.end(), "ListBeamKinds");
        if (list != calls.end()) tail.assign(list + 1, calls.end());
        EXPECT_EQ(tail, c.after);
        EXPECT_EQ(calc::driver().MemberDesignDone, c.memberDesign);
        EXPECT_EQ(finished, std::vector<bool>{c.refuse});
    }
}

// Each gate stops the sequence where it stands; the report and every later step of the mode
// are skipped, the window controls come back and a command-line run still ends.
TEST_F(RunSequence, GatesStopTheRunAtTheirPlace) {
    struct Case {
        const char* what;
        std::function<void(RunSequence&)> arrange;
        std::string last;  // the last step called
        int32_t checkErrors;
    };
    const std::vector<Case> cases = {
        {"axis bends on the allowable-stress route",
         [](RunSequence&) {
             core::plan().GridBendCount = 1;
             SetRoute(true);
         },
         "PrepareCalculation", 1},
        {"general-item errors: the framing-plan check still runs",
         [](RunSequence& t) {
             t.On("CheckGeneralItems", [] { ++calc::driver().CheckErrorCount; });
         },
         "SortSpanRecords", 1},
        {"errors that forbid the load steps",
         [](RunSequence& t) {
             t.On("CheckGeneralItems", [] {
                 ++calc::driver().InputErrorCount;
                 ++calc::driver().CheckErrorCount;
             });
         },
         "TransformDiagonalWalls", 1},
        {"diagonal walls left untransformed", [](RunSequence& t) { t.transformLeftOver = 1; },
         "TransformDiagonalWalls", 1},
        {"framing-plan errors",
         [](RunSequence& t) { t.On("RunPlanCheckWithMap", [] { ++calc::driver().CalcAbort; }); },
         "SortSpanRecords", 0},
        {"a floor that cannot be divided",
         [](RunSequence& t) {
             t.On("DivideFloorLoads", [] { calc::driver().FloorDivisionAbort = 1; });
         },
         "DivideFloorLoads", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.arrange(*this);
        Run(calc::calc_mode::kAll);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), c.last);
        EXPECT_EQ(calc::driver().CheckErrorCount, c.checkErrors);
        EXPECT_FALSE(Called("RunReport"));
        EXPECT_TRUE(calc::RunStopped());
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(finished, std::vector<bool>{true});
        TearDown();
    }
}

TEST_F(RunSequence, AxisBendsOnTheRouteLeaveOneLineAndNoCheck) {
    core::plan().GridBendCount = 2;
    SetRoute(true);
    Run(calc::calc_mode::kAll);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"軸折れは青本のみ対応です。"});
    EXPECT_FALSE(Called("CheckGeneralItems"));
    EXPECT_FALSE(Called("RunPlanCheckWithMap(-1)"));
}

// The polygon library's overflow in a step stops the run with the user's overflow text.
TEST_F(RunSequence, APolygonOverflowStopsTheRunWithTheOverflowText) {
    On("DivideFloorLoads", [] { throw geometry::CoordinateOverflow(); });
    Run(calc::calc_mode::kAll);
    EXPECT_EQ(calls.back(), "DivideFloorLoads");
    EXPECT_TRUE(calc::driver().RunFailed);
    const std::vector<std::string> log = LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "    Error!    オーバーフローしました。");
}

// A repeated floor division that fails inside the storey loop does not stop the sequence, but
// nothing of calculate-all follows it.
TEST_F(RunSequence, AFailedRepeatedDivisionSkipsWhatFollowsTheSequence) {
    On("TransformDiagonalWalls", [] {
        auto& d = calc::driver();
        d.DiagonalWallsPresent = -1;
        d.StoreyHasDiagonalWalls[2] = -1;
    });
    int divisions = 0;
    On("DivideFloorLoads", [&] {
        if (++divisions == 2) calc::driver().FloorDivisionAbort = 1;
    });
    Run(calc::calc_mode::kAll);
    EXPECT_EQ(calls.back(), "ListBeamKinds");
    EXPECT_FALSE(Called("PrepareStoreyDrifts"));
    EXPECT_TRUE(calc::RunStopped());
}

// A step that raises a run error (here one saying it is not implemented) ends the run
// cleanly: its error is the last line of the log, the later steps and the report do not run,
// and the run counts as stopped.
TEST_F(RunSequence, AStepThatIsNotBuiltStopsTheRunWithItsName) {
    On("TakeDownStoreyLoads", [] { core::NotImplemented("TakeDownStoreyLoads"); });
    Run(calc::calc_mode::kAll);
    EXPECT_EQ(calls.back(), "TakeDownStoreyLoads(0)");
    EXPECT_EQ(LogLines().back(), "    Error!    not implemented: TakeDownStoreyLoads");
    EXPECT_TRUE(calc::driver().RunFailed);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(codes, std::vector<int16_t>{1});
    // The next run starts clean.
    calls.clear();
    finished.clear();
    codes.clear();
    On("TakeDownStoreyLoads", [] {});
    Run(calc::calc_mode::kAll);
    EXPECT_FALSE(calc::driver().RunFailed);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(codes, std::vector<int16_t>{0});
}

// A new project with the real calculation steps and hooks.
void StartNewProjectWithRealSteps() {
    core::ResetAppState();
    core::AllocateDataModel();
    datafile::ResetToDefaults();
    calc::driver() = calc::DriverState{};
    calc::ResetCalcSteps();
    calc::ResetCalcDriverHooks();
    core::ClearCalcMessages();
}

// A new project's general items are not filled in yet: the general-items check counts its
// errors, the framing-plan check still runs, and the run stops at the gate after both.
TEST(RunSequenceReal, ANewProjectStopsAfterItsChecks) {
    StartNewProjectWithRealSteps();
    calc::RunCalculation();
    const auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "一般事項入力のチェックを行います。");
    // The framing-plan check runs and finds nothing, but the run stops after it for the errors
    // of the general items: the log does not end "ＯＫ！" after them.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "伏図のチェックを行います。"), lines.end());
    EXPECT_NE(lines.back(), "    ＯＫ！");
    EXPECT_GT(calc::driver().CheckErrorCount, 0);
    EXPECT_FALSE(calc::driver().RunFailed);
    EXPECT_TRUE(calc::RunStopped());
}

// A floating-point flag left pending by something before the run (a figure drawn with an
// infinite value, the windows) is not a division by zero of the calculation.
TEST(RunSequenceReal, FlagsPendingBeforeTheRunDoNotStopIt) {
    StartNewProjectWithRealSteps();
    std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
    calc::RunCalculation();
    EXPECT_FALSE(calc::driver().RunFailed);
    for (const auto& line : LogLines()) EXPECT_EQ(line.find("0 で除算"), std::string::npos) << line;
}

// Every step of a calculation works on the run that calculation returns, each calculation on a
// run of its own: the results of one stay as they were while the next one calculates, and a
// run that stops before a step leaves that step's tables as a new run has them, whatever an
// earlier run wrote there.
TEST_F(RunSequence, EachCalculationWritesARunOfItsOwn) {
    float weight = 0;
    calc::calcSteps().ComputeOverturning = [&](calc::Run& run) {
        runsSeen.insert(&run);
        run.Overturning.OverturningWeight = weight;
        run.Overturning.BaseWidth = {weight, weight};
    };
    calc::driver().CalcMode = calc::calc_mode::kAll;
    weight = 100000;
    const std::shared_ptr<const calc::Run> first = calc::RunCalculation();
    ASSERT_TRUE(first);
    EXPECT_EQ(runsSeen, (std::set<const calc::Run*>{first.get()}));

    runsSeen.clear();
    weight = 250000;
    const std::shared_ptr<const calc::Run> second = calc::RunCalculation();
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(runsSeen, (std::set<const calc::Run*>{second.get()}));
    EXPECT_EQ(first->Overturning.OverturningWeight, 100000);
    EXPECT_EQ(second->Overturning.OverturningWeight, 250000);

    // Stopped at its checks: no overturning step, nothing of the runs before.
    runsSeen.clear();
    calls.clear();
    transformLeftOver = 1;
    const std::shared_ptr<const calc::Run> stopped = calc::RunCalculation();
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(Called("ComputeOverturning"));
    EXPECT_EQ(stopped->Overturning.OverturningWeight, 0);
    EXPECT_EQ(stopped->Overturning.BaseWidth, (std::array<float, 2>{0, 0}));
    EXPECT_EQ(second->Overturning.OverturningWeight, 250000);
}

// The report step hands the report run the calculation's own run.
TEST_F(RunSequence, TheReportWritesFromTheRunOfItsCalculation) {
    const calc::CalcSteps recorded = calc::calcSteps();
    calc::ResetCalcSteps();
    const auto realReport = calc::calcSteps().RunReport;
    calc::calcSteps() = recorded;
    calc::calcSteps().RunReport = realReport;
    auto& service = report::engine::reportRunService();
    const report::engine::ReportRunService saved = service;
    std::vector<const calc::Run*> reported;
    service.RunReport = [&](const calc::Run& run, const report::engine::ReportRunFlags&) {
        reported.push_back(&run);
    };
    calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
    const std::shared_ptr<const calc::Run> run = calc::RunCalculation();
    service = saved;
    ASSERT_TRUE(run);
    EXPECT_EQ(reported, (std::vector<const calc::Run*>{run.get()}));
}

}  // namespace

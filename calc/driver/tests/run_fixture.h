/*
 * Runs the calculation sequence without its calculations. SetUp puts the shared application state,
 * general items and driver state back to defaults, then fills the shared step table with
 * recorders. A test next chooses a route, attaches actions or sets the two answer fields, starts
 * the run, and reads which steps were called, in what order and on which run. The step table and
 * hooks are global, so TearDown has to restore them.
 */
#pragma once
// A calculation run whose steps are all replaced by recorders: each step appends its name (and
// its argument, when it takes one) to `calls`, and a test may attach an action to a step to
// raise a counter or set a flag the sequence reads.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/plan.h"

namespace drivertest {

// The lines of the message log, without the link column the log puts in front of each.
inline std::vector<std::string> LogLines() {
    // The column is three bytes wide, so each line must hold at least that many. With "abcXY\r\n",
    // end is 5, the entry is the 2 bytes from offset 3, "XY", and start becomes 7, the size, so
    // the closing break adds no empty entry.
    std::vector<std::string> lines;
    const std::string& text = core::app().MessageText;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        // A last line without a break runs to the end of the text; start then lands past the size
        // and ends the loop.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start + 3, end - start - 3));
        start = end + 2;
    }
    return lines;
}

// A derived fixture that overrides SetUp must call this one first, since it resets the hooks the
// derived one then sets.
class RecordedRun : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetAppState();
        core::AllocateDataModel();
        core::general() = core::GeneralItems{};
        calc::driver() = calc::DriverState{};
        calc::ResetCalcDriverHooks();
        calc::ResetCalcSteps();
        calls.clear();
        runsSeen.clear();
        // Some tests call SetUp again for each case of a table; an action left from the case
        // before would otherwise act on the next.
        actions_.clear();
        designChanged = 0;
        transformLeftOver = 0;
        // Must follow ResetCalcSteps, which would replace the recorders with the default steps.
        RecordEverything();
        // A three-storey timber building without a base level and without diagonal walls.
        auto& plan = core::plan();
        plan.StoreyCount = 3;
        plan.LowestStorey = 1;
        plan.TopStorey = 3;
        // With 0 the storey loop goes one plane further down: diagonal walls in storey 2 then give
        // five takedowns instead of four.
        calc::driver().LowestPlaneStorey = 1;
        SetRoute(false);
    }
    // The recorders capture this fixture, so they must leave the global table before it is
    // destroyed.
    void TearDown() override {
        calc::ResetCalcSteps();
        calc::ResetCalcDriverHooks();
        core::ResetHooks();
    }

    // Also switches the polygon division off, so a test that wants it sets it after this call.
    static void SetRoute(bool allowableStress) {
        auto& r = core::general().Routes;
        r.AllowableStressRoute = allowableStress ? 1 : 0;
        r.PolygonFloorDivision = 0;
    }

  public:
    // What a step does besides being recorded.
    void On(const std::string& step, std::function<void()> action) {
        // The key is the bare step name, without an argument; a second action for the same step
        // replaces the first.
        actions_[step] = std::move(action);
    }
    // The answer of DesignBeamsPass(1) on later passes (-1: some section changed).
    int16_t designChanged = 0;

    std::vector<std::string> calls;
    // The runs the recorded steps were handed.
    std::set<const calc::Run*> runsSeen;

  protected:
    // Compares the whole recorded text, argument included: "DesignBeamsPass(0)" can match,
    // "DesignBeamsPass" cannot.
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
    bool Called(const std::string& call) const { return Count(call) > 0; }
    // The calls from the first `from` on, up to (not including) the first `to` after it.
    std::vector<std::string> Between(const std::string& from, const std::string& to) const {
        std::vector<std::string> part;
        bool in = false;
        for (const auto& c : calls) {
            if (c == from) in = true;
            // The test for an empty part lets both names be the same: in A B A, from A to A gives
            // A B. If the end never comes, the rest of the calls is returned.
            if (in && c == to && !part.empty()) break;
            if (in) part.push_back(c);
        }
        return part;
    }

  private:
    std::map<std::string, std::function<void()>> actions_;

    void Hit(const std::string& call, const std::string& step) {
        // Recorded before the action runs, so a step whose action throws is still the last entry.
        calls.push_back(call);
        auto it = actions_.find(step);
        if (it != actions_.end()) it->second();
    }
    std::function<void(calc::Run&)> Rec(const std::string& name) {
        return [this, name](calc::Run& run) {
            // Only the address is kept, and repeats collapse: one entry means that all these steps
            // worked on the same run.
            runsSeen.insert(&run);
            Hit(name, name);
        };
    }
    std::function<void(calc::Run&, int16_t)> RecArg(const std::string& name) {
        return [this, name](calc::Run& run, int16_t a) {
            runsSeen.insert(&run);
            // With argument 0, "ComputeWindForces" is recorded as "ComputeWindForces(0)", while
            // its action is still looked up without the argument.
            Hit(name + "(" + std::to_string(a) + ")", name);
        };
    }

    void RecordEverything() {
        // A step given no recorder here keeps the default that ResetCalcSteps left in the table.
        auto& s = calc::calcSteps();
        s.PrepareCalculation = Rec("PrepareCalculation");
        s.CheckGeneralItems = Rec("CheckGeneralItems");
        // Written out because Rec returns nothing. The answer is read after the action, so an
        // action may still change it.
        s.TransformDiagonalWalls = [this](calc::Run&) {
            Hit("TransformDiagonalWalls", "TransformDiagonalWalls");
            return transformLeftOver;
        };
        s.ComputeSnowLoads = Rec("ComputeSnowLoads");
        s.BuildDesignUnitLoads = Rec("BuildDesignUnitLoads");
        s.ResetPointMap = Rec("ResetPointMap");
        s.RunPlanCheckWithMap = RecArg("RunPlanCheckWithMap");
        s.SortSpanRecords = Rec("SortSpanRecords");
        s.BuildStoreyOutlines = RecArg("BuildStoreyOutlines");
        s.BuildGridPositions = Rec("BuildGridPositions");
        s.WarnZeroLineLoads = Rec("WarnZeroLineLoads");
        s.CheckWallMultipliers = Rec("CheckWallMultipliers");
        s.ResetLoadPathTables = Rec("ResetLoadPathTables");
        s.DistributeFloorLoads = Rec("DistributeFloorLoads");
        s.DivideFloorLoads = Rec("DivideFloorLoads");
        s.ClearCorrectionLoads = Rec("ClearCorrectionLoads");
        s.AddColumnPointLoads = Rec("AddColumnPointLoads");
        s.BuildStoreyLoadItems = Rec("BuildStoreyLoadItems");
        s.ComputeStoreyLevels = Rec("ComputeStoreyLevels");
        s.GatherLineWalls = Rec("GatherLineWalls");
        s.AssignLineAndExtraLoads = Rec("AssignLineAndExtraLoads");
        s.TakeDownStoreyLoads = RecArg("TakeDownStoreyLoads");
        // A test reads the storey as the single character at position 22 of this text, so renaming
        // the step shifts it.
        s.DummyColumnCorrection = RecArg("DummyColumnCorrection");
        s.ComputeCentreOfGravity = Rec("ComputeCentreOfGravity");
        s.ComputeCentreOfRigidity = Rec("ComputeCentreOfRigidity");
        s.ComputeEccentricityRatios = Rec("ComputeEccentricityRatios");
        s.ComputeSeismicForces = Rec("ComputeSeismicForces");
        s.ComputeWindForces = RecArg("ComputeWindForces");
        s.ComputeWindRequiredWallLengths = Rec("ComputeWindRequiredWallLengths");
        s.ComputeSeismicRequiredWallLengths = Rec("ComputeSeismicRequiredWallLengths");
        s.ComputeSeismicShearRatios = RecArg("ComputeSeismicShearRatios");
        s.ComputeWallQuantityRatios = Rec("ComputeWallQuantityRatios");
        s.ComputeLineShearShares = Rec("ComputeLineShearShares");
        s.MarkWallLines = Rec("MarkWallLines");
        s.TraceWallForces = Rec("TraceWallForces");
        s.ColumnHorizontalForceMaxima = Rec("ColumnHorizontalForceMaxima");
        s.TraceBeamLoads = Rec("TraceBeamLoads");
        s.BuildLineTables = Rec("BuildLineTables");
        s.DesignBeamsPass = [this](calc::Run&, int16_t pass) {
            Hit("DesignBeamsPass(" + std::to_string(pass) + ")", "DesignBeamsPass");
            // Pass 0 reports a change whatever the test set. With designChanged 0, pass 1 then
            // answers 0, and the allowable-stress route ends after two passes.
            return pass == 0 ? int16_t{-1} : designChanged;
        };
        s.ComputeWallStiffness = RecArg("ComputeWallStiffness");
        s.RunTorsionCorrection = Rec("RunTorsionCorrection");
        s.RunDiaphragmCheck = Rec("RunDiaphragmCheck");
        s.ComputeLineValuesForDiaphragm = Rec("ComputeLineValuesForDiaphragm");
        s.UpdateBeamsAfterTorsion = Rec("UpdateBeamsAfterTorsion");
        s.WriteBeamWorkFile = RecArg("WriteBeamWorkFile");
        s.ComputeOverturning = Rec("ComputeOverturning");
        s.ListBeamKinds = Rec("ListBeamKinds");
        s.PrepareStoreyDrifts = Rec("PrepareStoreyDrifts");
        s.SelectTieDownHardware = Rec("SelectTieDownHardware");
        s.ComputeSlabWeight = RecArg("ComputeSlabWeight");
        s.WriteSummaryWallData = RecArg("WriteSummaryWallData");
        s.DesignSlabPanels = Rec("DesignSlabPanels");
        s.RunReport = Rec("RunReport");
        s.RunNValueCalculation = Rec("RunNValueCalculation");
        s.RunNValueOutput = Rec("RunNValueOutput");
    }

  public:
    // Non-zero makes the run count a check error and stop right after TransformDiagonalWalls.
    int16_t transformLeftOver = 0;
};

}  // namespace drivertest

#include "calc/driver/run_sequence.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "calc/beams/beam_design_run.h"
#include "calc/driver/diagonal_walls.h"
#include "calc/driver/dummy_column.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/general_check.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/line_walls.h"
#include "calc/driver/plan_checks.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run.h"
#include "calc/driver/seismic_forces.h"
#include "calc/driver/snow_loads.h"
#include "calc/driver/storey_drifts.h"
#include "calc/driver/storey_loads.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/driver/wall_multipliers.h"
#include "calc/driver/wall_quantities.h"
#include "calc/driver/wind_forces.h"
#include "calc/floors/floor_checks.h"
#include "calc/floors/summary_reactions.h"
#include "calc/horizontal/stiffness_ratio.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/beam_loads.h"
#include "calc/members/member_checks.h"
#include "calc/nvalue/nvalue_output.h"
#include "platform/ui.h"
#include "calc/nvalue/nvalue_run.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/overflow_error.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/output_file.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "plan_geometry/grid_positions.h"
#include "plan_geometry/storey_outlines.h"
#include "report_engine/run_services.h"

namespace calc {

namespace {

CalcSteps RealSteps() {
    CalcSteps s;
    s.PrepareCalculation = [](Run&) { PrepareCalculation(); };
    s.CheckGeneralItems = [](Run&) { CheckGeneralItems(); };
    s.TransformDiagonalWalls = [](Run&) { return TransformDiagonalWalls(); };
    s.ComputeSnowLoads = [](Run&) { ComputeSnowLoads(); };
    s.BuildDesignUnitLoads = [](Run&) { BuildDesignUnitLoads(); };
    s.ResetPointMap = [](Run&) { ResetPointMap(); };
    s.RunPlanCheckWithMap = [](Run&, int16_t flag) { RunPlanCheckWithMap(flag); };
    s.SortSpanRecords = [](Run&) { SortSpanRecords(); };
    s.BuildStoreyOutlines = [](Run&, int16_t oblique) { geometry::BuildStoreyOutlines(oblique); };
    s.BuildGridPositions = [](Run&) { geometry::BuildGridPositions(); };
    s.WarnZeroLineLoads = [](Run&) { WarnZeroLineLoads(); };
    s.CheckWallMultipliers = [](Run&) { CheckWallMultipliers(); };
    s.ResetLoadPathTables = [](Run&) { ResetLoadPathTables(); };
    s.DistributeFloorLoads = [](Run&) { DistributeFloorLoads(); };
    s.DivideFloorLoads = [](Run&) { DivideFloorLoads(); };
    s.ClearCorrectionLoads = [](Run&) { ClearCorrectionLoads(); };
    s.AddColumnPointLoads = [](Run&) { AddColumnPointLoads(); };
    s.BuildStoreyLoadItems = [](Run&) { BuildStoreyLoadItems(); };
    s.ComputeStoreyLevels = [](Run&) { ComputeStoreyLevels(); };
    s.GatherLineWalls = [](Run&) { GatherLineWalls(); };
    s.AssignLineAndExtraLoads = [](Run&) { AssignLineAndExtraLoads(); };
    s.TakeDownStoreyLoads = [](Run&, int16_t mode) { TakeDownStoreyLoads(mode); };
    s.DummyColumnCorrection = [](Run&, int16_t storey) { DummyColumnCorrection(storey); };
    s.ComputeCentreOfGravity = [](Run&) { ComputeCentreOfGravity(); };
    s.ComputeCentreOfRigidity = [](Run&) { ComputeCentreOfRigidity(); };
    s.ComputeEccentricityRatios = [](Run&) { ComputeEccentricityRatios(); };
    s.ComputeSeismicForces = [](Run&) { ComputeSeismicForces(); };
    s.ComputeWindForces = [](Run&, int16_t pass) { ComputeWindForces(pass); };
    s.ComputeWindRequiredWallLengths = [](Run&) { ComputeWindRequiredWallLengths(); };
    s.ComputeSeismicRequiredWallLengths = [](Run&) { ComputeSeismicRequiredWallLengths(); };
    s.ComputeSeismicShearRatios = [](Run&, int16_t pass) { ComputeSeismicShearRatios(pass); };
    s.ComputeWallQuantityRatios = [](Run&) { ComputeWallQuantityRatios(); };
    s.ComputeLineShearShares = [](Run&) { ComputeLineShearShares(); };
    s.MarkWallLines = [](Run&) { MarkWallLines(); };
    s.TraceWallForces = [](Run&) { TraceWallForces(); };
    s.ColumnHorizontalForceMaxima = [](Run&) { ColumnHorizontalForceMaxima(); };
    s.TraceBeamLoads = [](Run&) { TraceBeamLoads(); };
    s.BuildLineTables = [](Run& run) { BuildLineTables(run.DiaphragmGrid); };
    s.DesignBeamsPass = [](Run&, int16_t pass) { return DesignBeamsPass(pass); };
    s.ComputeWallStiffness = [](Run&, int16_t mode) { ComputeWallStiffness(mode); };
    s.RunTorsionCorrection = [](Run&) { RunTorsionCorrection(); };
    s.RunDiaphragmCheck = [](Run& run) { RunDiaphragmCheck(run.DiaphragmGrid); };
    s.ComputeLineValuesForDiaphragm = [](Run&) { ComputeLineValuesForDiaphragm(); };
    s.UpdateBeamsAfterTorsion = [](Run&) { UpdateBeamsAfterTorsion(); };
    s.WriteBeamWorkFile = [](Run&, int16_t mode) { WriteBeamWorkFile(mode); };
    s.ComputeOverturning = [](Run& run) { ComputeOverturning(run.Overturning); };
    s.ListBeamKinds = [](Run&) { ListBeamKinds(); };
    s.PrepareStoreyDrifts = [](Run&) { PrepareStoreyDrifts(); };
    s.SelectTieDownHardware = [](Run&) { SelectTieDownHardware(); };
    s.ComputeSlabWeight = [](Run&, int16_t writeSection) { ComputeSlabWeight(writeSection); };
    s.WriteSummaryWallData = [](Run&, int16_t writeSection) { WriteSummaryWallData(writeSection); };
    s.DesignSlabPanels = [](Run&) { DesignSlabPanels(); };
    s.RunReport = [](Run& run) {
        const auto& d = driver();
        report::engine::reportRunService().RunReport(
            run, {d.MemberDesignDone, d.SecondaryDesignDone, d.RunMode});
    };
    s.RunNValueCalculation = [](Run&) { RunNValueCalculation(); };
    s.RunNValueOutput = [](Run&) { RunNValueOutput(); };
    return s;
}

CommandLineRunHooks DefaultCommandLineRunHooks() {
    return {.commandLineRun = [] { return false; }, .finishBatchRun = [](int16_t, bool) {}};
}

BatchWorkFileHooks DefaultBatchWorkFileHooks() {
    return {.useWorkFilePaths = [](const std::string&, const std::string&) {},
            .batchFileStarts = [](const std::string&) {},
            .batchFileEnds = [](bool, bool) {},
            .batchFilePassedOver = [](const std::string&) {},
            .outputFolderRefused =
                [](const std::string& folder, const std::string& why) {
                    platform::ui().MessageBox(folder + ": " + why, core::app().ProductName,
                                              platform::BoxButtons::Ok,
                                              platform::BoxIcon::Critical);
                }};
}

CedxmExportHooks DefaultCedxmExportHooks() {
    return {.exportCedxm = [](const std::string&) { core::NotImplemented("ExportCedxm"); }};
}

SubProgramTimberHooks DefaultSubProgramTimberHooks() {
    return {.markSubProgramTimberKinds = [](core::Indexed<int16_t, 1, 12>&) {}};
}

bool AllowableStressRoute() {
    return core::general().Routes.AllowableStressRoute != 0;
}

bool PolygonFloorDivision() {
    return core::general().Routes.PolygonFloorDivision != 0;
}

// The bearing-wall strength tables of every wall line and storey, empty.
void CreateAllowableStrengthTables() {
    auto& d = driver();
    d.LineAllowableStrengths.Dimension(4, 1, core::plan().MaxGrid, 2);
    d.StoreyAllowableStrengths.Dimension(4, 1, 2);
}

void CreateStiffnessTables() {
    auto& h = horizontal();
    const int16_t maxGrid = core::plan().MaxGrid;
    h.LineStiffness.Dimension(4, 1, maxGrid, 1);
    h.StoreyStiffness.Dimension(4, 1, 1);
    h.LineRotStiffness.Dimension(4, 1, maxGrid, 1);
    h.StoreyRotStiffness.Dimension(4, 1, 1);
}

// The floors divided anew before a repeated takedown. The grid-cell division is repeated
// too: the load-path lists it fills were emptied, and the takedown must see the division's
// loads.
void RepeatFloorDivision(Run& run) {
    auto& st = calcSteps();
    if (PolygonFloorDivision()) {
        st.DistributeFloorLoads(run);
    } else {
        st.DivideFloorLoads(run);
    }
}

void StoreyLoop(Run& run) {
    auto& st = calcSteps();
    auto& d = driver();
    const auto& plan = core::plan();
    int16_t s = plan.TopStorey;
    for (;;) {
        if (s != plan.TopStorey) {
            st.ResetLoadPathTables(run);
            RepeatFloorDivision(run);
        }
        st.AddColumnPointLoads(run);
        st.BuildStoreyLoadItems(run);
        st.ComputeStoreyLevels(run);
        st.GatherLineWalls(run);
        core::CheckFloatState();
        if (PolygonFloorDivision()) {
            st.AssignLineAndExtraLoads(run);
        } else {
            st.TakeDownStoreyLoads(run, 0);
        }
        if (d.DiagonalWallsPresent == 0 || s < d.LowestPlaneStorey) break;
        if (d.StoreyHasDiagonalWalls[s] != 0) st.DummyColumnCorrection(run, s);
        s = static_cast<int16_t>(s - 1);
    }
}

void DiaphragmBlock(Run& run) {
    auto& st = calcSteps();
    st.RunDiaphragmCheck(run);
    st.ComputeLineValuesForDiaphragm(run);
    st.UpdateBeamsAfterTorsion(run);
}

void DesignPasses(Run& run) {
    auto& st = calcSteps();
    auto& d = driver();
    bool blockDone = false;
    int16_t changed = 0;
    for (int16_t p = 0; p <= 4; ++p) {
        blockDone = false;
        st.ComputeSeismicForces(run);
        st.ComputeWindForces(run, p);
        st.ComputeWindRequiredWallLengths(run);
        st.ComputeSeismicRequiredWallLengths(run);
        st.ComputeSeismicShearRatios(run, p);
        st.ComputeWallQuantityRatios(run);
        st.ComputeLineShearShares(run);
        st.MarkWallLines(run);
        if (PolygonFloorDivision() && p > 0) d.StiffnessShareMode = -1;
        st.TraceWallForces(run);
        st.ColumnHorizontalForceMaxima(run);
        if (!PolygonFloorDivision()) st.TraceBeamLoads(run);
        if (p == 0) {
            if (AllowableStressRoute()) st.BuildLineTables(run);
            st.DesignBeamsPass(run, 0);
        } else {
            changed = st.DesignBeamsPass(run, 1);
        }
        if (!AllowableStressRoute()) break;
        CreateAllowableStrengthTables();
        st.ComputeWallStiffness(run, 0);
        st.RunTorsionCorrection(run);
        if (p > 0 && changed == 0) break;
        DiaphragmBlock(run);
        st.WriteBeamWorkFile(run, 1);
        blockDone = true;
    }
    if (!blockDone) {
        if (AllowableStressRoute()) DiaphragmBlock(run);
        st.WriteBeamWorkFile(run, 1);
    }
}

bool ChecksFailed() {
    const auto& d = driver();
    return d.CheckErrorCount != 0 || d.CalcAbort != 0 || d.FloorDivisionAbort != 0;
}

void Dispatch(Run& run) {
    auto& st = calcSteps();
    auto& d = driver();
    switch (d.CalcMode) {
        case calc_mode::kAll:
            CalcLoadsAndWalls(run);
            if (ChecksFailed()) return;
            StartMemberDesign(run);
            st.SelectTieDownHardware(run);
            st.ComputeSlabWeight(run, 0);
            st.WriteSummaryWallData(run, 0);
            st.DesignSlabPanels(run);
            st.RunReport(run);
            return;
        case calc_mode::kWallsAndLoads:
            CalcLoadsAndWalls(run);
            if (ChecksFailed()) return;
            st.RunReport(run);
            return;
        case calc_mode::kNValueBuilding:
        case calc_mode::kNValueMembers:
            st.RunNValueCalculation(run);
            if (d.CalcAbort == 0) st.RunNValueOutput(run);
            return;
        default:
            return;
    }
}

// A step that could not run: the log says which and why, and the run ends there.
void StopRun(const std::string& text) {
    driver().RunFailed = true;
    core::AddMessageLine("    Error!    " + text);
    core::ScrollMessagesToEnd();
}

}  // namespace

CalcSteps& calcSteps() {
    static CalcSteps steps = RealSteps();
    return steps;
}

void ResetCalcSteps() {
    calcSteps() = RealSteps();
}

CommandLineRunHooks& commandLineRunHooks() {
    static CommandLineRunHooks hooks = DefaultCommandLineRunHooks();
    return hooks;
}

BatchWorkFileHooks& batchWorkFileHooks() {
    static BatchWorkFileHooks hooks = DefaultBatchWorkFileHooks();
    return hooks;
}

CedxmExportHooks& cedxmExportHooks() {
    static CedxmExportHooks hooks = DefaultCedxmExportHooks();
    return hooks;
}

SubProgramTimberHooks& subProgramTimberHooks() {
    static SubProgramTimberHooks hooks = DefaultSubProgramTimberHooks();
    return hooks;
}

void ResetCalcDriverHooks() {
    commandLineRunHooks() = DefaultCommandLineRunHooks();
    batchWorkFileHooks() = DefaultBatchWorkFileHooks();
    cedxmExportHooks() = DefaultCedxmExportHooks();
    subProgramTimberHooks() = DefaultSubProgramTimberHooks();
}

namespace {

// The project's data as a save writes them, or nothing when a writer fails on them.
std::optional<std::string> DataTextNow() {
    try {
        return datafile::CurrentDataText();
    } catch (...) {
        return std::nullopt;
    }
}

std::shared_ptr<const Run> RunCalculationOfProject(bool marksChanges) {
    // Every calculation writes a run of its own, empty until its steps fill it.
    const auto run = std::make_shared<Run>();
    // The wall tables stay as they are through the run once the diagonal walls are replaced,
    // which forgets the walls listed before.
    const WallLinesScope wallLines;
    auto& hooks = commandLineRunHooks();
    // A run from the command line ends the program unsaved and unasked, as it always did.
    marksChanges = marksChanges && !hooks.commandLineRun();
    // What the calculation changes in the data (a member-check registration that matches no
    // beam is dropped, the summary sheet clears the storeys it does not list) counts as an edit:
    // the project is to be saved, or the saved file and the output's data part differ.
    const std::optional<std::string> before =
        marksChanges ? DataTextNow() : std::optional<std::string>();
    // A run that is never saved (from the command line, the test menu's batch) gives its
    // outputs the data part of the data as they stand now, which the data file holds.
    const datafile::UnsavedRunDataPart dataPart(!marksChanges);
    core::app().PrintMode = 0;
    driver().RunFailed = false;
    // The internal errors and removed members of this run are lines of its log, and tallied.
    const core::CalculationFaultScope faults;
    core::ClearFloatState();  // flags of what ran before belong to no step of this run
    // What the read of the file left out is in the log of every run of it.
    datafile::LogReadWarnings();
    try {
        calcSteps().PrepareCalculation(*run);
        core::mainWindowHooks().CalculationStarted();
        Dispatch(*run);
    } catch (const core::RunError& e) {
        StopRun(e.text);
    } catch (const std::overflow_error&) {
        // The polygon library's overflow, worded as every overflow.
        StopRun(core::kOverflowText);
    } catch (const std::exception& e) {
        StopRun(e.what());
    }
    // A run that went to its end without some of the house (a member removed, an internal
    // error met) says so last, after its closing line.
    if (!RunStopped() && core::calculationFaults().Any()) {
        core::AddMessageLine(core::CalculationFaultsLine());
        core::ScrollMessagesToEnd();
    }
    if (before && DataTextNow() != before) core::app().DataModified = -1;
    core::mainWindowHooks().CalculationEnded();
    // A run that could not complete a step, or not write its results, left no output of its
    // own for the caller to read: its marker is not the 0 of a finished run; one that lacks
    // part of the house has its own.
    if (hooks.commandLineRun()) {
        const RunOutcome outcome = LastRunOutcome();
        const int16_t code = driver().RunFailed                      ? kEndMarkerFailed
                             : outcome == RunOutcome::MembersLeftOut ? kEndMarkerMembersLeftOut
                                                                     : kEndMarkerFinished;
        hooks.finishBatchRun(code, outcome != RunOutcome::Calculated);
    }
    return run;
}

}  // namespace

std::shared_ptr<const Run> RunCalculation() {
    return RunCalculationOfProject(true);
}

std::shared_ptr<const Run> RunBatchFileCalculation() {
    return RunCalculationOfProject(false);
}

void CalcLoadsAndWalls(Run& run) {
    auto& st = calcSteps();
    auto& d = driver();
    CreateAllowableStrengthTables();
    d.RunMode = 1;
    core::CheckFloatState();

    if (core::plan().GridBendCount > 0 && AllowableStressRoute()) {
        ++d.CheckErrorCount;
        core::AddMessageLine("軸折れは青本のみ対応です。");
        core::ScrollMessagesToEnd();
        return;
    }

    st.CheckGeneralItems(run);
    if (st.TransformDiagonalWalls(run) != 0) {
        ++d.CheckErrorCount;
        return;
    }
    // The framing-plan check runs together with the general-items check, even when that one
    // found errors; only errors that forbid the load steps keep it from running.
    if (d.InputErrorCount == 0) {
        core::CheckFloatState();
        st.ComputeSnowLoads(run);
        st.BuildDesignUnitLoads(run);
        core::CheckFloatState();
        st.ResetPointMap(run);
        st.RunPlanCheckWithMap(run, -1);
        st.SortSpanRecords(run);
    }
    core::CheckFloatState();
    if (d.InputErrorCount != 0 || d.CheckErrorCount != 0 || d.CalcAbort != 0) {
        core::ScrollMessagesToEnd();
        return;
    }

    st.BuildStoreyOutlines(run, 0);
    st.BuildGridPositions(run);
    st.WarnZeroLineLoads(run);
    st.CheckWallMultipliers(run);
    st.ResetLoadPathTables(run);
    if (PolygonFloorDivision()) {
        st.DistributeFloorLoads(run);
    } else {
        st.DivideFloorLoads(run);
    }
    if (d.FloorDivisionAbort > 0) {
        core::ScrollMessagesToEnd();
        return;
    }
    st.ClearCorrectionLoads(run);
    StoreyLoop(run);

    ComputeCentresAndEccentricity(run);
    CreateStiffnessTables();
    d.StiffnessShareMode = 0;
    DesignPasses(run);
    st.ComputeOverturning(run);
    st.ListBeamKinds(run);
}

void StartMemberDesign(Run& run) {
    auto& d = driver();
    auto& g = core::general();
    core::CheckFloatState();
    d.MemberDesignDone = -1;
    calcSteps().PrepareStoreyDrifts(run);
    if (g.SecondaryDesign != 0) {
        if (core::plan().StructureKind == 1) g.Route2 = {-1, -1};
        d.SecondaryDesignDone = -1;
    }
    ComputeStiffnessRatios();
}

void ComputeCentresAndEccentricity(Run& run) {
    auto& st = calcSteps();
    st.ComputeCentreOfGravity(run);
    if (!AllowableStressRoute()) {
        st.ComputeCentreOfRigidity(run);
        st.ComputeEccentricityRatios(run);
    }
}

RunOutcome LastRunOutcome() {
    if (RunStopped()) return RunOutcome::Stopped;
    if (core::calculationFaults().Any()) return RunOutcome::MembersLeftOut;
    return RunOutcome::Calculated;
}

bool RunStopped() {
    const auto& d = driver();
    if (d.RunFailed) return true;
    if (d.CalcMode == calc_mode::kNValueBuilding || d.CalcMode == calc_mode::kNValueMembers)
        return d.CalcAbort != 0;
    return d.InputErrorCount != 0 || ChecksFailed();
}

}  // namespace calc

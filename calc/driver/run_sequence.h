#pragma once
// The calculation run: preparation, the dispatch on the calculation mode, the load and wall
// sequence with its storey loop and design passes, and the end of the run.
//
// Every step the sequence calls goes through calcSteps(), whose entries call the real
// functions of the calculation folders with the run they belong to (calc/driver/run.h): each
// takes the run by reference and reads and writes the run's tables there; a test replaces
// entries to see the order of the calls and to steer the counters. Where the run needs a part of
// the program above the calculation (the end of a command-line run, the batch work files, the CEDXM
// export, the sub program's result files) it calls one small hook struct per service (below), which
// the program installs at start-up; the report run it reaches through the report engine's run
// service. The run's start and end reach the main window's result commands through
// core::mainWindowHooks() (CalculationStarted, CalculationEnded), and a batch closes the message
// window after each file through core::workWindowHooks().
//
// A step that raises core::RunError (an overflow, a service the program did not install)
// stops the run where it stands: the error goes into the message log as an error line, nothing
// after it runs (no report), and the run ends like one stopped at its checks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/checked_table.h"

namespace calc {

struct Run;

struct CalcSteps {
    // Preparation and checks.
    std::function<void(Run&)> PrepareCalculation;
    std::function<void(Run&)> CheckGeneralItems;
    std::function<int16_t(Run&)> TransformDiagonalWalls;
    std::function<void(Run&)> ComputeSnowLoads;
    std::function<void(Run&)> BuildDesignUnitLoads;
    std::function<void(Run&)> ResetPointMap;
    std::function<void(Run&, int16_t flag)> RunPlanCheckWithMap;
    std::function<void(Run&)> SortSpanRecords;
    // Set-up of the load steps.
    std::function<void(Run&, int16_t oblique)> BuildStoreyOutlines;
    std::function<void(Run&)> BuildGridPositions;
    std::function<void(Run&)> WarnZeroLineLoads;
    std::function<void(Run&)> CheckWallMultipliers;
    std::function<void(Run&)> ResetLoadPathTables;
    std::function<void(Run&)> DistributeFloorLoads;
    std::function<void(Run&)> DivideFloorLoads;
    std::function<void(Run&)> ClearCorrectionLoads;
    // Storey loop.
    std::function<void(Run&)> AddColumnPointLoads;
    std::function<void(Run&)> BuildStoreyLoadItems;
    std::function<void(Run&)> ComputeStoreyLevels;
    std::function<void(Run&)> GatherLineWalls;
    std::function<void(Run&)> AssignLineAndExtraLoads;
    std::function<void(Run&, int16_t mode)> TakeDownStoreyLoads;
    std::function<void(Run&, int16_t storey)> DummyColumnCorrection;
    // Centres.
    std::function<void(Run&)> ComputeCentreOfGravity;
    std::function<void(Run&)> ComputeCentreOfRigidity;
    std::function<void(Run&)> ComputeEccentricityRatios;
    // Design passes.
    std::function<void(Run&)> ComputeSeismicForces;
    std::function<void(Run&, int16_t pass)> ComputeWindForces;
    std::function<void(Run&)> ComputeWindRequiredWallLengths;
    std::function<void(Run&)> ComputeSeismicRequiredWallLengths;
    std::function<void(Run&, int16_t pass)> ComputeSeismicShearRatios;
    std::function<void(Run&)> ComputeWallQuantityRatios;
    std::function<void(Run&)> ComputeLineShearShares;
    std::function<void(Run&)> MarkWallLines;
    std::function<void(Run&)> TraceWallForces;
    std::function<void(Run&)> ColumnHorizontalForceMaxima;
    std::function<void(Run&)> TraceBeamLoads;
    std::function<void(Run&)> BuildLineTables;
    std::function<int16_t(Run&, int16_t pass)> DesignBeamsPass;
    std::function<void(Run&, int16_t mode)> ComputeWallStiffness;
    std::function<void(Run&)> RunTorsionCorrection;
    std::function<void(Run&)> RunDiaphragmCheck;
    std::function<void(Run&)> ComputeLineValuesForDiaphragm;
    std::function<void(Run&)> UpdateBeamsAfterTorsion;
    std::function<void(Run&, int16_t mode)> WriteBeamWorkFile;
    std::function<void(Run&)> ComputeOverturning;
    std::function<void(Run&)> ListBeamKinds;
    // Calculate-all after the load sequence.
    std::function<void(Run&)> PrepareStoreyDrifts;
    std::function<void(Run&)> SelectTieDownHardware;
    std::function<void(Run&, int16_t writeSection)> ComputeSlabWeight;
    std::function<void(Run&, int16_t writeSection)> WriteSummaryWallData;
    std::function<void(Run&)> DesignSlabPanels;
    std::function<void(Run&)> RunReport;
    // N-value modes.
    std::function<void(Run&)> RunNValueCalculation;
    std::function<void(Run&)> RunNValueOutput;
};

CalcSteps& calcSteps();
// Every step back to the real function.
void ResetCalcSteps();

// Where the run meets the parts of the program above the calculation, one struct per service.
// The defaults are right for a program without windows: no run is a command-line run, the
// work files stay, the export is not available ("not implemented").
// The end of a run started from the command line: such a run ends the program through
// finishBatchRun with code 0 (1 when a step failed, RunFailed: its results were not written;
// 2 when it went to its end with members left out), `stopped` telling whether it did not go
// to its end with the whole house (stopped at its checks, failed, or members left out).
struct CommandLineRunHooks {
    std::function<bool()> commandLineRun;
    std::function<void(int16_t code, bool stopped)> finishBatchRun;
};
CommandLineRunHooks& commandLineRunHooks();

// The shell's work files of a batch run: the report and message files of the next file (an
// empty message path keeps the current one).
struct BatchWorkFileHooks {
    std::function<void(const std::string& reportPath, const std::string& messagePath)>
        useWorkFilePaths;
    // The data file the batch takes up next, told before it is read.
    std::function<void(const std::string& dataPath)> batchFileStarts;
    // The file read and its run over: whether each output it made took its place, and whether
    // its message log did (the batch judges a file by what it wrote, never by what the output
    // folder holds afterwards, which another run may be replacing at that moment).
    std::function<void(bool outputsPlaced, bool logPlaced)> batchFileEnds;
    // The file the batch read was not the user's own (another user's, put in the place of the
    // one listed), or could not be opened at all: the batch left its outputs as they were,
    // with why.
    std::function<void(const std::string& why)> batchFilePassedOver;
    // The output folder refused (or no place for the outputs could be made), with why: the
    // batch takes up no file. By default a box says so.
    std::function<void(const std::string& folder, const std::string& why)> outputFolderRefused;
};
BatchWorkFileHooks& batchWorkFileHooks();

// The CEDXM export of the batch: the project read now, into `targetPath`.
struct CedxmExportHooks {
    std::function<void(const std::string& targetPath)> exportCedxm;
};
CedxmExportHooks& cedxmExportHooks();

// The sub program's result files: adds the timber kinds (flags 1..12 := -1) that those named
// in the project use; nothing while no reader of those files is installed.
struct SubProgramTimberHooks {
    std::function<void(core::Indexed<int16_t, 1, 12>& flags)> markSubProgramTimberKinds;
};
SubProgramTimberHooks& subProgramTimberHooks();

// Every hook above back to its default.
void ResetCalcDriverHooks();

// The one entry point of a calculation: CalcMode, the message log and the two result paths
// are set by the caller. A run that changes the project's data (outside a command-line run)
// marks the project changed, as an edit does. Returns the run it made, which holds the
// results for the windows and the print dialog (never null).
std::shared_ptr<const Run> RunCalculation();
// The same for one file of a batch, whose files are read and calculated but never saved: a
// change the run makes to the data marks nothing.
std::shared_ptr<const Run> RunBatchFileCalculation();
// The load and wall sequence of `run`; its outcome is read from the counters.
void CalcLoadsAndWalls(Run& run);
// Opens the member design of calculate-all.
void StartMemberDesign(Run& run);
// Centre of gravity, and off the allowable-stress route also the centre of rigidity and the
// eccentricity ratios (on the route the torsion correction of the passes computes them).
void ComputeCentresAndEccentricity(Run& run);

// True when the last run stopped at its checks or failed: any error counter of its mode is
// non-zero, or a step raised a run-time error.
bool RunStopped();

// How the last run went: to its end with the whole house; to its end without some of it (a
// member removed, an internal error written into the log: core::calculationFaults(), named
// on the log's last line); or stopped (RunStopped).
enum class RunOutcome { Calculated, MembersLeftOut, Stopped };
RunOutcome LastRunOutcome();

// The codes of "AutoCal.end" after a command-line run: to its end with the whole house; a
// step failed (its results were not written); to its end with members left out.
constexpr int16_t kEndMarkerFinished = 0;
constexpr int16_t kEndMarkerFailed = 1;
constexpr int16_t kEndMarkerMembersLeftOut = 2;

}  // namespace calc

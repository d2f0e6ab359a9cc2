#pragma once
// The exchange with the outside stress-diagram program "TMLRUN.EXE" (in the program folder)
// for a printed report: the print dialog's OK writes the settings file "tmlrun.sin", removes
// stale results and starts the program with "-s" (StartTmlrun); the report run waits for its
// result file "tmlrun.sot" before it first needs a drawing-command file (WaitTmlrun), with a
// time limit that grows with the building; StopTmlrun ends the program and tells a failure.
// Every file of this exchange lies in the program folder (core::app().AppFolder).
//
// The program is started with an argument list, never through a shell.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/process.h"

namespace report::engine {

inline constexpr const char* kDiagramProgramName = "TMLRUN.EXE";
inline constexpr const char* kDiagramSettingsFile = "tmlrun.sin";
inline constexpr const char* kDiagramResultFile = "tmlrun.sot";
inline constexpr const char* kDiagramWorkFile = "_work_.txt";

struct DiagramLink {
    platform::Process DiagramProcess;  // the running outside program; none when not started
    int32_t DiagramProcessId = 0;
    // -1 from the start of the outside program until the first WaitTmlrun begins.
    int16_t DiagramProgramRunning = 0;
    int32_t DiagramWaitStart = 0;  // whole seconds since midnight when the wait began

    // Services a test replaces: the time of day in whole seconds, and a pause.
    std::function<int32_t()> ClockSecondsNow;
    std::function<void(int32_t milliseconds)> Sleep;
};

DiagramLink& diagramLink();
// Ends a running outside program and returns the link to its start state.
void ResetDiagramLink();

// The wait's limit in seconds: (x + y) / 3 + 10 rounded (halves to even), at least 40; x and
// y are the used grid extents of the two directions.
int32_t DiagramTimeLimit(int32_t extentX, int32_t extentY);
// The error code of the first line of "tmlrun.sot": its integer value, 0 for a text without
// a number.
int32_t DiagramResultCode(const std::string& firstLine);
// The text of "tmlrun.sin" (UTF-8, lines ended by CR LF): the data path, the ten section
// flags and the printer's page size in twips and printable area in its scale units.
std::string DiagramSettingsText(const std::string& dataPath, float pageWidthTwips,
                                float pageHeightTwips, float scaleWidth, float scaleHeight);

// Whether the outside program lies in the program folder. It is no part of this program and is
// missing on most installations: the print dialog then offers none of its pages and never
// starts it.
bool DiagramProgramPresent();
// Called once per print run that needs drawing-command files, after the printer set-up. A
// settings file that cannot be written, or a program that cannot be started, is told in a
// box and clears DiagramsRequested and DiagramSections: the report prints without diagrams.
void StartTmlrun();
// Waits for "tmlrun.sot". 0 on success and also after a time-out, a cancel of the print run
// or an unreadable result file; otherwise the program's error code. Only while
// DiagramProgramRunning is set.
int32_t WaitTmlrun();
// Ends the outside program when it runs; with show = 1 tells the failure: the error code when
// it is not 0, else the seconds after which the wait gave up.
void StopTmlrun(int16_t show, int32_t errorCode, int32_t seconds);

}  // namespace report::engine

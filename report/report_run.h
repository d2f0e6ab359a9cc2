#pragma once
// The report run: prepares a run, calls the chapter writers in their fixed order and ends
// the run, either into the report work files (file mode, core::app().PrintMode 0, at the end
// of a calculation) or onto the printer (printer mode, PrintMode 1, from the print dialog).
// Also the enabling of the print dialog's report items.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/checked_table.h"
#include "report_engine/run_services.h"

namespace report {

using engine::ReportRunFlags;

struct ReportRunState {
    // What the calculation that asked for this run left behind.
    ReportRunFlags Flags;
    // Which column axial-force lists chapter 3 prints: 0 long-term (mid-long-term in a
    // heavy-snow area), 1 short-term vertical, 2 long-term, 3 snow, 4 floor-beam deflection,
    // 5 uplift; and their numbered titles, entry 6 the list of vertical axial forces.
    std::array<int16_t, 6> AxialForceSections{};
    std::array<std::string, 7> AxialForceSectionTitles;
    // Timber kinds 1..12 in use, for the materials chapter.
    core::Indexed<int16_t, 1, 12> UsedTimberKinds{};
    // Column figures of a file-mode report: the report line of each and its kind (0 axial
    // force only, 1 with wind pressure); the count is the list's size. The beam figures keep
    // their table in print::beamFigureTable().
    struct ColumnFigureRef {
        int16_t Kind = 0;
        int32_t Line = 0;
    };
    std::vector<ColumnFigureRef> ColumnFigureList;
    int32_t ColumnFigureCount = 0;
    // -1: the result viewer reloads the report text.
    int16_t ResultTextNew = 0;
    int16_t ResultTextReload = 0;
    // The lines of section 1.4.1 as the summary sheet prints them (block marks ";page"
    // included, the unit "m~A2~B" written "㎡"); every report run rewrites them.
    std::vector<std::string> SummaryTextLines;
};

ReportRunState& reportRun();

// The run's own chapter writers (report/chapters.h), in the order it calls them. The run
// calls the program's (ProgramChapters); a test that needs a stand-in chapter passes a table
// of its own to RunReport.
struct ReportChapters {
    std::function<void()> PrintCoverAndContents, WriteContents, WriteChapter1,
        WriteFramingPlanHeadings, WriteChapter2, WriteHorizontalForceSections,
        WriteVerticalPlaneCheck, WriteHorizontalPlaneCheck, WriteChapter3, PrintSecondaryDesign,
        WriteAnchorBolts;
    std::function<void(int16_t kind)> PrintBeamStressTables;
};
// The program's chapters, writing from `run`, which must outlive them.
ReportChapters ProgramChapters(const calc::Run& run);

// Where the run meets parts of the program built elsewhere, one struct per service. Each
// defaults to its owner's function where the owner sits below the report, else to what is
// right without the owner.

// The calculation's preparation: the timber kinds in use (mode 1 for a report).
struct TimberKindHooks {
    std::function<void(int16_t mode, core::Indexed<int16_t, 1, 12>& flags)> MarkUsedTimberKinds;
};
TimberKindHooks& timberKindHooks();

// The summary sheet's page references: the keyword tags of a printed report (the run itself
// clears the page table), and the rewrite of the output file with the pages.
struct PageReferenceHooks {
    std::function<void()> InitSummaryKeywords;
    std::function<void()> RewritePageReferences;
};
PageReferenceHooks& pageReferenceHooks();

// The outside stress-diagram program.
struct DiagramProgramHooks {
    std::function<bool()> DiagramProgramRunning;
    std::function<void()> WaitTmlrun, BeginDiagramPages, PrintDiagramSections, StopTmlrun;
    // Ends an open page of the outside program's diagrams (nothing when none is open).
    std::function<void()> CloseDiagramPage;
    // Prints the outside program's drawing-command pages of one kind inside the report.
    std::function<void(int16_t kind)> RenderDiagramPages;
    // The titles of the rendered diagram sections with their pages, for the contents.
    std::function<std::vector<std::pair<std::string, int16_t>>()> DiagramTitleList;
};
DiagramProgramHooks& diagramProgramHooks();

// The sub program: its version text (" , TML-sub  Ver ..."), empty when it is absent.
struct SubProgramHooks {
    std::function<std::string()> SubProgramVersion;
};
SubProgramHooks& subProgramHooks();

// The clock: year and month printed on the cover.
struct ClockHooks {
    std::function<std::pair<int, int>()> CurrentYearMonth;
};
ClockHooks& clockHooks();

// The main window: the result commands and toolbar buttons after a file-mode run.
struct ResultCommandHooks {
    std::function<void(const ReportRunFlags&)> EnableResultCommands;
};
ResultCommandHooks& resultCommandHooks();

// The calculation output file <data>.JDO.
struct ResultDataHooks {
    std::function<void()> WriteResultData;
};
ResultDataHooks& resultDataHooks();

// Fresh run state, default hooks and the print dialog's items and choices cleared.
void ResetReportRun();
// The report layer and every layer below it as at program start: print::ResetFigureState
// first, then ResetReportRun.
void ResetReportState();
// Makes the core services reach the line engine and the print-item enabling, and installs the
// report run as the service the calculation and the print dialog call; called once where the
// program starts, and by test fixtures.
void InstallReportHooks();

// The whole report in the current PrintMode. File mode: the run ends with "    ＯＫ！" when the
// calculation failed no check (no error line, NgCount 0), then "終了しました。"; an error of a
// chapter ends the run with its files closed and its print items enabled, and goes on to the
// caller. Printer mode: an error is shown in a box (a cancel silently) and the document ends
// or is dropped.
void RunReport(const calc::Run& run, const ReportRunFlags& flags);
// The same with the chapters of `chapters` (which carry the run they write from).
void RunReport(const ReportRunFlags& flags, const ReportChapters& chapters);
void BeginReportRun();
void EndReportRun(const ReportRunFlags& flags);
// The result-text window reloads the report text when it is next shown.
void ReloadResultText();

}  // namespace report

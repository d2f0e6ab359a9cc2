#pragma once
// The report run: prepares a run, calls the chapter writers in their fixed order and ends
// the run, either into the report work files (file mode, core::app().PrintMode 0, at the end
// of a calculation) or onto the printer (printer mode, PrintMode 1, from the print dialog).
// Also the enabling of the print dialog's report items.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace report {

// What the calculation that asks for the report left behind.
struct ReportRunFlags {
    int16_t MemberDesignDone = 0;     // -1: the member design was calculated
    int16_t SecondaryDesignDone = 0;  // -1: the secondary design (drift, eccentricity) too
    int16_t RunMode = 1;              // 1 normal calculation, 2 N-value calculation
};

constexpr int kPrintItemCount = 52;

struct PrintItem {
    bool Enabled = false;
    bool Ticked = false;
};

struct ReportRunState {
    // Which column axial-force lists chapter 3 prints: 0 long-term (mid-long-term in a
    // heavy-snow area), 1 short-term vertical, 2 long-term, 3 snow, 4 floor-beam deflection,
    // 5 uplift; and their numbered titles, entry 6 the list of vertical axial forces.
    std::array<int16_t, 6> AxialForceSections{};
    std::array<std::string, 7> AxialForceSectionTitles;
    // Timber kinds 1..12 in use, for the materials chapter.
    std::array<int16_t, 13> UsedTimberKinds{};
    // Figures of a file-mode report: the report line of each beam figure, and the count of
    // column figures.
    std::vector<int32_t> BeamFigureList;
    int32_t BeamFigureCount = 0;
    int32_t ColumnFigureCount = 0;
    // -1: the result viewer reloads the report text.
    int16_t ResultTextNew = 0;
    int16_t ResultTextReload = 0;

    // The print dialog's report items (its check boxes 0..51), its option frames for the
    // column and beam table forms, and its foundation-file box with the browse button.
    std::array<PrintItem, kPrintItemCount> PrintItems;
    bool OptionFramesEnabled = false;
    bool FoundationFileEnabled = false;
    // Choices of the print dialog for a printer run.
    std::array<int16_t, 3> SubReportParts{};  // parts of the sub program's report
    int16_t DiagramSectionChosen = 0;         // some stress-diagram section was chosen
    int16_t DiagramsRequested = 0;
};

ReportRunState& reportRun();

// Where the run meets parts of the program built elsewhere. The writers default to the
// chapter functions; the services of other layers default to a "not implemented" error
// until their owners install them.
struct ReportRunHooks {
    std::function<void()> PrintCoverAndContents, WriteContents, WriteChapter1,
        WriteFramingPlanHeadings, WriteChapter2, WriteHorizontalForceSections,
        WriteVerticalPlaneCheck, WriteHorizontalPlaneCheck, WriteChapter3, PrintSecondaryDesign,
        WriteAnchorBolts;
    std::function<void(int16_t kind)> PrintBeamStressTables;
    // Calculation preparation: the timber kinds in use (mode 1 for a report).
    std::function<void(int16_t mode, std::array<int16_t, 13>& flags)> MarkUsedTimberKinds;
    // Summary sheet: page references of a printed report.
    std::function<void()> InitSummaryKeywords;
    std::function<void()> RewritePageReferences;
    // The outside stress-diagram program.
    std::function<bool()> DiagramProgramRunning;
    std::function<void()> WaitTmlrun, BeginDiagramPages, PrintDiagramSections, StopTmlrun;
    // Main window: the result commands and toolbar buttons after a file-mode run.
    std::function<void(const ReportRunFlags&)> EnableResultCommands;
    // The calculation output file <data>.JDO.
    std::function<void()> WriteResultData;
};

ReportRunHooks& reportRunHooks();
// Fresh run state and default hooks.
void ResetReportRun();
// Makes the core services reach the line engine and the print-item enabling; called once
// where the program starts, and by test fixtures.
void InstallReportHooks();

// The whole report in the current PrintMode. File mode: an error of a chapter ends the run
// with its files closed and its print items enabled, and goes on to the caller. Printer
// mode: an error is shown in a box (a cancel silently) and the document ends or is dropped.
void RunReport(const ReportRunFlags& flags);
void BeginReportRun();
void EndReportRun(const ReportRunFlags& flags);
// state 0 none, 1 general items and walls, 2 all but the secondary design, 3 all.
void EnablePrintItems(int16_t state);

}  // namespace report

#pragma once
// What the parts below the report run and the print dialog share with it: the calculation's
// flags a run reads, the print dialog's report items and choices, and the report run itself as
// a service. The calculation (which ends in a report run) and the print dialog (which starts
// one) sit below the run, so they reach it through reportRunService(); the run installs it.
#include <array>
#include <cstdint>
#include <functional>

namespace calc {
struct Run;
}  // namespace calc

namespace report::engine {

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

// The print dialog's report items (its check boxes 0..51), its option frames for the column
// and beam table forms, its foundation-file box with the browse button, and the choices of a
// printer run.
struct PrintChoices {
    std::array<PrintItem, kPrintItemCount> PrintItems;
    bool OptionFramesEnabled = false;
    bool FoundationFileEnabled = false;
    std::array<int16_t, 3> SubReportParts{};  // parts of the sub program's report
    // The outside program's stress diagrams: [0] some diagram section was chosen, [1] chapter
    // 1 is printed, [2] items 38 to 40 are printed.
    std::array<int16_t, 3> DiagramSections{};
    // Per diagram section 0..5 of "_print_.txt": -1 or 1 when it is printed.
    std::array<int16_t, 11> DiagramSectionsChosen{};
    int16_t DiagramsOnly = 0;  // -1: only diagram sections are printed
    // First-page flags of the diagram parts: [0] column tables, [1] beam tables, [2] the
    // sections after chapter 3.
    std::array<int16_t, 3> PrintSectionGroups{};
    int16_t DiagramsRequested = 0;  // -1: the outside program was started for this run
};

PrintChoices& printChoices();

// state 0 none, 1 general items and walls, 2 all but the secondary design, 3 all; then the
// corrections of the calculation route and the ground storey.
void EnablePrintItems(int16_t state);

struct ReportRunService {
    // Writes the report of a calculation from its run (calc/driver/run.h), which it only reads.
    std::function<void(const calc::Run&, const ReportRunFlags&)> RunReport;
    std::function<void()> BeginReportRun;
    std::function<void(const ReportRunFlags&)> EndReportRun;
    // Makes the result-text window reload the report text (after a report written outside
    // RunReport, such as the N-value report). Nothing until the report run is installed.
    std::function<void()> ReloadResultText;
};
// Defaults report "not implemented" until the report run is installed.
ReportRunService& reportRunService();

// The report engine layer as at program start, after the layers below
// (datafile::ResetDataFileState): the line engine (its work-file paths kept), the print
// choices, the report-run service, the page references, the figure services, and the outside
// diagram program's link (a running program is ended) and pages.
void ResetEngineState();

}  // namespace report::engine

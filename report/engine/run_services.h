#pragma once
// What the parts below the report run and the print dialog share with it: the calculation's
// flags a run reads, the print dialog's report items and choices, and the report run itself as
// a service. The calculation (which ends in a report run) and the print dialog (which starts
// one) sit below the run, so they reach it through reportRunService(); the run installs it.
#include <array>
#include <cstdint>
#include <functional>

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
    int16_t DiagramSectionChosen = 0;         // some stress-diagram section was chosen
    // The chosen stress-diagram sections; [0] their titles go into the contents, [1] the
    // diagram pages of chapter 1 (with the additional-loads tables).
    std::array<int16_t, 11> DiagramSections{};
    int16_t DiagramsRequested = 0;
};

PrintChoices& printChoices();

// state 0 none, 1 general items and walls, 2 all but the secondary design, 3 all; then the
// corrections of the calculation route and the ground storey.
void EnablePrintItems(int16_t state);

struct ReportRunService {
    std::function<void(const ReportRunFlags&)> RunReport;
    std::function<void()> BeginReportRun;
    std::function<void(const ReportRunFlags&)> EndReportRun;
};
// Defaults report "not implemented" until the report run is installed.
ReportRunService& reportRunService();

// The report engine layer as at program start, after the layers below
// (datafile::ResetDataFileState): the line engine (its work-file paths kept), the print
// choices, the report-run service, the page references and the figure services.
void ResetEngineState();

}  // namespace report::engine

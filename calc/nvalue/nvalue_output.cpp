/*
 * Runs the N-value report and fixes the order of its parts: chapter head, N-value table, carried
 * and total pull-out tables, then the plans. RunNValueOutput chooses the printer or the work files
 * by PrintMode, and both routes call the same writer between BeginReportRun and EndReportRun. The
 * parts share their data through nvalue() and driver() instead of passing it on. The chapter head
 * comes first because it can refresh the frame extent stored in nvalue(), which sets the scale of
 * the elevations it then draws.
 */
#include "calc/nvalue/nvalue_output.h"

#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/nvalue/nvalue_file.h"
#include "calc/nvalue/nvalue_report.h"
#include "calc/nvalue/nvalue_tables.h"
#include "core/app_state.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/report_text.h"
#include "core/run_error.h"
#include "platform/ui.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"

namespace calc {

namespace {

namespace eng = report::engine;

constexpr const char* kNValueChapterTitle = "接合部の設計（Ｎ値計算）";

// The chapter, the tables and the plans, between the report run's begin and end.
void WriteNValueReport() {
    const auto& t = nvalue();
    PrintNValueChapterHead(0);
    // These variables exist to satisfy the table functions' signature. With kTablePrint the tables
    // go straight to the report and leave them untouched.
    std::vector<std::string> lines;
    int16_t count = 0, first = 0, headerEnd = 0, separator = 0, last = 0;
    if (driver().RunMode == 2 || t.NValueFromFile == 1)
        PrintNValueTable(kTablePrint, lines, count, first, headerEnd, separator, last);
    if (t.PullOutCarried != 0) {
        // A load kind for which no column has a pull-out of its own prints nothing, so fewer than
        // four tables may appear.
        for (int16_t kind = 1; kind <= 4; ++kind)
            PrintCarriedPullOutTable(kind, kTablePrint, lines, count, first, headerEnd, separator,
                                     last);
        PrintTotalPullOutTable(kTablePrint, lines, count, first, headerEnd, separator, last);
    }
    PrintPullOutPlans();
    eng::FlushReportBlock();
}

eng::ReportRunFlags NValueRunFlags() {
    eng::ReportRunFlags flags;
    flags.RunMode = driver().RunMode;
    return flags;
}

// EndReportRun has its own try block so that it is reached after a failed report too, even when
// BeginReportRun was what failed. A cancelled print ends without a message box, and exceptions
// other than RunError pass on to the caller.
void RunNValueReportOnPrinter() {
    const eng::ReportRunService& run = eng::reportRunService();
    try {
        run.BeginReportRun();
        WriteNValueReport();
    } catch (const core::RunError& err) {
        if (!core::IsPrintCancel(err))
            platform::ui().MessageBox(err.text, core::app().ProductName, platform::BoxButtons::Ok,
                                      platform::BoxIcon::Warning);
    }
    // Discards the print job when the run was stopped.
    try {
        run.EndReportRun(NValueRunFlags());
    } catch (const core::RunError& err) {
        if (!core::IsPrintCancel(err))
            platform::ui().MessageBox(err.text, core::app().ProductName, platform::BoxButtons::Ok,
                                      platform::BoxIcon::Warning);
    }
}

void RunNValueReportToFiles() {
    const eng::ReportRunService& run = eng::reportRunService();
    // This call stands before the try block: if the run cannot begin, the error leaves at once and
    // EndReportRun is not called.
    run.BeginReportRun();
    try {
        WriteNValueReport();
    } catch (...) {
        // The work files are closed whatever stopped the report; the error goes on.
        try {
            // A second failure while closing is swallowed, so the caller receives the error that
            // stopped the report.
            run.EndReportRun(NValueRunFlags());
        } catch (...) {
        }
        throw;
    }
    run.EndReportRun(NValueRunFlags());
    // A result file that could not be written in full leaves the previous one in place and
    // says so instead of "ＯＫ！"; an uplift the report found too large leaves it out too.
    if (WriteNValueFile()) eng::AddClosingOkLine();
    // The result text is reloaded whether or not the result file was written, and after the
    // closing line has had its chance to be added.
    run.ReloadResultText();
}

// Lowest and highest position along frame line (d, line) where a column of some storey stands;
// false when there is none.
bool NValueColumnSpan(int16_t d, int16_t line, int16_t positions, int16_t& lowest,
                      int16_t& highest) {
    const auto& t = nvalue();
    const auto& s = t.Settings;
    lowest = highest = -1;
    for (int16_t k = 1; k <= positions; ++k)
        for (int16_t storey = s.LowestStorey; storey <= s.TopStorey; ++storey)
            if (ColumnEnd(d, line, storey, k).ColumnIndex >= 0) {
                if (lowest < 0) lowest = k;
                highest = k;
                // Leaves the storey loop alone: one storey with a column settles this position and
                // the search goes on with the next. Columns at positions 2, 5 and 7 give lowest 2
                // and highest 7.
                break;
            }
    return lowest >= 0;
}

}  // namespace

void RunNValueOutput() {
    const bool fileMode = core::app().PrintMode == 0;
    if (driver().NValueErrorCount == 0) {
        if (fileMode)
            RunNValueReportToFiles();
        else
            RunNValueReportOnPrinter();
    }
    if (fileMode) {
        core::AddCalcMessage("終了しました。", -1, -1, -1, -1, -1, -1);
        core::ScrollMessagesToEnd();
    }
}

void PrintNValueChapterHead(int16_t chapter) {
    auto& t = nvalue();
    // Outside run mode 2 the extent already held in nvalue() is used as it stands. The call
    // precedes the return below, so in run mode 2 a plan without directions stores an extent of 0.
    if (driver().RunMode == 2) t.NValueFrameExtent = ComputeNValueFrameExtent();
    if (t.NValueDirections == 0) return;
    std::string title = kNValueChapterTitle;
    if (chapter != 0) title = core::HexDigits(chapter) + " " + title;
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    core::AddContentsEntry(title, -1);
    if (core::app().PrintMode != 1) return;
    PrintNValueLegend();
    const auto& s = t.Settings;
    for (int16_t line = 1; line <= s.UsedGridExtent[1]; ++line)
        for (int16_t sense = 0; sense <= 1; ++sense)
            PrintFrameLineElevation(1, line, sense, t.NValueFrameExtent);
    for (int16_t line = 1; line <= s.UsedGridExtent[0]; ++line)
        for (int16_t sense = 0; sense <= 1; ++sense)
            PrintFrameLineElevation(0, line, sense, t.NValueFrameExtent);
}

float ComputeNValueFrameExtent() {
    const auto& t = nvalue();
    const auto& s = t.Settings;
    switch (t.NValueDirections) {
        // With walls in both directions the whole used plan counts, not the column spans: last
        // grid positions of 9.1 and 7.28 give 9.1.
        case nvalue_direction::kAlongY | nvalue_direction::kAlongX: {
            const float x = core::GridPosition(0, s.UsedGridExtent[0]);
            const float y = core::GridPosition(1, s.UsedGridExtent[1]);
            return y > x ? y : x;
        }
        case nvalue_direction::kAlongY:
        case nvalue_direction::kAlongX: {
            // The longest column span among the frame lines that carry bearing walls.
            const int16_t d = t.NValueDirections == nvalue_direction::kAlongY ? 1 : 0;
            // Positions along a line of direction d are grid lines of the other direction, so p
            // supplies both their number and their coordinates. Columns from 1.82 to 9.10 make a
            // length of 7.28.
            const auto p = static_cast<int16_t>(1 - d);
            float extent = 0;
            for (int16_t line = 1; line <= s.UsedGridExtent[d]; ++line) {
                if (t.BearingWallLines(d, line) == 0) continue;
                int16_t lowest = 0, highest = 0;
                if (!NValueColumnSpan(d, line, s.UsedGridExtent[p], lowest, highest)) continue;
                const float length = core::GridPosition(p, highest) - core::GridPosition(p, lowest);
                if (length > extent) extent = length;
            }
            return extent;
        }
        default:
            return 0;
    }
}

}  // namespace calc

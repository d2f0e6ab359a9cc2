/*
 * Assembles report text into fixed-width lines and lines into pages, then writes each page to the
 * report file or draws it on the printer. AppendReportText and ReportLine share one line buffer
 * and column; a full page buffer or a section break hands over to OutputReportPage. When printing,
 * that goes through CheckPageBreak, which numbers the page, opens the next and measures the font
 * again, so the measures must be set before the first line is drawn.
 */
#include "sub/design/report_lines.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "core/app_state.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "platform/files.h"
#include "report_engine/line_engine.h"
#include "report_engine/markup_render.h"
#include "sub/design/design_run.h"
#include "sub/design/run_state.h"

namespace sub {

const char* const kPageMarker =
    ";PageV-----------------------------------------------------------------------";

namespace {

constexpr int kSubPrinterError = 482;
constexpr int kSubBadFileMode = 54;
constexpr uint64_t kSubSpoolLow = 3000000;
constexpr uint64_t kSubSpoolResume = 6000000;
constexpr float kSubThreshold = 1e-6f;

bool SubPrinting() {
    return core::app().PrintMode != 0;
}

platform::PrinterSurface& SubPrinter(DesignRun& run) {
    platform::PrinterSurface* p = run.report.Printer;
    if (p == nullptr) throw core::RunError(kSubPrinterError, "プリンタに問題があります。");
    return *p;
}

// Overwrites the line buffer from the current column; characters past the last one are cut,
// the column advances by the whole text.
void PlaceText(DesignRun& run, const std::string& text) {
    SubReportEngine& e = run.report;
    int32_t at = e.ReportColumn;
    // Each cell takes one whole character, whatever its byte count. Five characters placed at
    // column 118 fill cells 118 and 119, lose three and leave the column at 123.
    for (const core::TextChar& c : core::SplitChars(text)) {
        if (at >= 0 && at < kSubLineChars)
            e.LineBuffer[static_cast<size_t>(at)] = text.substr(c.start, c.size);
        ++at;
    }
    e.ReportColumn = at;
}

// Down one line without printing.
void SubBlankLine(platform::PrinterSurface& p) {
    p.CurrentX = p.ScaleLeft();
    p.CurrentY += p.TextHeight("Ag");
}

}  // namespace

std::optional<uint64_t> SpoolFreeSpace() {
    return platform::FreeSpace(platform::TempFolder());
}

void AppendReportText(DesignRun& run, const std::string& text) {
    if (SubPrinting()) core::YieldAndCheckAbort();
    PlaceText(run, text);
}

// A finished line joins all 120 cells, trailing blanks included; the cells are then blanked so
// that nothing shows through in the next line. The hundredth line empties the page buffer at once.
void ReportLine(DesignRun& run, const std::string& text) {
    SubReportEngine& e = run.report;
    if (SubPrinting())
        core::YieldAndCheckAbort();
    else
        ++e.ReportLineNumber;
    PlaceText(run, text);
    std::string line;
    for (const std::string& c : e.LineBuffer) line += c;
    e.PageBuffer.push_back(std::move(line));
    e.LineBuffer.assign(kSubLineChars, " ");
    e.ReportColumn = 0;
    if (e.PageBuffer.size() >= static_cast<size_t>(kSubPageLines)) OutputReportPage(run);
}

void ReportHeadingLine(DesignRun& run, const std::string& text) {
    SubReportEngine& e = run.report;
    // Runs before ReportLine advances the counter, so the number stored is the heading's own line.
    // Headings past the twenty-first are still written but not listed.
    if (!SubPrinting() && e.HeadingCount < kSubHeadings) {
        e.HeadingTexts[static_cast<size_t>(e.HeadingCount)] = text;
        e.HeadingLines[static_cast<size_t>(e.HeadingCount)] = core::ToShort(e.ReportLineNumber);
        ++e.HeadingCount;
    }
    ReportLine(run, text);
}

void WriteReportFileLine(DesignRun& run, const std::string& text) {
    if (SubPrinting()) return;
    SubReportEngine& e = run.report;
    if (e.File == nullptr)
        throw core::RunError(kSubBadFileMode, "報告ファイルが開かれていません。");
    e.File->WriteLine(text);
}

void ClearReportLines(DesignRun& run) {
    SubReportEngine& e = run.report;
    e.PageBuffer.clear();
    e.LineBuffer.assign(kSubLineChars, " ");
    e.ReportColumn = 0;
}

void OutputReportPage(DesignRun& run) {
    SubReportEngine& e = run.report;
    if (!SubPrinting()) {
        // An empty buffer writes no marker. Text lines get a leading blank, which the marker
        // lacks.
        if (!e.PageBuffer.empty()) {
            WriteReportFileLine(run, kPageMarker);
            for (const std::string& line : e.PageBuffer)
                WriteReportFileLine(run, " " + core::TrimRight(line));
        }
        e.PageBuffer.clear();
        return;
    }
    platform::PrinterSurface& p = SubPrinter(run);
    // Lines move to the page buffer's own copy first: a page change outputs nothing twice.
    std::vector<std::string> lines;
    lines.swap(e.PageBuffer);
    // Keeps the block on one page, with two lines to spare: 10 lines of height 20 need 240 below
    // the current position, or the page changes first. A block longer than a page is split by the
    // check inside the loop.
    if ((static_cast<float>(lines.size()) + 2) * e.PrintLineHeight > e.PrintPageHeight - p.CurrentY)
        CheckPageBreak(run, 0);
    for (const std::string& line : lines) {
        if (p.ScaleHeight() < p.CurrentY + 2 * e.PrintLineHeight) CheckPageBreak(run, 0);
        RenderSubMarkupLine(run, line);
    }
}

void RenderSubMarkupLine(DesignRun& run, const std::string& text) {
    SubReportEngine& e = run.report;
    report::engine::DrawMarkupLine(
        SubPrinter(run), text,
        report::engine::MarkupMeasures{e.PrintLineHeight, e.PrintCellWidth, 10 * e.PrintCellWidth,
                                       0},
        [&run] { DesignInternalError(run, 9999); });
}

void CheckPageBreak(DesignRun& run, int16_t endDocument) {
    SubReportEngine& e = run.report;
    platform::PrinterSurface& p = SubPrinter(run);
    auto toOrigin = [&p] {
        p.CurrentX = p.ScaleLeft();
        p.CurrentY = p.ScaleTop();
    };
    // Nothing has been drawn since the page was opened, so no page change is made and no blank
    // page comes out; only the end of the document is still carried out.
    if (core::ToLong(p.CurrentY) == e.PageContentTop) {
        if (endDocument != 0) {
            p.EndDoc();
            toOrigin();
        }
        return;
    }
    PrintPageNumber(run);
    if (endDocument != 0) {
        OutputReportPage(run);
        p.EndDoc();
        toOrigin();
        return;
    }
    // An unknown amount counts as enough. With 2,500,000 bytes free the document is ended, and the
    // loop waits until more than 6,000,000 are free, so the next page does not fall below the
    // lower limit straight away.
    std::optional<uint64_t> free = e.FreeSpace ? e.FreeSpace() : std::nullopt;
    if (!free || *free >= kSubSpoolLow) {
        core::YieldAndCheckAbort();
        p.NewPage();
        toOrigin();
    } else {
        // The spooled pages go to the printer; the report goes on as a new document.
        p.EndDoc();
        toOrigin();
        for (;;) {
            core::YieldAndCheckAbort();
            free = e.FreeSpace ? e.FreeSpace() : std::nullopt;
            if (!free || *free > kSubSpoolResume) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    SetupPrinterText(run);
    SubBlankLine(p);
    // Recorded after the blank lines, because the test at the top of this function compares
    // against it to recognise an untouched page.
    e.PageContentTop = core::ToLong(p.CurrentY);
}

// Mode 0 prints nothing, mode 2 the mark with a number, other modes the mark alone. Printing moves
// the current position to the page's edge, so the position of the text is lost.
void PrintPageNumber(DesignRun& run) {
    SubReportEngine& e = run.report;
    const auto& a = core::app();
    if (a.PageNumbering == 0) return;
    platform::PrinterSurface& p = SubPrinter(run);
    std::string mark = "Ｐ";
    if (a.PageNumbering == 2) mark += core::FormatInteger(e.CurrentPageNumber);
    if (a.PageNumberPosition == 0) {
        p.CurrentY = e.PrintLineHeight;
        p.CurrentX = e.PrintPageWidth - 10 * e.PrintCellWidth;
    } else {
        p.CurrentY = p.ScaleHeight() - 2.1f * e.PrintLineHeight;
        p.CurrentX = (e.PrintPageWidth - p.TextWidth(mark)) / 2;
    }
    p.Print(mark);
    if (a.PageNumbering == 2)
        e.CurrentPageNumber = core::ToShort(static_cast<int32_t>(e.CurrentPageNumber) + 1);
}

void SetupPrinterText(DesignRun& run) {
    SubReportEngine& e = run.report;
    platform::PrinterSurface& p = SubPrinter(run);
    SubBlankLine(p);
    // The font must be set before the measures below are taken from it. The cell is half a
    // full-width character in whole units: a width of 25 gives 12.
    SetSubPrinterFont(run, 9.6f);
    p.SetTextBackground(false, 0xFFFFFF);
    e.PrintLineHeight = p.TextHeight("文字");
    e.PrintCellWidth = static_cast<float>(core::ToLong(p.TextWidth("文")) / 2);
    e.PrintPageHeight = p.ScaleHeight();
    e.PrintPageWidth = p.ScaleWidth();
}

void SetSubPrinterFont(DesignRun& run, float size) {
    report::engine::SetReportFontOn(SubPrinter(run), size);
}

void CheckSubReportPageBreak(DesignRun& run) {
    if (!SubPrinting()) return;
    // Pending lines are drawn first so that the position tested is the real one. With a line
    // height of 20, a section starting above 100 stays on the page.
    OutputReportPage(run);
    platform::PrinterSurface& p = SubPrinter(run);
    if (!(p.CurrentY < 5 * run.report.PrintLineHeight)) CheckPageBreak(run, 0);
}

int16_t SubCheckRatioLine(DesignRun& run, float ratio) {
    ReportLine(run, report::engine::RatioCheckText(ratio));
    return report::engine::RatioCheckFails(ratio) ? 1 : 0;
}

int16_t SubCheckLimitLine(DesignRun& run, float value, float limit) {
    ReportLine(run, report::engine::LimitCheckText(value, limit, kSubThreshold));
    return report::engine::LimitCheckFails(value, limit, kSubThreshold) ? 1 : 0;
}

int16_t SubCheckSpanRatioLine(DesignRun& run, float ratio, float limit) {
    ReportLine(run, report::engine::SpanRatioCheckText(ratio, limit, kSubThreshold));
    // An absent limit passes. With a limit of 300, a ratio of 300 or -320 passes, while 250, 0 or
    // a value that is not a number fails.
    return std::fabs(limit) >= kSubThreshold && (ratio == 0 || !(std::fabs(ratio) >= limit)) ? 1
                                                                                             : 0;
}

}  // namespace sub

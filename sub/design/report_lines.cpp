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

platform::PrinterSurface& SubPrinter() {
    platform::PrinterSurface* p = subReport().Printer;
    if (p == nullptr) throw core::RunError(kSubPrinterError, "プリンタに問題があります。");
    return *p;
}

void DefaultFreeSpace(SubReportEngine& e) {
    e.FreeSpace = [] { return platform::FreeSpace(platform::TempFolder()); };
}

SubReportEngine MakeEngine() {
    SubReportEngine e;
    DefaultFreeSpace(e);
    return e;
}

// Overwrites the line buffer from the current column; characters past the last one are cut,
// the column advances by the whole text.
void PlaceText(const std::string& text) {
    SubReportEngine& e = subReport();
    int32_t at = e.ReportColumn;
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

SubReportEngine& subReport() {
    static SubReportEngine engine = MakeEngine();
    return engine;
}

void ResetSubReportEngine() {
    SubReportEngine& e = subReport();
    platform::PrinterSurface* printer = e.Printer;
    const int32_t top = e.PageContentTop;
    e = MakeEngine();
    e.Printer = printer;
    e.PageContentTop = top;
}

void AppendReportText(const std::string& text) {
    if (SubPrinting()) core::YieldAndCheckAbort();
    PlaceText(text);
}

void ReportLine(const std::string& text) {
    SubReportEngine& e = subReport();
    if (SubPrinting())
        core::YieldAndCheckAbort();
    else
        ++e.ReportLineNumber;
    PlaceText(text);
    std::string line;
    for (const std::string& c : e.LineBuffer) line += c;
    e.PageBuffer.push_back(std::move(line));
    e.LineBuffer.assign(kSubLineChars, " ");
    e.ReportColumn = 0;
    if (e.PageBuffer.size() >= static_cast<size_t>(kSubPageLines)) OutputReportPage();
}

void ReportHeadingLine(const std::string& text) {
    SubReportEngine& e = subReport();
    if (!SubPrinting() && e.HeadingCount < kSubHeadings) {
        e.HeadingTexts[static_cast<size_t>(e.HeadingCount)] = text;
        e.HeadingLines[static_cast<size_t>(e.HeadingCount)] = core::ToShort(e.ReportLineNumber);
        ++e.HeadingCount;
    }
    ReportLine(text);
}

void WriteReportFileLine(const std::string& text) {
    if (SubPrinting()) return;
    SubReportEngine& e = subReport();
    if (e.File == nullptr)
        throw core::RunError(kSubBadFileMode, "報告ファイルが開かれていません。");
    e.File->WriteLine(text);
}

void ResetReportLine() {
    SubReportEngine& e = subReport();
    e.PageBuffer.clear();
    e.LineBuffer.assign(kSubLineChars, " ");
    e.ReportColumn = 0;
}

void OutputReportPage() {
    SubReportEngine& e = subReport();
    if (!SubPrinting()) {
        if (!e.PageBuffer.empty()) {
            WriteReportFileLine(kPageMarker);
            for (const std::string& line : e.PageBuffer)
                WriteReportFileLine(" " + core::TrimRight(line));
        }
        e.PageBuffer.clear();
        return;
    }
    platform::PrinterSurface& p = SubPrinter();
    // Lines move to the page buffer's own copy first: a page change outputs nothing twice.
    std::vector<std::string> lines;
    lines.swap(e.PageBuffer);
    if ((static_cast<float>(lines.size()) + 2) * e.PrintLineHeight > e.PrintPageHeight - p.CurrentY)
        CheckPageBreak(0);
    for (const std::string& line : lines) {
        if (p.ScaleHeight() < p.CurrentY + 2 * e.PrintLineHeight) CheckPageBreak(0);
        RenderSubMarkupLine(line);
    }
}

void RenderSubMarkupLine(const std::string& text) {
    SubReportEngine& e = subReport();
    report::engine::DrawMarkupLine(
        SubPrinter(), text,
        report::engine::MarkupMeasures{e.PrintLineHeight, e.PrintCellWidth, 10 * e.PrintCellWidth,
                                       0},
        [] { DesignInternalError(9999); });
}

void CheckPageBreak(int16_t endDocument) {
    SubReportEngine& e = subReport();
    platform::PrinterSurface& p = SubPrinter();
    auto toOrigin = [&p] {
        p.CurrentX = p.ScaleLeft();
        p.CurrentY = p.ScaleTop();
    };
    if (core::ToLong(p.CurrentY) == e.PageContentTop) {
        if (endDocument != 0) {
            p.EndDoc();
            toOrigin();
        }
        return;
    }
    PrintPageNumber();
    if (endDocument != 0) {
        OutputReportPage();
        p.EndDoc();
        toOrigin();
        return;
    }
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
    SetupPrinterText();
    SubBlankLine(p);
    e.PageContentTop = core::ToLong(p.CurrentY);
}

void PrintPageNumber() {
    SubReportEngine& e = subReport();
    const auto& a = core::app();
    if (a.PageNumbering == 0) return;
    platform::PrinterSurface& p = SubPrinter();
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

void SetupPrinterText() {
    SubReportEngine& e = subReport();
    platform::PrinterSurface& p = SubPrinter();
    SubBlankLine(p);
    SetSubPrinterFont(9.6f);
    p.SetTextBackground(false, 0xFFFFFF);
    e.PrintLineHeight = p.TextHeight("文字");
    e.PrintCellWidth = static_cast<float>(core::ToLong(p.TextWidth("文")) / 2);
    e.PrintPageHeight = p.ScaleHeight();
    e.PrintPageWidth = p.ScaleWidth();
}

void SetSubPrinterFont(float size) {
    report::engine::SetReportFontOn(SubPrinter(), size);
}

void CheckSubReportPageBreak() {
    if (!SubPrinting()) return;
    OutputReportPage();
    platform::PrinterSurface& p = SubPrinter();
    if (!(p.CurrentY < 5 * subReport().PrintLineHeight)) CheckPageBreak(0);
}

int16_t SubCheckRatioLine(float ratio) {
    ReportLine(report::engine::RatioCheckText(ratio));
    return report::engine::RatioCheckFails(ratio) ? 1 : 0;
}

int16_t SubCheckLimitLine(float value, float limit) {
    ReportLine(report::engine::LimitCheckText(value, limit, kSubThreshold));
    return report::engine::LimitCheckFails(value, limit, kSubThreshold) ? 1 : 0;
}

int16_t SubCheckSpanRatioLine(float ratio, float limit) {
    ReportLine(report::engine::SpanRatioCheckText(ratio, limit, kSubThreshold));
    return std::fabs(limit) >= kSubThreshold && (ratio == 0 || !(std::fabs(ratio) >= limit)) ? 1
                                                                                             : 0;
}

}  // namespace sub

#pragma once
// The sub program's report line engine: a line of 120 characters assembled from pieces, a page
// buffer of up to 100 finished lines, and its output into the report file (file mode,
// core::app().PrintMode 0) or onto the printer (PrintMode 1), where blocks are kept together,
// pages change with their page mark and the markup is rendered (report_engine/markup_render.h).
// Its state is the run's (DesignRun::report): each run writes its own.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datafile/file_channel.h"
#include "platform/printer_surface.h"

namespace sub {

struct DesignRun;

constexpr int kSubLineChars = 120;
constexpr int kSubPageLines = 100;
constexpr int kSubHeadings = 21;
// The marker that opens every output of the page buffer in the report file.
extern const char* const kPageMarker;

// Free bytes in the temporary folder, where the spooler writes.
std::optional<uint64_t> SpoolFreeSpace();

// Free bytes in the temporary folder, where the spooler writes.
std::optional<uint64_t> SpoolFreeSpace();

struct SubReportEngine {
    std::vector<std::string> LineBuffer = std::vector<std::string>(kSubLineChars, " ");
    int32_t ReportColumn = 0;
    std::vector<std::string> PageBuffer;  // finished lines, at most kSubPageLines
    int32_t ReportLineNumber = 1;         // file mode: number of the next report line
    std::array<std::string, kSubHeadings> HeadingTexts;
    std::array<int16_t, kSubHeadings> HeadingLines{};
    int16_t HeadingCount = 0;

    // File mode: where the report lines go (the report driver opens it), and the report file's
    // text while the pass writes it, which the engine holds until the pass ends; it replaces the
    // file at the end.
    datafile::FileChannel* File = nullptr;
    std::unique_ptr<datafile::FileChannel> ReportText;

    // Printer mode.
    platform::PrinterSurface* Printer = nullptr;
    float PrintLineHeight = 0;
    float PrintCellWidth = 0;
    float PrintPageHeight = 0;
    float PrintPageWidth = 0;
    int32_t PageContentTop = 0;
    int16_t CurrentPageNumber = 1;
    // Free bytes where the spooler writes; nothing when it cannot be asked (then unlimited).
    std::function<std::optional<uint64_t>()> FreeSpace = SpoolFreeSpace;
};

void AppendReportText(DesignRun& run, const std::string& text);
void ReportLine(DesignRun& run, const std::string& text = {});
void ReportHeadingLine(DesignRun& run, const std::string& text);
void WriteReportFileLine(DesignRun& run, const std::string& text);
// Empties the line and page buffers: the start of a pass.
void ClearReportLines(DesignRun& run);
void OutputReportPage(DesignRun& run);
void RenderSubMarkupLine(DesignRun& run, const std::string& text);
void CheckPageBreak(DesignRun& run, int16_t endDocument);
void PrintPageNumber(DesignRun& run);
void SetupPrinterText(DesignRun& run);
void SetSubPrinterFont(DesignRun& run, float size);

// A section starts on a fresh printer page unless the page is still at its top; nothing in
// file mode.
void CheckSubReportPageBreak(DesignRun& run);
// The check lines: they finish the current line with their verdict text; true (1) when the
// check fails. Limits below 1e-6 count as absent.
int16_t SubCheckRatioLine(DesignRun& run, float ratio);
int16_t SubCheckLimitLine(DesignRun& run, float value, float limit);
int16_t SubCheckSpanRatioLine(DesignRun& run, float ratio, float limit);

}  // namespace sub

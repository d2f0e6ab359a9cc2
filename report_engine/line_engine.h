#pragma once
// The report line engine. A writer places texts at a column cursor of a 200-character line,
// ends the line, and the engine holds finished lines in a block of up to 300. A flushed block
// goes into the report work file "PRINT.TMP" (file mode, core::app().PrintMode 0) or onto the
// printer (printer mode, PrintMode 1), where the engine paginates: it keeps a block together
// when it fits, prints page marks, repeats a long table's header on every page, wraps free
// text and renders the inline markup.
//
// Markup: "~" and one character. "~A".."~B" superscript, "~C".."~D" subscript, "~U".."~V"
// square root, "~R".."~S" not satisfied (red on screen, plain on paper), "~Z" a neutral
// filler; a line beginning "~!" sets (with a number of points) or ends (alone) a font size on
// paper. Codes take two characters in the line and no place on paper.
//
// Columns of the line buffer count characters (a full-width character is one); widths on
// paper, cells of tables and core::ReplaceBytesAt count CP932 bytes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/printer_surface.h"

namespace datafile {
class FileChannel;
}

namespace report::engine {

constexpr int kLineChars = 200;
constexpr int kBlockLines = 300;
// The NG mark that ends a failed check line.
inline constexpr const char* kNgMark = "~RNG !!!!!~S";

struct LineEngine {
    LineEngine();
    ~LineEngine();
    LineEngine(const LineEngine&) = delete;
    LineEngine& operator=(const LineEngine&) = delete;

    // --- line and block
    // One character of the line being built: its UTF-8 bytes (at most four).
    struct LineCell {
        std::array<char, 4> bytes{' '};
        uint8_t size = 1;
    };
    std::array<LineCell, kLineChars> ReportLineBuffer{};  // blank cells to begin with
    int32_t ReportLineUsed = 0;                           // cells from here on are blank
    int32_t ReportColumn = 0;                             // characters placed so far
    std::vector<std::string> ReportBlockLines;  // finished lines not yet written or printed
    int16_t WidestReportLine = 0;  // widest line written to the report file in this run
    // Failed checks met while the report is written (file mode); the calculation sets it to 0.
    int16_t NgCount = 0;

    // --- work files (paths set at start-up) and their open channels in file mode
    std::string ReportFilePath;                             // "PRINT.TMP"
    std::string LargeRatioFilePath;                         // "PRINTK.TMP"
    std::string ReportFilePathT;                            // "PRINTT.TMP"
    std::unique_ptr<datafile::FileChannel> ReportFile;      // file 2
    std::unique_ptr<datafile::FileChannel> LargeRatioFile;  // file 3
    std::unique_ptr<datafile::FileChannel> ResultFileT;     // file 21

    // --- printer mode
    platform::PrinterSurface* Printer = nullptr;  // the surface a printer run draws on
    float PrintLineHeight = 0;                    // LH: height of "文字" in the report font
    std::array<float, 2> PrintCharWidth{};        // [0] CW of a byte column, [1] half of "文"
    float PrintPageHeight = 0;
    float PrintPageWidth = 0;
    int32_t PageTopY = 0;  // y of the first text line of the current page
    int16_t PageMarksEnabled = 0;
    int16_t FontOverrideActive = 0;
    float FontOverrideSize = 0;
    std::string CurrentFontName;
    float CurrentFontSize = 0;
    float ReportFontSize = 9.6f;
    int16_t CurrentPageNumber = 1;
    std::array<int16_t, 3> PrintOptions{};  // [1] date and time at the foot, [2] contents pages
    int16_t DiagramPageOpen = 0;            // -1 while a page of the diagram program is printed

    // --- paged table (printer mode)
    std::vector<std::string> TableHeldLines;
    int32_t TableHeldCount = 0;
    int32_t TableHeaderLast = 0;
    std::string TableAnchorText;
    std::string TableClosingText;

    // --- figure texts collected for output around a figure
    std::vector<std::string> FigureTextList;
    int32_t FigureTextCount = 0;
    std::string FigureTextPending;

    // --- services of other parts of the program. The page references (page_refs.h) of the
    // registered keys are stamped with the page of the next printed line and at each page end.
    std::function<void(int16_t page)> StampFirstPages;
    std::function<void(int16_t page)> StampLastPages;
    // A report part registers its summary-sheet item before its first and after its last
    // page; by default into the page references (page_refs.h).
    std::function<void(int16_t item)> RegisterSummaryItemFirst;
    std::function<void(int16_t item)> RegisterSummaryItemLast;
    // Free bytes where the print spooler writes; nothing when it cannot be asked.
    std::function<std::optional<uint64_t>()> SpoolFreeSpace;
    // Date and time of the page foot.
    std::function<std::string()> PageFootDateTime;
};

LineEngine& lineEngine();
// Fresh engine state with default services; the work-file paths are kept.
void ResetLineEngine();
// Makes EndReportLine and OutputWrappedText of the core services reach this engine.
void InstallLineEngineHooks();

// Shown in place of an internal-error box while a report is written into the work files
// (an unattended run must never wait for a box): the line goes to the message log, and is
// tallied with the run's faults (core::NoteInternalError).
void ReportInternalError(int16_t code);

// User text placed into a report line: every "~" becomes the full-width "～", so that the
// text can neither open a markup code nor change the rendering.
std::string EscapeMarkup(const std::string& text);

// ---- building lines
void PutReportText(const std::string& text);
// Places `text` at the current column and finishes the line into the block. Returns 0.
int16_t EndReportLine(const std::string& text = {});
void ClearReportLine();
void FlushReportBlock();
void OutputWrappedText(const std::string& text, int16_t indent);
void WriteToFile3(const std::string& text);

// ---- work files (file mode)
void OpenReportFiles();
// Writes and closes whatever is open; the three empty end lines only with `endLines`.
void CloseReportFiles(bool endLines);
// The result records file ("PRINTT.TMP") for the column check's records.
datafile::FileChannel* ResultRecordsFile();

// ---- pages (printer mode; in file mode the first two do nothing)
void CheckReportPageBreak();
void EnsurePageSpace(int16_t lines);
void NewPrinterPage(bool final);
// The printer ends its page and begins the next one, which gets the report font and a blank
// line (no page marks: the caller draws them when the page is its own).
void EjectPrinterPage();
// The second half of that: report font and a blank line on a page just begun.
void PrepareNewPrinterPage();
void PrintPageMarks();
void StartPrinterPage();
// The first page of a printer run: page set-up, one blank line, and the left margin's unit.
void BeginPrinterPages();
void SetPrinterFont(float size);
void FitTextScale(int16_t columns, float width, int16_t automatic, int16_t fixedSize,
                  int16_t minimumSize, int16_t maximumSize);
bool CheckPrinter();
// Prints one line on paper, markup rendered.
void RenderMarkupLine(const std::string& line);

// ---- paged tables
void OutputTextRange(const std::vector<std::string>& lines, int32_t first, int32_t last,
                     int32_t anchorIndex, int32_t closingIndex);
// The same of a table's frame kept as read-only texts.
void OutputTextRange(std::span<const char* const> lines, int32_t first, int32_t last,
                     int32_t anchorIndex, int32_t closingIndex);
void OutputHeading(const std::string& text);

// Whether a ratio check fails: the ratio is above 1.0 in size (a negative ratio, from a force
// against the usual sense, is judged as much as a positive one).
bool RatioCheckFails(float ratio);
// The text a ratio check line ends with: " ≦ 1.0 OK", or " ＞ 1.0 " and the NG mark when the
// check fails.
std::string RatioCheckText(float ratio);
// A ratio right-aligned in `width` with two decimals, between the red pair when its size is
// above `limit` (`marked` is then set), else between the neutral pair.
std::string MarkedRatioCell(float ratio, float limit, int16_t width, bool& marked);
// The text a limit check line ends with: nothing when |limit| is below `threshold`, else " ＞ "
// or " ≦ " and the limit with two decimals, then the NG mark or " OK". A value of 0 (a
// deflection of nothing) is within any positive limit.
std::string LimitCheckText(float value, float limit, float threshold);
// Whether that check fails: a limit is given and the value exceeds it.
bool LimitCheckFails(float value, float limit, float threshold);
// The same for a span ratio (span / deflection) against the denominator n: " ≦ l/n OK" when
// |ratio| reaches n, " ＞ l/n" and the NG mark when it does not.
std::string SpanRatioCheckText(float ratio, float n, float threshold);
// ---- check lines: end the line with the standard text; 1 when the check fails, else 0
int16_t CheckRatioLine(float ratio);
int16_t CheckRatioFigureText(float ratio);
int16_t CheckLimitLine(float value, float limit);
int16_t CheckSpanRatioLine(float ratio, float n);
int16_t CheckMinRatioLine(float value);

// The closing "    ＯＫ！" of a calculation, or of a check that may be its last step: only when
// the report counted no failed check (NgCount, which also counts the failures logged as
// warnings, such as the stiffness ratio) and the calculation logged no error line.
void AddClosingOkLine();

// ---- figure-text list
void AppendFigureText(const std::string& text);
void AddReportFigureRef(const std::string& text);
void ClearFigureText();
void EmitFigureText();

}  // namespace report::engine

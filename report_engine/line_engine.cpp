/*
 * Turns report text into finished lines and sends them to a work file or to printer pages,
 * depending on the application's print mode. Text is placed in a cell buffer at a running column;
 * ending the line joins the cells into a string held in a block, and flushing the block writes it
 * to the file or draws it, turning pages as needed. The state is shared through one LineEngine
 * object. On paper the page measures must be set up before the first flush, because the page-break
 * tests depend on them. Table rows and figure texts wait in lists of their own before they join
 * the block.
 */
#include "report_engine/line_engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <thread>

#include "core/app_state.h"
#include "core/char_slots.h"
#include "core/cp932.h"
#include "core/fatal_error.h"
#include "core/fields.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/run_error.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "report_engine/markup_render.h"
#include "report_engine/page_refs.h"

namespace report::engine {

namespace {

// Run-time error of a printer that cannot be used.
constexpr int kPrinterError = 482;
// Free spooling space below which a printer run ends its document, and above which it goes on.
constexpr uint64_t kSpoolLow = 3000000;
// Higher than kSpoolLow, so that the page after a wait does not end the document again at once.
constexpr uint64_t kSpoolResume = 6000000;

// Kept behind a pointer so that ResetLineEngine can swap the whole engine; a reference taken from
// lineEngine() must not be kept across a reset.
std::unique_ptr<LineEngine>& EngineSlot() {
    static std::unique_ptr<LineEngine> engine = std::make_unique<LineEngine>();
    return engine;
}

bool PrinterMode() {
    return core::app().PrintMode == 1;
}

platform::PrinterSurface& P() {
    platform::PrinterSurface* p = lineEngine().Printer;
    if (p == nullptr) throw core::RunError(kPrinterError, "プリンタに問題があります。");
    return *p;
}

// Place raises ReportLineUsed past every cell it writes, so the cells beyond it need no clearing.
// The column is not reset here; the callers do that.
void ClearCells(LineEngine& e) {
    std::fill_n(e.ReportLineBuffer.begin(), e.ReportLineUsed, LineEngine::LineCell{});
    e.ReportLineUsed = 0;
}

std::string Blanks(int32_t n) {
    return std::string(static_cast<size_t>(std::max(n, 0)), ' ');
}

// Overwrites the line buffer from the current column with the characters of `text`; what
// would fall past the last column is cut off.
void Place(const std::string& text) {
    LineEngine& e = lineEngine();
    // Works on a copy of the column: PutReportText advances the real one, by the full text even
    // when part of it was cut off.
    int32_t at = e.ReportColumn;
    for (size_t i = 0; i < text.size() && at < kLineChars; ++at) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t size = lead < 0x80 ? 1 : core::CharSizeAt(text, i);
        // With the column at -2 the first two characters are dropped and the third lands in cell
        // 0.
        if (at >= 0) {
            LineEngine::LineCell& cell = e.ReportLineBuffer[static_cast<size_t>(at)];
            // Bytes beyond the new size keep what an earlier character left; Joined advances by
            // the size alone, so they never show.
            for (size_t k = 0; k < size; ++k) cell.bytes[k] = text[i + k];
            cell.size = static_cast<uint8_t>(size);
        }
        i += size;
    }
    e.ReportLineUsed = std::max(e.ReportLineUsed, std::min(at, kLineChars));
}

std::string Joined(const LineEngine& e) {
    const auto used = static_cast<size_t>(e.ReportLineUsed);
    // Four bytes for each used cell is the longest UTF-8 form, so the fixed four-byte copies below
    // stay inside the string even at the last used cell.
    std::string line(used * 4 + (kLineChars - used), ' ');
    size_t n = 0;
    for (size_t k = 0; k < used; ++k) {
        // All four bytes go over; the next cell (or the blanks below) writes over the unused.
        const LineEngine::LineCell& c = e.ReportLineBuffer[k];
        std::memcpy(line.data() + n, c.bytes.data(), 4);
        n += c.size;
    }
    line.resize(n);
    line.append(kLineChars - used, ' ');  // the blank cells after the last one written
    return line;
}

// Joined(e) after Place(text) on a line with no cell written and the column at its start: the
// characters of `text` (as Place cuts them) up to the last column, then the blank cells.
std::string JoinedAlone(const std::string& text) {
    const char* const p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    int32_t cells = 0;
    while (i < n && cells < kLineChars) {
        // In an ASCII run one byte is one cell, so the run is limited to the number of cells still
        // free.
        const size_t run =
            core::AsciiRunEnd(p, i, std::min(n, i + static_cast<size_t>(kLineChars - cells)));
        cells += static_cast<int32_t>(run - i);
        i = run;
        if (i == n || cells == kLineChars) break;
        // A sequence cut short by the end of the text is limited to the bytes that remain and
        // still takes one cell.
        i += std::min(core::Utf8SequenceLength(static_cast<unsigned char>(p[i])),
                      n - i);  // as CharSizeAt
        ++cells;
    }
    std::string line;
    line.reserve(i + static_cast<size_t>(kLineChars - cells));
    line.append(text, 0, i);
    line.append(static_cast<size_t>(kLineChars - cells), ' ');
    return line;
}

// The end of the line without its trailing blanks (0 for a blank line), eight bytes at a time.
size_t EndWithoutBlanks(const std::string& line) {
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    // For "AB" and 20 blanks the end goes from 22 to 14 to 6 in steps of eight, then byte by byte
    // to 2.
    size_t end = line.size();
    for (uint64_t word; end >= 8; end -= 8) {
        std::memcpy(&word, line.data() + end - 8, 8);
        if (word != kBlanks) break;
    }
    while (end > 0 && line[end - 1] == ' ') --end;
    return end;
}

// Moves to the start of the next line without printing anything.
void PrintBlankLine(platform::PrinterSurface& p) {
    p.CurrentX = p.ScaleLeft();
    p.CurrentY += p.TextHeight("Ag");
}

// The printer's position after a page was ejected or the document ended.
void ToPageOrigin(platform::PrinterSurface& p) {
    p.CurrentX = p.ScaleLeft();
    p.CurrentY = p.ScaleTop();
}

std::string LocalDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d  %H:%M:%S", &tm);
    return buf;
}

// The page code calls these through the engine, so replacing a member changes the behaviour
// without touching that code. A reset brings the defaults back, so replacements have to be
// installed again after it.
void SetDefaultServices(LineEngine& e) {
    e.StampFirstPages = [](int16_t page) { report::engine::StampFirstPages(page); };
    e.StampLastPages = [](int16_t page) { report::engine::StampLastPages(page); };
    e.RegisterSummaryItemFirst = [](int16_t item) {
        report::engine::RegisterSummaryItemFirst(item);
    };
    e.RegisterSummaryItemLast = [](int16_t item) { report::engine::RegisterSummaryItemLast(item); };
    e.SpoolFreeSpace = [] { return platform::FreeSpace(platform::TempFolder()); };
    e.PageFootDateTime = LocalDateTime;
}

// The pointer is empty before OpenReportFiles and after CloseReportFiles; a write at such a time
// ends in a run error instead of a null access.
void WriteTo(datafile::FileChannel* file, const std::string& line) {
    if (file == nullptr)
        throw core::RunError(core::errors::kBadFileName, "レポートファイルが開かれていません。");
    file->WriteLine(line);
}

// Flushing into "PRINT.TMP": each line without its trailing blanks, after one blank.
void FlushToFile() {
    LineEngine& e = lineEngine();
    thread_local std::string line;  // kept from line to line: its room is allocated once
    for (const std::string& held : e.ReportBlockLines) {
        const size_t end = EndWithoutBlanks(held);
        line.assign(1, ' ');
        line.append(held, 0, end);
        // While ASCII is one byte in both forms no character is wider than its bytes: a line of
        // no more bytes than the widest line so far cannot be wider.
        if (!core::AsciiIsCp932() ||
            line.size() > static_cast<size_t>(std::max<int16_t>(e.WidestReportLine, 0)))
            e.WidestReportLine = std::max(e.WidestReportLine, core::MarkupWidth(line));
        WriteTo(e.ReportFile.get(), line);
    }
    e.ReportBlockLines.clear();
}

// Flushing onto paper: the block stays on one page when it fits there; two line heights stay
// free at the foot of every page for the page marks.
void FlushToPrinter() {
    LineEngine& e = lineEngine();
    platform::PrinterSurface& p = P();
    // The lines leave the engine before any drawing, so a line ended meanwhile starts a new block
    // and an exception leaves none of these behind to be printed twice.
    std::vector<std::string> lines = std::move(e.ReportBlockLines);
    e.ReportBlockLines.clear();
    const float lh = e.PrintLineHeight;
    // Ten lines of height 20 need (10 + 2) * 20 = 240; with 200 left the block starts on a new
    // page. A block taller than a page is broken by the test at the end of the loop.
    if ((static_cast<float>(lines.size()) + 2) * lh > e.PrintPageHeight - p.CurrentY)
        NewPrinterPage(false);
    for (const std::string& line : lines) {
        // Such a line is a command and takes no paper. Alone it ends the font override; followed
        // by a number it sets the override size, which then holds for later lines and blocks too.
        // Held lines are padded with blanks, hence the Trim.
        if (line.compare(0, 2, "~!") == 0) {
            if (core::Trim(line) == "~!") {
                e.FontOverrideActive = 0;
            } else {
                e.FontOverrideActive = -1;
                e.FontOverrideSize = static_cast<float>(core::ParseNumberOf(line.substr(2)));
            }
        } else {
            RenderMarkupLine(line);
        }
        // This can leave a page begun with nothing on it; NewPrinterPage recognises it through
        // PageIsFresh and does not turn it again.
        if (e.PrintPageHeight < p.CurrentY + 2 * lh) NewPrinterPage(false);
    }
}

// Nothing printed since the page began: the print position is still the page's first line.
bool PageIsFresh(const platform::PrinterSurface& p) {
    // PageTopY was stored through ToLong, so the position must go through it too or a fraction
    // would make a fresh page look used.
    return core::ToLong(p.CurrentY) == lineEngine().PageTopY;
}

}  // namespace

LineEngine::LineEngine() {
    SetDefaultServices(*this);
}
LineEngine::~LineEngine() = default;

LineEngine& lineEngine() {
    return *EngineSlot();
}

// Only the three file paths survive. Printer, held lines, page number and open files belong to the
// old engine, so the printer has to be set and the files opened again.
void ResetLineEngine() {
    auto& slot = EngineSlot();
    auto fresh = std::make_unique<LineEngine>();
    fresh->ReportFilePath = slot->ReportFilePath;
    fresh->LargeRatioFilePath = slot->LargeRatioFilePath;
    fresh->ReportFilePathT = slot->ReportFilePathT;
    slot = std::move(fresh);
}

void InstallLineEngineHooks() {
    auto& h = core::reportLineHooks();
    h.EndReportLine = [](const std::string& text) { return EndReportLine(text); };
    h.OutputWrappedText = [](const std::string& text, int16_t indent) {
        OutputWrappedText(text, indent);
    };
}

void ReportInternalError(int16_t code) {
    if (PrinterMode()) {
        core::ShowFatalError(code);
        return;
    }
    core::AddCalcMessage("致命的エラー F" + std::to_string(code), -1, -1, -1, -1, -1, -1);
    core::NoteInternalError(code);
}

// The tilde starts the markup codes, so in plain text it becomes the full-width one and cannot be
// read as a code. Testing single bytes works in UTF-8, where no byte of a longer character equals
// an ASCII character.
std::string EscapeMarkup(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '~')
            out += "～";
        else
            out += c;
    }
    return out;
}

// ---- building lines

void PutReportText(const std::string& text) {
    if (PrinterMode()) core::YieldAndCheckAbort();
    Place(text);
    // The column counts characters, as the cells do, not bytes or printed width.
    lineEngine().ReportColumn += core::CharCount(text);
}

int16_t EndReportLine(const std::string& text) {
    LineEngine& e = lineEngine();
    if (PrinterMode())
        core::YieldAndCheckAbort();
    else
        ++core::app().ReportLineNumber;
    if (e.ReportLineUsed == 0 && e.ReportColumn == 0) {
        e.ReportBlockLines.push_back(JoinedAlone(text));  // the line is the text alone
    } else {
        Place(text);
        e.ReportBlockLines.push_back(Joined(e));
        ClearCells(e);
        e.ReportColumn = 0;
    }
    // Keeps the block from growing without bound. On paper it also limits how many lines can be
    // kept together on one page to kBlockLines.
    if (e.ReportBlockLines.size() >= static_cast<size_t>(kBlockLines)) FlushReportBlock();
    return 0;
}

// Throws away the lines still held in the block as well as the current one; whatever must appear
// has to be flushed first.
void ClearReportLine() {
    LineEngine& e = lineEngine();
    e.WidestReportLine = 0;
    e.ReportBlockLines.clear();
    ClearCells(e);
    e.ReportColumn = 0;
}

// Also marks the end of a group: on paper the lines held since the last flush are kept on one page
// if they fit.
void FlushReportBlock() {
    if (PrinterMode())
        FlushToPrinter();
    else
        FlushToFile();
}

void OutputWrappedText(const std::string& text, int16_t indent) {
    const int32_t indentChars = std::max<int32_t>(indent, 0);
    // The tilde is replaced before the line is measured, because its replacement is wider.
    std::string line = Blanks(indentChars) + core::ExpandTabs(EscapeMarkup(text), 4);
    if (!PrinterMode()) {
        EndReportLine(line);
        return;
    }
    platform::PrinterSurface& p = P();
    const int32_t letter = core::ToLong(p.TextWidth("a"));
    // The limit below divides by this width; without a usable one the line goes out uncut.
    if (letter <= 0) {
        EndReportLine(line);
        return;
    }
    // A page 6000 wide with a letter of 50 gives 6000 / 50 - 15 = 105 columns, the indent
    // included.
    const int32_t limit = core::ToLong(lineEngine().PrintPageWidth) / letter - 15;
    bool cut = false;
    while (core::ByteLength(line) > limit) {
        const std::vector<core::TextChar> chars = core::SplitChars(line);
        const int32_t total = static_cast<int32_t>(chars.size());
        if (total <= indentChars) {
            if (cut) return;  // all text is out; the indent alone makes no line
            break;
        }
        int32_t i = 0;
        int32_t bytes = 0;
        while (i < total && bytes + chars[static_cast<size_t>(i)].width <= limit)
            bytes += chars[static_cast<size_t>(i++)].width;
        auto charAt = [&](int32_t k) {  // character k from 1; empty outside the line
            if (k < 1 || k > total) return std::string();
            const core::TextChar& c = chars[static_cast<size_t>(k - 1)];
            return line.substr(c.start, c.size);
        };
        // If the last character that fits may not end a line, it moves down to the next one.
        // Otherwise, if the character after it may not begin a line, it is pulled up, even though
        // this line then exceeds the limit. Only one of the two shifts is made.
        if (core::LineBreakRules(charAt(i), 1))
            --i;
        else if (core::LineBreakRules(charAt(i + 1), 0))
            ++i;
        // Every line carries at least one character of the text, so the wrap always ends.
        i = std::min(std::max(i, indentChars + 1), total);
        const size_t at = i < total ? chars[static_cast<size_t>(i)].start : line.size();
        EndReportLine(line.substr(0, at));
        // The indent went out with the first part, so it is put back to align the rest under it.
        // The loop then measures the new line like the first.
        line = Blanks(indentChars) + line.substr(at);
        cut = true;
    }
    EndReportLine(line);
}

void WriteToFile3(const std::string& text) {
    LineEngine& e = lineEngine();
    if (e.LargeRatioFile == nullptr && PrinterMode()) return;  // the list goes to the file only
    // In file mode a list that is not open is an error, raised by WriteTo.
    WriteTo(e.LargeRatioFile.get(), " " + text);
}

// ---- work files

void OpenReportFiles() {
    LineEngine& e = lineEngine();
    e.ReportFile = datafile::FileChannel::ForWriting(e.ReportFilePath);
    e.LargeRatioFile = datafile::FileChannel::ForWriting(e.LargeRatioFilePath);
    e.ResultFileT = datafile::FileChannel::ForWriting(e.ReportFilePathT);
}

void CloseReportFiles(bool endLines) {
    LineEngine& e = lineEngine();
    // Moving the channels out empties the engine's pointers first, so a failed close leaves no
    // half-closed file behind and a second call does nothing.
    std::unique_ptr<datafile::FileChannel> files[3] = {
        std::move(e.ResultFileT), std::move(e.ReportFile), std::move(e.LargeRatioFile)};
    std::optional<core::RunError> failure;
    for (int k = 0; k < 3; ++k) {
        if (!files[k]) continue;
        try {
            // Index 0 is the result records file, which gets no closing blank lines; the two text
            // files do.
            if (endLines && k > 0)
                for (int n = 0; n < 3; ++n) files[k]->WriteLine();
            files[k]->Close();
        } catch (const core::RunError& err) {
            // The first failure is kept and thrown only after all three files have been tried, so
            // one bad file does not leave the others open.
            if (!failure) failure = err;
        }
    }
    if (failure) throw *failure;
}

// The engine keeps ownership; the pointer is null while the files are closed and must not be used
// after CloseReportFiles.
datafile::FileChannel* ResultRecordsFile() {
    return lineEngine().ResultFileT.get();
}

// ---- pages

void CheckReportPageBreak() {
    if (!PrinterMode()) return;
    // CurrentY counts only what is already drawn, so held lines must go out before it is tested. A
    // page with less than five line heights used is kept, which avoids nearly empty pages.
    FlushReportBlock();
    if (P().CurrentY < 5 * lineEngine().PrintLineHeight) return;
    NewPrinterPage(false);
}

void EnsurePageSpace(int16_t lines) {
    if (!PrinterMode()) return;
    FlushReportBlock();
    LineEngine& e = lineEngine();
    // Asks for exactly this many line heights. The two that FlushToPrinter keeps free at the foot
    // are not included, so a caller that needs them must count them in.
    if (lines * e.PrintLineHeight > e.PrintPageHeight - P().CurrentY) NewPrinterPage(false);
}

void NewPrinterPage(bool final) {
    LineEngine& e = lineEngine();
    platform::PrinterSurface& p = P();
    // Lines still held at the end go out before the last page's marks, never after them.
    if (final && !e.ReportBlockLines.empty()) FlushReportBlock();
    // An untouched page is neither marked nor ejected, so repeated calls make no empty pages; at
    // the end of the report only the document is closed.
    if (PageIsFresh(p)) {
        if (final) {
            p.EndDoc();
            ToPageOrigin(p);
        }
        return;
    }
    // The marks belong to the page being closed, so they must be drawn before EndDoc or NewPage.
    PrintPageMarks();
    if (final) {
        p.EndDoc();
        ToPageOrigin(p);
        return;
    }
    // No value means the free space is unknown, and the page is then turned normally. With
    // 2,000,000 bytes free the document ends here and the loop waits until more than 6,000,000 are
    // free.
    std::optional<uint64_t> free = e.SpoolFreeSpace();
    if (free && *free < kSpoolLow) {
        // The spooled pages go to the printer; the report goes on as a new document.
        p.EndDoc();
        ToPageOrigin(p);
        for (;;) {
            // Checked on every turn, so that the run can still be aborted if the space never
            // becomes free.
            core::YieldAndCheckAbort();
            free = e.SpoolFreeSpace();
            if (!free || *free > kSpoolResume) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    } else {
        core::YieldAndCheckAbort();
        // While a diagram page is open the page is not turned here; the font, the measures and the
        // page top are still set again below.
        if (e.DiagramPageOpen == 0) {
            p.NewPage();
            ToPageOrigin(p);
        }
    }
    PrepareNewPrinterPage();
}

// Turns the page unconditionally: no flush, no page marks and no step of the page number. Lines
// still held will be drawn on the new page.
void EjectPrinterPage() {
    platform::PrinterSurface& p = P();
    p.NewPage();
    ToPageOrigin(p);
    PrepareNewPrinterPage();
}

void PrepareNewPrinterPage() {
    platform::PrinterSurface& p = P();
    // Comes first because the blank line is measured in the font it sets. PageTopY is stored last,
    // after that move, since PageIsFresh compares against the position where the first text goes.
    StartPrinterPage();
    PrintBlankLine(p);
    lineEngine().PageTopY = core::ToLong(p.CurrentY);
}

void PrintPageMarks() {
    LineEngine& e = lineEngine();
    if (e.PageMarksEnabled != -1) return;
    platform::PrinterSurface& p = P();
    const float lh = e.PrintLineHeight;
    if (e.PrintOptions[1] != 0) {
        // The trailing blanks are part of the right-aligned text and keep the time away from the
        // page edge.
        const std::string stamp = e.PageFootDateTime() + Blanks(13);
        p.CurrentY = e.PrintPageHeight - 1.5f * lh;
        p.CurrentX = e.PrintPageWidth - p.TextWidth(stamp);
        p.Print(stamp);
    }
    const int16_t numbering = core::app().PageNumbering;
    // With 0 there is no mark and no counting; 2 prints the number and counts on; other values
    // print the bare letter and leave the number as it is.
    if (numbering == 0) return;
    std::string mark = "Ｐ";
    if (numbering == 2) mark += core::FormatInteger(e.CurrentPageNumber);
    if (core::app().PageNumberPosition == 0) {
        p.CurrentY = lh;
        p.CurrentX = e.PrintPageWidth - 10 * e.PrintCharWidth[0];
    } else {
        p.CurrentY = e.PrintPageHeight - 2.1f * lh;
        p.CurrentX = (e.PrintPageWidth - p.TextWidth(mark)) / 2;
    }
    p.Print(mark);
    if (numbering == 2) {
        // Stamped before the step, so the references receive the number of the page being closed,
        // the same one its lines were drawn under.
        e.StampLastPages(e.CurrentPageNumber);
        e.CurrentPageNumber = core::ToShort(static_cast<int32_t>(e.CurrentPageNumber) + 1);
    }
}

void StartPrinterPage() {
    LineEngine& e = lineEngine();
    platform::PrinterSurface& p = P();
    PrintBlankLine(p);
    // Must come before the measures below: line height and character width depend on the font, and
    // the page-break tests use them. The size is the one last set, so a new page continues in it.
    SetPrinterFont(e.ReportFontSize);
    e.CurrentFontName = p.CurrentFont().name;
    e.CurrentFontSize = p.CurrentFont().size;
    // Text is drawn without a background on every surface, so nothing is to be set for that.
    e.PrintLineHeight = p.TextHeight("文字");
    // The width becomes a whole number before it is halved, so 25 gives 12 and not 12.5.
    e.PrintCharWidth[0] = static_cast<float>(core::ToLong(p.TextWidth("文")) / 2);
    e.PrintPageHeight = p.ScaleHeight();
    e.PrintPageWidth = p.ScaleWidth();
}

void BeginPrinterPages() {
    LineEngine& e = lineEngine();
    platform::PrinterSurface& p = P();
    StartPrinterPage();
    PrintBlankLine(p);
    // Unlike the first element this keeps its fraction, and StartPrinterPage does not renew it on
    // later pages. The margins in RenderMarkupLine therefore stay put when the report font
    // changes.
    e.PrintCharWidth[1] = p.TextWidth("文") / 2;
}

// The size is remembered as well as set, because StartPrinterPage applies it again on each new
// page.
void SetPrinterFont(float size) {
    SetReportFontOn(P(), size);
    lineEngine().ReportFontSize = size;
}

void FitTextScale(int16_t columns, float width, int16_t automatic, int16_t fixedSize,
                  int16_t minimumSize, int16_t maximumSize) {
    if (automatic == 0) {
        SetPrinterFont(fixedSize);
        return;
    }
    platform::PrinterSurface& p = P();
    int32_t n = columns;
    if (core::plan().MaxGrid > 40) n -= 2;
    const std::string row = Blanks(n);
    SetPrinterFont(maximumSize);
    // Goes down in steps of one half until a row of n blanks is narrower than the width: from 9 to
    // 8.5, 8 and so on. The last step sets minimumSize without measuring again, so a row may still
    // be too wide there.
    for (int32_t k = 2 * maximumSize; k >= 2 * minimumSize; --k) {
        if (p.TextWidth(row) < width) break;
        SetPrinterFont(static_cast<float>(k) / 2);
    }
}

bool CheckPrinter() {
    if (lineEngine().Printer != nullptr) return true;
    platform::ui().MessageBox("プリンタに問題があります。", core::app().ProductName,
                              platform::BoxButtons::Ok, platform::BoxIcon::None);
    return false;
}

void RenderMarkupLine(const std::string& line) {
    LineEngine& e = lineEngine();
    platform::PrinterSurface& p = P();
    // The override is applied for one line at a time and taken back below, so code that measures
    // text between lines finds the report font.
    const float savedSize = p.CurrentFont().size;
    if (e.FontOverrideActive != 0) SetSurfaceFontSize(p, e.FontOverrideSize);
    // The number is right for the whole line because FlushToPrinter turns pages only between
    // lines.
    e.StampFirstPages(e.CurrentPageNumber);
    const float margin = 10 * e.PrintCharWidth[1];
    // The measures are those of the report font even under an override, so they agree with the
    // line height used in the page-break tests.
    DrawMarkupLine(p, line, MarkupMeasures{e.PrintLineHeight, e.PrintCharWidth[0], margin, margin},
                   [] { ReportInternalError(9999); });
    if (e.FontOverrideActive != 0) SetSurfaceFontSize(p, savedSize);
}

// ---- paged tables

namespace {

template <class Lines>
void OutputTextRangeOf(const Lines& lines, int32_t first, int32_t last, int32_t anchorIndex,
                       int32_t closingIndex) {
    const int32_t size = static_cast<int32_t>(lines.size());
    // Checked before the flush, so a wrong range leaves the engine unchanged. All four are indices
    // into the lines, and the anchor and closing lines may lie outside first to last.
    for (int32_t index : {first, last, anchorIndex, closingIndex})
        if (index < 0 || index >= size || first > last)
            throw core::RunError(core::errors::kSubscriptOutOfRange, "表の行の範囲が不正です。");
    FlushReportBlock();
    LineEngine& e = lineEngine();
    e.TableAnchorText = lines[static_cast<size_t>(anchorIndex)];
    e.TableClosingText = lines[static_cast<size_t>(closingIndex)];
    if (!PrinterMode()) {
        for (int32_t i = first; i <= last; ++i)
            if (!(i == last && last == anchorIndex)) EndReportLine(lines[static_cast<size_t>(i)]);
        return;
    }
    // On paper nothing is printed yet: these lines become the start of the held table, with its
    // header in slots 0 to TableHeaderLast. For first 2 and last 6 with the anchor at 6,
    // TableHeaderLast is 4 and TableHeldCount is 4, so the first row passed to OutputHeading takes
    // the anchor's slot.
    e.TableHeldLines.assign(lines.begin() + first, lines.begin() + last + 1);
    e.TableHeaderLast = last - first;
    e.TableHeldCount = last - first + 1 - (last == anchorIndex ? 1 : 0);
}

}  // namespace

void OutputTextRange(const std::vector<std::string>& lines, int32_t first, int32_t last,
                     int32_t anchorIndex, int32_t closingIndex) {
    OutputTextRangeOf(lines, first, last, anchorIndex, closingIndex);
}

void OutputTextRange(std::span<const char* const> lines, int32_t first, int32_t last,
                     int32_t anchorIndex, int32_t closingIndex) {
    OutputTextRangeOf(lines, first, last, anchorIndex, closingIndex);
}

// On paper this adds a line to the table begun by OutputTextRange, which must have been called
// before. Lines are held until the page is nearly full or the closing line arrives, so that a page
// break falls between row groups.
void OutputHeading(const std::string& text) {
    if (!PrinterMode()) {
        EndReportLine(text);
        return;
    }
    core::YieldAndCheckAbort();
    LineEngine& e = lineEngine();
    platform::PrinterSurface& p = P();
    auto held = [&e](int32_t i) -> std::string& {
        return e.TableHeldLines[static_cast<size_t>(i)];
    };
    if (e.TableHeldLines.size() <= static_cast<size_t>(e.TableHeldCount))
        e.TableHeldLines.resize(static_cast<size_t>(e.TableHeldCount) + 1);
    held(e.TableHeldCount++) = text;
    if ((static_cast<float>(e.TableHeldCount) + 3) * e.PrintLineHeight >
        e.PrintPageHeight - p.CurrentY) {
        // Finds the last anchor line; the groups before it are complete and can stay on this page.
        int32_t a = e.TableHeldCount - 1;
        while (a >= 0 && held(a) != e.TableAnchorText) --a;
        // Also true for -1, when no anchor is found: there is no complete group after the header,
        // so the whole table moves to a new page.
        if (a <= e.TableHeaderLast) {
            if (PageIsFresh(p)) {
                // A row group taller than a whole page: it goes out as it is, broken where
                // the page ends, and the table goes on after it with its header.
                for (int32_t i = 0; i < e.TableHeldCount; ++i) EndReportLine(held(i));
                FlushReportBlock();
                e.TableHeldCount = e.TableHeaderLast + 1;
            } else {
                NewPrinterPage(false);
            }
        } else {
            for (int32_t i = 0; i < a; ++i) EndReportLine(held(i));
            for (int32_t from = a + 1, to = e.TableHeaderLast + 1; from < e.TableHeldCount;
                 ++from, ++to)
                held(to) = held(from);
            EndReportLine(e.TableClosingText);
            CheckReportPageBreak();
            e.TableHeldCount = e.TableHeaderLast + e.TableHeldCount - a;
        }
    }
    // The end is recognised by its text alone, so no ordinary row may equal the closing line. The
    // held lines are not cleared, so the next table must begin with OutputTextRange.
    if (text == e.TableClosingText) {
        for (int32_t i = 0; i < e.TableHeldCount; ++i) EndReportLine(held(i));
        FlushReportBlock();
    }
}

// ---- check lines

bool RatioCheckFails(float ratio) {
    // A force against the usual sense (an upward load) gives a negative ratio: its size is what
    // the member carries. A ratio that is not a number fails too.
    return !(std::fabs(ratio) <= 1.0f);
}

// Exactly 1.0 passes, and -1.2 fails like 1.2.
std::string RatioCheckText(float ratio) {
    return RatioCheckFails(ratio) ? std::string(" ＞ 1.0 ") + kNgMark : " ≦ 1.0 OK";
}

// The width covers the number only; the codes around it add to the string. The flag is set but
// never cleared, so one flag can serve a whole row of cells if the caller starts it at false.
std::string MarkedRatioCell(float ratio, float limit, int16_t width, bool& marked) {
    const std::string text = core::FormatRight2(ratio, width);
    // A force against the usual sense gives a negative ratio: its size is what is marked.
    if (!(std::fabs(ratio) <= limit)) {
        marked = true;
        return "~R" + text + "~S";
    }
    return "~Z" + text + "~Z";
}

int16_t CheckRatioLine(float ratio) {
    EndReportLine(RatioCheckText(ratio));
    return RatioCheckFails(ratio) ? 1 : 0;
}

// Puts the verdict into the figure-text list, where it completes the pending text, instead of
// ending a report line.
int16_t CheckRatioFigureText(float ratio) {
    AddReportFigureRef(RatioCheckText(ratio));
    return RatioCheckFails(ratio) ? 1 : 0;
}

void AddClosingOkLine() {
    // The check functions here return their failures without counting them, so callers must have
    // brought NgCount up to date before this call.
    if (lineEngine().NgCount == 0) core::AddOkLineUnlessErrorLogged();
}

// A limit smaller in size than the threshold counts as no limit: the check passes and
// LimitCheckText gives no text. The value keeps its sign, so -5 passes against 3.
bool LimitCheckFails(float value, float limit, float threshold) {
    return std::fabs(limit) >= threshold && value > limit;
}

std::string LimitCheckText(float value, float limit, float threshold) {
    if (std::fabs(limit) < threshold) return "";
    const std::string shown = core::FormatFixedDecimals(limit, 2);
    return LimitCheckFails(value, limit, threshold) ? " ＞ " + shown + " " + kNgMark
                                                    : " ≦ " + shown + " OK";
}

std::string SpanRatioCheckText(float ratio, float n, float threshold) {
    if (std::fabs(n) < threshold) return "";
    if (ratio == 0) return std::string("  ") + kNgMark;
    const std::string shown = core::FormatFixedDecimals(n, 0);
    // The ratio is the divisor in l/ratio, so a larger one is better: against n = 300, 450 passes
    // because l/450 is below l/300, and 200 fails.
    return std::fabs(ratio) >= n ? " ≦ l/" + shown + " OK" : " ＞ l/" + shown + " " + kNgMark;
}

int16_t CheckLimitLine(float value, float limit) {
    EndReportLine(LimitCheckText(value, limit, 0.0001f));
    return LimitCheckFails(value, limit, 0.0001f) ? 1 : 0;
}

int16_t CheckSpanRatioLine(float ratio, float n) {
    EndReportLine(SpanRatioCheckText(ratio, n, 0.0001f));
    // Repeats the conditions of SpanRatioCheckText, so the two must change together or the text
    // and the count disagree. The negated comparison makes a ratio that is not a number fail, as
    // it does in the text.
    return std::fabs(n) >= 0.0001f && (ratio == 0 || !(std::fabs(ratio) >= n)) ? 1 : 0;
}

int16_t CheckMinRatioLine(float value) {
    // Here larger is better and the sign counts, so a negative value fails; so does one that is
    // not a number, since the comparison is then false.
    if (value >= 1.0f) {
        EndReportLine(" ≧ 1.0 OK");
        return 0;
    }
    EndReportLine(std::string(" ＜ 1.0 ") + kNgMark);
    return 1;
}

// ---- figure-text list

void AppendFigureText(const std::string& text) {
    lineEngine().FigureTextPending += text;
}

void AddReportFigureRef(const std::string& text) {
    LineEngine& e = lineEngine();
    // The list grows 200 entries at a time, so its size says nothing about how many are filled;
    // FigureTextCount does.
    if (static_cast<size_t>(e.FigureTextCount) >= e.FigureTextList.size())
        e.FigureTextList.resize(e.FigureTextList.size() + 200);
    e.FigureTextList[static_cast<size_t>(e.FigureTextCount++)] = e.FigureTextPending + text;
    e.FigureTextPending.clear();
}

void ClearFigureText() {
    LineEngine& e = lineEngine();
    e.FigureTextList.clear();
    e.FigureTextCount = 0;
    e.FigureTextPending.clear();
}

void EmitFigureText() {
    LineEngine& e = lineEngine();
    for (int32_t i = 0; i < e.FigureTextCount; ++i) {
        EndReportLine(e.FigureTextList[static_cast<size_t>(i)]);
        // Flushing after each text makes it a group of its own on paper, so a page break may fall
        // between two texts.
        FlushReportBlock();
    }
    ClearFigureText();
}

}  // namespace report::engine

/*
 * Draws the outside program's command files on the report's printer. Both public renderings meet
 * in RenderDiagramLines, which reads the file, derives the scale from its header and passes the
 * lines in range to ExecuteCommand. That function converts the numbers to printer pixels and calls
 * the drawing primitives, which convert them on to the printer's user units. Pen, font, current
 * point and scale live in the shared DiagramPages state, so the order of commands matters. The
 * line engine's DiagramPageOpen flag tells later output whether a diagram still occupies the
 * current page.
 */
#include <cmath>
#include <cstdlib>

#include "core/app_state.h"
#include "core/fields.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "platform/files.h"
#include "platform/printer_surface.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"

namespace report::engine {

namespace {

constexpr int kReleaseAttempts = 20;
constexpr int32_t kReleasePauseMs = 400;
constexpr int kLastHeaderLine = 21;  // STARTDOC must stand on one of the first 21 lines

// Every access to the printer here goes through this check, so drawing without a printer ends in a
// RunError instead of a null dereference.
platform::PrinterSurface& DiagramPrinter() {
    platform::PrinterSurface* p = lineEngine().Printer;
    if (p == nullptr) throw core::RunError(482, "プリンタに問題があります。");
    return *p;
}

// Printer pixels to the surface's user units.
float PixelToUserX(const platform::PrinterSurface& p, int32_t px) {
    // Pixels become twips, twips become user units, and the origin of the scale is added because
    // it need not be 0.
    return static_cast<float>(p.ScaleLeft() +
                              p.FromTwipsLengthX(static_cast<double>(px) * p.TwipsPerPixelX()));
}
float PixelToUserY(const platform::PrinterSurface& p, int32_t py) {
    return static_cast<float>(p.ScaleTop() +
                              p.FromTwipsLengthY(static_cast<double>(py) * p.TwipsPerPixelY()));
}

// A number of a command line; a missing or malformed one is a run-time error that ends the
// print run through the report's own handling.
double CommandNumber(const std::vector<std::string>& fields, int16_t count, int index) {
    if (index >= count) throw core::RunError(core::errors::kTypeMismatch, "型が一致しません。");
    const std::string& text = fields[static_cast<size_t>(index)];
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // The three tests reject text without a number, trailing characters as in "12x", and the "inf"
    // and "nan" that strtod accepts.
    if (end == begin || *end != '\0' || !std::isfinite(v))
        throw core::RunError(core::errors::kTypeMismatch, "型が一致しません。: " + text);
    return v;
}

// Device units of the outside program to printer pixels: scaled, rounded halves to even.
int32_t ToPixels(double units) {
    // At a scale of 0.5, 125 units give 62.5 and so 62 pixels, while 127 give 63.5 and so 64.
    const float scaled = static_cast<float>(units) * diagramPages().DiagramScale;
    return core::ToLong(scaled);
}

// Overwrites `fields` with the line's first field; a line without fields gives an empty command.
std::string CommandOf(const std::string& line, std::vector<std::string>& fields) {
    std::string rest;
    const int16_t count = core::SplitFields(line, fields, 1, rest);
    return count > 0 ? core::UpperCase(fields[0]) : std::string();
}

// The header: page size in the outside program's units. False when STARTDOC is missing or
// stands too far down, or when the page has no size at all (nothing is drawn then).
bool ReadDiagramHeader(const std::vector<std::string>& lines, const std::string& path,
                       size_t& bodyStart) {
    // The line count serves as "not found", since no valid index can equal it.
    size_t startDoc = lines.size();
    for (size_t i = 0; i < lines.size() && i < kLastHeaderLine; ++i) {
        if (core::UpperCase(lines[i]).find("STARTDOC") != std::string::npos) {
            startDoc = i;
            break;
        }
    }
    if (startDoc == lines.size()) return false;
    float width = 0;
    float height = 0;
    std::vector<std::string> f;
    for (size_t i = 0; i < startDoc; ++i) {
        std::string rest;
        const int16_t n = core::SplitFields(lines[i], f, 2, rest);
        const std::string first = n > 0 ? f[0] : std::string();
        const std::string second = n > 1 ? f[1] : std::string();
        // The resolution and HORZSIZE or VERTSIZE lines take no part in the scale, which rests on
        // the PHYSICAL sizes alone.
        if (second.find("DPI") != std::string::npos) continue;
        if (first.find("HORZSIZE") != std::string::npos) continue;
        if (first.find("VERTSIZE") != std::string::npos) continue;
        if (first.find("PHYSICALWIDTH") != std::string::npos) {
            width = static_cast<float>(core::ParseNumberOf(second));
        } else if (first.find("PHYSICALHEIGHT") != std::string::npos) {
            height = static_cast<float>(core::ParseNumberOf(second));
        }
    }
    // Without either size the scale would be unbounded and every coordinate overflow: such a
    // file is not drawn.
    if (std::fabs(width) < 1e-20f && std::fabs(height) < 1e-20f) {
        platform::ui().MessageBox(
            "\"" + path + "\" に用紙の大きさ (PHYSICALWIDTH, PHYSICALHEIGHT) " +
                "がないため、応力図・検定比図は印刷しません。",
            core::app().ProductName, platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        return false;
    }
    const platform::PrinterSurface& p = DiagramPrinter();
    const float printableX = static_cast<float>(p.LengthToTwipsX(p.ScaleWidth()));
    const float printableY = static_cast<float>(p.LengthToTwipsY(p.ScaleHeight()));
    DiagramPages& d = diagramPages();
    // The scale is printer pixels per device unit: 10000 printable twips at 2 twips per pixel are
    // 5000 pixels, and a page 10000 units wide then gets 0.5.
    d.DiagramScaleX = core::SafeDivide(printableX, p.TwipsPerPixelX() * width);
    d.DiagramScaleY = core::SafeDivide(printableY, p.TwipsPerPixelY() * height);
    // Using the smaller factor for both directions keeps circles round and the page within the
    // printable area.
    d.DiagramScale = d.DiagramScaleX < d.DiagramScaleY ? d.DiagramScaleX : d.DiagramScaleY;
    bodyStart = startDoc;
    return true;
}

// By default the whole file is drawn; when limited, `last` itself is excluded.
struct RenderRange {
    bool limited = false;
    int32_t first = 0;
    int32_t last = 0;
};

// A limited range relies on IndexDiagramPages having numbered the same lines in the same order. A
// line beyond the index is left out.
bool LineInRange(const RenderRange& range, size_t lineNumber) {
    if (!range.limited) return true;
    const std::vector<int32_t>& index = diagramPages().DiagramLineIndex;
    if (lineNumber >= index.size()) return false;
    const int32_t page = index[lineNumber];
    return page >= range.first && page < range.last;
}

void ExecuteCommand(const std::string& line, const std::string& nextLine, int16_t& firstPageFlag) {
    std::vector<std::string> f;
    std::string rest;
    const int16_t n = core::SplitFields(line, f, 0, rest);
    if (n == 0) return;
    const std::string command = core::UpperCase(f[0]);
    DiagramPages& d = diagramPages();
    if (command == "STARTPAGE") {
        // The next line starting with "END" means that nothing is drawn on this page. Returning
        // here avoids a blank sheet and leaves firstPageFlag set for the next page with content.
        if (core::UpperCase(nextLine.substr(0, 3)) == "END") return;  // an empty page
        // The first page may use the sheet already in the printer; each later one ejects the sheet
        // before it.
        if (firstPageFlag != 0) {
            firstPageFlag = 0;
        } else {
            EjectPrinterPage();
        }
        PrintPageMarks();
    } else if (command == "ENDPAGE") {
        // The end of a page is where events are handled and a cancelled print run can break off.
        core::YieldAndCheckAbort();
    } else if (command == "FONT") {
        std::string face;
        // The line is split again with a limit of six fields so that the remainder, a face name
        // that may contain blanks, stays in one piece.
        const int16_t m = core::SplitFields(line, f, 6, face);
        const float scale = d.DiagramScale;
        // Font sizes are rounded down, unlike coordinates: 25 units at 0.5 give 12, and -25 give
        // -13.
        const int32_t height =
            core::ToLong(std::floor(static_cast<float>(CommandNumber(f, m, 1)) * scale));
        const int32_t width =
            core::ToLong(std::floor(static_cast<float>(CommandNumber(f, m, 2)) * scale));
        SetDiagramFont(height, width, core::ToShort(CommandNumber(f, m, 3)),
                       core::ToShort(CommandNumber(f, m, 4)), core::ToShort(CommandNumber(f, m, 5)),
                       m == 6 ? core::Trim(face) : std::string());
    } else if (command == "PEN") {
        SetDiagramPen(core::ToShort(CommandNumber(f, n, 1)), ToPixels(CommandNumber(f, n, 2)),
                      core::ToLong(CommandNumber(f, n, 3)));
    } else if (command == "TEXTOUT") {
        std::string text;
        // Here too the split stops early, after four fields, so that blanks inside the text
        // survive.
        const int16_t m = core::SplitFields(line, f, 4, text);
        const int32_t x = ToPixels(CommandNumber(f, m, 1));
        const int32_t y = ToPixels(CommandNumber(f, m, 2));
        const int32_t bytes = core::ToLong(CommandNumber(f, m, 3));
        if (m < 4) text.clear();
        // The text is cut to its byte count before the markers are translated. Translating may
        // also record a contents entry, so entries arise only for headings that are really drawn.
        DiagramTextOut(x, y, TranslateDiagramHeading(core::LeftBytes(text, bytes)));
    } else if (command == "MOVETO") {
        DiagramMoveTo(ToPixels(CommandNumber(f, n, 1)), ToPixels(CommandNumber(f, n, 2)));
    } else if (command == "LINETO") {
        DiagramLineTo(ToPixels(CommandNumber(f, n, 1)), ToPixels(CommandNumber(f, n, 2)));
    } else if (command == "CIRCLE") {
        DiagramCircle(ToPixels(CommandNumber(f, n, 1)), ToPixels(CommandNumber(f, n, 2)),
                      ToPixels(CommandNumber(f, n, 3)));
    }
}

// The drawing loop shared by both renderings. `firstPageFlag`: the first page goes on the
// printer's current page.
void RenderDiagramLines(int16_t kind, const RenderRange& range, int16_t firstPageFlag,
                        bool waitForWriter, int16_t summaryItem) {
    const std::string path = DiagramFilePath(kind);
    // A rendering by page range does not wait here, because its page index already required
    // reading the file.
    if (waitForWriter) WaitForDiagramFileRelease(path);
    std::vector<std::string> lines;
    size_t bodyStart = 0;
    try {
        lines = ReadDiagramLines(path);
    } catch (const core::RunError&) {
        return;  // a file that cannot be read draws nothing
    }
    // Leaving before the line engine is touched means that a file without a usable header prints
    // no page marks and registers no summary page.
    if (!ReadDiagramHeader(lines, path, bodyStart)) return;

    LineEngine& e = lineEngine();
    // Without the flag, the first page drawn ejects the current sheet. An open diagram page got
    // its marks at its own STARTPAGE; a report page gets them here, before it is ejected.
    if (firstPageFlag == 0) {
        if (e.DiagramPageOpen != 0)
            e.DiagramPageOpen = 0;
        else
            PrintPageMarks();
    }
    if (summaryItem > 0) {
        e.RegisterSummaryItemFirst(summaryItem);
        e.StampFirstPages(e.CurrentPageNumber);
    }
    e.PageMarksEnabled = -1;
    // Each rendering starts with the default pen, whereas the font carries over.
    diagramPages().DiagramPen = DiagramPenState{};

    std::vector<std::string> f;
    // Commands need a look at the following line, so the loop stops one short of the end. The
    // STARTDOC line it begins with matches no command and does nothing.
    for (size_t i = bodyStart; i + 1 < lines.size(); ++i) {
        // The test looks one line ahead, so the line directly before ENDDOC is not executed.
        if (CommandOf(lines[i + 1], f) == "ENDDOC") break;
        const std::string command = CommandOf(lines[i], f);
        // FONT is obeyed outside the range too; otherwise a section would start with a font set
        // for some earlier page.
        if (command != "FONT" && !LineInRange(range, i)) continue;
        ExecuteCommand(lines[i], lines[i + 1], firstPageFlag);
    }
    // The last page stays in the printer; CloseDiagramPage or the next rendering's first page
    // ejects it.
    e.DiagramPageOpen = -1;
    if (summaryItem > 0) e.RegisterSummaryItemLast(summaryItem);
}

// Values from the file are brought into the pen's range: a width of 0 becomes 1, one of 40000
// becomes 32767, a style outside 0 to 5 becomes solid, and only the low 24 colour bits are kept.
platform::Pen PenFromState(const DiagramPenState& s) {
    platform::Pen pen;
    pen.width = core::ToShort(s.Width < 1 ? 1 : s.Width > 32767 ? 32767 : s.Width);
    pen.color = static_cast<uint32_t>(s.Colour) & 0xFFFFFFu;
    pen.style = s.Style >= 0 && s.Style <= 5 ? static_cast<platform::PenStyle>(s.Style)
                                             : platform::PenStyle::Solid;
    return pen;
}

}  // namespace

DiagramPages& diagramPages() {
    // Built by a lambda so that Sleep is set from the first use on; calling an empty std::function
    // would throw.
    static DiagramPages state = [] {
        DiagramPages d;
        d.Sleep = platform::SleepMilliseconds;
        return d;
    }();
    return state;
}

void ResetDiagramPages() {
    diagramPages() = DiagramPages{};
    // The fresh state has an empty Sleep, so it has to be assigned again after the reset.
    diagramPages().Sleep = platform::SleepMilliseconds;
}

std::string DiagramFilePath(int16_t kind) {
    // Any kind other than 2 or 3 falls back to the first file.
    const char* name = kind == 2 ? "_print2_.txt" : kind == 3 ? "_print3_.txt" : "_print_.txt";
    return core::app().AppFolder + name;
}

void WaitForDiagramFileRelease(const std::string& path) {
    for (int attempt = 1; attempt <= kReleaseAttempts; ++attempt) {
        if (platform::FileReleased(path)) return;
        // No pause follows the last attempt, so the longest wait is 19 pauses of 400 ms, 7.6
        // seconds.
        if (attempt < kReleaseAttempts) diagramPages().Sleep(kReleasePauseMs);
    }
}

std::vector<std::string> ReadDiagramLines(const std::string& path) {
    // A failure to open is passed on to the caller: RenderDiagramLines draws nothing then, while
    // IndexDiagramPages lets the error through.
    auto channel = datafile::FileChannel::ForReading(platform::ResolvePath(path).string());
    std::vector<std::string> lines;
    while (!channel->AtEnd()) lines.push_back(channel->ReadLine());
    return lines;
}

void RenderDiagramPages(int16_t kind) {
    DiagramPages& d = diagramPages();
    d.DiagramTitles.clear();
    d.DiagramTitlePages.clear();
    // DiagramsOnly is handed over by value, so the print choice itself is unchanged afterwards.
    RenderDiagramLines(kind, RenderRange{}, printChoices().DiagramsOnly, true, 0);
}

void RenderDiagramFile(int16_t kind, int32_t firstPage, int32_t lastPage, int16_t& firstPageFlag,
                       int16_t summaryItem) {
    // The flag is copied before it is cleared, because the drawing loop still needs its old value.
    // It is cleared even when the file turns out to draw nothing.
    const int16_t flag = firstPageFlag;
    if (firstPageFlag != 0) firstPageFlag = 0;
    RenderDiagramLines(kind, RenderRange{true, firstPage, lastPage}, flag, false, summaryItem);
}

void CloseDiagramPage() {
    LineEngine& e = lineEngine();
    if (printChoices().DiagramsRequested == 0 || e.DiagramPageOpen == 0) return;
    EjectPrinterPage();
    // Clearing the flag keeps a second call from ejecting another sheet.
    e.DiagramPageOpen = 0;
}

void DiagramTextOut(int32_t x, int32_t y, const std::string& text) {
    platform::PrinterSurface& p = DiagramPrinter();
    const DiagramFontState& s = diagramPages().DiagramFont;
    // Font and alignment are saved here and restored at the end, since the report's own text uses
    // the same surface.
    const platform::Font previousFont = p.CurrentFont();
    const uint16_t previousAlign = p.TextAlign();
    // A height of 100 pixels at 2.4 twips per pixel gives 240 / 20 = 12 points. The sign of the
    // height is dropped for the size, and a height of 0 keeps the font's default size.
    platform::Font font;
    if (!s.Face.empty()) font.name = s.Face;
    // Height in printer pixels to points (20 twips each).
    if (s.Height != 0)
        font.size = static_cast<float>(std::abs(s.Height) * p.TwipsPerPixelY() / 20.0);
    font.escapement = s.Escapement;
    p.SetFont(font);
    // With bottom alignment, y names the lower edge of the text.
    p.SetTextAlign(platform::text_align::kLeft | platform::text_align::kBottom);
    const size_t lineBreak = text.find("\r\n");
    if (lineBreak == std::string::npos) {
        p.TextOut(PixelToUserX(p, x), PixelToUserY(p, y), text);
    } else {
        p.TextOut(PixelToUserX(p, x), PixelToUserY(p, y), text.substr(0, lineBreak));
        // The part behind the break is drawn at y - Height, so with a positive height it stands
        // above the first part, as a chapter line over its section line.
        p.TextOut(PixelToUserX(p, x), PixelToUserY(p, y - s.Height), text.substr(lineBreak + 2));
    }
    p.SetFont(previousFont);
    p.SetTextAlign(previousAlign);
}

void DiagramMoveTo(int32_t x, int32_t y) {
    // Nothing is drawn; the point only becomes the start of the next DiagramLineTo.
    DiagramPages& d = diagramPages();
    d.CurrentPointX = x;
    d.CurrentPointY = y;
}

void DiagramLineTo(int32_t x, int32_t y) {
    platform::PrinterSurface& p = DiagramPrinter();
    DiagramPages& d = diagramPages();
    // The pen is set for each line and put back afterwards, so the report's own ruling keeps its
    // pen.
    const platform::Pen previous = p.CurrentPen();
    p.SetPen(PenFromState(d.DiagramPen));
    p.Line(PixelToUserX(p, d.CurrentPointX), PixelToUserY(p, d.CurrentPointY), PixelToUserX(p, x),
           PixelToUserY(p, y));
    p.SetPen(previous);
    // The end becomes the new current point, so successive calls draw a connected line.
    d.CurrentPointX = x;
    d.CurrentPointY = y;
}

void DiagramCircle(int32_t x, int32_t y, int32_t r) {
    // The current point is left alone, so a circle between two lines does not break their
    // connection.
    platform::PrinterSurface& p = DiagramPrinter();
    const platform::Pen previous = p.CurrentPen();
    p.SetPen(PenFromState(diagramPages().DiagramPen));
    // A full arc, starting and ending at the top of the circle.
    p.Arc(PixelToUserX(p, x - r), PixelToUserY(p, y - r), PixelToUserX(p, x + r),
          PixelToUserY(p, y + r), PixelToUserX(p, x), PixelToUserY(p, y - r), PixelToUserX(p, x),
          PixelToUserY(p, y - r));
    p.SetPen(previous);
}

void SetDiagramFont(int32_t height, int32_t width, int16_t escapement, int16_t orientation,
                    int16_t charset, const std::string& face) {
    // Only the state is stored; DiagramTextOut applies it with the next text. The values must
    // follow the order of the struct's fields.
    diagramPages().DiagramFont = {height, width, escapement, orientation, charset, face};
}

void SetDiagramPen(int16_t style, int32_t width, int32_t colour) {
    // Takes effect with the next line or circle, where PenFromState limits the values.
    diagramPages().DiagramPen = {style, width, colour};
}

}  // namespace report::engine

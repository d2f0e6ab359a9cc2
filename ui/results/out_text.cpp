/*
 * Shows a report text file on a scrolling canvas without holding the file in memory. LoadViewText
 * reads it through once, noting the byte offset of each page of lines and the lines with red
 * markup, and LineText later fetches pages into two buffers as drawing asks for them. The vertical
 * scroll value is the one-based number of the top line, while line indices in the code count from
 * zero. Changes of that value lead to RedrawForTopLine, which moves the existing rows or draws all
 * of them, then lays the figures over the text. Measure must come before ComputeLayout, which
 * divides by the character and line sizes.
 */
#include "ui/results/out_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/printer_lines.h"
#include "core/report_text.h"
#include "core/run_error.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "print/beam_figure.h"
#include "print/sub_files.h"
#include "print/metafile.h"
#include "report/report_run.h"
#include "report_engine/line_engine.h"

namespace ui::results {

namespace {

// Whole pixels, a half to the even neighbour.
int32_t Px(double x) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The value must fit an int32_t,
    // since the cast is undefined outside it.
    return static_cast<int32_t>(std::nearbyint(x));
}

// Characters (not bytes) of a UTF-8 text.
int32_t CharacterCount(const std::string& s) {
    int32_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped, so "文字" with its six bytes
    // counts as 2.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string TrimTrailingBlanks(const std::string& s) {
    // Only spaces are cut, not tabs; a line of nothing but spaces becomes empty.
    const size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// On failure both outputs keep their former values, so callers set the size to -1 beforehand to
// recognise a missing file.
bool FileStamp(const std::string& path, int64_t& size, std::timespec& time) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    size = st.st_size;
    time = st.st_mtim;
    return true;
}

}  // namespace

// The first two numbers are steps as ScrollVertically and ScrollHorizontally take them: 1 for a
// small change, 2 for a large one, the sign for the direction. The third is -1 for Home and 1 for
// End.
std::optional<ViewerKeyScroll> ViewerScrollOfKey(int16_t key) {
    switch (key) {
        case keys::kPageUp:
            return ViewerKeyScroll{-2, 0, 0};
        case keys::kPageDown:
            return ViewerKeyScroll{2, 0, 0};
        case keys::kUp:
            return ViewerKeyScroll{-1, 0, 0};
        case keys::kDown:
            return ViewerKeyScroll{1, 0, 0};
        case keys::kLeft:
            return ViewerKeyScroll{0, -1, 0};
        case keys::kRight:
            return ViewerKeyScroll{0, 1, 0};
        case keys::kHome:
            return ViewerKeyScroll{0, 0, -1};
        case keys::kEnd:
            return ViewerKeyScroll{0, 0, 1};
        default:
            return std::nullopt;
    }
}

// The result is an index into errorLines, not a line number, or -1 when there is none. From a
// current entry it goes to the neighbour and does not wrap round. Without one it starts from what
// is on view: with errors at 5, 40 and 90, top 30 and bottom 60, both directions give index 1. The
// list must be in ascending order.
int32_t NextErrorLineIndex(const std::vector<int32_t>& errorLines, int32_t current, bool backward,
                           int32_t top, int32_t bottom) {
    const int32_t count = static_cast<int32_t>(errorLines.size());
    if (current >= 0) {
        const int32_t next = current + (backward ? -1 : 1);
        return next >= 0 && next < count ? next : -1;
    }
    if (!backward) {
        for (int32_t k = 0; k < count; ++k)
            if (errorLines[static_cast<size_t>(k)] >= top) return k;
    } else {
        for (int32_t k = count - 1; k >= 0; --k)
            if (errorLines[static_cast<size_t>(k)] <= bottom) return k;
    }
    return -1;
}

OutTextView::OutTextView(platform::PrinterSurface& canvas) : canvas_(canvas) {
    vscroll_.Change = [this] { RedrawForTopLine(); };
}

// ---- lifecycle

void OutTextView::Load(int clientWidth, int clientHeight) {
    core::BusyScope busy;
    savedTopLine_ = {1, 1};
    Measure();
    ComputeLayout(clientWidth, clientHeight);
    LoadViewText();
    core::app().ResultTextWindowOpen = -1;
}

void OutTextView::Activate() {
    core::BusyScope busy;
    report::ReportRunState& run = report::reportRun();
    frameVisible_ = run.Flags.RunMode == 1;
    // After an N-value run only the full report is offered: show it.
    if (!frameVisible_ && option_ != 0) OptionClick(0);
    // The flags use -1 for true. This one is reset after loading, so that a new report is read
    // once and later activations keep the reader's place.
    if (run.ResultTextNew == -1) {
        LoadViewText();
        run.ResultTextNew = 0;
        ComputeLayout(clientWidth_, clientHeight_);  // the new report's widest line
        FullRedraw();
    }
    if (run.ResultTextReload == -1) RebuildJumpList();
}

void OutTextView::Unload() {
    // Makes the next Activate build the jump list again.
    report::reportRun().ResultTextReload = -1;
    core::app().ResultTextWindowOpen = 0;
}

void OutTextView::Resize(int clientWidth, int clientHeight) {
    ComputeLayout(clientWidth, clientHeight);
    FullRedraw();
}

void OutTextView::Paint() {
    FullRedraw();
}

void OutTextView::Measure() {
    // Measured in pixels of the canvas as it stands.
    canvas_.SetScale(0, 0, canvas_.PageWidthTwips() / canvas_.TwipsPerPixelX(),
                     canvas_.PageHeightTwips() / canvas_.TwipsPerPixelY());
    canvas_.SetFont({"ＭＳ 明朝", kFontSize});
    canvas_.SetTextAlign(0);  // positions are the top-left corners of the texts
    // One row: the height of a line of text with its spacing; one column: half a full-width
    // character.
    lineHeight_ = canvas_.TextHeight("文字");
    charWidth_ = canvas_.TextWidth("文") / 2;
    // Written as a negated comparison so that a NaN is caught as well as zero; both sizes are
    // divisors later on.
    if (!(lineHeight_ > 0)) lineHeight_ = 1;
    if (!(charWidth_ > 0)) charWidth_ = 1;
}

// Divides the client area, in pixels: the top 40 rows for the controls with the separator at 39,
// then the canvas, with the bars at its right and bottom. Each size is held to at least 1, however
// small the window.
void OutTextView::ComputeLayout(int clientWidth, int clientHeight) {
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    OutTextLayout& l = layout_;
    const int bar = Px(core::ScrollBarSize(-1, 3));
    l.vbarWidth = bar;
    l.hbarHeight = Px(core::ScrollBarSize(0, 3));
    const int w = std::max(1, clientWidth - l.vbarWidth);
    const int h = std::max(1, clientHeight - 40 - l.hbarHeight);
    l.canvasX = 0;
    l.canvasY = 40;
    l.canvasWidth = w;
    l.canvasHeight = h;
    l.vbarX = w;
    l.vbarY = 40;
    l.vbarHeight = h;
    l.hbarX = 0;
    l.hbarY = 40 + h;
    l.hbarWidth = w;
    l.separatorY = 39;
    l.separatorWidth = std::max(1, clientWidth);
    l.gripX = w;
    l.gripY = 40 + h;
    const int combo = clientWidth - l.comboX - 30 - l.frameWidth;
    // If no room is left for the combo box, it keeps its last width.
    if (combo > 0) l.comboWidth = combo;
    l.frameX = l.comboX + l.comboWidth + 10;
    // The canvas gets its new size before its scale is set to match, one unit to a pixel.
    if (ResizeCanvas) ResizeCanvas(w, h);
    canvas_.SetScale(0, 0, static_cast<float>(w), static_cast<float>(h));
    // Columns that do not fit beside the vertical bar.
    const double d =
        static_cast<double>(report::engine::lineEngine().WidestReportLine) * charWidth_ -
        (clientWidth - l.vbarWidth);
    // With 130 columns of 8 pixels and 900 pixels beside the bar, 140 pixels are left over, which
    // is 17.5 columns and rounds to 18. A report that fits gives 0.
    hMax_ = Px(std::max(0.0, static_cast<double>(Px(d))) / charWidth_);
    // After a wider window or a narrower report the old offset may lie past the new end.
    hValue_ = std::clamp(hValue_, 0, hMax_);
    // A page is the number of whole rows on the canvas: 500 pixels with rows of 16 give 31.
    vscroll_.SetLargeChange(std::max(1, Px(h) / std::max(1, Px(lineHeight_))));
}

// ---- the text

void OutTextView::LoadViewText() {
    const auto& engine = report::engine::lineEngine();
    viewFilePath_ = option_ == 0 ? engine.ReportFilePath : engine.LargeRatioFilePath;
    errLines_.clear();
    errLines_.reserve(100);
    wheelAccumulator_ = 0;
    pageOffsets_.assign(1, 0);
    pageA_.assign(kPageLines, std::string());
    pageB_.assign(kPageLines, std::string());
    lineCount_ = 0;
    // Stays -1 if the file cannot be opened, which FileChangedSinceLoad reads as "nothing was
    // loaded".
    loadedSize_ = -1;
    // The report is read a page at a time, whatever its size, as a linked file is: only a
    // regular file is opened, so that nothing else in its place can hold the window, and a line
    // beyond any report line's length ends the text there.
    print::LinkedFileReader in(viewFilePath_);
    if (in.Opened() && FileStamp(viewFilePath_, loadedSize_, loadedTime_)) {
        std::string line;
        // The bound keeps the line count and the page arithmetic within int32_t.
        for (int32_t i = 0; i < std::numeric_limits<int32_t>::max() - kPageLines; ++i) {
            // Taken before Next moves on, since a page's offset has to be the start of its first
            // line.
            const int64_t at = static_cast<int64_t>(in.Offset());
            if (!in.Next(line)) break;
            if (i % kPageLines == 0) {
                const size_t page = static_cast<size_t>(i / kPageLines);
                if (page >= pageOffsets_.size()) pageOffsets_.resize(page + 1, 0);
                pageOffsets_[page] = at;
            }
            // Lines are met in order, so errLines_ is ascending, as NextErrorLineIndex needs.
            if (line.find("~R") != std::string::npos) errLines_.push_back(i);
            // The first two pages go straight into the buffers, so the start of the report is
            // shown without a second read.
            if (i < kPageLines)
                pageA_[static_cast<size_t>(i)] = line;
            else if (i < 2 * kPageLines)
                pageB_[static_cast<size_t>(i - kPageLines)] = line;
            lineCount_ = i + 1;
        }
    }
    pageOffsets_[0] = 0;
    pageNumberA_ = 0;
    pageNumberB_ = 1;
    // Every report file ends in three empty lines; a missing or shorter file is an empty view.
    vscroll_.SetMax(std::max(0, lineCount_ - 3));
    currentErrLine_ = -1;
    lastTopLine_ = 1;
    fullRedrawPending_ = true;
    markupFault_ = markupFaultShown_ = false;
}

// A missing file counts as a change only if one had been loaded. The nanoseconds tell apart two
// files of equal size written within the same second.
bool OutTextView::FileChangedSinceLoad() const {
    int64_t size = -1;
    std::timespec time{};
    const bool exists = FileStamp(viewFilePath_, size, time);
    if (!exists) return loadedSize_ >= 0;
    return size != loadedSize_ || time.tv_sec != loadedTime_.tv_sec ||
           time.tv_nsec != loadedTime_.tv_nsec;
}

void OutTextView::LoadTextPage(std::vector<std::string>& buffer, int32_t& pageNumber,
                               int32_t page) {
    // The buffer is blanked and the page number set before the range test, so a page outside the
    // file is remembered as empty lines and not looked up again for each row.
    buffer.assign(kPageLines, std::string());
    pageNumber = page;
    if (page < 0 || static_cast<size_t>(page) >= pageOffsets_.size()) return;
    print::LinkedFileReader in(viewFilePath_,
                               static_cast<uint64_t>(pageOffsets_[static_cast<size_t>(page)]));
    std::string line;
    for (int k = 0; k < kPageLines && in.Next(line); ++k) buffer[static_cast<size_t>(k)] = line;
}

// Takes a zero-based line. The reference points into a page buffer, and a later call may refill
// that buffer, so a caller that keeps the text must copy it.
const std::string& OutTextView::LineText(int32_t n) {
    if (n < 0) return empty_;
    const int32_t page = n / kPageLines;
    const size_t slot = static_cast<size_t>(n % kPageLines);
    if (page == pageNumberA_) return pageA_[slot];
    if (page == pageNumberB_) return pageB_[slot];
    // A report run may have rewritten the file since it was read: read it again first.
    if (FileChangedSinceLoad()) {
        LoadViewText();
        if (page == pageNumberA_) return pageA_[slot];
        if (page == pageNumberB_) return pageB_[slot];
    }
    // The buffer with the lower page number gives way: with pages 3 and 4 held, a line of page 5
    // replaces page 3.
    if (pageNumberA_ < pageNumberB_) {
        LoadTextPage(pageA_, pageNumberA_, page);
        return pageA_[slot];
    }
    LoadTextPage(pageB_, pageNumberB_, page);
    return pageB_[slot];
}

// ---- drawing

void DrawViewerMarkupLine(platform::PrinterSurface& c, const std::string& line, float charWidth,
                          float lineHeight, float nextLineX, bool& strayCloser) {
    const std::string text = TrimTrailingBlanks(line);
    const float rowY = c.CurrentY;
    float xU = 0;
    size_t at = 0;
    auto drawPlain = [&](const std::string& piece) {
        if (piece.empty()) return;
        c.TextOut(c.CurrentX, rowY, piece);
        // The pen moves by a count of columns, not by the measured width of the text, so that what
        // follows stays on the column grid.
        c.CurrentX += static_cast<float>(core::ByteLength(piece)) * charWidth;
    };
    // Draws a run up to its closing code at 0.8 of the font size, shifted by dy rows, negative
    // being upwards. The pen moves one column per character: "~A12~B" prints a raised 12 and moves
    // two columns. Codes inside the run are not interpreted.
    auto drawRun = [&](char close, float dy) {
        const size_t end = text.find(std::string("~") + close, at);
        // An unclosed run goes to the line's end.
        const std::string run =
            text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const platform::Font font = c.CurrentFont();
        platform::Font small = font;
        small.size = font.size * 0.8f;
        c.SetFont(small);
        const float start = c.CurrentX;
        if (!run.empty()) c.TextOut(start, rowY + dy * lineHeight, run);
        c.SetFont(font);
        c.CurrentX = start + static_cast<float>(CharacterCount(run)) * charWidth;
        // The 2 skips the "~" and its closing letter.
        at = end == std::string::npos ? text.size() : end + 2;
    };
    // `at` may equal the length after a run that ended the line; the search then finds nothing, an
    // empty piece is drawn and the loop ends.
    while (at <= text.size()) {
        const size_t tilde = text.find('~', at);
        if (tilde == std::string::npos) {
            drawPlain(text.substr(at));
            break;
        }
        drawPlain(text.substr(at, tilde - at));
        at = tilde + 1;
        if (at >= text.size()) break;  // a "~" at the end: nothing follows
        const char code = text[at];
        at += 1;
        switch (code) {
            case 'A':
                drawRun('B', -0.07f);
                break;
            case 'C':
                drawRun('D', 0.18f);
                break;
            case 'B':
            case 'D':
                // A run consumes its own closer, so one met here had no opener before it.
                strayCloser = true;
                break;
            case 'U':
                // Only the position is noted; the sign is drawn at "~V", when the width of the
                // text between is known.
                xU = c.CurrentX;
                break;
            case 'V': {
                const float xV = c.CurrentX, y = rowY, lh = lineHeight, cw = charWidth;
                const platform::Pen pen = c.CurrentPen();
                c.SetPen({1, c.TextColor(), platform::PenStyle::Solid});
                // A root sign: a small hook within the first column from xU, then a bar above the
                // text to half a column past its end.
                c.Polyline({{xU, y + 0.7f * lh},
                            {xU + 0.3f * cw, y + 0.5f * lh},
                            {xU + 0.5f * cw, y + 0.9f * lh},
                            {xU + cw, y - 0.1f * lh},
                            {xV + 0.5f * cw, y - 0.1f * lh}});
                c.SetPen(pen);
                c.CurrentX = xV;
                break;
            }
            case 'R':
                // The colour is not put back at the end of the line, so it carries over to the
                // lines drawn next until a "~S".
                c.SetTextColor(OutTextView::kRed);
                break;
            case 'S':
                c.SetTextColor(OutTextView::kWindowText);
                break;
            default:
                break;  // "~Z" and unknown codes are dropped
        }
    }
    c.CurrentX = nextLineX;
    c.CurrentY = rowY + lineHeight;
}

void OutTextView::DrawMarkupLine(const std::string& line) {
    // A horizontal offset of 3 columns of 8 pixels starts the text at -24, so the hidden columns
    // fall off the left edge.
    DrawViewerMarkupLine(canvas_, line, charWidth_, lineHeight_,
                         static_cast<float>(Px(-charWidth_ * static_cast<float>(hValue_))),
                         markupFault_);
}

void OutTextView::FillRow(float x0, float y0, float x1, float y1, uint32_t color) {
    const platform::Pen pen = canvas_.CurrentPen();
    // The outline takes the fill colour too; with the pen left as it was, the row would get a
    // visible border.
    canvas_.SetPen({1, color, platform::PenStyle::Solid});
    canvas_.Box(x0, y0, x1, y1, true, color);
    canvas_.SetPen(pen);
}

void OutTextView::DrawViewLine(int32_t n, bool erase) {
    if (n < 0) return;
    const int32_t v = vscroll_.Value();
    const float x = static_cast<float>(Px(-charWidth_ * static_cast<float>(hValue_)));
    const float y =
        static_cast<float>(Px(static_cast<double>(lineHeight_) * (static_cast<double>(n) - v + 1)));
    const float width = static_cast<float>(layout_.canvasWidth);
    const bool marked = currentErrLine_ >= 0 &&
                        static_cast<size_t>(currentErrLine_) < errLines_.size() &&
                        errLines_[static_cast<size_t>(currentErrLine_)] == n &&
                        n >= vscroll_.Min() && n <= vscroll_.Max();
    // The highlight covers the old row even when erase is false. Otherwise a caller passing false
    // must have cleared the row itself, or the new text lands on top of the old.
    if (marked)
        FillRow(0, y, width, y + lineHeight_ - 1, kHighlight);
    else if (erase)
        FillRow(0, y, width, y + lineHeight_ - 1, kWindowBackground);
    const std::string text = LineText(n);
    canvas_.CurrentX = x;
    canvas_.CurrentY = y;
    DrawMarkupLine(text);
}

void OutTextView::RedrawForTopLine() {
    const int32_t v = vscroll_.Value();
    const int32_t t = v - 1;
    const float H = static_cast<float>(layout_.canvasHeight);
    const float W = static_cast<float>(layout_.canvasWidth);
    const float lh = lineHeight_;
    if (!fullRedrawPending_ && lastTopLine_ == v + 1) {
        // One line up: the rows move down by one.
        canvas_.CopyArea(0, 0, W, static_cast<float>(Px(H - lh)), 0, static_cast<float>(Px(lh)));
        FillRow(0, 0, W, lh, kWindowBackground);
        canvas_.SetTextColor(kWindowText);
        DrawViewLine(t, false);
        DrawViewLine(t + 1, false);
    } else if (!fullRedrawPending_ && v == lastTopLine_ + 1) {
        // One line down: the rows move up by one; the last full row and the part row below it
        // are drawn anew.
        canvas_.CopyArea(0, static_cast<float>(Px(lh)), W, static_cast<float>(Px(H - lh)), 0, 0);
        // For 500 pixels and rows of 16, k is 31: the canvas is cleared from y 480 down, and lines
        // t + 30 and t + 31 are drawn there.
        const int32_t k = Px(H) / std::max(1, Px(lh));
        FillRow(0, lh * static_cast<float>(k - 1), W, H, kWindowBackground);
        canvas_.SetTextColor(kWindowText);
        if (vscroll_.Max() >= t + k - 1) {
            DrawViewLine(t + k - 1, false);
            DrawViewLine(t + k, false);
        }
    } else {
        FillRow(0, 0, W, H, kWindowBackground);
        canvas_.SetTextColor(kWindowText);
        // Stopping at Max leaves out the empty lines at the end of the file. The break comes after
        // the row that crosses the lower edge, so a part row is still drawn.
        for (int32_t i = t; i < vscroll_.Max(); ++i) {
            DrawViewLine(i, false);
            if (lh * static_cast<float>(i - t + 1) > H) break;
        }
        fullRedrawPending_ = false;
    }
    // Comes after the text, because a figure clears its own box first and the rows drawn above may
    // have run through it.
    DrawFigureOverlays();
    lastTopLine_ = v;
    // Kept for each option separately, so that OptionClick can return to the same place.
    savedTopLine_[static_cast<size_t>(option_ & 1)] = v;
    Changed();
}

void OutTextView::FullRedraw() {
    fullRedrawPending_ = true;
    RedrawForTopLine();
}

// Returns false with the canvas untouched if the file cannot be read or played. Otherwise it
// clears the box, plays the figure and puts back the font, pen, colours and alignment, on which
// the text drawn afterwards depends.
bool DrawViewerFigure(platform::PrinterSurface& c, const std::string& path,
                      const print::PlayRect& box, uint32_t background) {
    // A figure named in a report: only a regular file within the bound of a work file.
    const platform::WholeFile file = platform::ReadRegularFile(path, platform::kMaxWorkFileBytes);
    if (file.fault != platform::FileReadFault::None) return false;
    const std::string& data = file.bytes;
    // A file that is not a metafile draws nothing: try it on a surface that only records.
    try {
        // A metafile may fail halfway through; playing it here first means the fault appears
        // before the canvas has been changed.
        platform::RecordingSurface trial;
        print::PlayMetafile(data, trial, box);
    } catch (const core::RunError&) {
        return false;
    }
    const platform::Font font = c.CurrentFont();
    const platform::Pen pen = c.CurrentPen();
    const uint32_t text = c.TextColor(), fill = c.FillColor();
    const int16_t fillStyle = c.FillStyle();
    const uint16_t align = c.TextAlign();
    c.SetPen({1, background, platform::PenStyle::Solid});
    c.Box(box.left, box.top, box.left + box.width, box.top + box.height, true, background);
    c.SetPen(pen);
    print::PlayMetafile(data, c, box);
    c.SetFont(font);
    c.SetPen(pen);
    c.SetTextColor(text);
    c.SetFill(fill, fillStyle);
    c.SetTextAlign(align);
    return true;
}

void OutTextView::DrawFigure(const std::string& path, float x, float y) {
    DrawViewerFigure(canvas_, path, print::PlayRect{x, y, 24 * charWidth_, 8 * lineHeight_},
                     kWindowBackground);
}

void OutTextView::DrawFigureOverlays() {
    if (option_ != 0) return;
    const int32_t v = vscroll_.Value();
    const float H = static_cast<float>(layout_.canvasHeight);
    const float q = core::SafeDivide(H, lineHeight_);
    const int32_t low = Px(static_cast<double>(v) - q - 1),
                  high = Px(static_cast<double>(q) + v + 1);
    const float x0 = static_cast<float>(Px(-charWidth_ * static_cast<float>(hValue_)));
    const std::string& work = core::WorkFilesFolder();
    const print::BeamFigureTable& beams = print::beamFigureTable();
    for (int16_t k = 0;
         k < beams.BeamFigureCount && static_cast<size_t>(k) < beams.BeamFigureLines.size(); ++k) {
        const int32_t L = beams.BeamFigureLines[static_cast<size_t>(k)];
        if (low < L && L < high)
            DrawFigure(work + "hr" + core::FormatInteger(k) + ".WMF", x0,
                       static_cast<float>(Px(static_cast<double>(lineHeight_) * (L - v))));
    }
    const report::ReportRunState& run = report::reportRun();
    for (const auto& figure : run.ColumnFigureList) {
        const int32_t L = figure.Line;
        if (!(low < L && L < high)) continue;
        const std::string name =
            std::string("hashira") + static_cast<char>(65 + figure.Kind) + ".WMF";
        DrawFigure(core::app().AppFolder + name, x0 + static_cast<float>(Px(4 * charWidth_)),
                   static_cast<float>(Px(static_cast<double>(lineHeight_) * (L - v))));
    }
}

void OutTextView::Changed() {
    if (CanvasChanged) CanvasChanged();
}

void OutTextView::ReportMarkupFaults() {
    // Both flags are cleared by LoadViewText, so the message comes at most once for each loaded
    // text, however often its lines are drawn.
    if (!markupFault_ || markupFaultShown_) return;
    markupFaultShown_ = true;
    core::ShowFatalError(9999);
}

// ---- navigation

bool OutTextView::IsLineInView(int32_t n) const {
    const int32_t v = vscroll_.Value();
    const double H = layout_.canvasHeight;
    // With 480 pixels, rows of 16 and v 10 the last line in view is 38, the one in the thirtieth
    // row. The 7 pixels let a row count although a little of it is cut off.
    return v <= n && n <= Px((H - 7) / lineHeight_ + v - 2);
}

void OutTextView::CentreLineInView(int32_t n) {
    const double H = layout_.canvasHeight;
    vscroll_.SetValue(std::max(1, n - Px(H / lineHeight_ / 2)));
}

void OutTextView::ScrollVertically(int step) {
    const int64_t v = vscroll_.Value();
    // An unknown step leaves 0, which the clamping below turns into the first line. The sums are
    // 64-bit so that they cannot overflow near the end of a huge text.
    int64_t top = 0;
    switch (step) {
        case 1:
            top = v + vscroll_.SmallChange();
            break;
        case -1:
            top = v - vscroll_.SmallChange();
            break;
        case 2:
            top = v + vscroll_.LargeChange();
            break;
        case -2:
            top = v - vscroll_.LargeChange();
            break;
        default:
            break;
    }
    top = std::min<int64_t>(top, vscroll_.Max());
    top = std::max<int64_t>(top, vscroll_.Min());
    vscroll_.SetValue(static_cast<int32_t>(top));
    if (FocusVerticalBar) FocusVerticalBar();
}

void OutTextView::ScrollHorizontally(int step) {
    int32_t h = 0;
    switch (step) {
        case 1:
            h = hValue_ + kHSmallChange;
            break;
        case -1:
            h = hValue_ - kHSmallChange;
            break;
        case 2:
            h = hValue_ + kHLargeChange;
            break;
        case -2:
            h = hValue_ - kHLargeChange;
            break;
        default:
            break;
    }
    SetHorizontalValue(std::max(0, std::min(h, hMax_)));
    if (FocusHorizontalBar) FocusHorizontalBar();
}

void OutTextView::SetHorizontalValue(int32_t value) {
    hValue_ = std::clamp(value, 0, hMax_);
    // A sideways move shifts all rows, so there is nothing to gain from the row copying in
    // RedrawForTopLine.
    FullRedraw();
}

void OutTextView::ClearErrLine() {
    if (currentErrLine_ < 0) return;
    const int32_t line = errLines_[static_cast<size_t>(currentErrLine_)];
    // Must be reset before the row is drawn, because DrawViewLine reads it to decide on the
    // highlight.
    currentErrLine_ = -1;
    DrawViewLine(line, true);
    Changed();
}

void OutTextView::StepErrLine(bool backward) {
    const int32_t v = vscroll_.Value();
    const int32_t next =
        NextErrorLineIndex(errLines_, currentErrLine_, backward, v,
                           Px(static_cast<double>(clientHeight_) / lineHeight_ + v));
    // With no further error in that direction the present mark stays where it is.
    if (next < 0) return platform::ui().Beep();
    if (currentErrLine_ >= 0) {
        const int32_t previous = errLines_[static_cast<size_t>(currentErrLine_)];
        currentErrLine_ = -1;
        DrawViewLine(previous, true);
    }
    currentErrLine_ = next;
    const int32_t line = errLines_[static_cast<size_t>(next)];
    // Scroll first, then draw: the row's position depends on the new top line.
    if (!IsLineInView(line)) CentreLineInView(line);
    DrawViewLine(line, true);
    Changed();
}

bool OutTextView::KeyDown(int16_t key, int16_t shift) {
    if (key == keys::kEscape) {
        ClearErrLine();
        return false;
    }
    if (key == keys::kF3) {
        // Bit 1 of shift turns the search backwards.
        StepErrLine((shift & 1) != 0);
        return false;
    }
    // While the jump list has the focus, the scroll keys are left to it.
    if (jumpListHasFocus_) return false;
    return RunViewerScrollKey(*this, key, hMax_);
}

void OutTextView::Wheel(int32_t delta, bool pointerInside) {
    if (!pointerInside) return;
    const int32_t sum = wheelAccumulator_ + static_cast<int16_t>(delta);
    // Fine-grained wheels send less than a notch at a time, so the parts are summed. Two turns of
    // 80 make 160: one step is taken and 40 is kept for the next event.
    if (sum > -120 && sum < 120) {
        wheelAccumulator_ = static_cast<int16_t>(sum);
        return;
    }
    const int32_t steps = sum / 120;
    wheelAccumulator_ = static_cast<int16_t>(sum - steps * 120);
    // -1 lines a notch: the system scrolls a page.
    int16_t lines = core::WheelScrollLines();
    const int64_t perNotch = lines == -1 ? vscroll_.LargeChange() : lines;
    int64_t top = static_cast<int64_t>(vscroll_.Value()) - perNotch * steps;
    top = std::min<int64_t>(top, vscroll_.Max());
    top = std::max<int64_t>(top, vscroll_.Min());
    vscroll_.SetValue(static_cast<int32_t>(top));
}

void OutTextView::CanvasClick() {
    // A click on the text hands the scroll keys back to the view.
    jumpListHasFocus_ = false;
    ClearErrLine();
}

// ---- the jump list and the options

void OutTextView::ChooseHeading(int entry) {
    const core::AppState& a = core::app();
    const int count = std::clamp<int>(a.ContentsCount, 0, static_cast<int>(a.ContentsLines.size()));
    if (entry < 0 || entry >= count) return;
    jumpSelection_ = entry;
    const int32_t top = std::max<int32_t>(1, a.ContentsLines[static_cast<size_t>(entry)] - 2);
    // The entry stays selected, but the text does not move to a line past the end.
    if (top > vscroll_.Max()) return;
    vscroll_.SetValue(top);
}

void OutTextView::RebuildJumpList() {
    // Choosing the first heading below scrolls the text, so the place is noted here and restored
    // at the end.
    const int32_t v = vscroll_.Value();
    const core::AppState& a = core::app();
    const int count =
        std::clamp<int>(a.ContentsCount, 0, static_cast<int>(a.ContentsHeadings.size()));
    jumpList_.assign(a.ContentsHeadings.begin(), a.ContentsHeadings.begin() + count);
    jumpSelection_ = -1;
    if (count > 0) ChooseHeading(0);
    report::reportRun().ResultTextReload = 0;
    vscroll_.SetValue(v);
}

void OutTextView::OptionClick(int option) {
    option_ = option == 0 ? 0 : 1;
    // The text is loaded before the saved line is set, since the scroll maximum must already be
    // that of the new text.
    LoadViewText();
    vscroll_.SetValue(savedTopLine_[static_cast<size_t>(option_)]);
    // The flag is still set if setting the value led to no redraw, for instance because it was the
    // same as before; the new text is then drawn here.
    if (fullRedrawPending_) FullRedraw();
}

}  // namespace ui::results

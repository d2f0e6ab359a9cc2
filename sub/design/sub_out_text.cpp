/*
 * Shows a report text file as a scrollable page without loading it whole. One pass over the file
 * counts the visible lines, notes those with a failed check and records the byte position of every
 * hundredth line; later reads jump to such a position and refill one of two page caches.
 * Scrolling, keys, the wheel and heading choices end in a new top line, which Redraw turns into a
 * picture, shifting the old one when the move is a single line. Lines count from 0 but the top
 * line value from 1, so line v_ - 1 stands in the top row. The sizes must be measured before the
 * first Resize, which divides by them.
 */
#include "sub/design/sub_out_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "print/metafile.h"
#include "print/sub_files.h"
#include "sub/design/design_run.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/program/sub_data.h"
#include "ui/results/out_text.h"

namespace sub {

namespace {

// Whole numbers, a half to the even neighbour.
int32_t ViewerRound(double x) {
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4; the row and limit calculations
    // below all round this way.
    return static_cast<int32_t>(std::nearbyint(x));
}

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& s, int count) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls
        // just before a character's first byte and does not split one.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

int32_t WheelLinesPerNotch() {
    const auto& lines = core::screenHooks().SystemWheelScrollLines;
    // A missing hook, zero or a negative setting all give three lines, so a notch moves the text
    // and keeps its direction.
    const int32_t n = lines ? lines() : 3;
    return n > 0 ? n : 3;
}

// The viewer file ("prints.tmp") from `start` bytes on, read as a linked file is: only a
// regular file is opened, and a line beyond any report line's length ends the text there.
print::LinkedFileReader OpenViewFile(uint64_t start = 0) {
    return print::LinkedFileReader(subShell().PrintTempFile, start);
}

}  // namespace

// The canvas is held by reference and must outlive the view.
SubOutTextView::SubOutTextView(platform::PrinterSurface& canvas, RunSource run)
    : canvas_(canvas), run_(std::move(run)) {}

// Null when no source was given or the source has no run; the callers then leave out headings and
// figures and still show the text.
const DesignRun* SubOutTextView::Run() const {
    return run_ ? run_() : nullptr;
}

// ---- lifecycle

void SubOutTextView::Load() {
    const core::BusyScope busy;
    Measure();
    LoadViewerText();
    subShell().OutTextOpen = -1;
}

void SubOutTextView::Activate() {
    const core::BusyScope busy;
    SubShell& shell = subShell();
    // The two flags are independent: this one re-reads the text, the one below refills the heading
    // list. Each is cleared once served, so a later activation does no work until it is set again.
    if (shell.ReportRenewed == -1) {
        LoadViewerText();
        shell.ReportRenewed = 0;
        // The open viewer keeps its place, within the new report's length.
        v_ = ClampV(v_);
        Redraw(true);
    }
    if (shell.ViewerResetPending == -1) {
        FillHeadings();
        shell.ViewerResetPending = 0;
    }
}

void SubOutTextView::Unload() {
    // The next viewer starts with an empty heading list; this flag makes its first activation fill
    // it.
    subShell().ViewerResetPending = -1;
    subShell().OutTextOpen = 0;
}

void SubOutTextView::Measure() {
    canvas_.SetScale(0, 0, canvas_.PageWidthTwips() / canvas_.TwipsPerPixelX(),
                     canvas_.PageHeightTwips() / canvas_.TwipsPerPixelY());
    canvas_.SetFont({"ＭＳ 明朝", 12});
    canvas_.SetTextAlign(0);
    lineHeight_ = canvas_.TextHeight("文字");
    // A full-width character takes two cells, so half its width is the unit for columns and
    // horizontal scrolling.
    cellWidth_ = canvas_.TextWidth("文") / 2;
    // Both sizes are divisors later on, so zero, negative and NaN measurements are replaced by 1.
    if (!(lineHeight_ > 0)) lineHeight_ = 1;
    if (!(cellWidth_ > 0)) cellWidth_ = 1;
}

void SubOutTextView::Resize(int innerWidth, int innerHeight, int scrollBarWidth,
                            int scrollBarHeight) {
    innerHeight_ = std::max(1, innerHeight);
    canvasWidth_ = std::max(1, innerWidth - scrollBarWidth);
    canvasHeight_ = std::max(1, innerHeight - kCanvasTop - scrollBarHeight);
    if (ResizeCanvas) ResizeCanvas(canvasWidth_, canvasHeight_);
    canvas_.SetScale(0, 0, static_cast<float>(canvasWidth_), static_cast<float>(canvasHeight_));
    // The number of cells that do not fit: 120 cells of 8 pixels need 960, so a canvas of 800
    // leaves 160 / 8 = 20 steps.
    hMax_ = ViewerRound(
        std::max(0, ViewerRound(kLineChars * cellWidth_ - static_cast<float>(canvasWidth_))) /
        static_cast<double>(cellWidth_));
    // A wider window can lower the limit, and the text then moves back to stay within it.
    h_ = std::min(h_, hMax_);
    // A page step is the number of whole rows: 600 pixels with 16 pixel lines give 37. At least 1,
    // so that paging moves even in a tiny window.
    vLarge_ = std::max(1, ViewerRound(canvasHeight_) / std::max(1, ViewerRound(lineHeight_)));
    Redraw(true);
}

void SubOutTextView::Paint() {
    Redraw(true);
}

// ---- the text

void SubOutTextView::LoadViewerText() {
    errorLines_.clear();
    wheelRemainder_ = 0;
    strayCloserShown_ = false;
    pageOffsets_.assign(1, 1);
    cache1_.assign(kPageLines, std::string());
    cache2_.assign(kPageLines, std::string());
    lineCount_ = 0;
    // Read a page at a time, as the main program's viewer does; only a regular file is opened,
    // so that nothing else in its place can hold the window.
    print::LinkedFileReader in = OpenViewFile();
    std::string line;
    // The bound leaves room for a further page, so the line count cannot overflow.
    while (lineCount_ < std::numeric_limits<int32_t>::max() - kPageLines) {
        // Taken before the read, so it is the start of the line about to be read, counted from 1.
        const int64_t position = static_cast<int64_t>(in.Offset()) + 1;
        if (!in.Next(line)) break;
        if (line.rfind(":USEBUZAI", 0) == 0) break;
        if (line.rfind(";", 0) == 0) continue;
        // Marker lines were skipped above without being counted, so indexes refer to visible lines
        // and not to lines of the file.
        const int32_t a = lineCount_++;
        // Searched in the whole line, before the cut to 120 characters. The list grows in
        // ascending order.
        if (line.find("~R") != std::string::npos) errorLines_.push_back(a);
        if (a % kPageLines == 0) {
            const size_t page = static_cast<size_t>(a / kPageLines);
            if (pageOffsets_.size() <= page) pageOffsets_.resize(page + 1);
            pageOffsets_[page] = position;
        }
        // The first 200 lines go straight into the two caches, so the opening view needs no second
        // read.
        if (a < 2 * kPageLines)
            (a < kPageLines ? cache1_ : cache2_)[static_cast<size_t>(a % kPageLines)] =
                FirstCharacters(line, kLineChars);
    }
    // Page 0 starts at the first byte even when marker lines come first, since LoadPage skips them
    // again. An empty file gets a valid entry too.
    pageOffsets_[0] = 1;
    page1_ = 0;
    page2_ = 1;
    marked_ = -1;
    previousV_ = 1;
    v_ = ClampV(v_);
}

// Must stop and skip on the same marks as LoadViewerText; otherwise the slots would no longer
// match the line numbers counted there.
void SubOutTextView::LoadPage(std::vector<std::string>& cache, int32_t& cachePage, int32_t index) {
    const int32_t page = index / kPageLines;
    // Cleared first, so a short last page or a file that has since become shorter leaves blank
    // lines and not text of the former page.
    cache.assign(kPageLines, std::string());
    cachePage = page;
    if (static_cast<size_t>(page) >= pageOffsets_.size()) return;
    print::LinkedFileReader in =
        OpenViewFile(static_cast<uint64_t>(pageOffsets_[static_cast<size_t>(page)] - 1));
    std::string line;
    int slot = 0;
    while (slot < kPageLines && in.Next(line)) {
        if (line.rfind(":USEBUZAI", 0) == 0) break;
        if (line.rfind(";", 0) == 0) continue;
        cache[static_cast<size_t>(slot++)] = FirstCharacters(line, kLineChars);
    }
}

const std::string& SubOutTextView::LineText(int32_t n) {
    if (n < 0 || n >= lineCount_) return empty_;
    const int32_t page = n / kPageLines;
    const size_t slot = static_cast<size_t>(n % kPageLines);
    if (page1_ == page) return cache1_[slot];
    if (page2_ == page) return cache2_[slot];
    if (page1_ < page2_) {
        LoadPage(cache1_, page1_, n);
        return cache1_[slot];
    }
    LoadPage(cache2_, page2_, n);
    return cache2_[slot];
}

void SubOutTextView::FillHeadings() {
    const DesignRun* run = Run();
    headings_.clear();
    for (int i = 0; run != nullptr && i < run->report.HeadingCount && i < kSubHeadings; ++i)
        headings_.push_back(run->report.HeadingTexts[static_cast<size_t>(i)]);
    // The first entry is selected; the view stays where it is.
    headingSelection_ = headings_.empty() ? -1 : 0;
    Changed();
}

// ---- drawing

void SubOutTextView::FillRows(float y0, float y1, uint32_t color) {
    // The caller's pen is put back after the box, so filling a background does not alter later
    // drawing.
    const platform::Pen pen = canvas_.CurrentPen();
    canvas_.SetPen({1, color, platform::PenStyle::Solid});
    canvas_.Box(0, y0, static_cast<float>(canvasWidth_), y1, true, color);
    canvas_.SetPen(pen);
}

void SubOutTextView::DrawViewLine(int32_t n, bool erase) {
    if (n < 0 || n >= lineCount_) return;
    const float x = -cellWidth_ * static_cast<float>(h_);
    const float y = lineHeight_ * static_cast<float>(n - v_ + 1);
    // The mark is tested whatever `erase` says, so a marked line keeps its highlight through
    // scrolling and full redraws.
    if (marked_ >= 0 && errorLines_[static_cast<size_t>(marked_)] == n) {
        FillRows(y, y + lineHeight_ - 1, kHighlight);
    } else if (erase) {
        FillRows(y, y + lineHeight_ - 1, kBackground);
    }
    canvas_.CurrentX = x;
    canvas_.CurrentY = y;
    ui::results::DrawViewerMarkupLine(canvas_, LineText(n), cellWidth_, lineHeight_, x,
                                      strayCloser_);
    canvas_.SetTextColor(0);
    if (strayCloser_) {
        strayCloser_ = false;
        if (!strayCloserShown_) {
            // Set before the box opens, so a redraw while it is up does not raise a second one.
            strayCloserShown_ = true;
            core::ShowFatalError(9999);
        }
    }
}

void SubOutTextView::Redraw(bool full) {
    const int32_t v = v_;
    const int32_t a = v - 1;
    const float H = static_cast<float>(canvasHeight_);
    const float lh = lineHeight_;
    canvas_.SetTextColor(0);
    // previousV_ is the top line the canvas now shows. Shifting is valid only for a move of
    // exactly one line; a longer jump or a changed size takes the full branch.
    if (!full && previousV_ == v + 1) {
        // One line up: the picture moves down one line; the two lines at the top are drawn.
        canvas_.CopyArea(0, 0, static_cast<float>(canvasWidth_), H - lh, 0, lh);
        FillRows(0, lh, kBackground);
        DrawViewLine(a, false);
        DrawViewLine(a + 1, false);
    } else if (!full && v == previousV_ + 1) {
        // One line down: the picture moves up one line; the two lines at the bottom are drawn.
        canvas_.CopyArea(0, lh, static_cast<float>(canvasWidth_), H - lh, 0, 0);
        // The last whole row: with a = 10, H = 600 and 16 pixel lines, d = 10 + 37 - 1 = 46, drawn
        // at 576. Line d + 1 fills the partial row below it.
        const int32_t d = a + ViewerRound(H) / std::max(1, ViewerRound(lh)) - 1;
        FillRows(lh * static_cast<float>(d - a), H, kBackground);
        DrawViewLine(d, false);
        DrawViewLine(d + 1, false);
    } else {
        FillRows(0, H, kBackground);
        for (int32_t i = a; i < lineCount_; ++i) {
            DrawViewLine(i, false);
            if (canvas_.CurrentY > H) break;
        }
    }
    // Figures go on after the text in each redraw, shifted ones included, because the newly
    // uncovered strip may hold part of one.
    DrawViewerFigures();
    previousV_ = v;
    FollowTopHeading();
    Changed();
}

void SubOutTextView::FollowTopHeading() {
    // The heading list names the section the view stands in: the last heading at or above the
    // third row, where choosing a heading puts it.
    const DesignRun* run = Run();
    if (run == nullptr) return;
    const SubReportEngine& e = run->report;
    // The list is refilled separately from the run's report, so the two may differ in length; the
    // smallest count keeps both index ranges valid.
    const int count = std::min<int>(static_cast<int>(headings_.size()),
                                    std::min<int>(e.HeadingCount, kSubHeadings));
    if (count <= 0) return;
    int entry = 0;
    for (int i = 0; i < count; ++i)
        if (e.HeadingLines[static_cast<size_t>(i)] <= v_ + 2) entry = i;
    headingSelection_ = entry;
}

void SubOutTextView::DrawViewerFigures() {
    figuresDrawn_.clear();
    const DesignRun* run = Run();
    if (run == nullptr) return;
    const SubRunState& r = run->state;
    const float q = core::SafeDivide(static_cast<float>(canvasHeight_), lineHeight_);
    const int32_t b = ViewerRound(static_cast<double>(v_) - q - 1);
    const int32_t e = ViewerRound(static_cast<double>(v_) + q + 1);
    const float x = -cellWidth_ * static_cast<float>(h_);
    for (size_t i = 0; i < r.FigureNames.size() && i < r.FigureLines.size(); ++i) {
        const int32_t line = r.FigureLines[i];
        if (!(b < line && line < e)) continue;
        const std::string& name = r.FigureNames[i];
        // Names starting with HS in either case are looked up in the work folder, the others in
        // the program's folder.
        const bool calculated = core::UpperCase(name.substr(0, 2)) == "HS";
        const std::string path =
            (calculated ? core::WorkFilesFolder() : core::app().AppFolder) + name + ".WMF";
        const print::PlayRect box{x, lineHeight_ * static_cast<float>(line - v_), 24 * cellWidth_,
                                  12 * lineHeight_};
        if (ui::results::DrawViewerFigure(canvas_, path, box, kBackground))
            figuresDrawn_.push_back(path);
    }
}

void SubOutTextView::Changed() {
    if (CanvasChanged) CanvasChanged();
}

// ---- scrolling

int32_t SubOutTextView::ClampV(int32_t v) const {
    // An empty report still gives 1, so the top line stays a valid scroll value.
    return std::max(1, std::min(v, std::max(1, lineCount_)));
}

void SubOutTextView::SetTopLine(int32_t v) {
    v = ClampV(v);
    // An unchanged value ends here without a redraw, so repeating the present position costs
    // nothing.
    if (v == v_) return;
    v_ = v;
    Redraw(false);
}

void SubOutTextView::SetHorizontalValue(int32_t h) {
    h = std::max(0, std::min(h, hMax_));
    if (h == h_) return;
    h_ = h;
    Redraw(true);
}

void SubOutTextView::ScrollVertically(int step) {
    const int32_t change = step == 1    ? 1
                           : step == -1 ? -1
                           : step == 2  ? vLarge_
                           : step == -2 ? -vLarge_
                                        : 0;
    SetTopLine(v_ + change);
    if (FocusVerticalBar) FocusVerticalBar();
}

void SubOutTextView::ScrollHorizontally(int step) {
    const int32_t change = step == 1    ? kHSmallChange
                           : step == -1 ? -kHSmallChange
                           : step == 2  ? kHLargeChange
                           : step == -2 ? -kHLargeChange
                                        : 0;
    SetHorizontalValue(h_ + change);
    if (FocusHorizontalBar) FocusHorizontalBar();
}

bool SubOutTextView::IsLineVisible(int32_t n) const {
    return v_ <= n &&
           n <= ViewerRound((static_cast<double>(canvasHeight_) - 7) / lineHeight_ + v_ - 2);
}

void SubOutTextView::ScrollToLine(int32_t n) {
    if (IsLineVisible(n)) return;
    SetTopLine(std::max(1, n - ViewerRound(static_cast<double>(canvasHeight_) / lineHeight_ / 2)));
}

void SubOutTextView::ClearErrLine() {
    if (marked_ < 0) return;
    // The line is fetched before the mark is dropped, and the mark dropped before drawing;
    // DrawViewLine would otherwise paint the highlight again.
    const int32_t line = errorLines_[static_cast<size_t>(marked_)];
    marked_ = -1;
    DrawViewLine(line, true);
    Changed();
}

void SubOutTextView::StepErrorLine(bool backward) {
    const int32_t next = ui::results::NextErrorLineIndex(
        errorLines_, marked_, backward, v_,
        ViewerRound(static_cast<double>(innerHeight_) / lineHeight_ + v_));
    if (next < 0) return platform::ui().Beep();
    const int32_t previous = marked_;
    // Moved before the previous line is redrawn, so that line gets the plain background. When no
    // further line is found, the old mark stays and only a beep follows.
    marked_ = next;
    if (previous >= 0) DrawViewLine(errorLines_[static_cast<size_t>(previous)], true);
    const int32_t line = errorLines_[static_cast<size_t>(next)];
    if (!IsLineVisible(line)) ScrollToLine(line);
    DrawViewLine(line, true);
    Changed();
}

// ---- input

bool SubOutTextView::KeyDown(int16_t key, int16_t shift) {
    switch (key) {
        case 27:  // Esc
            ClearErrLine();
            return true;
        case 114:  // F3
            StepErrorLine(shift != 0);
            return true;
        default:
            break;
    }
    // Esc and F3 are handled above even while the heading list has the focus; the scroll keys are
    // left to the list.
    if (focusTarget_ == 1) return false;  // the heading list has them
    return ui::results::RunViewerScrollKey(*this, key, hMax_);
}

void SubOutTextView::Wheel(int32_t delta, bool pointerInside) {
    if (!pointerInside) return;
    // Small turns add up: three of 40 make one notch. Division truncates toward zero, so the
    // remainder keeps its sign and turns in either direction are treated alike.
    const int32_t sum = wheelRemainder_ + delta;
    const int32_t notches = sum / 120;
    wheelRemainder_ = static_cast<int16_t>(std::clamp(sum - notches * 120, -32768, 32767));
    if (notches != 0) SetTopLine(v_ - notches * WheelLinesPerNotch());
}

void SubOutTextView::ChooseHeading(int entry) {
    const DesignRun* run = Run();
    if (run == nullptr) return;
    const SubReportEngine& e = run->report;
    if (entry < 0 || entry >= e.HeadingCount || entry >= kSubHeadings) return;
    headingSelection_ = entry;
    const int32_t k = e.HeadingLines[static_cast<size_t>(entry)];
    const int32_t target = k >= 3 ? k - 2 : 1;
    // A heading beyond the loaded text changes the selection but does not move the view.
    if (target <= std::max(1, lineCount_)) SetTopLine(target);
}

void SubOutTextView::CanvasClick() {
    ClearErrLine();
    // With the focus target at 0, the scroll keys work on the text again.
    focusTarget_ = 0;
}

}  // namespace sub

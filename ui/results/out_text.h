#pragma once
// The result viewer: the report text of the last calculation ("PRINT.TMP") or its list of
// members with large check ratios ("PRINTK.TMP") on a canvas, with the report markup drawn
// (raised and lowered runs, square-root signs, red NG text), the beam and column figures over
// the lines that refer to them, a jump list of the headings, NG-line stepping (F3), keys,
// scroll bars and the wheel. This is the window's logic without Qt: it draws on a
// platform::PrinterSurface whose user unit is one pixel of the visible canvas, and keeps the
// numbers the window shows (scroll bars, jump list, layout). The Qt window in
// out_text_qt.cpp binds it to widgets.
//
// Lines of the shown file are indexed from 0; the top line v (the vertical bar's value) is
// 1-based: row r shows index v − 1 + r. The viewer holds two pages of 100 lines and one file
// position per 100 lines, never the whole file.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer_surface.h"
#include "ui/results/scroll_bar32.h"

namespace print {
struct PlayRect;
}

namespace ui::results {

// One report line drawn from the canvas's current position (pixels): trailing blanks dropped,
// each piece advancing by its CP932 bytes x `charWidth`, "~A".."~B" raised and "~C".."~D"
// lowered at 0.8 of the font size, "~U".."~V" a root sign, "~R" red, "~S" black, other codes
// nothing. A closing "~B" or "~D" without its opener sets `strayCloser`. The position then
// stands at x `nextLineX` of the next line.
void DrawViewerMarkupLine(platform::PrinterSurface& canvas, const std::string& line,
                          float charWidth, float lineHeight, float nextLineX, bool& strayCloser);
// A metafile file played into `box` over the background colour; false (nothing drawn) when
// the file is missing or no metafile.
bool DrawViewerFigure(platform::PrinterSurface& canvas, const std::string& path,
                      const print::PlayRect& box, uint32_t background);

// Key codes the viewer acts on (the program's key codes, as the key map has them).
namespace keys {
constexpr int16_t kEscape = 27;
constexpr int16_t kPageUp = 33;
constexpr int16_t kPageDown = 34;
constexpr int16_t kEnd = 35;
constexpr int16_t kHome = 36;
constexpr int16_t kLeft = 37;
constexpr int16_t kUp = 38;
constexpr int16_t kRight = 39;
constexpr int16_t kDown = 40;
constexpr int16_t kF3 = 114;
}  // namespace keys

// The scroll a result viewer's key asks for: a page (PageUp/PageDown, -2/2) or a line (Up/Down,
// -1/1) vertically, a column step (Left/Right, -1/1) horizontally, or the left (Home, -1) or
// right (End, 1) end; nothing for the other keys.
struct ViewerKeyScroll {
    int vertical = 0;
    int horizontal = 0;
    int end = 0;
};
std::optional<ViewerKeyScroll> ViewerScrollOfKey(int16_t key);
// Runs the scroll `key` asks for on a viewer whose horizontal bar ends at `hMax`; false for a
// key that does not scroll.
template <class View>
bool RunViewerScrollKey(View& view, int16_t key, int32_t hMax) {
    const std::optional<ViewerKeyScroll> scroll = ViewerScrollOfKey(key);
    if (!scroll) return false;
    if (scroll->vertical != 0) {
        view.ScrollVertically(scroll->vertical);
    } else if (scroll->horizontal != 0) {
        view.ScrollHorizontally(scroll->horizontal);
    } else {
        view.SetHorizontalValue(scroll->end < 0 ? 0 : hMax);
    }
    return true;
}

// The index in `errorLines` of the error line to mark next. With none marked (`current` < 0):
// the first one at or below the top line `top`, or going back the last one at or above `bottom`.
// With one marked: its neighbour. -1 when there is none.
int32_t NextErrorLineIndex(const std::vector<int32_t>& errorLines, int32_t current, bool backward,
                           int32_t top, int32_t bottom);

// Where the window's parts go, in pixels of the client area.
struct OutTextLayout {
    int canvasX = 0, canvasY = 40, canvasWidth = 1, canvasHeight = 1;
    int vbarX = 0, vbarY = 40, vbarWidth = 17, vbarHeight = 1;
    int hbarX = 0, hbarY = 40, hbarWidth = 1, hbarHeight = 17;
    int separatorY = 39, separatorWidth = 1;
    int comboX = 72, comboY = 4, comboWidth = 205;
    int frameX = 287, frameY = 0, frameWidth = 249, frameHeight = 36;
    int gripX = 0, gripY = 0;
};

class OutTextView {
  public:
    static constexpr int kPageLines = 100;
    static constexpr uint32_t kWindowText = 0x000000;
    static constexpr uint32_t kWindowBackground = 0xFFFFFF;
    static constexpr uint32_t kRed = 0x0000FF;        // red 255
    static constexpr uint32_t kHighlight = 0xFFFFB9;  // red 185, green 255, blue 255
    static constexpr float kFontSize = 12;            // the canvas font, points

    // The canvas is drawn on; its user unit must be one pixel.
    explicit OutTextView(platform::PrinterSurface& canvas);

    // --- window events
    // Metrics, layout for the client size, the text of the selected option; the open flag.
    void Load(int clientWidth, int clientHeight);
    // Takes a new report when one was written since, rebuilds the jump list when asked.
    void Activate();
    // The client area has a new size: layout, canvas size, page size of the bar, redraw.
    void Resize(int clientWidth, int clientHeight);
    // Redraws the whole canvas for the current top line (the window shows it anew).
    void Paint();
    void Unload();
    // Option 0 the full report, 1 the large check ratios.
    void OptionClick(int option);
    // A key that reached the window (the main window's shortcut keys had it first). True
    // when the viewer used it up.
    bool KeyDown(int16_t key, int16_t shift);
    // A wheel turn of `delta` (120 a notch, positive away from the user); `pointerInside`:
    // the pointer stands over the window.
    void Wheel(int32_t delta, bool pointerInside);
    // A jump-list entry was chosen.
    void ChooseHeading(int entry);
    void SetJumpListFocus(bool focus) { jumpListHasFocus_ = focus; }
    void CanvasClick();
    // The horizontal bar moved.
    void SetHorizontalValue(int32_t value);
    // After a paint: the internal-error box of a broken markup code, once per loaded file.
    void ReportMarkupFaults();

    // --- operations
    void LoadViewText();
    // The text of line n (from a page buffer, reading the page when neither holds it).
    const std::string& LineText(int32_t n);
    // Draws one line's markup from the current position of the canvas.
    void DrawMarkupLine(const std::string& text);
    void DrawViewLine(int32_t n, bool erase);
    // The Change event of the vertical bar: the redraw for a new top line.
    void RedrawForTopLine();
    void DrawFigureOverlays();
    bool IsLineInView(int32_t n) const;
    void CentreLineInView(int32_t n);
    void ScrollVertically(int step);
    void ScrollHorizontally(int step);
    void StepErrLine(bool backward);
    void ClearErrLine();

    // --- state the window shows
    UserControl1& VScroll() { return vscroll_; }
    const UserControl1& VScroll() const { return vscroll_; }
    int32_t TopLine() const { return vscroll_.Value(); }
    int32_t HValue() const { return hValue_; }
    int32_t HMax() const { return hMax_; }
    static constexpr int32_t kHSmallChange = 1;
    static constexpr int32_t kHLargeChange = 8;
    float LineHeight() const { return lineHeight_; }
    float CharWidth() const { return charWidth_; }
    const OutTextLayout& Layout() const { return layout_; }
    int Option() const { return option_; }
    bool JumpListEnabled() const { return option_ == 0; }
    bool OptionFrameVisible() const { return frameVisible_; }
    const std::vector<std::string>& JumpList() const { return jumpList_; }
    int JumpListSelection() const { return jumpSelection_; }
    const std::string& ViewFilePath() const { return viewFilePath_; }
    int32_t LineCount() const { return lineCount_; }
    const std::vector<int32_t>& ErrLines() const { return errLines_; }
    int32_t CurrentErrLine() const { return currentErrLine_; }
    int32_t LastTopLine() const { return lastTopLine_; }
    int32_t SavedTopLine(int option) const { return savedTopLine_[option & 1]; }
    std::array<int32_t, 2> PageNumbers() const { return {pageNumberA_, pageNumberB_}; }
    // Line texts held in memory (the two page buffers).
    size_t HeldLineCount() const { return pageA_.size() + pageB_.size(); }
    int16_t WheelAccumulator() const { return wheelAccumulator_; }

    // The window redraws its canvas widget; the canvas takes a new size in pixels (before the
    // viewer draws on it at that size); the viewer gives focus to a bar.
    std::function<void()> CanvasChanged;
    std::function<void(int width, int height)> ResizeCanvas;
    std::function<void()> FocusVerticalBar;
    std::function<void()> FocusHorizontalBar;

  private:
    void Measure();
    void ComputeLayout(int clientWidth, int clientHeight);
    void FullRedraw();
    void LoadTextPage(std::vector<std::string>& buffer, int32_t& pageNumber, int32_t page);
    void FillRow(float x0, float y0, float x1, float y1, uint32_t color);
    void DrawFigure(const std::string& path, float x, float y);
    void RebuildJumpList();
    bool FileChangedSinceLoad() const;
    void Changed();

    platform::PrinterSurface& canvas_;
    UserControl1 vscroll_;
    int option_ = 0;
    std::string viewFilePath_;
    std::vector<int64_t> pageOffsets_;
    std::vector<std::string> pageA_, pageB_;
    int32_t pageNumberA_ = 0, pageNumberB_ = 1;
    std::vector<int32_t> errLines_;
    int32_t currentErrLine_ = -1;
    int32_t lineCount_ = 0;
    float lineHeight_ = 16, charWidth_ = 8;
    int32_t lastTopLine_ = 1;
    std::array<int32_t, 2> savedTopLine_{1, 1};
    int16_t wheelAccumulator_ = 0;
    bool jumpListHasFocus_ = false;
    int32_t hValue_ = 0, hMax_ = 0;
    int clientWidth_ = 1, clientHeight_ = 1;
    OutTextLayout layout_;
    bool frameVisible_ = true;
    std::vector<std::string> jumpList_;
    int jumpSelection_ = -1;
    // The file as loaded: size and change time, to notice a rewrite.
    int64_t loadedSize_ = -1;
    std::timespec loadedTime_{};
    bool fullRedrawPending_ = true;
    bool markupFault_ = false, markupFaultShown_ = false;
    std::string empty_;
};

}  // namespace ui::results

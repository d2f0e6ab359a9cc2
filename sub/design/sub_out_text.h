#pragma once
// The sub program's result viewer ("計算結果") without Qt: the report of the last calculation
// from "prints.tmp" line by line with its markup, the report figures at their lines, the
// heading list to jump to, and F3 through the lines holding a failed check ("~R"). It draws on
// a platform::PrinterSurface whose unit is one pixel of the visible canvas and keeps the
// numbers the window shows (scroll values and limits, heading list). The window in
// sub_out_text_qt.cpp binds it to widgets.
//
// Lines are indexed from 0; the vertical value v (1..line count) is the number of the top
// line. Only two pages of 100 lines and one file position per page are held.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/printer_surface.h"

namespace sub {

struct DesignRun;

class SubOutTextView {
  public:
    static constexpr int kPageLines = 100;
    static constexpr int kLineChars = 120;
    static constexpr int kCanvasTop = 40;
    static constexpr uint32_t kBackground = 0xFFFFFF;
    static constexpr uint32_t kHighlight = 0xFFFFB9;  // red 185, green 255, blue 255
    static constexpr int32_t kHSmallChange = 1;
    static constexpr int32_t kHLargeChange = 8;

    // The run whose report the view shows (its headings and figures): the main window's last
    // one; none (or nothing given) shows the report file's text alone.
    using RunSource = std::function<const DesignRun*()>;
    explicit SubOutTextView(platform::PrinterSurface& canvas, RunSource run = {});

    // --- window events
    // First show: the measures, the text; the open flag.
    void Load();
    // Re-reads a new report and refills the heading list as the report driver's flags ask.
    void Activate();
    // The inner size in pixels and the scroll bars' thickness: canvas, limits, large step.
    void Resize(int innerWidth, int innerHeight, int scrollBarWidth, int scrollBarHeight);
    // The canvas anew for the current top line.
    void Paint();
    void Unload();
    // A key that reached the window; true when the viewer used it up. `shift`: 1 Shift, 2 Ctrl, 4
    // Alt.
    bool KeyDown(int16_t key, int16_t shift);
    // A wheel turn (120 a notch) with the pointer inside the window or not.
    void Wheel(int32_t delta, bool pointerInside);
    void ChooseHeading(int entry);
    void CanvasClick();
    // 1 heading list, 2 vertical bar, 3 horizontal bar (or the vertical one lost it), 0 none.
    void SetFocusTarget(int16_t target) { focusTarget_ = target; }
    // The scroll bars' changes.
    void SetTopLine(int32_t v);
    void SetHorizontalValue(int32_t h);

    // --- operations
    void LoadViewerText();
    const std::string& LineText(int32_t n);
    void DrawViewLine(int32_t n, bool erase);
    void DrawViewerFigures();
    bool IsLineVisible(int32_t n) const;
    void ScrollToLine(int32_t n);
    void ScrollVertically(int step);
    void ScrollHorizontally(int step);
    void StepErrorLine(bool backward);
    void ClearErrLine();

    // --- what the window shows
    int32_t TopLine() const { return v_; }
    int32_t LineCount() const { return lineCount_; }
    int32_t VLargeChange() const { return vLarge_; }
    int32_t HValue() const { return h_; }
    int32_t HMax() const { return hMax_; }
    float LineHeight() const { return lineHeight_; }
    float CellWidth() const { return cellWidth_; }
    int CanvasWidth() const { return canvasWidth_; }
    int CanvasHeight() const { return canvasHeight_; }
    const std::vector<std::string>& Headings() const { return headings_; }
    int HeadingSelection() const { return headingSelection_; }
    const std::vector<int32_t>& ErrorLines() const { return errorLines_; }
    int32_t MarkedErrorLine() const { return marked_; }
    std::array<int32_t, 2> CachedPages() const { return {page1_, page2_}; }
    int16_t WheelRemainder() const { return wheelRemainder_; }
    int16_t FocusTarget() const { return focusTarget_; }
    // Figures drawn by the last paint (their files), for the window's tests.
    const std::vector<std::string>& FiguresDrawn() const { return figuresDrawn_; }

    // The window repaints its canvas; the canvas takes a new size in pixels (before the viewer
    // draws at that size); the window moves the focus to a bar.
    std::function<void()> CanvasChanged;
    std::function<void(int width, int height)> ResizeCanvas;
    std::function<void()> FocusVerticalBar;
    std::function<void()> FocusHorizontalBar;

  private:
    void Measure();
    void Redraw(bool full);
    // The heading list's selection follows the top line.
    void FollowTopHeading();
    void FillRows(float y0, float y1, uint32_t color);
    void LoadPage(std::vector<std::string>& cache, int32_t& cachePage, int32_t index);
    void FillHeadings();
    int32_t ClampV(int32_t v) const;
    void Changed();
    const DesignRun* Run() const;

    platform::PrinterSurface& canvas_;
    RunSource run_;
    float lineHeight_ = 16, cellWidth_ = 8;
    int32_t lineCount_ = 0;
    std::vector<int32_t> errorLines_;
    int32_t marked_ = -1;
    std::vector<int64_t> pageOffsets_;  // 1-based byte positions, one per page
    std::vector<std::string> cache1_, cache2_;
    int32_t page1_ = 0, page2_ = 1;
    int32_t previousV_ = 1;
    int32_t v_ = 1;
    int32_t vLarge_ = 1;
    int32_t h_ = 0, hMax_ = 0;
    int16_t wheelRemainder_ = 0;
    int16_t focusTarget_ = 0;
    int canvasWidth_ = 1, canvasHeight_ = 1, innerHeight_ = 1;
    std::vector<std::string> headings_;
    int headingSelection_ = -1;
    std::vector<std::string> figuresDrawn_;
    bool strayCloser_ = false;
    bool strayCloserShown_ = false;  // the box once per loaded text
    std::string empty_;
};

}  // namespace sub

#pragma once
// The floor Q diagram window ("床Ｑ図") without Qt: the floor-diaphragm results of one level and
// one force direction in four panels (seismic and wind in rows, positive and negative sense in
// columns), each with the shear diagram (Ｑ), the moment curve (Ｍ) and the corrected-moment
// curve with its span maxima (Ｍf) as the check boxes choose. The canvases are
// platform::PrinterSurfaces in twips; the view zooms and scrolls along the axis through
// ui::ZoomView (pitch slot 4). It keeps no results: every redraw reads the diaphragm tables as
// they stand. The Qt window (floor_q_qt.cpp) turns widget events into the calls below.
//
// Window coordinates and sizes are twips of the client area; canvas coordinates twips of a
// canvas.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/printer_surface.h"
#include "ui/common/drawing_window_view.h"
#include "ui/common/zoom_view.h"

namespace ui::results {

// Where the window's parts go, client twips.
struct FloorQLayout {
    static constexpr int32_t kLeft = 2240;  // left edge of the canvases and the scroll bar
    static constexpr int32_t kGap = 100;
    std::array<int32_t, 4> canvasLeft{}, canvasTop{};
    int32_t canvasWidth = 0, canvasHeight = 0;
    int32_t scrollLeft = kLeft, scrollTop = 0, scrollWidth = 0, scrollHeight = 0;
};

class FloorQView : public ui::DrawingWindowView {
  public:
    static constexpr int kPitchSlot = 4;
    static constexpr int16_t kPlacementSlot = 8;
    static constexpr int32_t kSmallChange = 10;  // 1 m
    static constexpr int32_t kLargeChange = 50;  // 5 m
    // Colours (0x00BBGGRR).
    static constexpr uint32_t kBackground = 0x000000;
    static constexpr uint32_t kForeground = 0xFFFFFF;
    static constexpr uint32_t kRed = 0x0000FF;
    static constexpr uint32_t kCyan = 0xFFFF00;
    static constexpr uint32_t kGrey = 0x646464;
    static constexpr uint32_t kBlue = 0xFF0000;
    static constexpr uint32_t kYellow = 0x00FFFF;
    static constexpr uint32_t kWhite = 0xFFFFFF;
    static constexpr uint32_t kGreen = 0x00FF00;
    // Load case and sense of each canvas: seismic above, wind below; positive left.
    static constexpr std::array<int16_t, 4> kPanelCase{1, 1, 0, 0};
    static constexpr std::array<int16_t, 4> kPanelSense{0, 1, 0, 1};

    // The four canvases and the zoom tip (a surface kTipWidth x kTipHeight twips).
    FloorQView(std::array<platform::PrinterSurface*, 4> canvases, platform::PrinterSurface& tip);

    // --- window events
    // Opens the window on a client area of the given size: level options, first fit of the
    // pitch, layout and drawing; FloorShearWindowOpen set.
    void Load(int32_t clientWidth, int32_t clientHeight, int32_t scrollBarHeight);
    void Resize(int32_t clientWidth, int32_t clientHeight) override;
    void Activate() override;
    void Deactivate() override;
    void Unload() override;
    // Option buttons and check boxes.
    void SelectStage(int16_t stage);
    void SelectDirection(int16_t direction);
    void SetCheck(int index, bool ticked);
    void Scroll(int32_t value);
    // Left or right button pressed (also a double click) or released over a canvas; called
    // before the mouse handlers below.
    void ButtonPress() { zoom_.ButtonPress(); }
    void ButtonRelease() { zoom_.ButtonRelease(); }
    void MouseDown(int canvas, int32_t x, int32_t y);
    void MouseMove(int canvas, int32_t x, int32_t y);
    void MouseUp(int canvas);
    // A wheel turn; `inside`: the pointer stands within the window, at client (x, y).
    void Wheel(int32_t delta, bool inside, int32_t x, int32_t y) override;
    // A key the main window's shortcut keys left (the window still passes it on).
    void KeyDown(int16_t key) override;
    // The zoom service's call after a pitch change (also the Home fit).
    void OdgSet();

    // --- drawing
    void Redraw();
    void DrawPanel(int canvas, int16_t storey, int16_t direction, int16_t loadCase, int16_t sense,
                   double qscale, double mscale);
    // Canvas x of a diaphragm line (from the grid points, bends included) and of a position.
    int32_t LineX(int16_t line) const;
    int32_t PositionX(double metres) const;
    // The plan's extent along the axis of the current direction, m.
    float AxisExtent() const;

    // --- what the window shows
    const FloorQLayout& Layout() const { return layout_; }
    const ZoomView& Zoom() const { return zoom_; }
    ZoomView& Zoom() { return zoom_; }
    int16_t Stage() const { return stage_; }
    int16_t Direction() const { return direction_; }
    bool Check(int index) const { return checks_.at(static_cast<std::size_t>(index)); }
    bool StageEnabled(int16_t stage) const {
        return stageEnabled_.at(static_cast<std::size_t>(stage));
    }
    const std::string& StageCaption(int16_t stage) const {
        return stageCaptions_.at(static_cast<std::size_t>(stage));
    }
    int32_t DrawingWidth() const { return drawingWidth_; }
    bool ScrollEnabled() const { return zoom_.X().ScrollMin < zoom_.X().ScrollMax; }

    // The window moves and sizes a canvas (twips) before the view draws on it; repaints the
    // canvases and takes the scroll bar and the controls over; shows, hides or moves the tip.
    std::function<void(int canvas, int32_t width, int32_t height)> ResizeCanvas;
    std::function<void()> Changed;
    std::function<void()> TipChanged;

  private:
    void ApplyLayout();
    void DrawBands(int canvas, const std::vector<ZoomRect>& bands);
    void ShowTip();
    void NotifyChanged();
    int32_t CanvasWidth() const { return layout_.canvasWidth; }
    int32_t CanvasHeight() const { return layout_.canvasHeight; }

    std::array<platform::PrinterSurface*, 4> canvases_;
    platform::PrinterSurface& tip_;
    ZoomView zoom_{kPitchSlot};
    FloorQLayout layout_;
    int32_t clientWidth_ = 0, clientHeight_ = 0;
    int16_t stage_ = 1;
    int16_t direction_ = 0;
    std::array<bool, 3> checks_{true, false, false};
    std::array<bool, 5> stageEnabled_{};
    std::array<std::string, 5> stageCaptions_{"", "1", "2", "3", "4"};
    int32_t drawingWidth_ = 0;
    bool loaded_ = false;
};

}  // namespace ui::results

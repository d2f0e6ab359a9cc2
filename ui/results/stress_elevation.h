#pragma once
// The stress elevation window ("応力図") without Qt: the elevation of one grid line with the
// forces of the last calculation: after an ordinary calculation the frame forces of the bearing
// walls (multipliers, shares, the axial forces they put on the columns and the forces carried
// down the columns and onto beams and cantilevers), after an N-value run the N-value quantities
// of every column end. The user chooses the direction of the lines, the line (a button per
// line, bold where wind frame forces act), the kind of force and the loading sense; the view
// zooms and scrolls along the line through ui::ZoomView (pitch slot 2). The canvas is a
// platform::PrinterSurface in twips; the Qt window (stress_elevation_qt.cpp) turns widget
// events into the calls below. It keeps no results: every redraw reads the tables as they
// stand.
//
// Planes: plane p is the framing level at the top of storey p (plane 0 the sill level);
// storey s spans from plane s - 1 to plane s.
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
struct ElevationLayout {
    static constexpr int32_t kLeft = 2240;
    static constexpr int32_t kGap = 100;
    int32_t canvasWidth = 0, canvasHeight = 0;
    int32_t scrollLeft = kLeft, scrollTop = 0, scrollWidth = 0, scrollHeight = 0;
    int32_t gridFrameTop = 0, gridFrameHeight = 0;
    int32_t vscrollTop = 0, vscrollHeight = 0;
};

// One grid-line button (index = grid line).
struct GridButton {
    bool Visible = false;
    std::string Caption;
    bool Bold = false;
    int32_t Top = 0;  // within the frame "通り番号", twips
};

class StressElevationView : public ui::DrawingWindowView {
  public:
    static constexpr int kPitchSlot = 2;
    static constexpr int16_t kPlacementSlot = 4;
    static constexpr int32_t kSmallChange = 10;  // 1 m
    static constexpr int32_t kLargeChange = 50;  // 5 m
    static constexpr int32_t kStoreyHeight = 1200;
    static constexpr int16_t kTopPlane = 3;  // the highest plane with dots and a label
    static constexpr int32_t kButtonRow = 300;
    static constexpr int32_t kFirstButtonTop = 400;
    // Kinds: 0 "風圧時", 1 "地震時", 2 "許容耐力", 3 "風圧めり込み", 4 "地震めり込み", 5
    // "引き抜き".
    static constexpr int kKindCount = 6;
    // Colours (0x00BBGGRR).
    static constexpr uint32_t kBackground = 0x000000;
    static constexpr uint32_t kForeground = 0xFFFFFF;
    static constexpr uint32_t kColumn = 0x00FF00;
    static constexpr uint32_t kWall = 0xFFFF00;
    static constexpr uint32_t kBearingWall = 0x0000FF;
    static constexpr uint32_t kBeam = 0xFF0000;
    static constexpr uint32_t kCantilever = 0x00FFFF;

    StressElevationView(platform::PrinterSurface& canvas, platform::PrinterSurface& tip);

    // --- window events
    // Opens the window: kind options, pitch, the grid-line buttons of the X lines, layout and
    // drawing; NValueWindowOpen set. `gridFrameTop`: top of the frame "通り番号", client twips.
    void Load(int32_t clientWidth, int32_t clientHeight, int32_t scrollBarHeight,
              int32_t gridFrameTop);
    void Resize(int32_t clientWidth, int32_t clientHeight) override;
    void Activate() override;
    void Deactivate() override;
    void Unload() override;
    void SelectDirection(int16_t direction);
    void SelectGridLine(int16_t line);
    void SelectKind(int kind);
    void SelectSense(int16_t sense);
    void Scroll(int32_t value);
    // The value of the bar beside the grid-line buttons (rows scrolled out of the frame).
    void ScrollButtons(int32_t value);
    void ButtonPress() { zoom_.ButtonPress(); }
    void ButtonRelease() { zoom_.ButtonRelease(); }
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp();
    // A wheel turn; `inside`: the pointer stands within the window, at client (x, y).
    void Wheel(int32_t delta, bool inside, int32_t x, int32_t y) override;
    void KeyDown(int16_t key) override;
    // The zoom service's call after a pitch change (and the environment dialog's).
    void OdgSet();

    // --- drawing
    void Redraw();
    void DrawSkeleton();
    void DrawFrameForces();
    void DrawNValues();
    int32_t PositionToX(int16_t position) const;
    int32_t PlaneToY(int16_t plane) const;
    // Length of the line shown: the grid position of the last used line of the other direction.
    float LineExtent() const;

    // --- what the window shows
    const ElevationLayout& Layout() const { return layout_; }
    const ZoomView& Zoom() const { return zoom_; }
    ZoomView& Zoom() { return zoom_; }
    int16_t Direction() const { return direction_; }
    int16_t GridLine() const { return gridLine_; }
    int Kind() const { return kind_; }
    int16_t Sense() const { return sense_; }
    bool KindEnabled(int kind) const { return kindEnabled_.at(static_cast<std::size_t>(kind)); }
    // Buttons 1..ButtonSlots() (entry 0 unused).
    const std::vector<GridButton>& Buttons() const { return buttons_; }
    int ButtonSlots() const { return static_cast<int>(buttons_.size()) - 1; }
    int16_t GridButtonCount() const { return gridButtonCount_; }
    int32_t ButtonScrollValue() const { return vscrollValue_; }
    int32_t ButtonScrollMax() const { return vscrollMax_; }
    bool ButtonScrollVisible() const { return vscrollVisible_; }
    int32_t DrawingWidth() const { return drawingWidth_; }
    bool ScrollEnabled() const { return zoom_.X().ScrollMin < zoom_.X().ScrollMax; }

    // The window sizes the canvas (twips) before the view draws on it; repaints and takes the
    // controls over; shows, hides or moves the tip.
    std::function<void(int32_t width, int32_t height)> ResizeCanvas;
    std::function<void()> Changed;
    std::function<void()> TipChanged;

  private:
    void ApplyLayout();
    void SetButtonScroll();
    void DrawBands(const std::vector<ZoomRect>& bands);
    void ShowTip();
    void NotifyChanged();
    void DrawPanelDiagonals(int16_t diagonals, float x1, float x2, float top, float foot);
    // Canvas x of a position along the line and canvas y of a plane, as drawing coordinates.
    float ScreenX(int16_t position) const { return static_cast<float>(PositionToX(position)); }
    float ScreenY(int16_t plane) const { return static_cast<float>(PlaneToY(plane)); }
    // The frame forces' steps: walls, beams, then what the traced tables hold for the line
    // over these planes and positions.
    struct TracedExtent {
        int16_t lowPlane = 0, topPlane = 0, lastPosition = 0;
    };
    void DrawFrameWalls();
    void DrawFrameBeams();
    TracedExtent TracedLineExtent() const;
    void DrawTracedNodes(const TracedExtent& e);
    void PrintWallLineValues(const TracedExtent& e);
    void PrintNodeForces(const TracedExtent& e);
    int16_t OtherDirection() const { return static_cast<int16_t>(1 - direction_); }
    int Group() const { return kind_ < 3 ? kind_ : kind_ - 3; }

    platform::PrinterSurface& canvas_;
    platform::PrinterSurface& tip_;
    ZoomView zoom_{kPitchSlot};
    ElevationLayout layout_;
    int32_t clientWidth_ = 0, clientHeight_ = 0;
    int16_t direction_ = 0;
    int16_t gridLine_ = 1;
    int kind_ = 0;
    int16_t sense_ = 0;
    std::array<bool, kKindCount> kindEnabled_{true, true, true, true, true, true};
    std::vector<GridButton> buttons_;
    int16_t gridButtonCount_ = 0;
    int32_t vscrollValue_ = 0, vscrollMax_ = 0;
    bool vscrollVisible_ = false;
    int32_t drawingWidth_ = 0;
    uint32_t dotColour_ = kForeground;
    bool loaded_ = false;
};

}  // namespace ui::results

#pragma once
// The member-check registration window without Qt: one level of the plan with the columns and
// design beams of the last calculation, the choice of level and mode, the selection of columns
// or beams by click and rubber band, and the registration of the selected columns (their
// OutputResult) or the removal of beam registrations (CheckBeamList).
//
// Scale, origin and scrolling come from the shared ui::ZoomView (pitch slot 3, both axes). The
// plan's y grows upward; the view's y axis counts from the canvas's bottom edge, so scroll
// value 0 of the vertical bar shows plan y = 0 at the bottom margin. A plan point (x, y) stands
// at canvas (X.Origin + x * pitch, height - (Y.Origin + y * pitch)).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <functional>

#include "platform/printer_surface.h"
#include "ui/common/drawing_window_view.h"
#include "ui/common/zoom_view.h"

namespace calc {
struct DesignBeamRecord;
}

namespace ui::members {

// Mode option buttons: columns ("柱の登録") or beams ("梁の登録").
enum class CheckMode : int16_t { kNone = -1, kColumns = 0, kBeams = 1 };

// One option button of the level frame.
struct LevelOption {
    std::string Caption;
    bool Enabled = false;
    bool Visible = true;
};

// The selection the window and its two entry dialogs share: the level it refers to and one
// flag per column entry (column mode) or design-beam entry (beam mode) of that level.
struct RegistrationState {
    int16_t Level = 0;
    std::vector<bool> Selected;
    int16_t Count = 0;
    bool IsSelected(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < Selected.size() &&
               Selected[static_cast<std::size_t>(index)];
    }
};

// Modifier bits of a button release: Shift 1, Ctrl 2, Alt 4.
namespace modifier {
constexpr int16_t kShift = 1;
constexpr int16_t kCtrl = 2;
constexpr int16_t kAlt = 4;
}  // namespace modifier

// The first CheckBeamList record registering the design beam with these ends on the level, -1
// none: the record the window colours the beam by and the beam entry dialog edits.
int FirstCheckRecord(int16_t level, const calc::DesignBeamRecord& b);

// What a button release on the canvas asks of the window.
enum class ReleaseAction { kNone, kMenu, kEntryDialog };

class MemberCheckView : public ui::DrawingWindowView {
  public:
    // Drawing style, twips and 0xBBGGRR colours.
    static constexpr int32_t kMark = 66;
    static constexpr int32_t kBandOffset = 90;
    static constexpr int32_t kLogOffset = 120;
    static constexpr uint32_t kColumnColour = 0x00FF00;
    static constexpr uint32_t kSpecialColumnColour = 0xFFFF00;
    static constexpr uint32_t kBeamColour = 0x0000FF;
    static constexpr uint32_t kIndoorBeamColour = 0xFF00FF;
    static constexpr uint32_t kRegisteredBeamColour = 0xFF0000;
    static constexpr uint32_t kPrintedBeamColour = 0xFFFF00;
    static constexpr uint32_t kSelectionColour = 0xFFFFFF;
    static constexpr uint32_t kNodeColour = 0xFFFFFF;
    static constexpr uint32_t kRoofMarkerColour = 0x00FF00;
    static constexpr uint32_t kUpperColumnColour = 0x00FFFF;
    static constexpr uint32_t kFrameColour = 0xFF0000;
    static constexpr int kPitchSlot = 3;
    static constexpr int16_t kPlacementSlot = 5;
    static constexpr int16_t kEscape = 27;

    explicit MemberCheckView(platform::PrinterSurface& canvas);
    // The window's own: the zoom tip surface (kTipWidth x kTipHeight twips) and the distance
    // the pointer moves, twips, before a one-button press becomes a band selection.
    MemberCheckView(platform::PrinterSurface& canvas, platform::PrinterSurface& tip,
                    int32_t dragThresholdX, int32_t dragThresholdY);

    // --- window events (ui::DrawingWindowView); the canvas size comes with Resize.
    void Activate() override;
    void Deactivate() override;
    void Unload() override;
    void KeyDown(int16_t key) override;
    // `x`, `y`: twips of the canvas.
    void Wheel(int32_t delta, bool inside, int32_t x, int32_t y) override;
    // The zoom service's call after a pitch change.
    void OdgSet();
    // Every press and release of the left or right button on the canvas, before the handlers
    // below; a release names its button (1 left, 2 right) and the modifier bits.
    void ButtonPress();
    void ButtonRelease(int16_t button, int16_t shift);
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    ReleaseAction MouseUp();
    bool SelectionDragging() const { return selDrag_; }
    // The window repaints the canvas and takes the scroll bars over; shows, hides or moves
    // the tip.
    std::function<void()> Changed;
    std::function<void()> TipChanged;

    // --- load: the level options, the first level shown, the selection cleared, the window
    // flagged open; on a canvas of the given size.
    void Load(int32_t canvasWidth, int32_t canvasHeight);
    // The same for a client area: the canvas goes right of the left panel and the Y ruler,
    // above the X ruler, and leaves room for the scroll bars (`bar` twips thick).
    void LoadWindow(int32_t clientWidth, int32_t clientHeight, int32_t bar, int32_t yRulerWidth);
    struct WindowLayout {
        static constexpr int32_t kPanelWidth = 2350, kTop = 90, kXRulerHeight = 500;
        int32_t bar = 255, yRulerWidth = 500;
        int32_t canvasLeft = 0, canvasTop = kTop, canvasWidth = 0, canvasHeight = 0;
    };
    const WindowLayout& Layout() const { return layout_; }
    // The level options 0-10 by storey count, penthouse and lowest storey; `chosen` the level
    // shown first (1, or 2 above a concrete or steel ground storey).
    static std::array<LevelOption, 11> LevelOptions(int16_t& chosen);
    const std::array<LevelOption, 11>& Levels() const { return levels_; }

    // --- view
    ZoomView& Zoom() { return zoom_; }
    const ZoomView& Zoom() const { return zoom_; }
    // New client size (a window too small for the panel and rulers keeps the old canvas).
    void Resize(int32_t clientWidth, int32_t clientHeight) override;
    // New canvas size: scroll ranges from the used plan extent, one full redraw.
    void SetCanvasSize(int32_t canvasWidth, int32_t canvasHeight);
    int32_t CanvasWidth() const { return width_; }
    int32_t CanvasHeight() const { return height_; }
    void SetScroll(int32_t horizontal, int32_t vertical);
    // Canvas position of grid line i of X and of Y (1..MaxGrid), as the last redraw saw them.
    int32_t GridScreenX(int i) const { return gridX_.at(static_cast<std::size_t>(i)); }
    int32_t GridScreenY(int j) const { return gridY_.at(static_cast<std::size_t>(j)); }
    void ComputeGridScreen();
    // The X (Y) grid line whose band holds canvas x (y), 0 when none.
    int16_t GridLineAtX(int32_t x) const;
    int16_t GridLineAtY(int32_t y) const;
    // The quarter-grid coordinate nearest canvas x (y) near a used grid line, 0 when none.
    int16_t QuarterAtX(int32_t x) const;
    int16_t QuarterAtY(int32_t y) const;

    // --- level and mode
    int16_t ShownLevel() const { return shownLevel_; }
    void SetShownLevel(int16_t level);
    CheckMode Mode() const { return mode_; }
    void SetMode(CheckMode mode);
    // The force value printed at the columns: -1 none, 0-9 one of the force boxes.
    int16_t ForceBox() const { return forceBox_; }
    void SetForceBox(int16_t box);
    // The force boxes' captions and which are enabled: outside heavy-snow areas (1), (2) and (5)
    // are off without captions.
    static std::array<std::string, 10> ForceCaptions(bool heavySnow, std::array<bool, 10>& enabled);

    // --- selection and registration
    RegistrationState& Registration() { return reg_; }
    const RegistrationState& Registration() const { return reg_; }
    void ResetSelection();
    // True when something was selected or the band's frame was shown.
    bool ClearSelection();
    void ChangeSelection(int index, int16_t code);
    bool FrameShown() const { return frameShown_; }
    void RegAdd();
    void RegDel();
    // Esc and the menu's "選択解除".
    void SelCansel();
    bool RegAddEnabled() const { return mode_ == CheckMode::kColumns; }

    // --- mouse: the entry the click at canvas (x, y) picks, -1 none.
    int16_t PickAtClick(int32_t x, int32_t y) const;
    // A click released with `button` (1 left, 2 right) and the modifier bits; true when the
    // registration menu is to be shown (the caller shows it, runs the chosen item and calls
    // MenuClosed).
    bool Click(int16_t button, int16_t shift, int32_t x, int32_t y);
    void MenuClosed();
    // The end of a one-button drag from (sx, sy) to (ex, ey).
    void SurroundArea(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int16_t button,
                      int16_t shift);
    // A double click on the canvas: remembered for the next release.
    void DoubleClick() { doubleClickPending_ = true; }
    // After the release's own handling: true when the entry dialog of the mode is to open.
    bool TakeDoubleClick(int16_t button);

    // The entry dialog of the mode for the selection (the menu's "プロパティ" with `clear` 0, a
    // double click with `clear` 1), shown modally through ShowEntryDialog; afterwards the
    // selection is cleared (when `clear`) and the plan redrawn.
    void PropShow(bool clear);
    // Shows the column or beam entry dialog modally; set by the window.
    std::function<void(CheckMode)> ShowEntryDialog;

    // --- drawing
    // The rulers the grid names go on (dark grey, white names); none when not given.
    void SetRulers(platform::PrinterSurface* xRuler, platform::PrinterSurface* yRuler) {
        xRuler_ = xRuler;
        yRuler_ = yRuler;
    }
    static constexpr uint32_t kRulerColour = 0x404040;
    void DrawRulers();
    void Redraw();
    void DrawColumn(int entry);
    void DrawDesignBeam(int entry);
    void DrawColumns();
    void DrawBeamLayer(bool sillsOnly);

  private:
    int32_t CanvasX(float x) const;
    int32_t CanvasY(float y) const;
    float PlanX(int32_t x) const;
    float PlanY(int32_t y) const;
    int16_t PickBeam(int32_t x, int32_t y) const;
    void DrawSillBox(int entry);
    void DrawSelectionFrame();
    void DrawFloorDivision();
    void DrawForceTexts();
    int EntryCount() const;
    float FullViewPitch() const;
    void ShowTip();
    void Notify();
    void DrawBands(const std::vector<ZoomRect>& bands);

    platform::PrinterSurface& canvas_;
    ZoomView zoom_;
    int32_t width_ = 0, height_ = 0;
    std::vector<int32_t> gridX_, gridY_;
    std::array<LevelOption, 11> levels_{};
    int16_t shownLevel_ = 1;
    CheckMode mode_ = CheckMode::kColumns;
    int16_t forceBox_ = -1;
    RegistrationState reg_;
    bool frameShown_ = false;
    std::array<float, 4> frame_{};  // left, top, right, bottom in plan metres
    bool doubleClickPending_ = false;
    platform::PrinterSurface* tip_ = nullptr;
    platform::PrinterSurface* xRuler_ = nullptr;
    platform::PrinterSurface* yRuler_ = nullptr;
    int32_t thresholdX_ = 0, thresholdY_ = 0;
    int16_t releaseButton_ = 0, releaseShift_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
    bool selDrag_ = false;
    int32_t selStartX_ = 0, selStartY_ = 0, selEndX_ = 0, selEndY_ = 0;
    bool loaded_ = false;
    WindowLayout layout_;
};

}  // namespace ui::members

#pragma once
// The zoom and scroll controller every drawing window of the program shares (floor Q diagram,
// stress elevations, framing plan, member-check registration). Qt-free: a window feeds it the
// button, move, wheel and key events of its canvas in twips and asks it what to draw, which
// scroll value to show and which zoom to run.
//
// The scale is the window's pitch, twips per metre, kept in one slot of
// core::app().GridDisplayPitch. A canvas coordinate c of a position m (metres) along an axis is
// c = Origin + Pitch * m; the scroll bar of an axis counts 0.1 m units, and value v puts the
// origin at kMargin - v * Pitch / 10.
//
// Zooming goes through the program's zoom service (core::ZoomActiveView): Zoom() sets the
// phase, the service multiplies the slot by the factor, clamps it to 60..8000 and calls the
// active window back (core::drawingWindowHooks().RedrawView), whose handler calls
// ApplyPitch(). While a wheel or drag zoom runs, ApplyPitch keeps the anchor: the drawing
// point that stood at the anchor before the zoom stands at the centre after it (the canvas
// centre for a drag, the cursor for the wheel), as far as the scroll range allows.
//
// Both buttons pressed together start a drag whose direction and length choose the zoom, shown
// in a tip beside the start point: right and down zooms in (by 1.2, 2.4, 3.6 for the steps 1-3
// of its length; from step 4 the dragged width fills the canvas), left and up zooms out
// (1 / (1.2 step)), right-up and left-down fit the whole drawing ("全"), and a chord released
// without moving pans the pressed point to the centre ("PAN").
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/printer_surface.h"

namespace ui {

// Key codes the controller acts on (the program's key codes).
namespace zoom_keys {
constexpr int16_t kPageUp = 33;
constexpr int16_t kPageDown = 34;
constexpr int16_t kHome = 36;
}  // namespace zoom_keys

// Which zoom is under way while the zoom service calls the window back.
enum class ZoomPhase : int16_t { kNone = 0, kWheel = 1, kDrag = 2 };

// A rectangle in canvas twips, from a start corner to an end corner (either order).
struct ZoomRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const ZoomRect&) const = default;
};

// The zoom tip: shown while a drag runs, its bottom-left corner at the point where the drag
// began, on the canvas the drag began on.
struct ZoomTip {
    bool Visible = false;
    int Canvas = 0;
    int32_t Left = 0, Top = 0;  // canvas twips
    std::string Text;
    bool Framed = false;
};

class ZoomView {
  public:
    // Canvas twips left of position 0 at scroll value 0, and the same margin at the far end.
    static constexpr int32_t kMargin = 800;
    // One notch of a mouse wheel.
    static constexpr int32_t kWheelNotch = 120;
    // Drag steps: a drag whose width and height both stay below limit k has step k (0..3),
    // else step 4.
    static constexpr std::array<int32_t, 4> kStepLimits{100, 250, 450, 700};
    // The tip, twips, and its colours.
    static constexpr int32_t kTipWidth = 735;
    static constexpr int32_t kTipHeight = 300;
    static constexpr uint32_t kTipBackground = 0xE0E0E0;
    static constexpr uint32_t kTipFrameColour = 0xFF00FF;
    static constexpr int32_t kTipFrameInset = 40;
    // The rubber band of a zoom-in drag, drawn in XOR.
    static constexpr uint32_t kRubberBandColour = 0xFF0000;
    // The error box of a drag mode that cannot occur.
    static constexpr int16_t kBadDragModeError = 1551;

    // One axis of the view: where position 0 stands, its scroll bar, and the anchor of a zoom.
    struct Axis {
        int32_t Origin = kMargin;
        int32_t ScrollValue = 0, ScrollMin = 0, ScrollMax = 0;
        int32_t Anchor = 0;  // canvas twips held in place by a zoom
        int32_t Centre = 0;  // where the anchored point lands
        std::array<int32_t, 2> AnchorOrigins{};
        int32_t Wheel = 0;  // canvas twips of the last wheel turn over a canvas
        // A reversed axis runs the other way: value 0 puts position 0 the margin above the far
        // edge of a canvas `Length` twips long, and a larger value moves the drawing towards
        // that edge (a vertical bar whose value grows upwards, y drawn downwards).
        bool Reversed = false;
        int32_t Length = 0;
        // The lowest canvas coordinate of an anchor a zoom keeps (a ruler left of the canvas).
        int32_t AnchorLow = 0;
    };

    // `slot`: the window's pitch slot; `bothAxes`: the view scrolls vertically as well (else
    // only x is anchored and scrolled).
    explicit ZoomView(int slot, bool bothAxes = false);

    // --- pitch
    int Slot() const { return slot_; }
    // The window changed the slot its pitch lives in (a drawing mode with a pitch of its own).
    void SetSlot(int slot) { slot_ = slot; }
    int32_t Pitch() const { return pitch_; }
    // Canvas twips per position unit: the pitch divided (whole numbers, truncated) by the
    // divisor, 1 unless the window sets another. Origins, scroll ranges and anchors use it.
    int32_t Scale() const { return pitch_ / divisor_; }
    void SetPitchDivisor(int32_t divisor) { divisor_ = divisor > 0 ? divisor : 1; }
    // The margin before position 0 at scroll value 0 (kMargin unless the window sets another).
    int32_t Margin() const { return margin_; }
    void SetMargin(int32_t margin) { margin_ = margin; }
    // Pitch = the slot's value.
    void TakePitch();
    // A pitch the window computed itself (a first fit): the view and the slot take it as it is.
    void SetPitch(int32_t pitch);

    // --- scrolling
    Axis& X() { return x_; }
    const Axis& X() const { return x_; }
    Axis& Y() { return y_; }
    const Axis& Y() const { return y_; }
    // Canvas coordinate of position 0 for a scroll value (of a reversed axis: `axis`).
    int32_t OriginForScroll(int32_t value) const;
    int32_t OriginForScroll(const Axis& axis, int32_t value) const;
    // The scroll bar's maximum for a drawing `drawing` twips long shown on `canvas` twips: the
    // part that does not fit, in 0.1 m units, 0 when all of it fits.
    int32_t ScrollMaxFor(double drawing, double canvas) const;
    // Sets the bar's value (clamped to its range) and the origin; true when the value changed.
    bool SetScroll(Axis& axis, int32_t value);
    // A new maximum (minimum 0); a value beyond it moves back and the origin with it. True when
    // the value changed.
    bool SetScrollMax(Axis& axis, int32_t max);

    // --- zoom through the program's zoom service
    ZoomPhase Phase() const { return phase_; }
    // Runs core::ZoomActiveView(factor) with the phase set; the service calls the window back.
    void Zoom(float factor, ZoomPhase phase);
    // The window's answer to the zoom service: with a zoom under way KeepAnchor(0), then the
    // new pitch from the slot, `layout` (which sets the scroll ranges and redraws), then
    // KeepAnchor(1) for a canvas `width` x `height` twips. True when the anchor moved a scroll
    // value: the window then redraws with the new origin.
    bool ApplyPitch(const std::function<void()>& layout, int32_t width, int32_t height = 0);
    // Phase 0 remembers origin and scale before the pitch changes; phase 1, after it, scrolls
    // so that the anchored point lands on the centre, when the anchor lies within AnchorLow..
    // `width` (`height`) of its axis. True when a scroll value changed.
    bool KeepAnchor(int phase, int32_t width, int32_t height = 0);
    int32_t AnchorPitch(int k) const { return anchorPitches_[static_cast<std::size_t>(k & 1)]; }

    // --- mouse buttons: every press and release of the left or right button on a canvas
    // (a double click counts as a press), before the window's own mouse handlers run.
    void ButtonPress();
    void ButtonRelease();
    // 0 no button down, 1 one, 2 both, 3 one released after both were down.
    int16_t ChordState() const { return chord_; }
    int16_t PreviousChordState() const { return previousChord_; }

    // --- drag with both buttons
    bool Dragging() const { return dragState_ == 2; }
    // Mouse down on canvas `canvas` at (x, y): starts a drag when none runs and both buttons
    // are down; shows the "PAN" tip. True when a drag began.
    bool MouseDown(int canvas, int32_t x, int32_t y);
    // Mouse move during a drag: the rectangles to draw in XOR on the drag's canvas (erase the
    // old band, draw the new one), in that order; the tip follows the drag.
    std::vector<ZoomRect> MouseMove(int32_t x, int32_t y);
    // What a mouse-up asks for once the chord is over.
    enum class Release { kNone, kClick, kBothClick };
    // Mouse up: with every button up, a one-button click ends a drag (kClick); a both-button
    // chord ends the drag and asks for the zoom (kBothClick; the window then calls
    // BothClick()). `erase` gets the rubber band left to erase.
    Release MouseUp(std::vector<ZoomRect>& erase);
    // Ends a running drag: hides the tip; the band to erase, if any, goes into `erase`.
    void EndDrag(std::vector<ZoomRect>& erase);
    int16_t ZoomSteps() const { return zoomSteps_; }
    int16_t DragMode() const { return dragMode_; }
    int16_t PreviousDragMode() const { return previousDragMode_; }
    int32_t DragStartX() const { return dragStartX_; }
    int32_t DragStartY() const { return dragStartY_; }
    int32_t DragEndX() const { return dragEndX_; }
    int32_t DragEndY() const { return dragEndY_; }
    int DragCanvas() const { return tip_.Canvas; }
    const ZoomTip& Tip() const { return tip_; }
    // Tip text of a step and mode: "PAN", "全", "＋ 2", "＋" (framed), "－ 4".
    static std::string TipText(int16_t steps, int16_t mode, bool& framed);

    // The pitch that fits `extent` metres into a canvas `width` twips wide less both margins.
    static float FullViewPitch(int32_t width, float extent);
    // The zoom a both-button chord (or the Home key) asks for on a canvas `width` x `height`
    // twips, run at once; `fullPitch` the pitch of the whole drawing (FullViewPitch), of which
    // the full view takes 95 %. A drag without width or height does nothing (the Home key's full
    // view is not tested). False when nothing was zoomed.
    bool BothClick(int32_t width, int32_t height, float fullPitch, bool fromKey = false);

    // --- wheel: a turn of `delta` (kWheelNotch a notch, positive away from the user). `over`:
    // the pointer stands over canvas (x, y) twips; otherwise the last wheel point is used. Every
    // whole notch runs one zoom of 1.2 or 1 / 1.2 as core::app().WheelZoomSign says, anchored at
    // the wheel point. Returns the number of zooms run.
    int Wheel(int32_t delta, bool over, int32_t x, int32_t y);

    // --- keys: Page Up and Page Down zoom by 1.2 and 1 / 1.2 about position 0 (no anchor);
    // Home, when no drag runs, shows the whole drawing. True for these keys (the window still
    // passes them on to the control that has the focus).
    bool KeyDown(int16_t key, int32_t width, int32_t height, float fullPitch);

  private:
    void UpdateTip();

    int slot_;
    bool bothAxes_;
    int32_t pitch_ = 500;
    int32_t divisor_ = 1;
    int32_t margin_ = kMargin;
    Axis x_, y_;
    ZoomPhase phase_ = ZoomPhase::kNone;
    std::array<int32_t, 2> anchorPitches_{};
    int16_t chord_ = 0, previousChord_ = 0;
    int16_t dragState_ = 0;
    int32_t dragStartX_ = 0, dragStartY_ = 0, dragEndX_ = 0, dragEndY_ = 0;
    int16_t zoomSteps_ = 0, dragMode_ = 0, previousDragMode_ = 0;
    int32_t wheelRest_ = 0;
    bool bandShown_ = false;  // a rubber band stands on the canvas
    ZoomTip tip_;
};

// Draws the rubber bands of a drag (ZoomView::MouseMove, MouseUp, EndDrag) on the canvas in XOR
// with the band's pen; the canvas draws copy again afterwards.
void DrawRubberBands(platform::PrinterSurface& canvas, const std::vector<ZoomRect>& bands);

// Clears a tip surface (its whole page) in the tip's grey, prints `text` centred in black with
// the current font and, when `framed`, draws a magenta outline 40 twips inside the edges.
void DrawTipText(platform::PrinterSurface& tip, const std::string& text, bool framed);

}  // namespace ui

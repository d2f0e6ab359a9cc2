/*
 * Turns button, wheel and key events into pitch changes and scroll positions. Input handlers
 * choose a factor, an anchor and a centre and pass the factor to the zoom service; the window
 * answers through ApplyPitch, which reads the new pitch from the shared slot and scrolls the
 * anchored point into place. Button presses and releases must be counted before MouseDown and
 * MouseUp, which decide by the chord state. A drag leaves its start, end, step and mode behind for
 * BothClick. The two drawing functions at the end paint the bands and tip text that the controller
 * produces.
 */
#include "ui/common/zoom_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/numbers.h"

namespace ui {

namespace {

// Puts the phase back however the zoom service ends.
class ZoomPhaseScope {
  public:
    // The phase must be set before the service runs, since ApplyPitch reads it during the call
    // back to decide whether to keep the anchor.
    ZoomPhaseScope(ZoomPhase& phase, ZoomPhase value) : phase_(phase) { phase_ = value; }
    // Runs on an exception too; a phase left set would make a later plain pitch change scroll to
    // an old anchor.
    ~ZoomPhaseScope() { phase_ = ZoomPhase::kNone; }
    ZoomPhaseScope(const ZoomPhaseScope&) = delete;
    ZoomPhaseScope& operator=(const ZoomPhaseScope&) = delete;

  private:
    ZoomPhase& phase_;
};

}  // namespace

ZoomView::ZoomView(int slot, bool bothAxes) : slot_(slot), bothAxes_(bothAxes) {
    TakePitch();
}

void ZoomView::TakePitch() {
    // `at` throws for a slot outside the array instead of reading past it.
    pitch_ = core::app().GridDisplayPitch.at(static_cast<std::size_t>(slot_));
}

void ZoomView::SetPitch(int32_t pitch) {
    pitch_ = pitch;
    core::app().GridDisplayPitch.at(static_cast<std::size_t>(slot_)) = pitch;
}

int32_t ZoomView::OriginForScroll(int32_t value) const {
    // At scale 500 and margin 800, value 20 gives 800 - 20 * 500 / 10 = -200. The product is taken
    // in double so that a large value cannot overflow 32 bits.
    return core::ToLong(margin_ - static_cast<double>(value) * Scale() / 10);
}

int32_t ZoomView::OriginForScroll(const Axis& axis, int32_t value) const {
    if (!axis.Reversed) return OriginForScroll(value);
    // With length 10000, margin 800 and scale 500, value 0 gives 9200 and value 20 gives 10200.
    return core::ToLong(static_cast<double>(value) * Scale() / 10 + (axis.Length - margin_));
}

int32_t ZoomView::ScrollMaxFor(double drawing, double canvas) const {
    // A pitch smaller than the divisor truncates to scale 0, which must not reach the division
    // below.
    if (Scale() <= 0) return 0;
    // A drawing of 12000 twips on a canvas of 7000 at scale 500 leaves 5000 twips over: 10 m, so a
    // maximum of 100.
    const double units = (drawing - canvas) / Scale() * 10;
    if (units <= 0) return 0;
    // A bar counts in 32 bits; a drawing longer than that cannot be reached anyway.
    return core::ToLong(std::min(units, 2.0e9));
}

bool ZoomView::SetScroll(Axis& axis, int32_t value) {
    // The upper bound is raised to the minimum because std::clamp is undefined when its bounds are
    // reversed.
    value = std::clamp(value, axis.ScrollMin, std::max(axis.ScrollMin, axis.ScrollMax));
    const bool changed = value != axis.ScrollValue;
    axis.ScrollValue = value;
    // Recomputed even for an unchanged value, because the scale, margin or length may have changed
    // since the last call. The result reports the value alone.
    axis.Origin = OriginForScroll(axis, value);
    return changed;
}

bool ZoomView::SetScrollMax(Axis& axis, int32_t max) {
    axis.ScrollMax = std::max(axis.ScrollMin, max);
    // A value still in range leaves the origin untouched, so after a pitch change a layout needs
    // SetScroll to bring the origin to the new scale.
    if (axis.ScrollValue <= axis.ScrollMax) return false;
    return SetScroll(axis, axis.ScrollMax);
}

void ZoomView::Zoom(float factor, ZoomPhase phase) {
    const ZoomPhaseScope scope(phase_, phase);
    core::ZoomActiveView(factor);
}

bool ZoomView::ApplyPitch(const std::function<void()>& layout, int32_t width, int32_t height) {
    const bool anchored = phase_ != ZoomPhase::kNone;
    // Must come before TakePitch and `layout`, which replace the scale and may move the origins
    // that phase 0 records.
    if (anchored) KeepAnchor(0, width, height);
    TakePitch();
    if (layout) layout();
    // Follows `layout` because the new scroll position is clamped to the ranges set there.
    return anchored && KeepAnchor(1, width, height);
}

bool ZoomView::KeepAnchor(int phase, int32_t width, int32_t height) {
    auto before = [](Axis& a) {
        // Stores the origin as if the drawing had already been shifted to put the anchor on the
        // centre. What remains for phase 1 is a scaling about the centre, which is why Anchor then
        // takes the centre's value.
        a.AnchorOrigins[0] = a.Origin + a.Centre - a.Anchor;
        a.Anchor = a.Centre;
    };
    // The scroll value that brings the anchored point onto the centre at the new pitch.
    auto after = [this](Axis& a, int32_t extent) {
        // Anchor holds the centre since phase 0, so this tests where the point is to land.
        if (a.Anchor < a.AnchorLow || a.Anchor > extent) return false;
        // Uses the scales actually in force, so a factor cut short by the service's pitch limits
        // still gives the right origin.
        const double ratio = static_cast<double>(anchorPitches_[1]) / anchorPitches_[0];
        const double t = static_cast<double>(a.Anchor) - a.AnchorOrigins[0];
        // Origin -4200, anchor 2000 and centre 5000 gave a stored origin of -1200, so t is 6200.
        // From scale 500 to 600 the new origin is 5000 - 1.2 * 6200 = -2440.
        a.AnchorOrigins[1] = core::ToLong(t + a.AnchorOrigins[0] - ratio * t);
        const double offset = a.Reversed
                                  ? static_cast<double>(a.AnchorOrigins[1]) - (a.Length - margin_)
                                  : static_cast<double>(margin_ - a.AnchorOrigins[1]);
        // Inverts OriginForScroll: (800 + 2440) / 600 * 10 = 54.
        const double v = offset / anchorPitches_[1] * 10;
        const double clamped = std::clamp(v, static_cast<double>(a.ScrollMin),
                                          static_cast<double>(std::max(a.ScrollMin, a.ScrollMax)));
        return SetScroll(a, core::ToLong(clamped));
    };
    if (phase == 0) {
        before(x_);
        if (bothAxes_) before(y_);
        anchorPitches_[0] = Scale();
        return false;
    }
    anchorPitches_[1] = Scale();
    if (anchorPitches_[0] == 0 || anchorPitches_[1] == 0) return false;
    bool changed = after(x_, width);
    // `after` stands first so that the y axis is scrolled even when x has already changed.
    if (bothAxes_) changed = after(y_, height) || changed;
    return changed;
}

void ZoomView::ButtonPress() {
    previousChord_ = chord_;
    // A both-button click runs 0, 1, 2, 3, 0. Pressing again while one button is still held goes
    // from 3 back to 2.
    chord_ = chord_ == 3 ? 2 : static_cast<int16_t>(std::min<int>(chord_ + 1, 3));
}

void ZoomView::ButtonRelease() {
    previousChord_ = chord_;
    chord_ = chord_ == 2 ? 3 : 0;
}

bool ZoomView::MouseDown(int canvas, int32_t x, int32_t y) {
    // Needs ButtonPress to have counted this press already; the second button brings the chord to
    // 2.
    if (Dragging() || chord_ != 2) return false;
    tip_.Visible = true;
    tip_.Canvas = canvas;
    tip_.Left = x;
    tip_.Top = y - kTipHeight;
    tip_.Text = "PAN";
    tip_.Framed = false;
    dragStartX_ = dragEndX_ = x;
    dragStartY_ = dragEndY_ = y;
    // Step 0 makes a release without movement a pan, whatever mode the previous drag left.
    zoomSteps_ = 0;
    dragState_ = 2;
    bandShown_ = false;
    return true;
}

std::vector<ZoomRect> ZoomView::MouseMove(int32_t x, int32_t y) {
    std::vector<ZoomRect> bands;
    if (!Dragging()) return bands;
    if (x != dragEndX_ || y != dragEndY_) {
        // The band shows only for a corner to the lower right of the start; one drawn is always
        // the one erased.
        if (bandShown_) bands.push_back({dragStartX_, dragStartY_, dragEndX_, dragEndY_});
        bandShown_ = false;
        dragEndX_ = x;
        dragEndY_ = y;
        if (x > dragStartX_ && y > dragStartY_) {
            bands.push_back({dragStartX_, dragStartY_, dragEndX_, dragEndY_});
            bandShown_ = true;
        }
    }
    UpdateTip();
    return bands;
}

void ZoomView::UpdateTip() {
    const int32_t dx = dragEndX_ - dragStartX_, dy = dragEndY_ - dragStartY_;
    // The first limit above both distances gives the step: 300 right and 120 down passes 100 and
    // 250 but not 450, so step 2, mode 2 and the text "＋ 2".
    zoomSteps_ = 4;
    for (int16_t k = 0; k < 4; ++k)
        if (std::abs(dx) < kStepLimits[static_cast<std::size_t>(k)] &&
            std::abs(dy) < kStepLimits[static_cast<std::size_t>(k)]) {
            zoomSteps_ = k;
            break;
        }
    previousDragMode_ = dragMode_;
    if (dx > 0)
        dragMode_ = dy <= 0 ? 1 : 2;
    else
        dragMode_ = dy > 0 ? 3 : 4;
    tip_.Text = TipText(zoomSteps_, dragMode_, tip_.Framed);
}

std::string ZoomView::TipText(int16_t steps, int16_t mode, bool& framed) {
    framed = false;
    if (steps == 0) return "PAN";
    switch (mode) {
        case 1:
        case 3:
            return "全";
        case 2:
            if (steps == 4) {
                framed = true;
                return "＋";
            }
            return "＋ " + std::to_string(steps);
        case 4:
            return "－ " + std::to_string(steps);
        default:
            return "";
    }
}

void ZoomView::EndDrag(std::vector<ZoomRect>& erase) {
    if (!Dragging()) return;
    tip_.Visible = false;
    if (bandShown_) erase.push_back({dragStartX_, dragStartY_, dragEndX_, dragEndY_});
    bandShown_ = false;
    // Start, end, step and mode stay as they are, because the window calls BothClick after the
    // drag has ended.
    dragState_ = 0;
}

ZoomView::Release ZoomView::MouseUp(std::vector<ZoomRect>& erase) {
    // The first release of a chord leaves state 3, so the drag runs on until the second button is
    // up.
    if (chord_ != 0) return Release::kNone;
    if (previousChord_ == 1) {
        EndDrag(erase);
        return Release::kClick;
    }
    if (previousChord_ == 3) {
        EndDrag(erase);
        return Release::kBothClick;
    }
    return Release::kNone;
}

float ZoomView::FullViewPitch(int32_t width, float extent) {
    // A canvas of 16600 twips and an extent of 30 m give (16600 - 1600) / 30 = 500.
    return core::SafeDivide(static_cast<float>(width - 2 * kMargin), extent);
}

bool ZoomView::BothClick(int32_t width, int32_t height, float fullPitch, bool fromKey) {
    x_.Centre = core::ToLong(width / 2.0);
    y_.Centre = core::ToLong(height / 2.0);
    double factor = 1;
    // A pan is a zoom by 1: the scale ratio stays 1 and KeepAnchor merely moves the pressed point
    // to the centre.
    if (zoomSteps_ == 0 && !fromKey) {
        x_.Anchor = dragStartX_;
        y_.Anchor = dragStartY_;
    } else {
        // Also keeps the width division below from dividing by zero.
        if (!fromKey && (dragStartX_ == dragEndX_ || dragStartY_ == dragEndY_)) return false;
        switch (dragMode_) {
            case 1:
            case 3:
                x_.Anchor = core::ToLong(-2.0 * width);
                y_.Anchor = core::ToLong(-2.0 * height);
                // Dividing by the current pitch cancels it in the service's product: from 1000
                // with a full pitch of 500, the factor 0.475 gives 475.
                factor = static_cast<double>(fullPitch) * 0.95 / pitch_;
                break;
            case 2:
                if (zoomSteps_ == 4) {
                    x_.Anchor = core::ToLong((dragStartX_ + static_cast<double>(dragEndX_)) / 2);
                    y_.Anchor = core::ToLong((dragStartY_ + static_cast<double>(dragEndY_)) / 2);
                    // A band 2000 twips wide on a canvas of 10000 gives factor 5. Height plays no
                    // part in the factor.
                    factor = static_cast<double>(width) / std::abs(dragStartX_ - dragEndX_);
                } else {
                    x_.Anchor = dragStartX_;
                    y_.Anchor = dragStartY_;
                    factor = zoomSteps_ * 1.2;
                }
                break;
            case 4:
                x_.Anchor = dragStartX_;
                y_.Anchor = dragStartY_;
                factor = 1.0 / zoomSteps_ / 1.2;
                break;
            default:
                // No drag leaves another mode; a zoom of nothing would shrink the pitch to its
                // floor, so none is made.
                core::ShowFatalError(kBadDragModeError);
                return false;
        }
    }
    Zoom(static_cast<float>(factor), ZoomPhase::kDrag);
    return true;
}

int ZoomView::Wheel(int32_t delta, bool over, int32_t x, int32_t y) {
    if (over) {
        x_.Wheel = x;
        y_.Wheel = y;
    }
    // Partial turns add up across calls: three turns of 50 make 150, which runs one zoom and keeps
    // 30.
    wheelRest_ += delta;
    int zooms = 0;
    while (std::abs(wheelRest_) >= kWheelNotch) {
        const int32_t notch = wheelRest_ > 0 ? kWheelNotch : -kWheelNotch;
        wheelRest_ -= notch;
        // Anchor and centre coincide, so the drawing point under the pointer stays there.
        x_.Anchor = x_.Centre = x_.Wheel;
        y_.Anchor = y_.Centre = y_.Wheel;
        // With a sign of -1 a positive notch zooms in; with +1 it zooms out.
        const bool in = static_cast<int32_t>(core::app().WheelZoomSign) * notch < 0;
        Zoom(in ? 1.2f : static_cast<float>(1 / 1.2), ZoomPhase::kWheel);
        ++zooms;
    }
    return zooms;
}

bool ZoomView::KeyDown(int16_t key, int32_t width, int32_t height, float fullPitch) {
    switch (key) {
        case zoom_keys::kPageUp:
            Zoom(1.2f, ZoomPhase::kNone);
            return true;
        case zoom_keys::kPageDown:
            Zoom(static_cast<float>(1 / 1.2), ZoomPhase::kNone);
            return true;
        case zoom_keys::kHome:
            // During a drag the step and mode belong to that drag and must not be overwritten; the
            // key still counts as handled.
            if (!Dragging()) {
                dragMode_ = 1;
                zoomSteps_ = 4;
                BothClick(width, height, fullPitch, true);
            }
            return true;
        default:
            return false;
    }
}

void DrawRubberBands(platform::PrinterSurface& canvas, const std::vector<ZoomRect>& bands) {
    if (bands.empty()) return;
    canvas.SetDrawMode(platform::kDrawXor);
    canvas.SetPen({1, ZoomView::kRubberBandColour, platform::PenStyle::Solid});
    for (const ZoomRect& r : bands)
        canvas.Box(static_cast<float>(r.x0), static_cast<float>(r.y0), static_cast<float>(r.x1),
                   static_cast<float>(r.y1), false, 0);
    // Without this, later drawing on the canvas would be combined with the picture in XOR.
    canvas.SetDrawMode(platform::kDrawCopy);
}

void DrawTipText(platform::PrinterSurface& tip, const std::string& text, bool framed) {
    const float left = tip.ScaleLeft(), top = tip.ScaleTop();
    const float width = tip.ScaleWidth(), height = tip.ScaleHeight();
    platform::Font font;
    font.name = "ＭＳ Ｐゴシック";
    font.size = 12;
    // Set before the text is measured, since the centring below depends on this font's width and
    // height.
    tip.SetFont(font);
    tip.SetDrawMode(platform::kDrawCopy);
    // The pen matches the fill so that the box shows no edge of its own.
    tip.SetPen({1, ZoomView::kTipBackground, platform::PenStyle::Solid});
    tip.Box(left, top, left + width, top + height, true, ZoomView::kTipBackground);
    tip.SetTextColor(0);
    tip.CurrentX = left + (width - tip.TextWidth(text)) / 2;
    tip.CurrentY = top + (height - tip.TextHeight(text)) / 2;
    tip.Print(text);
    if (framed) {
        const auto inset = static_cast<float>(ZoomView::kTipFrameInset);
        tip.SetPen({1, ZoomView::kTipFrameColour, platform::PenStyle::Solid});
        tip.Box(left + inset, top + inset, left + width - inset, top + height - inset, false, 0);
    }
}

}  // namespace ui

/*
 * Prepares a picture for the plan's drawing routines and puts point batches and text on it. Each
 * helper that draws first selects the unit its coordinates are in, pixels for batches, clearing
 * and upright text, twips for PrintAt, and leaves that unit set. Upright text works as a bracket:
 * the font saved at its start is kept in the window and restored at its end.
 */
#include "ui/planview/plan_surface.h"

#include <cmath>

#include "core/text.h"

namespace ui {

int32_t PictureWidthPixels(const platform::PrinterSurface& s) {
    return static_cast<int32_t>(std::lround(s.PageWidthTwips() / s.TwipsPerPixelX()));
}

int32_t PictureHeightPixels(const platform::PrinterSurface& s) {
    return static_cast<int32_t>(std::lround(s.PageHeightTwips() / s.TwipsPerPixelY()));
}

void UsePixels(platform::PrinterSurface& s) {
    const float w = static_cast<float>(PictureWidthPixels(s));
    const float h = static_cast<float>(PictureHeightPixels(s));
    if (s.ScaleLeft() == 0 && s.ScaleTop() == 0 && s.ScaleWidth() == w && s.ScaleHeight() == h)
        return;
    s.SetScale(0, 0, w, h);
}

void UseTwips(platform::PrinterSurface& s) {
    // The extents are compared as well as the origin, so a scale left over from another picture
    // size is replaced.
    if (s.ScaleLeft() == 0 && s.ScaleTop() == 0 && s.ScaleWidth() == s.PageWidthTwips() &&
        s.ScaleHeight() == s.PageHeightTwips())
        return;
    s.ResetScale();
}

void SetForeColour(platform::PrinterSurface& s, uint32_t colour, int16_t width,
                   platform::PenStyle style) {
    const platform::Pen pen{width, colour, style};
    // Pen and text colour are checked separately, since either may have been changed alone.
    if (!(s.CurrentPen() == pen)) s.SetPen(pen);
    if (s.TextColor() != colour) s.SetTextColor(colour);
}

void ClearPicture(platform::PrinterSurface& s, uint32_t background) {
    UsePixels(s);
    s.SetDrawMode(platform::kDrawCopy);
    SetForeColour(s, background);
    // The far corner is size - 1: a picture 800 pixels wide is filled from 0 to 799. Copy mode is
    // set first, as exclusive-or would leave traces of the old picture.
    s.Box(0, 0, static_cast<float>(PictureWidthPixels(s) - 1),
          static_cast<float>(PictureHeightPixels(s) - 1), true, background);
}

void DrawBatch(platform::PrinterSurface& s, const PointBatch& batch) {
    if (batch.Empty()) return;
    UsePixels(s);
    s.PolyPolyline(batch.Points, batch.Counts);
}

void DrawBatches(platform::PrinterSurface& s, uint32_t colour, uint32_t secondColour) {
    const auto& w = planWindow();
    if (!w.PolyPoints.Empty()) {
        SetForeColour(s, colour, 1);
        DrawBatch(s, w.PolyPoints);
    }
    if (!w.PolyPoints2.Empty()) {
        SetForeColour(s, secondColour, 1);
        DrawBatch(s, w.PolyPoints2);
    }
}

void PrintAt(platform::PrinterSurface& s, double x, double y, const std::string& text) {
    UseTwips(s);
    s.CurrentX = static_cast<float>(x);
    s.CurrentY = static_cast<float>(y);
    s.Print(text);
}

void BeginVerticalText(platform::PrinterSurface& s) {
    auto& w = planWindow();
    UseTwips(s);
    // Measured before the font is turned, so the sizes are those of level text.
    w.CharHeightPixels = Nearest(s.TextHeight("W") / ScreenTwipsPerPixelY());
    w.CharWidthPixels = Nearest(s.TextWidth("W") / ScreenTwipsPerPixelX());
    // There is a single slot for the saved font, so these brackets must not be nested: a second
    // start would save the turned font.
    w.SavedTextFont = s.CurrentFont();
    platform::Font turned = w.SavedTextFont;
    // Escapement counts tenths of a degree, so 900 is a quarter turn.
    turned.escapement = 900;
    s.SetFont(turned);
    if (s.TextAlign() != 0) s.SetTextAlign(0);
}

void EndVerticalText(platform::PrinterSurface& s) {
    s.SetFont(planWindow().SavedTextFont);
}

void VerticalTextOut(platform::PrinterSurface& s, int32_t x, int32_t y, const std::string& text) {
    if (text.empty()) return;
    UsePixels(s);
    s.TextOut(static_cast<float>(x), static_cast<float>(y), text);
}

int32_t TextBytes(const std::string& text) {
    return core::ByteLength(text);
}

}  // namespace ui

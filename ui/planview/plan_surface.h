#pragma once
// Small steps every drawing routine of the plan takes on a picture: the unit (pixels or
// twips), the fore colour (pen and text alike, as the picture has one), the pen, clearing,
// and the upright text of members along Y.
#include <cstdint>
#include <string>

#include "platform/printer_surface.h"
#include "ui/planview/plan_window.h"

namespace ui {

// The picture's size in whole pixels.
int32_t PictureWidthPixels(const platform::PrinterSurface& s);
int32_t PictureHeightPixels(const platform::PrinterSurface& s);

// User unit one pixel (SetScale(0, 0, width px, height px)) or one twip (ResetScale); each
// changes the scale only when it is not already so.
void UsePixels(platform::PrinterSurface& s);
void UseTwips(platform::PrinterSurface& s);

// Pen of the given width (pixels), colour and style; the text colour follows the pen colour.
void SetForeColour(platform::PrinterSurface& s, uint32_t colour, int16_t width = 1,
                   platform::PenStyle style = platform::PenStyle::Solid);

// Fills the whole picture with its background colour.
void ClearPicture(platform::PrinterSurface& s, uint32_t background);

// Draws the batch with one PolyPolyline call in pixels; nothing for an empty batch.
void DrawBatch(platform::PrinterSurface& s, const PointBatch& batch);

// The window's two batches, each with one PolyPolyline when it holds a figure: PolyPoints in
// `colour`, then PolyPoints2 in `secondColour`.
void DrawBatches(platform::PrinterSurface& s, uint32_t colour, uint32_t secondColour);

// Prints text with its top-left corner at (x, y) twips (the picture's current position).
void PrintAt(platform::PrinterSurface& s, double x, double y, const std::string& text);

// The upright text of members along Y: measures CharHeightPixels and CharWidthPixels (the
// height and width of "W" in pixels) and turns the picture's font by 90 degrees, so that
// TextOut in pixels writes from bottom to top; EndVerticalText gives the font back.
void BeginVerticalText(platform::PrinterSurface& s);
void EndVerticalText(platform::PrinterSurface& s);

// Writes upright text with its reference point (the top-left corner in its own reading
// direction) at (x, y) pixels; between BeginVerticalText and EndVerticalText.
void VerticalTextOut(platform::PrinterSurface& s, int32_t x, int32_t y, const std::string& text);

// The length of a text in CP932 bytes.
int32_t TextBytes(const std::string& text);

}  // namespace ui

#pragma once
// Drawing helpers shared by the figure drawers: text turned by 90 degrees, printer pen width,
// solid / dashed / dash-dot lines with their pattern in millimetres whatever the scale, the
// size grip of windows with their own scroll bars, and placeable metafile files.
#include <cstdint>
#include <string>

#include "platform/printer_surface.h"

namespace core {

// Prints text turned by 90 degrees (reading upwards) at (x, y) in device pixels, in a font
// with the cell of "a" in the printer's current font. The printer's font stays as it was.
void PrintRotatedText(platform::PrinterSurface& printer, int32_t x, int32_t y,
                      const std::string& text);

// Pen width for a width in 1/300 inch: pixels of the printer, ties to even, at least 1.
void SetPrinterLineWidth(platform::PrinterSurface& printer, int16_t width);

// Line kinds: 0 solid; 1 dashed (3 on, 1 off); 2 dash-dot (3, 1, 1, 1); in millimetres.
// The pattern is laid from the line's start.
void PrintPatternedLine(platform::PrinterSurface& printer, float x0, float y0, float x1, float y1,
                        int16_t kind);
// Kinds: 0 solid; 1 dotted (1 on, 1 off); 2 dash-dot. The pattern lies on a grid of its
// period along the line's main axis, so collinear pieces continue one pattern.
void PrintStyledLine(platform::PrinterSurface& printer, float x0, float y0, float x1, float y1,
                     int16_t kind);

// The picture box in the corner between two scroll bars.
class GripBox {
  public:
    virtual ~GripBox() = default;
    virtual void Clear() = 0;
    // Size in the box's own unit (twips or pixels, see DrawSizeGrip's mode).
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    virtual void Resize(float width, float height) = 0;
    // A line in pixels of the box.
    virtual void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color) = 0;
};

// System colours the window layer maps: button shadow and 3-D highlight.
constexpr uint32_t kButtonShadowColor = 0x80000010u;
constexpr uint32_t kHighlight3DColor = 0x80000014u;

// mode 1: the box's size is in twips (first rounded to whole pixels); 3: pixels.
void DrawSizeGrip(GripBox& box, int16_t mode);
// Width of a vertical scroll bar or height of a horizontal one: pixels in mode 3, else twips.
float ScrollBarSize(int16_t vertical, int16_t mode);

// The 22-byte placeable header the program writes in front of a figure metafile.
std::string PlaceableHeader();
// Writes the header and the input metafile to `output`, then deletes the input.
void MakePlaceableMetafile(const std::string& input, const std::string& output);

}  // namespace core

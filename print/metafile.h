#pragma once
// Windows metafiles (the public WMF format) of our own: a PrinterSurface that records a
// figure as a metafile, and a player that draws a metafile onto any PrinterSurface.
// Records used: window origin and extent, map mode, background mode, pens, brushes and
// fonts (create, select, delete), move-to / line-to, polyline, set-pixel, rectangle,
// ellipse, arc, text alignment and colour, and text output. Text and font names are
// written in code page 932 with the Shift-JIS character set.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer_surface.h"

namespace print {

// Records a figure. The metafile's logical coordinates are the user coordinates of the
// surface rounded to whole numbers (16-bit), so a figure is drawn in a scale fine enough
// for that (twips, or a scale of its own set with SetScale). The page is the picture's
// size in twips; metrics are the fixed ones of the recording surface.
class WmfWriter : public platform::PrinterSurface {
  public:
    explicit WmfWriter(float widthTwips = 4320, float heightTwips = 4320,
                       float twipsPerPixel = 2.4f);

    float PageWidthTwips() const override { return width_; }
    float PageHeightTwips() const override { return height_; }
    float TwipsPerPixelX() const override { return tpp_; }
    float TwipsPerPixelY() const override { return tpp_; }

    void SetScale(float left, float top, float right, float bottom) override;
    void SetFont(const platform::Font& font) override;
    void SetPen(const platform::Pen& pen) override;
    void SetTextAlign(uint16_t align) override;
    void SetTextColor(uint32_t color) override;
    float TextWidth(const std::string& text) const override;
    float TextHeight(const std::string& text) const override;
    void TextOut(float x, float y, const std::string& text) override;
    void Line(float x0, float y0, float x1, float y1) override;
    void Polyline(const std::vector<platform::PointF>& points) override;
    void Dot(float x, float y) override;
    void Box(float x0, float y0, float x1, float y1, bool filled, uint32_t fillColor) override;
    void Ellipse(float left, float top, float right, float bottom) override;
    void Arc(float left, float top, float right, float bottom, float xStart, float yStart,
             float xEnd, float yEnd) override;
    // A figure is one picture: pages and the document end mean nothing here.
    void NewPage() override {}
    void EndDoc() override {}
    void KillDoc() override {}

    // The whole metafile: 18-byte header, the records and the end record.
    std::string Bytes() const;
    // Writes Bytes() to a file; a RunError when it cannot be written.
    void Save(const std::string& path) const;

  private:
    void Emit(uint16_t function, const std::vector<uint16_t>& params);
    // The record drawn with a solid brush of fillColor when filled, else the hollow one.
    void EmitFilled(uint16_t function, const std::vector<uint16_t>& params, bool filled,
                    uint32_t fillColor);
    int Allocate();
    void Release(int slot);
    void SelectNew(uint16_t createFunction, const std::vector<uint16_t>& params, int& current);

    float width_, height_, tpp_;
    std::vector<uint16_t> words_;  // the records so far
    size_t maxRecordWords_ = 0;
    std::vector<bool> slots_;    // object table
    size_t scaleRecordsAt_ = 0;  // where the last window origin / extent pair starts
    bool drawnSinceScale_ = false;
    int penSlot_ = -1, fontSlot_ = -1, nullBrush_ = -1;
};

// Where to draw a metafile: a rectangle in the target's user units. Without one, the
// metafile is replayed in its own coordinates (its window origin and extent become the
// target's scale).
struct PlayRect {
    float left, top, width, height;
};

// Plays a metafile (with or without the placeable header) onto a surface. A malformed
// metafile is a RunError; records the player does not know are skipped.
void PlayMetafile(const std::string& bytes, platform::PrinterSurface& target,
                  std::optional<PlayRect> where = std::nullopt);

}  // namespace print

#pragma once
// The printer object the report and the figures draw on: a page in twips (1/1440 inch)
// with an optional user scale, a current position, fonts with escapement, pens, lines,
// boxes, ellipses, arcs, text and pages. Back ends: RecordingSurface (headless, a display
// list with fixed metrics), the metafile writer, and the Qt surface on a printer or a PDF.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Font as the report asks for it; size in points, escapement in tenths of a degree
// counter-clockwise (the baseline's angle).
struct Font {
    std::string name = "ＭＳ ゴシック";
    float size = 9.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int16_t escapement = 0;
    bool operator==(const Font&) const = default;
};

enum class PenStyle : int16_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Null = 5
};

// Pen width in device pixels (at least 1 is drawn); colour 0x00BBGGRR.
struct Pen {
    int16_t width = 1;
    uint32_t color = 0;
    PenStyle style = PenStyle::Solid;
    bool operator==(const Pen&) const = default;
};

// Text alignment flags, with the values the metafile format gives them: horizontal
// left / right / centre, vertical top / bottom / baseline of the reference point.
namespace text_align {
constexpr uint16_t kLeft = 0;
constexpr uint16_t kRight = 2;
constexpr uint16_t kCenter = 6;
constexpr uint16_t kTop = 0;
constexpr uint16_t kBottom = 8;
constexpr uint16_t kBaseline = 24;
constexpr uint16_t kHorizontalMask = 6;
constexpr uint16_t kVerticalMask = 24;
}  // namespace text_align

struct PointF {
    float x = 0;
    float y = 0;
};

class PrinterSurface {
  public:
    virtual ~PrinterSurface() = default;

    // --- page and device
    virtual float PageWidthTwips() const = 0;
    virtual float PageHeightTwips() const = 0;
    virtual float TwipsPerPixelX() const = 0;
    virtual float TwipsPerPixelY() const = 0;

    // --- scale: user coordinates (left, top) to (right, bottom) cover the page. The
    // default is twips from the top-left corner of the printable area.
    virtual void SetScale(float left, float top, float right, float bottom);
    void ResetScale() { SetScale(0, 0, PageWidthTwips(), PageHeightTwips()); }
    float ScaleLeft() const { return scaleLeft_; }
    float ScaleTop() const { return scaleTop_; }
    float ScaleWidth() const { return scaleWidth_; }
    float ScaleHeight() const { return scaleHeight_; }
    // User units to twips and back (positions and lengths).
    double ToTwipsX(double x) const;
    double ToTwipsY(double y) const;
    double LengthToTwipsX(double dx) const;
    double LengthToTwipsY(double dy) const;
    double FromTwipsLengthX(double twips) const;
    double FromTwipsLengthY(double twips) const;
    // One millimetre in user units along x and y (always positive).
    float MillimetreX() const;
    float MillimetreY() const;

    // --- drawing state
    float CurrentX = 0;
    float CurrentY = 0;
    virtual void SetFont(const Font& font) { font_ = font; }
    const Font& CurrentFont() const { return font_; }
    virtual void SetPen(const Pen& pen) { pen_ = pen; }
    const Pen& CurrentPen() const { return pen_; }
    virtual void SetTextAlign(uint16_t align) { align_ = align; }
    uint16_t TextAlign() const { return align_; }
    virtual void SetTextColor(uint32_t color) { textColor_ = color; }
    uint32_t TextColor() const { return textColor_; }
    // Fill of ellipses and circles: style 0 solid in the fill colour, 1 transparent (the
    // default, outlines only). Boxes take their fill as arguments.
    virtual void SetFill(uint32_t color, int16_t style) {
        fillColor_ = color;
        fillStyle_ = style;
    }
    uint32_t FillColor() const { return fillColor_; }
    int16_t FillStyle() const { return fillStyle_; }
    bool FillsShapes() const { return fillStyle_ == 0; }
    // How lines, boxes and text meet what is already drawn: kDrawCopy (the pen replaces it) or
    // kDrawXor (pen colour XOR the ground, so drawing the same twice restores the ground).
    // Paper always draws copy.
    virtual void SetDrawMode(int16_t mode) { drawMode_ = mode; }
    int16_t DrawMode() const { return drawMode_; }
    // Text cell background: transparent (the default) or opaque in `color`.
    virtual void SetTextBackground(bool opaque, uint32_t color) {
        textOpaque_ = opaque;
        textBackground_ = color;
    }
    bool TextOpaque() const { return textOpaque_; }
    uint32_t TextBackground() const { return textBackground_; }

    // --- text: width and height in user units with the current font
    virtual float TextWidth(const std::string& text) const = 0;
    virtual float TextHeight(const std::string& text) const = 0;
    // Draws text at a reference point, with the current alignment and escapement.
    virtual void TextOut(float x, float y, const std::string& text) = 0;
    // Draws at the current position (top-left) and moves it past the text, as a printer's
    // "Print text;" does.
    void Print(const std::string& text);
    // Prints and moves to the start of the next line.
    void PrintLine(const std::string& text);

    // --- figures (user coordinates)
    virtual void Line(float x0, float y0, float x1, float y1) = 0;
    virtual void Polyline(const std::vector<PointF>& points);
    // Several polylines: counts[i] points each, taken from `points` in order. A count larger
    // than the points left takes what is left.
    virtual void PolyPolyline(const std::vector<PointF>& points, const std::vector<int>& counts);
    // Several closed polygons in the pen, filled as SetFill says: style 0 solid, 1 hollow,
    // 2-7 hatched (horizontal, vertical, upward diagonal, downward diagonal, cross, diagonal
    // cross) in the fill colour over the ground as it was. The default draws the outlines.
    virtual void PolyPolygon(const std::vector<PointF>& points, const std::vector<int>& counts);
    // Copies the pixels of the box (x, y, w, h) so that its top-left lands on (dx, dy); user
    // units. A screen moves what it shows; paper has nothing to copy and ignores it.
    virtual void CopyArea(float x, float y, float w, float h, float dx, float dy);
    // A single pixel-sized dot in the pen colour.
    virtual void Dot(float x, float y) = 0;
    // Outline of a rectangle; filled with `fillColor` when `filled`.
    virtual void Box(float x0, float y0, float x1, float y1, bool filled, uint32_t fillColor) = 0;
    // Outline in the pen, filled as SetFill says.
    virtual void Ellipse(float left, float top, float right, float bottom) = 0;
    // An arc of the ellipse in the box, counter-clockwise from the ray towards
    // (xStart, yStart) to the ray towards (xEnd, yEnd), as in the metafile format.
    virtual void Arc(float left, float top, float right, float bottom, float xStart, float yStart,
                     float xEnd, float yEnd) = 0;
    void Circle(float cx, float cy, float r) { Ellipse(cx - r, cy - r, cx + r, cy + r); }

    // --- document
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void KillDoc() = 0;

  protected:
    float scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
    Font font_;
    Pen pen_;
    uint16_t align_ = 0;
    uint32_t textColor_ = 0;
    uint32_t fillColor_ = 0;
    int16_t fillStyle_ = 1;
    int16_t drawMode_ = 13;
    bool textOpaque_ = false;
    uint32_t textBackground_ = 0xFFFFFF;
};

constexpr int16_t kDrawXor = 7;
constexpr int16_t kDrawCopy = 13;

// The polygons of a PolyPolygon or PolyPolyline call, split by their counts.
std::vector<std::vector<PointF>> SplitPolygons(const std::vector<PointF>& points,
                                               const std::vector<int>& counts);

// Display width of a text in half-width units: ASCII and half-width katakana count 1,
// every other character 2 (the byte width of the text in the printer's code page).
int HalfWidthUnits(const std::string& utf8);

// Headless back end: records every call as a line of text with fixed metrics, so that
// figure and report tests do not depend on fonts. A half-width character is size × 10
// twips wide (half the em), a full-width one twice that, a line size × 20 twips high.
class RecordingSurface : public PrinterSurface {
  public:
    // Default: an A4 page (11906 × 16838 twips) on a 600 dpi printer.
    RecordingSurface(float pageWidthTwips = 11906, float pageHeightTwips = 16838,
                     float twipsPerPixelX = 2.4f, float twipsPerPixelY = 2.4f);

    float PageWidthTwips() const override { return pageWidth_; }
    float PageHeightTwips() const override { return pageHeight_; }
    float TwipsPerPixelX() const override { return tppX_; }
    float TwipsPerPixelY() const override { return tppY_; }

    void SetScale(float left, float top, float right, float bottom) override;
    void SetFont(const Font& font) override;
    void SetPen(const Pen& pen) override;
    void SetTextAlign(uint16_t align) override;
    void SetTextColor(uint32_t color) override;
    void SetFill(uint32_t color, int16_t style) override;
    float TextWidth(const std::string& text) const override;
    float TextHeight(const std::string& text) const override;
    void TextOut(float x, float y, const std::string& text) override;
    void Line(float x0, float y0, float x1, float y1) override;
    void Polyline(const std::vector<PointF>& points) override;
    void PolyPolyline(const std::vector<PointF>& points, const std::vector<int>& counts) override;
    void PolyPolygon(const std::vector<PointF>& points, const std::vector<int>& counts) override;
    void SetDrawMode(int16_t mode) override;
    void SetTextBackground(bool opaque, uint32_t color) override;
    void CopyArea(float x, float y, float w, float h, float dx, float dy) override;
    void Dot(float x, float y) override;
    void Box(float x0, float y0, float x1, float y1, bool filled, uint32_t fillColor) override;
    void Ellipse(float left, float top, float right, float bottom) override;
    void Arc(float left, float top, float right, float bottom, float xStart, float yStart,
             float xEnd, float yEnd) override;
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;

    // One entry per call, e.g. "line 10 0 13 0", "text 100 200 abc", "pen 2 0 0"; an ellipse
    // drawn with a solid fill ends in " fill <colour>"; "polypolyline 2 3 | x y ...",
    // "polypolygon <counts> | x y ...", "drawmode 7", "textback 1 <colour>",
    // "copyarea x y w h dx dy".
    const std::vector<std::string>& Commands() const { return commands_; }
    // Only the commands whose first word is `kind`.
    std::vector<std::string> Commands(const std::string& kind) const;
    void ClearCommands() { commands_.clear(); }

  private:
    void Record(std::string command) { commands_.push_back(std::move(command)); }
    float pageWidth_, pageHeight_, tppX_, tppY_;
    std::vector<std::string> commands_;
};

// A number as the recording writes it: shortest form that reads back to the same float.
std::string FormatRecorded(float value);

}  // namespace platform

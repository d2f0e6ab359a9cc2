/*
 * Maps user coordinates to twips, builds compound drawing calls from simple ones, and offers a
 * back end that writes its calls down as text. SetScale fixes the origin and extents that the
 * conversions share, and text measuring goes through them too. The base class breaks polylines and
 * polygons into Line calls and moves CurrentX and CurrentY as it prints. RecordingSurface
 * overrides these figures to keep each call as one entry; its state setters update the base class
 * first and then record, so measuring and fills see the same state as the list.
 */
#include "platform/printer_surface.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cmath>

namespace platform {

namespace {
// An inch is 1440 twips and 25.4 mm, so a millimetre is about 56.69 twips.
constexpr double kTwipsPerMillimetre = 1440.0 / 25.4;
}

void PrinterSurface::SetScale(float left, float top, float right, float bottom) {
    scaleLeft_ = left;
    scaleTop_ = top;
    // The extents keep their sign: a bottom smaller than top gives a negative height, and y then
    // grows up the page.
    scaleWidth_ = right - left;
    scaleHeight_ = bottom - top;
    // A degenerate scale would divide by zero: keep one unit per page instead.
    if (scaleWidth_ == 0) scaleWidth_ = 1;
    if (scaleHeight_ == 0) scaleHeight_ = 1;
}

// Lengths ignore the origin. With a scale 100 units wide on an 11906-twip page, 10 units are
// 1190.6 twips. SetScale keeps the divisor from being zero.
double PrinterSurface::LengthToTwipsX(double dx) const {
    return dx * PageWidthTwips() / scaleWidth_;
}
double PrinterSurface::LengthToTwipsY(double dy) const {
    return dy * PageHeightTwips() / scaleHeight_;
}
// Positions subtract the origin first: on a scale from 10 to 110, x = 60 lies half-way across the
// page.
double PrinterSurface::ToTwipsX(double x) const {
    return LengthToTwipsX(x - scaleLeft_);
}
double PrinterSurface::ToTwipsY(double y) const {
    return LengthToTwipsY(y - scaleTop_);
}
double PrinterSurface::FromTwipsLengthX(double twips) const {
    return twips * scaleWidth_ / PageWidthTwips();
}
double PrinterSurface::FromTwipsLengthY(double twips) const {
    return twips * scaleHeight_ / PageHeightTwips();
}
// fabs is needed because a reversed axis has a negative extent.
float PrinterSurface::MillimetreX() const {
    return static_cast<float>(std::fabs(FromTwipsLengthX(kTwipsPerMillimetre)));
}
float PrinterSurface::MillimetreY() const {
    return static_cast<float>(std::fabs(FromTwipsLengthY(kTwipsPerMillimetre)));
}

void PrinterSurface::Print(const std::string& text) {
    // Print needs CurrentX to be the left edge of the text, so other alignments are set aside for
    // the one TextOut and then restored. Both switches go through the virtual setter, so a
    // recording shows an "align" entry before and after the text; with alignment 0 it shows
    // neither.
    uint16_t saved = align_;
    if (saved != 0) SetTextAlign(0);
    TextOut(CurrentX, CurrentY, text);
    if (saved != 0) SetTextAlign(saved);
    CurrentX += TextWidth(text);
}

void PrinterSurface::PrintLine(const std::string& text) {
    Print(text);
    // Returns to the left edge of the scale, not to where this line began.
    CurrentX = scaleLeft_;
    // The height comes from a fixed sample, so an empty text moves down a line as well.
    CurrentY += TextHeight("Ag");
}

void PrinterSurface::Polyline(const std::vector<PointF>& points) {
    // Starting at 1 means that no points, or a single one, draw nothing.
    for (size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

// Five points with counts 2, 4, 3 give parts of 2 and 3 points: the second count is cut to what is
// left, and the third yields no part because the points have run out.
std::vector<std::vector<PointF>> SplitPolygons(const std::vector<PointF>& points,
                                               const std::vector<int>& counts) {
    std::vector<std::vector<PointF>> out;
    size_t at = 0;
    for (int count : counts) {
        if (at >= points.size()) break;
        // Negative counts are raised to 0 before the cast; as a size_t they would turn huge and
        // swallow the remaining points. A zero count yields an empty part.
        const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), points.size() - at);
        out.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(at),
                         points.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return out;
}

void PrinterSurface::PolyPolyline(const std::vector<PointF>& points,
                                  const std::vector<int>& counts) {
    for (const auto& part : SplitPolygons(points, counts)) Polyline(part);
}

void PrinterSurface::PolyPolygon(const std::vector<PointF>& points,
                                 const std::vector<int>& counts) {
    // Taken by value because the closing point is appended to the part. A triangle becomes four
    // points and so three lines.
    for (auto part : SplitPolygons(points, counts)) {
        // Also keeps front() from being called on an empty part.
        if (part.size() < 2) continue;
        part.push_back(part.front());
        Polyline(part);
    }
}

void PrinterSurface::CopyArea(float, float, float, float, float, float) {}

int HalfWidthUnits(const std::string& s) {
    int units = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The length comes from the lead byte's top bits alone. Bytes that fit no pattern, such as
        // a stray continuation byte, are stepped over singly and count 2.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = c;
        // A sequence cut short by the end of the text is not decoded; cp stays the lead byte,
        // which counts as 2.
        if (len > 1 && i + len <= s.size()) {
            // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
            // four.
            cp = c & (0x3F >> (len - 1));
            for (size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        bool half = cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F);
        units += half ? 1 : 2;
        // Limits the step to the bytes left, so a truncated last character ends the loop exactly
        // at the end.
        i += std::min(len, s.size() - i);
    }
    return units;
}

std::string FormatRecorded(float value) {
    if (value == 0) value = 0;  // no "-0"
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    // to_chars writes no terminating zero, so the string is built from the end pointer. Its output
    // does not depend on the locale, which keeps recordings comparable between machines.
    return std::string(buf, end);
}

// --- recording back end

RecordingSurface::RecordingSurface(float pageWidthTwips, float pageHeightTwips,
                                   float twipsPerPixelX, float twipsPerPixelY)
    : pageWidth_(pageWidthTwips),
      pageHeight_(pageHeightTwips),
      tppX_(twipsPerPixelX),
      tppY_(twipsPerPixelY) {
    // Names the base version so that the starting scale is set without a "scale" entry; a new
    // surface has an empty list.
    PrinterSurface::SetScale(0, 0, pageWidth_, pageHeight_);
}

namespace {
// Puts a blank before each number, so callers append the result straight to a word: 10 and 0 give
// " 10 0".
std::string Nums(std::initializer_list<float> values) {
    std::string s;
    for (float v : values) {
        s += ' ';
        s += FormatRecorded(v);
    }
    return s;
}
}  // namespace

void RecordingSurface::SetScale(float left, float top, float right, float bottom) {
    PrinterSurface::SetScale(left, top, right, bottom);
    Record("scale" + Nums({left, top, right, bottom}));
}

void RecordingSurface::SetFont(const Font& font) {
    PrinterSurface::SetFont(font);
    Record("font " + font.name + Nums({font.size}) + (font.bold ? " bold" : "") +
           (font.italic ? " italic" : "") + (font.underline ? " underline" : "") + " esc " +
           std::to_string(font.escapement));
}

void RecordingSurface::SetPen(const Pen& pen) {
    PrinterSurface::SetPen(pen);
    Record("pen " + std::to_string(pen.width) + " " + std::to_string(pen.color) + " " +
           std::to_string(static_cast<int>(pen.style)));
}

void RecordingSurface::SetTextAlign(uint16_t align) {
    PrinterSurface::SetTextAlign(align);
    Record("align " + std::to_string(align));
}

void RecordingSurface::SetTextColor(uint32_t color) {
    PrinterSurface::SetTextColor(color);
    Record("textcolor " + std::to_string(color));
}

void RecordingSurface::SetFill(uint32_t color, int16_t style) {
    PrinterSurface::SetFill(color, style);
    Record("fill " + std::to_string(color) + " " + std::to_string(style));
}

float RecordingSurface::TextWidth(const std::string& text) const {
    // At size 9, "abc" is 3 units and so 270 twips, which is then turned into user units.
    double twips = HalfWidthUnits(text) * font_.size * 10.0;
    return static_cast<float>(std::fabs(FromTwipsLengthX(twips)));
}

float RecordingSurface::TextHeight(const std::string& /*text*/) const {
    return static_cast<float>(std::fabs(FromTwipsLengthY(font_.size * 20.0)));
}

void RecordingSurface::TextOut(float x, float y, const std::string& text) {
    // The text comes last and unescaped; it may contain blanks, so whatever follows the two
    // numbers belongs to it.
    Record("text" + Nums({x, y}) + " " + text);
}

void RecordingSurface::Line(float x0, float y0, float x1, float y1) {
    Record("line" + Nums({x0, y0, x1, y1}));
}

void RecordingSurface::Polyline(const std::vector<PointF>& points) {
    std::string s = "polyline";
    for (auto& p : points) s += Nums({p.x, p.y});
    Record(s);
}

namespace {
std::string CountsAndPoints(const std::vector<PointF>& points, const std::vector<int>& counts) {
    std::string s;
    for (int c : counts) s += " " + std::to_string(c);
    // The bar marks where the counts end, since their number varies from call to call.
    s += " |";
    for (auto& p : points) s += Nums({p.x, p.y});
    return s;
}
}  // namespace

void RecordingSurface::PolyPolyline(const std::vector<PointF>& points,
                                    const std::vector<int>& counts) {
    Record("polypolyline" + CountsAndPoints(points, counts));
}

void RecordingSurface::PolyPolygon(const std::vector<PointF>& points,
                                   const std::vector<int>& counts) {
    Record("polypolygon" + CountsAndPoints(points, counts) +
           (fillStyle_ != 1
                ? " fill " + std::to_string(fillColor_) + " " + std::to_string(fillStyle_)
                : ""));
}

void RecordingSurface::SetDrawMode(int16_t mode) {
    PrinterSurface::SetDrawMode(mode);
    Record("drawmode " + std::to_string(mode));
}

void RecordingSurface::SetTextBackground(bool opaque, uint32_t color) {
    PrinterSurface::SetTextBackground(opaque, color);
    Record("textback " + std::string(opaque ? "1 " : "0 ") + std::to_string(color));
}

void RecordingSurface::CopyArea(float x, float y, float w, float h, float dx, float dy) {
    Record("copyarea" + Nums({x, y, w, h, dx, dy}));
}

void RecordingSurface::Dot(float x, float y) {
    Record("dot" + Nums({x, y}));
}

void RecordingSurface::Box(float x0, float y0, float x1, float y1, bool filled,
                           uint32_t fillColor) {
    // The fill comes from the arguments; SetFill has no effect on boxes.
    Record("box" + Nums({x0, y0, x1, y1}) + (filled ? " fill " + std::to_string(fillColor) : ""));
}

void RecordingSurface::Ellipse(float left, float top, float right, float bottom) {
    Record("ellipse" + Nums({left, top, right, bottom}) +
           (FillsShapes() ? " fill " + std::to_string(fillColor_) : ""));
}

void RecordingSurface::Arc(float left, float top, float right, float bottom, float xStart,
                           float yStart, float xEnd, float yEnd) {
    Record("arc" + Nums({left, top, right, bottom, xStart, yStart, xEnd, yEnd}));
}

// Page and document ends are plain entries: they neither reset the current position nor empty the
// list, which grows until ClearCommands.
void RecordingSurface::NewPage() {
    Record("newpage");
}
void RecordingSurface::EndDoc() {
    Record("enddoc");
}
void RecordingSurface::KillDoc() {
    Record("killdoc");
}

std::vector<std::string> RecordingSurface::Commands(const std::string& kind) const {
    std::vector<std::string> out;
    // The kind must be followed by a blank or the end of the entry, so "text" finds "text 1 2 abc"
    // but not "textcolor 0". An entry shorter than the kind already fails the comparison, so the
    // index stays in range.
    for (auto& c : commands_)
        if (c.compare(0, kind.size(), kind) == 0 &&
            (c.size() == kind.size() || c[kind.size()] == ' '))
            out.push_back(c);
    return out;
}

}  // namespace platform

/*
 * Records drawing calls as a Windows metafile and plays such bytes back onto a printer surface.
 * The writer appends each call to a growing list of 16-bit words, keeps a slot table that mirrors
 * the object table a player will build, and adds the header and end record only when the bytes are
 * asked for. The player walks the records, rebuilds pens, fonts and brushes in the same slot order
 * and calls the target, either in the metafile's own scale or mapped into a rectangle. Scale
 * should be set before pens and fonts, because their sizes are converted to logical units when
 * they are set.
 */
#include "print/metafile.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/cp932.h"
#include "core/run_error.h"

namespace print {

namespace {

// Record functions of the metafile format.
enum : uint16_t {
    kEof = 0x0000,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDeleteObject = 0x01F0,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kArc = 0x0817,
    kExtTextOut = 0x0A32,
};
constexpr uint16_t kAnisotropic = 8;
constexpr uint16_t kTransparent = 1;
constexpr uint16_t kShiftJisCharset = 128;
constexpr uint16_t kBrushSolid = 0, kBrushNull = 1;
// Marks an optional 22-byte header in front of the standard one; the writer does not produce it,
// but the player skips it.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr int kBadFormat = 321;

// Keeps the low 16 bits, so -1 becomes 0xFFFF and reads back as -1 through a signed cast. Larger
// values wrap, which is why coordinates go through Coord first.
uint16_t W(int v) {
    return static_cast<uint16_t>(static_cast<int16_t>(v));
}

// Clamps before the cast, since converting an out-of-range double to an integer is undefined:
// 40000 becomes 32767, and a NaN or infinity becomes 0.
int16_t Coord(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

uint16_t Lo(uint32_t v) {
    return static_cast<uint16_t>(v & 0xFFFF);
}
uint16_t Hi(uint32_t v) {
    return static_cast<uint16_t>(v >> 16);
}

// Bytes packed into 16-bit words, padded with a zero byte to an even length.
void PushBytes(std::vector<uint16_t>& p, const std::string& bytes) {
    // The first byte goes into the low half of the word, so writing words low byte first restores
    // the text order. Three bytes take two words.
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint16_t lo = static_cast<unsigned char>(bytes[i]);
        uint16_t hi = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        p.push_back(static_cast<uint16_t>(lo | (hi << 8)));
    }
}

}  // namespace

WmfWriter::WmfWriter(float widthTwips, float heightTwips, float twipsPerPixel)
    : width_(widthTwips), height_(heightTwips), tpp_(twipsPerPixel) {
    // These records come before the first scale, so its position in the word list is above 0 and
    // SetScale can use 0 to mean that no scale was written.
    Emit(kSetMapMode, {kAnisotropic});
    Emit(kSetBkMode, {kTransparent});
    // Outlines are drawn with a hollow brush; a filled box selects its own for a moment.
    SelectNew(kCreateBrush, {kBrushNull, 0, 0, 0}, nullBrush_);
    WmfWriter::SetScale(0, 0, widthTwips, heightTwips);
}

// The size counts words and includes its own two and the function word, so a record with two
// parameters has size 5. The largest size is kept for the file header.
void WmfWriter::Emit(uint16_t function, const std::vector<uint16_t>& params) {
    uint32_t size = static_cast<uint32_t>(3 + params.size());
    words_.push_back(Lo(size));
    words_.push_back(Hi(size));
    words_.push_back(function);
    words_.insert(words_.end(), params.begin(), params.end());
    maxRecordWords_ = std::max<size_t>(maxRecordWords_, size);
    // Pens, fonts and text settings count as drawing too, because dropping an earlier scale must
    // not cut off records written after it.
    if (function != kSetWindowOrg && function != kSetWindowExt) drawnSinceScale_ = true;
}

// Players give a new object the lowest empty slot, so the same rule here predicts the index
// without it being stored in the file. It must be called once for each create record, in the same
// order.
int WmfWriter::Allocate() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i]) {
            slots_[i] = true;
            return static_cast<int>(i);
        }
    slots_.push_back(true);
    return static_cast<int>(slots_.size() - 1);
}

// Frees the slot but never shrinks the table, so its size remains the highest number of slots
// needed at one time.
void WmfWriter::Release(int slot) {
    if (slot >= 0 && static_cast<size_t>(slot) < slots_.size()) slots_[slot] = false;
}

// Creates an object, selects it and deletes the one it replaces (a selected object cannot
// be deleted, so the new one goes in first). A created object takes the lowest free slot.
void WmfWriter::SelectNew(uint16_t createFunction, const std::vector<uint16_t>& params,
                          int& current) {
    Emit(createFunction, params);
    int slot = Allocate();
    Emit(kSelectObject, {W(slot)});
    // A negative value means nothing was selected yet. With the hollow brush in slot 0, the first
    // pen takes 1, the second takes 2 and frees 1, and the third takes 1 again.
    if (current >= 0) {
        Emit(kDeleteObject, {W(current)});
        Release(current);
    }
    current = slot;
}

void WmfWriter::SetScale(float left, float top, float right, float bottom) {
    PrinterSurface::SetScale(left, top, right, bottom);
    // A scale set before anything was drawn replaces the previous one.
    if (!drawnSinceScale_ && scaleRecordsAt_ > 0) words_.resize(scaleRecordsAt_);
    // Remembers where this pair of records begins, so that a following SetScale can cut the list
    // back to here.
    scaleRecordsAt_ = words_.size();
    // Most records store their parameters in reverse, y before x. The origin must precede the
    // extent, as the player passes the scale on when it reads the extent.
    Emit(kSetWindowOrg, {W(Coord(top)), W(Coord(left))});
    Emit(kSetWindowExt, {W(Coord(bottom - top)), W(Coord(right - left))});
    drawnSinceScale_ = false;
}

void WmfWriter::SetFont(const platform::Font& font) {
    PrinterSurface::SetFont(font);
    // Negative height: the character height (em) in logical units.
    int16_t height = Coord(-std::fabs(FromTwipsLengthY(font.size * 20.0)));
    // Escapement appears twice because the format has a separate orientation for the characters.
    // Two byte-sized fields share a word, the first in the low half: italic with underline, then
    // strikeout with the character set. The face name starts at word 9.
    std::vector<uint16_t> p = {
        W(height),
        0,
        W(font.escapement),
        W(font.escapement),
        W(font.bold ? 700 : 400),
        static_cast<uint16_t>((font.italic ? 1 : 0) | ((font.underline ? 1 : 0) << 8)),
        static_cast<uint16_t>(kShiftJisCharset << 8),
        0,
        0};
    std::string face = core::Utf8ToCp932(font.name);
    // The format allows 32 bytes for the name including its closing zero.
    if (face.size() > 31) face.resize(31);
    face.push_back('\0');
    PushBytes(p, face);
    SelectNew(kCreateFont, p, fontSlot_);
}

void WmfWriter::SetPen(const platform::Pen& pen) {
    PrinterSurface::SetPen(pen);
    // Pen widths are pixels, so they go to twips by the pixel size and from there to logical
    // units. A thin pen can round to 0, which the player brings back to one pixel.
    int16_t width = Coord(FromTwipsLengthX(pen.width * tpp_));
    SelectNew(
        kCreatePen,
        {static_cast<uint16_t>(pen.style), W(std::abs(width)), 0, Lo(pen.color), Hi(pen.color)},
        penSlot_);
}

void WmfWriter::SetTextAlign(uint16_t align) {
    PrinterSurface::SetTextAlign(align);
    Emit(kSetTextAlign, {align});
}

void WmfWriter::SetTextColor(uint32_t color) {
    PrinterSurface::SetTextColor(color);
    Emit(kSetTextColor, {Lo(color), Hi(color)});
}

// Estimates the width without font metrics, counting each half-width unit as half the em: 4 units
// at 10 points are 400 twips before conversion to logical units.
float WmfWriter::TextWidth(const std::string& text) const {
    return static_cast<float>(
        std::fabs(FromTwipsLengthX(platform::HalfWidthUnits(text) * font_.size * 10.0)));
}

// One line's em height, whatever the text, even when it is empty.
float WmfWriter::TextHeight(const std::string&) const {
    return static_cast<float>(std::fabs(FromTwipsLengthY(font_.size * 20.0)));
}

void WmfWriter::TextOut(float x, float y, const std::string& text) {
    std::string bytes = core::Utf8ToCp932(text);
    if (bytes.size() > 8000) bytes.resize(8000);  // one record stays well below 64 KB
    // The count is in bytes after conversion, not characters, and leaves out the padding byte of
    // an odd length. The last word holds the options; 0 means no rectangle stands before the text.
    std::vector<uint16_t> p = {W(Coord(y)), W(Coord(x)), W(static_cast<int>(bytes.size())), 0};
    PushBytes(p, bytes);
    Emit(kExtTextOut, p);
}

void WmfWriter::Line(float x0, float y0, float x1, float y1) {
    Emit(kMoveTo, {W(Coord(y0)), W(Coord(x0))});
    Emit(kLineTo, {W(Coord(y1)), W(Coord(x1))});
}

void WmfWriter::Polyline(const std::vector<platform::PointF>& points) {
    // A polyline record holds up to 32767 points; longer ones go in pieces that share ends.
    size_t start = 0;
    // Fewer than two points write nothing. With 16001 points the first record holds points 0 to
    // 15999 and the second 15999 and 16000, so the line has no gap.
    while (start + 1 < points.size()) {
        size_t end = std::min(points.size(), start + 16000);
        std::vector<uint16_t> p = {W(static_cast<int>(end - start))};
        for (size_t i = start; i < end; ++i) {
            // Here x comes before y, unlike in the other records.
            p.push_back(W(Coord(points[i].x)));
            p.push_back(W(Coord(points[i].y)));
        }
        Emit(kPolyline, p);
        start = end - 1;
    }
}

// A pixel record carries its own colour instead of using the selected pen, so the pen's colour is
// copied into it.
void WmfWriter::Dot(float x, float y) {
    Emit(kSetPixel, {Lo(CurrentPen().color), Hi(CurrentPen().color), W(Coord(y)), W(Coord(x))});
}

// The outline uses the current pen in both cases. The temporary brush lives only for this one
// shape, so outside this function the hollow brush is the selected one.
void WmfWriter::EmitFilled(uint16_t function, const std::vector<uint16_t>& params, bool filled,
                           uint32_t fillColor) {
    int solid = -1;
    if (filled) {
        Emit(kCreateBrush, {kBrushSolid, Lo(fillColor), Hi(fillColor), 0});
        solid = Allocate();
        Emit(kSelectObject, {W(solid)});
    }
    Emit(function, params);
    if (filled) {
        // The hollow brush has to be selected again before the solid one is deleted, and the slot
        // is freed last so that later objects can reuse it.
        Emit(kSelectObject, {W(nullBrush_)});
        Emit(kDeleteObject, {W(solid)});
        Release(solid);
    }
}

void WmfWriter::Box(float x0, float y0, float x1, float y1, bool filled, uint32_t fillColor) {
    EmitFilled(kRectangle, {W(Coord(y1)), W(Coord(x1)), W(Coord(y0)), W(Coord(x0))}, filled,
               fillColor);
}

void WmfWriter::Ellipse(float left, float top, float right, float bottom) {
    EmitFilled(kEllipse, {W(Coord(bottom)), W(Coord(right)), W(Coord(top)), W(Coord(left))},
               FillsShapes(), FillColor());
}

// All four points go in reverse order: end, start, then the lower right and upper left corners of
// the bounding box.
void WmfWriter::Arc(float left, float top, float right, float bottom, float xStart, float yStart,
                    float xEnd, float yEnd) {
    Emit(kArc, {W(Coord(yEnd)), W(Coord(xEnd)), W(Coord(yStart)), W(Coord(xStart)),
                W(Coord(bottom)), W(Coord(right)), W(Coord(top)), W(Coord(left))});
}

// Builds the complete file from the records so far without changing the writer, so drawing may go
// on and the bytes may be taken again.
std::string WmfWriter::Bytes() const {
    std::vector<uint16_t> all;
    // Sizes are in words: 9 for the header, the records, and 3 for the end record, which also sets
    // the lower limit of the largest record below.
    uint32_t total = static_cast<uint32_t>(9 + words_.size() + 3);
    uint32_t maxRecord = static_cast<uint32_t>(std::max<size_t>(maxRecordWords_, 3));
    all = {1,
           9,
           0x0300,
           Lo(total),
           Hi(total),
           W(static_cast<int>(slots_.size())),
           Lo(maxRecord),
           Hi(maxRecord),
           0};
    all.insert(all.end(), words_.begin(), words_.end());
    all.insert(all.end(), {3, 0, kEof});
    std::string bytes;
    bytes.reserve(all.size() * 2);
    for (uint16_t w : all) {
        bytes += static_cast<char>(w & 0xFF);
        bytes += static_cast<char>(w >> 8);
    }
    return bytes;
}

// Replaces an existing file. A failed open leaves the stream in a failed state, so the one test at
// the end covers opening as well as writing.
void WmfWriter::Save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string bytes = Bytes();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out before the test; otherwise a full disk could show up only when the
    // stream closes, after the test.
    out.flush();
    if (!out) throw core::RunError(75, "ファイルを書き込めません。 " + path);
}

// --- player

namespace {

class Player {
  public:
    Player(const std::string& bytes, platform::PrinterSurface& target,
           std::optional<PlayRect> where)
        : b_(bytes), t_(target), where_(where) {}

    // Throws on a malformed record, but whatever was played before it has already reached the
    // target.
    void Run() {
        size_t pos = 0;
        if (Dword(0) == kPlaceableKey) pos = 22;
        if (b_.size() < pos + 18) Bad();
        size_t headerWords = Word(pos + 2);
        if (headerWords < 9) Bad();
        pos += headerWords * 2;
        while (pos + 6 <= b_.size()) {
            size_t size = Dword(pos);
            uint16_t function = Word(pos + 4);
            // A size below 3 could not cover the record's own head, and 0 would keep the loop in
            // place. Dividing the remaining bytes by 2 avoids doubling a large size from the file.
            if (size < 3 || size > (b_.size() - pos) / 2) Bad();
            if (function == kEof) return;
            params_ = pos + 6;
            count_ = size - 3;
            Record(function);
            pos += size * 2;
        }
        Bad();  // no end record
    }

  private:
    // One entry of the object table; the create function that made it tells which of the other
    // fields count.
    struct Object {
        uint16_t function = 0;
        platform::Pen pen;
        platform::Font font;
        bool brushSolid = false;
        uint32_t brushColor = 0;
    };

    [[noreturn]] static void Bad() {
        throw core::RunError(kBadFormat, "メタファイルの形式が正しくありません。");
    }
    size_t Byte(size_t at) const { return static_cast<unsigned char>(b_[at]); }
    uint16_t Word(size_t at) const {
        if (at + 2 > b_.size()) Bad();
        return static_cast<uint16_t>(Byte(at) | (Byte(at + 1) << 8));
    }
    // Gives 0 instead of throwing when the data is too short, so Run can look for the optional
    // header first and leave the rejection to its length test.
    uint32_t Dword(size_t at) const {
        if (at + 4 > b_.size()) return 0;
        return Word(at) | (static_cast<uint32_t>(Word(at + 2)) << 16);
    }
    // Parameter i of the current record.
    uint16_t P(size_t i) const {
        if (i >= count_) Bad();
        return Word(params_ + 2 * i);
    }
    int16_t S(size_t i) const { return static_cast<int16_t>(P(i)); }
    uint32_t Color(size_t i) const { return P(i) | (static_cast<uint32_t>(P(i + 1)) << 16); }
    // Takes a length in bytes, which may be odd, and rejects one that runs past the current
    // record.
    std::string Bytes(size_t firstParam, size_t n) const {
        if (firstParam * 2 + n > count_ * 2) Bad();
        return b_.substr(params_ + firstParam * 2, n);
    }

    // Logical coordinates to the target's user units.
    float X(double x) const {
        if (!where_) return static_cast<float>(x);
        return static_cast<float>(where_->left + (x - orgX_) * where_->width / extX_);
    }
    float Y(double y) const {
        if (!where_) return static_cast<float>(y);
        return static_cast<float>(where_->top + (y - orgY_) * where_->height / extY_);
    }
    // A logical length along x or y in twips of the target.
    double TwipsX(double len) const {
        return std::fabs(t_.LengthToTwipsX(where_ ? len * where_->width / extX_ : len));
    }
    double TwipsY(double len) const {
        return std::fabs(t_.LengthToTwipsY(where_ ? len * where_->height / extY_ : len));
    }

    // Must fill the lowest empty slot first, as later records name objects only by that index.
    void Store(Object o) {
        for (auto& slot : objects_)
            if (!slot) {
                slot = o;
                return;
            }
        objects_.push_back(o);
    }

    void Record(uint16_t function) {
        switch (function) {
            case kSetWindowOrg:
                orgY_ = S(0);
                orgX_ = S(1);
                break;
            case kSetWindowExt:
                // An extent of 0 becomes 1 because X and Y divide by it.
                extY_ = S(0) != 0 ? S(0) : 1;
                extX_ = S(1) != 0 ? S(1) : 1;
                if (!where_) t_.SetScale(orgX_, orgY_, orgX_ + extX_, orgY_ + extY_);
                break;
            case kCreatePen: {
                Object o;
                o.function = function;
                o.pen.style = static_cast<platform::PenStyle>(std::min<uint16_t>(P(0), 5));
                double px = TwipsX(S(1)) / t_.TwipsPerPixelX();
                // Undoes the writer's conversion from pixels and keeps the result between 1 and
                // 1000, so a stored width of 0 still draws a line.
                o.pen.width = static_cast<int16_t>(std::clamp(std::nearbyint(px), 1.0, 1000.0));
                o.pen.color = Color(3);
                Store(o);
                break;
            }
            case kCreateBrush: {
                Object o;
                o.function = function;
                o.brushSolid = P(0) == kBrushSolid;
                o.brushColor = Color(1);
                Store(o);
                break;
            }
            case kCreateFont: {
                Object o;
                o.function = function;
                // Figures choose fonts in points; the height went through whole logical
                // units, so the size comes back to the nearest tenth of a point.
                o.font.size =
                    static_cast<float>(std::nearbyint(TwipsY(std::abs(S(0))) / 20.0 * 10.0) / 10.0);
                o.font.escapement = S(2);
                o.font.bold = S(4) >= 600;
                o.font.italic = (P(5) & 0xFF) != 0;
                o.font.underline = (P(5) >> 8) != 0;
                // Everything after the nine fixed words is the name with its padding; it is cut at
                // the first zero byte. A record without these words gives an empty name.
                std::string face = count_ > 9 ? Bytes(9, (count_ - 9) * 2) : std::string();
                face = face.substr(0, face.find('\0'));
                o.font.name = core::Cp932ToUtf8(face);
                Store(o);
                break;
            }
            case kSelectObject: {
                size_t i = P(0);
                if (i >= objects_.size() || !objects_[i]) Bad();
                // Pens and fonts go to the target at once, while a brush is only copied here and
                // applied when a shape is drawn. Deleting the object later therefore does not
                // affect it.
                const Object& o = *objects_[i];
                if (o.function == kCreatePen) t_.SetPen(o.pen);
                if (o.function == kCreateFont) t_.SetFont(o.font);
                if (o.function == kCreateBrush) brush_ = o;
                break;
            }
            case kDeleteObject: {
                size_t i = P(0);
                if (i >= objects_.size()) Bad();
                // Empties the slot but keeps its place, so the indices of the other objects stay
                // valid and Store can refill it.
                objects_[i].reset();
                break;
            }
            case kSetTextAlign:
                t_.SetTextAlign(P(0));
                break;
            case kSetTextColor:
                t_.SetTextColor(Color(0));
                break;
            case kMoveTo:
                // Kept in logical units and converted when a line is drawn; each line then moves
                // this point to its end, so line records can follow one another.
                curY_ = S(0);
                curX_ = S(1);
                break;
            case kLineTo:
                t_.Line(X(curX_), Y(curY_), X(S(1)), Y(S(0)));
                curY_ = S(0);
                curX_ = S(1);
                break;
            case kPolyline: {
                size_t n = P(0);
                std::vector<platform::PointF> points;
                // The count comes from the file, but P throws as soon as an index leaves the
                // record, so a count that is too high ends in a format error.
                for (size_t i = 0; i < n; ++i) points.push_back({X(S(1 + 2 * i)), Y(S(2 + 2 * i))});
                t_.Polyline(points);
                break;
            }
            case kSetPixel:
                t_.Dot(X(S(3)), Y(S(2)));
                break;
            case kRectangle:
                t_.Box(X(S(3)), Y(S(2)), X(S(1)), Y(S(0)), brush_.brushSolid, brush_.brushColor);
                break;
            case kEllipse:
                PlayFilledEllipse(X(S(3)), Y(S(2)), X(S(1)), Y(S(0)));
                break;
            case kArc:
                t_.Arc(X(S(7)), Y(S(6)), X(S(5)), Y(S(4)), X(S(3)), Y(S(2)), X(S(1)), Y(S(0)));
                break;
            case kExtTextOut: {
                size_t n = P(2);
                // When either of these option bits is set, four words of rectangle lie between the
                // options and the text, moving the text from word 4 to word 8.
                size_t textAt = (P(3) & 0x0006) != 0 ? 8 : 4;  // a clip rectangle comes first
                t_.TextOut(X(S(1)), Y(S(0)), core::Cp932ToUtf8(Bytes(textAt, n)));
                break;
            }
            default:
                break;  // records a figure does not use
        }
    }

    // An ellipse in the selected brush; the target's own fill comes back afterwards.
    void PlayFilledEllipse(float left, float top, float right, float bottom) {
        const uint32_t color = t_.FillColor();
        const int16_t style = t_.FillStyle();
        // Style 0 on the target means solid. The colour matters only for a solid brush, and a
        // target that already matches is left alone to avoid two needless fill changes.
        const bool same =
            brush_.brushSolid ? (style == 0 && color == brush_.brushColor) : style != 0;
        if (!same) t_.SetFill(brush_.brushColor, brush_.brushSolid ? 0 : 1);
        t_.Ellipse(left, top, right, bottom);
        if (!same) t_.SetFill(color, style);
    }

    // Held by reference, so the bytes have to outlive the player.
    const std::string& b_;
    platform::PrinterSurface& t_;
    std::optional<PlayRect> where_;
    size_t params_ = 0, count_ = 0;
    // Indexed by slot number; an empty entry is a deleted object waiting for reuse.
    std::vector<std::optional<Object>> objects_;
    // Not solid at first, so shapes drawn before a brush is selected come out hollow.
    Object brush_;
    double orgX_ = 0, orgY_ = 0, extX_ = 1, extY_ = 1;
    double curX_ = 0, curY_ = 0;
};

}  // namespace

// Without a rectangle the target takes over the metafile's scale and keeps it afterwards; with one
// its scale is not touched. In both cases the pen, font, text alignment and text colour last
// played stay set.
void PlayMetafile(const std::string& bytes, platform::PrinterSurface& target,
                  std::optional<PlayRect> where) {
    // A rectangle with no width or height draws nothing, and the bytes are not even checked.
    // Negative sizes pass and mirror the picture.
    if (where && (where->width == 0 || where->height == 0)) return;
    Player(bytes, target, where).Run();
}

}  // namespace print

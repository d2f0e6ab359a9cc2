/*
 * Carries out one set of drawing calls with QPainter on two targets: a printer or PDF file, and an
 * image in memory. Coordinates go from user units to twips and then to device pixels, which the
 * image surface rounds to whole pixels except for arcs. Each surface opens its painter at the
 * first drawing, through P, which applies the font and pen set until then. A printer document
 * closes once, by EndDoc or KillDoc, and takes no drawing afterwards; the image's painter closes
 * whenever the image is read, cleared, copied or resized, and the next drawing opens it again.
 */
#include <QCoreApplication>
#include <QImage>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/qt_backends.h"
#include "platform/replacing_write.h"
#include "platform/ui.h"

namespace platform {

// Matches whole names only; a name outside the lists goes to Qt unchanged. Gothic and Mincho keep
// separate faces here, whereas ScreenFontFamily turns both into Gothic ones.
std::string QtFontFamily(const std::string& name) {
    if (name == "ＭＳ ゴシック" || name == "ＭＳ Ｐゴシック" || name == "MS Gothic")
        return "IPAGothic";
    if (name == "ＭＳ 明朝" || name == "ＭＳ Ｐ明朝" || name == "MS Mincho") return "IPAMincho";
    return name;
}

// The proportional names share one proportional face and the fixed-pitch names share another, so
// "ＭＳ 明朝" becomes IPAGothic on the screen but IPAMincho through QtFontFamily.
std::string ScreenFontFamily(const std::string& name) {
    if (name == "ＭＳ Ｐゴシック" || name == "ＭＳ Ｐ明朝" || name == "MS PGothic" ||
        name == "MS PMincho")
        return "IPAPGothic";
    if (name == "ＭＳ ゴシック" || name == "ＭＳ 明朝" || name == "MS Gothic" ||
        name == "MS Mincho")
        return FixedPitchScreenFamily();
    return name;
}

std::string FixedPitchScreenFamily() {
    return "IPAGothic";
}

QFont ScreenFont(const std::string& name, double points) {
    // The size stays in points and Qt scales it by the resolution of the device, unlike the
    // SetFont methods below, which work out a pixel size themselves.
    QFont font(QString::fromStdString(ScreenFontFamily(name)));
    font.setPointSizeF(points);
    return font;
}

namespace {
QColor ColorOf(uint32_t bgr) {
    // Red sits in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}
Qt::PenStyle StyleOf(PenStyle s) {
    switch (s) {
        case PenStyle::Solid:
            return Qt::SolidLine;
        case PenStyle::Dash:
            return Qt::DashLine;
        case PenStyle::Dot:
            return Qt::DotLine;
        case PenStyle::DashDot:
            return Qt::DashDotLine;
        case PenStyle::DashDotDot:
            return Qt::DashDotDotLine;
        case PenStyle::Null:
            return Qt::NoPen;
    }
    // Reached only by a number cast to PenStyle that names none of its values; such a pen draws
    // solid.
    return Qt::SolidLine;
}
// Brush of a polygon fill: style 0 solid, 1 none, 2-7 the hatches.
QBrush BrushOf(int16_t style, uint32_t color) {
    switch (style) {
        case 0:
            return QBrush(ColorOf(color));
        case 2:
            return QBrush(ColorOf(color), Qt::HorPattern);
        case 3:
            return QBrush(ColorOf(color), Qt::VerPattern);
        case 4:
            return QBrush(ColorOf(color), Qt::BDiagPattern);  // rising to the right
        case 5:
            return QBrush(ColorOf(color), Qt::FDiagPattern);
        case 6:
            return QBrush(ColorOf(color), Qt::CrossPattern);
        case 7:
            return QBrush(ColorOf(color), Qt::DiagCrossPattern);
        // Style 1 and any number outside 0 to 7 leave the inside empty; the outline still comes
        // from the pen.
        default:
            return QBrush(Qt::NoBrush);
    }
}

// Start and span of an arc in sixteenths of a degree, counter-clockwise from the ray towards
// s to the ray towards e (device coordinates, y downwards).
std::pair<int, int> ArcAngles(const QRectF& r, QPointF s, QPointF e) {
    QPointF c = r.center();
    // The y difference is centre minus point, the reverse of the x difference, because device y
    // grows downwards while the angle has to grow counter-clockwise.
    double a0 = std::atan2(c.y() - s.y(), s.x() - c.x()) * 180 / M_PI;
    double a1 = std::atan2(c.y() - e.y(), e.x() - c.x()) * 180 / M_PI;
    // The difference can come out zero or negative, and whole turns then bring it above 0 and up
    // to 360. A start ray pointing up (90) and an end ray pointing right (0) give -90, then 270,
    // returned as {1440, 4320}.
    double span = a1 - a0;
    while (span <= 0) span += 360;  // equal rays: the whole ellipse
    return {static_cast<int>(std::lround(a0 * 16)), static_cast<int>(std::lround(span * 16))};
}

// Where the baseline origin of a text of width w lies from its reference point, for the
// alignment flags.
std::pair<double, double> AlignedOrigin(const QFontMetricsF& m, double w, uint16_t align) {
    // The offsets are in the text's own unrotated frame, so a caller moves and rotates the painter
    // first and then draws at {dx, dy}. With a width of 100 and a descent of 4, centred bottom
    // alignment gives {-50, -4}: the baseline lies 4 above the reference point.
    double dx = 0, dy = 0;
    switch (align & text_align::kHorizontalMask) {
        case text_align::kRight:
            dx = -w;
            break;
        case text_align::kCenter:
            dx = -w / 2;
            break;
        default:
            break;
    }
    switch (align & text_align::kVerticalMask) {
        case text_align::kBaseline:
            break;
        case text_align::kBottom:
            dy = -m.descent();
            break;
        default:
            dy = m.ascent();  // top
            break;
    }
    return {dx, dy};
}

// Polygons of a PolyPolygon call in device coordinates.
template <class ToDevice>
QPainterPath PolygonPath(const std::vector<PointF>& points, const std::vector<int>& counts,
                         ToDevice dev) {
    // All polygons go into one path, so that the odd-even rule works across them: a polygon lying
    // inside another one cuts a hole instead of being painted over it.
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& part : SplitPolygons(points, counts)) {
        QPolygonF poly;
        for (auto& pt : part) poly << dev(pt.x, pt.y);
        if (poly.isEmpty()) continue;
        path.addPolygon(poly);
        path.closeSubpath();
    }
    return path;
}
}  // namespace

struct QtPrinterSurface::Impl {
    // Set only when the surface made its own printer; `printer` is what the code uses in both
    // cases. It is declared before `painter` because members are destroyed in reverse order, and
    // the painter has to go before the device it paints on.
    std::unique_ptr<QPrinter> owned;
    QPrinter* printer = nullptr;
    QPainter painter;
    // Empty when the output is not a PDF file; BeginTarget and Finish then have nothing to do.
    QString pdfPath;
    // Once true, P no longer starts the painter, so a late drawing call cannot open a second
    // document.
    bool ended = false;
    // Kept apart from the painter, so that text can be measured before the document begins.
    QFont font;
    // A PDF document is written to a temporary file beside its target, which takes the
    // target's place only once the document is complete: a failed or cancelled print leaves
    // the previous PDF whole.
    std::unique_ptr<ReplacingFile> pdfFile;
    std::string pdfError;  // why the document cannot be written, once known
    QImage scratch;        // what is drawn while the PDF cannot be written goes nowhere

    // The painter starts with the first drawing, so that a document with nothing on it
    // does not open a print job.
    QPainter& P(const QtPrinterSurface& s) {
        if (!painter.isActive() && !ended) {
            // The output name has to be settled before begin, since QPrinter does not accept a new
            // one while it is printing.
            if (BeginTarget())
                painter.begin(printer);
            else
                painter.begin(&scratch);
            // A painter comes out of begin with Qt's default state, so whatever was set on the
            // surface before the first drawing is applied here.
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setFont(font);
            painter.setPen(QPen(ColorOf(s.CurrentPen().color), s.CurrentPen().width,
                                StyleOf(s.CurrentPen().style)));
            painter.setBrush(Qt::NoBrush);
        }
        return painter;
    }
    // Points the printer at the PDF's temporary file; false when that cannot be made.
    bool BeginTarget() {
        if (pdfPath.isEmpty()) return true;
        // The temporary file is made only now, at the first drawing, so a surface that is never
        // drawn on touches nothing on the disk.
        pdfFile = std::make_unique<ReplacingFile>(pdfPath.toStdString());
        if (!pdfFile->Create(pdfError)) {
            pdfFile.reset();
            // One pixel is enough: the callers go on drawing without checking for an error, and
            // Finish reports the reason kept in pdfError.
            scratch = QImage(1, 1, QImage::Format_RGB32);
            return false;
        }
        printer->setOutputFileName(QString::fromStdString(pdfFile->TempPath()));
        return true;
    }
    // Whether the PDF file ends with the trailer's "%%EOF" (and at most a line end after it).
    static bool EndsWithTrailer(const std::string& path) {
        // Opened at its end, so that the position read next is the file's size; a file that cannot
        // be opened counts as -1 and fails the test below.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        if (size < 5) return false;
        // Eight bytes hold the five of the marker and a line end of one or two. A file ending in
        // "f\n%%EOF\n" yields exactly these eight; without the last line end seven remain, and the
        // marker is compared from position 2.
        const std::streamoff tail = std::min<std::streamoff>(size, 8);
        std::string end(static_cast<std::size_t>(tail), '\0');
        in.seekg(size - tail);
        if (!in.read(end.data(), tail)) return false;
        while (!end.empty() && (end.back() == '\n' || end.back() == '\r')) end.pop_back();
        return end.size() >= 5 && end.compare(end.size() - 5, 5, "%%EOF") == 0;
    }
    // Ends the document: a complete PDF replaces its target, otherwise the target stays and a
    // box names the file and the reason.
    void Finish(bool complete, bool cancelled) {
        if (pdfPath.isEmpty()) return;
        // Null when the temporary file could not be made, in which case pdfError already holds the
        // reason, or when a cancelled document had drawn nothing.
        if (pdfFile) {
            if (cancelled) {
                pdfFile->Discard();
            } else if (!complete) {
                pdfFile->Discard();
                // The painter's end tells only that it failed and not why, so the general
                // input/output error stands in as the reason.
                pdfError = std::strerror(EIO);
            } else if (!EndsWithTrailer(pdfFile->TempPath())) {
                // The PDF writer does not report a write that failed (a full disk): a document
                // without its trailer was cut short and never replaces the previous one.
                pdfFile->Discard();
                pdfError = "文書の終わりまで書き込めませんでした";
            } else {
                // On failure the reason lands in pdfError and is shown by the box below.
                pdfFile->Commit(pdfError);
            }
            pdfFile.reset();
        }
        // Takes the temporary name off the printer again, which matters for a printer that belongs
        // to the caller and outlives this document. The painter must have ended before this.
        printer->setOutputFileName(pdfPath);
        if (!cancelled && !pdfError.empty())
            ui().MessageBox(
                "PDF ファイルに書き込めません。\r\n" + pdfError + ": " + pdfPath.toStdString(),
                QCoreApplication::applicationName().toStdString(), BoxButtons::Ok,
                BoxIcon::Warning);
        pdfError.clear();
    }
    double Resolution() const { return printer->resolution(); }
};

QtPrinterSurface::QtPrinterSurface(QPrinter& printer) : impl_(std::make_unique<Impl>()) {
    // The surface keeps a bare pointer, so the caller's printer has to outlive it. It must be set
    // before SetFont, which reads the resolution through it.
    impl_->printer = &printer;
    // A printer that writes a PDF file leaves no half file when the document is killed.
    if (printer.outputFormat() == QPrinter::PdfFormat) impl_->pdfPath = printer.outputFileName();
    SetFont(Font{});
    ResetScale();
}

QtPrinterSurface::QtPrinterSurface(const std::string& pdfPath, float pageWidthTwips,
                                   float pageHeightTwips)
    : impl_(std::make_unique<Impl>()) {
    impl_->owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impl_->printer = impl_->owned.get();
    impl_->pdfPath = QString::fromStdString(pdfPath);
    impl_->printer->setOutputFormat(QPrinter::PdfFormat);
    impl_->printer->setOutputFileName(impl_->pdfPath);
    // Twenty twips make a point: a width of 12240 twips becomes 612 points. If either size is zero
    // or negative, the page is A4.
    if (pageWidthTwips > 0 && pageHeightTwips > 0)
        impl_->printer->setPageSize(QPageSize(QSizeF(pageWidthTwips / 20.0, pageHeightTwips / 20.0),
                                              QPageSize::Point, QString(), QPageSize::ExactMatch));
    else
        impl_->printer->setPageSize(QPageSize(QPageSize::A4));
    // The page size methods measure the paintable area, so without margins they give the whole
    // sheet.
    impl_->printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    SetFont(Font{});
    ResetScale();
}

QtPrinterSurface::~QtPrinterSurface() {
    // A document begun and never ended is ended here, as the painter's end would.
    if (impl_->painter.isActive() && !impl_->ended) EndDoc();
    if (impl_->painter.isActive()) impl_->painter.end();
}

float QtPrinterSurface::PageWidthTwips() const {
    // The paintable width in pixels over the pixels per inch, at 1440 twips to the inch: 4960
    // pixels at 600 dpi give 11904 twips.
    return static_cast<float>(impl_->printer->pageLayout()
                                  .paintRectPixels(static_cast<int>(impl_->Resolution()))
                                  .width() *
                              1440.0 / impl_->Resolution());
}
float QtPrinterSurface::PageHeightTwips() const {
    return static_cast<float>(impl_->printer->pageLayout()
                                  .paintRectPixels(static_cast<int>(impl_->Resolution()))
                                  .height() *
                              1440.0 / impl_->Resolution());
}
float QtPrinterSurface::TwipsPerPixelX() const {
    return static_cast<float>(1440.0 / impl_->Resolution());
}
float QtPrinterSurface::TwipsPerPixelY() const {
    // QPrinter has a single resolution for both directions.
    return TwipsPerPixelX();
}

namespace {
// User coordinates to device pixels of the printer.
QPointF Dev(const QtPrinterSurface& s, double x, double y) {
    return QPointF(s.ToTwipsX(x) / s.TwipsPerPixelX(), s.ToTwipsY(y) / s.TwipsPerPixelY());
}
QRectF DevRect(const QtPrinterSurface& s, double x0, double y0, double x1, double y1) {
    // Normalized because the corners may come in any order, and a scale may run upwards or to the
    // left.
    return QRectF(Dev(s, x0, y0), Dev(s, x1, y1)).normalized();
}
}  // namespace

void QtPrinterSurface::SetFont(const Font& font) {
    PrinterSurface::SetFont(font);
    QFont f(QString::fromStdString(QtFontFamily(font.name)));
    // Size in device pixels, so that metrics and drawing agree on any printer.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 20.0 / TwipsPerPixelY()))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    impl_->font = f;
    if (impl_->painter.isActive()) impl_->painter.setFont(f);
}

void QtPrinterSurface::SetPen(const Pen& pen) {
    PrinterSurface::SetPen(pen);
    // Before the first drawing there is no painter to change; P takes the pen from CurrentPen()
    // when it starts one.
    if (impl_->painter.isActive())
        impl_->painter.setPen(
            QPen(ColorOf(pen.color), std::max<int>(pen.width, 1), StyleOf(pen.style)));
}

float QtPrinterSurface::TextWidth(const std::string& text) const {
    // Measured against the printer itself and not through P, so that asking for a width never
    // opens a print job. The result is made positive whatever sign the scale's conversion gives.
    QFontMetricsF m(impl_->font, impl_->printer);
    double px = m.horizontalAdvance(QString::fromStdString(text));
    return static_cast<float>(std::fabs(FromTwipsLengthX(px * TwipsPerPixelX())));
}

float QtPrinterSurface::TextHeight(const std::string&) const {
    // The height depends on the font alone, so the text is ignored and an empty one measures the
    // same.
    QFontMetricsF m(impl_->font, impl_->printer);
    return static_cast<float>(std::fabs(FromTwipsLengthY(m.height() * TwipsPerPixelY())));
}

void QtPrinterSurface::TextOut(float x, float y, const std::string& text) {
    QPainter& p = impl_->P(*this);
    QString s = QString::fromStdString(text);
    QFontMetricsF m(impl_->font, impl_->printer);
    double w = m.horizontalAdvance(s);
    const auto [dx, dy] = AlignedOrigin(m, w, align_);
    p.save();
    p.setPen(ColorOf(textColor_));
    // Moving comes before rotating, so that the text turns about its reference point and the
    // alignment offsets turn with it. Escapement counts tenths of a degree: 900 becomes
    // rotate(-90), as Qt turns clockwise for positive angles.
    p.translate(Dev(*this, x, y));
    if (font_.escapement != 0) p.rotate(-font_.escapement / 10.0);  // counter-clockwise
    p.drawText(QPointF(dx, dy), s);
    p.restore();
}

void QtPrinterSurface::Line(float x0, float y0, float x1, float y1) {
    QPointF a = Dev(*this, x0, y0), b = Dev(*this, x1, y1);
    if (a == b)
        impl_->P(*this).drawPoint(a);
    else
        impl_->P(*this).drawLine(a, b);
}

void QtPrinterSurface::Polyline(const std::vector<PointF>& points) {
    QPolygonF poly;
    for (auto& pt : points) poly << Dev(*this, pt.x, pt.y);
    impl_->P(*this).drawPolyline(poly);
}

void QtPrinterSurface::PolyPolygon(const std::vector<PointF>& points,
                                   const std::vector<int>& counts) {
    QPainter& p = impl_->P(*this);
    p.save();
    // The painter's standing brush is none. Each shape that fills sets its own between save and
    // restore, so a fill cannot leak into the next drawing.
    p.setBrush(BrushOf(fillStyle_, fillColor_));
    p.drawPath(PolygonPath(points, counts, [this](float x, float y) { return Dev(*this, x, y); }));
    p.restore();
}

void QtPrinterSurface::Dot(float x, float y) {
    impl_->P(*this).drawPoint(Dev(*this, x, y));
}

void QtPrinterSurface::Box(float x0, float y0, float x1, float y1, bool filled,
                           uint32_t fillColor) {
    QPainter& p = impl_->P(*this);
    p.save();
    p.setBrush(filled ? QBrush(ColorOf(fillColor)) : QBrush(Qt::NoBrush));
    p.drawRect(DevRect(*this, x0, y0, x1, y1));
    p.restore();
}

void QtPrinterSurface::Ellipse(float left, float top, float right, float bottom) {
    QPainter& p = impl_->P(*this);
    p.save();
    // An ellipse is filled with the plain colour; the hatches of BrushOf serve only PolyPolygon.
    p.setBrush(FillsShapes() ? QBrush(ColorOf(fillColor_)) : QBrush(Qt::NoBrush));
    p.drawEllipse(DevRect(*this, left, top, right, bottom));
    p.restore();
}

void QtPrinterSurface::Arc(float left, float top, float right, float bottom, float xStart,
                           float yStart, float xEnd, float yEnd) {
    QRectF r = DevRect(*this, left, top, right, bottom);
    auto [start, span] = ArcAngles(r, Dev(*this, xStart, yStart), Dev(*this, xEnd, yEnd));
    impl_->P(*this).drawArc(r, start, span);
}

void QtPrinterSurface::NewPage() {
    // Called for its effect: the print job must be open before a page can be ended, so a page
    // break before any drawing gives a blank first page.
    impl_->P(*this);
    impl_->printer->newPage();
}

void QtPrinterSurface::EndDoc() {
    // Read before the painter ends. If nothing was drawn, or the document has ended already,
    // Finish is skipped: no file is written and no box appears.
    const bool began = impl_->painter.isActive();
    // The painter's end writes the document out; false when that failed.
    const bool complete = began ? impl_->painter.end() : true;
    impl_->ended = true;
    if (began) impl_->Finish(complete, false);
}

void QtPrinterSurface::KillDoc() {
    // The abort comes first, since ending the painter on a live job would write the document out.
    impl_->printer->abort();
    if (impl_->painter.isActive()) impl_->painter.end();
    impl_->ended = true;
    impl_->Finish(false, true);  // no half document; a previous PDF stays as it was
}

// --- screen back end

struct QtImageSurface::Impl {
    QImage image;
    QPainter painter;
    QFont font;
    double ascent = 0, descent = 0, height = 0;

    // The painter runs from the first drawing until the image is read, copied or resized.
    QPainter& P(const QtImageSurface& s) {
        // Starts the painter anew after each End, so the font, pen and draw mode have to be
        // applied every time.
        if (!painter.isActive()) {
            painter.begin(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(font);
            Apply(s);
        }
        return painter;
    }
    void Apply(const QtImageSurface& s) {
        // Without a running painter there is nothing to change; P calls this again right after
        // begin.
        if (!painter.isActive()) return;
        const Pen& pen = s.CurrentPen();
        // Flat caps end a line at its end points, where Qt's default square caps would lengthen it
        // by half the pen's width at both ends.
        painter.setPen(QPen(ColorOf(pen.color), std::max<int>(pen.width, 1), StyleOf(pen.style),
                            Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // With XOR, drawing the same thing twice in the same colour brings back the pixels that
        // were there before.
        painter.setCompositionMode(s.DrawMode() == kDrawXor
                                       ? QPainter::RasterOp_SourceXorDestination
                                       : QPainter::CompositionMode_SourceOver);
    }
    void End() {
        if (painter.isActive()) painter.end();
    }
};

QtImageSurface::QtImageSurface(int widthPixels, int heightPixels, float twipsPerPixelX,
                               float twipsPerPixelY, uint32_t background)
    : impl_(std::make_unique<Impl>()),
      tppX_(twipsPerPixelX > 0 ? twipsPerPixelX : 15),
      tppY_(twipsPerPixelY > 0 ? twipsPerPixelY : 15),
      background_(background) {
    // At least one pixel each way, because Qt makes a null image from a zero size and no painter
    // can open on that.
    impl_->image =
        QImage(std::max(widthPixels, 1), std::max(heightPixels, 1), QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    Clear();
    SetFont(Font{});
    ResetScale();
}

QtImageSurface::~QtImageSurface() {
    impl_->End();
}

float QtImageSurface::PageWidthTwips() const {
    return static_cast<float>(impl_->image.width()) * tppX_;
}
float QtImageSurface::PageHeightTwips() const {
    return static_cast<float>(impl_->image.height()) * tppY_;
}
int QtImageSurface::WidthPixels() const {
    return impl_->image.width();
}
int QtImageSurface::HeightPixels() const {
    return impl_->image.height();
}

void QtImageSurface::Resize(int widthPixels, int heightPixels) {
    impl_->End();
    // The scale is remembered by its edges and set again once the image has its new size, so the
    // user coordinates keep their range. The picture itself is not kept.
    const float left = scaleLeft_, top = scaleTop_, right = scaleLeft_ + scaleWidth_,
                bottom = scaleTop_ + scaleHeight_;
    impl_->image =
        QImage(std::max(widthPixels, 1), std::max(heightPixels, 1), QImage::Format_RGB32);
    Clear();
    SetScale(left, top, right, bottom);
}

void QtImageSurface::Clear() {
    impl_->End();
    // Filled directly and not through the painter, so the draw mode has no say in it.
    impl_->image.fill(ColorOf(background_));
}

const QImage& QtImageSurface::Image() const {
    // Closes the painter so that the image can be read or copied. The reference is to the live
    // image: later drawing shows in it, and Resize replaces its contents.
    impl_->End();
    return impl_->image;
}

namespace {
QPointF Pix(const QtImageSurface& s, double x, double y) {
    return QPointF(s.ToTwipsX(x) / s.TwipsPerPixelX(), s.ToTwipsY(y) / s.TwipsPerPixelY());
}
// Whole pixels, as a screen places what it draws.
QPoint PixI(const QtImageSurface& s, double x, double y) {
    const QPointF p = Pix(s, x, y);
    // At 15 twips per pixel, 100 twips are 6.67 pixels and land on pixel 7.
    return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
}
}  // namespace

void QtImageSurface::SetFont(const Font& font) {
    PrinterSurface::SetFont(font);
    QFont f(QString::fromStdString(ScreenFontFamily(font.name)));
    // At 15 twips per pixel, 9 points are 180 twips and give 12 pixels.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 20.0 / tppY_))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStyleStrategy(QFont::NoAntialias);
    impl_->font = f;
    if (impl_->painter.isActive()) impl_->painter.setFont(f);
}

void QtImageSurface::SetPen(const Pen& pen) {
    PrinterSurface::SetPen(pen);
    impl_->Apply(*this);
}

void QtImageSurface::SetDrawMode(int16_t mode) {
    // Every mode but XOR is passed on as plain copying, so Apply has only two cases to tell apart.
    PrinterSurface::SetDrawMode(mode == kDrawXor ? kDrawXor : kDrawCopy);
    impl_->Apply(*this);
}

float QtImageSurface::TextWidth(const std::string& text) const {
    QFontMetricsF m(impl_->font, &impl_->image);
    double px = m.horizontalAdvance(QString::fromStdString(text));
    return static_cast<float>(std::fabs(FromTwipsLengthX(px * tppX_)));
}

float QtImageSurface::TextHeight(const std::string&) const {
    QFontMetricsF m(impl_->font, &impl_->image);
    return static_cast<float>(std::fabs(FromTwipsLengthY(m.height() * tppY_)));
}

void QtImageSurface::TextOut(float x, float y, const std::string& text) {
    QPainter& p = impl_->P(*this);
    QString s = QString::fromStdString(text);
    QFontMetricsF m(impl_->font, &impl_->image);
    double w = m.horizontalAdvance(s);
    const auto [dx, dy] = AlignedOrigin(m, w, align_);
    p.save();
    p.setPen(ColorOf(textColor_));
    p.translate(PixI(*this, x, y));
    if (font_.escapement != 0) p.rotate(-font_.escapement / 10.0);
    // The ground is laid before the letters and in the same rotated frame. Its top is the baseline
    // less the ascent, which for top alignment is the reference point itself.
    if (textOpaque_)
        p.fillRect(QRectF(dx, dy - m.ascent(), w, m.height()), ColorOf(textBackground_));
    // The baseline is rounded to a whole pixel, since the font is drawn without smoothing.
    p.drawText(QPointF(dx, std::round(dy)), s);
    p.restore();
}

void QtImageSurface::Line(float x0, float y0, float x1, float y1) {
    // Compared after rounding, so a line too short to reach the next pixel also becomes a point.
    QPoint a = PixI(*this, x0, y0), b = PixI(*this, x1, y1);
    if (a == b)
        impl_->P(*this).drawPoint(a);
    else
        impl_->P(*this).drawLine(a, b);
}

void QtImageSurface::Polyline(const std::vector<PointF>& points) {
    QPolygon poly;
    for (auto& pt : points) poly << PixI(*this, pt.x, pt.y);
    // A polyline that never leaves its point is a dot of the pen's width, as a line is.
    if (!poly.isEmpty() &&
        std::all_of(poly.begin(), poly.end(), [&](const QPoint& p) { return p == poly.front(); })) {
        impl_->P(*this).drawPoint(poly.front());
        return;
    }
    impl_->P(*this).drawPolyline(poly);
}

void QtImageSurface::PolyPolyline(const std::vector<PointF>& points,
                                  const std::vector<int>& counts) {
    // Every part goes through Polyline on its own, so a part that stays on one pixel still leaves
    // its dot.
    for (const auto& part : SplitPolygons(points, counts)) Polyline(part);
}

void QtImageSurface::PolyPolygon(const std::vector<PointF>& points,
                                 const std::vector<int>& counts) {
    QPainter& p = impl_->P(*this);
    p.save();
    // A hatch leaves the ground between its lines as it was.
    p.setBackgroundMode(Qt::TransparentMode);
    p.setBrush(BrushOf(fillStyle_, fillColor_));
    p.drawPath(PolygonPath(points, counts,
                           [this](float x, float y) { return QPointF(PixI(*this, x, y)); }));
    p.restore();
}

void QtImageSurface::CopyArea(float x, float y, float w, float h, float dx, float dy) {
    const QPoint from = PixI(*this, x, y), to = PixI(*this, dx, dy);
    const QPoint far = PixI(*this, x + w, y + h);
    // A QRect made from two points includes both, hence the step back by one: from pixel 10 to 30
    // it covers 10 to 29, which is 20 pixels. A width or height of zero gives an empty rectangle,
    // and nothing is copied.
    const QRect source = QRect(from, far - QPoint(1, 1)).normalized();
    if (source.isEmpty()) return;
    // Qt allows one painter at a time on an image, so the running one has to close before the
    // local one opens.
    impl_->End();
    // A separate copy, so that source and target may overlap without reading pixels already
    // overwritten.
    const QImage piece = impl_->image.copy(source);
    QPainter p(&impl_->image);
    // The copied pixels replace the target as they are, even while the surface draws in XOR mode.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(to, piece);
}

void QtImageSurface::Dot(float x, float y) {
    impl_->P(*this).drawPoint(PixI(*this, x, y));
}

void QtImageSurface::Box(float x0, float y0, float x1, float y1, bool filled, uint32_t fillColor) {
    QPainter& p = impl_->P(*this);
    const QRect r = QRect(PixI(*this, x0, y0), PixI(*this, x1, y1)).normalized();
    if (filled) p.fillRect(r, ColorOf(fillColor));
    // The standing brush is none, so this adds only the outline, on top of the fill.
    p.drawRect(r);
}

void QtImageSurface::Ellipse(float left, float top, float right, float bottom) {
    QPainter& p = impl_->P(*this);
    p.save();
    p.setBrush(FillsShapes() ? QBrush(ColorOf(fillColor_)) : QBrush(Qt::NoBrush));
    p.drawEllipse(QRect(PixI(*this, left, top), PixI(*this, right, bottom)).normalized());
    p.restore();
}

void QtImageSurface::Arc(float left, float top, float right, float bottom, float xStart,
                         float yStart, float xEnd, float yEnd) {
    // Unrounded positions here: moving the ray points to whole pixels would shift the angles, most
    // visibly on a small arc.
    QRectF r = QRectF(Pix(*this, left, top), Pix(*this, right, bottom)).normalized();
    auto [start, span] = ArcAngles(r, Pix(*this, xStart, yStart), Pix(*this, xEnd, yEnd));
    impl_->P(*this).drawArc(r, start, span);
}

}  // namespace platform

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <cmath>

#include "platform/qt_backends.h"

namespace platform {

std::string QtFontFamily(const std::string& name) {
    if (name == "ＭＳ ゴシック" || name == "ＭＳ Ｐゴシック" || name == "MS Gothic")
        return "IPAGothic";
    if (name == "ＭＳ 明朝" || name == "ＭＳ Ｐ明朝" || name == "MS Mincho") return "IPAMincho";
    return name;
}

namespace {
QColor ColorOf(uint32_t bgr) {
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
    return Qt::SolidLine;
}
}  // namespace

struct QtPrinterSurface::Impl {
    std::unique_ptr<QPrinter> owned;
    QPrinter* printer = nullptr;
    QPainter painter;
    QString pdfPath;
    bool ended = false;
    QFont font;

    // The painter starts with the first drawing, so that a document with nothing on it
    // does not open a print job.
    QPainter& P(const QtPrinterSurface& s) {
        if (!painter.isActive() && !ended) {
            painter.begin(printer);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setFont(font);
            painter.setPen(QPen(ColorOf(s.CurrentPen().color), s.CurrentPen().width,
                                StyleOf(s.CurrentPen().style)));
            painter.setBrush(Qt::NoBrush);
        }
        return painter;
    }
    double Resolution() const { return printer->resolution(); }
};

QtPrinterSurface::QtPrinterSurface(QPrinter& printer) : impl_(std::make_unique<Impl>()) {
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
    if (pageWidthTwips > 0 && pageHeightTwips > 0)
        impl_->printer->setPageSize(QPageSize(QSizeF(pageWidthTwips / 20.0, pageHeightTwips / 20.0),
                                              QPageSize::Point, QString(), QPageSize::ExactMatch));
    else
        impl_->printer->setPageSize(QPageSize(QPageSize::A4));
    impl_->printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    SetFont(Font{});
    ResetScale();
}

QtPrinterSurface::~QtPrinterSurface() {
    if (impl_->painter.isActive()) impl_->painter.end();
}

float QtPrinterSurface::PageWidthTwips() const {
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
    return TwipsPerPixelX();
}

namespace {
// User coordinates to device pixels of the printer.
QPointF Dev(const QtPrinterSurface& s, double x, double y) {
    return QPointF(s.ToTwipsX(x) / s.TwipsPerPixelX(), s.ToTwipsY(y) / s.TwipsPerPixelY());
}
QRectF DevRect(const QtPrinterSurface& s, double x0, double y0, double x1, double y1) {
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
    if (impl_->painter.isActive())
        impl_->painter.setPen(
            QPen(ColorOf(pen.color), std::max<int>(pen.width, 1), StyleOf(pen.style)));
}

float QtPrinterSurface::TextWidth(const std::string& text) const {
    QFontMetricsF m(impl_->font, impl_->printer);
    double px = m.horizontalAdvance(QString::fromStdString(text));
    return static_cast<float>(std::fabs(FromTwipsLengthX(px * TwipsPerPixelX())));
}

float QtPrinterSurface::TextHeight(const std::string&) const {
    QFontMetricsF m(impl_->font, impl_->printer);
    return static_cast<float>(std::fabs(FromTwipsLengthY(m.height() * TwipsPerPixelY())));
}

void QtPrinterSurface::TextOut(float x, float y, const std::string& text) {
    QPainter& p = impl_->P(*this);
    QString s = QString::fromStdString(text);
    QFontMetricsF m(impl_->font, impl_->printer);
    double w = m.horizontalAdvance(s);
    double dx = 0, dy = 0;
    switch (align_ & text_align::kHorizontalMask) {
        case text_align::kRight:
            dx = -w;
            break;
        case text_align::kCenter:
            dx = -w / 2;
            break;
        default:
            break;
    }
    switch (align_ & text_align::kVerticalMask) {
        case text_align::kBaseline:
            break;
        case text_align::kBottom:
            dy = -m.descent();
            break;
        default:
            dy = m.ascent();
            break;  // top
    }
    p.save();
    p.setPen(ColorOf(textColor_));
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
    p.setBrush(FillsShapes() ? QBrush(ColorOf(fillColor_)) : QBrush(Qt::NoBrush));
    p.drawEllipse(DevRect(*this, left, top, right, bottom));
    p.restore();
}

void QtPrinterSurface::Arc(float left, float top, float right, float bottom, float xStart,
                           float yStart, float xEnd, float yEnd) {
    QRectF r = DevRect(*this, left, top, right, bottom);
    QPointF c = r.center(), s = Dev(*this, xStart, yStart), e = Dev(*this, xEnd, yEnd);
    // Angles on the page, counter-clockwise from the right, y of the page downwards.
    double a0 = std::atan2(c.y() - s.y(), s.x() - c.x()) * 180 / M_PI;
    double a1 = std::atan2(c.y() - e.y(), e.x() - c.x()) * 180 / M_PI;
    double span = a1 - a0;
    while (span <= 0) span += 360;  // equal rays: the whole ellipse
    impl_->P(*this).drawArc(r, static_cast<int>(std::lround(a0 * 16)),
                            static_cast<int>(std::lround(span * 16)));
}

void QtPrinterSurface::NewPage() {
    impl_->P(*this);
    impl_->printer->newPage();
}

void QtPrinterSurface::EndDoc() {
    if (impl_->painter.isActive()) impl_->painter.end();
    impl_->ended = true;
}

void QtPrinterSurface::KillDoc() {
    impl_->printer->abort();
    if (impl_->painter.isActive()) impl_->painter.end();
    impl_->ended = true;
    if (!impl_->pdfPath.isEmpty()) QFile::remove(impl_->pdfPath);  // no half document
}

}  // namespace platform

#pragma once
// Qt back ends of the platform layer: message boxes, busy pointer and event pump on Qt
// widgets, and a printer surface on QPainter over a QPrinter (a real printer or a PDF
// file). Only the window program and GUI tests include this header.
#include <Qt>
#include <memory>
#include <string>

#include "platform/key_locks.h"
#include "platform/printer_device.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"

class QPrinter;
class QImage;
class QPageSize;
class QFont;

namespace platform {

// The Ui of the window program; needs a QApplication.
std::unique_ptr<Ui> MakeQtUi();
// The window flags of every modal dialog of both programs: a title bar with only a close box,
// which cancels as Esc does; no minimise or maximise button under any window manager (a title
// bar asked for without any box would leave the buttons to the window manager).
Qt::WindowFlags DialogWindowFlags();

// The keyboard's lock indicators, where the display tells them (the X server); none elsewhere.
LockIndicators ReadLockIndicators();

// Font family used on screen and paper for a font name the report asks for: the IPA
// fonts stand in for the two Japanese system fonts.
std::string QtFontFamily(const std::string& name);
// Font family of the screen windows: one face family for every Japanese system font a window
// or a drawing asks for, Gothic or Mincho alike, fixed pitch where the name is (texts aligned
// by characters keep their columns), proportional for the proportional ("Ｐ") names. It is the
// report's face on paper, so the viewers show the report as it prints. Other names pass.
std::string ScreenFontFamily(const std::string& name);
// The fixed-pitch screen family ("ＭＳ ゴシック" on screen).
std::string FixedPitchScreenFamily();
// A window's font: `name` in the screen family above, at `points`.
QFont ScreenFont(const std::string& name, double points);

// The program's printer over one QPrinter: the installed printers and the PDF entry (the
// current one when no printer is installed).
std::unique_ptr<PrinterDevice> MakeQtPrinterDevice();
// Paper codes: the numeric page-size id, kUserPaperSize for a size of the user's own.
int16_t PaperCodeOf(const QPageSize& size);
// The page size of a code (A4 for an unknown one); not for kUserPaperSize.
QPageSize PageSizeOfCode(int16_t code);

class QtPrinterSurface : public PrinterSurface {
  public:
    // Prints on a configured printer; the surface does not own it.
    explicit QtPrinterSurface(QPrinter& printer);
    // Prints to a PDF file (A4 portrait unless a page size is given in twips).
    explicit QtPrinterSurface(const std::string& pdfPath, float pageWidthTwips = 0,
                              float pageHeightTwips = 0);
    ~QtPrinterSurface() override;

    float PageWidthTwips() const override;
    float PageHeightTwips() const override;
    float TwipsPerPixelX() const override;
    float TwipsPerPixelY() const override;

    void SetFont(const Font& font) override;
    void SetPen(const Pen& pen) override;
    float TextWidth(const std::string& text) const override;
    float TextHeight(const std::string& text) const override;
    void TextOut(float x, float y, const std::string& text) override;
    void Line(float x0, float y0, float x1, float y1) override;
    void Polyline(const std::vector<PointF>& points) override;
    void PolyPolygon(const std::vector<PointF>& points, const std::vector<int>& counts) override;
    void Dot(float x, float y) override;
    void Box(float x0, float y0, float x1, float y1, bool filled, uint32_t fillColor) override;
    void Ellipse(float left, float top, float right, float bottom) override;
    void Arc(float left, float top, float right, float bottom, float xStart, float yStart,
             float xEnd, float yEnd) override;
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The screen back end: draws into an RGB32 image without antialiasing. The page is the
// image's pixels times the screen's twips per pixel (core's screen metrics, passed in), so
// fonts have the same point sizes as on paper; SetScale(0, 0, width, height) makes the user
// unit one pixel. Draws copy or XOR (SetDrawMode), hatched polygons, opaque text cells, and
// copies areas of itself. The image stays the surface's; Image() gives it with every
// drawing so far in it.
class QtImageSurface : public PrinterSurface {
  public:
    QtImageSurface(int widthPixels, int heightPixels, float twipsPerPixelX = 15,
                   float twipsPerPixelY = 15, uint32_t background = 0xFFFFFF);
    ~QtImageSurface() override;

    float PageWidthTwips() const override;
    float PageHeightTwips() const override;
    float TwipsPerPixelX() const override { return tppX_; }
    float TwipsPerPixelY() const override { return tppY_; }
    int WidthPixels() const;
    int HeightPixels() const;
    // A new size; the image starts again in the background colour (the scale is kept).
    void Resize(int widthPixels, int heightPixels);
    // Fills the whole image with the background colour.
    void Clear();
    uint32_t Background() const { return background_; }
    void SetBackground(uint32_t color) { background_ = color; }
    const QImage& Image() const;

    void SetFont(const Font& font) override;
    void SetPen(const Pen& pen) override;
    void SetDrawMode(int16_t mode) override;
    float TextWidth(const std::string& text) const override;
    float TextHeight(const std::string& text) const override;
    void TextOut(float x, float y, const std::string& text) override;
    void Line(float x0, float y0, float x1, float y1) override;
    void Polyline(const std::vector<PointF>& points) override;
    void PolyPolyline(const std::vector<PointF>& points, const std::vector<int>& counts) override;
    void PolyPolygon(const std::vector<PointF>& points, const std::vector<int>& counts) override;
    void CopyArea(float x, float y, float w, float h, float dx, float dy) override;
    void Dot(float x, float y) override;
    void Box(float x0, float y0, float x1, float y1, bool filled, uint32_t fillColor) override;
    void Ellipse(float left, float top, float right, float bottom) override;
    void Arc(float left, float top, float right, float bottom, float xStart, float yStart,
             float xEnd, float yEnd) override;
    void NewPage() override { Clear(); }
    void EndDoc() override {}
    void KillDoc() override {}

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float tppX_, tppY_;
    uint32_t background_;
};

}  // namespace platform

/*
 * Drives a single QPrinter as the program's printer, with PDF output as an extra entry beside the
 * installed printers. The QPrinter holds all the state: its output format decides whether the PDF
 * entry is current, and Page reads the settings back from its layout. Select switches between
 * UsePdf and a native printer, and OpenDocument hands the same QPrinter to the surface that draws
 * on it.
 */
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include "platform/qt_backends.h"

namespace platform {

int16_t PaperCodeOf(const QPageSize& size) {
    const QPageSize::PageSizeId id = size.id();
    if (id == QPageSize::Custom) return kUserPaperSize;
    return static_cast<int16_t>(id);
}

// Codes outside Qt's range become A4 instead of an error. Custom does too, because that id alone
// carries no dimensions.
QPageSize PageSizeOfCode(int16_t code) {
    if (code < 0 || code > static_cast<int16_t>(QPageSize::LastPageSize) ||
        code == QPageSize::Custom)
        return QPageSize(QPageSize::A4);
    return QPageSize(static_cast<QPageSize::PageSizeId>(code));
}

namespace {

class QtPrinterDevice : public PrinterDevice {
  public:
    QtPrinterDevice() : printer_(QPrinter::HighResolution) {
        // With no printer installed the device starts on PDF, so there is a usable current entry
        // from the beginning.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) UsePdf();
    }

    std::vector<PrinterEntry> Printers() const override {
        std::vector<PrinterEntry> list;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            list.push_back(EntryOf(info));
        // The PDF entry is appended last, so the list is never empty.
        list.push_back({kPdfPrinterName, "PDF", ""});
        return list;
    }
    PrinterEntry Current() const override {
        if (printer_.outputFormat() == QPrinter::PdfFormat) return {kPdfPrinterName, "PDF", ""};
        return EntryOf(QPrinterInfo::printerInfo(printer_.printerName()));
    }
    bool Select(const std::string& deviceName) override {
        if (deviceName == kPdfPrinterName) {
            UsePdf();
            return true;
        }
        const QString name = QString::fromStdString(deviceName);
        // The name is checked before the QPrinter is touched, so an unknown one leaves the current
        // printer as it was.
        if (!QPrinterInfo::availablePrinterNames().contains(name)) return false;
        // Clears the file name left by an earlier PDF document, so that native output goes to the
        // printer and not into a file.
        printer_.setOutputFileName(QString());
        printer_.setOutputFormat(QPrinter::NativeFormat);
        printer_.setPrinterName(name);
        return true;
    }
    PrinterPage Page() const override {
        PrinterPage p;
        const QPageLayout layout = printer_.pageLayout();
        p.PaperSize = PaperCodeOf(layout.pageSize());
        // The paint rectangle is the area inside the margins, already turned for landscape. A
        // point is 20 twips, so a width of 595 points gives 11900.
        const QRectF rect = layout.paintRect(QPageLayout::Point);
        p.PageWidthTwips = static_cast<float>(rect.width() * 20.0);
        p.PageHeightTwips = static_cast<float>(rect.height() * 20.0);
        p.PaperBin = static_cast<int16_t>(printer_.paperSource());
        p.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
        p.Copies = static_cast<int16_t>(printer_.copyCount());
        return p;
    }
    bool SetPaperSize(int16_t code) override {
        // The user code says nothing about dimensions; such a size has to come through
        // SetUserPaper.
        if (code == kUserPaperSize) return false;
        return printer_.setPageSize(PageSizeOfCode(code));
    }
    bool SetUserPaper(int32_t widthTenthsMm, int32_t heightTenthsMm) override {
        if (widthTenthsMm <= 0 || heightTenthsMm <= 0) return false;
        // Tenths become millimetres, 2100 giving 210.0. ExactMatch keeps a size close to a
        // standard one from being snapped to it.
        return printer_.setPageSize(QPageSize(QSizeF(widthTenthsMm / 10.0, heightTenthsMm / 10.0),
                                              QPageSize::Millimeter, QString(),
                                              QPageSize::ExactMatch));
    }
    bool SetPaperBin(int16_t bin) override {
        printer_.setPaperSource(static_cast<QPrinter::PaperSource>(bin));
        // setPaperSource returns nothing, so reading the source back is the way to learn whether
        // the bin was accepted.
        return printer_.paperSource() == static_cast<QPrinter::PaperSource>(bin);
    }
    bool SetOrientation(int16_t orientation) override {
        if (orientation != 1 && orientation != 2) return false;
        return printer_.setPageOrientation(orientation == 2 ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    }
    std::unique_ptr<PrinterSurface> OpenDocument(const std::string& pdfPath) override {
        // Set for PDF only: a file name on a native printer would divert its output into that
        // file.
        if (printer_.outputFormat() == QPrinter::PdfFormat)
            printer_.setOutputFileName(QString::fromStdString(pdfPath));
        // A QPrinter cannot be copied, so the surface is given this device's own; keep the device
        // alive while the surface is in use.
        return std::make_unique<QtPrinterSurface>(printer_);
    }

  private:
    static PrinterEntry EntryOf(const QPrinterInfo& info) {
        return {info.printerName().toStdString(), info.makeAndModel().toStdString(),
                info.location().toStdString()};
    }
    void UsePdf() {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the paint rectangle is the whole sheet, so Page reports full A4 for the
        // PDF entry.
        printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    QPrinter printer_;
};

}  // namespace

std::unique_ptr<PrinterDevice> MakeQtPrinterDevice() {
    return std::make_unique<QtPrinterDevice>();
}

}  // namespace platform

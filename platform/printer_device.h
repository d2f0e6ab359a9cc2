#pragma once
// The program's printer: the one printer object every print and the printer set-up work on,
// behind an interface without Qt. It names the printers there are (a PDF file is one entry
// of the list, the current one when no printer is installed), makes one of them current,
// reads and sets its paper, bin, orientation and copies, and opens a surface that prints on
// it. Paper sizes are numeric codes (the page-size ids of the Qt back end; 256 a size of
// the user's own). Back ends: the Qt one over a QPrinter, and a scripted catalogue for
// headless runs and tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer_surface.h"

namespace platform {

inline constexpr int16_t kUserPaperSize = 256;
// The printer list's entry that prints into a PDF file.
inline constexpr const char* kPdfPrinterName = "PDF";

struct PrinterEntry {
    std::string DeviceName;
    std::string DriverName;  // make and model
    std::string Port;        // location
};

// The settings of the current printer that the printer set-up and "LASTPRN.TDF" use.
struct PrinterPage {
    int16_t PaperSize = 0;
    float PageWidthTwips = 0;
    float PageHeightTwips = 0;
    int16_t PaperBin = 0;
    int16_t Orientation = 1;  // 1 portrait, 2 landscape
    int16_t Copies = 1;
};

class PrinterDevice {
  public:
    virtual ~PrinterDevice() = default;
    virtual std::vector<PrinterEntry> Printers() const = 0;
    virtual PrinterEntry Current() const = 0;
    // Makes the entry of that device name (exact) current; false when there is none.
    virtual bool Select(const std::string& deviceName) = 0;
    virtual PrinterPage Page() const = 0;
    // Each false when the printer refuses the value; the others stay as they were.
    virtual bool SetPaperSize(int16_t code) = 0;
    // A size of the user's own, in tenths of a millimetre; the paper code becomes 256.
    virtual bool SetUserPaper(int32_t widthTenthsMm, int32_t heightTenthsMm) = 0;
    virtual bool SetPaperBin(int16_t bin) = 0;
    virtual bool SetOrientation(int16_t orientation) = 0;
    // A surface that prints one document on the current printer; for the PDF entry into
    // `pdfPath`. A document ended with KillDoc leaves nothing behind.
    virtual std::unique_ptr<PrinterSurface> OpenDocument(const std::string& pdfPath) = 0;

    bool CurrentIsPdf() const { return Current().DeviceName == kPdfPrinterName; }
};

// A headless catalogue: the entries and their settings as a test or the command line gives
// them; documents go to recording surfaces of the entry's page.
class ScriptedPrinters : public PrinterDevice {
  public:
    struct Entry {
        PrinterEntry printer;
        PrinterPage page;
        bool refusesSettings = false;  // every Set... fails
    };
    // Without entries: the PDF entry alone, A4 portrait.
    ScriptedPrinters();
    explicit ScriptedPrinters(std::vector<Entry> entries, size_t current = 0);

    std::vector<PrinterEntry> Printers() const override;
    PrinterEntry Current() const override;
    bool Select(const std::string& deviceName) override;
    PrinterPage Page() const override;
    bool SetPaperSize(int16_t code) override;
    bool SetUserPaper(int32_t widthTenthsMm, int32_t heightTenthsMm) override;
    bool SetPaperBin(int16_t bin) override;
    bool SetOrientation(int16_t orientation) override;
    std::unique_ptr<PrinterSurface> OpenDocument(const std::string& pdfPath) override;

    const std::vector<Entry>& Entries() const { return entries_; }
    // Recording surfaces are owned by the caller; the last path a document was opened with.
    const std::string& LastDocumentPath() const { return lastPath_; }

  private:
    std::vector<Entry> entries_;
    size_t current_ = 0;
    std::string lastPath_;
};

// The program's printer: a scripted catalogue with the PDF entry until the window program
// installs the Qt one.
PrinterDevice& printerDevice();
std::unique_ptr<PrinterDevice> SetPrinterDevice(std::unique_ptr<PrinterDevice> device);

// Twips in tenths of a millimetre and back (1440 twips = 254 tenths).
int32_t TwipsToTenthsMm(float twips);
float TenthsMmToTwips(int32_t tenths);

}  // namespace platform

/*
 * Keeps a printer catalogue in memory and holds the one device that the program prints through.
 * ScriptedPrinters answers from entries_[current_]: Select moves the index, the setters edit that
 * entry's page, and OpenDocument sizes a recording surface from it. DeviceSlot owns the installed
 * device; printerDevice lends it out and SetPrinterDevice swaps it.
 */
#include "platform/printer_device.h"

#include <cmath>

namespace platform {

namespace {

ScriptedPrinters::Entry PdfEntryA4() {
    ScriptedPrinters::Entry e;
    e.printer = {kPdfPrinterName, "PDF", ""};
    e.page = {0, 11906, 16838, 0, 1, 1};
    return e;
}

}  // namespace

ScriptedPrinters::ScriptedPrinters() : entries_{PdfEntryA4()} {}

ScriptedPrinters::ScriptedPrinters(std::vector<Entry> entries, size_t current)
    : entries_(std::move(entries)), current_(current) {
    // An empty list is filled before the index is checked, so entries_[current_] exists for the
    // methods that use it without a test of their own.
    if (entries_.empty()) entries_.push_back(PdfEntryA4());
    if (current_ >= entries_.size()) current_ = 0;
}

std::vector<PrinterEntry> ScriptedPrinters::Printers() const {
    std::vector<PrinterEntry> list;
    for (const auto& e : entries_) list.push_back(e.printer);
    return list;
}

PrinterEntry ScriptedPrinters::Current() const {
    return entries_[current_].printer;
}

bool ScriptedPrinters::Select(const std::string& deviceName) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].printer.DeviceName == deviceName) {
            current_ = i;
            return true;
        }
    }
    return false;
}

PrinterPage ScriptedPrinters::Page() const {
    return entries_[current_].page;
}

bool ScriptedPrinters::SetPaperSize(int16_t code) {
    Entry& e = entries_[current_];
    if (e.refusesSettings) return false;
    // Only the code changes; the page's width and height keep their values.
    e.page.PaperSize = code;
    return true;
}

bool ScriptedPrinters::SetUserPaper(int32_t widthTenthsMm, int32_t heightTenthsMm) {
    Entry& e = entries_[current_];
    // Refusals come before the first assignment, so a failed call leaves the page untouched.
    if (e.refusesSettings || widthTenthsMm <= 0 || heightTenthsMm <= 0) return false;
    e.page.PaperSize = kUserPaperSize;
    e.page.PageWidthTwips = TenthsMmToTwips(widthTenthsMm);
    e.page.PageHeightTwips = TenthsMmToTwips(heightTenthsMm);
    return true;
}

bool ScriptedPrinters::SetPaperBin(int16_t bin) {
    Entry& e = entries_[current_];
    if (e.refusesSettings) return false;
    e.page.PaperBin = bin;
    return true;
}

bool ScriptedPrinters::SetOrientation(int16_t orientation) {
    Entry& e = entries_[current_];
    if (e.refusesSettings || (orientation != 1 && orientation != 2)) return false;
    // Swapped only on a real change: 11906 x 16838 becomes 16838 x 11906 on the first call with 2,
    // and a second such call leaves it alone.
    if (orientation != e.page.Orientation) std::swap(e.page.PageWidthTwips, e.page.PageHeightTwips);
    e.page.Orientation = orientation;
    return true;
}

std::unique_ptr<PrinterSurface> ScriptedPrinters::OpenDocument(const std::string& pdfPath) {
    lastPath_ = pdfPath;
    const PrinterPage& p = entries_[current_].page;
    // The surface takes the page size of this moment; later setting changes do not resize it.
    return std::make_unique<RecordingSurface>(p.PageWidthTwips, p.PageHeightTwips);
}

namespace {
std::unique_ptr<PrinterDevice>& DeviceSlot() {
    static std::unique_ptr<PrinterDevice> device = std::make_unique<ScriptedPrinters>();
    return device;
}
}  // namespace

PrinterDevice& printerDevice() {
    return *DeviceSlot();
}

// Passes ownership of the old device to the caller, so references from printerDevice() dangle once
// the caller lets it go. A null argument installs a fresh default catalogue, which keeps the slot
// filled.
std::unique_ptr<PrinterDevice> SetPrinterDevice(std::unique_ptr<PrinterDevice> device) {
    std::unique_ptr<PrinterDevice> previous = std::move(DeviceSlot());
    DeviceSlot() = device ? std::move(device) : std::make_unique<ScriptedPrinters>();
    return previous;
}

int32_t TwipsToTenthsMm(float twips) {
    // Rounds to the nearest tenth: 11906 twips give 2100.09, hence 2100. The way back gives about
    // 11905.5, so a round trip need not be exact.
    return static_cast<int32_t>(std::lround(static_cast<double>(twips) * 254.0 / 1440.0));
}

float TenthsMmToTwips(int32_t tenths) {
    return static_cast<float>(static_cast<double>(tenths) * 1440.0 / 254.0);
}

}  // namespace platform

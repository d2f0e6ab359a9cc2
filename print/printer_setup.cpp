/*
 * Carries the printer chosen in the set-up dialog from its confirmation to the prints that follow.
 * InitialSetupChoice fills the dialog, TakeSetupChoice stores a confirmed choice in the one shared
 * RememberedPrinter, and WritePrinterSettings puts that record on the program's printer and then
 * writes the record file. The Valid flag links the two halves: until a choice is confirmed, the
 * dialog opens with the current printer's values and printing leaves the printer's settings as
 * they are.
 */
#include "print/printer_setup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/run_error.h"
#include "core/text.h"
#include "datafile/open_save.h"
#include "platform/files.h"

namespace print {

RememberedPrinter& rememberedPrinter() {
    static RememberedPrinter remembered;
    return remembered;
}

PrinterSetupServices& printerSetupServices() {
    static PrinterSetupServices services;
    return services;
}

// Also empties the service table, so a set-up dialog has to be installed after this call, not
// before it.
void ResetPrinterSetup() {
    rememberedPrinter() = RememberedPrinter{};
    printerSetupServices() = {};
}

PrinterSetupChoice InitialSetupChoice() {
    const RememberedPrinter& r = rememberedPrinter();
    platform::PrinterDevice& device = platform::printerDevice();
    PrinterSetupChoice c;
    if (r.Valid) {
        // DeviceName stays empty when no installed printer matched the key, and the dialog then
        // opens with the upper-cased key instead.
        c.DeviceName = r.DeviceName.empty() ? r.DeviceKey : r.DeviceName;
        c.DriverName = r.DriverName;
        c.Port = r.Port;
        c.PaperSize = r.PaperSize;
        c.PaperWidth = r.PaperWidth;
        c.PaperLength = r.PaperLength;
        c.PaperBin = r.PaperBin;
        c.Orientation = r.Orientation;
        return c;
    }
    const platform::PrinterEntry current = device.Current();
    const platform::PrinterPage page = device.Page();
    c.DeviceName = current.DeviceName;
    c.DriverName = current.DriverName;
    c.Port = current.Port;
    c.PaperSize = page.PaperSize;
    // Width and length are filled in for a user-defined size only; for other paper codes they stay
    // 0.
    if (page.PaperSize == platform::kUserPaperSize) {
        c.PaperWidth = platform::TwipsToTenthsMm(page.PageWidthTwips);
        c.PaperLength = platform::TwipsToTenthsMm(page.PageHeightTwips);
    }
    c.PaperBin = page.PaperBin;
    c.Orientation = page.Orientation;
    return c;
}

namespace {

// The first installed printer whose upper-cased name is the whole key.
std::optional<platform::PrinterEntry> InstalledPrinter(const platform::PrinterDevice& device,
                                                       const std::string& key) {
    for (const platform::PrinterEntry& e : device.Printers())
        if (core::UpperCase(e.DeviceName) == key) return e;
    return std::nullopt;
}

// Limits instead of wrapping: 40000 becomes 32767, where a plain cast would give a negative width.
int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

void TakeSetupChoice(const PrinterSetupChoice& choice) {
    RememberedPrinter& r = rememberedPrinter();
    platform::PrinterDevice& device = platform::printerDevice();
    r.DeviceKey = core::UpperCase(choice.DeviceName);
    if (r.DeviceKey != device.Current().DeviceName || r.DriverName.empty()) {
        if (const auto e = InstalledPrinter(device, r.DeviceKey)) {
            r.DeviceName = e->DeviceName;
            r.Port = e->Port;
            r.DriverName = e->DriverName;
        }
    }
    r.PaperSize = choice.PaperSize;
    r.PaperWidth = Clamp16(choice.PaperWidth);
    r.PaperLength = Clamp16(choice.PaperLength);
    r.PaperBin = choice.PaperBin;
    r.Orientation = choice.Orientation;
    r.Valid = 1;
}

void PrinterSetupDialog() {
    auto& show = printerSetupServices().ShowSetupDialog;
    // Calling an empty std::function would throw bad_function_call, so a missing dialog is
    // reported here first.
    if (!show) core::NotImplemented("the printer set-up dialog");
    PrinterSetupChoice choice = InitialSetupChoice();
    if (show(choice)) TakeSetupChoice(choice);
}

std::string LastPrinterText() {
    platform::PrinterDevice& device = platform::printerDevice();
    const platform::PrinterPage page = device.Page();
    // Rounds to whole twips, halves away from zero, so 11905.6 is written as 11906.
    auto twips = [](float v) { return std::to_string(std::lround(static_cast<double>(v))); };
    std::string text;
    text += "DeviceName = \"" + device.Current().DeviceName + "\"\r\n";
    text += "PaperOrientation = " + std::to_string(page.Orientation) + "\r\n";
    text += "PaperSize = " + std::to_string(page.PaperSize) + "\r\n";
    text += "PaperLength = " + twips(page.PageHeightTwips) + "\r\n";
    text += "PaperWidth = " + twips(page.PageWidthTwips) + "\r\n";
    text += "Copies = " + std::to_string(page.Copies) + "\r\n";
    text += "DefaultSource = " + std::to_string(page.PaperBin) + "\r\n";
    return text;
}

void WritePrinterSettings() {
    const RememberedPrinter& r = rememberedPrinter();
    platform::PrinterDevice& device = platform::printerDevice();
    // Without a confirmed choice this block is skipped, but the record file below is still
    // written.
    if (r.Valid) {
        // The whole name: a name that merely begins with the key is another printer.
        if (core::UpperCase(device.Current().DeviceName) != r.DeviceKey) {
            // A printer that is no longer installed leaves the current one selected, and the
            // remembered paper, bin and orientation are then set on that one.
            if (const auto e = InstalledPrinter(device, r.DeviceKey)) device.Select(e->DeviceName);
        }
        if (r.PaperSize == platform::kUserPaperSize)
            device.SetUserPaper(r.PaperWidth, r.PaperLength);
        else
            device.SetPaperSize(r.PaperSize);
        device.SetPaperBin(r.PaperBin);
        device.SetOrientation(r.Orientation);
    }
    // The file name is appended directly, so WorkFolder has to end with its own separator; an
    // empty one means no file. The text is built after the settings above, so it describes the
    // printer as they left it.
    const std::string& folder = core::app().WorkFolder;
    if (folder.empty()) return;
    std::string error;
    // An unwritable working folder only loses the record; the print goes on.
    datafile::WriteFileReplacing(platform::ResolvePath(folder + "LASTPRN.TDF").string(),
                                 core::Utf8ToCp932(LastPrinterText()), error);
}

}  // namespace print

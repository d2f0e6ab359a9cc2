#pragma once
// The printer the user chose in the printer set-up: remembered for the rest of the program
// run (never between runs), and put back on the program's printer before every print, which
// also writes "LASTPRN.TDF" (seven CP932 lines describing the printer the print goes to) in
// the working folder. The set-up dialog itself is a window service the window program
// installs; its Qt-free halves are here: what it opens with and what it takes back.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/printer_device.h"

namespace print {

struct RememberedPrinter {
    int16_t Valid = 0;       // 1 once the set-up dialog was confirmed
    int16_t PaperSize = 0;   // paper code; 256 a size of the user's own
    int16_t PaperWidth = 0;  // tenths of a millimetre, for 256 only
    int16_t PaperLength = 0;
    int16_t PaperBin = 0;
    int16_t Orientation = 0;  // 1 portrait, 2 landscape
    std::string DeviceKey;    // the chosen device name, upper-cased
    std::string DriverName, DeviceName, Port;
};
RememberedPrinter& rememberedPrinter();

// What the set-up dialog shows and returns.
struct PrinterSetupChoice {
    std::string DeviceName;
    std::string DriverName, Port;
    int16_t PaperSize = 0;
    int32_t PaperWidth = 0;  // tenths of a millimetre, for 256 only
    int32_t PaperLength = 0;
    int16_t PaperBin = 0;
    int16_t Orientation = 1;
};

// The choice the dialog opens with: the remembered one when there is one, else the current
// printer's.
PrinterSetupChoice InitialSetupChoice();
// Remembers a confirmed choice; the printer list fills the names in when the device is not
// the current printer or no driver is remembered yet.
void TakeSetupChoice(const PrinterSetupChoice& choice);

// The dialog: shows it for the choice and gives true with the user's choice when confirmed.
// Installed by the window program; without it the set-up says "not implemented".
struct PrinterSetupServices {
    std::function<bool(PrinterSetupChoice& choice)> ShowSetupDialog;
};
PrinterSetupServices& printerSetupServices();

// The printer set-up command: the dialog on the initial choice; a confirmed one is remembered,
// a cancelled one changes nothing.
void PrinterSetupDialog();

// Re-selects the remembered printer (the installed printer whose upper-cased name is the
// whole DeviceKey) and puts its paper, bin and orientation on the program's printer, errors
// ignored; then writes "LASTPRN.TDF" from the current printer. A working folder that cannot
// be written skips the file.
void WritePrinterSettings();
// The seven lines of "LASTPRN.TDF" (UTF-8, CR LF) for the program's current printer.
std::string LastPrinterText();

// The remembered printer forgotten (program start).
void ResetPrinterSetup();

}  // namespace print

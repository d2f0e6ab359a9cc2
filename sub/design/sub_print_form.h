#pragma once
// The sub program's print dialog ("印 刷") without Qt, and the printer choice put back before
// every print. The twelve boxes are subPrintItems() (the report driver enables them from the
// last calculation); the dialog keeps its page choice and first-page text and runs the report
// pass on a document of the program's printer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/printer_surface.h"

namespace sub {

struct DesignRun;

// The printer check of the print and set-up commands: false, after the box "プリンタに問題が
// あります。", when the program has no printer at all.
bool SubCheckPrinter();

// Re-selects the printer of the set-up (the first installed one whose upper-cased name begins
// with the remembered name, when the current one is not it) and puts its paper, bin and
// orientation on the program's printer, every refusal ignored. Nothing without a set-up.
void ApplyPrinterSettings();

constexpr uint64_t kSubPrintFreeBytes = 7000000;

constexpr const char* kNoResultsToPrint =
    "印刷する計算結果がありません。計算してから印刷してください。";

enum class SubPrintOutcome {
    NoResults,      // every section box disabled (no results of the current data): the box
                    // kNoResultsToPrint, the dialog hides
    NothingChosen,  // no enabled box ticked: the dialog hides
    NoSpace,        // too little free space: the box, the dialog stays
    NoPrinter,  // no document could be opened (or the PDF file was not chosen): the dialog closes
    Printed,    // the report pass ran (a stop or an error ends the document without pages)
    Refused,    // the first page box in use holds a text that is no number: the invalid-value
                // box, nothing stored, the dialog stays
};

struct SubPrintForm {
    bool Loaded = false;
    bool Visible = false;
    bool Printing = false;  // the stop button and "印 刷 中" shown, the rest hidden
    int16_t PageMode = 1;   // the selected page-mark option
    std::string FirstPageText;

    // What the dialog asks of the window; each defaults to refusing.
    std::function<std::string(const std::string& offered)> ChoosePdfFile;
    // Called with the document open, before the pass: the window shows its printing look.
    std::function<void()> PrintingStarted;
    // Free bytes where the spooler writes (a folder); nothing when it cannot be asked.
    std::function<std::optional<uint64_t>(const std::string& folder)> FreeSpace;
    // Called with the document after the pass, before it is let go (tests read it).
    std::function<void(platform::PrinterSurface&)> DocumentDone;

    // First use: every box ticked.
    void Load();
    // Each showing: the page choice and the first page of the next print.
    void Activate();
    void ClickPageMode(int mode) { PageMode = static_cast<int16_t>(mode); }
    bool FirstPageEnabled() const { return PageMode == 2; }
    // The first page box is in use and holds a text that is no number.
    bool FirstPageRefused() const;
    // Section box 0..3 and member box 0..7 ticked (true) or not; the section box 0 takes its
    // member boxes along (enabled as `run`, the run the dialog prints, designed them).
    void ClickSection(const DesignRun* run, int index, bool ticked);
    void ClickMember(int index, bool ticked);
    // 0 all on, 1 all off, 2 inverted (enabled or not).
    void ClickSelect(const DesignRun* run, int button);
    // Prints the report of `run` (the main window's last run; none: no results to print).
    SubPrintOutcome ClickOk(DesignRun* run);
    void ClickCancel() { Visible = false; }
    void ClickStop();
};

SubPrintForm& subPrintForm();
void ResetSubPrintForm();

}  // namespace sub

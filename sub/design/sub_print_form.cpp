/*
 * Holds the print dialog's choices and carries out its OK, with no window code, so the steps can
 * run without Qt. Clicks write into subPrintItems() and the form, and ClickOk reads them back. It
 * checks results, ticks, first page and disk space in turn, puts the remembered printer back,
 * opens a document and runs WriteReport on it. The run holds only a bare pointer to that document,
 * so every way out clears the pointer before the document goes. The window learns whether to close
 * from Visible, which each outcome sets or leaves.
 */
#include "sub/design/sub_print_form.h"

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "platform/files.h"
#include "platform/printer_device.h"
#include "platform/ui.h"
#include "print/printer_setup.h"
#include "sub/design/design_run.h"
#include "sub/design/report_driver.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/program/sub_data.h"

namespace sub {

namespace {

platform::BoxAnswer PrintFormBox(const std::string& text, platform::BoxIcon icon) {
    return platform::ui().MessageBox(text, kProgramTitle, platform::BoxButtons::Ok, icon);
}

bool AnySectionEnabled() {
    for (int16_t enabled : subPrintItems().CheckEnabled)
        if (enabled != 0) return true;
    return false;
}

// One ticked item of either group is enough; a member box counts even when no section box does.
bool AnyItemChosen() {
    for (int k = 0; k < 4; ++k)
        if (PrintItemChosen(k)) return true;
    for (int k = 0; k < 8; ++k)
        if (PrintMemberItemChosen(k)) return true;
    return false;
}

}  // namespace

bool SubCheckPrinter() {
    if (!platform::printerDevice().Printers().empty()) return true;
    PrintFormBox("プリンタに問題があります。", platform::BoxIcon::None);
    return false;
}

void ApplyPrinterSettings() {
    const print::RememberedPrinter& r = print::rememberedPrinter();
    if (r.Valid == 0) return;
    platform::PrinterDevice& device = platform::printerDevice();
    // Only the device's name is upper-cased here, so DeviceKey has to be held in upper case
    // already.
    if (core::UpperCase(device.Current().DeviceName) != r.DeviceKey) {
        for (const platform::PrinterEntry& p : device.Printers()) {
            // A prefix match, and the first in list order wins: the key "LASER" takes "Laser 2" if
            // that comes before "Laser". With no match the current printer stays and still gets
            // the settings below.
            if (core::UpperCase(p.DeviceName).rfind(r.DeviceKey, 0) == 0) {
                device.Select(p.DeviceName);
                break;
            }
        }
    }
    // Each setting on its own: a printer that refuses one keeps the others.
    (void)device.SetPaperSize(r.PaperSize);
    if (r.PaperSize == platform::kUserPaperSize)
        (void)device.SetUserPaper(r.PaperWidth, r.PaperLength);
    (void)device.SetPaperBin(r.PaperBin);
    (void)device.SetOrientation(r.Orientation);
}

SubPrintForm& subPrintForm() {
    static SubPrintForm form;
    return form;
}

// The callbacks are dropped with the choices, so whoever set them has to set them again.
void ResetSubPrintForm() {
    subPrintForm() = SubPrintForm{};
}

void SubPrintForm::Load() {
    SubPrintItems& p = subPrintItems();
    p.CheckValue.fill(-1);
    p.MemberValue.fill(-1);
    Loaded = true;
}

// The ticks last from one showing to the next, but the page choice and first page are read from
// the program's settings each time, which drops edits that were cancelled.
void SubPrintForm::Activate() {
    if (!Loaded) Load();
    Visible = true;
    Printing = false;
    PageMode = core::app().PageNumbering;
    FirstPageText = core::FormatInteger(core::app().FirstPageNumber[1]);
}

void SubPrintForm::ClickSection(const DesignRun* run, int index, bool ticked) {
    if (index < 0 || index > 3) return;
    subPrintItems().CheckValue[static_cast<size_t>(index)] = ticked ? -1 : 0;
    if (index == 0) SyncPrintItems(run, ticked ? 1 : 0);
}

void SubPrintForm::ClickMember(int index, bool ticked) {
    if (index < 0 || index > 7) return;
    subPrintItems().MemberValue[static_cast<size_t>(index)] = ticked ? -1 : 0;
}

// Disabled boxes change too. Inverting turns -1 into 0 and 0 into -1.
void SubPrintForm::ClickSelect(const DesignRun* run, int button) {
    SubPrintItems& p = subPrintItems();
    const int16_t before = p.CheckValue[0];
    auto set = [button](int16_t& v) { v = button == 0 ? -1 : button == 1 ? 0 : (v != 0 ? 0 : -1); };
    for (auto& v : p.CheckValue) set(v);
    for (auto& v : p.MemberValue) set(v);
    // Comes after both loops, so that the loops do not overwrite what SyncPrintItems gives the
    // member boxes. It is skipped when section box 0 kept its value, as with "all on" when it was
    // already ticked.
    if (p.CheckValue[0] != before) SyncPrintItems(run, p.CheckValue[0] != 0 ? 1 : 0);
}

// Only clears the flag. The report pass notices at its next line and discards the document itself,
// so ClickOk still returns Printed.
void SubPrintForm::ClickStop() {
    core::app().PrintRunActive = 0;
}

bool SubPrintForm::FirstPageRefused() const {
    return FirstPageEnabled() && !core::BoxTakes(core::FirstPageNumberRule(), FirstPageText);
}

SubPrintOutcome SubPrintForm::ClickOk(DesignRun* run) {
    if (run == nullptr || !AnySectionEnabled()) {
        // No calculation, or the last one stopped or was made stale by a change: nothing to
        // choose, and the user is told so rather than left with a dialog that closes.
        PrintFormBox(kNoResultsToPrint, platform::BoxIcon::Information);
        Visible = false;
        return SubPrintOutcome::NoResults;
    }
    if (!AnyItemChosen()) {
        Visible = false;
        return SubPrintOutcome::NothingChosen;
    }
    if (FirstPageRefused()) {
        PrintFormBox(core::InvalidValueMessage(core::FirstPageNumberRule()),
                     platform::BoxIcon::None);
        return SubPrintOutcome::Refused;
    }
    auto& a = core::app();
    // Stored before the disk and printer checks, so the page choice is kept even when one of those
    // ends the attempt.
    a.PageNumbering = PageMode;
    // A text that is no number in the box not in use is not stored either.
    if (const auto first = core::TypedInteger(FirstPageText, 1, core::kShortRange))
        a.FirstPageNumber[1] = static_cast<int16_t>(*first);
    const std::string& spool =
        subShell().TempDrive.empty() ? platform::TempFolder() : subShell().TempDrive;
    // Only a known shortage stops the print: no answer lets it go on, and so does exactly
    // kSubPrintFreeBytes.
    const auto free = FreeSpace ? FreeSpace(spool) : platform::FreeSpace(spool);
    if (free && *free < kSubPrintFreeBytes) {
        PrintFormBox("ディスクの空き容量が足りません。（ドライブ" + spool + ":）",
                     platform::BoxIcon::Warning);
        return SubPrintOutcome::NoSpace;
    }
    // Has to precede the PDF question, because it may change which printer is current.
    ApplyPrinterSettings();
    platform::PrinterDevice& device = platform::printerDevice();
    std::string pdfPath;
    if (device.CurrentIsPdf()) {
        const std::string& data = a.CurrentDataPath;
        const std::string offered =
            (data == kUntitled ? a.WorkFolder + kUntitled : core::StripExtension(data)) + ".pdf";
        pdfPath = ChoosePdfFile ? ChoosePdfFile(offered) : std::string();
    }
    // Declared outside the try so that the handler can discard a document that opened before a
    // later step, such as setting the font, failed.
    std::unique_ptr<platform::PrinterSurface> document;
    try {
        if (device.CurrentIsPdf() && pdfPath.empty())
            throw core::RunError(482, "プリンタに問題があります。");
        document = device.OpenDocument(pdfPath);
        if (!document) throw core::RunError(482, "プリンタに問題があります。");
        run->report.Printer = document.get();
        SetSubPrinterFont(*run, 9.6f);
    } catch (const core::RunError& e) {
        run->report.Printer = nullptr;
        if (document) document->KillDoc();
        PrintFormBox(e.text, platform::BoxIcon::Warning);
        // The dialog is closed for good: its next use starts with every box ticked.
        Visible = false;
        Loaded = false;
        return SubPrintOutcome::NoPrinter;
    }
    Printing = true;
    try {
        if (PrintingStarted) PrintingStarted();
        a.PrintMode = 1;
        core::ClearFloatState();  // flags of what ran before (the windows, the dialog) belong
                                  // to no step
        WriteReport(*run);
    } catch (...) {
        // A failure the pass does not handle itself (memory, the system): the document is
        // given up and nothing keeps pointing at it; the caller tells the failure.
        run->report.Printer = nullptr;
        a.PrintRunActive = 0;
        document->KillDoc();
        if (DocumentDone) DocumentDone(*document);
        document.reset();
        Printing = false;
        Visible = false;
        throw;
    }
    // The pointer is cleared while the document still lives; DocumentDone then sees the finished
    // document before it is destroyed.
    run->report.Printer = nullptr;
    if (DocumentDone) DocumentDone(*document);
    document.reset();
    Printing = false;
    Visible = false;
    return SubPrintOutcome::Printed;
}

}  // namespace sub

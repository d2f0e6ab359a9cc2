// The remembered printer: the set-up's choice, its return onto the program's printer before a
// print, and "LASTPRN.TDF", on a scripted catalogue of printers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/run_error.h"
#include "platform/printer_device.h"
#include "print/printer_setup.h"

namespace {

namespace fs = std::filesystem;
using platform::ScriptedPrinters;

// Makes a catalogue entry whose driver and port names derive from `name` ("Laser a" gives "Laser a
// driver"), so a test can tell when they were looked up in the printer list. `w` and `h` are
// twips: 11906 by 16838 is upright A4. The closing 1 is the number of copies.
ScriptedPrinters::Entry Printer(const std::string& name, int16_t paper, float w, float h,
                                int16_t bin = 7, int16_t orientation = 1) {
    ScriptedPrinters::Entry e;
    e.printer = {name, name + " driver", name + " port"};
    e.page = {paper, w, h, bin, orientation, 1};
    return e;
}

class PrinterSetup : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetCoreState();
        print::ResetPrinterSetup();
        // A folder named after the running test keeps the tests' "LASTPRN.TDF" files apart;
        // clearing it first drops whatever an aborted run left behind.
        dir_ = fs::path(::testing::TempDir()) /
               ("printer_setup_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        core::app().WorkFolder = dir_.string() + "/";
    }
    // The device, the remembered printer and the services are global and outlive the fixture. The
    // dialog service must go because its lambda holds this fixture's `this`, which dangles once
    // the test object is destroyed.
    void TearDown() override {
        platform::SetPrinterDevice(nullptr);
        print::ResetPrinterSetup();
        print::printerSetupServices() = {};
        fs::remove_all(dir_);
        core::ResetCoreState();
    }
    // Ownership passes to the platform, so the returned reference is good only while this device
    // stays installed. `current` is the index in `entries` of the printer selected at the start.
    ScriptedPrinters& Install(std::vector<ScriptedPrinters::Entry> entries, size_t current = 0) {
        auto device = std::make_unique<ScriptedPrinters>(std::move(entries), current);
        ScriptedPrinters& ref = *device;
        platform::SetPrinterDevice(std::move(device));
        return ref;
    }
    // The dialog answers with `answer` (cancelled when empty) and keeps what it was opened with.
    void Answer(std::optional<print::PrinterSetupChoice> answer) {
        // `answer` is captured by copy because the lambda runs after this function has returned,
        // and may run several times.
        print::printerSetupServices().ShowSetupDialog = [this,
                                                         answer](print::PrinterSetupChoice& c) {
            // Stored before the answer overwrites `c`, so it shows what the set-up passed in, also
            // when the dialog is cancelled.
            opened_ = c;
            if (!answer) return false;
            c = *answer;
            return true;
        };
    }
    // Read in binary so that the CR LF line ends and the CP932 bytes are compared as written; a
    // missing file gives an empty string.
    std::string LastPrn() const {
        std::ifstream in(dir_ / "LASTPRN.TDF", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    print::PrinterSetupChoice opened_;
};

TEST_F(PrinterSetup, BeforeAnySetupThePrinterIsLeftAloneAndTheFileDescribesIt) {
    // No dialog has run, so the values expected in the file can come only from this entry: bin 15
    // returns as DefaultSource, 16838 as PaperLength.
    ScriptedPrinters& device = Install({Printer("Office A4", 9, 11906, 16838, 15, 2)});
    print::WritePrinterSettings();
    EXPECT_EQ(device.Page().PaperSize, 9);
    // Seven CP932 lines.
    EXPECT_EQ(LastPrn(),
              core::Utf8ToCp932("DeviceName = \"Office A4\"\r\nPaperOrientation = 2\r\n"
                                "PaperSize = 9\r\nPaperLength = 16838\r\nPaperWidth = 11906\r\n"
                                "Copies = 1\r\nDefaultSource = 15\r\n"));
}

TEST_F(PrinterSetup, AJapaneseDeviceNameIsWrittenInShiftJis) {
    Install({Printer("事務所プリンタ", 0, 11906, 16838)});
    print::WritePrinterSettings();
    // `rfind` from position 0 can match only at the very start, so this checks that the file
    // begins with the name line.
    EXPECT_EQ(LastPrn().rfind(core::Utf8ToCp932("DeviceName = \"事務所プリンタ\"\r\n"), 0), 0u);
}

TEST_F(PrinterSetup, TheRememberedPrinterIsFoundByItsWholeNameNotByAPrefix) {
    // "P10" comes first and begins with "P1"; only "P1" itself is the remembered printer.
    ScriptedPrinters& device =
        Install({Printer("P10", 0, 11906, 16838), Printer("P1", 0, 11906, 16838),
                 Printer("Other", 0, 11906, 16838)},
                2);
    // The fields run name, driver, port, paper size, width, length, bin, orientation: here paper
    // 8, bin 3, orientation 2.
    print::PrinterSetupChoice choice{"P1", "", "", 8, 0, 0, 3, 2};
    Answer(choice);
    print::PrinterSetupDialog();
    EXPECT_EQ(device.Current().DeviceName, "Other");  // the dialog switches nothing
    print::WritePrinterSettings();
    EXPECT_EQ(device.Current().DeviceName, "P1");
    EXPECT_EQ(device.Page().PaperSize, 8);
    EXPECT_EQ(device.Page().PaperBin, 3);
    EXPECT_EQ(device.Page().Orientation, 2);
    EXPECT_NE(LastPrn().find("DeviceName = \"P1\"\r\nPaperOrientation = 2\r\nPaperSize = 8\r\n"),
              std::string::npos);
}

TEST_F(PrinterSetup, CancellingKeepsTheEarlierChoiceAndTheDialogOpensWithIt) {
    Install({Printer("A", 0, 11906, 16838), Printer("B", 0, 11906, 16838)});
    Answer(print::PrinterSetupChoice{"B", "", "", 4, 0, 0, 2, 2});
    print::PrinterSetupDialog();
    // Two cancelled openings follow. `opened_` is overwritten at each one, so the checks see the
    // last, which shows that the cancel before it changed nothing.
    Answer(std::nullopt);
    print::PrinterSetupDialog();
    print::PrinterSetupDialog();
    const print::RememberedPrinter& r = print::rememberedPrinter();
    EXPECT_EQ(r.Valid, 1);
    EXPECT_EQ(r.DeviceKey, "B");
    EXPECT_EQ(r.PaperSize, 4);
    EXPECT_EQ(opened_.DeviceName, "B");
    EXPECT_EQ(opened_.PaperSize, 4);
    EXPECT_EQ(opened_.Orientation, 2);
}

TEST_F(PrinterSetup, ThePrinterListFillsTheNamesAlsoForTheCurrentPrinterInOtherCase) {
    Install({Printer("Laser a", 0, 11906, 16838)});
    // Driver and port are left empty and the case differs from the list. The key keeps the
    // spelling of the answer, while the other names are taken from the list entry matched without
    // regard to case.
    Answer(print::PrinterSetupChoice{"LASER A", "", "", 0, 0, 0, 0, 1});
    print::PrinterSetupDialog();
    const print::RememberedPrinter& r = print::rememberedPrinter();
    EXPECT_EQ(r.DeviceKey, "LASER A");
    EXPECT_EQ(r.DeviceName, "Laser a");
    EXPECT_EQ(r.DriverName, "Laser a driver");
    EXPECT_EQ(r.Port, "Laser a port");
}

TEST_F(PrinterSetup, AUserPaperSizeSurvivesTheWholeCycle) {
    ScriptedPrinters& device = Install({Printer("Plotter", 0, 11906, 16838)});
    // Width and length are in tenths of a millimetre while the file holds twips: 2100 * 1440 / 254
    // = 11905.5 is written as 11906, and 5000 * 1440 / 254 = 28346.46 as 28346.
    Answer(
        print::PrinterSetupChoice{"Plotter", "", "", platform::kUserPaperSize, 2100, 5000, 0, 1});
    print::PrinterSetupDialog();
    print::PrinterSetupDialog();  // opens with the remembered size
    EXPECT_EQ(opened_.PaperSize, platform::kUserPaperSize);
    EXPECT_EQ(opened_.PaperWidth, 2100);
    EXPECT_EQ(opened_.PaperLength, 5000);
    print::WritePrinterSettings();
    EXPECT_EQ(device.Page().PaperSize, platform::kUserPaperSize);
    EXPECT_EQ(platform::TwipsToTenthsMm(device.Page().PageWidthTwips), 2100);
    EXPECT_EQ(platform::TwipsToTenthsMm(device.Page().PageHeightTwips), 5000);
    EXPECT_NE(LastPrn().find("PaperSize = 256\r\nPaperLength = 28346\r\nPaperWidth = 11906\r\n"),
              std::string::npos);
}

TEST_F(PrinterSetup, AnUninstalledPrinterLeavesTheCurrentOneWithTheRememberedPaper) {
    ScriptedPrinters& device =
        Install({Printer("Gone", 0, 11906, 16838), Printer("Here", 0, 11906, 16838)});
    Answer(print::PrinterSetupChoice{"Gone", "", "", 11, 0, 0, 1, 1});
    print::PrinterSetupDialog();
    // "Gone" was installed when it was chosen and is missing from the catalogue that follows.
    // `device` must not be used from here on; the checks go through `after`.
    platform::SetPrinterDevice(nullptr);
    ScriptedPrinters& after = Install({Printer("Here", 0, 11906, 16838)});
    (void)device;
    print::WritePrinterSettings();
    EXPECT_EQ(after.Current().DeviceName, "Here");
    // The name finds no match, so the current printer stays selected, yet it still receives the
    // remembered paper 11 in place of its own 0.
    EXPECT_EQ(after.Page().PaperSize, 11);
}

TEST_F(PrinterSetup, APrinterThatRefusesSettingsAndAnUnwritableFolderStillLetThePrintGoOn) {
    ScriptedPrinters::Entry stubborn = Printer("Stubborn", 0, 11906, 16838);
    // With this set the printer keeps its own page, so the paper size checked below is still the
    // entry's 0 and not the chosen 5.
    stubborn.refusesSettings = true;
    ScriptedPrinters& device = Install({stubborn});
    Answer(print::PrinterSetupChoice{"Stubborn", "", "", 5, 0, 0, 1, 2});
    print::PrinterSetupDialog();
    // Neither folder level exists, so the file cannot be opened. The single call below thus meets
    // both failures, the refused settings and the unwritable file.
    core::app().WorkFolder = (dir_ / "missing" / "deeper").string() + "/";
    EXPECT_NO_THROW(print::WritePrinterSettings());
    EXPECT_EQ(device.Page().PaperSize, 0);
    EXPECT_FALSE(fs::exists(dir_ / "missing" / "deeper" / "LASTPRN.TDF"));
}

TEST_F(PrinterSetup, WithoutTheDialogTheSetupSaysNotImplemented) {
    Install({Printer("A", 0, 11906, 16838)});
    // `Answer` was not called, so no dialog service is set. The error has to come before anything
    // is remembered, hence Valid stays 0.
    EXPECT_THROW(print::PrinterSetupDialog(), core::RunError);
    EXPECT_EQ(print::rememberedPrinter().Valid, 0);
}

}  // namespace

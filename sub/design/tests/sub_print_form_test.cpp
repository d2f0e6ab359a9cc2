// The sub program's print dialog without a window: which boxes the last calculation enables,
// the selection buttons, OK with nothing chosen, the page choice, the remembered printer put
// back, a stop in the middle, and the whole road from a calculated sample to the printed lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/printer_device.h"
#include "print/printer_setup.h"
#include "sub/design/report_driver.h"
#include "sub/design/report_lines.h"
#include "core/typed_numbers.h"
#include "sub/design/sub_print_form.h"
#include "sub/design/tests/design_test_util.h"

namespace fs = std::filesystem;

namespace {

// A headless back end whose event processing stops the printer run after a number of calls.
class StoppingUi : public platform::HeadlessUi {
  public:
    explicit StoppingUi(int after) : after_(after) {}
    void ProcessEvents() override {
        if (--after_ == 0) sub::subPrintForm().ClickStop();
    }

  private:
    int after_;
};

class SubPrintDialog : public designtest::DesignFixture {
  protected:
    void SetUp() override {
        DesignFixture::SetUp();
        sub::ResetSubPrintForm();
        print::ResetPrinterSetup();
        platform::ScriptedPrinters::Entry office{{"Office Laser", "laser", "lpt"},
                                                 {9, 11906, 16838, 1, 1, 1}};
        platform::ScriptedPrinters::Entry wide{{"WIDE A3", "a3", "usb"},
                                               {8, 16838, 23811, 1, 1, 1}};
        saved_ = platform::SetPrinterDevice(std::make_unique<platform::ScriptedPrinters>(
            std::vector<platform::ScriptedPrinters::Entry>{office, wide}));
        sub::subPrintForm().DocumentDone = [this](platform::PrinterSurface& s) {
            documents_.push_back(dynamic_cast<platform::RecordingSurface&>(s).Commands());
        };
        sub::subShell().TempDrive = Work();
    }
    void TearDown() override {
        platform::SetPrinterDevice(std::move(saved_));
        sub::ResetSubPrintForm();
        print::ResetPrinterSetup();
        DesignFixture::TearDown();
    }
    void Designed(int16_t members, int16_t foundation, int16_t groundBeams, int16_t sills) {
        auto& r = run_->state;
        r.SecondaryMembersDesigned = members;
        r.FoundationDesigned = foundation;
        r.GroundBeamsDesigned = groundBeams;
        r.SillsDesigned = sills;
        r.SecondaryMembersPresent = members;
        r.MemberGroupPresent = {members, members, 0, 0, 0, 0, 0};
        r.MemberGroupDesigned = r.MemberGroupPresent;
        sub::EnablePrintItems(*run_);
    }
    std::unique_ptr<platform::PrinterDevice> saved_;
    std::vector<std::vector<std::string>> documents_;
};

TEST_F(SubPrintDialog, OnlyWhatWasDesignedCanBeChosenAndTheMemberBoxesFollowTheirSection) {
    Designed(0, 0, 0, -1);
    sub::SubPrintForm& f = sub::subPrintForm();
    f.Activate();
    const auto& p = sub::subPrintItems();
    EXPECT_EQ(p.CheckEnabled, (std::array<int16_t, 4>{0, 0, 0, -1}));
    EXPECT_EQ(p.CheckValue, (std::array<int16_t, 4>{-1, -1, -1, -1}));  // all ticked at first use

    Designed(-1, 0, 0, 0);
    EXPECT_EQ(p.MemberEnabled, (std::array<int16_t, 8>{-1, -1, -1, 0, 0, 0, 0, 0}));
    f.ClickSection(run_.get(), 0, false);
    EXPECT_EQ(p.MemberEnabled, (std::array<int16_t, 8>{}));
    f.ClickSection(run_.get(), 0, true);
    EXPECT_EQ(p.MemberEnabled, (std::array<int16_t, 8>{-1, -1, -1, 0, 0, 0, 0, 0}));
    f.ClickSelect(run_.get(), 2);  // inverted: section 0 unticked takes its members along
    EXPECT_EQ(p.CheckValue, (std::array<int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(p.MemberEnabled, (std::array<int16_t, 8>{}));
    f.ClickSelect(run_.get(), 0);
    EXPECT_EQ(p.MemberValue, (std::array<int16_t, 8>{-1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(p.MemberEnabled[1], -1);
}

// No results of the current data (no run yet, or the last one stopped): every section box is
// disabled, and OK says there is nothing to print instead of closing without a word.
TEST_F(SubPrintDialog, WithoutResultsOkSaysThereIsNothingToPrint) {
    Designed(0, 0, 0, 0);
    sub::SubPrintForm& f = sub::subPrintForm();
    f.Activate();
    platform::headless()->Clear();
    EXPECT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::NoResults);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "印刷する計算結果がありません。計算してから印刷してください。"});
    EXPECT_FALSE(f.Visible);
    EXPECT_TRUE(documents_.empty());
}

TEST_F(SubPrintDialog, NothingChosenPrintsNothingAndThePageChoiceIsTaken) {
    Designed(0, 0, 0, -1);
    sub::SubPrintForm& f = sub::subPrintForm();
    f.Activate();
    f.ClickSelect(run_.get(), 1);
    EXPECT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::NothingChosen);
    EXPECT_FALSE(f.Visible);
    EXPECT_TRUE(documents_.empty());

    // "Ｐのみ" disables the first-page box, but its number is still read.
    f.Activate();
    f.ClickSelect(run_.get(), 0);
    f.ClickPageMode(1);
    EXPECT_FALSE(f.FirstPageEnabled());
    f.FirstPageText = "7";
    run_->state.SillsDesigned = 0;  // nothing to write: an empty document
    EXPECT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::Printed);
    EXPECT_EQ(core::app().PageNumbering, 1);
    EXPECT_EQ(core::app().FirstPageNumber[1], 7);
    EXPECT_EQ(core::app().PrintMode, 1);  // until the next calculation
}

// A first page that is no number ("6OO", letter O) is never stored: in use ("Ｐとページ") OK is
// refused with the invalid-value box and the dialog stays; not in use it is passed over.
TEST_F(SubPrintDialog, AFirstPageThatIsNoNumberIsNeverStored) {
    Designed(0, 0, 0, -1);
    run_->state.SillsDesigned = 0;  // nothing to write: an empty document
    auto& a = core::app();
    a.FirstPageNumber = {3, 3};
    sub::SubPrintForm& f = sub::subPrintForm();
    f.Activate();
    f.ClickPageMode(2);
    // A page number beyond what the item holds is refused the same way, never held at 32767.
    // No negative first page: the pages would be numbered "Ｐ-5 … Ｐ-1".
    for (const char* typed : {"6OO", "40000", "-5", "1\n2"}) {
        SCOPED_TRACE(typed);
        f.FirstPageText = typed;
        EXPECT_TRUE(f.FirstPageRefused());
        platform::headless()->Clear();
        EXPECT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::Refused);
        EXPECT_EQ(Boxes(),
                  std::vector<std::string>{core::InvalidValueMessage(core::FirstPageNumberRule())});
        EXPECT_TRUE(f.Visible);
        EXPECT_EQ(a.FirstPageNumber[1], 3);
        EXPECT_TRUE(documents_.empty());
    }
    f.ClickPageMode(1);
    EXPECT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::Printed);
    EXPECT_EQ(a.FirstPageNumber[1], 3) << "the box not in use stores nothing";
    f.Activate();
    f.ClickPageMode(2);
    f.FirstPageText = "６";
    EXPECT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::Printed);
    EXPECT_EQ(a.FirstPageNumber[1], 6);
}

TEST_F(SubPrintDialog, TooLittleSpaceKeepsTheDialogOpen) {
    Designed(0, 0, 0, -1);
    sub::SubPrintForm& f = sub::subPrintForm();
    std::string asked;
    f.FreeSpace = [&](const std::string& folder) {
        asked = folder;
        return std::optional<uint64_t>(6999999);
    };
    f.Activate();
    EXPECT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::NoSpace);
    EXPECT_TRUE(f.Visible);
    EXPECT_EQ(asked, Work());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"ディスクの空き容量が足りません。（ドライブ" +
                                                 Work() + ":）"}));
    EXPECT_TRUE(documents_.empty());
    // A folder that cannot be asked counts as enough.
    f.FreeSpace = [](const std::string&) { return std::optional<uint64_t>(); };
    run_->state.SillsDesigned = 0;
    EXPECT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::Printed);
}

TEST_F(SubPrintDialog, TheRememberedPrinterIsFoundByTheBeginningOfItsName) {
    auto& r = print::rememberedPrinter();
    r.Valid = 1;
    r.DeviceKey = "WIDE";
    r.PaperSize = 8;
    r.PaperBin = 2;
    r.Orientation = 2;
    sub::ApplyPrinterSettings();
    const platform::PrinterDevice& d = platform::printerDevice();
    EXPECT_EQ(d.Current().DeviceName, "WIDE A3");
    EXPECT_EQ(d.Page().PaperBin, 2);
    EXPECT_EQ(d.Page().Orientation, 2);
    r.Valid = 0;
    r.DeviceKey = "OFFICE";
    sub::ApplyPrinterSettings();  // nothing without a set-up
    EXPECT_EQ(d.Current().DeviceName, "WIDE A3");
}

// The sample calculated, then printed: every line of the report file (less its markers and the
// leading blank each line has there) is printed, in order, its markup drawn as pieces.
class SubPrintedReport : public SubPrintDialog {
  protected:
    void CalculateSample() {
        const std::string data = Work() + "two_storey_house.J2d";
        fs::copy_file(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.J2d", data);
        core::app().AppFolder = Work();
        ASSERT_EQ(sub::ReadSubDataFile(data), 0);
        run_ = sub::CalculateCurrentData(services_);
        ASSERT_EQ(MessageLines().back(), "終了しました。");
    }
    // The pieces a report line prints: the text between its markup codes, trailing blanks off;
    // the colour codes (and "~Z") print nothing and split nothing.
    static std::vector<std::string> Pieces(const std::string& line) {
        std::vector<std::string> out;
        const std::string text = core::TrimRight(line);
        std::string piece;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '~' && i + 1 < text.size()) {
                if (std::string("RSZ").find(text[i + 1]) != std::string::npos) {
                    ++i;
                    continue;
                }
                if (!piece.empty()) out.push_back(piece);
                piece.clear();
                ++i;
                continue;
            }
            piece += text[i];
        }
        if (!piece.empty()) out.push_back(piece);
        return out;
    }
};

// A headless back end whose event processing raises floating-point flags, as drawing on the
// printer and the windows' own work can.
class FlagRaisingUi : public platform::HeadlessUi {
  public:
    void ProcessEvents() override { std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO); }
};

// Printed as it is, and again with floating-point flags raised before OK and at every yield
// of the run (flags that belong to no design step): the whole report either way, the ground
// side with it, and no box.
TEST_F(SubPrintedReport, ThePrintedLinesAreTheReportLines) {
    for (const bool flagsRaised : {false, true}) {
        SCOPED_TRACE(flagsRaised ? "flags raised on the way" : "quiet");
        documents_.clear();
        fs::remove(Work() + "two_storey_house.J2d");
        CalculateSample();
        if (flagsRaised) platform::SetUi(std::make_unique<FlagRaisingUi>());
        platform::headless()->Clear();
        std::vector<std::string> expected;
        bool inReport = false;
        for (const std::string& line : FileLines(Work() + "two_storey_house.J2O")) {
            if (line == "::") {
                inReport = true;
                continue;
            }
            if (line.rfind(":USEBUZAI", 0) == 0) break;
            if (!inReport || line.rfind(";", 0) == 0) continue;
            ASSERT_EQ(line.substr(0, 1), " ");
            for (const auto& p : Pieces(line.substr(1))) expected.push_back(p);
        }
        ASSERT_GT(expected.size(), 100u);

        ASSERT_NE(std::find(expected.begin(), expected.end(), "3.6.3. 地中梁の設計"),
                  expected.end());
        sub::SubPrintForm& f = sub::subPrintForm();
        f.Activate();
        if (flagsRaised) std::feraiseexcept(FE_OVERFLOW);
        ASSERT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::Printed);
        ASSERT_EQ(documents_.size(), 1u);
        EXPECT_TRUE(platform::headless()->Shown().empty());
        std::vector<std::string> printed;
        int pages = 1;
        for (const std::string& c : documents_[0]) {
            if (c == "newpage") ++pages;
            if (c.rfind("text ", 0) != 0) continue;
            const size_t x = c.find(' ') + 1;
            const size_t y = c.find(' ', x) + 1;
            const size_t t = c.find(' ', y) + 1;
            printed.push_back(c.substr(t));
        }
        EXPECT_EQ(documents_[0].back(), "enddoc");
        // Every expected piece in order; what lies between is figure labels and page marks.
        size_t at = 0;
        for (const std::string& piece : printed)
            if (at < expected.size() && piece == expected[at]) ++at;
        EXPECT_EQ(at, expected.size())
            << "first piece not printed: [" << (at < expected.size() ? expected[at] : "") << "]";
        EXPECT_GT(pages, 1);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

// A back end whose event processing fails as memory running out does, after a number of calls.
class FailingUi : public platform::HeadlessUi {
  public:
    explicit FailingUi(int after) : after_(after) {}
    void ProcessEvents() override {
        if (--after_ == 0) throw std::bad_alloc();
    }

  private:
    int after_;
};

// A failure in the middle of the pass that the pass does not handle itself: the document is
// given up, nothing points at it any more, the printing state is over, and a second OK prints
// the whole report (the first left the engine pointing at a document that was gone).
TEST_F(SubPrintedReport, AFailureInTheMiddleGivesTheDocumentUpAndTheNextPrintWorks) {
    CalculateSample();
    platform::SetUi(std::make_unique<FailingUi>(40));
    sub::SubPrintForm& f = sub::subPrintForm();
    f.Activate();
    EXPECT_THROW(f.ClickOk(run_.get()), std::bad_alloc);
    ASSERT_EQ(documents_.size(), 1u);
    EXPECT_EQ(std::count(documents_[0].begin(), documents_[0].end(), "killdoc"), 1);
    EXPECT_EQ(std::count(documents_[0].begin(), documents_[0].end(), "enddoc"), 0);
    EXPECT_EQ(run_->report.Printer, nullptr);
    EXPECT_FALSE(f.Printing);
    EXPECT_EQ(core::app().PrintRunActive, 0);

    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    f.Activate();
    ASSERT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::Printed);
    ASSERT_EQ(documents_.size(), 2u);
    EXPECT_EQ(documents_[1].back(), "enddoc");
}

TEST_F(SubPrintedReport, AStopInTheMiddleLeavesNoDocument) {
    CalculateSample();
    platform::SetUi(std::make_unique<StoppingUi>(40));
    sub::SubPrintForm& f = sub::subPrintForm();
    f.Activate();
    ASSERT_EQ(f.ClickOk(run_.get()), sub::SubPrintOutcome::Printed);
    ASSERT_EQ(documents_.size(), 1u);
    const auto& commands = documents_[0];
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "killdoc"), 1);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "enddoc"), 0);
    EXPECT_TRUE(platform::headless()->Shown().empty());  // no box for a stop
}

}  // namespace

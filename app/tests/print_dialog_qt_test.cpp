// The print dialog in the main window: Ctrl+P shows it over the two-storey sample, its views
// are saved as pictures (TML_KEEP_DIALOG_PNG names a folder that keeps them), a print with
// every item ticked (the diagram program's stand-in answering with the six diagram sections)
// goes into a PDF through the program's printer, a stopped print leaves no file, and a file
// chosen for the sub program's box reaches the saved project.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QRadioButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "shell/file_commands.h"
#include "shell/file_dialogs_qt.h"
#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "app/program_state.h"
#include "shell/shell_hooks.h"
#include "shell/tests/qt_test_app.h"
#include "app/tests/sample_program.h"
#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/plan.h"
#include "core/text.h"
#include "core/general_items.h"
#include "platform/ui.h"
#include "print/print_form.h"
#include "print/print_form_qt.h"
#include "print/printer_setup.h"
#include "platform/printer_device.h"
#include "print/tests/print_qt_app.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"
#include "report_engine/tests/standin_program.h"

namespace fs = std::filesystem;

namespace {

class PrintDialogQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        started_ = apptest::StartOnSample("tml_print_dialog", dir_);
        ASSERT_NE(started_, nullptr);
        // The dialog's file choices answer from the test instead of a file dialog.
        auto& services = print::printForm().Services;
        services.ChooseFile = [this](const print::BrowseRequest&) { return browseAnswer_; };
        services.ChoosePdfFile = [this](const std::string& offered) {
            offeredPdf_ = offered;
            return pdf_.string();
        };
        pdf_ = dir_ / "report.pdf";
    }
    void TearDown() override {
        started_.reset();
        app::ResetProgramState();
        RemoveStandInFolder(dir_);
        if (previousUi_) platform::SetUi(std::move(previousUi_));
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::remove_all(dir_.string() + "_sub", ec);
    }
    // The stand-in for the outside diagram program in the program folder: it hands back the
    // drawing file of the six diagram sections and then says that it has finished.
    void PlaceDiagramStandIn() {
        const fs::path exe = dir_ / "TMLRUN.EXE";
        fs::copy_file(StandInProgramScript(), exe);
        fs::permissions(exe, fs::perms::owner_all);
        fs::create_directories(dir_ / "answers");
        std::ofstream(dir_ / "answers" / "_print_.txt", std::ios::binary) << DiagramSectionsFile();
        std::ofstream(dir_ / "answers" / "tmlrun.sot", std::ios::binary) << "0\r\n";
        std::ofstream(dir_ / "standin.plan") << "put _print_.txt\nput tmlrun.sot\n";
    }
    // A drawing file as the diagram program writes it: one page per section, each headed by
    // its marker and a title, with a line and a circle below.
    static std::string DiagramSectionsFile() {
        std::string text =
            "PHYSICALWIDTH 4960\r\nPHYSICALHEIGHT 7016\r\nSTARTDOC\r\n"
            "FONT 120 60 0 0 128 ＭＳ ゴシック\r\n";
        for (const auto& [marker, title] : kDiagramSections) {
            const std::string heading = std::string(marker) + title;
            text += "STARTPAGE\r\nTEXTOUT 400 600 " + std::to_string(core::ByteLength(heading)) +
                    " " + heading +
                    "\r\nMOVETO 400 900\r\nLINETO 4400 900\r\nCIRCLE 2400 3000 600\r\nENDPAGE\r\n";
        }
        return core::Utf8ToCp932(text + "ENDDOC\r\n");
    }
    static constexpr std::pair<const char*, const char*> kDiagramSections[6] = {
        {"$$$4.1$$$", "鉛直荷重時応力図"},       {"$$$4.2$$$", "水平荷重時応力図"},
        {"$$$5.1$$$", "柱断面検定表"},           {"$$$5.2$$$", "梁断面検定表"},
        {"$$$5.3$$$", "長期荷重時断面検定比図"}, {"$$$5.4$$$", "短期荷重時断面検定比図"}};
    // The dialog as shown after the calculation, every item ticked, no file merged.
    static print::PrintForm& TickEverything() {
        print::PrintForm& form = print::printForm();
        form.Load();
        report::engine::EnablePrintItems(3);
        form.Show();
        form.ClickSelect(0);
        form.FileBoxes = {"", "", ""};
        return form;
    }
    app::MainForm& Form() { return *started_->program.form; }
    void Calculate(int32_t mode) {
        auto& hooks = app::calculationHooks();
        hooks.setCalcMode(mode);
        hooks.setResultPaths((dir_ / "out" / "house.Jdo").string(),
                             (dir_ / "out" / "house.JDN").string());
        fs::create_directories(dir_ / "out");
        hooks.runCalculation();
        ASSERT_FALSE(calc::driver().RunFailed) << core::app().MessageText;
    }
    // Ctrl+P in the main window; `inDialog` runs once the dialog is up, and must close it.
    void PressCtrlP(const std::function<void(QDialog&)>& inDialog) {
        bool ran = false;
        apptest::WhenReady answer(
            [] {
                QDialog* dialog = print::PrintDialogWindow();
                return dialog != nullptr && dialog->isVisible();
            },
            [&] {
                QDialog* dialog = print::PrintDialogWindow();
                ran = true;
                inDialog(*dialog);
            });
        QTest::keyClick(&Form(), Qt::Key_P, Qt::ControlModifier);
        ASSERT_TRUE(ran) << "the print dialog did not show";
    }
    static QPushButton* Button(QDialog& d, const char* name) {
        return d.findChild<QPushButton*>(name);
    }
    void Picture(QWidget& w, const std::string& name) {
        QImage image = w.grab().toImage();
        // To look at by eye: TML_KEEP_DIALOG_PNG names a folder for the pictures.
        if (const char* keep = std::getenv("TML_KEEP_DIALOG_PNG")) {
            EXPECT_TRUE(image.save(QString::fromStdString((fs::path(keep) / name).string())));
        }
        EXPECT_TRUE(apptest::HasSeveralColours(image)) << name;
    }
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_, pdf_;
    std::string browseAnswer_, offeredPdf_;
    std::unique_ptr<platform::Ui> previousUi_;
    std::unique_ptr<app::StartOutcome> started_;
};

TEST_F(PrintDialogQt, CtrlPShowsTheDialogWithItsItemsAndTheNValueView) {
    Calculate(calc::calc_mode::kAll);
    PressCtrlP([&](QDialog& d) {
        auto* cover = d.findChild<QCheckBox*>("PrintCheck_0");
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->text().toStdString(), "表紙・目次");
        EXPECT_TRUE(cover->isChecked());
        // A click on an item ticks it off; "全て ＯＦＦ" clears them all.
        auto* walls = d.findChild<QCheckBox*>("PrintCheck_3");
        walls->click();
        EXPECT_FALSE(report::engine::printChoices().PrintItems[3].Ticked);
        Picture(d, "print_dialog_normal.png");
        Button(d, "SelButton_1")->click();
        EXPECT_FALSE(cover->isChecked());
        EXPECT_FALSE(report::engine::printChoices().PrintItems[0].Ticked);
        // Browse fills the sub program's box; a missing file is answered with Abort.
        browseAnswer_ = (dir_ / "missing.J2D").string();
        Button(d, "BrowseButton_0")->click();
        walls->setChecked(true);
        d.findChild<QCheckBox*>("PrintCheck_34")->setChecked(true);
        platform::headless()->QueueAnswer(platform::BoxAnswer::Abort);
        Button(d, "OK_Button")->click();
        EXPECT_TRUE(d.isVisible());  // Abort leaves the dialog open
        ASSERT_EQ(platform::headless()->Shown().size(), 1u);
        EXPECT_NE(platform::headless()->Shown()[0].text.find("が見つかりません。"),
                  std::string::npos);
        Button(d, "SelButton_0")->click();
        Button(d, "Cansel_Button")->click();
    });
    EXPECT_FALSE(fs::exists(pdf_));
    // The printing view, as OK shows it before the run.
    print::PrintForm& form = print::printForm();
    form.Show();
    form.PrintingView = true;
    QDialog* d = print::PrintDialogWindow();
    d->show();  // the window shows the form's state when it is shown
    auto* label = d->findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text().toStdString(), "印 刷 中");
    EXPECT_FALSE(Button(*d, "OK_Button")->isVisible());
    Picture(*d, "print_dialog_printing.png");
    d->hide();
    form.PrintingView = false;

    Calculate(calc::calc_mode::kNValueBuilding);
    PressCtrlP([&](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("PrintCheck_0")->isVisible());
        EXPECT_TRUE(Button(dialog, "OK_Button")->isVisible());
        Picture(dialog, "print_dialog_nvalue.png");
        Button(dialog, "Cansel_Button")->click();
    });
}

TEST_F(PrintDialogQt, TheSampleWithEveryItemPrintsIntoAPdf) {
    if (std::system(
            "command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils are not installed";
    core::general().BeamJointPullOut = 1;
    PlaceDiagramStandIn();
    Calculate(calc::calc_mode::kAll);
    print::PrintForm& form = TickEverything();
    form.OptionAA1 = form.OptionBB1 = true;
    form.ClickPageNumbering(2);
    platform::headless()->Clear();
    EXPECT_EQ(form.ClickOk(), print::PrintOutcome::Printed);
    EXPECT_EQ(offeredPdf_, (dir_ / "house.pdf").string());
    EXPECT_EQ(core::app().PrintMode, 0);
    for (const auto& box : platform::headless()->Shown()) ADD_FAILURE() << box.text;
    if (const char* keep = std::getenv("TML_KEEP_REPORT_PDF"))
        fs::copy_file(pdf_, fs::path(keep) / "dialog_report.pdf",
                      fs::copy_options::overwrite_existing);
    const std::string text = printtest::PdfText(pdf_);
    EXPECT_EQ(text.find("not implemented"), std::string::npos);
    int pages = 0;
    for (char c : text) pages += c == '\f' ? 1 : 0;
    ASSERT_GT(pages, 10);
    // Every page the run counted is in the file once and in order, its mark "Ｐ" and its number;
    // the pages without a mark are the cover and the contents.
    {
        const std::regex mark("Ｐ([0-9]+)");
        int next = core::app().FirstPageNumber[1];
        size_t from = 0;
        for (int page = 1; page <= pages; ++page) {
            const size_t end = text.find('\f', from);
            const std::string pageText = text.substr(from, end - from);
            from = end + 1;
            std::smatch m;
            if (std::regex_search(pageText, m, mark)) {
                EXPECT_EQ(std::stoi(m[1].str()), next) << "page " << page;
                next = std::stoi(m[1].str()) + 1;
            } else {
                EXPECT_TRUE(pageText.find("構造計算書") != std::string::npos ||
                            pageText.find("目次") != std::string::npos)
                    << "page " << page << " has no mark";
            }
        }
        EXPECT_EQ(next, report::engine::lineEngine().CurrentPageNumber);
    }
    const std::vector<long> dark = printtest::RenderedPdfDarkPixels(pdf_);
    ASSERT_EQ(dark.size(), static_cast<size_t>(pages));
    for (int page = 1; page <= pages; ++page) EXPECT_GT(dark[page - 1], 0) << page;
    // Headings in the report's order; the diagram sections in their places, their markers
    // turned into the report's own numbers.
    size_t at = 0;
    for (const char* heading :
         {"目次", "一般事項", "耐力壁", "3.2.1. 断面検定表（柱）", "3.3.1. 断面検定表（梁）",
          "4.1. 鉛直荷重時応力図", "4.2. 水平荷重時応力図", "5. 断面検定比図",
          "5.1. 長期荷重時断面検定比図", "5.2. 短期荷重時断面検定比図"}) {
        const size_t found = text.find(heading, at);
        EXPECT_NE(found, std::string::npos) << heading;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(text.find("$$$"), std::string::npos);
    // The diagram program was started for the diagrams, on this project.
    EXPECT_EQ(Bytes(dir_ / "standin.args"), "-s\n");
    const std::string sin = Bytes(dir_ / "standin.sin");
    EXPECT_EQ(sin.substr(0, sin.find("\r\n")), core::Utf8ToCp932((dir_ / "house.Jdt").string()));
    // The plans carry the grid names: every used grid line's name is a word of the text.
    std::set<std::string> words;
    {
        std::istringstream in(text);
        for (std::string w; in >> w;) words.insert(w);
    }
    const core::Plan& plan = core::plan();
    ASSERT_GT(plan.UsedGridExtent[0], 1);
    ASSERT_GT(plan.UsedGridExtent[1], 1);
    for (int d = 0; d <= 1; ++d)
        for (int16_t i = 1; i <= plan.UsedGridExtent[static_cast<size_t>(d)]; ++i)
            EXPECT_TRUE(words.count(plan.GridLabels(d, i)) > 0)
                << d << " " << plan.GridLabels(d, i);
    // The calculation output where the calculation wrote it holds the page references.
    const std::string jdo = Bytes(dir_ / "out" / "house.Jdo");
    EXPECT_NE(jdo.find(":PAGEREF\r\n 35 \r\n"), std::string::npos);

    // After an N-value run the dialog's OK prints the N-value output.
    Calculate(calc::calc_mode::kNValueBuilding);
    form.Show();
    pdf_ = dir_ / "nvalue.pdf";
    EXPECT_EQ(form.ClickOk(), print::PrintOutcome::Printed);
    for (const auto& box : platform::headless()->Shown()) ADD_FAILURE() << box.text;
    const std::string nText = printtest::PdfText(pdf_);
    EXPECT_NE(nText.find("柱頭引き抜き力（kN）"), std::string::npos);
    EXPECT_EQ(nText.find("not implemented"), std::string::npos);
    EXPECT_EQ(core::app().PrintMode, 0);
}

// The page settings as the dialog takes them, seen on paper: "Ｐとページ" numbers the marked
// pages from the first page typed, puts the page numbers in
// the contents (then printed last) and, with the time ticked, the date and time at each page's
// foot; "Ｐのみ" prints the bare marks, the contents without numbers (its contents box is off
// whatever it shows) and no time.
TEST_F(PrintDialogQt, ThePageSettingsReachThePaper) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils are not installed";
    Calculate(calc::calc_mode::kAll);
    struct Case {
        const char* what;
        int numbering;
        const char* first;
        bool time;
        int firstMark;  // the number of the first marked page; -1 for bare marks
    };
    const Case cases[] = {{"numbers from 12 with the time", 2, "12", true, 12},
                          {"bare marks", 1, "7", false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pdf_ = dir_ / (std::to_string(c.numbering) + ".pdf");
        PressCtrlP([&](QDialog& d) {
            Button(d, "SelButton_1")->click();
            d.findChild<QCheckBox*>("PrintCheck_0")->click();  // cover and contents
            d.findChild<QCheckBox*>("PrintCheck_1")->click();  // general items
            d.findChild<QRadioButton*>(QStringLiteral("Option4_%1").arg(c.numbering))->click();
            // The contents box only while "Ｐとページ" is chosen.
            EXPECT_EQ(d.findChild<QCheckBox*>("Check1")->isEnabled(), c.firstMark >= 0);
            for (const auto& [name, on] :
                 {std::pair<const char*, bool>{"Check1", true}, {"Check2", c.time}})
                if (d.findChild<QCheckBox*>(name)->isChecked() != on)
                    d.findChild<QCheckBox*>(name)->click();
            auto* first = d.findChild<QLineEdit*>("Text0");
            first->selectAll();
            QTest::keyClicks(first, QString::fromUtf8(c.first));
            for (int b = 0; b < 3; ++b)
                d.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(b))->clear();
            platform::headless()->Clear();
            Button(d, "OK_Button")->click();
            if (d.isVisible()) d.reject();
        });
        for (const auto& box : platform::headless()->Shown()) ADD_FAILURE() << box.text;
        const std::string text = printtest::PdfText(pdf_);
        ASSERT_NE(text.find("一般事項"), std::string::npos);
        const std::regex stamp("[0-9]{4}/[0-9]{2}/[0-9]{2}");
        const std::regex numbered("Ｐ([0-9]+)");
        const std::regex pageNumber("^ *[0-9]+ *$");  // the contents' own numbers are full width
        int marked = 0, stamped = 0, numberedRows = 0, next = c.firstMark;
        size_t from = 0;
        while (from < text.size()) {
            size_t end = text.find('\f', from);
            if (end == std::string::npos) end = text.size();
            const std::string page = text.substr(from, end - from);
            from = end + 1;
            if (page.find("Ｐ") == std::string::npos) {
                // The contents, with or without the page of each entry.
                if (page.find("目次") == std::string::npos) continue;
                std::istringstream lines(page);
                for (std::string line; std::getline(lines, line);)
                    numberedRows += std::regex_search(line, pageNumber);
                continue;
            }
            ++marked;
            stamped += std::regex_search(page, stamp) ? 1 : 0;
            std::smatch m;
            if (c.firstMark < 0) {
                EXPECT_FALSE(std::regex_search(page, m, numbered)) << "page " << marked;
            } else {
                const bool found = std::regex_search(page, m, numbered);
                EXPECT_TRUE(found) << "page " << marked;
                if (found) {
                    EXPECT_EQ(std::stoi(m[1].str()), next) << "page " << marked;
                    next = std::stoi(m[1].str()) + 1;
                }
            }
        }
        ASSERT_GT(marked, 1);
        EXPECT_EQ(stamped, c.time ? marked : 0);
        if (c.firstMark < 0)
            EXPECT_EQ(numberedRows, 0);
        else
            EXPECT_GT(numberedRows, 0);
    }
}

// The shipped sample names its sub program's file, which has not been calculated. A print with
// that part ticked says so once, before anything is printed, naming the file as it is on disk
// and what each button does; Ignore prints the rest without another box.
TEST_F(PrintDialogQt, TheSamplesUncalculatedSubProgramFileIsToldOnceBeforePrinting) {
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.J2d",
                  dir_ / "two_storey_house.J2d");
    Calculate(calc::calc_mode::kAll);
    platform::headless()->Clear();
    platform::headless()->QueueAnswer(platform::BoxAnswer::Ignore);
    PressCtrlP([&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("Text1_0")->text().toStdString(), "two_storey_house.J2d");
        Button(d, "SelButton_1")->click();
        for (int i : {0, 34, 40})
            d.findChild<QCheckBox*>(QStringLiteral("PrintCheck_%1").arg(i))->click();
        Button(d, "OK_Button")->click();
        if (d.isVisible()) d.reject();
    });
    const auto& shown = platform::headless()->Shown();
    ASSERT_EQ(shown.size(), 1u);
    const std::string& text = shown[0].text;
    EXPECT_EQ(text.find((dir_ / "two_storey_house.J2d").string() + "\r\nは未計算です。"), 0u)
        << text;
    for (const char* piece :
         {"「たる木・母屋・根太の設計 (TML-sub)」", "無視: これらの項目を除いて印刷します。"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
    EXPECT_EQ(text.find("J2D"), std::string::npos) << text;
    EXPECT_EQ(shown[0].buttons, platform::BoxButtons::AbortRetryIgnore);
    EXPECT_TRUE(fs::exists(pdf_));  // the rest was printed
}

TEST_F(PrintDialogQt, AStoppedPrintLeavesNoFile) {
    PlaceDiagramStandIn();
    Calculate(calc::calc_mode::kAll);
    print::PrintForm& form = TickEverything();
    // The stop button is pressed once the document has begun: it grows in a temporary file
    // beside the PDF, which takes the PDF's name only when the document ends.
    struct StoppingUi : platform::HeadlessUi {
        fs::path pdf;
        bool begun = false;
        bool Growing() const {
            const std::string prefix = "." + pdf.filename().string() + ".";
            for (const auto& e : fs::directory_iterator(pdf.parent_path()))
                if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
            return false;
        }
        void ProcessEvents() override {
            if (!begun && Growing()) {
                begun = true;
                print::printForm().ClickStop();
            }
        }
    };
    auto stopping = std::make_unique<StoppingUi>();
    stopping->pdf = pdf_;
    StoppingUi* ui = stopping.get();
    platform::SetUi(std::move(stopping));
    form.ClickOk();
    EXPECT_TRUE(ui->begun);
    EXPECT_FALSE(fs::exists(pdf_));
    EXPECT_FALSE(ui->Growing());  // nor a half document beside it
    EXPECT_TRUE(platform::headless()->Shown().empty());
    EXPECT_EQ(core::app().PrintMode, 0);
}

TEST_F(PrintDialogQt, AFileChosenForTheSubProgramBoxReachesTheSavedProject) {
    ASSERT_TRUE(app::SaveDataFile(*started_->program.files));
    const std::string before = Bytes(dir_ / "house.Jdt");
    const fs::path sub = dir_.string() + "_sub";
    fs::create_directories(sub);
    std::ofstream(sub / "roof.J2D") << "x";
    browseAnswer_ = (sub / "roof.J2D").string();
    print::PrintForm& form = print::printForm();
    form.Load();
    form.Show();
    form.Browse(0);
    form.ApplySubFileBoxes();
    EXPECT_EQ(core::app().DataModified, -1);
    ASSERT_TRUE(app::SaveDataFile(*started_->program.files));
    const std::string after = Bytes(dir_ / "house.Jdt");
    const std::string stored =
        core::Utf8ToCp932(":SUBFILE\r\n" + (sub / "roof.J2D").string() + "\r\n");
    EXPECT_NE(after.find(stored), std::string::npos);
    // Only the section differs.
    const size_t a = before.find(":SUBFILE"), b = after.find(":SUBFILE");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_EQ(before.substr(0, a), after.substr(0, b));
    const size_t endA = before.find("Reserved.", a), endB = after.find("Reserved.", b);
    EXPECT_EQ(before.substr(endA), after.substr(endB));
}

}  // namespace

namespace {

// No "TMLRUN.EXE" beside the program (as on every installation): its items are off, nothing
// tries to start it, and a print with the dialog's own ticks shows no box. Chapter 1 keeps its
// table of the additional loads; the message log says that their figures are left out. With
// the stand-in in the program folder the items are on again.
TEST_F(PrintDialogQt, WithoutTheDiagramProgramAPrintShowsNoBox) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils are not installed";
    core::Plan& plan = core::plan();
    ASSERT_GT(plan.ColumnCount[1], 0);
    plan.ColumnTable[1][0].AddLoadP = 1500.0f;
    plan.ColumnTable[1][0].LoadName = "試験荷重";
    Calculate(calc::calc_mode::kAll);
    ASSERT_NE(calc::driver().AdditionalLoadsPresent[0], 0);
    platform::headless()->Clear();
    PressCtrlP([&](QDialog& d) {
        // Off, and shown without their ticks, which they keep for when the program is there.
        for (int i = 44; i <= 49; ++i) {
            auto* item = d.findChild<QCheckBox*>(QStringLiteral("PrintCheck_%1").arg(i));
            EXPECT_FALSE(item->isEnabled()) << i;
            EXPECT_FALSE(item->isChecked()) << i;
            EXPECT_TRUE(report::engine::printChoices().PrintItems[static_cast<size_t>(i)].Ticked)
                << i;
        }
        EXPECT_TRUE(d.findChild<QCheckBox*>("PrintCheck_43")->isEnabled());
        for (const char* option : {"OptionAA_1", "OptionBB_1"})
            EXPECT_FALSE(d.findChild<QRadioButton*>(option)->isEnabled()) << option;
        EXPECT_TRUE(d.findChild<QRadioButton*>("OptionAA_0")->isChecked());
        Picture(d, "print_dialog_without_diagrams.png");
        // The sample names sub-program files that are not there: their boxes emptied.
        for (int b = 0; b < 3; ++b) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(b));
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        }
        Button(d, "OK_Button")->click();
        if (d.isVisible()) d.reject();
    });
    for (const auto& box : platform::headless()->Shown()) ADD_FAILURE() << box.text;
    EXPECT_FALSE(fs::exists(dir_ / "tmlrun.sin"));
    EXPECT_EQ(report::engine::printChoices().DiagramsRequested, 0);
    const std::string text = printtest::PdfText(pdf_);
    for (const char* heading : {"一般事項", "試験荷重", "地盤と基礎の設計", "柱の設計"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    EXPECT_EQ(text.find("$$$"), std::string::npos);
    const std::string& log = core::app().MessageText;
    EXPECT_NE(log.find("付加荷重の図は TMLRUN.EXE が無いため印刷されません。"), std::string::npos)
        << log;

    PlaceDiagramStandIn();
    print::PrintForm& form = print::printForm();
    form.Show();
    EXPECT_TRUE(form.DiagramProgram);
    for (int i = 44; i <= 49; ++i)
        EXPECT_TRUE(report::engine::printChoices().PrintItems[static_cast<size_t>(i)].Enabled) << i;
    PressCtrlP([&](QDialog& d) {
        for (int i = 44; i <= 49; ++i) {
            auto* item = d.findChild<QCheckBox*>(QStringLiteral("PrintCheck_%1").arg(i));
            EXPECT_TRUE(item->isEnabled()) << i;
            EXPECT_TRUE(item->isChecked()) << i;
        }
        Button(d, "Cansel_Button")->click();
    });
}

// Tab runs through the items in their order with each option pair after its item and each
// file box and browse button after theirs, then the page settings and the buttons. After an
// N-value run the dialog is only as large as the page settings and its buttons. The printer
// set-up dialog's confirm button does not say that it prints.
TEST_F(PrintDialogQt, TabOrderTheNValueViewAndThePrinterSetUp) {
    Calculate(calc::calc_mode::kAll);
    PressCtrlP([&](QDialog& d) {
        std::vector<std::string> expected;
        for (int i = 0; i < print::kPrintFormItems; ++i) {
            expected.push_back("PrintCheck_" + std::to_string(i));
            if (i == 29) expected.insert(expected.end(), {"OptionAA_0", "OptionAA_1"});
            if (i == 31) expected.insert(expected.end(), {"OptionBB_0", "OptionBB_1"});
            const int box = i == 34 ? 0 : i == 37 ? 2 : i == 40 ? 1 : -1;
            if (box >= 0) {
                expected.push_back("Text1_" + std::to_string(box));
                expected.push_back("BrowseButton_" + std::to_string(box));
            }
        }
        expected.insert(expected.end(), {"Option4_0", "Option4_1", "Option4_2", "Text0", "Check1",
                                         "Check2", "SelButton_0", "SelButton_1", "OK_Button",
                                         "Cansel_Button", "applyButton", "Stop_Button"});
        const std::set<std::string> named(expected.begin(), expected.end());
        std::vector<std::string> chain;
        QWidget* first = d.findChild<QCheckBox*>("PrintCheck_0");
        QWidget* w = first;
        do {
            const std::string name = w->objectName().toStdString();
            if (named.count(name) != 0) chain.push_back(name);
            w = w->nextInFocusChain();
        } while (w != first && chain.size() <= expected.size());
        EXPECT_EQ(chain, expected);
        Button(d, "Cansel_Button")->click();
    });

    Calculate(calc::calc_mode::kNValueBuilding);
    PressCtrlP([&](QDialog& d) {
        // Every control shown lies inside the dialog, and the dialog ends a margin beyond them.
        QRect shown;
        for (QWidget* child : d.findChildren<QWidget*>()) {
            if (child->parentWidget() != &d || !child->isVisible() ||
                child->objectName() == "FrameNchi")
                continue;
            shown = shown.united(child->geometry());
        }
        ASSERT_TRUE(shown.isValid());
        EXPECT_TRUE(d.rect().contains(shown)) << d.width() << "x" << d.height();
        EXPECT_LE(d.width() - shown.right(), 20);
        EXPECT_LE(d.height() - shown.bottom(), 20);
        EXPECT_TRUE(d.findChild<QWidget*>("Frame2_3")->isVisible());
        EXPECT_TRUE(Button(d, "OK_Button")->isVisible());
        Picture(d, "print_dialog_nvalue_fitted.png");
        Button(d, "Cansel_Button")->click();
    });

    std::string confirm;
    apptest::WhenReady answer(
        [] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
                confirm = buttons->button(QDialogButtonBox::Ok)->text().toStdString();
            dialog->reject();
        });
    print::PrinterSetupChoice choice;
    choice.DeviceName = platform::kPdfPrinterName;
    choice.PaperSize = 0;
    choice.Orientation = 1;
    EXPECT_FALSE(print::printerSetupServices().ShowSetupDialog(choice));
    EXPECT_EQ(confirm, "了解");
}

}  // namespace

// The result commands of the insiders' menu on the calculated two-storey sample, with
// "Kankeisha.ttt" beside the program: the CSV output dialog through its menu item (its picture,
// the sheet's PDF and its first page are kept when TML_KEEP_DIALOG_PNG names a folder) and the
// hanger-hardware sheet onto the PDF entry of the program's printer; neither changes what a save
// writes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shell/file_commands.h"
#include "shell/file_dialogs_qt.h"
#include "app/main_form_qt.h"
#include "app/main_program_qt.h"
#include "app/program_state.h"
#include "shell/shell_hooks.h"
#include "shell/tests/qt_test_app.h"
#include "app/tests/sample_program.h"
#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "datafile/tests/file_test_util.h"
#include "platform/ui.h"
#include "print/print_form.h"
#include "print/tests/print_qt_app.h"

namespace fs = std::filesystem;

namespace {

class InsidersMenuQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        started_ = apptest::StartOnSample("tml_insiders", dir_, [](const fs::path& folder) {
            std::ofstream(folder / "Kankeisha.ttt") << "";
        });
        ASSERT_NE(started_, nullptr);
    }
    void TearDown() override {
        started_.reset();
        app::ResetProgramState();
        if (previousUi_) platform::SetUi(std::move(previousUi_));
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    app::MainForm& Form() { return *started_->program.form; }
    void Calculate() {
        auto& hooks = app::calculationHooks();
        hooks.setCalcMode(calc::calc_mode::kAll);
        hooks.setResultPaths((dir_ / "house.Jdo").string(), (dir_ / "house.JDN").string());
        hooks.runCalculation();
        ASSERT_FALSE(calc::driver().RunFailed) << core::app().MessageText;
        Form().ApplyMenuState();
    }
    // Triggers a menu item; `inDialog` runs once the CSV dialog is up.
    void RunWithCsvDialog(const char* item, const std::function<void(QDialog&)>& inDialog) {
        bool ran = false;
        const auto csvDialog = [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr && dialog->objectName() == "csvDialog" ? dialog : nullptr;
        };
        apptest::WhenReady answer([&] { return csvDialog() != nullptr; },
                                  [&] {
                                      auto* dialog = csvDialog();
                                      ran = true;
                                      inDialog(*dialog);
                                  });
        QAction* action = Form().Action({item, -1});
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        ASSERT_TRUE(ran) << "the CSV dialog did not show";
    }
    // The export of the lists of `boxes` (box indexes) into `csv` through the dialog.
    void ExportThroughDialog(const std::vector<int>& boxes, const fs::path& csv) {
        apptest::DialogAnswer answer(csv.string());
        RunWithCsvDialog("csvItem", [&](QDialog& d) {
            for (int i = 0; i < 4; ++i) {
                auto* box = d.findChild<QCheckBox*>(QStringLiteral("Check1_%1").arg(i));
                if (std::find(boxes.begin(), boxes.end(), i) == boxes.end()) box->click();
            }
            d.findChild<QPushButton*>("OKButton")->click();
        });
        EXPECT_TRUE(answer.answered);
    }
    // The lines of a CSV file (CP932, CR LF) in UTF-8.
    static std::vector<std::string> CsvLines(const fs::path& p) {
        std::vector<std::string> lines;
        std::istringstream in(core::Cp932ToUtf8(filetest::ReadAll(p)));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // The rows below a list's quoted title, up to the list's closing empty lines.
    static std::vector<std::string> ListRows(const std::vector<std::string>& lines,
                                             const std::string& title) {
        std::vector<std::string> rows;
        auto it = std::find(lines.begin(), lines.end(), "\"" + title + "\"");
        if (it == lines.end()) return rows;
        for (++it; it != lines.end() && !it->empty(); ++it) rows.push_back(*it);
        return rows;
    }
    static int DesignBeams() {
        int n = 0;
        for (int level = 0; level <= 8; ++level) n += calc::beamDesign().DesignBeamCount[level];
        return n;
    }
    // To look at by eye: TML_KEEP_DIALOG_PNG names a folder for the pictures.
    static void KeepPicture(const QImage& image, const std::string& name) {
        if (const char* keep = std::getenv("TML_KEEP_DIALOG_PNG")) {
            EXPECT_TRUE(image.save(QString::fromStdString((fs::path(keep) / name).string())));
        }
    }

    fs::path dir_;
    std::unique_ptr<platform::Ui> previousUi_;
    std::unique_ptr<app::StartOutcome> started_;
};

TEST_F(InsidersMenuQt, TheCsvDialogWritesTheTickedListsAndTheBeamListSurvivesASaveAs) {
    Calculate();
    EXPECT_TRUE(Form().Menu("QorMenu")->menuAction()->isVisible());
    // The dialog as it opens: every box ticked; Esc closes it and asks for no file.
    {
        apptest::DialogAnswer none("");
        RunWithCsvDialog("csvItem", [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "CSV ファイルの出力");
            std::vector<std::string> captions;
            for (int i = 0; i < 4; ++i) {
                auto* box = d.findChild<QCheckBox*>(QStringLiteral("Check1_%1").arg(i));
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->isChecked()) << i;
                captions.push_back(box->text().toStdString());
            }
            EXPECT_EQ(captions, (std::vector<std::string>{
                                    "3.1.2. (1)鉛直荷重算定", "3.1.2. (2)柱の鉛直軸力一覧",
                                    "5.1.   (3)柱検定一覧表", "5.2.   (3)梁検定一覧表"}));
            d.findChild<QCheckBox*>("Check1_2")->click();  // forgotten at the next opening
            const QImage image = d.grab().toImage();
            KeepPicture(image, "csv_dialog.png");
            EXPECT_TRUE(apptest::HasSeveralColours(image));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::qWait(50);
        EXPECT_FALSE(none.answered);
    }
    // The cancel button asks for nothing either; the boxes are ticked again.
    {
        apptest::DialogAnswer none("");
        RunWithCsvDialog("csvItem", [&](QDialog& d) {
            EXPECT_TRUE(d.findChild<QCheckBox*>("Check1_2")->isChecked());
            d.findChild<QPushButton*>("canselButton")->click();
        });
        QTest::qWait(50);
        EXPECT_FALSE(none.answered);
    }

    // Boxes 1 and 8: the load take-down and the beam list, nothing of the other two.
    const fs::path csv = dir_ / "lists.csv";
    ExportThroughDialog({0, 3}, csv);
    EXPECT_TRUE(platform::headless()->Shown().empty());
    const std::vector<std::string> lines = CsvLines(csv);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "\"3.1.2. (1) 鉛直荷重算定\"");
    EXPECT_FALSE(ListRows(lines, "3.1.2. (1) 鉛直荷重算定").empty());
    EXPECT_EQ(ListRows(lines, "5.2. (3)梁検定一覧表").size(),
              static_cast<size_t>(DesignBeams()) + 1);  // and its header
    ASSERT_GT(DesignBeams(), 0);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("柱の鉛直軸力一覧"), std::string::npos);
        EXPECT_EQ(line.find("柱検定一覧表"), std::string::npos);
    }

    // Saved under a new name, the project still lists the beams of its calculation.
    {
        apptest::DialogAnswer answer((dir_ / "renamed.Jdt").string());
        Form().RunCommand({"SaveAsItem", -1});
        ASSERT_TRUE(answer.answered);
    }
    ASSERT_EQ(core::app().CurrentDataPath, (dir_ / "renamed.Jdt").string());
    const fs::path after = dir_ / "after.csv";
    ExportThroughDialog({3}, after);
    const std::vector<std::string> afterLines = CsvLines(after);
    ASSERT_FALSE(afterLines.empty());
    EXPECT_EQ(afterLines[0], "\"5.2. (3)梁検定一覧表\"");
    EXPECT_EQ(ListRows(afterLines, "5.2. (3)梁検定一覧表"),
              ListRows(lines, "5.2. (3)梁検定一覧表"));
}

TEST_F(InsidersMenuQt, TheHangerSheetPrintsOntoThePdfEntryAndNeitherCommandChangesTheSave) {
    if (std::system(
            "command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils are not installed";
    Calculate();
    ASSERT_TRUE(app::SaveDataFile(*started_->program.files));
    const std::string saved = filetest::ReadAll(dir_ / "house.Jdt");

    const fs::path pdf = dir_ / "sheet.pdf";
    std::string offered;
    print::printForm().Services.ChoosePdfFile = [&](const std::string& path) {
        offered = path;
        return pdf.string();
    };
    platform::headless()->Clear();
    const int32_t busy = core::app().BusyCount;
    Form().Action({"HariKanaItem", -1})->trigger();
    for (const auto& box : platform::headless()->Shown()) ADD_FAILURE() << box.text;
    EXPECT_EQ(offered, (dir_ / "house.pdf").string());
    EXPECT_EQ(core::app().PrintMode, 0);
    EXPECT_EQ(core::app().BusyCount, busy);
    const std::string text = printtest::PdfText(pdf);
    size_t at = 0;
    for (const char* heading : {"梁受け金物", "梁梁１ :", "柱梁あ :", "２階床梁", "小屋梁"}) {
        const size_t found = text.find(heading, at);
        EXPECT_NE(found, std::string::npos) << heading;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(text.find("not implemented"), std::string::npos);
    int pages = 0;
    for (char c : text) pages += c == '\f' ? 1 : 0;
    ASSERT_GE(pages, 2);
    const std::vector<long> dark = printtest::RenderedPdfDarkPixels(pdf);
    ASSERT_EQ(dark.size(), static_cast<size_t>(pages));
    for (int page = 1; page <= pages; ++page) EXPECT_GT(dark[page - 1], 0) << page;
    if (const char* keep = std::getenv("TML_KEEP_DIALOG_PNG"))
        fs::copy_file(pdf, fs::path(keep) / "hanger_sheet.pdf",
                      fs::copy_options::overwrite_existing);

    // The CSV output as well; then the project saves as it did before both.
    ExportThroughDialog({0, 1, 2, 3}, dir_ / "all.csv");
    ASSERT_TRUE(app::SaveDataFile(*started_->program.files));
    EXPECT_EQ(filetest::ReadAll(dir_ / "house.Jdt"), saved);
}

}  // namespace

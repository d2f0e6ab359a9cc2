// The program started on the two-storey sample with the general-items window open: a torsion
// method chosen on the design-policy page reaches the calculation's report and the saved file;
// a spacing typed into the grid editor moves its grid line in the file read back; the settings
// pages reach the check before a calculation, the beam-material dialog and the zoning files
// the saved file; a letter in a number box, a number still being typed and a value beyond its
// item's limit reach neither the file nor a calculation; the live-load dialog's names reach the
// file and the report in their rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_form_qt.h"
#include "app/program_state.h"
#include "shell/shell_hooks.h"
#include "app/summary_link_qt.h"
#include "shell/tests/qt_test_app.h"
#include "app/tests/sample_program.h"
#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/read_file.h"
#include "datafile/sub_file_path.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/write_file.h"
#include "plan_geometry/grid_positions.h"
#include "platform/ui.h"
#include "report_engine/line_engine.h"
#include "ui/general/beam_material_qt.h"
#include "ui/general/general_window_qt.h"
#include "ui/general/live_load.h"
#include "ui/general/live_load_qt.h"
#include "ui/general/grid_editor_qt.h"
#include "ui/summary/summary_window_qt.h"

namespace fs = std::filesystem;

namespace {

// The first line of each box: the refusal's own words, before the field it names (the field
// and what it takes are checked with the boxes' rules).
std::vector<std::string> FirstLines(std::vector<std::string> texts) {
    for (std::string& t : texts) t = t.substr(0, t.find('\n'));
    return texts;
}

class GeneralItemsOnSample : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        started_ = apptest::StartOnSample("tml_general_sample", dir_);
        ASSERT_NE(started_, nullptr);
        window_ = std::make_unique<uigeneral::GeneralItemsWindow>([](QKeyEvent*) { return false; });
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->Refill();
    }
    void TearDown() override {
        window_.reset();
        started_.reset();
        app::ResetProgramState();
        if (previousUi_) platform::SetUi(std::move(previousUi_));
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static std::string Saved() {
        return datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    }
    void Calculate() {
        auto& hooks = app::calculationHooks();
        hooks.setCalcMode(0);
        hooks.setResultPaths((dir_ / "house.Jdo").string(), (dir_ / "house.JDN").string());
        hooks.runCalculation();
        ASSERT_FALSE(calc::driver().RunFailed) << core::app().MessageText;
    }
    static void ReadBack(const std::string& text) {
        filetest::ResetModel();
        ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(text), "again.Jdt"), 0);
    }

    fs::path dir_;
    std::unique_ptr<platform::Ui> previousUi_;
    std::unique_ptr<app::StartOutcome> started_;
    std::unique_ptr<uigeneral::GeneralItemsWindow> window_;
};

TEST_F(GeneralItemsOnSample, TorsionMethodReachesTheReportAndTheFile) {
    const std::string without = Saved();
    window_->Tabs()->setCurrentIndex(7);
    QApplication::processEvents();
    auto* option = qobject_cast<QRadioButton*>(window_->Control("NjOption(3)"));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->text(),
              QStringLiteral("［令第４６条２項］（ねじれ補正係数を1.0未満にしない）"));
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    ASSERT_EQ(core::general().TorsionMethod, 2);
    const std::string chosen = Saved();

    Calculate();
    const std::string report =
        core::Cp932ToUtf8(filetest::ReadAll(report::engine::lineEngine().ReportFilePath));
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.find("令４６条第２項"), std::string::npos);
    // Each line of the work file starts with its one-character control column.
    EXPECT_NE(report.find("\n     ねじれ補正係数（α≧1.0）"), std::string::npos);
    EXPECT_EQ(report.find("令４６条１項では"), std::string::npos);

    // The method's line, and the summary sheet's line that marks clause 2 as applied (the
    // writer derives it from the route switch).
    const auto differing = filetest::DifferingLines(without, chosen);
    ASSERT_EQ(differing.size(), 2u);
    EXPECT_EQ(differing[0], " .15  2  0  0  0 \r");
    EXPECT_EQ(differing[1], " 0  1  2 \r");
    ReadBack(chosen);
    const auto& g = core::general();
    EXPECT_EQ(g.TorsionMethod, 2);
    EXPECT_EQ(g.Routes.AllowableStressRoute, 1);
    EXPECT_EQ(g.Routes.Article46Clause2, 1);
    EXPECT_EQ(g.Routes.TorsionFactorFloor, 1);
}

TEST_F(GeneralItemsOnSample, SpacingTypedInTheEditorMovesItsLine) {
    const std::string without = Saved();
    const int32_t before = core::plan().GridSpacingTable(0, 2);
    const int32_t line3 = core::plan().GridPositions(0, 3);
    window_->Tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    uigeneral::GridEditorView* view = window_->GridView();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->CellRect(2, 2).center());
    QTest::keyClicks(view->CellBox(), "1365");
    ASSERT_EQ(core::plan().GridSpacingTable(0, 2), 136500);
    EXPECT_EQ(core::app().PlanGridChanged, -1);
    const std::string edited = Saved();
    EXPECT_EQ(filetest::DifferingLines(without, edited).size(), 1u);
    ReadBack(edited);
    geometry::BuildGridPositions();
    EXPECT_EQ(core::plan().GridSpacingTable(0, 2), 136500);
    EXPECT_EQ(core::plan().GridPositions(0, 3), line3 + 136500 - before);
}

// A long-term bending limit past 1.0001 stops the calculation with its error line; a wall
// multiplier ceiling of 10 only warns.
TEST_F(GeneralItemsOnSample, SpecialAndBasicSettingsReachTheCheckBeforeACalculation) {
    window_->Tabs()->setCurrentIndex(12);
    QApplication::processEvents();
    auto* bending = qobject_cast<QLineEdit*>(window_->Control("HariMaxJgTextL(1)"));
    ASSERT_NE(bending, nullptr);
    bending->setFocus();
    bending->selectAll();
    QTest::keyClicks(bending, "1.2");
    ASSERT_FLOAT_EQ(core::general().BeamRatioLimits[0], 1.2f);
    auto& hooks = app::calculationHooks();
    hooks.setCalcMode(0);
    hooks.setResultPaths((dir_ / "house.Jdo").string(), (dir_ / "house.JDN").string());
    hooks.runCalculation();
    // The check before the calculation stops it: no member design begins.
    EXPECT_GT(calc::driver().InputErrorCount + calc::driver().CheckErrorCount, 0);
    EXPECT_EQ(calc::driver().MemberDesignDone, 0);
    EXPECT_NE(core::app().MessageText.find(
                  "    Error!    梁：  曲げ検定比の上限（長期）の値が不正です。"),
              std::string::npos)
        << core::app().MessageText;

    bending->selectAll();
    QTest::keyClicks(bending, "1");
    window_->Tabs()->setCurrentIndex(11);
    QApplication::processEvents();
    auto* ceiling = qobject_cast<QComboBox*>(window_->Control("Combo93(0)"));
    ASSERT_NE(ceiling, nullptr);
    ceiling->setFocus();
    ceiling->lineEdit()->selectAll();
    QTest::keyClicks(ceiling->lineEdit(), "10");
    ASSERT_EQ(core::general().WallMultiplierLimit, 10);
    Calculate();
    EXPECT_NE(core::app().MessageText.find("    Warning!  壁倍率の上限 が７倍を超えています。"),
              std::string::npos)
        << core::app().MessageText;
}

// Kinds chosen in the beam-material dialog reach the file and come back.
TEST_F(GeneralItemsOnSample, BeamMaterialsReadBack) {
    const std::string without = Saved();
    window_->Tabs()->setCurrentIndex(11);
    QApplication::processEvents();
    bool seen = false;
    QTimer::singleShot(0, window_.get(), [&seen] {
        auto* dialog =
            qobject_cast<uigeneral::BeamMaterialDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        seen = true;
        dialog->Combo(0)->setCurrentIndex(dialog->Combo(0)->findText(QStringLiteral("2")));
        dialog->Combo(1)->setCurrentIndex(dialog->Combo(1)->findText(QStringLiteral("なし")));
        dialog->Combo(2)->setCurrentIndex(dialog->Combo(2)->findText(QStringLiteral("3")));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(qobject_cast<QPushButton*>(window_->Control("Command1")), Qt::LeftButton);
    ASSERT_TRUE(seen);
    const std::string edited = Saved();
    // The file keeps kinds 0 and 1 in one section and kinds 2..11 in a row of the settings
    // grid: those two lines change, nothing else.
    const auto differing = filetest::DifferingLines(without, edited);
    ASSERT_EQ(differing.size(), 2u);
    EXPECT_EQ(differing[0].rfind(" 2  0 ", 0), 0u) << differing[0];
    EXPECT_EQ(differing[1].rfind(" 0  0  3  0 ", 0), 0u) << differing[1];
    ReadBack(edited);
    const auto& kinds = core::general().BeamTimberKinds;
    EXPECT_EQ(kinds[0], 2);
    EXPECT_EQ(kinds[1], 0);
    EXPECT_EQ(kinds[2], 3);
}

// A zoning file chosen with "参照..." is saved relative to the project's folder.
TEST_F(GeneralItemsOnSample, ZoningFileChosenIsSavedRelative) {
    const std::string zone = (dir_ / "zones" / "a.Jdt").string();
    window_->SetZoneFileChooser(
        [&zone](const uigeneral::ZoneFileRequest&) { return std::optional<std::string>(zone); });
    window_->Tabs()->setCurrentIndex(12);
    QApplication::processEvents();
    QTest::mouseClick(qobject_cast<QPushButton*>(window_->Control("SkipBrowseButton(0)")),
                      Qt::LeftButton);
    EXPECT_EQ(qobject_cast<QLineEdit*>(window_->Control("SkipText(0)"))->text().toStdString(),
              zone);
    const std::string saved = Saved();
    EXPECT_NE(saved.find(":GENERAL27\r\nzones/a.Jdt\r\n*\r\n"), std::string::npos);
    ReadBack(saved);
    // The reader keeps the path as written; against the project's folder it is the file chosen.
    EXPECT_EQ(core::general().ZoneFiles[0], "zones/a.Jdt");
    EXPECT_EQ(datafile::SubFilePath(1, core::general().ZoneFiles[0], dir_.string()), zone);
}

// "6OO" (letter O) typed into the soil bearing box, "9l0" into a grid spacing: the boxes show
// the texts as wrong at once, leaving them, saving and calculating are refused with the
// invalid-value box, and a refill keeps what was typed. Mended, the values reach the file.
TEST_F(GeneralItemsOnSample, ALetterInANumberBoxReachesNeitherTheFileNorTheCalculation) {
    app::MainForm& form = *started_->program.form;
    const fs::path file = dir_ / "house.Jdt";
    const std::string onDisk = filetest::ReadAll(file);
    const std::vector<std::string> refused{"入力値が不正です。"};

    window_->Tabs()->setCurrentIndex(0);
    QApplication::processEvents();
    auto* soil = qobject_cast<QLineEdit*>(window_->Control("Text11"));
    ASSERT_NE(soil, nullptr);
    soil->setFocus();
    soil->selectAll();
    QTest::keyClicks(soil, "6OO");
    EXPECT_EQ(soil->text(), QStringLiteral("6OO"));
    EXPECT_TRUE(soil->styleSheet().contains(QStringLiteral("#c00000"))) << "shown as wrong at once";
    platform::headless()->Clear();
    QTest::keyClick(soil, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(FirstLines(filetest::BoxTexts()), refused);
    EXPECT_EQ(QApplication::focusWidget(), soil);
    // The window refills its pages when it becomes active again: the text typed stays.
    window_->Refill();
    EXPECT_EQ(soil->text(), QStringLiteral("6OO"));

    // Saving and calculating stop at the box.
    window_->Tabs()->setCurrentIndex(2);
    calc::driver().CalcMode = 77;
    platform::headless()->Clear();
    form.RunCommand({"SaveItem", -1});
    form.RunCommand({"CalcItem", 0});
    EXPECT_EQ(FirstLines(filetest::BoxTexts()), (std::vector<std::string>{refused[0], refused[0]}));
    EXPECT_EQ(filetest::ReadAll(file), onDisk);
    EXPECT_EQ(calc::driver().CalcMode, 77) << "no calculation was started";
    EXPECT_EQ(window_->Tabs()->currentIndex(), 0) << "the box's page comes forward";
    EXPECT_EQ(QApplication::focusWidget(), soil);

    // A grid spacing is held the same way: its cell is not left.
    soil->selectAll();
    QTest::keyClicks(soil, "600");
    window_->Tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    uigeneral::GridEditorView* view = window_->GridView();
    const int32_t spacing = core::plan().GridSpacingTable(0, 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->CellRect(2, 2).center());
    QTest::keyClicks(view->CellBox(), "9l0");
    EXPECT_EQ(core::plan().GridSpacingTable(0, 2), 900) << "the 9 typed first";
    platform::headless()->Clear();
    QTest::keyClick(view->CellBox(), Qt::Key_Tab);
    form.RunCommand({"SaveItem", -1});
    EXPECT_EQ(FirstLines(filetest::BoxTexts()), (std::vector<std::string>{refused[0], refused[0]}));
    EXPECT_EQ(filetest::ReadAll(file), onDisk);
    view->CellBox()->selectAll();
    QTest::keyClicks(view->CellBox(), "1820");

    form.RunCommand({"SaveItem", -1});
    const std::string saved = core::Cp932ToUtf8(filetest::ReadAll(file));
    ASSERT_NE(saved, core::Cp932ToUtf8(onDisk));
    ReadBack(saved);
    EXPECT_FLOAT_EQ(core::general().SoilBearingCapacity, 600.0f);
    EXPECT_EQ(core::plan().GridSpacingTable(0, 2), 182000);
    EXPECT_NE(spacing, 182000);
}

bool LooksWrong(const QLineEdit* box) {
    return box->styleSheet().contains(QStringLiteral("#c00000"));
}

// The snow depth box holds a depth beyond its ±9999 (12000) or a number being typed ("-", " ",
// "&H", "1e"): the project keeps the number typed on the way (1200; the 1 of "1e"), never the
// limit nor 0; the box looks as usual while the cursor is in a number being typed and red for the
// depth beyond the limit; leaving it, saving and calculating are refused. An emptied box is 0, as
// before. Values beyond a limit in other pages' boxes and in the summary sheet are refused the
// same way, never held at the limit. Mended, every value reaches the file.
TEST_F(GeneralItemsOnSample, AHalfTypedNumberOrAValueBeyondItsLimitIsRefusedNotStored) {
    app::MainForm& form = *started_->program.form;
    const fs::path file = dir_ / "house.Jdt";
    const std::string onDisk = filetest::ReadAll(file);
    const std::vector<std::string> refused{"入力値が不正です。"};
    auto& g = core::general();
    const int16_t snow = g.SnowDepth;
    ASSERT_NE(snow, 0) << "the sample has snow";

    window_->Tabs()->setCurrentIndex(0);
    QApplication::processEvents();
    auto* depth = qobject_cast<QLineEdit*>(window_->Control("Text13"));
    ASSERT_NE(depth, nullptr);
    const std::vector<std::pair<const char*, int16_t>> halfTyped = {
        {"12000", 1200}, {"-", 1200}, {" ", 1200}, {"&H", 1200}, {"1e", 1}};
    for (const auto& [typed, kept] : halfTyped) {
        SCOPED_TRACE(std::string("'") + typed + "'");
        depth->setFocus();
        depth->selectAll();
        QTest::keyClicks(depth, typed);
        ASSERT_EQ(depth->text().toStdString(), typed);
        EXPECT_EQ(g.SnowDepth, kept);
        EXPECT_EQ(LooksWrong(depth), std::string(typed) == "12000");
        platform::headless()->Clear();
        QTest::keyClick(depth, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(FirstLines(filetest::BoxTexts()), refused);
        EXPECT_EQ(QApplication::focusWidget(), depth);
        EXPECT_TRUE(LooksWrong(depth)) << "refused, it shows so";
        platform::headless()->Clear();
        form.RunCommand({"SaveItem", -1});
        EXPECT_EQ(FirstLines(filetest::BoxTexts()), refused);
        EXPECT_EQ(filetest::ReadAll(file), onDisk);
        EXPECT_EQ(g.SnowDepth, kept);
    }
    calc::driver().CalcMode = 77;
    platform::headless()->Clear();
    form.RunCommand({"CalcItem", 0});
    EXPECT_EQ(FirstLines(filetest::BoxTexts()), refused);
    EXPECT_EQ(calc::driver().CalcMode, 77) << "no calculation was started";
    // Emptied, the box is 0 and may be left.
    depth->selectAll();
    QTest::keyClick(depth, Qt::Key_Backspace);
    EXPECT_EQ(g.SnowDepth, 0);
    platform::headless()->Clear();
    QTest::keyClick(depth, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(filetest::BoxTexts().empty());
    depth->setFocus();
    QTest::keyClicks(depth, "45");

    struct Beyond {
        int page;
        const char* control;
        const char* typed;  // beyond what the item takes
        double onTheWay;    // the item after the text less its last character
        const char* mended;
        std::function<double()> item;
    };
    const Beyond beyond[] = {
        {0, "Combo4", "10000", 1000, "34", [&g] { return g.BaseWindSpeed; }},
        {7, "Combo72", "99999", 9999, "120", [&g] { return g.WallStiffnessFactor; }},
        {11, "Combo93(0)", "40000", 4000, "7", [&g] { return g.WallMultiplierLimit; }},
        {11, "YBtext(0)", "35", 3000, "12.5", [&g] { return g.FloorShearStrength; }},
        {11, "Combo91(0)", "1000", 1000, "13.5", [&g] { return g.BeamWidths[0]; }},
    };
    for (const Beyond& b : beyond) {
        SCOPED_TRACE(b.control);
        window_->Tabs()->setCurrentIndex(b.page);
        QApplication::processEvents();
        QWidget* control = window_->Control(b.control);
        auto* box = qobject_cast<QLineEdit*>(control);
        if (auto* combo = qobject_cast<QComboBox*>(control)) box = combo->lineEdit();
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, b.typed);
        EXPECT_EQ(b.item(), b.onTheWay) << "not held at the limit";
        EXPECT_TRUE(LooksWrong(box));
        platform::headless()->Clear();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(FirstLines(filetest::BoxTexts()), refused);
        box->selectAll();
        QTest::keyClicks(box, b.mended);
        EXPECT_FALSE(LooksWrong(box));
    }

    // The summary sheet's storeys below ground: 99999 is refused, not held at 32767.
    uisummary::SummaryWindow* summary = app::ShowSummaryWindow(form);
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(summary));
    auto* below = qobject_cast<QLineEdit*>(summary->Control("gText4(3)"));
    ASSERT_NE(below, nullptr);
    below->setFocus();
    below->selectAll();
    QTest::keyClicks(below, "99999");
    EXPECT_EQ(g.SummaryStoreys[1], 9999);
    platform::headless()->Clear();
    form.RunCommand({"SaveItem", -1});
    EXPECT_EQ(FirstLines(filetest::BoxTexts()), refused);
    EXPECT_EQ(filetest::ReadAll(file), onDisk);
    below->selectAll();
    QTest::keyClicks(below, "1");

    platform::headless()->Clear();
    form.RunCommand({"SaveItem", -1});
    EXPECT_TRUE(filetest::BoxTexts().empty()) << filetest::BoxTexts().front();
    ReadBack(core::Cp932ToUtf8(filetest::ReadAll(file)));
    EXPECT_EQ(g.SnowDepth, 45);
    EXPECT_EQ(g.BaseWindSpeed, 34);
    EXPECT_EQ(g.WallStiffnessFactor, 120);
    EXPECT_EQ(g.WallMultiplierLimit, 7);
    EXPECT_FLOAT_EQ(g.FloorShearStrength, 12500);
    EXPECT_EQ(g.BeamWidths[0], 135);
    EXPECT_EQ(g.SummaryStoreys[1], 1);
}

// The names of the four user-defined uses, typed in the live-load dialog, are saved and read
// back in their rows, and the report names a storey's use with its own name.
TEST_F(GeneralItemsOnSample, LiveLoadNamesReachTheFileAndTheReportInTheirRows) {
    {
        uigeneral::LiveLoadDialog dialog(window_.get());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const char* const names[] = {"書庫", "倉庫", "機械室", "車庫"};
        for (int u = 1; u <= 4; ++u) {
            QLineEdit* name = dialog.Box(uigeneral::LiveLoadForm::NameBox(u));
            name->setFocus();
            name->selectAll();
            // Japanese text comes as key events carrying their text, as an input method hands it
            // over.
            for (const QChar ch : QString::fromUtf8(names[u - 1]))
                QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            for (int j = 0; j < 3; ++j) {
                QLineEdit* load = dialog.Box(uigeneral::LiveLoadForm::LoadBox(j, u));
                load->setFocus();
                load->selectAll();
                QTest::keyClicks(load, QString::number(7800 - 100 * u - 1000 * j));
            }
        }
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    ReadBack(Saved());
    {
        uigeneral::LiveLoadForm again;
        EXPECT_EQ(again.Name(1), "書庫");
        EXPECT_EQ(again.Name(4), "車庫");
        EXPECT_EQ(again.Load(0, 1), "7700");
    }
    // Storey 2 on the first user-defined use, storey 1 on the fourth.
    core::general().StoreyUses[2] = 21;
    core::general().StoreyUses[1] = 24;
    Calculate();
    const std::string report =
        core::Cp932ToUtf8(filetest::ReadAll(report::engine::lineEngine().ReportFilePath));
    EXPECT_NE(report.find("２階  書庫"), std::string::npos);
    EXPECT_NE(report.find("１階  車庫"), std::string::npos);
    EXPECT_EQ(report.find("倉庫"), std::string::npos);
}

}  // namespace

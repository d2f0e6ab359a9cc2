// The program started on the two-storey sample with the general-items window open: a torsion
// method chosen on the design-policy page reaches the calculation's report and the saved file;
// a spacing typed into the grid editor moves its grid line in the file read back; the settings
// pages reach the check before a calculation, the beam-material dialog and the zoning files
// the saved file.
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
#include <memory>
#include <optional>
#include <string>

#include "app/program_state.h"
#include "app/shell_hooks.h"
#include "app/tests/qt_test_app.h"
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
#include "geometry/grid_positions.h"
#include "platform/ui.h"
#include "report_engine/line_engine.h"
#include "ui/general/beam_material_qt.h"
#include "ui/general/general_window_qt.h"
#include "ui/general/grid_editor_qt.h"

namespace fs = std::filesystem;

namespace {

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
    EXPECT_EQ(option->text(), QStringLiteral("［令第４６条２項］（ねじれ補正係数を1.0未満にしない）"));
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
    EXPECT_NE(core::app().MessageText.find("    Error!    梁：  曲げ検定比の上限（長期）の値が不正です。"),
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
    EXPECT_NE(core::app().MessageText.find("    Warning!  壁倍率の上限 が７倍を超えています。"), std::string::npos)
        << core::app().MessageText;
}

// Kinds chosen in the beam-material dialog reach the file and come back.
TEST_F(GeneralItemsOnSample, BeamMaterialsReadBack) {
    const std::string without = Saved();
    window_->Tabs()->setCurrentIndex(11);
    QApplication::processEvents();
    bool seen = false;
    QTimer::singleShot(0, window_.get(), [&seen] {
        auto* dialog = qobject_cast<uigeneral::BeamMaterialDialog*>(QApplication::activeModalWidget());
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
    window_->SetZoneFileChooser([&zone](const uigeneral::ZoneFileRequest&) { return std::optional<std::string>(zone); });
    window_->Tabs()->setCurrentIndex(12);
    QApplication::processEvents();
    QTest::mouseClick(qobject_cast<QPushButton*>(window_->Control("SkipBrowseButton(0)")), Qt::LeftButton);
    EXPECT_EQ(qobject_cast<QLineEdit*>(window_->Control("SkipText(0)"))->text().toStdString(), zone);
    const std::string saved = Saved();
    EXPECT_NE(saved.find(":GENERAL27\r\nzones/a.Jdt\r\n*\r\n"), std::string::npos);
    ReadBack(saved);
    // The reader keeps the path as written; against the project's folder it is the file chosen.
    EXPECT_EQ(core::general().ZoneFiles[0], "zones/a.Jdt");
    EXPECT_EQ(datafile::SubFilePath(1, core::general().ZoneFiles[0], dir_.string()), zone);
}

}  // namespace

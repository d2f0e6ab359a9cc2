// The program started on the two-storey sample with the general-items window open: a torsion
// method chosen on the design-policy page reaches the calculation's report and the saved file;
// a spacing typed into the grid editor moves its grid line in the file read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <memory>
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
#include "datafile/tests/file_test_util.h"
#include "datafile/write_file.h"
#include "geometry/grid_positions.h"
#include "platform/ui.h"
#include "report_engine/line_engine.h"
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
    EXPECT_EQ(core::app().GridChanged, -1);
    const std::string edited = Saved();
    EXPECT_EQ(filetest::DifferingLines(without, edited).size(), 1u);
    ReadBack(edited);
    geometry::BuildGridPositions();
    EXPECT_EQ(core::plan().GridSpacingTable(0, 2), 136500);
    EXPECT_EQ(core::plan().GridPositions(0, 3), line3 + 136500 - before);
}

}  // namespace

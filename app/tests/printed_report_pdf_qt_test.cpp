// The printed report of the two-storey sample through the Qt printer back end into a PDF, as
// the print dialog prints it after a calculation: with the pull-out calculation the diaphragm
// diagram pages follow the load tables, and after an N-value run its chapter carries the
// frame-line elevations and the pull-out plans. Every page has ink. TML_KEEP_REPORT_PDF names a
// folder that keeps both PDFs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/main_program_qt.h"
#include "app/program_state.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "shell/tests/qt_test_app.h"
#include "app/tests/sample_program.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/run.h"
#include "calc/nvalue/nvalue_output.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "datafile/section_state.h"
#include "platform/qt_backends.h"
#include "platform/ui.h"
#include "print/tests/print_qt_app.h"
#include "report/report_run.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"

namespace fs = std::filesystem;

namespace {

class PrintedReportPdf : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        if (std::system(
                "command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "poppler-utils are not installed";
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        started_ = apptest::StartOnSample("tml_report_pdf", dir_);
        ASSERT_NE(started_, nullptr);
    }
    void TearDown() override {
        started_.reset();
        app::ResetProgramState();
        if (previousUi_) platform::SetUi(std::move(previousUi_));
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Calculate(int32_t mode) {
        auto& hooks = app::calculationHooks();
        hooks.setCalcMode(mode);
        hooks.setResultPaths((dir_ / "house.Jdo").string(), (dir_ / "house.JDN").string());
        hooks.runCalculation();
        ASSERT_FALSE(calc::driver().RunFailed) << core::app().MessageText;
    }

    // Prints `print` onto a PDF and returns its path.
    fs::path PrintToPdf(const std::string& name, const std::function<void()>& print) {
        const fs::path pdf = dir_ / name;
        {
            platform::QtPrinterSurface surface(pdf.string());
            auto& e = report::engine::lineEngine();
            e.Printer = &surface;
            core::app().PrintMode = 1;
            core::app().PrintRunActive = -1;
            print();
            e.Printer = nullptr;
            core::app().PrintMode = 0;
            core::app().PrintRunActive = 0;
        }
        if (const char* keep = std::getenv("TML_KEEP_REPORT_PDF"))
            fs::copy_file(pdf, fs::path(keep) / name, fs::copy_options::overwrite_existing);
        return pdf;
    }
    static int PdfPages(const std::string& text) {
        int pages = 0;
        for (char c : text) pages += c == '\f' ? 1 : 0;
        return pages;
    }

    fs::path dir_;
    std::unique_ptr<platform::Ui> previousUi_;
    std::unique_ptr<app::StartOutcome> started_;
};

TEST_F(PrintedReportPdf, DiagramPagesAndTheNValueChapterReachThePaper) {
    core::general().BeamJointPullOut = 1;
    Calculate(calc::calc_mode::kAll);
    // What the print dialog hands over: every item it offers ticked, the tables as lists. The
    // sub program's files the sample links are not beside this copy: the copy links none.
    datafile::sections().SubProgramFiles = {};
    auto& items = report::engine::printChoices().PrintItems;
    for (auto& item : items) item.Ticked = item.Enabled;
    auto& tableForms = report::engine::tableFormHooks();
    const auto savedTableForms = tableForms;
    tableForms.ColumnTableForm = [] { return int16_t{0}; };
    tableForms.BeamTableForm = [] { return int16_t{0}; };
    const calc::DriverState& d = calc::driver();
    const report::engine::ReportRunFlags flags{d.MemberDesignDone, d.SecondaryDesignDone,
                                               d.RunMode};
    // The report of the run the program keeps, as the print dialog prints it.
    const std::shared_ptr<const calc::Run> run = app::shell().LastRun;
    ASSERT_TRUE(run);
    const fs::path report = PrintToPdf("report.pdf", [&] { report::RunReport(*run, flags); });
    EXPECT_TRUE(platform::headless()->Shown().empty()) << platform::headless()->Shown()[0].text;
    const std::string text = printtest::PdfText(report);
    for (const char* title : {"Ｑ図", "Ｍ図", "Ｍｆ図"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    EXPECT_EQ(text.find("not implemented"), std::string::npos);
    const int pages = PdfPages(text);
    ASSERT_GT(pages, 10);
    const std::vector<long> dark = printtest::RenderedPdfDarkPixels(report);
    ASSERT_EQ(dark.size(), static_cast<size_t>(pages));
    for (int page = 1; page <= pages; ++page) EXPECT_GT(dark[page - 1], 0) << page;

    Calculate(calc::calc_mode::kNValueBuilding);
    const fs::path nvalue = PrintToPdf("nvalue.pdf", [] { calc::RunNValueOutput(); });
    EXPECT_TRUE(platform::headless()->Shown().empty()) << platform::headless()->Shown()[0].text;
    const std::string nText = printtest::PdfText(nvalue);
    EXPECT_NE(nText.find("通り →"), std::string::npos);
    EXPECT_NE(nText.find("柱頭引き抜き力（kN）"), std::string::npos);
    EXPECT_EQ(nText.find("not implemented"), std::string::npos);
    const int nPages = PdfPages(nText);
    ASSERT_GT(nPages, 2);
    const std::vector<long> nDark = printtest::RenderedPdfDarkPixels(nvalue);
    ASSERT_EQ(nDark.size(), static_cast<size_t>(nPages));
    for (int page = 1; page <= nPages; ++page) EXPECT_GT(nDark[page - 1], 0) << page;
    tableForms = savedTableForms;
}

}  // namespace

// The force plans and frame elevations through the Qt printer back end into a PDF: one figure
// per page, each page carrying its values and its drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "calc/driver/tests/loads_fixture.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/tie_down_hardware.h"
#include "platform/qt_backends.h"
#include "print/force_plan.h"
#include "print/frame_elevation.h"
#include "print/tests/print_qt_app.h"
#include "print/tests/printed_figure_fixture.h"
#include "report_engine/line_engine.h"

namespace {

std::filesystem::path PdfFiguresTemp(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("tml_figures_" + std::to_string(::getpid()) + "_" + name);
}

// The command must write its result to `out`, which is read and then deleted. A failed command
// gives an empty text, so the caller's search for a value fails instead of reading an old file.
std::string PdfFiguresCommandOutput(const std::string& command, const std::filesystem::path& out) {
    if (std::system(command.c_str()) != 0) return "";
    std::ifstream in(out, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(out);
    return text;
}

class FiguresPdf : public loadstest::LoadsFixture {};

TEST_F(FiguresPdf, EachFigureReachesItsPage) {
    printtest::EnsureQtApp();
    // Both tools are needed for the checks, so the test is skipped before any state is set up.
    if (std::system(
            "command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils are not installed";
    figuretest::NameFigureGridLines();
    auto& plan = core::plan();
    const int16_t g = plan.GridCapacity;
    plan.UsedGridExtent = {5, 5};
    calc::driver().UsedGridExtentMax = 5;
    calc::driver().LowestPlaneStorey = 1;
    calc::driver().StoreyHeights[1] = 2.9f;
    calc::driver().StoreyHeights[2] = 2.8f;
    // The tables need their dimensions before values are stored. They are sized by the grid
    // capacity, not by the five grid lines in use.
    calc::takedown().NodeLoadTable.Dimension(5, 8, g, g);
    calc::DimensionTraceTables();
    calc::CreateHardwareForceTable();
    calc::tieDown().ColumnUpliftForces.Dimension(2, 1, 4, g, g, 1);
    for (int16_t s : {1, 2})
        for (int16_t x : {1, 3, 5})
            for (int16_t y : {1, 5}) AddColumn(s, x, y);
    AddBearingWall(1, 1, 1, 3, 1).SheathingMultiplier = 2.5f;
    AddBearingWall(2, 1, 1, 3, 1).BracingCode = 2;
    // Forces are stored a thousand times larger than printed: 21870 appears as 21.87 on the first
    // page.
    calc::takedown().NodeLoadTable(0, 1, 3, 1) = 21870;
    auto& trace = calc::traceTables();
    const int16_t c = calc::TieDownHardwareCase();
    calc::tieDown().HardwareForceTable(1, c, 1, 3, 1) = -9120;
    // The two senses differ so that the larger pull is the one expected: -9120 against -8000
    // prints as →/9.12, without its sign, on the third page.
    calc::tieDown().ColumnUpliftForces(2, 1, 1, 3, 1, 0) = -9120;
    calc::tieDown().ColumnUpliftForces(2, 1, 1, 3, 1, 1) = -8000;
    for (int16_t s : {1, 2})
        for (int16_t p : {1, 3}) {
            trace.NodeCodeMap(1, 1, s, p) = calc::node_code::kColumn;
            // The two ends of the wall get opposite signs, in every force case from 0 to 5; the
            // 6430 end gives the 6.43 looked for on the second page.
            for (int16_t k = 0; k <= 5; ++k)
                trace.NodeWallForces(k, 1, 1, s, p, 0) = p == 1 ? -6430.0f : 6430.0f;
        }
    figuretest::SetFigureWallRow({3100, 3200, 3300}, {6430, 6430, 6430});

    const auto pdf = PdfFiguresTemp("figures.pdf");
    {
        // The engine keeps a pointer to this local surface, hence the inner block: finish the
        // document, clear Printer, then let the surface go.
        platform::QtPrinterSurface surface(pdf.string());
        figuretest::StartFigurePrinter(surface);
        // The drawing order fixes the page numbers: plans of kind 0, 9 and 33, then the elevations
        // for load cases 1 and 4. The expected values below follow the same order.
        print::DrawForcePlan(1, 0, 0, -1, -1, -1);
        report::engine::NewPrinterPage(false);
        print::DrawForcePlan(2, 9, 0, -1, -1, -1);
        report::engine::NewPrinterPage(false);
        print::DrawForcePlan(1, 33, 0, -1, -1, -1);
        for (int16_t loadCase : {1, 4}) {
            report::engine::NewPrinterPage(false);
            int16_t first = -1;
            print::DrawFrameElevation(loadCase, 1, 1, first, 0);
        }
        surface.EndDoc();
        report::engine::lineEngine().Printer = nullptr;
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const char* expected[] = {"21.87", "6.43", "→/9.12", "6.43", "0.5"};
    const std::vector<long> dark = printtest::RenderedPdfDarkPixels(pdf);
    // Guards the indexing in the loop: pages count from 1 for pdftotext, the arrays from 0.
    ASSERT_EQ(dark.size(), 5u);
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        const auto txt = PdfFiguresTemp("page.txt");
        // Equal first and last page numbers limit the text to one page, so a value printed on
        // another page cannot satisfy the check.
        const std::string text = PdfFiguresCommandOutput(
            "pdftotext -enc UTF-8 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                " '" + pdf.string() + "' '" + txt.string() + "'",
            txt);
        EXPECT_NE(text.find(expected[page - 1]), std::string::npos) << text;
        EXPECT_GT(dark[page - 1], 100);
    }
    // Setting this environment variable to any value keeps the PDF for viewing.
    if (std::getenv("TML_KEEP_FIGURES_PDF") == nullptr) std::filesystem::remove(pdf);
}

}  // namespace

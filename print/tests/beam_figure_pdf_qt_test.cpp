// The beam figures on the Qt printer back end: both figure files replayed on a PDF page each,
// and the figure printed beside the report text in a printer run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calc/members/beam_block.h"
#include "core/app_state.h"
#include "platform/qt_backends.h"
#include "print/beam_figure.h"
#include "print/metafile.h"
#include "print/tests/print_qt_app.h"
#include "print/tests/printed_figure_fixture.h"
#include "report_engine/line_engine.h"

namespace {

// Gives each test process a folder of its own, named by process id and emptied first in case an
// earlier process with that id left files. TearDown clears the engine's Printer again, since the
// surface is a local of the test and a test body left by an exception would skip its own clearing.
class BeamFigurePdf : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("tml_beamfig_pdf_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        report::engine::lineEngine().Printer = nullptr;
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(BeamFigurePdf, FilesAndPrintedFigureMarkTheirPages) {
    printtest::EnsureQtApp();
    // The shell's lookup returns nonzero when the tool is absent. The page counts depend on it, so
    // the test is skipped rather than failed.
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm is not installed";
    core::app().WorkFolder = dir_.string() + "/";
    print::beamFigureTable() = {};
    auto& loads = calc::currentBeamBlock().BeamLoadList;
    loads.Dimension(1);
    loads[0].Kind = 1024, loads[0].Position1 = 2, loads[0].Position2 = 5;
    std::vector<int16_t> flags(static_cast<size_t>(core::plan().MaxGrid) + 1, 0);
    flags[4] = -1;
    print::WriteBeamFigure(1, 1, 0, 1, 1, 7, 546, flags, 12, 0);  // hr0: loaded beam
    print::WriteBeamFigure(0, 1, 0, 1, 1, 7, 546, std::vector<int16_t>(), 30,
                           -1);  // hr1: wind beam

    const auto pdf = dir_ / "beams.pdf";
    {
        // The inner block destroys the surface before the PDF is read back, and Printer is nulled
        // inside it so that no pointer outlives the surface.
        platform::QtPrinterSurface surface(pdf.string());
        figuretest::StartFigurePrinter(surface);
        print::PrintBeamFigure(1, 1, 0, 1, 1, 7, 546, flags, -2, 0);  // page 1
        for (const char* name : {"hr0.WMF", "hr1.WMF"}) {             // pages 2 and 3
            surface.NewPage();
            std::ifstream in(dir_ / name, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            print::PlayMetafile(bytes, surface, print::PlayRect{1440, 2880, 4320, 4320});
        }
        // The blank page is the baseline: each figure page must have over 100 dark pixels more
        // than this one.
        surface.NewPage();  // page 4 left blank
        surface.EndDoc();
        report::engine::lineEngine().Printer = nullptr;
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::vector<long> dark = printtest::RenderedPdfDarkPixels(pdf);
    ASSERT_EQ(dark.size(), 4u);
    const long plain = dark[3];
    ASSERT_GE(plain, 0);
    for (int page = 1; page <= 3; ++page) EXPECT_GT(dark[page - 1], plain + 100) << "page " << page;
    // TearDown deletes the folder, so the PDF is copied out here for viewing by eye; the variable
    // names an existing folder.
    if (const char* keep = std::getenv("TML_KEEP_BEAM_FIGURES_PDF"))
        std::filesystem::copy_file(pdf, std::filesystem::path(keep) / "beam_figures.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

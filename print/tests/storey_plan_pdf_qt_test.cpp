// Storey plans of every kind a report asks for, drawn through the Qt back end into a PDF: the
// plan area holds ink and the grid names are in the text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "calc/polyloads/polygon_loads.h"
#include "core/levels.h"
#include "platform/qt_backends.h"
#include "print/tests/print_qt_app.h"
#include "print/tests/storey_plan_fixture.h"

namespace plantest {

namespace {

// The process id keeps test processes running at the same time from overwriting each other's
// files.
std::filesystem::path StoreyPlanTempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("tml_plan_" + std::to_string(::getpid()) + "_" + name);
}

// A file that cannot be opened gives an empty string, which the callers' own checks then turn into
// a failure.
std::string ReadPdfTestFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Dark pixels of a page rendered at `dpi` inside a rectangle given in twips.
int DarkPixelsIn(const std::filesystem::path& pdf, int dpi, float left, float top, float right,
                 float bottom) {
    const auto stem = StoreyPlanTempFile("page");
    const std::string command = "pdftoppm -gray -r " + std::to_string(dpi) +
                                " -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + stem.string() +
                                "'";
    // Minus one lies below every pixel count, so a failed rendering also fails a "more than"
    // expectation.
    if (std::system(command.c_str()) != 0) return -1;
    const auto pgm = stem.string() + ".pgm";
    std::istringstream in(ReadPdfTestFile(pgm));
    std::filesystem::remove(pgm);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels. Formatted reading would go
    // on skipping pixel bytes that happen to look like blanks, hence get() and the stream buffer
    // iterator.
    in.get();
    std::string pixels((std::istreambuf_iterator<char>(in)), {});
    // P5 is the binary grey format with one byte per pixel here; the size check keeps the index in
    // the loop below inside the string.
    if (magic != "P5" || pixels.size() < static_cast<size_t>(width) * height) return -1;
    // There are 1440 twips to the inch: 2200 twips at 100 dpi is pixel 152, the fraction being cut
    // off.
    auto px = [&](float twips) { return static_cast<int>(twips / 1440 * dpi); };
    int dark = 0;
    // The rectangle is cut to the page, and its right and bottom edges are exclusive. Pixels are
    // compared as unsigned bytes, since a light grey of 200 would be negative as a signed char and
    // count as dark.
    for (int y = std::max(0, px(top)); y < std::min(height, px(bottom)); ++y)
        for (int x = std::max(0, px(left)); x < std::min(width, px(right)); ++x)
            if (static_cast<unsigned char>(pixels[static_cast<size_t>(y) * width + x]) < 128)
                ++dark;
    return dark;
}

class StoreyPlanPdf : public StoreyPlanFixture {
  protected:
    void SetUp() override {
        StoreyPlanFixture::SetUp();
        printtest::EnsureQtApp();
        // Skipping in SetUp keeps the test body from running, while TearDown still runs.
        if (std::system(
                "command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "pdftotext or pdftoppm is not installed";
        auto& plan = core::plan();
        plan.UsedGridExtent = {5, 4};
        // Columns stand at X1, X3 and X5 on Y1 and Y4 in both storeys. Those of storey 2 are
        // through columns, which a plan of storey 1 can mark.
        for (int16_t x = 1; x <= 5; x += 2)
            for (int16_t y = 1; y <= 4; y += 3) {
                AddColumn(1, x, y);
                AddColumn(2, x, y).Through = 1;
            }
        AddBearingWall(1, 1, 1, 1, 4).WallMultiplier = 2.5f;
        AddBearingWall(1, 1, 1, 3, 1).WallMultiplier = 4.0f;
        AddWall(1, 3, 1, 5, 1);
        AddBeam(1, 1, 4, 5, 4);
        AddBeam(1, 3, 1, 3, 4, 2);
        auto& s = calc::beamDesign().BeamSpanTable[1][calc::AppendSpanRecord(1)];
        s.SourceTable = calc::span_source::kBeam;
        s.SourceIndex = 0;
        s.Depth = 240;
        s.StartJointCode = 101;
        auto& t = calc::diaphragmTables();
        // Regions are counted from 1: every level starts with one filler entry, so push_back puts
        // the real region at index 1.
        t.DiaphragmRegions.assign(3, std::vector<calc::DiaphragmRegion>(1));
        t.DiaphragmRegions[1].push_back({1, 1, 5, 4, 1960});
        t.DiaphragmRegionCount.assign(3, 0);
        t.DiaphragmRegionCount[1] = 1;
        auto& loads = calc::polyLoads();
        loads.LoadAreaPolygons.Dimension(8, 2);
        loads.LoadAreaPolygonCount[1] = 1;
        // Coordinates are millionths of a metre: the line runs along Y2 (0.91 m) from X1 to X5
        // (3.64 m).
        loads.LoadAreaPolygons(1, 0) = {0, 910000, 3640000, 910000};
    }
    void TearDown() override {
        // The load areas are global state, so the count goes back to zero for the tests that
        // follow.
        calc::polyLoads().LoadAreaPolygonCount[1] = 0;
        StoreyPlanFixture::TearDown();
    }
};

TEST_F(StoreyPlanPdf, EveryKindInksThePlanAndNamesTheGrid) {
    for (int16_t kind : {0, 2, 3, 4, 10, 12}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const auto pdf = StoreyPlanTempFile("kind" + std::to_string(kind) + ".pdf");
        {
            // The Qt surface lives only in this block. The engine's pointer must return to the
            // recording surface before the block ends, or it would point at a destroyed object.
            platform::QtPrinterSurface qt(pdf.string());
            auto& e = report::engine::lineEngine();
            e.Printer = &qt;
            report::engine::BeginPrinterPages();
            print::DrawStoreyPlan(1, kind, 1, 0, -1);
            // A line after the plan shows that ordinary report text still reaches the PDF. The
            // block is flushed before EndDoc, while the document is still open.
            report::engine::EndReportLine("END");
            report::engine::FlushReportBlock();
            qt.EndDoc();
            e.Printer = surface.get();
        }
        const auto& f = print::figureFrame();
        const auto& plan = core::plan();
        // The frame left by the last drawing gives the plan's rectangle: metres times twips per
        // metre, added to the origin for x and subtracted for y, because paper y grows downwards.
        const float right =
            f.FigureOriginX + f.FigureScale * core::GridPosition(0, plan.UsedGridExtent[0]);
        const float top =
            f.FigureOriginY - f.FigureScale * core::GridPosition(1, plan.UsedGridExtent[1]);
        EXPECT_GT(DarkPixelsIn(pdf, 100, static_cast<float>(f.FigureOriginX), top, right,
                               static_cast<float>(f.FigureOriginY)),
                  50);
        const auto txt = StoreyPlanTempFile("kind.txt");
        ASSERT_EQ(
            std::system(
                ("pdftotext -enc UTF-8 '" + pdf.string() + "' '" + txt.string() + "'").c_str()),
            0);
        const std::string text = ReadPdfTestFile(txt);
        std::filesystem::remove(txt);
        for (const char* name : {"X1", "X5", "Y1", "Y4", "END"})
            EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
        std::filesystem::remove(pdf);
    }
}

}  // namespace

}  // namespace plantest

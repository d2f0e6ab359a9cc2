// A ceiling given as polygon panels weighs its storey as the same ceiling in grid cells: a
// generated two-storey L-shaped house whose roofs lie in cells on the roof-framing levels over
// ceilings on the storey levels, once with those ceilings as two-way ceiling cells
// (testdata/ceiling_panel/cells.Jdt, "make_random_house 135 cells.Jdt --panels roofcells") and
// once with them as two ceiling panels over the same cells (panels.Jdt, "--panels ceiling").
// The eaves outside the ceilings are roof without ceiling in both, so the batch prints the same
// seismic weights (2.4.1) and the same message log for the two, with no shortfall the cells do
// not have.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/batch_folder_qt.h"
#include "core/cp932.h"
#include "tools/tests/program_folder.h"

namespace fs = std::filesystem;

namespace ceiling_panel {

// The report's seismic-weight section, from its heading up to the next one, as UTF-8.
std::string SeismicWeights(const std::string& report) {
    const std::string text = core::Cp932ToUtf8(report);
    const size_t a = text.find("2.4.1. ");
    const size_t b = text.find("2.4.2. ", a == std::string::npos ? 0 : a);
    return a == std::string::npos || b == std::string::npos ? std::string() : text.substr(a, b - a);
}

// The first line in which two texts differ, "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t start = 0;
    for (int line = 1;; ++line) {
        const size_t ea = a.find('\n', start), eb = b.find('\n', start);
        const std::string la = a.substr(start, ea == std::string::npos ? ea : ea - start);
        const std::string lb = b.substr(start, eb == std::string::npos ? eb : eb - start);
        if (la != lb || (ea == std::string::npos) != (eb == std::string::npos))
            return "line " + std::to_string(line) + ": \"" + la + "\" against \"" + lb + "\"";
        if (ea == std::string::npos) return "";
        start = ea + 1;
    }
}

TEST(CeilingPanel, ACeilingPanelWeighsItsStoreyAsTheCeilingCellsDo) {
    const fs::path folder =
        fs::temp_directory_path() / ("tml_ceiling_panel_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path data = fs::path(TML_SOURCE_DIR) / "testdata" / "ceiling_panel";
    for (const char* name : {"cells.Jdt", "panels.Jdt"}) fs::copy_file(data / name, folder / name);

    const app::FolderRun run = endtoend::CalculateFolderInProcess(folder);
    ASSERT_EQ(run.startStatus, 0);
    ASSERT_EQ(run.files.size(), 2u);
    for (const app::BatchFile& file : run.files)
        EXPECT_EQ(file.outcome, app::BatchOutcome::Calculated) << file.path;

    const fs::path out = folder / "outdata";
    const std::string cells = SeismicWeights(endtoend::WholeFile(out / "cells.out"));
    ASSERT_NE(cells.find("地震力の算定"), std::string::npos);
    EXPECT_EQ(FirstDifference(SeismicWeights(endtoend::WholeFile(out / "panels.out")), cells), "");
    const std::string log = core::Cp932ToUtf8(endtoend::WholeFile(out / "cells.mes"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(FirstDifference(core::Cp932ToUtf8(endtoend::WholeFile(out / "panels.mes")), log), "");
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(folder, ec);
}

}  // namespace ceiling_panel

// A ceiling given as polygon panels weighs its storey as the same ceiling in grid cells: generated
// houses whose roofs lie in cells on the roof-framing levels over ceilings on the storey levels,
// each once with those ceilings as two-way ceiling cells (testdata/ceiling_panel/cells*.Jdt,
// "make_random_house <seed> <file> --panels roofcells") and once with them as ceiling panels over
// the same cells (panels*.Jdt, "--panels ceiling"). The eaves outside the ceilings are roof
// without ceiling in both, so the batch prints the same seismic weights (2.4.1) and the same
// message log for the two, with no shortfall the cells do not have; and the same vertical loads
// (3.1.2) and the same ground-pressure and overturning sums (3.6): the panels' regions are
// divided in the order the cells' partitions are numbered, so the storey areas are summed in
// the same order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/batch_folder_qt.h"
#include "core/cp932.h"
#include "tools/tests/program_folder.h"

namespace fs = std::filesystem;

namespace ceiling_panel {

// The report's section from the heading `from` up to the heading `to`, as UTF-8.
std::string Section(const std::string& report, const std::string& from, const std::string& to) {
    const std::string text = core::Cp932ToUtf8(report);
    const size_t a = text.find(from);
    const size_t b = text.find(to, a == std::string::npos ? 0 : a);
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

struct TwinPair {
    const char* what;
    const char* cells;
    const char* panels;
};

// The sections the two twins print alike, each with a text its cells' section holds.
struct Compared {
    const char* from;
    const char* to;
    const char* holds;
};

TEST(CeilingPanel, ACeilingPanelWeighsAndIsPrintedAsTheCeilingCellsAre) {
    const TwinPair pairs[] = {
        {"seed 135: two storeys, L-shaped, two ceiling panels", "cells.Jdt", "panels.Jdt"},
        // Summed in the builder's order of regions the ceiling area of the storey came out
        // a unit of the float's last place apart, and the building's weight on the mat with it
        // (ΣW 529.260 against 529.261 kN).
        {"seed 101: one storey, L-shaped, on a mat", "cells101.Jdt", "panels101.Jdt"},
        // The same in the seismic overturning moment on strip footings (ΣＭE 635.211 against
        // 635.210 kN･m).
        {"seed 195: three storeys, on strip footings", "cells195.Jdt", "panels195.Jdt"},
    };
    const Compared sections[] = {
        {"2.4.1. ", "2.4.2. ", "地震力の算定"},
        {"3.1.2. ", "3.2. ", "天井"},
        {"3.6. ", "3.7. ", "ΣW = "},
    };
    const fs::path folder =
        fs::temp_directory_path() / ("tml_ceiling_panel_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path data = fs::path(TML_SOURCE_DIR) / "testdata" / "ceiling_panel";
    for (const TwinPair& pair : pairs)
        for (const char* name : {pair.cells, pair.panels})
            fs::copy_file(data / name, folder / name);

    const app::FolderRun run = endtoend::CalculateFolderInProcess(folder);
    ASSERT_EQ(run.startStatus, 0);
    ASSERT_EQ(run.files.size(), 2 * std::size(pairs));
    for (const app::BatchFile& file : run.files)
        EXPECT_EQ(file.outcome, app::BatchOutcome::Calculated) << file.path;

    const fs::path out = folder / "outdata";
    auto output = [&out](const char* data, const char* extension) {
        return endtoend::WholeFile(out / fs::path(data).replace_extension(extension));
    };
    for (const TwinPair& pair : pairs) {
        SCOPED_TRACE(pair.what);
        const std::string cells = output(pair.cells, ".out");
        const std::string panels = output(pair.panels, ".out");
        for (const Compared& s : sections) {
            SCOPED_TRACE(s.from);
            const std::string section = Section(cells, s.from, s.to);
            EXPECT_NE(section.find(s.holds), std::string::npos);
            EXPECT_EQ(FirstDifference(Section(panels, s.from, s.to), section), "");
        }
        const std::string log = core::Cp932ToUtf8(output(pair.cells, ".mes"));
        EXPECT_FALSE(log.empty());
        EXPECT_EQ(FirstDifference(core::Cp932ToUtf8(output(pair.panels, ".mes")), log), "");
    }
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(folder, ec);
}

}  // namespace ceiling_panel

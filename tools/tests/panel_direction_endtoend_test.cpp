// A floor panel calculates the same whichever way its file lists the corners: the two-storey
// sample with its roof level given as one polygon panel in place of the grid cells, written
// counter-clockwise from the lowest corner (as the editor saves it), clockwise, and clockwise
// from another corner. The reader puts each in the editor's order, so the batch calculates all
// three and gives the same output file and message log for them. The panel covers the cells of
// the sample's roof, so each also prints the report and message log of the sample itself, the
// roof diaphragm included (capacities, joint tensions, no false shortfall).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/batch_folder_qt.h"
#include "tools/tests/program_folder.h"

namespace fs = std::filesystem;

namespace panel_direction {

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text from `from` up to (not including) `to`.
std::string TextBetween(const std::string& text, const std::string& from, const std::string& to) {
    const size_t a = text.find(from);
    const size_t b = text.find(to, a == std::string::npos ? 0 : a);
    return a == std::string::npos || b == std::string::npos ? std::string() : text.substr(a, b - a);
}

TEST(PanelDirection, APanelCalculatesTheSameWhicheverWayItsCornersAreListed) {
    const fs::path folder =
        fs::temp_directory_path() / ("tml_panel_direction_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all);

    const std::string sample =
        FileText(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt");
    // The roof level's 80 cells (lines 1-11 by 1-9) become one panel of their floor code.
    const std::string cells = TextBetween(sample, ":NEDA_DIRECTION2\r\n", ":NEDA_DIRECTION3\r\n");
    ASSERT_FALSE(cells.empty());
    std::string noCells = sample;
    noCells.replace(noCells.find(cells), cells.size(), ":NEDA_DIRECTION2\r\n 0 \r\n");
    const std::string noPanel = ":PNEDA\r\n 0 \r\n";
    ASSERT_NE(noCells.find(noPanel), std::string::npos);
    const struct {
        const char* name;
        const char* corners;
    } files[] = {{"ccw", " 1  1  11  1  11  9  1  9 "},
                 {"cw", " 1  1  1  9  11  9  11  1 "},
                 {"cw_other_start", " 11  9  11  1  1  1  1  9 "}};
    for (const auto& f : files) {
        std::string text = noCells;
        text.replace(text.find(noPanel), noPanel.size(),
                     std::string(":PNEDA\r\n 1 \r\n 2  512 -1  0  0  4 ") + f.corners + "\r\n");
        std::ofstream(folder / (std::string(f.name) + ".Jdt"), std::ios::binary) << text;
    }
    std::ofstream(folder / "cells.Jdt", std::ios::binary) << sample;

    const app::FolderRun run = endtoend::CalculateFolderInProcess(folder);
    ASSERT_EQ(run.startStatus, 0);
    ASSERT_EQ(run.files.size(), 4u);
    for (const app::BatchFile& file : run.files)
        EXPECT_EQ(file.outcome, app::BatchOutcome::Calculated) << file.path;

    const fs::path out = folder / "outdata";
    const std::string jdo = FileText(out / "ccw.JDO");
    const std::string mes = FileText(out / "ccw.mes");
    ASSERT_FALSE(jdo.empty());
    ASSERT_FALSE(mes.empty());
    for (const char* name : {"cw", "cw_other_start"}) {
        EXPECT_EQ(FileText(out / (std::string(name) + ".JDO")), jdo) << name;
        EXPECT_EQ(FileText(out / (std::string(name) + ".mes")), mes) << name;
    }
    // The grid-cell roof: its data sections differ, its report and log do not.
    const std::string report = FileText(out / "cells.out");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(mes, FileText(out / "cells.mes"));
    for (const char* name : {"ccw", "cw", "cw_other_start"})
        EXPECT_TRUE(FileText(out / (std::string(name) + ".out")) == report)
            << name << ".out differs from cells.out";
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(folder, ec);
}

}  // namespace panel_direction

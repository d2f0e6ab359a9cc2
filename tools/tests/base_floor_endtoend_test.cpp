// The first floor on the foundation level weighs the same whether it is given as grid cells or
// as polygon panels: the sample house with its grid-cell first floor and its twin, whose first
// floor is one polygon panel over the same rectangle with the same joists, give the same first
// floor weight W1, the same building weight and the same load on each support of the struts
// (a floor given as polygon panels was left out of them: W1 was taken as the typed 0).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "tools/tests/program_folder.h"

namespace fs = std::filesystem;

namespace {

using endtoend::WholeFile;

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The sample's data file with the cells of level 0 taken out and one polygon panel in their
// place: the rectangle the cells cover, grid (1,1) to (11,9), with the cells' floor code.
std::string PolygonFirstFloor(const std::string& data) {
    const std::vector<std::string> lines = TextLines(data);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == ":NEDA_DIRECTION0") {
            const int cells = std::atoi(lines[i + 1].c_str());
            for (std::size_t k = 0; k < static_cast<std::size_t>(cells); ++k) {
                const std::string& cell = lines[i + 2 + 2 * k];
                const std::vector<int> v = [&cell] {
                    std::vector<int> n;
                    for (std::size_t p = 0; p < cell.size();) {
                        char* end = nullptr;
                        n.push_back(static_cast<int>(std::strtol(cell.c_str() + p, &end, 10)));
                        p = static_cast<std::size_t>(end - cell.c_str());
                        while (p < cell.size() && cell[p] == ' ') ++p;
                    }
                    return n;
                }();
                EXPECT_TRUE(v.size() >= 3 && v[0] >= 1 && v[0] <= 10 && v[1] >= 1 && v[1] <= 8 &&
                            v[2] == 1024)
                    << cell;
            }
            EXPECT_EQ(cells, 80);  // every cell of the rectangle: the panel covers no more
            out += lines[i] + "\r\n 0 \r\n";
            i += 1 + 2 * static_cast<std::size_t>(cells);
            continue;
        }
        if (lines[i] == ":PNEDA") {
            EXPECT_EQ(lines[i + 1], " 0 ");
            out += lines[i] + "\r\n 1 \r\n 0  1024 -1  0  0  4  1  1  11  1  11  9  1  9 \r\n";
            ++i;
            continue;
        }
        out += lines[i];
        if (i + 1 < lines.size()) out += "\r\n";
    }
    return out;
}

// The report lines that carry the first floor's weight: the building weights, W1, the sums, the
// footing width and the share of each support.
std::vector<std::string> FloorWeightLines(const std::string& report) {
    std::vector<std::string> kept;
    for (const std::string& line : TextLines(core::Cp932ToUtf8(report)))
        for (const char* mark : {"建物総重量", "W1 =", "ΣW", "ΣＷ"})
            if (line.find(mark) != std::string::npos) {
                kept.push_back(line);
                break;
            }
    return kept;
}

TEST(FoundationFloor, PolygonPanelsWeighAsGridCellsDo) {
    const fs::path folder =
        fs::temp_directory_path() / ("tml_base_floor_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path sample = fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt";
    const std::string data = WholeFile(sample);
    ASSERT_FALSE(data.empty());
    fs::copy_file(sample, folder / "cells.Jdt");
    std::ofstream(folder / "polygon.Jdt", std::ios::binary) << PolygonFirstFloor(data);

    const app::FolderRun run = endtoend::CalculateFolderInProcess(folder);
    ASSERT_EQ(run.startStatus, 0);
    ASSERT_EQ(run.files.size(), 2u);
    for (const app::BatchFile& file : run.files)
        EXPECT_EQ(file.outcome, app::BatchOutcome::Calculated) << file.path;

    const std::vector<std::string> cells =
        FloorWeightLines(WholeFile(folder / "outdata" / "cells.out"));
    const std::vector<std::string> polygon =
        FloorWeightLines(WholeFile(folder / "outdata" / "polygon.out"));
    // The floor is in the building weight: W1 is the floor's own weight, never the typed 0.
    for (const std::vector<std::string>* lines : {&cells, &polygon}) {
        bool w1 = false;
        for (const std::string& l : *lines) {
            if (l.find("W1 =") == std::string::npos) continue;
            w1 = true;
            EXPECT_EQ(l.find("W1 =    0.000 (kN)"), std::string::npos) << l;
        }
        EXPECT_TRUE(w1);
    }
    EXPECT_EQ(polygon, cells);
    const std::string polygonLog = core::Cp932ToUtf8(WholeFile(folder / "outdata" / "polygon.mes"));
    EXPECT_EQ(polygonLog.find("Error"), std::string::npos) << polygonLog;

    std::error_code ec;
    if (!HasFailure()) fs::remove_all(folder, ec);
}

}  // namespace

// Writes a project data file of a plain three-storey house on a square plan of the given number
// of 910 mm grid modules a side (an even number, 4 to 150), for the large-house benchmark
// (tools/bench_large_house.sh):
//
//   make_large_house <modules> <file.Jdt>
//
// The house is built as the shipped three-storey sample is, through the editor's add
// operations: a mat foundation with sills on every 1820 mm line, floor beams and struts between
// them; columns at every 1820 mm, bearing walls on the outline and on one interior line each
// way, girders on every 1820 mm line and joist beams between them on each storey; struts and
// purlins of a gable roof. Its floor and roof cells cover the whole plan.
//
// Standard output: one line with the number of members the file holds (columns and struts,
// beams and sills, bearing walls and walls over all levels). Exit status 0 when the file was
// written, 1 when it was not, 2 for a wrong command line.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "core/app_state.h"
#include "core/plan.h"
#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_houses.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"

namespace {

void BuildLargeHouse(int modules) {
    samples::StartProject(3, false);
    samples::CommonItems("大きな家", "東京都江東区", 3);
    const samples::HouseShape house{1, 1 + modules, 1, 1 + modules};
    samples::AreaItems(house, 3);
    samples::Foundation(house);
    samples::Storey(1, house, false, 270);
    samples::Storey(2, house, true, 240, {.innerWallsX = true});
    samples::Storey(3, house, true, 210, {.innerWallsX = true});
    samples::RoofFraming(7, house);
    for (int level = 1; level <= 3; ++level) samples::AddOutline(level, house);
    samples::FillFloorCells(0, house, core::floor_kind::kFloor, false);
    samples::FillFloorCells(1, house, core::floor_kind::kFloor, true);
    samples::FillFloorCells(2, house, core::floor_kind::kFloor, true);
    samples::FillFloorCells(3, house, core::floor_kind::kRoof, false);
    samples::HouseDesign design;
    design.floorShear = 3530;
    design.roofShear = 1370;
    samples::DesignItems(house, 3, true, design);
}

long MemberCount() {
    const auto& plan = core::plan();
    long count = 0;
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level)
        count += plan.ColumnCount[level] + plan.BeamCount[level];
    for (int storey = core::kFirstStorey; storey <= core::kLastStorey; ++storey)
        count += plan.BearingWallCount[storey - 1] + plan.WallCount[storey - 1];
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    const int modules = argc == 3 ? std::atoi(argv[1]) : 0;
    if (argc != 3 || modules < 4 || modules > 150 || modules % 2 != 0) {
        std::cerr << "usage: make_large_house <modules: even, 4 to 150> <file.Jdt>\n";
        return 2;
    }
    try {
        filetest::ModelFixture fixture;
        BuildLargeHouse(modules);
        std::string path = argv[2];
        datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        if (datafile::projectFile().SaveSucceeded != -1) {
            std::cerr << "make_large_house: " << argv[2] << ": not written\n";
            for (const auto& text : filetest::BoxTexts()) std::cerr << "  " << text << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "make_large_house: " << e.what() << "\n";
        return 1;
    }
    std::cout << MemberCount() << " members\n";
    return 0;
}

// The beam design summary of a calculated sample house in one-line mode: every row's bending and
// shear ratio is, to the printed two decimals, the largest of that beam's load groups in the
// beam results CSV.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/beams/beam_design_report.h"
#include "calc/beams/beam_results_csv.h"
#include "calc/beams/design_records.h"
#include "calc/beams/tests/beam_csv_text.h"
#include "calc/beams/tests/beam_design_report_sample_fixture.h"
#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "datafile/number_form.h"
#include "datafile/output_file.h"
#include "report_engine/line_engine.h"

namespace {

namespace eng = report::engine;

class SampleBeamSummary : public beamsampletest::SampleBeamResults {
  protected:
    // The base set-up comes first, because Open then loads the sample house and redirects the work
    // folder and data path, and the base tear-down puts those two back.
    void SetUp() override {
        SampleBeamResults::SetUp();
        Open("two_storey_house.Jdt", "beamsummary");
    }
    void TearDown() override {
        eng::ResetLineEngine();
        SampleBeamResults::TearDown();
    }
};

// The largest of the CSV fields first..first+3 of a row.
float LargestField(const std::vector<std::string>& f, std::size_t first) {
    // Starting from 0 means a row of negative fields gives 0. A field that does not parse records
    // a test failure and also counts as 0, so the remaining fields are still checked.
    float largest = 0;
    for (std::size_t i = first; i < first + 4; ++i) {
        const auto v = datafile::ParseDataNumber(f[i]);
        EXPECT_TRUE(v.has_value()) << f[i];
        largest = std::max(largest, static_cast<float>(v.value_or(0)));
    }
    return largest;
}

TEST_F(SampleBeamSummary, OneLineRatiosAreTheLargestOfTheCsvGroups) {
    Calculate();
    calc::driver().ResultDataPath = datafile::ResultDataPath(core::app().CurrentDataPath);
    ASSERT_TRUE(datafile::WriteResultData(calc::driver().ResultDataPath));
    auto csv = datafile::FileChannel::ForWritingText();
    calc::ExportBeamResultsCsv(*csv);
    const std::vector<std::string> csvRows = beamcsvtest::CrLfLines(csv->Text());

    // Six equal limits put the summary into its one-line form, in which a row shows one governing
    // ratio for bending and one for shear.
    core::general().BeamRatioLimits = {1, 1, 1, 1, 1, 1};
    eng::ResetLineEngine();
    eng::InstallLineEngineHooks();
    core::app().PrintMode = 0;
    eng::lineEngine().ReportFile = datafile::FileChannel::ForWritingText();
    eng::lineEngine().LargeRatioFile = datafile::FileChannel::ForWritingText();
    calc::PrintBeamDesignSummary();
    eng::FlushReportBlock();
    std::vector<std::string> report;
    // Each line loses its first byte, the left margin, so that the separator can be compared as a
    // whole line and the byte positions below count from the table's edge.
    for (const std::string& l : beamcsvtest::CrLfLines(eng::lineEngine().ReportFile->Text()))
        report.push_back(l.empty() ? l : l.substr(1));

    // The first row line after each separator, in table order.
    const bool hardware = calc::beamDesign().JointHardwareInUse != 0;
    const std::string separator = hardware
                                      ? "├───┼──────┼───────┼────┼────┼──┼──┼──┼──┼──┼──┼──┤"
                                      : "├───┼──────┼───────┼────┼────┼────┼────┼────┼────┼──┤";
    std::vector<std::string> rows;
    for (std::size_t i = 0; i + 1 < report.size(); ++i)
        if (report[i] == separator) rows.push_back(report[i + 1]);
    // Stops are 1-based byte positions with box characters counting two bytes. Bending starts at
    // 65 in both tables. Without hardware columns its cell holds a 2-byte mark, 8 digits, a 2-byte
    // mark and a 2-byte border, so shear starts at 65 + 14 = 79; with them the digits shrink to 4
    // and shear starts at 75.
    const int16_t width = hardware ? 4 : 8;
    const int32_t bendingStop = 65, shearStop = hardware ? 75 : 79;

    const auto& d = calc::beamDesign();
    // The CSV has a line for every design record after its first line, while the table skips
    // excluded ones. So csvRow advances in the loop header, even on continue, and row only when a
    // beam is compared.
    std::size_t csvRow = 1, row = 0;
    int compared = 0;
    for (int16_t level = 0; level <= 8; ++level)
        for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e, ++csvRow) {
            ASSERT_LT(csvRow, csvRows.size());
            if (d.DesignBeamTable[level][e].Excluded != 0) continue;
            ASSERT_LT(row, rows.size());
            const std::string where =
                "level " + std::to_string(level) + " record " + std::to_string(e);
            const auto f = beamcsvtest::CsvRowFields(csvRows[csvRow]);
            const std::string& r = rows[row++];
            // Adding 2 to the stop steps over the two-byte colour mark in front of the number.
            EXPECT_EQ(core::MidBytes(r, bendingStop + 2, width),
                      core::FormatRight2(LargestField(f, 30), width))
                << where << " bending: " << r;
            EXPECT_EQ(core::MidBytes(r, shearStop + 2, width),
                      core::FormatRight2(LargestField(f, 22), width))
                << where << " shear: " << r;
            ++compared;
        }
    // No table row may be left over, and the minimum count below keeps the test from passing on a
    // nearly empty table.
    EXPECT_EQ(row, rows.size());
    EXPECT_GT(compared, 10);
}

}  // namespace

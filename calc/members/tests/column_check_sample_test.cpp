// The column-check table on the shipped two-storey house, taken down with stand-in floors (the
// floor division is replaced by one cell of floor per column, as in the other sample runs): the
// result records, the output file and the column CSV read back from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/driver/wall_weights.h"
#include "calc/members/column_check_table.h"
#include "calc/members/column_result_record.h"
#include "calc/members/member_checks.h"
#include "calc/members/tests/column_fixture.h"
#include "calc/loads/load_takedown.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "datafile/file_channel.h"
#include "datafile/output_file.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"

namespace {

namespace eng = report::engine;
using ColumnSampleLines = std::vector<std::string>;

// Cuts the text in front of each separator and drops what follows the last one, so lines that end
// in CR LF leave no empty entry behind. A comma stands between fields instead of ending them, so
// for "," the remainder is added as the last field even when empty: "a,b," gives "a", "b" and "".
ColumnSampleLines ColumnSampleSplit(const std::string& text, const std::string& separator) {
    ColumnSampleLines out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
        out.push_back(text.substr(start, at - start));
    if (separator == ",") out.push_back(text.substr(start));
    return out;
}

class ColumnCheckSample : public loadstest::SampleSequence {
  protected:
    void SetUp() override {
        SampleSequence::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("column-check-sample-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
        eng::ResetLineEngine();
        eng::InstallLineEngineHooks();
    }
    void TearDown() override {
        eng::ResetLineEngine();
        // The output results hold the path of a work file in dir_, so they are cleared along with
        // the folder.
        datafile::ClearOutputResults();
        std::filesystem::remove_all(dir_);
        SampleSequence::TearDown();
    }
    std::filesystem::path dir_;
};

// Makes the table inside a running calculation, then compares the plan's columns with the text
// records and with the CSV rows. The comparison needs one common order: storeys from lowest to
// top, columns by index, deleted ones passed over.
TEST_F(ColumnCheckSample, RecordsAndCsvOfEveryLiveColumn) {
    loadstest::LoadSampleHouse("two_storey_house.Jdt");
    // Set as the last act of the report hook. If the calculation stops earlier, the assertion
    // after the run ends the test before it reads a result file that may not be there.
    bool reported = false;
    int16_t ngBefore = 0;
    columntest::UseStandInFloorSteps();
    auto& st = calc::calcSteps();
    // The floor diaphragm block and the beam work file are not part of this test.
    st.RunDiaphragmCheck = [](calc::Run&) {};
    st.ComputeLineValuesForDiaphragm = [](calc::Run&) {};
    st.WriteBeamWorkFile = [](calc::Run&, int16_t) {};
    st.RunReport = [&](calc::Run&) {
        // The records carry the hardware codes and uplift forces of both column ends, so the
        // hardware is chosen before the table is written.
        calc::SelectTieDownHardware();
        core::app().PrintMode = 0;
        auto& e = eng::lineEngine();
        e.ReportFile = datafile::FileChannel::ForWritingText();
        e.LargeRatioFile = datafile::FileChannel::ForWritingText();
        e.ResultFileT = datafile::FileChannel::ForWritingText();
        ngBefore = e.NgCount;
        // Two columns of the lowest storey made far too slender to pass.
        auto& plan = core::plan();
        int thinned = 0;
        // Deleted columns and columns without a positive load in case 0 are passed over, because
        // thinning them would not surely give a failing ratio. The record is taken by reference,
        // so the new size reaches the check.
        for (int k = 0; k < plan.ColumnCount[plan.LowestStorey] && thinned < 2; ++k) {
            core::ColumnRecord& c = plan.ColumnTable[plan.LowestStorey][k];
            if (c.Deleted != 0 ||
                calc::takedown().NodeLoadTable(0, plan.LowestStorey, c.X, c.Y) <= 0)
                continue;
            c.Size = 30;
            ++thinned;
        }
        calc::ColumnCheckTable();
        eng::FlushReportBlock();
        reported = true;
    };
    calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
    calc::RunCalculation();
    ASSERT_TRUE(reported) << ::testing::PrintToString(MessageLines());

    const auto& plan = core::plan();
    // One record per live column, storey by storey.
    const ColumnSampleLines records =
        ColumnSampleSplit(eng::lineEngine().ResultFileT->Text(), "\r\n");
    std::size_t at = 0;
    int liveColumns = 0;
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        int live = 0;
        for (int k = 0; k < plan.ColumnCount[s]; ++k)
            live += plan.ColumnTable[s][k].Deleted == 0 ? 1 : 0;
        // Guards the two reads below: a wrong count in an earlier storey would move the index past
        // the end.
        ASSERT_LT(at + 1, records.size());
        EXPECT_EQ(records[at], ":WHASHIRA" + std::to_string(s));
        EXPECT_EQ(records[at + 1], " " + std::to_string(live) + " ");
        // A storey takes two head lines and 13 lines per live column, so three columns move the
        // index by 2 + 39 = 41.
        at += 2 + 13 * static_cast<std::size_t>(live);
        liveColumns += live;
    }
    EXPECT_EQ(at, records.size());
    EXPECT_GT(liveColumns, 10);

    // The output file takes the records over; the CSV is read back from it on disk.
    const std::filesystem::path work = dir_ / "PRINTT.TMP";
    {
        // Binary mode keeps CR LF as written on every platform, and the inner block closes the
        // stream before the file is read.
        std::ofstream out(work, std::ios::binary);
        out << core::Utf8ToCp932(eng::lineEngine().ResultFileT->Text());
    }
    // Has to be set before ResultDataText() builds the output text, which takes the records from
    // this work file.
    datafile::outputResults().ReportFileT = work.string();
    const std::filesystem::path result = dir_ / "sample.JDO";
    {
        std::ofstream out(result, std::ios::binary);
        out << core::Utf8ToCp932(datafile::ResultDataText());
    }
    calc::driver().ResultDataPath = result.string();
    auto csv = datafile::FileChannel::ForWritingText();
    calc::WriteColumnCsv(*csv);
    const ColumnSampleLines rows = ColumnSampleSplit(csv->Text(), "\r\n");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(liveColumns) + 1);
    EXPECT_EQ(ColumnSampleSplit(rows[0], ",").size(), 36u);

    int ngRows = 0;
    std::size_t row = 1;
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (int k = 0; k < plan.ColumnCount[s]; ++k) {
            const core::ColumnRecord& c = plan.ColumnTable[s][k];
            if (c.Deleted != 0) continue;
            // The row index moves on only for live columns, which keeps the CSV rows in step with
            // the plan's table.
            const ColumnSampleLines f = ColumnSampleSplit(rows[row++], ",");
            ASSERT_EQ(f.size(), 36u);
            SCOPED_TRACE(::testing::Message() << "storey " << s << " column " << k);
            EXPECT_EQ(f[0], "");
            EXPECT_EQ(f[1], std::to_string(s));
            EXPECT_EQ(f[2], std::to_string(c.X));
            EXPECT_EQ(f[3], std::to_string(c.Y));
            // Field 21 is the axial ratio of load case 0 and field 23 that of case 1. The
            // tolerance grows with the ratio because the text holds about seven significant
            // digits.
            const double midLong = core::ParseNumberOf(f[21]),
                         shortTerm = core::ParseNumberOf(f[23]);
            EXPECT_NEAR(midLong, c.AxialRatioMidLong, 1e-6 + 1e-6 * c.AxialRatioMidLong);
            EXPECT_NEAR(shortTerm, c.AxialRatioShort, 1e-6 + 1e-6 * c.AxialRatioShort);
            EXPECT_EQ(f[35], std::to_string(c.OutlinePosition));
            ngRows += f[34] == "1" ? 1 : 0;
        }
    // The two thinned columns must fail at least. The counter is compared by its increase, so
    // failures counted before the table do not matter.
    EXPECT_GE(ngRows, 2);
    EXPECT_EQ(eng::lineEngine().NgCount - ngBefore, ngRows);
}

}  // namespace

// The beam results of a calculation on the shipped sample houses, through the work file and the
// output file into the CSV list: every row shows what the design records in memory hold. The
// floors are stood in as in the other sample runs (one cell of floor per column, grid mode), the
// floor-diaphragm check and the line values it needs are left out, and the run stops right after
// the first work file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/beams/beam_design_run.h"
#include "calc/beams/beam_results_csv.h"
#include "calc/beams/design_records.h"
#include "calc/beams/tests/beam_csv_text.h"
#include "calc/beams/tests/beam_design_report_sample_fixture.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "datafile/member_sections.h"
#include "datafile/number_form.h"
#include "datafile/output_file.h"

namespace {

// The parameter is the file name of a sample house. The base SetUp must run before Open, which
// loads the house named by GetParam() for this test instance.
class BeamResultsRoundTrip : public beamsampletest::SampleBeamResults,
                             public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        SampleBeamResults::SetUp();
        Open(GetParam(), "beamtrip");
    }
};

// A CSV number against the value in memory: the work file keeps seven decimals, at most seven
// significant digits.
void ExpectRoundTripValue(const std::string& field, float expected, const std::string& what) {
    const auto got = datafile::ParseDataNumber(field);
    // ASSERT_TRUE leaves this function when the field is no number, so the dereference of the
    // optional below always has a value. It ends only the helper: the calling test goes on to its
    // next field.
    ASSERT_TRUE(got.has_value()) << what << ": " << field;
    const double e = expected;
    // The fixed part covers values near zero and the relative part the limited digits: for
    // 12.34567 a difference of about 1.24e-5 passes, for an expected 0 only 1e-7.
    EXPECT_LE(std::fabs(*got - e), 1e-7 + 1e-6 * std::fabs(e))
        << what << ": " << field << " against " << expected;
}

TEST_P(BeamResultsRoundTrip, EveryCsvRowMatchesItsDesignRecord) {
    Calculate();
    // The path is derived from the open data file and has to be set before the write, which takes
    // it from the driver state.
    calc::driver().ResultDataPath = datafile::ResultDataPath(core::app().CurrentDataPath);
    ASSERT_TRUE(datafile::WriteResultData(calc::driver().ResultDataPath));
    auto csv = datafile::FileChannel::ForWritingText();
    calc::ExportBeamResultsCsv(*csv);
    const std::vector<std::string> rows = beamcsvtest::CrLfLines(csv->Text());

    const auto& d = calc::beamDesign();
    // k is not reset per level: the rows must follow the design table level by level and, within a
    // level, record by record.
    std::size_t k = 1;  // row 0 is the header
    int floorBeams = 0, loaded = 0;
    for (int16_t level = 0; level <= 8; ++level) {
        for (int16_t e = 0; e < d.DesignBeamCount[level]; ++e, ++k) {
            const calc::DesignBeamRecord& r = d.DesignBeamTable[level][e];
            const std::string where =
                "level " + std::to_string(level) + " record " + std::to_string(e);
            // Stops the test before rows[k] is read past the end when the CSV has too few rows.
            ASSERT_LT(k, rows.size()) << where;
            const auto f = beamcsvtest::CsvRowFields(rows[k]);
            ASSERT_EQ(f.size(), 37u) << where;
            EXPECT_EQ(f[1], std::to_string(datafile::EncodeLevelNumber(level))) << where;
            EXPECT_EQ(f[2] + " " + f[3] + " " + f[4] + " " + f[5],
                      std::to_string(r.StartX) + " " + std::to_string(r.StartY) + " " +
                          std::to_string(r.EndX) + " " + std::to_string(r.EndY))
                << where;
            EXPECT_EQ(f[10], std::to_string(r.TimberKind)) << where;
            // Counts beams with a real long-term moment and ratio, so that the comparisons can't
            // all pass as zero against zero.
            if (r.MaxMoment[0] > 0 && r.BendingRatio[0] > 0) ++loaded;
            // The cast comes before the division because integer division would drop the half
            // centimetre: 105 mm must read 10.5, not 10.
            ExpectRoundTripValue(f[12], static_cast<float>(r.Width) / 10, where + " width");
            ExpectRoundTripValue(f[13], static_cast<float>(r.Depth) / 10, where + " depth");
            // A CSV row has one shear value per group, the larger of the beam's two ends for the
            // same load case.
            auto larger = [](const calc::CaseValues& a, const calc::CaseValues& b, int i) {
                return core::MaxSingle(a[static_cast<std::size_t>(i)],
                                       b[static_cast<std::size_t>(i)]);
            };
            // The short-term value is the largest of four: cases 1 and 2 at both ends.
            auto shortTerm = [&larger](const calc::CaseValues& a, const calc::CaseValues& b) {
                return core::MaxSingle(larger(a, b, 1), larger(a, b, 2));
            };
            // The position in this array is the column offset within each block of four, so its
            // order is that of the CSV columns. Cases 3 and 6 have no place in these groups.
            const int groups[] = {0, -1, 4, 5};  // -1: the short-term cases 1 and 2
            for (int g = 0; g < 4; ++g) {
                const int i = groups[g];
                // A cast of -1 would give a huge index. The 0 only fills the gap, since the
                // short-term branches below never use u.
                const auto u = static_cast<std::size_t>(i < 0 ? 0 : i);
                const std::string group = where + " group " + std::to_string(g);
                const float shear = i < 0 ? shortTerm(r.ShearStart, r.ShearEnd)
                                          : larger(r.ShearStart, r.ShearEnd, i);
                const float shearRatio = i < 0 ? shortTerm(r.ShearRatioStart, r.ShearRatioEnd)
                                               : larger(r.ShearRatioStart, r.ShearRatioEnd, i);
                // 100000 turns N cm into kN m: 1234567 becomes 12.34567.
                const float moment =
                    i < 0 ? core::MaxSingle(r.MaxMoment[1] / 100000, r.MaxMoment[2] / 100000)
                          : r.MaxMoment[u] / 100000;
                const float bending = i < 0 ? core::MaxSingle(r.BendingRatio[1], r.BendingRatio[2])
                                            : r.BendingRatio[u];
                // Shear is compared in kN, a thousandth of the stored N. With g from 0 to 3 the
                // four blocks cover fields 18-21, 22-25, 26-29 and 30-33.
                ExpectRoundTripValue(f[static_cast<std::size_t>(18 + g)], shear / 1000,
                                     group + " shear");
                ExpectRoundTripValue(f[static_cast<std::size_t>(22 + g)], shearRatio,
                                     group + " shear ratio");
                ExpectRoundTripValue(f[static_cast<std::size_t>(26 + g)], moment,
                                     group + " moment");
                ExpectRoundTripValue(f[static_cast<std::size_t>(30 + g)], bending,
                                     group + " bending ratio");
            }
            // Field 34 decides whether the row has creep results. Fields 34 and 35 go together:
            // both filled or both empty.
            if (!f[34].empty()) {
                ++floorBeams;
                // The CSV shows half the stored case 6 deflection, so a stored 3.0 must read 1.5.
                // The ratio in the next field is not halved.
                ExpectRoundTripValue(f[34], r.Deflection[6] / 2, where + " creep");
                ExpectRoundTripValue(f[35], r.DeflectionRatio[6], where + " creep ratio");
            } else {
                EXPECT_EQ(f[35], "") << where;
            }
            EXPECT_EQ(f[36], std::to_string(r.CheckFlags)) << where;
        }
    }
    // With the header counted as row 0, k ends at one more than the number of records, which must
    // be the row count.
    EXPECT_EQ(k, rows.size()) << "rows without a design record";
    // These lower bounds make the test fail if a sample yields hardly any beams, no floor beam or
    // no loads, where the loops above would check little.
    EXPECT_GT(k, 10u);
    EXPECT_GT(floorBeams, 0);
    EXPECT_GT(loaded, 10);
}

INSTANTIATE_TEST_SUITE_P(Samples, BeamResultsRoundTrip,
                         ::testing::Values("two_storey_house.Jdt", "three_storey_penthouse.Jdt"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the part from the dot on is cut: "two_storey_house.Jdt"
                             // gives "two_storey_house".
                             const std::string file = info.param;
                             return file.substr(0, file.find('.'));
                         });

}  // namespace

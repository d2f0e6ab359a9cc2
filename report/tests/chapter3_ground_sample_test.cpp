// Sections 3.6, 3.7 and 3.9 on the two-storey sample house after its wall and load sequence:
// what the tables print must agree with itself whatever the forces are. The footing width is
// recomputed from the printed weight, capacity, length and factor; each drift row from its
// printed Qi, Di and hi; each bolt number from the printed force and Pa.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/run.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/storey_drifts.h"
#include "calc/driver/tests/sample_fixture.h"
#include "core/choice_lists.h"
#include "core/text.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "report/chapter3.h"
#include "report/chapter3_drift.h"
#include "report/chapter3_ground.h"
#include "report/chapter3_services.h"
#include "report/chapters.h"
#include "report_engine/run_services.h"
#include "report/report_run.h"
#include "report/tests/sample_report_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class SampleGround : public SampleReportFixture {
  protected:
    void TearDown() override {
        report::ResetChapterThreeHooks();
        SampleReportFixture::TearDown();
    }
    // The sample through its wall and load sequence, on its own allowable-stress route or on
    // the ordinary (wall-quantity) route, with the drifts the member design prepares.
    void RunSample(bool allowableStressRoute) {
        loadstest::LoadSampleHouse("two_storey_house.Jdt");
        if (!allowableStressRoute) {
            core::general().TorsionMethod = 256;
            core::general().ColumnShareLoadPickup = -1;
        }
        loadstest::UseGridDivisionWithoutDesign();
        report::engine::reportRunService().RunReport = [](const calc::Run&,
                                                          const report::engine::ReportRunFlags&) {};
        calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
        run_ = calc::RunCalculation();
        ASSERT_FALSE(calc::driver().RunFailed) << core::app().MessageText;
        calc::PrepareStoreyDrifts();
        report::reportRun().Flags.MemberDesignDone = -1;
    }
    // The numbers of a formula line, in order.
    static std::vector<double> Numbers(const std::string& line) {
        std::vector<double> values;
        std::string token;
        auto flush = [&] {
            if (!token.empty() && token != ".") values.push_back(std::stod(token));
            token.clear();
        };
        for (char c : line) {
            if ((c >= '0' && c <= '9') || c == '.')
                token += c;
            else
                flush();
        }
        flush();
        return values;
    }
    // The run of the last RunSample.
    std::shared_ptr<const calc::Run> run_;
};

TEST_F(SampleGround, FootingWidthAgreesWithItsPrintedTerms) {
    RunSample(true);
    report::calcReportPageHooks().PrintOverturningTable = [](const calc::Run&) {};
    report::calcReportPageHooks().PrintOverturningText = [](const calc::Run&) {};
    report::calcReportPageHooks().PrintSlabDesign = [] {};
    // The footing terms are typed by the user; the sample leaves the length at 0.
    auto& g = core::general();
    ASSERT_EQ(g.FoundationKind, 1);
    g.StripFootingLength = 48.23f;
    g.SoilBearingCapacity = 30;
    g.FootingEmbedment = 0.35f;
    g.FootingSafetyFactor = 1.2f;
    const Lines out = FileOutput([this] { report::WriteFoundationChapter(*run_); });
    const int terms = IndexOf(out, "    基礎底版幅 B = ");
    ASSERT_GE(terms, 0) << ::testing::PrintToString(out);
    // "= W / (fe' × ΣL) × α", then "= B → n (cm)".
    const std::vector<double> v = Numbers(out[static_cast<size_t>(terms) + 1]);
    const std::vector<double> b = Numbers(out[static_cast<size_t>(terms) + 2]);
    ASSERT_EQ(v.size(), 4u) << out[static_cast<size_t>(terms) + 1];
    ASSERT_GE(b.size(), 1u) << out[static_cast<size_t>(terms) + 2];
    const double width = v[3] * v[0] / (v[1] * v[2]) * 100;
    EXPECT_NEAR(width, b[0], 0.1) << out[static_cast<size_t>(terms) + 1];
    // The rounded width follows from the printed one.
    if (b[0] <= 90) {
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[1], b[0] <= 45 ? 45 : 15 * std::floor(std::floor(b[0]) / 15) + 15);
    }

    // Each sill's width from its printed load, capacity and length, within their rounding.
    int sills = 0;
    for (const std::string& line : out) {
        if (line.find("B = w/(fe'×L) × α =") == std::string::npos) continue;
        SCOPED_TRACE(line);
        const std::vector<double> t = Numbers(line.substr(line.find('=')));
        ASSERT_GE(t.size(), 5u);
        const double w = t[0], fe = t[1], l = t[2], alpha = t[3], printed = t[4];
        if (l < 0.01) continue;
        const double low = alpha * (w - 0.05) / (fe + 0.05) / (l + 0.005) * 100;
        const double high = alpha * (w + 0.05) / (fe - 0.05) / (l - 0.005) * 100;
        EXPECT_GE(printed, low - 0.05);
        EXPECT_LE(printed, high + 0.05);
        ++sills;
    }
    EXPECT_GT(sills, 0);
}

TEST_F(SampleGround, DriftRowsAgreeWithTheirPrintedCells) {
    RunSample(true);
    const Lines out = FileOutput([] { report::WriteStoreyDrift("3.7.1.", 0); });
    const int g = core::general().SeismicGrade;
    const double factor =
        g >= 1 && g <= 3 ? core::choiceLists().SeismicGradeFactors[static_cast<size_t>(g)] : 1.0;
    int rows = 0;
    double height = 0;
    for (const std::string& row : out) {
        if (row.rfind("│", 0) != 0 ||
            (row.find(" OK") == std::string::npos && row.find("~RNG") == std::string::npos))
            continue;
        SCOPED_TRACE(row);
        if (!core::Trim(CellText(row, 7, 8)).empty()) height = Cell(row, 7, 8);
        const double di = Cell(row, 31, 12), qi = Cell(row, 45, 12), drift = Cell(row, 59, 12),
                     gamma = Cell(row, 73, 12);
        ASSERT_GT(di, 0.0005);
        // δ = Qi / (Di × factor) in cm, within the rounding of Qi, Di and δ.
        const double low = (qi - 0.0005) / ((di + 0.0005) * factor) * 100,
                     high = (qi + 0.0005) / ((di - 0.0005) * factor) * 100;
        EXPECT_GE(drift, low - 0.005);
        EXPECT_LE(drift, high + 0.005);
        // γ = hi / δ, within the rounding of hi, δ and γ.
        if (drift >= 0.01) {
            EXPECT_GE(gamma, (height - 0.0005) / ((drift + 0.005) / 100) - 0.05);
            EXPECT_LE(gamma, (height + 0.0005) / ((drift - 0.005) / 100) + 0.05);
        }
        if (row.find(" OK") != std::string::npos)
            EXPECT_GE(gamma, 150 - 0.05);
        else
            EXPECT_LT(gamma, 150 + 0.05);
        ++rows;
    }
    // Every storey, direction and sense of the sample has bearing-wall lines.
    EXPECT_GE(rows, 8);
}

TEST_F(SampleGround, BoltNumbersAgreeWithTheForceAndTheCapacity) {
    for (bool allowable : {true, false}) {
        SCOPED_TRACE(allowable);
        RunSample(allowable);
        const bool route = core::general().Routes.AllowableStressRoute != 0;
        ASSERT_EQ(route, allowable);
        const Lines out = FileOutput([] { report::WriteAnchorBolts(); });
        const int paLine = IndexOf(out, "      Pa = ");
        ASSERT_GE(paLine, 0);
        const double pa = Numbers(out[static_cast<size_t>(paLine)])[0];
        ASSERT_GT(pa, 0);
        // (force column, width, number column) pairs of the route.
        struct BoltCells {
            size_t force, width, number;
        };
        std::vector<BoltCells> cells;
        if (route) {
            cells.push_back({19, 32, 53});
        } else {
            cells.push_back({19, 14, 35});
            cells.push_back({43, 14, 59});
        }
        const size_t requiredAt = route ? 61 : 67;
        const int head = IndexOf(out, "│方向│");
        ASSERT_GE(head, 0);
        int lines = 0;
        double largest = 0;
        for (size_t i = static_cast<size_t>(head) + 2; i < out.size(); ++i) {
            const std::string& row = out[i];
            if (row.find("─") != std::string::npos) continue;
            if (row.rfind("│", 0) != 0) break;
            SCOPED_TRACE(row);
            if (!core::Trim(CellText(row, 9, 6)).empty()) largest = 0;
            for (const auto& c : cells) {
                const double force = Cell(row, c.force, c.width);
                const double n = Cell(row, c.number, 6);
                EXPECT_LT((n - 1) * pa, force + 0.0005);
                EXPECT_LE(force - 0.0005, n * pa);
                largest = std::max(largest, n);
            }
            if (!core::Trim(CellText(row, requiredAt, 8)).empty()) {
                EXPECT_EQ(Cell(row, requiredAt, 8), largest);
                ++lines;
            }
        }
        EXPECT_GE(lines, 4);  // both directions of the sample have bearing-wall lines
    }
}

}  // namespace

// The summary-sheet block of the calculation output file, from hand-filled tables.
#include "report/summary_sheet.h"

#include "calc/horizontal/stiffness_ratio.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/floors/slab_design.h"
#include "calc/floors/summary_reactions.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/load_takedown.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/summary_data.h"
#include "datafile/file_channel.h"
#include "datafile/output_file.h"
#include "plan_geometry/grid_positions.h"
#include "report/tests/chapter1_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// A two-storey timber house off the allowable-stress route on a 1 m grid: two storey-1
// columns on one sill, and a value here and there in every table the block reads.
class SummarySheet : public ChapterOneFixture {
  protected:
    // The case table at the end of the file calls this again for each of its cases, besides the
    // run GoogleTest makes itself, so a second run must leave the same state as the first. The
    // base set-up comes first because the fills below write over what it leaves.
    void SetUp() override {
        ChapterOneFixture::SetUp();
        auto& plan = core::plan();
        for (int d = 0; d <= 1; ++d)
            for (int j = 1; j <= plan.MaxGrid; ++j) plan.GridSpacingTable(d, j) = 100000;
        geometry::BuildGridPositions();
        core::app().ProductName = "TARMELIN";
        FillGeneralItems();
        FillLoadTables();
        FillFoundation();
        FillDriftsAndEccentricity();
    }

    static void FillGeneralItems() {
        auto& g = core::general();
        // The defaults go in first, so that the values set below are the ones that reach the
        // sheet.
        core::InitSummaryDefaults();
        g.Routes.AllowableStressRoute = 0;
        // The sheet prints these in another order and drops the empty ones: :GAIYOU01010 lists
        // entries 0, 5, 4, 6, 8, 9, 10, 1 and 11. Distinct texts make a swapped pair show up in
        // the comparison.
        g.ProjectTexts = {"テスト邸",     "千代田区",   "", "",         "設計　太郎",
                          "一級建築士",   "設計事務所", "", "100-0001", "東京都",
                          "03-0000-0000", "専用住宅"};
        g.SummaryAreas = {120.5f, 70};
        // The 2 and the 1 are there to be cleared: the first test expects all three counts to be 0
        // once the block is written.
        g.SummaryStoreys = {2, 0, 1};
        g.MaxHeight = 7.5f, g.EaveHeight = 6, g.FootingEmbedment = 0.5f;
        // Only entry 2 is marked here. Writing the block marks entry 0 as well, so :GAIYOU01103
        // counts two rows of six texts, the headings and this one.
        g.MaterialTableUsed[2] = 1;
        g.MaterialTable[2] = {"製材", "JAS", "甲種2級", "すぎ", "土台", ""};
        g.TimberStrengthTable[3].Name = "すぎE70";
        // Strengths 0, 2, 3 and 4 are printed divided by 100, at 1.1/3, 2/3 and the full value:
        // 1770 gives 6.49, 11.8 and 17.7. The 1350 at index 1 does not appear in :GAIYOU01112.
        g.TimberStrengthTable[3].Strengths = {1770, 1350, 2220, 180, 600, 0, 0, 0, 0};
        // The flag has the same index as the strength table entry above; it is what brings すぎE70
        // into the list.
        report::reportRun().UsedTimberKinds[3] = -1;
        // The first three lines are the head and are skipped, so :GAIYOU02010 counts 2. With fewer
        // lines than the head the count is 0, as a case further down checks.
        report::reportRun().SummaryTextLines = {"x", "y", "z", "屋根　　 900", "２階床  600"};
        calc::driver().UsedOtherLoadKinds[2] = -1;
        calc::driver().UsedOtherLoadKinds[3] = -1;  // no load: not listed
        core::generalPrep().OtherDeadLoads[2].Name = "バルコニー";
        core::generalPrep().OtherDeadLoads[2].Total = 500;
        g.SnowDepth = 30;
        g.TerrainRoughness = 3, g.BaseWindSpeed = 34;
        g.SeismicZoneFactor = 1, g.SoilKind = 2;
        g.DriftAngleCheck = 1, g.SecondaryDesign = 0;
    }

    static void FillLoadTables() {
        auto& l = calc::loads();
        // The line tables get their dimensions before the assignments further down index into
        // them.
        calc::DimensionLineTables();
        // The two values differ only in which neighbour is even: 900.5 is printed as 900 and 901.5
        // as 902, so plain rounding up of halves would fail the comparison.
        l.DesignUnitLoads[calc::DesignLoadIndex(3, 0, 0)] = 900.5f;  // halves go to the even one
        l.DesignUnitLoads[calc::DesignLoadIndex(3, 0, 2)] = 901.5f;
        // The arguments are block, row and column of :GAIYOU02020, rows and columns from 0. Block
        // 3 is the roof and block 1 the ground floor, so this is the middle number in the eighth
        // row of １階床.
        l.DesignUnitLoads[calc::DesignLoadIndex(1, 7, 1)] = 1800;
        l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(1, 2, 0)] = 300;
        l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(1, 2, 1)] = 1800;
        l.OtherDesignUnitLoads[calc::OtherDesignLoadIndex(1, 2, 2)] = 2100;
        // This one is printed as .5 without a leading zero, unlike the other fractions of the
        // block.
        l.SnowUnitLoad = 0.5f;
        l.WindE = 0.8f, l.VelocityPressure = 612.5f;
        l.WindForceCoefficients[1] = 1.2f;
        // Six entries per direction, with the storey as the index inside them: entry 8 is storey 2
        // of direction 1 and gives the row 1, 2, 0.8.
        l.WindForceCoefficients[2 + 6] = 0.8f;
        l.NaturalPeriod = 0.195f, l.EffectiveShearCoefficient = 0.2f;
        // Storey weights and their sums sit at 10 + storey, so 12 is storey 2 and 11 is storey 1.
        // Both directions print the same weights.
        l.StoreyWeights[12] = 50000, l.StoreyWeights[11] = 80000;
        l.StoreyWeightSums[12] = 50000, l.StoreyWeightSums[11] = 130000;
        // The ratio is indexed by the storey itself, while the Ai values, coefficients and shears
        // below use storey - 1. The numbers fit together: 50000 / 130000 is 0.385, 1.2 * 0.2 is
        // 0.24, and 0.24 * 50000 is the shear 12000.
        l.WeightRatioAlpha[2] = 0.385f, l.WeightRatioAlpha[1] = 1;
        l.AiValues[1] = 1.2f, l.AiValues[0] = 1;
        l.SeismicShearCoefficient[1] = 0.24f, l.SeismicShearCoefficient[0] = 0.2f;
        // Only direction 0 is filled, so the rows of direction 1 in :GAIYOU02051 keep their
        // weights and ratio but print 0.0 for Ai, coefficient and shear.
        l.SeismicDesignShear[1] = 12000, l.SeismicDesignShear[0] = 26000;
        // One wall line with loads: storey 2, X line 1.
        calc::driver().UsedGridExtentMax = 3;
        l.PointLoadTable(2, 0, 1).HasWalls = -1;
        l.PointLoadTable(1, 1, 2).HasWalls = 1;  // walls but no loads: not listed
        // The last index, 0 or 1, selects one of the two rows this wall line gets in :GAIYOU03043;
        // the shares differ between them so that a mixed-up row is noticed.
        l.LineSeismicShares(2, 0, 1, 0) = 4000, l.LineSeismicShares(2, 0, 1, 1) = 2000;
        l.LineWindShares(2, 0, 1, 0) = 3000, l.LineWindShares(2, 0, 1, 1) = 1000;
        l.LineWallStrengths(2, 0, 1, 0) = 9800, l.LineWallStrengths(2, 0, 1, 1) = 9800;
        // Entry 1 belongs to the first row of the wall line and entry 9 to the second. Each row
        // ends with the reciprocals: 0.5 and 0.25 give 2.0 and 4.0, 0.8 and 0.5 give 1.25 and 2.0.
        l.SeismicShearRatio[1] = 0.5f, l.SeismicShearRatio[9] = 0.8f;
        l.WindShearRatio[1] = 0.25f, l.WindShearRatio[9] = 0.5f;
        // Wall quantities.
        l.FloorAreasWithLofts[2] = 50, l.FloorAreasWithLofts[1] = 70;
        // Side areas take four entries per direction, at storey - 1 + 4 * direction, so 5 and 4
        // are storeys 2 and 1 of direction 1.
        l.CumulativeSideAreas[1] = 20, l.CumulativeSideAreas[0] = 45;
        l.CumulativeSideAreas[5] = 25, l.CumulativeSideAreas[4] = 55;
        l.SeismicRequiredWallLength[2] = 10.5f, l.SeismicRequiredWallLength[1] = 20.3f;
        // Wind lengths take only three entries per direction, at storey - 1 + 3 * direction. A
        // fourth storey therefore has a side area but no wind length, and its row carries -32768.0
        // there.
        l.WindRequiredWallLength[1] = 10, l.WindRequiredWallLength[0] = 22.5f;
        l.WindRequiredWallLength[4] = 12.5f, l.WindRequiredWallLength[3] = 27.5f;
        l.StoreyWallLengths(2, 0, 2) = 21, l.StoreyWallLengths(1, 0, 2) = 45;
        l.StoreyWallLengths(2, 1, 2) = 25, l.StoreyWallLengths(1, 1, 2) = 55;
        // The six entries are three storeys in two directions. The sheet prints these and their
        // reciprocals 0.5 and 0.4 and does not work them out from the lengths: 10 / 21 would give
        // 0.476 for storey 2, not 0.4.
        for (int e = 0; e <= 5; ++e) l.SeismicWallRatio[e] = 2, l.WindWallRatio[e] = 2.5f;
    }

    static void FillFoundation() {
        auto& plan = core::plan();
        const int g = plan.GridCapacity;
        auto& t = calc::takedown();
        // The node loads need their dimensions before the loop below writes cases 0 and 1 into
        // them.
        t.NodeLoadTable.Dimension(calc::kVerticalLoadCases - 1, 8, g, g);
        calc::DimensionTraceTables();
        plan.UsedGridExtent = {3, 3};
        plan.LevelUsed[0] = plan.LevelUsed[1] = -1;
        const int16_t xs[2] = {1, 3};
        for (int c = 0; c < 2; ++c) {
            // The column takes the next free slot of storey 1 and raises the count in the same
            // step; the record is then cleared so that only the position set here is in it.
            auto& col = plan.ColumnTable[1][plan.ColumnCount[1]++];
            col = core::ColumnRecord{};
            col.X = xs[c], col.Y = 1;
            // Case 0 puts 10000 and 20000 on the columns. :GAIYOU03050 prints 12.0 and 22.0, that
            // is 2000 more on each, together the foundation wall weight of 4000 set below.
            t.NodeLoadTable(0, 1, xs[c], 1) = 10000.0f * static_cast<float>(c + 1);
            t.NodeLoadTable(1, 1, xs[c], 1) = 10000.0f * static_cast<float>(c + 1) + 1000;
        }
        auto& sill = plan.BeamTable[0][plan.BeamCount[0]++];
        sill = core::BeamRecord{};
        sill.StartX = 1, sill.StartY = 1, sill.EndX = 3, sill.EndY = 1,
        sill.Kind = core::beam_kind::kSill;
        core::general().FoundationWallWeight = 4000;
        // Kind 1 lets the sill loads be listed; with kind 2, the mat foundation, :GAIYOU03052 is
        // down to two zeros.
        core::general().FoundationKind = 1;
        t.SillLoadList.Redimension(1);
        // This is the sill's index in the beam table of level 0, so the sill has to be the first
        // beam appended there.
        t.SillLoadList[0].BeamEntry = 0;
        // With the wall weight of 4000 this makes the 7.64 of :GAIYOU03052, printed in thousands.
        t.SillLoadList[0].Loads[0] = 3640;
        t.SillLoadCount = 1;
    }

    static void FillDriftsAndEccentricity() {
        auto& l = calc::loads();
        l.DriftStoreyHeights[2] = 2.8f, l.DriftStoreyHeights[1] = 2.9f;
        // The drift is printed times 1000, as 3.5, and agrees with the angle below: 2.8 / 0.0035
        // is 800. The other seven rows have no drift and print 0.0.
        l.StoreyDrifts[calc::DriftIndex(1, 2, 0, 0)] = 0.0035f;
        l.InverseDriftAngles[calc::DriftIndex(1, 2, 0, 0)] = 800;
        auto& h = calc::horizontal();
        // The sheet crosses the axes: direction 0 prints the second coordinate of each centre, 4.0
        // and 4.5, and direction 1 the first, 3.0 and 3.5. Radius and ratio are not crossed.
        h.CentreOfGravity[2] = {3, 4};
        h.CentreOfRigidity[2] = {3.5f, 4.5f};
        h.ElasticRadius[2] = {2.5f, 2.6f};
        // The distances are negative here and printed without their sign. 0.5 / 2.5 gives the
        // ratio 0.2, which is also the largest and so the value of :GAIYOU07031.
        h.EccentricDistance[2] = {-0.5f, -0.5f};
        h.EccentricityRatio[2] = {0.2f, 0.19f};
        h.EccentricityFactor = {1, 1};
    }

    // Writes the sheet into a string. The call is not free of effects: it changes the summary data
    // it reads, such as the storey counts.
    static std::string Block() {
        std::string text = datafile::WrittenText(
            [&](datafile::FileChannel& ch) { report::WriteSummarySheet(ch); });
        return text;
    }
    // Cuts the text at each CR LF and keeps empty lines. A rest without a line end gets a marker,
    // so that a missing last line end fails the comparison instead of going unnoticed.
    static Lines SplitLines(const std::string& text) {
        Lines lines;
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t end = text.find("\r\n", pos);
            if (end == std::string::npos) {
                lines.push_back(text.substr(pos) + "<no line end>");
                break;
            }
            lines.push_back(text.substr(pos, end - pos));
            pos = end + 2;
        }
        return lines;
    }
    // The lines of one section, without its key.
    static Lines Section(const Lines& lines, const std::string& key) {
        Lines out;
        size_t i = 0;
        while (i < lines.size() && lines[i] != key) ++i;
        // Steps past the key and collects up to the next line that starts with a colon; empty
        // lines belong to the section. An unknown key leaves the index at the end and gives an
        // empty result, the same as a section without lines.
        for (++i; i < lines.size() && (lines[i].empty() || lines[i][0] != ':'); ++i)
            out.push_back(lines[i]);
        return out;
    }
};

// The whole block, line by line and without line ends, which the test adds. -32768.0 stands where
// a row has no value to show, as in the stiffness columns while secondary design is off.
const char* const kGoldenBlock[] = {
    ":PAGEREF",
    " 0 ",
    ":GAIYOU01010",
    "テスト邸",
    "一級建築士",
    "設計　太郎",
    "設計事務所",
    "100-0001",
    "東京都",
    "03-0000-0000",
    "千代田区",
    "専用住宅",
    ":GAIYOU01050",
    " 120.5  70.0  1 ",
    " 0  0  0 ",
    " 7.5  6.0  0.5 ",
    ":GAIYOU01090",
    "TARMELIN  Ver 8.14 ",
    " 3 ",
    "",
    "",
    ":GAIYOU01103",
    " 2  6 ",
    "材料",
    "規格",
    "等級",
    "樹種",
    "使用部位",
    "備考",
    "製材",
    "JAS",
    "甲種2級",
    "すぎ",
    "土台",
    "",
    ":GAIYOU01110",
    " 1 ",
    "FC21",
    " 7.0  0.7  1.4  2.1  14.0  1.05  2.1 ",
    ":GAIYOU01111",
    " 1 ",
    "SD295",
    " 195  195  195  295  295  295  295 ",
    ":GAIYOU01112",
    " 1 ",
    "すぎE70",
    " 6.49  8.14  0.66  2.2  11.8  14.8  1.2  4.0  17.7  22.2  1.8  6.0 ",
    ":GAIYOU02010",
    " 2 ",
    "屋根　　 900",
    "２階床  600",
    ":GAIYOU02020",
    " 4  10 ",
    "屋      根",
    " 900  0  902 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    "２  階  床",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    "１  階  床",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  1800  0 ",
    "バルコニー",
    " 0  0  0 ",
    " 0  0  0 ",
    " 300  1800  2100 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    " 0  0  0 ",
    ":GAIYOU02030",
    " 30  .5  0 ",
    ":GAIYOU02040",
    " 3  34  0.8  612.5  0 ",
    ":GAIYOU02041",
    " 6 ",
    " 0  3  0.0 ",
    " 0  2  0.0 ",
    " 0  1  1.2 ",
    " 1  3  0.0 ",
    " 1  2  0.8 ",
    " 1  1  0.0 ",
    ":GAIYOU02050",
    " 1.0  2  0.195  0  1.0  0.2  -32768.0 ",
    ":GAIYOU02051",
    " 4 ",
    " 0  2  50.0  50.0  0.385  1.2  0.24  12.0 ",
    " 0  1  80.0  130.0  1.0  1.0  0.2  26.0 ",
    " 1  2  50.0  50.0  0.385  0.0  0.0  0.0 ",
    " 1  1  80.0  130.0  1.0  0.0  0.0  0.0 ",
    ":GAIYOU03043",
    " 2 ",
    " 0  2  0  1  4.0  3.0  9.8  0.5  0.25  2.0  4.0 ",
    " 0  2  1  1  2.0  1.0  9.8  0.8  0.5  1.25  2.0 ",
    ":GAIYOU03044",
    " 4 ",
    " 0  2  50.0  20.0  10.5  10.0  21.0  0.5  0.4  2.0  2.5 ",
    " 0  1  70.0  45.0  20.3  22.5  45.0  0.5  0.4  2.0  2.5 ",
    " 1  2  50.0  25.0  10.5  12.5  25.0  0.5  0.4  2.0  2.5 ",
    " 1  1  70.0  55.0  20.3  27.5  55.0  0.5  0.4  2.0  2.5 ",
    ":GAIYOU03050",
    " 2 ",
    " 1  1  12.0 ",
    " 3  1  22.0 ",
    ":GAIYOU03051",
    " 2 ",
    " 1  1  11.0  11.0  11.0  11.0  11.0  11.0  11.0  11.0 ",
    " 3  1  21.0  21.0  21.0  21.0  21.0  21.0  21.0  21.0 ",
    ":GAIYOU03052",
    " 1  0 ",
    " 0  1  1  3  1  7.64  3.82 ",
    ":GAIYOU07010",
    " 8  1 ",
    " 0  2  0  2.8  3.5  800.0  -32768.0  -32768.0  -32768.0  -32768.0 ",
    " 0  2  1  2.8  0.0  0.0  -32768.0  -32768.0  -32768.0  -32768.0 ",
    " 0  1  0  2.9  0.0  0.0  -32768.0  -32768.0  -32768.0  -32768.0 ",
    " 0  1  1  2.9  0.0  0.0  -32768.0  -32768.0  -32768.0  -32768.0 ",
    " 1  2  0  2.8  0.0  0.0  -32768.0  -32768.0  -32768.0  -32768.0 ",
    " 1  2  1  2.8  0.0  0.0  -32768.0  -32768.0  -32768.0  -32768.0 ",
    " 1  1  0  2.9  0.0  0.0  -32768.0  -32768.0  -32768.0  -32768.0 ",
    " 1  1  1  2.9  0.0  0.0  -32768.0  -32768.0  -32768.0  -32768.0 ",
    ":GAIYOU07011",
    " -32768.0 ",
    ":GAIYOU07030",
    " 4 ",
    " 0  2  2  4.0  4.5  2.5  0.5  0.2  1.0 ",
    " 0  1  2  0.0  0.0  0.0  0.0  0.0  1.0 ",
    " 1  2  2  3.0  3.5  2.6  0.5  0.19  1.0 ",
    " 1  1  2  0.0  0.0  0.0  0.0  0.0  1.0 ",
    ":GAIYOU07031",
    " 0.2 ",
};

TEST_F(SummarySheet, TheBlockFromHandFilledTables) {
    std::string golden;
    for (const char* line : kGoldenBlock) golden += std::string(line) + "\r\n";
    const std::string block = Block();
    // The comparison by lines names the line that differs; the one below covers the whole text in
    // the file's own encoding.
    EXPECT_EQ(SplitLines(block), SplitLines(golden));
    EXPECT_EQ(core::Utf8ToCp932(block), core::Utf8ToCp932(golden));
    EXPECT_TRUE(core::app().MessageText.empty());
    // Writing it clears the sheet's storey counts above ground and of the penthouse, and
    // marks the head row of the material table.
    EXPECT_EQ(core::general().SummaryStoreys, (std::array<int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(core::general().MaterialTableUsed[0], 1);
    // The calculation's call and the output file's give the same reactions.
    const float sum = core::foundationReactions().FoundationReactionSum;
    // The sum is kept before this second call so that the two results can be compared. 34000 is
    // 10000 + 20000 from the columns plus 4000 of foundation wall.
    calc::WriteSummaryWallData(0);
    EXPECT_EQ(core::foundationReactions().FoundationReactionSum, sum);
    EXPECT_FLOAT_EQ(sum, 34000);
}

TEST_F(SummarySheet, TheOutputFileCarriesTheBlockAfterTheFoundationWeights) {
    const std::string text = datafile::ResultDataText();
    const size_t ext = text.find("\r\n:EXT1\r\n");
    // The leading line end ties the match to a whole line, and the lines that follow tie it to the
    // start of the sheet.
    const size_t block = text.find("\r\n:PAGEREF\r\n 0 \r\n:GAIYOU01010\r\n");
    const size_t last = text.find("\r\n:GAIYOU07031\r\n 0.2 \r\n");
    ASSERT_NE(ext, std::string::npos);
    ASSERT_NE(block, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(ext, block);
    EXPECT_LT(block, last);
    // The match starts at the line end, so + 3 lands just behind the colon and the search can only
    // find a second :PAGEREF.
    EXPECT_EQ(text.find(":PAGEREF", block + 3), std::string::npos);
}

TEST_F(SummarySheet, SecondaryDesignAddsTheStiffnessRatios) {
    core::general().SecondaryDesign = 1;
    core::general().Route2 = {1, 0};
    auto& r = calc::stiffnessRatios();
    // The indexes are storey, direction and the row within the storey. The smallest over both
    // directions is 0.85, at storey 1 in direction 1; in direction 0 alone it is 0.9, which tells
    // the two parts of the test apart.
    r.StiffnessRatios(2, 0, 0) = 1.1f, r.StiffnessRatios(2, 0, 1) = 0.9f;
    r.StiffnessRatios(1, 0, 0) = 0.95f, r.StiffnessRatios(1, 0, 1) = 1.05f;
    r.StiffnessRatios(2, 1, 0) = 1.0f, r.StiffnessRatios(2, 1, 1) = 1.0f;
    r.StiffnessRatios(1, 1, 0) = 1.0f, r.StiffnessRatios(1, 1, 1) = 0.85f;
    {
        // A timber building lists them in both directions; the smallest follows the block.
        const Lines lines = SplitLines(Block());
        const Lines drift = Section(lines, ":GAIYOU07010");
        // One count line and eight rows: two directions, two storeys and two rows each. Entry 5 is
        // thus the first row of direction 1.
        ASSERT_EQ(drift.size(), 9u);
        EXPECT_EQ(drift[0], " 8  2 ");
        EXPECT_EQ(drift[1], " 0  2  0  2.8  3.5  800.0  3.5  800.0  1.1  1.0 ");
        EXPECT_EQ(drift[2], " 0  2  1  2.8  0.0  0.0  0.0  0.0  0.9  1.0 ");
        EXPECT_EQ(drift[5], " 1  2  0  2.8  0.0  0.0  0.0  0.0  1.0  1.0 ");
        EXPECT_EQ(Section(lines, ":GAIYOU07011"), Lines{" 0.85 "});
    }
    {
        // Over a concrete ground storey only the directions designed by route 2 have them.
        core::plan().StructureKind = 2;
        const Lines lines = SplitLines(Block());
        const Lines drift = Section(lines, ":GAIYOU07010");
        ASSERT_EQ(drift.size(), 9u);
        EXPECT_EQ(drift[2], " 0  2  1  2.8  0.0  0.0  0.0  0.0  0.9  1.0 ");
        // Route2 is set for direction 0 only, so direction 1 gets marks here and its 0.85 no
        // longer counts for the smallest ratio.
        EXPECT_EQ(drift[5], " 1  2  0  2.8  0.0  0.0  -32768.0  -32768.0  -32768.0  -32768.0 ");
        EXPECT_EQ(Section(lines, ":GAIYOU07011"), Lines{" 0.9 "});
    }
}

TEST_F(SummarySheet, ValuesOutsideTheTablesAreWrittenAsMarkedValues) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string key;
        Lines lines;
        bool warning;
    };
    // Each case changes one input of the filled house and looks at one section. Grades 7 and -1
    // fall back to the FC21 row with a warning, while 5, the highest, gives FC33 without one.
    const std::vector<Case> cases{
        {"concrete grade beyond the table",
         [] { core::general().ConcreteGrade = 7; },
         ":GAIYOU01110",
         {" 1 ", "FC21", " 7.0  0.7  1.4  2.1  14.0  1.05  2.1 "},
         true},
        {"negative concrete grade",
         [] { core::general().ConcreteGrade = -1; },
         ":GAIYOU01110",
         {" 1 ", "FC21", " 7.0  0.7  1.4  2.1  14.0  1.05  2.1 "},
         true},
        {"highest concrete grade",
         [] { core::general().ConcreteGrade = 5; },
         ":GAIYOU01110",
         {" 1 ", "FC33", " 11.0  0.83  1.78  2.67  22.0  1.245  2.67 "},
         false},
        {"no drift check",
         [] { core::general().DriftAngleCheck = 0; },
         ":GAIYOU07010",
         {" 0  0 "},
         false},
        {"no drift check: no smallest stiffness ratio",
         [] { core::general().DriftAngleCheck = 0; },
         ":GAIYOU07011",
         {" -32768.0 "},
         false},
        {"no bar kind",
         [] {
             core::general().RebarKindsUsed = {0, 0, 0};
         },
         ":GAIYOU01111",
         {" 0 "},
         false},
        {"no loaded wall line",
         [] { calc::loads().PointLoadTable(2, 0, 1).HasWalls = 0; },
         ":GAIYOU03043",
         {" 0 "},
         false},
        {"mat foundation: no sill loads",
         [] { core::general().FoundationKind = 2; },
         ":GAIYOU03052",
         {" 0  0 "},
         false},
        {"concrete ground storey: no reactions",
         [] { core::plan().StructureKind = 2; },
         ":GAIYOU03050",
         {" 0 "},
         false},
        {"fewer report lines than the head",
         [] { report::reportRun().SummaryTextLines = {"x"}; },
         ":GAIYOU02010",
         {" 0 "},
         false},
        {"a fourth storey",
         [] { core::plan().StoreyCount = 4; },
         ":GAIYOU03044",
         {" 8 ", " 0  4  0.0  0.0  0.0  -32768.0  0.0  -32768.0  -32768.0  -32768.0  -32768.0 ",
          " 0  3  0.0  0.0  0.0  0.0  0.0  0.5  0.4  2.0  2.5 ",
          " 0  2  50.0  20.0  10.5  10.0  21.0  0.5  0.4  2.0  2.5 ",
          " 0  1  70.0  45.0  20.3  22.5  45.0  0.5  0.4  2.0  2.5 ",
          " 1  4  0.0  0.0  0.0  -32768.0  0.0  -32768.0  -32768.0  -32768.0  -32768.0 ",
          " 1  3  0.0  0.0  0.0  0.0  0.0  0.5  0.4  2.0  2.5 ",
          " 1  2  50.0  25.0  10.5  12.5  25.0  0.5  0.4  2.0  2.5 ",
          " 1  1  70.0  55.0  20.3  27.5  55.0  0.5  0.4  2.0  2.5 "},
         false},
    };
    for (const Case& c : cases) {
        // Every case starts from a freshly filled house, so a change does not leak into the next.
        // GoogleTest adds its own SetUp before the loop and TearDown after it, so both must stand
        // being run twice in a row.
        SetUp();
        c.change();
        const Lines lines = SplitLines(Block());
        EXPECT_EQ(Section(lines, c.key), c.lines) << c.name;
        // The last section still has its single line, which shows that the changed input did not
        // cut the writing short.
        EXPECT_EQ(Section(lines, ":GAIYOU07031").size(), 1u)
            << c.name << ": the block runs to its end";
        const bool warned = core::app().MessageText.find("Warning!") != std::string::npos;
        EXPECT_EQ(warned, c.warning) << c.name;
        // The text is emptied so that a warning is counted for its own case only.
        core::app().MessageText.clear();
        TearDown();
    }
}

}  // namespace

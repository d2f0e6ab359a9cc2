/*
 * Tests the building weight table from the written report: each test fills load items and storey
 * weights by hand, runs the writer through FileOutput and checks single cells of the returned
 * lines. Cells are addressed by byte position in CP932, where a full-width character takes two
 * bytes. Three heading lines come first, so the first item row is lines[3].
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/cp932.h"
#include "core/general_prep.h"
#include "core/plan.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report/tests/chapter1_fixture.h"

namespace {

using Lines = std::vector<std::string>;
namespace item = calc::load_item;

// Adds helpers to the fixture, whose SetUp gives each test fresh state and a two-storey building
// of structure kind 1.
class BuildingWeights : public ChapterOneFixture {
  protected:
    static void AddItem(int16_t storey, int16_t kind, double quantity, double seismic, double frame,
                        const std::string& name = {}, float unit = 0) {
        auto& l = calc::loads();
        // Resizing to the current count makes the entry at that index exist; the count goes up
        // only when the entry is taken.
        l.LoadItemList.Redimension(l.LoadItemCount);
        calc::LoadItemRecord& r = l.LoadItemList[l.LoadItemCount++];
        r = calc::LoadItemRecord{};
        r.Storey = storey, r.Kind = kind, r.Quantity = quantity, r.SeismicWeight = seismic;
        r.FrameWeight = frame, r.Name = name, r.UnitLoad = unit;
    }
    // The bytes of a cell of a table row: first byte (from 1) and width.
    static std::string Cell(const std::string& row, int first, int width) {
        // Cutting UTF-8 directly would miss the columns, since these characters take three bytes
        // there. A row that ends before the cell makes substr throw, which fails the test.
        const std::string bytes = core::Utf8ToCp932(row);
        return core::Cp932ToUtf8(
            bytes.substr(static_cast<size_t>(first - 1), static_cast<size_t>(width)));
    }
    // Collects the storey mark of each block, which stands in the row right after a ├ rule. The
    // sign is three bytes long in UTF-8, hence the length compared.
    static Lines BlockMarks(const Lines& lines) {
        Lines marks;
        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i - 1].compare(0, 3, "├") == 0) marks.push_back(Cell(lines[i], 3, 2));
        return marks;
    }
};

TEST_F(BuildingWeights, StoreyBlocksRunFromTheTopToTheFoundation) {
    auto& l = calc::loads();
    auto& d = calc::driver();
    d.StoreyHeights[1] = 2.9f;
    // Half of this height is the 1.40 expected in the outer wall row of storey 2.
    d.StoreyHeights[2] = 2.8f;
    core::generalPrep().OuterWallDeadLoads[2].Total = 750;
    AddItem(2, item::kRoofWithCeiling, 60, 60000, 70000);
    AddItem(2, item::kOuterWallsAbove, 32, 33600, 33600);
    AddItem(1, item::kOuterWallsBelow, 32, 33600, 33600);
    AddItem(0, item::kFloor, 50, 40000, 45000);
    for (int s = 0; s <= 2; ++s) {
        // Storey 2 gets 3000 and a sum of 4000, shown in thousands as 3.00 and 4.00. The twin
        // values are left unset and so appear as (0.00).
        l.StoreyWeights[calc::WeightIndex(s, 0, 1)] = 1000.0f * static_cast<float>(s + 1);
        l.StoreyWeightSums[calc::WeightIndex(s, 0, 1)] = 1000.0f * static_cast<float>(s + 2);
    }
    const Lines lines = FileOutput([] { report::WriteBuildingWeightTable(0, 2, false, 1); });
    EXPECT_EQ(BlockMarks(lines), (Lines{"２", "１", "Ｆ"}));
    // Storey 2: roof on two rows, its own outer walls with half the storey height.
    EXPECT_EQ(Cell(lines[3], 7, 30), core::LeftAlignBytes("屋根", 30));
    EXPECT_EQ(Cell(lines[3], 71, 10), "    60.00 ");
    // The frame weight, 70000 here, stands in brackets below the seismic weight.
    EXPECT_EQ(Cell(lines[4], 71, 10), "   (70.00)");
    EXPECT_EQ(Cell(lines[5], 7, 8), "２階外壁");
    EXPECT_EQ(Cell(lines[5], 39, 8), "    750 ");
    EXPECT_EQ(Cell(lines[5], 49, 20), "   32.00 × 1.40    ");
    // Wi and the sum stand on the last item row, their twins on one more row.
    EXPECT_EQ(Cell(lines[5], 83, 10), "     3.00 ");
    EXPECT_EQ(Cell(lines[5], 95, 10), "     4.00 ");
    EXPECT_EQ(Cell(lines[6], 83, 10), "    (0.00)");
    EXPECT_EQ(lines.back().compare(0, 3, "└"), 0);
}

TEST_F(BuildingWeights, LongNamesAndManyItemsFitTheTable) {
    auto& g = core::general();
    auto& prep = core::generalPrep();
    prep.OtherDeadLoads[2].Name = std::string(40, 'A');  // cut to its 30-byte cell
    // This kind reads OtherDeadLoads[2], the entry named above.
    AddItem(1, static_cast<int16_t>(item::kOtherIndoorFirst + 1), 5, 1000, 1000);
    std::string name = "n0";
    // Each "//" starts a new line in the cell, so n0 to n149 need 150 rows.
    for (int i = 1; i < 150; ++i) name += "//n" + std::to_string(i);  // 150 lines
    AddItem(1, item::kAdditionalLoad, 0, 2000, 2500, name);
    for (int i = 0; i < 120; ++i)
        AddItem(1, item::kLineLoad, 1, 100, 100, "線" + std::to_string(i), 50);
    g.AddedWeights[1] = 5000;
    const Lines lines = FileOutput([] { report::WriteBuildingWeightTable(1, 1, false, 1); });
    for (const std::string& l : lines) EXPECT_EQ(core::ByteLength(l) <= 106, true) << l;
    EXPECT_EQ(Cell(lines[3], 7, 30), std::string(30, 'A'));
    // The name cell covers bytes 7 to 36, so a border still at 37 shows that the long name has
    // pushed nothing aside.
    EXPECT_EQ(Cell(lines[3], 37, 2), "│");
    EXPECT_TRUE(Contains(lines, "n149"));
    EXPECT_TRUE(Contains(lines, "線119"));
    const int added = IndexOf(lines, "地震時追加荷重");
    ASSERT_GE(added, 0);
    EXPECT_EQ(Cell(lines[static_cast<size_t>(added)], 71, 10), "     5.00 ");
    EXPECT_EQ(Cell(lines[static_cast<size_t>(added + 1)], 71, 10), "    (0.00)");
    // 2 rows of the other kind, 150 name rows, 120 line loads, 2 added-weight rows, 1 twin row.
    EXPECT_EQ(lines.size(), 3u + 2 + 150 + 120 + 2 + 1 + 1);
}

TEST_F(BuildingWeights, MixedStructureEndsWithTheTimberPartAbove) {
    SetStoreys(3, 2, 0);
    auto& l = calc::loads();
    l.StoreyWeights[1 + 10] = 52000;
    l.StoreyWeightSums[1 + 10] = 90000;
    const Lines lines = FileOutput([] { report::WriteBuildingWeightTable(2, 3, true, 1); });
    EXPECT_EQ(BlockMarks(lines), (Lines{"３", "２", "１"}));
    // The closing rule is the last line, so the row for the timber part is the one before it.
    const std::string& last = lines[lines.size() - 2];
    EXPECT_EQ(Cell(last, 7, 22), "上階木造部分の合計重量");
    EXPECT_EQ(Cell(last, 83, 10), "    52.00 ");
    EXPECT_EQ(Cell(last, 95, 10), "    90.00 ");
    // With a weight given for the lower structure, the same table must come out without the row
    // for the timber part.
    core::general().LowerStructureWeight = 80000;
    const Lines given = FileOutput([] { report::WriteBuildingWeightTable(2, 3, true, 1); });
    EXPECT_FALSE(Contains(given, "上階木造部分"));
}

}  // namespace

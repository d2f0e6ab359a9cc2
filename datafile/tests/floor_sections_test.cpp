/*
 * Checks how floor cells and free-form floor panels are written to section text and read back, in
 * the current format and in older ones. A typical test fills the global plan, writes a section to
 * a string, empties the model and reads the string again without its name line. Cells read this
 * way keep the file's floor codes until ConvertFloorCodesToNew runs, whereas panels come back
 * converted at once. Other tests read hand-made text under an old version, to fix how its codes
 * and strengths are translated.
 */
#include "datafile/floor_sections.h"

#include "datafile/tests/section_test_support.h"

namespace datafile::test {
namespace {

using FloorSections = SectionTest;

TEST(FloorCodes, EverySpecialFloorConvertsBothWays) {
    for (int n = 1; n <= 14; ++n) {
        // The fourteen floors fall into groups of four. For n = 14, m is 1 and g is 3, so the file
        // code is 0x40 + 0x10 + 0x4000 = 16464, and direction 1 gives the 16465 expected below.
        const int m = (n - 1) % 4;
        const int g = (n - 1) / 4;
        const int group[] = {0, 0x1000, 0x2000, 0x4000};
        const int16_t file = static_cast<int16_t>(0x40 + 0x10 * m + group[g]);
        for (int16_t dir = 0; dir <= 2; ++dir) {
            const int16_t memory = static_cast<int16_t>(core::floor_kind::Special(n) + dir);
            EXPECT_EQ(FloorCodeNewToOld(memory), file + dir) << "s" << n;
            EXPECT_EQ(FloorCodeOldToNew(static_cast<int16_t>(file + dir)), memory) << "s" << n;
        }
    }
    // Ordinary floors have the same code in both forms, so converting them must change nothing.
    for (int16_t base : {0, 128, 1024, 1026, 768, 512, 256}) {
        EXPECT_EQ(FloorCodeOldToNew(base), base);
        EXPECT_EQ(FloorCodeNewToOld(base), base);
    }
    EXPECT_EQ(FloorCodeNewToOld(4201), 16465);
    // No special floor has the file code 0x20 or the memory code 0x1070.
    EXPECT_FALSE(IsKnownFileFloorCode(0x20));
    // 0x1070 is the file code of s8 (4208), so a code already in the file form gives 0 here
    // instead of passing through.
    EXPECT_EQ(FloorCodeNewToOld(0x1070), 0);
}

void SetCell(int level, int i, int j, int16_t code, float shear, const char* note = "") {
    auto& cell = core::plan().JoistPanelGrid(level, i, j);
    cell.FloorCode = code;
    cell.ShearStrength = shear;
    cell.Note = note;
}

TEST_F(FloorSections, CellsRoundTripInTheFileCode) {
    auto& plan = core::plan();
    SetCell(6, 2, 3, 4201, 1.5f, "床A");  // s14, joists along Y
    SetCell(6, 5, 4, 1026, -1);           // floor without joists
    SetCell(6, 9, 9, 128, 2.25f);
    // Level 6 is written under the number 12. The 3 counts the cells, and each cell line is
    // followed by its note line, empty or not.
    const std::string text = Written([](FileChannel& ch) { WriteJoistDirectionSection(ch, 6); });
    EXPECT_EQ(text, Lines(":NEDA_DIRECTION12| 3 | 2  3  16465  1.5  0  0 |床A| 5  4  1026 -1  0  0 "
                          "|| 9  9  128  2.25  0  0 |"));
    // Empties the model so that the checks see what was read. The reference taken above stays in
    // use afterwards.
    core::AllocateDataModel();
    ReadText(text.substr(text.find("\r\n") + 2),
             [](DataRead& ch) { ReadJoistDirectionSection(ch, 12); });
    EXPECT_EQ(plan.JoistPanelGrid(6, 2, 3).FloorCode,
              16465);  // file code until the whole file is read
    ConvertFloorCodesToNew();
    EXPECT_EQ(plan.JoistPanelGrid(6, 2, 3).FloorCode, 4201);
    EXPECT_EQ(plan.JoistPanelGrid(6, 2, 3).Note, "床A");
    EXPECT_EQ(plan.JoistPanelGrid(6, 5, 4).FloorCode, 1026);
    EXPECT_EQ(Written([](FileChannel& ch) { WriteJoistDirectionSection(ch, 6); }), text);
}

TEST_F(FloorSections, OlderFormatsDropWhatTheyDidNotKnow) {
    SetCell(2, 2, 3, core::floor_kind::Special(14) + 1, 2);
    SetCell(2, 3, 3, core::floor_kind::Special(8), 2);
    SetCell(2, 4, 3, 1026, 1.96f);
    EXPECT_EQ(Written([](FileChannel& ch) { WriteJoistDirectionSection(ch, 2); }, "Version 7.00"),
              Lines(":NEDA_DIRECTION2| 2 | 3  3  4208  2  0  0 || 4  3  1026  1.96  0  0 |"));
    // Before 6.00: no note lines, no cells without joists, multipliers of 1.96 kN/m.
    EXPECT_EQ(Written([](FileChannel& ch) { WriteJoistDirectionSection(ch, 2); }, "Version 5.35"),
              Lines(":NEDA_DIRECTION2| 1 | 3  3  4208  1.020408  0  0 "));

    auto& plan = core::plan();
    core::FloorPanelRecord late;
    late.Level = 7;
    late.FloorKind = core::floor_kind::Special(10);
    late.JoistDirection = 1;
    late.ShearStrength = -1;
    late.VertexCount = 3;
    late.VertexX = {1, 5, 5, 0, 0};
    late.VertexY = {1, 1, 4, 0, 0};
    core::FloorPanelRecord early = late;
    early.FloorKind = core::floor_kind::Special(2);
    plan.FloorPanelTable[0] = late;
    plan.FloorPanelTable[1] = early;
    plan.FloorPanelCount = 2;
    // The s10 panel is left out and the count drops to 1. Level 7 is written as 13, and s2 with
    // direction 1 as 0x50 + 1 = 81.
    EXPECT_EQ(Written([](FileChannel& ch) { WriteFloorPanelSection(ch); }, "Version 7.00"),
              Lines(":PNEDA| 1 | 13  81 -1  0  0  3  1  1  5  1  5  4 "));
    EXPECT_EQ(Written([](FileChannel& ch) { WriteFloorPanelSection(ch); }, "Version 5.35"), "");
    const std::string text = Written([](FileChannel& ch) { WriteFloorPanelSection(ch); });
    core::AllocateDataModel();
    ReadText(text.substr(text.find("\r\n") + 2), [](DataRead& ch) { ReadFloorPanelSection(ch); });
    ASSERT_EQ(plan.FloorPanelCount, 2);
    // No ConvertFloorCodesToNew is needed here: the panel reader itself splits the code into kind
    // and direction.
    EXPECT_EQ(plan.FloorPanelTable[0].FloorKind, core::floor_kind::Special(10));
    EXPECT_EQ(plan.FloorPanelTable[0].JoistDirection, 1);
    EXPECT_EQ(plan.FloorPanelTable[0].Level, 7);
    EXPECT_EQ(plan.FloorPanelTable[1].VertexY[2], 4);
    EXPECT_EQ(Written([](FileChannel& ch) { WriteFloorPanelSection(ch); }), text);
}

TEST_F(FloorSections, OldCellsAreConvertedOnReading) {
    auto& plan = core::plan();
    // A roof level before 6.00 has no negative strengths; 5.35 holds multipliers of 1.96 kN/m.
    ReadText(
        Lines(" 1 | 2  2  1024 -1  0  0 "), [](DataRead& ch) { ReadJoistDirectionSection(ch, 11); },
        "Version 5.35");
    EXPECT_FLOAT_EQ(plan.JoistPanelGrid(5, 2, 2).ShearStrength, 0);
    ReadText(
        Lines(" 2 | 2  2  1024 -1  0  0 | 3  2  1024  2  0  0 "),
        [](DataRead& ch) { ReadJoistDirectionSection(ch, 2); }, "Version 5.35");
    // A negative strength is not scaled, while the 2 of the next cell becomes 2 * 1.96 = 3.92.
    EXPECT_FLOAT_EQ(plan.JoistPanelGrid(2, 2, 2).ShearStrength, -1);
    EXPECT_FLOAT_EQ(plan.JoistPanelGrid(2, 3, 2).ShearStrength, 3.92f);
    // Cells outside the used grid are not kept.
    ReadText(Lines(" 2 | 0  2  1024  1  0  0 |a| 2  180  1024  1  0  0 |b"),
             [](DataRead& ch) { ReadJoistDirectionSection(ch, 1); });
    EXPECT_EQ(plan.JoistPanelGrid(1, 0, 2).FloorCode, 0);
    EXPECT_EQ(plan.JoistPanelGrid(1, 2, 180).FloorCode, 0);
    // Before 4.851 the special floor 0x20 was today's 0x50.
    ReadText(
        Lines(" 1 | 4  4  4129  1  0  0 "), [](DataRead& ch) { ReadJoistDirectionSection(ch, 3); },
        "Version 4.85");
    // 4129 is 0x1021: 0x20 turns into 0x50, the group 0x1000 and direction 1 stay, and the result
    // is s6 with direction 1.
    EXPECT_EQ(plan.JoistPanelGrid(3, 4, 4).FloorCode, 0x1051);
    ConvertFloorCodesToNew();
    EXPECT_EQ(plan.JoistPanelGrid(3, 4, 4).FloorCode, 4137);
}

TEST_F(FloorSections, DenseCellsOfVeryOldFiles) {
    auto& plan = core::plan();
    // A header of 2 grid lines: 3 x 3 cells.
    ReadText(
        Lines(" 0  0  0 | 0  9  16 | 0  0  33 "),
        [](DataRead& ch) { ReadOldJoistDirectionSection(ch, 1); }, "Version 3.1", 2);
    // The second line holds i = 1, so its 9 lands in cell (1, 1) and its 16 in (1, 2). The 33 is
    // 0x21 and becomes 0x51 = 81.
    EXPECT_EQ(plan.JoistPanelGrid(1, 1, 1).FloorCode, 1025);
    EXPECT_FLOAT_EQ(plan.JoistPanelGrid(1, 1, 1).ShearStrength, -1);
    EXPECT_EQ(plan.JoistPanelGrid(1, 1, 2).FloorCode, 64);
    EXPECT_EQ(plan.JoistPanelGrid(1, 2, 2).FloorCode, 81);
    EXPECT_FLOAT_EQ(plan.JoistPanelGrid(1, 0, 0).ShearStrength, 0);
    ReadText(
        Lines(" 0  0  0 | 0  9  0 | 0  0  0 "),
        [](DataRead& ch) { ReadOldJoistDirectionSection(ch, 12); }, "Version 3.5", 2);
    EXPECT_EQ(plan.JoistPanelGrid(6, 1, 1).FloorCode, 9);
}

}  // namespace
}  // namespace datafile::test

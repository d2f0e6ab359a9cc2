// Post-read rules of the beam, hardware and settings sections and the layout of the
// settings grid and the material table.
#include <gtest/gtest.h>

#include "core/general_items.h"
#include "core/run_error.h"
#include "datafile/new_project.h"
#include "datafile/tests/section_test_util.h"

namespace {

using testutil::ReadSections;
using testutil::WriteSections;

// ":GENERAL12" with line 6 (route code, wall stiffness, 0) and line 7 (shear strengths,
// multiplier limit, inner minimum depth in cm) given.
std::string General12(const std::string& line6, const std::string& line7) {
    return ":GENERAL12\r\n 1  2 \r\n 10.5  10.5  12  60  3 \r\n 0  0  0 \r\n 1  1  1  1 \r\n 0  0 "
           "\r\n" +
           line6 + "\r\n" + line7 + "\r\n";
}

// Reads one and the same text under several version numbers, so each difference between the cases
// comes from the version, the brace flag or the legacy area factor and not from the input.
TEST(DesignSections, General12PostReadRules) {
    struct Case {
        const char* name;
        const char* version;
        int16_t braceFlag;
        // Set in memory before the read. Only the 4.83 case turns it into a percentage: 0.8 leaves
        // a reduction of (1 - 0.8) * 100 = 20, and 1.0 stands for no reduction.
        float legacyAreaFactor;
        int16_t wallStiffness, multiplierLimit, minDepthInner, areaReduction;
        float floorShear, roofShear;
    };
    const Case cases[] = {
        // 1 and 0 in the file become 150 and 7; the brace flag forces 30.
        {"current", "Version 8.12", 0, 1.0f, 150, 7, 140, 0, 300, 400},
        {"brace flag", "Version 8.12", -1, 1.0f, 150, 30, 140, 0, 300, 400},
        // 4.83 reads neither line: fixed strengths times 1.96 and the area reduction from the
        // factor.
        {"4.83", "Version 4.83", 0, 0.8f, 150, 5, 120, 20, 196, 392},
        // Up to 6.501 the inner minimum depth copies the outer one.
        {"6.501", "Version 6.501", 0, 1.0f, 150, 7, 120, 0, 300, 400},
        {"6.502", "Version 6.502", 0, 1.0f, 150, 7, 140, 0, 300, 400},
        // Before 5.90 the strengths of the file are multiplied by 1.96.
        {"5.35", "Version 5.35", 0, 1.0f, 150, 7, 120, 0, 588, 784},
    };
    for (const auto& c : cases) {
        // Each case starts from the defaults, as a version that skips a line would otherwise keep
        // what the case before it had read. The inputs held in memory are set after the reset.
        datafile::ResetGeneralDefaults();
        core::general().LegacyCheckAreaFactor = c.legacyAreaFactor;
        core::general().TorsionMethod = 1;
        datafile::state().ProprietaryBraceFile = c.braceFlag;
        ReadSections(General12(" 273  1  0 ", " 300  400  0  14 "), c.version);
        // The flag lives in the file state, not in the general items, so it is put back by hand to
        // keep it from reaching the next case or test.
        datafile::state().ProprietaryBraceFile = 0;
        const auto& g = core::general();
        EXPECT_EQ(g.WallStiffnessFactor, c.wallStiffness) << c.name;
        EXPECT_EQ(g.WallMultiplierLimit, c.multiplierLimit) << c.name;
        EXPECT_EQ(g.MinBeamDepths[0], 120) << c.name;
        EXPECT_EQ(g.MinBeamDepths[1], c.minDepthInner) << c.name;
        EXPECT_EQ(g.BeamAreaReduction, c.areaReduction) << c.name;
        EXPECT_FLOAT_EQ(g.FloorShearStrength, c.floorShear) << c.name;
        EXPECT_FLOAT_EQ(g.RoofShearStrength, c.roofShear) << c.name;
        EXPECT_EQ(g.LegacyRouteCode, 0) << c.name;
        EXPECT_EQ(g.BeamWidths[0], 105) << c.name;  // 10.5 cm
        EXPECT_EQ(g.MaxBeamDepth, 600) << c.name;
        EXPECT_EQ(g.Routes.Article46Clause2, 1) << c.name;  // the reader derives the route switches
    }
}

// The writer undoes the reader's conversions for the version it writes: strengths of 196 and 392
// go out as 100 and 200 for 5.35 (divided by 1.96), and the inner minimum depth, which that
// version does not carry, goes out as 0.
TEST(DesignSections, General12WrittenForOldVersions) {
    datafile::ResetGeneralDefaults();
    core::GeneralItems& g = core::general();
    g.FloorShearStrength = 196;
    g.RoofShearStrength = 392;
    g.MinBeamDepths[1] = 150;
    std::string old = WriteSections({":GENERAL12"}, "Version 5.35");
    EXPECT_NE(old.find("\r\n 273  150  0 \r\n 100  200  5  0 \r\n"), std::string::npos) << old;
    g.TorsionMethod = 256;
    // With this method applied, the route field of the 5.35 form changes from 273 to 0, so that
    // field depends on the torsion method and is not a constant of the old form.
    core::ApplyTorsionMethod();
    EXPECT_NE(WriteSections({":GENERAL12"}, "Version 5.35").find("\r\n 0  150  0 \r\n"),
              std::string::npos);
    // The current form has 0 for the route code, leaves the strengths unscaled and gives the inner
    // minimum depth in cm, 150 becoming 15.
    std::string current = WriteSections({":GENERAL12"});
    EXPECT_NE(current.find("\r\n 0  150  0 \r\n 196  392  5  15 \r\n"), std::string::npos)
        << current;
}

TEST(DesignSections, ColumnBeamHardwareOfOldFilesCopiesBeamBeam) {
    datafile::ResetGeneralDefaults();
    core::GeneralItems& g = core::general();
    // Each row gets its own names and numbers, so a shifted row or swapped halves would show.
    // Index 0 of the second dimension is beam-beam, index 1 column-beam.
    for (int r = 1; r <= 10; ++r) {
        g.JointHardwareTable[r][0] = {"bb" + std::to_string(r), 10.0f * r, 20.0f * r, 90, 300};
        g.JointHardwareTable[r][1] = {"cb" + std::to_string(r), 1.0f * r, 2.0f * r, 0, 0};
    }
    std::string text =
        WriteSections({":GENERAL13"}, "Version 6.00");  // no beam depths before 7.691
    // The table is reset between writing and reading, so the values checked can only have come
    // from the text.
    datafile::ResetGeneralDefaults();
    ReadSections(text, "Version 6.00");
    EXPECT_EQ(g.JointHardwareTable[3][1].Name, "cb3");
    EXPECT_EQ(g.JointHardwareTable[3][1].Tension, 6.0f);
    EXPECT_EQ(g.JointHardwareTable[3][0].MinDepth, 0);
    // A 5.91 file holds no column-beam half: it takes name, shear and tension of beam-beam.
    std::string withoutHalf = text.substr(0, text.find("cb1\r\n"));
    datafile::ResetGeneralDefaults();
    // The text now ends just before the first column-beam row. Row 3 must therefore repeat
    // beam-beam: shear 10 * 3 = 30 and tension 20 * 3 = 60, not the 3 and 6 given to cb3.
    ReadSections(withoutHalf, "Version 5.91");
    EXPECT_EQ(g.JointHardwareTable[3][1].Name, "bb3");
    EXPECT_EQ(g.JointHardwareTable[3][1].Shear, 30.0f);
    EXPECT_EQ(g.JointHardwareTable[3][1].Tension, 60.0f);
}

TEST(DesignSections, General14OldFormsOfTheSillLevel) {
    datafile::ResetGeneralDefaults();
    core::GeneralItems& g = core::general();
    // Old files hold the sill level as a height, not as an offset from the storey height: 0.5 -
    // 0.125 is written as .375.
    g.StoreyHeights[0] = 0.5f;
    g.BeamTopOffsets[1] = 0.125f;
    g.FoundationTopHeight[0] = 0.4f;
    g.DriftAngleCheck = 0;
    g.RebarKindsUsed = {0, 0, 0};
    std::string old = WriteSections({":GENERAL14"}, "Version 6.50");
    EXPECT_NE(old.find(" .4  .375  0  0  0  0  0  0  0  0 \r\n"), std::string::npos) << old;
    datafile::ResetGeneralDefaults();
    // The storey height has to be in memory before the read, because the offset is recovered from
    // it: 0.5 - 0.375 = 0.125.
    g.StoreyHeights[0] = 0.5f;
    ReadSections(old, "Version 6.50");
    EXPECT_FLOAT_EQ(g.BeamTopOffsets[1], 0.125f);
    EXPECT_EQ(g.DriftAngleCheck, 0);
    // There is no reset before this read. The check was 0 after the 6.50 read of the same text, so
    // the 1 comes from the rule for the older version.
    ReadSections(old, "Version 5.22");
    EXPECT_EQ(g.DriftAngleCheck, 1);
    EXPECT_EQ(g.RebarKindsUsed[1], 1);
}

TEST(DesignSections, General15RatioLimitsOfZero) {
    datafile::ResetGeneralDefaults();
    core::GeneralItems& g = core::general();
    // The first three limits are long term and the last three short term, paired by position. A
    // short-term 0 takes the limit three places before it, while a value such as 0.5 is kept.
    g.BeamRatioLimits = {0, 0.9f, 0.8f, 0.5f, 0, 0};
    ReadSections(WriteSections({":GENERAL15"}));
    EXPECT_EQ(g.BeamRatioLimits[0], 1.0f);  // long term 0 -> 1
    EXPECT_EQ(g.BeamRatioLimits[3], 0.5f);
    EXPECT_EQ(g.BeamRatioLimits[4], 0.9f);  // short term 0 -> the long-term limit
    EXPECT_EQ(g.BeamRatioLimits[5], 0.8f);
    // Presets are not carried by the 5.35 form, which has 0 in both places. The 18 characters
    // compared are the header line (12) and the two numbers (6).
    g.JointHardwarePresets = {2, 3};
    EXPECT_EQ(WriteSections({":GENERAL15"}, "Version 5.35").substr(0, 18), ":GENERAL15\r\n 0  0 ");
}

// Cell (line, column) of the written ":GENERAL18" grid, as text.
std::string GridCell(const std::string& text, int line, int column) {
    std::size_t p = text.find(":GENERAL18\r\n") + 12;
    for (int l = 0; l < line; ++l) p = text.find("\r\n", p) + 2;
    std::string row = text.substr(p, text.find("\r\n", p) - p);
    std::vector<std::string> cells;
    std::size_t i = 0;
    while (i < row.size()) {
        while (i < row.size() && row[i] == ' ') ++i;
        // A minus sign past the first character also ends a cell, so "0-1" gives the two cells "0"
        // and "-1" even without a space between them.
        std::size_t j = i;
        while (j < row.size() && row[j] != ' ' && (j == i || row[j] != '-')) ++j;
        if (j > i) cells.push_back(row.substr(i, j - i));
        i = j;
    }
    // Every grid line asked for must have 20 cells, whatever the version. This check does not stop
    // the test, so the return guards against a short row with "?".
    EXPECT_EQ(cells.size(), 20u);
    return column < static_cast<int>(cells.size()) ? cells[column] : "?";
}

TEST(DesignSections, SettingsGridCells) {
    datafile::ResetGeneralDefaults();
    core::GeneralItems& g = core::general();
    g.OverturningFrameWidths = {7280, 9100};
    g.OverturningFrameStarts = {910, 1820};
    g.KhWallStiffnessFactor = 120;
    g.ShortTermEmbedmentCheck = 1;
    g.ColumnShareLoadPickup = 1;
    g.SlabRebarChoice = 3;
    g.SlabThickness = 18;
    g.SlabCoverDepth = 7.5f;
    g.PenthouseNoEccentricity = -1;
    // The cell holds the opposite of this switch: 0 here is written as 1 in cell (4, 1) of the
    // current form.
    g.BeamJointPullOut = 0;
    g.DiagonalWallOption = 1;
    g.PenthouseDiaphragmCheck = -1;
    g.BeamHardwareRatioLimit = 0.9f;
    g.ColumnRatioLimits = {0.8f, 0.7f, 0.6f};
    g.BeamTimberKinds[2] = 5;
    g.BeamTimberKinds[11] = 7;
    struct Cell {
        int line, column;
        const char* current;
        const char* v760;
        const char* v650;
    };
    // An older form keeps the place of a cell it does not know and writes 0 there, so positions
    // stay the same in all versions. The slab choice is written one higher in the current form, 3
    // as 4, which leaves 0 free to mean that none is given.
    const Cell cells[] = {
        {0, 0, "7280", "7280", "7280"}, {0, 1, "9100", "9100", "9100"}, {0, 2, "910", "910", "0"},
        {0, 3, "1820", "1820", "0"},    {1, 0, "120", "120", "120"},    {1, 1, "1", "1", "1"},
        {1, 3, "1", "1", "1"},          {2, 5, "2", "2", "0"},          {2, 6, "1", "1", "0"},
        {3, 0, "4", "2", "0"},          {3, 1, "18", "18", "0"},        {3, 2, "7.5", "7.5", "0"},
        {4, 0, "-1", "-1", "0"},        {4, 1, "1", "0", "0"},          {4, 2, "1", "1", "1"},
        {4, 3, "-1", "-1", "-1"},       {5, 0, ".9", "0", "0"},         {5, 3, ".6", "0", "0"},
        {6, 2, "5", "0", "0"},          {6, 11, "7", "0", "0"},         {7, 0, "0", "0", "0"},
    };
    // All three texts are written before the first read, since reading replaces the settings they
    // are made from.
    std::string current = WriteSections({":GENERAL18"});
    std::string v760 = WriteSections({":GENERAL18"}, "Version 7.60");
    std::string v650 = WriteSections({":GENERAL18"}, "Version 6.50");
    for (const auto& c : cells) {
        EXPECT_EQ(GridCell(current, c.line, c.column), c.current) << c.line << "," << c.column;
        EXPECT_EQ(GridCell(v760, c.line, c.column), c.v760) << c.line << "," << c.column;
        EXPECT_EQ(GridCell(v650, c.line, c.column), c.v650) << c.line << "," << c.column;
    }

    // Reading: the pick-up switch is always cleared, zero limits become 1, a zero slab
    // choice or thickness keeps the value in memory, the pull-out box is the cell inverted.
    datafile::ResetGeneralDefaults();
    // 21 differs both from the 18 set earlier and from the 0 in the 6.50 text, so finding it
    // afterwards shows that the zero cell was passed over.
    g.SlabThickness = 21;
    ReadSections(v650, "Version 6.50");
    EXPECT_EQ(g.ColumnShareLoadPickup, 0);
    EXPECT_EQ(g.BeamHardwareRatioLimit, 1.0f);
    EXPECT_EQ(g.ColumnRatioLimits[2], 1.0f);
    EXPECT_EQ(g.SlabThickness, 21.0f);
    EXPECT_EQ(g.SlabRebarChoice, 0);
    EXPECT_EQ(g.BeamJointPullOut, 1);
    EXPECT_EQ(g.TimberMaterialClass[5], 0);  // 6.50 wrote no classes
    // Read on top of the 6.50 result without a reset: the slab choice has to go from 0 to 3 and
    // the pull-out switch from 1 to 0, which only the current text can do.
    ReadSections(current);
    EXPECT_EQ(g.SlabRebarChoice, 3);
    EXPECT_EQ(g.BeamJointPullOut, 0);
    EXPECT_EQ(g.OverturningFrameStarts[1], 1820);
    EXPECT_EQ(g.TimberMaterialClass[5], 2);
    EXPECT_EQ(g.BeamTimberKinds[11], 7);
    EXPECT_EQ(g.PenthouseNoEccentricity, -1);
}

TEST(DesignSections, MaterialTableOfFifteenRowsAndSixColumns) {
    datafile::ResetGeneralDefaults();
    core::GeneralItems& g = core::general();
    // Spaces around a cell and a line break at its end are dropped on writing. A break left inside
    // would add a line and move every later cell, as cells are found by line count.
    g.MaterialTable[2] = {"  製材 ", "JAS", "甲種", "杉", "柱", "備考\r\n"};
    g.MaterialTableUsed[2] = -1;
    g.MaterialTable[9][0] = ":集成材";
    g.MaterialTableUsed[9] = 1;
    std::string text = WriteSections({":GENERAL19"});
    int lines = 0;
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2))
        ++lines;
    // The header, the counts, the flags and 15 * 6 = 90 cells, one to a line. Empty cells take a
    // line too.
    EXPECT_EQ(lines, 1 + 1 + 1 + 90);
    EXPECT_NE(text.find("\r\n製材\r\nJAS\r\n甲種\r\n杉\r\n柱\r\n備考\r\n"), std::string::npos);
    // The heading row is still unmarked here; writing the output copy further down sets its flag
    // to 1 in the table itself.
    EXPECT_EQ(g.MaterialTableUsed[0], 0);
    datafile::ResetGeneralDefaults();
    ReadSections(text);
    EXPECT_EQ(g.MaterialTable[2][0], "製材");
    EXPECT_EQ(g.MaterialTable[9][0], ":集成材");  // read by line count, not taken for a section
    EXPECT_EQ(g.MaterialTableUsed[9], 1);
    EXPECT_EQ(g.MaterialTable[0][0], "材料");

    // The output copy: the heading row and the used rows only, no flag line.
    std::string out = datafile::WrittenText(
        [&](datafile::FileChannel& ch) { datafile::WriteMaterialTable(ch, 1); });
    EXPECT_EQ(g.MaterialTableUsed[0], 1);
    // Three rows are the heading plus rows 2 and 9, so flags of -1 and 1 both count as used. The
    // 30 bytes are 14 for the header, 8 for the counts and 8 for the heading cell, whose two
    // characters take 3 bytes each.
    EXPECT_EQ(out.substr(0, 30), ":GAIYOU01103\r\n 3  6 \r\n材料\r\n");

    // Before 5.321 there is no flag line.
    datafile::ResetGeneralDefaults();
    // Rows of the file start at row 1 of the table, so the single row given here does not touch
    // the heading in row 0. Its used flag stays 0.
    ReadSections(":GENERAL19\r\n 1  2 \r\na\r\nb\r\n", "Version 5.32");
    EXPECT_EQ(g.MaterialTable[1][0], "a");
    EXPECT_EQ(g.MaterialTable[1][1], "b");
    EXPECT_EQ(g.MaterialTableUsed[1], 0);
}

TEST(DesignSections, MaterialTableBeyondItsSizeFailsTheRead) {
    // One row too many, one column too many and a negative count. The largest size accepted is the
    // 15 by 6 that the writer itself produces.
    for (const char* counts : {" 16  6 ", " 15  7 ", "-1  6 "}) {
        datafile::ResetGeneralDefaults();
        EXPECT_THROW(ReadSections(std::string(":GENERAL19\r\n") + counts + "\r\n"), core::RunError)
            << counts;
    }
}

}  // namespace

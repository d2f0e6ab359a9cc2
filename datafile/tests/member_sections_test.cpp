/*
 * Checks the readers and writers of the project file's sections for beams, columns, struts,
 * bearing walls, walls, line loads and the floor outline. A case fills the plan tables or feeds a
 * section's text to a reader, then compares the written lines or the stored fields, often under a
 * named format version. Round trips write a section, cut off its heading line, since the readers
 * start at the count, empty the model and read the rest back. Writing once more must then give the
 * same text. Writers take a level index, while the beam and column readers take the number in the
 * section's heading, so level 6 is read as 12.
 */
#include "datafile/member_sections.h"

#include "datafile/section_order.h"
#include "datafile/tests/section_test_support.h"

namespace datafile::test {
namespace {

using MemberSections = SectionTest;

// The two hardware codes are of different sorts on purpose: 21 lies above 19 and 4 below it, so
// the version cases can tell which of them a format leaves out. WindForceCoefficient 1.2 has no
// exact float, so it is compared with EXPECT_FLOAT_EQ after its trip through text.
core::BeamRecord Beam(int16_t sx, int16_t sy, int16_t ex, int16_t ey, int16_t kind) {
    core::BeamRecord b;
    b.StartX = sx;
    b.StartY = sy;
    b.EndX = ex;
    b.EndY = ey;
    b.Kind = kind;
    b.Grade = 3;
    b.Width = 105;
    b.Depth = 240;
    b.StartHardware = 21;  // a splice code
    b.EndHardware = 4;
    b.DeflectionKind = 2;
    b.WindBeam = -1;
    b.WindSpan = 364.5f;
    b.WindHeight = 0.25f;
    b.WindForceCoefficient = 1.2f;
    b.WindVerticalLoad = 3.5f;
    b.ExchangeRef = "ref-1";
    return b;
}

// A beam marked Deleted takes no part in the file: three are in the table, but the count line says
// 2 and two come back. Records close up, so index 1 after reading is the beam from (4, 5) to (8,
// 5).
TEST_F(MemberSections, BeamsOfLevelSixRoundTripUnderHari12) {
    auto& plan = core::plan();
    plan.BeamTable[6][0] = Beam(2, 3, 2, 9, core::beam_kind::kGeneral);
    plan.BeamTable[6][1] = Beam(4, 5, 8, 5, core::beam_kind::kGeneral);
    plan.BeamTable[6][2] = Beam(1, 1, 1, 2, 1);
    plan.BeamTable[6][2].Deleted = -1;
    plan.BeamCount[6] = 3;
    const std::string text = Written([](FileChannel& ch) { WriteBeamSection(ch, 6); });
    EXPECT_EQ(LineOf(text, 0), ":HARI12");
    EXPECT_EQ(LineOf(text, 1), " 2 ");
    EXPECT_EQ(NumberCount(LineOf(text, 2)), 18);
    EXPECT_EQ(LineOf(text, 3), "ref-1");

    // The model is emptied before the read, so the checks below see what the reader stored and not
    // what the test had set. The plan reference is used across this call, as in the other round
    // trips.
    core::AllocateDataModel();
    ReadText(text.substr(text.find("\r\n") + 2), [](DataRead& ch) { ReadBeamSection(ch, 12); });
    ASSERT_EQ(plan.BeamCount[6], 2);
    const core::BeamRecord& b = plan.BeamTable[6][1];
    EXPECT_EQ(b.StartX, 4);
    EXPECT_EQ(b.EndX, 8);
    EXPECT_EQ(b.StartHardware, 21);
    EXPECT_EQ(b.EndHardware, 4);
    EXPECT_FLOAT_EQ(b.WindSpan, 364.5f);
    EXPECT_FLOAT_EQ(b.WindForceCoefficient, 1.2f);
    EXPECT_FLOAT_EQ(b.WindVerticalLoad, 3.5f);
    EXPECT_EQ(b.ExchangeRef, "ref-1");
    EXPECT_EQ(Written([](FileChannel& ch) { WriteBeamSection(ch, 6); }), text);
}

// The numbers run start, end, kind, grade, width, depth, two more, then start and end hardware as
// the 11th and 12th. A 12-number line therefore stops before the deflection kind and wind fields,
// which get defaults: 0 for the flags but 1.0 for the force coefficient. In the second beam the
// start hardware 5 becomes -2 because that end is the free tip; the end hardware stays 4.
TEST_F(MemberSections, OlderBeamLinesGetTheDefaultsAndTheFreeTipRule) {
    auto& plan = core::plan();
    // 12 numbers and no text line; a cantilever with its free tip at the start.
    ReadText(
        Lines(" 2 | 1  2  1  5  1  0  0  0  0  0  3  4 | 1  2  1  5  288  0  0  0  0  0  5  4 "),
        [](DataRead& ch) { ReadBeamSection(ch, 0); }, "Version 5.05");
    ASSERT_EQ(plan.BeamCount[0], 2);
    const core::BeamRecord& a = plan.BeamTable[0][0];
    EXPECT_EQ(a.DeflectionKind, 0);
    EXPECT_EQ(a.WindBeam, 0);
    EXPECT_FLOAT_EQ(a.WindForceCoefficient, 1.0f);
    EXPECT_EQ(a.ExchangeRef, "");
    EXPECT_EQ(plan.BeamTable[0][1].StartHardware, -2);
    EXPECT_EQ(plan.BeamTable[0][1].EndHardware, 4);
}

// The four wind numbers, from WindBeam to the force coefficient, take the line from 13 numbers to
// 17. The reader must accept them at 8.005, although the writer gives 13 at 8.00. The current
// format's 18th number is the vertical load.
TEST_F(MemberSections, BeamWindFieldsAreReadFrom8005ButWrittenFrom810) {
    auto& plan = core::plan();
    plan.BeamTable[1][0] = Beam(2, 3, 2, 9, 1);
    plan.BeamCount[1] = 1;
    EXPECT_EQ(NumberCount(LineOf(
                  Written([](FileChannel& ch) { WriteBeamSection(ch, 1); }, "Version 8.00"), 2)),
              13);
    EXPECT_EQ(NumberCount(LineOf(
                  Written([](FileChannel& ch) { WriteBeamSection(ch, 1); }, "Version 8.10"), 2)),
              17);
    ReadText(
        Lines(" 1 | 2  3  2  9  1  0  0  0  0  0 -1 -1  0 -1  300  250  1.5 |x"),
        [](DataRead& ch) { ReadBeamSection(ch, 1); }, "Version 8.005");
    EXPECT_EQ(plan.BeamTable[1][0].WindBeam, -1);
    EXPECT_FLOAT_EQ(plan.BeamTable[1][0].WindForceCoefficient, 1.5f);
    EXPECT_EQ(plan.BeamTable[1][0].ExchangeRef, "x");
}

// Hardware a format has no code for is written as -1, so the line keeps its number of fields. The
// beam has 21 and 4: at 5.35 both turn into -1, at 6.70 only the splice code does.
TEST_F(MemberSections, OlderFormatsWriteTheHardwareTheyKnew) {
    auto& plan = core::plan();
    plan.BeamTable[1][0] = Beam(2, 3, 2, 9, 1);
    plan.BeamCount[1] = 1;
    const std::string v535 =
        Written([](FileChannel& ch) { WriteBeamSection(ch, 1); }, "Version 5.35");
    EXPECT_EQ(LineOf(v535, 2), " 2  3  2  9  1  3  105  240  0  0 -1 -1  2 ");
    EXPECT_EQ(LineOf(v535, 3), "ref-1");
    // Splice codes (above 19) came with 6.80.
    EXPECT_EQ(LineOf(Written([](FileChannel& ch) { WriteBeamSection(ch, 1); }, "Version 6.70"), 2),
              " 2  3  2  9  1  3  105  240  0  0 -1  4  2 ");
}

// Scaled fields hold integers that show their unit in the file: size and tenon are divided by 10,
// beta by 100 and buckling length by 1000. So 105 is written 10.5, 150 is 1.5 and 2730 is 2.73.
core::ColumnRecord Column() {
    core::ColumnRecord c;
    c.X = 3;
    c.Y = 4;
    c.Size = 105;
    c.Grade = 2;
    c.OutputResult = -1;
    c.TenonWidth = -10;
    c.TenonDepth = 90;
    c.SillGrade = 1;
    c.BetaX = 150;
    c.BetaY = 0;
    c.AddLoadG = 1200.5f;
    c.BucklingLength = 2730;
    c.Through = -1;
    c.BearingKind = 2;
    c.BearingArea = 110.25f;
    c.HeadHardware = -2;
    c.BaseHardware = 5;
    c.JointSide = 4;
    c.JointKind = 1;
    c.ExternalCorner = 2;
    c.AddLoadP = 10;
    c.AddLoadPe = 20;
    c.AddLoadS = 30;
    c.LoadName = "荷重A";
    c.ExchangeRef = "c1";
    return c;
}

// A tenon width of -10 goes through the same division by 10 and stands as -1 in the file. It must
// come back as -10, so the reader has to multiply the negative value too.
TEST_F(MemberSections, ColumnsRoundTripWithTheirScaledFields) {
    auto& plan = core::plan();
    plan.ColumnTable[2][0] = Column();
    plan.ColumnCount[2] = 1;
    const std::string text = Written([](FileChannel& ch) { WriteColumnSection(ch, 2); });
    EXPECT_EQ(LineOf(text, 0), ":HASHIRA2");
    EXPECT_EQ(LineOf(text, 2),
              " 3  4  10.5  2 -1 -1  9  1  1.5  0  1200.5  2.73 -1  0  2  110.25 -2  5  4  1  2  "
              "10  20  30  0  0 ");
    core::AllocateDataModel();
    ReadText(text.substr(text.find("\r\n") + 2), [](DataRead& ch) { ReadColumnSection(ch, 2); });
    ASSERT_EQ(plan.ColumnCount[2], 1);
    const core::ColumnRecord& c = plan.ColumnTable[2][0];
    EXPECT_EQ(c.Size, 105);
    EXPECT_EQ(c.TenonWidth, -10);
    EXPECT_EQ(c.TenonDepth, 90);
    EXPECT_EQ(c.BetaX, 150);
    EXPECT_EQ(c.BucklingLength, 2730);
    EXPECT_EQ(c.HeadHardware, -2);
    EXPECT_EQ(c.LoadName, "荷重A");
    EXPECT_EQ(c.ExchangeRef, "c1");
    EXPECT_EQ(Written([](FileChannel& ch) { WriteColumnSection(ch, 2); }), text);
}

// Each step adds fields at the end of the line: 16 numbers reach the bearing area, 18 add head and
// base hardware, 20 the joint side and kind, and 26 the external corner, three added loads and two
// more.
TEST_F(MemberSections, ColumnFieldsPerVersionWritten) {
    auto& plan = core::plan();
    plan.ColumnTable[1][0] = Column();
    plan.ColumnCount[1] = 1;
    struct Case {
        const char* version;
        int numbers;
    } cases[] = {{"Version 5.35", 16}, {"Version 6.00", 18}, {"Version 6.50", 18},
                 {"Version 6.60", 20}, {"Version 6.65", 26}, {"Version 8.12", 26}};
    for (const auto& c : cases) {
        const std::string line =
            LineOf(Written([](FileChannel& ch) { WriteColumnSection(ch, 1); }, c.version), 2);
        EXPECT_EQ(NumberCount(line), c.numbers) << c.version << ": " << line;
    }
    // At 6.65 the places of the three added loads are already there but hold 0; their values 10,
    // 20 and 30 are written at 6.70. The number count alone would not show this, so the search
    // starts at the external corner, 2.
    EXPECT_NE(LineOf(Written([](FileChannel& ch) { WriteColumnSection(ch, 1); }, "Version 6.65"), 2)
                  .find(" 2  0  0  0  0  0 "),
              std::string::npos);
    EXPECT_NE(LineOf(Written([](FileChannel& ch) { WriteColumnSection(ch, 1); }, "Version 6.70"), 2)
                  .find(" 2  10  20  30  0  0 "),
              std::string::npos);
    // "None" (-2) of the tie-down hardware came with 8.10.
    EXPECT_NE(LineOf(Written([](FileChannel& ch) { WriteColumnSection(ch, 1); }, "Version 8.00"), 2)
                  .find(" 110.25 -1  5 "),
              std::string::npos);
    EXPECT_NE(LineOf(Written([](FileChannel& ch) { WriteColumnSection(ch, 1); }, "Version 8.10"), 2)
                  .find(" 110.25 -2  5 "),
              std::string::npos);
}

// The same body is read under two versions. At 5.92 the 17th and 18th numbers, 7 and 8, are passed
// over without an error and both hardware fields are -1; at 5.93 they are stored.
TEST_F(MemberSections, ColumnHardwareIsReadFrom593) {
    auto& plan = core::plan();
    const std::string body =
        Lines(" 1 | 3  4  10.5  2 -1  0  0  1  0  0  0  0  0  0  0  0  7  8 |name|ref");
    ReadText(
        body, [](DataRead& ch) { ReadColumnSection(ch, 3); }, "Version 5.92");
    EXPECT_EQ(plan.ColumnTable[3][0].HeadHardware, -1);
    EXPECT_EQ(plan.ColumnTable[3][0].BaseHardware, -1);
    EXPECT_EQ(plan.ColumnTable[3][0].JointSide, 0);
    ReadText(
        body, [](DataRead& ch) { ReadColumnSection(ch, 3); }, "Version 5.93");
    EXPECT_EQ(plan.ColumnTable[3][0].HeadHardware, 7);
    EXPECT_EQ(plan.ColumnTable[3][0].BaseHardware, 8);
    // Before 4.833i a tenon of 0 was "A"; the text lines came with 5.21 and 5.35.
    ReadText(
        Lines(" 1 | 3  4  10.5  2 -1  0  0  1  0  0 "),
        [](DataRead& ch) { ReadColumnSection(ch, 3); }, "Version 4.833e");
    // The file's 0 is stored as -10 for width and depth alike, the same value that a written -1
    // stands for in newer files.
    EXPECT_EQ(plan.ColumnTable[3][0].TenonWidth, -10);
    EXPECT_EQ(plan.ColumnTable[3][0].TenonDepth, -10);
    EXPECT_EQ(plan.ColumnTable[3][0].LoadName, "");
}

// Section 11 goes through the column reader but lands in table 5, and its short line holds only
// position, load and the through flag. The version 6.65 line has no further loads, so they stay 0;
// the current format writes three more numbers after the flag.
TEST_F(MemberSections, StrutsOfOldFilesKeepTheirLoadsAtZero) {
    auto& plan = core::plan();
    ReadText(
        Lines(" 1 | 5  6  300 -1 |s|"), [](DataRead& ch) { ReadColumnSection(ch, 11); },
        "Version 6.65");
    ASSERT_EQ(plan.ColumnCount[5], 1);
    const core::ColumnRecord& s = plan.ColumnTable[5][0];
    EXPECT_EQ(s.X, 5);
    EXPECT_FLOAT_EQ(s.AddLoadG, 300);
    EXPECT_EQ(s.Through, -1);
    EXPECT_FLOAT_EQ(s.AddLoadP, 0);
    EXPECT_EQ(s.LoadName, "s");
    plan.ColumnTable[5][0].AddLoadP = 12;
    const std::string text = Written([](FileChannel& ch) { WriteStrutSection(ch, 5); });
    EXPECT_EQ(text, Lines(":TSUKA11| 1 | 5  6  300 -1  12  0  0 |s|"));
    // Level 2 holds nothing here, and the writer gives no text at all, not even a heading with a
    // count of 0.
    EXPECT_EQ(Written([](FileChannel& ch) { WriteStrutSection(ch, 2); }), "");
}

// Commas and double quotes each become an apostrophe, since either would split or end a field for
// a reader that parses by them. The name a,"b" comes out as a''b', with its length unchanged.
TEST_F(MemberSections, LoadNamesCannotShiftTheFieldsOfOtherReaders) {
    auto& plan = core::plan();
    plan.ColumnTable[0][0].X = 1;
    plan.ColumnTable[0][0].Y = 1;
    plan.ColumnTable[0][0].LoadName = "a,\"b\"";
    plan.ColumnCount[0] = 1;
    EXPECT_EQ(LineOf(Written([](FileChannel& ch) { WriteStrutSection(ch, 0); }), 3), "a''b'");
}

TEST_F(MemberSections, BearingWallsOfOldAndProprietaryFiles) {
    auto& plan = core::plan();
    ReadText(
        Lines(" 1 | 1  1  1  5  2 -3 "), [](DataRead& ch) { ReadBearingWallSection(ch, 1); },
        "Version 4.831");
    // The old code -3 is turned into kind 3 in the high byte: 3 * 256 = 768, with a low byte of 0.
    EXPECT_EQ(plan.BearingWallTable[1][0].BracingCode, 768);
    // Later files hold the kind in the high byte: a negative code is no bracing code of theirs.
    EXPECT_THROW(ReadText(
                     Lines(" 1 | 1  1  1  5  2 -3 "),
                     [](DataRead& ch) { ReadBearingWallSection(ch, 1); }, "Version 4.84"),
                 core::RunError);

    // This state flag must be set before the read, because it makes the reader take the longer
    // line of ten numbers. The multipliers are kept in tenths, so 2.5 is stored as 25 and 1.5 as
    // 15. The seventh number, 5, is not kept as it stands: the shinkabe flag becomes -1.
    state().ProprietaryBraceFile = -1;
    ReadText(
        Lines(" 1 | 1  1  1  5  2  0  5  2.5  1.5 -1 "),
        [](DataRead& ch) { ReadBearingWallSection(ch, 2); }, "Version 5.35");
    const core::BearingWallRecord& w = plan.BearingWallTable[2][0];
    EXPECT_EQ(w.ShinkabeFlag, -1);
    EXPECT_EQ(w.ProprietaryHighMultiplier, 25);
    EXPECT_EQ(w.ProprietaryLowMultiplier, 15);
    EXPECT_EQ(w.ProprietaryOrientation, -1);
    EXPECT_EQ(w.BracingSystem, 1);
}

TEST_F(MemberSections, BearingWallsRoundTrip) {
    auto& plan = core::plan();
    core::BearingWallRecord w;
    w.X1 = 2;
    w.Y1 = 2;
    w.X2 = 6;
    w.Y2 = 2;
    w.SheathingMultiplier = 2.5f;
    // Kind 3 in the high byte and 3 in the low byte give 3 * 256 + 3 = 771, the number expected in
    // the line below.
    w.BracingCode = core::EncodeBracingCode(3, 3);
    w.ShinkabeFlag = -1;
    w.ProprietaryHighMultiplier = 25;
    w.ProprietaryLowMultiplier = 7;
    w.ProprietaryOrientation = 1;
    w.StiffnessFactor = 2;
    w.WallHeight = 2.73f;
    w.BracingSystem = 1;
    w.Note = "北面";
    plan.BearingWallTable[3][0] = w;
    // Wall tables are indexed by level but their counts by level less one: the walls in table 3
    // are counted in slot 2. The wall case below does the same with table 1 and slot 0.
    plan.BearingWallCount[2] = 1;
    const std::string text = Written([](FileChannel& ch) { WriteBearingWallSection(ch, 3); });
    // The multiplier 7 is written as .7, with no zero before the point. Text compared with this
    // section must keep that form.
    EXPECT_EQ(LineOf(text, 2), " 2  2  6  2  2.5  771 -1  2.5  .7  1  2  2.73  1  0  0 ");
    EXPECT_EQ(
        NumberCount(LineOf(
            Written([](FileChannel& ch) { WriteBearingWallSection(ch, 3); }, "Version 5.35"), 2)),
        7);
    core::AllocateDataModel();
    ReadText(text.substr(text.find("\r\n") + 2),
             [](DataRead& ch) { ReadBearingWallSection(ch, 3); });
    EXPECT_EQ(plan.BearingWallTable[3][0].ProprietaryHighMultiplier, 25);
    EXPECT_EQ(plan.BearingWallTable[3][0].ProprietaryLowMultiplier, 7);
    EXPECT_EQ(plan.BearingWallTable[3][0].Note, "北面");
    EXPECT_EQ(Written([](FileChannel& ch) { WriteBearingWallSection(ch, 3); }), text);
}

// The count line must match the walls really written: two are in the table, but 6.00 leaves out
// the partition and says 1. It also writes four numbers a wall, where the current format writes
// eight.
TEST_F(MemberSections, PartitionWallsAreLeftOutBefore650) {
    auto& plan = core::plan();
    plan.WallTable[1][0] = {1, 1, 1, 3, 0, 0, "a", 0};
    plan.WallTable[1][1] = {2, 2, 2, 3, 1, 0, "b", 0};
    plan.WallCount[0] = 2;
    EXPECT_EQ(Written([](FileChannel& ch) { WriteWallSection(ch, 1); }, "Version 6.00"),
              Lines(":KABE1| 1 | 1  1  1  3 |a"));
    const std::string text = Written([](FileChannel& ch) { WriteWallSection(ch, 1); });
    EXPECT_EQ(text, Lines(":KABE1| 2 | 1  1  1  3  0  0  0  0 |a| 2  2  2  3  1  0  0  0 |b"));
    core::AllocateDataModel();
    ReadText(text.substr(text.find("\r\n") + 2), [](DataRead& ch) { ReadWallSection(ch, 1); });
    EXPECT_EQ(plan.WallCount[0], 2);
    EXPECT_EQ(plan.WallTable[1][1].PartitionFlag, 1);
    EXPECT_EQ(plan.WallTable[1][1].Note, "b");
}

TEST_F(MemberSections, LineLoadsAndOutlineCarryTheLevelNumber) {
    auto& plan = core::plan();
    // Levels run through 0 to 7 again and again, so the list covers levels whose file number
    // differs from their index, such as 7, written as 13.
    for (int k = 0; k < 35; ++k) {  // beyond one growth step
        core::LineLoadRecord l;
        l.Level = static_cast<int16_t>(k % 8);
        l.X1 = 1;
        l.Y1 = static_cast<int16_t>(1 + k);
        l.X2 = 5;
        l.Y2 = static_cast<int16_t>(1 + k);
        l.Load = 1500.5f;
        l.Name = k == 7 ? "外壁,\"A\"" : "L";
        l.Note.assign(1, 'n');
        // The table must be grown to hold k + 1 records before slot k is assigned.
        GrowListTo(plan.LineLoadTable, plan.LineLoadCapacity, k + 1, core::kLineLoadStep);
        plan.LineLoadTable[k] = l;
    }
    plan.LineLoadCount = 35;
    const std::string text = Written([](FileChannel& ch) { WriteLineLoadSection(ch); });
    EXPECT_EQ(LineOf(text, 2 + 3 * 7), " 13  1  8  5  8  1500.5 ");
    EXPECT_EQ(LineOf(text, 3 + 3 * 7), "外壁''A'");
    core::AllocateDataModel();
    ReadText(text.substr(text.find("\r\n") + 2), [](DataRead& ch) { ReadLineLoadSection(ch); });
    ASSERT_EQ(plan.LineLoadCount, 35);
    EXPECT_GE(plan.LineLoadCapacity, 35);
    EXPECT_EQ(plan.LineLoadTable[7].Level, 7);
    EXPECT_EQ(plan.LineLoadTable[34].Note, "n");
    EXPECT_EQ(Written([](FileChannel& ch) { WriteLineLoadSection(ch); }), text);

    // No text lines before 5.21; a negative count is an empty list.
    ReadText(
        Lines(" 1 | 2  1  1  1  4  100 "), [](DataRead& ch) { ReadLineLoadSection(ch); },
        "Version 5.20");
    EXPECT_EQ(plan.LineLoadCount, 1);
    EXPECT_EQ(plan.LineLoadTable[0].Name, "");
    ReadText(Lines("-4 "), [](DataRead& ch) { ReadLineLoadSection(ch); });
    EXPECT_EQ(plan.LineLoadCount, 0);

    plan.FloorSegmentTable[0] = {5, 1, 1, 1, 9};
    plan.FloorSegmentCount = 1;
    const std::string outline = Written([](FileChannel& ch) { WriteFloorOutlineSection(ch); });
    // The outline uses the same level numbers as the other sections: level 5 is written as 11 and
    // must be read back as 5.
    EXPECT_EQ(outline, Lines(":GAISYUU| 1 | 11  1  1  1  9 "));
    core::AllocateDataModel();
    ReadText(outline.substr(outline.find("\r\n") + 2),
             [](DataRead& ch) { ReadFloorOutlineSection(ch); });
    EXPECT_EQ(plan.FloorSegmentTable[0].Level, 5);
    EXPECT_EQ(plan.FloorSegmentTable[0].Y2, 9);
}

}  // namespace
}  // namespace datafile::test

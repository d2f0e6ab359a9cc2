/*
 * Fills the shared state behind core::app(), core::plan(), core::general() and sections(), writes
 * single sections from it and reads single sections into it, comparing text and values on both
 * sides. Written gives back the text a section writer produces and ReadText feeds text to a
 * section reader; both take an optional version, because the layout depends on it. In the literals
 * passed to Lines a | separates lines, which end in CRLF. A writer's text begins with the
 * section's heading but a reader starts after it, so the round trips cut the first line off before
 * reading. OutsideSections and StrengthSections are the same fixture under two suite names.
 */
#include <filesystem>
#include <fstream>
#include <tuple>

#include "core/app_state.h"
#include "core/general_items.h"
#include "datafile/outside_sections.h"
#include "datafile/strength_sections.h"
#include "datafile/tests/section_test_support.h"

namespace datafile::test {
namespace {

using OutsideSections = SectionTest;
using StrengthSections = SectionTest;

// The reader collects lines up to the next one that starts with a colon and leaves that line for
// the following ReadLine. The eight lines are kept exactly as they stand, spaces included, while
// the braces are parsed from them as well: %Hiuchi3 is matched whatever its case, its digit is the
// level, the next line the count and each line after that one brace.
TEST_F(OutsideSections, TmlrunLinesStopAtTheNextSectionAndGiveTheBraces) {
    auto& s = sections();
    {
        DataRead ch(FileChannel::ForReadingText(
            Lines("  keep me |%Hiuchi3| 2 |5 7 1|6 7 2|%HIUCHI7| 1 |9 9 9|:VIEW| 1 ")));
        ReadTmlrunSection(ch);
        EXPECT_EQ(ch.ReadLine(), ":VIEW");
    }
    ASSERT_EQ(s.TmlrunLines.size(), 8u);
    EXPECT_EQ(s.TmlrunLines[0], "  keep me ");
    EXPECT_EQ(s.AngleBraceCount[3], 2);
    EXPECT_EQ(s.AngleBraceTable[3][0], (AngleBrace{5, 7, 1}));
    EXPECT_EQ(s.AngleBraceTable[3][1], (AngleBrace{6, 7, 2}));
    for (int level : {0, 1, 2, 4}) EXPECT_EQ(s.AngleBraceCount[static_cast<std::size_t>(level)], 0);
    // Writing goes by the kept lines and not by the parsed table, so the lower-case letters of
    // %Hiuchi3 and the text that is no brace block come back unchanged.
    EXPECT_EQ(Written([](FileChannel& ch) { WriteTmlrunSection(ch); }),
              ":TMLRUN\r\n" + Lines("  keep me |%Hiuchi3| 2 |5 7 1|6 7 2|%HIUCHI7| 1 |9 9 9"));
    // With no lines kept the writer leaves out the heading too; the section then does not appear
    // in the file.
    s.TmlrunLines.clear();
    EXPECT_EQ(Written([](FileChannel& ch) { WriteTmlrunSection(ch); }), "");
}

TEST_F(OutsideSections, BraceCountsThatCannotSizeTheTableRefuseTheFile) {
    // One count is negative, and the other two are beyond 32767, the largest int16_t; 1E+9 also
    // shows that a number in exponent form gets no further. Each must end in kBadFormatError
    // before the table is sized.
    for (const char* count : {"-1", "40000", "1E+9"}) {
        sections().TmlrunLines = {"%HIUCHI1", count, "1 1 1"};
        try {
            ParseAngleBraces();
            ADD_FAILURE() << count;
        } catch (const core::RunError& e) {
            EXPECT_EQ(e.number, kBadFormatError) << count;
        }
    }
    // A block that names more braces than there are lines reads the missing ones as 0.
    sections().TmlrunLines = {"%HIUCHI0", "2", "4 5 1"};
    ParseAngleBraces();
    EXPECT_EQ(sections().AngleBraceCount[0], 2);
    EXPECT_EQ(sections().AngleBraceTable[0][1], (AngleBrace{0, 0, 0}));
}

TEST_F(OutsideSections, TmlrunIsReadAgainFromTheProjectFile) {
    const std::string path = ::testing::TempDir() + "reread_tmlrun.Jdt";
    auto file = FileChannel::ForWriting(path);
    file->Write(Lines("Z02I100SD3|Version 8.12|:GAISYUU| 0 |:tmlrun|%HIUCHI0| 1 |2 3 4|detail"));
    // The file has to be closed before the reread opens the same path, or the text might not be on
    // disk yet.
    file->Close();
    core::app().CurrentDataPath = path;
    // A count left over from earlier: the file names level 0 only, so the reread has to set level
    // 2 back to 0 itself.
    sections().AngleBraceCount[2] = 5;
    RereadTmlrunSection();
    // The section is found behind another one and under a lower-case heading, and the end of the
    // file ends it just as a next heading would.
    EXPECT_EQ(sections().TmlrunLines,
              (std::vector<std::string>{"%HIUCHI0", " 1 ", "2 3 4", "detail"}));
    EXPECT_EQ(sections().AngleBraceCount[0], 1);
    EXPECT_EQ(sections().AngleBraceCount[2], 0);
    // A file that cannot be read ends the reread quietly, with nothing kept.
    core::app().CurrentDataPath = ::testing::TempDir() + "no such folder/x.Jdt";
    RereadTmlrunSection();
    EXPECT_TRUE(sections().TmlrunLines.empty());
}

TEST_F(OutsideSections, SubProgramFilesAreWrittenRelativeToTheProject) {
    core::app().CurrentDataPath = "C:\\p\\house.Jdt";
    // The first entry lies in the project's folder although the case differs, so it is cut to
    // SUB\a and its J2O becomes J2D. The second lies elsewhere and keeps its full path, the empty
    // third is written as *, and the fourth place gets Reserved. whatever it holds.
    sections().SubProgramFiles = {"C:\\P\\SUB\\a.J2O", "D:\\x\\b.J2D", "", "r"};
    const std::string text = Written([](FileChannel& ch) { WriteSubfileSection(ch); });
    EXPECT_EQ(text, Lines(":SUBFILE|SUB\\a.J2D|D:\\x\\b.J2D|*|Reserved."));
    sections().SubProgramFiles = {"x", "x", "x", "x"};
    // Reading turns both * and Reserved. back into an empty entry. Relative names stay relative
    // here; nothing joins them to the project's folder.
    ReadText(Lines("SUB\\a.J2D| * |c.Jdt|Reserved."), [](DataRead& ch) { ReadSubfileSection(ch); });
    EXPECT_EQ(sections().SubProgramFiles,
              (std::array<std::string, 4>{"SUB\\a.J2D", "", "c.Jdt", ""}));
}

// A result file's entry names its data file as the folder has it: the sub program saves
// "house.J2d", and the project keeps that name, not one the user's file does not have.
TEST_F(OutsideSections, ASubProgramResultIsWrittenAsItsDataFileIsNamed) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "subfile_case";
    // Leftovers of an earlier run would change which names the writer finds on disk, so the folder
    // starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "house.J2d") << "x";
    std::ofstream(dir / "other.jdt") << "x";
    core::app().CurrentDataPath = (dir / "house.Jdt").string();
    // house.J2O takes the spelling house.J2d found in the folder, and other.JDN likewise becomes
    // other.jdt. none.J2O has no data file there, so it gets the plain ending J2D.
    sections().SubProgramFiles = {(dir / "sub" / "house.J2O").string(), (dir / "none.J2O").string(),
                                  (dir / "other.JDN").string(), ""};
    EXPECT_EQ(Written([](FileChannel& ch) { WriteSubfileSection(ch); }),
              Lines(":SUBFILE|sub/house.J2d|none.J2D|other.jdt|Reserved."));
    std::filesystem::remove_all(dir);
}

TEST_F(OutsideSections, ViewSettingsRoundTripAndOldDefaults) {
    auto& v = core::app();
    const auto viewOf = [](const core::AppState& a) {
        return std::tuple(a.GridDisplayPitch, a.PrinterFigureFontAuto, a.PrinterFigureFontSize,
                          a.PrinterFigureLine, a.PrinterDrawJoists);
    };
    core::plan().GridMode = 2;
    v.GridDisplayPitch = {910, 455, 303, 100000, 0};
    v.PrinterFigureFontAuto = {0, 1, 0};
    v.PrinterFigureFontSize = {2, 3, 4};
    v.PrinterFigureLine = {1, 3};
    v.PrinterDrawJoists = -1;
    const std::string text = Written([](FileChannel& ch) { WriteViewSection(ch); });
    // The first line is GridMode and four pitches. The second pairs each font's automatic flag
    // with its size, so flags 0, 1, 0 and sizes 2, 3, 4 become 0 2, 1 3, 0 4. The figure lines and
    // the joist flag follow on lines of their own.
    EXPECT_EQ(text, Lines(":VIEW| 2  910  455  303  100000 | 0  2  1  3  0  4 | 1  3 |-1 "));
    core::AppState expected = v;
    // The fifth pitch is not among the four written, so its 0 cannot come back; after reading it
    // is 303.
    expected.GridDisplayPitch[4] = 303;
    // Start from default settings, so that what matches afterwards was not simply left in place.
    v = core::AppState{};
    ReadText(text.substr(text.find("\r\n") + 2), [](DataRead& ch) { ReadViewSection(ch); });
    EXPECT_EQ(viewOf(v), viewOf(expected));

    // A 4.1 file ends after the pitch line. The fonts, figure lines and joist flag must then be
    // set to the old defaults, replacing the values the read before left in them.
    ReadText(
        Lines(" 1  910  455  303  1 "), [](DataRead& ch) { ReadViewSection(ch); }, "Version 4.1");
    EXPECT_EQ(v.PrinterFigureFontAuto, (std::array<int16_t, 3>{1, 1, 1}));
    EXPECT_EQ(v.PrinterFigureFontSize, (std::array<int16_t, 3>{3, 3, 3}));
    EXPECT_EQ(v.PrinterFigureLine, (std::array<int16_t, 2>{1, 2}));
    EXPECT_EQ(v.PrinterDrawJoists, 0);
    // The first figure line is always 1 after reading.
    ReadText(
        Lines(" 1  910  455  303  1 | 0  2  1  3  0  4 | 5  3 "),
        [](DataRead& ch) { ReadViewSection(ch); }, "Version 4.2");
    EXPECT_EQ(v.PrinterFigureLine[0], 1);
}

// A checked beam with distinct values in most of its fields, so that a swapped place in the
// written line shows up.
core::CheckBeamRecord Registered() {
    core::CheckBeamRecord r;
    r.Level = 6;
    r.StartX = 2;
    r.EndX = 2;
    r.StartY = 3;
    r.EndY = 8;
    r.SpanNotchKind = 1;
    r.SpanNotchHeight = 45;
    r.AddedLineLoad = 1500;
    r.AddedPointLoad = 2500.5f;
    r.DetailedCheck = 1;
    r.OutputResults = 1;
    r.StartHangerHardware = 3;  // never written
    r.EndNotchKind = 2;
    r.EndNotchNetArea = 12.5f;
    r.NotchSpecified = 1;
    return r;
}

TEST_F(StrengthSections, CheckedBeamsRoundTrip) {
    auto& plan = core::plan();
    plan.CheckBeamList[0] = Registered();
    plan.CheckBeamCount = 1;
    const std::string text =
        Written([](FileChannel& ch) { WriteCheckBeamSection(ch); }, "Version 5.35");
    // Level 6 is written as 12 and read back as 6, and the notch height goes out as a tenth, 45 as
    // 4.5. The two hanger places, 16 and 17 of the 21 values, hold 0 even though the record has
    // hardware 3.
    EXPECT_EQ(text, Lines(":CHARI| 1 | 12  0  2  3  2  8  0  0  1  4.5  0  1500  2500.5  1  1  0  "
                          "0  2  12.5  1  0 "));
    core::AllocateDataModel();
    ReadText(text.substr(text.find("\r\n") + 2), [](DataRead& ch) { ReadCheckBeamSection(ch); });
    ASSERT_EQ(plan.CheckBeamCount, 1);
    const core::CheckBeamRecord& r = plan.CheckBeamList[0];
    EXPECT_EQ(r.Level, 6);
    EXPECT_EQ(r.SpanNotchHeight, 45);
    EXPECT_EQ(r.StartHangerHardware, 0);
    EXPECT_FLOAT_EQ(r.EndNotchNetArea, 12.5f);
    // Writing without naming a version gives the same text as 5.35, so the layout of this section
    // is the same in both.
    EXPECT_EQ(Written([](FileChannel& ch) { WriteCheckBeamSection(ch); }), text);
}

TEST_F(StrengthSections, NotchesOfFilesBefore5322) {
    auto& plan = core::plan();
    // These entries have 17 values and lack the four on the end notch. Notch kind 0 in place 9
    // means none was specified and becomes kind 3 for span and end with NotchSpecified 0; kind 1
    // is kept, sets NotchSpecified to 1, and its height 3 is read as 30.
    ReadText(
        Lines(" 2 | 1  0  2  3  2  8  0  0  0  0  0  0  0  0  0  0  0 | 1  0  4  3  4  8  0  0  1  "
              "3  0  0  0  0  0  0  0 "),
        [](DataRead& ch) { ReadCheckBeamSection(ch); }, "Version 5.30");
    ASSERT_EQ(plan.CheckBeamCount, 2);
    EXPECT_EQ(plan.CheckBeamList[0].SpanNotchKind, 3);
    EXPECT_EQ(plan.CheckBeamList[0].EndNotchKind, 3);
    EXPECT_EQ(plan.CheckBeamList[0].NotchSpecified, 0);
    EXPECT_EQ(plan.CheckBeamList[1].SpanNotchKind, 1);
    EXPECT_EQ(plan.CheckBeamList[1].NotchSpecified, 1);
    EXPECT_EQ(plan.CheckBeamList[1].SpanNotchHeight, 30);
}

TEST_F(StrengthSections, HangerHardwareMovesOntoTheBeamsOrIsNoted) {
    auto& plan = core::plan();
    plan.GridNamesLeft(0, 2) = "X2   ";
    plan.GridNamesLeft(1, 3) = "Y3   ";
    plan.GridNamesLeft(1, 8) = "Y8   ";
    // The table's beam runs along X2 from Y3 to Y6, while the checked beam read below runs from Y3
    // to Y8. They share their start but not their end, which gives one hanger that can be moved
    // and one that cannot.
    core::BeamRecord b;
    b.StartX = 2;
    b.EndX = 2;
    b.StartY = 3;
    b.EndY = 6;
    b.Kind = 1;
    plan.BeamTable[1][0] = b;
    plan.BeamCount[1] = 1;
    // The note about a lost hanger begins with the floor's name, which comes from this replaceable
    // function, so the test supplies its own.
    beamLevelFloorName() = [](int16_t) { return std::string("２階床梁"); };
    // Start hanger 3 finds the beam starting at Y3; end hanger 4 finds no beam ending at Y8.
    ReadText(
        Lines(" 1 | 1  0  2  3  2  8  0  0  3  0  0  0  0  1  0  3  4 "),
        [](DataRead& ch) { ReadCheckBeamSection(ch); }, "Version 5.00");
    EXPECT_EQ(plan.BeamTable[1][0].StartHardware, 3);
    const std::string notes = sections().ConversionNotes;
    EXPECT_EQ(
        notes,
        "２階床梁   X2   通り       - Y8    の梁受け金物は削除されました。（金物番号：４）\r\n");
}

TEST_F(StrengthSections, OldCheckedBeamListAndItsLimit) {
    auto& plan = core::plan();
    auto& s = sections();
    // The old entry carries no usable kind, so it is looked up by position: level 2, from X1 Y2 to
    // X1 Y5, finds this beam and takes its kind 8.
    plan.BeamTable[2][0].StartX = 1;
    plan.BeamTable[2][0].EndX = 1;
    plan.BeamTable[2][0].StartY = 2;
    plan.BeamTable[2][0].EndY = 5;
    plan.BeamTable[2][0].Kind = 8;
    plan.BeamCount[2] = 1;
    // 3.9 holds the line load and the detailed-check flag but no point load; no kinds before 4.0.
    ReadText(
        Lines(" 1 | 2  1  1  2  1  5  10.5  24  1  3  2  800  1 "),
        [](DataRead& ch) { ReadCheckBeamSection(ch); }, "Version 3.9");
    ASSERT_EQ(s.OldCheckBeamCount, 1);
    const core::OldCheckBeamRecord& r = s.OldCheckBeamList[0];
    EXPECT_EQ(r.Kind, 8);
    // Sizes in the old layout are multiplied by 10 on reading: 10.5 gives 105, 24 gives 240 and
    // the notch height 3 gives 30.
    EXPECT_EQ(r.Width, 105);
    EXPECT_EQ(r.Depth, 240);
    EXPECT_EQ(r.NotchHeight, 30);
    EXPECT_FLOAT_EQ(r.AddedLineLoad, 800);
    EXPECT_FLOAT_EQ(r.AddedPointLoad, 0);
    EXPECT_EQ(r.DetailedCheck, 1);
    // The old entry is also registered in the current list, there with notch kind 3.
    EXPECT_EQ(plan.CheckBeamCount, 1);
    EXPECT_EQ(plan.CheckBeamList[0].SpanNotchKind, 3);
    try {
        // Only the count is given, so the refusal comes from 102 itself and not from an entry.
        ReadText(
            Lines(" 102 "), [](DataRead& ch) { ReadCheckBeamSection(ch); }, "Version 4.0");
        ADD_FAILURE();
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, kBadFormatError);
    }
}

TEST_F(StrengthSections, TimberStrengthsPerVersion) {
    auto& g = core::general();
    g.TimberStrengthTable[3].Name = "杉";
    g.TimberStrengthTable[3].Strengths = {1770, 1350, 2220, 180, 600, 700000, 1, 2, 3};
    g.TimberStrengthTable[3].DepthLimits = {150, 450};
    const std::string current = Written([](FileChannel& ch) { WriteTimberStrengthSection(ch); });
    EXPECT_EQ(LineOf(current, 5), "杉");
    EXPECT_EQ(LineOf(current, 6), " 1770  1350  2220  180  600  700000  1  2  3  150  450 ");
    const std::string v535 =
        Written([](FileChannel& ch) { WriteTimberStrengthSection(ch); }, "Version 5.35");
    // The 5.35 layout stops after six strengths; the last three and the depth limits are left out.
    EXPECT_EQ(LineOf(v535, 6), " 1770  1350  2220  180  600  700000 ");

    const auto before = g.TimberStrengthTable;
    // Overwriting the twelve names makes the comparison below depend on the read putting them
    // back.
    for (std::size_t k = 1; k <= 12; ++k) g.TimberStrengthTable[k].Name.assign(1, 'x');
    ReadText(current.substr(current.find("\r\n") + 2),
             [](DataRead& ch) { ReadTimberStrengthSection(ch); });
    EXPECT_EQ(g.TimberStrengthTable, before);
    EXPECT_EQ(g.TimberKindLabels[3], "3=杉");
    EXPECT_TRUE(sections().TimberSectionRead);

    // Up to 5.10 six kinds; up to 5.221 a third of strengths 0-4.
    std::string six;
    for (int k = 1; k <= 6; ++k) six += "k" + std::to_string(k) + "\r\n 1  2  3  4  5  6 \r\n";
    ReadText(
        six, [](DataRead& ch) { ReadTimberStrengthSection(ch); }, "Version 5.10");
    EXPECT_EQ(g.TimberStrengthTable[6].Name, "k6");
    // Kind 6 has strengths 1 to 6 in the file: the first is tripled to 3, while the sixth is
    // outside the tripled range and stays 6. Kind 7 is not in such a file and keeps what it had.
    EXPECT_FLOAT_EQ(g.TimberStrengthTable[6].Strengths[0], 3);
    EXPECT_FLOAT_EQ(g.TimberStrengthTable[6].Strengths[5], 6);
    EXPECT_EQ(g.TimberStrengthTable[7], before[7]);
}

}  // namespace
}  // namespace datafile::test

/*
 * Checks how beam results get from the shared current beam block into the design records and on
 * into the lines of the work file PRINTU.TMP. Some tests fill the block by hand and call the line
 * writer or StoreBeamResults alone; others add beams to the design table and run
 * WriteBeamWorkFile, which calculates, stores and writes. The block is global and keeps the values
 * of the last beam handled, which several tests read or alter afterwards. The fixture gives each
 * test its own work folder and clears the output results before and after.
 */
#include "calc/beams/beam_work_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calc/beams/beam_design_run.h"
#include "calc/beams/design_records.h"
#include "calc/beams/member_output.h"
#include "calc/beams/tests/beam_csv_text.h"
#include "calc/driver/driver_state.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_check.h"
#include "calc/members/tests/beam_block_fixture.h"
#include "core/app_state.h"
#include "core/fields.h"
#include "core/general_items.h"
#include "datafile/output_file.h"

namespace {

namespace fs = std::filesystem;
namespace flag = calc::beam_check_flag;

// The blank-separated tokens of a work-file line.
std::vector<std::string> WorkFileTokens(const std::string& line) {
    // SplitFields returns the number of fields found, and the vector is cut to it. A work-file
    // line ends in a blank, which can leave an empty last field; that one is dropped so the token
    // counts below hold only real values.
    std::vector<std::string> tokens;
    std::string rest;
    const int16_t n = core::SplitFields(line, tokens, 99, rest);
    tokens.resize(static_cast<std::size_t>(n));
    if (!tokens.empty() && tokens.back().empty()) tokens.pop_back();
    return tokens;
}

// The work folder, the print mode and the output results are global state. SetUp points them at a
// fresh folder and TearDown puts them back, so no test sees the file or path of another.
class BeamWorkFile : public beamtest::BeamFixture {
  protected:
    fs::path folder;
    std::string savedWorkFolder;

    void SetUp() override {
        BeamFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name keeps the folders of different tests apart. Whatever an earlier run left
        // there is removed first.
        folder = fs::temp_directory_path() / ("tml_beamwork_" + std::string(info->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        savedWorkFolder = core::app().WorkFolder;
        // The folder carries its closing slash, as does the one in the test of the file that
        // cannot be written.
        core::app().WorkFolder = folder.string() + "/";
        core::app().PrintMode = 0;
        datafile::ClearOutputResults();
    }
    void TearDown() override {
        core::app().WorkFolder = savedWorkFolder;
        core::app().PrintMode = 0;
        datafile::ClearOutputResults();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(folder, ec);
    }

    // The lines of the work file; the file must end with CR LF.
    std::vector<std::string> FileLines() const {
        // Binary mode keeps CR LF as written; text mode would turn it into a bare LF on some
        // platforms. A file that is not there reads as empty text.
        std::ifstream in(folder / "PRINTU.TMP", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_TRUE(text.empty() || text.substr(text.size() - 2) == "\r\n");
        return beamcsvtest::CrLfLines(text);
    }

    // Design beam along X on grid line 3 of `level`, 120 x `depth` mm, timber kind 1.
    static calc::DesignBeamRecord& Beam(int16_t level, int16_t kind = 1, int16_t depth = 300) {
        // The new record goes to the end of its level's list, so LastEntry finds it right after
        // the call. The reference lets a test change the record before the run and read the
        // results from it afterwards.
        AddDesignBeam(level, 1, 3, 5, 3, kind);
        auto& r = calc::beamDesign().DesignBeamTable[level][LastEntry(level)];
        r.TimberKind = 1;
        r.Width = 120;
        r.Depth = depth;
        r.AddedUniformLoad = 2000;
        return r;
    }
};

TEST_F(BeamWorkFile, LinesOfAHandFilledBeam) {
    // The block is filled by hand and nothing is calculated, so every expected number can be
    // traced from here. The line writer takes geometry, factors and joints from this block and the
    // results from the record passed in.
    auto& b = calc::currentBeamBlock();
    b.StartX = 1, b.StartY = 3, b.EndX = 5, b.EndY = 3;
    b.TimberKind = 3;
    b.BeamKind = 1;
    b.IsLog = 0;
    b.FloorSideFlags = 1;
    b.MidNotchKind = 2;
    // Block lengths are in cm and are written in mm: notch depth 4.5 gives 45, span 364 gives
    // 3640.0, width 12 gives 120.0. The added uniform load is multiplied by 100, from 0.2 to 20.0.
    b.MidNotchDepth = 4.5f;
    b.EndNotchKind = 3;
    b.EndNotchArea = 0;
    b.AddedUniformLoad = 0.2f;
    b.AddedPointLoad = 0;
    b.Span = 364;
    b.Width = 12;
    b.Depth = 30;
    // The base strengths are written times 3 and divided by 100: 940 gives 28.2, 70 gives 2.1.
    // Young's modulus is only divided by 100, from 900000 to 9000.0.
    b.BendingBase = 940;
    b.ShearBase = 70;
    b.YoungsModulus = 900000;
    b.NetArea = 306;
    b.ShearShapeFactor = 1.5f;
    b.SizeFactor = 1;
    // Seven of the eight values of an end are written, the second one being left out. The line
    // therefore has 14 numbers for the two ends.
    b.EndJoints[0] = {12, 0, 1500, 2000, 250.5f, 3000, 0.75f, 0};
    b.EndJoints[1] = {0, 0, 0, 0, 0, 0, 0, 0};
    b.StressFactors[4] = {1.1f, 1.0f};
    b.AllowableBending[4] = 1034;
    // In memory the s index runs slowest, in the file the p index does, so the two middle values
    // swap: 45.5, 0, 0.5, 1.5e7 is written as 45.5, .5, 0, 1.5E+07.
    b.TributaryWidths = {45.5f, 0, 0.5f,
                         1.5e7f};  // written (p 0, s 0), (p 0, s 1), (p 1, s 0), ...
    b.SnowUnitLoads = {-0.25f, 0, 0, 9.5e-5f};
    calc::DesignBeamRecord r;
    r.CheckFlags = 0x21;
    r.MaxMoment[3] = 999;  // case 3 is never written
    r.MaxMoment[4] = 1234567;
    r.ShearStart[4] = 4500;

    const auto lines = calc::BeamWorkFileLines(r);
    // A beam always takes 13 lines, the two empty ones at the end included. The tests below rely
    // on this to find the n-th beam in the file.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], " 1  3  5  3 ");
    EXPECT_EQ(lines[1], " 3  1  0  1  2  45  3  0.0  20.0  0.0  3640.0  120.0  300.0 ");
    const auto line3 = WorkFileTokens(lines[2]);
    ASSERT_EQ(line3.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(line3.begin(), line3.begin() + 5),
              (std::vector<std::string>{"28.2", "28.2", "2.1", "9000.0", "306.0"}));
    // The check flags are written in decimal: 0x21 is 33.
    EXPECT_EQ(line3[13], "33");
    EXPECT_EQ(lines[3],
              " 12  1500.0  2000.0  250.5  3000.0  0.75  0.0  0  0.0  0.0  0.0  0.0  0.0  0.0 ");
    // Six lines, one for each case but 3. Index 4 to 6 are cases 0 to 2, index 7 to 9 are cases 4
    // to 6.
    for (int k = 4; k <= 9; ++k)
        EXPECT_EQ(WorkFileTokens(lines[static_cast<std::size_t>(k)]).size(), 24u) << k;
    // Line 8 is case 4: its factor pair, allowable bending, moment (kN m) and start shear (kN).
    const auto line8 = WorkFileTokens(lines[7]);
    EXPECT_EQ(std::vector<std::string>(line8.begin(), line8.begin() + 7),
              (std::vector<std::string>{"1.1", "1.0", "10.34", "10.34", "0.0", "12.34567", "4.5"}));
    EXPECT_EQ(line8[17], "2000.0");
    // Line 11: sixteen real items, then the general ones.
    const auto line11 = WorkFileTokens(lines[10]);
    ASSERT_EQ(line11.size(), 34u);
    EXPECT_EQ(line11[15], "0.0");
    // The general items use a different number form from the real ones: no zero before the point,
    // no ".0" on whole numbers, and an exponent for very large or small values.
    EXPECT_EQ(
        std::vector<std::string>(line11.begin() + 16, line11.begin() + 24),
        (std::vector<std::string>{"45.5", ".5", "0", "1.5E+07", "-.25", "0", "0", "9.5E-05"}));
    // Checks the spacing, which the tokens lose: a positive number has a blank where a negative
    // one has its sign, so a single blank stands before -.25 and two before .5.
    EXPECT_NE(lines[10].find(" 45.5  .5  0  1.5E+07 -.25  0  0  9.5E-05 "), std::string::npos);
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], "");
}

TEST_F(BeamWorkFile, HeadLinesUseTheDataFileLevelCodes) {
    // Levels 0 to 4 keep their number, levels 5 to 8 are written as 11 to 14. The index in this
    // list is the level in memory.
    const char* const heads[] = {":WHARI0",  ":WHARI1",  ":WHARI2",  ":WHARI3", ":WHARI4",
                                 ":WHARI11", ":WHARI12", ":WHARI13", ":WHARI14"};
    for (int16_t level = 0; level <= 8; ++level)
        EXPECT_EQ(calc::BeamWorkFileHead(level), heads[level]);

    // No beam at all: nine head and count pairs.
    calc::WriteBeamWorkFile(1);
    std::vector<std::string> expected;
    for (const char* head : heads) {
        expected.push_back(head);
        expected.push_back(" 0 ");
    }
    EXPECT_EQ(FileLines(), expected);
    // The path of a work file written without error is kept here; the failure test below expects
    // it empty instead.
    EXPECT_EQ(datafile::outputResults().ReportFileU, (folder / "PRINTU.TMP").string());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(BeamWorkFile, NotchKindsOfNotchedLogAndCantileverBeams) {
    // The three kinds are a plain beam, a log (9 contains the bit 8) and a cantilever. They get
    // the same notches, so any difference in the file comes from the kind alone.
    for (int16_t kind : {int16_t{1}, int16_t{9}, int16_t{272}}) {
        auto& r = Beam(1, kind);
        r.NotchesGiven = 1;
        r.MidNotchKind = 1;
        r.MidNotchDepth = 45;
        r.EndNotchKind = 1;
        r.EndNetArea = 200;
    }
    calc::WriteBeamWorkFile(0);
    const auto lines = FileLines();
    // Nine levels with a head and a count line each make 18, and three beams of 13 lines add 39.
    ASSERT_EQ(lines.size(), 18u + 3 * 13);
    EXPECT_EQ(lines[2], ":WHARI1");
    EXPECT_EQ(lines[3], " 3 ");
    struct Expect {
        const char* midKind;
        const char* midDepth;
        const char* endKind;
    };
    // The log and the cantilever are written with middle notch kind 3 and end notch kind 0
    // although their records say 1 and 1. The notch depth of 45 stays.
    const Expect expect[] = {{"1", "45", "1"}, {"3", "45", "0"}, {"3", "45", "0"}};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto line2 = WorkFileTokens(lines[4 + 13 * k + 1]);
        ASSERT_GE(line2.size(), 7u);
        EXPECT_EQ(line2[4], expect[k].midKind) << k;
        EXPECT_EQ(line2[5], expect[k].midDepth) << k;
        EXPECT_EQ(line2[6], expect[k].endKind) << k;
        // The third value is the log bit itself, not 0 or 1: 9 & 8 gives 8.
        EXPECT_EQ(line2[2], k == 1 ? "8" : "0") << k;
    }
    EXPECT_EQ(lines[4 + 3 * 13], ":WHARI2");
}

TEST_F(BeamWorkFile, ResultsGoIntoTheRecordsAndTheirLines) {
    auto& r = Beam(1);
    r.FixedFloorSideFlags = 1;
    r.HardwareRatio = {0.4f, 0.6f};
    calc::WriteBeamWorkFile(1);
    // There is only one beam, so after the run the block still holds exactly the results that were
    // stored in its record.
    const auto& b = calc::currentBeamBlock();
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(r.MaxMoment[i], b.DesignMoments[i]) << i;
        EXPECT_EQ(r.ShearStart[i], b.DesignShearStart[i]) << i;
        // The block keeps the shear ratios of both ends in one list: cases 0 to 6 at the start,
        // then 7 to 13 at the end. Case 2 at the end is index 9.
        EXPECT_EQ(r.ShearRatioEnd[i], b.ShearRatios[i + 7]) << i;
        EXPECT_EQ(r.BendingRatio[i], b.BendingRatios[i]) << i;
    }
    // Case 6 takes the ratio to the span alone; the other cases take the larger of the two ratios.
    EXPECT_EQ(r.DeflectionRatio[6], b.DeflectionRatiosSpan[6]);
    EXPECT_EQ(r.DeflectionRatio[0],
              std::max(b.DeflectionRatiosAbsolute[0], b.DeflectionRatiosSpan[0]));
    EXPECT_EQ(r.BendingSummary, b.BendingRatioMax);
    EXPECT_EQ(r.TopLoadBendingRatio, b.BendingRatios[7]);
    EXPECT_GT(r.MaxMoment[0], 0);
    // Off the allowable-stress route the hardware ratios stay.
    EXPECT_EQ(r.HardwareRatio, (calc::EndPair<float>{0.4f, 0.6f}));

    const auto lines = FileLines();
    const auto group = std::vector<std::string>(lines.begin() + 4, lines.begin() + 17);
    const auto line5 = WorkFileTokens(group[4]);
    ASSERT_EQ(line5.size(), 24u);
    EXPECT_NEAR(std::stof(line5[5]), r.MaxMoment[0] / 100000, 1e-6);
    EXPECT_NEAR(std::stof(line5[12]), r.BendingRatio[0], 1e-6);
    EXPECT_EQ(WorkFileTokens(group[1])[3], "1");  // floor beam
}

TEST_F(BeamWorkFile, PrinterModeLeavesTheFileEmpty) {
    auto& r = Beam(1);
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the run.
    std::ofstream(folder / "PRINTU.TMP") << "left over\r\n";
    core::app().PrintMode = 1;
    calc::WriteBeamWorkFile(1);
    EXPECT_TRUE(FileLines().empty());
    // FileLines would also be empty for a missing file. The size shows that the file exists and
    // has been emptied.
    EXPECT_EQ(fs::file_size(folder / "PRINTU.TMP"), 0u);
    // Printer mode leaves out only the writing: the beams are still calculated and stored.
    EXPECT_GT(r.MaxMoment[0], 0);
}

TEST_F(BeamWorkFile, AFileThatCannotBeWrittenIsAnErrorNotAnAbort) {
    auto& r = Beam(1);
    // A path left from an earlier run must not survive the failure, or old results would be taken
    // for those of this run.
    datafile::outputResults().ReportFileU = "stale";
    // This folder is never created, so the file cannot be opened for writing.
    core::app().WorkFolder = (folder / "missing").string() + "/";
    calc::driver().CheckErrorCount = 0;
    EXPECT_NO_THROW(calc::WriteBeamWorkFile(1));
    // The records are filled even though nothing could be written.
    EXPECT_GT(r.MaxMoment[0], 0);
    EXPECT_EQ(calc::driver().CheckErrorCount, 1);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing/PRINTU.TMP"), std::string::npos);
    // The output file takes no beam results from whatever lies there.
    EXPECT_EQ(datafile::outputResults().ReportFileU, "");
}

// The check flags from the block's results, the record's hardware and the timber kind's limits.
TEST_F(BeamWorkFile, CheckFlags) {
    auto& g = core::general();
    // The first index is the hardware number, the second the table. Number 2 in table 0 allows
    // depths from 150 to 300, number 3 in table 1 needs at least 240.
    g.JointHardwareTable[2][0].MinDepth = 150;
    g.JointHardwareTable[2][0].MaxDepth = 300;
    g.JointHardwareTable[3][1].MinDepth = 240;
    // One row is one call of StoreBeamResults: the four largest ratios, the hardware switches, the
    // joint ratios and hardware of both ends, the beam depth, the limits of its timber, then the
    // expected flags and hardware ratios.
    struct Case {
        const char* what;
        float bending, shear, deflection, top;
        int16_t inUse, route;
        float joint0, joint1;
        int16_t table0, number0, table1, number1;
        int16_t depth;
        int16_t minTimber, maxTimber;
        int16_t flags;
        float ratio0, ratio1;  // HardwareRatio after the call; it starts at 0.4, 0.6
    };
    // A ratio of exactly 1 passes and the next float above it, written 1.0000001f, fails. With
    // hardware in use and the route on, depth 200 lies below the 240 of number 3 and the joint
    // ratio 1.2 is over 1, so two flags are set. With the route off the ratios become 0 but the
    // depth check stays. With neither, the old 0.4 and 0.6 remain. Timber limits of 0 mean no
    // limit.
    const Case cases[] = {
        {"all at 1.0", 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0.4f, 0.6f},
        {"bending above", 1.0000001f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0,
         flag::kRatioExceeded, 0.4f, 0.6f},
        {"shear above", 0, 1.0000001f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0,
         flag::kRatioExceeded, 0.4f, 0.6f},
        {"deflection above", 0, 0, 1.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, flag::kRatioExceeded,
         0.4f, 0.6f},
        {"case 7 above", 0, 0, 0, 1.0000001f, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0,
         flag::kRatioExceeded, 0.4f, 0.6f},
        // Case 7 keeps its sign: an upward load over the limit in size fails all the same.
        {"case 7 above in size, upward", 0, 0, 0, -1.5f, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0,
         flag::kRatioExceeded, 0.4f, 0.6f},
        {"case 7 within in size, upward", 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0,
         0.4f, 0.6f},
        {"route off: no hardware flags, ratios kept", 0, 0, 0, 0, 0, 0, 3, 3, 0, 2, 1, 3, 100, 0, 0,
         0, 0.4f, 0.6f},
        {"hardware in use, route on", 0, 0, 0, 0, -1, 1, 0.5f, 1.2f, 0, 2, 1, 3, 200, 0, 0,
         flag::kHardwareRatio | flag::kHardwareMinDepth, 0.5f, 1.2f},
        {"hardware in use, route off", 0, 0, 0, 0, -1, 0, 1.0f, 0.3f, 0, 2, 1, 0, 330, 0, 0,
         flag::kHardwareMaxDepth, 0, 0},
        {"splice hardware has no depth range", 0, 0, 0, 0, -1, 1, 0, 0, 2, 2, 2, 3, 100, 0, 0, 0, 0,
         0},
        {"hardware number 0", 0, 0, 0, 0, -1, 1, 0, 0, 0, 0, 1, 0, 100, 0, 0, 0, 0, 0},
        {"timber limits 0 and 0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9000, 0, 0, 0, 0.4f, 0.6f},
        {"shallower than the timber", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 149, 150, 300,
         flag::kTimberMinDepth, 0.4f, 0.6f},
        {"deeper than the timber", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 301, 150, 300,
         flag::kTimberMaxDepth | flag::kRatioExceeded, 0.4f, 0.6f},
        {"at the timber limits", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 300, 300, 300, 0, 0.4f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& b = calc::currentBeamBlock();
        // A fresh block for each case keeps values of the previous one out of the flags; only the
        // fields set below differ from their defaults.
        b = calc::CurrentBeamBlock{};
        b.BendingRatioMax[2] = c.bending;
        b.ShearRatioMax[2] = c.shear;
        b.DeflectionRatioMax[2] = c.deflection;
        b.BendingRatios[7] = c.top;
        b.EndJointRatios = {c.joint0, c.joint1};
        calc::beamDesign().JointHardwareInUse = c.inUse;
        g.Routes.AllowableStressRoute = c.route;
        // Entry 1 belongs to the timber kind 1 given to the record below.
        g.TimberStrengthTable[1].DepthLimits = {c.minTimber, c.maxTimber};
        calc::DesignBeamRecord r;
        r.TimberKind = 1;
        r.Depth = c.depth;
        // Starting values that no case puts in as joint ratios, so a kept value can be told from a
        // stored one.
        r.HardwareRatio = {0.4f, 0.6f};
        r.EndHardwareTable = {c.table0, c.table1};
        r.EndHardwareNumber = {c.number0, c.number1};
        calc::StoreBeamResults(r);
        EXPECT_EQ(r.CheckFlags, c.flags);
        EXPECT_EQ(r.HardwareRatio[0], c.ratio0);
        EXPECT_EQ(r.HardwareRatio[1], c.ratio1);
    }
}

// A beam deflecting upward is checked by the size of its deflection: its ratios, the largest
// one that 3.3.1 prints and the ratios of ":VHARI" are those of its downward twin, where they
// came out negative (an upward deflection however large read "OK"). The deflection itself keeps
// its sign: it shows the direction.
TEST_F(BeamWorkFile, AnUpwardDeflectionIsCheckedByItsSize) {
    auto& r = Beam(1);
    r.FixedFloorSideFlags = 1;  // a floor beam: its creep case counts too
    calc::WriteBeamWorkFile(1);
    // This is a copy, while r refers to the stored record that the calls below overwrite.
    const calc::DesignBeamRecord down = r;
    // If these were 0, turning the sign would change nothing and the test would prove nothing.
    ASSERT_GT(down.DeflectionSummary[2], 0.0f);
    ASSERT_GT(down.Deflection[0], 0.0f);

    auto& b = calc::currentBeamBlock();
    // The block still holds the beam just calculated. Only the deflections are turned; the bending
    // and shear results stay, so a change in the flags can come from the deflection alone.
    for (float& d : b.DesignDeflections) d = -d;
    // The order matters: the ratios are formed from the deflections, the summary from the ratios,
    // and the record takes both. Leaving out a step would store figures of the downward beam.
    calc::ComputeBeamRatios();
    calc::SummariseBeamRatios();
    calc::StoreBeamResults(r);
    EXPECT_EQ(r.DeflectionSummary, down.DeflectionSummary);
    EXPECT_EQ(r.DeflectionRatio, down.DeflectionRatio);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(r.Deflection[i], -down.Deflection[i]) << i;
    EXPECT_EQ(r.CheckFlags, down.CheckFlags);

    // Far upward: over its limits by size, so the beam fails.
    for (float& d : b.DesignDeflections) d *= 100;
    calc::ComputeBeamRatios();
    calc::SummariseBeamRatios();
    calc::StoreBeamResults(r);
    EXPECT_GT(r.DeflectionSummary[2], 1.0f);
    EXPECT_NE(r.CheckFlags & flag::kRatioExceeded, 0);

    const datafile::MemberResultRows rows = calc::OutputMemberResults();
    ASSERT_EQ(rows.DesignBeams[1].size(), 1u);
    // Row 3 of the written values holds the deflections and row 7 their ratios, one value per load
    // case. The sign must show in the first and not in the second.
    const auto& written = rows.DesignBeams[1][0].Values;
    int upward = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        // A deflection of 0 has no direction and its ratio stays 0 after scaling, so such a case
        // is skipped.
        if (down.Deflection[i] == 0) continue;
        ++upward;
        EXPECT_LT(written[3][i], 0.0f) << i;  // the deflection, upward
        EXPECT_EQ(written[7][i], r.DeflectionRatio[i]) << i;
        EXPECT_GT(written[7][i], 1.0f) << i;
    }
    // Makes sure the loop really compared at least six of the seven cases.
    EXPECT_GE(upward, 6);
}

// The larger form wins in cases 0 to 5: 0.5 over 0.4, then 0.7 over 0.2. Case 6 follows the span
// form alone, so 0.1 is stored although the absolute form is 0.9.
TEST_F(BeamWorkFile, DeflectionRatioTakesTheLargerOfItsTwoForms) {
    auto& b = calc::currentBeamBlock();
    b.DeflectionRatiosAbsolute = {0.5f, 0.2f, 0.3f, 0, 0, 0, 0.9f};
    b.DeflectionRatiosSpan = {0.4f, 0.7f, 0.3f, 0, 0, 0, 0.1f};
    calc::DesignBeamRecord r;
    calc::StoreBeamResults(r);
    EXPECT_EQ(r.DeflectionRatio, (calc::CaseValues{0.5f, 0.7f, 0.3f, 0, 0, 0, 0.1f}));
}

}  // namespace

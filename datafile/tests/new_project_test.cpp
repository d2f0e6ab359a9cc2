/*
 * Resets the program's global data and compares what is left with expected literals. General
 * items, plan, application, file and section state are all shared globals, so every test starts
 * with a reset before it dirties or checks anything. The defaults are held in one table whose rows
 * turn a value into text, which lets a single loop compare numbers, names and whole arrays. The
 * other tests put leftovers into that state, run a reset or clear, and look for survivors. The
 * last one writes out each section named by the item table to see that the named line exists.
 */
#include "datafile/new_project.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/datafile_state.h"
#include "datafile/grid_lines.h"
#include "datafile/section_state.h"
#include "datafile/number_form.h"
#include "datafile/tests/section_test_util.h"
#include "datafile/text_clean.h"

namespace {

using core::general;

using Items = const core::GeneralItems&;

// One row per default: what it is, the value after a reset as text, and the value the new
// project must have.
struct DefaultRow {
    // Printed when the row fails; it is the only thing that tells which default was wrong.
    const char* item;
    // A plain function pointer, so the lambdas in the table must not capture. Rows about the plan,
    // the grid or the file state ignore the argument and read those globals themselves.
    std::string (*actual)(Items);
    std::string expected;
};

// Numbers appear in the data-file form, which drops the zero before the point: 0.6 is expected as
// ".6". Rounding to seven digits also hides float noise, so 1.155f compares as "1.155".
std::string F(float v) {
    return datafile::FormatDataSingle(v);
}
std::string I(int v) {
    return std::to_string(v);
}
int CountLinesOf(const std::string& t) {
    return datafile::CountLines(t);
}

// Returns the first mismatch as text instead of a bool, so the failed comparison itself shows the
// line and its wrong name or spacing.
std::string AllGrid(int d) {
    // "ok" when lines 1..180 are named X1.. / Y1.. and spaced 910 mm.
    for (int k = 1; k <= 180; ++k) {
        std::string name = (d == 0 ? "X" : "Y") + std::to_string(k);
        if (datafile::GridNameTyped(d, k) != name)
            return "line " + std::to_string(k) + " named " + datafile::GridNameTyped(d, k);
        // Spacings are integers of a hundredth of a millimetre: 910 mm is 91000.
        if (datafile::GridSpacing(d, k) != 91000)
            return "line " + std::to_string(k) + " spaced " + I(datafile::GridSpacing(d, k));
    }
    return "ok";
}

// These texts are compared byte for byte, so the runs of blanks that align the columns count as
// much as the figures. Here 70 + 100 + 30 + 200 gives the 400 at the end.
const char* kRoof =
    "ｶﾞﾙﾊﾞﾘｳﾑ鋼板         : 鋼板      70 + 野地板 100 + たるき 30 + 小屋組 200 =  400";
const char* kCeiling =
    "ｾｯｺｳﾎﾞｰﾄﾞ 9.5mm      : つり木 + 野縁 + ｾｯｺｳﾎﾞｰﾄﾞ 200                      =  200";
// Expected for floors 2 and 3 and for the penthouse; the ceiling below is part of the sum, 250 +
// 200 + 200 = 650.
const char* kUpperFloor =
    "ﾌﾛｰﾘﾝｸﾞ床            : ﾌﾛｰﾘﾝｸﾞ（合板含む）250          + 床組 200 + 天井 200 =  650";
// Floor 1 alone has this text. It carries no ceiling share, hence 450 and not 650.
const char* kGroundFloor =
    "ﾌﾛｰﾘﾝｸﾞ床            : ﾌﾛｰﾘﾝｸﾞ（合板含む）250          + 床組 200            =  450";
const char* kInnerWall =
    "ｾｯｺｳﾎﾞｰﾄﾞ 9.5mm      : 仕上両面 250 + 軸組 150                        =  400";
const char* kOuterWall =
    "ｶﾞﾙﾊﾞﾘｳﾑ鋼板         : 鋼板 70 + 下地   100 + 軸組 150 + 内部仕上 150 =  500";

// Flattens one strength row to its name and nine numbers. The depth limits are not included, so a
// change to them does not show in the timber rows.
std::string Timber(int k) {
    const auto& t = general().TimberStrengthTable[k];
    std::string s = t.Name;
    // The blank goes before each number, so a row without a name yields a leading blank, as the
    // expected text of timber 8 has.
    for (float v : t.Strengths) s += " " + F(v);
    return s;
}

// The lambdas run only when the test calls them, after the reset. Several rows join values without
// a separator, so their expected text must be read digit by digit. The row for the end of
// SpecialLoadText takes 29 bytes: 6 for three line ends, 21 for seven characters of three UTF-8
// bytes, and 2 for the last line end.
const DefaultRow kDefaultRows[] = {
    {"grid X", [](Items) { return AllGrid(0); }, "ok"},
    {"grid Y", [](Items) { return AllGrid(1); }, "ok"},
    {"GridModule", [](Items) { return I(core::plan().GridModule); }, "91000"},
    {"RoofDeadLoad", [](Items g) { return g.RoofDeadLoad.Text; }, kRoof},
    {"CeilingDeadLoad", [](Items g) { return g.CeilingDeadLoad.Text; }, kCeiling},
    {"FloorDeadLoads 1", [](Items g) { return g.FloorDeadLoads[1].Text; }, kGroundFloor},
    {"FloorDeadLoads 2", [](Items g) { return g.FloorDeadLoads[2].Text; }, kUpperFloor},
    {"FloorDeadLoads 3", [](Items g) { return g.FloorDeadLoads[3].Text; }, kUpperFloor},
    {"FloorDeadLoads 4 untouched", [](Items g) { return g.FloorDeadLoads[4].Text; }, ""},
    {"PenthouseFloorDeadLoad", [](Items g) { return g.PenthouseFloorDeadLoad.Text; }, kUpperFloor},
    {"InnerWallDeadLoads 3", [](Items g) { return g.InnerWallDeadLoads[3].Text; }, kInnerWall},
    {"OuterWallDeadLoads 1", [](Items g) { return g.OuterWallDeadLoads[1].Text; }, kOuterWall},
    {"OtherDeadLoads 1", [](Items g) { return g.OtherDeadLoads[1].Text; }, "その他1         : 0"},
    {"OtherDeadLoads 9", [](Items g) { return g.OtherDeadLoads[9].Text; }, "その他9         : 0"},
    {"OtherDeadLoads 10", [](Items g) { return g.OtherDeadLoads[10].Text; }, "その他10        : 0"},
    {"OtherDeadLoads 14", [](Items g) { return g.OtherDeadLoads[14].Text; }, "その他14        : 0"},
    {"SpecialLoadText end",
     [](Items g) { return g.SpecialLoadText.substr(g.SpecialLoadText.size() - 29); },
     "\r\n\r\n\r\n（８）特殊荷重\r\n"},
    {"SpecialLoadText lines", [](Items g) { return I(CountLinesOf(g.SpecialLoadText)); }, "51"},
    {"timber 1", [](Items) { return Timber(1); },
     "米松(無等級) 2220 1770 2820 240 900 1000000 0 0 0"},
    {"timber 4", [](Items) { return Timber(4); }, "杉(無等級) 1770 1350 2220 180 600 700000 0 0 0"},
    {"timber 6", [](Items) { return Timber(6); },
     "E105-F300 2320 2020 3000 300 600 1050000 2160 240 950000"},
    {"timber 7", [](Items) { return Timber(7); },
     "E120-F330 2590 2240 3300 360 900 1200000 2400 300 1100000"},
    {"timber 8", [](Items) { return Timber(8); }, " 0 0 0 0 0 0 0 0 0"},
    {"timber labels",
     [](Items g) {
         // Labels 1 and 10 begin with a one-character index and "="; past 9 the index goes on with
         // letters, so 10 is "A=". The name follows when the timber row has one. Label 0 is a bare
         // "A".
         return g.TimberKindLabels[0] + "|" + g.TimberKindLabels[1] + "|" + g.TimberKindLabels[10];
     },
     "A|1=米松(無等級)|A="},
    {"timber classes 5 6 7 8",
     [](Items g) {
         // One digit for each entry: class 2 for timber 5, 1 for timbers 6 and 7, and 0 for the
         // empty row 8.
         return I(g.TimberMaterialClass[5]) + I(g.TimberMaterialClass[6]) +
                I(g.TimberMaterialClass[7]) + I(g.TimberMaterialClass[8]);
     },
     "2110"},
    {"tie-down 1..11",
     [](Items g) {
         for (int k = 1; k <= 11; ++k)
             if (!(g.TieDownHardwareKinds[k] == core::TieDownHardware{0, "", 1}))
                 return "entry " + I(k);
         // Both returns of the lambda must have the same type for its return type to be deduced; a
         // bare literal here would not compile beside the std::string above.
         return std::string("ok");
     },
     "ok"},
    {"splice 0",
     [](Items g) { return g.SpliceHardwareTable[0].Name + F(g.SpliceHardwareTable[0].Tension); },
     "(1)仕様10100"},
    {"splice 1",
     [](Items g) { return g.SpliceHardwareTable[1].Name + F(g.SpliceHardwareTable[1].Tension); },
     "(2)仕様15900"},
    {"splice 2",
     [](Items g) { return g.SpliceHardwareTable[2].Name + F(g.SpliceHardwareTable[2].Tension); },
     "0"},
    {"joint beam-beam 1",
     [](Items g) {
         // The blank before 10100 in the expected text belongs to the name: joint names end with
         // one, splice names do not. The second index picks the kind of joint, 0 for beam to beam.
         return g.JointHardwareTable[1][0].Name + F(g.JointHardwareTable[1][0].Tension) + "/" +
                F(g.JointHardwareTable[1][0].Shear);
     },
     "(3)仕様 10100/0"},
    {"joint beam-beam 2",
     [](Items g) {
         return g.JointHardwareTable[2][0].Name + F(g.JointHardwareTable[2][0].Tension);
     },
     "(4)仕様 15900"},
    {"joint column-beam 1",
     [](Items g) {
         // Second index 1 is column to beam. These entries have their own names and strengths, so
         // mixing up the two indexes makes the row fail.
         return g.JointHardwareTable[1][1].Name + F(g.JointHardwareTable[1][1].Tension);
     },
     "(5)仕様 7500"},
    {"joint column-beam 2",
     [](Items g) {
         return g.JointHardwareTable[2][1].Name + F(g.JointHardwareTable[2][1].Tension);
     },
     "(6)仕様 8500"},
    {"joint 3",
     [](Items g) {
         // The entry after the last filled one has an empty name and no tension, which leaves just
         // the "0" of the number.
         return g.JointHardwareTable[3][0].Name + F(g.JointHardwareTable[3][0].Tension);
     },
     "0"},
    {"slab",
     [](Items g) {
         return F(g.SlabThickness) + " " + F(g.SlabCoverDepth) + " " + I(g.SlabRebarChoice) + " " +
                I(g.SlabRebarGrade) + " " + I(g.SlabConcreteGrade);
     },
     "15 7 0 1 1"},
    {"rebar tension",
     [](Items g) {
         std::string s;
         // Long-term and short-term values are paired by index, and each pair ends in a blank, so
         // the expected text ends in one too.
         for (int i = 0; i < 3; ++i)
             s += F(g.RebarTensionLong[i]) + "/" + F(g.RebarTensionShort[i]) + " ";
         return s;
     },
     "155/235 195/295 215/320 "},
    {"concrete shear",
     [](Items g) {
         std::string s;
         // In each of the five pairs the short-term value is 1.5 times the long-term one, for
         // example .74 and 1.11.
         for (int i = 0; i < 5; ++i)
             s += F(g.ConcreteShearLong[i]) + "/" + F(g.ConcreteShearShort[i]) + " ";
         return s;
     },
     ".6/.9 .7/1.05 .74/1.11 .77/1.155 .79/1.185 "},
    {"deflection ratios",
     [](Items g) {
         std::string s;
         // Runs over the whole array, so a changed element count fails the row as well as a
         // changed value. The twelve values are the same six twice.
         for (float v : g.DeflectionRatios) s += F(v) + " ";
         return s;
     },
     "200 250 300 150 150 150 200 250 300 150 150 150 "},
    {"deflection limits",
     [](Items g) {
         std::string s;
         for (float v : g.DeflectionLimits) s += F(v) + " ";
         return s;
     },
     "2 2 2 4 4 4 2 2 2 4 4 4 "},
    {"creep", [](Items g) { return F(g.CreepDeflectionRatio); }, "250"},
    {"site",
     [](Items g) {
         return F(g.BaseShearCoefficient) + " " + F(g.SeismicZoneFactor) + " " +
                I(g.TerrainRoughness) + " " + I(g.BaseWindSpeed) + " " +
                F(g.WindRequiredWallPerArea) + " " + I(g.SoilKind);
     },
     ".2 1 1 46 .5 2"},
    {"snow",
     [](Items g) {
         return I(g.SnowUnitLoadInput) + " " + I(g.SnowLongTermPercent) + " " +
                I(g.SnowSeismicPercent);
     },
     "30 70 35"},
    {"storeys",
     [](Items g) {
         // The final "300" is three storey uses, 3, 0 and 0, not one number.
         return I(core::plan().StoreyCount) + " " + I(core::plan().StructureKind) + " " +
                I(g.StoreyUses[0]) + I(g.StoreyUses[1]) + I(g.StoreyUses[4]);
     },
     "3 1 300"},
    {"other floors",
     [](Items g) {
         // Reads as 0, -1, -1: the use is 0 while both outdoor entries, the first and the last one
         // checked, are -1.
         return I(g.OtherFloorUses[1]) + I(g.OtherFloorOutdoor[1]) + I(g.OtherFloorOutdoor[14]);
     },
     "0-1-1"},
    {"flags and factors",
     [](Items g) {
         return I(g.SpecialLoadFlags[0]) + I(g.SpecialLoadFlags[1]) + " " +
                F(g.FootingSafetyFactor) + " " + F(g.CheckInertiaFactor) + " " +
                F(g.CheckAreaFactor) + " " + F(g.DeflectionIncreaseFactor);
     },
     "-1-1 1 1 1 2"},
    {"design policy",
     [](Items g) {
         return I(g.TorsionMethod) + " " + I(g.DriftAngleCheck) + " " +
                I(g.AllowableDriftDenominators[0]) + " " + I(g.AllowableDriftDenominators[1]) +
                " " + F(g.EccentricityLimit) + " " + I(g.Route2[0]);
     },
     "0 1 150 150 .15 0"},
    {"embedment",
     [](Items g) { return I(g.StrictLowestStoreyEmbedment) + I(g.ShortTermEmbedmentCheck); }, "01"},
    {"grades",
     [](Items g) {
         return I(g.SeismicGrade) + I(g.WindGrade) + I(g.SnowGrade) + I(g.PerformanceGradeMode) +
                I(g.ShowHardwareOnPlan) + I(g.ShowHardwareInUpliftTable);
     },
     "111011"},
    {"beams",
     [](Items g) {
         return I(g.BeamWidths[0]) + " " + I(g.BeamWidths[1]) + " " + I(g.MinBeamDepths[0]) + " " +
                I(g.MinBeamDepths[1]) + " " + I(g.MaxBeamDepth) + " " + I(g.BeamDepthStep);
     },
     "105 105 105 105 600 30"},
    {"beam timber kinds",
     [](Items g) {
         std::string s;
         // Twelve entries, of which only the first two, 1 and 2, are not zero.
         for (auto k : g.BeamTimberKinds) s += I(k);
         return s;
     },
     "120000000000"},
    {"column sill grades",
     [](Items g) { return I(g.ColumnSillGrades[1]) + I(g.ColumnSillGrades[4]); }, "11"},
    {"ratio limits",
     [](Items g) {
         // Three separate limits of 1 each, printed without a gap.
         return F(g.BeamRatioLimits[5]) + F(g.ColumnRatioLimits[2]) + F(g.BeamHardwareRatioLimit);
     },
     "111"},
    {"wall factors",
     [](Items g) {
         return I(g.KhWallStiffnessFactor) + " " + I(g.WallStiffnessFactor) + " " +
                I(g.WallMultiplierLimit);
     },
     "150 150 5"},
    {"sill and bolts",
     [](Items g) {
         return I(g.LegacySillValue) + " " + I(g.SillSpeciesGroup) + " " + F(g.SillTimberFc) + " " +
                F(g.AnchorBoltSteelF) + " " + I(g.SillThickness) + " " + I(g.AnchorBoltDiameter);
     },
     "2 3 20.7 235 105 12"},
    {"side areas", [](Items g) { return I(g.SharedSideAreas); }, "-1"},
    {"pull-out and counter",
     [](Items g) { return I(g.BeamJointPullOut) + I(g.LegacyHardwareCounter); }, "00"},
    {"summary",
     [](Items g) {
         return I(g.CalculationKind) + I(g.MixedNotification593) + I(g.ConcreteGrade) +
                I(g.RebarKindsUsed[1]) + I(g.SummaryPresenceOptions[4]) + g.MaterialTable[0][4];
     },
     "31111使用部位"},
    {"version",
     [](Items) {
         // The text is "Version 8.12" followed by the 1 of TemplateLoaded.
         return datafile::state().LoadedVersionText + I(datafile::state().TemplateLoaded);
     },
     "Version 8.121"},
};

TEST(NewProject, DefaultsMatchTheNewProjectTables) {
    datafile::ResetGeneralDefaults();
    // EXPECT rather than ASSERT, so one run reports all the defaults that differ.
    for (const auto& row : kDefaultRows) EXPECT_EQ(row.actual(general()), row.expected) << row.item;
}

TEST(NewProject, ResetTwiceEqualsOnceAndLeavesNothingOfTheProjectBefore) {
    datafile::ResetGeneralDefaults();
    // A copy by value; a reference would follow the changes below and make the comparison
    // meaningless.
    core::GeneralItems once = general();
    // A project that touched items the defaults table does not list.
    general().BeamJointPullOut = 1;
    general().LegacyHardwareCounter = 4;
    general().FloorDeadLoads[4].Text = "four";
    // ResetTimberStrengthTable leaves depth limits as they are, so a general reset that relied on
    // it alone would carry these into the new project.
    general().TimberStrengthTable[3].DepthLimits = {240, 300};
    general().ZoneFiles[0] = "zone";
    general().ExchangeOrigin[1].Label = "Y9";
    general().TorsionMethod = 256;
    core::ApplyTorsionMethod();
    // The grid name and the version text are checked through their own accessors after the reset,
    // apart from the comparison of the general items.
    datafile::SetGridNameTyped(1, 7, "changed");
    datafile::state().LoadedVersionText = "Version 5.0";
    datafile::ResetGeneralDefaults();
    // A failure here says only that some item differs, not which one; the table test above is the
    // place to look for a name.
    EXPECT_TRUE(general() == once);
    EXPECT_EQ(datafile::GridNameTyped(1, 7), "Y7");
    EXPECT_EQ(datafile::state().LoadedVersionText, "Version 8.12");
    // This reset starts from data that is already at its defaults, so it catches steps that append
    // or accumulate.
    datafile::ResetGeneralDefaults();
    EXPECT_TRUE(general() == once);
}

TEST(NewProject, AnOldFileLacksSectionsAndKeepsTheirDefaults) {
    datafile::ResetGeneralDefaults();
    // Two values that the short file below does not hold. They must be gone after the reset and
    // must not come back through the read.
    general().DeflectionRatios[0] = 1;
    general().BeamJointPullOut = 1;
    datafile::ResetGeneralDefaults();
    // The reset has to come before the read, because a reader sets only what its file contains;
    // all the rest stays as the reset left it.
    testutil::ReadSections(":GENERAL3\r\n 0 0 0 0 0 0 \r\n 0 0 0 \r\n 0 0 \r\n 0 0 0 \r\n",
                           "Version 3.0");
    EXPECT_EQ(general().DeflectionRatios[0], 200.0f);
    EXPECT_EQ(general().DeflectionRatios[2], 300.0f);
    EXPECT_EQ(general().BeamJointPullOut, 0);
    EXPECT_FLOAT_EQ(general().StoreyHeightDifference, 0.3f);
}

TEST(NewProject, TimberTableClearAndReset) {
    datafile::ResetGeneralDefaults();
    // Limits set before both calls, to show that neither the clear nor the reset touches them.
    general().TimberStrengthTable[6].DepthLimits = {90, 450};
    datafile::ClearTimberStrengthTable();
    EXPECT_EQ(general().TimberStrengthTable[6].Name, "");
    EXPECT_EQ(general().TimberStrengthTable[6].Strengths[8], 0.0f);
    datafile::ResetTimberStrengthTable();
    // The last of the nine strengths, matching the end of the timber 6 row in the defaults table.
    EXPECT_EQ(general().TimberStrengthTable[6].Strengths[8], 950000.0f);
    EXPECT_EQ(general().TimberStrengthTable[6].DepthLimits[1], 450);  // the limits are left alone
    // Index 12 is written as the letter C, and with no timber name in that row nothing follows the
    // "=".
    EXPECT_EQ(general().TimberKindLabels[12], "C=");
}

TEST(NewProject, MemberCountsAreCleared) {
    datafile::ResetGeneralDefaults();
    core::Plan& plan = core::plan();
    plan.BeamCount[7] = 3;
    plan.WallCount[3] = 2;
    plan.LineLoadCount = 4;
    // Indexes of 181 lie one past the 180 named grid lines, so a clearing loop that stops at 180
    // would leave this code behind.
    plan.JoistPanelGrid(8, 181, 181).FloorCode = 12;
    plan.JoistPanelGrid(0, 5, 6).ShearStrength = 3.5f;
    plan.OccupancyMap(2, 40, 44) = 0x2000;
    datafile::ClearMemberCounts();
    EXPECT_EQ(plan.OccupancyMap(2, 40, 44), 0);
    EXPECT_EQ(plan.BeamCount[7], 0);
    EXPECT_EQ(plan.WallCount[3], 0);
    EXPECT_EQ(plan.LineLoadCount, 0);
    EXPECT_EQ(plan.JoistPanelGrid(8, 181, 181).FloorCode, 0);
    // Cleared panels hold -1 here and not 0, so filling the grid with zeros would not be a correct
    // clear.
    EXPECT_EQ(plan.JoistPanelGrid(0, 5, 6).ShearStrength, -1.0f);
}

// The whole reset leaves a new, untitled project: nothing of the building before, the
// canonical section order, the grid rebuilt, no pending modification; and twice equals once.
TEST(NewProject, WholeResetLeavesAnUntitledEmptyProject) {
    core::Plan& plan = core::plan();
    // Gives the test a known start; what follows then stands in for a project that was open
    // before.
    datafile::ResetToDefaults();
    plan.BeamCount[2] = 1;
    plan.BearingWallCount[0] = 2;
    plan.BearingWallTable[1][0].BracingSystem = 1;
    datafile::sections().TmlrunLines.push_back("stale");
    datafile::sections().SubProgramFiles[0] = "C:\\old\\house.J2d";
    datafile::state().TemplateLoaded = 0;
    core::app().DataModified = -1;

    datafile::ResetToDefaults();
    // Copies, not references, of the order and of the last grid position, so the second reset
    // cannot change what it is compared with.
    const auto order = datafile::sections().SectionOrder;
    const int32_t lastX = plan.GridPositions(0, 180);
    EXPECT_EQ(plan.BeamCount[2], 0);
    EXPECT_EQ(plan.BearingWallCount[0], 0);
    EXPECT_TRUE(datafile::sections().TmlrunLines.empty());
    EXPECT_EQ(datafile::sections().SubProgramFiles[0], "");
    EXPECT_EQ(core::app().CurrentDataPath, "無題");
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_FALSE(order.empty());
    // 910 mm spacings: line 3 stands 1.82 m from line 1.
    EXPECT_EQ(plan.GridPositions(0, 3) - plan.GridPositions(0, 1), 182000);

    datafile::ResetToDefaults();
    EXPECT_EQ(datafile::sections().SectionOrder, order);
    // A rebuild that added to the old positions instead of replacing them would move this last
    // line.
    EXPECT_EQ(plan.GridPositions(0, 180), lastX);
}

// After a read the bracing system of new walls follows the walls most of the building uses.
TEST(NewProject, ResultsDisplayTakesTheBracingSystemOfMostWalls) {
    core::Plan& plan = core::plan();
    datafile::ResetToDefaults();
    datafile::state().TemplateLoaded = 0;
    // Three walls take part. The count sits at index 0 while the walls themselves sit at first
    // index 1 of the table.
    plan.BearingWallCount[0] = 3;
    plan.BearingWallTable[1][0].BracingSystem = 1;
    plan.BearingWallTable[1][1].BracingSystem = 1;
    plan.BearingWallTable[1][2].BracingSystem = 0;
    // Starts on the minority value, so the expected 1 can only come from counting the walls: two
    // have 1, one has 0.
    core::app().BearingWallSystem = 0;
    datafile::ResetResultsDisplay("/tmp/house.Jdt");
    EXPECT_EQ(core::app().BearingWallSystem, 1);
    EXPECT_EQ(core::app().CurrentDataPath, "/tmp/house.Jdt");
    // Tips the majority to two walls against one. The second call must replace the 1 it chose
    // before, not keep it.
    plan.BearingWallTable[1][1].BracingSystem = 0;
    datafile::ResetResultsDisplay("/tmp/house.Jdt");
    EXPECT_EQ(core::app().BearingWallSystem, 0);
}

}  // namespace

namespace {

// The item table names for every item the section and line that hold it; each of those
// sections must have a writer and reach that line.
TEST(GeneralItemTable, EverySectionAndLineNamedExists) {
    datafile::ResetGeneralDefaults();
    for (const auto& row : core::GeneralItemTable()) {
        std::string section = row.Section;
        // Items without a section are not tied to a line in the file, so there is nothing to look
        // up.
        if (section.empty()) continue;
        std::string text = testutil::WriteSections({section});
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // "starts with" test. ASSERT stops the whole test at the first section whose text lacks
        // its header.
        ASSERT_EQ(text.rfind(section + "\r\n", 0), 0u) << row.Name << " in " << section;
        // The line end of the header raises this to 0, so a header and three lines, with four line
        // ends, count as 3.
        int lines = -1;  // the header line is not counted
        for (std::size_t p = text.find("\r\n"); p != std::string::npos;
             p = text.find("\r\n", p + 2))
            ++lines;
        EXPECT_GE(lines, row.Line) << row.Name << " in " << section;
    }
}

}  // namespace

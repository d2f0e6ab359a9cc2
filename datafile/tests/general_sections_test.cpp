/*
 * Checks that the general project settings survive being written as section text and read back,
 * and fixes the rules for older versions and odd values. The settings live in the global
 * core::general() and core::plan() and in the grid lines, which the tests share, so a test resets
 * them before it sets its own values. ExpectRoundTrip does the broad check: write, copy the model,
 * reset, read, compare, and write again. The Change functions prepare values for it that differ
 * from the defaults and that the reader leaves as they are. The narrower tests pick single
 * sections or read hand-made text under a given version.
 */
#include "datafile/general_sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/app_state.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/plan.h"
#include "datafile/grid_lines.h"
#include "datafile/new_project.h"
#include "datafile/tests/section_test_util.h"

namespace {

using testutil::ReadSections;
using testutil::WriteSections;

// Items that a read sets whatever the file held, or that no section stores.
core::GeneralItems Comparable(core::GeneralItems g) {
    // The argument is a copy, so the model itself is not touched. Both sides of the comparison
    // pass through here, so a difference in these items cannot fail a round trip; the designer,
    // the check factors and OrthogonalWallAxialForce have their rules checked in tests of their
    // own.
    g.ProjectTexts[3].clear();
    g.CheckInertiaFactor = g.CheckAreaFactor = g.LegacyCheckAreaFactor = 1;
    g.OrthogonalWallAxialForce = 0;
    g.ColumnShareLoadPickup = 0;
    g.LegacyRouteCode = 0;
    g.FoundationTopHeight[1] = 0;
    g.Routes = {};
    return g;
}

// The grid and four numbers of the plan are not part of GeneralItems, so comparing those items
// would miss them; this holds them for a second comparison.
struct GridSnapshot {
    std::vector<std::string> names;
    std::vector<int32_t> spacings;
    std::vector<int32_t> planItems;
    bool operator==(const GridSnapshot&) const = default;
};
// Copies the values out, so that the snapshot is still good after the model has been reset. Index
// 0 is skipped because the grid lines count from 1.
GridSnapshot Grid() {
    GridSnapshot s;
    const core::Plan& p = core::plan();
    s.planItems = {p.StoreyCount, p.StructureKind, p.PenthouseOn, p.GridModule};
    for (int d = 0; d < 2; ++d)
        for (int k = 1; k < datafile::kMaxGrid; ++k) {
            s.names.push_back(datafile::GridNameTyped(d, k));
            s.spacings.push_back(datafile::GridSpacing(d, k));
        }
    return s;
}

void ExpectRoundTrip() {
    std::string text = WriteSections(testutil::AllGeneralSections());
    // Copied after the writing, not before, because writing can tidy the model: a special load
    // text loses its surplus line ends there. A copy taken earlier would differ from what the file
    // gives back.
    core::GeneralItems written = core::general();
    GridSnapshot grid = Grid();
    // Without this reset the old values would still be in place, and an item the reader forgets
    // would look as if it had been read.
    datafile::ResetGeneralDefaults();
    ReadSections(text);
    EXPECT_TRUE(Comparable(core::general()) == Comparable(written));
    EXPECT_TRUE(Grid() == grid);
    // Writing again gives the same file.
    std::string again = WriteSections(testutil::AllGeneralSections());
    // The form with four iterators stops at the end of the shorter text, so texts of different
    // length are compared without running past either.
    auto diff = std::mismatch(text.begin(), text.end(), again.begin(), again.end());
    // Shows 160 bytes around the difference, starting 80 before it: for byte 200, those from 120
    // on. The lower bound of 0 keeps substr from getting a negative start when the texts differ
    // early.
    EXPECT_TRUE(again == text) << "first difference at byte " << (diff.first - text.begin()) << ": "
                               << text.substr(std::max<long>(0, diff.first - text.begin() - 80),
                                              160)
                               << "\n---- written again ----\n"
                               << again.substr(std::max<long>(0, diff.second - again.begin() - 80),
                                               160);
}

// The items of ":COMMENT", ":GENERAL1" and ":GENERAL2": texts, site, storeys and grid.
void ChangeProjectSiteAndGrid() {
    core::GeneralItems& g = core::general();
    for (int i = 0; i < 12; ++i) g.ProjectTexts[i] = "text " + std::to_string(i) + " 物件";
    g.ProjectTexts[3].clear();  // the designer is never read back
    g.FoundationKind = 2;
    g.SoilBearingCapacity = 50;
    g.FootingEmbedment = 0.35f;
    g.WindRequiredWallPerArea = 0.75f;
    g.SeismicZoneFactor = 0.9f;
    g.BaseShearCoefficient = 0.3f;
    // Any non-zero flag is read as -1, so a 1 here would not come back as written.
    g.HeavySnowArea = -1;
    g.SnowDepth = 120;
    g.SnowLongTermPercent = 60;
    g.SnowSeismicPercent = 30;
    g.SoilKind = 13;
    g.ShizuokaGuideline = -1;
    g.Notice1791Bracing = -1;
    g.SnowArt86Reduction = -1;
    // Both values have to be ones that a save and a read keep: 4 storeys would return as 3, and
    // structure kind 7 as 1.
    core::plan().StoreyCount = 2;
    core::plan().StructureKind = 2;
    g.LowerStructureWeight = 1234.5f;
    g.StoreyUses = {1, 2, 4, 21, 0};
    for (int k = 1; k <= 14; ++k) {
        // Neighbouring kinds get different values, so an entry read one place too early or too
        // late is noticed.
        g.OtherFloorUses[k] = static_cast<int16_t>(k % 5);
        g.OtherFloorOutdoor[k] = k % 2 ? -1 : 0;
    }
    core::plan().GridModule = 100000;
    g.ColumnCutOut = 0.5f;
    for (int d = 0; d < 2; ++d)
        for (int k = 1; k < datafile::kMaxGrid; ++k) {
            datafile::SetGridSpacing(d, k, 45500 + k);
            datafile::SetGridNameTyped(d, k, (d ? "通" : "G") + std::to_string(k * 3));
        }
    // Replaces what the loop has just set. The last line is written with spacing 0 and read back
    // as the module, so any other value here would be lost.
    datafile::SetGridSpacing(0, datafile::kMaxGrid - 1,
                             core::plan().GridModule);  // the last spacing is the module
    datafile::SetGridSpacing(1, datafile::kMaxGrid - 1, core::plan().GridModule);
}

// The items of ":GENERAL3" .. ":GENERAL6": heights, areas, dead loads, side areas, the special
// loads and the foundation.
void ChangeHeightsAndLoads() {
    core::GeneralItems& g = core::general();
    g.StoreyHeights = {0.6f, 2.9f, 2.8f, 2.7f};
    g.EaveHeight = 6.1f;
    g.MaxHeight = 8.25f;
    g.StoreyHeightDifference = 0.45f;
    g.HeavyRoof = -1;
    g.RoofShape = 2;
    g.EaveOverhangs = {0.6f, 0.45f};
    g.RoofSlopes = {4.5f, 3};
    for (int s = 1; s <= 3; ++s) {
        g.FloorAreas[s] = 50.5f + s;
        g.LoftAreas[s] = 3.25f * s;
        g.LoftHeights[s] = 1.4f;
        g.FloorDeadLoads[s].Text = "床 " + std::to_string(s) + " : 600";
        g.OuterWallDeadLoads[s].Text = "外壁 : 700";
        g.InnerWallDeadLoads[s].Text = "内壁 : 450";
    }
    g.RoofDeadLoad.Text = "瓦 : 900";
    g.CeilingDeadLoad.Text = "天井 : 250";
    for (int k = 1; k <= 14; ++k)
        g.OtherDeadLoads[k].Text = "その他 " + std::to_string(k) + " : " + std::to_string(k * 10);
    g.SharedSideAreas = 0;
    // Leaves out the last two of each twelve, the indexes 10, 11, 22, 23, 34, 35, 46 and 47. They
    // have no place in the file and would come back as the defaults.
    for (int i = 0; i < 48; ++i)
        if ((i % 12) / 2 <= 4)
            g.SideAreas[i] = 0.25f * static_cast<float>(i);  // parts 0..4 are stored
    // Holds what could mislead a reader of lines: a comma, double quotes, a blank line, and a line
    // starting with ":" as section names do. It ends in exactly one line end, the form that
    // writing leaves.
    g.SpecialLoadText = "（１）木材\r\n  特殊,荷重 \"x\"\r\n\r\n:colon line\r\n";
    g.SpecialLoadFlags = {3, -2};
    g.StripFootingLength = 42.5f;
    g.FootingSafetyFactor = 1.5f;
    g.MatFoundationArea = 66;
    g.SlabWeight = 12000;
    g.FoundationWallWeight = 8000;
    g.FirstFloorWeight = 5000;
    g.FoundationLiveLoad = 1500;
    g.OverturningFootingEmbedment = 0.3f;
    g.OverturningFootingWeight = 2500;
}

// The items of ":GENERAL7" .. ":GENERAL10": references, secondary design, penthouse, wind and
// deflection.
void ChangeDesignAndWind() {
    core::GeneralItems& g = core::general();
    g.FloorRigidity = 1;
    // Flag 12 becomes 0 and flag 13 becomes -1. These two trade places in the file, so a swap made
    // on one side only would be caught.
    for (int i = 0; i < 20; ++i) g.ReferenceFlags[i] = static_cast<int16_t>(i % 3 ? -1 : 0);
    g.SecondaryDesign = -1;
    g.Route2 = {-1, 0};
    g.FirstStoreyHeight = 3.1f;
    g.SeismicDisplacement = {0.01f, 0.02f};
    g.AllowableDriftDenominators = {120, 200};
    g.EccentricityLimit = 0.3f;
    g.TorsionMethod = 2;
    g.JoistSpacing = 0.303f;
    g.RafterSpacing = 0.455f;
    core::plan().PenthouseOn = -1;
    g.PenthouseMaxHeight = 10.5f;
    g.PenthouseHeight = 2.2f;
    g.PenthouseFloorArea = 6.5f;
    g.PenthouseFloorDeadLoad.Text = "塔屋床 : 500";
    // Eight different values, because the file stores these areas in another order than the array
    // does.
    for (int i = 0; i < 8; ++i) g.PenthouseSideAreas[i] = 1.5f + i;
    // Has to be a kind the reader accepts; 9, for example, comes back as 1.
    g.TerrainRoughness = 3;
    g.BaseWindSpeed = 34;
    g.SnowRoofSlope = 2.5f;
    for (int i = 0; i < 8; ++i) g.WindCoefficientInputs[i] = 0.1f * i;
    for (int i = 0; i < 4; ++i) g.PenthouseWindCoefficientInputs[i] = 1.25f;
    for (int i = 0; i < 12; ++i) {
        g.DeflectionRatios[i] = 100.0f + i;
        g.DeflectionLimits[i] = 1.5f + i;
    }
    g.DeflectionIncreaseFactor = 1.5f;
    g.StrictLowestStoreyEmbedment = 1;
    // Must not be 0, which is read back as 250.
    g.CreepDeflectionRatio = 300;
    g.MatchStackedColumnHardware = 1;
}

// The items of ":GENERAL11" .. ":GENERAL15": grades, hardware tables, beams and live loads.
void ChangeHardwareAndBeams() {
    core::GeneralItems& g = core::general();
    g.PerformanceGradeMode = 1;
    g.SeismicGrade = 3;
    g.WindGrade = 2;
    g.SnowGrade = 2;
    g.ShowHardwareInUpliftTable = 0;
    g.ShowHardwareOnPlan = 0;
    g.LegacyHardwareCounter = 7;
    // A read replaces 0 by 1 in this item and in the Factor of the tie-down hardware, and by 3 in
    // SillSpeciesGroup, so the values chosen here are not 0.
    g.LegacySillValue = 4;
    for (int k = 1; k <= 11; ++k)
        g.TieDownHardwareKinds[k] = {1000.0f * k, "金物" + std::to_string(k), 0.5f + k};
    g.SillThickness = 120;
    // 16 survives a save and a read, while 13 would return as 12 and 20 as 16.
    g.AnchorBoltDiameter = 16;
    g.SillTimberFc = 17.7f;
    g.AnchorBoltSteelF = 240;
    g.SnowUnitLoadInput = 20;
    g.SillSpeciesGroup = 2;
    for (int k = 0; k < 12; ++k) g.BeamTimberKinds[k] = static_cast<int16_t>(k + 1);
    g.BeamWidths = {120, 105};
    g.MinBeamDepths = {150, 120};
    g.MaxBeamDepth = 450;
    g.BeamDepthStep = 15;
    g.BeamModulusReduction = 10;
    g.BeamAreaReduction = 20;
    g.BeamInertiaReduction = 30;
    g.ColumnSillGrades = {0, 2, 3, 4, 5};
    g.TenonSize = {30, 90};
    g.WallStiffnessFactor = 120;
    g.FloorShearStrength = 1960;
    g.RoofShearStrength = 980;
    g.WallMultiplierLimit = 7;
    for (int i = 0; i < 10; ++i)
        g.SpliceHardwareTable[i] = {"継手" + std::to_string(i), 500.0f * i};
    // Rows count from 1 and columns from 0. The name carries both, so row 10, column 1 is "接合101",
    // which is looked up again after the round trip.
    for (int r = 1; r <= 10; ++r)
        for (int h = 0; h < 2; ++h)
            g.JointHardwareTable[r][h] = {"接合" + std::to_string(r * 10 + h), 100.0f * r,
                                          200.0f * r + h, static_cast<int16_t>(90 + r),
                                          static_cast<int16_t>(300 + r)};
    // The names are numbered from 1 but stored from index 0.
    for (int u = 1; u <= 4; ++u) g.UserLiveLoadNames[u - 1] = "用途" + std::to_string(u);
    for (int i = 0; i < 12; ++i) g.UserLiveLoads[i] = static_cast<int16_t>(100 * i);
    g.FoundationTopHeight[0] = 0.4f;
    g.DriftAngleCheck = 0;
    for (int k = 1; k <= 5; ++k) g.BeamTopOffsets[k] = 0.05f * k;
    g.SummaryAreas = {120.5f, 70.25f};
    g.SummaryStoreys = {2, 1, 1};
    g.ConcreteGrade = 3;
    g.RebarKindsUsed = {1, 0, 1};
    g.JointHardwarePresets = {2, 3};
    g.BeamRatioLimits = {0.9f, 0.8f, 0.7f, 0.95f, 0.85f, 0.75f};
    g.BeamDepthOptions = {-1, -1};
    g.HardwareBeamKinds = {-1, -1, 0, -1, 0, 0, 0};
}

// The items of ":GENERAL16" .. ":GENERAL27" and the summary sections.
void ChangeSettingsAndSummary() {
    core::GeneralItems& g = core::general();
    // Steps of 0.125 are exact in binary, so these values are not rounded before they are written.
    for (int i = 0; i < 8; ++i) g.AiInputs[i] = 1.0f + 0.125f * i;
    for (int i = 1; i <= 3; ++i) {
        g.AddedWeightNames[i] = "追加" + std::to_string(i);
        g.AddedWeights[i] = 10.5f * i;
        g.AddedSeismicForceNames[i] = "地震" + std::to_string(i);
        g.AddedSeismicForces[i] = 2.25f * i;
    }
    g.OverturningFrameWidths = {7280, 9100};
    g.OverturningFrameStarts = {910, 1820};
    g.KhWallStiffnessFactor = 120;
    g.ShortTermEmbedmentCheck = 0;
    for (int k = 1; k <= 12; ++k) g.TimberMaterialClass[k] = static_cast<int16_t>(k % 3);
    g.SlabRebarChoice = 3;
    g.SlabThickness = 18;
    g.SlabCoverDepth = 8;
    g.PenthouseNoEccentricity = -1;
    g.PenthouseDiaphragmCheck = -1;
    g.BeamJointPullOut = 1;
    g.DiagonalWallOption = 1;
    g.BeamHardwareRatioLimit = 0.9f;
    g.ColumnRatioLimits = {0.8f, 0.85f, 0.95f};
    for (int r = 1; r <= 15; ++r) {
        g.MaterialTableUsed[r] = r % 2 ? -1 : 0;
        // The text names its row and column, as in "材3-5", so swapped indexes cannot go unnoticed.
        for (int c = 0; c < 6; ++c)
            g.MaterialTable[r][c] = "材" + std::to_string(r) + "-" + std::to_string(c);
    }
    g.CalculationKind = 2;
    g.SteelNotification593 = 1;
    g.MixedNotification593 = 3;
    g.SummaryPresenceOptions = {2, 1, 2, 1, 2};
    // Unlike the special load text, these blocks come back without a final line end, so none is
    // given here. The ":" at the start of the second line must not be taken for a new section.
    g.ReferenceBookTexts = {"本その１\r\n:本その２", "参考"};
    g.SlabRebarGrade = 2;
    g.RebarTensionLong = {150, 190, 210};
    g.RebarTensionShort = {230, 290, 340};
    g.SlabConcreteGrade = 4;
    g.ConcreteShearLong = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    g.ConcreteShearShort = {1.5f, 1.6f, 1.7f, 1.8f, 1.9f};
    g.ExchangeOrigin[0] = {"X3", 1820};
    g.ExchangeOrigin[1] = {"Y0", -910};
    // Names that are already relative and are neither "*" nor "Reserved.", since both of those are
    // read as empty.
    g.ZoneFiles[0] = "zone1.jdt";
    g.ZoneFiles[1] = "sub/zone2.jdt";
    g.StructuralFeaturesText = "特徴\r\n二行目";
    g.CalculationPolicyText = "方針";
    // The blank line stands inside the text and has to be kept; blank lines at the end would be
    // trimmed.
    g.FoundationText = "基礎\r\n\r\n説明";
}

void ChangeEveryItem() {
    ChangeProjectSiteAndGrid();
    ChangeHeightsAndLoads();
    ChangeDesignAndWind();
    ChangeHardwareAndBeams();
    ChangeSettingsAndSummary();
    // Has to come after ChangeDesignAndWind, which sets the TorsionMethod that this call applies.
    core::ApplyTorsionMethod();
}

// Shows that the defaults are stored in a form the reader accepts. It cannot show that an item is
// stored at all, because the reset gives the same values back; the next test covers that.
TEST(GeneralSections, RoundTripOfNewProjectDefaults) {
    datafile::ResetGeneralDefaults();
    ExpectRoundTrip();
}

TEST(GeneralSections, RoundTripOfChangedValues) {
    datafile::ResetGeneralDefaults();
    ChangeEveryItem();
    ExpectRoundTrip();
    // Spot checks that the values really came from the file, not from the defaults.
    const core::GeneralItems& g = core::general();
    EXPECT_EQ(g.ProjectTexts[3], "");  // the designer is never read back
    EXPECT_EQ(g.SoilKind, 13);
    EXPECT_EQ(g.JointHardwareTable[10][1].Name, "接合101");
    EXPECT_EQ(g.SlabRebarChoice, 3);
    EXPECT_EQ(g.BeamJointPullOut, 1);
    EXPECT_EQ(g.ReferenceBookTexts[0], "本その１\r\n:本その２");
    EXPECT_EQ(datafile::GridNameTyped(1, 180), "通540");
}

TEST(GeneralSections, SpecialLoadTextIsStoredWithOneFinalLineEnd) {
    datafile::ResetGeneralDefaults();
    core::general().SpecialLoadText = "abc   \r\n\r\n\r\n";
    std::string text = WriteSections({":GENERAL6"});
    // The count in front includes the line end: "abc" with CR and LF makes 5, and the empty text
    // below still makes 2.
    EXPECT_EQ(text.substr(0, 21), ":GENERAL6\r\n 5 \r\nabc\r\n");
    // The writing has trimmed the text in the model too, not just in the file.
    EXPECT_EQ(core::general().SpecialLoadText, "abc\r\n");
    core::general().SpecialLoadText = "";
    EXPECT_EQ(WriteSections({":GENERAL6"}).substr(0, 18), ":GENERAL6\r\n 2 \r\n\r\n");
}

TEST(GeneralSections, SpecialLoadTextBeyond32767CharactersReopens) {
    datafile::ResetGeneralDefaults();
    std::string longText;
    // Four characters a turn, the line end included, which goes well beyond the largest 16-bit
    // signed number.
    for (int i = 0; i < 12000; ++i) longText += "木材\r\n";  // 48000 characters
    core::general().SpecialLoadText = longText;
    // This value stands after the text in the section, so it is read correctly only if the reader
    // stops exactly where the text ends.
    core::general().StripFootingLength = 12.5f;
    std::string text = WriteSections({":GENERAL6"});
    datafile::ResetGeneralDefaults();
    ReadSections(text);
    EXPECT_EQ(core::general().SpecialLoadText, longText);
    EXPECT_EQ(core::general().StripFootingLength, 12.5f);
}

TEST(GeneralSections, NamesWithCommasAndQuotesDoNotShiftLaterValues) {
    datafile::ResetGeneralDefaults();
    // A reference to the model itself, not a copy: after the reset and the read below, the checks
    // through it see the values from the text.
    core::GeneralItems& g = core::general();
    datafile::SetGridNameTyped(0, 1, "\"A,1");
    g.AddedWeightNames[1] = "荷重,\"重\"";
    g.AddedWeights[1] = 12.5f;
    g.AddedWeights[2] = 7;
    g.AddedSeismicForceNames[2] = "a,b";
    g.AddedSeismicForces[2] = 3.5f;
    g.ExchangeOrigin[0] = {"\"X,1", 455};
    g.ExchangeOrigin[1] = {"Y2", 910};
    std::string text = WriteSections({":GENERAL2", ":GENERAL17", ":GENERAL22", ":GENERAL26"});
    datafile::ResetGeneralDefaults();
    ReadSections(text);
    // Each comma and double quote has become a single quote, one for one, so the name keeps its
    // length. The default spacing and the name X2 after it show that no field has moved.
    EXPECT_EQ(datafile::GridNameTyped(0, 1), "'A'1");
    EXPECT_EQ(datafile::GridSpacing(0, 1), 91000);
    EXPECT_EQ(datafile::GridNameTyped(0, 2), "X2");
    EXPECT_EQ(g.AddedWeightNames[1], "荷重''重'");
    EXPECT_EQ(g.AddedWeights[1], 12.5f);
    EXPECT_EQ(g.AddedWeights[2], 7.0f);
    EXPECT_EQ(g.AddedSeismicForceNames[2], "a'b");
    EXPECT_EQ(g.AddedSeismicForces[2], 3.5f);
    EXPECT_EQ(g.ExchangeOrigin[0].Label, "'X'1");
    EXPECT_EQ(g.ExchangeOrigin[0].Coordinate, 455.0f);
    EXPECT_EQ(g.ExchangeOrigin[1].Label, "Y2");
}

// A comma or double quote would shift the fields of the readers that take the text as a field;
// a leading ":" stays as typed, since every reader takes the line as text by its count.
TEST(GeneralSections, DeadLoadTextsAreCleanedOnWriting) {
    datafile::ResetGeneralDefaults();
    core::general().RoofDeadLoad.Text = ":屋根,\"a\" : 400";
    ReadSections(WriteSections({":GENERAL4"}));
    EXPECT_EQ(core::general().RoofDeadLoad.Text, ":屋根''a' : 400");
}

TEST(GeneralSections, SoilKindDependsOnTheFileVersion) {
    struct Case {
        const char* version;
        int firstValueOfLine8;
        int soilValue;
        int expected;
    };
    const Case cases[] = {
        {"Version 4.833e", 1, 13, 3}, {"Version 4.833e", 0, 13, 1}, {"Version 4.831", 1, 13, 13},
        {"Version 4.84", 1, 13, 13},  {"Version 4.84", 0, 0, 2},    {"Version 4.84", 0, 5, 2},
        {"Version 8.12", 0, 1, 1},
    };
    for (const auto& c : cases) {
        datafile::ResetGeneralDefaults();
        std::string text =
            ":GENERAL1\r\nname\r\n\r\n\r\ndesigner\r\n 1 \r\n 0  0 \r\n 0  0  0 \r\n " +
            std::to_string(c.firstValueOfLine8) + "  0  0  0 \r\n 70  35  0  " +
            std::to_string(c.soilValue) + " \r\n 0  0  0  0  0  0 \r\n";
        ReadSections(text, c.version);
        EXPECT_EQ(core::general().SoilKind, c.expected) << c.version << " " << c.firstValueOfLine8;
        EXPECT_EQ(core::general().ProjectTexts[3], "");
    }
}

// The heavy-snow flag is tested for -1 by some readers and for non-zero by others: any
// non-zero value read is a heavy-snow area and is kept as -1.
TEST(GeneralSections, HeavySnowAreaIsReadAsMinusOneOrZero) {
    const std::pair<int, int> cases[] = {{1, -1}, {-1, -1}, {2, -1}, {-2, -1}, {0, 0}};
    for (const auto& [written, expected] : cases) {
        datafile::ResetGeneralDefaults();
        const std::string text =
            ":GENERAL1\r\nname\r\n\r\n\r\ndesigner\r\n 1 \r\n 0  0 \r\n 0  0  0 \r\n 0  " +
            std::to_string(written) + "  0  150 \r\n 70  35  0  1 \r\n 0  0  0  0  0  0 \r\n";
        ReadSections(text, "Version 8.12");
        EXPECT_EQ(core::general().HeavySnowArea, expected) << written;
        EXPECT_EQ(core::general().SnowDepth, 150) << written;
    }
}

TEST(GeneralSections, StoreyAndStructureOutOfRange) {
    datafile::ResetGeneralDefaults();
    core::plan().StoreyCount = 4;
    core::plan().StructureKind = 7;
    // One save and one read correct both numbers: 4 storeys come down to 3, while structure kind 7
    // goes to 1 and not to the nearest kind.
    ReadSections(WriteSections({":GENERAL2"}));
    EXPECT_EQ(core::plan().StoreyCount, 3);
    EXPECT_EQ(core::plan().StructureKind, 1);
}

TEST(GeneralSections, OtherKindCountsFollowTheVersion) {
    struct Case {
        const char* version;
        int count;
    };
    // The number of other kinds in the file grows from 4 to 8 to 14. Both sections follow it, so
    // the text must be read under the version it was written for.
    for (const Case& c : {Case{"Version 5.35", 4}, Case{"Version 6.00", 8}, Case{"Version 7.00", 8},
                          Case{"Version 8.12", 14}}) {
        datafile::ResetGeneralDefaults();
        core::GeneralItems& g = core::general();
        for (int k = 1; k <= 14; ++k) {
            g.OtherFloorUses[k] = 2;
            g.OtherDeadLoads[k].Text = "x" + std::to_string(k);
        }
        std::string text = WriteSections({":GENERAL2", ":GENERAL4"}, c.version);
        datafile::ResetGeneralDefaults();
        ReadSections(text, c.version);
        for (int k = 1; k <= 14; ++k) {
            // For 5.35, kind 4 returns with use 2 and text "x4", while kind 5 is not in the text
            // and keeps what the reset gave it.
            bool inFile = k <= c.count;
            EXPECT_EQ(g.OtherFloorUses[k], inFile ? 2 : 0) << c.version << " " << k;
            EXPECT_EQ(g.OtherDeadLoads[k].Text == "x" + std::to_string(k), inFile)
                << c.version << " " << k;
        }
    }
}

TEST(GeneralSections, GridOfThirtyOneLines) {
    datafile::ResetGeneralDefaults();
    datafile::state().WriteGridCount = 31;
    datafile::SetGridSpacing(0, 5, 1);  // 0.00001 m
    std::string text = WriteSections({":GENERAL2"});
    datafile::state().WriteGridCount = datafile::kMaxGrid;
    EXPECT_NE(text.find("X30, 0 \r\n"), std::string::npos);
    EXPECT_EQ(text.find("X31,"), std::string::npos);
    datafile::ResetGeneralDefaults();
    ReadSections(text, datafile::kCurrentVersion, 31);
    EXPECT_EQ(datafile::GridSpacing(0, 5), 1);
    // The text holds 0 for this last line, and the reader puts the module of 0.91 m in its place.
    EXPECT_EQ(datafile::GridSpacing(0, 30), 91000);

    // A spacing smaller than one unit is raised to one.
    ReadSections(
        ":GENERAL2\r\n 3  1  0  3  0  0  0 \r\n 0  0 -1 -1 \r\n .91 \r\n 0 \r\n"
        "X1, .000001 \r\nX2, 0 \r\nY1, .91 \r\nY2, 0 \r\n",
        "Version 4.8", 3);
    // .000001 m is a tenth of a unit and would round down to nothing; .91 m on the other axis
    // gives 91000 units.
    EXPECT_EQ(datafile::GridSpacing(0, 1), 1);
    EXPECT_EQ(datafile::GridSpacing(1, 1), 91000);
}

TEST(GeneralSections, ReferenceFlagsTwelveAndThirteenTradePlaces) {
    datafile::ResetGeneralDefaults();
    core::GeneralItems& g = core::general();
    g.ReferenceFlags[12] = 12;
    g.ReferenceFlags[13] = 13;
    g.ReferenceFlags[19] = 19;
    std::string text = WriteSections({":GENERAL7"});
    // The file holds flag 13 before flag 12, and reading swaps them back.
    EXPECT_NE(text.find(" 13  12 "), std::string::npos);
    std::string old = WriteSections({":GENERAL7"}, "Version 7.60");
    // These are the last eight places of the list. In 7.60 flag 13 is written as 0, flag 12
    // follows it, and the remaining six, flag 19 among them, are 0 as well.
    EXPECT_NE(old.find(" 0  12  0  0  0  0  0  0 "), std::string::npos);
    datafile::ResetGeneralDefaults();
    ReadSections(text);
    EXPECT_EQ(g.ReferenceFlags[12], 12);
    EXPECT_EQ(g.ReferenceFlags[13], 13);
}

TEST(GeneralSections, FoundationRulesOfGeneral6) {
    struct Case {
        const char* version;
        int16_t kind;
        bool wallWeightKept;
        bool weightLineRead;
    };
    // The letter counts when versions are compared: 4.862a drops the 7 of the wall weight and does
    // not take the line starting with 11, while 4.862b takes both. The slab weight of 6 is kept
    // either way.
    const Case cases[] = {{"Version 4.862a", 2, false, false}, {"Version 4.862b", 2, true, true}};
    for (const auto& c : cases) {
        datafile::ResetGeneralDefaults();
        // The text of this section does not hold the foundation kind. The reader takes it from the
        // model, so it has to be set before the read.
        core::general().FoundationKind = c.kind;
        std::string text =
            ":GENERAL6\r\n 2 \r\n\r\n-1 -1 \r\n 1  1  5  6  7  8  9 \r\n 11  12  0 0 0 0 0 0 0 0 "
            "\r\n";
        ReadSections(text, c.version);
        const auto& g = core::general();
        EXPECT_EQ(g.FoundationWallWeight, c.wallWeightKept ? 7.0f : 0.0f) << c.version;
        EXPECT_EQ(g.FirstFloorWeight, c.weightLineRead ? 11.0f : 0.0f) << c.version;
        EXPECT_EQ(g.SlabWeight, 6.0f);
    }
    // A strip footing keeps no slab weight; saved as an old version it drops the mat area.
    datafile::ResetGeneralDefaults();
    core::general().MatFoundationArea = 55;
    std::string old = WriteSections({":GENERAL6"}, "Version 6.50");
    EXPECT_EQ(old.find(" 55 "), std::string::npos);
    // With kind 2 the mat area is written for the same old version, so it is the kind together
    // with the version that decides.
    core::general().FoundationKind = 2;
    EXPECT_NE(WriteSections({":GENERAL6"}, "Version 6.50").find(" 55 "), std::string::npos);
}

TEST(GeneralSections, FactorsAndDriftAfterGeneral8) {
    datafile::ResetGeneralDefaults();
    ReadSections(":GENERAL8\r\n 1.2  .8 \r\n 0 -1 -1  0  0  0  0  1 \r\n .2  1  0  0  0 \r\n",
                 "Version 4.81");
    const auto& g = core::general();
    // The 1.2 of the text is dropped, and the .8 goes to LegacyCheckAreaFactor alone.
    EXPECT_EQ(g.CheckInertiaFactor, 1.0f);
    EXPECT_EQ(g.CheckAreaFactor, 1.0f);
    EXPECT_EQ(g.LegacyCheckAreaFactor, 0.8f);
    EXPECT_EQ(g.AllowableDriftDenominators[0], 150);
    EXPECT_EQ(g.AllowableDriftDenominators[1], 150);
    EXPECT_EQ(g.EccentricityLimit, 0.15f);  // 4.81 has no eccentricity line
    // The same text again, without a reset, so the version alone makes the difference: 4.82 reads
    // .2 and 1 from the third line.
    ReadSections(":GENERAL8\r\n 1.2  .8 \r\n 0 -1 -1  0  0  0  0  1 \r\n .2  1  0  0  0 \r\n",
                 "Version 4.82");
    EXPECT_EQ(g.EccentricityLimit, 0.2f);
    EXPECT_EQ(g.TorsionMethod, 1);
}

TEST(GeneralSections, PenthouseAreasSecondCopyWins) {
    datafile::ResetGeneralDefaults();
    // The eight areas stand twice in the text, as 1 to 8 and as 11 to 18. Two different sets show
    // which of them ends up in the model.
    ReadSections(
        ":GENERAL9\r\n .3  .45 -1  9  2  4 \r\nload\r\n 1 2 3 4 \r\n 5 6 7 8 \r\n 11 12 13 14 \r\n "
        "15 16 17 18 \r\n");
    const auto& a = core::general().PenthouseSideAreas;
    // a = 0: h = 1 then 0, d = 0 then 1 -> elements 2, 6, 0, 4
    EXPECT_EQ(a[2], 11.0f);
    EXPECT_EQ(a[6], 12.0f);
    EXPECT_EQ(a[0], 13.0f);
    EXPECT_EQ(a[4], 14.0f);
    // The line for a = 1 runs in the same order, one element higher: 15, 16, 17 and 18 go to the
    // elements 3, 7, 1 and 5. The element is a + 2h + 4d.
    EXPECT_EQ(a[3], 15.0f);
    EXPECT_EQ(a[5], 18.0f);
}

TEST(GeneralSections, AnchorBoltAndSillRules) {
    struct Case {
        int bolt, expected;
    };
    // The four cases come back as either 12 or 16. 20 goes down to 16, and 13 and 0 both give 12.
    for (Case c : {Case{13, 12}, Case{20, 16}, Case{16, 16}, Case{0, 12}}) {
        datafile::ResetGeneralDefaults();
        core::general().AnchorBoltDiameter = static_cast<int16_t>(c.bolt);
        core::general().LegacySillValue = 0;
        core::general().SillSpeciesGroup = 0;
        core::general().TieDownHardwareKinds[4].Factor = 0;
        ReadSections(WriteSections({":GENERAL11"}));
        EXPECT_EQ(core::general().AnchorBoltDiameter, c.expected);
        EXPECT_EQ(core::general().LegacySillValue, 1);
        EXPECT_EQ(core::general().SillSpeciesGroup, 3);
        EXPECT_EQ(core::general().TieDownHardwareKinds[4].Factor, 1.0f);
    }
}

TEST(GeneralSections, DeflectionAndSwitchesOfGeneral10) {
    datafile::ResetGeneralDefaults();
    // Three values that a save and a read do not keep: the 1 returns as 0, the 0 of the creep
    // ratio as 250, and the unknown roughness 9 as 1.
    core::general().OrthogonalWallAxialForce = 1;
    core::general().CreepDeflectionRatio = 0;
    core::general().TerrainRoughness = 9;
    ReadSections(WriteSections({":GENERAL10"}));
    EXPECT_EQ(core::general().OrthogonalWallAxialForce, 0);
    EXPECT_EQ(core::general().CreepDeflectionRatio, 250.0f);
    EXPECT_EQ(core::general().TerrainRoughness, 1);
    // Before 5.312 each group held cases 0 and 1, copied to 2 and 3.
    datafile::ResetGeneralDefaults();
    ReadSections(
        ":GENERAL10\r\n 1 34 0 \r\n 0 0 0 0 0 0 0 0 \r\n 0 0 0 0 \r\n 10 1 20 2 \r\n 30 3 40 4 "
        "\r\n 50 5 60 6 \r\n 2 0 0 250 0 \r\n",
        "Version 5.31");
    const auto& g = core::general();
    // The element is the group plus 3 times the case. The second line, 30 3 40 4, is group 1 and
    // fills the elements 1 and 4; the copies for cases 2 and 3 go to 7 and 10.
    EXPECT_EQ(g.DeflectionRatios[1], 30.0f);
    EXPECT_EQ(g.DeflectionLimits[4], 4.0f);
    EXPECT_EQ(g.DeflectionRatios[1 + 6], 30.0f);
    EXPECT_EQ(g.DeflectionLimits[1 + 9], 4.0f);
}

TEST(GeneralSections, TextBlocksTrimAndCountTheirLines) {
    datafile::ResetGeneralDefaults();
    core::GeneralItems& g = core::general();
    // The end has a full-width blank and empty lines, which trimming must remove, while the line
    // ":b" inside stays. The second text is nothing but blanks and is stored as 0 lines.
    g.ReferenceBookTexts[0] = "a\r\n:b\r\nc  　\r\n\r\n";
    g.ReferenceBookTexts[1] = " \r\n　";
    std::string text = WriteSections({":GENERAL21", ":GENERAL23"});
    EXPECT_EQ(text, ":GENERAL21\r\n3\r\na\r\n:b\r\nc\r\n:GENERAL23\r\n0\r\n");
    datafile::ResetGeneralDefaults();
    ReadSections(text);
    EXPECT_EQ(g.ReferenceBookTexts[0], "a\r\n:b\r\nc");
    EXPECT_EQ(g.ReferenceBookTexts[1], "");
    // The count line in the print form (a blank before the digits) reads as well.
    ReadSections(":GAIYOU01060\r\n 2 \r\nx\r\ny\r\n");
    EXPECT_EQ(g.StructuralFeaturesText, "x\r\ny");
    // Blank lines after a block lose nothing and read as the block alone.
    ReadSections(":GAIYOU01060\r\n1\r\nx\r\n\r\n  \r\n:GAIYOU01070\r\n0\r\n\r\n");
    EXPECT_EQ(g.StructuralFeaturesText, "x");
    EXPECT_EQ(g.CalculationPolicyText, "");
}

// What a box keeps survives its save: every single a box takes comes back from the file as it
// was typed, up to the largest number a file gives back; a box refuses what lies above it.
TEST(GeneralSections, ASingleABoxKeepsSurvivesItsSave) {
    core::GeneralItems& g = core::general();
    for (const char* typed : {"1e30", "9.999999e29", "-3.4e38", "0.35", "3.4e38", "1.1e30"}) {
        SCOPED_TRACE(typed);
        datafile::ResetGeneralDefaults();
        const std::optional<float> kept = core::TypedSingle(typed);
        if (!kept) {
            // A box may refuse a number only for being above the limit. So -3.4e38 has to be kept
            // and must survive the save, although its size is far beyond the limit.
            EXPECT_GT(core::ParseNumberUncapped(typed), core::kLargestReadNumber);
            continue;
        }
        g.BaseShearCoefficient = *kept;
        const std::string text = WriteSections({":GENERAL1"});
        // Cleared so that the value compared below can only have come from the text.
        g.BaseShearCoefficient = 0;
        ReadSections(text);
        EXPECT_EQ(g.BaseShearCoefficient, *kept) << text;
    }
    // The loop accepts either outcome for a large number, kept and restored or refused, so these
    // two refusals are required here.
    EXPECT_FALSE(core::TypedSingle("3.4e38"));
    EXPECT_FALSE(core::TypedSingle("1.1e30"));
}

TEST(GeneralSections, SectionsWrittenByVersion) {
    struct Case {
        const char* version;
        std::vector<const char*> present, absent;
    };
    // The sections arrive step by step: 5.35 has none of those listed, 6.50 has 21 and 22, and
    // 7.60 adds 23, 25 and 26 but not yet 27.
    const Case cases[] = {
        {"Version 6.50",
         {":GENERAL21", ":GENERAL22"},
         {":GENERAL23", ":GENERAL25", ":GENERAL26", ":GENERAL27"}},
        {"Version 7.60",
         {":GENERAL21", ":GENERAL22", ":GENERAL23", ":GENERAL25", ":GENERAL26"},
         {":GENERAL27"}},
        {"Version 5.35", {}, {":GENERAL21", ":GENERAL22"}},
    };
    datafile::ResetGeneralDefaults();
    for (const auto& c : cases) {
        std::string text = WriteSections(testutil::AllGeneralSections(), c.version);
        // The line end is part of the search, so a longer name with the same beginning does not
        // count as a match.
        for (const char* s : c.present)
            EXPECT_NE(text.find(std::string(s) + "\r\n"), std::string::npos) << c.version << s;
        for (const char* s : c.absent)
            EXPECT_EQ(text.find(std::string(s) + "\r\n"), std::string::npos) << c.version << s;
    }
}

TEST(GeneralSections, ZoneFilesStarAndReservedReadEmpty) {
    datafile::ResetGeneralDefaults();
    ReadSections(":GENERAL27\r\n * \r\nb.jdt\r\nReserved.\r\nkept\r\n");
    const auto& z = core::general().ZoneFiles;
    EXPECT_EQ(z[0], "");
    EXPECT_EQ(z[1], "b.jdt");
    EXPECT_EQ(z[2], "");
    EXPECT_EQ(z[3], "kept");
    core::app().CurrentDataPath = "/home/u/proj/house.jdt";
    core::general().ZoneFiles[0] = "/home/u/proj/zones/a.jdt";
    core::general().ZoneFiles[1] = "";
    // The path below the folder of the data file is written relative to it, and the empty second
    // name as "*". The last two places are written as "Reserved." even though the fourth name
    // still holds "kept".
    EXPECT_EQ(WriteSections({":GENERAL27"}),
              ":GENERAL27\r\nzones/a.jdt\r\n*\r\nReserved.\r\nReserved.\r\n");
    // The path is shared state; left as it is, it would change how later tests write their zone
    // files.
    core::app().CurrentDataPath = datafile::kUntitledPath;
}

TEST(GeneralSections, SummaryCopiesAreWrittenButNotRead) {
    datafile::ResetGeneralDefaults();
    core::GeneralItems& g = core::general();
    g.TorsionMethod = 1;
    core::ApplyTorsionMethod();
    g.SteelNotification593 = 2;
    std::string text = WriteSections({":GAIYOU01081", ":GAIYOU02070"});
    EXPECT_EQ(text, ":GAIYOU01081\r\n 2  1  2 \r\n:GAIYOU02070\r\n 1  1  1 \r\n");
    // The values 1 and 2 differ from the 3 and 1 in the model, so a reader that took these copies
    // would be noticed.
    ReadSections(":GAIYOU01080\r\n 1 \r\n:GAIYOU01160\r\n 2 \r\n");
    EXPECT_EQ(g.CalculationKind, 3);
    EXPECT_EQ(g.SummaryPresenceOptions[0], 1);
}

}  // namespace

/*
 * Owns the one shared set of general items, tells where each item sits in the data file, and
 * derives two groups of values from the set. The timber labels and the route switches are worked
 * out from other items and stored beside them, so they go stale when a timber name, TorsionMethod
 * or ColumnShareLoadPickup changes; the matching function has to be called again after such a
 * change. Each derivation has a form that works on what it is given and a form without arguments
 * that works on the shared set.
 */
#include "core/general_items.h"

#include <cstring>

namespace core {

// The object is built with its default member values on the first call and lives until the program
// ends, so a reference to it may be kept. All callers change the same object, and no lock guards
// those changes.
GeneralItems& general() {
    static GeneralItems g;
    return g;
}

std::span<const GeneralItemInfo> GeneralItemTable() {
    // Must be static: the span returned below only points at these rows, and they would be gone
    // after the return if the array were local to the call.
    static constexpr GeneralItemInfo table[] = {
        {1010, "ProjectTexts", ":GENERAL1", 1},
        {1020, "SoilBearingCapacity", ":GENERAL1", 6},
        {1030, "FootingEmbedment", ":GENERAL1", 6},
        {1040, "BaseShearCoefficient", ":GENERAL1", 7},
        {1050, "SeismicZoneFactor", ":GENERAL1", 7},
        {1060, "TerrainRoughness", ":GENERAL10", 1},
        {1070, "BaseWindSpeed", ":GENERAL10", 1},
        {1080, "WindRequiredWallPerArea", ":GENERAL1", 7},
        {1090, "SoilKind", ":GENERAL1", 9},
        {1100, "HeavySnowArea", ":GENERAL1", 8},
        {1110, "ShizuokaGuideline", ":GENERAL1", 10},
        {1111, "SnowUnitLoadInput", ":GENERAL11", 0},
        {1115, "SnowArt86Reduction", ":GENERAL1", 10},
        {1120, "SnowDepth", ":GENERAL1", 8},
        {1130, "SnowRoofSlope", ":GENERAL10", 1},
        {1140, "SnowLongTermPercent", ":GENERAL1", 9},
        {1140, "SnowSeismicPercent", ":GENERAL1", 9},
        {2010, "StoreyCount", ":GENERAL2", 1},
        {2020, "StructureKind", ":GENERAL2", 1},
        {2030, "LowerStructureWeight", ":GENERAL2", 1},
        {2040, "Notice1791Bracing", ":GENERAL1", 10},
        {2050, "StoreyUses", ":GENERAL2", 1},
        {2055, "OtherFloorUses", ":GENERAL2", 2},
        {2060, "OtherFloorOutdoor", ":GENERAL2", 2},
        {2070, "ColumnCutOut", ":GENERAL2", 4},
        {2080, "JoistSpacing", ":GENERAL9", 1},
        {2080, "RafterSpacing", ":GENERAL9", 1},
        {3010, "GridModule", ":GENERAL2", 3},
        {0, "GridSpacingTable", ":GENERAL2", 0},
        {0, "GridNamesTyped", ":GENERAL2", 0},
        {0, "StoreyHeights", ":GENERAL3", 1},
        {0, "EaveHeight", ":GENERAL3", 1},
        {0, "MaxHeight", ":GENERAL3", 1},
        {0, "StoreyHeightDifference", ":GENERAL3", 1},
        {0, "HeavyRoof", ":GENERAL3", 2},
        {0, "RoofShape", ":GENERAL3", 2},
        {0, "EaveOverhangs", ":GENERAL3", 2},
        {0, "RoofSlopes", ":GENERAL3", 3},
        {0, "FloorAreas", ":GENERAL3", 4},
        {0, "LoftAreas", ":GENERAL3", 5},
        {0, "LoftHeights", ":GENERAL3", 6},
        {4050, "PenthouseFloorArea", ":GENERAL9", 1},
        {4060, "SharedSideAreas", ":GENERAL5", 1},
        {4060, "SideAreas", ":GENERAL5", 2},
        {5010, "RoofDeadLoad", ":GENERAL4", 1},
        {5010, "CeilingDeadLoad", ":GENERAL4", 2},
        {5010, "FloorDeadLoads", ":GENERAL4", 3},
        {5010, "OuterWallDeadLoads", ":GENERAL4", 6},
        {5010, "InnerWallDeadLoads", ":GENERAL4", 9},
        {5010, "OtherDeadLoads", ":GENERAL4", 12},
        {6010, "SpecialLoadText", ":GENERAL6", 2},
        {7010, "FoundationKind", ":GENERAL1", 5},
        {7020, "StripFootingLength", ":GENERAL6", 0},
        {7020, "FootingSafetyFactor", ":GENERAL6", 0},
        {7020, "MatFoundationArea", ":GENERAL6", 0},
        {7020, "SlabWeight", ":GENERAL6", 0},
        {7020, "FoundationWallWeight", ":GENERAL6", 0},
        {7020, "FirstFloorWeight", ":GENERAL6", 0},
        {7020, "FoundationLiveLoad", ":GENERAL6", 0},
        {7020, "OverturningFootingEmbedment", ":GENERAL6", 0},
        {7020, "OverturningFootingWeight", ":GENERAL6", 0},
        {7022, "OverturningFrameWidths", ":GENERAL18", 1},
        {7023, "OverturningFrameStarts", ":GENERAL18", 1},
        {7030, "SecondaryDesign", ":GENERAL8", 2},
        {7040, "FirstStoreyHeight", ":GENERAL8", 2},
        {7050, "SeismicDisplacement", ":GENERAL8", 2},
        {7060, "Route2", ":GENERAL8", 2},
        {7070, "AllowableDriftDenominators", ":GENERAL8", 2},
        {7080, "EccentricityLimit", ":GENERAL8", 3},
        {7090, "DriftAngleCheck", ":GENERAL14", 21},
        {8010, "StrictLowestStoreyEmbedment", ":GENERAL10", 7},
        {8010, "ShortTermEmbedmentCheck", ":GENERAL18", 2},
        {8020, "WallStiffnessFactor", ":GENERAL12", 6},
        {8030, "DeflectionIncreaseFactor", ":GENERAL10", 7},
        {8040, "DeflectionRatios", ":GENERAL10", 4},
        {8040, "DeflectionLimits", ":GENERAL10", 4},
        {8040, "CreepDeflectionRatio", ":GENERAL10", 7},
        {8060, "ReferenceFlags", ":GENERAL7", 2},
        {8061, "ReferenceBookTexts", ":GENERAL21", 0},
        {8070, "OrthogonalWallAxialForce", ":GENERAL10", 7},
        {8070, "MatchStackedColumnHardware", ":GENERAL10", 7},
        {8070, "ColumnShareLoadPickup", ":GENERAL18", 2},
        {8070, "BeamJointPullOut", ":GENERAL18", 5},
        {8080, "TorsionMethod", ":GENERAL8", 3},
        {8081, "DiagonalWallOption", ":GENERAL18", 5},
        {9010, "PerformanceGradeMode", ":GENERAL11", 1},
        {9020, "SeismicGrade", ":GENERAL11", 1},
        {9020, "WindGrade", ":GENERAL11", 1},
        {9020, "SnowGrade", ":GENERAL11", 1},
        {9030, "SillSpeciesGroup", ":GENERAL11", 0},
        {9035, "AnchorBoltDiameter", ":GENERAL11", 0},
        {9040, "SillTimberFc", ":GENERAL11", 0},
        {9040, "AnchorBoltSteelF", ":GENERAL11", 0},
        {9040, "SillThickness", ":GENERAL11", 0},
        {10010, "ShowHardwareOnPlan", ":GENERAL11", 2},
        {10010, "ShowHardwareInUpliftTable", ":GENERAL11", 2},
        {0, "TieDownHardwareKinds", ":GENERAL11", 3},
        {11010, "PenthouseOn", ":GENERAL9", 1},
        {11010, "PenthouseNoEccentricity", ":GENERAL18", 5},
        {11010, "PenthouseDiaphragmCheck", ":GENERAL18", 5},
        {11020, "PenthouseMaxHeight", ":GENERAL9", 1},
        {11020, "PenthouseHeight", ":GENERAL9", 1},
        {11030, "PenthouseSideAreas", ":GENERAL9", 3},
        {0, "PenthouseWindCoefficientInputs", ":GENERAL10", 3},
        {0, "BeamTimberKinds", ":GENERAL12", 1},
        {12020, "BeamWidths", ":GENERAL12", 2},
        {12030, "MinBeamDepths", ":GENERAL12", 2},
        {12030, "MaxBeamDepth", ":GENERAL12", 2},
        {12040, "BeamDepthStep", ":GENERAL12", 2},
        {12050, "BeamModulusReduction", ":GENERAL12", 3},
        {12050, "BeamAreaReduction", ":GENERAL12", 3},
        {12050, "BeamInertiaReduction", ":GENERAL12", 3},
        {12060, "ColumnSillGrades", ":GENERAL12", 4},
        {12070, "TenonSize", ":GENERAL12", 5},
        {12080, "FloorShearStrength", ":GENERAL12", 7},
        {12080, "RoofShearStrength", ":GENERAL12", 7},
        {12090, "KhWallStiffnessFactor", ":GENERAL18", 2},
        {12090, "WallMultiplierLimit", ":GENERAL12", 7},
        {13000, "JointHardwarePresets", ":GENERAL15", 1},
        {13010, "HardwareBeamKinds", ":GENERAL15", 2},
        {13020, "BeamDepthOptions", ":GENERAL15", 1},
        {13030, "BeamRatioLimits", ":GENERAL15", 1},  // short-term limits are item 13040
        {13041, "BeamHardwareRatioLimit", ":GENERAL18", 6},
        {13042, "ColumnRatioLimits", ":GENERAL18", 6},
        {0, "SpliceHardwareTable", ":GENERAL13", 1},
        {0, "JointHardwareTable", ":GENERAL13", 21},
        {0, "UserLiveLoads", ":GENERAL14", 1},
        {0, "AiInputs", ":GENERAL16", 1},
        {0, "AddedWeights", ":GENERAL17", 3},
        {0, "AddedSeismicForces", ":GENERAL22", 3},
        {0, "FoundationTopHeight", ":GENERAL14", 21},
        {0, "BeamTopOffsets", ":GENERAL14", 21},
        {0, "WindCoefficientInputs", ":GENERAL10", 2},
        {0, "SlabRebarChoice", ":GENERAL18", 4},
        {0, "SlabThickness", ":GENERAL18", 4},
        {0, "SlabCoverDepth", ":GENERAL18", 4},
        {0, "SlabRebarGrade", ":GENERAL25", 1},
        {0, "SlabConcreteGrade", ":GENERAL25", 2},
        {0, "TimberMaterialClass", ":GENERAL18", 3},
        {0, "ExchangeOrigin", ":GENERAL26", 1},
        {0, "ZoneFiles", ":GENERAL27", 1},
    };
    // The span takes its length from the array, so a row can be added without a count to keep in
    // step.
    return table;
}

const GeneralItemInfo* FindGeneralItem(const char* name) {
    // The row is a reference into the static table, not into the temporary span, so its address
    // stays valid after the return.
    for (const auto& row : GeneralItemTable())
        if (std::strcmp(row.Name, name) == 0) return &row;
    return nullptr;
}

// Calls timberName once for each kind from 1 to 12 and stores the label of kind i at i - 1, so the
// result starts at 0 although kinds start at 1. An empty function object would throw on the first
// call.
std::array<std::string, 12> BuildHexLabels(const std::function<std::string(int)>& timberName) {
    static const char kHex[] = "0123456789ABCDEF";
    std::array<std::string, 12> labels;
    for (int i = 1; i <= 12; ++i) {
        // One hexadecimal digit keeps every prefix one character wide: kind 9 gives "9=", kind 10
        // gives "A=" and kind 12 gives "C=".
        labels[static_cast<size_t>(i - 1)] = std::string(1, kHex[i]) + "=" + timberName(i);
    }
    return labels;
}

// Takes the names from TimberStrengthTable of the shared items. The labels hold copies of the
// names, so a later change of a name does not reach them until this runs again.
void BuildHexLabels() {
    auto& g = general();
    const auto labels = BuildHexLabels(
        [&g](int i) { return g.TimberStrengthTable[static_cast<std::size_t>(i)].Name; });
    // Shifts back to kind numbers: labels[0] belongs to kind 1 and goes to entry 1. Entry 0, the
    // automatic choice, is not written.
    for (std::size_t i = 1; i <= 12; ++i) g.TimberKindLabels[i] = labels[i - 1];
}

void ApplyTorsionMethod() {
    ApplyTorsionMethod(general());
}

// Works in two stages: the method sets three leading switches, then AllowableStressRoute alone
// decides nearly all the others. Both TorsionMethod and ColumnShareLoadPickup must hold their
// final values before the call. The switches are overwritten in place, so calling it again with
// the same input changes nothing.
void ApplyTorsionMethod(GeneralItems& g) {
    RouteSwitches& r = g.Routes;
    switch (g.TorsionMethod) {
        case 0:
            r.AllowableStressRoute = 1;
            r.Article46Clause2 = 0;
            r.TorsionFactorFloor = 1;
            break;
        // The one method that clears TorsionFactorFloor; methods 1 and 2 differ in this switch
        // only.
        case 1:
            r.AllowableStressRoute = 1;
            r.Article46Clause2 = 1;
            r.TorsionFactorFloor = 0;
            break;
        case 2:
            r.AllowableStressRoute = 1;
            r.Article46Clause2 = 1;
            r.TorsionFactorFloor = 1;
            break;
        // The one method that turns AllowableStressRoute off and so leads to the else branch
        // below.
        case 256:
            r.AllowableStressRoute = 0;
            r.Article46Clause2 = 0;
            r.TorsionFactorFloor = 1;
            break;
        // An unknown method does not end the function: the second stage still runs, on the
        // AllowableStressRoute left by the previous call, or on its default of 1 in a fresh
        // object.
        default:
            break;  // the three keep their values
    }
    // Set before the branch so that a 0 left by an earlier 256 run does not survive a change of
    // method. Since -1 is nonzero, a plain truth test on this switch would not mean the same as a
    // comparison with 1.
    r.PolygonFloorDivision = -1;
    // Both branches assign the same seven switches, so no value from the other route is left
    // behind. A switch added to one branch needs a value in the other as well.
    if (r.AllowableStressRoute != 0) {
        r.ColumnTopHardware = 1;
        r.BearingWallCapacityChecks = 1;
        r.UpliftByWallShear = 1;
        r.PullOutLoadCase = 1;
        r.JointDetailedMethod = 0;
        r.EccentricityFactorSwitch = 0;
        r.TorsionCorrectionSwitch = -1;
    } else {
        // Method 256 with ColumnShareLoadPickup 1 gives 0 here, and with ColumnShareLoadPickup 0
        // the -1 from above stays. On the other route the pickup setting has no effect.
        if (g.ColumnShareLoadPickup != 0) r.PolygonFloorDivision = 0;
        r.ColumnTopHardware = 0;
        r.BearingWallCapacityChecks = 0;
        r.UpliftByWallShear = 0;
        // This switch and the two after it get the same values, 1, 0 and 0, on both routes; only
        // the remaining ones tell the routes apart.
        r.PullOutLoadCase = 1;
        r.JointDetailedMethod = 0;
        r.EccentricityFactorSwitch = 0;
        r.TorsionCorrectionSwitch = 0;
    }
}

}  // namespace core

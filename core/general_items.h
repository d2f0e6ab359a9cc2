#pragma once
// The general items of the building: project texts, site and load conditions, storeys and
// heights, dead loads, design settings, hardware and summary-sheet data. One owner struct,
// reached through core::general().
//
// Units follow the data file: lengths in m unless named otherwise, loads in N and N/m2,
// beam sizes in mm, grid spacings in hundred-thousandths of a metre. Index ranges that
// start at 1 keep entry 0 unused so that storey s and kind k index directly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace core {

// A dead-load build-up: the text as the user chose or typed it ("name : parts = total") and
// the load parsed from it before a calculation.
struct DeadLoadRecord {
    std::string Text;
    float Load = 0;
    bool operator==(const DeadLoadRecord&) const = default;
};

struct TieDownHardware {
    float Tension = 0;  // allowable tension, N
    std::string Name;
    float Factor = 1;
    bool operator==(const TieDownHardware&) const = default;
};

struct SpliceHardware {
    std::string Name;
    float Tension = 0;  // N
    bool operator==(const SpliceHardware&) const = default;
};

struct JointHardware {
    std::string Name;
    float Shear = 0;                     // N
    float Tension = 0;                   // N
    int16_t MinDepth = 0, MaxDepth = 0;  // beam depth range, mm
    bool operator==(const JointHardware&) const = default;
};

struct ExchangeOriginEntry {
    std::string Label;  // grid line through the origin
    float Coordinate = 0;
    bool operator==(const ExchangeOriginEntry&) const = default;
};

// Timber kinds 1..12; kind 0 is the automatic choice "A". Strengths in N/cm2 in the order
// compression, tension, bending, shear, bearing, Young's modulus, then bending, shear and
// modulus in the width direction.
struct TimberKind {
    std::string Name;
    std::array<float, 9> Strengths{};
    std::array<int16_t, 2> DepthLimits{};  // mm, 0 = no limit
    bool operator==(const TimberKind&) const = default;
};

// Switches of the calculation route, derived from TorsionMethod by ApplyTorsionMethod and
// written nowhere else. Readers compare several of them with 1.
struct RouteSwitches {
    int16_t AllowableStressRoute = 1;
    int16_t Article46Clause2 = 0;
    int16_t TorsionFactorFloor = 1;
    int16_t ColumnTopHardware = 1;
    int16_t BearingWallCapacityChecks = 1;
    int16_t UpliftByWallShear = 1;
    int16_t PullOutLoadCase = 1;
    int16_t JointDetailedMethod = 0;
    int16_t EccentricityFactorSwitch = 0;
    int16_t TorsionCorrectionSwitch = -1;
    int16_t PolygonFloorDivision = -1;
    bool operator==(const RouteSwitches&) const = default;
};

struct GeneralItems {
    // Site, loads and project texts
    std::array<std::string, 12> ProjectTexts;
    int16_t FoundationKind = 1;  // 1 strip footing, 2 mat
    float SoilBearingCapacity = 0, FootingEmbedment = 0;
    float WindRequiredWallPerArea = 0, SeismicZoneFactor = 0, BaseShearCoefficient = 0;
    int16_t HeavySnowArea = 0, SnowDepth = 0, SnowLongTermPercent = 0, SnowSeismicPercent = 0;
    int16_t SoilKind = 2;
    int16_t ShizuokaGuideline = 0, Notice1791Bracing = 0, SnowArt86Reduction = 0;
    // Building (StoreyCount, StructureKind, PenthouseOn and GridModule are the plan model's)
    float LowerStructureWeight = 0;
    std::array<int16_t, 5> StoreyUses{};          // 0 roof, 1..4 storeys
    std::array<int16_t, 15> OtherFloorUses{};     // 1..14
    std::array<int16_t, 15> OtherFloorOutdoor{};  // 1..14
    float ColumnCutOut = 0;
    std::array<float, 4> StoreyHeights{};  // 0 first-floor level, 1..3 storeys
    float EaveHeight = 0, MaxHeight = 0, StoreyHeightDifference = 0;
    int16_t HeavyRoof = 0, RoofShape = 0;
    std::array<float, 2> EaveOverhangs{}, RoofSlopes{};
    std::array<float, 4> FloorAreas{}, LoftAreas{}, LoftHeights{};  // storeys 1..3
    // Dead loads
    DeadLoadRecord RoofDeadLoad, CeilingDeadLoad;
    std::array<DeadLoadRecord, 5> FloorDeadLoads, OuterWallDeadLoads, InnerWallDeadLoads;  // 1..4
    std::array<DeadLoadRecord, 15> OtherDeadLoads;                                         // 1..14
    // Facade areas and special loads
    int16_t SharedSideAreas = -1;
    std::array<float, 48> SideAreas{};
    std::string SpecialLoadText;
    std::array<int16_t, 2> SpecialLoadFlags{};
    float StripFootingLength = 0, FootingSafetyFactor = 1, MatFoundationArea = 0;
    float SlabWeight = 0, FoundationWallWeight = 0, FirstFloorWeight = 0, FoundationLiveLoad = 0;
    float OverturningFootingEmbedment = 0, OverturningFootingWeight = 0;
    // Design policy
    int16_t FloorRigidity = 0;
    std::array<int16_t, 20> ReferenceFlags{};
    float CheckInertiaFactor = 1, CheckAreaFactor = 1, LegacyCheckAreaFactor = 1;
    int16_t SecondaryDesign = 0;
    std::array<int16_t, 2> Route2{};
    float FirstStoreyHeight = 0;
    std::array<float, 2> SeismicDisplacement{};
    std::array<int16_t, 2> AllowableDriftDenominators{150, 150};
    float EccentricityLimit = 0.15f;
    int16_t TorsionMethod = 0;
    // Joists and penthouse
    float JoistSpacing = 0, RafterSpacing = 0;
    float PenthouseMaxHeight = 0, PenthouseHeight = 0, PenthouseFloorArea = 0;
    DeadLoadRecord PenthouseFloorDeadLoad;
    std::array<float, 8> PenthouseSideAreas{};
    // Wind, deflection and switches
    int16_t TerrainRoughness = 1, BaseWindSpeed = 46;
    float SnowRoofSlope = 0;
    std::array<float, 8> WindCoefficientInputs{};  // element + 4 * direction: 0 roof, 1..3 storeys
    // Wind force coefficient of a fourth storey per direction (0 automatic); the data file has
    // no place for it, so it is always automatic when read from a file.
    std::array<float, 2> Storey4WindCoefficientInputs{};
    std::array<float, 4> PenthouseWindCoefficientInputs{};
    std::array<float, 12> DeflectionRatios{}, DeflectionLimits{};  // group + 3 * case
    float DeflectionIncreaseFactor = 2;
    int16_t StrictLowestStoreyEmbedment = 0, OrthogonalWallAxialForce = 0;
    float CreepDeflectionRatio = 250;
    int16_t MatchStackedColumnHardware = 0;
    // Grades and hardware
    int16_t PerformanceGradeMode = 0, SeismicGrade = 1, WindGrade = 1, SnowGrade = 1;
    int16_t ShowHardwareInUpliftTable = 1, ShowHardwareOnPlan = 1;
    int16_t LegacyHardwareCounter = 0, LegacySillValue = 2;
    std::array<TieDownHardware, 12> TieDownHardwareKinds;  // 1..11; 0 the through column
    int16_t SillThickness = 105, AnchorBoltDiameter = 12;
    float SillTimberFc = 20.7f, AnchorBoltSteelF = 235;
    int16_t SnowUnitLoadInput = 30, SillSpeciesGroup = 3;
    // Beam and column design
    std::array<int16_t, 12> BeamTimberKinds{};
    std::array<int16_t, 2> BeamWidths{}, MinBeamDepths{};  // 0 outer frame, 1 inner; mm
    int16_t MaxBeamDepth = 600, BeamDepthStep = 30;
    int16_t BeamModulusReduction = 0, BeamAreaReduction = 0, BeamInertiaReduction = 0;
    std::array<int16_t, 5> ColumnSillGrades{};  // storeys 1..3, 4 the penthouse
    std::array<int16_t, 2> TenonSize{};
    int16_t LegacyRouteCode = 0, WallStiffnessFactor = 150;
    float FloorShearStrength = 0, RoofShearStrength = 0;
    int16_t WallMultiplierLimit = 5;
    std::array<SpliceHardware, 10> SpliceHardwareTable;
    std::array<std::array<JointHardware, 2>, 11>
        JointHardwareTable;                        // rows 1..10; 0 beam-beam, 1 column-beam
    std::array<std::string, 5> UserLiveLoadNames;  // use u (1..4) at u - 1, as the loads; 4 unused
    std::array<int16_t, 12> UserLiveLoads{};       // j * 4 + use - 1
    std::array<float, 2> FoundationTopHeight{};
    int16_t DriftAngleCheck = 1;
    std::array<float, 6> BeamTopOffsets{};  // 1..5
    std::array<float, 2> SummaryAreas{};
    std::array<int16_t, 3> SummaryStoreys{};
    int16_t ConcreteGrade = 1;
    std::array<int16_t, 3> RebarKindsUsed{};
    std::array<int16_t, 2> JointHardwarePresets{};
    std::array<float, 6> BeamRatioLimits{};
    std::array<int16_t, 2> BeamDepthOptions{};
    std::array<int16_t, 7> HardwareBeamKinds{};
    std::array<float, 8> AiInputs{};              // storey - 1 + 4 * direction
    std::array<std::string, 4> AddedWeightNames;  // 1..3
    std::array<float, 4> AddedWeights{};
    std::array<float, 400> SettingsGrid{};  // line + 20 * column
    std::array<int32_t, 2> OverturningFrameWidths{}, OverturningFrameStarts{};  // mm
    int16_t KhWallStiffnessFactor = 150, ShortTermEmbedmentCheck = 1, ColumnShareLoadPickup = 0;
    std::array<int16_t, 13> TimberMaterialClass{};  // kinds 1..12
    int16_t SlabRebarChoice = 0;
    float SlabThickness = 15, SlabCoverDepth = 7;  // cm
    int16_t PenthouseNoEccentricity = 0, PenthouseDiaphragmCheck = 0;
    int16_t BeamJointPullOut = 0, DiagonalWallOption = 0;
    float BeamHardwareRatioLimit = 1;
    std::array<float, 3> ColumnRatioLimits{};
    // Summary sheet
    std::array<std::array<std::string, 6>, 16> MaterialTable;  // [row][column]
    std::array<int16_t, 16> MaterialTableUsed{};
    int16_t CalculationKind = 3, SteelNotification593 = 0, MixedNotification593 = 1;
    std::array<int16_t, 5> SummaryPresenceOptions{};
    std::array<std::string, 2> ReferenceBookTexts;
    std::array<std::string, 4> AddedSeismicForceNames;  // storeys 1..3
    std::array<float, 4> AddedSeismicForces{};          // kN
    int16_t SlabRebarGrade = 1;
    std::array<float, 3> RebarTensionLong{}, RebarTensionShort{};
    int16_t SlabConcreteGrade = 1;
    std::array<float, 5> ConcreteShearLong{}, ConcreteShearShort{};
    std::array<ExchangeOriginEntry, 2> ExchangeOrigin;
    std::array<std::string, 4> ZoneFiles;
    std::string StructuralFeaturesText, CalculationPolicyText, FoundationText;
    // Timber strengths of the project
    std::array<TimberKind, 13> TimberStrengthTable;
    std::array<std::string, 13> TimberKindLabels;
    // Derived from TorsionMethod
    RouteSwitches Routes;

    bool operator==(const GeneralItems&) const = default;
};

GeneralItems& general();

// The index in GeneralItems::SideAreas of variant 0 (structural calculation) or 1 (wall
// quantity), storey part (the roof is part StoreyCount + 1), half 0 upper or 1 lower, and
// direction.
inline std::size_t SideAreaIndex(int variant, int part, int half, int direction) {
    return static_cast<std::size_t>(variant + 2 * part + 12 * half + 24 * direction);
}

// One row per general item: its item code in the general-items window (page x 1000 + n; 0
// for items the window reaches only through a dialog or not at all),
// its name, and the data-file section and line that hold it (section 0 for items kept in
// the file only through other items; -1 when the file does not hold it). The readers,
// writers and the window look items up here.
struct GeneralItemInfo {
    int Code;
    const char* Name;
    const char* Section;  // ":GENERAL1" ..., or "" when the file does not hold the item
    int Line;             // line within the section, from 1; 0 when not a fixed line
};
std::span<const GeneralItemInfo> GeneralItemTable();
const GeneralItemInfo* FindGeneralItem(const char* name);

// TimberKindLabels(1..12) from the names of the timber kinds: "1=name" .. "C=name".
void BuildHexLabels();
// The same labels from `timberName(i)`, the name of kind i.
std::array<std::string, 12> BuildHexLabels(const std::function<std::string(int)>& timberName);

// Route switches from TorsionMethod (and ColumnShareLoadPickup for the 256 method).
void ApplyTorsionMethod(GeneralItems& g);
// The same on the open project's general items.
void ApplyTorsionMethod();

}  // namespace core

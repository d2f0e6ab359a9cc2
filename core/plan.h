#pragma once
// The plan model: levels and storeys, the grid, the member tables and the quarter-grid maps
// of the building. One instance, reached through core::plan(); AllocateDataModel() sizes it
// and empties it.
//
// Levels and storeys: member tables are indexed by a level 0-8 or a storey 1-4. Level 0 is the
// first-floor framing on the foundation (sills, floor beams, floor struts); level s (1-4) holds
// storey s with its columns and walls and the framing at its top; level s + 4 (5-8) the roof
// framing above storey s. Direction 0 is X, 1 is Y.
//
// Grid lengths are int32_t in 1/100000 m (metres = value / 100000); the "Scaled" tables hold the
// same values times 10 (micrometres, the unit of the polygon geometry).
//
// Member records keep their field order, widths and codes: 16-bit fields are int16_t, 32-bit
// int32_t, singles float; booleans are -1 (true) and 0 (false) unless a field says otherwise.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/checked_table.h"

namespace core {

// The two values of the plan's yes/no fields and of the editing operations' flags.
constexpr int16_t kYes = -1;
constexpr int16_t kNo = 0;

constexpr int kFirstLevel = 0;
constexpr int kLastLevel = 8;
constexpr int kFirstStorey = 1;
constexpr int kLastStorey = 4;

constexpr bool LevelInRange(int level) {
    return level >= kFirstLevel && level <= kLastLevel;
}

// Removes entry i of a member list of `count` live entries by moving the later ones down and
// emptying the freed last entry.
template <class List>
void RemoveShifting(List& list, int16_t& count, int16_t i) {
    for (int16_t k = i; k + 1 < count; ++k) list[k] = std::move(list[k + 1]);
    list[count - 1] = std::remove_reference_t<decltype(list[0])>{};
    --count;
}

// Fixed limits of the member tables per level or storey; the capacities derived from the grid
// never exceed them.
constexpr int32_t kColumnLimit = 4000;
constexpr int32_t kBeamLimit = 5000;
constexpr int32_t kBearingWallLimit = 2000;
constexpr int32_t kWallLimit = 2000;

// Steps in which the single lists grow.
constexpr int16_t kLineLoadStep = 30;
constexpr int16_t kFloorSegmentStep = 30;
constexpr int16_t kCheckBeamStep = 30;
constexpr int16_t kFloorPanelStep = 20;

struct GridPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const GridPoint&) const = default;
};

// An axis bend: the grid line through (StartX, StartY)-(EndX, EndY) is displaced by up to
// Offset (1/100000 m; positive to +X or +Y) at the end point and beyond.
struct GridBendRecord {
    int16_t StartX = 0;
    int16_t StartY = 0;
    int16_t EndX = 0;
    int16_t EndY = 0;
    int32_t Offset = 0;
};

// Beam kinds (BeamRecord::Kind).
namespace beam_kind {
constexpr int16_t kGeneral = 1;
constexpr int16_t kSecondary = 2;
constexpr int16_t kLog = 8;
constexpr int16_t kDummyRoof = 16;
constexpr int16_t kSill = 32;
constexpr int16_t kProjectingFreeEnd = 20;
constexpr int16_t kProjectingFreeStart = 36;
constexpr int16_t kCantileverFreeEnd = 272;
constexpr int16_t kCantileverFreeStart = 288;
}  // namespace beam_kind

// Beam-support hardware codes of BeamRecord::StartHardware / EndHardware: -2 none possible,
// -1 automatic, 0 none, 1-10 beam-to-beam n, 11-19 column-to-beam n - 10, 20-29 splice n - 19.
namespace beam_hardware {
constexpr int16_t kImpossible = -2;
constexpr int16_t kAuto = -1;
constexpr int16_t kNone = 0;
}  // namespace beam_hardware

struct BeamRecord {
    int16_t StartX = 0;
    int16_t EndX = 0;
    int16_t StartY = 0;
    int16_t EndY = 0;
    int16_t Kind = 0;
    int32_t LoadPathHead = 0;  // work: first load-path record received, -1 none
    int16_t Grade = 0;         // timber kind: 0 Auto, 1-12
    int16_t Width = 0;         // mm, 0 Auto
    int16_t Depth = 0;         // mm, 0 Auto
    int16_t StartHardware = 0;
    int16_t EndHardware = 0;
    int16_t DeflectionKind = 0;  // 0 Auto, 1 floor beam, 2 roof beam
    int32_t MemberLoadHead = 0;  // work: first member-load record, -1 none
    std::string ExchangeRef;
    int16_t Deleted = 0;
    float CorrectionLoadG = 0;  // work, N
    float CorrectionLoadP = 0;
    float CorrectionLoadPe = 0;
    float CorrectionLoadS = 0;
    std::string CorrectionNote;  // work
    int16_t WindBeam = 0;        // -1 wind-resisting beam
    float WindSpan = 0;          // cm, 0 = the beam's length
    float WindHeight = 0;        // cm
    float WindForceCoefficient = 0;
    float WindVerticalLoad = 0;  // N/cm
};

struct ColumnRecord {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Size = 0;  // mm
    int16_t Grade = 0;
    int16_t OutputResult = 0;
    int16_t TenonWidth = 0;  // mm, -10 automatic
    int16_t TenonDepth = 0;
    int16_t SillGrade = 0;
    int16_t BetaX = 0;  // times 100, 0 Auto
    int16_t BetaY = 0;
    int16_t BucklingLength = 0;  // mm, 0 Auto
    int16_t Through = 0;         // non-zero: through column or strut
    int32_t LoadPathHead = 0;    // work
    float AddLoadG = 0;          // N
    float AddLoadP = 0;
    float AddLoadPe = 0;
    float AddLoadS = 0;
    float CorrectionLoadG = 0;  // work, N
    float CorrectionLoadP = 0;
    float CorrectionLoadPe = 0;
    float CorrectionLoadS = 0;
    std::string LoadName;
    std::string CorrectionNote;  // work
    std::string ExchangeRef;
    int32_t MemberLoadHead = 0;   // work
    int16_t OutlinePosition = 0;  // work: 0 inside, 1 on, 2 outside the storey outline
    float AxialForceMidLong = 0;  // work, N
    float AxialForceShort = 0;
    float AxialRatioMidLong = 0;
    float AxialRatioShort = 0;
    float EndRatioMidLong = 0;
    float EndRatioShort = 0;
    float MaxBendingRatio = 0;
    int16_t BearingKind = 0;
    float BearingArea = 0;     // cm2
    int16_t HeadHardware = 0;  // -1 automatic, -2 none, 0-9 tie-down kinds 1-10
    int16_t BaseHardware = 0;
    int16_t JointSide = 0;  // 0 none, 1 right, 2 up, 4 left, 8 down
    int16_t JointKind = 0;
    int16_t ExternalCorner = 0;  // 0 Auto, 1 ON, 2 OFF
    int16_t Deleted = 0;
    int16_t DiagonalWallCount = 0;  // work
};

struct CheckBeamRecord {
    int16_t Level = 0;
    int16_t StartX = 0;
    int16_t EndX = 0;
    int16_t StartY = 0;
    int16_t EndY = 0;
    int16_t SpanNotchKind = 0;    // 1 compression side, 2 tension side, 3 none
    int16_t SpanNotchHeight = 0;  // mm
    float AddedLineLoad = 0;      // N/m
    float AddedPointLoad = 0;     // N
    int16_t DetailedCheck = 0;
    int16_t OutputResults = 0;
    int16_t StartHangerHardware = 0;
    int16_t EndHangerHardware = 0;
    int16_t EndNotchKind = 0;
    float EndNotchNetArea = 0;  // cm2
    int16_t NotchSpecified = 0;
};

// Work values per loading direction (0 positive, 1 negative).
using DirectionPair = std::array<float, 2>;

struct BearingWallRecord {
    int16_t X1 = 0;
    int16_t X2 = 0;
    int16_t Y1 = 0;
    int16_t Y2 = 0;
    float SheathingMultiplier = 0;
    int16_t BracingSystem = 0;              // 0 ordinary braces (BracingCode), 1 proprietary brace
    int16_t ProprietaryHighMultiplier = 0;  // times 10
    int16_t ProprietaryLowMultiplier = 0;   // times 10
    int16_t ProprietaryOrientation = 0;     // +1 / -1, 0 undetermined
    int16_t BracingCode = 0;  // low byte N brace kind, high byte Z brace kind, equal bytes X brace
    DirectionPair BraceMultiplier{};
    DirectionPair ReducedBraceMultiplier{};
    float BraceReductionFactor = 0;
    DirectionPair DirectionalMultiplier{};
    float WallMultiplier = 0;
    int16_t SideCode = 0;
    int16_t OnBeamFlag = 0;
    std::array<DirectionPair, 2> OnBeamValuesA{};  // [direction][wall end]
    std::array<DirectionPair, 2> OnBeamValuesB{};
    DirectionPair BaseShearCapacity{};  // N
    DirectionPair ShearCapacity{};      // N
    DirectionPair Stiffness{};          // N/m
    DirectionPair StiffnessWork{};
    DirectionPair ReducedStiffness{};
    DirectionPair RotationalStiffness{};  // N/rad
    int16_t StiffnessFactor = 0;
    float WallHeight = 0;  // m, 0 automatic
    int16_t EffectiveStiffnessFactor = 0;
    float EffectiveHeight = 0;  // m
    float Length = 0;           // m
    DirectionPair BeamReductionFactor{};
    int16_t ShinkabeFlag = 0;
    std::string Note;
    int16_t Deleted = 0;
};

// Brace kinds of one byte of BearingWallRecord::BracingCode.
namespace bracing_kind {
constexpr int16_t kNone = 0;
constexpr int16_t k15x90 = 1;
constexpr int16_t k30x90 = 2;
constexpr int16_t k45x90 = 3;
constexpr int16_t k90x90 = 4;
constexpr int16_t kSteelRod9 = 5;
}  // namespace bracing_kind

// The two braces of a bracing code: an N brace of kind NKind and a Z brace of kind ZKind; when
// both are the same kind (and not 0) the braces cross, an X brace.
struct BraceKinds {
    int16_t NKind = 0;
    int16_t ZKind = 0;
    bool Crossed = false;
};
constexpr BraceKinds DecodeBracingCode(int16_t code) {
    const int16_t n = static_cast<int16_t>(code & 0xFF);
    const int16_t z = static_cast<int16_t>((code >> 8) & 0xFF);
    return {n, z, n == z && n != 0};
}
constexpr int16_t EncodeBracingCode(int16_t nKind, int16_t zKind) {
    return static_cast<int16_t>(((zKind & 0xFF) << 8) | (nKind & 0xFF));
}

struct WallRecord {
    int16_t X1 = 0;
    int16_t X2 = 0;
    int16_t Y1 = 0;
    int16_t Y2 = 0;
    int16_t PartitionFlag = 0;  // 1 partition wall
    int16_t SideCode = 0;       // work
    std::string Note;
    int16_t Deleted = 0;
};

struct LineLoadRecord {
    int16_t Level = 0;
    int16_t X1 = 0;
    int16_t X2 = 0;
    int16_t Y1 = 0;
    int16_t Y2 = 0;
    float Load = 0;  // N/m
    std::string Name;
    std::string Note;
};

struct FloorSegmentRecord {
    int16_t Level = 0;
    int16_t X1 = 0;
    int16_t X2 = 0;
    int16_t Y1 = 0;
    int16_t Y2 = 0;
};

struct FloorPanelRecord {
    int16_t VertexCount = 0;  // at most 5
    int16_t Level = 0;
    int16_t JoistDirection = 0;
    int16_t FloorKind = 0;
    float ShearStrength = 0;  // kN/m, -1 from the floor kind
    std::array<int16_t, 5> VertexX{};
    std::array<int16_t, 5> VertexY{};
};

// Floor kind and joist direction of the grid cell between lines i, i + 1 and j, j + 1.
struct JoistPanelCell {
    int16_t FloorCode = 0;     // FloorKindCode plus the joist direction in the two low bits; 0 none
    float ShearStrength = 0;   // kN/m, -1 from the floor kind
    int16_t RegionIndex = 0;   // work
    int16_t DivisionMark = 0;  // work
    std::string Note;
};

// Floor kind codes of the editor's options 0-4; option 5 + n - 1 is the special floor n (1-14).
namespace floor_kind {
constexpr int16_t kAuto = 128;
constexpr int16_t kFloor = 1024;
constexpr int16_t kRoofCeiling = 768;
constexpr int16_t kRoof = 512;
constexpr int16_t kCeiling = 256;
constexpr int16_t kSpecialBase = 4096;
constexpr int16_t Special(int n) {
    return static_cast<int16_t>(kSpecialBase + 8 * (n - 1));
}
}  // namespace floor_kind

// Joist directions (two low bits of a floor code).
namespace joist_direction {
constexpr int16_t kHorizontal = 0;
constexpr int16_t kVertical = 1;
constexpr int16_t kNone = 2;
}  // namespace joist_direction

// Number of floor-kind options of the editor: A Auto, B floor, C roof and ceiling, D roof,
// E ceiling, then the special floors s1..s14.
constexpr int kFloorKindOptions = 19;
// Floor kind code of editor option 0-18.
int16_t FloorKindCode(int option);
// Editor option of a floor kind code (the joist bits ignored), -1 when it is none.
int FloorKindOption(int16_t floorCode);
constexpr int16_t FloorKindOf(int16_t floorCode) {
    return static_cast<int16_t>(floorCode & ~3);
}
constexpr int16_t JoistDirectionOf(int16_t floorCode) {
    return static_cast<int16_t>(floorCode & 3);
}

// One piece of a member cut at the members it meets.
struct Piece {
    int16_t X1 = 0;
    int16_t X2 = 0;
    int16_t Y1 = 0;
    int16_t Y2 = 0;
};

struct Plan {
    // Bounds and capacities, set by AllocateDataModel and constant afterwards.
    int16_t MaxGrid = 0;
    int16_t GridCapacity = 0;
    int16_t QuarterGridCapacity = 0;
    int16_t QuarterMapCapacity = 0;
    int32_t ColumnCapacity = 0;
    std::array<int32_t, 2> CapacityLimits{};  // [0] beams per level, [1] bearing walls per storey
    int32_t WallCapacity = 0;

    // Storeys.
    int16_t StoreyCount = 0;  // 1-3, the penthouse not counted
    int16_t PenthouseOn = 0;
    int16_t StructureKind = 0;  // 1 timber, 2 concrete ground storey, 3 steel ground storey
    int16_t LowestStorey = 0;
    int16_t TopStorey = 0;
    Indexed<std::string, 0, 4> StoreyMarks;
    Indexed<std::string, 0, 4> StoreyNames;
    Indexed<std::string, 0, 4> LevelNames;
    Indexed<int16_t, 0, 8> LevelUsed;

    // Grid.
    int32_t GridModule = 0;
    std::array<int16_t, 2> GridCount{};
    int16_t GridMode = 0;
    std::array<int16_t, 2> UsedGridExtent{};
    Table<int32_t, 2> GridSpacingTable;  // (direction, j): spacing from line j to j + 1
    Table<int32_t, 2> GridPositions;
    Table<int32_t, 2> GridPositionsScaled;
    Table<GridPoint, 2> GridPoints;  // (i, j)
    Table<GridPoint, 2> GridPointsScaled;
    Table<std::string, 2> GridNamesTyped;
    Table<std::string, 2> GridLabels;
    Table<std::string, 2> GridNames;
    Table<std::string, 2> GridNamesRight;
    Table<std::string, 2> GridNamesLeft;
    Table<int16_t, 2> GridLineInUse;
    Table<std::string, 2> GridEditCells;  // (1-4, k); row 0 unused
    Indexed<GridBendRecord, 0, 4> GridBends;
    int16_t GridBendCount = 0;

    // Quarter-grid and cell maps, (level, x, y).
    Table<JoistPanelCell, 3> JoistPanelGrid;
    Table<int16_t, 3> ColumnNodeMap;
    Table<int32_t, 3> GridCellMap;
    Table<int32_t, 3> OccupancyMap;
    List<Piece> PieceList;
    int16_t PieceCount = 0;

    // Member tables. Bearing-wall and wall counts are indexed storey - 1.
    Indexed<List<BeamRecord>, 0, 8> BeamTable;
    Indexed<int16_t, 0, 8> BeamCount;
    Indexed<List<ColumnRecord>, 0, 8> ColumnTable;
    Indexed<int16_t, 0, 8> ColumnCount;
    Indexed<List<BearingWallRecord>, 1, 4> BearingWallTable;
    Indexed<int16_t, 0, 3> BearingWallCount;
    int16_t BearingWallSystem = 0;
    Indexed<List<WallRecord>, 1, 4> WallTable;
    Indexed<int16_t, 0, 3> WallCount;
    List<LineLoadRecord> LineLoadTable;
    int16_t LineLoadCount = 0;
    int16_t LineLoadCapacity = 0;
    List<FloorSegmentRecord> FloorSegmentTable;
    int16_t FloorSegmentCount = 0;
    int16_t FloorSegmentCapacity = 0;
    List<FloorPanelRecord> FloorPanelTable;
    int16_t FloorPanelCount = 0;
    int16_t FloorPanelCapacity = 0;
    List<CheckBeamRecord> CheckBeamList;
    int16_t CheckBeamCount = 0;
    int16_t CheckBeamCapacity = 0;

    // Tie-down hardware code per (storey 1-4, i, j, case 0-1, column end 0-1); row 0 unused.
    // A code the user fixed is stored with 10000 added.
    Table<int16_t, 5> HardwareTable;
};

Plan& plan();

// Calls from the plan model into windows that may not exist. Each default does what is right
// when there is no window: nothing to close.
struct PlanHooks {
    // Closes the windows whose level lists depend on the storeys (framing plan, member-check
    // selection, stress elevations).
    std::function<void()> closeLevelWindows;
};
PlanHooks& planHooks();

// Sets the bounds and capacities of `plan` and dimensions every table of it, empty. Calling it
// again empties the model again; the quarter-grid maps keep their storage and are cleared in
// place.
void AllocateDataModel(Plan& plan);
// The same on the open project's plan.
void AllocateDataModel();

// Re-dimensions ColumnTable (levels 0-8, entries 0..ColumnCapacity), clearing every record.
void AllocateColumnTable(Plan& plan);
void AllocateColumnTable();

}  // namespace core

#pragma once
// Fixed tables filled once at start-up: the choice texts of the general items, the dead-load
// build-up texts, label tables, constant factors, the start-up defaults that a new project
// copies (timber strengths, deflection limits, slab materials) and the canonical order of
// the data-file sections. Nothing here is read from or written to a file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

struct TerrainRecord {
    int16_t Zb, ZG;  // m
    float Alpha;
    float GustHigh;  // mean height 40 m or more
    float GustLow;   // 10 m or less
};

struct DepthFactor {
    int16_t DepthCm;  // 32767 = any larger depth
    float Factor;
};

struct ChoiceLists {
    std::array<std::string, 4> StoreyCountNames;
    std::array<std::string, 5> RoofShapeNames, RoofShapeReportNames;
    std::array<std::string, 3> FoundationKindNames;  // 1..2
    std::array<std::string, 25> UseNames;            // 0..4, 21..24
    std::array<std::string, 13> SoilKindNames;       // 0, 1, 2, 12
    std::array<float, 13> SoilKindFactors{};
    std::array<float, 4> SeismicGradeFactors{};                   // 1..3
    std::array<float, 3> WindGradeFactors{}, SnowGradeFactors{};  // 1..2
    std::array<std::array<int16_t, 7>, 3> UseLiveLoads{};         // [purpose][use], N/m2
    std::array<std::string, 14> DesignReferences;

    std::vector<std::string> RoofBuildUps, CeilingBuildUps, FloorBuildUps, GroundFloorBuildUps,
        InnerWallBuildUps, OuterWallBuildUps,
        OtherLoadLines;  // OtherLoadLines[k - 1] for k = 1..14

    std::array<TerrainRecord, 5> TerrainTable{};  // 1..4

    std::array<std::string, 13> DefaultTimberNames;            // 1..12
    std::array<float, 9 * 12> DefaultTimberStrengths{};        // column * 12 + kind - 1, N/cm2
    std::array<int16_t, 13> DefaultDepthFactorList{};          // 1..12
    std::array<std::vector<DepthFactor>, 3> DepthFactorLists;  // 1..2

    std::array<float, 12> DefaultDeflectionLimits{};  // case * 3 + kind, denominators
    std::array<float, 12> DefaultDeflectionCm{};
    float DefaultCreepDeflectionLimit = 0;

    std::array<float, 15> BraceKindFactors{};  // row * 5 + kind - 1

    // Base-slab materials: rebar "SR235", "SD295", "SD345"; concrete Fc 18..30.
    std::array<std::string, 3> SlabRebarNames;
    std::array<float, 3> SlabRebarTensionLong{}, SlabRebarTensionShort{};
    std::array<std::string, 5> SlabConcreteNames;
    std::array<float, 5> SlabConcreteShearLong{}, SlabConcreteShearShort{};
    // Area of one bar, mm2: D10, D13, D16, D19.
    std::array<float, 4> RebarAreas{};

    std::array<std::string, 11> GradeNames;
    std::array<std::string, 21> NumberLabels;
    std::array<std::string, 2> DirectionMarks, DirectionNames, DirectionLetters,
        DirectionLettersLower;
    std::array<std::string, 10> KanaLabels, LetterLabels;
    std::array<std::string, 6> LoadDirectionMarks, LoadDirectionMarksParen;

    std::vector<std::string> SectionNameList;  // 77 names, capacity 201
};

// The tables, filled on first use.
const ChoiceLists& choiceLists();
// Fills (or refills) the tables from the constants; the same result every time.
void FillChoiceLists();
// The base-slab material defaults (rebar and concrete grades, bar areas); FillChoiceLists
// calls it once per fill.
void InitSlabMaterials();

}  // namespace core

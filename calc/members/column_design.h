#pragma once
// The check of one column by allowable stresses: buckling under the axial force of each of the
// four vertical load cases (0 the upper long-term case, 1 short-term, 2 long-term, 3 snow),
// bearing on the member under it, and axial force with the bending of wind pressure on an
// outer-wall column. DesignColumn returns the block below, made afresh for the column, and
// writes seven result fields of the column record; it judges nothing, its callers compare the
// ratios with their limits. Forces in N, sizes in cm, stresses in N/cm2, buckling length in m, wind
// moments in N·m.
#include <array>
#include <cstdint>

namespace calc {

struct CurrentColumnBlock {
    std::array<float, 5>
        NodeLoads{};  // [0..3] node loads of cases 0..3; [4] horizontal axial force
    std::array<float, 5> AxialForces{};  // [1..4] cases 0..3; [0] the short-term bearing force Ncv
    float SeismicAxialForce = 0;
    float WindAxialForceX = 0;
    float WindAxialForceY = 0;
    std::array<float, 4> BearingForceParts{};
    float ShortTermBearingForce = 0;
    int16_t TimberKind = 0;
    int16_t BearingExamined = 0;  // -1 examined, 0 a through column
    int16_t SillKind = 0;
    float Size = 0;
    float EffectiveLength = 0;
    float TenonDepthCm = 0;
    float TenonWidthCm = 0;
    float Area = 0;
    float NetArea = 0;
    float EffectiveBearingArea = 0;
    float RadiusOfGyration = 0;
    float Slenderness = 0;
    float SizeFactor = 0;
    int16_t SizeFactorState = 0;  // 2 when taken from the glulam size factor
    int16_t BearingKindUsed = 0;
    float InputBearingArea = 0;
    float BucklingFactor = 0;
    float BaseFb = 0;
    std::array<float, 4> Fb{};
    float BaseFc = 0;
    std::array<float, 4> Fc{};
    std::array<float, 4> Fk{};
    float BaseFcv = 0;
    std::array<float, 4> Fcv{};
    float WindPressure = 0;
    std::array<float, 3> WindCoefficients{};  // 0 windward, 1 leeward x, 2 leeward y
    std::array<float, 3> WindWidths{};
    std::array<float, 3> WindLoads{};
    std::array<float, 3> WindMoments{};
    std::array<float, 3> CombinedRatios{};
    float SectionModulus = 0;
    std::array<float, 4> AxialRatios{};
    std::array<float, 4> BearingRatios{};
};

// Checks column `entry` of storey `storey` (1..4), returns its block and writes AxialForceMidLong,
// AxialForceShort, AxialRatioMidLong, AxialRatioShort, EndRatioMidLong, EndRatioShort and
// MaxBendingRatio of its record. A sill kind outside 1..12 gives allowable bearing stresses of 0,
// bearing ratios of 1e30 and an Error line naming the column.
[[nodiscard]] CurrentColumnBlock DesignColumn(int16_t storey, int16_t entry);

// The buckling factor ω of slenderness λ: 1 up to 30, 1 / (1.3 - 0.01 λ) up to 100, beyond
// that 1 / (0.3 / (λ / 100)²).
float ColumnBucklingFactor(float slenderness);

}  // namespace calc

#pragma once
// The design of one secondary member (kinds 1-13): its inputs, filled from its member record,
// and the results its design step computes and its report writer reads. Each member's design
// starts from a fresh one (LoadMemberDesignState) that its check, its design step and its report
// writer are handed in turn. Units: cm, N/m², N/cm, N, N·cm, N/mm²; all singles.
#include <array>
#include <cstdint>
#include <string>

#include "sub/program/member_kinds.h"
#include "sub/program/sub_data.h"

namespace sub {

using CaseValues = std::array<float, 4>;
using AxisValues = std::array<float, 2>;

struct MemberDesignState {
    // ---- inputs
    std::string Heading;
    std::string Name;
    int16_t Kind = 0;
    int16_t Species = 0;
    std::array<float, kFieldCount> Values{};  // the member record's values as entered
    float Width = 0, Depth = 0;
    float Span = 0, SlopedSpan = 0, EaveLength = 0, TributaryWidth = 0, Slope = 0;
    float DeadLoad = 0, LiveLoad = 0, DesignSnowLoadLong = 0, DesignSnowLoadShort = 0;
    float WindCoefficient = 0, BendingIncreaseFactor = 0;
    float LoadDistanceA = 0, LoadDistanceB = 0, PointLoadLong = 0, PointLoadShort = 0;
    float AddedLoad = 0, VerticalLineLoad = 0;
    // The deflection limits of the kind's row of the general items (0 for a kind without one).
    CaseValues DeflectionRatioLimits{}, DeflectionLimits{};

    // ---- results (what the member's kind does not compute stays 0)
    float DeadLineLoad = 0, LiveLineLoad = 0, WindLineLoad = 0;
    float SnowLineLoadLong = 0, SnowLineLoadShort = 0;
    CaseValues LineLoads{}, AxialLoads{}, PointLoads{};
    float BaseCompression = 0;
    AxisValues BaseBending{}, BaseShear{};
    CaseValues AllowableCompression{};
    std::array<AxisValues, 4> AllowableBending{}, AllowableShear{};
    float SectionArea = 0, EffectiveArea = 0;
    AxisValues SectionModulus{}, EffectiveModulus{}, SecondMoment{}, EffectiveSecondMoment{};
    AxisValues YoungsModulus{};
    std::array<AxisValues, 4> CaseYoungsModulus{};
    std::array<std::string, 4> YoungsModulusLabels;
    AxisValues RadiusOfGyration{}, Slenderness{}, BucklingFactor{};
    std::array<CaseValues, 2> BucklingStress{};  // [axis][case]
    CaseValues Moments{}, Shears{};
    CaseValues LineLoadMoments{}, PointLoadMoments{}, Section1Moments{};
    CaseValues LineLoadMomentsSection2{}, PointLoadMomentsSection2{}, Section2Moments{};
    CaseValues LineLoadShears{}, PointLoadShears{};
    std::array<CaseValues, 4> OverhangLineShears{}, OverhangPointShears{}, OverhangShears{};
    float WindBeamVerticalMoment = 0, WindBeamWindMoment = 0, WindBeamWindShear = 0;
    CaseValues StressRatios{}, ShearRatios{}, Deflections{}, SpanDeflectionRatios{};
    CaseValues AxialRatiosY{}, AxialRatiosX{}, WindCombinedRatios{}, PointCombinedRatios{};
    CaseValues WindShearRatios{}, PointShearRatios{}, WindDeflections{}, PointDeflections{};
    CaseValues WindDeflectionRatios{}, PointDeflectionRatios{};

    bool operator==(const MemberDesignState&) const = default;
};

// The member heading: kind name, "-" and the running number cut or padded to `width` bytes,
// then the member name.
std::string MemberHeading(int16_t kind, int16_t number, const std::string& name,
                          int32_t width = 13);

// Sets each working value of `s` the target bits `targets` name to `value`.
void SetTargets(MemberDesignState& s, uint32_t targets, float value);

// A fresh design of `m` (a member of kinds 1-13) with its running number within its kind: its
// inputs as the kind's row of the member kind table says (every input the kind does not take is
// 0), the deflection limits of the kind's row of the general items, no results yet.
MemberDesignState LoadMemberDesignState(const MemberRecord& m, int16_t number);

}  // namespace sub

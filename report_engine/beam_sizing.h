#pragma once
// Services the member checks use while beams are sized: the depth a beam needs for bending
// and for shear, the size-adjustment factor of glued laminated timber, and the lists of the
// largest check ratios.
//
// Depths are in cm; moments, shear forces and allowable stresses only need to be in one
// consistent set of units (the beam design's).
#include <array>
#include <cstdint>
#include <functional>

namespace report::engine {

// The beam being sized, as the beam design leaves it. Per-case arrays hold the eight check
// cases 0-7: 0 long-term, 1 wind, 2 seismic, 3 short-term, 4 long-term in a heavy-snow
// area, 5 snow, 6 with the allowable stresses of case 0, 7 with those of case 3 (used only
// in the allowable-stress route).
struct BeamSizingInput {
    std::array<float, 8> BeamCaseMoments{};        // M
    std::array<float, 8> BeamCaseShears{};         // Q
    std::array<float, 8> BeamCaseBendingStress{};  // fb
    std::array<float, 8> BeamCaseShearStress{};    // fs
    float BeamWidth = 0;                           // b, cm
    int16_t MaterialClass = 0;  // 0 sawn, 1 glulam of mixed grades, 2 of uniform grade
    int16_t RoundSection = 0;   // non-zero for a log
    int16_t NotchSpecified = 0;
    int16_t MidNotchType = 3;  // 1 compression side, 2 tension side, 3 none
    float MidNotchDepth = 0;   // P, cm
    int16_t EndNotchType = 3;
    float EndNetArea = 0;  // cm2
    // Upper limits of the check ratios: bending, shear, deflection long-term [0..2] and
    // short-term [3..5]; a limit outside 0.0001..1 leaves the values as they are.
    std::array<float, 6> BeamRatioLimits{};
    float ZReductionFactor = 1;  // (100 - reduction %) / 100 of Z and of A
    float AReductionFactor = 1;
    int16_t HeavySnowArea = 0;
    int16_t AllowableStressRoute = 1;
};

// The factor κ of the largest shear stress κ·Q/A that the last depth calculation used:
// 1.5 for rectangular sections, 4/3 for round ones. The beam report prints it.
float& ShearShapeFactor();

// Depth (a log's diameter) that bending needs; `factor` is the glulam size-adjustment factor
// from SectionListFactor, or 1.
float DepthForStrength(const BeamSizingInput& beam, float factor);
// Depth (a log's diameter) that shear needs.
float DepthForShear(const BeamSizingInput& beam);

// Check ratios of the eight cases after a design check of the beam at a depth in cm.
using DesignAtDepth = std::function<std::array<float, 8>(float depthCm)>;
// Size-adjustment factor (at most 1) of the smallest tabulated glulam depth of the class at
// which the beam passes every check, or 0 when none does (also for sawn timber, which has no
// list).
float SectionListFactor(int16_t materialClass, int16_t allowableStressRoute,
                        const DesignAtDepth& designAtDepth);

// The root (√(b² − 4ac) − b) / 2a of a·x² + b·x + c = 0; 0 after an internal error when a is
// about 0, the discriminant is negative or the root is negative.
double PositiveQuadraticRoot(double a, double b, double c);

// The members with the largest check ratios, largest first: at most 10 entries are kept.
struct TopRatioEntry {
    float Ratio = 0;
    int16_t Member = 0;
    bool operator==(const TopRatioEntry&) const = default;
};
struct TopRatioList {
    std::array<TopRatioEntry, 11> Entries{};  // slot 10 takes the entry pushed out
    int16_t Count = 0;
};
void InitTopRatios(TopRatioList& list);
// Inserts the pair; an equal ratio goes after the entries it equals.
void AddTopRatio(TopRatioList& list, int16_t member, float ratio);

// The four lists the member-check tables of a report fill, one kind of ratio each; a table
// empties them where it starts a new group of members.
struct TopRatioLists {
    TopRatioList TopRatios1, TopRatios2, TopRatios3, TopRatios4;
};
TopRatioLists& topRatioLists();

}  // namespace report::engine

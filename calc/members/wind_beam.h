#pragma once
// The check of one wind-resisting beam: the wind pressure over its loaded height bends it about
// its weak axis, an optional vertical uniform load about its strong axis. DesignWindBeam fills
// the caller's block below; the report keeps one for its pass, reads it right after each call
// and judges load case 1.
// Lengths in cm, forces in N, stresses in N/cm2.
#include <array>
#include <cstdint>

namespace calc {

using WindPair = std::array<float, 2>;

struct WindBeamBlock {
    int16_t Level = 0;
    int16_t Direction = 0;  // 0 along X, 1 along Y, 2 oblique (not examined)
    int16_t StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    int16_t LineIndex = 0;
    int16_t FromIndex = 0, ToIndex = 0;
    int16_t TimberKind = 0;
    float Width = 0, Depth = 0;
    float LoadHeight = 0;
    float Span = 0;
    float ForceCoefficient = 0;
    float VerticalLoad = 0;  // N/cm
    float WindLoad = 0;      // N/cm
    float GrossArea = 0, Area = 0;
    float DeflectionLimit = 0;  // cm
    float DeflectionRatio = 0;  // n of L/n
    WindPair Young{};           // (E strong axis, E width direction)
    std::array<WindPair, 4> YoungByCase{};
    WindPair GrossModulus{}, Modulus{};  // (Zx, Zy)
    WindPair GrossInertia{}, Inertia{};  // (Ix, Iy)
    WindPair BaseShear{};
    WindPair BaseBending{};
    std::array<WindPair, 4> AllowableBending{};  // (fbx, fby) per load case
    std::array<WindPair, 4> AllowableShear{};    // (fsx, fsy)
    float Mmax = 0, Ms = 0;                      // N·cm
    float Shear = 0;
    std::array<float, 4> BendingRatios{};
    std::array<float, 4> ShearRatios{};
    std::array<float, 4> Deflections{};
    std::array<float, 4> SpanDeflectionRatios{};
};

// Examines beam span record `index` of `level` into `w`. A level not in use, a span that is not
// a beam or a beam not marked as wind-resisting returns early; an oblique beam sets Direction 2
// and returns, the later fields keeping the values of the beam `w` held before.
void DesignWindBeam(WindBeamBlock& w, int16_t level, int16_t index);

}  // namespace calc

#pragma once
// The ground side of the sub program: strip and eccentric strip footings (kinds 15, 16), the
// mat foundation with its slab panels (kind 17), ground beams (kinds 22, 23) and sills (kinds
// 24, 25). Each family has a step (mode 0 checks and reports the input, mode 1 checks silently,
// designs and writes the block) that makes a fresh working record for each member and hands it
// to the member's design and its block, and a section writer for the report pass. Units: m, cm, kN,
// kN·m (sills kN·cm), N/mm²; singles throughout.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/printer_surface.h"
#include "print/side_figure.h"

namespace sub {

struct DesignRun;

struct MemberRecord;
struct SubData;

// ---- ground beams

struct GroundBeamState {
    std::string Heading;
    std::string Name;
    float Lft = 0, Sft = 0, Lfs = 0, Sfs = 0;
    int16_t Kind = 0;
    float TributaryWidth = 0, Omega = 0, L1 = 0, L2 = 0, Width = 0, ShearArea = 0, VT = 0;
    float Depth = 0, Dt = 0;
    int16_t Type = 0;
    int16_t TopBars = 0, TopCount = 0, TopDiameter = 0;
    float TopArea = 0;
    int16_t BottomBars = 0, BottomCount = 0, BottomDiameter = 0;
    float BottomArea = 0;
    int16_t Stirrups = 0, StirrupPitch = 0, StirrupDiameter = 0;
    float EffectiveDepth = 0, LeverArm = 0;
    float ML = 0, ML2 = 0, M = 0, QL = 0, Q = 0, Mt = 0, Ms = 0;
    float AtLong = 0, AtShort = 0, ShearRatioLong = 0, ShearRatioShort = 0;
};

void GroundBeamStep(DesignRun& run, int16_t mode);
// Member `m` of a ground-beam kind, the `number`th of its kind, as the step takes it (its type
// and values as the step left them): a fresh working record with the data's strengths, its
// check, then its design; nothing when the check failed.
std::optional<GroundBeamState> GroundBeamMember(DesignRun& run, int16_t mode, const MemberRecord& m,
                                                int16_t number);
void DesignGroundBeam(DesignRun& run, GroundBeamState& s, int16_t mode);
void WriteGroundBeamReport(DesignRun& run, const GroundBeamState& s);
void WriteGroundBeamSection(DesignRun& run);
// The area in cm² of `count` bars of `diameter` mm (0 for a diameter without a bar size).
float RebarArea(int16_t count, int16_t diameter);

// ---- sills

struct SillState {
    std::string Heading;
    std::string Name;
    int16_t Kind = 0;
    float VT = 0, Width = 0, L1 = 0, L2 = 0;
    int16_t Species = 0;
    float BaseShear = 0, BaseBending = 0, Sfs = 0, Sfb = 0;
    float Q = 0, M = 0;  // kN, kN·cm
    float MinDepthShear = 0, MinDepthBending = 0, MinDepth = 0;
};

// A depth in cm rounded up to the next millimetre, as the sill's minimum depth is given
// (saturating at 3276.7).
float DepthUpToMillimetres(float cm);

void SillStep(DesignRun& run, int16_t mode);
// Member `m` of a sill kind, the `number`th of its kind: a fresh working record, its check, then
// its design; nothing when the check failed.
std::optional<SillState> SillMember(DesignRun& run, int16_t mode, const MemberRecord& m,
                                    int16_t number);
void DesignSill(DesignRun& run, SillState& s, int16_t mode);
void WriteSillReport(DesignRun& run, const SillState& s);
void WriteSillSection(DesignRun& run);

// ---- strip footings

struct StripFootingGeneral {
    float ConcreteUnitWeight = 24, SoilUnitWeight = 20;
    float FootingDepth = 0, TotalRiserWeight = 0, EffectiveBearing = 0;
    float TotalRequiredWidth = 0, TotalWidth = 0;
};
// What every strip footing of the data shares: the embedment, the riser's weight, the effective
// bearing and the width the whole building needs.
StripFootingGeneral StripFootingGeneralOf(const SubData& d);

struct StripFootingState {
    std::string Heading;
    std::string Name;
    int16_t Kind = 0;
    float RiserWidth = 0, BaseThickness = 0;
    float AxialLoad = 0, Length = 0, TorsionLength = 0, RiserWeight = 0;
    float RequiredWidth = 0, Width = 0, Projection = 0, Dt = 0;
    float BaseEffectiveDepth = 0, EffectiveDepth = 0, BaseLeverArm = 0, LeverArm = 0;
    float Omega = 0, SlabMoment = 0, SlabShear = 0, At = 0, ShearRatio = 0;
    float GroundReaction = 0, TorsionMoment = 0, TorsionBending = 0, TorsionShear = 0;
    float TorsionCapacity = 0, ShearCapacity = 0, Alpha = 0, AlphaUsed = 0, Interaction = 0;
    float TorsionRatio = 0, TorsionRatioLimit = 0.4f;

    bool operator==(const StripFootingState&) const = default;
};

// The overflow value of the width grid: no footing width.
constexpr float kNoFootingWidth = 1e30f;
// The footing width in cm of a required width in m: 45 up to 0.45 m, else the next multiple of
// 15 cm above the whole centimetres; kNoFootingWidth from 327.67 m on.
float FootingWidthOf(float requiredWidth);
bool IsFootingWidth(float width);

void StripFootingStep(DesignRun& run, int16_t mode);
// Member `m` of a strip-footing kind, the `number`th of its kind: a fresh working record, its
// check, then its design with what every footing shares; nothing when the check failed.
std::optional<StripFootingState> StripFootingMember(DesignRun& run, int16_t mode,
                                                    const StripFootingGeneral& g,
                                                    const MemberRecord& m, int16_t number);
void DesignStripFooting(DesignRun& run, const StripFootingGeneral& g, StripFootingState& s,
                        int16_t mode);
void WriteStripFootingReport(DesignRun& run, const StripFootingGeneral& g,
                             const StripFootingState& s);
// The foundation section: strip footing or mat foundation.
void WriteFoundationSection(DesignRun& run);

// ---- mat foundation

// The three distributed loads of the mat, kN/m²: bearing check, slab, ground beams.
struct MatLoads {
    float Bearing = 0, Slab = 0, GroundBeam = 0;
};
MatLoads MatLoadsOf(const SubData& d);
// How far below the cover the y bars lie, cm, for the bar choice in the panel's value 2.
float MatSlabBarOffset(float barChoiceValue);

struct MatSlabState {
    std::string Heading;
    std::string Name;
    float Lx = 0, Ly = 0;
    int16_t Fixity = 0;
    int16_t BarChoice = 0;
    float BarArea = 0;  // mm², one bar of the choice
    float CoverDepth = 0, DepthX = 0, BarOffset = 0, DepthY = 0, LeverArmX = 0, LeverArmY = 0;
    float MomentDivisors[4] = {0, 0, 0, 0};
    float OmegaX = 0;
    float SlabMoments[4] = {0, 0, 0, 0};
    float RequiredAreas[4] = {0, 0, 0, 0};
    float MaxRequiredArea = 0, BarSpacing = 0, BarPitch = 0, ThicknessRatio = 0;
    bool Designed = false;  // false when the edge fixity has no divisors
};

void MatSlabStep(DesignRun& run, int16_t mode);
// Panel `m` of the mat slab, the `number`th: a fresh working record, its check, then its design
// under the mat loads; nothing when the check failed.
std::optional<MatSlabState> MatSlabMember(DesignRun& run, int16_t mode, const MatLoads& w,
                                          const MemberRecord& m, int16_t number);
void DesignMatSlab(DesignRun& run, const MatLoads& w, MatSlabState& s, int16_t mode);
void WriteMatSlabReport(DesignRun& run, const MatLoads& w, const MatSlabState& s);
// The slab-panel template "BETA<fixity>.WMF" in the program folder; a RunError when it cannot
// be written.
void DrawSlabFigureMetafile(int16_t fixity);
// The drawing of that template on any surface, in its 240 × 240 window around (0, 0).
void DrawSlabFigureOps(platform::PrinterSurface& s, int16_t fixity);

// ---- printer figures of the ground side; by default the surface forms of
// print/foundation_figure.h on the report's printer.
struct SubGroundFigures {
    std::function<void(platform::PrinterSurface&, const print::ReportMeasures&, int16_t lines,
                       int16_t fixity)>
        Slab;
    std::function<void(platform::PrinterSurface&, const print::ReportMeasures&, int16_t number,
                       int16_t lines)>
        GroundBeam, Sill, StripFooting;
};
// The program's own: the figures of print/foundation_figure.h.
SubGroundFigures ProgramGroundFigures();

}  // namespace sub

#pragma once
// Depth sizing of the design beams in every design pass: the depth the loads of a beam require
// (bending, shear, deflection under its individual loads), rounded up to the general items'
// depth series and kept within its timber kind's limits, with a step up to the next timber kind
// of the upgrade list where the kind cannot give it; then the joint-hardware minimum and, on
// request, receiving beams made as deep as the beams resting on them.
//
// Depths are in mm (16-bit) except inside the required-depth formulas, which work in cm on the
// current beam block.
#include <cstdint>

#include "report_engine/beam_sizing.h"

namespace calc {

// Required depth that no section can give.
constexpr int16_t kNoDepth = 9999;

// Sizes every design record of levels 0-8 that is not excluded; a depth only grows.
void SizeBeamDepths();

// Required depth in mm of design record `entry` of the level, already loaded into the block
// (9999 when none can be given): the largest of the depths for bending (with the glulam size
// factor of the first passing tabulated depth), for shear and for deflection under the
// individual loads.
int16_t RequiredBeamDepth(int16_t level, int16_t entry);

// Depth in cm at which the deflection of the block's beam under each of its load items, summed
// per deflection case, stays within the case's limits.
float DepthForItemDeflection();

// The required depth r rounded to the depth series of the general items (largest depth M,
// pitch p, minimum by the perimeter flag), then kept within the timber kind's limits.
// `exceeded` is set (and the kind's maximum returned) when the series depth is above the
// kind's maximum; it is left alone otherwise. A pitch of 0 or less has no series: M is taken.
int16_t RoundDepthToPitch(int16_t r, int16_t perimeter, int16_t timberKind, bool& exceeded);

// Raises the depth of every automatically sized record to the minimum depth of the joint
// hardware at its ends; the depth before is left in PrevDepth.
void ApplyJointHardwareMinimum();

// Receiving spans made as deep as the spans resting on them (general item switch).
void MatchReceivingBeamDepth();

// The sizing values of the beam in the block, for the report engine's depth formulas.
report::engine::BeamSizingInput BeamSizingFromBlock();

// Size factor of the first tabulated glulam depth at which design record `entry` passes its
// bending checks, at most 1; 0 when none does or the record's timber is not glulam.
float SectionListFactor(int16_t level, int16_t entry);

}  // namespace calc

#pragma once
// Splice forces of outline beams: after a design pass on the allowable-stress route, a splice at
// the end of a span whose design piece ends on the floor outline takes the floor diaphragm's
// joint force as its TN1, every other splice at a span end loses it, and every splice takes the
// larger of its two tensions as its governing tension. The outline test also serves the
// end-joint check of a beam.
#include <cstdint>
#include <functional>
#include <vector>

namespace calc {

// -1 when end `end` (0 the start, non-zero the end) of design record `entry` of the level lies on
// the floor outline of its level, else 0. A level without outline segments answers by the
// record's OnPerimeter.
int16_t IsBeamEndOnFloorOutline(int16_t level, int16_t entry, int16_t end);

// The design record of span `span` of the level that ends at the splice node (x, y): the one the
// polygon division's support matrix holds at half-grid point (hx, hy) beside the node, or, where
// that matrix holds none (grid mode), the span's record whose start (end 0) or end (end 1) is the
// node; -1 when neither gives one.
int16_t SpliceDesignRecord(int16_t level, int16_t span, int16_t end, int16_t x, int16_t y,
                           int32_t hx, int32_t hy);

// One splice record of the floor-diaphragm check as the update sees it: where it lies and its
// tensions (N). Direction 1 a line along Y (LineIndex the X index), 0 along X; Position the grid
// index along the line; Side +1 at a member's start, -1 at its end.
struct SpliceForceView {
    int16_t Storey = 0;
    int16_t Direction = 0;
    int16_t LineIndex = 0;
    int16_t Position = 0;
    int16_t Side = 0;
    float* TN1 = nullptr;
    const float* TN2 = nullptr;
    float* GoverningTension = nullptr;
};
// The diaphragm's joint force of (storey, line direction 0 along Y / 1 along X, grid interval).
using JointForceLookup = std::function<float(int16_t storey, int16_t direction, int16_t interval)>;

// For the splices at span ends of storeys LowestStorey..StoreyCount: TN1 = the joint force where
// the span's design piece at that end lies on the floor outline, else 0 (also when no design
// piece ends there); splices no span end reaches keep TN1. Then every governing tension is the
// larger of TN1 and TN2.
void UpdateSpliceForces(std::vector<SpliceForceView>& splices, const JointForceLookup& jointForce);

// TN1 and the governing tension of the splice records of the floor-diaphragm check.
void UpdateOutlineSpliceForces();

}  // namespace calc

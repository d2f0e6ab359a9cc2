#pragma once
// The second half of the floor-diaphragm check: each storey's plane as a deep beam across its
// diaphragm lines. From the shears at both ends of every span it builds the moment diagram of
// each load case and sense (one yukaQ2M each), keeps the largest corrected moment Mf of every
// span, measures the depth L of the plane within the span and, with the pull-out calculation,
// turns Mfmax into the chord tension TN1 = Mfmax / L. Also the choice of splice hardware for a
// tension and the bracketed hardware labels of the reports.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace calc {

// SelectHardwareForForce when no splice hardware covers the force.
constexpr int16_t kNoSpliceHardware = -2;

// The moment diagrams, Mf, Mfmax, depths and (pull-out) TN1 of every storey and direction.
void ComputeDiaphragmMoments();
// The diaphragm lines of (storey, line direction) in ascending order into list (from index 0);
// returns their number.
int16_t ListDiaphragmLines(int16_t storey, int16_t lineDirection, std::vector<int16_t>& list);
void BuildLineMomentDiagram(int16_t storey, int16_t direction, int16_t loadCase, int16_t sense,
                            const std::vector<int16_t>& list, int16_t count);
void ComputeDepthsFromCellMap(int16_t storey, int16_t direction, const std::vector<int16_t>& list,
                              int16_t count);
void ComputeDepthsFromOutline(int16_t storey, int16_t direction, const std::vector<int16_t>& list,
                              int16_t count);
void ComputePullOutJointForces(int16_t storey, int16_t direction, const std::vector<int16_t>& list,
                               int16_t count);
// Scale values of the diagrams over storeys LowestStorey..StoreyCount, N.
float MaxDiaphragmEndShear();
float MaxDiaphragmCapacity();
// The largest |M| of the moment diagrams and the largest corrected moment Mf of any span, over
// storeys LowestStorey..StoreyCount, both directions, cases and senses, N m; 0 when none.
float MaxDiaphragmMoment();
float MaxDiaphragmMf();

// The splice hardware entry with the smallest allowable tension that is at least the force, or
// kNoSpliceHardware.
int16_t SelectHardwareForForce(float force);
// The label of a hardware code: kind 0 beam-beam entry 0..10 ("０".."１０"), kind 1
// column-beam entry 1..10 ("あ".."こ"), kind 2 splice entry -3..9 (a full-width blank up to -1,
// then "Ａ".."Ｊ"). Nothing for another kind or a code outside those ranges.
std::optional<std::string> HardwareLabel(int16_t kind, int16_t code);
// Opening bracket, label, closing bracket: "（" "）" for style 1, "(" ")" otherwise; kind 2 the
// splice label, kind 0 the beam-beam label, any other kind the column-beam label. A code without
// a label shows a full-width blank.
std::string HardwareNameInBrackets(int16_t kind, int16_t code, int16_t style);

}  // namespace calc

#pragma once
// Centre of gravity of every storey from the node loads, centre of rigidity of the bearing walls
// by wall multiplier x length, eccentric distance, torsional stiffness, elastic radius and
// eccentricity ratio, and the torsion-correction modes that follow from the largest ratios.
// The results live in calc::horizontal().
#include <cstdint>
#include <functional>

namespace calc {

// The node load of a load case at a level and grid node (x index, y index), N.
using NodeLoadReader = std::function<float(int16_t loadCase, int16_t level, int16_t x, int16_t y)>;

// Rebuilds the gravity items, their totals and CentreOfGravity of the storeys
// LowestStorey..TopStorey: a node counts when its case-0 load exceeds 0.0001 N, with its case-4
// load as its weight.
void ComputeCentreOfGravityFrom(const NodeLoadReader& load);

// Adds the weight to the item of the same storey, axis, line and coordinate, or appends one.
void AddGravityLineItem(int16_t storey, int16_t axis, int16_t line, float weight, int32_t coordinate);
// The same on the rigidity items.
void AddRigidityLineItem(int16_t storey, int16_t axis, int16_t line, float stiffness, int32_t coordinate);

// Sets TorsionCorrectionModes and EccentricityOverLimit from MaxEccentricityRatio.
void FlagEccentricityOver015();

}  // namespace calc

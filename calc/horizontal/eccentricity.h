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
void AddGravityLineItem(int16_t storey, int16_t axis, int16_t line, float weight,
                        int32_t coordinate);
// The same on the rigidity items.
void AddRigidityLineItem(int16_t storey, int16_t axis, int16_t line, float stiffness,
                         int32_t coordinate);

// Sets TorsionCorrectionModes and EccentricityOverLimit from MaxEccentricityRatio.
void FlagEccentricityOver015();

// Whether the eccentricity ratio e / re of a direction is a number: the bearing walls of that
// direction have a stiffness and the storey has a torsional stiffness (re not 0). Without them
// the centre of rigidity and the elastic radius come out of divisions by zero, and the ratio
// they give (0 or 1e30) says nothing about the storey.
bool EccentricityRatioDefined(float directionStiffness, float elasticRadius);

}  // namespace calc

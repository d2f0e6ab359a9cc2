#pragma once
// The storey shear of each case distributed over the wall lines by stiffness Di and raised by
// the line's torsion correction factor, with the ratio Q / Pa of every line.
namespace calc {

// LineShearForces, StoreyLineShearTotals and LineCheckRatio of every storey, direction, case
// and sense.
void ComputeLineShears();

}  // namespace calc

#include "calc/horizontal/torsion.h"

#include "core/run_error.h"

namespace calc {

HorizontalState& horizontal() {
    static HorizontalState instance;
    return instance;
}

void ComputeCentreOfGravity() { core::NotImplemented("ComputeCentreOfGravity"); }
void ComputeCentreOfRigidity() { core::NotImplemented("ComputeCentreOfRigidity"); }
void ComputeEccentricityRatios() { core::NotImplemented("ComputeEccentricityRatios"); }
void BuildLineTables() { core::NotImplemented("BuildLineTables"); }
void ComputeWallStiffness(int16_t) { core::NotImplemented("ComputeWallStiffness"); }
void RunTorsionCorrection() { core::NotImplemented("RunTorsionCorrection"); }
void ComputeLineValuesForDiaphragm() { core::NotImplemented("ComputeLineValuesForDiaphragm"); }

}  // namespace calc

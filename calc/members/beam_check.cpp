#include "calc/members/beam_check.h"

#include "core/run_error.h"

namespace calc {

void DesignBeam(int16_t, int16_t, int16_t, int16_t&, int16_t, int16_t) {
    core::NotImplemented("DesignBeam");
}
void PrepareBeamSection(int16_t, int16_t, int16_t) { core::NotImplemented("PrepareBeamSection"); }
int16_t NeedsStationAnalysis(int16_t, int16_t) { core::NotImplemented("NeedsStationAnalysis"); }
float NotchModulusFactor(float, float) { core::NotImplemented("NotchModulusFactor"); }
void ComputeBeamRatios() { core::NotImplemented("ComputeBeamRatios"); }
void SummariseBeamRatios() { core::NotImplemented("SummariseBeamRatios"); }
float GlulamSizeFactor(float, int16_t) { core::NotImplemented("GlulamSizeFactor"); }

}  // namespace calc

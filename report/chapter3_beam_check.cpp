// The stress and deflection part of a beam block of section 3.3.2.
#include "report/chapter3_beam_check.h"

#include "core/run_error.h"

namespace report {

int16_t BeamStressCheckBlock(const BeamCheckCaseFlags&, BeamEndNgFlags&) {
    core::NotImplemented("BeamStressCheckBlock");
}

int16_t BeamLoadCaseTable(const std::vector<int16_t>&, const BeamCheckCaseFlags&, int16_t,
                          BeamEndNgFlags&) {
    core::NotImplemented("BeamLoadCaseTable");
}

}  // namespace report

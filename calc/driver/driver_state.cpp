#include "calc/driver/driver_state.h"

#include "calc/beams/design_records.h"
#include "report/engine/run_services.h"

namespace calc {

DriverState& driver() {
    static DriverState instance;
    return instance;
}

void ResetDriverState() {
    driver() = DriverState{};
}

void ResetCalcState() {
    report::engine::ResetEngineState();
    ResetDriverState();
    ResetBeamDesign();
}

}  // namespace calc

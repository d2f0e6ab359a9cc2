#include "calc/driver/driver_state.h"

#include "calc/beams/design_records.h"
#include "calc/driver/plan_check.h"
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
    ResetPlanCheckState();
}

}  // namespace calc

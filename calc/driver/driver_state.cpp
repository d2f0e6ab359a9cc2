#include "calc/driver/driver_state.h"

#include "calc/beams/design_records.h"
#include "datafile/datafile_state.h"

namespace calc {

DriverState& driver() {
    static DriverState instance;
    return instance;
}

void ResetDriverState() {
    driver() = DriverState{};
}

void ResetCalcState() {
    datafile::ResetDataFileState();
    ResetDriverState();
    ResetBeamDesign();
}

}  // namespace calc

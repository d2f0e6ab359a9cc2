#include "calc/driver/driver_state.h"

namespace calc {

DriverState& driver() {
    static DriverState instance;
    return instance;
}

void ResetDriverState() {
    driver() = DriverState{};
}

}  // namespace calc

#pragma once
// A shipped sample house through the calculation sequence up to the first torsion step and the
// diaphragm loads after it, with the floors divided on the grid (the polygon division of the
// allowable-stress route is not part of this run) and the steps of the member and beam design
// left out (so the wall-end forces and the beams under the walls are only roughly those of a
// full run). The caller's fixture resets the calculation steps around it.
#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/diaphragm_loads.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/run_error.h"

namespace horizontaltest {

inline const char* const kSampleTorsionStop = "the test stops after the first diaphragm loads";

// True when the run reached the end of the first diaphragm loads. With `ownRoute` the house
// takes its own route: the polygon floor division, the member and beam design and the whole
// diaphragm check.
inline bool RunSampleToFirstDiaphragmLoads(const std::string& file, bool ownRoute = false) {
    calc::ResetCalcState();
    core::ClearCalcMessages();
    loadstest::LoadSampleHouse(file);
    bool reached = false;
    auto& st = calc::calcSteps();
    if (!ownRoute) {
        loadstest::UseGridDivisionWithoutDesign();
        st.RunDiaphragmCheck = [](calc::Run&) {
            calc::SizeDiaphragmTables();
            calc::ComputeDiaphragmLineLoads();
        };
    }
    st.UpdateBeamsAfterTorsion = [&reached](calc::Run&) {
        reached = true;
        throw core::RunError(0, kSampleTorsionStop);
    };
    calc::driver().CalcMode = calc::calc_mode::kWallsAndLoads;
    calc::RunCalculation();
    return reached;
}

}  // namespace horizontaltest

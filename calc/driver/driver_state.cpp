/*
 * Holds the one driver state that the calculation steps share and returns results to their start
 * values in layers. A project-level reset runs the reset of each owner of results. The full reset
 * clears the report engine first, then those results, and last the run's steps, hooks and beam-end
 * joint sources.
 */
#include "calc/driver/driver_state.h"

#include "calc/beams/design_records.h"
#include "calc/beams/load_paths.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/stiffness_ratio.h"
#include "calc/horizontal/torsion.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/floor_totals.h"
#include "calc/loads/footing_width.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_end_joints.h"
#include "calc/members/tie_down_hardware.h"
#include "calc/nvalue/nvalue_tables.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/run_sequence.h"
#include "calc/floors/slab_design.h"
#include "core/summary_data.h"
#include "report_engine/run_services.h"

namespace calc {

DriverState& driver() {
    // Built on the first call, so the state exists whenever a caller first asks for it.
    static DriverState instance;
    return instance;
}

void ResetDriverState() {
    // Assigning over the instance keeps its address, so references taken earlier from driver()
    // stay valid but now read the member initializers.
    driver() = DriverState{};
}

void ResetCalcResults() {
    ResetDriverState();
    ResetBeamDesign();
    ResetLoadsState();
    ResetTraceState();
    ResetHorizontalState();
    ResetStiffnessRatios();
    ResetDiaphragmTables();
    ResetFloorTotals();
    ResetFloorDivision();
    ResetLoadPathList();
    ResetTakedownState();
    ResetPolygonLoads();
    ResetPlanCheckState();
    ResetSlabDesign();
    ResetCurrentBeamBlock();
    ResetTieDownTables();
    ResetNValueTables();
    core::ResetFoundationReactions();  // the summary sheet's, read by the slab design
    foundationReportChoice() = {};
}

void ResetCalcState() {
    report::engine::ResetEngineState();
    ResetCalcResults();
    ResetCalcSteps();
    ResetCalcDriverHooks();
    ResetBeamEndJointSources();
}

}  // namespace calc

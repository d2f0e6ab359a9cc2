#include "print/storey_plan.h"

#include "core/run_error.h"
#include "report/engine/figure_services.h"

namespace print {

void DrawStoreyPlan(int16_t, int16_t, int16_t, int16_t, int16_t) {
    core::NotImplemented("DrawStoreyPlan");
}

void InstallStoreyPlanService() {
    report::engine::figureServices().DrawStoreyPlan = [](int16_t level, int16_t kind, int16_t a,
                                                         int16_t b, int16_t flag) {
        DrawStoreyPlan(level, kind, a, b, flag);
    };
}

}  // namespace print

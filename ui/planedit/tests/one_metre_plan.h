#pragma once
// What the framing-plan test fixtures share: a plan of 1 m bays and recording pictures for the
// plan and its two rulers.
#include <memory>

#include "core/plan.h"
#include "platform/printer_surface.h"
#include "ui/planview/plan_window.h"

namespace plantest {

// Every grid line 1 m from the one before, in grid mode 2 (the caller builds the positions
// after setting the storeys).
inline void UseOneMetreBays() {
    auto& plan = core::plan();
    for (int d = 0; d <= 1; ++d)
        for (int k = 1; k < plan.MaxGrid; ++k) plan.GridSpacingTable(d, k) = 100000;
    plan.GridMode = 2;
}

// Fresh recording pictures for the plan and the X and Y rulers, attached to the plan view.
inline void AttachRecordingPictures(std::unique_ptr<platform::RecordingSurface>& plan,
                                    std::unique_ptr<platform::RecordingSurface>& xRuler,
                                    std::unique_ptr<platform::RecordingSurface>& yRuler) {
    plan = std::make_unique<platform::RecordingSurface>(9000, 6000, 15, 15);
    xRuler = std::make_unique<platform::RecordingSurface>(9000, 500, 15, 15);
    yRuler = std::make_unique<platform::RecordingSurface>(600, 6000, 15, 15);
    ui::AttachPlanPictures(plan.get(), xRuler.get(), yRuler.get());
}

}  // namespace plantest

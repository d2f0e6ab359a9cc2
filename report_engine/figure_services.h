#pragma once
// Figures the report pages draw on the printer that read the calculation's results, so their
// code sits above the calculation (print/). The report engine layer declares them here; the
// figures' owner installs them at start-up. Until then each says "not implemented".
#include <cstdint>
#include <functional>
#include <string>

namespace report::engine {

struct FigureServices {
    // A storey plan below the current print position (printer mode): the level, the figure
    // kind (0 bearing walls, 2 framing plan, 4 floor regions, ...), the wall labels, the
    // centre marks and the grid-points flag (print/storey_plan.h).
    std::function<void(int16_t level, int16_t kind, int16_t a, int16_t b, int16_t flag)>
        DrawStoreyPlan;
    // A force plan below the current print position (printer mode): level or storey, figure
    // kind, marks (bit 2 the centre of gravity), grid points flag, and the direction and
    // sense of the one-direction seismic kind (print/force_plan.h).
    std::function<void(int16_t level, int16_t kind, int16_t marks, int16_t useGridPoints,
                       int16_t direction, int16_t sense)>
        DrawForcePlan;
};

FigureServices& figureServices();

// The print dialog's choice of the member tables' form: 0 the list ("柱の設計(一覧表)",
// "梁の設計(一覧表)"), 1 the section-check table ("断面検定表(柱)", "断面検定表(梁)").
struct TableFormHooks {
    std::function<int16_t()> ColumnTableForm;
    std::function<int16_t()> BeamTableForm;
};
TableFormHooks& tableFormHooks();

// A report section above the calculation that a calculation page calls: the storey-drift
// subsection, headed by the section number text, in mode 0 (section "その他", printer mode
// only when its item is ticked) or 1 (inside the secondary design).
struct StoreyDriftHooks {
    std::function<void(const std::string& section, int16_t mode)> WriteSecondaryDesign;
};
StoreyDriftHooks& storeyDriftHooks();

// Every service above back to its "not implemented" default.
void ResetFigureServices();

}  // namespace report::engine

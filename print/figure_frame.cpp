/*
 * Maps plan metres to printer twips through one shared transform that a plan drawer must fill
 * first; until then its scale of 0 sends each point to paper (0, 0). WorldToPaper rounds to whole
 * twips, while the grid node functions return unrounded floats.
 */
#include "print/figure_frame.h"

#include <cmath>

#include "calc/beams/design_records.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "report_engine/line_engine.h"

namespace print {

FigureFrame& figureFrame() {
    static FigureFrame frame;
    return frame;
}

// With scale 500 and origin (1000, 9000), plan point (2, 3) lands on paper (2000, 7500).
void WorldToPaper(float x, float y, int32_t& paperX, int32_t& paperY) {
    const FigureFrame& f = figureFrame();
    paperX = core::ToLong(f.FigureScale * x + static_cast<float>(f.FigureOriginX));
    paperY = core::ToLong(static_cast<float>(f.FigureOriginY) - f.FigureScale * y);
}

float GridNodePaperX(int16_t useGridPoints, int16_t i, int16_t j) {
    const FigureFrame& f = figureFrame();
    // GridPoints counts in 1/100000 metre, so a stored 364000 is 3.64 m.
    const float x = useGridPoints != 0
                        ? static_cast<float>(core::plan().GridPoints(i, j).x) / 100000.0f
                        : core::GridPosition(0, i);
    return f.FigureScale * x + static_cast<float>(f.FigureOriginX);
}

float GridNodePaperY(int16_t useGridPoints, int16_t i, int16_t j) {
    const FigureFrame& f = figureFrame();
    const float y = useGridPoints != 0
                        ? static_cast<float>(core::plan().GridPoints(i, j).y) / 100000.0f
                        : core::GridPosition(1, j);
    return static_cast<float>(f.FigureOriginY) - f.FigureScale * y;
}

int16_t LevelHasOutputMembers(int16_t level) {
    const auto& plan = core::plan();
    for (int16_t e = 0; e < plan.ColumnCount[level]; ++e) {
        const auto& c = plan.ColumnTable[level][e];
        if (c.Deleted == 0 && c.OutputResult != 0) return -1;
    }
    const auto& design = calc::beamDesign();
    for (int16_t e = 0; e < design.BeamSpanCount[level]; ++e)
        if (design.BeamSpanTable[level][e].OutputCount != 0) return -1;
    return 0;
}

void FlushPlanHeading() {
    auto& e = report::engine::lineEngine();
    if (e.Printer != nullptr) {
        // CurrentY does not yet include the waiting lines. On a page 15000 high the limit is
        // 12000, so CurrentY 11000 plus five lines of 240 gives 12200 and breaks the page before
        // the flush.
        const float waiting = static_cast<float>(e.ReportBlockLines.size()) * e.PrintLineHeight;
        if (e.Printer->CurrentY + waiting >= 0.8f * e.PrintPageHeight)
            report::engine::NewPrinterPage(false);
    }
    report::engine::FlushReportBlock();
}

}  // namespace print

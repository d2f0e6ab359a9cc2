/*
 * Builds the heading of a report figure in the line engine's current line and ends it there, so a
 * caller normally starts with an empty line. Storey names are read from the shared plan at each
 * call.
 */
#include "report_engine/figure_legend.h"

#include "core/plan.h"
#include "report_engine/line_engine.h"

namespace report::engine {

namespace {

std::string LegendStoreyName(int16_t storey) {
    return storey >= 0 && storey <= 4 ? core::plan().StoreyNames[storey] : std::string();
}

}  // namespace

std::string FigureLevelLabel(int16_t level) {
    // Level 6 gives storey 2's name with the suffix; level 9 has no storey name left and gives the
    // suffix alone.
    if (level > 4) return LegendStoreyName(static_cast<int16_t>(level - 4)) + "小屋";
    return LegendStoreyName(level);
}

void ForceFigureLegend(int16_t level, int16_t form, int16_t direction, int16_t sense) {
    PutReportText(FigureLevelLabel(level));
    if (form == 2) {
        if (direction == 1)
            PutReportText(sense == 0 ? "（→）" : "（←）");
        else
            PutReportText(sense == 0 ? "（↑）" : "（↓）");
    }
    EndReportLine();
    EndReportLine();
    if (form == 1) {
        EndReportLine("上段：Ｘ方向");
        EndReportLine("下段：Ｙ方向");
        EndReportLine();
    }
    EndReportLine();
}

}  // namespace report::engine

// Section 1.5 of a printed report: one heading per member plane, each above the framing-plan
// figure of its level.
#include <string>

#include "calc/driver/driver_state.h"
#include "core/plan.h"
#include "report/chapter_text.h"
#include "report/chapters.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {
namespace eng = report::engine;
}  // namespace

void WriteFramingPlanHeadings() {
    // Besides printer mode, print item 2 must be on; otherwise no heading, figure or page key is
    // produced.
    if (!text::IsPrinterRun() || !text::PrintItemOn(2)) return;
    const core::Plan& plan = core::plan();
    const calc::DriverState& d = calc::driver();
    diagramProgramHooks().CloseDiagramPage();
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    eng::EndReportLine("1.5. 略伏図");
    // Key 41 lies in the range of the contents entries (36 to 74), so its page goes to the
    // contents and not to a summary keyword.
    eng::RegisterSummaryItemFirst(41);
    for (int i = 0; i < d.PlaneCount; ++i) {
        const int16_t level = d.PlaneLevels[i];
        eng::CheckReportPageBreak();
        std::string heading;
        // The order of the tests matters: a penthouse level may also be 5 or more, and must be
        // caught first. From 5 up, the storey is the level less 4, so level 5 uses StoreyNames[1].
        // Below that, level 1 of two storeys names storeys 1 and 2, while level 2 is the roof.
        if (level == plan.TopStorey && plan.PenthouseOn != 0)
            heading = "PH階（PH小屋梁）略伏図";
        else if (level >= 5)
            heading = plan.StoreyNames[level - 4] + "小屋（母屋・屋根梁）略伏図";
        else if (level != plan.StoreyCount)
            heading = plan.StoreyNames[level] + "（" + plan.StoreyNames[level + 1] + "床梁）略伏図";
        else
            heading = plan.StoreyNames[level] + "（小屋梁）略伏図";
        eng::EndReportLine(heading);
        eng::EndReportLine();
        eng::FlushReportBlock();  // the heading stands above its figure
        eng::figureServices().DrawStoreyPlan(level, 2, 0, 0, -1);
    }
}

}  // namespace report

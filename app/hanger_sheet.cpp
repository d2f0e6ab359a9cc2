/*
 * Builds the list of joint and splice hardware names and prints it, followed by one beam-hardware
 * plan for each storey. The text and figures go through the report line engine inside one program
 * document. The printer check and the file choice come first, so a cancelled run has nothing to
 * undo.
 */
#include "app/hanger_sheet.h"

#include "calc/driver/driver_state.h"
#include "calc/floors/diaphragm_moments.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/plan.h"
#include "print/print_form.h"
#include "print/storey_plan.h"
#include "report/report_run.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"

namespace app {

namespace {
namespace eng = report::engine;

// A splice entry counts as usable with a tension above this, as the hardware tables decide.
constexpr float kUsableTension = 0.0001f;
}  // namespace

std::vector<std::string> HangerHardwareLines() {
    const core::ChoiceLists& c = core::choiceLists();
    const auto& joints = core::general().JointHardwareTable;
    std::vector<std::string> lines{"梁受け金物"};
    // The second index picks the joint kind: 0 is beam to beam, 1 is column to beam. Hardware rows
    // and GradeNames are used from 1, KanaLabels from 0, hence the i - 1 below.
    for (size_t i = 1; i <= 6; ++i)
        lines.push_back("梁梁" + c.GradeNames[i] + " : " + eng::EscapeMarkup(joints[i][0].Name));
    for (size_t i = 1; i <= 6; ++i)
        lines.push_back("柱梁" + c.KanaLabels[i - 1] + " : " +
                        eng::EscapeMarkup(joints[i][1].Name));
    const core::GeneralPrep& prep = core::generalPrep();
    const int16_t first = prep.HardwareListUsableRange[0], last = prep.HardwareListUsableRange[1];
    // A negative start or an end before the start means no splice hardware, and the heading is
    // left out too. Both ends count: 2 to 4 looks at three entries.
    if (first >= 0 && last >= first) {
        lines.emplace_back();
        lines.emplace_back("梁継ぎ手金物");
        for (int16_t e = first; e <= last; ++e) {
            const core::SpliceHardware& h = prep.HardwareList[static_cast<size_t>(e)];
            // Written as a negated comparison, so a tension that is not a number is skipped as
            // well.
            if (!(h.Tension > kUsableTension)) continue;
            lines.push_back(calc::HardwareLabel(2, e).value_or("") + "：" +
                            eng::EscapeMarkup(h.Name));
        }
    }
    return lines;
}

void PrintHangerHardwareSheet() {
    if (!eng::CheckPrinter()) return;
    // The main window's PDF file dialog, the one the print dialog asks with.
    if (!print::BeginProgramDocument(print::printForm().Services.ChoosePdfFile)) return;
    const core::BusyScope busy;
    // Ends the document on every way out, also when an exception leaves the function. Declared
    // after the busy scope, it is destroyed first, so the program still counts as busy while the
    // document ends.
    struct RunEnd {
        ~RunEnd() { print::EndProgramDocument(); }
    } runEnd;
    core::app().PrintMode = 1;
    try {
        report::BeginReportRun();
        eng::FlushReportBlock();
        for (const std::string& line : HangerHardwareLines()) eng::EndReportLine(line);
        eng::FlushReportBlock();
        const core::Plan& plan = core::plan();
        const calc::DriverState& d = calc::driver();
        for (int16_t storey = plan.LowestStorey; storey <= plan.StoreyCount; ++storey) {
            // Checked before the floor name is printed, so that a page break made here does not
            // part the name from its plan.
            eng::CheckReportPageBreak();
            eng::EndReportLine(d.BeamLevelFloorNames[storey]);
            eng::EndReportLine();
            eng::EndReportLine();
            eng::figureServices().DrawStoreyPlan(storey, print::kPlanBeamHardware, 0, 0, -1);
        }
        report::EndReportRun({d.MemberDesignDone, d.SecondaryDesignDone, d.RunMode});
    } catch (...) {
        // A failed sheet leaves no half document.
        if (eng::lineEngine().Printer != nullptr) eng::lineEngine().Printer->KillDoc();
        throw;
    }
}

}  // namespace app

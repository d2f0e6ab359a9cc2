/*
 * Keeps one print-choice record and one report-run service for the whole process, puts the engine
 * layer back to its starting state, and works out which print items may be chosen.
 * EnablePrintItems applies its rules in sequence, so a later rule overrides an earlier one for the
 * same item.
 */
#include "report_engine/run_services.h"

#include "core/general_items.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/datafile_state.h"
#include "datafile/section_state.h"
#include "report_engine/beam_sizing.h"
#include "report_engine/diagram_link.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"

namespace report::engine {

PrintChoices& printChoices() {
    static PrintChoices choices;
    return choices;
}

namespace {

ReportRunService DefaultReportRunService() {
    return {[](const calc::Run&, const ReportRunFlags&) { core::NotImplemented("RunReport"); },
            [] { core::NotImplemented("BeginReportRun"); },
            [](const ReportRunFlags&) { core::NotImplemented("EndReportRun"); }, [] {}};
}

}  // namespace

ReportRunService& reportRunService() {
    static ReportRunService service = DefaultReportRunService();
    return service;
}

void ResetEngineState() {
    datafile::ResetDataFileState();
    ResetLineEngine();
    printChoices() = PrintChoices{};
    ResetDiagramLink();
    ResetDiagramPages();
    reportRunService() = DefaultReportRunService();
    ClearPageReferences();
    ResetFigureServices();
    topRatioLists() = TopRatioLists{};
    // 1.5 is the shear shape factor of a rectangle; sizing a log changes it to 4/3, so it has to
    // be put back here.
    ShearShapeFactor() = 1.5f;
}

// Sets Enabled alone: a tick stays on an item that becomes disabled, so readers must test both
// flags.
void EnablePrintItems(int16_t state) {
    PrintChoices& r = printChoices();
    const core::GeneralItems& g = core::general();
    auto set = [&r](int first, int last, bool enabled) {
        for (int i = first; i <= last; ++i) r.PrintItems[static_cast<size_t>(i)].Enabled = enabled;
    };
    set(0, kPrintItemCount - 1, false);
    r.OptionFramesEnabled = false;
    if (state == 1) set(0, 6, true);
    // State 2 differs from state 3 only in item 42, which stays off.
    if (state == 2) {
        set(0, 41, true);
        set(43, 51, true);
    }
    if (state == 3) set(0, 51, true);
    if (state >= 2) r.OptionFramesEnabled = true;

    const bool wallQuantityRoute = g.Routes.AllowableStressRoute == 0;
    if (wallQuantityRoute) set(5, 6, false);
    // The allowable-capacity stress case is computed with the bearing-wall capacity checks.
    set(9, 12, g.Routes.BearingWallCapacityChecks != 0 && state > 1);
    if (wallQuantityRoute) {
        if (g.HeavySnowArea != 0)
            set(28, 28, false);
        else
            set(25, 25, false);
    }
    // Uplift forces form a case of their own with the pull-out load case.
    if (g.Routes.PullOutLoadCase == 0)
        set(18, 18, false);
    else if (state > 1)
        set(18, 18, true);
    // Items 0, 34 and 37 come on even for state 0; item 40 is decided again below by the structure
    // kind.
    for (int i : {0, 34, 37, 40}) set(i, i, true);
    if (core::plan().StructureKind != 1) {
        // Besides setting flags, this clears a stored sub-program entry, and the other branch does
        // not bring it back.
        datafile::sections().SubProgramFiles[1].clear();
        if (g.DriftAngleCheck == 0) set(41, 41, false);
        set(38, 38, false);
        set(40, 40, false);
        r.FoundationFileEnabled = false;
    } else {
        set(40, 40, true);
        r.FoundationFileEnabled = true;
    }
}

}  // namespace report::engine

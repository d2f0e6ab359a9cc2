/*
 * Connects the report to the calculation and drawing code through four tables of callables, so the
 * chapters call a hook rather than the function behind it. Each table is filled with its defaults
 * the first time its accessor is called and then lives until the program ends. The accessors
 * return a changeable reference, so a replaced hook affects every later caller until
 * ResetChapterThreeHooks restores the defaults.
 */
#include "report/chapter3_services.h"

#include "calc/driver/run.h"
#include "calc/beams/beam_design_report.h"
#include "calc/floors/overturning.h"
#include "calc/floors/slab_design.h"
#include "calc/members/beam_check.h"
#include "calc/members/column_check_table.h"
#include "calc/members/wind_beam.h"
#include "calc/nvalue/nvalue_file.h"
#include "calc/polyloads/vertical_load_table.h"
#include "print/beam_figure.h"
#include "print/column_figure.h"
#include "print/force_plan.h"
#include "print/frame_elevation.h"
#include "print/storey_plan.h"
#include "print/sub_results.h"

namespace report {

namespace {

ChapterThreeFigureHooks DefaultChapterThreeFigureHooks() {
    ChapterThreeFigureHooks h;
    h.DrawWallElevation = print::DrawFrameElevation;
    h.DrawForcePlan = print::DrawForcePlan;
    h.DrawStoreyPlan = print::DrawStoreyPlan;
    h.DrawColumnFigure = [](int16_t kind, int16_t lines) { print::DrawColumnFigure(kind, lines); };
    h.WriteBeamFigure = print::WriteBeamFigure;
    h.PrintBeamFigure = print::PrintBeamFigure;
    return h;
}

CalcReportPageHooks DefaultCalcReportPageHooks() {
    CalcReportPageHooks h;
    h.ColumnCheckTable = calc::ColumnCheckTable;
    h.PrintBeamDesignSummary = calc::PrintBeamDesignSummary;
    h.PrintFramingPlanHeading = calc::PrintFramingPlanHeading;
    h.PrintNValueReportFromFile = calc::PrintNValueReportFromFile;
    h.PrintVerticalLoadTables = calc::PrintVerticalLoadTables;
    // The hook takes the whole run, but the table needs only its Overturning part; the wrapper
    // keeps that detail away from the report.
    h.PrintOverturningTable = [](const calc::Run& run) {
        calc::PrintOverturningTable(run.Overturning);
    };
    h.PrintOverturningText = [](const calc::Run& run) {
        calc::PrintOverturningText(run.Overturning);
    };
    h.PrintSlabDesign = calc::PrintSlabDesign;
    return h;
}

BeamCheckHooks DefaultBeamCheckHooks() {
    BeamCheckHooks h;
    // Fixes the last two arguments of DesignBeam at 1 and 0, so callers of the hook cannot vary
    // them.
    h.DesignBeam = [](int16_t level, int16_t entry, int16_t request, int16_t& mode) {
        calc::DesignBeam(level, entry, request, mode, 1, 0);
    };
    h.DesignWindBeam = calc::DesignWindBeam;
    return h;
}

SubProgramResultHooks DefaultSubProgramResultHooks() {
    // Designated initializers must follow the order in which the struct declares its members.
    return {.PrintSecondaryMemberResults = print::PrintSecondaryMemberResults,
            .PrintFoundationResults = print::PrintFoundationResults};
}

}  // namespace

ChapterThreeFigureHooks& chapterThreeFigureHooks() {
    static ChapterThreeFigureHooks hooks = DefaultChapterThreeFigureHooks();
    return hooks;
}

CalcReportPageHooks& calcReportPageHooks() {
    static CalcReportPageHooks hooks = DefaultCalcReportPageHooks();
    return hooks;
}

BeamCheckHooks& beamCheckHooks() {
    static BeamCheckHooks hooks = DefaultBeamCheckHooks();
    return hooks;
}

SubProgramResultHooks& subProgramResultHooks() {
    static SubProgramResultHooks hooks = DefaultSubProgramResultHooks();
    return hooks;
}

// Assigns into the existing objects, so references obtained earlier from the accessors stay valid
// and see the defaults again.
void ResetChapterThreeHooks() {
    chapterThreeFigureHooks() = DefaultChapterThreeFigureHooks();
    calcReportPageHooks() = DefaultCalcReportPageHooks();
    beamCheckHooks() = DefaultBeamCheckHooks();
    subProgramResultHooks() = DefaultSubProgramResultHooks();
}

}  // namespace report

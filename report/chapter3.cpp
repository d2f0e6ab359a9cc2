// Chapter 3 of the report: the driver that chooses and orders the sections, the small driver
// of section 3.1, and sub-section 3.1.1, the bearing-wall stress figures of a printed report.
#include "report/chapter3.h"

#include <string>

#include "calc/beams/beam_design_report.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/members/column_check_table.h"
#include "calc/nvalue/nvalue_file.h"
#include "calc/polyloads/vertical_load_table.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/run_error.h"
#include "print/column_figure.h"
#include "print/force_plan.h"
#include "print/frame_elevation.h"
#include "print/storey_plan.h"
#include "print/sub_results.h"
#include "report/chapter3_services.h"
#include "report/chapter_text.h"
#include "report/chapters.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report_engine/run_services.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// Only -1 counts as done. Any other value, a plain 1 included, leaves out the chapter parts that
// depend on the member design.
bool MemberDesignDone() {
    return reportRun().Flags.MemberDesignDone == -1;
}

// The outside program's section-check pages of one block (2 columns, 3 beams) inside chapter 3.
void RenderSectionCheckPages(size_t block, int16_t& groupFlag, int16_t summaryItem) {
    // Nothing is rendered unless the run prints, the diagram sections are switched on as a whole
    // and this block itself is chosen.
    eng::PrintChoices& c = eng::printChoices();
    if (!text::IsPrinterRun() || c.DiagramSections[0] == 0 || c.DiagramSectionsChosen[block] == 0)
        return;
    const eng::DiagramPages& d = eng::diagramPages();
    // The entry after the block's own is passed as the other page bound, so block 3 reads
    // DiagramCommandPages[3] and [4]. The table needs one entry more than the last block used
    // here.
    eng::RenderDiagramFile(1, d.DiagramCommandPages[block], d.DiagramCommandPages[block + 1],
                           groupFlag, summaryItem);
}

}  // namespace

// One instance for the whole program, built at the first call. Callers get a reference to it, so a
// change made through it is seen by the other readers.
ChapterThreeUnits& chapterThreeUnits() {
    static ChapterThreeUnits units;
    return units;
}

// The unit texts become empty strings here and stay so until WriteChapter3 fills them again; a
// section called on its own in between prints its values without units.
void ResetChapterThreeServices() {
    ResetChapterThreeHooks();
    chapterThreeUnits() = ChapterThreeUnits{};
}

// The foundation entry keeps a reference to run, not a copy, so the returned table must not be
// used after that run is gone.
ChapterThreeSections ProgramChapterThreeSections(const calc::Run& run) {
    return {.BeamDesignReport = [] { BeamDesignReport(); },
            .WriteFoundationChapter = [&run] { WriteFoundationChapter(run); },
            .WriteOtherChecks = WriteOtherChecks};
}

void WriteChapter3(const calc::Run& run) {
    WriteChapter3(ProgramChapterThreeSections(run));
}

void WriteChapter3(const ChapterThreeSections& sections) {
    ChapterThreeUnits& u = chapterThreeUnits();
    // The units are set before the early return below, so they are in place even when a printer
    // run has no item of the chapter to print.
    u.UnitTextN = " (N)";
    u.UnitTextNPerM = " (N/m)";
    u.UnitTextNPerCm = " (N/cm)";
    u.UnitTextNm = " (N･m)";
    u.UnitTextNcm = " (N･cm)";
    u.UnitTextNPerCm2 = " (N/cm~A2~B)";
    const CalcReportPageHooks& s = calcReportPageHooks();
    const DiagramProgramHooks& h = diagramProgramHooks();
    const bool printer = text::IsPrinterRun();
    if (printer) {
        bool any = false;
        // On paper one chosen item from 7 to 41 is enough to start the chapter; 39 does not count.
        // A file run skips this test.
        for (int item = 7; item <= 41; ++item)
            if (item != 39 && text::PrintItemOn(item)) any = true;
        if (!any) return;
        h.CloseDiagramPage();
    }
    eng::PrintChoices& c = eng::printChoices();
    // These parts read the results of the member design. Without it the chapter shrinks to the
    // secondary members, the N-value report and the foundation.
    if (MemberDesignDone()) {
        WriteAxialForceSection();
        s.ColumnCheckTable();
        RenderSectionCheckPages(2, c.PrintSectionGroups[0], 67);
        ColumnDesignReport();
        s.PrintBeamDesignSummary();
        RenderSectionCheckPages(3, c.PrintSectionGroups[1], 68);
        sections.BeamDesignReport();
        s.PrintFramingPlanHeading();
    }
    if (printer && text::PrintItemOn(34)) subProgramResultHooks().PrintSecondaryMemberResults();
    // JointDesignReport takes the code by reference and moves it on. If it leaves 0x3520, the
    // N-value report gets 0x3530; without member design the code goes from 0x3500 straight to
    // 0x3510.
    int16_t sectionCode = 0x3500;
    if (MemberDesignDone()) {
        JointDesignReport(sectionCode);
        PullOutForceFigures();
    }
    sectionCode = static_cast<int16_t>(sectionCode + 0x10);
    s.PrintNValueReportFromFile(sectionCode);
    sections.WriteFoundationChapter();
    if (MemberDesignDone()) sections.WriteOtherChecks();
}

void WriteAxialForceSection() {
    if (text::IsPrinterRun()) {
        const auto& items = eng::printChoices().PrintItems;
        // This switch is tested apart from the item loop: when it is off, the section is dropped
        // whatever items 8 to 28 say.
        if (!items[7].Enabled) return;
        bool any = false;
        for (int item = 7; item <= 28; ++item)
            if (text::PrintItemOn(item)) any = true;
        if (!any) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    // The wall stresses come first because that function writes the chapter title and the 3.1
    // entry, which must stand above the vertical loads.
    WriteBearingWallStresses();
    WriteVerticalLoadSection();
}

// ---- 3.1.1 bearing-wall stress figures

void WallStressLegend(int16_t fiveLines) {
    if (fiveLines != 0) {
        for (const char* line : {"  上から", "    壁倍率", "    負担水平力 （kN）",
                                 "    柱軸力     （kN）", "    β値"})
            eng::EndReportLine(line);
    } else {
        for (const char* line :
             {"  上段：壁倍率", "  中段：負担水平力 （kN）", "  下段：柱軸力     （kN）"})
            eng::EndReportLine(line);
    }
}

void WriteBearingWallStresses() {
    eng::CheckReportPageBreak();
    const bool printer = text::IsPrinterRun();
    bool chosen[6] = {};
    if (printer) {
        bool any = false;
        // The assignment stands before the || so that it runs for all six kinds; the other way
        // round, the first chosen kind would stop the rest from being read. Kind k belongs to
        // print item 7 + k.
        for (int k = 0; k < 6; ++k) any = (chosen[k] = text::PrintItemOn(7 + k)) || any;
        if (!any) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    if (chosen[0] || !printer) {
        eng::EndReportLine("3. 各部の設計");
        eng::RegisterSummaryItemFirst(56);
        core::AddContentsEntry("3.1. 軸力の算出", -1);
        eng::RegisterSummaryItemFirst(57);
    }
    // A file run gets the headings only; the figures and their legends are for paper.
    if (!printer) return;

    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const bool capacityCase = g.Routes.BearingWallCapacityChecks != 0;
    const int16_t passes = calc::loads().DirectionalMultipliersUsed != 0 ? 2 : 1;
    static const char* const kTitles[6] = {"風圧力による応力",   "地震力による応力",
                                           "許容耐力による応力", "風圧時めり込み",
                                           "地震時めり込み",     "引き抜き力"};
    bool printed = false;
    for (int16_t k = 0; k < 6; ++k) {
        // Kinds 2 to 5 also need the capacity check route, so a chosen item may still print
        // nothing.
        if (!chosen[k] || (k >= 2 && !capacityCase)) continue;
        if (printed) eng::CheckReportPageBreak();
        printed = true;
        if (k == 0) {
            eng::EndReportLine(g.Routes.AllowableStressRoute != 0
                                   ? "3.1.1. 耐力壁の応力"
                                   : "3.1.1. 水平力による耐力壁の応力");
            eng::RegisterSummaryItemFirst(58);
        }
        eng::EndReportLine(kTitles[k]);
        WallStressLegend(k >= 3 ? int16_t{-1} : int16_t{0});
        // The same variable is handed to all drawing calls of one kind and starts at -1 again for
        // the next kind.
        int16_t first = -1;
        // With 5 and 4 grid lines in the two directions and two passes, one kind makes (5 + 4) × 2
        // = 18 drawing calls.
        for (int16_t direction = 0; direction <= 1; ++direction)
            for (int16_t line = 1; line <= plan.UsedGridExtent[static_cast<size_t>(direction)];
                 ++line)
                for (int16_t pass = 0; pass < passes; ++pass)
                    chapterThreeFigureHooks().DrawWallElevation(k, direction, line, first, pass);
    }
}

}  // namespace report

/*
 * Drives one pass of the report: BeginReportRun resets the run's data, WriteChapters calls the
 * chapter functions in a fixed order, and EndReportRun closes the work files or the printer
 * document. RunReport chooses the path by PrintMode; the printer path shows run errors in a box,
 * while the file path closes down and passes them to the caller. Chapters arrive as a table of
 * functions, and other services are reached through replaceable hooks that get their defaults on
 * first use. Run state and hooks are shared by the whole program, so a replaced hook stays until
 * it is set again or ResetReportRun restores it.
 */
#include "report/report_run.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "calc/beams/member_output.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/seismic_forces.h"
#include "calc/driver/snow_loads.h"
#include "calc/driver/preparation.h"
#include "calc/driver/storey_extents.h"
#include "calc/members/tie_down_hardware.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/overflow_error.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/output_file.h"
#include "platform/ui.h"
#include "print/beam_figure.h"
#include "print/figures_state.h"
#include "report/chapter3.h"
#include "report/chapters.h"
#include "report_engine/diagram_link.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report_engine/run_services.h"
#include "report/chapter3_drift.h"
#include "report/chapter3_ground.h"
#include "report/summary_sheet.h"

namespace report {

namespace {

// The calculation output of this run: where the calculate command (or the batch, into its
// output folder) said, else the data file's own name with ".JDO".
std::string ResultDataFile() {
    const std::string& path = calc::driver().ResultDataPath;
    return path.empty() ? datafile::ResultDataPath(core::app().CurrentDataPath) : path;
}

namespace eng = report::engine;

TimberKindHooks DefaultTimberKindHooks() {
    return {.MarkUsedTimberKinds = calc::MarkUsedTimberKinds};
}

// The output path is worked out when the rewrite is called, not when the hook is built, so it
// follows the driver's and the application's paths of that moment.
PageReferenceHooks DefaultPageReferenceHooks() {
    return {.InitSummaryKeywords = eng::InitSummaryKeywords,
            .RewritePageReferences = [] { eng::RewritePageReferences(ResultDataFile()); }};
}

DiagramProgramHooks DefaultDiagramProgramHooks() {
    DiagramProgramHooks h;
    h.DiagramProgramRunning = [] { return eng::diagramLink().DiagramProgramRunning != 0; };
    h.WaitTmlrun = [] { eng::WaitTmlrun(); };
    h.BeginDiagramPages = eng::BeginDiagramPages;
    h.PrintDiagramSections = eng::PrintDiagramSections;
    h.StopTmlrun = [] { eng::StopTmlrun(0, 0, 0); };
    h.CloseDiagramPage = eng::CloseDiagramPage;
    h.RenderDiagramPages = eng::RenderDiagramPages;
    h.DiagramTitleList = [] {
        const eng::DiagramPages& d = eng::diagramPages();
        std::vector<std::pair<std::string, int16_t>> titles;
        // Stops at the shorter list, so a title without a page is left out: three titles and two
        // pages give two pairs.
        for (size_t i = 0; i < d.DiagramTitles.size() && i < d.DiagramTitlePages.size(); ++i)
            titles.emplace_back(d.DiagramTitles[i], d.DiagramTitlePages[i]);
        return titles;
    };
    return h;
}

SubProgramHooks DefaultSubProgramHooks() {
    return {.SubProgramVersion = [] { return std::string(); }};
}

ClockHooks DefaultClockHooks() {
    return {.CurrentYearMonth = [] {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
        localtime_r(&now, &tm);
        return std::pair<int, int>(tm.tm_year + 1900, tm.tm_mon + 1);
    }};
}

ResultCommandHooks DefaultResultCommandHooks() {
    return {.EnableResultCommands = [](const ReportRunFlags&) {
        core::mainWindowHooks().SetResultCommandsEnabled(true);
    }};
}

ResultDataHooks DefaultResultDataHooks() {
    return {.WriteResultData = [] {
        datafile::OutputResults& out = datafile::outputResults();
        // The column-check records this run wrote go into the file with it.
        out.ReportFileT = eng::lineEngine().ReportFilePathT;
        // The tie-down hardware of every column end and its uplift, read from the calculation's
        // own tables.
        out.hardwareCode = calc::GetHardwareCode;
        out.hardwareOverloaded = [](int16_t s, int16_t x, int16_t y, int16_t c, int16_t e) {
            return calc::IsHardwareOverloaded(s, x, y, c, e) != 0;
        };
        // The callback takes s, x, y, c, e, but the table is indexed e, c, s, x, y; the arguments
        // must be reordered here.
        out.upliftForce = [](int16_t s, int16_t x, int16_t y, int16_t c, int16_t e) {
            return core::ValueOrZero(calc::tieDown().HardwareForceTable, e, c, s, x, y);
        };
        datafile::WriteResultData(ResultDataFile(), calc::ZoneSectionRatios(),
                                  calc::OutputSnowLoads(), calc::OutputMemberResults());
    }};
}

bool PrinterMode() {
    return core::app().PrintMode == 1;
}

// Mid-long-term ... uplift: the name texts of the axial-force lists, after the number.
void NumberAxialForceSections() {
    ReportRunState& r = reportRun();
    const core::GeneralItems& g = core::general();
    const bool heavySnow = g.HeavySnowArea != 0;
    // The uplift case of its own is the pull-out load case of the route switches.
    const bool upliftCase = g.Routes.PullOutLoadCase != 0;
    // Entries 0, 3 and 4 are on in every run. A heavy-snow area adds 1 and 2, and entry 5 needs
    // the uplift case as well.
    r.AxialForceSections.fill(0);
    r.AxialForceSections[0] = 1;
    if (heavySnow) r.AxialForceSections[1] = r.AxialForceSections[2] = 1;
    r.AxialForceSections[3] = r.AxialForceSections[4] = 1;
    if (heavySnow && upliftCase) r.AxialForceSections[5] = 1;
    // Entry 0 changes its name in a heavy-snow area, because the plain long-term list then becomes
    // entry 2. Without heavy snow, the uplift case gets no list of its own and is named in the
    // title of entry 4 instead.
    const std::array<std::string, 7> names{heavySnow ? ") 柱の中長期軸力" : ") 柱の長期軸力",
                                           ") 柱の短期鉛直軸力",
                                           heavySnow ? ") 柱の長期軸力" : "",
                                           ") 柱の積雪時軸力",
                                           !heavySnow && upliftCase
                                               ? ") 引き抜き用軸力（長期床梁たわみ検討用軸力）"
                                               : ") 長期床梁たわみ検討用軸力",
                                           ") 引き抜き用軸力",
                                           ") 柱の鉛直軸力一覧"};
    // Only lists that are on take a number, so the numbers have no gaps. Without heavy snow,
    // entries 0, 3 and 4 become (1), (2) and (3), and the closing list (4). With heavy snow and
    // the uplift case all six are on, and the closing list is (7).
    int16_t number = 0;
    for (size_t i = 0; i < 6; ++i) {
        r.AxialForceSectionTitles[i].clear();
        if (r.AxialForceSections[i] != 0)
            r.AxialForceSectionTitles[i] = "   (" + core::FormatInteger(++number) + names[i];
    }
    r.AxialForceSectionTitles[6] = "   (" + core::FormatInteger(++number) + names[6];
    // With polygon floor division these two titles are fixed, whatever numbers the count above
    // gave them.
    if (g.Routes.PolygonFloorDivision != 0) {
        r.AxialForceSectionTitles[0] = "   (1) 鉛直荷重算定";
        r.AxialForceSectionTitles[6] = "   (2) 柱の鉛直軸力一覧";
    }
}

// The run's own chapters, steps 3 to 9.
void WriteChapters(const ReportRunFlags& flags, const ReportChapters& h) {
    const DiagramProgramHooks& diagrams = diagramProgramHooks();
    const eng::PrintChoices& r = eng::printChoices();
    const bool printer = PrinterMode();
    if (printer) {
        // Must come before anything is printed: StampFirstPages keeps a page that is already set,
        // so pages left from an earlier printing would otherwise survive into this one.
        eng::ClearPageReferences();
        pageReferenceHooks().InitSummaryKeywords();
        h.PrintCoverAndContents();
    }
    h.WriteChapter1();
    if (printer) h.WriteFramingPlanHeadings();
    h.WriteChapter2();
    h.WriteHorizontalForceSections();
    h.WriteVerticalPlaneCheck();
    h.WriteHorizontalPlaneCheck();

    // Stays false in file mode. In printer mode one non-zero part is enough to call chapter 3,
    // even when no member design was calculated.
    bool subReport = false;
    if (printer) {
        for (int16_t part : r.SubReportParts) subReport = subReport || part != 0;
        // Entry 0 decides both diagram steps: the start here, before chapter 3, and the printing
        // after the anchor bolts.
        if (r.DiagramSections[0] != 0) {
            if (diagrams.DiagramProgramRunning()) diagrams.WaitTmlrun();
            diagrams.BeginDiagramPages();
        }
    }
    if (flags.MemberDesignDone == -1 || subReport) h.WriteChapter3();
    if (flags.SecondaryDesignDone == -1) h.PrintSecondaryDesign();
    if (flags.MemberDesignDone == -1) h.WriteAnchorBolts();

    if (printer && r.DiagramSections[0] != 0) {
        // Asked again because chapter 3, the secondary design and the anchor bolts may have been
        // written since the first wait.
        if (diagrams.DiagramProgramRunning()) diagrams.WaitTmlrun();
        diagrams.PrintDiagramSections();
    }
    if (flags.MemberDesignDone != 0) {
        h.PrintBeamStressTables(0);
        h.PrintBeamStressTables(1);
    }
    eng::LineEngine& e = eng::lineEngine();
    if (printer && r.PrintItems[0].Ticked && e.PrintOptions[2] != 0) {
        // The contents come last, once their page numbers are known.
        if (e.DiagramPageOpen != 0) e.PageMarksEnabled = 0;
        eng::NewPrinterPage(false);
        h.WriteContents();
        e.PageMarksEnabled = 0;
    }
}

// Works in two guarded stages, so that EndReportRun is called even when a chapter stopped the
// printing, and an error while ending gets its own message.
void RunOnPrinter(const ReportRunFlags& flags, const ReportChapters& chapters) {
    auto& a = core::app();
    // Becomes true only after the last chapter. The page rewrite depends on it, since a stopped
    // run can leave parts without a stamped page.
    bool completed = false;
    try {
        platform::PrinterSurface* p = eng::lineEngine().Printer;
        if (p == nullptr) throw core::RunError(482, "プリンタに問題があります。");
        // A printer that cannot print fails here, before any report text.
        const float x = static_cast<float>(core::ToLong(p->CurrentX));
        const float y = static_cast<float>(core::ToLong(p->CurrentY));
        p->PrintLine("  ");
        p->CurrentX = x;
        p->CurrentY = y;
        BeginReportRun();
        WriteChapters(flags, chapters);
        completed = true;
    } catch (const core::RunError& err) {
        // A cancel by the user is also raised as a RunError, but needs no message.
        if (!core::IsPrintCancel(err))
            platform::ui().MessageBox(err.text, a.ProductName, platform::BoxButtons::Ok,
                                      platform::BoxIcon::Warning);
    } catch (const std::overflow_error&) {
        // The polygon library's overflow in a figure, worded as every overflow.
        platform::ui().MessageBox(core::kOverflowText, a.ProductName, platform::BoxButtons::Ok,
                                  platform::BoxIcon::Warning);
    }
    try {
        EndReportRun(flags);
        // Comes after EndReportRun, and only with page numbering 2, the mode in which last pages
        // are stamped at each page end.
        if (completed && a.PageNumbering == 2) pageReferenceHooks().RewritePageReferences();
    } catch (const core::RunError& err) {
        if (!core::IsPrintCancel(err))
            platform::ui().MessageBox(err.text, a.ProductName, platform::BoxButtons::Ok,
                                      platform::BoxIcon::Warning);
    }
}

}  // namespace

ReportRunState& reportRun() {
    static ReportRunState state;
    return state;
}

ReportChapters ProgramChapters(const calc::Run& run) {
    // Designated initialisers must follow the member order of ReportChapters, so a new chapter
    // needs the same place in both.
    return {.PrintCoverAndContents = PrintCoverAndContents,
            .WriteContents = WriteContents,
            .WriteChapter1 = WriteChapter1,
            .WriteFramingPlanHeadings = WriteFramingPlanHeadings,
            .WriteChapter2 = WriteChapter2,
            .WriteHorizontalForceSections = WriteHorizontalForceSections,
            .WriteVerticalPlaneCheck = WriteVerticalPlaneCheck,
            .WriteHorizontalPlaneCheck = WriteHorizontalPlaneCheck,
            .WriteChapter3 = [&run] { WriteChapter3(run); },
            .PrintSecondaryDesign = PrintSecondaryDesign,
            .WriteAnchorBolts = WriteAnchorBolts,
            .PrintBeamStressTables = PrintBeamStressTables};
}

TimberKindHooks& timberKindHooks() {
    static TimberKindHooks hooks = DefaultTimberKindHooks();
    return hooks;
}

PageReferenceHooks& pageReferenceHooks() {
    static PageReferenceHooks hooks = DefaultPageReferenceHooks();
    return hooks;
}

DiagramProgramHooks& diagramProgramHooks() {
    static DiagramProgramHooks hooks = DefaultDiagramProgramHooks();
    return hooks;
}

SubProgramHooks& subProgramHooks() {
    static SubProgramHooks hooks = DefaultSubProgramHooks();
    return hooks;
}

ClockHooks& clockHooks() {
    static ClockHooks hooks = DefaultClockHooks();
    return hooks;
}

ResultCommandHooks& resultCommandHooks() {
    static ResultCommandHooks hooks = DefaultResultCommandHooks();
    return hooks;
}

ResultDataHooks& resultDataHooks() {
    static ResultDataHooks hooks = DefaultResultDataHooks();
    return hooks;
}

// The page reference table is not reset here; a printed run clears it itself in WriteChapters.
void ResetReportRun() {
    reportRun() = ReportRunState{};
    timberKindHooks() = DefaultTimberKindHooks();
    pageReferenceHooks() = DefaultPageReferenceHooks();
    diagramProgramHooks() = DefaultDiagramProgramHooks();
    subProgramHooks() = DefaultSubProgramHooks();
    clockHooks() = DefaultClockHooks();
    resultCommandHooks() = DefaultResultCommandHooks();
    resultDataHooks() = DefaultResultDataHooks();
    ResetChapterThreeServices();
    eng::printChoices() = eng::PrintChoices{};
}

void ResetReportState() {
    print::ResetFigureState();
    ResetReportRun();
}

void InstallReportHooks() {
    eng::InstallLineEngineHooks();
    core::printDialogHooks().EnablePrintItems = eng::EnablePrintItems;
    // The lambda selects the overload that takes a calc::Run; the bare name RunReport would be
    // ambiguous.
    eng::reportRunService() = {
        [](const calc::Run& run, const ReportRunFlags& flags) { RunReport(run, flags); },
        BeginReportRun, EndReportRun, ReloadResultText};
    InstallSummarySheetHooks();
    InstallStoreyDriftService();
}

void RunReport(const calc::Run& run, const ReportRunFlags& flags) {
    // The chapter table is a temporary that refers to `run`; it is used only during this call, so
    // the reference stays valid.
    RunReport(flags, ProgramChapters(run));
}

void RunReport(const ReportRunFlags& flags, const ReportChapters& chapters) {
    // Stored before either path starts, so chapters can read the flags from the run state.
    reportRun().Flags = flags;
    if (PrinterMode()) {
        RunOnPrinter(flags, chapters);
        return;
    }
    try {
        BeginReportRun();
        WriteChapters(flags, chapters);
    } catch (...) {
        // The work files are closed and the print items follow the calculation, whatever
        // stopped the report; the error itself goes on to the calculation.
        try {
            // A second error while closing is swallowed, so the caller receives the one that
            // stopped the report.
            EndReportRun(flags);
        } catch (...) {
        }
        throw;
    }
    // Stands outside the try block so that it is not called twice. If it throws, the result data
    // and the closing messages are skipped.
    EndReportRun(flags);

    // Follows EndReportRun because the output takes its column-check records from a work file,
    // which must be closed by then.
    if (flags.MemberDesignDone == -1) resultDataHooks().WriteResultData();
    // The verdict of the run: "ＯＫ！" follows no error line, whatever check wrote it (beams,
    // diaphragms, footings, zoning and uplift hardware log errors that NgCount leaves out).
    eng::AddClosingOkLine();
    core::AddCalcMessage("終了しました。", -1, -1, -1, -1, -1, -1);
    core::ScrollMessagesToEnd();
    ReloadResultText();
}

void ReloadResultText() {
    ReportRunState& r = reportRun();
    r.ResultTextNew = -1;
    r.ResultTextReload = -1;
}

// Prepares both modes. The column results, line buffer, storey extents, list titles and timber
// kinds are renewed every time; the figure tables and line counters only when the work files are
// rebuilt.
void BeginReportRun() {
    auto& a = core::app();
    core::Plan& plan = core::plan();
    // Clears the forces and ratios of an earlier run, so that no old value remains in a column
    // this run does not reach.
    for (int level = 0; level <= 8; ++level) {
        plan.ColumnTable[level].ForEach([](core::ColumnRecord& c) {
            c.AxialForceMidLong = c.AxialForceShort = 0;
            c.AxialRatioMidLong = c.AxialRatioShort = 0;
            c.EndRatioMidLong = c.EndRatioShort = 0;
            c.MaxBendingRatio = 0;
        });
    }
    eng::LineEngine& e = eng::lineEngine();
    ReportRunState& r = reportRun();
    e.DiagramPageOpen = 0;
    if (PrinterMode()) {
        // EndReportRun reads this flag: non-zero ends the document, zero drops it.
        a.PrintRunActive = -1;
        e.CurrentPageNumber = a.FirstPageNumber[1];
        e.ReportFontSize = 9.6f;
        eng::BeginPrinterPages();
    } else {
        eng::EnablePrintItems(0);  // nothing is printed while the report is rebuilt
        eng::OpenReportFiles();
        // Wind beams are counted over all levels because they get figure entries in addition to
        // the checked beams.
        int32_t windBeams = 0;
        for (int level = 0; level <= 8; ++level)
            for (int16_t i = 0; i < plan.BeamCount[level]; ++i)
                if (plan.BeamTable[level][i].WindBeam != 0) ++windBeams;
        print::BeamFigureTable& figures = print::beamFigureTable();
        // One zeroed entry per checked beam and wind beam: 12 checked and 3 wind beams give 15. A
        // negative check count is taken as 0, as the cast to size_t would turn it into a huge
        // size.
        figures.BeamFigureLines.assign(
            static_cast<size_t>(std::max<int32_t>(plan.CheckBeamCount, 0) + windBeams), 0);
        figures.BeamFigureCount = 0;
        // The list and its count are cleared together, because the count must equal the list's
        // size.
        r.ColumnFigureList.clear();
        r.ColumnFigureCount = 0;
        a.ReportLineNumber = 1;
        a.ContentsCount = 0;
    }
    eng::ClearReportLine();
    calc::UpdateStoreyExtents();
    // Must run before the chapters, since chapter 3 takes its list choice and titles from the run
    // state.
    NumberAxialForceSections();
    timberKindHooks().MarkUsedTimberKinds(1, r.UsedTimberKinds);
}

// Printer mode returns from within its own branch, so the print items and result commands below
// are touched only after a file-mode run.
void EndReportRun(const ReportRunFlags& flags) {
    auto& a = core::app();
    eng::LineEngine& e = eng::lineEngine();
    if (PrinterMode()) {
        platform::PrinterSurface* p = e.Printer;
        if (p == nullptr) return;  // the run never began
        if (a.PrintRunActive != 0) {
            // An open diagram page ends the document directly; otherwise the last step goes
            // through the line engine's page change.
            if (e.DiagramPageOpen != 0)
                p->EndDoc();
            else
                eng::NewPrinterPage(true);
            return;
        }
        p->KillDoc();
        if (eng::printChoices().DiagramsRequested != 0) {
            // An error from stopping the diagram program is ignored, as the document has already
            // been dropped.
            try {
                diagramProgramHooks().StopTmlrun();
            } catch (const core::RunError&) {
            }
        }
        return;
    }
    // A failed close is held back until the commands and print items are enabled again, then
    // thrown at the end.
    std::optional<core::RunError> failure;
    try {
        eng::CloseReportFiles(true);
    } catch (const core::RunError& err) {
        failure = err;
    }
    resultCommandHooks().EnableResultCommands(flags);
    // Lifts the state 0 that BeginReportRun set. The secondary design is tested first: if it was
    // done the state is 3; with only the member design it is 2, and with neither it is 1.
    eng::EnablePrintItems(flags.SecondaryDesignDone == -1 ? 3
                          : flags.MemberDesignDone == -1  ? 2
                                                          : 1);
    core::ScrollMessagesToEnd();
    if (failure) throw *failure;
}

}  // namespace report

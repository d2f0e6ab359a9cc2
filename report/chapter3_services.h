#pragma once
// What chapter 3 calls of other layers, one struct per service: the figures of print/, the
// calculation's own report pages, its beam checks and the sub program's results. Each defaults
// to its owner's function; tests replace them. The chapter's own sections are no hook: the
// chapter calls them directly (ChapterThreeSections, BeamStressParts take stand-ins in tests).
#include <cstdint>
#include <functional>
#include <vector>

namespace calc {
struct Run;
struct WindBeamBlock;
}  // namespace calc

namespace report {

// The figures of print/ drawn beside or below the chapter's text.
struct ChapterThreeFigureHooks {
    // Elevation of the bearing walls of one grid line for a stress kind 0..5.
    std::function<void(int16_t kind, int16_t direction, int16_t line, int16_t& firstFigure,
                       int16_t pass)>
        DrawWallElevation;
    // Plan of one level or storey with the forces of a figure kind.
    std::function<void(int16_t level, int16_t kind, int16_t marks, int16_t useGridPoints,
                       int16_t direction, int16_t sense)>
        DrawForcePlan;
    std::function<void(int16_t level, int16_t kind, int16_t a, int16_t b, int16_t flag)>
        DrawStoreyPlan;
    // The column figure beside the block just printed, its top `lines` report lines up.
    std::function<void(int16_t kind, int16_t lines)> DrawColumnFigure;
    // The beam figure into its file (report line of its top edge) or onto the printer
    // (linesUp report lines above the print position).
    std::function<void(int16_t loadCount, int16_t kind, int16_t direction, int16_t line,
                       int16_t start, int16_t end, float span,
                       const std::vector<int16_t>& pointLoads, int32_t reportLine, int16_t outline)>
        WriteBeamFigure;
    std::function<void(int16_t loadCount, int16_t kind, int16_t direction, int16_t line,
                       int16_t start, int16_t end, float span,
                       const std::vector<int16_t>& pointLoads, int16_t linesUp, int16_t outline)>
        PrintBeamFigure;
};
ChapterThreeFigureHooks& chapterThreeFigureHooks();

// The calculation's own report pages the chapter prints.
struct CalcReportPageHooks {
    // Section 3.2's column-check table.
    std::function<void()> ColumnCheckTable;
    // Section 3.3's summary with its list of largest ratios, and the printed framing plans.
    std::function<void()> PrintBeamDesignSummary;
    std::function<void()> PrintFramingPlanHeading;
    // The N-value report read from the result file, numbered from the packed section code.
    std::function<void(int16_t sectionCode)> PrintNValueReportFromFile;
    // Vertical-load tables of the polygon floor division.
    std::function<void()> PrintVerticalLoadTables;
    // The overturning tables and the short-term ground-pressure text of a run.
    std::function<void(const calc::Run&)> PrintOverturningTable, PrintOverturningText;
    // Section 3.6.7.
    std::function<void()> PrintSlabDesign;
};
CalcReportPageHooks& calcReportPageHooks();

// The calculation's beam checks behind a 3.3.2 block.
struct BeamCheckHooks {
    // Runs the beam check of design record (level, entry) with the end-hardware check on;
    // mode receives 1 for the detailed (station) analysis, else 0.
    std::function<void(int16_t level, int16_t entry, int16_t detailedRequest, int16_t& mode)>
        DesignBeam;
    // Examines wind-resisting span record (level, spanIndex) into the block handed in.
    std::function<void(calc::WindBeamBlock& block, int16_t level, int16_t spanIndex)>
        DesignWindBeam;
};
BeamCheckHooks& beamCheckHooks();

// The sub program's results printed in the report (printer mode): the secondary members
// (print item 34) and the foundation, in place of the built-in text.
struct SubProgramResultHooks {
    std::function<void()> PrintSecondaryMemberResults;
    std::function<void()> PrintFoundationResults;
};
SubProgramResultHooks& subProgramResultHooks();

// Every hook above back to its default.
void ResetChapterThreeHooks();

}  // namespace report

#pragma once
// Chapter 3 of the report, "3. 各部の設計": the driver and its sections below the entry point
// WriteChapter3 of chapters.h. Section 3.1 (axial forces: bearing-wall stress figures,
// the vertical load takedown tables, the axial-force list and its CSV, the axial-force
// figures), 3.2.2 (one block per registered column), 3.5 (joint design: uplift tables), and
// the sections the driver calls that are written elsewhere (beams, foundation, other checks).
#include <cstdint>
#include <functional>
#include <string>

namespace datafile {
class FileChannel;
}

namespace report {

// Unit texts the member sections of chapter 3 append to their values; set at every start of
// the chapter and kept after it (the anchor-bolt section reads UnitTextNm).
struct ChapterThreeUnits {
    std::string UnitTextN, UnitTextNPerM, UnitTextNPerCm, UnitTextNm, UnitTextNcm, UnitTextNPerCm2;
};
ChapterThreeUnits& chapterThreeUnits();

// Where chapter 3 meets code built elsewhere: the figures drawn on the printer, the member
// sections of other layers and the sub program's and N-value report's printing. Each defaults
// to its owner's function (or a "not implemented" error until that exists); tests replace them.
struct ChapterThreeServices {
    // Elevation of the bearing walls of one grid line for a stress kind 0..5.
    std::function<void(int16_t kind, int16_t direction, int16_t line, int16_t& firstFigure, int16_t pass)>
        DrawWallElevation;
    // Plan of one level or storey with the forces of a figure kind.
    std::function<void(int16_t level, int16_t kind, int16_t marks, int16_t useGridPoints, int16_t direction,
                       int16_t sense)>
        DrawForcePlan;
    std::function<void(int16_t level, int16_t kind, int16_t a, int16_t b, int16_t flag)> DrawStoreyPlan;
    // The column figure beside the block just printed, its top `lines` report lines up.
    std::function<void(int16_t kind, int16_t lines)> DrawColumnFigure;
    // Section 3.2's column-check table.
    std::function<void()> ColumnCheckTable;
    // Section 3.3's summary with its list of largest ratios, and the printed framing plans.
    std::function<void()> PrintBeamDesignSummary;
    std::function<void()> PrintFramingPlanHeading;
    // The sub program's secondary-member results (printer mode, print item 34).
    std::function<void()> PrintSecondaryMemberResults;
    // The N-value report read from the result file, numbered from the packed section code.
    std::function<void(int16_t sectionCode)> PrintNValueReportFromFile;
    // Vertical-load tables of the polygon floor division.
    std::function<void()> PrintVerticalLoadTables;
    // The sections of this chapter written apart: 3.3.2 beams, 3.6 ground and foundation,
    // 3.7 other checks.
    std::function<void()> BeamDesignReport, WriteFoundationChapter, WriteOtherChecks;
};
ChapterThreeServices& chapterThreeServices();
// Every service back to its default.
void ResetChapterThreeServices();

// ---- driver and section 3.1
void WriteAxialForceSection();
void WriteBearingWallStresses();
// fiveLines: -1 the five-line legend of the embedment and pull-out kinds, 0 the three-line one.
void WallStressLegend(int16_t fiveLines);
void WriteVerticalLoadSection();
void WriteTakedownTable(int16_t loadCase);
void WriteSillLoadTable(int16_t loadCase);
// listAlone: non-zero when no takedown table precedes the list (it is then numbered (1)).
void WriteAxialForceList(int16_t listAlone);
// The CSV block of the list into a text file the caller opened (and closes).
void WriteAxialForceCsv(datafile::FileChannel& out);
void WriteAxialForceFigures();

// ---- 3.2.2 columns
void ColumnDesignReport();
// File mode: the column figure `kind` belongs to the current report line.
void AddColumnFigureRef(int16_t kind);

// ---- 3.5 joints. The section code is packed (0x3500 is 3.5.) and advanced by 0x10 per table.
void JointDesignReport(int16_t& sectionCode);
// caseFlag 1 on the allowable-stress route, 0 on the wall-quantity route.
void UpliftTable(int16_t caseFlag, int16_t sectionCode);
void ColumnHeadUpliftTable(int16_t sectionCode);
void PullOutForceFigures();
// Name of tie-down hardware code -1..9 (the through column and the kinds), empty otherwise.
std::string TieDownHardwareName(int16_t code);

// ---- sections built later
void BeamDesignReport();       // 3.3.2
void WriteFoundationChapter();  // 3.6
void WriteOtherChecks();        // 3.7

}  // namespace report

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

namespace calc {
struct Run;
}  // namespace calc

namespace report {

// Unit texts the member sections of chapter 3 append to their values; set at every start of
// the chapter and kept after it (the anchor-bolt section reads UnitTextNm).
struct ChapterThreeUnits {
    std::string UnitTextN, UnitTextNPerM, UnitTextNPerCm, UnitTextNm, UnitTextNcm, UnitTextNPerCm2;
};
ChapterThreeUnits& chapterThreeUnits();

// The chapter's own sections written apart (3.3.2 beams, 3.6 ground and foundation, 3.7
// other checks), in the order the chapter calls them. WriteChapter3 calls the program's, which
// write from the run they are made for; a test that needs a stand-in section passes a table of
// its own.
struct ChapterThreeSections {
    std::function<void()> BeamDesignReport, WriteFoundationChapter, WriteOtherChecks;
};
ChapterThreeSections ProgramChapterThreeSections(const calc::Run& run);
void WriteChapter3(const ChapterThreeSections& sections);
// The chapter's hooks (chapter3_services.h) and units back to their start.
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
void BeamDesignReport();                            // 3.3.2
void WriteFoundationChapter(const calc::Run& run);  // 3.6
void WriteOtherChecks();                            // 3.7

}  // namespace report

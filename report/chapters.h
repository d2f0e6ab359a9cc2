#pragma once
// The chapter and section writers the report run calls, in the order it calls them. Each
// decides for itself, in printer mode, whether its report item is ticked.
#include <cstdint>

namespace calc {
struct Run;
}  // namespace calc

namespace report {

void PrintCoverAndContents();     // cover page, and the contents when they carry no page numbers
void WriteContents();             // contents with page numbers, at the end of a printed report
void WriteChapter1();             // 1. general items
void WriteFramingPlanHeadings();  // 1.5 framing plans (printer only)
void WriteChapter2();             // 2.1-2.2 bearing walls
void WriteHorizontalForceSections();       // 2.3-2.4
void WriteVerticalPlaneCheck();            // 2.5
void WriteHorizontalPlaneCheck();          // 2.6
void WriteChapter3(const calc::Run& run);  // 3. members, from the run's results
void PrintSecondaryDesign();               // 3.8 secondary design
void WriteAnchorBolts();                   // 3.9 sill anchor bolts
void PrintBeamStressTables(int16_t kind);  // 0 stress tables, 1 check-ratio tables

}  // namespace report

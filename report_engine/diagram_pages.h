#pragma once
// Diagram pages of the outside stress-diagram program inside a printed report.
//
// The program delivers its diagrams as drawing-command files in the program folder:
// "_print_.txt" (kind 1, six diagram sections), "_print2_.txt" (kind 2), "_print3_.txt"
// (kind 3). A file is a header (page size in the program's device units) up to the line
// holding STARTDOC, which must be among the first 21 lines, then one command per line:
// STARTPAGE, ENDPAGE, FONT, PEN, TEXTOUT, MOVETO, LINETO, CIRCLE, ENDDOC. The pages are scaled
// to the printer's printable area, keeping their proportions, and drawn on the report's
// printer surface (printer runs only).
//
// "_print_.txt" is indexed by pages before chapter 3; each section begins at the page of its
// marker ("$$$4.1$$$" ... "$$$5.4$$$"). Sections 2 and 3 are drawn inside chapter 3, the others
// after it. Heading texts with markers become the report's own chapter headings, and the
// drawn section titles are collected for the table of contents.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace report::engine {

inline constexpr const char* kDiagramPageIndexFile = "_PrintD_.txt";
constexpr int kDiagramSectionCount = 6;
constexpr int32_t kDiagramLastPage = 2147483647;

// Pen and font as the FONT and PEN commands set them, in printer pixels.
struct DiagramPenState {
    int16_t Style = 0;  // 0 solid .. 5 none
    int32_t Width = 1;
    int32_t Colour = 0;  // 0x00BBGGRR
};
struct DiagramFontState {
    int32_t Height = 0;
    int32_t Width = 0;
    int16_t Escapement = 0;   // tenths of a degree
    int16_t Orientation = 0;  // tenths of a degree
    int16_t Charset = 0;
    std::string Face;
};

struct DiagramPages {
    // --- renderer (one printer run at a time)
    float DiagramScaleX = 0;
    float DiagramScaleY = 0;
    float DiagramScale = 0;  // the smaller of the two
    DiagramPenState DiagramPen;
    DiagramFontState DiagramFont;  // kept from one rendering to the next within a run
    int32_t CurrentPointX = 0;     // printer pixels
    int32_t CurrentPointY = 0;

    // --- page index of "_print_.txt"
    std::vector<int32_t> DiagramLineIndex;  // page number of each line
    // Entry i: the page of the (last) marker of section i, 0 when absent; entry 6 the end.
    std::array<int32_t, kDiagramSectionCount + 1> DiagramCommandPages{};

    // --- contents entries of the drawn diagram sections, for the table of contents
    std::vector<std::string> DiagramTitles;
    std::vector<int16_t> DiagramTitlePages;
    int16_t DiagramTitleCount() const { return static_cast<int16_t>(DiagramTitles.size()); }

    // A pause while a file is still held by its writer; a test replaces it.
    std::function<void(int32_t milliseconds)> Sleep;
};

DiagramPages& diagramPages();
void ResetDiagramPages();

// The drawing-command file of a kind (1, 2 or 3) in the program folder.
std::string DiagramFilePath(int16_t kind);
// Waits until the outside program has let go of the file: up to 20 tries, 400 ms apart,
// then goes on in any case. A missing file is created empty.
void WaitForDiagramFileRelease(const std::string& path);
// The lines of a drawing-command file (CP932 on disk); a RunError when it cannot be read.
std::vector<std::string> ReadDiagramLines(const std::string& path);

// ---- rendering
// The whole file of `kind`; clears the contents entries first.
void RenderDiagramPages(int16_t kind);
// The pages first <= p < last of the file (page numbers as IndexDiagramPages counts them).
// `firstPageFlag` set: the first page goes on the printer's current page and the flag is
// cleared. `summaryItem` > 0 gives that summary-sheet item this part's first and last page.
void RenderDiagramFile(int16_t kind, int32_t firstPage, int32_t lastPage, int16_t& firstPageFlag,
                       int16_t summaryItem);
// Before a report section: when diagrams are requested for this run and a diagram page is
// still open, the report continues on a new printer page.
void CloseDiagramPage();

// ---- drawing primitives on the report's printer surface, in printer pixels
void DiagramTextOut(int32_t x, int32_t y, const std::string& text);
void DiagramMoveTo(int32_t x, int32_t y);
void DiagramLineTo(int32_t x, int32_t y);
void DiagramCircle(int32_t x, int32_t y, int32_t r);
void SetDiagramFont(int32_t height, int32_t width, int16_t escapement, int16_t orientation,
                    int16_t charset, const std::string& face);
void SetDiagramPen(int16_t style, int32_t width, int32_t colour);

// ---- page index, sections and headings
void IndexDiagramPages();
// IndexDiagramPages, then the contents entries cleared; before chapter 3 of a printer run.
void BeginDiagramPages();
// The chosen sections 0, 1, 4 and 5, in this order; after chapter 3.
void PrintDiagramSections();
// A drawn text with a section marker turned into the report's heading (two lines joined by
// CR LF where a chapter line goes above the section line); records contents entries.
std::string TranslateDiagramHeading(const std::string& text);
// One contents line of a diagram title: the title over 89 "-", the page right-aligned in 5
// bytes when the contents show page numbers, then an empty line.
void WriteContentsLine(const std::string& title, int16_t page);

}  // namespace report::engine

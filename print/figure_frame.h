#pragma once
// What the plan figures share: the transform from plan metres to paper twips, the paper
// position of a grid node and the test for levels with members marked for individual output.
//
// Paper coordinates are twips of the printer's default scale from the top-left corner of the
// printable area, x to the right, y downwards. Plan coordinates are metres, x to the right
// along the X grid, y upwards along the Y grid, grid line 1 of each direction at 0.
#include <cstdint>
#include <string>

#include "platform/printer_surface.h"

namespace print {

// The transform of the plan figure being drawn. A plan drawer sets all three at the start of
// each figure; everything else only reads them. They keep their values until the next figure.
struct FigureFrame {
    int32_t FigureOriginX = 0;  // paper x of plan x = 0
    int32_t FigureOriginY = 0;  // paper y of plan y = 0
    float FigureScale = 0;      // twips per metre
};

FigureFrame& figureFrame();

// Paper point of a plan point: round(scale * x + originX), round(originY - scale * y), halves
// to the even neighbour.
void WorldToPaper(float x, float y, int32_t& paperX, int32_t& paperY);

// Paper x and y of the grid node (X line i, Y line j). With useGridPoints non-zero the node
// is the intersection moved by the grid bends (GridPoints); with 0 the straight grid lines
// (GridPosition), in which case x does not read j and y does not read i.
float GridNodePaperX(int16_t useGridPoints, int16_t i, int16_t j);
float GridNodePaperY(int16_t useGridPoints, int16_t i, int16_t j);

// -1 when the level has a live column marked for its detailed check or a beam span with beams
// marked for individual output, else 0.
int16_t LevelHasOutputMembers(int16_t level);

// Prints the report lines waiting above a plan figure (its heading). A plan needs the page
// above 80 % of its height: when the print position plus the waiting lines reaches that line,
// a new page is begun first, so that heading, notes and plan stand together on it.
void FlushPlanHeading();

}  // namespace print

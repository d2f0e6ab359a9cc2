#pragma once
// Floor sections of the project data file: the floor cells of a level (":NEDA_DIRECTION" +
// level number), the dense cell form of very old files (":NETA_DIRECTION", read only) and the
// polygon floor panels (":PNEDA").
//
// The file keeps the special floors s1-s14 in an older bit code than memory. The cell readers
// leave the codes in the file code; ConvertFloorCodesToNew turns them into the memory code
// once the whole file has been read. The panel reader converts at once.
#include <cstdint>
#include <vector>

#include "core/plan.h"

namespace datafile {

class DataRead;
class FileChannel;

// File code -> memory code. Base kinds and 0 stay; a special-floor code gives its memory code
// plus the joist direction. A code whose bits under 0x7070 match no special floor has no
// memory code: the result is 0 (IsKnownFileFloorCode tells the readers beforehand).
int16_t FloorCodeOldToNew(int16_t code);
// Memory code -> file code; a code whose bits under 0x1078 match no special floor gives 0.
int16_t FloorCodeNewToOld(int16_t code);
bool IsKnownFileFloorCode(int32_t code);

// Every cell of levels 0-8 from the file code to the memory code.
void ConvertFloorCodesToNew(core::Plan& plan);
void ConvertFloorCodesToNew();  // the open project's

void ReadJoistDirectionSection(DataRead& ch, int16_t number);
void ReadOldJoistDirectionSection(DataRead& ch, int32_t number);
void WriteJoistDirectionSection(FileChannel& ch, int16_t level);
void ReadFloorPanelSection(DataRead& ch);
// After the whole file is read: every floor panel's corners in the plan editor's order
// (counter-clockwise from the lowest corner, geometry::OrderPanelOutline), whichever way the
// file lists them, a corner given twice in a row once. A panel that crosses itself refuses the file
// (SectionReadError naming its line on `ch`, the channel the file was read from).
void OrderFloorPanelOutlines(DataRead& ch);
void WriteFloorPanelSection(FileChannel& ch);

}  // namespace datafile

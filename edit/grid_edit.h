#pragma once
// Inserting and deleting grid lines. Members store grid-line numbers, so both operations
// renumber every member, cell, panel, bend and member-check registration, and remove what the
// change would leave without a line. They change the tables only: the caller refreshes the
// grid positions, the names and the occupancy map and invalidates the results.
//
// Direction 0 is X, 1 is Y. A direction or line number outside the grid is an error of the
// caller: the internal-error box, and nothing changes.
#include <cstdint>
#include <string>

namespace core {

// A new line newLine (= after + 1) between lines after and after + 1; the lines from newLine
// up move up by one. Spacings are in 1/100000 m.
void InsertGridLine(const int16_t& direction, const int16_t& after, const int16_t& newLine,
                    const int32_t& spacingBefore, const int32_t& spacingAfter,
                    const std::string& name);
// Removes the line; the lines above it move down by one.
void DeleteGridLine(const int16_t& direction, const int16_t& line);
// Asks for a name and inserts a line at the position (metres from the first line), or warns
// when the position is off the grid or within 1 mm of a line.
void AddGridAtPick(const int16_t& direction, const float& position);

// Remove every entry of one kind that lies on the line.
void DeleteColumnsOnGridLine(const int16_t& direction, const int16_t& line);
void DeleteBeamsOnGridLine(const int16_t& direction, const int16_t& line);
void DeleteLineLoadsOnGridLine(const int16_t& direction, const int16_t& line);
void DeleteFloorSegmentsOnGridLine(const int16_t& direction, const int16_t& line);
void DeleteBearingWallsOnGridLine(const int16_t& direction, const int16_t& line);
void DeleteWallsOnGridLine(const int16_t& direction, const int16_t& line);
void DeleteFloorPanelsOnGridLine(const int16_t& direction, const int16_t& line);
void DeleteGridBendsOnGridLine(const int16_t& direction, const int16_t& line);
void DeleteCheckBeamsOnGridLine(const int16_t& direction, const int16_t& line);

}  // namespace core

#pragma once
// The frame elevation of one grid line: its storeys as level lines, the walls, bearing walls
// with their bracing, columns, supports on beams, beams and sills on the line, and the
// forces of one horizontal load case (wall multiplier, wall shear and column force per
// bearing wall, the β factors in the β cases, the column axial forces and the forces arriving
// through beams). Drawn on the report's printer at the current print position, under a heading
// of the line's name; the print position is left below the figure.
#include <cstdint>

namespace print {

// loadCase: 0 wind, 1 seismic, 2 allowable strength; 3-5 the same with the wall-end β.
// direction: 0 an X grid line, 1 a Y grid line; lineIndex the grid line (1 ..); sense 0 or 1.
// firstFigureOfCase: -1 asks for the storey scale; a call that draws a figure with the scale
// sets it to 0. A line that carries no force draws nothing and leaves the flag as it was.
void DrawFrameElevation(int16_t loadCase, int16_t direction, int16_t lineIndex,
                        int16_t& firstFigureOfCase, int16_t sense);

}  // namespace print

#pragma once
// The lines a report figure stands under: the name of the level it shows and, for the force
// plans, the rows legend or the arrow of the loading. Shared by the report's figure sections and
// by the calculation chapters that print figures of their own.
#include <cstdint>
#include <string>

namespace report::engine {

// The level's name as the figure legends show it: a storey's name, or above level 4 the name of
// storey level - 4 followed by "小屋". Empty for a level without a storey name.
std::string FigureLevelLabel(int16_t level);
// The level's name, an empty line, then by form: 0 nothing more; 1 the X/Y rows legend and an
// empty line; 2 the arrow of direction (1 horizontal, else vertical) and sense 0 or 1 after the
// name. One empty line ends it.
void ForceFigureLegend(int16_t level, int16_t form, int16_t direction, int16_t sense);

}  // namespace report::engine

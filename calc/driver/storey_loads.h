#pragma once
// The itemised weight of every storey (walls, floors, roof, ceiling, other floor kinds,
// additional loads, line loads) and the storey weights summed from it. Results in
// calc::loads().
#include <cstdint>
#include <string>

namespace calc {

// Appends an item, or for an additional load (kind 34) or line load (kind 35) adds it to the
// first item of the same storey and name (a line load also of the same load per metre, within
// 0.0001 N/m). Quantity and weights arrive as singles and are kept as doubles.
void AddLoadItem(int16_t storey, int16_t kind, float quantity, float seismicWeight,
                 float frameWeight, float unitLoad, const std::string& name);

// Rebuilds the load items and the storey weights from empty. Measures the walls first (the
// wall weights at the grid nodes) and, with the grid floor division, the floor-area totals.
void BuildStoreyLoadItems();

}  // namespace calc

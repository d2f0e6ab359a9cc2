#pragma once
// Seismic weight carried by every wall line: each wall, line load, floor, roof and ceiling
// area, eave piece and column load of a storey becomes a weight item of the wall line that
// carries it (items of one kind and name merged per line), and the items are totalled per line
// and side into GridLineTotals, case 1. Side 0 is on the line (or beyond the outermost wall
// lines, carried whole by the outermost one), side 1 the bay up to the next wall line.
#include <cstdint>
#include <string>

namespace calc {

// The weight list grows by this many items.
constexpr int32_t kWeightItemStep = 100;

// Builds the items of every storey from LowestStorey to TopStorey and adds their weights into
// GridLineTotals case 1. Needs PrepareTorsionTables and the wall-line tables.
void ComputeLineWeights();

// Adds a contribution to the chain of (storey, family, line): merged into the item of the same
// kind and name, or appended as a new item at the chain's end.
void AddWeightItem(int16_t side, int16_t storey, int16_t family, int16_t line, int16_t kind,
                   float quantity, float weight, const std::string& name);

// Where the weights of grid line (or span) g of a storey and family go: the wall line that
// carries them and the side for a weight on the line and for one spread over the span.
struct LineTarget {
    int16_t Line = 0;
    int16_t PointSide = 0;
    int16_t SpanSide = 0;
};
LineTarget LineWeightTarget(int16_t storey, int16_t family, int16_t g);

}  // namespace calc

#pragma once
// Wall-end forces traced onto the columns: the horizontal share of every bearing wall turned
// into the pair of vertical forces the overturning of its panel puts on its two ends, and those
// forces followed into the column at a wall end, along beams to their supports, and down the
// storeys until they reach a sill or the lowest storey. Per grid node, case and loading
// direction.
//
// A wall line is a direction and a grid line: direction 0 a wall on an X grid line (running
// along Y), direction 1 a wall on a Y grid line. A position is a grid index along the line.
// Cases 0 wind, 1 earthquake, 2 wall capacity; 3..5 the same times the column-end factor of the
// node where the wall end stands.
#include <array>
#include <cstdint>

#include "core/checked_table.h"
#include "core/plan.h"

namespace calc {

// Forces per case 0..5 and loading direction 0..1.
using CaseForces = std::array<std::array<float, 2>, 6>;

// Node codes: what a traced force meets at a node of its line.
namespace node_code {
constexpr int16_t kNone = 0;
constexpr int16_t kColumn = 1;
constexpr int16_t kCrossingBeam = 2;
constexpr int16_t kFreeEndTipOnLine = 4;    // free end of a cantilever supported at its start
constexpr int16_t kFreeStartTipOnLine = 8;  // free end of a cantilever supported at its end
constexpr int16_t kCrossingFreeEnd = 20;    // such cantilevers crossing the line
constexpr int16_t kCrossingFreeStart = 24;
constexpr int16_t kSill = 256;
}  // namespace node_code

// The wall starting at a position of a wall line.
struct WallLineRecord {
    int16_t Present = 0;  // -1 when a wall starts here
    int16_t EndPosition = 0;
    std::array<float, 2> Multiplier{};               // per loading direction
    std::array<std::array<float, 3>, 2> Share{};     // [m][wind, earthquake, capacity], N
    std::array<std::array<float, 3>, 2> EndForce{};  // [m][...], N
};

struct TraceTables {
    // (direction, line, storey 1..4, start position); row 0 of the storeys unused.
    core::Table<WallLineRecord, 4> WallLineTable;
    // (direction, line, storey 0..4, position).
    core::Table<int16_t, 4> NodeCodeMap;
    // (case 0..5, direction, line, storey 0..4, position, loading direction), N.
    core::Table<float, 6> NodeWallForces;
    core::Table<float, 6> BeamSupportForces;
    // (direction, line, storey 1..4, position): factor of cases 3..5 at a wall end (0.5, 0.8
    // or 0), filled by the column-end marking before each trace.
    core::Table<float, 4> ColumnEndFactors;
    // (case 0..1, storey 0..4, X, Y): largest positive end force at a column.
    core::Table<float, 4> ColumnHorizontalMaxForces;
};

TraceTables& traceTables();
// Empty tables, not dimensioned.
void ResetTraceState();
// Dimensions the tables from the plan model's grid capacity when they do not have that size.
void DimensionTraceTables();

// One trace of the pass: tables cleared, wall lines, node codes, the traces storey by storey
// from the top and the carrying down at the columns.
void TraceWallForces();
// ColumnHorizontalMaxForces from the traced forces.
void ColumnHorizontalForceMaxima();
// The first or second value (selector 0, 1) of the column's first outer-wall load-path record;
// 0 when it has none or for any other selector.
float ColumnLoadRecordValue(int16_t level, int16_t entry, int16_t selector);

// The steps of TraceWallForces, for the tests.
void ResetTraceTables();
void BuildWallLineTable();
// Horizontal share of a wall for case k (0 wind, 1 earthquake, 2 capacity) in the storey
// quantities of direction `direction`: by stiffness while the shears go by stiffness (wind and
// earthquake), else multiplier x 1960 x length x the storey's shear ratio (1 for capacity).
double WallShearShare(int k, int direction, int storey, float multiplier, float length, int m,
                      const core::BearingWallRecord& wall);
void BuildNodeCodes(int16_t direction, int16_t line);
void TraceWallLine(int16_t direction, int16_t line, int16_t storey);
void TraceNodeForce(int16_t direction, int16_t line, int16_t storey, int16_t position,
                    const CaseForces& forces);
void CarryColumnForcesDown(int16_t direction, int16_t line, int16_t storey);

}  // namespace calc

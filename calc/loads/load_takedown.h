#pragma once
// The vertical load takedown (grid mode): carries the line loads, wall weights, point loads and
// the loads registered on members (floor shares, wall weights at nodes) from the top storey down
// into node loads per column and load-path records, and ends with the list of the sills of the
// base level with their loads. The polygon mode shares the node-load tables, the sill list and
// the negative axial-force warning.
//
// Load cases: every load is six singles in N, one per vertical load case (VerticalLoadCases).
// A value of 0.0001 or less in magnitude counts as zero wherever a load is registered or passed.
#include <cstdint>
#include <functional>
#include <string>

#include "calc/beams/load_paths.h"
#include "core/checked_table.h"

namespace calc {

// Number of vertical load cases: 0 long-term, 1 short-term, 2 without snow (G + P), 3 with
// snow, 4 for deflection, 5 for pull-out.
constexpr int kVerticalLoadCases = 6;
// Magnitude at or below which a load (N) or a span (m) counts as zero.
constexpr float kTakedownZero = 0.0001f;
// Source codes of the takedown's own load-path records.
namespace load_source {
constexpr int16_t kFromAbove = 9;        // arriving from the column or strut above
constexpr int16_t kHandedToColumn = 11;  // handed over a beam or cantilever to a column
constexpr int16_t kHandedToSills = 12;   // handed over a beam to sills
constexpr int16_t kNamedLineLoad = 48;   // named line-load group
constexpr int16_t kAdditionalLoad = 49;  // additional or correction point load
constexpr int16_t kOuterWallGroup = 64;  // outer-wall weights on the level below
constexpr int16_t kInnerWallGroup = 65;  // inner-wall weights on the level below
}  // namespace load_source

// The six case values of a load with dead G, live P, seismic live Pe and snow S (N), with the
// snow factors of the run (driver().SnowLongTermFactor, SnowShortTermFactor, SnowCaseFactor):
// G+P+long*S, G+P+short*S, G+P, G+P+case*S, G+Pe+long*S, G+Pe.
SixLoads VerticalLoadCases(float g, float p, float pe, float s);

struct SillLoadRecord {
    int16_t BeamEntry = 0;  // the sill's entry in BeamTable of the base level
    SixLoads Loads{};       // N per load case
};

struct TakedownTables {
    // (case 0..5, level 0..8, X 0..GridCapacity, Y 0..GridCapacity), N. NodeLoadTable: the
    // vertical force of the column or strut at the node, including what comes straight down
    // the node from above; NodeLoadTable2: only what is registered on that member.
    core::Table<float, 4> NodeLoadTable;
    core::Table<float, 4> NodeLoadTable2;
    // The sills of the base level in their listing order, with their loads.
    core::List<SillLoadRecord> SillLoadList;
    int16_t SillLoadCount = 0;
    double SillLoadTotal = 0;  // sum of case 0 over the sills, N
    // Work arrays of one TakeDownStoreyLoads run: the load of the current group arrived at each
    // column or strut (level 0..8, entry 0..ColumnCapacity) and at each sill of the base level
    // (beam entry 0..CapacityLimits[0]).
    core::Table<float, 2> ColumnGroupLoads;
    core::List<float> SillGroupLoads;
};

TakedownTables& takedown();
// Empty tables (the node-load tables are dimensioned again on their next reset).
void ResetTakedownState();

// Clears both node-load tables (dimensioning them from the grid capacity when needed), sets
// every column, strut and beam's load-path head and member-load head to -1, the design beams'
// member-load heads too, and empties the load-path list.
void ResetLoadPathTables();
// Registers the additional and correction point loads of every column and strut as load-path
// records (source 49) on the member itself.
void AddColumnPointLoads();
// Takes the loads of the whole building down from the top storey to LowestLevelInUse. Mode 0
// (the calculation) also places the line loads and wall weights first and builds the sill list
// after; any other mode (the N-value run) only carries down what is registered on the storey
// columns.
void TakeDownStoreyLoads(int16_t mode);
// Sums the records of each column or strut of the level into the node-load tables, adds what
// comes down the node from above and hands the foot force to what supports it.
void AccumulateNodeLoads(int16_t level);

// Line-load groups (one per distinct name, source 48) and the outer and inner wall weights
// (sources 64, 65) laid on the members and registered on what finally carries them.
void PlaceLineAndWallLoads();
// One record per column, strut and sill that the current group reached, from the work arrays.
void RegisterGroupLoads(int16_t sourceCode, const std::string& name);
// Lays a line load of w N/m between grid points (x1, y1) and (x2, y2) of the level onto the
// sills, beams and cantilevers under it, passing each segment's load on by the lever rule.
void PlaceLineLoad(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2, float w);
// Passes a point load p (N) at grid node (gx, gy) of the level on to what carries it.
void TransferPointLoad(int16_t level, int16_t gx, int16_t gy, float p);
// The sills leaving a sill junction at quarter point (qx, qy) of the level, by side -X, +X, -Y,
// +Y: each side's member code (-1 for none) and their number. A side whose code names no sill
// shows the internal-error box firstError + side and is left out, so that the load goes to
// the true sills; a junction at the map's edge has no side beyond it.
struct SillJunctionSides {
    int32_t codes[4] = {-1, -1, -1, -1};
    int count = 0;
};
SillJunctionSides FindSillJunctionSides(int16_t level, int16_t qx, int16_t qy, int16_t firstError);
// Splits a point load at a sill junction (quarter point) among the sills leaving it.
void SplitSillJunctionLoad(int16_t level, int16_t qx, int16_t qy, float p);

// Hands the foot force of the column or strut of level L at grid node (X, Y), arriving at
// quarter point (qx, qy) of the level it stands on, to the column, sills or beam ends there,
// with the records of both sides.
void CarryColumnLoadDown(int16_t level, int16_t x, int16_t y, int16_t qx, int16_t qy,
                         const SixLoads& loads);
// Registers a load arriving at quarter point (qx, qy) of the base level on the sill or sills
// there; (x, y) is the originating column's node.
void PutLoadOnSills(int16_t baseLevel, int16_t x, int16_t y, int16_t qx, int16_t qy,
                    const SixLoads& loads);

// Builds the sill list of the base level in its listing order; mode != 0 sums each sill's
// load-path records into its entry, mode 0 leaves the loads at 0. Sets SillLoadTotal.
void SummariseLoadPaths(int16_t mode);

// What the polygon-mode node loads need of one member-load line.
struct MemberLoadLineView {
    int16_t LineKind = 0;                                // 100 the member's total line
    double LoadG = 0, LoadP = 0, LoadPe = 0, LoadS = 0;  // N
    int32_t Next = -1;
};
// Reads member-load line `index`.
using MemberLoadLineReader = std::function<MemberLoadLineView(int32_t index)>;
// Polygon mode: rebuilds NodeLoadTable from the total lines of the columns and struts, warns
// about each column or strut whose force without snow is negative, and fills the sill list
// (built before with SummariseLoadPaths(0)) from the sills' total lines. A chain without a
// total line counts as zero.
void WarnNegativeAxialForce(const MemberLoadLineReader& line);

}  // namespace calc

#pragma once
// Floor division on the grid: every plane's floor and roof area is cut into axis-aligned
// rectangles, each handed to one receiving member (a column of the plane's level, a beam or
// sill of the level, or a column of the storey under a roof level), and the boundary lines
// of the tributary areas are drawn from them.
//
// Receiver codes: 0..12999 a column of the level, 13000 + b beam b of the level (sills on the
// level below the lowest storey), 26000 + c column c of level - 4 (roof levels 5..8 only);
// negative = none.
//
// The steps of one plane run in this order (DivideFloorLoads): joist strips, joist panels,
// division strips of the panels, division points of the grid lines, eave overhangs, strip
// assignment, cut-outs around columns, ordering by receiver, outline segments, division
// lines. Coordinates are absolute metres as singles; comparisons use 0.0001 m (0.001 m in
// the cut-outs).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/checked_table.h"

namespace calc {

// Tables grow by this many records when full, keeping their contents.
constexpr int32_t kFloorDivisionStep = 500;
// Deepest chain of carrying lines followed from one piece of floor; a deeper chain is a closed
// ring of lines with no column or sill end and its piece is dropped with an Error line.
constexpr int16_t kMaxCarryDepth = 400;

struct TributaryRect {
    float X1 = 0, X2 = 0;  // X1 <= X2
    float Y1 = 0, Y2 = 0;  // Y1 <= Y2
    int16_t Support = -1;  // receiver code
    int16_t Kind = 0;      // 0 floor cells, 1 eave overhang
};

// A strip of floor that hangs on one carrying grid line.
struct DivisionStrip {
    int16_t StartGridX = 0, EndGridX = 0, StartGridY = 0, EndGridY = 0;
    int16_t Direction = 0;  // 0 the carrying line runs along X, 1 along Y
    float SizeX = 0, SizeY = 0;
    int16_t Side = 0;      // sign: + higher-coordinate side of the line, - lower side
    float X0 = 0, Y0 = 0;  // lower-left corner
    int16_t Kind = 0;      // 0 joist panels, 1 eaves
};

// A run of cells (JoistStrips) or a rectangle of cells (JoistPanels), cell indices inclusive.
struct JoistStrip {
    int16_t X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    int16_t Direction = 0;   // 0 the joists span in X, 1 in Y
    int16_t RafterFlag = 0;  // -1 when every cell is a roof cell
};
using JoistPanel = JoistStrip;

struct OutlineSegment {
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    int16_t Support = -1;
};

struct FloorDivisionLine {
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    int16_t Kind = 0;
};

// A list with its count and capacity (the last usable index), growing by kFloorDivisionStep.
template <class T>
struct GrowingList {
    core::List<T> Items;
    int32_t Count = 0;
    int32_t Capacity = 0;
    void Append(const T& record) {
        if (Items.UpperBound() < Capacity) Items.Redimension(Capacity);
        Items[Count] = record;
        ++Count;
        if (Count > Capacity) {
            Capacity += kFloorDivisionStep;
            Items.Redimension(Capacity);
        }
    }
};

struct FloorDivisionState {
    // Results, per level 0..8, kept until the next division. One capacity serves all levels.
    core::Indexed<core::List<TributaryRect>, 0, 8> TributaryRects;
    core::Indexed<int32_t, 0, 8> TributaryRectCount;
    int32_t TributaryRectCapacity = 0;
    core::Indexed<core::List<FloorDivisionLine>, 0, 8> FloorDivisionLines;
    core::Indexed<int32_t, 0, 8> FloorDivisionLineCount;
    int32_t FloorDivisionLineCapacity = 0;

    // Work tables of one plane.
    GrowingList<DivisionStrip> DivisionStrips;
    GrowingList<JoistStrip> JoistStrips;  // Capacity 0: no division has run yet
    GrowingList<JoistPanel> JoistPanels;
    GrowingList<OutlineSegment> OutlineSegments;

    // Division points per direction d and grid line g: DivisionCellMap(d, g, 0..n-1) with
    // n = DivisionLineMap(d, g); entry 0 is grid index 0, entry n-1 MaxGrid.
    core::Table<int16_t, 2> DivisionLineMap;
    core::Table<int16_t, 3> DivisionCellMap;
};

FloorDivisionState& floorDivision();
// Every table empty and unsized, as at program start.
void ResetFloorDivision();

// Divides every plane with joist-panel cells; the results replace those of the last run.
void DivideFloorLoads();

// --- Steps of one plane (level). ---

// Joist panels and division strips.
void BuildJoistStrips(int16_t level);
void MergeJoistStrips(int16_t level);
void StripsFromJoistPanels(int16_t level);
void AppendJoistStrip(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t direction, int16_t rafterFlag);
void AppendJoistPanel(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t direction, int16_t rafterFlag);
void AppendDivisionStrip(int16_t level, int16_t startGridX, int16_t startGridY, int16_t endGridX,
                         int16_t endGridY, int16_t direction, float sizeX, float sizeY,
                         int16_t side, float x0, float y0, int16_t kind);

// Division points of the grid lines of the level.
void BuildDivisionPoints(int16_t level);
int16_t FindDivisionPointsAlongX(int16_t level, int16_t g);
int16_t FindDivisionPointsAlongY(int16_t level, int16_t g);

// Eave overhangs of the level: edge runs as division strips, corner squares assigned at once.
void DivideEaveOverhangs(int16_t level);

// Hands every division strip of the plane to its supports.
void AssignDivisionStrips(int16_t level);
void AssignStrip(int16_t level, int16_t startGridX, int16_t startGridY, int16_t direction,
                 float sizeX, float sizeY, int16_t side, float x0, float y0, int16_t kind);
// The rectangle [x1, x1 + sizeX] x [y1, y1 + sizeY] hangs on node (nodeGridX, nodeGridY) of a
// carrying line running in lineDirection; it goes to the supports at the line's ends. depth
// counts the lines already followed for this piece.
void CarryToLineEnds(int16_t level, int16_t nodeGridX, int16_t nodeGridY, int16_t lineDirection,
                     float sizeX, float sizeY, int16_t end, float x1, float y1, int16_t kind,
                     int16_t depth = 0);
int16_t FindSillMember(int16_t level, int16_t lineDirection, int16_t qx, int16_t qy, int16_t sideX,
                       int16_t sideY);
void AppendTributaryRect(int16_t level, float x1, float y1, float x2, float y2, int16_t support,
                         int16_t kind);

// The floor around each column of the level goes to the column.
void CutOutAroundColumns(int16_t level);
// Orders the level's rectangles by receiver (stable).
void SortTributaryRectsBySupport(int16_t level);

// Pass 1: outline of every receiver's area; pass 2: the level's division lines from them.
void BuildDivisionLines(int16_t pass, int16_t level, int16_t storey);
// Inserts value into the ascending list entries 1..count (entry 0 a sentinel) unless an entry
// lies within 0.0001 of it.
void InsertBreakpoint(core::List<float>& list, int32_t& count, float value);

// The distance of two breakpoints: in single precision for plan metres, widened for polygon units.
inline float BreakpointGap(float a, float b) {
    return std::fabs(a - b);
}
inline int64_t BreakpointGap(int32_t a, int32_t b) {
    return std::llabs(static_cast<int64_t>(a) - b);
}

// Inserts value into the ascending list entries 1..count (entry 0 a sentinel below every value),
// growing the list when it is full, unless an entry lies closer to it than `tolerance`.
template <class T>
void InsertBreakpointWithin(core::List<T>& list, int32_t& count, T value, T tolerance) {
    int32_t i = count;
    while (i >= 1) {
        if (BreakpointGap(list[i], value) < tolerance) return;
        if (list[i] < value) break;
        --i;
    }
    if (list.UpperBound() < count + 1) list.Redimension(count + 1);
    for (int32_t k = count; k > i; --k) list[k + 1] = list[k];
    list[i + 1] = value;
    ++count;
}
void AppendOutlineSegment(int16_t level, float x1, float y1, float x2, float y2, int16_t support);
void AppendDivisionLine(int16_t level, float x1, float y1, float x2, float y2, int16_t kind);

// Receivers of a plane in the order the rectangles are sorted and walked: the level's columns;
// on a roof level the columns of the storey; on the level below the lowest storey its sills.
std::vector<int16_t> PlaneReceivers(int16_t level, int16_t storey);

}  // namespace calc

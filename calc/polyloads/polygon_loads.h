#pragma once
// Polygon-mode floor division and member loads: the twin of the grid-cell division for floors
// with polygon joists. The floor division leaves each level's floor as load areas per
// supporting member; the member-load assignment then records every vertical load a member
// receives as a load line and carries the loads down the building member by member.
//
// The tables of this folder live in one owner, calc::polyLoads(); ResetPolygonLoads() empties
// it.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/checked_table.h"
#include "geometry/polygon.h"
#include "geometry/region.h"

namespace calc {

// One vertical load a member received (or handed on, or its total). Which fields a line uses
// depends on its kind (member_load_lines.h).
struct MemberLoadLine {
    int16_t LineKind = 0;
    float UnitLoad = 0;  // N/m2 of the floor or wall
    double LoadG = 0;    // N
    double LoadP = 0;
    double LoadPe = 0;
    double LoadS = 0;
    float Position = 0;       // floor lines: resultant's distance from the member's start, m
    int16_t SurfaceCode = 0;  // floor lines: floor kind code; wall lines: 1 exterior, 0 interior
    float Area = 0;           // floor lines, m2
    float Length = 0;         // wall and line-load pieces, m
    float Height = 0;         // wall lines, m
    int16_t X0 = 0;           // grid indices of the piece's ends, or the point in X0, Y0
    int16_t Y0 = 0;
    int16_t X1 = 0;
    int16_t Y1 = 0;
    int16_t OtherLevel = 0;  // member the load came from (kinds 6, 8) or went to (10, 11)
    int16_t OtherKind = 0;
    int16_t OtherEntry = 0;
    int32_t Next = -1;  // next line of the same member, -1 the last
    std::string Name;
};

// One edge of a member's merged load areas, in polygon units.
struct LoadAreaEdge {
    int16_t Level = 0;
    int32_t X0 = 0;
    int32_t Y0 = 0;
    int32_t X1 = 0;
    int32_t Y1 = 0;
};

// One drawing line of a level's load areas, in polygon units (area_drawing_lines.h).
struct LoadAreaLine {
    int32_t X0 = 0;
    int32_t Y0 = 0;
    int32_t X1 = 0;
    int32_t Y1 = 0;
};

// The part of a cantilever design beam's floor line that lies on its axis (side 0), N
// (area_load_lines.h).
struct CantileverLoad {
    float GpShare = 0;    // (G + P) x side-0 area / area
    float SnowShare = 0;  // S x side-0 area / area
    float GpeShare = 0;   // (G + Pe) x side-0 area / area
    int16_t Level = 0;    // level of the DesignBeamTable entry
    int16_t Entry = 0;
};

// One piece of a joist partition's boundary, or a member inside it, as grid indices from
// (X1, Y1) to (X2, Y2), with the SupportRef of the member under it (-1 none).
struct PartitionSegment {
    int16_t X1 = 0;
    int16_t Y1 = 0;
    int16_t X2 = 0;
    int16_t Y2 = 0;
    int16_t Carrier = -1;
    friend bool operator==(const PartitionSegment&, const PartitionSegment&) = default;
};

// The joist partitions of the level divided last (joist_partitions.h), entries 1..count.
struct JoistPartitionTables {
    std::vector<std::vector<PartitionSegment>> Boundary;  // merged boundary, counter-clockwise
    std::vector<std::vector<PartitionSegment>> Interior;  // cell edges inside lying on a member
    std::vector<int16_t> PartitionJoistDirection;         // floor code AND 3 of the cells
    std::vector<int16_t> Kind;                            // floor kind of the first cell
    std::vector<int16_t> FirstCellX;
    std::vector<int16_t> FirstCellY;
    std::vector<uint8_t> Mixed;  // 1 when the cells' floor kinds differ
};

// The floor areas one supporting member carries on one level, per side of its axis.
struct LoadAreaRecord {
    // The areas on side -1, 0 and +1 (index side + 1).
    std::array<geometry::Region, 3> SideAreas{};
    int16_t Level = 0;
    int16_t FloorKind = 0;
    int16_t MemberRef = 0;  // SupportRef of the carrying member
    int16_t DivisionCode = 0;
    int16_t Pass = 0;  // LoadAreaPass when the record was made
};

struct PolygonLoadTables {
    // Load lines of every member, chained per member (member_load_lines.h). Slots
    // 0..MemberLoadLineCapacity; the slot at the count is the one being prepared.
    core::List<MemberLoadLine> MemberLoadLines;
    int32_t MemberLoadLineCount = 0;
    int32_t MemberLoadLineCapacity = 0;

    // Load areas per carrying member (load_areas.h). Counts are 32-bit: a large plan makes
    // more than 32767 areas.
    core::List<LoadAreaRecord> LoadAreaList;
    int32_t LoadAreaCount = 0;
    int32_t LoadAreaCapacity = 0;
    // The list's records per level and carrying member, in list order (LoadAreasOfMember):
    // records 0..LoadAreasIndexed - 1 are in it.
    std::unordered_map<uint32_t, std::vector<int32_t>> LoadAreasByMember;
    int32_t LoadAreasIndexed = 0;
    // 1 while the polygon floor panels of a level are divided, else 0.
    int16_t LoadAreaPass = 0;
    // [0] entries, [1] capacity of the floor-load step's node list: the cantilever shares
    // (area_load_lines.h), entries 0..capacity - 1.
    std::array<int32_t, 2> LoadAreaNodeCount{};
    core::List<CantileverLoad> CantileverLoadList;

    // Joist-panel regions of the level labelled last (joist_panel_regions.h): their number and
    // the cell count of the largest.
    int16_t JoistRegionCount = 0;
    int32_t LargestJoistRegion = 0;

    // SupportRef per (level - SupportMatrixFirstLevel, half-grid i, half-grid j); -1 none
    // (support_matrix.h).
    core::Table<int16_t, 3> SupportMatrix;
    int16_t SupportMatrixFirstLevel = 0;
    int16_t SupportMatrixLastLevel = -1;

    // Floor region per level 0..8 and footprint per storey 1..4 (slot storey - 1).
    std::array<geometry::Region, 9> LevelFloorRegions{};
    std::array<geometry::Region, 4> StoreyFootprints{};
    // Floor partitions of every level 0..8 united (floor kinds only); the division empties all
    // nine before its level loop.
    std::array<geometry::Region, 9> LevelFloorAreas{};

    // Beam-end reactions arriving at each grid node: (level, x, y, case) with case 0 = G + P,
    // case 1 = G + Pe; and the snow part S per (level, x, y). N.
    core::Table<float, 4> BeamEndNodeLoads;
    core::Table<float, 3> BeamEndNodeSnowLoads;

    // Edges of the merged load areas of every member (division_tables.h): entries
    // 0..LoadAreaEdgeCapacity, LoadAreaEdgeCount in use; capacity 0 until the first division.
    core::List<LoadAreaEdge> LoadAreaEdges;
    int32_t LoadAreaEdgeCount = 0;
    int32_t LoadAreaEdgeCapacity = 0;

    // Drawing lines of the load areas per (level 0..8, entry 0..LoadAreaPolygonCapacity)
    // (area_drawing_lines.h); capacity 0 until the first division.
    core::Table<LoadAreaLine, 2> LoadAreaPolygons;
    std::array<int16_t, 9> LoadAreaPolygonCount{};
    int16_t LoadAreaPolygonCapacity = 0;

    // Partitions of the grid joist panels of the level divided last; released at the end of
    // the division.
    JoistPartitionTables JoistPartitions;
};

PolygonLoadTables& polyLoads();
// Every table of this folder empty, as before the first calculation.
void ResetPolygonLoads();

// Tests the polygon floor panels of every level (raising FloorDivisionAbort for each level
// that cannot be divided) and, when none failed, builds the tributary polygons and member
// loads of every level.
void DistributeFloorLoads();

// The polygon-mode takedown of the whole building: line, wall and point loads onto the
// members, then level by level from the top the beam-end reactions and the column totals
// handed down, the sill totals, the sill list and the node loads. Needs the load tables reset
// and the polygon floor division run in the same pass.
void AssignLineAndExtraLoads();

// The carrying down of AssignLineAndExtraLoads, once every member holds its own loads: the
// beam-end node loads cleared, then for each used level from 8 down to 0 the design beams'
// reactions, the column totals handed down and, on the base level, the sill totals.
void CarryLoadsDown();

// Sets every beam-end node load of levels 0..8, grid nodes 0..MaxGrid, to 0 (dimensioning
// the tables from the grid capacity when they are not yet).
void ClearBeamEndNodeLoads();

}  // namespace calc

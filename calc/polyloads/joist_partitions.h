#pragma once
// Joist partitions of a level's grid joist panels: connected cells of one joist direction that
// no member line separates, as numbered in the cells' DivisionMark by the joist-panel labelling.
// Each partition becomes its floor kind, its boundary as segments each with the member that
// carries it, the members running inside it and its outline; the tributary division then cuts
// it among those members. The segments stay in polyLoads().JoistPartitions until the division
// releases them (the eaves read the roof partitions' boundaries).
#include <cstdint>
#include <vector>

#include "calc/polyloads/partition_division.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/checked_table.h"
#include "geometry/region.h"

namespace calc {

// Builds the partitions of the labelled cells of the level into polyLoads().JoistPartitions:
// the cells' edges with their carriers from the support matrix, the edges shared by two cells
// taken out (those on a member kept as interior segments), then the straight runs merged.
// `outlines` receives one region per partition 1..count in polygon units (empty when the
// boundary has fewer than four segments) and `kinds` the floor kind of each; both are resized
// to count + 1. Returns the partition count.
int16_t CollectJoistPartitions(int16_t level, std::vector<geometry::Region>& outlines,
                               std::vector<int16_t>& kinds);

// The partition step of a level after the labelling: CollectJoistPartitions, then for every
// partition its outline united into the level's floor area (floor kinds) and its division
// among its members with the partition's joist direction and kind (a partition of mixed kinds
// with its first cell's kind); last the mixed partitions reported. Returns their number, also
// added to FloorDivisionAbort.
int16_t BuildJoistPartitions(int16_t level, std::vector<geometry::Region>& outlines, int16_t& count,
                             std::vector<int16_t>& kinds);

// Merges segments that continue one another along one carrier (along no member: along one grid
// line) until nothing merges. With joist direction 2 two segments are kept apart where
// `endMarks` (grid point, X then Y) holds 1 at their joint.
void MergeCollinearPartitionSegments(std::vector<PartitionSegment>& segments,
                                     const core::Table<int16_t, 2>& endMarks,
                                     int16_t joistDirection);

// The edge lists partition i is divided with: its boundary segments (entries 1..OuterCount),
// then its interior segments, each put in increasing order along its axis.
PartitionEdges JoistPartitionEdges(int32_t partition);

// Writes one line for each partition whose cells' floor kinds differ, naming the lower-left
// grid point of its first cell; returns their number.
int16_t ReportMixedJoistPartitions(int16_t level);

// Frees the partition segment tables.
void ReleaseJoistPartitions();

}  // namespace calc

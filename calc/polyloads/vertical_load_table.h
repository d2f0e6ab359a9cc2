#pragma once
// The vertical-load tables of the report (polygon mode): plane by plane, one boxed table of the
// design beams, one of the columns and struts and, on the level below the lowest storey, one of
// the sills; every member is a block of its load lines (member_load_lines.h) with what each
// load is, how it was computed and its G, P, Pe and S in kN. The load take-down CSV
// (load_takedown_csv.h) writes the same lines in machine-readable form and shares the texts
// built here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/polyloads/polygon_loads.h"

namespace calc {

// Table kinds, in the order a plane prints them.
namespace load_table {
constexpr int16_t kDesignBeams = 0;
constexpr int16_t kColumns = 1;
constexpr int16_t kSills = 2;
}  // namespace load_table

// Every table of every plane, top storey downwards.
void PrintVerticalLoadTables();
// One table of one level; nothing at all (not even the heading) when it has no member.
void PrintVerticalLoadTable(int16_t level, int16_t tableKind);

// The running number of every sill (kind-32 BeamTable entry) of the level below the lowest
// storey, from 0 in table order; -1 for the other entries. A sill is shown as its number + 1.
std::vector<int16_t> BuildSillNumbers();
// The sill number of a BeamTable entry, -1 when it is no sill or out of range.
int16_t SillNumberOf(const std::vector<int16_t>& sillNumbers, int32_t entry);
// True when the table has no member to show.
bool VerticalLoadTableEmpty(int16_t level, int16_t tableKind,
                            const std::vector<int16_t>& sillNumbers);
// The member list's name of a column level: "<storey>束" for a roof-framing level above the
// top storey (its storey is level - 4) and for the level below the lowest storey, else
// "<storey>柱". A storey without a name gives an empty storey part.
std::string ColumnLevelName(int16_t level);
// Name of the storey a level belongs to (levels 5..8: level - 4) plus `offset`; empty when that
// storey does not exist.
std::string StoreyNameOfLevel(int16_t level, int16_t offset = 0);

// What one load line shows in the item column.
struct LoadLineItem {
    std::string Text;     // the item (for kinds 6, 8, 10, 11 the member's name only)
    int32_t Number = -1;  // kinds 6, 8, 10, 11: the member's number, else -1
    std::string Suffix;   // "より" or "へ" after the number
};
// The item of a line on a member of `level`; labels of kinds 4 and 5 in full, untouched.
LoadLineItem LoadLineItemOf(int16_t level, const MemberLoadLine& line,
                            const std::vector<int16_t>& sillNumbers);
// True when the line shows P, Pe and S besides G (every kind but 2, 3 and 5).
bool LoadLineShowsAllLoads(int16_t lineKind);
// A load above this (N) is shown; G is always shown.
constexpr double kLoadLineShown = 0.0001;

// The four sums (G, P, Pe, S in N) over the member totals of the current table.
using VerticalLoadSums = std::array<double, 4>;

// A member total (kind 100) adds its G and each shown P, Pe, S to the sums; other lines nothing.
void AddToLoadSums(const MemberLoadLine& line, VerticalLoadSums& sums);

// The block of one member's chain: one line per load line (a copy of the empty table line with
// the texts placed), the kind-100 loads added to `sums`. The block grows with the chain.
std::vector<std::string> FormatLoadLineRows(int16_t level, int32_t head,
                                            const std::vector<int16_t>& sillNumbers,
                                            VerticalLoadSums& sums);

}  // namespace calc

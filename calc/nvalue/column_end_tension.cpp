/*
 * Works out the N values and tensions of column ends, carries the pull-out of columns without a
 * column below down the building, and picks tie-down hardware for the totals. Results pass from
 * step to step through the column-end records: ComputeLineNValues writes Tension,
 * CarryPullOutForces adds CarriedTension, SumColumnEndTensions forms the totals of a line, and
 * ChooseColumnEndHardware turns them into uplifts and reads the chosen kinds back. The steps have
 * to run in that order, and both frame directions must be finished before the carrying and the
 * hardware choice, since these read the records of both lines through a column.
 */
#include "calc/nvalue/column_end_tension.h"

#include <array>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/loads/load_takedown.h"
#include "calc/members/tie_down_hardware.h"
#include "calc/nvalue/nvalue_tables.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

// Tn by N when not every storey height is given: the first row whose bound N does not exceed.
struct TensionRow {
    // Inclusive upper limit of N for the row. The 0.0001 on top of the round figure keeps an N of
    // 0.65 in its row despite float rounding.
    float bound;
    float tension;
};
constexpr std::array<TensionRow, 10> kTensionRows{{
    {0.0001f, 0},
    {0.6501f, 3400},
    {1.0001f, 5100},
    {1.4001f, 7500},
    {1.6001f, 8500},
    {1.8001f, 10000},
    {2.8001f, 15000},
    {3.7001f, 20000},
    {4.7001f, 25000},
    {5.6001f, 30000},
}};
constexpr float kTensionPerNAboveTable = 5300;
// Tn per N and metre of storey height.
constexpr float kTensionPerNAndMetre = 1960;
// The bit of CalcMode that marks the members mode.
constexpr int16_t kMembersModeBit = 0x2000;
constexpr float kPullOutZero = 0.0001f;

// The cell map has four steps per grid spacing, so grid node (x, y) is cell (4x, 4y). The storey
// must have another one beneath it in the map.
bool NValueColumnBelow(int16_t storey, int x, int y) {
    const int32_t w = core::plan().GridCellMap(storey - 1, 4 * x, 4 * y);
    return core::MemberClassIs(core::cell_bit::kColumn, w) != 0;
}

// M of the bearing wall of the storey for sense c, 0 without a wall.
float NValueWallMultiplier(int storey, int16_t wall, int c) {
    // A negative index means that no wall stands on that side of the column, so the other side's
    // multiplier counts in full.
    if (wall < 0) return 0;
    return core::plan()
        .BearingWallTable[storey][wall]
        .DirectionalMultiplier[static_cast<std::size_t>(c)];
}

}  // namespace

int16_t DefaultCoefficientB(int16_t cornerFlag) {
    return cornerFlag != 0 ? int16_t{80} : int16_t{50};
}

// Fewer than one or more than three storeys give 0, so nothing is then taken off N.
float LookUpCoefficientL(int16_t storeysCarried, int16_t cornerFlag) {
    const bool corner = cornerFlag != 0;
    switch (storeysCarried) {
        case 1:
            return corner ? 0.4f : 0.6f;
        case 2:
            return corner ? 1.0f : 1.6f;
        case 3:
            return corner ? 1.6f : 2.6f;
        default:
            return 0;
    }
}

// With heights given, the result is linear in N and turns negative with it: 2.8 m and N = 1 give
// 5488 N. On the table route a negative N falls into the first row and gives 0. Callers therefore
// have to cut negative tensions themselves.
float TensionFromNValue(int16_t storey, float nValue) {
    const auto& t = nvalue();
    if (t.AllHeightsGiven != 0)
        return t.Settings.StoreyHeights[storey] * (nValue * kTensionPerNAndMetre);
    for (const TensionRow& row : kTensionRows)
        if (nValue <= row.bound) return row.tension;
    // Reached above N = 5.6001 only; N = 6 gives 31800 N.
    return nValue * kTensionPerNAboveTable;
}

int16_t CountStoreysCarried(int16_t storey, int16_t direction, int16_t line, int16_t position) {
    const auto& plan = core::plan();
    const NValueRunSettings& s = nvalue().Settings;
    const int16_t storeys = plan.StoreyCount;
    // The top storey carries just itself, so the loops over the storeys above are not needed.
    if (storey >= storeys) return 1;
    int16_t n = 1;
    if ((s.CalcMode & kMembersModeBit) != 0) {
        for (int i = storey + 1; i <= storeys; ++i) {
            // A storey without columns on the line leaves first at 32767, so the position lies
            // before it and the storey is passed over without being counted.
            int first = 32767, last = -1;
            for (int k = 1; k <= s.UsedGridExtentMax; ++k) {
                if (ColumnEnd(direction, line, i, k).ColumnIndex < 0) continue;
                if (first == 32767) first = k;
                last = k;
            }
            if (position < first) continue;
            if (position > last) break;
            ++n;
        }
        return n;
    }
    // Direction 0 is a line of constant x with positions along y, direction 1 the reverse, hence
    // the swap when the node is turned into map cells.
    const int qx = 4 * (direction == 0 ? line : position);
    const int qy = 4 * (direction == 0 ? position : line);
    for (int i = storey + 1; i <= storeys; ++i) {
        int outside = 0;
        for (int dx : {2, -2})
            for (int dy : {2, -2})
                if (core::MemberClassIs(core::cell_bit::kOutside,
                                        plan.GridCellMap(i, qx + dx, qy + dy)) != 0)
                    ++outside;
        // The four cells diagonally around the node are tested. One of them inside the outline is
        // enough to count the storey; with all four outside the count ends, and storeys higher up
        // are not looked at.
        if (outside == 4) break;
        ++n;
    }
    return n;
}

// Runs from the top storey down, since a storey adds the sum already stored for the one above. The
// wall indices, corner flags and NValueFlag of the records must be set beforehand.
void ComputeLineNValues(int16_t direction, int16_t line) {
    auto& t = nvalue();
    if (t.BearingWallLines(direction, line) == 0) return;
    const auto& plan = core::plan();
    const NValueRunSettings& s = t.Settings;
    const int16_t extent = s.UsedGridExtentMax;
    // First pass: A, B, L and the sum of B x A over this storey and the storeys above.
    for (int storey = s.TopStorey; storey >= s.LowestStorey; --storey) {
        for (int k = 1; k <= extent; ++k) {
            ColumnEndRecord& r = ColumnEnd(direction, line, storey, k);
            if (r.NValueFlag == 0) continue;
            for (int c = 0; c <= 1; ++c) {
                const float mEnd = NValueWallMultiplier(storey, r.EndingWall, c);
                const float mStart = NValueWallMultiplier(storey, r.StartingWall, c);
                // The sense decides which side's wall counts as positive, and a negative
                // difference is cut to 0. With 2.0 starting here and 4.0 ending here in both
                // senses, A is 0 for sense 0 and 2.0 for sense 1.
                float a = c == 0 ? mStart - mEnd : mEnd - mStart;
                if (a < 0) a = 0;
                r.MultiplierDifference[static_cast<std::size_t>(c)] = a;
            }
            // A wall end without a column (only the plan check keeps it out) takes the
            // automatic B.
            int16_t b = DefaultCoefficientB(r.CornerFlag);
            if (r.ColumnIndex >= 0) {
                const core::ColumnRecord& col = plan.ColumnTable[storey][r.ColumnIndex];
                // A B given on the column record, also stored times 100, replaces the automatic
                // one; 0 means not given.
                const int16_t given = direction == 1 ? col.BetaX : col.BetaY;
                if (given != 0) b = given;
            }
            r.CoefficientB = b;
            r.StoreysCarried = CountStoreysCarried(static_cast<int16_t>(storey), direction, line,
                                                   static_cast<int16_t>(k));
            r.CoefficientL = LookUpCoefficientL(r.StoreysCarried, r.CornerFlag);
            for (std::size_t c = 0; c <= 1; ++c) {
                r.NValue[c] = static_cast<float>(b) * r.MultiplierDifference[c] / 100;
                if (storey + 1 <= s.TopStorey)
                    r.NValue[c] += ColumnEnd(direction, line, storey + 1, k).NValue[c];
            }
        }
    }
    // Second pass: N less L, and Tn.
    for (int storey = s.TopStorey; storey >= s.LowestStorey; --storey) {
        for (int k = 1; k <= extent; ++k) {
            ColumnEndRecord& r = ColumnEnd(direction, line, storey, k);
            if (r.NValueFlag == 0) continue;
            for (std::size_t c = 0; c <= 1; ++c) {
                r.NValue[c] = r.NValue[c] - r.CoefficientL;
                r.Tension[c] = TensionFromNValue(static_cast<int16_t>(storey), r.NValue[c]);
            }
        }
    }
}

void CarryPullOutForces() {
    auto& t = nvalue();
    const auto& plan = core::plan();
    const NValueRunSettings& s = t.Settings;
    ResetLoadPathTables();
    t.PullOutCarried = 0;
    // The lowest storey is left out, as it has no storey below to hand its tension to.
    for (int storey = s.TopStorey; storey >= s.LowestStorey + 1; --storey) {
        for (int i = 0; i < plan.ColumnCount[storey]; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[storey][i];
            if (c.Deleted != 0) continue;
            const int x = c.X, y = c.Y;
            if (NValueColumnBelow(static_cast<int16_t>(storey), x, y)) continue;
            const ColumnEndRecord& alongX = ColumnEnd(1, y, storey, x);
            const ColumnEndRecord& alongY = ColumnEnd(0, x, storey, y);
            // Value 0 only makes the takedown hand the node on to the member underneath.
            SixLoads v{
                1, alongX.Tension[0], alongX.Tension[1], alongY.Tension[0], alongY.Tension[1], 0};
            // Only tension is handed down; a negative value would reduce the pull-out arriving
            // from other columns.
            for (int n = 1; n <= 4; ++n)
                if (v[static_cast<std::size_t>(n)] < 0) v[static_cast<std::size_t>(n)] = 0;
            if (v[1] + v[2] + v[3] + v[4] > kPullOutZero) {
                AddLoadPathRecord(static_cast<int16_t>(storey), i, 0, kPullOutSource, 0, 0, v, v,
                                  kPullOutName);
                t.PullOutCarried = -1;
            }
        }
    }
    // Runs once, after the pull-outs of the storeys have been recorded, so that forces from
    // several columns meeting at a node are summed before they are read back.
    TakeDownStoreyLoads(1);
    const auto& nodes = takedown().NodeLoadTable;
    for (int storey = s.TopStorey; storey >= s.LowestStorey; --storey) {
        for (int i = 0; i < plan.ColumnCount[storey]; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[storey][i];
            if (c.Deleted != 0) continue;
            const int x = c.X, y = c.Y;
            ColumnEndRecord& alongX = ColumnEnd(1, y, storey, x);
            ColumnEndRecord& alongY = ColumnEnd(0, x, storey, y);
            const bool ownPullOut =
                storey > s.LowestStorey && !NValueColumnBelow(static_cast<int16_t>(storey), x, y);
            for (std::size_t n = 0; n <= 1; ++n) {
                // Node values 1 and 2 are the two senses along X, 3 and 4 those along Y, in the
                // order in which v was filled above.
                alongX.CarriedTension[n] = nodes(n + 1, storey, x, y);
                alongY.CarriedTension[n] = nodes(n + 3, storey, x, y);
                // What the column handed down itself is not carried to it.
                if (ownPullOut && alongX.Tension[n] > 0)
                    alongX.CarriedTension[n] -= alongX.Tension[n];
                if (ownPullOut && alongY.Tension[n] > 0)
                    alongY.CarriedTension[n] -= alongY.Tension[n];
            }
        }
    }
}

void SumColumnEndTensions(int16_t direction, int16_t line) {
    const NValueRunSettings& s = nvalue().Settings;
    for (int storey = s.TopStorey; storey >= s.LowestStorey; --storey) {
        for (int k = 1; k <= s.UsedGridExtentMax; ++k) {
            ColumnEndRecord& r = ColumnEnd(direction, line, storey, k);
            // A negative own tension counts as 0 and does not relieve what comes from above: -500
            // N with 2000 N carried gives 2000 N.
            for (std::size_t c = 0; c <= 1; ++c)
                r.TotalTension[c] = (r.Tension[c] > 0 ? r.Tension[c] : 0) + r.CarriedTension[c];
            r.MaxNValue = core::MaxSingle(r.NValue[0], r.NValue[1]);
            r.MaxTotalTension = core::MaxSingle(r.TotalTension[0], r.TotalTension[1]);
        }
    }
}

// The uplifts must be in place before kinds are assigned by them. Codes and names are read before
// overloaded ends are marked, the check status afterwards.
void ChooseColumnEndHardware() {
    FillHardwareForces();
    AssignUserHardware();
    if (core::general().MatchStackedColumnHardware != 0) UnifyJointHardware();
    ReadColumnEndHardware(0);
    FlagOverloadedHardware();
    ReadColumnEndHardware(1);
}

void FillHardwareForces() {
    const auto& t = nvalue();
    const NValueRunSettings& s = t.Settings;
    CreateHardwareForceTable();
    auto& forces = tieDown().HardwareForceTable;
    for (int storey = s.TopStorey; storey >= s.LowestStorey; --storey) {
        for (int x = 1; x <= s.UsedGridExtent[0]; ++x) {
            for (int y = 1; y <= s.UsedGridExtent[1]; ++y) {
                const ColumnEndRecord& alongY = ColumnEnd(0, x, storey, y);
                const ColumnEndRecord& alongX = ColumnEnd(1, y, storey, x);
                // On a tie the record of the Y grid line counts.
                const ColumnEndRecord& chosen =
                    alongY.MaxTotalTension > alongX.MaxTotalTension ? alongY : alongX;
                const float e = chosen.MaxTotalTension;
                for (int end = 0; end <= 1; ++end) {
                    for (int c = 0; c <= 1; ++c) {
                        // Both ends and both hardware cases of a column get the same uplift,
                        // negative as tension.
                        float& f = forces(end, c, storey, x, y);
                        f = -e;
                        // A table Tn is met by hardware of exactly that allowable tension.
                        if (f < 0 && t.AllHeightsGiven == 0 && chosen.MaxNValue <= 5.6f) f += 0.1f;
                    }
                }
            }
        }
    }
}

void ReadColumnEndHardware(int16_t mode) {
    const NValueRunSettings& s = nvalue().Settings;
    const auto& kinds = core::general().TieDownHardwareKinds;
    constexpr int16_t kHardwareCase = 1;
    const core::ColumnNodes columns;
    for (int storey = s.TopStorey; storey >= s.LowestStorey; --storey) {
        const auto level = static_cast<int16_t>(storey);
        for (int x = 1; x <= s.GridCount[0]; ++x) {
            for (int y = 1; y <= s.GridCount[1]; ++y) {
                const auto gx = static_cast<int16_t>(x), gy = static_cast<int16_t>(y);
                if (!columns.At(level, gx, gy)) continue;
                ColumnEndRecord& alongY = ColumnEnd(0, x, storey, y);
                ColumnEndRecord& alongX = ColumnEnd(1, y, storey, x);
                for (int16_t end = 0; end <= 1; ++end) {
                    const auto e = static_cast<std::size_t>(end);
                    if (mode == 0) {
                        const int16_t code = GetHardwareCode(level, gx, gy, kHardwareCase, end);
                        // Names are stored one entry after the code, so -1 reads entry 0 and 10
                        // reads entry 11. Codes outside that range, such as 999 or -2, get an
                        // empty name.
                        const bool named = code >= -1 && code <= kLastTieDownKind;
                        // Hardware belongs to the column, so the records of both lines crossing at
                        // it get the same code and name.
                        for (ColumnEndRecord* r : {&alongY, &alongX}) {
                            r->HardwareCode[e] = code;
                            r->ListFlag = r->NValueFlag;
                            if (code >= -1) r->ListFlag = -1;
                            r->HardwareName[e] =
                                named ? kinds[static_cast<std::size_t>(code) + 1].Name
                                      : std::string();
                        }
                    } else {
                        const int16_t status =
                            IsHardwareOverloaded(level, gx, gy, kHardwareCase, end);
                        alongY.HardwareStatus[e] = status;
                        alongX.HardwareStatus[e] = status;
                    }
                }
            }
        }
    }
}

}  // namespace calc

/*
 * Selects tie-down hardware for column heads and bases from the uplift on them; a negative force
 * pulls the column up. SelectTieDownHardware runs the steps: compute column forces, hand them to
 * the storey below, keep the worst force per end and list, turn it into a code, match neighbouring
 * ends and flag what is too weak. Forces live in one shared TieDownTables object and codes in the
 * plan's HardwareTable, and each step relies on what earlier ones stored. The allowable-stress
 * route skips the hand-down and the corner step. CopyResultsToMembers is called separately to
 * write results into the column records.
 */
#include "calc/members/tie_down_hardware.h"

#include <cmath>
#include <string>

#include "calc/beams/beam_lookups.h"
#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/plan_messages.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/loads/load_takedown.h"
#include "calc/loads/takedown_internal.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_runs.h"
#include "calc/members/member_checks.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

namespace kq = core::kind_question;
namespace code = tie_down_code;

// A hand-down of uplift that walked beyond its bounds (a ring of beams and marks).
constexpr int16_t kUpliftEndlessError = 481;
// A beam run whose end lies beyond the node tables.
constexpr int16_t kUpliftSpanEndError = 470;
// A load-passing mark that leads to a node outside the node tables.
constexpr int16_t kUpliftMarkTargetError = 410;

// Holds the single instance behind tieDown(). A reset assigns an empty value to this same object,
// so references to it stay valid but the tables they reach are emptied.
TieDownTables& TieDownOwner() {
    static TieDownTables t;
    return t;
}

// Node coordinates run from 0 to the grid capacity inclusive, matching the upper bounds given when
// the force tables are dimensioned.
bool TieDownNodeOnTables(int x, int y) {
    const int g = core::plan().GridCapacity;
    return x >= 0 && y >= 0 && x <= g && y <= g;
}

// Takes quarter-grid coordinates, so callers pass 4 * x for grid node x; node 3 is quarter point
// 12.
bool TieDownOnMap(int qx, int qy) {
    const int q = core::plan().QuarterGridCapacity;
    return qx >= 0 && qy >= 0 && qx <= q && qy <= q;
}

// Dimensions both tables together, so testing one is enough. The fourth axis holds x from 0 to g,
// hence the comparison with g + 1; a changed grid capacity leads to new tables.
void DimensionUpliftTables() {
    auto& t = tieDown();
    const int g = core::plan().GridCapacity;
    if (t.ColumnUpliftForces.Empty() ||
        t.ColumnUpliftForces.Extent(3) != static_cast<std::size_t>(g) + 1) {
        t.ColumnUpliftForces.Dimension(2, 1, 4, g, g, 1);
        t.CarriedUpliftForces.Dimension(2, 1, 4, g, g, 1);
    }
}

// The column entry of the level at grid node (x, y), -1 when none.
int16_t TieDownColumnEntry(int16_t level, int x, int y) {
    const auto& plan = core::plan();
    if (!TieDownOnMap(4 * x, 4 * y)) return -1;
    const int16_t entry = plan.ColumnNodeMap(level, 4 * x, 4 * y);
    return entry >= 0 && entry < plan.ColumnCount[level] ? entry : int16_t{-1};
}

// Levels above the storeys are passed here too: the callers use s + 4 to reach the strut level
// that belongs to storey s.
bool TieDownThroughAt(int16_t level, int x, int y) {
    const int16_t entry = TieDownColumnEntry(level, x, y);
    return entry >= 0 && core::plan().ColumnTable[level][entry].Through != 0;
}

// Asks the cell map for the column class, whereas TieDownColumnEntry needs a valid index into the
// column table.
bool TieDownCellShowsColumn(int16_t level, int x, int y) {
    if (!TieDownOnMap(4 * x, 4 * y)) return false;
    return core::MemberClassIs(core::cell_bit::kColumn,
                               core::plan().GridCellMap(level, 4 * x, 4 * y)) != 0;
}

// The working tension of kind k in list c.
float ListTension(int16_t k, int16_t c) {
    // Kind k sits in row k + 1, so kind 0 reads row 1. The index is not checked, so k must come
    // from the order list or have passed KindNamesEntry.
    return core::generalPrep()
        .TieDownCapacities[static_cast<std::size_t>(k) + 1][static_cast<std::size_t>(c)];
}

int16_t KindCount(int16_t c) {
    return core::generalPrep().TieDownUsableCount[static_cast<std::size_t>(c)];
}

// Positions run from the weakest kind to the strongest; ChooseHardwareKind depends on that order.
int16_t KindAt(int16_t position, int16_t c) {
    return core::generalPrep()
        .TieDownOrder[static_cast<std::size_t>(c)][static_cast<std::size_t>(position)];
}

bool KindNamesEntry(int16_t k) {
    return k >= 0 && k <= kLastTieDownKind;
}

// The index order here is storey, x, y, list, end, while EndForce takes end, list, storey, x, y.
// End 0 is the head and 1 the base; the reference is writable and may hold the overload offset.
int16_t& HardwareCode(int16_t s, int x, int y, int16_t c, int16_t e) {
    return core::plan().HardwareTable(s, x, y, c, e);
}

float& EndForce(int16_t e, int16_t c, int16_t s, int x, int y) {
    return tieDown().HardwareForceTable(e, c, s, x, y);
}

// Adds to what is already there, because several upper columns can end on one head. The forces are
// added before the column entry is looked up, so a missing entry loses the load path record but
// not the force.
void AddForcesToHead(int16_t s, int16_t x, int16_t y, int16_t fromX, int16_t fromY,
                     const UpliftForces& v) {
    auto& carried = tieDown().CarriedUpliftForces;
    for (int a = 0; a < 3; ++a)
        for (int d = 0; d < 2; ++d)
            for (int n = 0; n < 2; ++n) carried(a, d, s, x, y, n) += v[a][d][n];
    const int16_t entry =
        core::NodeMemberCode(s, static_cast<int16_t>(4 * x), static_cast<int16_t>(4 * y));
    if (entry < 0 || entry >= core::plan().ColumnCount[s]) return;
    // The record takes components 0 and 1 only: the first set holds direction 0, the second
    // direction 1, each with both n = 0 values before the n = 1 values.
    const SixLoads unit{v[0][0][0], v[1][0][0], v[0][0][1], v[1][0][1], 0, 0};
    const SixLoads loads{v[0][1][0], v[1][1][0], v[0][1][1], v[1][1][1], 0, 0};
    AddLoadPathRecord(s, entry, 0, kUpliftSource, static_cast<float>(fromX),
                      static_cast<float>(fromY), unit, loads, "");
}

// Divides without a check; the caller makes sure that the denominator is above 0.0001.
UpliftForces ScaledForces(const UpliftForces& v, float numerator, float denominator) {
    UpliftForces r{};
    for (int a = 0; a < 3; ++a)
        for (int d = 0; d < 2; ++d)
            for (int n = 0; n < 2; ++n) r[a][d][n] = v[a][d][n] * numerator / denominator;
    return r;
}

// Declared ahead because the two functions call each other: a step on a beam goes to its run ends,
// and each end is a new step.
void CarryUpliftStep(takedown_detail::TransferWalk& walk, int16_t s, int16_t x, int16_t y,
                     int16_t fromX, int16_t fromY, const UpliftForces& v);

// Passes a share on to the end of a beam run at quarter point `end` along the run.
void CarryToRunEnd(takedown_detail::TransferWalk& walk, int16_t s, bool alongX, int16_t end,
                   int16_t x, int16_t y, int16_t fromX, int16_t fromY, const UpliftForces& v) {
    // The run end is a quarter point, but the tables are kept per grid node, so it is rounded to a
    // node before the walk goes on.
    const int16_t node = QuarterToGridRound(end);
    const int16_t ex = alongX ? node : x;
    const int16_t ey = alongX ? y : node;
    if (!TieDownNodeOnTables(ex, ey) || !TieDownOnMap(4 * ex, 4 * ey)) {
        // The share of this end is dropped after the message; the other end is still served.
        LogBeamFatalError(kUpliftSpanEndError, s);
        return;
    }
    CarryUpliftStep(walk, s, ex, ey, fromX, fromY, v);
}

// One step of the walk. A column takes the forces and ends the branch, a cantilever follows its
// load-passing mark, and a beam, sill or wall splits the forces between its run ends. A cell with
// none of these ends the branch without passing anything on. The fromX and fromY values stay those
// of the upper column throughout, so the load path record names the true source.
void CarryUpliftStep(takedown_detail::TransferWalk& walk, int16_t s, int16_t x, int16_t y,
                     int16_t fromX, int16_t fromY, const UpliftForces& v) {
    if (!walk.Step()) return;
    if (!TieDownNodeOnTables(x, y) || !TieDownOnMap(4 * x, 4 * y)) return;
    // Raised only after the early returns, and no return follows before the matching decrement, so
    // the depth is balanced when two branches run one after the other.
    ++walk.depth;
    const auto qx = static_cast<int16_t>(4 * x), qy = static_cast<int16_t>(4 * y);
    const int32_t w = core::plan().GridCellMap(s, qx, qy);
    if (core::MemberClassIs(core::cell_bit::kColumn, w) != 0) {
        AddForcesToHead(s, x, y, fromX, fromY, v);
    } else if (core::MemberKindIs(kq::kCantilever, w) != 0) {
        int16_t tx = -1, ty = -1;
        if (FollowLoadPassingMark(s, qx, qy, tx, ty) != kNoMarkTarget) {
            if (TieDownNodeOnTables(tx, ty))
                CarryUpliftStep(walk, s, tx, ty, fromX, fromY, v);
            else
                LogBeamFatalError(kUpliftMarkTargetError, s);
        }
    } else {
        // X is asked first and Y only if X fails, so a cell that answers to both is not shared out
        // twice.
        const bool alongX = core::MemberKindIs(kq::kBeamSillWallAlongX, w) != 0;
        const bool alongY = !alongX && core::MemberKindIs(kq::kBeamSillWallAlongY, w) != 0;
        if (alongX || alongY) {
            int16_t minusEnd = 0, plusEnd = 0;
            float lm = 0, lp = 0;
            FindBeamSpanEnds(s, alongX ? 0 : 1, qx, qy, minusEnd, plusEnd, lm, lp);
            const float l = lm + lp;
            if (l > 0.0001f) {
                // Lever rule: each end gets the distance to the opposite end over the run length.
                // With lm = 1 and lp = 3 the plus end takes 1/4 and the minus end 3/4. A run of
                // almost no length passes nothing on, which also avoids dividing by zero.
                CarryToRunEnd(walk, s, alongX, plusEnd, x, y, fromX, fromY, ScaledForces(v, lm, l));
                CarryToRunEnd(walk, s, alongX, minusEnd, x, y, fromX, fromY,
                              ScaledForces(v, lp, l));
            }
        }
    }
    --walk.depth;
}

// The user's hardware of end e of the column: -1 automatic, -2 none, else a kind.
int16_t UserHardware(const core::ColumnRecord& col, int16_t e) {
    return e == 0 ? col.HeadHardware : col.BaseHardware;
}

void ReportUnknownKind(int16_t s, int x, int y, int16_t e) {
    // Both texts announce that the end is treated as having no hardware, which is the code the
    // caller has already stored.
    LogPlanLine(NodeMessage("    Error!    ", s, static_cast<int16_t>(x), static_cast<int16_t>(y),
                            e == 0 ? "の柱頭金物の種類が不正です。金物なしとします。"
                                   : "の柱脚金物の種類が不正です。金物なしとします。"));
}

}  // namespace

TieDownTables& tieDown() {
    return TieDownOwner();
}

void ResetTieDownTables() {
    TieDownOwner() = TieDownTables{};
}

void CreateHardwareForceTable() {
    const int g = core::plan().GridCapacity;
    tieDown().HardwareForceTable.Dimension(1, 1, 4, g, g);
}

// The list whose codes go back to the members: 1 on the allowable-stress route, otherwise 0.
int16_t TieDownHardwareCase() {
    return core::general().Routes.AllowableStressRoute != 0 ? 1 : 0;
}

// The order matters. Forces must be complete before codes are chosen, the two matching steps
// overwrite codes that AssignUserHardware set, and flagging comes last so that it judges the final
// kinds against the final forces.
void SelectTieDownHardware() {
    const bool route = core::general().Routes.AllowableStressRoute != 0;
    CreateHardwareForceTable();
    ComputeUpliftForces();
    if (!route) CarryUpliftToLowerStorey();
    CollectEndForces();
    AssignUserHardware();
    if (!route) MatchTopCornerHeads();
    if (core::general().MatchStackedColumnHardware != 0) UnifyJointHardware();
    FlagOverloadedHardware();
}

// Fills the table by component a, direction d and sign case n for each column node. Wall force
// times the end factor is added to the node load, so with a factor of 0.5, a wall force of -20 and
// a node load of 6 the result is 0.5 x -20 + 6 = -4, an uplift. Component 2 takes no factor: -20 +
// 6 = -14.
void ComputeUpliftForces() {
    const auto& plan = core::plan();
    auto& t = tieDown();
    DimensionUpliftTables();
    t.ColumnUpliftForces.Fill(0);
    t.CarriedUpliftForces.Fill(0);
    const auto& factors = traceTables().ColumnEndFactors;
    const auto& frame = traceTables().NodeWallForces;
    const auto& nodes = takedown().NodeLoadTable;
    const core::ColumnNodes columns;
    for (int x = 1; x <= plan.GridCount[0]; ++x) {
        for (int y = 1; y <= plan.GridCount[1]; ++y) {
            for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
                const auto storey = static_cast<int16_t>(s);
                if (!columns.At(storey, static_cast<int16_t>(x), static_cast<int16_t>(y))) continue;
                // The wall tables are indexed by grid line, storey and position on the line.
                // Direction 1 therefore reads y, s, x and direction 0 reads x, s, y; swapping them
                // would take another column's force.
                const float beta1 = core::ValueOrZero(factors, 1, y, s, x);
                const float beta0 = core::ValueOrZero(factors, 0, x, s, y);
                const float n5 = core::ValueOrZero(nodes, 5, s, x, y);
                for (int n = 0; n <= 1; ++n) {
                    t.ColumnUpliftForces(0, 1, s, x, y, n) =
                        beta1 * core::ValueOrZero(frame, 0, 1, y, s, x, n) + n5;
                    t.ColumnUpliftForces(1, 1, s, x, y, n) =
                        beta1 * core::ValueOrZero(frame, 1, 1, y, s, x, n) + n5;
                    t.ColumnUpliftForces(2, 1, s, x, y, n) =
                        core::ValueOrZero(frame, 5, 1, y, s, x, n) + n5;
                    t.ColumnUpliftForces(0, 0, s, x, y, n) =
                        beta0 * core::ValueOrZero(frame, 0, 0, x, s, y, n) + n5;
                    t.ColumnUpliftForces(1, 0, s, x, y, n) =
                        beta0 * core::ValueOrZero(frame, 1, 0, x, s, y, n) + n5;
                    t.ColumnUpliftForces(2, 0, s, x, y, n) =
                        core::ValueOrZero(frame, 5, 0, x, s, y, n) + n5;
                }
            }
        }
    }
}

// Hands each column's own forces to the storey directly below. The walk reads ColumnUpliftForces
// and writes CarriedUpliftForces, so carried uplift is not passed on a second time and the order
// of storeys does not matter.
void CarryUpliftToLowerStorey() {
    const auto& plan = core::plan();
    const auto& up = tieDown().ColumnUpliftForces;
    const int extent = driver().UsedGridExtentMax;
    for (int s = plan.LowestStorey + 1; s <= plan.TopStorey; ++s) {
        for (int x = 1; x <= extent; ++x) {
            for (int y = 1; y <= extent; ++y) {
                if (!TieDownCellShowsColumn(static_cast<int16_t>(s), x, y)) continue;
                UpliftForces v{};
                bool any = false;
                for (int a = 0; a < 3; ++a)
                    for (int d = 0; d < 2; ++d)
                        for (int n = 0; n < 2; ++n) {
                            v[a][d][n] = up(a, d, s, x, y, n);
                            if (v[a][d][n] != 0) any = true;
                        }
                // Columns whose twelve values are all 0 start no walk and leave no load path
                // record.
                if (any) {
                    const auto gx = static_cast<int16_t>(x), gy = static_cast<int16_t>(y);
                    CarryUpliftDown(static_cast<int16_t>(s - 1), gx, gy, gx, gy, v);
                }
            }
        }
    }
}

void CarryUpliftDown(int16_t storey, int16_t x, int16_t y, int16_t fromX, int16_t fromY,
                     const UpliftForces& v) {
    // A fresh walk for each column, so its bounds count only this hand-down, and a ring is
    // reported once for it.
    takedown_detail::TransferWalk walk;
    CarryUpliftStep(walk, storey, x, y, fromX, fromY, v);
    if (walk.dropped) LogBeamFatalError(kUpliftEndlessError, storey);
}

// Reduces the forces to the most negative value per end. List 1 takes component 2, list 0 the
// worse of components 0 and 1. The running minimum relies on cells starting at 0, so 3, -4 and -14
// give -14, while a column that is only pressed down keeps 0.
void CollectEndForces() {
    const auto& plan = core::plan();
    const auto& up = tieDown().ColumnUpliftForces;
    const auto& carried = tieDown().CarriedUpliftForces;
    const bool route = core::general().Routes.AllowableStressRoute != 0;
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        const auto storey = static_cast<int16_t>(s);
        for (int x = 1; x <= driver().UsedGridExtentX[s]; ++x) {
            for (int y = 1; y <= driver().UsedGridExtentY[s]; ++y) {
                if (TieDownColumnEntry(storey, x, y) < 0) continue;
                float& capacity = EndForce(1, 1, storey, x, y);
                for (int n = 0; n <= 1; ++n)
                    for (int d = 1; d >= 0; --d)
                        if (capacity > core::ValueOrZero(up, 2, d, s, x, y, n))
                            capacity = core::ValueOrZero(up, 2, d, s, x, y, n);
                float& horizontal = EndForce(1, 0, storey, x, y);
                for (int n = 0; n <= 1; ++n)
                    for (int a = 0; a <= 1; ++a)
                        for (int d = 1; d >= 0; --d)
                            if (horizontal > core::ValueOrZero(up, a, d, s, x, y, n))
                                horizontal = core::ValueOrZero(up, a, d, s, x, y, n);
                if (route) {
                    // On this route the head takes over the base force in both lists, so no
                    // carried forces are needed.
                    for (int16_t c = 0; c <= 1; ++c)
                        EndForce(0, c, storey, x, y) = EndForce(1, c, storey, x, y);
                } else {
                    // Here the head sees what the storey above handed down. Only list 0 is filled;
                    // the head force of list 1 stays at 0 unless MatchTopCornerHeads sets it.
                    float head = 0;
                    for (int a = 0; a <= 1; ++a)
                        for (int d = 0; d <= 1; ++d)
                            for (int n = 0; n <= 1; ++n)
                                head = std::min(head, core::ValueOrZero(carried, a, d, s, x, y, n));
                    EndForce(0, 0, storey, x, y) = head;
                }
            }
        }
    }
}

// Returns the weakest kind that still holds the force. With tensions 5, 10 and 20 a force of -7
// gives the 10 kind, -10 also gives it, since an equal capacity is enough, and -25 gives
// kTooStrong.
int16_t ChooseHardwareKind(float force, int16_t c) {
    const int16_t count = KindCount(c);
    if (count <= 0) return code::kNone;
    if (force > 0.0001f) return code::kNone;
    const float strongest = -ListTension(KindAt(static_cast<int16_t>(count - 1), c), c);
    if (strongest > force) return code::kTooStrong;
    for (int16_t p = static_cast<int16_t>(count - 1); p >= 0; --p) {
        const float negated = -ListTension(KindAt(p, c), c);
        // The first kind found too weak while going down means that the one above it is the
        // answer. Position p + 1 exists, because the strongest kind has already been shown to
        // hold.
        if (negated > force) return KindAt(static_cast<int16_t>(p + 1), c);
    }
    return KindAt(0, c);
}

void AssignUserHardware() {
    const auto& plan = core::plan();
    const auto& g = core::general();
    const bool shown = g.ShowHardwareInUpliftTable > 0 || g.ShowHardwareOnPlan > 0;
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        const auto storey = static_cast<int16_t>(s);
        for (int x = 1; x <= driver().UsedGridExtentX[s]; ++x) {
            for (int y = 1; y <= driver().UsedGridExtentY[s]; ++y) {
                const int16_t j = TieDownColumnEntry(storey, x, y);
                if (j < 0) continue;
                const core::ColumnRecord& col = plan.ColumnTable[s][j];
                const bool strutThrough = TieDownThroughAt(static_cast<int16_t>(s + 4), x, y);
                // The bound on s matters: above storey 4 comes level 5, which is the strut level
                // of storey 1.
                const bool upperThrough =
                    s < plan.TopStorey && TieDownThroughAt(static_cast<int16_t>(s + 1), x, y);
                // The list loop visits each end twice, so this keeps an unknown kind from being
                // reported once per list.
                std::array<bool, 2> reported{};
                for (int16_t c = 0; c <= 1; ++c) {
                    for (int16_t e = 0; e <= 1; ++e) {
                        int16_t& target = HardwareCode(storey, x, y, c, e);
                        // Set before any condition is tested, so an end that is skipped does not
                        // keep a code from an earlier run.
                        target = code::kNone;
                        if (!shown || KindCount(c) <= 0 || col.DiagonalWallCount >= 2) continue;
                        const int16_t l = UserHardware(col, e);
                        if (l == -1) {
                            const float force = EndForce(e, c, storey, x, y);
                            if (force < 0) target = ChooseHardwareKind(force, c);
                        } else if (l == -2) {
                            target = code::kUserNone;
                        } else if (KindNamesEntry(l)) {
                            // A kind set by the user is stored whatever the force;
                            // FlagOverloadedHardware later tells whether it is enough.
                            target = l;
                        } else if (!reported[static_cast<std::size_t>(e)]) {
                            reported[static_cast<std::size_t>(e)] = true;
                            ReportUnknownKind(storey, x, y, e);
                        }
                    }
                    // Done after the end loop, so a column that runs through a joint overrides
                    // even a kind set by the user. A through column marks its own base, and a
                    // through column or strut above marks this head.
                    if (col.Through != 0) HardwareCode(storey, x, y, c, 1) = code::kThrough;
                    if (upperThrough || strutThrough)
                        HardwareCode(storey, x, y, c, 0) = code::kThrough;
                }
            }
        }
    }
}

// Gives heads at the top, where no uplift arrives from above, the hardware their base force calls
// for. Only automatic heads at nodes of corner class 3 count.
void MatchTopCornerHeads() {
    const auto& plan = core::plan();
    const bool penthouse = plan.StoreyCount != plan.TopStorey;
    for (int s = plan.StoreyCount; s <= plan.TopStorey; ++s) {
        const auto storey = static_cast<int16_t>(s);
        for (int k = 0; k < plan.ColumnCount[s]; ++k) {
            const core::ColumnRecord& col = plan.ColumnTable[s][k];
            if (col.Deleted != 0 || col.HeadHardware != -1) continue;
            const int x = col.X, y = col.Y;
            if (!TieDownOnMap(4 * x, 4 * y)) continue;
            bool qualifies = core::ColumnCornerClass(storey, static_cast<int16_t>(4 * x),
                                                     static_cast<int16_t>(4 * y)) == 3;
            // With storeys above StoreyCount, a column that runs on into the next one has no free
            // head here.
            if (penthouse && s == plan.StoreyCount &&
                TieDownCellShowsColumn(static_cast<int16_t>(s + 1), x, y) &&
                TieDownThroughAt(static_cast<int16_t>(s + 1), x, y))
                qualifies = false;
            if (!qualifies) continue;
            const auto strutLevel = static_cast<int16_t>(s + 4);
            const bool strutAbove =
                TieDownCellShowsColumn(strutLevel, x, y) && TieDownThroughAt(strutLevel, x, y);
            for (int16_t c = 0; c <= 1; ++c) {
                const float base = EndForce(1, c, storey, x, y);
                if (EndForce(0, c, storey, x, y) == 0 && base < 0) {
                    if (!strutAbove) HardwareCode(storey, x, y, c, 0) = ChooseHardwareKind(base, c);
                    // The force is copied even under a through strut, where the code stays
                    // kThrough, so the tables show the head force in either case.
                    EndForce(0, c, storey, x, y) = base;
                }
            }
        }
    }
}

// Makes both ends of a joint between two storeys use the stronger kind, but changes only automatic
// ends. If the upper base has tension 10 and the lower head 5, the head takes the upper kind; if
// the user fixed that head, both stay as they are.
void UnifyJointHardware() {
    const auto& plan = core::plan();
    const auto& kinds = core::general().TieDownHardwareKinds;
    // Codes that name no kind count as tension 0, so none, through and too-strong ends are left
    // out of the matching.
    const auto ownTension = [&](int16_t k) {
        return KindNamesEntry(k) ? kinds[static_cast<std::size_t>(k) + 1].Tension : 0.0f;
    };
    for (int s = plan.LowestStorey; s <= plan.TopStorey - 1; ++s) {
        const auto storey = static_cast<int16_t>(s), above = static_cast<int16_t>(s + 1);
        for (int k = 0; k < plan.ColumnCount[s]; ++k) {
            const core::ColumnRecord& lower = plan.ColumnTable[s][k];
            if (lower.Deleted != 0) continue;
            const int16_t x = lower.X, y = lower.Y;
            const int16_t u = FindColumnAtNode(above, x, y);
            if (u < 0 || u >= plan.ColumnCount[above]) continue;
            const core::ColumnRecord& upper = plan.ColumnTable[above][u];
            if (upper.Through != 0) continue;
            const bool upperAuto = upper.BaseHardware == -1;
            const bool lowerAuto = lower.HeadHardware == -1;
            if (!upperAuto && !lowerAuto) continue;
            for (int16_t c = 0; c <= 1; ++c) {
                const int16_t m = GetHardwareCode(above, x, y, c, 1);
                const int16_t o = GetHardwareCode(storey, x, y, c, 0);
                if (m == o) continue;
                const float tm = ownTension(m), to = ownTension(o);
                if (tm <= 0 || to <= 0) continue;
                if (tm > to && lowerAuto)
                    HardwareCode(storey, x, y, c, 0) = HardwareCode(above, x, y, c, 1);
                // Equal tensions also end here: two different kinds of the same strength become
                // the lower one's kind.
                if (tm <= to && upperAuto)
                    HardwareCode(above, x, y, c, 1) = HardwareCode(storey, x, y, c, 0);
            }
        }
    }
}

// Adds the offset to a code whose capacity falls short: tension 10 against a force of -12 is
// flagged as -10 > -12. Codes are read through GetHardwareCode, which takes the offset off first,
// so a second run does not add it twice.
void FlagOverloadedHardware() {
    const auto& plan = core::plan();
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        const auto storey = static_cast<int16_t>(s);
        for (int x = 1; x <= driver().UsedGridExtentX[s]; ++x) {
            for (int y = 1; y <= driver().UsedGridExtentY[s]; ++y) {
                if (TieDownColumnEntry(storey, x, y) < 0) continue;
                for (int16_t c = 0; c <= 1; ++c) {
                    if (KindCount(c) <= 0) continue;
                    for (int16_t e = 0; e <= 1; ++e) {
                        const int16_t k = GetHardwareCode(storey, x, y, c, e);
                        const float force = EndForce(e, c, storey, x, y);
                        if (KindNamesEntry(k)) {
                            if (-ListTension(k, c) > force)
                                HardwareCode(storey, x, y, c, e) =
                                    static_cast<int16_t>(k + code::kOverloaded);
                        } else if (k == code::kUserNone && force < 0) {
                            HardwareCode(storey, x, y, c, e) =
                                static_cast<int16_t>(code::kUserNone + code::kOverloaded);
                        }
                    }
                }
            }
        }
    }
}

// Gives 1 for a flagged code and -2 when no kind in the list was strong enough. Callers that only
// want to know whether the end is in order can test for 0.
int16_t IsHardwareOverloaded(int16_t storey, int16_t x, int16_t y, int16_t c, int16_t e) {
    const int16_t v = HardwareCode(storey, x, y, c, e);
    if (v >= code::kOverloadedMark) return 1;
    if (v == code::kTooStrong) return -2;
    return 0;
}

int16_t GetHardwareCode(int16_t storey, int16_t x, int16_t y, int16_t c, int16_t e) {
    const int16_t v = HardwareCode(storey, x, y, c, e);
    return v >= code::kOverloadedMark ? static_cast<int16_t>(v - code::kOverloaded) : v;
}

// Needs the codes left by SelectTieDownHardware. Only automatic fields are written, and a kind
// stored here is no longer -1, so a later selection treats it as the user's own choice.
void CopyResultsToMembers() {
    auto& plan = core::plan();
    const int16_t c = TieDownHardwareCase();
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        const auto storey = static_cast<int16_t>(s);
        for (int k = 0; k < plan.ColumnCount[s]; ++k) {
            core::ColumnRecord& col = plan.ColumnTable[s][k];
            if (col.Deleted != 0) continue;
            for (int16_t e = 0; e <= 1; ++e) {
                int16_t& field = e == 0 ? col.HeadHardware : col.BaseHardware;
                // Ends that are flagged or have no sufficient kind stay automatic rather than
                // receive an inadequate one.
                if (field != -1 || IsHardwareOverloaded(storey, col.X, col.Y, c, e) != 0) continue;
                const int16_t k2 = GetHardwareCode(storey, col.X, col.Y, c, e);
                // Codes outside the range -1 to the last kind, such as special marks, are stored
                // as -2, no hardware.
                field = k2 >= -1 && k2 <= kLastTieDownKind ? k2 : int16_t{-2};
            }
        }
    }
}

}  // namespace calc

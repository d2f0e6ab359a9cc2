/*
 * Adds and deletes columns, beams, walls and bearing walls in the tables of the shared plan
 * object, and updates the occupancy marks, the plan drawing, the undo buffer and the state of the
 * results along with them. An add function checks its input, tests for crossings or a blocked
 * place, and appends only once it knows that the whole member fits; beams and walls are first cut
 * into pieces, which pass through plan.PieceList. Single deletions go through one helper per
 * table, which handles undo and erasing first, then the occupancy marks, and takes the record out
 * last. The rectangle deletion first purges entries flagged as deleted and then filters the tables
 * directly. A removal can move other entries, so a table position must not be kept across one.
 */
#include "edit/member_edit.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "core/beam_hardware.h"
#include "edit/edit_hooks.h"
#include "edit/member_removal.h"
#include "edit/occupancy.h"
#include "edit/place_refusal.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "plan_geometry/plan_polygons.h"
#include "geometry/point_tests.h"

namespace core {

namespace {

// Guards the tables that exist per storey only. Levels cover a range of their own, so a level that
// passes LevelInRange may still fail here.
bool StoreyOk(int16_t storey) {
    return storey >= kFirstStorey && storey <= kLastStorey;
}
// Tests against the capacity of the grid, not the number of lines in use, so it protects the table
// indexing but does not prove that a line exists. Line numbers start at 1; 0 fails.
bool LinesOk(std::initializer_list<int16_t> lines) {
    const int16_t last = plan().GridCapacity;
    return std::all_of(lines.begin(), lines.end(), [&](int16_t k) { return k >= 1 && k <= last; });
}
// True only when both coordinates differ. A segment of no length is therefore not diagonal and
// would take the straight branch, which is why the add functions for beams and walls reject it
// with NoLength first.
bool Diagonal(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return x1 != x2 && y1 != y2;
}

// A line member whose ends coincide has no length to carry anything; it is not stored. (Such
// a sill or dummy roof beam would also share its end marks with its neighbours, so deleting
// either would clear the other's.)
bool NoLength(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return x1 == x2 && y1 == y2;
}

// Adding a member makes the saved deletion unusable, so the add functions call this before they
// change a table. They call it ahead of some of their checks, so an attempt that is refused later
// has already dropped the undo step.
void ClearUndoIfOpen() {
    const auto& hooks = editorUndoHooks();
    if (PlanWindowOpen() && hooks.clearUndoBuffer) hooks.clearUndoBuffer();
}

// Does nothing when the editor shows another level or no drawing hook is installed, so callers
// need no test of their own. Only the position is passed, not the record: the entry must be in its
// table at the time of the call.
void Draw(MemberTableKind table, int16_t level, int16_t entry, int16_t command) {
    const auto& hooks = editorDisplayHooks();
    if (EditorShowsLevel(level) && hooks.drawMember) hooks.drawMember(table, level, entry, command);
}

// Accepts any level: the storey range is tested first because beams also exist on levels that have
// no walls. Each hook is tested before it is called, so the order of the conditions matters.
void RedrawWallsIfShown(int16_t level) {
    const auto& hooks = editorDisplayHooks();
    if (level >= kFirstStorey && level <= kLastStorey && EditorShowsLevel(level) &&
        hooks.editorShowsWalls && hooks.editorShowsWalls() && hooks.redrawWalls)
        hooks.redrawWalls(level);
}

// What a deletion does with the editor's one-level undo while the plan window is open.
enum class UndoMode { Save, Clear, Leave };

// Turns the flag of the public delete functions into a mode. It never yields Leave, which is
// reserved for the purge in NormaliseDiagonalWalls, where the editor's undo step has to survive.
UndoMode UndoModeOf(int16_t saveForUndo) {
    return saveForUndo != 0 ? UndoMode::Save : UndoMode::Clear;
}

// Steps shared by every deletion before the record leaves its table: the undo buffer, the
// editor's hint and the erasing of the member on the plan.
template <class Record, class Save>
void BeforeRemoval(MemberTableKind table, int16_t level, int16_t entry, const Record& record,
                   UndoMode undo, const Save& save) {
    // With the plan window closed there is neither an undo step nor a drawing to look after. The
    // callers still clear the marks and remove the record.
    if (!PlanWindowOpen()) return;
    const auto& undoHooks = editorUndoHooks();
    if (undo == UndoMode::Save) {
        // The record is handed over while it is still in its table; after the removal the same
        // position may hold another member.
        if (save) save(record);
    } else if (undo == UndoMode::Clear) {
        if (undoHooks.clearUndoBuffer) undoHooks.clearUndoBuffer();
    }
    const auto& display = editorDisplayHooks();
    if (display.showEditorHint) display.showEditorHint();
    // Erasing goes by table position, so it has to come before RemoveEntry.
    Draw(table, level, entry, draw_command::kErase);
}

// Expects a level and an entry that are already checked. The order is fixed: undo and erase, then
// the marks, then the table, because the first two steps read the record that the last one takes
// away. Passing invalidate as false leaves the results alone.
void RemoveColumnEntry(int16_t level, int16_t entry, UndoMode undo, bool invalidate) {
    auto& plan = core::plan();
    auto& columns = plan.ColumnTable[level];
    int16_t& count = plan.ColumnCount[level];
    BeforeRemoval(MemberTableKind::Column, level, entry, columns[entry], undo,
                  editorUndoHooks().saveUndoColumn);
    MarkColumn(kMarkClear, level, columns[entry].X, columns[entry].Y);
    RemoveEntry(columns, count, entry, RemovalRule(MemberTableKind::Column, RemovalCause::Deleted));
    if (invalidate) InvalidateResultsHook(0);
}

// Works like RemoveColumnEntry, but must rebuild from the stored kind what AddBeam marked: the
// occupancy code and, for beams with a free end, which end is the tip. The reference b is valid
// only until RemoveEntry runs.
void RemoveBeamEntry(int16_t level, int16_t entry, UndoMode undo, bool invalidate) {
    auto& plan = core::plan();
    auto& beams = plan.BeamTable[level];
    const BeamRecord& b = beams[entry];
    BeforeRemoval(MemberTableKind::Beam, level, entry, b, undo, editorUndoHooks().saveUndoBeam);
    // AddBeam sets no marks for a diagonal beam, so there are none to clear here.
    if (!Diagonal(b.StartX, b.StartY, b.EndX, b.EndY)) {
        const BeamOccupancy occupancy = BeamOccupancyOf(b.Kind);
        if (occupancy.code == 0) {
            // A stored kind without an occupancy code cannot be unmarked. The error is shown, but
            // the record is still removed below.
            ShowFatalError(1210);
        } else {
            // A tip of 0, 0 means that the beam has no free end; grid lines start at 1, so it
            // cannot be mistaken for a real point.
            int16_t tipX = 0, tipY = 0;
            if (occupancy.hasTip) {
                tipX = occupancy.tipAtStart ? b.StartX : b.EndX;
                tipY = occupancy.tipAtStart ? b.StartY : b.EndY;
            }
            // The ends are sorted in each direction, so the marks are cleared over the same box
            // whichever end is stored first. The tip is passed separately because sorting would
            // lose which end is free.
            MarkMember(kMarkClear, level, std::min(b.StartX, b.EndX), std::min(b.StartY, b.EndY),
                       std::max(b.StartX, b.EndX), std::max(b.StartY, b.EndY), tipX, tipY,
                       occupancy.code);
        }
    }
    RemoveEntry(beams, plan.BeamCount[level], entry,
                RemovalRule(MemberTableKind::Beam, RemovalCause::Deleted));
    if (invalidate) InvalidateResultsHook(0);
}

// Common removal for walls and bearing walls, whose records use the same names for their ends. The
// caller supplies the table, its count, the occupancy kind and the undo hook that belong together;
// mixing them up would clear marks of the wrong kind.
template <class Record, class Save>
void RemoveWallLikeEntry(MemberTableKind table, List<Record>& walls, int16_t& count, int16_t storey,
                         int16_t entry, int16_t kind, UndoMode undo, const Save& save,
                         bool invalidate) {
    const Record& w = walls[entry];
    BeforeRemoval(table, storey, entry, w, undo, save);
    if (!Diagonal(w.X1, w.Y1, w.X2, w.Y2))
        MarkMember(kMarkClear, storey, std::min(w.X1, w.X2), std::min(w.Y1, w.Y2),
                   std::max(w.X1, w.X2), std::max(w.Y1, w.Y2), 0, 0, kind);
    RemoveEntry(walls, count, entry, RemovalRule(table, RemovalCause::Deleted));
    if (invalidate) InvalidateResultsHook(0);
}

// The wall table is indexed by storey but its count by storey - 1: storey 1 uses WallTable[1] with
// WallCount[0]. Column and beam counts use the level itself.
void RemoveWallEntry(int16_t storey, int16_t entry, UndoMode undo, bool invalidate) {
    auto& plan = core::plan();
    RemoveWallLikeEntry(MemberTableKind::Wall, plan.WallTable[storey], plan.WallCount[storey - 1],
                        storey, entry, occ_kind::kWall, undo, editorUndoHooks().saveUndoWall,
                        invalidate);
}

// Uses the same shift between table index and count index as RemoveWallEntry.
void RemoveBearingWallEntry(int16_t storey, int16_t entry, UndoMode undo, bool invalidate) {
    auto& plan = core::plan();
    RemoveWallLikeEntry(MemberTableKind::BearingWall, plan.BearingWallTable[storey],
                        plan.BearingWallCount[storey - 1], storey, entry, occ_kind::kBearingWall,
                        undo, editorUndoHooks().saveUndoBearingWall, invalidate);
}

// Does a member with ends (ax, ay)-(bx, by) match the caller's segment? Axis-aligned segments
// compare as boxes (members are stored smaller end first), diagonal ones in either order.
bool MatchesSegment(int16_t ax, int16_t ay, int16_t bx, int16_t by, int16_t x1, int16_t y1,
                    int16_t x2, int16_t y2) {
    // Only the caller's segment is sorted, not the stored one. A request for (5,2)-(3,2) becomes
    // (3,2)-(5,2) and finds a member stored that way; a straight member stored larger end first
    // would not be found.
    if (!Diagonal(x1, y1, x2, y2))
        return ax == std::min(x1, x2) && ay == std::min(y1, y2) && bx == std::max(x1, x2) &&
               by == std::max(y1, y2);
    // For a diagonal the ends must be swapped as pairs. Sorting X and Y separately would turn
    // (3,6)-(5,2) into (3,2)-(5,6), which is the other diagonal of the same box.
    return (ax == x1 && ay == y1 && bx == x2 && by == y2) ||
           (ax == x2 && ay == y2 && bx == x1 && by == y1);
}

// Stored kind, occupancy kind code and cut permission of a given beam kind.
struct ResolvedBeamKind {
    // Stays false for a kind that ResolveBeamKind does not list; the remaining fields are then
    // zero and must not be used.
    bool known = false;
    int16_t stored = 0;
    int16_t code = 0;
    // Handed on to the cutting functions: -1 for kinds that may be divided into several pieces, 0
    // for kinds that have to stay whole.
    int16_t cut = 0;
    // When set, AddBeam passes the second given point to MarkMember as the tip.
    bool freeEnd = false;
};

// Translates the editor's numbering of beam kinds into the one kept in the table; the two are
// separate sets of constants and must not be compared with each other. The second argument matters
// only for projecting beams and cantilevers.
ResolvedBeamKind ResolveBeamKind(int16_t given, bool secondAfterFirst) {
    using namespace beam_kind;
    switch (given) {
        case given_beam_kind::kGeneral:
            return {true, kGeneral, occ_kind::kGeneralBeam, -1, false};
        case given_beam_kind::kSecondary:
            return {true, kSecondary, occ_kind::kSecondaryBeam, -1, false};
        case given_beam_kind::kLog:
            return {true, kLog, occ_kind::kLogBeam, -1, false};
        case given_beam_kind::kProjecting:
            // The free end is the second point given, while the beam is stored smaller end first.
            // Drawn from X 3 to X 5 the free end is the stored end; drawn from X 5 to X 3 it
            // becomes the stored start, so the direction has to be kept in the kind.
            return {true, secondAfterFirst ? kProjectingFreeEnd : kProjectingFreeStart,
                    occ_kind::kProjectingBeam, 0, true};
        case given_beam_kind::kCantilever:
            return {true, secondAfterFirst ? kCantileverFreeEnd : kCantileverFreeStart,
                    occ_kind::kCantilever, 0, true};
        case given_beam_kind::kDummyRoof:
            return {true, kDummyRoof, occ_kind::kDummyRoofBeam, 0, false};
        case given_beam_kind::kSill:
            return {true, kSill, occ_kind::kSill, 0, false};
        default:
            return {};
    }
}

// Room for `pieces` more entries in a table of `count` live entries and capacity `capacity`.
bool RoomFor(int16_t count, int32_t capacity, int16_t pieces) {
    // The table may be filled exactly: with 998 entries and a capacity of 1000, two pieces fit and
    // three do not, since 1001 exceeds the limit.
    return static_cast<int32_t>(count) + pieces <= capacity;
}

}  // namespace

// Builds a complete record without touching the plan, so the caller decides on marking and
// storing. It expects the stored kind from ResolveBeamKind, not the kind the editor passes in.
BeamRecord NewBeam(const Piece& piece, int16_t kind, int16_t grade, int16_t width, int16_t depth,
                   const std::string& exchangeRef) {
    BeamRecord b;
    b.StartX = piece.X1;
    b.EndX = piece.X2;
    b.StartY = piece.Y1;
    b.EndY = piece.Y2;
    b.Kind = kind;
    b.Grade = grade;
    b.Width = width;
    b.Depth = depth;
    // Sills and dummy roof beams carry no grade or section, so whatever the caller passed is
    // dropped instead of being stored as if it counted.
    if (kind == beam_kind::kSill || kind == beam_kind::kDummyRoof) {
        b.Grade = 0;
        b.Width = 0;
        b.Depth = 0;
    }
    // A log is described by its width alone; a depth passed along is dropped.
    if (kind == beam_kind::kLog) b.Depth = 0;
    b.StartHardware = beam_hardware::kAuto;
    b.EndHardware = beam_hardware::kAuto;
    b.DeflectionKind = 0;
    b.ExchangeRef = exchangeRef;
    b.WindBeam = 0;
    b.WindSpan = 0;
    b.WindHeight = 0;
    b.WindVerticalLoad = 0;
    b.WindForceCoefficient = 1.0f;
    b.Deleted = 0;
    // Comes after the kind and both hardware fields are set, because it works on the record as
    // filled in so far.
    NormaliseBeamEndHardware(b);
    return b;
}

// Silent when the plan window is closed. Callers must therefore report a refusal through their
// return value as well and cannot rely on the user having seen a message.
void ShowCannotPlaceHere(const std::string& reason) {
    if (PlanWindowOpen()) ShowEditWarning(std::string(kCannotPlaceHere) + "\r\n" + reason);
}

// Returns kYes when the member may be placed. Otherwise it names the first member crossed, looking
// at bearing walls, then walls, then beams, and returns kNo. It changes no table, so callers can
// run it before they cut or mark anything.
int16_t CheckMemberCrossing(const int16_t& level, const int16_t& x1, const int16_t& y1,
                            const int16_t& x2, const int16_t& y2) {
    if (!LevelInRange(level) || !LinesOk({x1, y1, x2, y2})) {
        RefuseOutOfRange();
        return kNo;
    }
    auto& plan = core::plan();
    const geometry::Segment segment = geometry::MemberBox(x1, y1, x2, y2);
    const bool newDiagonal = Diagonal(x1, y1, x2, y2);
    auto crosses = [&](int16_t ax, int16_t ay, int16_t bx, int16_t by) {
        // Two members that both run along the grid are passed over here; only pairs with at least
        // one diagonal need the geometric test.
        if (!newDiagonal && !Diagonal(ax, ay, bx, by)) return false;
        return geometry::SegmentsCross(segment, geometry::MemberBox(ax, ay, bx, by)) != 0;
    };
    auto refuse = [&](MemberTableKind table, int16_t entry) {
        // The message reads "crosses" followed by the refusal, with the name of the member found
        // in front, so the user can tell which one is in the way.
        ShowCannotPlaceHere(MemberName(table, level, entry) + "と交差します。");
        return kNo;
    };
    // Walls exist on storeys only, and their count is read at level - 1. Without this test a level
    // below the first storey would index in front of the array.
    if (level >= plan.LowestStorey && level <= kLastStorey && level >= kFirstStorey) {
        // Bearing walls and walls alike: any live one crossed refuses the member.
        auto wallCrossed = [&](const auto& table, int16_t count) -> int16_t {
            for (int16_t i = 0; i < count; ++i) {
                const auto& w = table[i];
                // Entries flagged as deleted may still be in the table, so they are skipped and do
                // not block a new member.
                if (w.Deleted == 0 && crosses(w.X1, w.Y1, w.X2, w.Y2)) return i;
            }
            return -1;
        };
        const int16_t bearing =
            wallCrossed(plan.BearingWallTable[level], plan.BearingWallCount[level - 1]);
        if (bearing >= 0) return refuse(MemberTableKind::BearingWall, bearing);
        const int16_t wall = wallCrossed(plan.WallTable[level], plan.WallCount[level - 1]);
        if (wall >= 0) return refuse(MemberTableKind::Wall, wall);
    }
    const auto& beams = plan.BeamTable[level];
    for (int16_t i = 0; i < plan.BeamCount[level]; ++i) {
        const auto& b = beams[i];
        if (b.Deleted == 0 && crosses(b.StartX, b.StartY, b.EndX, b.EndY))
            return refuse(MemberTableKind::Beam, i);
    }
    return kYes;
}

// Returns 0 on success and -1 when nothing was added, unlike AddBeam and AddWall, where 0 means
// that nothing was added.
int16_t AddColumnOrStrut(const int16_t& level, const int16_t& x, const int16_t& y,
                         const float& sizeCm, const int16_t& grade, const int16_t& through,
                         const std::string& exchangeRef) {
    auto& plan = core::plan();
    if (!LevelInRange(level)) {
        RefuseOutOfRange();
        return -1;
    }
    // Here the number of lines in use counts, not the capacity. A point off the grid is turned
    // down without a message.
    if (x < 1 || x > plan.GridCount[0] || y < 1 || y > plan.GridCount[1]) return -1;
    if (!LinesOk({x, y})) return -1;
    ClearUndoIfOpen();
    // Decides only which word the messages use, strut or column; the record is built the same way
    // for both.
    const bool strut = level == plan.LowestStorey - 1 || level > 4;
    PlaceRefusal why;
    if (CanPlaceColumn(level, x, y, 0, &why) == 0) {
        ShowCannotPlaceHere(ColumnRefusalReason(why, level, strut ? "束" : "柱"));
        return -1;
    }
    int16_t& count = plan.ColumnCount[level];
    if (count >= plan.ColumnCapacity) {
        ShowEditWarning(std::string(strut ? "束" : "柱") + "の数が多すぎます。");
        return -1;
    }
    // The marks are set only after the place and the free capacity are both confirmed, so a
    // refused column leaves none behind.
    MarkColumn(kMarkSet, level, x, y);

    ColumnRecord c;
    c.X = x;
    c.Y = y;
    // Centimetres become whole millimetres: 10.5 cm gives 105. The clamp comes before the cast
    // because an out-of-range float converted to a 16-bit integer is undefined.
    c.Size = static_cast<int16_t>(ClampToShortRange(static_cast<float>(sizeCm * 10.0f)));
    c.Grade = grade;
    c.OutputResult = 0;
    c.TenonWidth = -10;
    c.TenonDepth = -10;
    c.SillGrade = 0;
    c.BetaX = 0;
    c.BetaY = 0;
    c.BucklingLength = 0;
    // Nothing stands below the lowest storey's columns to pass through.
    c.Through = level > plan.LowestStorey ? through : static_cast<int16_t>(0);
    c.ExchangeRef = exchangeRef;
    c.BearingKind = 0;
    c.BearingArea = 0;
    c.HeadHardware = -1;
    c.BaseHardware = -1;
    c.Deleted = 0;
    // The count still equals the position of the new record, so it is stored there, drawn under
    // that position, and only then counted. Raising the count first would make Draw point one
    // entry too far.
    plan.ColumnTable[level][count] = std::move(c);
    Draw(MemberTableKind::Column, level, count, draw_command::kDraw);
    ++count;
    InvalidateResultsHook(0);
    return 0;
}

// Returns the number of table entries added, which can be more than one because a beam may be cut
// into pieces, or 0 when it is refused. It either stores all the pieces or none.
int16_t AddBeam(const int16_t& level, const int16_t& x1, const int16_t& y1, const int16_t& x2,
                const int16_t& y2, const int16_t& kind, const int16_t& grade, const int16_t& width,
                const int16_t& depth, const std::string& exchangeRef) {
    auto& plan = core::plan();
    if (!LevelInRange(level) || !LinesOk({x1, y1, x2, y2})) {
        RefuseOutOfRange();
        return 0;
    }
    if (NoLength(x1, y1, x2, y2)) return 0;
    const bool diagonal = Diagonal(x1, y1, x2, y2);
    // Diagonal beams exist only as secondary beams of the roof framing.
    if (diagonal && !(kind == given_beam_kind::kSecondary && level > plan.TopStorey)) {
        ShowCannotPlaceHere(DiagonalBeamReason(level, kind));
        return 0;
    }
    ClearUndoIfOpen();
    int16_t& count = plan.BeamCount[level];
    const int32_t capacity = plan.CapacityLimits[0];
    // Turns a full table away early. The exact test has to wait until the number of pieces is
    // known.
    if (count >= capacity) {
        ShowEditWarning("梁の数が多すぎます。");
        return 0;
    }
    // For a straight beam only one coordinate differs, so this tells whether it was drawn towards
    // higher line numbers. The kinds that use the answer cannot be diagonal.
    const bool secondAfterFirst = x2 > x1 || y2 > y1;
    const ResolvedBeamKind resolved = ResolveBeamKind(kind, secondAfterFirst);
    if (!resolved.known) {
        // A drawing mode the editor does not have: nothing sensible can be stored.
        ShowFatalError(1201);
        return 0;
    }

    int16_t added = 0;
    if (!diagonal) {
        // The crossing test gets sorted ends, while the cut below gets them as drawn, because the
        // free end depends on the drawing direction.
        if (CheckMemberCrossing(level, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                std::max(y1, y2)) == 0)
            return 0;
        PlaceRefusal why;
        // Leaves the pieces in plan.PieceList, counted from 1, and returns how many there are. The
        // list is shared, so it has to be used up before another member is cut. On 0 the reason is
        // in why.
        const int16_t pieces =
            CutStraightMember(level, x1, y1, x2, y2, resolved.code, resolved.cut, &why);
        if (pieces == 0) {
            ShowCannotPlaceHere(RefusalReason(why, level, GivenBeamKindName(kind)));
            return 0;
        }
        // Every piece must fit, or none is added: a member is never stored in part.
        if (!RoomFor(count, capacity, pieces)) {
            ShowEditWarning("梁の数が多すぎます。");
            return 0;
        }
        // The tip is the second point as given, not the larger one. Kinds without a free end pass
        // 0, 0, as RemoveBeamEntry does when it clears the marks.
        const int16_t tipX = resolved.freeEnd ? x2 : static_cast<int16_t>(0);
        const int16_t tipY = resolved.freeEnd ? y2 : static_cast<int16_t>(0);
        for (int16_t p = 1; p <= pieces; ++p) {
            const Piece piece = plan.PieceList[p];
            MarkMember(kMarkSet, level, piece.X1, piece.Y1, piece.X2, piece.Y2, tipX, tipY,
                       resolved.code);
            plan.BeamTable[level][count] =
                NewBeam(piece, resolved.stored, grade, width, depth, exchangeRef);
            Draw(MemberTableKind::Beam, level, count, draw_command::kDraw);
            ++count;
            ++added;
        }
    } else {
        int16_t sx = x1, sy = y1, ex = x2, ey = y2;
        // Diagonals are ordered by X, and Y moves along with its X: (5,2)-(3,6) becomes
        // (3,6)-(5,2). Y may therefore fall from start to end; sorting it separately would
        // describe a different line.
        if (sx > ex) {
            std::swap(sx, ex);
            std::swap(sy, ey);
        }
        if (CheckMemberCrossing(level, sx, sy, ex, ey) == 0) return 0;
        // Cutting at the columns on it always leaves a piece.
        const int16_t pieces = CutObliqueMember(level, sx, sy, ex, ey, resolved.code, resolved.cut);
        if (pieces == 0) return 0;
        if (!RoomFor(count, capacity, pieces)) {
            ShowEditWarning("梁の数が多すぎます。");
            return 0;
        }
        for (int16_t p = 1; p <= pieces; ++p) {
            plan.BeamTable[level][count] =
                NewBeam(plan.PieceList[p], resolved.stored, grade, width, depth, exchangeRef);
            Draw(MemberTableKind::Beam, level, count, draw_command::kDraw);
            ++count;
            ++added;
        }
    }
    InvalidateResultsHook(0);
    // A new beam can change how the walls on the same level are to be drawn, so they are redrawn
    // after the table is complete.
    RedrawWallsIfShown(level);
    return added;
}

// Returns the number of wall entries stored, or 0 when the wall is refused. As in AddBeam, a wall
// may be cut into several entries, each with the same partition flag and note.
int16_t AddWall(const int16_t& storey, const int16_t& x1, const int16_t& y1, const int16_t& x2,
                const int16_t& y2, const int16_t& partitionFlag, const std::string& note) {
    auto& plan = core::plan();
    if (!LinesOk({x1, y1, x2, y2})) {
        RefuseOutOfRange();
        return 0;
    }
    ClearUndoIfOpen();
    if (storey < plan.LowestStorey || storey > kLastStorey || !StoreyOk(storey)) return 0;
    if (NoLength(x1, y1, x2, y2)) return 0;
    int16_t& count = plan.WallCount[storey - 1];
    const int32_t capacity = plan.WallCapacity;
    // Shared by the early test and the one after cutting, so both give the same warning and the
    // same result of 0.
    auto full = [&] {
        if (PlanWindowOpen()) ShowEditWarning("壁の数が多すぎます。");
        return static_cast<int16_t>(0);
    };
    if (count >= capacity) return full();

    // Stores one piece. It captures the count by reference and raises it last, so successive calls
    // fill successive positions. It makes no capacity check; RoomFor must have passed before.
    auto append = [&](const Piece& piece) {
        MarkMember(kMarkSet, storey, piece.X1, piece.Y1, piece.X2, piece.Y2, 0, 0, occ_kind::kWall);
        WallRecord w;
        w.X1 = piece.X1;
        w.X2 = piece.X2;
        w.Y1 = piece.Y1;
        w.Y2 = piece.Y2;
        w.PartitionFlag = partitionFlag;
        w.Note = note;
        w.Deleted = 0;
        plan.WallTable[storey][count] = std::move(w);
        Draw(MemberTableKind::Wall, storey, count, draw_command::kDraw);
        ++count;
    };

    int16_t pieces = 0;
    if (!Diagonal(x1, y1, x2, y2)) {
        const int16_t xa = std::min(x1, x2), xb = std::max(x1, x2);
        const int16_t ya = std::min(y1, y2), yb = std::max(y1, y2);
        if (CheckMemberCrossing(storey, xa, ya, xb, yb) == 0) return 0;
        PlaceRefusal why;
        // The -1 allows the wall to be divided, in contrast to the 0 that AddBearingWall passes.
        pieces = CutStraightMember(storey, xa, ya, xb, yb, occ_kind::kWall, -1, &why);
        if (pieces == 0) {
            ShowCannotPlaceHere(RefusalReason(why, storey, "壁"));
            return 0;
        }
    } else {
        // Diagonal partition walls are not kept.
        if (partitionFlag != 0) {
            ShowCannotPlaceHere("斜めの間仕切り壁は入力できません。");
            return 0;
        }
        int16_t sx = x1, sy = y1, ex = x2, ey = y2;
        if (sx > ex) {
            std::swap(sx, ex);
            std::swap(sy, ey);
        }
        if (CheckMemberCrossing(storey, sx, sy, ex, ey) == 0) return 0;
        // Cutting at the columns on it always leaves a piece.
        pieces = CutObliqueMember(storey, sx, sy, ex, ey, occ_kind::kWall, -1);
        if (pieces == 0) return 0;
    }
    // Every piece must fit, or none is added.
    if (!RoomFor(count, capacity, pieces)) return full();
    for (int16_t p = 1; p <= pieces; ++p) append(plan.PieceList[p]);
    InvalidateResultsHook(0);
    return pieces;
}

// Returns nothing, so a caller can tell a refusal only from the unchanged count or the message.
// The storey tests before the crossing check return without a message.
void AddBearingWall(const int16_t& storey, const int16_t& x1, const int16_t& y1, const int16_t& x2,
                    const int16_t& y2, const float& sheathingMultiplier, const int16_t& bracingCode,
                    const int16_t& highMultiplier, const int16_t& lowMultiplier,
                    const int16_t& orientation, const int16_t& shinkabeFlag,
                    const std::string& note) {
    auto& plan = core::plan();
    if (!LinesOk({x1, y1, x2, y2})) {
        RefuseOutOfRange();
        return;
    }
    ClearUndoIfOpen();
    if (storey < plan.LowestStorey || storey > kLastStorey || !StoreyOk(storey)) return;
    if (NoLength(x1, y1, x2, y2)) return;
    int16_t& count = plan.BearingWallCount[storey - 1];
    if (count >= plan.CapacityLimits[1]) {
        if (PlanWindowOpen()) ShowEditWarning("耐力壁の数が多すぎます。");
        return;
    }

    // Filled with the values common to both branches; the ends are added later, once it is known
    // which piece or which ordered pair of points is stored.
    BearingWallRecord w;
    w.SheathingMultiplier = sheathingMultiplier;
    w.Note = note;
    w.StiffnessFactor = 0;
    w.WallHeight = 0;
    w.Deleted = 0;
    if (!Diagonal(x1, y1, x2, y2)) {
        if (CheckMemberCrossing(storey, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                std::max(y1, y2)) == 0)
            return;
        PlaceRefusal why;
        const int16_t pieces =
            CutStraightMember(storey, x1, y1, x2, y2, occ_kind::kBearingWall, 0, &why);
        if (pieces == 0) {
            ShowCannotPlaceHere(RefusalReason(why, storey, "耐力壁"));
            return;
        }
        w.BracingCode = bracingCode;
        w.ProprietaryHighMultiplier = highMultiplier;
        w.ProprietaryLowMultiplier = lowMultiplier;
        w.ProprietaryOrientation = orientation;
        w.ShinkabeFlag = shinkabeFlag;
        w.BracingSystem = plan.BearingWallSystem;
        // Bearing walls are never cut, so this is one piece; the test keeps a cut member
        // from ever being stored in part.
        if (!RoomFor(count, plan.CapacityLimits[1], pieces)) {
            if (PlanWindowOpen()) ShowEditWarning("耐力壁の数が多すぎます。");
            return;
        }
        for (int16_t p = 1; p <= pieces; ++p) {
            const Piece piece = plan.PieceList[p];
            MarkMember(kMarkSet, storey, piece.X1, piece.Y1, piece.X2, piece.Y2, 0, 0,
                       occ_kind::kBearingWall);
            // Each piece gets its own copy of the prepared record, because the copy is moved into
            // the table while w is still needed for the next pass.
            BearingWallRecord record = w;
            record.X1 = piece.X1;
            record.X2 = piece.X2;
            record.Y1 = piece.Y1;
            record.Y2 = piece.Y2;
            plan.BearingWallTable[storey][count] = std::move(record);
            Draw(MemberTableKind::BearingWall, storey, count, draw_command::kDraw);
            ++count;
        }
    } else {
        int16_t sx = x1, sy = y1, ex = x2, ey = y2;
        if (sx > ex) {
            std::swap(sx, ex);
            std::swap(sy, ey);
        }
        if (CheckMemberCrossing(storey, sx, sy, ex, ey) == 0) return;
        const int16_t pieces = CutObliqueMember(storey, sx, sy, ex, ey, occ_kind::kBearingWall, 0);
        if (pieces == 0) return;
        // A column standing on the wall would cut it: a bearing wall is not cut.
        if (pieces > 1) {
            // The first piece ends at the column that causes the cut. For pieces (2,3)-(4,5) and
            // (4,5)-(6,7) the point is (4,5), and the refusal gets qx 16 and qy 20, since its
            // position is given in quarters of a grid step.
            const Piece first = plan.PieceList[1];
            PlaceRefusal why;
            why.cause = RefusalCause::Split;
            why.qx = 4 * first.X2;
            why.qy = 4 * first.Y2;
            // Looks up the column at that point so that the message can name it. If no live column
            // is found there, the entry keeps the value it had when why was created.
            for (int16_t i = 0; i < plan.ColumnCount[storey]; ++i) {
                const ColumnRecord& c = plan.ColumnTable[storey][i];
                if (c.Deleted == 0 && c.X == first.X2 && c.Y == first.Y2) {
                    why.entry = i;
                    break;
                }
            }
            ShowCannotPlaceHere(RefusalReason(why, storey, "耐力壁"));
            return;
        }
        // Only one piece is left at this stage, so the ordered ends are stored directly and
        // plan.PieceList is not read.
        w.X1 = sx;
        w.Y1 = sy;
        w.X2 = ex;
        w.Y2 = ey;
        plan.BearingWallTable[storey][count] = std::move(w);
        Draw(MemberTableKind::BearingWall, storey, count, draw_command::kDraw);
        ++count;
    }
    InvalidateResultsHook(0);
}

// Deletes by table position. A level out of range is reported as an error, but a position outside
// the live entries is ignored without a message.
void DeleteColumn(const int16_t& level, const int16_t& entry, const int16_t& saveForUndo,
                  const int16_t& invalidate) {
    if (!LevelInRange(level)) {
        RefuseOutOfRange();
        return;
    }
    if (entry < 0 || entry >= plan().ColumnCount[level]) return;
    RemoveColumnEntry(level, entry, UndoModeOf(saveForUndo), invalidate != 0);
}

// A straight segment removes at most one beam, the first match in the table; a diagonal one
// removes all its matches, with the ends in either order. The walls are redrawn even when nothing
// matched.
void DeleteBeamsAtSegment(const int16_t& level, const int16_t& x1, const int16_t& y1,
                          const int16_t& x2, const int16_t& y2, const int16_t& saveForUndo,
                          const int16_t& invalidate) {
    if (!LevelInRange(level)) {
        RefuseOutOfRange();
        return;
    }
    auto& plan = core::plan();
    const auto& beams = plan.BeamTable[level];
    if (!Diagonal(x1, y1, x2, y2)) {
        for (int16_t i = 0; i < plan.BeamCount[level]; ++i) {
            const BeamRecord& b = beams[i];
            if (MatchesSegment(b.StartX, b.StartY, b.EndX, b.EndY, x1, y1, x2, y2)) {
                RemoveBeamEntry(level, i, UndoModeOf(saveForUndo), invalidate != 0);
                // Leaving the loop at once matters: after the removal, b and possibly x1 to y2
                // refer to an entry that has moved.
                break;
            }
        }
    } else {
        // The ends may be fields of an entry that a removal moves: keep their values.
        const int16_t ax = x1, ay = y1, bx = x2, by = y2;
        int16_t i = 0;
        // The position advances only when nothing was removed. After a removal another entry may
        // have moved to position i, and stepping on would skip it. The count is read afresh on
        // each pass because it shrinks.
        while (i < plan.BeamCount[level]) {
            const BeamRecord& b = beams[i];
            if (Diagonal(b.StartX, b.StartY, b.EndX, b.EndY) &&
                MatchesSegment(b.StartX, b.StartY, b.EndX, b.EndY, ax, ay, bx, by))
                RemoveBeamEntry(level, i, UndoModeOf(saveForUndo), invalidate != 0);
            else
                ++i;
        }
    }
    RedrawWallsIfShown(level);
}

// Removes all matching walls, straight or diagonal, with the same loop that DeleteBeamsAtSegment
// uses for diagonals.
void DeleteWallsAtSegment(const int16_t& storey, const int16_t& x1, const int16_t& y1,
                          const int16_t& x2, const int16_t& y2, const int16_t& saveForUndo,
                          const int16_t& invalidate) {
    if (!StoreyOk(storey)) {
        RefuseOutOfRange();
        return;
    }
    auto& plan = core::plan();
    const auto& walls = plan.WallTable[storey];
    // The ends may be fields of an entry that a removal moves: keep their values.
    const int16_t ax = x1, ay = y1, bx = x2, by = y2;
    int16_t i = 0;
    while (i < plan.WallCount[storey - 1]) {
        const WallRecord& w = walls[i];
        if (MatchesSegment(w.X1, w.Y1, w.X2, w.Y2, ax, ay, bx, by))
            RemoveWallEntry(storey, i, UndoModeOf(saveForUndo), invalidate != 0);
        else
            ++i;
    }
}

// Stops after the first match, so a second bearing wall on the same segment stays. Because nothing
// is read after the removal, the ends need no copies here.
void DeleteBearingWallsAtSegment(const int16_t& storey, const int16_t& x1, const int16_t& y1,
                                 const int16_t& x2, const int16_t& y2, const int16_t& saveForUndo,
                                 const int16_t& invalidate) {
    if (!StoreyOk(storey)) {
        RefuseOutOfRange();
        return;
    }
    auto& plan = core::plan();
    const auto& walls = plan.BearingWallTable[storey];
    for (int16_t i = 0; i < plan.BearingWallCount[storey - 1]; ++i) {
        const BearingWallRecord& w = walls[i];
        if (MatchesSegment(w.X1, w.Y1, w.X2, w.Y2, x1, y1, x2, y2)) {
            RemoveBearingWallEntry(storey, i, UndoModeOf(saveForUndo), invalidate != 0);
            return;
        }
    }
}

// Takes every entry flagged as deleted out of the wall, bearing wall, column and beam tables,
// straight or diagonal. The undo buffer is left alone and the results are not invalidated; a
// caller that needs that must do it itself, as DeleteMembersInRect does.
void NormaliseDiagonalWalls() {
    auto& plan = core::plan();
    // Entries are taken out by their own position, so that a member stored with its ends in an
    // unusual order, or sharing its ends with a live member, is the one removed.
    for (int16_t storey = kFirstStorey; storey <= kLastStorey; ++storey) {
        // Runs from the last entry down, so whatever a removal moves into position i comes from
        // behind it and has already been checked. An empty table starts at -1 and is skipped.
        for (int16_t i = static_cast<int16_t>(plan.BearingWallCount[storey - 1] - 1); i >= 0; --i)
            if (plan.BearingWallTable[storey][i].Deleted != 0)
                RemoveBearingWallEntry(storey, i, UndoMode::Leave, false);
        for (int16_t i = static_cast<int16_t>(plan.WallCount[storey - 1] - 1); i >= 0; --i)
            if (plan.WallTable[storey][i].Deleted != 0)
                RemoveWallEntry(storey, i, UndoMode::Leave, false);
    }
    for (int16_t level = kFirstLevel; level <= kLastLevel; ++level) {
        for (int16_t i = static_cast<int16_t>(plan.ColumnCount[level] - 1); i >= 0; --i)
            if (plan.ColumnTable[level][i].Deleted != 0)
                RemoveColumnEntry(level, i, UndoMode::Leave, false);
        for (int16_t i = static_cast<int16_t>(plan.BeamCount[level] - 1); i >= 0; --i)
            if (plan.BeamTable[level][i].Deleted != 0)
                RemoveBeamEntry(level, i, UndoMode::Leave, false);
    }
}

// Clears one level inside a rectangle of grid lines. The corners may be given in any order, but
// they are references: on return the caller's variables hold the lower corner in x1, y1 and the
// upper one in x2, y2.
void DeleteMembersInRect(const int16_t& level, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
    auto& plan = core::plan();
    // Unlike LinesOk this accepts 0, so a rectangle may start before the first grid line.
    auto cornerOk = [&](int16_t k) { return k >= 0 && k <= plan.GridCapacity; };
    if (!LevelInRange(level) || !cornerOk(x1) || !cornerOk(y1) || !cornerOk(x2) || !cornerOk(y2)) {
        RefuseOutOfRange();
        return;
    }
    // Flagged entries go first, through the helpers that also clear their marks; the filters below
    // remove records without those steps.
    NormaliseDiagonalWalls();
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // Plain copies for the tests below, so they do not depend on references that the caller might
    // have bound to table fields.
    const int16_t xl = x1, yl = y1, xh = x2, yh = y2;

    // Inside by the smaller and larger end in each direction, border included.
    auto inside = [&](int16_t ax, int16_t ay, int16_t bx, int16_t by) {
        return std::min(ax, bx) >= xl && std::max(ax, bx) <= xh && std::min(ay, by) >= yl &&
               std::max(ay, by) <= yh;
    };
    // Inside by the ends as stored: first end against the lower corner, second end against
    // the upper one.
    auto insideAsStored = [&](int16_t ax, int16_t ay, int16_t bx, int16_t by) {
        return ax >= xl && bx <= xh && ay >= yl && by <= yh;
    };
    // Uses the cause Cleared, not Deleted as in the single deletions, so the way the remaining
    // entries close up is looked up separately for this operation.
    auto cleared = [](MemberTableKind table) { return RemovalRule(table, RemovalCause::Cleared); };
    RemoveEntriesWhere(
        plan.ColumnTable[level], plan.ColumnCount[level], cleared(MemberTableKind::Column),
        [&](const ColumnRecord& c) { return c.X >= xl && c.X <= xh && c.Y >= yl && c.Y <= yh; });
    RemoveEntriesWhere(
        plan.BeamTable[level], plan.BeamCount[level], cleared(MemberTableKind::Beam),
        [&](const BeamRecord& b) { return inside(b.StartX, b.StartY, b.EndX, b.EndY); });
    // Line loads of all levels share one table, so the level has to be tested as well. The same
    // holds for the floor segments, check beams and floor panels below.
    RemoveEntriesWhere(plan.LineLoadTable, plan.LineLoadCount, Removal::Shift,
                       [&](const LineLoadRecord& r) {
                           return r.Level == level && insideAsStored(r.X1, r.Y1, r.X2, r.Y2);
                       });
    RemoveEntriesWhere(plan.FloorSegmentTable, plan.FloorSegmentCount, Removal::Shift,
                       [&](const FloorSegmentRecord& r) {
                           return r.Level == level && insideAsStored(r.X1, r.Y1, r.X2, r.Y2);
                       });
    // Walls are kept per storey; without this test a level outside the storeys would read the
    // counts at a wrong index.
    if (StoreyOk(level)) {
        RemoveEntriesWhere(plan.BearingWallTable[level], plan.BearingWallCount[level - 1],
                           cleared(MemberTableKind::BearingWall), [&](const BearingWallRecord& w) {
                               return insideAsStored(w.X1, w.Y1, w.X2, w.Y2);
                           });
        RemoveEntriesWhere(plan.WallTable[level], plan.WallCount[level - 1],
                           cleared(MemberTableKind::Wall),
                           [&](const WallRecord& w) { return inside(w.X1, w.Y1, w.X2, w.Y2); });
    }

    // Joist cells between the rectangle's grid lines.
    for (int16_t i = xl; i < xh; ++i)
        for (int16_t j = yl; j < yh; ++j) {
            JoistPanelCell& cell = plan.JoistPanelGrid(level, i, j);
            cell.FloorCode = 0;
            cell.ShearStrength = -1;
        }
    if (editorDisplayHooks().joistCellsCleared)
        editorDisplayHooks().joistCellsCleared(level, xl, yl, xh, yh);

    RemoveEntriesWhere(plan.CheckBeamList, plan.CheckBeamCount, Removal::Shift,
                       [&](const CheckBeamRecord& r) {
                           return r.Level == level && inside(r.StartX, r.StartY, r.EndX, r.EndY);
                       });
    RemoveEntriesWhere(
        plan.FloorPanelTable, plan.FloorPanelCount, Removal::Shift, [&](const FloorPanelRecord& p) {
            if (p.Level != level) return false;
            int16_t minX = 32767, maxX = 0, minY = 32767, maxY = 0;
            // Keeps a stored vertex count that is negative or larger than the array from reading
            // outside it.
            const int n = std::clamp<int>(p.VertexCount, 0, static_cast<int>(p.VertexX.size()));
            for (int v = 0; v < n; ++v) {
                minX = std::min(minX, p.VertexX[v]);
                maxX = std::max(maxX, p.VertexX[v]);
                minY = std::min(minY, p.VertexY[v]);
                maxY = std::max(maxY, p.VertexY[v]);
            }
            // The whole panel must lie inside, border included: vertices from X 2 to X 5 fit a
            // rectangle from 2 to 5 but not one from 2 to 4. A panel without vertices keeps the
            // starting values 32767 and 0, passes all four tests and is removed with any rectangle
            // on its level.
            return minX >= xl && maxX <= xh && minY >= yl && maxY <= yh;
        });
    // Called once at the end, whatever was found, instead of once per removed entry.
    InvalidateResultsHook(0);
}

}  // namespace core

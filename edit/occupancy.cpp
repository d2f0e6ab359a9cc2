#include "edit/occupancy.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "edit/edit_hooks.h"
#include "edit/member_removal.h"
#include "core/fatal_error.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "geometry/point_tests.h"
#include "platform/ui.h"

namespace core {

namespace {

// Line bit along X of each occupancy kind code 1-9 (index 0 unused).
constexpr int32_t kLineBitX[10] = {0,
                                   occ::kWallX,
                                   occ::kWallX,
                                   occ::kBeamX,
                                   occ::kSecondaryX,
                                   occ::kSecondaryX,
                                   occ::kCantileverX,
                                   occ::kSillX,
                                   occ::kSillX,
                                   occ::kProjectingX};

bool IsKind(int16_t kind) {
    return kind >= occ_kind::kWall && kind <= occ_kind::kProjectingBeam;
}

// A grid line whose quarter points, and the points one step beside them, lie in the map.
bool MapLineOk(int16_t k) {
    return k >= 1 && k <= plan().GridCapacity;
}

// Guards every entry point: a level or grid line outside the map is an error of the caller,
// shown in the internal-error box; the operation then touches nothing.
bool ArgumentsOk(int16_t level, std::initializer_list<int16_t> lines) {
    bool ok = LevelInRange(level);
    for (int16_t k : lines) ok = ok && MapLineOk(k);
    if (!ok) ShowFatalError(kIndexOutOfRangeError);
    return ok;
}

int32_t& Word(int16_t level, int32_t qx, int32_t qy) {
    return plan().OccupancyMap(level, qx, qy);
}

void Apply(int32_t& word, int16_t mode, int32_t bits) {
    if (mode == kMarkSet)
        word |= bits;
    else
        word &= ~bits;
}

// The blocking mask of CutStraightMember by kind and direction.
int32_t BlockingMask(int16_t kind, bool alongX) {
    switch (kind) {
        case occ_kind::kWall:
        case occ_kind::kBearingWall:
            return alongX ? static_cast<int32_t>(0xD7FFFFFF) : static_cast<int32_t>(0xEBFFFFFF);
        case occ_kind::kGeneralBeam:
            return alongX ? static_cast<int32_t>(0xFFFFFF67) : static_cast<int32_t>(0xFFFFFF6B);
        case occ_kind::kProjectingBeam:
            return alongX ? static_cast<int32_t>(0xFFFFFFE7) : static_cast<int32_t>(0xFFFFFFEB);
        case occ_kind::kDummyRoofBeam:
        case occ_kind::kSill:
            return static_cast<int32_t>(0xFF0FFFFF);
        default:
            return static_cast<int32_t>(0xFFFFFFFF);
    }
}

bool IsOblique(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return x1 != x2 && y1 != y2;
}

std::string Number(int v) {
    return std::to_string(v);
}

// A member the rebuild removed: into the caller's list when it keeps one, else its box.
void ReportRemoved(std::vector<RemovedMember>* removed, int16_t code, int16_t level, int16_t x0,
                   int16_t y0, int16_t x1, int16_t y1) {
    if (removed)
        removed->push_back({code, level, x0, y0, x1, y1});
    else
        ShowMemberRemoved(code, level, x0, y0, x1, y1);
}

// Every word a straight member marks and the bits it sets there, in the order they are
// written: its line bit on its interior quarter points (the grid points it passes included,
// its ends not), the free-end bits of a cantilever or projecting beam, the end bits of a sill
// or dummy roof beam. Oblique members mark nothing. False when the member has a free end that
// is neither of its ends (nothing is marked beyond it then).
template <class Mark>
bool ForEachMark(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t tipX, int16_t tipY,
                 int16_t kind, const Mark& mark) {
    int32_t lineBit = IsKind(kind) ? kLineBitX[kind] : 0;
    bool alongX = false;
    if (x1 == x2)
        lineBit >>= 1;  // along Y; a member whose ends coincide counts as along Y
    else if (y1 == y2)
        alongX = true;
    else
        return true;  // oblique members are not recorded

    // The run in ascending order, so that a member given with its ends backwards is marked
    // where it lies rather than not at all.
    const int32_t lo = 4 * (alongX ? std::min(x1, x2) : std::min(y1, y2));
    const int32_t hi = 4 * (alongX ? std::max(x1, x2) : std::max(y1, y2));
    const int32_t across = 4 * (alongX ? y1 : x1);
    for (int32_t q = lo + 1; q <= hi - 1; ++q)
        if (alongX)
            mark(q, across, lineBit);
        else
            mark(across, q, lineBit);

    bool tipAtAnEnd = true;
    if (tipX != 0 && tipY != 0) {
        mark(4 * tipX, 4 * tipY, occ::kTip);
        const int32_t tipRun = 4 * (alongX ? tipX : tipY);
        const bool onLine = alongX ? tipY == y1 : tipX == x1;
        int32_t step = 0;
        if (onLine && tipRun == lo)
            step = -1;
        else if (onLine && tipRun == hi)
            step = 1;
        if (step == 0)
            tipAtAnEnd = false;
        else if (alongX)
            mark(4 * tipX + step, 4 * tipY, occ::kBeyondTip);
        else
            mark(4 * tipX, 4 * tipY + step, occ::kBeyondTip);
    }

    if (kind == occ_kind::kDummyRoofBeam || kind == occ_kind::kSill) {
        mark(4 * x1, 4 * y1, alongX ? occ::kSillEndX1 : occ::kSillEndY1);
        mark(4 * x2, 4 * y2, alongX ? occ::kSillEndX2 : occ::kSillEndY2);
    }
    return tipAtAnEnd;
}

// Does the straight member set any of `bits` at quarter point (qx, qy)?
bool MarksAt(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t tipX, int16_t tipY,
             int16_t kind, int32_t qx, int32_t qy, int32_t bits) {
    bool found = false;
    ForEachMark(x1, y1, x2, y2, tipX, tipY, kind, [&](int32_t px, int32_t py, int32_t set) {
        if (px == qx && py == qy && (set & bits) != 0) found = true;
    });
    return found;
}

// Records in `why` the member of the level's tables that sets any of `bits` at (qx, qy): a
// column, a bearing wall or wall of the storey, or a beam; entry -1 when none does.
void FindMarkingMember(int16_t level, int32_t qx, int32_t qy, int32_t bits, PlaceRefusal& why) {
    auto& plan = core::plan();
    why.qx = qx;
    why.qy = qy;
    why.entry = -1;
    const auto found = [&why](MemberTableKind table, int16_t entry) {
        why.table = table;
        why.entry = entry;
        return true;
    };
    const auto search = [&]() -> bool {
        if ((bits & occ::kColumn) != 0)
            for (int16_t i = 0; i < plan.ColumnCount[level]; ++i) {
                const ColumnRecord& c = plan.ColumnTable[level][i];
                if (4 * c.X == qx && 4 * c.Y == qy) return found(MemberTableKind::Column, i);
            }
        if (level >= kFirstStorey && level <= kLastStorey) {
            for (int16_t i = 0; i < plan.BearingWallCount[level - 1]; ++i) {
                const BearingWallRecord& w = plan.BearingWallTable[level][i];
                if (MarksAt(w.X1, w.Y1, w.X2, w.Y2, 0, 0, occ_kind::kBearingWall, qx, qy, bits))
                    return found(MemberTableKind::BearingWall, i);
            }
            for (int16_t i = 0; i < plan.WallCount[level - 1]; ++i) {
                const WallRecord& w = plan.WallTable[level][i];
                if (MarksAt(w.X1, w.Y1, w.X2, w.Y2, 0, 0, occ_kind::kWall, qx, qy, bits))
                    return found(MemberTableKind::Wall, i);
            }
        }
        for (int16_t i = 0; i < plan.BeamCount[level]; ++i) {
            const BeamRecord& b = plan.BeamTable[level][i];
            const BeamOccupancy o = BeamOccupancyOf(b.Kind);
            if (o.code == 0) continue;
            int16_t tipX = 0, tipY = 0;
            if (o.hasTip) {
                tipX = o.tipAtStart ? b.StartX : b.EndX;
                tipY = o.tipAtStart ? b.StartY : b.EndY;
            }
            if (MarksAt(b.StartX, b.StartY, b.EndX, b.EndY, tipX, tipY, o.code, qx, qy, bits))
                return found(MemberTableKind::Beam, i);
        }
        return false;
    };
    search();
}

}  // namespace

int16_t MemberKindHas(const int32_t& code, const int32_t& word) {
    int32_t mask = 0;
    switch (code) {
        case occ_question::kColumn:
            mask = occ::kColumn;
            break;
        case occ_question::kWallAlongX:
            mask = occ::kWallX;
            break;
        case occ_question::kWallAlongY:
            mask = occ::kWallY;
            break;
        case occ_question::kBeamLikeAlongX:
            mask = 0x2802A000;
            break;
        case occ_question::kBeamLikeAlongY:
            mask = 0x14015000;
            break;
        case occ_question::kFreeEnd:
            mask = occ::kTip;
            break;
        case occ_question::kGeneralOrProjecting:
            mask = 0x3C000000;
            break;
        case occ_question::kColumnOrFreeEnd:
            mask = occ::kColumn | occ::kTip;
            break;
        case occ_question::kSillEnd:
            mask = 0xF00000;
            break;
        default:
            ShowFatalError(280);
            return kNo;
    }
    return (word & mask) != 0 ? kYes : kNo;
}

void MarkMember(const int16_t& mode, const int16_t& level, const int16_t& x1, const int16_t& y1,
                const int16_t& x2, const int16_t& y2, const int16_t& tipX, const int16_t& tipY,
                const int16_t& kind) {
    if (!ArgumentsOk(level, {x1, y1, x2, y2})) return;
    const bool hasTip = tipX != 0 && tipY != 0;
    if (hasTip && !ArgumentsOk(level, {tipX, tipY})) return;
    if (!IsKind(kind)) ShowFatalError(250);
    const bool tipAtAnEnd = ForEachMark(
        x1, y1, x2, y2, tipX, tipY, kind,
        [&](int32_t qx, int32_t qy, int32_t bits) { Apply(Word(level, qx, qy), mode, bits); });
    if (!tipAtAnEnd) {
        const bool alongX = x1 != x2;
        if (mode == kMarkSet)
            ShowFatalError(alongX ? 253 : 252);
        else
            ShowFatalError(alongX ? 255 : 254);
    }
}

void MarkColumn(const int16_t& mode, const int16_t& level, const int16_t& x, const int16_t& y) {
    if (!ArgumentsOk(level, {x, y})) return;
    Apply(Word(level, 4 * x, 4 * y), mode, occ::kColumn);
}

int16_t PointOnObliqueMember(const int16_t& x1, const int16_t& y1, const int16_t& x2,
                             const int16_t& y2, const int16_t& xp, const int16_t& yp) {
    if ((xp == x1 && yp == y1) || (xp == x2 && yp == y2)) return kNo;
    const auto& points = plan().GridPointsScaled;
    const GridPoint p1 = points(x1, y1);
    const GridPoint p2 = points(x2, y2);
    const GridPoint q = points(xp, yp);
    const geometry::Segment member{{p1.x, p1.y}, {p2.x, p2.y}};
    // 40 units (0.04 mm) either side of the point, across and along.
    const geometry::Segment across{{q.x - 40, q.y}, {q.x + 40, q.y}};
    if (geometry::SegmentsCross(member, across) != 0) return kYes;
    const geometry::Segment along{{q.x, q.y - 40}, {q.x, q.y + 40}};
    return geometry::SegmentsCross(member, along) != 0 ? kYes : kNo;
}

int16_t CanPlaceColumn(const int16_t& level, const int16_t& x, const int16_t& y,
                       const int16_t& allowExisting, PlaceRefusal* why) {
    if (!ArgumentsOk(level, {x, y})) return kNo;
    auto& plan = core::plan();
    int32_t allowed = 0x3C000000;
    if (allowExisting != 0) allowed |= occ::kColumn;
    if (level > 4) allowed |= 0xF00000;
    const int32_t standing = Word(level, 4 * x, 4 * y) & ~allowed;
    if (standing != 0) {
        if (why) {
            why->cause = RefusalCause::Overlap;
            FindMarkingMember(level, 4 * x, 4 * y, standing, *why);
        }
        return kNo;
    }
    // An oblique member through the node, which the map does not hold.
    const auto through = [&](MemberTableKind table, int16_t entry) {
        if (why) {
            why->cause = RefusalCause::Overlap;
            why->qx = 4 * x;
            why->qy = 4 * y;
            why->table = table;
            why->entry = entry;
        }
        return kNo;
    };

    const auto& beams = plan.BeamTable[level];
    for (int16_t i = 0; i < plan.BeamCount[level]; ++i) {
        const BeamRecord& b = beams[i];
        if (IsOblique(b.StartX, b.StartY, b.EndX, b.EndY) &&
            PointOnObliqueMember(b.StartX, b.StartY, b.EndX, b.EndY, x, y) != 0)
            return through(MemberTableKind::Beam, i);
    }
    if (level > plan.TopStorey || level < plan.LowestStorey) return kYes;
    if (level < kFirstStorey || level > kLastStorey) return kYes;

    const auto& walls = plan.WallTable[level];
    for (int16_t i = 0; i < plan.WallCount[level - 1]; ++i) {
        const WallRecord& w = walls[i];
        if (IsOblique(w.X1, w.Y1, w.X2, w.Y2) &&
            PointOnObliqueMember(w.X1, w.Y1, w.X2, w.Y2, x, y) != 0)
            return through(MemberTableKind::Wall, i);
    }
    const auto& bearing = plan.BearingWallTable[level];
    for (int16_t i = 0; i < plan.BearingWallCount[level - 1]; ++i) {
        const BearingWallRecord& w = bearing[i];
        if (IsOblique(w.X1, w.Y1, w.X2, w.Y2) &&
            PointOnObliqueMember(w.X1, w.Y1, w.X2, w.Y2, x, y) != 0)
            return through(MemberTableKind::BearingWall, i);
    }
    return kYes;
}

int16_t CutStraightMember(const int16_t& level, const int16_t& x1, const int16_t& y1,
                          const int16_t& x2, const int16_t& y2, const int16_t& kind,
                          const int16_t& allowSplit, PlaceRefusal* why) {
    if (!ArgumentsOk(level, {x1, y1, x2, y2})) return 0;
    auto& plan = core::plan();
    const int16_t xa = std::min(x1, x2), xb = std::max(x1, x2);
    const int16_t ya = std::min(y1, y2), yb = std::max(y1, y2);
    bool alongX = false;
    if (xa == xb) {
        alongX = false;
    } else if (ya == yb) {
        alongX = true;
    } else {
        ShowFatalError(270);
        return 0;
    }
    // No piece: what refused the member at the quarter point, the map bits that did.
    const auto refuse = [&](RefusalCause cause, int32_t qx, int32_t qy, int32_t bits) {
        if (why) {
            why->cause = cause;
            FindMarkingMember(level, qx, qy, bits, *why);
        }
        return static_cast<int16_t>(0);
    };

    if (kind == occ_kind::kCantilever || kind == occ_kind::kProjectingBeam) {
        const int32_t atTip = Word(level, 4 * x2, 4 * y2) & ~0x30000000;
        if (atTip != 0) return refuse(RefusalCause::FreeEnd, 4 * x2, 4 * y2, atTip);
        int32_t bx = 4 * x2, by = 4 * y2;
        if (alongX)
            bx += x1 < x2 ? 1 : -1;
        else
            by += y1 < y2 ? 1 : -1;
        if (Word(level, bx, by) != 0)
            return refuse(RefusalCause::BeyondFreeEnd, bx, by, Word(level, bx, by));
    }
    if (kind == occ_kind::kDummyRoofBeam || kind == occ_kind::kSill) {
        int32_t allowed = alongX ? 0xF01000 : 0xF02000;
        if (level > 4) allowed |= occ::kColumn;
        for (const auto& [ex, ey] : {std::pair{xa, ya}, std::pair{xb, yb}}) {
            const int32_t atEnd = Word(level, 4 * ex, 4 * ey) & ~allowed;
            if (atEnd != 0) return refuse(RefusalCause::End, 4 * ex, 4 * ey, atEnd);
        }
    }

    const int32_t mask = BlockingMask(kind, alongX);
    const int32_t across = 4 * (alongX ? ya : xa);
    auto blockingBits = [&](int32_t q) {
        const int32_t word = alongX ? Word(level, q, across) : Word(level, across, q);
        return word & mask;
    };
    auto blocked = [&](int32_t q) { return blockingBits(q) != 0; };
    // Refused at quarter point q along the member.
    auto refuseAt = [&](RefusalCause cause, int32_t q) {
        return alongX ? refuse(cause, q, across, blockingBits(q))
                      : refuse(cause, across, q, blockingBits(q));
    };
    const int16_t lo = alongX ? xa : ya;
    const int16_t hi = alongX ? xb : yb;

    std::vector<int16_t> cuts;
    cuts.push_back(lo);
    for (int16_t g = static_cast<int16_t>(lo + 1); g < hi; ++g)
        if (blocked(4 * g - 1) || blocked(4 * g) || blocked(4 * g + 1)) cuts.push_back(g);
    cuts.push_back(hi);
    if (allowSplit == 0 && cuts.size() != 2) {
        plan.PieceCount = 0;
        const int16_t g = cuts[1];
        for (int32_t q : {4 * g, 4 * g - 1, 4 * g + 1})
            if (blocked(q)) return refuseAt(RefusalCause::Split, q);
    }

    int16_t count = 0;
    int32_t firstBlocked = -1;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const int16_t a = cuts[i], b = cuts[i + 1];
        bool pieceBlocked = false;
        for (int16_t g = a; g < b && !pieceBlocked; ++g) {
            for (int32_t q : {4 * g + 1, 4 * g + 3})
                if (!pieceBlocked && blocked(q)) {
                    pieceBlocked = true;
                    if (firstBlocked < 0) firstBlocked = q;
                }
        }
        if (pieceBlocked) continue;
        ++count;
        Piece& piece = plan.PieceList[count];
        if (alongX)
            piece = {a, b, ya, ya};
        else
            piece = {xa, xa, a, b};
    }
    plan.PieceCount = count;
    if (count == 0 && firstBlocked >= 0) return refuseAt(RefusalCause::Overlap, firstBlocked);
    return count;
}

int16_t CutObliqueMember(const int16_t& level, const int16_t& x1, const int16_t& y1,
                         const int16_t& x2, const int16_t& y2, const int16_t& /*kind*/,
                         const int16_t& /*allowSplit*/) {
    if (!ArgumentsOk(level, {x1, y1, x2, y2})) return 0;
    auto& plan = core::plan();
    const int16_t xa = std::min(x1, x2), xb = std::max(x1, x2);
    const int16_t ya = std::min(y1, y2), yb = std::max(y1, y2);

    struct Node {
        int16_t x, y;
    };
    std::vector<Node> nodes;
    const auto& columns = plan.ColumnTable[level];
    for (int16_t i = 0; i < plan.ColumnCount[level]; ++i) {
        const ColumnRecord& c = columns[i];
        if (c.Deleted != 0 || !(xa < c.X && c.X < xb && ya < c.Y && c.Y < yb)) continue;
        if (PointOnObliqueMember(x1, y1, x2, y2, c.X, c.Y) == 0) continue;
        // Two columns stored at one node would give a piece of no length; the node counts once.
        const bool seen = std::any_of(nodes.begin(), nodes.end(),
                                      [&](const Node& n) { return n.x == c.X && n.y == c.Y; });
        if (!seen) nodes.push_back({c.X, c.Y});
    }
    // Exchange sort by ascending X, swapping only when a later entry has a smaller X.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = i + 1; j < nodes.size(); ++j)
            if (nodes[j].x < nodes[i].x) std::swap(nodes[i], nodes[j]);

    Node from{x1, y1};
    int16_t count = 0;
    auto append = [&](Node to) {
        ++count;
        plan.PieceList[count] = {from.x, to.x, from.y, to.y};
        from = to;
    };
    for (const Node& n : nodes) append(n);
    append({x2, y2});
    plan.PieceCount = count;
    return count;
}

BeamOccupancy BeamOccupancyOf(int16_t beamKind) {
    using namespace beam_kind;
    switch (beamKind) {
        case kGeneral:
            return {occ_kind::kGeneralBeam, false, false};
        case kSecondary:
            return {occ_kind::kSecondaryBeam, false, false};
        case kLog:
            return {occ_kind::kLogBeam, false, false};
        case kDummyRoof:
            return {occ_kind::kDummyRoofBeam, false, false};
        case kSill:
            return {occ_kind::kSill, false, false};
        case kProjectingFreeEnd:
            return {occ_kind::kProjectingBeam, true, false};
        case kProjectingFreeStart:
            return {occ_kind::kProjectingBeam, true, true};
        case kCantileverFreeEnd:
            return {occ_kind::kCantilever, true, false};
        case kCantileverFreeStart:
            return {occ_kind::kCantilever, true, true};
        default:
            return {0, false, false};
    }
}

void PurgeReversedBeams() {
    auto& plan = core::plan();
    for (int16_t level = kFirstLevel; level <= kLastLevel; ++level) {
        auto& beams = plan.BeamTable[level];
        for (int16_t i = static_cast<int16_t>(plan.BeamCount[level] - 1); i >= 0; --i) {
            BeamRecord& b = beams[i];
            const bool reversedY = b.StartX == b.EndX && b.StartY > b.EndY;
            const bool reversedX = b.StartY == b.EndY && b.StartX > b.EndX;
            if (!reversedX && !reversedY) continue;
            // The beam is kept: its ends are put in order, and what belongs to an end goes
            // with it (the free end of a cantilever or projecting beam, the end hardware).
            std::swap(b.StartX, b.EndX);
            std::swap(b.StartY, b.EndY);
            std::swap(b.StartHardware, b.EndHardware);
            using namespace beam_kind;
            switch (b.Kind) {
                case kCantileverFreeEnd:
                    b.Kind = kCantileverFreeStart;
                    break;
                case kCantileverFreeStart:
                    b.Kind = kCantileverFreeEnd;
                    break;
                case kProjectingFreeEnd:
                    b.Kind = kProjectingFreeStart;
                    break;
                case kProjectingFreeStart:
                    b.Kind = kProjectingFreeEnd;
                    break;
                default:
                    break;
            }
            // A member-check registration of the beam follows it.
            for (int16_t r = 0; r < plan.CheckBeamCount; ++r) {
                CheckBeamRecord& c = plan.CheckBeamList[r];
                if (c.Level == level && c.StartX == b.EndX && c.StartY == b.EndY &&
                    c.EndX == b.StartX && c.EndY == b.StartY) {
                    std::swap(c.StartX, c.EndX);
                    std::swap(c.StartY, c.EndY);
                    std::swap(c.StartHangerHardware, c.EndHangerHardware);
                }
            }
            auto& hooks = editMessageLogHooks();
            if (hooks.logBeamMessage)
                hooks.logBeamMessage("梁の始端と終端を入れ替えました。 階：" + Number(level) +
                                         " x0：" + Number(b.StartX) + " y0：" + Number(b.StartY) +
                                         " x1：" + Number(b.EndX) + " y1：" + Number(b.EndY),
                                     level, b.StartX, b.StartY, b.EndX, b.EndY);
        }
    }
}

void MarkLevelColumns(int16_t level) {
    if (!ArgumentsOk(level, {})) return;
    auto& plan = core::plan();
    auto& columns = plan.ColumnTable[level];
    int16_t& count = plan.ColumnCount[level];
    int16_t i = 0;
    while (i < count) {
        const ColumnRecord& c = columns[i];
        if (MapLineOk(c.X) && MapLineOk(c.Y) && CanPlaceColumn(level, c.X, c.Y, 0) != 0) {
            MarkColumn(kMarkSet, level, c.X, c.Y);
            ++i;
        } else {
            // A calculation names the column it goes without; the editor's rebuild drops it
            // without a word, as it always did.
            if (CalculationRunning()) {
                const std::string where =
                    "階：" + Number(level) + " x：" + Number(c.X) + " y：" + Number(c.Y);
                core::AddMessageLine("    Error!    柱が入力できません。削除しました。 " + where);
                core::NoteRemovedMember("柱（" + where + "）");
            }
            RemoveEntry(columns, count, i,
                        RemovalRule(MemberTableKind::Column, RemovalCause::Dropped));
        }
    }
}

void MarkLevelWalls(int16_t storey, std::vector<RemovedMember>* removed) {
    if (storey < kFirstStorey || storey > kLastStorey) {
        ShowFatalError(kIndexOutOfRangeError);
        return;
    }
    auto& plan = core::plan();
    auto pass = [&](auto& table, int16_t& count, MemberTableKind tableKind, int16_t kind,
                    int16_t message) {
        int16_t i = 0;
        while (i < count) {
            const auto& w = table[i];
            if (IsOblique(w.X1, w.Y1, w.X2, w.Y2)) {
                ++i;
                continue;
            }
            const bool onGrid =
                MapLineOk(w.X1) && MapLineOk(w.Y1) && MapLineOk(w.X2) && MapLineOk(w.Y2);
            if (!onGrid || CutStraightMember(storey, w.X1, w.Y1, w.X2, w.Y2, kind, 0) == 0) {
                ReportRemoved(removed, message, storey, w.X1, w.Y1, w.X2, w.Y2);
                RemoveEntry(table, count, i, RemovalRule(tableKind, RemovalCause::Dropped));
            } else {
                MarkMember(kMarkSet, storey, w.X1, w.Y1, w.X2, w.Y2, 0, 0, kind);
                ++i;
            }
        }
    };
    pass(plan.WallTable[storey], plan.WallCount[storey - 1], MemberTableKind::Wall, occ_kind::kWall,
         265);
    pass(plan.BearingWallTable[storey], plan.BearingWallCount[storey - 1],
         MemberTableKind::BearingWall, occ_kind::kBearingWall, 266);
}

void MarkLevelBeams(int16_t level, std::vector<RemovedMember>* removed) {
    if (!ArgumentsOk(level, {})) return;
    auto& plan = core::plan();
    auto& beams = plan.BeamTable[level];
    int16_t& count = plan.BeamCount[level];
    int16_t i = 0;
    while (i < count) {
        const BeamRecord& b = beams[i];
        if (IsOblique(b.StartX, b.StartY, b.EndX, b.EndY)) {
            ++i;
            continue;
        }
        const BeamOccupancy occupancy = BeamOccupancyOf(b.Kind);
        if (occupancy.code == 0) {
            // A kind the editor never stores: reported, kept as it is and left out of the map,
            // so that nothing of the user's plan goes without a word.
            ShowFatalError(260);
            ++i;
            continue;
        }
        const bool onGrid =
            MapLineOk(b.StartX) && MapLineOk(b.StartY) && MapLineOk(b.EndX) && MapLineOk(b.EndY);
        int16_t pieces = 0;
        if (onGrid) {
            // The free end must be the second point of the test.
            if (occupancy.tipAtStart)
                pieces =
                    CutStraightMember(level, b.EndX, b.EndY, b.StartX, b.StartY, occupancy.code, 0);
            else
                pieces =
                    CutStraightMember(level, b.StartX, b.StartY, b.EndX, b.EndY, occupancy.code, 0);
        }
        if (pieces == 0) {
            ReportRemoved(removed, 261, level, b.StartX, b.StartY, b.EndX, b.EndY);
            RemoveEntry(beams, count, i, RemovalRule(MemberTableKind::Beam, RemovalCause::Dropped));
            continue;
        }
        int16_t tipX = 0, tipY = 0;
        if (occupancy.hasTip) {
            tipX = occupancy.tipAtStart ? b.StartX : b.EndX;
            tipY = occupancy.tipAtStart ? b.StartY : b.EndY;
        }
        MarkMember(kMarkSet, level, b.StartX, b.StartY, b.EndX, b.EndY, tipX, tipY, occupancy.code);
        ++i;
    }
}

namespace {

void Rebuild(std::vector<RemovedMember>* removed) {
    auto& plan = core::plan();
    PurgeReversedBeams();
    if (plan.OccupancyMap.Empty())
        plan.OccupancyMap.Dimension(kLastLevel, plan.QuarterMapCapacity, plan.QuarterMapCapacity);
    else
        plan.OccupancyMap.Fill(0);

    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey && s >= kFirstStorey; --s) {
        if (s > kLastStorey) continue;
        MarkLevelColumns(s);
        MarkLevelWalls(s, removed);
        MarkLevelBeams(s, removed);
        MarkLevelColumns(static_cast<int16_t>(s + 4));
        MarkLevelBeams(static_cast<int16_t>(s + 4), removed);
    }
    const int16_t base = static_cast<int16_t>(plan.LowestStorey - 1);
    if (LevelInRange(base) && plan.LowestStorey <= plan.TopStorey) {
        MarkLevelColumns(base);
        MarkLevelBeams(base, removed);
    }
}

}  // namespace

void RebuildOccupancyMap() {
    Rebuild(nullptr);
}

void RebuildOccupancyMap(std::vector<RemovedMember>& removed) {
    Rebuild(&removed);
}

void ShowMemberRemoved(int16_t code, int16_t level, int16_t x0, int16_t y0, int16_t x1,
                       int16_t y1) {
    const char* member = code == 261 ? "梁" : code == 265 ? "壁" : code == 266 ? "耐力壁" : "";
    const std::string where = "階：" + Number(level) + " x0：" + Number(x0) + " y0：" + Number(y0) +
                              " x1：" + Number(x1) + " y1：" + Number(y1);
    // A calculation never waits for a box: the member it goes without is an error line of its
    // log, and the run is told it lacks that member.
    if (CalculationRunning()) {
        core::AddMessageLine("    Error!    致命的エラー F" + Number(code) + " " + member +
                             "が入力できません。削除しました。 " + where);
        core::NoteRemovedMember(std::string(member) + "（" + where + "）");
        return;
    }
    std::string text = "致命的エラー F" + Number(code) + "\r\n";
    text += member;
    if (*member != 0) text += "が";
    if (x1 > 0) {
        text += "入力できません。削除しました。\r\n\r\n";
        text += "階：" + Number(level) + "\r\n";
        text += "x0：" + Number(x0) + "\r\n";
        text += "y0：" + Number(y0) + "\r\n";
        text += "x1：" + Number(x1) + "\r\n";
        text += "y1：" + Number(y1) + "\r\n";
    }
    platform::ui().MessageBox(text, "TARMELIN", platform::BoxButtons::Ok, platform::BoxIcon::None);
}

}  // namespace core

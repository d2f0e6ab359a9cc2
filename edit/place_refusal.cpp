/*
 * Turns the refusal of a placement test into the Japanese sentence shown to the user, naming the
 * member in the way and the place. Text is built in layers: grid line names give a node or a
 * stretch of line, a level label and a kind word make that a member name, and the reason functions
 * set the name into a sentence chosen by cause. Names are looked up in the current plan during the
 * call, so the text must be made while the refusal's entry number still refers to the same member.
 */
#include "edit/place_refusal.h"

#include <algorithm>

#include "core/levels.h"
#include "core/plan.h"
#include "edit/member_edit.h"

namespace core {

namespace {

// Direction 0 is X and 1 is Y. The index is passed on unchecked.
const std::string& Name(int direction, int16_t k) {
    return plan().GridNames(direction, k);
}

// The grid node nearest a quarter point.
int16_t NodeOf(int32_t q) {
    return static_cast<int16_t>((q + 2) / 4);
}

// The levels that take a diagonal beam: the roof-framing levels of the building's storeys.
std::string DiagonalBeamLevels() {
    const auto& plan = core::plan();
    std::string list;
    for (int level = plan.TopStorey + 1; level <= kLastLevel; ++level) {
        // Unused levels and levels without a label are skipped. When none is left the list is
        // empty and the rule sentence shows empty brackets.
        if (plan.LevelUsed[level] == 0 || LevelLabel(level).empty()) continue;
        if (!list.empty()) list += "、";
        list += LevelLabel(level);
    }
    return list;
}

}  // namespace

std::string GridNodeText(int16_t x, int16_t y) {
    return Name(0, x) + "," + Name(1, y);
}

std::string GridSegmentText(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 == x2)
        return Name(0, x1) + "通り " + Name(1, std::min(y1, y2)) + " - " +
               Name(1, std::max(y1, y2));
    if (y1 == y2)
        return Name(1, y1) + "通り " + Name(0, std::min(x1, x2)) + " - " +
               Name(0, std::max(x1, x2));
    // Oblique ends keep the order given, since sorting X and Y separately could name a different
    // segment.
    return "(" + GridNodeText(x1, y1) + ") - (" + GridNodeText(x2, y2) + ")";
}

std::string PlacedMemberName(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                             const std::string& kind) {
    const std::string place =
        x1 == x2 && y1 == y2 ? GridNodeText(x1, y1) : GridSegmentText(x1, y1, x2, y2);
    return LevelLabel(level) + " " + place + " の" + kind;
}

std::string GivenBeamKindName(int16_t kind) {
    switch (kind) {
        case given_beam_kind::kGeneral:
            return "梁";
        case given_beam_kind::kSecondary:
            return "小梁";
        case given_beam_kind::kLog:
            return "丸太梁";
        case given_beam_kind::kProjecting:
            return "はね出し梁";
        case given_beam_kind::kCantilever:
            return "片持ち梁";
        case given_beam_kind::kDummyRoof:
            return "小屋梁(ﾀﾞﾐｰ)";
        case given_beam_kind::kSill:
            return "土台";
        default:
            return "梁";
    }
}

std::string MemberKindName(MemberTableKind table, int16_t level, int16_t entry) {
    const auto& plan = core::plan();
    switch (table) {
        case MemberTableKind::Column:
            // The same column table holds struts: the level just below the lowest storey and
            // levels above 4 get the word for a strut, the others the word for a column.
            return level == plan.LowestStorey - 1 || level > 4 ? "束" : "柱";
        case MemberTableKind::Wall:
            return "壁";
        case MemberTableKind::BearingWall:
            return "耐力壁";
        case MemberTableKind::Beam:
            break;
    }
    using namespace beam_kind;
    // Only beams use the entry here, and it indexes the table directly, so it must be valid; the
    // callers rule out -1 first. Stored kinds tell which end is free, and both variants share one
    // word. Other stored kinds go straight to GivenBeamKindName, where an unlisted code reads as a
    // plain beam.
    switch (plan.BeamTable[level][entry].Kind) {
        case kProjectingFreeEnd:
        case kProjectingFreeStart:
            return GivenBeamKindName(given_beam_kind::kProjecting);
        case kCantileverFreeEnd:
        case kCantileverFreeStart:
            return GivenBeamKindName(given_beam_kind::kCantilever);
        default:
            return GivenBeamKindName(plan.BeamTable[level][entry].Kind);
    }
}

std::string MemberName(MemberTableKind table, int16_t level, int16_t entry) {
    // A refusal without a known member carries entry -1; it is worded as "another member" and no
    // table is read.
    if (entry < 0) return "ほかの部材";
    const auto& plan = core::plan();
    const std::string kind = MemberKindName(table, level, entry);
    // Generic so that one body serves the records of both wall tables.
    const auto wallName = [&](const auto& w) {
        return PlacedMemberName(level, w.X1, w.Y1, w.X2, w.Y2, kind);
    };
    switch (table) {
        case MemberTableKind::Column: {
            const ColumnRecord& c = plan.ColumnTable[level][entry];
            return PlacedMemberName(level, c.X, c.Y, c.X, c.Y, kind);
        }
        case MemberTableKind::Beam: {
            const BeamRecord& b = plan.BeamTable[level][entry];
            return PlacedMemberName(level, b.StartX, b.StartY, b.EndX, b.EndY, kind);
        }
        case MemberTableKind::Wall:
            return wallName(plan.WallTable[level][entry]);
        case MemberTableKind::BearingWall:
            return wallName(plan.BearingWallTable[level][entry]);
    }
    return "ほかの部材";
}

std::string RefusalReason(const PlaceRefusal& why, int16_t level, const std::string& newKind) {
    // The level must be the one whose tables the entry was found in, as the refusal itself does
    // not carry it.
    const std::string member = MemberName(why.table, level, why.entry);
    const std::string node = GridNodeText(NodeOf(why.qx), NodeOf(why.qy));
    switch (why.cause) {
        case RefusalCause::Split:
            return member + "と " + node + " で交わります。\r\n" + newKind +
                   "は交わる部材の所で分けて入力してください。";
        case RefusalCause::FreeEnd:
            return newKind + "の先端 " + node + " に" + member + "があります。";
        case RefusalCause::BeyondFreeEnd:
            return newKind + "の先端 " + node + " の先に" + member + "があります。";
        case RefusalCause::End:
            return newKind + "の端 " + node + " に" + member + "があります。";
        case RefusalCause::Overlap:
        // A cause of None shares the overlap sentence, so a default refusal still yields text: it
        // says that the new member overlaps another member.
        case RefusalCause::None:
            break;
    }
    return member + "と重なります。";
}

std::string ColumnRefusalReason(const PlaceRefusal& why, int16_t level,
                                const std::string& newKind) {
    // The special wording fits only a wall or beam that runs through the node, where the cure is
    // to divide that existing member. A column already there, another cause or an unknown member
    // takes the general sentence; the entry test also keeps -1 away from MemberKindName.
    if (why.cause != RefusalCause::Overlap || why.entry < 0 || why.table == MemberTableKind::Column)
        return RefusalReason(why, level, newKind);
    const std::string node = GridNodeText(NodeOf(why.qx), NodeOf(why.qy));
    return MemberName(why.table, level, why.entry) + "の途中には" + newKind +
           "を入力できません。\r\n" + MemberKindName(why.table, level, why.entry) + "を " + node +
           " で分けて入力してください。";
}

std::string DiagonalBeamReason(int16_t level, int16_t givenKind) {
    const std::string rule =
        "斜めに入力できるのは小屋組み（" + DiagonalBeamLevels() + "）の小梁だけです。";
    // The kind is judged before the level, so a kind that can never be oblique is not blamed on
    // the level. Whether the level accepts oblique beams is not tested here: for a secondary beam
    // the caller must already know that the level was the reason.
    if (givenKind != given_beam_kind::kSecondary) {
        // The general kind as its option reads ("一般"), not as the plain word for any beam.
        const std::string kind = givenKind == given_beam_kind::kGeneral
                                     ? std::string("一般の梁")
                                     : GivenBeamKindName(givenKind);
        return kind + "は斜めに入力できません。\r\n" + rule;
    }
    return LevelLabel(level) + "には斜めの梁を入力できません。\r\n" + rule;
}

}  // namespace core

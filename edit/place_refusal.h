#pragma once
// What the refusal box of the editing operations says: its first line "その位置には入力できま
// せん。" and the reason that follows, naming the member in the way as the message log names
// members (the level, the grid line or nodes, the kind: "２階 X2通り Y1 - Y3 の耐力壁").
#include <cstdint>
#include <string>

#include "edit/edit_hooks.h"
#include "edit/occupancy.h"

namespace core {

inline constexpr const char* kCannotPlaceHere = "その位置には入力できません。";

// "X2,Y3": the grid names of a node.
std::string GridNodeText(int16_t x, int16_t y);
// "X2通り Y1 - Y3" for a member along a grid line (ends in ascending order), "(X1,Y1) -
// (X3,Y3)" for an oblique one.
std::string GridSegmentText(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// "２階 X2通り Y1 - Y3 の<kind>", "１階 X2,Y3 の<kind>" when both ends are one node.
std::string PlacedMemberName(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                             const std::string& kind);
// The kind of an entry of a member table as the editor's options call it: "柱" or "束" by the
// level, the beam kinds ("梁", "小梁", "丸太梁", "はね出し梁", "片持ち梁", "小屋梁(ﾀﾞﾐｰ)",
// "土台"), "壁", "耐力壁".
std::string MemberKindName(MemberTableKind table, int16_t level, int16_t entry);
// The entry named as PlacedMemberName names it; "ほかの部材" for entry -1.
std::string MemberName(MemberTableKind table, int16_t level, int16_t entry);
// The name of a new beam's kind as the editor gives it (given_beam_kind codes).
std::string GivenBeamKindName(int16_t kind);

// The reason line(s) of a refusal by a placement test of the occupancy map, for a new member
// of kind `newKind` on the level.
std::string RefusalReason(const PlaceRefusal& why, int16_t level, const std::string& newKind);
// The reason line(s) of a column or strut (`newKind` "柱" or "束") refused by CanPlaceColumn: a
// column on the node, or a member that runs through it (which has to be split there first).
std::string ColumnRefusalReason(const PlaceRefusal& why, int16_t level, const std::string& newKind);
// Why a diagonal beam of the given kind may not lie on the level: which kind and which levels
// take one.
std::string DiagonalBeamReason(int16_t level, int16_t givenKind);

}  // namespace core

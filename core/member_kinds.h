#pragma once
// Questions about a cell word of GridCellMap (or a floor code on its own) and lookups on the
// column node map.
//
// Layout of a cell word (bit set, stored signed):
//   0x3        sub-kind: direction of a line member (0 along X, 1 along Y), or the joist
//              direction of a floor code (0 horizontal, 1 vertical, 2 none)
//   0x4        a beam passes (written as the whole word 4 or 5)
//   0x78       special floor number - 1, with 0x1000
//   0x80       floor kind Auto (never tested)
//   0x100      ceiling       0x200 roof        0x400 floor
//   0x800      roof joined to the outside
//   0x1000     special floor s1..s14
//   0x2000     a sill passes (direction in the sub-kind)
//   0x4000     a column or strut stands at the node
//   0x8000 / 0x10000    cantilever along Y, free at its start / end point
//   0x20000 / 0x40000   cantilever along X, free at its start / end point
//   0x80000 / 0x100000  the two ends of a sill along Y
//   0x200000 / 0x400000 the two ends of a sill along X
//   0x800000   dummy column
//   0x1000000  a wall passes (0x1000000 along X, 0x1000001 along Y)
//   0x2000000  outside the building (written as the whole word)
//   0x4000000  a mark of the plan check (never tested)
// Questions that are not in the tables are an internal inconsistency of the caller: they show
// the internal-error box (230-232) and answer no.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// Bits of a cell word, for the code that writes the map.
namespace cell_bit {
constexpr int32_t kSubKind = 0x3;
constexpr int32_t kBeam = 0x4;
constexpr int32_t kSpecialFloorNumber = 0x78;
constexpr int32_t kAutoFloor = 0x80;
constexpr int32_t kCeiling = 0x100;
constexpr int32_t kRoof = 0x200;
constexpr int32_t kFloor = 0x400;
constexpr int32_t kRoofJoinedOutside = 0x800;
constexpr int32_t kSpecialFloor = 0x1000;
constexpr int32_t kSill = 0x2000;
constexpr int32_t kColumn = 0x4000;
constexpr int32_t kCantileverYFreeStart = 0x8000;
constexpr int32_t kCantileverYFreeEnd = 0x10000;
constexpr int32_t kCantileverXFreeStart = 0x20000;
constexpr int32_t kCantileverXFreeEnd = 0x40000;
constexpr int32_t kSillEndY1 = 0x80000;
constexpr int32_t kSillEndY2 = 0x100000;
constexpr int32_t kSillEndX1 = 0x200000;
constexpr int32_t kSillEndX2 = 0x400000;
constexpr int32_t kDummyColumn = 0x800000;
constexpr int32_t kWall = 0x1000000;
constexpr int32_t kOutside = 0x2000000;
constexpr int32_t kCheckMark = 0x4000000;
}  // namespace cell_bit

// Question codes of MemberKindIs, by what they ask.
namespace kind_question {
constexpr int16_t kBeamAlongX = 16400;
constexpr int16_t kBeamAlongY = 16401;
constexpr int16_t kBeamOrCantilever = 16402;
constexpr int16_t kLineMember = 16403;
constexpr int16_t kCantilever = 16404;
constexpr int16_t kWallAlongX = 16407;
constexpr int16_t kWallAlongY = 16408;
constexpr int16_t kBeamSillWallAlongX = 16409;
constexpr int16_t kBeamSillWallAlongY = 16410;
constexpr int16_t kLineOrCantileverAlongX = 16411;
constexpr int16_t kLineOrCantileverAlongY = 16412;
constexpr int16_t kRetired = 16413;
constexpr int16_t kCantileverAlongX = 16414;
constexpr int16_t kCantileverAlongY = 16415;
constexpr int16_t kInsideFloorJoistsHorizontal = 16416;
constexpr int16_t kInsideFloorJoistsVertical = 16417;
constexpr int16_t kInsideFloorNoJoists = 16418;
constexpr int16_t kRoofJoinedOutside = 16419;
constexpr int16_t kRoofNotJoinedOutside = 16420;
constexpr int16_t kEmpty = 16433;
constexpr int16_t kSillEnd = 16448;
constexpr int16_t kSillEndX1 = 16449;
constexpr int16_t kSillEndX2 = 16450;
constexpr int16_t kSillEndY1 = 16451;
constexpr int16_t kSillEndY2 = 16452;
constexpr int16_t kFloorNoRoof = 16466;
constexpr int16_t kRoof = 16467;
constexpr int16_t kFloorNotJoinedOutside = 16468;
constexpr int16_t kDummyColumn = 16469;
constexpr int16_t kSill = 16470;
constexpr int16_t kSillAlongX = 16471;
constexpr int16_t kSillAlongY = 16472;
constexpr int16_t kAnyMember = 16480;
constexpr int16_t kCeilingOrRoof = 16497;
constexpr int16_t kSpecialFloorNumber = 16498;
}  // namespace kind_question

// -1 for yes, 0 for no; kSpecialFloorNumber answers the special floor number 1-16 (0 none).
int32_t MemberKindIs(const int16_t& code, const int32_t& word);
// The sub-kind, word AND 3.
int16_t MemberSubKind(const int32_t& word);
// -1 for yes, 0 for no.
int16_t MemberClassIs(const int32_t& code, const int32_t& word);

// ColumnNodeMap(level, qx, qy); a point without a column shows the internal-error box 111
// and answers the negative entry all the same.
int16_t NodeMemberCode(const int16_t& level, const int16_t& qx, const int16_t& qy);
// A column or strut stands at grid node (i, j) of the level.
bool ColumnAtNode(const int16_t& level, const int16_t& i, const int16_t& j);

// The grid nodes at which a column or strut stands, read from the node map once for a walk
// over every node of every level: At answers as ColumnAtNode would, a subscript outside the
// map included. The node map must not change while one is in use.
class ColumnNodes {
  public:
    ColumnNodes();
    bool At(int16_t level, int16_t i, int16_t j) const {
        if (level >= 0 && i >= 0 && j >= 0 && level < levels_ && i < columns_ && j < rows_) {
            const auto n =
                static_cast<std::size_t>((static_cast<long>(level) * columns_ + i) * rows_ + j);
            return (at_[n >> 6] >> (n & 63) & 1) != 0;
        }
        return ColumnAtNode(level, i, j);
    }
    // Whether At answers for this level from the set (not by asking the map).
    bool Holds(int16_t level) const { return level >= 0 && level < levels_; }
    // Whether At is false at node (i, j) for every level the set holds; false for a node the
    // set does not hold (and while the map answers itself). A walk over the nodes can pass over
    // such a node when every level it asks is held.
    bool NoneAt(int16_t i, int16_t j) const {
        if (i < 0 || j < 0 || i >= columns_ || j >= rows_) return false;
        const auto n = static_cast<std::size_t>(static_cast<long>(i) * rows_ + j);
        return (any_[n >> 6] >> (n & 63) & 1) == 0;
    }

  private:
    long levels_ = 0, columns_ = 0, rows_ = 0;  // nodes held; 0 while the map answers itself
    std::vector<uint64_t> at_;
    std::vector<uint64_t> any_;  // a column at the node on some level held
};
// Corner class 0-4 of the column at quarter point (qx, qy): 3 for a column set as external
// corner, 0 for one set as not, else the number of diagonal neighbours half a grid away that
// lie outside the building. 3 or more means an external corner.
int16_t ColumnCornerClass(const int16_t& level, const int16_t& qx, const int16_t& qy);

}  // namespace core

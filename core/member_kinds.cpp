/*
 * Answers questions about the bit-coded words that describe plan members and floor cells, and
 * about the columns standing at grid nodes. MemberKindIs and MemberClassIs test a word against a
 * numbered question. The node functions read ColumnNodeMap, whose points lie four to a grid step,
 * and treat entries 0..12999 as columns. ColumnNodes gathers those columns into bit tables, and
 * ColumnCornerClass combines a column's own setting with the outside marks of the cells around it.
 */
#include "core/member_kinds.h"

#include "core/fatal_error.h"
#include "core/plan.h"

namespace core {

namespace {

constexpr int32_t kFloorKindBits = 0x1778;  // bits 3-6, 8-10, 12: every floor kind but Auto
constexpr int32_t kOutsideMark = 0x2000000;
constexpr int32_t kRoofJoinedOutsideBit = 0x800;
// Column-node entries from this value on name sills and dummy-roof-beam supports, not columns.
constexpr int16_t kFirstNonColumnEntry = 13000;

bool Has(int32_t word, int32_t mask) {
    return (word & mask) != 0;
}
bool HasNone(int32_t word, int32_t mask) {
    return (word & mask) == 0;
}
int32_t Answer(bool yes) {
    return yes ? kYes : kNo;
}

}  // namespace

int16_t MemberSubKind(const int32_t& word) {
    // The low two bits hold the sub-kind: for beams, sills and walls 0 is along X and 1 along Y;
    // for floors 0 and 1 are the joist directions and 2 means no joists.
    return static_cast<int16_t>(word & 3);
}

int32_t MemberKindIs(const int16_t& code, const int32_t& word) {
    const int32_t w = word;
    const int16_t s = MemberSubKind(word);
    namespace q = kind_question;
    switch (code) {
        case q::kBeamAlongX:
            return Answer(Has(w, 0x4) && s == 0);
        case q::kBeamAlongY:
            return Answer(Has(w, 0x4) && s == 1);
        case q::kBeamOrCantilever:
            return Answer(Has(w, 0x78004));
        case q::kLineMember:
            // The mask joins the wall bit 0x1000000, the four cantilever bits 0x78000, the sill
            // bit 0x2000 and the beam bit 0x4.
            return Answer(Has(w, 0x107A004));
        case q::kCantilever:
            return Answer(Has(w, 0x78000));
        case q::kWallAlongX:
            return Answer(Has(w, 0x1000000) && s == 0);
        case q::kWallAlongY:
            return Answer(Has(w, 0x1000000) && s == 1);
        case q::kBeamSillWallAlongX:
            return Answer(Has(w, 0x1002004) && s == 0);
        case q::kBeamSillWallAlongY:
            return Answer(Has(w, 0x1002004) && s == 1);
        case q::kLineOrCantileverAlongX:
            // Cantilevers carry their direction in their own bits, 0x60000 for X and 0x18000 for
            // Y, so the sub-kind is asked just for beams, sills and walls.
            return Answer(Has(w, 0x60000) || (Has(w, 0x1002004) && s == 0));
        case q::kLineOrCantileverAlongY:
            return Answer(Has(w, 0x18000) || (Has(w, 0x1002004) && s == 1));
        case q::kRetired:
            ShowFatalError(231);
            return kNo;
        case q::kCantileverAlongX:
            return Answer(Has(w, 0x60000));
        case q::kCantileverAlongY:
            return Answer(Has(w, 0x18000));
        case q::kInsideFloorJoistsHorizontal:
            // A floor counts as inside when it has neither the outside mark nor the bit of a roof
            // joined to the outside. This question and the next two differ only in the sub-kind
            // they require.
            return Answer(HasNone(w, kOutsideMark | kRoofJoinedOutsideBit) && s == 0 &&
                          Has(w, kFloorKindBits));
        case q::kInsideFloorJoistsVertical:
            return Answer(HasNone(w, kOutsideMark | kRoofJoinedOutsideBit) && s == 1 &&
                          Has(w, kFloorKindBits));
        case q::kInsideFloorNoJoists:
            return Answer(HasNone(w, kOutsideMark | kRoofJoinedOutsideBit) && s == 2 &&
                          Has(w, kFloorKindBits));
        case q::kRoofJoinedOutside:
            return Answer(Has(w, kRoofJoinedOutsideBit));
        case q::kRoofNotJoinedOutside:
            return Answer(HasNone(w, kRoofJoinedOutsideBit) && Has(w, 0x200));
        case q::kEmpty:
            // A cell that holds nothing but the outside mark is still empty.
            return Answer(w == 0 || w == kOutsideMark);
        case q::kSillEnd:
            return Answer(Has(w, 0x780000));
        case q::kSillEndX1:
            return Answer(Has(w, 0x200000));
        case q::kSillEndX2:
            return Answer(Has(w, 0x400000));
        case q::kSillEndY1:
            return Answer(Has(w, 0x80000));
        case q::kSillEndY2:
            return Answer(Has(w, 0x100000));
        case q::kFloorNoRoof:
            // The roof bit 0x200 is also one of the floor-kind bits, so roofs have to be excluded
            // by a test of their own.
            return Answer(HasNone(w, 0xA00) && Has(w, kFloorKindBits));
        case q::kRoof:
            return Answer(Has(w, 0xA00));
        case q::kFloorNotJoinedOutside:
            return Answer(HasNone(w, kRoofJoinedOutsideBit) && Has(w, kFloorKindBits));
        case q::kDummyColumn:
            return Answer(Has(w, 0x800000));
        case q::kSill:
            return Answer(Has(w, 0x2000));
        case q::kSillAlongX:
            return Answer(Has(w, 0x2000) && s == 0);
        case q::kSillAlongY:
            return Answer(Has(w, 0x2000) && s == 1);
        case q::kAnyMember:
            return Answer(Has(w, 0x17FE004));
        case q::kCeilingOrRoof:
            return Answer(Has(w, 0xB00));
        case q::kSpecialFloorNumber:
            // This question answers with a number and not with yes or no: bits 3-6 hold the number
            // less one, so results run from 1 to 16, and 0 means no special floor. The word 0x1010
            // gives 2 + 1 = 3.
            return Has(w, 0x1000) ? ((w >> 3) & 0xF) + 1 : 0;
        default:
            ShowFatalError(232);
            return kNo;
    }
}

int16_t MemberClassIs(const int32_t& code, const int32_t& word) {
    const int32_t w = word;
    bool yes = false;
    switch (code) {
        case 0:
            yes = w == 0;
            break;
        case 0x8000:
        case 0x10000:
        case 0x20000:
        case 0x40000:
            // The cantilever classes compare the whole word, so a word with any further bit set
            // does not match.
            yes = w == code;
            break;
        case 256:
            // Classes 256, 512 and 768 exclude one another: a word with both 0x100 and 0x200 set
            // belongs to 768 alone.
            yes = Has(w, 0x100) && HasNone(w, 0x200);
            break;
        case 512:
            yes = Has(w, 0x200) && HasNone(w, 0x100);
            break;
        case 768:
            yes = Has(w, 0x100) && Has(w, 0x200);
            break;
        case 1024:
            yes = Has(w, 0x400);
            break;
        case 8192:
            yes = Has(w, 0x2000);
            break;
        case 0x4000:
            yes = Has(w, 0x4000);
            break;
        case 0x2000000:
            // Asking for the outside class also accepts a roof joined to the outside, even when
            // the outside mark itself is not set.
            yes = Has(w, kOutsideMark | kRoofJoinedOutsideBit);
            break;
        default:
            ShowFatalError(230);
            return 0;
    }
    // Yes is -1, so callers should test for non-zero and not compare with 1.
    return static_cast<int16_t>(yes ? -1 : 0);
}

int16_t NodeMemberCode(const int16_t& level, const int16_t& qx, const int16_t& qy) {
    const int16_t entry = plan().ColumnNodeMap(level, qx, qy);
    // A negative entry means that no member is recorded at the point. It is reported here, and the
    // entry is returned unchanged if the report comes back.
    if (entry < 0) ShowFatalError(111);
    return entry;
}

bool ColumnAtNode(const int16_t& level, const int16_t& i, const int16_t& j) {
    const Plan& model = plan();  // read only: a point never written costs no storage
    const int16_t entry = model.ColumnNodeMap(level, 4 * i, 4 * j);
    return entry >= 0 && entry < kFirstNonColumnEntry;
}

ColumnNodes::ColumnNodes() {
    const Plan& model = plan();
    const auto& map = model.ColumnNodeMap;
    const auto isColumn = [](int16_t entry) { return entry >= 0 && entry < kFirstNonColumnEntry; };
    // A point never written reads as the map's blank entry; when that is a column every node
    // is asked of the map itself.
    if (map.Empty() || isColumn(map.Blank())) return;
    const std::size_t side = map.Extent(2);
    levels_ = static_cast<long>(map.Extent(0));
    // Rounds up so that the last grid line is counted: 41 points, 0..40, hold the 11 lines at 0,
    // 4, ..., 40.
    columns_ = static_cast<long>((map.Extent(1) + 3) / 4);
    rows_ = static_cast<long>((side + 3) / 4);
    // One bit per level and node, packed into 64-bit words; the added 63 rounds the word count up.
    at_.assign((static_cast<std::size_t>(levels_ * columns_ * rows_) + 63) / 64, 0);
    any_.assign((static_cast<std::size_t>(columns_ * rows_) + 63) / 64, 0);
    for (long level = 0; level < levels_; ++level) {
        map.VisitStoredWithFirst(level, [&](std::size_t k, const int16_t& entry) {
            if (!isColumn(entry)) return;
            // Splits the running number within the level back into its two point indices, with the
            // second index running fastest.
            const std::size_t qx = k / side, qy = k % side;
            if (qx % 4 != 0 || qy % 4 != 0) return;
            // With 11 columns and 11 rows, level 1 and point (8, 12) give (1 * 11 + 2) * 11 + 3 =
            // 146, which is bit 18 of word 2.
            const auto n =
                static_cast<std::size_t>((level * columns_ + static_cast<long>(qx / 4)) * rows_) +
                qy / 4;
            at_[n >> 6] |= uint64_t{1} << (n & 63);
            const std::size_t node =
                static_cast<std::size_t>(static_cast<long>(qx / 4) * rows_) + qy / 4;
            // The same node without its level: the bit is set as soon as one level has a column
            // there.
            any_[node >> 6] |= uint64_t{1} << (node & 63);
        });
    }
}

int16_t ColumnCornerClass(const int16_t& level, const int16_t& qx, const int16_t& qy) {
    const auto& plan = core::plan();
    const int16_t entry = plan.ColumnNodeMap(level, qx, qy);
    // Only a column standing at the point has a corner setting of its own; at any other
    // point the class is the automatic count.
    if (entry >= 0 && entry < kFirstNonColumnEntry) {
        const int16_t setting = plan.ColumnTable[level][entry].ExternalCorner;
        // Setting 1 gives the same class as three outside cells, and setting 2 the same as none.
        // Any other setting falls through to the count.
        if (setting == 1) return 3;
        if (setting == 2) return 0;
    }
    int16_t outside = 0;
    // Two points away in both directions are the four cells diagonally around the point: for qx 8
    // they lie at 6 and 10. The count runs from 0 to 4.
    for (int dx : {2, -2}) {
        for (int dy : {2, -2}) {
            if (MemberClassIs(kOutsideMark, plan.GridCellMap(level, qx + dx, qy + dy))) ++outside;
        }
    }
    return outside;
}

}  // namespace core

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "edit/occupancy.h"
#include "edit/tests/edit_fixture.h"
#include "core/plan.h"

namespace {

using core::occ_kind::kBearingWall;
using core::occ_kind::kCantilever;
using core::occ_kind::kGeneralBeam;
using core::occ_kind::kWall;
using edit_test::EditTest;

class Occupancy : public EditTest {};

// The valid pieces as X1, X2, Y1, Y2.
using PieceFields = std::array<int, 4>;
// PieceList is filled from index 1, so the loop includes PieceCount itself, and a count of 0 gives
// an empty result. The list holds the last cut only, so read it before cutting again.
std::vector<PieceFields> Pieces() {
    std::vector<PieceFields> pieces;
    for (int i = 1; i <= core::plan().PieceCount; ++i) {
        const core::Piece& p = core::plan().PieceList[i];
        pieces.push_back({p.X1, p.X2, p.Y1, p.Y2});
    }
    return pieces;
}

TEST_F(Occupancy, WallMarksItsInteriorPointsAndClearingRestoresTheMap) {
    core::MarkMember(1, 2, 2, 3, 5, 3, 0, 0, kWall);
    for (int q = 9; q <= 19; ++q) EXPECT_EQ(Word(2, q, 12), core::occ::kWallX) << q;
    EXPECT_EQ(Word(2, 8, 12), 0);
    EXPECT_EQ(Word(2, 20, 12), 0);
    EXPECT_EQ(Word(2, 12, 11), 0);
    core::MarkMember(2, 2, 2, 3, 5, 3, 0, 0, kWall);
    for (int q = 8; q <= 20; ++q) EXPECT_EQ(Word(2, q, 12), 0);
}

TEST_F(Occupancy, AlongYLineBitsAreTheAlongXBitsShiftedRight) {
    core::MarkMember(1, 1, 3, 2, 3, 4, 0, 0, kGeneralBeam);
    for (int q = 9; q <= 15; ++q) EXPECT_EQ(Word(1, 12, q), core::occ::kBeamY);
    core::MarkMember(1, 1, 6, 2, 6, 4, 0, 0, core::occ_kind::kSill);
    EXPECT_EQ(Word(1, 24, 10), core::occ::kSillY);
    EXPECT_EQ(Word(1, 24, 8), core::occ::kSillEndY1);
    EXPECT_EQ(Word(1, 24, 16), core::occ::kSillEndY2);
}

TEST_F(Occupancy, ObliqueMembersAreNeitherMarkedNorCutAsStraight) {
    core::MarkMember(1, 1, 1, 1, 3, 3, 0, 0, kWall);
    for (int q = 0; q <= 16; ++q) EXPECT_EQ(Word(1, q, q), 0);
    core::plan().PieceCount = 7;
    // The straight cut takes members along X or Y only. An oblique one gives no piece and a fatal
    // error box; CutObliqueMember is the call for those.
    EXPECT_EQ(core::CutStraightMember(1, 1, 1, 3, 3, kWall, -1), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"致命的エラー F270"});
}

TEST_F(Occupancy, CantileverTipAndBeyondPointBlockWhatContinuesPastIt) {
    core::MarkMember(1, 1, 2, 4, 4, 4, 4, 4, kCantilever);
    for (int q = 9; q <= 15; ++q) EXPECT_EQ(Word(1, q, 16), core::occ::kCantileverX);
    EXPECT_EQ(Word(1, 16, 16), core::occ::kTip);
    EXPECT_EQ(Word(1, 17, 16), 0x40000020);
    EXPECT_EQ(core::CutStraightMember(1, 4, 4, 6, 4, kGeneralBeam, -1), 0);
    EXPECT_EQ(core::CutStraightMember(1, 4, 4, 6, 4, kWall, -1), 0);
    // Its tip at the first end puts the beyond point before it.
    core::MarkMember(1, 1, 2, 8, 4, 8, 2, 8, kCantilever);
    EXPECT_EQ(Word(1, 7, 32), 0x40000020);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(Occupancy, FreeEndAtNeitherEndIsReportedAndMarksNoBeyondPoint) {
    // The stated free end (3, 4) lies between the two ends, so neither can be the tip. Marking
    // along X, clearing along X and marking along Y each report under their own code: 253, 255 and
    // 252.
    core::MarkMember(1, 1, 2, 4, 4, 4, 3, 4, kCantilever);
    core::MarkMember(2, 1, 2, 4, 4, 4, 3, 4, kCantilever);
    core::MarkMember(1, 1, 4, 2, 4, 4, 4, 3, kCantilever);
    core::MarkMember(1, 1, 2, 2, 3, 2, 0, 0, 10);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"致命的エラー F253", "致命的エラー F255",
                                                    "致命的エラー F252", "致命的エラー F250"}));
    EXPECT_EQ(Word(1, 13, 16), 0);
    EXPECT_EQ(Word(1, 9, 8), 0);  // kind 10 has no line bit
}

TEST_F(Occupancy, ColumnCutsAWallButNotAGeneralBeam) {
    core::MarkColumn(1, 1, 3, 2);
    EXPECT_EQ(core::CutStraightMember(1, 1, 2, 5, 2, kGeneralBeam, -1), 1);
    EXPECT_EQ(core::CutStraightMember(1, 1, 2, 5, 2, kWall, -1), 2);
    EXPECT_EQ(Pieces(), (std::vector<PieceFields>{{1, 3, 2, 2}, {3, 5, 2, 2}}));
    EXPECT_EQ(core::CutStraightMember(1, 1, 2, 5, 2, kWall, 0), 0);
    EXPECT_EQ(core::plan().PieceCount, 0);
}

TEST_F(Occupancy, OverlapOnOneLine) {
    core::MarkMember(1, 1, 1, 2, 5, 2, 0, 0, kWall);
    EXPECT_EQ(core::CutStraightMember(1, 1, 2, 5, 2, kGeneralBeam, -1), 1);
    core::MarkMember(1, 1, 1, 2, 5, 2, 0, 0, kGeneralBeam);
    // The wall still lets the new beam pass, but the general beam marked just before covers its
    // whole length, so no piece is left.
    EXPECT_EQ(core::CutStraightMember(1, 1, 2, 5, 2, kGeneralBeam, -1), 0);
    // A wall along a line that a wall covers in part gets only the uncovered pieces.
    core::MarkMember(1, 1, 2, 4, 3, 4, 0, 0, kWall);
    EXPECT_EQ(core::CutStraightMember(1, 1, 4, 5, 4, kWall, -1), 2);
    EXPECT_EQ(Pieces(), (std::vector<PieceFields>{{1, 2, 4, 4}, {3, 5, 4, 4}}));
}

// For each kind, the bits that do not block a member along X at an interior grid point; every
// other bit cuts the member there. Along Y the same holds for the shifted line bits.
TEST_F(Occupancy, BlockingMasksByKindAndDirection) {
    using namespace core::occ;
    // passX and passY hold the bits a member of this kind may run over along X and along Y. They
    // differ in the line bits: a general beam along X may lie over kWallX, but kWallY cuts it.
    struct Case {
        int16_t kind;
        int32_t passX;
        int32_t passY;
    };
    const int32_t sillEnds = kSillEndX1 | kSillEndX2 | kSillEndY1 | kSillEndY2;
    const std::vector<Case> cases = {
        {kWall, kBeamX | kProjectingX, kBeamY | kProjectingY},
        {kBearingWall, kBeamX | kProjectingX, kBeamY | kProjectingY},
        {kGeneralBeam, kTip | kColumn | kWallX, kTip | kColumn | kWallY},
        {core::occ_kind::kSecondaryBeam, 0, 0},
        {core::occ_kind::kLogBeam, 0, 0},
        {kCantilever, 0, 0},
        {core::occ_kind::kDummyRoofBeam, sillEnds, sillEnds},
        {core::occ_kind::kSill, sillEnds, sillEnds},
        {core::occ_kind::kProjectingBeam, kColumn | kWallX, kColumn | kWallY},
    };
    auto& map = core::plan().OccupancyMap;
    for (const Case& c : cases) {
        for (int bit = 0; bit < 32; ++bit) {
            const int32_t word = static_cast<int32_t>(1u << bit);
            // Along X from line 2 to 4 on Y line 5; the word at the grid point of line 3.
            map(5, 12, 20) = word;
            // A blocking bit gives two pieces, 2 to 3 and 3 to 4; a bit that lets the member pass
            // gives one, 2 to 4. So kColumn yields 2 for a wall and 1 for a general beam.
            const int16_t piecesX = core::CutStraightMember(5, 2, 5, 4, 5, c.kind, -1);
            map(5, 12, 20) = 0;
            map(5, 20, 12) = word;
            const int16_t piecesY = core::CutStraightMember(5, 5, 2, 5, 4, c.kind, -1);
            map(5, 20, 12) = 0;
            EXPECT_EQ(piecesX, (word & c.passX) ? 1 : 2) << "kind " << c.kind << " bit " << bit;
            EXPECT_EQ(piecesY, (word & c.passY) ? 1 : 2) << "kind " << c.kind << " bit " << bit;
        }
    }
}

TEST_F(Occupancy, RefusalAtTheEndsKeepsThePreviousPieceCount) {
    core::plan().PieceCount = 5;
    core::MarkColumn(1, 0, 4, 2);  // a strut at the end of a sill
    // The strut stands at the sill's own end, so cutting cannot help. A refusal at an end leaves
    // PieceCount at its old 5, while a refusal at an interior point sets it to 0; callers must go
    // by the return value.
    EXPECT_EQ(core::CutStraightMember(0, 2, 2, 4, 2, core::occ_kind::kSill, 0), 0);
    EXPECT_EQ(core::plan().PieceCount, 5);
    core::MarkColumn(1, 6, 4, 2);  // a dummy roof beam may end at a strut
    EXPECT_EQ(core::CutStraightMember(6, 2, 2, 4, 2, core::occ_kind::kDummyRoofBeam, 0), 1);
    // A sill may end where a sill crosses the other way.
    core::MarkMember(1, 0, 8, 1, 8, 3, 0, 0, core::occ_kind::kSill);
    EXPECT_EQ(core::CutStraightMember(0, 6, 2, 8, 2, core::occ_kind::kSill, 0), 1);
    // A free end must land on nothing but a general beam, and nothing may lie past it.
    core::MarkMember(1, 1, 5, 1, 5, 3, 0, 0, kGeneralBeam);
    EXPECT_EQ(core::CutStraightMember(1, 3, 2, 5, 2, kCantilever, 0), 1);
    core::MarkColumn(1, 1, 7, 2);
    EXPECT_EQ(core::CutStraightMember(1, 9, 2, 7, 2, core::occ_kind::kProjectingBeam, 0), 0);
}

TEST_F(Occupancy, CanPlaceColumn) {
    core::MarkMember(1, 1, 1, 2, 5, 2, 0, 0, kWall);
    core::MarkMember(1, 1, 1, 4, 5, 4, 0, 0, kGeneralBeam);
    EXPECT_EQ(core::CanPlaceColumn(1, 3, 2, 0), 0);
    EXPECT_EQ(core::CanPlaceColumn(1, 3, 4, 0), -1);
    EXPECT_EQ(core::CanPlaceColumn(1, 1, 2, 0), -1);  // the wall's end carries nothing
    core::MarkColumn(1, 1, 3, 6);
    EXPECT_EQ(core::CanPlaceColumn(1, 3, 6, 0), 0);
    // With -1 as the last argument a column already at the point is accepted; with 0 it makes the
    // point taken.
    EXPECT_EQ(core::CanPlaceColumn(1, 3, 6, -1), -1);
    // Sill ends: a column only at the roof levels.
    core::MarkMember(1, 0, 1, 8, 3, 8, 0, 0, core::occ_kind::kSill);
    core::MarkMember(1, 5, 1, 8, 3, 8, 0, 0, core::occ_kind::kDummyRoofBeam);
    EXPECT_EQ(core::CanPlaceColumn(0, 3, 8, 0), 0);
    EXPECT_EQ(core::CanPlaceColumn(5, 3, 8, 0), -1);
}

TEST_F(Occupancy, ColumnsOnObliqueMembers) {
    auto& plan = core::plan();
    // The beam goes straight into the table because it would have no bits in the map. From (1, 1)
    // to (5, 3), the point (3, 2) is on the line: 2 of 4 steps in X match 1 of 2 in Y. The point
    // (3, 3) is not.
    plan.BeamTable[6][0] = {};
    plan.BeamTable[6][0].StartX = 1;
    plan.BeamTable[6][0].StartY = 1;
    plan.BeamTable[6][0].EndX = 5;
    plan.BeamTable[6][0].EndY = 3;
    plan.BeamCount[6] = 1;
    EXPECT_EQ(core::CanPlaceColumn(6, 3, 2, 0), 0);
    EXPECT_EQ(core::CanPlaceColumn(6, 5, 3, 0), -1);  // its end
    EXPECT_EQ(core::CanPlaceColumn(6, 3, 3, 0), -1);
    plan.WallTable[2][0].X1 = 1;
    plan.WallTable[2][0].Y1 = 1;
    plan.WallTable[2][0].X2 = 3;
    plan.WallTable[2][0].Y2 = 3;
    // The wall table is indexed by storey but the counts by storey minus one, so a wall of storey
    // 2 is counted in WallCount[1].
    plan.WallCount[1] = 1;
    EXPECT_EQ(core::CanPlaceColumn(2, 2, 2, 0), 0);
    EXPECT_EQ(core::PointOnObliqueMember(1, 1, 3, 3, 2, 2), -1);
    EXPECT_EQ(core::PointOnObliqueMember(1, 1, 3, 3, 1, 1), 0);
    EXPECT_EQ(core::PointOnObliqueMember(1, 1, 3, 3, 2, 3), 0);
}

TEST_F(Occupancy, ObliqueMemberIsCutAtTheColumnsOnItInOrderOfX) {
    auto& plan = core::plan();
    const std::vector<std::pair<int16_t, int16_t>> columns = {
        {3, 3}, {2, 2}, {1, 1}, {4, 4}, {2, 3}};
    for (const auto& [x, y] : columns) {
        auto& c = plan.ColumnTable[1][plan.ColumnCount[1]++];
        c.X = x;
        c.Y = y;
    }
    // The columns at (1, 1) and (4, 4) are at the ends and (2, 3) is off the line, so only (2, 2)
    // and (3, 3) cut. Unlike the straight cut, a last argument of 0 still gives pieces.
    EXPECT_EQ(core::CutObliqueMember(1, 1, 1, 4, 4, kWall, 0), 3);
    EXPECT_EQ(Pieces(), (std::vector<PieceFields>{{1, 2, 1, 2}, {2, 3, 2, 3}, {3, 4, 3, 4}}));
    // A column flagged as deleted does not cut.
    plan.ColumnTable[1][0].Deleted = -1;
    // Entry 0 is the column at (3, 3); without it the pieces are 1 to 2 and 2 to 4.
    EXPECT_EQ(core::CutObliqueMember(1, 1, 1, 4, 4, kWall, 0), 2);
}

TEST_F(Occupancy, MemberWithCoincidentEndsCountsAsAlongY) {
    core::MarkMember(1, 1, 3, 3, 3, 3, 0, 0, kWall);
    for (int q = 8; q <= 16; ++q) EXPECT_EQ(Word(1, 12, q), 0);
    core::MarkColumn(1, 1, 3, 3);
    for (int16_t kind = 1; kind <= 5; ++kind) {
        // A member of zero length has no interior points, so even a column on its only point
        // neither cuts nor refuses it.
        EXPECT_EQ(core::CutStraightMember(1, 3, 3, 3, 3, kind, 0), 1);
        EXPECT_EQ(Pieces(), (std::vector<PieceFields>{{3, 3, 3, 3}}));
    }
}

TEST_F(Occupancy, QueryCodes) {
    struct Case {
        int32_t code;
        int32_t yes;  // a word that answers yes
        int32_t no;   // a word that answers no
    };
    // A code listed twice accepts more than one bit: 20511 answers yes to 0x80 and to 0x10.
    const std::vector<Case> cases = {
        {20481, 0x10, 0x80},     {20496, 0x8, 0x4},           {20497, 0x4, 0x8},
        {20507, 0x2000, 0x1000}, {20507, 0x8000000, 0x10000}, {20508, 0x10000, 0x20000},
        {20509, 0x80, 0x10},     {20510, 0x4000000, 0x20000}, {20511, 0x80, 0x8},
        {20511, 0x10, 0x20},     {20512, 0x100000, 0x1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::MemberKindHas(c.code, c.yes), -1) << c.code;
        EXPECT_EQ(core::MemberKindHas(c.code, c.no), 0) << c.code;
    }
    EXPECT_TRUE(BoxTexts().empty());
    // The word has every bit set, so the 0 comes from the unknown code and not from a missing bit.
    EXPECT_EQ(core::MemberKindHas(20499, -1), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"致命的エラー F280"});
}

TEST_F(Occupancy, GridIndicesOutsideTheMapAreRefusedWithoutTouchingIt) {
    core::MarkMember(1, 1, 0, 2, 3, 2, 0, 0, kWall);
    core::MarkColumn(1, 9, 2, 2);
    EXPECT_EQ(core::CutStraightMember(1, 1, 2, 200, 2, kWall, -1), 0);
    EXPECT_EQ(core::CanPlaceColumn(-1, 2, 2, 0), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(4, "致命的エラー F9"));
    EXPECT_EQ(Word(1, 4, 8), 0);
}

}  // namespace

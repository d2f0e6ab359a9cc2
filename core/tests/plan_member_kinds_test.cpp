#include <gtest/gtest.h>

#include <vector>

#include "core/member_kinds.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "platform/ui.h"

namespace {

// Every question is asked of a small set of words; the table lists the yes answers (and the
// special-floor numbers), so a question that says yes where it should not is caught too.
const std::vector<int16_t> kAllQuestions = {
    16400, 16401, 16402, 16403, 16404, 16407, 16408, 16409, 16410, 16411, 16412, 16414,
    16415, 16416, 16417, 16418, 16419, 16420, 16433, 16448, 16449, 16450, 16451, 16452,
    16466, 16467, 16468, 16469, 16470, 16471, 16472, 16480, 16497, 16498};

struct WordCase {
    const char* what;
    int32_t word;
    std::vector<std::pair<int16_t, int32_t>> nonZero;  // every other question answers 0
};

const std::vector<WordCase> kWords = {
    {"nothing", 0, {{16433, -1}}},
    {"outside", 0x2000000, {{16433, -1}}},
    {"beam along X",
     4,
     {{16400, -1}, {16402, -1}, {16403, -1}, {16409, -1}, {16411, -1}, {16480, -1}}},
    {"beam along Y",
     5,
     {{16401, -1}, {16402, -1}, {16403, -1}, {16410, -1}, {16412, -1}, {16480, -1}}},
    {"wall along Y", 0x1000001, {{16403, -1}, {16408, -1}, {16410, -1}, {16412, -1}, {16480, -1}}},
    {"sill along X",
     0x2000,
     {{16403, -1}, {16409, -1}, {16411, -1}, {16470, -1}, {16471, -1}, {16480, -1}}},
    {"cantilever along X, free end",
     0x40000,
     {{16402, -1}, {16403, -1}, {16404, -1}, {16411, -1}, {16414, -1}, {16480, -1}}},
    {"cantilever along Y with column",
     0x10000 | 0x4000,
     {{16402, -1}, {16403, -1}, {16404, -1}, {16412, -1}, {16415, -1}, {16480, -1}}},
    {"special floor s14 without joists",
     0x1000 + 8 * 13 + 2,
     {{16418, -1}, {16466, -1}, {16468, -1}, {16498, 14}}},
    {"special floor bits beyond s14",
     0x1000 + 8 * 15,
     {{16416, -1}, {16466, -1}, {16468, -1}, {16498, 16}}},
    // Roof bits are floor-kind bits too: an inside roof cell counts as a floor for 16416-16418.
    {"roof and ceiling", 0x300, {{16416, -1}, {16420, -1}, {16467, -1}, {16468, -1}, {16497, -1}}},
    {"floor, joists vertical", 0x401, {{16417, -1}, {16466, -1}, {16468, -1}}},
    {"floor outside", 0x2000400, {{16466, -1}, {16468, -1}}},
    {"roof joined to the outside", 0xA00, {{16419, -1}, {16467, -1}, {16497, -1}}},
    {"auto floor only", 0x80, {}},
    {"dummy column at a node", 0x804000, {{16469, -1}, {16480, -1}}},
    {"dummy column alone", 0x800000, {{16469, -1}}},
    {"sill ends", 0x200000 | 0x100000, {{16448, -1}, {16449, -1}, {16452, -1}, {16480, -1}}},
};

TEST(MemberKindIs, AnswersOfEveryQuestionOnTypicalWords) {
    platform::SetUi(nullptr);
    for (const auto& w : kWords) {
        for (int16_t code : kAllQuestions) {
            int32_t expected = 0;
            for (const auto& [c, a] : w.nonZero)
                if (c == code) expected = a;
            EXPECT_EQ(core::MemberKindIs(code, w.word), expected) << w.what << " question " << code;
        }
    }
    EXPECT_TRUE(platform::headless()->Shown().empty());
}

TEST(MemberKindIs, SubKindIsTheTwoLowBits) {
    EXPECT_EQ(core::MemberSubKind(0x1000 + 8 * 13 + 2), 2);
    EXPECT_EQ(core::MemberSubKind(0x1000001), 1);
    EXPECT_EQ(core::MemberSubKind(3), 3);
}

TEST(MemberClassIs, Classes) {
    platform::SetUi(nullptr);
    struct ClassCase {
        int32_t code;
        int32_t word;
        int16_t answer;
    };
    const std::vector<ClassCase> table = {
        {0, 0, -1},
        {0, 0x2000000, 0},
        {0x10000, 0x10000, -1},
        {0x10000, 0x10000 | 0x4000, 0},
        {0x8000, 0x8000, -1},
        {0x20000, 0x40000, 0},
        {0x40000, 0x40000, -1},
        {256, 0x100, -1},
        {256, 0x300, 0},
        {512, 0x200, -1},
        {512, 0x300, 0},
        {768, 0x300, -1},
        {768, 0x100, 0},
        {1024, 0x401, -1},
        {8192, 0x2001, -1},
        {0x4000, 0x804000, -1},
        {0x4000, 4, 0},
        {0x2000000, 0x2000000, -1},
        {0x2000000, 0xA00, -1},
        {0x2000000, 0x200, 0},
    };
    for (const auto& c : table)
        EXPECT_EQ(core::MemberClassIs(c.code, c.word), c.answer)
            << "class " << c.code << " word " << c.word;
    EXPECT_TRUE(platform::headless()->Shown().empty());
}

TEST(MemberQueries, QuestionsOutsideTheTablesShowTheirErrorBoxAndAnswerNo) {
    struct ErrorCase {
        int kind;  // 0 MemberKindIs, 1 MemberClassIs
        int32_t code;
        const char* box;
    };
    const std::vector<ErrorCase> cases = {
        {0, 16413, "致命的エラー F231"}, {0, 16405, "致命的エラー F232"},
        {0, 16406, "致命的エラー F232"}, {0, 16421, "致命的エラー F232"},
        {0, 16481, "致命的エラー F232"}, {0, 16496, "致命的エラー F232"},
        {0, 16399, "致命的エラー F232"}, {0, 16499, "致命的エラー F232"},
        {1, 1, "致命的エラー F230"},     {1, 0x1000, "致命的エラー F230"},
    };
    for (const auto& c : cases) {
        platform::SetUi(nullptr);
        const int32_t word = -1;  // every bit set: a yes would show
        const int32_t answer = c.kind == 0 ? core::MemberKindIs(static_cast<int16_t>(c.code), word)
                                           : core::MemberClassIs(c.code, word);
        EXPECT_EQ(answer, 0) << c.code;
        ASSERT_EQ(platform::headless()->Shown().size(), 1u) << c.code;
        EXPECT_EQ(platform::headless()->Shown()[0].text, c.box);
    }
}

class NodeLookups : public ::testing::Test {
  protected:
    void SetUp() override {
        core::AllocateDataModel();
        platform::SetUi(nullptr);
        auto& plan = core::plan();
        plan.ColumnNodeMap.Fill(-1);
        // Columns of level 1 at nodes (2, 2) entry 0, (5, 3) entry 1; a sill code at (6, 6).
        plan.ColumnTable[1][0] = {};
        plan.ColumnTable[1][0].X = 2;
        plan.ColumnTable[1][0].Y = 2;
        plan.ColumnTable[1][1].X = 5;
        plan.ColumnTable[1][1].Y = 3;
        plan.ColumnCount[1] = 2;
        plan.ColumnNodeMap(1, 8, 8) = 0;
        plan.ColumnNodeMap(1, 20, 12) = 1;
        plan.ColumnNodeMap(0, 24, 24) = 13005;
    }
};

TEST_F(NodeLookups, NodeMemberCodeAndColumnAtNode) {
    EXPECT_EQ(core::NodeMemberCode(1, 20, 12), 1);
    EXPECT_TRUE(platform::headless()->Shown().empty());
    EXPECT_EQ(core::NodeMemberCode(1, 20, 13), -1);
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, "致命的エラー F111");

    EXPECT_TRUE(core::ColumnAtNode(1, 2, 2));
    EXPECT_TRUE(core::ColumnAtNode(1, 5, 3));
    EXPECT_FALSE(core::ColumnAtNode(1, 3, 5));
    EXPECT_FALSE(core::ColumnAtNode(2, 2, 2));
    EXPECT_FALSE(core::ColumnAtNode(0, 6, 6));  // a sill entry, not a column
}

// The node set read once answers as the map at every node of every level: columns, a sill
// entry, a column entry off the nodes (quarter point (9, 8)), entries at the map's far corner,
// and, when the map's blank entry is itself a column, every node never written.
TEST_F(NodeLookups, ColumnNodesAnswerAsTheMapAtEveryNode) {
    auto& plan = core::plan();
    const auto& map = plan.ColumnNodeMap;
    const long lastLevel = static_cast<long>(map.Extent(0)) - 1;
    const long lastQ = static_cast<long>(map.Extent(1)) - 1;
    plan.ColumnNodeMap(1, 9, 8) = 2;
    plan.ColumnNodeMap(lastLevel, lastQ / 4 * 4, lastQ / 4 * 4) = 12999;
    plan.ColumnNodeMap(lastLevel, 0, 4) = 13000;
    const auto compareAll = [&](const char* what, long& columns) {
        const core::ColumnNodes nodes;
        columns = 0;
        for (long level = 0; level <= lastLevel; ++level)
            for (long i = 0; 4 * i <= lastQ; ++i)
                for (long j = 0; 4 * j <= lastQ; ++j) {
                    const auto l = static_cast<int16_t>(level), x = static_cast<int16_t>(i),
                               y = static_cast<int16_t>(j);
                    const bool at = nodes.At(l, x, y);
                    ASSERT_EQ(at, core::ColumnAtNode(l, x, y))
                        << what << " " << level << "," << i << "," << j;
                    columns += at;
                }
        // A node without a column on any level is told as such while the set holds the levels
        // (never while the map answers itself).
        const bool held = nodes.Holds(0) && nodes.Holds(static_cast<int16_t>(lastLevel));
        for (long i = 0; 4 * i <= lastQ; ++i)
            for (long j = 0; 4 * j <= lastQ; ++j) {
                const auto x = static_cast<int16_t>(i), y = static_cast<int16_t>(j);
                bool any = false;
                for (long level = 0; level <= lastLevel; ++level)
                    any = any || core::ColumnAtNode(static_cast<int16_t>(level), x, y);
                ASSERT_EQ(nodes.NoneAt(x, y), held && !any) << what << " " << i << "," << j;
            }
        EXPECT_FALSE(nodes.NoneAt(static_cast<int16_t>(lastQ / 4 + 1), 1)) << what;
        EXPECT_FALSE(nodes.NoneAt(1, -1)) << what;
        EXPECT_FALSE(nodes.Holds(static_cast<int16_t>(lastLevel + 1))) << what;
        EXPECT_FALSE(nodes.Holds(-1)) << what;
        EXPECT_THROW(nodes.At(static_cast<int16_t>(lastLevel + 1), 1, 1), core::RunError) << what;
        EXPECT_THROW(nodes.At(1, static_cast<int16_t>(lastQ / 4 + 1), 1), core::RunError) << what;
        EXPECT_THROW(nodes.At(1, 1, -1), core::RunError) << what;
    };
    long columns = 0;
    compareAll("columns on a blank map", columns);
    EXPECT_EQ(columns, 3);

    plan.ColumnNodeMap.Fill(7);  // every point reads as column entry 7
    plan.ColumnNodeMap(1, 8, 8) = -1;
    const long all = (lastLevel + 1) * (lastQ / 4 + 1) * (lastQ / 4 + 1);
    compareAll("a map whose blank entry is a column", columns);
    EXPECT_EQ(columns, all - 1);
}

TEST_F(NodeLookups, CornerClassCountsOutsideQuadrantsUnlessTheColumnSaysOtherwise) {
    auto& plan = core::plan();
    // Column (2, 2) at quarter (8, 8): outside on three diagonal neighbours, as at an outer corner.
    plan.GridCellMap(1, 6, 6) = 0x2000000;
    plan.GridCellMap(1, 6, 10) = 0x2000000;
    plan.GridCellMap(1, 10, 6) = 0xA00;  // roof joined to the outside counts as outside
    plan.GridCellMap(1, 10, 10) = 0x400;
    EXPECT_EQ(core::ColumnCornerClass(1, 8, 8), 3);
    plan.ColumnTable[1][0].ExternalCorner = 2;
    EXPECT_EQ(core::ColumnCornerClass(1, 8, 8), 0);
    plan.ColumnTable[1][1].ExternalCorner = 1;
    EXPECT_EQ(core::ColumnCornerClass(1, 20, 12), 3);
    plan.ColumnTable[1][1].ExternalCorner = 0;
    EXPECT_EQ(core::ColumnCornerClass(1, 20, 12), 0);
}

TEST_F(NodeLookups, CornerClassWithoutAColumnIsTheAutomaticCount) {
    auto& plan = core::plan();
    // Entry 4000, the last of the table, would be read for the -1 of an empty node if the
    // lookup did not first ask whether a column stands there.
    plan.ColumnTable[1][4000].ExternalCorner = 1;
    plan.GridCellMap(1, 14, 14) = 0x2000000;
    EXPECT_EQ(core::ColumnCornerClass(1, 16, 16), 1);
    plan.ColumnNodeMap(1, 16, 16) = 13002;
    EXPECT_EQ(core::ColumnCornerClass(1, 16, 16), 1);
    EXPECT_TRUE(platform::headless()->Shown().empty());
}

}  // namespace

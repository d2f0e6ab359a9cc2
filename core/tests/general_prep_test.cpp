/*
 * Checks the preparation of the general items before a calculation: dead load texts are parsed
 * into names, parts and totals, and the hardware tables are put into the order in which they are
 * tried. The text tests call the parser directly. The fixture tests fill core::general() and
 * core::plan(), run one preparation step and read the results from core::generalPrep(). Parsing
 * also writes the normalised text and the load back into the entered record, so the tests look at
 * both sides.
 */
#include "core/general_prep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/text.h"

namespace {

using core::DeadLoadParts;
using core::DeadLoadRecord;
using core::ParseDeadLoadText;

struct Part {
    std::string name;
    float value;
};

// The parser changes its record, so callers who want to see the rewritten text or the load pass
// `out`; the others get just the parts.
DeadLoadParts Parse(const std::string& text, int32_t limit = 30, DeadLoadRecord* out = nullptr) {
    DeadLoadRecord record{text, 0};
    DeadLoadParts parts;
    ParseDeadLoadText(record, parts, limit);
    if (out) *out = record;
    return parts;
}

// Parts are stored from index 1, hence the i + 1. The count is asserted first, so a wrong count
// ends the comparison before any part is read.
void ExpectParts(const DeadLoadParts& parts, const std::vector<Part>& expected) {
    ASSERT_EQ(parts.PartCount, static_cast<int16_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(parts.PartNames[i + 1], expected[i].name) << "part " << i + 1;
        EXPECT_FLOAT_EQ(parts.PartValues[i + 1], expected[i].value) << "part " << i + 1;
    }
}

TEST(DeadLoadText, TheShapesOfABuildUpText) {
    struct Case {
        std::string text;
        std::string name;
        std::vector<Part> parts;  // empty: PartCount 0 or 3 as `count` says
        int16_t count;
        float total;
    };
    // The total is what follows the last "=", and a part's value is the run of digits at its end.
    // So "b 1 = 2 = 3" has total 3 and one part, whose digits "2" leave the name "b 1 = ". Blanks
    // before the digits stay in the part's name.
    const Case cases[] = {
        {"", "", {}, 0, 0},
        {"    ", "", {}, 0, 0},
        {"瓦屋根 : 900", "瓦屋根", {}, 3, 900},
        {"  650  ", "", {}, 3, 650},
        {"10 + 20 = 30", "", {{"", 10}, {"", 20}}, 2, 30},
        {"ｶﾞﾙﾊﾞﾘｳﾑ鋼板         : 鋼板      70 + 野地板 100 + たるき 30 + 小屋組 200 =  400",
         "ｶﾞﾙﾊﾞﾘｳﾑ鋼板",
         {{"鋼板      ", 70}, {"野地板 ", 100}, {"たるき ", 30}, {"小屋組 ", 200}},
         4,
         400},
        // A part list that is empty is no part list.
        {"床 : = 400", "床", {}, 3, 400},
        // The total follows the last "=".
        {"a : b 1 = 2 = 3", "a", {{"b 1 = ", 2}}, 1, 3},
        // A ":" after the "=": the name runs up to the ":", there is no part list.
        {"x = 5 : y", "x = 5", {}, 3, 5},
        // A decimal number in a part is split at its point; the total is not.
        {"x : 板 1.5 = 2.5", "x", {{"板 1.", 5}}, 1, 2.5f},
        // A part without a number.
        {"x : 板 + 12 = 12", "x", {{"板", 0}, {"", 12}}, 2, 12},
        // Unreadable totals are 0.
        {"x : 1 + 2 = abc", "x", {{"", 1}, {"", 2}}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DeadLoadRecord record;
        const DeadLoadParts parts = Parse(c.text, 30, &record);
        EXPECT_EQ(parts.Name, c.name);
        EXPECT_FLOAT_EQ(parts.Total, c.total);
        EXPECT_FLOAT_EQ(record.Load, c.total);
        if (c.parts.empty()) {
            // A text without a part list but with a total reports a PartCount of 3 while its names
            // and values stay blank, so the count alone does not prove that parts were entered. An
            // empty or blank text reports 0.
            EXPECT_EQ(parts.PartCount, c.count);
            for (std::size_t i = 0; i < parts.PartNames.size(); ++i) {
                EXPECT_EQ(parts.PartNames[i], "");
                EXPECT_FLOAT_EQ(parts.PartValues[i], 0);
            }
        } else {
            ExpectParts(parts, c.parts);
        }
    }
}

TEST(DeadLoadText, OnlyTheFirstTenPartsAreKept) {
    // Parts 11 and 12 are dropped but the total stays 78: it is read from the text, not summed
    // from the parts, which would give 55.
    const DeadLoadParts parts = Parse("a : 1+2+3+4+5+6+7+8+9+10+11+12 = 78");
    std::vector<Part> expected;
    for (int v = 1; v <= 10; ++v) expected.push_back({"", static_cast<float>(v)});
    ExpectParts(parts, expected);
    EXPECT_FLOAT_EQ(parts.Total, 78);
}

TEST(DeadLoadText, FullWidthDigitsAndSignsAreStoredInAsciiForm) {
    DeadLoadRecord record;
    const DeadLoadParts parts = Parse("床：合板　１２＋根太　３０＝４２．５", 30, &record);
    // The record itself is rewritten: full-width digits, blank, colon, plus, equals sign and point
    // become ASCII, while the kanji stay as they are.
    EXPECT_EQ(record.Text, "床:合板 12+根太 30=42.5");
    EXPECT_EQ(parts.Name, "床");
    ExpectParts(parts, {{"合板 ", 12}, {"根太 ", 30}});
    EXPECT_FLOAT_EQ(parts.Total, 42.5f);
}

TEST(DeadLoadText, ALongNameIsCutByWholeCharacters) {
    struct Case {
        std::string name;
        int32_t limit;
        std::string cut;
    };
    std::string fifteen;
    for (int i = 0; i < 15; ++i) fifteen += "あ";
    // Limits count a full-width character as two bytes, although it takes three in these UTF-8
    // strings, hence the 14 * 3 in substr. Fourteen kana and an "x" make 29 bytes; the next kana
    // would make 31, so it goes as a whole. With limit 11, eight half-width kana and one kanji
    // make 10, and the second kanji no longer fits.
    const Case cases[] = {
        {fifteen + "x", 30, fifteen},  // 31 bytes: the "x" goes
        {fifteen.substr(0, 14 * 3) + "xあ", 30, fifteen.substr(0, 14 * 3) + "x"},  // 29 bytes
        {"ab   cd", 4, "ab"},                  // cut, then trimmed
        {"ｶﾞﾙﾊﾞﾘｳﾑ鋼板", 12, "ｶﾞﾙﾊﾞﾘｳﾑ鋼板"},  // half-width kana take one byte
        {"ｶﾞﾙﾊﾞﾘｳﾑ鋼板", 11, "ｶﾞﾙﾊﾞﾘｳﾑ鋼"},
        {"屋根", 3, "屋"},
    };
    for (const Case& c : cases) {
        const DeadLoadParts parts = Parse(c.name + " : 100", c.limit);
        EXPECT_EQ(parts.Name, c.cut) << c.name;
        EXPECT_LE(core::ByteLength(parts.Name), c.limit);
    }
}

TEST(DeadLoadText, ANumberBeyondTheSingleRangeIsAnOverflow) {
    try {
        // A negative value is not capped by the number reader, so -1e300 reaches the conversion to
        // a single and overflows there.
        Parse("x : 1 = -1e300");
        FAIL() << "no error";
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, core::errors::kOverflow);
    }
    // Large positive values are capped at 1e30 by the number reader.
    EXPECT_FLOAT_EQ(Parse("x : = 1e300").Total, 1e30f);
}

// Fills the fixed loads with texts whose totals tell the entries apart: floor 2 gives 2000, outer
// wall 2 gives 2100, inner wall 2 gives 2200. A result taken from the wrong table or storey
// therefore shows up as a wrong number.
class FixedLoads : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetCoreState();
        core::AllocateDataModel();
        auto& g = core::general();
        g.RoofDeadLoad.Text = "屋根：１００";
        g.CeilingDeadLoad.Text = "天井 : 200";
        g.PenthouseFloorDeadLoad.Text = "塔屋床：７００";
        for (int s = 1; s <= 4; ++s) {
            const std::string n = std::to_string(s);
            g.FloorDeadLoads[s].Text = "床" + n + " : " + n + "000";
            g.OuterWallDeadLoads[s].Text = "外壁" + n + " : " + n + "100";
            g.InnerWallDeadLoads[s].Text = "内壁" + n + " : " + n + "200";
        }
        // Written in full width on purpose: parsing would turn it into ASCII, so an unchanged text
        // proves that the fourth entry was not parsed.
        g.FloorDeadLoads[4].Text = "床４：４０００";
        for (int k = 1; k <= 14; ++k)
            g.OtherDeadLoads[k].Text =
                "その他の荷重" + std::to_string(k) + " : " + std::to_string(k);
    }
    // Sets the three plan values together, since they must agree: a penthouse counts as one more
    // storey above StoreyCount, and -1 stands for on.
    static void Storeys(int16_t count, bool penthouse) {
        auto& p = core::plan();
        p.StoreyCount = count;
        p.PenthouseOn = penthouse ? -1 : 0;
        p.TopStorey = static_cast<int16_t>(penthouse ? count + 1 : count);
    }
};

TEST_F(FixedLoads, EveryUsedTextIsParsed) {
    Storeys(3, false);
    core::ParseFixedLoadTexts();
    const auto& g = core::general();
    const auto& w = core::generalPrep();
    EXPECT_FLOAT_EQ(w.RoofDeadLoad.Total, 100);
    EXPECT_EQ(g.RoofDeadLoad.Text, "屋根:100");
    EXPECT_FLOAT_EQ(g.RoofDeadLoad.Load, 100);
    EXPECT_FLOAT_EQ(w.CeilingDeadLoad.Total, 200);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_FLOAT_EQ(w.FloorDeadLoads[s].Total, 1000.0f * s);
        EXPECT_FLOAT_EQ(w.OuterWallDeadLoads[s].Total, 1000.0f * s + 100);
        EXPECT_FLOAT_EQ(w.InnerWallDeadLoads[s].Total, 1000.0f * s + 200);
        EXPECT_FLOAT_EQ(g.FloorDeadLoads[s].Load, 1000.0f * s);
    }
    // Other loads keep 12 bytes of their names.
    EXPECT_EQ(w.OtherDeadLoads[1].Name, "その他の荷重");
    // The last of the fourteen entries is checked to show that the loop reaches the end of the
    // table.
    EXPECT_FLOAT_EQ(w.OtherDeadLoads[14].Total, 14);
    // Without a penthouse its floor and the fourth storey entries are left as entered.
    EXPECT_EQ(g.PenthouseFloorDeadLoad.Text, "塔屋床：７００");
    // Equality with a default object shows that nothing was written to the work area for the
    // unused penthouse.
    EXPECT_EQ(w.PenthouseFloorDeadLoad, DeadLoadParts{});
    EXPECT_EQ(g.FloorDeadLoads[4].Text, "床４：４０００");
    EXPECT_EQ(w.FloorDeadLoads[4], DeadLoadParts{});
}

// The penthouse uses the index after the last storey: with two storeys its loads stand at index 3.
// Its floor comes from the penthouse text, its walls are copies of those of storey 2.
TEST_F(FixedLoads, APenthouseTakesItsFloorAndTheWallsBelow) {
    for (int16_t count : {1, 2, 3}) {
        // Parsing rewrites the entered texts, so each storey count needs freshly filled tables.
        SetUp();
        Storeys(count, true);
        core::ParseFixedLoadTexts();
        const auto& g = core::general();
        const auto& w = core::generalPrep();
        const auto top = static_cast<std::size_t>(count + 1);
        const auto below = static_cast<std::size_t>(count);
        SCOPED_TRACE(count);
        EXPECT_FLOAT_EQ(w.PenthouseFloorDeadLoad.Total, 700);
        EXPECT_EQ(w.FloorDeadLoads[top], w.PenthouseFloorDeadLoad);
        EXPECT_EQ(w.OuterWallDeadLoads[top], w.OuterWallDeadLoads[below]);
        EXPECT_EQ(w.InnerWallDeadLoads[top], w.InnerWallDeadLoads[below]);
        // What the user entered for that storey stays as entered.
        if (top <= 3) {
            // Index 4 is left out because its text was entered in another form. For 2 and 3 the
            // text still has its blanks around the colon, and the penthouse's parts did not flow
            // back into the user's entry.
            EXPECT_EQ(g.FloorDeadLoads[top].Text,
                      "床" + std::to_string(top) + " : " + std::to_string(top) + "000");
        }
    }
}

class HardwareTables : public ::testing::Test {
  protected:
    void SetUp() override { core::ResetCoreState(); }
    // Writes one row for one of the two halves of the joint table; tests leave the other rows at
    // their reset values, which count as unusable.
    static void Joint(int row, int half, float tension, float shear, int16_t minDepth,
                      int16_t maxDepth) {
        auto& j =
            core::general()
                .JointHardwareTable[static_cast<std::size_t>(row)][static_cast<std::size_t>(half)];
        j.Tension = tension;
        j.Shear = shear;
        j.MinDepth = minDepth;
        j.MaxDepth = maxDepth;
    }
};

TEST_F(HardwareTables, TieDownHardwareIsTriedFromTheWeakestUsable) {
    auto& g = core::general();
    // Entries 2, 3, 5 and 6 have a tension above zero, which makes the usable count 4; entry 0 is
    // outside the order altogether.
    const float tensions[12] = {0, 0, 5000, 10000, 0, 5000, 2000, 0, 0, 0, 0, 0};
    for (int j = 0; j < 12; ++j)
        g.TieDownHardwareKinds[static_cast<std::size_t>(j)].Tension = tensions[j];
    core::SortHardwareTables();
    const auto& w = core::generalPrep();
    EXPECT_EQ(g.TieDownHardwareKinds[0].Name, "通し柱");
    for (int end = 0; end < 2; ++end) {
        EXPECT_EQ(w.TieDownUsableCount[end], 4);
        // Entries 6, 5, 2, 3 (order values one less); the two of 5000 N in the order the
        // exchanges leave them; the unusable ones behind.
        const std::array<int16_t, 11> expected = {5, 4, 1, 2, 0, 3, 6, 7, 8, 9, 10};
        EXPECT_EQ(w.TieDownOrder[end], expected);
    }
    EXPECT_FLOAT_EQ(w.TieDownCapacities[3][0], 10000);
    EXPECT_FLOAT_EQ(w.TieDownCapacities[3][1], 10000);
}

// With no capacity entered, the counts are 0, the orders stay the identity and the ranges hold -1,
// so a reader must check the count or the -1 before using an entry.
TEST_F(HardwareTables, NothingUsableLeavesTheOrderAsItIs) {
    core::SortHardwareTables();
    const auto& w = core::generalPrep();
    const std::array<int16_t, 11> identity = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(w.TieDownUsableCount[0], 0);
    EXPECT_EQ(w.TieDownOrder[1], identity);
    EXPECT_EQ(w.HardwareListUsableCount, 0);
    EXPECT_EQ(w.HardwareListOrder, identity);
    EXPECT_EQ(w.HardwareListUsableRange, (std::array<int16_t, 2>{-1, -1}));
    for (int half = 0; half < 2; ++half) {
        EXPECT_EQ(w.JointHardwareUsableCount[half], 0);
        EXPECT_EQ(w.JointHardwareOrder[half], identity);
        EXPECT_EQ(w.JointHardwareFirst[half], -1);
        EXPECT_EQ(w.JointHardwareLast[half], -1);
    }
}

TEST_F(HardwareTables, SpliceHardwareIsCopiedAndOrdered) {
    auto& g = core::general();
    g.SpliceHardwareTable[1] = {"(2)仕様", 15900};
    g.SpliceHardwareTable[2] = {"(1)仕様", 10100};
    g.SpliceHardwareTable[6] = {"外", 99999};  // beyond the six entries the order covers
    core::SortHardwareTables();
    const auto& w = core::generalPrep();
    EXPECT_EQ(w.HardwareList[1], g.SpliceHardwareTable[1]);
    EXPECT_EQ(w.HardwareList[6], g.SpliceHardwareTable[6]);
    EXPECT_EQ(w.HardwareList[10], core::SpliceHardware{});
    EXPECT_EQ(w.HardwareListUsableCount, 2);
    // Order values here are the table entries themselves, unlike the tie-down order. Entry 2 with
    // 10100 comes before entry 1 with 15900, and the unusable entry 0 moves behind both.
    const std::array<int16_t, 11> expected = {2, 1, 0, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(w.HardwareListOrder, expected);
    EXPECT_EQ(w.HardwareListUsableRange, (std::array<int16_t, 2>{1, 2}));
    EXPECT_EQ(w.HardwareMarks[0], "　");
    EXPECT_EQ(w.HardwareMarks[2], "　");
    // The marks start at index 3, so the ten letters Ａ to Ｊ end at index 12 and the places before
    // them hold a full-width blank.
    EXPECT_EQ(w.HardwareMarks[3], "Ａ");
    EXPECT_EQ(w.HardwareMarks[12], "Ｊ");
}

TEST_F(HardwareTables, JointHardwareIsOrderedByDepthRange) {
    Joint(2, 0, 5000, 3000, 120, 300);
    Joint(3, 0, 5000, 4000, 120, 240);
    Joint(4, 0, 0, 2000, 0, 0);  // shear only: usable, but not in the tension range
    Joint(5, 0, 8000, 1000, 180, 360);
    Joint(7, 0, 9000, 9000, 0, 0);  // rows past 6 are not ordered
    Joint(1, 1, 3000, 3000, 0, 0);
    core::SortHardwareTables();
    const auto& w = core::generalPrep();
    EXPECT_EQ(w.JointHardwareUsableCount[0], 4);
    // Position 0 stays 0; the rows follow from position 1. Row 4 has depth 0 and leads, rows 3 and
    // 2 both start at 120 and are told apart by their upper ends 240 and 300, and row 5 starts at
    // 180. The unusable rows 1 and 6 come behind.
    const std::array<int16_t, 11> beamBeam = {0, 4, 3, 2, 5, 1, 6, 7, 8, 9, 10};
    EXPECT_EQ(w.JointHardwareOrder[0], beamBeam);
    // First and last are row numbers, not places in the order: rows 2, 3 and 5 have a tension, so
    // the range is 2 to 5 and includes row 4, which has none.
    EXPECT_EQ(w.JointHardwareFirst[0], 2);
    EXPECT_EQ(w.JointHardwareLast[0], 5);
    // The second half is counted and ordered independently of the first: its only usable row is 1.
    EXPECT_EQ(w.JointHardwareUsableCount[1], 1);
    EXPECT_EQ(w.JointHardwareOrder[1][1], 1);
    EXPECT_EQ(w.JointHardwareFirst[1], 1);
    EXPECT_EQ(w.JointHardwareLast[1], 1);
}

}  // namespace

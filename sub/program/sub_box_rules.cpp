/*
 * Builds the rule for each input box: its caption, its range, whether it takes whole numbers only
 * and how many characters it holds. The general items and the member values look their range up in
 * a table and fall back to "not negative" when no row matches; Make then turns caption and range
 * into a core::BoxRule. The two file variants search the same tables but return nothing for a
 * value with a range of its own, so only the remaining values get a rule there. No state is kept
 * between calls; the tables are constant.
 */
#include "sub/program/sub_box_rules.h"

#include <string>

#include "sub/program/member_kinds.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_general_items.h"

namespace sub {

namespace boxrules {

// An end without a value is open. A row that gives just two numbers leaves whole false.
struct Range {
    std::optional<double> low, high;
    bool whole = false;
};

// No negative value: a length, a load, a strength, a ratio.
const Range kNotNegative{0, {}};

// With {25, 50} the low end is above 0, so 0 is taken as well; with {-2, 2} or {0, 90} it already
// lies inside the range and zeroTaken stays false.
core::BoxRule Make(std::string field, Range r) {
    core::BoxRule rule{std::move(field), r.low, r.high, false, r.whole, kInputBoxChars};
    // 0 (an empty box) is the value not given yet where the range starts above it.
    rule.zeroTaken = r.low && *r.low > 0;
    return rule;
}

// An index of -1 marks an item with a single value; the lookups compare it literally, so callers
// must pass -1 for such an item.
struct GeneralBox {
    int16_t item, index;
    const char* caption;
    Range range;
};

// The captions of the general-items window and the ranges the calculation checks them against.
const GeneralBox kGeneralBoxes[] = {
    {general_item::kWindSpeed, -1, "基準風速 (m/s)", {25, 50, true}},
    {general_item::kSnowLoads, 0, "長期積雪荷重 lWs(N/m2)", kNotNegative},
    {general_item::kSnowLoads, 1, "短期積雪荷重 sWs(N/m2)", kNotNegative},
    {general_item::kBuilding, 0, "建物総重量(kN)", {0.1, 90000}},
    {general_item::kBuilding, 1, "最高高さ(m)", {1, 50}},
    {general_item::kBuilding, 2, "軒高(m)", {1, 50}},
    {general_item::kSoil, -1, "地盤支持力(kN/m2)", {0.1, 10000}},
    {general_item::kStrip, 0, "基礎全長 ΣＬ(m)", {0.1, 1000}},
    {general_item::kStrip, 1, "根入れ深さ Ｈ１(cm)", {0.1, 200}},
    {general_item::kStrip, 2, "立上り高さ Ｈ２(cm)", {0.1, 100}},
    {general_item::kStrip, 3, "立上り部幅 ｂ (cm)", {2, 100}},
    {general_item::kMat, 0, "基礎版面積 Ａ (m2)", {0.1, 10000}},
    {general_item::kMat, 1, "１階床重量 (kN)", kNotNegative},
    {general_item::kMat, 2, "基礎立上り部重量(kN)", kNotNegative},
    {general_item::kMat, 3, "スラブ重量 (kN)", {0.1, 10000}},
    {general_item::kMat, 4, "積載荷重 (kN)", kNotNegative},
    {general_item::kSlab, 0, "底版厚 ｔ (cm)", {0.1, 100}},
    {general_item::kSlab, 1, "ｄt (cm)", kNotNegative},
    {general_item::kSlab, 2, "安全率 ｎ", {0.9999, 3}},
    {general_item::kReduction, 0, "断面係数 (Z)の低減率(%)", {0, 90, true}},
    {general_item::kReduction, 1, "断面積 (A)の低減率(%)", {0, 90, true}},
    {general_item::kReduction, 2, "断面2次ﾓｰﾒﾝﾄ (I)の低減率(%)", {0, 90, true}},
    {general_item::kCreep, -1, "変形増大係数(長期)", {0.000001, 9}},
};

const char* const kSteelNames[] = {"SR235", "SD295", "SD345"};
const char* const kConcreteNames[] = {"Fc=18", "Fc=21", "Fc=24", "Fc=27", "Fc=30"};
// The order is that of MemberKind::deflectionGroup: 0 for rafters and purlins, 1 for beams, 2 for
// overhanging and cantilevered members. Each row has four boxes.
const char* const kDeflectionRows[] = {"たる木、母屋", "梁", "はね出し、片持ち梁"};
const char* const kSpeciesHeaders[] = {"",           "圧縮",        "引張り",   "曲げ",
                                       "曲げ幅",     "せん断",      "せん断幅", "めり込み",
                                       "ヤング係数", "ヤング係数幅"};

// The name of a box of the tables: rebar, concrete and the deflection limits.
std::string TableBoxName(int16_t item, int16_t index) {
    // A negative index becomes a huge number here, but each branch tests index itself before i
    // reaches an array.
    const auto i = static_cast<size_t>(index);
    if (item == general_item::kRebar && index >= 0 && index < 6)
        return std::string(i % 2 == 0 ? "長期" : "短期") + "引張応力度(N/mm2) " +
               kSteelNames[i / 2];
    if (item == general_item::kConcrete && index >= 0 && index < 10)
        return std::string(i % 2 == 0 ? "長期" : "短期") + "せん断応力度(N/mm2) " +
               kConcreteNames[i / 2];
    // Index 6 gives row 6 / 4 = 1 and column 6 % 4 = 2, the short-term "1/" box of the beams.
    if (item == general_item::kDeflection && index >= 0 && index < 12) {
        static const char* const kColumns[] = {"長期 1/", "長期 (cm)", "短期 1/", "短期 (cm)"};
        return std::string("たわみ制限 ") + kDeflectionRows[i / 4] + " " + kColumns[i % 4];
    }
    return {};
}

// For kinds 1-13 the ranges repeat the fixed limits of the checked fields in kKinds, so a limit
// changed in one table has to change in the other. Limits that depend on the span, such as a point
// load's distance, are not listed and fall back to "not negative".
struct MemberRange {
    int field;
    std::initializer_list<int> kinds;
    Range range;
};

// The ranges the input checks give the member values; a field not listed takes no negative
// value (a wind force coefficient is the one field with a sign).
const MemberRange kMemberRanges[] = {
    {0, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}, {2, 50}},
    {1, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}, {2, 90}},
    {2, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}, {2, 999}},
    {3, {1, 2, 3, 4, 5, 6, 7, 13}, {10, 999}},
    {3, {12}, {2, 999}},
    {4, {1, 2, 3, 4, 5, 6, 10, 11}, {0, 50000}},
    {4, {12}, {0, 200}},
    {5, {1, 2, 3, 4, 5, 6, 10, 11, 12}, {0, 50000}},
    {6, {12}, {0, 50000}},
    {6, {1, 2, 3, 4, 7, 9}, {-2, 2}},
    {5, {13}, {-2, 2}},
    {9, {1, 2}, {0, 90}},
    {0, {17}, {0.1, 100}},
    {1, {17}, {0.1, 100}},
    {0, {22, 23}, {0.001, 100}},
    {1, {22, 23}, {1, 100}},
    {2, {22, 23}, {1, 300}},
    {3, {22, 23}, {0.01, 100}},
    {4, {23}, {0.01, 100}},
    {5, {23}, {0.0001, 10000}},
    {6, {22, 23}, {0.1, 100}},
    {0, {24, 25}, {0.0001, 10000}},
    {1, {24, 25}, {1, 100}},
    {3, {24, 25}, {1, 1000}},
    {4, {25}, {1, 1000}},
    {3, {15, 16}, {0.0001, 10000}},
    {4, {15, 16}, {0.1, 1000}},
    {5, {16}, {0.1, 1000}},
};

}  // namespace boxrules

core::BoxRule GeneralItemRule(int16_t item, int16_t index) {
    using namespace boxrules;
    for (const GeneralBox& b : kGeneralBoxes)
        if (b.item == item && b.index == index) return Make(b.caption, b.range);
    // The "1/" box of a deflection limit is the n of l/n: a limit below l/1 is none.
    if (item == general_item::kDeflection && index % 2 == 0)
        return Make(TableBoxName(item, index), {1, {}});
    // An item or index that neither table knows still gets a rule, with an empty caption.
    return Make(TableBoxName(item, index), kNotNegative);
}

core::BoxRule SpeciesCellRule(int cell) {
    using namespace boxrules;
    // Cells count from 1, as entry 0 of the headers is blank; a cell outside 1-9 gets the caption
    // without a header.
    const std::string header = cell >= 1 && cell <= 9 ? kSpeciesHeaders[cell] : "";
    return Make("許容応力度 " + header + " (N/mm2)", kNotNegative);
}

core::BoxRule MemberFieldRule(int16_t kind, int16_t field) {
    using namespace boxrules;
    std::string caption;
    // The field is tested because it indexes the captions array directly; memberKind itself
    // handles a kind outside its table.
    if (field >= 0 && field < kFieldCount)
        caption = memberKind(kind).captions[static_cast<size_t>(field)];
    Range range = kNotNegative;
    // The loop has no early exit, so a later row would win. Each pair of kind and field is listed
    // at most once, which keeps this in step with MemberFieldFileRule.
    for (const MemberRange& m : kMemberRanges) {
        if (m.field != field) continue;
        for (int k : m.kinds)
            if (k == kind) range = m.range;
    }
    core::BoxRule rule = Make(caption, range);
    if (field == 9) rule.maxChars = kSlopeBoxChars;
    return rule;
}

std::optional<core::BoxRule> GeneralItemFileRule(int16_t item, int16_t index) {
    using namespace boxrules;
    // Only rows equal to kNotNegative pass: the snow loads keep their rule, the wind speed with 25
    // to 50 gets none. Boxes outside this table, such as the deflection limits, go on to
    // GeneralItemRule, so a "1/" box keeps its low end of 1.
    for (const GeneralBox& b : kGeneralBoxes)
        if (b.item == item && b.index == index && (b.range.low != kNotNegative.low || b.range.high))
            return std::nullopt;
    return GeneralItemRule(item, index);
}

std::optional<core::BoxRule> MemberFieldFileRule(int16_t kind, int16_t field) {
    using namespace boxrules;
    // Being listed is enough to return nothing, even for a range that starts at 0 like {0, 50000}.
    // A beam's point load (kind 10, field 6) is not listed and gets the "not negative" rule.
    for (const MemberRange& m : kMemberRanges) {
        if (m.field != field) continue;
        for (int k : m.kinds)
            if (k == kind) return std::nullopt;
    }
    return MemberFieldRule(kind, field);
}

core::BoxRule FactorRule() {
    return boxrules::Make("Fb 割増係数", boxrules::kNotNegative);
}

}  // namespace sub

// A code rule made at compile time holds the codes of its table and no other, says what it
// takes as a refusal says it, and a rule of more ranges than it can hold is refused rather than
// cut short.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "datafile/field_rules.h"

namespace {

using datafile::CodeRule;

constexpr CodeRule kSingles = datafile::CodesOf("単一", {1, 2, 8, 272});
constexpr CodeRule kRange = datafile::RangeOf("範囲", -2, 29);
constexpr CodeRule kRanges{"範囲と範囲", {{0, 6}, {21, 24}}};

TEST(CodeRule, HoldsTheCodesOfItsTableOnly) {
    struct Case {
        const CodeRule& rule;
        int32_t code;
        bool held;
    };
    const Case cases[] = {
        {kSingles, 1, true}, {kSingles, 272, true}, {kSingles, 3, false}, {kSingles, 0, false},
        {kRange, -2, true},  {kRange, 29, true},    {kRange, -3, false},  {kRange, 30, false},
        {kRanges, 6, true},  {kRanges, 7, false},   {kRanges, 20, false}, {kRanges, 21, true},
        {kRanges, 24, true}, {kRanges, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule.name) + " " + std::to_string(c.code));
        EXPECT_EQ(c.rule.Holds(c.code), c.held);
    }
    static_assert(kRanges.Holds(22) && !kRanges.Holds(10), "a rule reads at compile time");
    EXPECT_EQ(kSingles.Takes(), "1, 2, 8, 272");
    EXPECT_EQ(kRange.Takes(), "-2 から 29");
    EXPECT_EQ(kRanges.Takes(), "0 から 6, 21 から 24");
}

TEST(CodeRule, ARuleOfMoreRangesThanItHoldsIsRefused) {
    CodeRule rule{"多い", {}};
    for (int32_t i = 0; i < static_cast<int32_t>(CodeRule::kMostRanges); ++i)
        rule.Add({10 * i, 10 * i + 1});
    const int32_t last = 10 * (static_cast<int32_t>(CodeRule::kMostRanges) - 1);
    EXPECT_TRUE(rule.Holds(0));
    EXPECT_TRUE(rule.Holds(last + 1));
    EXPECT_THROW(rule.Add({500, 500}), std::length_error);
    EXPECT_FALSE(rule.Holds(500));
    EXPECT_THROW(datafile::CodesOf("多すぎる", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
                 std::length_error);
}

}  // namespace

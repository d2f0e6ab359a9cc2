#include "core/typed_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using core::TypedNumberKind;

TEST(TypedNumber, TellsNumbersNumbersBeingTypedAndTextsThatAreNoNumber) {
    struct Case {
        std::string text;
        TypedNumberKind kind;
        double value;  // for the kinds that store
    };
    const Case cases[] = {
        // Every form ParseNumber reads stays a number.
        {"12.5", TypedNumberKind::Number, 12.5},     {"１２．５", TypedNumberKind::Number, 12.5},
        {"　7", TypedNumberKind::Number, 7},         {"1 000", TypedNumberKind::Number, 1000},
        {"\t-2.5\n", TypedNumberKind::Number, -2.5}, {"+3", TypedNumberKind::Number, 3},
        {".5", TypedNumberKind::Number, 0.5},        {"5.", TypedNumberKind::Number, 5},
        {"1.5E2", TypedNumberKind::Number, 150},     {"2e-3", TypedNumberKind::Number, 0.002},
        {"&H1F", TypedNumberKind::Number, 31},       {"&o17", TypedNumberKind::Number, 15},
        {"3。5", TypedNumberKind::Number, 3.5},      {"1e40", TypedNumberKind::Number, 1e30},
        // Numbers on their way.
        {"", TypedNumberKind::Unfinished, 0},     {"-", TypedNumberKind::Unfinished, 0},
        {"+", TypedNumberKind::Unfinished, 0},    {".", TypedNumberKind::Unfinished, 0},
        {"-.", TypedNumberKind::Unfinished, 0},   {"1e", TypedNumberKind::Unfinished, 1},
        {"1e-", TypedNumberKind::Unfinished, 1},  {"&", TypedNumberKind::Unfinished, 0},
        {"&H", TypedNumberKind::Unfinished, 0},   {"  ", TypedNumberKind::Unfinished, 0},
        // No numbers: the leading number must not be taken for them.
        {"6OO", TypedNumberKind::NotNumber, 0},   {"6O", TypedNumberKind::NotNumber, 0},
        {"9l0", TypedNumberKind::NotNumber, 0},   {"12O.5", TypedNumberKind::NotNumber, 0},
        {"2,5", TypedNumberKind::NotNumber, 0},   {"abc", TypedNumberKind::NotNumber, 0},
        {"12.3.4", TypedNumberKind::NotNumber, 0}, {"1d3", TypedNumberKind::NotNumber, 0},
        {"e5", TypedNumberKind::NotNumber, 0},    {"--1", TypedNumberKind::NotNumber, 0},
        {"&O8", TypedNumberKind::NotNumber, 0},   {"&X1", TypedNumberKind::NotNumber, 0},
        {"－5", TypedNumberKind::NotNumber, 0},   {"1e5x", TypedNumberKind::NotNumber, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::KindOfTypedText(c.text), c.kind) << "'" << c.text << "'";
        const auto value = core::TypedNumber(c.text);
        if (c.kind == TypedNumberKind::NotNumber) {
            EXPECT_FALSE(value.has_value()) << "'" << c.text << "'";
            EXPECT_THROW(core::NumberOfBox(c.text), core::InvalidBoxValue) << "'" << c.text << "'";
        } else {
            ASSERT_TRUE(value.has_value()) << "'" << c.text << "'";
            EXPECT_DOUBLE_EQ(*value, c.value) << "'" << c.text << "'";
            EXPECT_DOUBLE_EQ(core::NumberOfBox(c.text), c.value) << "'" << c.text << "'";
        }
    }
}

TEST(TypedNumber, TheGateAsksTheOpenWindowsUntilOneRefuses) {
    std::vector<int> asked;
    const int a = core::AddNumberBoxCheck([&] { asked.push_back(1); return false; });
    EXPECT_FALSE(core::RefuseWrongNumberBoxes());
    const int b = core::AddNumberBoxCheck([&] { asked.push_back(2); return true; });
    const int c = core::AddNumberBoxCheck([&] { asked.push_back(3); return true; });
    EXPECT_TRUE(core::RefuseWrongNumberBoxes());
    EXPECT_EQ(asked, (std::vector<int>{1, 1, 2}));
    core::RemoveNumberBoxCheck(b);
    core::RemoveNumberBoxCheck(c);
    asked.clear();
    EXPECT_FALSE(core::RefuseWrongNumberBoxes());
    core::RemoveNumberBoxCheck(a);
    EXPECT_EQ(asked, std::vector<int>{1});
}

}  // namespace

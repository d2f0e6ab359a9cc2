#include "core/typed_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using core::TypedNumberKind;

TEST(TypedNumber, TellsNumbersNumbersBeingTypedAndTextsThatAreNoNumber) {
    struct Case {
        std::string text;
        TypedNumberKind kind;
        double value;  // for the kinds that store (numbers and the empty box)
    };
    const Case cases[] = {
        // Every form ParseNumber reads stays a number.
        {"12.5", TypedNumberKind::Number, 12.5},
        {"１２．５", TypedNumberKind::Number, 12.5},
        {"　7", TypedNumberKind::Number, 7},
        {"1 000", TypedNumberKind::Number, 1000},
        {"\t-2.5", TypedNumberKind::Number, -2.5},
        // A line break is no blank of a number: "12⏎5" pasted is no 125, nor 12.
        {"12\n5", TypedNumberKind::NotNumber, 0},
        {"3000\r\n500", TypedNumberKind::NotNumber, 0},
        {"-2.5\n", TypedNumberKind::NotNumber, 0},
        {"\r", TypedNumberKind::NotNumber, 0},
        {"+3", TypedNumberKind::Number, 3},
        {".5", TypedNumberKind::Number, 0.5},
        {"5.", TypedNumberKind::Number, 5},
        {"1.5E2", TypedNumberKind::Number, 150},
        {"2e-3", TypedNumberKind::Number, 0.002},
        {"&H1F", TypedNumberKind::Number, 31},
        {"&o17", TypedNumberKind::Number, 15},
        {"3。5", TypedNumberKind::Number, 3.5},
        {"1e40", TypedNumberKind::Number, 1e40},  // as typed: the reader's cap stores 1e30
        // An empty box stands for 0.
        {"", TypedNumberKind::Empty, 0},
        // Numbers on their way: not stored, refused once the box is left.
        {"-", TypedNumberKind::Unfinished, 0},
        {"+", TypedNumberKind::Unfinished, 0},
        {".", TypedNumberKind::Unfinished, 0},
        {"-.", TypedNumberKind::Unfinished, 0},
        {"1e", TypedNumberKind::Unfinished, 1},
        {"1e-", TypedNumberKind::Unfinished, 1},
        {"&", TypedNumberKind::Unfinished, 0},
        {"&H", TypedNumberKind::Unfinished, 0},
        {"&O", TypedNumberKind::Unfinished, 0},
        {"  ", TypedNumberKind::Unfinished, 0},
        {"1E+", TypedNumberKind::Unfinished, 0},
        // No numbers: the leading number must not be taken for them.
        {"6OO", TypedNumberKind::NotNumber, 0},
        {"6O", TypedNumberKind::NotNumber, 0},
        {"9l0", TypedNumberKind::NotNumber, 0},
        {"12O.5", TypedNumberKind::NotNumber, 0},
        {"2,5", TypedNumberKind::NotNumber, 0},
        {"abc", TypedNumberKind::NotNumber, 0},
        {"12.3.4", TypedNumberKind::NotNumber, 0},
        {"1d3", TypedNumberKind::NotNumber, 0},
        {"e5", TypedNumberKind::NotNumber, 0},
        {"--1", TypedNumberKind::NotNumber, 0},
        {"&O8", TypedNumberKind::NotNumber, 0},
        {"&X1", TypedNumberKind::NotNumber, 0},
        {"－5", TypedNumberKind::NotNumber, 0},
        {"1e5x", TypedNumberKind::NotNumber, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::KindOfTypedText(c.text), c.kind) << "'" << c.text << "'";
        const auto value = core::TypedNumber(c.text);
        EXPECT_EQ(core::IsBeingTyped(c.text), c.kind == TypedNumberKind::Unfinished)
            << "'" << c.text << "'";
        if (c.kind == TypedNumberKind::NotNumber || c.kind == TypedNumberKind::Unfinished) {
            EXPECT_FALSE(value.has_value()) << "'" << c.text << "'";
            EXPECT_THROW(core::NumberOfBox(c.text), core::InvalidBoxValue) << "'" << c.text << "'";
        } else {
            ASSERT_TRUE(value.has_value()) << "'" << c.text << "'";
            EXPECT_DOUBLE_EQ(*value, c.value) << "'" << c.text << "'";
            EXPECT_DOUBLE_EQ(core::NumberOfBox(c.text), c.value) << "'" << c.text << "'";
        }
    }
}

// An integer item takes the typed value rounded (halves to even) when it lies within the item's
// bounds, and refuses it otherwise: never held at the bound.
TEST(TypedNumber, AnIntegerItemRefusesWhatItCannotHold) {
    struct Case {
        const char* text;
        double scale;
        core::IntegerRange range;
        std::optional<int32_t> stored;
    };
    const Case cases[] = {
        {"30", 1, core::kItemRange, 30},
        {"12.5", 1, core::kItemRange, {}},  // a box of whole numbers takes no decimal
        {"38.5", 1, core::kItemRange, {}},
        {"38.0", 1, core::kItemRange, 38},
        {"3.8e1", 1, core::kItemRange, 38},
        {"12.25", 10, core::kItemRange, 122},  // a tenth's box stores whole tenths, halves to even
        {"12.35", 10, core::kItemRange, 124},
        {"999.9", 10, core::kItemRange, 9999},
        {"-999.9", 10, core::kItemRange, -9999},
        {"", 10, core::kItemRange, 0},
        {"1000", 10, core::kItemRange, {}},
        {"9999.5", 1, core::kItemRange, {}},
        {"-12000", 1, core::kItemRange, {}},
        {"1e9", 1, core::kItemRange, {}},
        {"40000", 1, core::kShortRange, {}},
        {"32767", 1, core::kShortRange, 32767},
        {"-32768", 1, core::kShortRange, -32768},
        {"99999999", 100, core::kLongItemRange, {}},
        {"99999.99", 100, core::kLongItemRange, 9999999},
        {"-", 1, core::kItemRange, {}},
        {"1e", 1, core::kItemRange, {}},
        {"6OO", 1, core::kItemRange, {}},
        {"-32769", 1, core::kShortRange, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' x" + std::to_string(c.scale));
        EXPECT_EQ(core::TypedInteger(c.text, c.scale, c.range), c.stored);
        if (c.stored) {
            EXPECT_EQ(core::IntegerOfBox(c.text, c.scale, c.range), *c.stored);
        } else {
            EXPECT_THROW(core::IntegerOfBox(c.text, c.scale, c.range), core::InvalidBoxValue);
        }
    }
    EXPECT_EQ(core::ShortOfBox("45"), 45);
    EXPECT_THROW(core::ShortOfBox("99999", 1, core::kLongItemRange), core::InvalidBoxValue)
        << "16 bits hold no more";
}

// Beyond the double range there is no number a box can hold, whatever its sign.
TEST(TypedNumber, ANumberBeyondTheDoubleRangeIsRefused) {
    for (const char* text : {"1e400", "-1e400"}) {
        EXPECT_FALSE(core::TypedNumber(text).has_value()) << text;
        EXPECT_THROW(core::NumberOfBox(text), core::InvalidBoxValue) << text;
    }
}

// A single-precision item takes the typed value times its scale while that lies within the
// single range and no file would give it back as another value, and refuses it otherwise: never
// infinity, never held at the largest single, never above 1e30 (a file gives back 1e30 for any
// number above it; a negative number it gives back as written).
TEST(TypedNumber, ASingleItemRefusesWhatASingleCannotHold) {
    struct Case {
        const char* text;
        double scale;
        std::optional<float> stored;
        double divisor = 1;
    };
    const Case cases[] = {
        {"12.5", 1, 12.5f},
        {"", 1, 0.0f},
        {"1e30", 1, 1e30f},  // the largest a file gives back
        {"9.999999e29", 1, 9.999999e29f},
        {"1.0000001e30", 1, {}},  // a file would give back 1e30
        {"1.1e30", 1, {}},
        {"3.4e38", 1, {}},
        {"-1e30", 1, -1e30f},
        {"-3.4e38", 1, -3.4e38f},  // negative numbers are read back as written
        {"1e39", 1, {}},
        {"-1e39", 1, {}},
        {"-3.5e38", 1, {}},
        {"1e300", 1, {}},
        {"1e400", 1, {}},
        {"1e29", 100, {}},  // the item holds the scaled value
        {"-1e37", 100, {}},
        {"1e31", 1, 1e29f, 100},
        {"35", 1, 0.35f, 100},
        {"20", 1000, 20000.0f},
        {"6OO", 1, {}},
        {"1e", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' x" + std::to_string(c.scale) + " / " +
                     std::to_string(c.divisor));
        EXPECT_EQ(core::TypedSingle(c.text, c.scale, c.divisor), c.stored);
        if (c.stored) {
            EXPECT_EQ(core::SingleOfBox(c.text, c.scale, c.divisor), *c.stored);
        } else {
            EXPECT_THROW(core::SingleOfBox(c.text, c.scale, c.divisor), core::InvalidBoxValue);
        }
    }
}

TEST(TypedNumber, TheGateAsksTheOpenWindowsUntilOneRefuses) {
    std::vector<int> asked;
    const int a = core::AddNumberBoxCheck([&] {
        asked.push_back(1);
        return false;
    });
    EXPECT_FALSE(core::RefuseWrongNumberBoxes());
    const int b = core::AddNumberBoxCheck([&] {
        asked.push_back(2);
        return true;
    });
    const int c = core::AddNumberBoxCheck([&] {
        asked.push_back(3);
        return true;
    });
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

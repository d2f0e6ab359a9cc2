/*
 * Pins down how numbers are read from typed text, divided, clamped and written into report
 * columns. Reading first normalises full-width characters and then takes the longest usable
 * number; writing cuts a value to its significant digits, rounds the decimals on that form and
 * fits the text to a width. The fast formatting paths are compared with the slower decimal form
 * over fixed edge values and random ones. Numeric failures surface as RunError or as
 * floating-point flags that CheckFloatState turns into one, so several tests clear the flags
 * before they start.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/run_error.h"
#include "core/text.h"

namespace {

using core::RunError;

// Passes only when the call throws a RunError with the overflow number. A call that returns is
// reported as a failure under the name in `what`; an exception of another type is not caught here
// and fails the whole test.
void ExpectOverflow(const std::function<void()>& call, const std::string& what) {
    try {
        call();
        ADD_FAILURE() << what << ": no overflow";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, core::errors::kOverflow) << what;
    }
}

TEST(ParseNumber, ReadsTypedTexts) {
    struct Case {
        std::string text;
        double value;
    };
    // Blanks inside a number are skipped, so "1 000" is 1000, while a comma ends it, so "1,5" is
    // 1. The cap of 1e30 holds for positive values only: "-1e40" comes through unchanged. A
    // full-width minus is not taken as a sign, which makes "－5" read as 0. An exponent without
    // digits, as in "1e", is ignored.
    const Case cases[] = {
        {"12.5", 12.5},     {"１２．５", 12.5}, {"1e40", 1e30}, {"-1e40", -1e40}, {"", 0},
        {"12abc", 12},      {"　7", 7},         {"abc", 0},     {"－5", 0},       {"1 000", 1000},
        {"\t-2.5\n", -2.5}, {"+3", 3},          {".5", 0.5},    {"5.", 5},        {"1.5E2", 150},
        {"2e-3", 0.002},    {"1e", 1},          {"&H1F", 31},   {"&o17", 15},     {"1,5", 1},
        {"3。5", 3.5},      {"1e400", 1e30},    {"1e-400", 0},  {"1d3", 1},       {"0.000e999", 0},
        {"12.3.4", 12.3},
    };
    for (const auto& c : cases) {
        // ParseNumber rewrites the string it is given, so it gets a copy and the failure message
        // can still show the text as typed.
        std::string text = c.text;
        EXPECT_DOUBLE_EQ(core::ParseNumber(text), c.value) << "'" << c.text << "'";
    }
}

TEST(ParseNumber, NegativeBeyondTheDoubleRangeIsTheLowestDouble) {
    std::string text = "-1e400";
    // There is no cap at -1e30 to mirror the positive one; a value too low for a double stops at
    // the lowest finite double instead of becoming infinite.
    EXPECT_EQ(core::ParseNumber(text), std::numeric_limits<double>::lowest());
}

TEST(ParseNumber, LeavesTheNormalisedTextInTheCallersVariable) {
    std::string text = "１２．５";
    core::ParseNumber(text);
    EXPECT_EQ(text, "12.5");
}

TEST(ParseNumber, IgnoresTheLocaleDecimalSeparator) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    std::string saved = previous ? previous : "C";
    // German writes a decimal comma, so reading or writing through the C locale would fail here. A
    // failed setlocale leaves the locale as it was, so skipping needs no restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
    EXPECT_DOUBLE_EQ(core::ParseNumberOf("2.5"), 2.5);
    EXPECT_EQ(core::FormatRight2(2.5f, 5), " 2.50");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ParseNumber, LeavesNoFloatingPointFlagBehind) {
    std::feclearexcept(FE_ALL_EXCEPT);
    // Both texts lie outside the double range. If reading them left the overflow flag set, the
    // next CheckFloatState of a calculation would report an error that no calculation made.
    core::ParseNumberOf("1e400");
    core::ParseNumberOf("-1e999");
    EXPECT_NO_THROW(core::CheckFloatState());
}

TEST(Normalise, MapsFullWidthForms) {
    std::string a = "０１９．。　－＋＝：";
    // Digits, the blank and both full-width stops become ASCII, but signs, the equals sign and the
    // colon do not; NormaliseDigits below maps those as well. Letters such as "Ｌ" stay full width
    // in either.
    EXPECT_EQ(core::NormaliseNumberText(a), "019.. －＋＝：");
    EXPECT_EQ(a, "019.. －＋＝：");
    std::string b = "Ｌ＝１２：＋３";
    EXPECT_EQ(core::NormaliseDigits(b), "Ｌ=12:+3");
}

TEST(IntegerField, TakesTheNthFieldBetweenSingleBlanks) {
    struct Case {
        std::string text;
        int n;
        int16_t value;
    };
    // Blanks at the ends are trimmed, but inside the text each single blank separates: "10  20"
    // has an empty second field, which reads as 0, and 20 is the third. Fields count from 1, and a
    // number outside the range gives 0. Halves go to the even integer: 2.5 gives 2 and 3.5 gives
    // 4.
    const Case cases[] = {
        {"10 20 30", 2, 20}, {"10  20", 2, 0},  {"10  20", 3, 20}, {"  10 20  ", 1, 10},
        {"10 20", 3, 0},     {"10 20", 0, 0},   {"", 1, 0},        {"１２ ３４", 2, 34},
        {"2.5 3.5", 1, 2},   {"2.5 3.5", 2, 4}, {"-7", 1, -7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::IntegerField(c.text, c.n), c.value) << "'" << c.text << "' " << c.n;
    }
    // 40000 is beyond the 32767 of a 16-bit result. That is an error, not the 0 that stands for an
    // absent field.
    ExpectOverflow([] { core::IntegerField("1 40000", 2); }, "IntegerField 40000");
}

TEST(SplitNumbers, ReadsBlankSeparatedValues) {
    std::vector<int32_t> ints;
    // Unlike in IntegerField, a run of blanks counts as one separator here, so no empty fields
    // arise. The value 2.5 is rounded to the even 2.
    EXPECT_EQ(core::SplitIntegers("  1  2.5   -3 ", ints), 3);
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 2, -3}));
    EXPECT_EQ(core::SplitIntegers("   ", ints), 0);
    ExpectOverflow(
        [] {
            std::vector<int32_t> v;
            core::SplitIntegers("1 3e9", v);
        },
        "SplitIntegers 3e9");

    // Preset with five nines so that the check of entry 2 can tell an untouched entry from one
    // that was cleared.
    std::vector<float> singles(5, 9.0f);
    EXPECT_EQ(core::SplitNumbers("0.1 2e3", singles), 2);
    EXPECT_EQ(singles[0], 0.1f);
    EXPECT_EQ(singles[1], 2000.0f);
    EXPECT_EQ(singles[2], 9.0f);  // entries past the count are left alone
    // The value 1e39 is above the largest single, about 3.4e38. It raises an overflow here,
    // whereas ParseNumber brings a large positive value down to 1e30.
    ExpectOverflow(
        [] {
            std::vector<float> v;
            core::SplitNumbers("1e39", v);
        },
        "SplitNumbers 1e39");
}

TEST(SplitDigits, CollectsDigitsAndTheRest) {
    std::string rest;
    // Digits are gathered from the whole text, not just from one run: 12 and 3 join to 123 and the
    // letters close up to "XA". Full-width digits count too, as the next case shows.
    EXPECT_EQ(core::SplitDigits("X12A3", rest), 123);
    EXPECT_EQ(rest, "XA");
    EXPECT_EQ(core::SplitDigits("壁１2", rest), 12);
    EXPECT_EQ(rest, "壁");
    EXPECT_EQ(core::SplitDigits("abc", rest), 0);
    EXPECT_EQ(rest, "abc");
    // The largest 32-bit integer still fits; one more overflows in the call below.
    EXPECT_EQ(core::SplitDigits("2147483647", rest), 2147483647);
    ExpectOverflow(
        [] {
            std::string r;
            core::SplitDigits("2147483648", r);
        },
        "SplitDigits");
}

TEST(SafeArithmetic, DefusesVanishingValues) {
    struct Case {
        float a, b, result;
    };
    // Magnitudes as small as 1e-21 count as zero. The numerator is judged first, so 0 / 0 and
    // 1e-21 / 0 give 0. With only the divisor vanishing the result is 1e30 whatever the
    // numerator's sign, as -5 / 0 shows.
    const Case cases[] = {
        {-5, 0, 1e30f}, {0, 0, 0}, {1e-21f, 0, 0}, {6, 3, 2}, {5, 1e-21f, 1e30f}, {-6, 3, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::SafeDivide(c.a, c.b), c.result) << c.a << " / " << c.b;
    }
    // This variant gives 0 in place of 1e30 when the divisor vanishes.
    EXPECT_EQ(core::SafeDivideZero(5, 0), 0.0f);
    EXPECT_EQ(core::SafeDivideZero(0, 5), 0.0f);
    EXPECT_EQ(core::SafeDivideZero(6, 3), 2.0f);
    EXPECT_EQ(core::SafeDivideDouble(-5, 0), 1e30);
    EXPECT_EQ(core::SafeDivideDouble(1e-21, 1), 0.0);
    EXPECT_EQ(core::SafeDivideDouble(1, 3), 1.0 / 3.0);
    EXPECT_EQ(core::DivideBy1000(1500), 1.5f);
}

TEST(SafeArithmetic, HugeDoubleLeavesNoOverflowFlag) {
    std::feclearexcept(FE_ALL_EXCEPT);
    // Both arguments are far above the single range, so narrowing either of them on the way would
    // set the overflow flag that the next line looks for.
    EXPECT_EQ(core::SafeDivideDouble(1e300, 1e300), 1.0);
    EXPECT_NO_THROW(core::CheckFloatState());
}

TEST(Clamps, RoundAndLimit) {
    EXPECT_EQ(core::ClampToShortRange(9999.4), 9999);
    // The limit is four nines, not the 32767 of the type: 10000.2 rounds to 10000 and is then held
    // at 9999. The long version stops at seven nines in the same way.
    EXPECT_EQ(core::ClampToShortRange(10000.2), 9999);
    EXPECT_EQ(core::ClampToShortRange(-10000.2), -9999);
    EXPECT_EQ(core::ClampToShortRange(2.5), 2);
    EXPECT_EQ(core::ClampToShortRange(3.5), 4);
    EXPECT_EQ(core::ClampToLongRange(1e8), 9999999);
    EXPECT_EQ(core::ClampToLongRange(-1e8), -9999999);
    // The two directions differ: a value above the 16-bit range gives 0, one below it raises an
    // overflow.
    EXPECT_EQ(core::ToShortOrZero(40000), 0);
    EXPECT_EQ(core::ToShortOrZero(-2.5), -2);
    ExpectOverflow([] { core::ToShortOrZero(-40000); }, "ToShortOrZero");
}

TEST(Clamps, CeilToShortAndTen) {
    struct Case {
        float x;
        int16_t result;
    };
    // Rounding is towards positive infinity, so -2.9 becomes -2. Values outside the range are held
    // at 32767 and -32767, so -32768 does not appear as the lower limit.
    const Case cases[] = {{2.0f, 2},      {2.01f, 3},       {-2.9f, -2},
                          {40000, 32767}, {-40000, -32767}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(core::CeilToShort(c.x), c.result) << c.x;

    EXPECT_EQ(core::CeilToTen(1201, false), 1210.0f);
    EXPECT_EQ(core::CeilToTen(1200, false), 1200.0f);
    EXPECT_EQ(core::CeilToTen(1201, true), 1201.0f);
    EXPECT_EQ(core::CeilToTen(-15, false), -10.0f);
    // 32760 is the last multiple of ten within 16 bits; 32761 would go up to 32770. The overflow
    // also comes with the flag set, although the value is then returned unrounded, as 1201 shows.
    EXPECT_EQ(core::CeilToTen(32760, false), 32760.0f);
    ExpectOverflow([] { core::CeilToTen(32761, false); }, "CeilToTen");
    ExpectOverflow([] { core::CeilToTen(32761, true); }, "CeilToTen polygon");
}

TEST(Extremes, PickAndSwap) {
    EXPECT_EQ(core::MaxShort(3, 5), 5);
    EXPECT_EQ(core::MinShort(3, 5), 3);
    EXPECT_EQ(core::MaxLong(-3, -5), -3);
    EXPECT_EQ(core::MinLong(-3, -5), -5);
    EXPECT_EQ(core::MaxSingle(1.5f, 2.5f), 2.5f);
    EXPECT_EQ(core::MinSingle(1.5f, 2.5f), 1.5f);
    int16_t a = 1, b = 2;
    core::SwapShorts(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    int32_t c = 7, d = 9;
    core::SwapLongs(c, d);
    EXPECT_EQ(c, 9);
    EXPECT_EQ(d, 7);
}

// Ties are judged on the decimal form a reader sees, not on the binary value.
TEST(Formats, RoundTiesAwayFromZeroOnTheDecimalForm) {
    struct Case {
        float v;
        int decimals;
        std::string text;
    };
    // The single nearest to 2.675 is slightly below it, about 2.67499995, so rounding the binary
    // value would give 2.67. Its seven-digit decimal form is 2.675, and the tie there goes away
    // from zero to 2.68. Results whose shown digits are all zero lose their minus sign, as -0.01
    // to one decimal does.
    const Case cases[] = {
        {2.675f, 2, "2.68"},
        {-2.675f, 2, "-2.68"},
        {0.125f, 2, "0.13"},
        {2.5f, 0, "3"},
        {-2.5f, 0, "-3"},
        {1.005f, 2, "1.01"},
        {0.5f, 2, "0.50"},
        {12.345f, 2, "12.35"},
        {9.995f, 2, "10.00"},
        {-0.01f, 1, "0.0"},
        {0.0f, 3, "0.000"},
        {1e30f, 0, "1000000000000000000000000000000"},
        {123456.7f, 2, "123456.70"},
        {0.00049f, 3, "0.000"},
        {0.0005f, 3, "0.001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::FormatSingleFixed(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
    }
    EXPECT_EQ(core::FormatDoubleFixed(2.675, 2), "2.68");
    // After the point come fourteen zeros and then 49. Rounding first to fifteen decimals would
    // leave a 5 there, and a second rounding would push the last shown digit up to 1.
    EXPECT_EQ(core::FormatDoubleFixed(1.0000000000000049, 14), "1.00000000000000");
    EXPECT_EQ(core::FormatDoubleFixed(-0.0, 1), "0.0");
}

// A single is first cut to seven significant digits of its exact binary value, a tie there
// going to the even digit; the decimals are then rounded on that form. Cases at the ties, at
// the decade and power-of-two edges, and around the ends of 1e-4 and 1e9.
TEST(Formats, SinglesAreCutToSevenDigitsOfTheirExactValueTiesToEven) {
    struct Case {
        float v;
        int decimals;
        std::string text;
    };
    // 16777215 has eight digits, so the last 5 is dropped as an exact tie; 1677721 is odd, the
    // even neighbour is 1677722, and a zero fills the lost place: 16777220. In the same way
    // 1234567.5 goes up and 1234568.5 goes down, both to 1234568.
    const Case cases[] = {
        {8388609.0f, 0, "8388609"},
        {1234567.5f, 0, "1234568"},
        {1234568.5f, 0, "1234568"},
        {8388607.5f, 0, "8388608"},
        {-8388607.5f, 1, "-8388608.0"},
        {16777215.0f, 0, "16777220"},
        {9999999.0f, 0, "9999999"},
        {33554431.0f, 0, "33554430"},
        {1e-4f, 9, "0.000100000"},
        {1e-4f, 11, "0.00010000000"},
        {0.00015f, 10, "0.0001500000"},
        {999999940.0f, 0, "999999900"},
        {1e9f, 0, "1000000000"},
        {0.1f, 9, "0.100000000"},
        {-0.3f, 7, "-0.3000000"},
        {-0.0f, 2, "0.00"},
        {0.0f, 0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::FormatSingleFixed(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
}

// The short path for common singles and up to nine decimals gives what the decimal form gives:
// at the ends of its range (1e-4, 1e9), where the seven digits carry into a new decade, at ties
// of the first dropped digit, for both zeros, and for values drawn from the whole float range.
TEST(Formats, SingleFixedShortPathMatchesTheDecimalForm) {
    std::vector<float> values = {
        0.0f,      -0.0f,       1e-4f, -1e-4f,      1e9f,       -1e9f,       2.675f,     0.125f,
        9.995f,    0.5f,        0.05f, 0.00049999f, 0.0005f,    4.5e-5f,     9999999.5f, 999999.94f,
        99.99995f, 0.99999994f, 1.0f,  123456.7f,   8388607.5f, 16777215.0f, 3.4e38f,    1e-30f,
        1.4e-45f,  -2.5f,       5e8f,  0.95f,       -0.049999f, 0.0001f / 3};
    values.push_back(std::nextafter(1e-4f, 0.0f));
    values.push_back(std::nextafter(1e-4f, 1.0f));
    values.push_back(std::nextafter(1e9f, 0.0f));
    values.push_back(std::numeric_limits<float>::infinity());
    values.push_back(std::numeric_limits<float>::quiet_NaN());
    // A fixed seed keeps the drawn bits the same from run to run, so a mismatch can be reproduced.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_real_distribution<float> small(-1000.0f, 1000.0f);
    for (int k = 0; k < 20000; ++k) {
        // Any bit pattern may turn up, so this also draws infinities, values that are not a number
        // and denormals.
        values.push_back(std::bit_cast<float>(bits(random)));
        const float near = small(random);
        values.push_back(near);
        values.push_back(std::round(near * 1000.0f) / 1000.0f + 0.0005f);  // ties at 3 decimals
    }
    for (const float v : values) {
        // The range goes below zero and past nine decimals on purpose, to cover the hand-over from
        // the short path to the general one.
        for (int decimals = -1; decimals <= 11; ++decimals) {
            const std::string general = core::detail::SingleFixedByDecimalForm(v, decimals);
            ASSERT_EQ(core::FormatSingleFixed(v, decimals), general) << v << " to " << decimals;
            // Up to n decimals: the fixed text's trailing zeros dropped, a ".0" kept.
            std::string upTo = general;
            if (upTo.find('*') == std::string::npos) {
                // Without the point the loop below would eat the zeros of a whole number: "100"
                // would shrink to "1". With it, "100." stops at the point and becomes "100.0".
                if (upTo.find('.') == std::string::npos) upTo += '.';
                while (upTo.back() == '0') upTo.pop_back();
                if (upTo.back() == '.') upTo += '0';
            }
            // The limit applies after the zeros are dropped: 25 characters still fit, 26 become
            // five stars.
            if (upTo.size() >= 26) upTo = "*****";
            ASSERT_EQ(core::FormatUpToDecimals(v, decimals), upTo) << v << " to " << decimals;
            // The same call once more, so that a text kept from the first call is compared as
            // well.
            ASSERT_EQ(core::FormatUpToDecimals(v, decimals), upTo)
                << v << " to " << decimals << ", again";
        }
    }
}

// The same for doubles and their fifteen digits, ties of the fifteen digits included (a nine-digit
// whole part and seven binary places give sixteen digits ending in 5) and the kilo values the
// report shows (a single over 1000).
TEST(Formats, DoubleFixedShortPathMatchesTheDecimalForm) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-4,
                                  -1e-4,
                                  1e9,
                                  -1e9,
                                  2.675,
                                  0.125,
                                  9.995,
                                  0.5,
                                  1.0000000000000049,
                                  123456789.0078125,
                                  123456788.0078125,
                                  -987654321.5390625,
                                  99999999.99999999,
                                  0.99999999999999994,
                                  12.345,
                                  3.4e38,
                                  1e-30,
                                  5e-324};
    values.push_back(std::nextafter(1e-4, 0.0));
    values.push_back(std::nextafter(1e9, 0.0));
    values.push_back(std::numeric_limits<double>::infinity());
    values.push_back(std::numeric_limits<double>::quiet_NaN());
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<uint64_t> bits;
    std::uniform_int_distribution<int64_t> whole(-999999999, 999999999);
    std::uniform_int_distribution<uint32_t> floats;
    for (int k = 0; k < 20000; ++k) {
        values.push_back(std::bit_cast<double>(bits(random)));
        // Up to nine whole digits plus a multiple of 1/128 is held exactly by a double. An odd
        // multiple has seven decimals ending in 5, so with nine whole digits the sixteenth digit
        // is an exact tie.
        values.push_back(static_cast<double>(whole(random)) +
                         static_cast<double>(bits(random) % 128) / 128);
        values.push_back(static_cast<double>(std::bit_cast<float>(floats(random))) / 1000.0);
        values.push_back(static_cast<double>(whole(random) % 100000) / 1000.0);
    }
    for (const double v : values)
        for (int decimals = -1; decimals <= 11; ++decimals)
            ASSERT_EQ(core::FormatDoubleFixed(v, decimals),
                      core::detail::DoubleFixedByDecimalForm(v, decimals))
                << v << " to " << decimals;
}

// The significant digits the short way are those of std::to_chars in scientific form (the
// value's exact digits rounded, ties to even), for singles (seven) and doubles (fifteen).
TEST(Formats, SignificantDigitsAreThoseOfTheScientificForm) {
    // Builds the reference from std::to_chars: the precision counts the digits after the point,
    // hence digits - 1. For 2.675 and seven digits the text is "2.675000e+00", which gives q =
    // 2675000 and decade = 0. The sign is removed first because the digit functions are compared
    // by magnitude.
    const auto scientific = [](double v, int digits, uint64_t& q, int& decade) {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                     std::chars_format::scientific, digits - 1);
        const std::string text(buffer, r.ptr);
        q = 0;
        for (char c : text.substr(0, text.find('e')))
            if (c != '.') q = q * 10 + static_cast<uint64_t>(c - '0');
        decade = std::stoi(text.substr(text.find('e') + 1));
    };
    std::mt19937_64 random(17);
    std::uniform_int_distribution<uint64_t> bits;
    std::uniform_int_distribution<int64_t> whole(-999999999, 999999999);
    std::vector<double> doubles = {
        0.0, -0.0, 1e-4, 1e9, 123456789.0078125, 0.5, 2.675, 9.9999999999999995e8};
    std::vector<float> singles = {0.0f,       -0.0f,      1e-4f,      1e9f,
                                  8388607.5f, 1234567.5f, 9999999.5f, 0.00015f};
    for (int k = 0; k < 20000; ++k) {
        doubles.push_back(std::bit_cast<double>(bits(random)));
        doubles.push_back(static_cast<double>(whole(random)) +
                          static_cast<double>(bits(random) % 128) / 128);
        singles.push_back(std::bit_cast<float>(static_cast<uint32_t>(bits(random))));
        // Eighths put .5 behind seven whole digits now and then, for example 9876540 / 8 =
        // 1234567.5, which is a tie at the seventh digit.
        singles.push_back(static_cast<float>(whole(random) % 10000000) / 8);
    }
    uint64_t q = 0, expected = 0;
    int decade = 0, expectedDecade = 0;
    for (const double v : doubles) {
        // A false return means that the short way does not take this value, so there are no digits
        // to compare.
        if (!core::DoubleDigits15(v, q, decade)) continue;
        // Zero has no leading digit, so only q is checked and the decade is left open.
        if (v == 0) {
            EXPECT_EQ(q, 0u);
            continue;
        }
        scientific(v, 15, expected, expectedDecade);
        ASSERT_EQ(q, expected) << v;
        ASSERT_EQ(decade, expectedDecade) << v;
    }
    for (const float v : singles) {
        if (!core::SingleDigits7(v, q, decade)) continue;
        if (v == 0) {
            EXPECT_EQ(q, 0u);
            continue;
        }
        scientific(static_cast<double>(v), 7, expected, expectedDecade);
        ASSERT_EQ(q, expected) << v;
        ASSERT_EQ(decade, expectedDecade) << v;
    }
}

// The short paths raise the floating-point flags the run checks exactly where the decimal form
// raised them (not a number raises the invalid-operation flag on a single, as it always did;
// a double's decimal form raises none), every time, kept texts or not.
TEST(Formats, ShortPathsRaiseTheCheckedFlagsAsTheDecimalFormDoes) {
    // Inexact and underflow are left out, since ordinary rounding sets them.
    constexpr int kChecked = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;
    // Clears the flags before the call so that only its own are seen, and again afterwards so that
    // none reaches the next measurement or a later CheckFloatState.
    const auto raised = [](const std::function<void()>& call) {
        std::feclearexcept(FE_ALL_EXCEPT);
        call();
        const int flags = std::fetestexcept(kChecked);
        std::feclearexcept(FE_ALL_EXCEPT);
        return flags;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float v : {nan, -nan, inf, -inf, 0.0f, 1.5f, 1e-30f, 3e38f}) {
        // The second round repeats the value at once: a text kept from the first round must not
        // swallow the flag that formatting it afresh would raise.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(raised([&] { core::FormatSingleFixed(v, 2); }),
                      raised([&] { core::detail::SingleFixedByDecimalForm(v, 2); }))
                << v;
            EXPECT_EQ(raised([&] { core::FormatUpToDecimals(v, 7); }),
                      raised([&] { core::detail::SingleFixedByDecimalForm(v, 7); }))
                << v;
            EXPECT_EQ(
                raised([&] { core::FormatDoubleFixed(static_cast<double>(v), 3); }),
                raised([&] { core::detail::DoubleFixedByDecimalForm(static_cast<double>(v), 3); }))
                << v;
        }
    }
}

// Fitting a number's text to a width by byte columns; the plain-byte cut taken for an ASCII
// text gives what the column cuts give.
TEST(Formats, FittingATextMatchesTheCutsByColumns) {
    const std::vector<std::string> texts = {
        "",     "12.35",  "1234.5",  "-0.3",    "12345",
        ".5",   "5.",     "-.",      "1.000",   "100000000.0000000",
        "****", "12,345", "全角1.5", "1.5全角", "ｱ1.2"};
    for (const std::string& text : texts) {
        for (const int32_t width : {-3, 0, 1, 2, 3, 4, 5, 6, 9, 45, 70}) {
            // A negative width is treated as 0, which leaves an empty text whether or not a point
            // is found.
            const int32_t w = std::max(width, 0);
            // The point is searched one byte past the width, because the whole part may fill the
            // width exactly: "1234.5" in 4 shows "1234", while "12345" has no point at all and
            // becomes stars even where it would fit. At most 40 stars are written, however wide
            // the field is.
            const bool point = core::LeftBytes(text, w + 1).find('.') != std::string::npos;
            const std::string stars(static_cast<size_t>(std::min(w, 40)), '*');
            EXPECT_EQ(core::FitNumberText(text, width),
                      point ? core::RightAlignBytes(core::LeftBytes(text, w), w) : stars)
                << text << " in " << width;
            EXPECT_EQ(core::FitNumberTextLeft(text, width),
                      point ? core::LeftAlignBytes(core::LeftBytes(text, w), w) : stars)
                << text << " in " << width;
        }
    }
}

TEST(Formats, FitToWidth) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Fitting cuts the finished text and does not round again: 1234.5 becomes "1234.50" and is cut
    // to "1234." in five columns. The kilo forms divide by 1000 first, so 1250 shows as 1.3.
    // Values that are not positive give blanks of the full width in the positive form, while the
    // OrEmpty form returns an empty text for 0.05.
    const Case cases[] = {
        {core::FormatRight2(12.345f, 5), "12.35"},
        {core::FormatRight2(2.675f, 5), " 2.68"},
        {core::FormatRight2(1234.5f, 5), "1234."},
        {core::FormatRight2(1234.5f, 4), "1234"},
        {core::FormatRight2(12345.6f, 4), "****"},
        {core::FormatRight2(123456.7f, 5), "*****"},
        {core::FormatRight1(-0.26f, 6), "  -0.3"},
        {core::FormatRight3(1, 45), std::string(40, ' ') + "1.000"},
        {core::FormatFit4(0.12345f, 7), " 0.1235"},
        {core::FormatFit2(1.5f, 6), "1.50  "},
        {core::FormatFit2(12345.6f, 4), "****"},
        {core::FormatRight2(1e30f, 30), std::string(30, '*')},
        {core::FormatKiloFit1(1250, 5), "  1.3"},
        {core::FormatKiloFit2(2675, 5), " 2.68"},
        {core::FormatKiloRight2(-1500, 6), " -1.50"},
        {core::FormatKiloRight3(12345, 7), " 12.345"},
        {core::FormatKiloIntRight(2500, 3), "  3"},
        {core::FormatPositiveKiloFit3(-5, 8), "        "},
        {core::FormatPositiveKiloFit3(0, 3), "   "},
        {core::FormatPositiveKiloFit3(1500, 8), "   1.500"},
        {core::FormatKiloFit3OrEmpty(0.05f, 8), ""},
        {core::FormatKiloFit3OrEmpty(-1500, 8), "  -1.500"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Formats, IntegersAndStars) {
    EXPECT_EQ(core::FormatInteger(-12), "-12");
    EXPECT_EQ(core::FormatShortRight(32767, 3), "***");
    // A negative number too long for its field is cut on the right, not replaced by stars.
    EXPECT_EQ(core::FormatShortRight(-12345, 3), "-12");
    EXPECT_EQ(core::FormatShortRight(42, 5), "   42");
    EXPECT_EQ(core::FormatIntRight(123456, 5), "*****");
    // Padding has no limit of 40, unlike the stars: 44 blanks and six digits fill the 50 columns.
    EXPECT_EQ(core::FormatIntRight(123456, 50), std::string(44, ' ') + "123456");
    EXPECT_EQ(core::FormatIntRight(1e20f, 20), std::string(20, '*'));
    // The half goes away from zero, to -3, as in the other formats.
    EXPECT_EQ(core::FormatIntRight(-2.5f, 4), "  -3");
}

TEST(Formats, DecimalsUpToAndFixed) {
    // Dropping the zeros keeps one decimal, "12.0"; the Trim form drops the point as well and
    // gives "12".
    EXPECT_EQ(core::FormatUpToDecimals(12, 2), "12.0");
    EXPECT_EQ(core::FormatUpToDecimals(12.5f, 2), "12.5");
    EXPECT_EQ(core::FormatUpToDecimalsTrim(12, 2), "12");
    EXPECT_EQ(core::FormatUpToDecimalsTrim(12.5f, 2), "12.5");
    EXPECT_EQ(core::FormatUpToDecimalsTrim(0.125f, 2), "0.13");
    EXPECT_EQ(core::FormatUpToDecimalsTrim(0.001f, 2), "0");
    EXPECT_EQ(core::FormatFixedDecimals(12, 0), "12");
    EXPECT_EQ(core::FormatFixedDecimals(12, 2), "12.00");
    EXPECT_EQ(core::FormatFixedDecimals(1e30f, 2), "*****");
    EXPECT_EQ(core::FormatUpToDecimals(1e30f, 2), "*****");
    // 25 characters still fit, 26 do not.
    EXPECT_EQ(core::FormatFixedDecimals(1e24f, 0), "1000000000000000000000000");
    EXPECT_EQ(core::FormatFixedDecimals(1e25f, 0), "*****");
}

TEST(Formats, UpToDecimalsAppendedKeepWhatIsThere) {
    struct Case {
        float v;
        int32_t n;
        const char* text;
    };
    // The length limit is judged on the text without its trailing zeros. At a hundred decimals
    // 1e-20 shrinks to 22 characters and is shown, while 1e-24 still needs 26 and becomes stars.
    const Case cases[] = {
        {12, 0, "12.0"},       // no decimals: the point and a zero are added
        {-0.0001f, 2, "0.0"},  // every shown digit zero: no minus sign
        {-1.25f, 7, "-1.25"},
        {0.1f, 7, "0.1"},
        {1e-20f, 100, "0.00000000000000000001"},  // a hundred decimals, the zeros dropped
        {1e-24f, 100, "*****"},                   // 26 characters
        {3.4e38f, 0, "*****"},
        {std::numeric_limits<float>::quiet_NaN(), 2, "*****"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::FormatUpToDecimals(c.v, c.n), c.text) << c.v << " to " << c.n;
        // Starts with text in the line, because the function must append to it and leave it in
        // place, also when the result is stars.
        std::string line = "ab";
        core::AppendUpToDecimals(line, c.v, c.n);
        EXPECT_EQ(line, std::string("ab") + c.text) << c.v << " to " << c.n;
    }
}

TEST(Formats, ReportFieldTexts) {
    // Each decimal digit is one level of the section number. A zero ends it, so 305 gives just "3.
    // ", and 0 leaves only the closing blank.
    EXPECT_EQ(core::SectionNumberText(120), "1.2. ");
    EXPECT_EQ(core::SectionNumberText(305), "3. ");
    EXPECT_EQ(core::SectionNumberText(360), "3.6. ");
    EXPECT_EQ(core::SectionNumberText(123), "1.2.3. ");
    EXPECT_EQ(core::SectionNumberText(0), " ");
    // Each hexadecimal digit is one level, which lets a level go past nine: A shows as 10. The
    // last digit becomes a letter, 1 for (a) and 3 for (c). A zero is skipped without ending the
    // number, so 0x3021 still shows its 2.
    EXPECT_EQ(core::HexDigits(0x3621), "3.6.2. (a)");
    EXPECT_EQ(core::HexDigits(0x3600), "3.6.");
    EXPECT_EQ(core::HexDigits(0x3021), "3.2. (a)");
    EXPECT_EQ(core::HexDigits(0x1A03), "1.10. (c)");
}

TEST(FloatGuard, ReportsPendingExceptionsOnce) {
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_NO_THROW(core::CheckFloatState());
    // The volatile variables make the program divide at run time; a compiler could otherwise work
    // out the result in advance and no flag would be set.
    volatile double zero = 0.0;
    volatile double q = 1.0 / zero;
    (void)q;
    try {
        core::CheckFloatState();
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, core::errors::kDivisionByZero);
    }
    // Reporting the error must also clear the flag, or the same division would be reported again
    // at each later check.
    EXPECT_NO_THROW(core::CheckFloatState());
    // The product 1e600 is beyond the double range, so this time the overflow flag is set.
    volatile double big = 1e300;
    volatile double product = big * big;
    (void)product;
    ExpectOverflow([] { core::CheckFloatState(); }, "CheckFloatState");
}

TEST(Clock, SecondsSinceMidnight) {
    float s = core::ClockSeconds();
    EXPECT_GE(s, 0.0f);
    // The bound is above 86400 because singles near that size are 1/128 apart, so a time just
    // before midnight can round up to 86400 itself.
    EXPECT_LT(s, 86401.0f);
}

}  // namespace

namespace {
TEST(Formats, FitNumberTextCutsAtTheWidth) {
    // The fourth column holds the point, which is kept even though no decimal follows it.
    EXPECT_EQ(core::FitNumberText("123.45", 4), "123.");
    EXPECT_EQ(core::FitNumberText("1.5", 6), "   1.5");
    EXPECT_EQ(core::FitNumberText("12345", 3), "***");
    EXPECT_EQ(core::FitNumberText("1.5", -2), "");
    // A huge width is held at 1048576 characters, so such a request does not try to build a text
    // of two thousand million blanks.
    EXPECT_EQ(core::FitNumberText("1.5", 2147483647).size(), size_t{1} << 20);
    EXPECT_EQ(core::FitNumberTextLeft("1.5", 5), "1.5  ");
}
}  // namespace

#include "datafile/number_form.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FormCase {
    double value;
    bool single;
    const char* expected;
};

TEST(DataNumberForm, DigitsOfSinglesAndDoubles) {
    const FormCase cases[] = {
        {0, true, "0"},
        {0.5, true, ".5"},
        {-0.5, true, "-.5"},
        {2, true, "2"},
        {20.7, true, "20.7"},
        {0.1, true, ".1"},  // the float nearest 0.1 shows its 7 digits: ".1"
        {9999999, true, "9999999"},
        {1e7, true, "1E+07"},  // an eighth integer digit needs the exponent form
        {1e8, true, "1E+08"},
        {-123456789, true, "-1.234568E+08"},
        {1e-7, true, ".0000001"},   // six leading zeros and one digit fit the 7 places
        {1.5e-7, true, "1.5E-07"},  // one more digit does not
        {0.0012345, true, ".0012345"},
        {0.00012345, true, "1.2345E-04"},  // three zeros and five digits exceed the 7 places
        {1.234567e-4, true, "1.234567E-04"},
        {0.91, false, ".91"},
        {123456789012345, false, "123456789012345"},
        {1e15, false, "1E+15"},
        {1.0 / 3, false, ".333333333333333"},
        {1e100, false, "1E+100"},
    };
    for (const auto& c : cases) {
        std::string got = c.single ? datafile::FormatDataSingle(static_cast<float>(c.value))
                                   : datafile::FormatDataDouble(c.value);
        EXPECT_EQ(got, c.expected) << c.value;
    }
}

// The general form differs from the data-file form only in where small magnitudes turn to the
// exponent form: below 1E-04, whatever their digits.
TEST(DataNumberForm, GeneralFormOfSingles) {
    const FormCase cases[] = {
        {0, true, "0"},
        {0.5, true, ".5"},
        {-0.25, true, "-.25"},
        {12, true, "12"},
        {1234567, true, "1234567"},
        {9999999.6, true, "1E+07"},  // rounds up into the exponent form
        {1.5e7, true, "1.5E+07"},
        {-2.5e9, true, "-2.5E+09"},
        {1e-4, true, ".0001"},
        {1.234567e-4, true, ".0001234567"},  // plain from 1E-04 on, all seven digits kept
        {9.9999996e-5, true, ".0001"},       // rounds up to 1E-04
        {9.5e-5, true, "9.5E-05"},
        {1e-7, true, "1E-07"},
        {1e30, true, "1E+30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(datafile::FormatGeneralSingle(static_cast<float>(c.value)), c.expected)
            << c.value;
    EXPECT_EQ(datafile::PrintFormGeneralSingle(-0.25f) + datafile::PrintFormGeneralSingle(1.5e7f),
              "-.25  1.5E+07 ");
    for (float v : {0.15f, 1.234567e-4f, 9.5e-5f, 1.5e7f, -7.25f}) {
        auto back = datafile::ParseDataNumber(datafile::FormatGeneralSingle(v));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(static_cast<float>(*back), v);
    }
}

TEST(DataNumberForm, PrintFormPutsTheSignPlaceAndOneBlankAfter) {
    EXPECT_EQ(datafile::PrintFormInteger(2) + datafile::PrintFormInteger(500), " 2  500 ");
    EXPECT_EQ(datafile::PrintFormInteger(-3), "-3 ");
    EXPECT_EQ(datafile::PrintFormSingle(-0.5f), "-.5 ");
    EXPECT_EQ(datafile::PrintFormDouble(0.91), " .91 ");
}

TEST(DataNumberForm, ReaderAcceptsEveryForm) {
    struct ParseCase {
        const char* text;
        double value;
    };
    const ParseCase ok[] = {{"1E+08", 1e8}, {".5", 0.5},        {"-.5", -0.5},   {"+3", 3},
                            {" 42 ", 42},   {"1.5D3", 1500},    {"2e-3", 0.002}, {"5.", 5},
                            {"", 0},        {"0.0000001", 1e-7}};
    for (const auto& c : ok) {
        auto v = datafile::ParseDataNumber(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    for (const char* bad : {"abc", "1e", "1.2.3", "-", ".", "12x"})
        EXPECT_FALSE(datafile::ParseDataNumber(bad).has_value()) << bad;
}

TEST(DataNumberForm, WrittenSinglesReadBackToTheSameFloat) {
    for (float v : {0.15f, 20.7f, 1.96f, 235.0f, 1e-5f, 3.4e30f, -7.25f, 1234567.0f}) {
        auto back = datafile::ParseDataNumber(datafile::FormatDataSingle(v));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(static_cast<float>(*back), v);
    }
}

}  // namespace

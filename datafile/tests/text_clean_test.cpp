#include "datafile/text_clean.h"

#include <gtest/gtest.h>

namespace {

TEST(TextClean, TrimTextEndDropsLineEndsAndBothKindsOfBlank) {
    EXPECT_EQ(datafile::TrimTextEnd("a b \r\n　 \r\n"), "a b");
    EXPECT_EQ(datafile::TrimTextEnd("　"), "");
    EXPECT_EQ(datafile::TrimTextEnd("x　y"), "x　y");
}

TEST(TextClean, ScaleNumbersInTextScalesDecimalsAsOneNumber) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"A:12+3=15", "A:120+30=150"},
        {"A:1.5", "A:15"},  // one number, not "10.50"
        {"A:0.05 + 2", "A:0.5 + 20"},
        {"屋根 9.5mm: 板 9.5 + 20 = 29.5  ",
         "屋根 9.5mm: 板 95 + 200 = 295"},  // the name keeps its digits
        {"no colon 7", "no colon 70"},
        {"A:1.", "A:10."},  // a point without digits after it is text
    };
    for (const auto& c : cases)
        EXPECT_EQ(datafile::ScaleNumbersInText(c.text, 10), c.expected) << c.text;
}

}  // namespace

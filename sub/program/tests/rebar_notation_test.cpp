#include "sub/program/rebar_notation.h"

#include <gtest/gtest.h>

namespace {

struct NotationCase {
    const char* text;
    int16_t code;
};

TEST(RebarNotation, MainBarsParse) {
    const NotationCase cases[] = {
        {"3-D16", 316},    {"6-D19", 619},  {"1-D13", 113},
        {"  8-D16 ", 816}, {"３-D16", 316},  // full-width digits read as digits
        {"10-D13", 0},                       // six characters: ten bars do not fit the notation
        {"3-d16", 0},                        // no "-D"
        {"3D-16", 0},      {"", 0},         {"－", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(sub::ParseRebarCount(c.text), c.code) << c.text;
}

TEST(RebarNotation, StirrupsParse) {
    const NotationCase cases[] = {
        {"D13＠250", 13250}, {"D10＠100", 10100}, {" D13＠200  ", 13200},
        {"D13@250", 0},  // a half-width at sign is not the notation
        {"D13＠2500", 0},    {"－", 0},           {"", 0},
        {"D99＠999", 0},  // beyond 16 bits: no code
    };
    for (const auto& c : cases) EXPECT_EQ(sub::ParseRebarPitch(c.text), c.code) << c.text;
}

TEST(RebarNotation, FormatsAndRoundTrips) {
    EXPECT_EQ(sub::FormatRebarCount(316), "3-D16");
    EXPECT_EQ(sub::FormatRebarCount(619), "6-D19");
    EXPECT_EQ(sub::FormatRebarCount(113), "1-D13");
    EXPECT_EQ(sub::FormatRebarCount(0), "");
    EXPECT_EQ(sub::FormatRebarCount(-5), "");
    EXPECT_EQ(sub::FormatRebarPitch(13250), "D13＠250");
    EXPECT_EQ(sub::FormatRebarPitch(10100), "D10＠100");
    EXPECT_EQ(sub::FormatRebarPitch(0), "－");
    EXPECT_EQ(sub::FormatRebarPitch(150), "D00＠150");
    // Ten bars format to six characters, which the parser does not take back.
    EXPECT_EQ(sub::FormatRebarCount(1013), "10-D13");
    EXPECT_EQ(sub::ParseRebarCount(sub::FormatRebarCount(1013)), 0);
    // Every item of the member window's lists comes back as its code.
    for (int size : {13, 16, 19})
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(sub::ParseRebarCount(sub::FormatRebarCount(n * 100 + size)), n * 100 + size);
    for (int size : {10, 13})
        for (int s = 100; s <= 300; s += 50)
            EXPECT_EQ(sub::ParseRebarPitch(sub::FormatRebarPitch(size * 1000 + s)),
                      size * 1000 + s);
}

}  // namespace

#include "core/cp932.h"

#include <gtest/gtest.h>

TEST(Cp932, RoundTripOfTheCharactersTheReportUses) {
    const std::string text = "①Ⅰ㎡－～ｱｲ";
    std::string bytes = core::Utf8ToCp932(text);
    EXPECT_EQ(bytes.size(), 2u * 5 + 2);  // five full-width characters, two half-width katakana
    EXPECT_EQ(core::Cp932ToUtf8(bytes), text);
}

TEST(Cp932, UnmappableCharacterBecomesQuestionMark) {
    EXPECT_EQ(core::Utf8ToCp932("a😀b"), "a?b");
}

/*
 * Pins the text helpers that measure, cut, align and overwrite UTF-8 strings by their width in
 * CP932 bytes. Most tests walk a table of cases; the cut and alignment tables already call the
 * functions while they are built. The overwrite tests read the boxes shown by the headless
 * interface to tell a refused insert from a placed one.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include "core/run_error.h"
#include "platform/ui.h"

namespace {

TEST(ByteText, WidthsOfAsciiFullWidthAndHalfWidthKatakana) {
    struct Case {
        std::string text;
        int32_t bytes;
    };
    // A character without a CP932 form counts as one byte, and so does a cut-off sequence or a
    // stray continuation byte: "\x80z" is 1 + 1 = 2. The half-width ﾃﾞｰﾀ is four one-byte
    // characters, since its voicing mark stands alone, while データ is three two-byte ones.
    const Case cases[] = {
        {"", 0},         {"abc", 3},   {"木造", 4}, {"ｱｲ", 2},     {"ｱ木a", 4},
        {"①Ⅰ㎡", 6},     {"　", 2},    {"😀", 1},    {"a😀b", 3},    {"－～", 4},
        {"\xE3\x81", 1}, {"\x80z", 2}, {"ﾃﾞｰﾀ", 4}, {"データ", 6},
    };
    for (const auto& c : cases) EXPECT_EQ(core::ByteLength(c.text), c.bytes) << c.text;
}

TEST(ByteText, ConvertTextToAndFromTheByteForm) {
    std::string bytes = core::ConvertText("木ｱa", core::kToByteForm);
    // The literal is split because a hex escape takes in every hex digit that follows, so \xb1
    // would swallow the "a".
    EXPECT_EQ(bytes,
              "\x96\xd8\xb1"
              "a");
    EXPECT_EQ(core::ConvertText(bytes, core::kFromByteForm), "木ｱa");
    try {
        core::ConvertText("a", 3);
        ADD_FAILURE() << "no error";
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, 5);
    }
}

TEST(ByteText, CutsKeepWholeCharacters) {
    struct Case {
        std::string result;
        std::string expected;
    };
    // A character only partly inside the range is dropped whole. The last 3 of the 5 bytes of
    // "a木bc" begin in the middle of 木, which leaves "bc". MidBytes counts positions from 1 and,
    // without a length, runs to the end.
    const Case cases[] = {
        {core::LeftBytes("ab木c", 3), "ab"},
        {core::LeftBytes("ab木c", 4), "ab木"},
        {core::LeftBytes("ab", 10), "ab"},
        {core::LeftBytes("ab", -1), ""},
        {core::RightBytes("a木bc", 3), "bc"},
        {core::RightBytes("a木bc", 4), "木bc"},
        {core::RightBytes("ab", 9), "ab"},
        {core::MidBytes("a木bcd", 2, 3), "木b"},
        {core::MidBytes("a木bcd", 3, 3), "bc"},
        {core::MidBytes("a木bcd", 4), "bcd"},
        {core::MidBytes("abc", 5, 2), ""},
        {core::LeftBytes("a😀b", 2), "a😀"},  // no CP932 form: one byte, kept as it stands
        {core::TruncateToBytes("ab木", 3), "ab"},
        {core::TruncateToBytes("ab木", 4), "ab木"},
        {core::TruncateToBytes("木", 0), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(ByteText, AlignmentGivesExactlyNBytes) {
    struct Case {
        std::string result;
        std::string expected;
    };
    // Text is cut to whole characters first and then padded: 木造 fills 4 of 5 bytes, so one blank
    // follows. When centring leaves an odd number of blanks, the extra one goes right: "abc" in 8
    // gets 2 and 3.
    const Case cases[] = {
        {core::LeftAlignBytes("木造住宅", 5), "木造 "},
        {core::LeftAlignBytes("ｱｲ", 4), "ｱｲ  "},
        {core::RightAlignBytes("12", 5), "   12"},
        {core::RightAlignBytes("木造住宅", 5), " 木造"},
        {core::CenterBytes("abc", 8), "  abc   "},
        {core::CenterBytes("abcdefghij", 4), "abcd"},
        {core::CenterBytes("木", 5), " 木  "},
        {core::LeftAlignBytes("abc", 0), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, c.expected);
    }
}

class ReplaceBytesAtTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::SetUi(nullptr); }
    const std::vector<platform::ShownBox>& Shown() { return platform::headless()->Shown(); }
};

TEST_F(ReplaceBytesAtTest, PlacesFieldsAndKeepsTheByteLength) {
    struct Case {
        std::string text;
        int32_t pos;
        std::string insert;
        std::string expected;
    };
    const Case cases[] = {
        {std::string(10, ' '), 3, "木", "  木      "},
        {std::string(10, ' '), 1, "abc", "abc       "},
        {std::string(10, ' '), 8, "xyz", "       xyz"},
        {"木木", 1, "abcd", "abcd"},  // fits in bytes though it has more characters
        {"木木", 2, "a", " a木"},     // half of a two-byte character becomes a blank
        {"木木", 2, "ab", " ab "},
        {"ab木cd", 3, "XY", "abXYcd"},
        {"ab木cd", 3, "ｱ", "abｱ cd"},
        {"abc", 2, "", "abc"},  // empty insert: nothing changes
    };
    // ReplaceBytesAt remembers per thread where its last insert into non-ASCII text went, so the
    // order of cases matters: the second "ab木cd" starts its walk right after "ab", at the place
    // the case before it left.
    for (const auto& c : cases) {
        std::string text = c.text;
        core::ReplaceBytesAt(text, c.pos, c.insert);
        EXPECT_EQ(text, c.expected) << c.text << " @" << c.pos << " " << c.insert;
        EXPECT_EQ(core::ByteLength(text), core::ByteLength(c.text));
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ReplaceBytesAtTest, RefusesEmptyTextsAndInsertsThatDoNotFit) {
    struct Case {
        std::string text;
        int32_t pos;
        std::string insert;
        std::string box;
    };
    // An insert ends at pos - 1 plus its width, which may not exceed the width of the text: "xy"
    // at 4 needs 5 bytes and "abcd" has 4. Empty text is refused with its own number before the
    // position is looked at.
    const Case cases[] = {
        {"", 1, "a", "致命的エラー F980"},
        {"abcd", 4, "xy", "致命的エラー F982"},  // an ASCII insert past the byte form
        {"abcd", 3, "木木", "致命的エラー F982"},
        {"abcd", 0, "x", "致命的エラー F982"},
        {"木木", 4, "ab", "致命的エラー F982"},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the count below covers one call alone.
        platform::headless()->Clear();
        std::string text = c.text;
        core::ReplaceBytesAt(text, c.pos, c.insert);
        EXPECT_EQ(text, c.text);
        ASSERT_EQ(Shown().size(), 1u) << c.text;
        EXPECT_EQ(Shown()[0].text, c.box);
    }
}

TEST(TextUtilities, LinesQuotesAndColons) {
    EXPECT_EQ(core::CountLines(""), 0);
    EXPECT_EQ(core::CountLines("   "), 0);
    EXPECT_EQ(core::CountLines("a"), 1);
    EXPECT_EQ(core::CountLines("a\r\nb"), 2);
    // A closing CR LF ends the last line and opens no new one.
    EXPECT_EQ(core::CountLines("a\r\n"), 1);
    EXPECT_EQ(core::CountLines("a\nb"), 1);  // only CR LF ends a line
    EXPECT_EQ(core::StripLineBreaks("a\r\nb\rc\n"), "abc");
    EXPECT_EQ(core::RemoveCharacter("\"\"C:\\a b\"", "\""), "C:\\a b");
    EXPECT_EQ(core::RemoveCharacter("木a木", "木"), "a");
    EXPECT_EQ(core::RemoveCharacter("abc", ""), "abc");
    EXPECT_EQ(core::QuoteForData("A,B\"C\r\n"), "A'B'C");
    EXPECT_EQ(core::EscapeLeadingColon(":abc"), "：abc");
    EXPECT_EQ(core::EscapeLeadingColon("a:b"), "a:b");
    EXPECT_EQ(core::EscapeLeadingColon(""), "");
}

TEST(TextUtilities, DoubleSlashFields) {
    struct Case {
        std::string text;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"abc", {"abc"}}, {"a////b", {"a", "", "b"}}, {"a//b//", {"a", "b", ""}},
        {"", {""}},       {"a/b", {"a/b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> parts;
        int16_t count = core::SplitByDoubleSlash(c.text, parts);
        EXPECT_EQ(count, static_cast<int16_t>(c.parts.size())) << c.text;
        // SplitByDoubleSlash grows the list when needed but never shrinks it, so the returned
        // count, not the size, tells which entries are valid.
        parts.resize(static_cast<size_t>(count));
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    EXPECT_EQ(core::StripComment("12 // note"), "12 ");
    EXPECT_EQ(core::StripComment("12"), "12");
    EXPECT_EQ(core::TextBefore("key=value", "="), "key");
    EXPECT_EQ(core::TextBefore("key", "="), "key");
}

TEST(TextUtilities, ComboItemsAddedOnlyWhenNew) {
    std::vector<std::string> items = {"ABC", "木造"};
    // Items are compared trimmed and upper-cased, full-width letters included, but stored as
    // given. An index past the end is clamped, so 99 appends.
    core::AddComboItemIfNew(" abc ", items, 0);
    EXPECT_EQ(items, (std::vector<std::string>{"ABC", "木造"}));
    core::AddComboItemIfNew("ｂｃ", items, 0);
    core::AddComboItemIfNew("ＢＣ", items, 0);
    EXPECT_EQ(items, (std::vector<std::string>{"ｂｃ", "ABC", "木造"}));
    core::AddComboItemIfNew(" new ", items, 99);
    EXPECT_EQ(items.back(), " new ");
}

TEST(NoteText, AfterTheFirstDoubleBackslash) {
    EXPECT_EQ(core::TextAfterDoubleBackslash("ab\\\\cd"), "cd");
    EXPECT_EQ(core::TextAfterDoubleBackslash("ab\\cd"), "");
    EXPECT_EQ(core::TextAfterDoubleBackslash("\\\\a\\\\b"), "a\\\\b");
    EXPECT_EQ(core::TextAfterDoubleBackslash("ab\\\\"), "");
}

}  // namespace

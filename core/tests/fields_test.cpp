/*
 * Pins down how a line is cut into fields and which output arguments stay untouched. Each split
 * returns the count and fills a caller's vector and rest string, so the table test preloads both
 * and looks for leftovers. Cutting at blanks, cutting at a chosen character and replacing tabs are
 * tried in turn.
 */
#include <gtest/gtest.h>

#include "core/fields.h"

namespace {

using Fields = std::vector<std::string>;

struct SplitCase {
    const char* line;
    int32_t maxCount;
    int16_t count;
    Fields fields;
    const char* rest;  // "<kept>" when the rest must stay as it was
};

TEST(SplitFields, CutsAtBlanksAndHandsTheRestOverAtTheLimit) {
    const SplitCase cases[] = {
        {"", 9, 0, {}, "<kept>"},
        {"   \t ", 9, 0, {}, "<kept>"},
        {"a", 9, 1, {"a"}, "<kept>"},
        {"  a   b\tc", 9, 3, {"a", "b", "c"}, "<kept>"},
        {"a b ", 9, 3, {"a", "b", ""}, "<kept>"},  // a line ending in a blank
        {"FONT 10 5 0 0 128 ＭＳ ゴシック ",
         6,
         6,
         {"FONT", "10", "5", "0", "0", "128"},
         "ＭＳ ゴシック "},
        {"TEXTOUT 1 2 4   abcdef", 4, 4, {"TEXTOUT", "1", "2", "4"}, "  abcdef"},
        {"TEXTOUT 1 2 4", 4, 4, {"TEXTOUT", "1", "2", "4"}, "<kept>"},
        {"a b c", 0, 3, {"a", "b", "c"}, "<kept>"},  // no limit
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Two stale entries and a marked rest show what the call leaves alone: a line of nothing
        // but blanks must change neither.
        Fields fields{"old0", "old1"};
        std::string rest = "<kept>";
        EXPECT_EQ(core::SplitFields(c.line, fields, c.maxCount, rest), c.count);
        for (size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(fields[i], c.fields[i]);
        if (c.count == 0) {
            EXPECT_EQ(fields, (Fields{"old0", "old1"}));
        }
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(SplitFields, AnyOneCharacterSeparates) {
    Fields parts;
    std::string rest;
    // The blank after the first slash is dropped: the second field is "12", not " 12".
    EXPECT_EQ(core::SplitFieldsAll("2026/ 12/05", parts, 3, rest, '/'), 3);
    EXPECT_EQ(parts, (Fields{"2026", "12", "05"}));
    EXPECT_EQ(core::SplitFieldsAll("k=v=w", parts, 2, rest, '='), 2);
    EXPECT_EQ(parts[0], "k");
    EXPECT_EQ(parts[1], "v");
    EXPECT_EQ(rest, "w");
    EXPECT_EQ(core::SplitFieldsAll("12.5,", parts, 3, rest, ','), 2);
    EXPECT_EQ(parts[1], "");
}

TEST(SplitFields, TabsBecomeBlanks) {
    EXPECT_EQ(core::TabsToBlanks("a\tb\t"), "a b ");
    // A tab becomes a fixed number of blanks, not a jump to the next tab stop; a width of 0 still
    // gives one blank.
    EXPECT_EQ(core::ExpandTabs("a\tb", 4), "a    b");
    EXPECT_EQ(core::ExpandTabs("\t", 0), " ");
}

}  // namespace

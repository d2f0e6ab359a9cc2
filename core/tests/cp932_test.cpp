#include "core/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "core/text.h"

TEST(Cp932, RoundTripOfTheCharactersTheReportUses) {
    const std::string text = "①Ⅰ㎡－～ｱｲ";
    std::string bytes = core::Utf8ToCp932(text);
    EXPECT_EQ(bytes.size(), 2u * 5 + 2);  // five full-width characters, two half-width katakana
    EXPECT_EQ(core::Cp932ToUtf8(bytes), text);
}

TEST(Cp932, UnmappableCharacterBecomesQuestionMark) {
    EXPECT_EQ(core::Utf8ToCp932("a😀b"), "a?b");
}

// The converter and the width measures take a text character by character from a cache; the
// result must be what one conversion of the whole text gives, invalid sequences included.
namespace {

// One iconv conversion of the whole text; where the converter refuses, "?" and the reading
// goes on after the refused character: a UTF-8 one as long as its lead byte says, or one byte
// of CP932.
std::string WholeText(const char* to, const char* from, const std::string& text, bool fromUtf8) {
    iconv_t cd = iconv_open(to, from);
    std::string out;
    char* in = const_cast<char*>(text.data());
    size_t left = text.size();
    char buffer[4096];
    while (left > 0) {
        char* o = buffer;
        size_t room = sizeof buffer;
        const size_t rc = iconv(cd, &in, &left, &o, &room);
        out.append(buffer, static_cast<size_t>(o - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            const auto lead = static_cast<unsigned char>(*in);
            size_t skip = !fromUtf8      ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 1;
            skip = std::min(skip, left);
            out.push_back('?');
            in += skip;
            left -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::string WholeTextToCp932(const std::string& utf8) {
    return WholeText("CP932", "UTF-8", utf8, true);
}

std::string WholeTextToUtf8(const std::string& cp932) {
    return WholeText("UTF-8", "CP932", cp932, false);
}

const std::vector<std::string>& MixedTexts() {
    static const std::vector<std::string> texts = {
        "",
        "plain ASCII \\ ~ \x01\x7f",
        "│ 1階 │ Ｘ方向 │ 12.34 │",
        "┌──┬──┐",
        "ｱｲｳ ｶﾞ",
        "①Ⅰ㎡－～",
        "a😀b",
        "\xE3\x81",
        "x\xE3\x81",
        "\xC3"
        "A"
        "b",
        "\xE3"
        "A"
        "\xE3\x81\x82",
        "\x80\xBF",
        "\xF8\x80\x80\x80z",
        "\xED\xA0\x80",
        "\xC0\x80",
        "漢字とかな、カナ。",
        std::string("nul\0inside", 10),
        // Runs of ASCII longer than a word, ending on either side of a word's end.
        "│ 1階               │ abcdefghijklmnopq  │",
        "0123456789abcdef全0123456789abcdefg\xE3\x81",
        // Frame characters met again, next to a cut one and a one-byte form.
        "──┼──│ｱ──\xE2\x94",
        "┼\xE2\x94\x41┼",
    };
    return texts;
}

}  // namespace

TEST(Cp932, CharacterByCharacterEqualsTheWholeTextConversion) {
    ASSERT_TRUE(core::AsciiIsCp932());
    for (const std::string& text : MixedTexts()) {
        SCOPED_TRACE(text);
        const std::string whole = WholeTextToCp932(text);
        EXPECT_EQ(core::Utf8ToCp932(text), whole);
        EXPECT_EQ(core::Utf8ToCp932(text), whole);  // a second time, from the cache
        EXPECT_EQ(core::ByteLength(text), static_cast<int32_t>(whole.size()));
        int32_t sum = 0;
        for (const core::TextChar& c : core::SplitChars(text)) sum += c.width;
        EXPECT_EQ(sum, static_cast<int32_t>(whole.size()));
    }
}

TEST(Cp932, ReplaceByByteColumnsMatchesTheWholeTextForm) {
    // Whatever the insert covers, the CP932 form of the result keeps the text's byte length
    // and holds the insert's CP932 form at the byte column asked.
    for (const std::string& text :
         {std::string("│ 1階 │ Ｘ方向 │"), std::string("abc def ghi"), std::string("ｱ全ｲ角ｳ"),
          std::string("│ 1階                │ abcdefghijklmnopq  │全")}) {
        const int32_t total = core::ByteLength(text);
        for (const std::string& insert : {std::string("x"), std::string("全"), std::string("12")}) {
            for (int32_t pos = 1; pos + core::ByteLength(insert) - 1 <= total; ++pos) {
                SCOPED_TRACE(text + " <- " + insert + " at " + std::to_string(pos));
                std::string t = text;
                core::ReplaceBytesAt(t, pos, insert);
                const std::string bytes = WholeTextToCp932(t);
                ASSERT_EQ(static_cast<int32_t>(bytes.size()), total);
                EXPECT_EQ(
                    bytes.substr(static_cast<size_t>(pos - 1), WholeTextToCp932(insert).size()),
                    WholeTextToCp932(insert));
            }
        }
    }
}

// The row replacement against the plain rule, character by character: characters wholly
// before or after the insert's columns stay as they are; covered ones go, their columns
// outside the insert becoming blanks.
namespace {
std::string ReplacedByRule(const std::string& text, int32_t pos, const std::string& insert) {
    const int32_t from = pos - 1;
    const int32_t to = from + core::ByteLength(insert);
    std::string out;
    bool inserted = false;
    int32_t a = 0;
    for (const core::TextChar& c : core::SplitChars(text)) {
        const int32_t b = a + c.width;
        if (b <= from || a >= to) {
            if (a >= to && !inserted) out += insert, inserted = true;
            out += text.substr(c.start, c.size);
        } else {
            if (!inserted)
                out += std::string(static_cast<size_t>(std::max(from - a, 0)), ' ') + insert,
                    inserted = true;
            if (b > to) out += std::string(static_cast<size_t>(b - to), ' ');
        }
        a = b;
    }
    if (!inserted) out += insert;
    return out;
}
}  // namespace

TEST(Cp932, ReplaceByByteColumnsKeepsWhatLiesOutsideTheInsert) {
    std::vector<std::string> texts = MixedTexts();
    texts.push_back("│ 1階 │" + std::string(20, ' ') + "│12.345│" + std::string(9, '-') + "│全");
    texts.push_back("──────┼──────┤");
    for (const std::string& text : texts) {
        const int32_t total = core::ByteLength(text);
        for (const std::string& insert :
             {std::string("x"), std::string("全"), std::string("12.5"), std::string("ｱ全"),
              std::string(9, '7'), std::string("\xE3\x81")}) {
            const int32_t width = core::ByteLength(insert);
            for (int32_t pos = 1; pos - 1 + width <= total; ++pos) {
                SCOPED_TRACE(text + " <- " + insert + " at " + std::to_string(pos));
                std::string t = text;
                core::ReplaceBytesAt(t, pos, insert);
                EXPECT_EQ(t, ReplacedByRule(text, pos, insert));
            }
        }
    }
}

// Cells put one after another into the same row, left to right, right to left and back over
// the same place, give the row the rule gives.
TEST(Cp932, CellsPutInTurnIntoOneRowFollowTheRule) {
    const std::string frame =
        "│" + std::string(6, ' ') + "│ｱ全" + std::string(5, ' ') + "││" + std::string(8, ' ') + "│";
    const int32_t total = core::ByteLength(frame);
    const std::vector<std::vector<std::pair<int32_t, std::string>>> orders = {
        {{3, "12"}, {9, "x"}, {10, "全"}, {15, "3.5"}, {22, "end"}},
        {{22, "end"}, {15, "3.5"}, {10, "全"}, {3, "12"}},
        {{3, "12"}, {3, "ab"}, {2, "全"}, {11, "ｱｲｳ"}, {10, "\xE3\x81"}, {12, "7"}, {1, "│"}},
    };
    for (const auto& order : orders) {
        std::string row = frame;
        std::string expected = frame;
        for (const auto& [pos, insert] : order) {
            ASSERT_LE(pos - 1 + core::ByteLength(insert), total);
            SCOPED_TRACE(row + " <- " + insert + " at " + std::to_string(pos));
            expected = ReplacedByRule(expected, pos, insert);
            core::ReplaceBytesAt(row, pos, insert);
            EXPECT_EQ(row, expected);
        }
    }
}

TEST(Cp932, ExactDecodingRefusesWhatTheLenientOneReplaces) {
    // A valid text, a real "?" among it, reads back; a lone lead byte or an unused byte does not.
    const std::string valid = core::Utf8ToCp932("木造?の説明\r\n");
    EXPECT_EQ(core::Cp932ToUtf8Exact(valid), std::optional<std::string>("木造?の説明\r\n"));
    EXPECT_EQ(core::Cp932ToUtf8Exact(""), std::optional<std::string>(""));
    for (const std::string& bad :
         {std::string("ab\x82"), std::string("x\x81\x20"), std::string("\x82\x7F")}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(core::Cp932ToUtf8Exact(bad), std::nullopt);
        EXPECT_NE(core::Cp932ToUtf8(bad).find('?'), std::string::npos);
    }
}

TEST(Cp932, ReadingByteByByteEqualsTheWholeTextConversion) {
    // Every byte after every byte from 0x80 up, each pair followed by an ASCII letter and then
    // by a lead byte, so that a refused pair's second byte is read again with what follows;
    // and texts that end in a lead byte or hold no CP932 character at all.
    std::string pairs;
    for (int first = 0x80; first <= 0xFF; ++first)
        for (int second = 0; second <= 0xFF; ++second) {
            pairs.push_back(static_cast<char>(first));
            pairs.push_back(static_cast<char>(second));
            pairs += "A\x82";
        }
    const std::vector<std::string> texts = {
        pairs,
        "",
        "plain",
        "\x82",
        "ab\x82",
        "\x82\xA0",
        "\x82\n",
        "\xB1\xB2 \x80\xA0\xFD\xFE\xFF",
        core::Utf8ToCp932("│ 1階 │ Ｘ方向 │ ①Ⅰ㎡－～ｱｲ"),
        std::string("nul\0\x88\x9F", 6),
    };
    for (const std::string& text : texts) {
        const std::string whole = WholeTextToUtf8(text);
        EXPECT_EQ(core::Cp932ToUtf8(text), whole) << text.size() << " bytes";
        EXPECT_EQ(core::Cp932ToUtf8(text), whole) << "a second time, from the kept forms";
    }
}

#include "core/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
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
std::string WholeText(const char* to, const char* from, const std::string& text, bool fromUtf8,
                      bool* replaced = nullptr) {
    // One converter per direction, kept open and started afresh for each text.
    struct Converters {
        std::map<std::pair<std::string, std::string>, iconv_t> open;
        ~Converters() {
            for (const auto& [direction, cd] : open) iconv_close(cd);
        }
    };
    static Converters converters;
    iconv_t& cd = converters.open[{to, from}];
    if (cd == iconv_t{}) cd = iconv_open(to, from);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
            if (replaced) *replaced = true;
            in += skip;
            left -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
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

// The conversion both ways, character by character, against the system's converter: every
// CP932 byte and byte pair, every code point, and the byte sequences that are not UTF-8.
namespace {

std::string Utf8Of(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Each character as the conversions cut it, with its form and width checked alone; the
// characters are also gathered into texts of about 64 kB, separated by `between`, that are
// checked whole.
class CharacterCheck {
  public:
    // `alone`: each character is checked alone too.
    CharacterCheck(std::string between, bool alone) : between_(std::move(between)), alone_(alone) {}
    ~CharacterCheck() { Flush(); }
    void Add(const std::string& character) {
        text_ += character;
        text_ += between_;
        if (text_.size() > 65536) Flush();
        if (!alone_) return;
        const std::string whole = WholeTextToCp932(character);
        ASSERT_EQ(core::Utf8ToCp932(character), whole) << Hex(character);
        // A character's width is its form's length, one at least.
        ASSERT_EQ(core::ByteLength(character), whole.size() >= 2 ? 2 : 1) << Hex(character);
    }

  private:
    static std::string Hex(const std::string& bytes) {
        std::string out;
        char b[4];
        for (char c : bytes) {
            std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(c));
            out += b;
        }
        return out;
    }
    void Flush() {
        if (text_.empty()) return;
        const std::string whole = WholeTextToCp932(text_);
        EXPECT_EQ(core::Utf8ToCp932(text_), whole);
        int32_t sum = 0;
        for (const core::TextChar& c : core::SplitChars(text_)) sum += c.width;
        EXPECT_EQ(core::ByteLength(text_), sum);
        text_.clear();
    }
    std::string between_;
    bool alone_;
    std::string text_;
};

}  // namespace

TEST(Cp932, EveryCodePointWritesAsTheConverterWritesIt) {
    // Every code point of the BMP and the tag characters, and beyond those the first and last of
    // each plane and one in 251 (the converter takes long over a character it has no form for).
    CharacterCheck check("", true);
    CharacterCheck spaced("a", false);
    for (unsigned cp = 0x80; cp < 0x110000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const bool some = cp < 0x10000 || (cp >= 0xE0000 && cp < 0xE0100) || (cp & 0xFFFF) <= 1 ||
                          (cp & 0xFFFF) >= 0xFFFE || cp % 251 == 0;
        if (!some) continue;
        check.Add(Utf8Of(cp));
        spaced.Add(Utf8Of(cp));
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(Cp932, EveryByteSequenceThatIsNotUtf8WritesAsTheConverterWritesIt) {
    // Each lone byte from 0x80 up, each lead byte with every byte after it, and the longer
    // leads with a few bytes of each kind after those: cut short, overlong, surrogates,
    // beyond U+10FFFF, lead bytes no character starts with.
    const std::vector<int> some = {0x00, 0x41, 0x7F, 0x80, 0x81, 0x8F, 0x90,
                                   0x9F, 0xA0, 0xBF, 0xC0, 0xE3, 0xF0, 0xFF};
    for (const std::string& between : {std::string(), std::string("A"), std::string("\xE3")}) {
        CharacterCheck check(between, between.empty());
        for (int a = 0x80; a <= 0xFF; ++a) {
            const char lead = static_cast<char>(a);
            check.Add(std::string(1, lead));
            for (int b = 0; b <= 0xFF; ++b) {
                check.Add(std::string{lead, static_cast<char>(b)});
                if (a < 0xE0) continue;
                for (int c : some) {
                    check.Add(std::string{lead, static_cast<char>(b), static_cast<char>(c)});
                    if (a < 0xF0) continue;
                    for (int d : some)
                        check.Add(std::string{lead, static_cast<char>(b), static_cast<char>(c),
                                              static_cast<char>(d)});
                }
            }
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(Cp932, EveryCp932CharacterReadsAsTheConverterReadsIt) {
    // Each byte from 0x80 up alone, and each with every byte after it: the lenient reading, the
    // exact one and the length of the first character, each as the converter has them.
    const auto exact = [](const std::string& cp932) -> std::optional<std::string> {
        bool replaced = false;
        std::string whole = WholeText("UTF-8", "CP932", cp932, false, &replaced);
        if (replaced) return std::nullopt;
        return whole;
    };
    for (int a = 0x80; a <= 0xFF; ++a) {
        const std::string alone(1, static_cast<char>(a));
        ASSERT_EQ(core::Cp932ToUtf8(alone), WholeTextToUtf8(alone)) << a;
        ASSERT_EQ(core::Cp932ToUtf8Exact(alone), exact(alone)) << a;
        ASSERT_EQ(core::Cp932CharBytes(alone.data(), 1), 1u);
        for (int b = 0; b <= 0xFF; ++b) {
            const std::string pair{static_cast<char>(a), static_cast<char>(b)};
            const std::string whole = WholeTextToUtf8(pair);
            ASSERT_EQ(core::Cp932ToUtf8(pair), whole) << a << " " << b;
            ASSERT_EQ(core::Cp932ToUtf8Exact(pair), exact(pair)) << a << " " << b;
            // A lead byte takes the byte after it when the converter reads the two as one
            // character (it never reads a lead byte alone).
            const bool one = exact(pair).has_value();
            if ((a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xFC))
                ASSERT_EQ(core::Cp932CharBytes(pair.data(), 2), one ? 2u : 1u) << a << " " << b;
            else
                ASSERT_EQ(core::Cp932CharBytes(pair.data(), 2), 1u) << a << " " << b;
        }
    }
}

// The one form of every printed name: what is escaped, by classes of bytes, and that no
// printed form can hold a control character, act on a terminal or be read back as another
// name.
#include "platform/printable_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::PrintableLine;
using platform::PrintableName;

std::string Hex(unsigned char c) {
    static const char* const digits = "0123456789abcdef";
    return std::string("\\x") + digits[c >> 4] + digits[c & 0x0f];
}

// The bytes a printed form stands for, read back by its escapes.
std::string ReadBack(const std::string& printed) {
    std::string out;
    for (std::size_t at = 0; at < printed.size(); ++at) {
        if (printed[at] != '\\') {
            out += printed[at];
            continue;
        }
        const char kind = printed.at(++at);
        if (kind == 'x') {
            out += static_cast<char>(std::stoi(printed.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else {
            out += kind == 'n' ? '\n' : kind == 'r' ? '\r' : kind == 't' ? '\t' : kind;
        }
    }
    return out;
}

// Whether `text` is valid UTF-8 and holds no C0 or C1 control character and no DEL.
bool SafeToPrint(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++at;
            continue;
        }
        const std::size_t size = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        if (size == 0 || at + size > text.size()) return false;
        unsigned long code = c & (0x7f >> size);
        for (std::size_t i = 1; i < size; ++i) {
            const auto k = static_cast<unsigned char>(text[at + i]);
            if ((k & 0xc0) != 0x80) return false;
            code = (code << 6) | (k & 0x3f);
        }
        if (code <= 0x9f) return false;
        at += size;
    }
    return true;
}

// Every byte value alone, by its class.
TEST(PrintableName, EachByteAloneIsWrittenByItsClass) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto c = static_cast<unsigned char>(b);
        const std::string printed = PrintableName(std::string(1, static_cast<char>(c)));
        if (c == '\n') {
            EXPECT_EQ(printed, "\\n");
        } else if (c == '\r') {
            EXPECT_EQ(printed, "\\r");
        } else if (c == '\t') {
            EXPECT_EQ(printed, "\\t");
        } else if (c == '\\') {
            EXPECT_EQ(printed, "\\\\");
        } else if (c >= 0x20 && c < 0x7f) {
            EXPECT_EQ(printed, std::string(1, static_cast<char>(c)));
        } else {
            // The other C0 controls, DEL, and every byte from 0x80 up (alone it is no UTF-8).
            EXPECT_EQ(printed, Hex(c));
        }
    }
}

// Sequences of more than one byte, by class: a character from U+00A0 up stands as it is; a C1
// control and whatever is no valid UTF-8 is escaped byte by byte, and what follows is read
// afresh.
TEST(PrintableName, SequencesAreKeptOnlyWhenTheyAreValidUtf8AndNoControl) {
    struct Case {
        const char* what;
        std::string name, printed;
    };
    const Case cases[] = {
        {"Japanese", "住宅\u3000１階.Jdt", "住宅\u3000１階.Jdt"},
        {"U+00A0, the first after C1", "\xc2\xa0", "\xc2\xa0"},
        {"U+10FFFF, the last", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"CSI (U+009B), which terminals act on",
         "a\xc2\x9b"
         "2Jb",
         "a\\xc2\\x9b2Jb"},
        {"U+0080, the first C1", "\xc2\x80", "\\xc2\\x80"},
        {"U+009F, the last C1", "\xc2\x9f", "\\xc2\\x9f"},
        {"ESC", "\x1b[2J", "\\x1b[2J"},
        {"a stray continuation byte",
         "\x80"
         "A",
         "\\x80A"},
        {"a sequence cut short",
         "\xe3\x81"
         "A",
         "\\xe3\\x81A"},
        {"a sequence cut by the end", "\xe3\x81", "\\xe3\\x81"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"Shift-JIS bytes", "\x8f\x5a\x91\xee", "\\x8fZ\\x91\\xee"},
        {"a literal backslash-n", "a\\nb", "a\\\\nb"},
        {"a line feed", "a\nb", "a\\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrintableName(c.name), c.printed);
    }
}

// Every name of two bytes (all 65536): the printed form is valid UTF-8 without a control
// character, and reads back to the name, so two names never print alike.
TEST(PrintableName, NoPrintedFormHoldsAControlOrStandsForAnotherName) {
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string name{static_cast<char>(first), static_cast<char>(second)};
            const std::string printed = PrintableName(name);
            ASSERT_TRUE(SafeToPrint(printed)) << first << " " << second << ": " << printed;
            ASSERT_EQ(ReadBack(printed), name) << first << " " << second;
        }
    }
}

TEST(PrintableName, AMessageGoesOnOneLine) {
    EXPECT_EQ(PrintableLine("  first line\r\nsecond\nthird\r  "), "first line second third");
    EXPECT_EQ(PrintableLine("a \\ b\x1b"), "a \\\\ b\\x1b");
    EXPECT_EQ(PrintableLine("\r\n"), "");
}

}  // namespace

// Writes core/cp932_table_data.h, the CP932 code table, from the system's iconv "CP932"
// converter:
//
//   g++ -std=c++20 -O2 tools/make_cp932_table.cpp -o make_cp932_table
//   ./make_cp932_table | clang-format --assume-filename=core/cp932_table_data.h \
//       > core/cp932_table_data.h
//
// The table holds what the converter makes of every CP932 character read alone (each byte from
// 0x80 up, each lead byte with every byte after it), and, for each code point whose CP932 form is
// not the first CP932 code that reads as it, that form. core/tests/cp932_test.cpp checks the
// conversion built on it against the converter, character by character both ways.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

bool IsLead(int b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::string Utf8(unsigned cp) {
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

[[noreturn]] void Fail(const char* what, unsigned code) {
    std::fprintf(stderr, "make_cp932_table: %s %X\n", what, code);
    std::exit(1);
}

// One conversion from a fresh state: true and the output when the converter takes all of it.
bool Convert(iconv_t cd, const std::string& in, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* from = const_cast<char*>(in.data());
    size_t left = in.size();
    char buffer[16];
    char* to = buffer;
    size_t room = sizeof buffer;
    const size_t rc = iconv(cd, &from, &left, &to, &room);
    out.assign(buffer, static_cast<size_t>(to - buffer));
    return rc != static_cast<size_t>(-1) && left == 0;
}

// The code point of one UTF-8 character of a BMP code point; 0 for anything else.
unsigned CodePoint(const std::string& u) {
    const auto b = [&u](size_t k) {
        return static_cast<unsigned>(static_cast<unsigned char>(u[k]));
    };
    if (u.size() == 1 && b(0) < 0x80) return b(0);
    if (u.size() == 2) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    if (u.size() == 3) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    return 0;
}

}  // namespace

int main() {
    const iconv_t toUtf8 = iconv_open("UTF-8", "CP932");
    const iconv_t toCp932 = iconv_open("CP932", "UTF-8");
    if (toUtf8 == reinterpret_cast<iconv_t>(-1) || toCp932 == reinterpret_cast<iconv_t>(-1))
        Fail("no CP932 converter", 0);

    std::map<unsigned, unsigned> firstCode;  // code point -> the first CP932 code read as it
    unsigned singles[256] = {};
    unsigned pairs[60][189] = {};
    for (int b = 0; b < 256; ++b) {
        std::string out;
        if (!IsLead(b)) {
            if (Convert(toUtf8, std::string(1, static_cast<char>(b)), out)) {
                const unsigned cp = CodePoint(out);
                if (cp == 0 && b != 0) Fail("not one BMP character:", static_cast<unsigned>(b));
                if (b < 0x80 && cp != static_cast<unsigned>(b)) Fail("ASCII changed:", b);
                singles[b] = cp;
                firstCode.emplace(cp, b);
            }
            continue;
        }
        if (Convert(toUtf8, std::string(1, static_cast<char>(b)), out))
            Fail("a lead byte alone read as a character:", static_cast<unsigned>(b));
        const int row = b <= 0x9F ? b - 0x81 : b - 0xE0 + 31;
        for (int t = 0; t < 256; ++t) {
            const std::string in{static_cast<char>(b), static_cast<char>(t)};
            if (!Convert(toUtf8, in, out)) {
                if (!out.empty()) Fail("a refused pair wrote something:", b << 8 | t);
                continue;
            }
            const unsigned cp = CodePoint(out);
            if (cp < 0x80) Fail("a pair not one BMP character:", static_cast<unsigned>(b << 8 | t));
            if (t < 0x40 || t > 0xFC)
                Fail("a pair outside 40..FC:", static_cast<unsigned>(b << 8 | t));
            pairs[row][t - 0x40] = cp;
            firstCode.emplace(cp, static_cast<unsigned>(b << 8 | t));
        }
    }

    // The CP932 forms that are not the first code read as the code point, and those of code
    // points no code reads as.
    std::map<unsigned, unsigned> otherForms;
    for (unsigned cp = 0x80; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        std::string out;
        if (!Convert(toCp932, Utf8(cp), out)) {
            if (firstCode.count(cp)) Fail("a character read back refused:", cp);
            continue;
        }
        if (out.empty() || out.size() > 2) Fail("a form not of one or two bytes:", cp);
        const unsigned code = out.size() == 1
                                  ? static_cast<unsigned char>(out[0])
                                  : static_cast<unsigned>(static_cast<unsigned char>(out[0])) << 8 |
                                        static_cast<unsigned char>(out[1]);
        const auto first = firstCode.find(cp);
        if (first == firstCode.end() || first->second != code) otherForms.emplace(cp, code);
    }

    std::printf(
        "// Made by tools/make_cp932_table.cpp from the system's CP932 converter; do not edit.\n");
    std::printf("// Included once, by core/cp932_table.cpp.\n\n");
    std::printf(
        "// The code point each byte from 0x80 up reads as alone (0: refused; a lead byte alone\n");
    std::printf("// is always refused).\n");
    std::printf("constexpr std::uint16_t kSingleCodePoints[128] = {");
    for (int b = 0x80; b < 256; ++b)
        std::printf("%s0x%04X,", (b - 0x80) % 8 == 0 ? "\n    " : " ", singles[b]);
    std::printf("\n};\n\n");
    std::printf(
        "// The code point of each lead byte (0x81..0x9F, 0xE0..0xFC, one row each) with each "
        "byte\n");
    std::printf("// 0x40..0xFC after it (0: refused; every other pair is refused too).\n");
    std::printf("constexpr std::uint16_t kPairCodePoints[60][189] = {\n");
    for (int row = 0; row < 60; ++row) {
        const int lead = row < 31 ? 0x81 + row : 0xE0 + row - 31;
        std::printf("    {  // %02X\n", lead);
        for (int t = 0; t < 189; ++t)
            std::printf("%s0x%04X,", t % 8 == 0 ? (t == 0 ? "        " : "\n        ") : " ",
                        pairs[row][t]);
        std::printf("\n    },\n");
    }
    std::printf("};\n\n");
    std::printf(
        "// The CP932 form of each code point whose form is not the first code that reads as it\n");
    std::printf("// (in byte order, the single bytes first), or that no code reads as.\n");
    std::printf("constexpr std::array<std::array<std::uint16_t, 2>, %zu> kOtherForms = {{",
                otherForms.size());
    int k = 0;
    for (const auto& [cp, code] : otherForms)
        std::printf("%s{0x%04X, 0x%04X},", k++ % 4 == 0 ? "\n    " : " ", cp, code);
    std::printf("\n}};\n");
    return 0;
}

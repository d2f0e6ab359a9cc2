/*
 * Expands the raw code points of the included data into three lookup arrays at compile time. The
 * two reading arrays translate each code directly into a packed UTF-8 form. The writing array
 * inverts the same data, indexed by character slot, so it also has to settle which code wins when
 * several stand for one character.
 */
#include "core/cp932_table.h"

namespace core {

namespace {

#include "core/cp932_table_data.h"

// A code point of 0 marks a refused code. U+3042 gives 0x03E38182: length 3, then E3 81 82.
// Shorter forms start at the same byte and leave the low bytes zero.
constexpr std::uint32_t Utf8Form(std::uint32_t cp) {
    if (cp == 0) return 0;
    if (cp < 0x80) return 1u << 24 | cp << 16;
    if (cp < 0x800) return 2u << 24 | (0xC0 | cp >> 6) << 16 | (0x80 | (cp & 0x3F)) << 8;
    return 3u << 24 | (0xE0 | cp >> 12) << 16 | (0x80 | (cp >> 6 & 0x3F)) << 8 |
           (0x80 | (cp & 0x3F));
}

// The slot of the two- or three-byte character of a code point from 0x80 up (CharSlot).
constexpr std::size_t SlotOf(std::uint32_t cp) {
    // Two-byte characters go above 65535, clear of the three-byte ones, which use their own code
    // point.
    return cp < 0x800 ? 65536 + cp : cp;
}

constexpr std::array<std::uint16_t, kCharSlots> MakeFormsBySlot() {
    std::array<std::uint16_t, kCharSlots> forms{};
    for (auto& f : forms) f = '?';
    std::array<bool, kCharSlots> set{};
    // Each code point's form is the first code that reads as it (single bytes first, then the
    // pairs in byte order), unless the table names another.
    for (std::uint32_t b = 0x80; b < 0x100; ++b) {
        const std::uint32_t cp = kSingleCodePoints[b - 0x80];
        if (cp >= 0x80 && !set[SlotOf(cp)]) {
            forms[SlotOf(cp)] = static_cast<std::uint16_t>(b);
            set[SlotOf(cp)] = true;
        }
    }
    for (std::uint32_t row = 0; row < 60; ++row) {
        // Rows 0 to 30 are leads 0x81 to 0x9F, rows 31 to 59 are 0xE0 to 0xFC.
        const std::uint32_t lead = row < 31 ? 0x81 + row : 0xE0 + row - 31;
        for (std::uint32_t t = 0; t < 189; ++t) {
            const std::uint32_t cp = kPairCodePoints[row][t];
            if (cp >= 0x80 && !set[SlotOf(cp)]) {
                forms[SlotOf(cp)] = static_cast<std::uint16_t>(lead << 8 | (0x40 + t));
                set[SlotOf(cp)] = true;
            }
        }
    }
    for (const auto& [cp, code] : kOtherForms) forms[SlotOf(cp)] = code;
    return forms;
}

constexpr std::array<std::uint32_t, 128> MakeFormsOfBytes() {
    std::array<std::uint32_t, 128> forms{};
    for (std::size_t b = 0; b < 128; ++b) forms[b] = Utf8Form(kSingleCodePoints[b]);
    return forms;
}

// Next bytes outside 0x40 to 0xFC keep 0 and so count as refused.
constexpr std::array<std::uint32_t, 60 * 256> MakeFormsOfPairs() {
    std::array<std::uint32_t, 60 * 256> forms{};
    for (std::size_t row = 0; row < 60; ++row)
        for (std::size_t t = 0; t < 189; ++t)
            forms[row << 8 | (0x40 + t)] = Utf8Form(kPairCodePoints[row][t]);
    return forms;
}

}  // namespace

constinit const std::array<std::uint16_t, kCharSlots> kCp932FormBySlot = MakeFormsBySlot();
constinit const std::array<std::uint32_t, 128> kUtf8FormOfByte = MakeFormsOfBytes();
constinit const std::array<std::uint32_t, 60 * 256> kUtf8FormOfPair = MakeFormsOfPairs();

}  // namespace core

#pragma once
// The CP932 code table as constant data, made from core/cp932_table_data.h: the CP932 form of
// every character with a slot (char_slots.h) and the UTF-8 form of every CP932 character.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/char_slots.h"

namespace core {

// The CP932 form of the character in each slot: below 0x100 one byte, else its lead byte (high)
// and the byte after it; "?" for a character without one (an overlong form and a surrogate
// included).
extern const std::array<std::uint16_t, kCharSlots> kCp932FormBySlot;

// The UTF-8 form of a CP932 character read alone: its length (1 to 3) in the top byte, then its
// bytes from the next byte down; 0 where the character is refused. One entry for each byte from
// 0x80 up (a lead byte alone is refused), and one for each lead byte with each byte after it.
extern const std::array<std::uint32_t, 128> kUtf8FormOfByte;
extern const std::array<std::uint32_t, 60 * 256> kUtf8FormOfPair;

constexpr bool IsCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The entry of kUtf8FormOfPair for a lead byte and the byte after it.
constexpr std::size_t Cp932PairIndex(unsigned char lead, unsigned char next) {
    return static_cast<std::size_t>(lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31) << 8 | next;
}

// Whether a character of four UTF-8 bytes is one the CP932 conversion drops, writing nothing for
// it (the tag characters U+E0000..U+E007F).
constexpr bool DroppedFromCp932(const char* bytes, std::size_t size) {
    const auto b = [bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    return size == 4 && b(0) == 0xF3 && b(1) == 0xA0 && (b(2) == 0x80 || b(2) == 0x81) &&
           (b(3) & 0xC0) == 0x80;
}

}  // namespace core

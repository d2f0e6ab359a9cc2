#pragma once
// Tables kept per character for the CP932 conversion and the width measure: a well-formed
// two- or three-byte UTF-8 character has a slot of its own, found from its code point.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace core {

// Three-byte characters by their code point, then the two-byte ones.
inline constexpr std::size_t kCharSlots = 65536 + 2048;

// The slot of the character whose UTF-8 bytes are bytes[0..size), or -1 for any other byte
// sequence (one byte, four bytes, a continuation byte missing, a longer character cut short).
inline int CharSlot(const char* bytes, std::size_t size) {
    const auto b = [bytes](std::size_t k) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[k]));
    };
    const auto continuation = [&b](std::size_t k) { return (b(k) & 0xC0u) == 0x80u; };
    // The lead byte must be one of its size: a longer character cut short at a text's end has
    // no slot (its bytes would name another character's).
    if (size == 3 && (b(0) & 0xF0u) == 0xE0u && continuation(1) && continuation(2))
        return static_cast<int>((b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu));
    if (size == 2 && (b(0) & 0xE0u) == 0xC0u && continuation(1))
        return static_cast<int>(65536 + ((b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu)));
    return -1;
}

// Length of the UTF-8 sequence that starts with `lead`, judged on the lead byte alone: the way
// the CP932 conversion skips a character it cannot convert, and so the way every width walk cuts
// a text into characters.
inline std::size_t Utf8SequenceLength(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The end of the run of ASCII bytes (below 0x80) that starts at bytes[from], within [from, size):
// eight bytes at a time (the first byte of a word that is not ASCII found from its high bits),
// then byte by byte.
inline std::size_t AsciiRunEnd(const char* bytes, std::size_t from, std::size_t size) {
    std::size_t i = from;
    for (std::uint64_t word; i + 8 <= size; i += 8) {
        std::memcpy(&word, bytes + i, 8);
        if (const std::uint64_t high = word & 0x8080808080808080ull; high != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return i + static_cast<std::size_t>(std::countr_zero(high)) / 8;
            break;
        }
    }
    while (i < size && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

}  // namespace core

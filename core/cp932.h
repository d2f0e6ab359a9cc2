#pragma once
// Shift-JIS (code page 932) at the file boundary. Text in memory is UTF-8. The conversion
// reads a code table held as constant data (core/cp932_table.h).
#include <cstddef>
#include <optional>
#include <string>

namespace core {

// UTF-8 to CP932 bytes. A character without a CP932 form becomes "?".
std::string Utf8ToCp932(const std::string& utf8);
// CP932 bytes to UTF-8. Each byte that does not start a valid CP932 character becomes "?".
std::string Cp932ToUtf8(const std::string& cp932);
std::string Cp932ToUtf8(const char* bytes, std::size_t size);
// How many bytes the first character of CP932 bytes takes as Cp932ToUtf8 reads them: 2 for a
// lead byte and the byte after it that make a character, else 1 (0 for no bytes).
std::size_t Cp932CharBytes(const char* bytes, std::size_t size);
// CP932 bytes to UTF-8; nothing when a byte does not start a valid CP932 character.
std::optional<std::string> Cp932ToUtf8Exact(const std::string& cp932);
// Whether the codec carries every ASCII character over unchanged, one byte for one, both ways:
// it does, and a text of ASCII alone is its own form either way.
constexpr bool AsciiIsCp932() {
    return true;
}

}  // namespace core

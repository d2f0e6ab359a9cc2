#pragma once
// Shift-JIS (code page 932) at the file boundary. Text in memory is UTF-8.
#include <optional>
#include <string>

namespace core {

// UTF-8 to CP932 bytes. A character without a CP932 form becomes "?".
std::string Utf8ToCp932(const std::string& utf8);
// CP932 bytes to UTF-8. Each byte that does not start a valid CP932 character becomes "?".
std::string Cp932ToUtf8(const std::string& cp932);
// CP932 bytes to UTF-8; nothing when a byte does not start a valid CP932 character.
std::optional<std::string> Cp932ToUtf8Exact(const std::string& cp932);
// Whether the codec carries every ASCII character over unchanged, one byte for one, both ways.
bool AsciiIsCp932();

}  // namespace core

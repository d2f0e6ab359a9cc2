#pragma once
// Byte-width text and small text utilities.
//
// Text in memory is UTF-8, but the report is a fixed-pitch Shift-JIS (CP932) text in which a
// full-width character takes two columns. Every width, position and count below is therefore
// in CP932 bytes: ASCII and half-width katakana take one byte, every other character two, and
// a character without a CP932 form counts as "?" (one byte). Positions count from 1.
//
// The byte operations always keep whole characters: a two-byte character is never split, and
// the characters of the result are the original ones (a character without a CP932 form is
// kept as it stands, not replaced by "?").
#include <cstdint>
#include <string>
#include <vector>

namespace core {

// Conversion codes of ConvertText.
constexpr int16_t kToByteForm = 128;   // text -> its CP932 byte form
constexpr int16_t kFromByteForm = 64;  // CP932 byte form -> text

// 128 turns a text into its CP932 byte form, 64 turns a byte form back into text. Any other
// code is an invalid call (run-time error 5).
std::string ConvertText(const std::string& text, int16_t code);

int32_t ByteLength(const std::string& text);
// Whole characters of the first n bytes (the whole text when it is shorter). A two-byte
// character that the limit would cut is left out.
std::string LeftBytes(const std::string& text, int32_t n);
// Whole characters of the last n bytes.
std::string RightBytes(const std::string& text, int32_t n);
// Whole characters of len bytes from byte pos (from 1); len < 0 takes the rest. A character
// straddling either end of the range is left out.
std::string MidBytes(const std::string& text, int32_t pos, int32_t len = -1);
// Last characters removed one by one until the byte length is at most n.
std::string TruncateToBytes(const std::string& text, int32_t n);
// n blanks (none for n <= 0).
std::string Blanks(int32_t n);
// Truncated, then padded with blanks to exactly n bytes (n at least the width of the first
// character), text on the left / on the right / centred with the smaller half on the left.
std::string LeftAlignBytes(const std::string& text, int32_t n);
std::string RightAlignBytes(const std::string& text, int32_t n);
std::string CenterBytes(const std::string& text, int32_t n);

// Overwrites the bytes of `text` from byte pos on with the bytes of `insert`; the text keeps
// its byte length. Places a field at a fixed column of a report line. An empty text shows
// internal error 980 and an insert that does not fit shows 982; the text is then unchanged.
// A two-byte character of the text that the insert only partly covers becomes blanks.
void ReplaceBytesAt(std::string& text, int32_t pos, const std::string& insert);

// 0 for an empty or all-blank text; else the number of CR LF pairs once the text ends with one.
int16_t CountLines(const std::string& text);
std::string StripLineBreaks(const std::string& text);
// Every occurrence of ch removed (used to strip double quotes from paths).
std::string RemoveCharacter(const std::string& text, const std::string& ch);
// "," and double quotes become "'", line breaks go: the project data file's reader splits lines
// at commas and double quotes, so a free text must be read back as one field.
std::string QuoteForData(const std::string& text);
// A leading ":" becomes the full-width "：", so that a free text written on a line of its own is
// not taken for a section header.
std::string EscapeLeadingColon(const std::string& text);
// Splits at every "//"; parts[0..count-1] receive the parts (the vector grows when it is too
// small). Returns count = number of "//" + 1; empty parts count.
int16_t SplitByDoubleSlash(const std::string& text, std::vector<std::string>& parts);
// The part before the first "//", or the whole text.
std::string StripComment(const std::string& text);
// The part before the first occurrence of find, or the whole text.
std::string TextBefore(const std::string& text, const std::string& find);
// The part of a note after its first double backslash; empty when it has none.
std::string TextAfterDoubleBackslash(const std::string& text);
// Inserts text at position index of an editable list (a combo box's) unless an entry equals it
// after trimming blanks and ignoring letter case. The text is inserted untrimmed.
void AddComboItemIfNew(const std::string& text, std::vector<std::string>& items, int32_t index);

// Blanks (U+0020 only) removed at both ends / at the start / at the end.
std::string Trim(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);
// Upper case of ASCII and full-width Latin letters; everything else unchanged.
std::string UpperCase(const std::string& text);
// Number of characters (code points) of a UTF-8 text.
int32_t CharCount(const std::string& text);
// The UTF-8 bytes of the character that starts at byte `at` of the text, judged on its lead
// byte as CharCount and SplitChars cut characters (cut short at the text's end).
size_t CharSizeAt(const std::string& text, size_t at);
// The first n characters of a UTF-8 text.
std::string LeftChars(const std::string& text, int32_t n);

// One character of a text with its place in the UTF-8 text and its CP932 width.
struct TextChar {
    size_t start;  // byte offset in the UTF-8 text
    size_t size;   // UTF-8 bytes
    int width;     // CP932 bytes: 1 or 2
};
std::vector<TextChar> SplitChars(const std::string& text);

}  // namespace core

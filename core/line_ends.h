#pragma once
// Where the lines of a text file end.
//
// Every file the two programs write ends its lines with CR LF; a CR or an LF alone in such a
// file is a character of its line (a text typed with a line break in it, a file from
// elsewhere). A file written with LF alone (or CR alone) is still read. Which of the three a
// file uses is decided once per file by its first line end: the first CR or LF of the text,
// with an LF directly after a CR making it CR LF. The first line of every file the programs
// write is a fixed header (the data file's header code, a list's headings), so the first line
// end of such a file is always its CR LF.
//
// In an LF file a CR directly before an LF belongs to the line end, and in a CR file an LF
// directly after a CR does: a file with a few lines of the other form is read line by line all
// the same. In a CR LF file only CR LF ends a line.
#include <cstddef>
#include <string_view>

namespace core {

enum class LineEndForm { CrLf, Lf, Cr };

// The form of a text's line ends, by its first line end; CR LF for a text without any.
LineEndForm LineEndFormOf(std::string_view text);

// The number of bytes of the line end that begins at `at` (0 when none begins there).
std::size_t LineEndBytesAt(std::string_view text, std::size_t at, LineEndForm form);

// The line that begins at `from`: where it ends (the first byte of its line end, or the end of
// the text) and where the next line begins.
struct LineSpan {
    std::size_t end = 0;
    std::size_t next = 0;
};
LineSpan LineFrom(std::string_view text, std::size_t from, LineEndForm form);

// Whether a line begins at `at`: the start of the text or just after a line end.
bool LineBeginsAt(std::string_view text, std::size_t at, LineEndForm form);

// The number of line ends in the text's first `end` bytes.
std::size_t LineEndsBefore(std::string_view text, std::size_t end, LineEndForm form);

// How far a count of line ends has come: a line of the text begins at `at`, and `ends` line
// ends lie before it.
struct LineMark {
    std::size_t at = 0;
    std::size_t ends = 0;
};
// LineEndsBefore, going on from `mark` when it lies at or before `end` (from the start of the
// text otherwise), and moving `mark` on to the line it reached: a reader that asks for the
// lines of positions further and further on walks its text once in all.
std::size_t LineEndsBefore(std::string_view text, std::size_t end, LineEndForm form,
                           LineMark& mark);

}  // namespace core

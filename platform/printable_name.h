#pragma once
// The one form in which every program prints a name (a file, a folder, a member, a box's
// title) or any text that came from outside (a reason the reader gave): on standard error and
// standard output alike, so that no printed name can end its line early, act on the terminal,
// or pass for something else.
//
// What is written as it stands: printable ASCII but the backslash, and every valid UTF-8
// sequence of a character from U+00A0 up (the Japanese of the program's texts among them).
// What is written as an escape:
//   "\n", "\r", "\t"          line feed, carriage return, tab;
//   "\xNN" (lower-case hex)   every other C0 control character (0x00-0x1F), DEL (0x7F), each
//                             byte of a C1 control character (U+0080-U+009F, "\xc2\x9b"), and
//                             each byte that is not part of a valid UTF-8 sequence (a stray
//                             continuation byte, a sequence cut short, an overlong form, a
//                             surrogate, beyond U+10FFFF);
//   "\\"                      the backslash itself, so that a name holding the two characters
//                             "\n" prints as "\\n" and never looks like an escaped line feed.
// Every escape begins with a backslash, and a backslash that is written always begins one:
// the printed form reads back to exactly the bytes of the name.
#include <string>

namespace platform {

std::string PrintableName(const std::string& text);

// The same for a message on one line: its line ends become blanks first (a CR LF one blank),
// the ends are trimmed, and the rest is escaped as above.
std::string PrintableLine(const std::string& text);

}  // namespace platform

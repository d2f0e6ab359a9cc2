#pragma once
// Hand-over of a second start's data file to the running instance of the same user.
// A record is the full path of the file exactly as the file system names it, byte for byte
// (no code-page conversion: a Linux file name is any bytes but "/" and NUL), followed by three
// NUL bytes; an empty path asks for a new project. Nothing inside the path is read as syntax,
// so quotes, blanks, line ends and leading "-" arrive intact, and as no file name holds a NUL
// the cut at the first NUL keeps the whole path. Over the local socket each record goes as a
// 32-bit little-endian byte count followed by the bytes.
#include <cstdint>
#include <string>

namespace app {

// The part before the first NUL character, or the whole text when it has none.
std::string CutAtNull(const std::string& text);

// The record bytes of a path: the path's bytes + 3 NUL bytes.
std::string EncodeHandOverData(const std::string& path);
// The path from received record bytes: the part before the first NUL.
std::string DecodeHandOverData(const std::string& data);

// Records larger than this are refused by the receiver (a path is far smaller).
constexpr uint32_t kMaxHandOverBytes = 64 * 1024;

// One framed record for the socket: byte count (cbData) then the record bytes.
std::string FrameHandOver(const std::string& path);

enum class FrameStatus { Incomplete, Complete, Refused };
// Takes one record from the front of `buffer` when it is complete (removing its bytes)
// and gives the path it carries. Refused when the byte count exceeds the limit; the
// receiver then drops the connection.
FrameStatus TakeHandOverFrame(std::string& buffer, std::string& path);

// The box of a start with a window whose socket cannot be made (`why`: its path and the
// reason): another copy may be running unseen, and later starts will not find this one.
std::string NotListeningText(const std::string& why);

// The line on standard error of a start that could take no turn (`why`: the lock's path and
// the reason), from `program`.
std::string NoTurnLine(const std::string& program, const std::string& why);

// Name of the local socket of the running instance of user `uid`.
std::string SingleInstanceSocketName(uint32_t uid);
// The same for the user running this process.
std::string SingleInstanceSocketName();

}  // namespace app

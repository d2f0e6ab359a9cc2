#pragma once
// Hand-over of a second start's command line to the running instance of the same user.
// The bytes are those of the copy-data record of the original design: the command line in
// CP932 followed by three NUL bytes. Over the local socket each record goes as a 32-bit
// little-endian byte count followed by the bytes.
#include <cstdint>
#include <string>

namespace app {

// The part before the first NUL character, or the whole text when it has none.
std::string CutAtNull(const std::string& text);

// The record bytes of a command line (UTF-8 in memory): CP932 text + 3 NUL bytes.
std::string EncodeHandOverData(const std::string& commandLine);
// The command line from received record bytes: cut at the first NUL, then decoded.
std::string DecodeHandOverData(const std::string& data);

// Records larger than this are refused by the receiver (a command line is far smaller).
constexpr uint32_t kMaxHandOverBytes = 64 * 1024;

// One framed record for the socket: byte count (cbData) then the record bytes.
std::string FrameHandOver(const std::string& commandLine);

enum class FrameStatus { Incomplete, Complete, Refused };
// Takes one record from the front of `buffer` when it is complete (removing its bytes)
// and gives the decoded command line. Refused when the byte count exceeds the limit; the
// receiver then drops the connection.
FrameStatus TakeHandOverFrame(std::string& buffer, std::string& commandLine);

// Name of the local socket of the running instance of user `uid`.
std::string SingleInstanceSocketName(uint32_t uid);
// The same for the user running this process.
std::string SingleInstanceSocketName();

}  // namespace app

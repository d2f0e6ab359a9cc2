/*
 * Packs a file path into a length-prefixed record for the local socket, takes such records apart
 * again and supplies the socket's name and the related messages. The receiver appends what arrives
 * to a buffer and calls TakeHandOverFrame on it; this code does no socket work itself.
 */
#include "app/single_instance.h"

#include <unistd.h>

namespace app {

std::string CutAtNull(const std::string& text) {
    const auto nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

std::string EncodeHandOverData(const std::string& path) {
    std::string bytes = path;
    bytes.append(3, '\0');
    return bytes;
}

std::string DecodeHandOverData(const std::string& data) {
    return CutAtNull(data);
}

std::string FrameHandOver(const std::string& path) {
    const std::string data = EncodeHandOverData(path);
    const auto n = static_cast<uint32_t>(data.size());
    std::string frame;
    // Lowest byte first: the path "/a" makes 2 + 3 = 5 record bytes, so the count is 5, 0, 0, 0
    // and the frame 9 bytes long.
    for (int i = 0; i < 4; ++i) frame += static_cast<char>((n >> (8 * i)) & 0xFF);
    return frame + data;
}

FrameStatus TakeHandOverFrame(std::string& buffer, std::string& path) {
    if (buffer.size() < 4) return FrameStatus::Incomplete;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) {
        // Without the unsigned step a byte of 0x80 or more could be sign-extended and spoil the
        // higher bits.
        n |= static_cast<uint32_t>(static_cast<unsigned char>(buffer[i])) << (8 * i);
    }
    // Tested before waiting for the body, so an oversized count is refused after four bytes
    // instead of letting the buffer grow.
    if (n > kMaxHandOverBytes) return FrameStatus::Refused;
    if (buffer.size() - 4 < n) return FrameStatus::Incomplete;
    path = DecodeHandOverData(buffer.substr(4, n));
    // Bytes of a following record stay in front, ready for the next call.
    buffer.erase(0, 4 + static_cast<size_t>(n));
    return FrameStatus::Complete;
}

std::string NotListeningText(const std::string& why) {
    return "このプログラムのほかのコピーが動いているかもしれません。\r\n"
           "2 つ目の起動からファイルを受け取る準備ができませんでした（" +
           why +
           "）。\r\n"
           "すでに動いているコピーがあっても見つけられず、このあと起動するものもこのプログラムを"
           "見つけられないため、それぞれ別のプログラムとして動きます。同じデータファイルを 2 つの"
           "プログラムで開いて保存すると、最後に保存した内容だけが残ります。";
}

std::string NoTurnLine(const std::string& program, const std::string& why) {
    return program + ": no turn can be taken among starts at the same moment (" + why +
           "); another start is looked for again when this one listens";
}

std::string SingleInstanceSocketName(uint32_t uid) {
    return "tml-instance-" + std::to_string(uid);
}

std::string SingleInstanceSocketName() {
    return SingleInstanceSocketName(static_cast<uint32_t>(::getuid()));
}

}  // namespace app

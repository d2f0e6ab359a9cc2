#pragma once
// JW_CAD drawings (*.jww, versions 351, 420, 600 and 700): the file read into memory as its
// record lists, block definitions and embedded images. Read only. The file is untrusted: every
// read goes through a cursor that checks the bytes left, no count from the file sizes an
// allocation, and a read past the end ends the read with a failure status.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace exchange {

// The common head of every record.
struct JwwEntityHeader {
    int32_t Group = 0;
    uint8_t LineType =
        0;  // points: 100 announces extra fields; block references: bit 0x40 keeps layers
    int16_t Colour = 0;  // solids: 10 announces an RGB colour
    int16_t Width = 0;
    int16_t Layer = 0;
    int16_t LayerGroup = 0;  // 0-15 in a sound file
    int16_t Flags = 0;
};

struct JwwLine {
    JwwEntityHeader Head;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
struct JwwArc {
    JwwEntityHeader Head;
    double CentreX = 0, CentreY = 0, Radius = 0, StartAngle = 0, ArcAngle = 0, Tilt = 0,
           Flatness = 0;
    int32_t FullCircle = 0;
};
struct JwwPoint {
    JwwEntityHeader Head;
    double X = 0, Y = 0;
    int32_t Hidden = 0;
    int32_t Code = 0;  // only with line type 100
    double Angle = 0, Scale = 0;
};
struct JwwText {
    JwwEntityHeader Head;
    double StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    int32_t Kind = 0;
    double SizeX = 0, SizeY = 0, Spacing = 0, Angle = 0;
    std::string Font;  // UTF-8
    std::string Text;  // UTF-8
};
struct JwwSolid {
    JwwEntityHeader Head;
    std::array<double, 8> Corners{};  // four points, x then y
    int32_t Colour = 0;               // only with line colour 10
};
struct JwwDimension {
    JwwEntityHeader Head;
    JwwLine Line;  // the dimension line
    JwwText Text;
};
struct JwwBlockRef {
    JwwEntityHeader Head;
    double X = 0, Y = 0, ScaleX = 0, ScaleY = 0, Rotation = 0;  // rotation in radians
    int32_t Number = 0;
};

namespace jww_kind {
constexpr int16_t kLine = 1;
constexpr int16_t kArc = 2;
constexpr int16_t kPoint = 3;
constexpr int16_t kText = 4;
constexpr int16_t kSolid = 5;
constexpr int16_t kDimension = 6;
constexpr int16_t kBlock = 7;
}  // namespace jww_kind

struct JwwOrderEntry {
    int16_t Kind = 0;
    int32_t Position = 0;  // 0-based position in the kind's list
};

// The records of one list, by kind, and the file order of all of them.
struct JwwDataSet {
    std::vector<JwwLine> Lines;
    std::vector<JwwArc> Arcs;
    std::vector<JwwPoint> Points;
    std::vector<JwwText> Texts;
    std::vector<JwwSolid> Solids;
    std::vector<JwwDimension> Dimensions;
    std::vector<JwwBlockRef> Blocks;
    std::vector<JwwOrderEntry> Order;
};

struct JwwBlockDefinition {
    JwwEntityHeader Head;
    int32_t Number = 0;
    int32_t Flag = 0;
    int32_t TimeStamp = 0;
    std::string Name;
    JwwDataSet Data;
};

struct JwwImage {
    std::string Name;
    std::string Bytes;
};

struct JwwHeader {
    std::string Signature;
    int32_t Version = 0;
    std::string Memo;
    std::array<double, 16> LayerGroupScale{};  // scale denominator per layer group
};

struct JwwDocument {
    std::string Path;
    JwwHeader Header;
    JwwDataSet Main;
    std::vector<JwwBlockDefinition> Definitions;  // file order
    std::map<int32_t, size_t> BlockIndex;         // block number -> position in Definitions
    std::vector<JwwImage> Images;
    size_t BytesRead = 0;  // where the read ended; what follows is not read
};

// Statuses of ReadJwwFile; callers test only for 0.
namespace jww_status {
constexpr int32_t kOk = 0;
constexpr int32_t kNotJww = -1;
constexpr int32_t kVersion = -2;
constexpr int32_t kBadData = -3;
constexpr int32_t kTruncated = -4;  // the file ended inside the header or the data
constexpr int32_t kFileError = -5;  // the file could not be opened or read
}  // namespace jww_status

// Reads the whole file into `document` (which should be empty) and shows its own message
// on failure: a file that cannot be read names its reason and the path. On a non-zero status the
// document's contents must not be used.
int32_t ReadJwwFile(const std::string& path, JwwDocument& document);
// The same from the file's bytes (tests and the fuzz target): nothing is read from disk.
int32_t ReadJwwBytes(const std::string& path, std::string_view bytes, JwwDocument& document);
void ResetJwwDocument(JwwDocument& document);

// The scale denominator of the record's layer group rounded to an integer (halves to even);
// nothing when the group lies outside 0-15 or the scale has no 16-bit value.
std::optional<int16_t> LayerGroupScaleOf(const JwwDocument& document, const JwwEntityHeader& head);

// An archive text's bytes as UTF-8: Shift-JIS decoded character by character; a single last
// byte is kept only when it is printable ASCII or a half-width katakana.
std::string DecodeJwwText(std::string_view bytes);

}  // namespace exchange

#pragma once
// The field reads and writes of the section readers and writers, all on the
// one open file channel.
#include <cstdint>
#include <string_view>

#include "datafile/file_channel.h"
#include "datafile/member_sections.h"

namespace datafile::io {

inline int16_t ReadShort() {
    return Channel().ReadShort();
}
inline int32_t ReadLong() {
    return Channel().ReadLong();
}
inline float ReadSingle(std::string_view caption = {}) {
    return Channel().ReadSingle(caption);
}
inline double ReadDouble() {
    return Channel().ReadDouble();
}
// A grid-line index, refused when it lies outside the grid tables.
inline int16_t ReadGridIndex() {
    return CheckedGridIndex(Channel().ReadLong());
}
inline void WriteShort(int32_t v) {
    Channel().WriteShort(v);
}
inline void WriteSingle(float v) {
    Channel().WriteSingle(v);
}
inline void WriteDouble(double v) {
    Channel().WriteDouble(v);
}
inline void EndLine() {
    Channel().WriteLine();
}

}  // namespace datafile::io

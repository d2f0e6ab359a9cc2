#pragma once
// The field reads and writes of the section readers and writers, on the channel each is
// handed.
#include <cstdint>
#include <string_view>

#include "datafile/data_read.h"
#include "datafile/file_channel.h"
#include "datafile/member_sections.h"

namespace datafile::io {

inline int16_t ReadShort(FileChannel& ch) {
    return ch.ReadShort();
}
inline int32_t ReadLong(FileChannel& ch) {
    return ch.ReadLong();
}
inline float ReadSingle(FileChannel& ch, std::string_view caption = {}) {
    return ch.ReadSingle(caption);
}
inline double ReadDouble(FileChannel& ch) {
    return ch.ReadDouble();
}
// A grid-line index, refused when it lies outside the grid tables.
inline int16_t ReadGridIndex(DataRead& ch) {
    return CheckedGridIndex(ch, ch.ReadLong());
}
inline void WriteShort(FileChannel& ch, int32_t v) {
    ch.WriteShort(v);
}
inline void WriteSingle(FileChannel& ch, float v) {
    ch.WriteSingle(v);
}
inline void WriteDouble(FileChannel& ch, double v) {
    ch.WriteDouble(v);
}
inline void EndLine(FileChannel& ch) {
    ch.WriteLine();
}

}  // namespace datafile::io

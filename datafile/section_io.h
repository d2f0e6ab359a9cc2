#pragma once
// Short names for the field reads and writes of the section readers and writers, all on the
// one open file channel.
#include <cstdint>

#include "datafile/file_channel.h"
#include "datafile/member_sections.h"

namespace datafile::io {

inline FileChannel& Ch() { return Channel(); }
inline int16_t RdS() { return Ch().ReadShort(); }
inline int32_t RdL() { return Ch().ReadLong(); }
inline float RdF() { return Ch().ReadSingle(); }
inline double RdD() { return Ch().ReadDouble(); }
// A grid-line index, refused when it lies outside the grid tables.
inline int16_t RdGrid() { return CheckedGridIndex(Ch().ReadLong()); }
inline void WS(int32_t v) { Ch().WriteShort(v); }
inline void WF(float v) { Ch().WriteSingle(v); }
inline void WD(double v) { Ch().WriteDouble(v); }
inline void EndLine() { Ch().WriteLine(); }

}  // namespace datafile::io

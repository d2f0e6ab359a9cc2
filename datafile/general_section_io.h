#pragma once
// The line reads and writes and the version tests shared by the readers and writers of the
// general-items sections (datafile/general_*_sections.cpp), on the channel each is handed.
#include <algorithm>
#include <string>

#include "datafile/datafile_state.h"
#include "datafile/data_read.h"
#include "datafile/file_channel.h"
#include "datafile/section_layouts.h"

namespace datafile::general_io {

inline std::string ReadTextLine(FileChannel& ch) {
    return ch.ReadTextLine();
}
inline std::string ReadTextField(FileChannel& ch) {
    return ch.ReadField();
}

inline void Line(FileChannel& ch, const std::string& text) {
    ch.WriteLine(text);
}

// Entries of a list read per storey follow the header's format digit (3 in every file this
// program writes), kept within the table.
inline int FormatDigit(const DataRead& ch, int upper) {
    int fd = ch.Work.HeaderFormatDigit;
    return std::clamp(fd, 0, upper);
}

// Count of "other" floor kinds and dead loads in the file being read
inline int OtherCountRead(const DataRead& ch) {
    return OtherKindCount(ch.LoadedVersion());
}
inline int OtherCountWritten() {
    if (WriteBefore("Version 6.00")) return 4;
    if (WriteBefore("Version 7.60")) return 8;
    return 14;
}

}  // namespace datafile::general_io

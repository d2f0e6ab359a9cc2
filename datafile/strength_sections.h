#pragma once
// The checked-beam list (":CHARI") and the timber strength table (":ORYOKUDO").
namespace datafile {

class DataRead;
class FileChannel;

// Reads the list in the layout of the file's version. Files before "Version 4.833e" fill the
// old list (OldCheckBeamList), which the beam design takes over after reading; files from
// "Version 4.862c" before "Version 5.05" move their beam-hanger hardware onto the beams and note
// what could not be moved in ConversionNotes.
void ReadCheckBeamSection(DataRead& ch);
// Always the current layout.
void WriteCheckBeamSection(FileChannel& ch);

void ReadTimberStrengthSection(DataRead& ch);
void WriteTimberStrengthSection(FileChannel& ch);

}  // namespace datafile

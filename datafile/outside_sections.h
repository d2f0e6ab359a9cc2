#pragma once
// Sections that carry no building input: the lines of the outside detail program (":TMLRUN",
// with the angle braces it places), the files of the sub program (":SUBFILE") and the view
// settings (":VIEW").
//
// Paths in ":SUBFILE" and ":TMLRUN" stay as written (Windows paths with "\"); they are turned
// into paths of this system only where a file is opened.

namespace datafile {

class DataRead;
class FileChannel;

void ReadTmlrunSection(DataRead& ch);
void WriteTmlrunSection(FileChannel& ch);
// Rebuilds AngleBraceTable and AngleBraceCount from TmlrunLines. A brace count that is negative
// or beyond 16 bits, or a brace outside the grid, refuses the file.
void ParseAngleBraces();
// Reads the ":TMLRUN" section of the file at CurrentDataPath again; any error ends it quietly
// with what was read so far.
void RereadTmlrunSection();

void ReadSubfileSection(DataRead& ch);
void WriteSubfileSection(FileChannel& ch);
void ReadViewSection(DataRead& ch);
void WriteViewSection(FileChannel& ch);

}  // namespace datafile

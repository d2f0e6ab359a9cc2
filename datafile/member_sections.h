#pragma once
// Member sections of the project data file: beams (":HARI" + level number), columns
// (":HASHIRA" + storey), struts (":TSUKA" + level number), bearing walls (":TAIRYOKU_KABE" +
// storey), walls (":KABE" + storey), line loads (":SHARI") and the floor outline (":GAISYUU").
//
// A reader is called with the channel just after the section's header line and reads exactly
// its own lines; it reads the whole section first and changes the plan tables only when every
// record was sound, so a refused section leaves the tables as they were. Counts, levels and grid
// indices are checked before use; anything out of range refuses the file (BadFormat).
// A writer writes its header line and its records. Readers follow LoadedVersionText, writers
// DataVersionText.
#include <cstddef>
#include <cstdint>
#include <string>

namespace datafile {

class DataRead;
class FileChannel;

// Level number of the file: levels 0-4 as themselves, 5-8 as 11-14.
int32_t EncodeLevelNumber(int16_t level);
// A number below 10 is the level, 10 and above the level plus 6; a result outside 0-8 refuses
// the file.
int16_t DecodeLevelNumber(int32_t number);
// The last grid line of the house being read: the grid count of the file's header less one,
// within the tables (MaxGrid - 1, 180).
int16_t GridIndexLimit(const DataRead& read);
// A grid-line index read from a file: refused unless it names a line of the house, 1 to
// GridIndexLimit. Index 0 and MaxGrid are the tables' sentinels before the first and after
// the last line; no member or panel stands on them.
int16_t CheckedGridIndex(const DataRead& read, int32_t value);
// Whether the house read so far has the level (0-7): once the storeys are read, the levels of
// its storeys, their roof framing and the foundation below the lowest (a penthouse not yet
// read counted in); every level before.
bool HouseHasLevel(const DataRead& read, int16_t level);
// The level numbers the house read so far takes, as a refusal says them.
std::string HouseLevelsTaken(const DataRead& read);
// The members of a section that stand on a level the house read so far does not have: the
// reader keeps them as read (a save drops them, the calculation passes over them) and the
// message log names them, once per section, with the line of the first, the level number as
// written and the level numbers the house takes (SectionState::ReadWarnings).
class LevelsOutsideHouse {
  public:
    LevelsOutsideHouse(const DataRead& ch, const char* member) : ch_(ch), member_(member) {}
    // The level of a member whose level number `number` was the channel's last read.
    void Note(int16_t level, int32_t number);
    // Names them, as `members` members (as many as were noted when 0).
    void Tell(int32_t members = 0);

  private:
    const DataRead& ch_;
    const char* member_;
    int32_t count_ = 0;
    std::size_t at_ = 0;
    int32_t number_ = 0;
};
// A section of `count` members ("梁") all on the level of its header, numbered `number`.
void TellLevelOutsideHouse(const DataRead& ch, int16_t level, int32_t number, int32_t count,
                           const char* member);

// `number` is the section number as written (0-4, 11-13).
void ReadBeamSection(DataRead& ch, int16_t number);
void WriteBeamSection(FileChannel& ch, int16_t level);
// ":HASHIRA" 1-4 reads columns, ":TSUKA" 0 and 11-13 struts; the number decides the layout.
void ReadColumnSection(DataRead& ch, int16_t number);
void WriteColumnSection(FileChannel& ch, int16_t level);  // levels 1-4
void WriteStrutSection(FileChannel& ch, int16_t level);   // levels 0 and 5-8; nothing for 1-4

void ReadBearingWallSection(DataRead& ch, int16_t storey);
void WriteBearingWallSection(FileChannel& ch, int16_t storey);
void ReadWallSection(DataRead& ch, int16_t storey);
void WriteWallSection(FileChannel& ch, int16_t storey);
void ReadLineLoadSection(DataRead& ch);
void WriteLineLoadSection(FileChannel& ch);
void ReadFloorOutlineSection(DataRead& ch);
void WriteFloorOutlineSection(FileChannel& ch);

}  // namespace datafile

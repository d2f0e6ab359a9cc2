#pragma once
// The frame of the project data file: the order of its sections, the sections this program does
// not know (kept and written back where they stood), and the dispatch of a section header to
// its reader and of a section-order entry to its writer.
#include <cstdint>
#include <cstddef>
#include <string>

#include "datafile/section_state.h"

namespace datafile {

class DataRead;
class FileChannel;
struct ProjectTarget;

// ":GENERAL27" -> ":GENERAL", 27; ":TSUKA" -> ":TSUKA", 0; "123" or "" -> "", -1. A number too
// large for 32 bits gives 2147483647, which no section uses.
void SplitTrailingNumber(const std::string& text, std::string& name, int32_t& number);
// Whether the number of a member or floor section's header names a level (0-4, 11-13).
bool IsLevelNumber(int32_t n);
// Inserts `added` directly after the first entry equal to `after`, unless it already follows
// it; nothing when no entry equals `after`.
// Each of these on the sections `s`, or without them on the open project's.
void InsertSectionAfter(SectionState& s, const std::string& after, const std::string& added);
void InsertSectionAfter(const std::string& after, const std::string& added);
// The canonical order of a new project.
void ResetSectionOrder(SectionState& s);
void ResetSectionOrder();
// Run at the end of every read: ":VIEW" and then ":SUBFILE" at the very end are taken off, and
// every canonical section the order lacks is appended in canonical order.
void NormaliseSectionOrder(SectionState& s);
void NormaliseSectionOrder();
// Called just after an unknown section's header line: keeps the section's lines up to the next
// header line (or the end of the file) in the sections of the read's project and returns the
// index of the kept text.
int16_t StoreUnrecognisedSection(DataRead& ch);
// Writes SectionOrder entry `index` with its kept lines; an entry without kept lines shows the
// internal-error box 9999 and writes nothing.
void WriteUnrecognisedSection(FileChannel& ch, int16_t index);

// Appends a header line to the SectionOrder of `s`; more than 201 sections refuse the file.
void AppendSectionEntry(SectionState& s, const std::string& header, int16_t storeIndex);

// Reads the section whose header line (line `line` of the file) was just read, through its
// reader, and gives its SectionOrder entry: the header its writer claims and store index -1;
// an unknown section (or a known name with a number outside its range) is kept and the entry
// is the header as read with its store index. A header read under another one, and a known
// name whose data are kept unread, go into the read warnings (SectionState::ReadWarnings) with
// the line and the header as written. Does not touch SectionOrder.
SectionEntry ReadSectionAt(DataRead& ch, const std::string& header, std::size_t line);
// The sections of a file from the channel's position: lines that do not begin with ":" before
// the first section and within a section of no table are passed over, "::" ends the data part.
// The line after a section its reader read whole is a section header or the end of the file
// (blank lines to the end too); any other line, and a second file's header or version line, is
// refused with its line. Every header goes into SectionOrder, which is emptied
// first together with the unknown sections. Any error inside a section refuses the file: it is
// raised again as the bad-format error.
void ReadDataSections(DataRead& ch);

// For a reader that takes a few sections of a project file itself (the sub program's import):
// when `header` (line `line`, just read from the channel) opens a member or floor section, a
// table with a count, or one that gives the house's storeys (":GENERAL2", ":GENERAL9"), against
// which the levels of the members after it are held, it is read through its reader as
// ReadDataSections reads it, its records exactly its count and the line after them a section
// header or the end of the file (that line left to be read), and true is returned; false,
// reading nothing, for any other section. A fault refuses the file as ReadDataSections refuses
// it (SectionReadError naming the line). What the readers keep with a word goes into the read
// warnings (SectionState::ReadWarnings).
bool ReadCountedSection(DataRead& ch, const std::string& header, std::size_t line);

// The lines of a data file that begin a data file (its header code "Z02…" or a version line):
// the file's own, its first line and its version line on line 1 or 2 before any section, pass;
// any other is a second file written after the first one's end, and the file is refused
// naming it. Fed the lines no section reader takes and that are no line of a text.
class OwnHeadLines {
  public:
    // Line `n` (from 1) of the file, after a section header when `inSection`.
    void Check(const std::string& line, std::size_t n, bool inSection);

  private:
    bool versionSeen_ = false;
};

// After the last section of a file: the default timber table when the file had none, the
// canonical order for files before "Version 7.00", the ":GENERAL25" to ":GENERAL27" chain after
// ":GENERAL23", the floor codes of the cells in the memory code, and the order normalised: in
// the project a read filled, or the open project.
void CompleteSectionsAfterRead(const ProjectTarget& project);
void CompleteSectionsAfterRead();
// The section state of a new project: canonical order, nothing kept, no outside-program lines,
// no sub-program files.
void ResetSectionStateForNewProject();

// Writes SectionOrder entry `index` through its writer; `templateFile` leaves out the sections
// written into data files only. An entry no writer claims goes to WriteUnrecognisedSection.
void WriteSectionEntry(FileChannel& ch, int16_t index, bool templateFile);
// Every entry of SectionOrder in order. For a template the order is first reset to the canonical
// one, so a template holds no unknown section. ":TMLRUN" is not written here: the save routine
// writes it after the data part.
void WriteDataSectionsInOrder(FileChannel& ch, bool templateFile);

}  // namespace datafile

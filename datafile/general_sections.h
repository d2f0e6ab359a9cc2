#pragma once
// Readers and writers of the general-items sections of the project data file: ":COMMENT",
// ":GENERAL1" .. ":GENERAL27" (no 24) and the summary-sheet ":GAIYOU" sections.
//
// A reader is handed the read channel just after the section's header line and
// reads exactly its values; a writer writes the header line and the section. Both work on
// core::general() and follow the version texts of datafile::state(): LoadedVersionText on
// reading, DataVersionText on writing. They are built by what the sections hold: the project,
// site and grid (general_site_sections.cpp), loads (general_load_sections.cpp), design choices
// and limits (general_design_sections.cpp), hardware tables (general_hardware_sections.cpp),
// materials and the summary sheet (general_summary_sections.cpp); the dispatch by name in
// general_sections.cpp.
#include <string>

namespace datafile {

class DataRead;
class FileChannel;

void ReadComment(DataRead& ch);
void ReadGeneral1(DataRead& ch);
void ReadGeneral2(DataRead& ch);
void ReadGeneral3(DataRead& ch);
void ReadGeneral4(DataRead& ch);
void ReadGeneral5(DataRead& ch);
void ReadGeneral6(DataRead& ch);
void ReadGeneral7(DataRead& ch);
void ReadGeneral8(DataRead& ch);
void ReadGeneral9(DataRead& ch);
void ReadGeneral10(DataRead& ch);
void ReadGeneral11(DataRead& ch);
void ReadGeneral12(DataRead& ch);
void ReadGeneral13(DataRead& ch);
void ReadGeneral14(DataRead& ch);
void ReadGeneral15(DataRead& ch);
void ReadGeneral16(DataRead& ch);
void ReadGeneral17(DataRead& ch);
void ReadGeneral18(DataRead& ch);
void ReadGeneral19(DataRead& ch);
void ReadGeneral20(DataRead& ch);
void ReadGeneral21(DataRead& ch);
void ReadGeneral22(DataRead& ch);
void ReadGeneral23(DataRead& ch);
void ReadGeneral25(DataRead& ch);
void ReadGeneral26(DataRead& ch);
void ReadGeneral27(DataRead& ch);
void ReadGaiyou01060(DataRead& ch);
void ReadGaiyou01070(DataRead& ch);
void ReadGaiyou01120(DataRead& ch);

void WriteComment(FileChannel& ch);
void WriteGeneral1(FileChannel& ch);
void WriteGeneral2(FileChannel& ch);
void WriteGeneral3(FileChannel& ch);
void WriteGeneral4(FileChannel& ch);
void WriteGeneral5(FileChannel& ch);
void WriteGeneral6(FileChannel& ch);
void WriteGeneral7(FileChannel& ch);
void WriteGeneral8(FileChannel& ch);
void WriteGeneral9(FileChannel& ch);
void WriteGeneral10(FileChannel& ch);
void WriteGeneral11(FileChannel& ch);
void WriteGeneral12(FileChannel& ch);
void WriteGeneral13(FileChannel& ch);
void WriteGeneral14(FileChannel& ch);
void WriteGeneral15(FileChannel& ch);
void WriteGeneral16(FileChannel& ch);
void WriteGeneral17(FileChannel& ch);
void WriteGeneral18(FileChannel& ch);
void WriteGeneral20(FileChannel& ch);
void WriteGeneral21(FileChannel& ch);
void WriteGeneral22(FileChannel& ch);
void WriteGeneral23(FileChannel& ch);
void WriteGeneral25(FileChannel& ch);
void WriteGeneral26(FileChannel& ch);
void WriteGeneral27(FileChannel& ch);
void WriteGaiyou01060(FileChannel& ch);
void WriteGaiyou01070(FileChannel& ch);
// mode 0 ":GAIYOU01120", 1 ":GAIYOU01080", 2 ":GAIYOU01081", 3 ":GAIYOU01160",
// 4 ":GAIYOU02070", 5 ":GAIYOU05000"; other modes write nothing.
void WriteGaiyouSection(FileChannel& ch, int mode);
// mode 0 ":GENERAL19" of the data file; any other mode ":GAIYOU01103" of the output file.
void WriteMaterialTable(FileChannel& ch, int mode);

// Dispatch by the section header line as read (":GENERAL12", ":GAIYOU01060" ...). Returns
// false when the line names no general-items section. The summary sections that are
// recomputed after reading (":GAIYOU01080" ...) are claimed and nothing is read from them.
bool ReadGeneralSection(DataRead& ch, const std::string& header);
// Whether the general-items section of the header is one whose lines the reader passes over
// (its data are written anew from the model).
bool GeneralSectionPassedOver(const std::string& header);
// Dispatch of a section-order entry to its writer; false when no general-items writer
// claims the entry (compared on the whole text, exactly).
bool WriteGeneralSection(FileChannel& ch, const std::string& entry);

}  // namespace datafile

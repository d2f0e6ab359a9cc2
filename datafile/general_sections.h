#pragma once
// Readers and writers of the general-items sections of the project data file: ":COMMENT",
// ":GENERAL1" .. ":GENERAL27" (no 24) and the summary-sheet ":GAIYOU" sections.
//
// A reader is called with the current channel just after the section's header line and
// reads exactly its values; a writer writes the header line and the section. Both work on
// core::general() and follow the version texts of datafile::state(): LoadedVersionText on
// reading, DataVersionText on writing. They are built by what the sections hold: the project,
// site and grid (general_site_sections.cpp), loads (general_load_sections.cpp), design choices
// and limits (general_design_sections.cpp), hardware tables (general_hardware_sections.cpp),
// materials and the summary sheet (general_summary_sections.cpp); the dispatch by name in
// general_sections.cpp.
#include <string>

namespace datafile {

void ReadComment();
void ReadGeneral1();
void ReadGeneral2();
void ReadGeneral3();
void ReadGeneral4();
void ReadGeneral5();
void ReadGeneral6();
void ReadGeneral7();
void ReadGeneral8();
void ReadGeneral9();
void ReadGeneral10();
void ReadGeneral11();
void ReadGeneral12();
void ReadGeneral13();
void ReadGeneral14();
void ReadGeneral15();
void ReadGeneral16();
void ReadGeneral17();
void ReadGeneral18();
void ReadGeneral19();
void ReadGeneral20();
void ReadGeneral21();
void ReadGeneral22();
void ReadGeneral23();
void ReadGeneral25();
void ReadGeneral26();
void ReadGeneral27();
void ReadGaiyou01060();
void ReadGaiyou01070();
void ReadGaiyou01120();

void WriteComment();
void WriteGeneral1();
void WriteGeneral2();
void WriteGeneral3();
void WriteGeneral4();
void WriteGeneral5();
void WriteGeneral6();
void WriteGeneral7();
void WriteGeneral8();
void WriteGeneral9();
void WriteGeneral10();
void WriteGeneral11();
void WriteGeneral12();
void WriteGeneral13();
void WriteGeneral14();
void WriteGeneral15();
void WriteGeneral16();
void WriteGeneral17();
void WriteGeneral18();
void WriteGeneral20();
void WriteGeneral21();
void WriteGeneral22();
void WriteGeneral23();
void WriteGeneral25();
void WriteGeneral26();
void WriteGeneral27();
void WriteGaiyou01060();
void WriteGaiyou01070();
// mode 0 ":GAIYOU01120", 1 ":GAIYOU01080", 2 ":GAIYOU01081", 3 ":GAIYOU01160",
// 4 ":GAIYOU02070", 5 ":GAIYOU05000"; other modes write nothing.
void WriteGaiyouSection(int mode);
// mode 0 ":GENERAL19" of the data file; any other mode ":GAIYOU01103" of the output file.
void WriteMaterialTable(int mode);

// Dispatch by the section header line as read (":GENERAL12", ":GAIYOU01060" ...). Returns
// false when the line names no general-items section. The summary sections that are
// recomputed after reading (":GAIYOU01080" ...) are claimed and nothing is read from them.
bool ReadGeneralSection(const std::string& header);
// Whether the general-items section of the header is one whose lines the reader passes over
// (its data are written anew from the model).
bool GeneralSectionPassedOver(const std::string& header);
// Dispatch of a section-order entry to its writer; false when no general-items writer
// claims the entry (compared on the whole text, exactly).
bool WriteGeneralSection(const std::string& entry);

}  // namespace datafile

// The dispatch of the general-items sections to their readers and writers by the section
// name. The readers and writers are built in general_site_sections.cpp (the project, site and
// grid), general_load_sections.cpp (loads), general_design_sections.cpp (design choices and
// limits), general_hardware_sections.cpp (hardware tables) and general_summary_sections.cpp
// (materials and the summary sheet).
#include "datafile/general_sections.h"

#include <array>
#include <string>
#include <tuple>

#include "core/general_items.h"
#include "datafile/data_read.h"
#include "datafile/section_layouts.h"
#include "datafile/text_clean.h"

namespace datafile {

namespace {

// The header scan passes over as many name lines as these tables hold.
static_assert(std::tuple_size_v<decltype(core::GeneralItems::SpliceHardwareTable)> ==
              kSpliceHardwareEntries);
// The extra entry is index 0, which stays unused because joint rows are numbered from 1. A changed
// table size stops the build here until the constant used for the scan is changed with it.
static_assert(std::tuple_size_v<decltype(core::GeneralItems::JointHardwareTable)> ==
              kJointHardwareRows + 1);
static_assert(std::tuple_size_v<decltype(core::GeneralItems::ExchangeOrigin)> ==
              kExchangeOriginEntries);
static_assert(std::tuple_size_v<decltype(core::GeneralItems::ZoneFiles)> == kZoneFileLines);
// One more than the constant for the same reason: the tie-down entries start at 1.
static_assert(std::tuple_size_v<decltype(core::GeneralItems::TieDownHardwareKinds)> ==
              kTieDownHardwareEntries + 1);

}  // namespace

// ---------------------------------------------------------------- dispatch

namespace {
// One row ties a section name to its reader and writer. Both are plain function pointers, so a
// function that needs a further argument has to be wrapped.
struct SectionHandlers {
    const char* name;
    void (*read)(DataRead&);
    void (*write)(FileChannel&);
};
// Reads nothing and also serves as a mark: GeneralSectionPassedOver compares a row's reader with
// this very function. Another empty reader would not be recognised.
void Nothing(DataRead&) {}
// Fixes the second argument so that the call fits the table's write pointer.
void WriteGeneral19(FileChannel& ch) {
    WriteMaterialTable(ch, 0);
}
// This wrapper and the five after it pass a fixed number from 0 to 5 to one shared writer. The
// number chooses what is written, so it has to stay paired with the section name in the table.
void WriteGaiyou01120(FileChannel& ch) {
    WriteGaiyouSection(ch, 0);
}
void WriteGaiyou01080(FileChannel& ch) {
    WriteGaiyouSection(ch, 1);
}
void WriteGaiyou01081(FileChannel& ch) {
    WriteGaiyouSection(ch, 2);
}
void WriteGaiyou01160(FileChannel& ch) {
    WriteGaiyouSection(ch, 3);
}
void WriteGaiyou02070(FileChannel& ch) {
    WriteGaiyouSection(ch, 4);
}
void WriteGaiyou05000(FileChannel& ch) {
    WriteGaiyouSection(ch, 5);
}

// Names are compared whole, so ":GENERAL1" does not catch ":GENERAL11" and the order of the rows
// does not matter to the lookup. A new section needs its row here, or all three functions below
// treat it as unknown.
const SectionHandlers kSections[] = {
    {":COMMENT", ReadComment, WriteComment},
    {":GENERAL1", ReadGeneral1, WriteGeneral1},
    {":GENERAL2", ReadGeneral2, WriteGeneral2},
    {":GENERAL3", ReadGeneral3, WriteGeneral3},
    {":GENERAL4", ReadGeneral4, WriteGeneral4},
    {":GENERAL5", ReadGeneral5, WriteGeneral5},
    {":GENERAL6", ReadGeneral6, WriteGeneral6},
    {":GENERAL7", ReadGeneral7, WriteGeneral7},
    {":GENERAL8", ReadGeneral8, WriteGeneral8},
    {":GENERAL9", ReadGeneral9, WriteGeneral9},
    {":GENERAL10", ReadGeneral10, WriteGeneral10},
    {":GENERAL11", ReadGeneral11, WriteGeneral11},
    {":GENERAL12", ReadGeneral12, WriteGeneral12},
    {":GENERAL13", ReadGeneral13, WriteGeneral13},
    {":GENERAL14", ReadGeneral14, WriteGeneral14},
    {":GENERAL15", ReadGeneral15, WriteGeneral15},
    {":GENERAL16", ReadGeneral16, WriteGeneral16},
    {":GENERAL17", ReadGeneral17, WriteGeneral17},
    {":GENERAL18", ReadGeneral18, WriteGeneral18},
    {":GENERAL19", ReadGeneral19, WriteGeneral19},
    {":GENERAL20", ReadGeneral20, WriteGeneral20},
    {":GENERAL21", ReadGeneral21, WriteGeneral21},
    {":GENERAL22", ReadGeneral22, WriteGeneral22},
    {":GENERAL23", ReadGeneral23, WriteGeneral23},
    {":GENERAL25", ReadGeneral25, WriteGeneral25},
    {":GENERAL26", ReadGeneral26, WriteGeneral26},
    {":GENERAL27", ReadGeneral27, WriteGeneral27},
    {":GAIYOU01060", ReadGaiyou01060, WriteGaiyou01060},
    {":GAIYOU01070", ReadGaiyou01070, WriteGaiyou01070},
    {":GAIYOU01120", ReadGaiyou01120, WriteGaiyou01120},
    {":GAIYOU01080", Nothing, WriteGaiyou01080},
    {":GAIYOU01081", Nothing, WriteGaiyou01081},
    {":GAIYOU01160", Nothing, WriteGaiyou01160},
    {":GAIYOU02070", Nothing, WriteGaiyou02070},
    {":GAIYOU05000", Nothing, WriteGaiyou05000},
};
}  // namespace

bool ReadGeneralSection(DataRead& ch, const std::string& header) {
    // Blanks around the header are taken off before the comparison.
    std::string h = TrimBlanks(header);
    for (const auto& s : kSections)
        if (h == s.name) {
            // The reader starts at the section's body, with the header already taken. True means
            // that the name was found; on false nothing has been read, and the caller still has to
            // deal with the body.
            s.read(ch);
            return true;
        }
    return false;
}

// Tells whether a section is known but has its body left unread. False covers two cases: a section
// with a real reader, and a name not in the table.
bool GeneralSectionPassedOver(const std::string& header) {
    const std::string h = TrimBlanks(header);
    for (const auto& s : kSections)
        if (h == s.name) return s.read == Nothing;
    return false;
}

// The entry is compared as given, without trimming, so it must match the table's name exactly.
bool WriteGeneralSection(FileChannel& ch, const std::string& entry) {
    for (const auto& s : kSections)
        if (entry == s.name) {
            // True means that the writer was called, not that lines were written: WriteGeneral22
            // returns without output for versions before 6.00.
            s.write(ch);
            return true;
        }
    return false;
}

}  // namespace datafile

/*
 * Turns the general-items state into section text and back, so a test can compare the two sides.
 * The writer and the reader each set their own version field in the shared data-file state before
 * they open a channel. Neither resets the items themselves, so values from an earlier step stay
 * unless a section reader overwrites them.
 */
#pragma once
// Writing and reading general-items sections through a memory channel.
#include <string>
#include <vector>

#include "core/general_items.h"
#include "datafile/data_read.h"
#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/general_sections.h"

namespace testutil {

// The order matters when this list goes to WriteSections, which emits sections in the order given:
// :GAIYOU01120 comes before :GAIYOU01080, and :GENERAL23 is followed by :GENERAL25.
inline const std::vector<std::string>& AllGeneralSections() {
    static const std::vector<std::string> names = {
        ":COMMENT",     ":GENERAL1",    ":GENERAL2",    ":GENERAL3",    ":GENERAL4",
        ":GENERAL5",    ":GENERAL6",    ":GENERAL7",    ":GENERAL8",    ":GENERAL9",
        ":GENERAL10",   ":GENERAL11",   ":GENERAL12",   ":GENERAL13",   ":GENERAL14",
        ":GENERAL15",   ":GENERAL16",   ":GENERAL17",   ":GENERAL18",   ":GENERAL19",
        ":GENERAL20",   ":GENERAL21",   ":GENERAL22",   ":GENERAL23",   ":GENERAL25",
        ":GENERAL26",   ":GENERAL27",   ":GAIYOU01060", ":GAIYOU01070", ":GAIYOU01120",
        ":GAIYOU01080", ":GAIYOU01081", ":GAIYOU01160", ":GAIYOU02070", ":GAIYOU05000"};
    return names;
}

inline std::string WriteSections(const std::vector<std::string>& names,
                                 const char* version = datafile::kCurrentVersion) {
    datafile::state().DataVersionText = version;
    std::string text = datafile::WrittenText([&](datafile::FileChannel& ch) {
        for (const auto& n : names) datafile::WriteGeneralSection(ch, n);
    });
    // Puts back the current version, not the value found on entry, so a later write does not
    // inherit an older format.
    datafile::state().DataVersionText = datafile::kCurrentVersion;
    return text;
}

// Reads every section of the text the way the data-file reader walks a file: header lines
// go to their readers, lines a reader leaves are passed over.
inline void ReadSections(const std::string& text, const char* version = datafile::kCurrentVersion,
                         int16_t gridCount = datafile::kMaxGrid) {
    // Unlike the version in WriteSections, this one stays set after the call.
    datafile::state().LoadedVersionText = version;
    datafile::ReadWork work;
    // Must be set before the work is moved into the channel below.
    work.HeaderGridCount = gridCount;
    datafile::DataRead ch(datafile::FileChannel::ForReadingText(text), std::move(work));
    while (!ch.AtEnd()) {
        std::string line = ch.ReadLine();
        // The section reader takes its lines from the same channel, so the loop resumes wherever
        // it stopped.
        if (!line.empty() && line[0] == ':') datafile::ReadGeneralSection(ch, line);
    }
}

}  // namespace testutil

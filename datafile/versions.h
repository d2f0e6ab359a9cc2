#pragma once
// Version texts of the project data file: the versions this program reads, how each is
// checked, and the formats it can write.
//
// Version texts compare as plain texts, character code by character code, so "Version 4.833e"
// sorts between "Version 4.831" and "Version 4.84" and "Version 10.00" below "Version 8.12".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datafile {

// How a version text is read.
enum class VersionClass {
    OldNoHeader,    // may lack the "Z02" header line; old-format notice
    OldWithHeader,  // needs the header line; old-format notice
    Current,        // needs the header line; no notice
    Unknown,        // not a version this program wrote, yet not newer: bad format
    Newer,          // written by a newer program: refused with its own message
};

// The 88 accepted version texts, in the order of their classes.
std::vector<std::string> AcceptedVersionTexts();
VersionClass ClassOfVersion(const std::string& versionText);

// The fix-up of the early "Version 4.83x" texts: a text above "Version 4.83" and not above
// "Version 4.83i", other than "Version 4.831", becomes its first 12 characters, "3" and its
// last character ("Version 4.83e" -> "Version 4.833e").
std::string NormaliseVersionText(const std::string& versionText);

// True when the data in memory came from a version before the current one.
bool IsOlderDataVersion();

// A format the save commands write: version text and grid lines (0: the current grid).
struct WriteFormat {
    const char* versionText;
    int16_t gridLimit;
};
// The current format followed by the 13 older-format choices of the save menu (two of them
// are "Version 7.00", with 136 and with 181 grid lines).
const std::array<WriteFormat, 14>& WriteFormats();

// The warning shown before saving in an older version: what each format up to versionText
// cannot hold, and the grid it is cut down to when gridCount is below maxGrid.
std::string OlderFormatLossText(const std::string& versionText, int32_t gridCount, int32_t maxGrid,
                                int16_t slabReinforcementChoice, int16_t foundationKind);

}  // namespace datafile

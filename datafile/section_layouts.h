#pragma once
// The layouts of the sections' bodies: which lines of a section are texts (a line as typed,
// whatever it holds, "::" or a section's name too), which are lines of numbers and which
// counts. One table for the data part of a project file (per version, as the section readers
// and writers lay the sections out) and for the result part of a calculation output file
// (after its "::" line, as its writers lay it out). Every scan that tells a file's section
// headers from the lines of its texts follows it (SectionLineScanner); the readers and writers
// take the counts and version thresholds named here.
#include <array>
#include <cstdint>
#include <string>

namespace datafile {

// Whether a header line opens a counted text block (":GENERAL21", ":GENERAL23",
// ":GAIYOU01060", ":GAIYOU01070", ":GAIYOU01120", as the data-file reader names them).
bool IsCountedTextHeader(const std::string& line);

// The versions from which a section's body holds a text (or the text's form changes), as
// the section readers compare the file's version text: "from" a version is `>=`, "after" one
// is `>`. The readers and BodyLayoutOf both take them from here.
inline constexpr const char* kProjectNameFrom = "Version 2.0";         // ":GENERAL1"
inline constexpr const char* kSpecialLoadTextFrom = "Version 2.0";     // ":GENERAL6", by its length
inline constexpr const char* kGridSpacingsFrom = "Version 3.5";        // ":GENERAL2", name per line
inline constexpr const char* kDeadLoadTextsFrom = "Version 3.7";       // ":GENERAL4"
inline constexpr const char* kPenthouseFrom = "Version 4.69";          // ":GENERAL9"
inline constexpr const char* kFourCommentLinesFrom = "Version 5.116";  // ":COMMENT"
inline constexpr const char* kEightCommentLinesFrom = "Version 5.221";  // ":COMMENT"
inline constexpr const char* kLoadNamesFrom = "Version 5.21";     // ":HASHIRA", ":TSUKA", ":SHARI"
inline constexpr const char* kExchangeRefsFrom = "Version 5.35";  // ":HASHIRA", ":TSUKA", ":HARI"
inline constexpr const char* kSecondJointHalfFrom = "Version 5.92";  // ":GENERAL13"
inline constexpr const char* kMemberNotesFrom =
    "Version 5.95";  // ":KABE", ":TAIRYOKU_KABE", ":SHARI", ":NEDA_DIRECTION"
inline constexpr const char* kExchangeOriginsFrom = "Version 7.60";     // ":GENERAL26"
inline constexpr const char* kTwelveTimberKindsAfter = "Version 5.10";  // ":ORYOKUDO"
inline constexpr const char* kMaterialFlagsAfter = "Version 5.32";      // ":GENERAL19"

// The project texts of ":COMMENT", in the order of its lines, and how many of them a project
// file of the given version holds.
inline constexpr std::array<int, 8> kCommentTexts = {7, 4, 5, 6, 8, 9, 10, 11};
int32_t CommentTextCount(const std::string& versionText);

// The dead-load texts of ":GENERAL4": the roof's and the ceiling's, one per storey for the
// floors, the outer walls and the inner walls, then the "other" kinds, as many as a file of
// the given version holds (OtherKindCount, as many as ":GENERAL2" has floor uses for).
inline constexpr int kDeadLoadStoreyTexts = 3;
int32_t OtherKindCount(const std::string& versionText);
int32_t DeadLoadTextCount(const std::string& versionText);

// The lines of ":SUBFILE": the sub programs' files, then a reserved line.
inline constexpr int kSubfileLines = 4;

// Name lines of the general-items sections, each followed by a line of its numbers, as the
// readers and writers lay them out and the header scan passes over them: the tie-down hardware
// kinds of ":GENERAL11" (1..11); the splice hardware of ":GENERAL13" and the rows of each half
// of its joint hardware; the user live loads of ":GENERAL14" and the unused lines after them;
// the pairs of ":GENERAL17" and ":GENERAL22"; the origins of ":GENERAL26". ":GENERAL27" holds
// its zone files as lines.
inline constexpr int kTieDownHardwareEntries = 11;
inline constexpr int kSpliceHardwareEntries = 10;
inline constexpr int kJointHardwareRows = 10;
inline constexpr int kLiveLoadNameLines = 4 + 6;
inline constexpr int kNamePairs = 6;
inline constexpr int kExchangeOriginEntries = 2;
inline constexpr int kZoneFileLines = 4;

// The number of one-line texts (whole lines, as typed) that open a section of a project file of
// the given version, as the data-file reader reads them: the texts of ":COMMENT" and the four
// project texts of ":GENERAL1"; 0 for other headers.
int32_t OneLineTextCount(const std::string& header, const std::string& versionText);

// The lines of a section's body as the data-file reader takes them, for a file of the given
// version (BodyLayoutOf), or as the output file's writers write a section of its result part
// (ResultBodyLayoutOf): `head`, then `records` times `record`, each character one line: 'T' a text
// line (a line as typed, read whatever it holds), 'N' a line of numbers, 'C' a line of numbers
// whose first `countFields` numbers multiplied give `records`, 'L' a line with a number of
// characters that the text on the following lines holds, its line ends included. A section without
// texts gives no lines: its body is passed over up to the next line beginning ":".
struct SectionBodyLayout {
    std::string head;
    std::string record;
    int64_t records = 0;
    int countFields = 0;
};
SectionBodyLayout BodyLayoutOf(const std::string& header, const std::string& versionText,
                               int32_t gridCount);

// The layout of a section of an output file's result part; no lines (its body passed over up to
// the next line beginning ":") for a section without texts.
SectionBodyLayout ResultBodyLayoutOf(const std::string& header);

// Result-part sections whose writers write texts, with the counts their layouts hold:
// ":GAIYOU01010" the project texts (the entries of GeneralItems::ProjectTexts, in this order);
// ":GAIYOU01090" the program's name line and a line of numbers; ":GAIYOU01103" the material
// table (rows times columns of cells); ":GAIYOU01110", ":GAIYOU01111", ":GAIYOU01112"
// (concrete, reinforcing bars, timber kinds) a name line and a line of its values per entry;
// ":GAIYOU02010" the dead-load build-up's report lines; ":GAIYOU02020" per load block its name
// and kSummaryLoadRowLines lines of numbers; ":WHASHIRA" (storeys 1-4) per column the record of
// kColumnResultRecord, its second line the column's load name.
inline constexpr std::array<int, 9> kSummaryProjectTexts = {0, 5, 4, 6, 8, 9, 10, 1, 11};
inline constexpr int kSummaryLoadRowLines = 8;
inline constexpr const char* kColumnResultRecord = "NTNNNNNNNNNNN";

}  // namespace datafile

/*
 * Tells a scanner of project or output files which lines of a section body are free text, so that
 * a text beginning with ":" is not mistaken for a header. Both layout functions split the header
 * into name and number, then choose a pattern of line kinds; for project data the choice also
 * depends on the file's version text. The count functions supply the number of text lines, and the
 * section readers must consume the same lines as these patterns describe. An empty layout means
 * the body has no texts to protect and is passed over to the next line beginning ":".
 */
#include "datafile/section_layouts.h"

#include <algorithm>
#include <cstring>

#include "datafile/read_file.h"
#include "datafile/section_order.h"
#include "datafile/versions.h"

namespace datafile {

// The number is compared as an integer, so leading zeros do not matter: ":GAIYOU01060" splits into
// ":GAIYOU" and 1060.
bool IsCountedTextHeader(const std::string& line) {
    std::string name;
    int32_t n = 0;
    SplitTrailingNumber(line, name, n);
    if (name == ":GENERAL") return n == 21 || n == 23;
    if (name == ":GAIYOU") return n == 1060 || n == 1070 || n == 1120;
    return false;
}

// The steps add up to 1, 4 or 8 lines. Versions compare as text, character by character: "Version
// 5.21" is past "Version 5.116" but before "Version 5.221", so it gives 4.
int32_t CommentTextCount(const std::string& versionText) {
    return 1 + (versionText >= kFourCommentLinesFrom ? 3 : 0) +
           (versionText >= kEightCommentLinesFrom ? 4 : 0);
}

// The thresholds must be tested in rising order, since the first one above the version decides.
int32_t OtherKindCount(const std::string& versionText) {
    if (versionText < "Version 4.851") return 2;
    if (versionText < "Version 5.91") return 4;
    if (versionText < "Version 7.60") return 8;
    return 14;
}

// With three storeys this is 11 fixed texts plus the other kinds: 13 lines before "Version 4.851",
// 25 from "Version 7.60".
int32_t DeadLoadTextCount(const std::string& versionText) {
    return 2 + 3 * kDeadLoadStoreyTexts + OtherKindCount(versionText);
}

int32_t OneLineTextCount(const std::string& header, const std::string& versionText) {
    std::string name;
    int32_t n = 0;
    SplitTrailingNumber(header, name, n);
    // As ReadComment and ReadGeneral1 read them.
    if (name == ":COMMENT") return CommentTextCount(versionText);
    if (name == ":GENERAL" && n == 1) return (versionText >= kProjectNameFrom ? 1 : 0) + 3;
    return 0;
}

SectionBodyLayout BodyLayoutOf(const std::string& header, const std::string& v, int32_t gridCount) {
    std::string name;
    int32_t n = 0;
    SplitTrailingNumber(header, name, n);
    // "From" a version, as the section readers compare the file's version text.
    auto from = [&v](const char* version) { return v >= version; };
    auto texts = [](int64_t count) { return SectionBodyLayout{"", "T", count, 0}; };
    // Pairs of a name line and a line of its numbers.
    auto named = [](const std::string& head, int64_t count) {
        return SectionBodyLayout{head, "TN", count, 0};
    };
    // A count line, then each record's line of numbers and its text lines.
    auto records = [](const std::string& texts) {
        return SectionBodyLayout{"C", "N" + texts, 0, 1};
    };
    // Sections made only of one-line texts are settled here, which is why the switch below has no
    // case 1.
    const int64_t one = OneLineTextCount(header, v);
    if (one > 0) return texts(one);
    if (name == ":GENERAL") {
        switch (n) {
            case 2:
                // Four lines of numbers, then a line per grid interval of X and of Y that
                // begins with its name.
                if (!from(kGridSpacingsFrom)) return {};
                // A grid count of 31 gives 30 intervals each way, so 60 lines. The clamp turns a
                // count of 0 into no lines instead of a negative number and caps each direction at
                // 1000.
                return {"NNNN", "T", 2 * int64_t{std::clamp(gridCount - 1, 0, 1000)}, 0};
            case 4:
                return from(kDeadLoadTextsFrom) ? texts(DeadLoadTextCount(v)) : SectionBodyLayout{};
            case 6:
                // The special-load text: its length in characters, then the text.
                return from(kSpecialLoadTextFrom) ? SectionBodyLayout{"L", "", 0, 0}
                                                  : SectionBodyLayout{};
            case 9:
                return from(kPenthouseFrom) ? SectionBodyLayout{"NT", "", 0, 0}
                                            : SectionBodyLayout{};
            case 11:
                return named("NN", kTieDownHardwareEntries);
            // 10 splice pairs plus 10 joint pairs, or 20 joint pairs once the second half exists:
            // 20 or 30 pairs in all.
            case 13:
                return named("", kSpliceHardwareEntries +
                                     kJointHardwareRows * (from(kSecondJointHalfFrom) ? 2 : 1));
            case 14:
                return named("", kLiveLoadNameLines);
            case 17:
            case 22:
                return named("", kNamePairs);
            // The first two numbers of the count line are multiplied, so 3 rows by 4 columns give
            // 12 cell lines. The comparison is strict: a file of exactly "Version 5.32" has no
            // flags line.
            case 19:
                // Rows and columns, the rows' flags, then the cells.
                return {v > kMaterialFlagsAfter ? "CN" : "C", "T", 0, 2};
            case 26:
                return from(kExchangeOriginsFrom) ? named("", kExchangeOriginEntries)
                                                  : SectionBodyLayout{};
            case 27:
                return texts(kZoneFileLines);
            default:
                return {};
        }
    }
    if (name == ":SUBFILE") return texts(kSubfileLines);
    if (name == ":ORYOKUDO") return named("", v > kTwelveTimberKindsAfter ? 12 : 6);
    if (name == ":NEDA_DIRECTION" && IsLevelNumber(n))
        return from(kMemberNotesFrom) ? records("T") : SectionBodyLayout{};
    if (name == ":HARI" && IsLevelNumber(n))
        return from(kExchangeRefsFrom) ? records("T") : SectionBodyLayout{};
    // The two texts arrived separately, so a record is "N", then "NT" from the load names on, then
    // "NTT" from the exchange references on.
    if ((name == ":HASHIRA" && n >= 1 && n <= 4) ||
        (name == ":TSUKA" && (n == 0 || (n >= 11 && n <= 13))))
        return records(std::string(from(kLoadNamesFrom) ? "T" : "") +
                       (from(kExchangeRefsFrom) ? "T" : ""));
    if ((name == ":KABE" || name == ":TAIRYOKU_KABE") && n >= 1 && n <= 4)
        return from(kMemberNotesFrom) ? records("T") : SectionBodyLayout{};
    if (name == ":SHARI")
        return records(std::string(from(kLoadNamesFrom) ? "T" : "") +
                       (from(kMemberNotesFrom) ? "T" : ""));
    return {};
}

// Takes no version, unlike BodyLayoutOf: each header has a single layout here.
SectionBodyLayout ResultBodyLayoutOf(const std::string& header) {
    std::string name;
    int32_t n = 0;
    SplitTrailingNumber(header, name, n);
    auto texts = [](int64_t count) { return SectionBodyLayout{"", "T", count, 0}; };
    // A count line, then per entry its name line and a line of its values.
    const SectionBodyLayout named{"C", "TN", 0, 1};
    if (name == ":GAIYOU") {
        switch (n) {
            case 1010:
                return texts(static_cast<int64_t>(kSummaryProjectTexts.size()));
            case 1090:
                return {"TN", "", 0, 0};
            case 1103:
                return {"C", "T", 0, 2};
            case 1110:
            case 1111:
            case 1112:
                return named;
            case 2010:
                return {"C", "T", 0, 1};
            case 2020:
                // Each block takes nine lines, its name and eight of numbers, so a count of 3
                // covers 27 lines.
                return {"C", "T" + std::string(kSummaryLoadRowLines, 'N'), 0, 1};
            default:
                return {};
        }
    }
    if (name == ":WHASHIRA" && n >= 1 && n <= 4) return {"C", kColumnResultRecord, 0, 1};
    return {};
}

}  // namespace datafile

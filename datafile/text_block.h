#pragma once
// Counted text blocks of the data file: a key line, a line with the line count n, then the
// n lines of the text. Used for the multi-line free texts of the project.
//
// A line of such a text holds whatever was typed, also "::" or a section's name: the count
// alone tells where the text ends. Every reader that looks for section headers in a project's
// data therefore passes over the counted lines (SectionLineScanner).
#include <array>
#include <cstdint>
#include <string>

namespace datafile {

// Writes the key line and the block of the text onto the current channel. Trailing CR, LF,
// blanks and full-width blanks are left out; the caller's text is not changed. Every line end
// of the text is written as CR LF, a lone CR or LF too, as a reader splits lines; the count is
// the number of lines so written, so that the block always reads back whole.
void WriteTextBlock(const std::string& key, const std::string& text);
// Reads the count and exactly that many lines (after the key line), whatever they hold, and
// joins them with CR LF, without a line end after the last. A count of 0 or less gives the
// empty text. A count smaller than its text refuses the file: a line other than a blank one
// between the block and the next line beginning ":". The channel is left at that line.
std::string ReadTextBlock();

// Whether a header line opens a counted text block (":GENERAL21", ":GENERAL23",
// ":GAIYOU01060", ":GAIYOU01070", ":GAIYOU01120", as the data-file reader names them).
bool IsCountedTextHeader(const std::string& line);

// The project texts of ":COMMENT", in the order of its lines, and how many of them a project
// file of the given version holds.
inline constexpr std::array<int, 8> kCommentTexts = {7, 4, 5, 6, 8, 9, 10, 11};
int32_t CommentTextCount(const std::string& versionText);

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
// version: `head`, then `records` times `record`, each character one line: 'T' a text line (a
// line as typed, read whatever it holds), 'N' a line of numbers, 'C' a line of numbers whose
// first `countFields` numbers multiplied give `records`, 'L' a line with a number of characters
// that the text on the following lines holds, its line ends included. A section without texts gives
// no lines: its body is passed over up to the next line beginning ":".
struct SectionBodyLayout {
    std::string head;
    std::string record;
    int64_t records = 0;
    int countFields = 0;
};
SectionBodyLayout BodyLayoutOf(const std::string& header, const std::string& versionText,
                               int32_t gridCount);

// Tells the section headers of a project file (and the "::" line after its data part) from the
// lines of its texts, fed the file's lines one by one in order from the file's head, split as
// the file channel splits them: the counted texts, and the one-line texts of the sections'
// bodies (names, labels, notes, table cells) where the data-file reader takes them
// (BodyLayoutOf). The file's version, which decides the layouts, and its grid count are taken
// from its head as the data-file reader takes them. Reads a count as the data-file reader does:
// blank lines before it are passed over, and for a counted text what stands after the number on
// its line is the text's first line. A line beginning ":" where a line of numbers is due is a
// header (the reader would refuse the file there), and the scan goes on from it. The layouts
// are those of the data part of a project file (or of an output file's data part): they apply
// neither after the "::" line nor to a file that does not begin as a project file does.
class SectionLineScanner {
  public:
    // Whether `line`, the file's next line, begins ":" and is no line of a text.
    bool IsHeader(const std::string& line);
    // Whether `line`, the file's next line, is the "::" line that ends the data part.
    bool EndsDataPart(const std::string& line) {
        return IsHeader(line) && line.size() >= 2 && line[1] == ':';
    }

    // The caller has read the lines after the last header itself, at least the texts the
    // section opens with: the scan goes on at its next line.
    void BodyReadByCaller() {
        countNext_ = false;
        textLeft_ = 0;
        body_ = {};
        at_ = 0;
        charsLeft_ = 0;
    }
    // The caller has read `lines` whole lines of the current section's body itself, from the
    // line after the last one fed: the scan goes on at the next line as the section's layout
    // has it there (texts the caller did not read are still passed over). A text of a given
    // length counts as read whole once the caller has read a line of it.
    void LinesReadByCaller(int64_t lines) {
        if (lines <= 0) return;
        at_ += lines;
        charsLeft_ = 0;
    }

  private:
    // The next line of the body's layout ('\0' past its end), and a step past it.
    char NextKind() const;
    void Step();
    bool HeaderLine(const std::string& line);

    bool countNext_ = false;  // the count line of a counted text comes next
    int64_t textLeft_ = 0;    // counted text lines still to come
    SectionBodyLayout body_;  // the body of the current section
    int64_t at_ = 0;          // lines of the body's layout passed
    int64_t charsLeft_ = 0;   // characters of a text of a given length still to come
    int headLines_ = 0;    // lines of the file's head seen, up to the two that may hold the version
    std::string version_;  // the file's version text, as the reader normalises it
    int32_t gridCount_ = 31;  // as the file's first line gives it
    // The layouts of the project file's sections apply: the file's first line is a project
    // file's ("Z02…" or its version line; the sub program's files begin otherwise), and the
    // "::" that ends the data part has not come (the result sections have layouts of their own).
    bool projectData_ = true;
};

}  // namespace datafile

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

// The number of one-line texts (whole lines, as typed) that open a section of a project file of
// the given version, as the data-file reader reads them: the texts of ":COMMENT" and the four
// project texts of ":GENERAL1"; 0 for other headers.
int32_t OneLineTextCount(const std::string& header, const std::string& versionText);

// Tells the section headers of a project file (and the "::" line after its data part) from the
// lines of its counted texts and of the one-line texts that open ":COMMENT" and ":GENERAL1",
// fed the file's lines one by one in order from the file's head, split as the file channel
// splits them. The file's version, which decides how many one-line texts a section holds, is
// taken from its head as the data-file reader takes it. Reads the count as the data-file reader
// does: blank lines before it are passed over, and what stands after the number on its line is
// the text's first line.
class SectionLineScanner {
  public:
    // Whether `line`, the file's next line, begins ":" and is no line of a counted text.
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
    }

  private:
    bool countNext_ = false;  // the count line of a counted text comes next
    int64_t textLeft_ = 0;    // counted or one-line text lines still to come
    int headLines_ = 0;    // lines of the file's head seen, up to the two that may hold the version
    std::string version_;  // the file's version text, as the reader normalises it
};

}  // namespace datafile

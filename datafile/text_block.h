#pragma once
// Counted text blocks of the data file: a key line, a line with the line count n, then the
// n lines of the text. Used for the multi-line free texts of the project.
//
// A line of such a text holds whatever was typed, also "::" or a section's name: the count
// alone tells where the text ends. Every reader that looks for section headers in a project's
// data therefore passes over the counted lines (SectionLineScanner).
#include <cstdint>
#include <string>

#include "datafile/section_layouts.h"

namespace datafile {

class FileChannel;

// Writes the key line and the block of the text onto `ch`. Trailing CR, LF,
// blanks and full-width blanks are left out; the caller's text is not changed. Every line end
// of the text is written as CR LF, a lone CR or LF too, as a reader splits lines; the count is
// the number of lines so written, so that the block always reads back whole.
void WriteTextBlock(FileChannel& ch, const std::string& key, const std::string& text);
// Reads the count and exactly that many lines (after the key line), whatever they hold, and
// joins them with CR LF, without a line end after the last. A count of 0 or less gives the
// empty text. A count smaller than its text refuses the file: a line other than a blank one
// between the block and the next line beginning ":". The channel is left at that line.
std::string ReadTextBlock(FileChannel& ch);

// Tells the section headers of a project file (and the "::" line after its data part) from the
// lines of its texts, fed the file's lines one by one in order from the file's head, split as
// the file channel splits them: the counted texts, and the one-line texts of the sections'
// bodies (names, labels, notes, table cells) where the data-file reader takes them
// (BodyLayoutOf). The file's version, which decides the layouts, and its grid count are taken
// from its head as the data-file reader takes them. Reads a count as the data-file reader does:
// blank lines before it are passed over, and for a counted text what stands after the number on
// its line is the text's first line. A line beginning ":" where a line of numbers is due is a
// header (the reader would refuse the file there), and the scan goes on from it. The layouts
// are those of the data part of a project file (or of an output file's data part) and, after
// the "::" line, those of an output file's result part; they do not apply to a file that does
// not begin as a project file does.
class SectionLineScanner {
  public:
    // Whether `line`, the file's next line, begins ":" and is no line of a text.
    bool IsHeader(const std::string& line);
    // Whether the line last fed is a line of a text (whatever it holds).
    bool LastWasText() const { return text_; }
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

    bool text_ = false;       // the line last fed is a line of a text
    bool countNext_ = false;  // the count line of a counted text comes next
    int64_t textLeft_ = 0;    // counted text lines still to come
    SectionBodyLayout body_;  // the body of the current section
    int64_t at_ = 0;          // lines of the body's layout passed
    int64_t charsLeft_ = 0;   // characters of a text of a given length still to come
    int headLines_ = 0;    // lines of the file's head seen, up to the two that may hold the version
    std::string version_;  // the file's version text, as the reader normalises it
    int32_t gridCount_ = 31;  // as the file's first line gives it
    // The layouts of the sections apply: the file's first line is a project file's ("Z02…" or
    // its version line; the sub program's files begin otherwise).
    bool projectFile_ = true;
    // The "::" that ends the data part has come: the sections are those of an output file's
    // result part (ResultBodyLayoutOf).
    bool resultPart_ = false;
};

}  // namespace datafile

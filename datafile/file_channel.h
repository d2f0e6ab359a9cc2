#pragma once
// A file channel of the data-file routines.
//
// It reads and writes the way sequential BASIC file statements did: numeric and text fields
// separated by blanks, commas and line ends, text fields in double quotes, whole lines, and
// a given number of characters. Lines end with CR LF on disk. A read channel takes its lines
// as its text's line ends have them (core::LineEndFormOf: by the first line end, CR LF, LF
// alone or CR alone): in a CR LF file a CR or LF alone is a character of its line. Between
// numbers any CR or LF separates as a blank does. The file is CP932 on disk and UTF-8 in
// memory; a character counts as one whatever its byte width.
//
// A channel is a value: the open, save or output routine that reads or writes a file makes it
// (ForReading, ForWriting, ...) and hands it to each section reader and writer, and it goes
// with its owner, also when a read or write throws. Two channels never share anything, so two
// files can be read or written at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "core/line_ends.h"
#include "core/numbers.h"

namespace datafile {

class FileChannel {
  public:
    // Reading from a file (CP932) or from UTF-8 text held in memory.
    static std::unique_ptr<FileChannel> ForReading(const std::string& path);
    static std::unique_ptr<FileChannel> ForReadingText(std::string utf8);
    // Reading one line already taken from its file: every CR and LF in it is a character.
    static std::unique_ptr<FileChannel> ForReadingLine(std::string utf8);
    // Reading CP932 bytes held in memory: each text read is converted as it is taken, so that
    // the bytes are held once and never beside the whole text in UTF-8 (half-width katakana
    // triple in UTF-8). Reads as ForReadingText(Cp932ToUtf8(bytes)) does; Tell and Seek count
    // bytes of the CP932 form.
    static std::unique_ptr<FileChannel> ForReadingCp932(std::string bytes);
    // Writing to a file (CP932, written out by Close) or into memory (TakeText).
    static std::unique_ptr<FileChannel> ForWriting(const std::string& path);
    static std::unique_ptr<FileChannel> ForWritingText();

    bool reading() const { return reading_; }

    // ---- reading ----
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The rest of the current line without its line end; the line end is consumed. A CR or LF
    // that ends no line is part of the line.
    std::string ReadLine();
    // A one-line text (a name, a note) read as a whole line: the line without the CR and LF
    // characters it holds, as a window stores what is typed (core::StripLineBreaks).
    std::string ReadTextLine();
    // A text field: leading blanks skipped; runs to the next comma or line end, or, when it
    // begins with a double quote, to the closing quote. A field is a one-line text: CR and LF
    // characters in it are dropped. Trailing blanks are dropped.
    std::string ReadField();
    // A numeric field; empty lines before it are passed over as a sequential read does.
    double ReadNumber();
    // Above 1e30 the number reader's cap; beyond the single range a broken file, refused with
    // the number (datafile::SingleFromFile), naming the field by `caption` (the caption of the
    // box that types it) or, where it has none, by its place on its line.
    float ReadSingle(std::string_view caption = {});
    // Refused when it is no finite number (datafile::DoubleFromFile).
    double ReadDouble();
    // Rounded to the nearest integer, halves to even; out of range is the overflow error.
    int16_t ReadShort();
    int32_t ReadLong();
    // Exactly n characters (a double-byte character counts as one).
    std::string ReadChars(std::size_t n);
    // Passes over the rest of the current line when the read position is inside one; at the
    // start of a line (or at the end of the text) it does nothing. A record's reader calls it
    // after its last number so that the record's text line is read next.
    void SkipRestOfLine();
    // The next line of the current section into `line`; false at the end of the text or at
    // the next section's ":" line, which is left to be read next.
    bool ReadSectionLine(std::string& line);
    // The line (from 1) on which the last read began: where a refused file is shown to be wrong.
    std::size_t LastReadLine() const { return LineAt(lastRead_); }
    // Where the last read began (a byte position, as Tell), and the line (from 1) of a position.
    std::size_t LastReadAt() const { return lastRead_; }
    std::size_t LineAt(std::size_t pos) const;
    // Makes `pos` (a LastReadAt of before) the place refusals name, for a line read earlier and
    // taken apart now.
    void NameReadAt(std::size_t pos) { lastRead_ = pos; }
    // Byte position in the UTF-8 text, for returning to the start of a line.
    std::size_t Tell() const { return pos_; }
    void Seek(std::size_t pos) { pos_ = pos < text_.size() ? pos : text_.size(); }

    // ---- writing ----
    void Write(const std::string& text);           // as it stands, no line end
    void WriteLine(const std::string& text = {});  // text and CR LF
    void WriteShort(int32_t v);                    // print form " 2 ", "-3 "
    void WriteLong(int32_t v) { WriteShort(v); }
    void WriteSingle(float v);
    void WriteDouble(double v);
    // The text written so far (memory channels; a file channel holds it until Close).
    const std::string& Text() const { return text_; }
    std::string TakeText() { return std::move(text_); }
    // Writes a file channel's text to its file in CP932, through a temporary file that replaces
    // the previous one only when complete; a failure is a RunError naming the file and the
    // reason, and the previous file stays as it was.
    void Close();

    // The last number read as it is written (its first bytes, for a refusal of its value).
    std::string LastNumberText() const;
    // The last number read named by its place on its line ("3 番目の数値"), for a refusal.
    std::string LastNumberName() const;
    // The last number read as a single, refused beyond a single's range naming the field by
    // `caption`, or by its place on its line where it has none.
    float LastNumberAsSingle(double value, std::string_view caption = {}) const;

  private:
    FileChannel() = default;
    [[noreturn]] void PastEnd() const;
    void SkipBlanks();
    void EndField();
    // The text of bytes [start, start + n) as a read hands it out (UTF-8).
    std::string Taken(std::size_t start, std::size_t n) const;
    // The bytes of the character at `at`, never past `end`.
    std::size_t CharBytes(std::size_t at, std::size_t end) const;
    // The bytes of the line end that begins at `at`, 0 when none does.
    std::size_t LineEndAt(std::size_t at) const;
    // How many characters of a field that is no number the type-mismatch message shows.
    static constexpr std::size_t kShownFieldChars = 40;

    bool reading_ = true;
    bool cp932_ = false;  // text_ holds CP932 bytes (a reading channel only)
    core::LineEndForm form_ = core::LineEndForm::CrLf;  // how a read channel's lines end
    std::string path_;
    std::string text_;
    std::size_t pos_ = 0;
    std::size_t lastRead_ = 0;   // where the last read began
    std::size_t numberEnd_ = 0;  // where the last number read ended
    // How far LineAt has counted the lines: the reads go on through the text, so each line is
    // counted once however often a line is asked for.
    mutable core::LineMark lineMark_;
    bool closed_ = false;
};

// The text `write` leaves on a memory write channel of its own, handed to it; the channel goes
// with the call (also when `write` throws).
std::string WrittenText(const std::function<void(FileChannel&)>& write);

}  // namespace datafile

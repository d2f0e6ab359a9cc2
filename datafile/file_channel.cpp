#include "datafile/file_channel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <string_view>
#include <sstream>

#include "core/cp932.h"
#include "core/line_ends.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "core/text.h"
#include "datafile/field_rules.h"
#include "datafile/number_form.h"
#include "platform/files.h"
#include "platform/replacing_write.h"

namespace datafile {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
// A CR or LF of any kind: between numbers it separates them as a blank does.
bool IsBreakChar(char c) {
    return c == '\r' || c == '\n';
}
}  // namespace

std::unique_ptr<FileChannel> FileChannel::ForReading(const std::string& path) {
    // Only a regular file within the bound of a work file is read: a FIFO or device in its
    // place is refused at once.
    platform::WholeFile file = platform::ReadRegularFile(path, platform::kMaxWorkFileBytes);
    if (file.fault != platform::FileReadFault::None)
        throw core::RunError(file.fault == platform::FileReadFault::Missing
                                 ? core::errors::kFileNotFound
                                 : core::errors::kPathFileAccess,
                             core::FileRefusalText(file.fault, path));
    return ForReadingText(core::Cp932ToUtf8(file.bytes));
}

std::unique_ptr<FileChannel> FileChannel::ForReadingText(std::string utf8) {
    std::unique_ptr<FileChannel> c(new FileChannel);
    c->reading_ = true;
    c->text_ = std::move(utf8);
    c->form_ = core::LineEndFormOf(c->text_);
    return c;
}

std::unique_ptr<FileChannel> FileChannel::ForReadingLine(std::string utf8) {
    std::unique_ptr<FileChannel> c = ForReadingText(std::move(utf8));
    // Only CR LF ends a line of this form, and a line taken from a file holds none.
    c->form_ = core::LineEndForm::CrLf;
    return c;
}

std::unique_ptr<FileChannel> FileChannel::ForReadingCp932(std::string bytes) {
    std::unique_ptr<FileChannel> c = ForReadingText(std::move(bytes));
    c->cp932_ = true;
    return c;
}

std::string FileChannel::Taken(std::size_t start, std::size_t n) const {
    // The separators the reads look for (blanks, commas, quotes, line ends) are below 0x40, so
    // never the second byte of a double-byte character: a piece cut at them converts as it
    // would within the whole text.
    return cp932_ ? core::Cp932ToUtf8(text_.data() + start, n) : text_.substr(start, n);
}

std::unique_ptr<FileChannel> FileChannel::ForWriting(const std::string& path) {
    std::unique_ptr<FileChannel> c(new FileChannel);
    c->reading_ = false;
    c->path_ = path;
    // Room for a report file at once: growing a text of megabytes step by step copies it
    // again at every step and touches fresh memory each time. Pages not written cost nothing.
    c->text_.reserve(std::size_t{1} << 21);
    return c;
}

std::unique_ptr<FileChannel> FileChannel::ForWritingText() {
    std::unique_ptr<FileChannel> c(new FileChannel);
    c->reading_ = false;
    return c;
}

void FileChannel::PastEnd() const {
    throw core::RunError(core::errors::kInputPastEnd,
                         "ファイルの終わりを越えて読み込もうとしました。");
}

std::size_t FileChannel::LineEndAt(std::size_t at) const {
    return core::LineEndBytesAt(text_, at, form_);
}

std::string FileChannel::ReadLine() {
    if (AtEnd()) PastEnd();
    const std::size_t start = pos_;
    lastRead_ = start;
    const core::LineSpan line = core::LineFrom(text_, start, form_);
    pos_ = line.next;
    return Taken(start, line.end - start);
}

std::string FileChannel::ReadTextLine() {
    return core::StripLineBreaks(ReadLine());
}

bool FileChannel::ReadSectionLine(std::string& line) {
    if (AtEnd()) return false;
    const std::size_t at = Tell();
    line = ReadLine();
    if (!line.empty() && line[0] == ':') {
        Seek(at);
        return false;
    }
    return true;
}

void FileChannel::SkipRestOfLine() {
    if (AtEnd() || core::LineBeginsAt(text_, pos_, form_)) return;
    ReadLine();
}

void FileChannel::SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

// After a field: blanks, then one comma or one line end.
void FileChannel::EndField() {
    SkipBlanks();
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == ',')
        ++pos_;
    else
        pos_ += LineEndAt(pos_);
}

std::string FileChannel::ReadField() {
    if (AtEnd()) PastEnd();
    SkipBlanks();
    lastRead_ = pos_;
    std::string field;
    if (pos_ < text_.size() && text_[pos_] == '"') {
        ++pos_;
        std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '"' && LineEndAt(pos_) == 0) ++pos_;
        field = core::StripLineBreaks(Taken(start, pos_ - start));
        if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
        // Anything between the closing quote and the separator is dropped.
        while (pos_ < text_.size() && text_[pos_] != ',' && LineEndAt(pos_) == 0) ++pos_;
    } else {
        std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && LineEndAt(pos_) == 0) ++pos_;
        field = core::StripLineBreaks(Taken(start, pos_ - start));
        while (!field.empty() && IsBlank(field.back())) field.pop_back();
    }
    EndField();
    return field;
}

double FileChannel::ReadNumber() {
    // Blanks and whole line ends before a number are passed over.
    while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsBreakChar(text_[pos_]))) ++pos_;
    if (AtEnd()) PastEnd();
    std::size_t start = pos_;
    lastRead_ = start;
    while (pos_ < text_.size() && !IsBlank(text_[pos_]) && text_[pos_] != ',' &&
           !IsBreakChar(text_[pos_]))
        ++pos_;
    const std::size_t end = pos_;
    numberEnd_ = end;
    EndField();
    auto v = ParseDataNumber(std::string_view(text_).substr(start, end - start));
    if (!v) {
        // The field as the message shows it: its first characters only. A field of many
        // megabytes (a damaged file) would otherwise be copied and converted whole, for a box
        // that shows a few lines of it.
        std::size_t cut = start;
        for (std::size_t k = 0; k < kShownFieldChars && cut < end; ++k) cut += CharBytes(cut, end);
        throw core::RunError(
            core::errors::kTypeMismatch,
            "型が一致しません。: " + Taken(start, cut - start) + (cut < end ? "…" : ""));
    }
    return *v;
}

std::string FileChannel::LastNumberText() const {
    constexpr std::size_t kShownBytes = 4 * kShownFieldChars + 4;
    const std::size_t n = std::min(numberEnd_ - lastRead_, kShownBytes);
    return Taken(lastRead_, n);
}

std::string FileChannel::LastNumberName() const {
    // The numbers of its line before it, separated as a read separates them.
    std::size_t start = lastRead_;
    while (start > 0 && !IsBreakChar(text_[start - 1])) --start;
    std::size_t n = 1;
    bool inNumber = false;
    for (std::size_t k = start; k < lastRead_; ++k) {
        const bool gap = IsBlank(text_[k]) || text_[k] == ',';
        if (!gap && !inNumber) ++n;
        inNumber = !gap;
    }
    return NumberPlaceName(n);
}

float FileChannel::LastNumberAsSingle(double value, std::string_view caption) const {
    if (!(std::fabs(value) <= FLT_MAX))
        SingleFromFile(
            value, LastNumberText(),
            caption.empty() ? LastNumberName() : core::FieldInMessage(std::string(caption)));
    return SingleFromFile(value, LastNumberText());
}

float FileChannel::ReadSingle(std::string_view caption) {
    return LastNumberAsSingle(ReadNumber(), caption);
}

double FileChannel::ReadDouble() {
    const double v = ReadNumber();
    if (!std::isfinite(v)) DoubleFromFile(v, LastNumberText(), LastNumberName());
    return DoubleFromFile(v, LastNumberText());
}

int16_t FileChannel::ReadShort() {
    return core::ToShort(ReadNumber());
}
int32_t FileChannel::ReadLong() {
    return core::ToLong(ReadNumber());
}

std::size_t FileChannel::LineAt(std::size_t pos) const {
    return 1 + core::LineEndsBefore(text_, pos, form_, lineMark_);
}

std::string FileChannel::ReadChars(std::size_t n) {
    std::size_t start = pos_;
    lastRead_ = start;
    // A line end counts as the two characters of CR LF and is taken as CR LF, whatever form the
    // file's line ends have: a text's length counts its line ends as the programs write them,
    // so a file written with LF alone reads as its CR LF twin.
    std::string text;
    for (std::size_t k = 0; k < n; ++k) {
        if (AtEnd()) PastEnd();
        const std::size_t lineEnd = LineEndAt(pos_);
        if (lineEnd > 0 && (form_ != core::LineEndForm::CrLf || k + 1 < n)) {
            text += Taken(start, pos_ - start);
            text += k + 1 < n ? "\r\n" : "\r";
            if (k + 1 < n) ++k;
            pos_ += lineEnd;
            start = pos_;
            continue;
        }
        pos_ += CharBytes(pos_, text_.size());
    }
    return text + Taken(start, pos_ - start);
}

std::size_t FileChannel::CharBytes(std::size_t at, std::size_t end) const {
    if (cp932_) return core::Cp932CharBytes(text_.data() + at, end - at);
    unsigned char c = static_cast<unsigned char>(text_[at]);
    std::size_t len = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 1;
    return std::min(end - at, len);
}

void FileChannel::Write(const std::string& text) {
    text_ += text;
}
void FileChannel::WriteLine(const std::string& text) {
    text_ += text;
    text_ += "\r\n";
}
void FileChannel::WriteShort(int32_t v) {
    text_ += PrintFormInteger(v);
}
void FileChannel::WriteSingle(float v) {
    text_ += PrintFormSingle(v);
}
void FileChannel::WriteDouble(double v) {
    text_ += PrintFormDouble(v);
}

void FileChannel::Close() {
    if (reading_ || closed_ || path_.empty()) return;
    closed_ = true;
    // Through a temporary file: a write that fails leaves the previous file whole.
    std::string error;
    if (!platform::WriteFileReplacing(path_, core::Utf8ToCp932(text_), error))
        throw core::RunError(core::errors::kPathNotFound,
                             "ファイルに書き込めません（" + error + "）: " + path_);
}

std::string WrittenText(const std::function<void(FileChannel&)>& write) {
    const std::unique_ptr<FileChannel> channel = FileChannel::ForWritingText();
    write(*channel);
    return channel->TakeText();
}

}  // namespace datafile

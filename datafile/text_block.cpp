#include "datafile/text_block.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "datafile/file_channel.h"
#include "datafile/number_form.h"
#include "datafile/read_file.h"
#include "datafile/section_order.h"
#include "datafile/section_state.h"
#include "datafile/text_clean.h"
#include "datafile/versions.h"

namespace datafile {

namespace {

// The text with each line end, CR LF or a lone CR or LF, as CR LF; and the number of its lines.
std::string WithCrLfLines(const std::string& text, int32_t& lines) {
    std::string out;
    out.reserve(text.size() + 16);
    lines = text.empty() ? 0 : 1;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c != '\r' && c != '\n') {
            out.push_back(c);
            continue;
        }
        if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        out += "\r\n";
        ++lines;
    }
    return out;
}

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

void WriteTextBlock(FileChannel& ch, const std::string& key, const std::string& text) {
    int32_t n = 0;
    const std::string lines = WithCrLfLines(TrimTextEnd(text), n);
    // A text of blanks alone is no text.
    if (CountLines(lines) == 0) n = 0;
    ch.WriteLine(key);
    ch.WriteLine(std::to_string(n));  // the digits alone
    if (n > 0) ch.WriteLine(lines);
}

std::string ReadTextBlock(FileChannel& ch) {
    int32_t n = ch.ReadLong();
    std::string text;
    // The counted lines are text whatever they hold, a section's name or "::" too.
    // A CR or LF alone in a line (a file from elsewhere) is a line end of the text, as the
    // writer writes it: the text keeps its lines and reads back the same after a save.
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) text += "\r\n";
        int32_t lines = 0;
        text += WithCrLfLines(ch.ReadLine(), lines);
    }
    // A count smaller than its text would leave the rest of the text to the reader's passing
    // over of lines between sections: lost without a word. Blank lines lose nothing.
    while (!ch.AtEnd()) {
        const std::size_t at = ch.Tell();
        const std::string line = ch.ReadLine();
        if (!line.empty() && line[0] == ':') {
            ch.Seek(at);
            break;
        }
        if (line.find_first_not_of(" \t") != std::string::npos)
            BadFormat(std::to_string(n < 0 ? 0 : n) + " 行の文章の後に続きの行「" +
                      ShownLine(line) + "」があります（行数が文章より少なくなっています）。");
    }
    return text;
}

namespace {

// The product of the first `fields` numbers of a count line, as the number reader takes them;
// 0 when one is missing or no number (the reader refuses the file) or the product is negative.
int64_t CountOfLine(const std::string& line, int fields) {
    double product = 1;
    std::size_t at = 0;
    for (int f = 0; f < fields; ++f) {
        while (at < line.size() && (IsBlankChar(line[at]) || (f > 0 && line[at] == ','))) ++at;
        std::size_t end = at;
        while (end < line.size() && !IsBlankChar(line[end]) && line[end] != ',') ++end;
        const auto v = ParseDataNumber(std::string_view(line).substr(at, end - at));
        if (!v) return 0;
        product *= std::nearbyint(*v);
        at = end;
    }
    if (!(product >= 1)) return 0;
    return product > 2.0e9 ? int64_t{2000000000} : static_cast<int64_t>(product);
}

}  // namespace

char SectionLineScanner::NextKind() const {
    const auto head = static_cast<int64_t>(body_.head.size());
    if (at_ < head) return body_.head[static_cast<std::size_t>(at_)];
    const auto record = static_cast<int64_t>(body_.record.size());
    if (record == 0 || at_ - head >= body_.records * record) return '\0';
    return body_.record[static_cast<std::size_t>((at_ - head) % record)];
}

void SectionLineScanner::Step() {
    ++at_;
}

bool SectionLineScanner::HeaderLine(const std::string& line) {
    body_ = {};
    at_ = 0;
    if (line.empty() || line[0] != ':') return false;
    if (IsCountedTextHeader(line)) countNext_ = true;
    if (!projectFile_) return true;
    if (line.size() >= 2 && line[1] == ':') {
        resultPart_ = true;
        return true;
    }
    if (resultPart_) {
        body_ = ResultBodyLayoutOf(line);
        return true;
    }
    body_ = BodyLayoutOf(line, version_, gridCount_);
    return true;
}

bool SectionLineScanner::IsHeader(const std::string& line) {
    text_ = false;
    // The version line is the file's first line or, after a header code, its second.
    if (headLines_ < 2) {
        if (headLines_ == 0) {
            gridCount_ = HeadLineGridCount(line);
            projectFile_ = line.compare(0, 3, "Z02") == 0 || line.compare(0, 3, "Ver") == 0;
        }
        ++headLines_;
        if (version_.empty() && line.compare(0, 3, "Ver") == 0)
            version_ = NormaliseVersionText(core::Trim(line));
    }
    if (textLeft_ > 0) {
        --textLeft_;
        text_ = true;
        return false;
    }
    if (countNext_) {
        std::size_t at = 0;
        while (at < line.size() && IsBlankChar(line[at])) ++at;
        // The number reader passes over blank lines before the count.
        if (at == line.size()) return false;
        countNext_ = false;
        std::size_t end = at;
        while (end < line.size() && !IsBlankChar(line[end]) && line[end] != ',') ++end;
        const auto count = ParseDataNumber(std::string_view(line).substr(at, end - at));
        // No count: the reader refuses the file; the line is taken as any other.
        if (!count) return HeaderLine(line);
        const double whole = std::nearbyint(*count);
        textLeft_ = whole > 2.0e9 ? int64_t{2000000000} : whole < 1 ? 0 : int64_t(whole);
        // The reader's number field ends at blanks and one comma; the rest of the line is the
        // text's first line.
        while (end < line.size() && IsBlankChar(line[end])) ++end;
        if (end < line.size() && textLeft_ > 0) --textLeft_;
        return false;
    }
    if (charsLeft_ > 0) {
        // Each line of the text holds its characters and its line end (taken as the two of
        // CR LF: a text of lone line ends is left no later than it ends).
        int64_t chars = 2;
        for (unsigned char c : line)
            if ((c & 0xC0) != 0x80) ++chars;
        charsLeft_ -= chars;
        text_ = true;
        return false;
    }
    const char kind = NextKind();
    // A text line is text whatever it holds, "::" or a section's name too.
    if (kind == 'T') {
        Step();
        text_ = true;
        return false;
    }
    const bool colon = !line.empty() && line[0] == ':';
    if ((kind == 'N' || kind == 'C' || kind == 'L') && !colon) {
        // The number reader passes over blank lines.
        if (line.find_first_not_of(" \t") == std::string::npos) return false;
        if (kind == 'C') body_.records = CountOfLine(line, body_.countFields);
        if (kind == 'L') charsLeft_ = CountOfLine(line, 1);
        Step();
        return false;
    }
    return HeaderLine(line);
}

}  // namespace datafile

#include "datafile/text_block.h"

#include <cmath>

#include "core/text.h"
#include "datafile/file_channel.h"
#include "datafile/number_form.h"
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

void WriteTextBlock(const std::string& key, const std::string& text) {
    FileChannel& ch = Channel();
    int32_t n = 0;
    const std::string lines = WithCrLfLines(TrimTextEnd(text), n);
    // A text of blanks alone is no text.
    if (CountLines(lines) == 0) n = 0;
    ch.WriteLine(key);
    ch.WriteLine(std::to_string(n));  // the digits alone
    if (n > 0) ch.WriteLine(lines);
}

std::string ReadTextBlock() {
    FileChannel& ch = Channel();
    int32_t n = ch.ReadLong();
    std::string text;
    // The counted lines are text whatever they hold, a section's name or "::" too.
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) text += "\r\n";
        text += ch.ReadLine();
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
            BadFormat("a text of " + std::to_string(n < 0 ? 0 : n) +
                      " lines is followed by more of its text: " + ShownLine(line));
    }
    return text;
}

bool IsCountedTextHeader(const std::string& line) {
    std::string name;
    int32_t n = 0;
    SplitTrailingNumber(line, name, n);
    if (name == ":GENERAL") return n == 21 || n == 23;
    if (name == ":GAIYOU") return n == 1060 || n == 1070 || n == 1120;
    return false;
}

int32_t CommentTextCount(const std::string& versionText) {
    return 1 + (versionText >= "Version 5.116" ? 3 : 0) + (versionText >= "Version 5.221" ? 4 : 0);
}

int32_t OneLineTextCount(const std::string& header, const std::string& versionText) {
    std::string name;
    int32_t n = 0;
    SplitTrailingNumber(header, name, n);
    // As ReadComment and ReadGeneral1 read them.
    if (name == ":COMMENT") return CommentTextCount(versionText);
    if (name == ":GENERAL" && n == 1) return (versionText >= "Version 2.0" ? 1 : 0) + 3;
    return 0;
}

bool SectionLineScanner::IsHeader(const std::string& line) {
    // The version line is the file's first line or, after a header code, its second.
    if (headLines_ < 2) {
        ++headLines_;
        if (version_.empty() && line.compare(0, 3, "Ver") == 0)
            version_ = NormaliseVersionText(core::Trim(line));
    }
    if (textLeft_ > 0) {
        --textLeft_;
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
        if (!count) return !line.empty() && line[0] == ':';
        const double whole = std::nearbyint(*count);
        textLeft_ = whole > 2.0e9 ? int64_t{2000000000} : whole < 1 ? 0 : int64_t(whole);
        // The reader's number field ends at blanks and one comma; the rest of the line is the
        // text's first line.
        while (end < line.size() && IsBlankChar(line[end])) ++end;
        if (end < line.size() && textLeft_ > 0) --textLeft_;
        return false;
    }
    if (line.empty() || line[0] != ':') return false;
    if (IsCountedTextHeader(line)) countNext_ = true;
    // A project's name or comment is a line as typed, "::" or a section's name too.
    textLeft_ = OneLineTextCount(line, version_);
    return true;
}

}  // namespace datafile

#include "print/sub_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "calc/driver/general_check.h"
#include "calc/driver/run_sequence.h"
#include "calc/nvalue/nvalue_file.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/datafile_state.h"
#include "datafile/read_file.h"
#include "datafile/section_state.h"
#include "datafile/text_block.h"
#include "platform/files.h"

namespace print {

namespace {

bool SubFileFound(const std::string& path) {
    try {
        std::error_code ec;
        const bool found = std::filesystem::is_regular_file(platform::ResolvePath(path), ec);
        return found && !ec;
    } catch (const std::exception&) {
        return false;  // a path the file system cannot take counts as missing
    }
}

// Something is there under the name, but no regular file (a folder, FIFO or device).
bool SubFileIsNoFile(const std::string& path) {
    try {
        std::error_code ec;
        const std::filesystem::path p = platform::ResolvePath(path);
        return std::filesystem::exists(p, ec) && !ec && !std::filesystem::is_regular_file(p, ec);
    } catch (const std::exception&) {
        return false;
    }
}

bool SubLineStarts(const std::string& line, const char* head) {
    return line.rfind(head, 0) == 0;
}

// The numbers of a version text ("Version 8.12" gives 8, 12); empty when it holds none.
std::vector<long> SubVersionNumbers(const std::string& versionText) {
    std::vector<long> numbers;
    size_t at = versionText.find_first_of("0123456789");
    while (at != std::string::npos && at < versionText.size()) {
        long value = 0;
        size_t digits = 0;
        while (at < versionText.size() && versionText[at] >= '0' && versionText[at] <= '9' &&
               digits < 9) {
            value = value * 10 + (versionText[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0) break;
        numbers.push_back(value);
        if (at + 1 < versionText.size() && versionText[at] == '.' && versionText[at + 1] >= '0' &&
            versionText[at + 1] <= '9')
            ++at;
        else
            break;
    }
    return numbers;
}

// -1, 0 or 1 as the version `a` is older than, the same as or newer than `b`; missing parts
// count as 0.
int SubCompareVersions(const std::vector<long>& a, const std::vector<long>& b) {
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const long x = i < a.size() ? a[i] : 0;
        const long y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

int16_t OutputVersionStatus(const std::string& output) {
    const std::string version = OutputFileVersion(output);
    const std::vector<long> numbers = SubVersionNumbers(core::UpperCase(version));
    if (version.empty() || numbers.empty()) return 3;
    const int order = SubCompareVersions(numbers, SubVersionNumbers(datafile::kCurrentVersion));
    return order < 0 ? 4 : order > 0 ? 5 : 0;
}

int16_t NValueFormatStatus(const std::string& output) {
    const int16_t format = calc::CheckNValueFile(platform::ResolvePath(output).string());
    if (format == -1) return 3;
    if (format < 100) return 4;
    return format < 200 ? 0 : 5;
}

}  // namespace

int16_t SubTableState(const std::string& line) {
    if (line == ";Tstart-部材") return kSubStateMembers;
    if (line == ";Tstart-基礎") return kSubStateFoundation;
    if (line == ";Tstart-地中梁") return kSubStateGroundBeam;
    if (line == ";Tstart-土台") return kSubStateSill;
    if (line == ";Tstart-除外") return kSubStateLeftOut;
    if (SubLineStarts(line, ";Tend")) return kSubStateNone;
    return -1;
}

SubProgramLink& subProgramLink() {
    static SubProgramLink link;
    return link;
}

std::string LinkedFilePath(const std::string& path) {
    return SubFilePath(1, path, datafile::ProjectFolder());
}

std::string SubResultPath(const std::string& entry) {
    if (entry.empty()) return {};
    std::string path = entry;
    if (core::UpperCase(core::FileNameExtension(path)) == ".J2D")
        path = core::StripFileExtension(path) + ".J2O";
    return LinkedFilePath(path);
}

LinkedFileReader::LinkedFileReader(const std::string& path, uint64_t start) {
    if (!SubFileFound(path)) {
        // Read as missing either way; the reason tells a folder, FIFO or device apart.
        missing_ = true;
        std::error_code ec;
        bool there = false;
        try {
            there = std::filesystem::exists(platform::ResolvePath(path), ec) && !ec;
        } catch (const std::exception&) {
        }
        error_ = core::FileReadFaultText(there ? platform::FileReadFault::NotRegular
                                               : platform::FileReadFault::Missing);
        return;
    }
    try {
        in_.open(platform::ResolvePath(path), std::ios::binary);
    } catch (const std::exception& e) {
        error_ = e.what();
        return;
    }
    opened_ = static_cast<bool>(in_);
    if (!opened_) {
        error_ = std::strerror(errno);
        return;
    }
    // The form of the file's line ends, by its first one: read from the file's head whatever
    // place the reading begins at, so that every page of a file splits its lines alike.
    {
        std::string head;
        std::streambuf& buffer = *in_.rdbuf();
        for (int c = buffer.sbumpc();
             c != std::char_traits<char>::eof() && head.size() <= kMaxLinkedLineBytes;
             c = buffer.sbumpc()) {
            head.push_back(static_cast<char>(c));
            if (c == '\n') break;
            if (c == '\r') {
                if (buffer.sgetc() == '\n') head.push_back('\n');
                break;
            }
        }
        form_ = core::LineEndFormOf(head);
        if (buffer.pubseekpos(0, std::ios::in) != std::streampos(0)) {
            ended_ = true;
            error_ = "ファイルの先頭に戻れません。";
            return;
        }
    }
    if (start > 0) {
        const auto at = static_cast<std::streamoff>(start);
        if (in_.rdbuf()->pubseekpos(at, std::ios::in) != std::streampos(at)) {
            ended_ = true;
            error_ = "ファイルの " + std::to_string(start) + " バイト目に移れません。";
            return;
        }
        offset_ = start;
    }
}

bool LinkedFileReader::Next(std::string& line) {
    line.clear();
    if (!opened_ || ended_) return false;
    std::streambuf& buffer = *in_.rdbuf();
    raw_.clear();
    int c = buffer.sbumpc();
    if (c == std::char_traits<char>::eof()) {
        ended_ = true;
        return false;
    }
    // Whether the CR or LF just taken ends the line, as the file's form has it; a CR LF always
    // does (and is taken whole).
    auto endsLine = [&](int ch) {
        if (ch == '\r') {
            if (buffer.sgetc() == '\n') return true;
            return form_ == core::LineEndForm::Cr;
        }
        return ch == '\n' && form_ == core::LineEndForm::Lf;
    };
    while (c != std::char_traits<char>::eof() && !endsLine(c)) {
        if (raw_.size() >= kMaxLinkedLineBytes) {
            ended_ = true;
            error_ = std::to_string(lineNumber_ + 1) + " 行目が長すぎます（" +
                     std::to_string(kMaxLinkedLineBytes) + " バイトを超えます）。";
            return false;
        }
        raw_.push_back(static_cast<char>(c));
        c = buffer.sbumpc();
    }
    offset_ += raw_.size();
    if (c != std::char_traits<char>::eof()) ++offset_;
    if (c == '\r' && buffer.sgetc() == '\n') {
        buffer.sbumpc();
        ++offset_;
    }
    ++lineNumber_;
    line = core::Cp932ToUtf8(raw_);
    return true;
}

std::string OutputFileVersion(const std::string& path) {
    // The header is the first two lines.
    LinkedFileReader file(path);
    std::string text, line;
    for (int i = 0; i < 2 && file.Next(line); ++i) text += line + "\r\n";
    if (!file.Error().empty() || text.empty()) return {};
    datafile::FileHeader header;
    std::string error;
    if (datafile::ParseFileHeader(text, path, header, error) != 0) return {};
    return header.versionText;
}

namespace {

// Lines of a linked file kept for a comparison, at most the bytes a project file may have.
class KeptLines {
  public:
    bool Add(const std::string& line) {
        bytes_ += line.size() + 2;
        if (bytes_ > platform::kMaxOutsideFileBytes) return false;
        lines.push_back(line);
        return true;
    }
    std::vector<std::string> lines;

  private:
    uint64_t bytes_ = 0;
};

// The head of a result file: the lines of its data part, and the outside detail program's
// section (":TMLRUN" and its lines) that the main program's output keeps as its last. False
// when it has no data part or cannot be read whole.
bool ReadResultHead(const std::string& path, KeptLines& head, KeptLines& tmlrun) {
    LinkedFileReader file(path);
    if (!file.Opened()) return false;
    std::string line;
    // A main program's counted texts may hold a line "::" of their own, and the texts of its
    // result part (the project's name, a timber kind's) a line ":TMLRUN".
    datafile::SectionLineScanner scanner;
    for (;;) {
        if (!file.Next(line)) return false;
        if (scanner.EndsDataPart(line)) break;
        if (!head.Add(line)) return false;
    }
    bool inTmlrun = false;
    while (file.Next(line)) {
        inTmlrun = inTmlrun || (scanner.IsHeader(line) && line == ":TMLRUN");
        if (inTmlrun && !tmlrun.Add(line)) return false;
    }
    return file.Error().empty();
}

bool ReadAllLines(const std::string& path, KeptLines& lines) {
    LinkedFileReader file(path);
    if (!file.Opened()) return false;
    std::string line;
    while (file.Next(line))
        if (!lines.Add(line)) return false;
    return file.Error().empty();
}

// A field that is a number as the readers write and read one: an optional sign, digits with
// at most one point, an optional exponent. Its value through `value`.
bool NumberField(const std::string& field, double& value) {
    size_t at = 0;
    if (at < field.size() && (field[at] == '-' || field[at] == '+')) ++at;
    size_t digits = 0;
    bool point = false;
    for (; at < field.size(); ++at) {
        const char c = field[at];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (at < field.size() && (field[at] == 'E' || field[at] == 'e')) {
        size_t e = at + 1;
        if (e < field.size() && (field[e] == '-' || field[e] == '+')) ++e;
        const size_t first = e;
        while (e < field.size() && field[e] >= '0' && field[e] <= '9') ++e;
        if (e == first) return false;
        at = e;
    }
    if (at != field.size()) return false;
    value = std::strtod(field.c_str(), nullptr);
    return std::isfinite(value);
}

std::vector<std::string> BlankFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != ' ') ++at;
        if (at > start) fields.push_back(line.substr(start, at - start));
    }
    return fields;
}

// Two lines of data that say the same: the same text, or both made of numbers only, as many
// and of the same values (" 0.5  2 " and ".5 2.0"). A line holding a text compares as text.
bool SameDataLine(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const std::vector<std::string> fa = BlankFields(a);
    const std::vector<std::string> fb = BlankFields(b);
    if (fa.empty() || fa.size() != fb.size()) return false;
    for (size_t k = 0; k < fa.size(); ++k) {
        double va = 0, vb = 0;
        if (!NumberField(fa[k], va) || !NumberField(fb[k], vb) || va != vb) return false;
    }
    return true;
}

// The comparison of the lines themselves: the head line by line with the data file, the
// writing release's line (the third) passed over; the data file ends there or goes on with
// the outside detail program's section the output kept at its end.
bool SameLines(const KeptLines& head, const KeptLines& tmlrun, const KeptLines& data) {
    constexpr size_t kProgramLine = 2;  // from 0
    const auto& h = head.lines;
    const auto& d = data.lines;
    if (d.size() < h.size()) return false;
    for (size_t k = 0; k < h.size(); ++k)
        if (k != kProgramLine && !SameDataLine(h[k], d[k])) return false;
    const std::vector<std::string> rest(d.begin() + static_cast<std::ptrdiff_t>(h.size()), d.end());
    if (rest.empty()) return true;
    if (rest.size() != tmlrun.lines.size()) return false;
    return std::equal(rest.begin(), rest.end(), tmlrun.lines.begin());
}

std::string Cp932Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return core::Utf8ToCp932(text);
}

// A main program's project file and its output (the sub program's files have a format of
// their own).
bool IsProjectData(const std::string& resultFile, const std::string& dataFile) {
    return core::UpperCase(core::FileNameExtension(dataFile)) == ".JDT" ||
           core::UpperCase(core::FileNameExtension(resultFile)) == ".JDO";
}

}  // namespace

bool ResultsMatchData(const std::string& resultFile, const std::string& dataFile) {
    KeptLines head, tmlrun, data;
    if (!ReadResultHead(resultFile, head, tmlrun) || !ReadAllLines(dataFile, data)) return false;
    if (IsProjectData(resultFile, dataFile)) {
        // What the two hold, each read as a project is read and written as a save writes it.
        std::vector<std::string> result = head.lines;
        result.insert(result.end(), tmlrun.lines.begin(), tmlrun.lines.end());
        std::string calculated, saved;
        if (datafile::ProjectDataAsWritten(Cp932Text(result), dataFile, calculated) &&
            datafile::ProjectDataAsWritten(Cp932Text(data.lines), dataFile, saved))
            return calculated == saved;
        // A head the reader refuses is compared as it stands.
    }
    return SameLines(head, tmlrun, data);
}

std::string StaleResultsText(const std::string& resultFile, const std::string& dataFile,
                             const std::string& program) {
    return "計算結果 " + resultFile + "\r\n" + "は、データファイル " + dataFile + "\r\n" +
           "に今保管されているデータとは違うデータから計算されています。" + "\r\n" + program +
           "でこのデータファイルを開いて計算し直し、保管してください。";
}

int16_t ScanSubProgramResult(const std::string& path) {
    SubProgramLink& link = subProgramLink();
    link.SubResultFoundationKind = 0;
    LinkedFileReader file(path);
    int16_t flags = 0;
    bool body = false;
    std::string line;
    while (file.Next(line)) {
        if (!body) {
            body = SubLineStarts(line, "::");
            continue;
        }
        if (!SubLineStarts(line, ";")) {
            if (line.find("地業") == std::string::npos) continue;
            if (line.find("べた基礎") != std::string::npos)
                link.SubResultFoundationKind = 2;
            else if (line.find("布基礎") != std::string::npos)
                link.SubResultFoundationKind = 1;
            continue;
        }
        const int16_t state = SubTableState(line);
        if (state == kSubStateMembers) flags |= 1;
        if (state >= kSubStateFoundation) flags |= 2;
        if (state == kSubStateLeftOut) flags |= 4;
    }
    return flags;
}

int16_t SubFileStatus(int16_t kind, const std::string& file) {
    const std::string dataFile = LinkedFilePath(file);
    if (!SubFileFound(dataFile)) return SubFileIsNoFile(dataFile) ? 6 : 1;
    const char* extension = kind == 3 ? ".JDN" : kind == 4 ? ".JDO" : ".J2O";
    const std::string companion = core::StripFileExtension(dataFile) + extension;
    if (!SubFileFound(companion)) return SubFileIsNoFile(companion) ? 7 : 2;
    if (kind == 3) return NValueFormatStatus(companion);
    if (kind == 4) return OutputVersionStatus(companion);
    const int16_t flags = ScanSubProgramResult(companion);
    // The table of members the sub program did not design, standing alone, is a result of
    // either part.
    if (kind == 1) return (flags & 5) != 0 ? 0 : 3;
    if ((flags & 6) == 0) return 3;
    const int16_t found = subProgramLink().SubResultFoundationKind;
    if (core::plan().StructureKind == 1 && found != 0 && found != core::general().FoundationKind)
        return 16;
    return 0;
}

void ReadSubProgramMembers(int16_t kind, core::Indexed<int16_t, 1, 12>& flags) {
    if (kind != 1 && kind != 2) return;
    const std::string path =
        SubResultPath(datafile::sections().SubProgramFiles[static_cast<size_t>(kind - 1)]);
    if (path.empty()) return;
    LinkedFileReader file(path);
    if (file.Missing()) return;  // a missing file is passed over
    // The species' names, pair k of the first ":ORYOKUDO" (a name line and a line of strengths;
    // a name counts once its strengths follow). The strengths are not compared: a kind of the
    // same name is the species. The use flags are the line after the first ":USEBUZAI".
    std::array<std::string, 13> names;
    enum class Species { Before, Name, Strengths, Done } species = Species::Before;
    int pair = 0;
    std::string name, line, useLine;
    bool useFound = false, useRead = false;
    while (file.Next(line)) {
        if (useFound && !useRead) {
            useLine = line;
            useRead = true;
        }
        if (!useFound && SubLineStarts(line, ":USEBUZAI")) useFound = true;
        switch (species) {
            case Species::Before:
                if (SubLineStarts(line, ":ORYOKUDO")) species = Species::Name;
                break;
            case Species::Name:
                if (SubLineStarts(line, ":")) {
                    species = Species::Done;
                } else {
                    name = line;
                    species = Species::Strengths;
                }
                break;
            case Species::Strengths:
                if (SubLineStarts(line, ":")) {
                    species = Species::Done;
                } else {
                    if (++pair <= 12) names[static_cast<size_t>(pair)] = core::Trim(name);
                    species = Species::Name;
                }
                break;
            case Species::Done:
                break;
        }
    }
    auto passOver = [&path](const std::string& why) {
        core::AddCalcMessage(std::string(calc::kWarningPrefix) + "副プログラムの結果 " + path +
                                 " は読み込めないので、使用材種に含めません。(" + why + ")",
                             -1, -1, -1, -1, -1, -1);
    };
    if (!file.Error().empty()) {
        passOver(file.Error());
        return;
    }
    if (!useRead) return;
    std::vector<int32_t> used(12, 0);
    int16_t count = 0;
    try {
        count = core::SplitIntegers(useLine, used);
    } catch (const core::RunError& e) {
        passOver(":USEBUZAI " + e.text);
        return;
    }
    const auto& table = core::general().TimberStrengthTable;
    for (int timber = 1; timber <= 12; ++timber) {
        const std::string kindName = core::Trim(table[static_cast<size_t>(timber)].Name);
        if (flags[timber] != 0 || kindName.empty() || kindName == "-") continue;
        for (int k = 1; k <= 12 && k <= count; ++k) {
            if (used[static_cast<size_t>(k - 1)] != 0 &&
                names[static_cast<size_t>(k)] == kindName) {
                flags[timber] = -1;
                break;
            }
        }
    }
}

void InstallSubProgramLink() {
    calc::subProgramTimberHooks().markSubProgramTimberKinds =
        [](core::Indexed<int16_t, 1, 12>& flags) {
            ReadSubProgramMembers(1, flags);
            ReadSubProgramMembers(2, flags);
        };
}

}  // namespace print

#include "datafile/outside_sections.h"

#include <algorithm>
#include <string>

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/section_io.h"
#include "datafile/section_layouts.h"
#include "datafile/member_sections.h"
#include "datafile/section_order.h"
#include "datafile/section_state.h"
#include "datafile/sub_file_path.h"
#include "datafile/text_block.h"
#include "platform/files.h"

namespace datafile {

namespace {

using namespace io;

// The outside program keeps its lines in a list counted in 16 bits.
constexpr std::size_t kTmlrunLineLimit = 32767;

bool IsBraceBlock(const std::string& line) {
    return core::UpperCase(core::Trim(line)).rfind("%HIUCHI", 0) == 0;
}

// Level of a brace block, -1 when it names none of levels 0-4.
int BraceBlockLevel(const std::string& line) {
    std::string name;
    int32_t level = 0;
    SplitTrailingNumber(core::Trim(line), name, level);
    return level >= 0 && level <= 4 ? level : -1;
}

// Number of braces on the line after a block's header. A count that is negative or does not fit
// 16 bits cannot size the table: the file is refused.
int16_t BraceCount(const std::vector<std::string>& lines, std::size_t at) {
    const std::string text = at < lines.size() ? core::Trim(lines[at]) : std::string();
    const double v = core::ParseNumberOf(text);
    if (!(v > -0.5 && v < 32767.5))
        BadFormat("筋かいの数「" + ShownLine(text) + "」が正しくありません。");
    return core::ToShort(v);
}

// A brace's grid index: within the grid tables. The outside program's block may name more
// braces than it has lines; the missing ones read as 0 and are kept so.
int16_t BraceGridIndex(int32_t value, int32_t gridCapacity) {
    if (value < 0 || value > gridCapacity)
        BadFormat("通り番号 " + std::to_string(value) + " は範囲外です。");
    return static_cast<int16_t>(value);
}

struct BraceTable {
    std::array<std::vector<AngleBrace>, 5> table;
    std::array<int16_t, 5> counts{};
};

// The braces of the plan of `gridCapacity`. `at`, when given, follows the line being taken, so
// that a refusal can name it.
BraceTable BuildAngleBraces(const std::vector<std::string>& lines, int32_t gridCapacity,
                            std::size_t* at = nullptr) {
    int16_t largest = 0;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (IsBraceBlock(lines[k]) && BraceBlockLevel(lines[k]) >= 0)
            largest = std::max(largest, BraceCount(lines, k + 1));

    std::array<std::vector<AngleBrace>, 5> table;
    for (auto& level : table) level.assign(static_cast<std::size_t>(largest) + 1, AngleBrace{});
    std::array<int16_t, 5> counts{};
    std::size_t k = 0;
    while (k < lines.size()) {
        if (!IsBraceBlock(lines[k])) {
            ++k;
            continue;
        }
        const int level = BraceBlockLevel(lines[k]);
        if (level < 0) {
            ++k;
            continue;
        }
        if (at != nullptr) *at = k + 1;
        const int16_t n = BraceCount(lines, k + 1);
        for (int16_t j = 0; j < n; ++j) {
            const std::size_t taken = k + 2 + static_cast<std::size_t>(j);
            if (at != nullptr) *at = taken;
            const std::string line = taken < lines.size() ? lines[taken] : std::string();
            AngleBrace b;
            b.X = BraceGridIndex(core::IntegerField(line, 1), gridCapacity);
            b.Y = BraceGridIndex(core::IntegerField(line, 2), gridCapacity);
            const int16_t kind = core::IntegerField(line, 3);
            if (kind < 0 || kind > 255)
                BadFormat("筋かいの種類 " + std::to_string(kind) + " は範囲外です。");
            b.Kind = static_cast<uint8_t>(kind);
            table[static_cast<std::size_t>(level)][static_cast<std::size_t>(j)] = b;
        }
        counts[static_cast<std::size_t>(level)] = n;
        k += 2 + static_cast<std::size_t>(n);
    }
    return {std::move(table), counts};
}

}  // namespace

// ---- outside detail program ----

void ReadTmlrunSection(DataRead& ch) {
    auto& s = ch.project.sections;
    std::vector<std::string> lines;
    std::string line;
    std::vector<std::size_t> starts;
    while (true) {
        const std::size_t start = ch.Tell();
        if (!ch.ReadSectionLine(line)) break;
        if (lines.size() >= kTmlrunLineLimit) BadFormat(":TMLRUN の行が多すぎます。");
        lines.push_back(std::move(line));
        starts.push_back(start);
    }
    std::size_t at = 0;
    BraceTable braces;
    try {
        braces = BuildAngleBraces(lines, ch.project.plan.GridCapacity, &at);
    } catch (const core::RunError&) {
        // The refusal names the brace line it stopped at.
        if (at < starts.size()) ch.NameReadAt(starts[at]);
        throw;
    }
    s.TmlrunLines = std::move(lines);
    s.AngleBraceTable = std::move(braces.table);
    s.AngleBraceCount = braces.counts;
}

void WriteTmlrunSection(FileChannel& ch) {
    auto& s = sections();
    if (s.TmlrunLines.empty()) return;
    ch.WriteLine(":TMLRUN");
    for (const auto& line : s.TmlrunLines) ch.WriteLine(line);
}

void ParseAngleBraces() {
    auto& s = sections();
    BraceTable braces = BuildAngleBraces(s.TmlrunLines, core::plan().GridCapacity);
    s.AngleBraceTable = std::move(braces.table);
    s.AngleBraceCount = braces.counts;
}

void RereadTmlrunSection() {
    auto& s = sections();
    s.TmlrunLines.clear();
    s.AngleBraceCount.fill(0);
    try {
        std::unique_ptr<FileChannel> file =
            FileChannel::ForReading(platform::ResolvePath(core::app().CurrentDataPath).string());
        // A counted text of the project may hold a line ":TMLRUN" of its own.
        SectionLineScanner scanner;
        while (!file->AtEnd()) {
            const std::string line = file->ReadLine();
            if (!scanner.IsHeader(line) || core::UpperCase(line.substr(0, 7)) != ":TMLRUN")
                continue;
            std::vector<std::string> lines;
            while (!file->AtEnd()) {
                const std::size_t at = file->Tell();
                std::string next = file->ReadLine();
                if (!next.empty() && next[0] == ':') {
                    file->Seek(at);
                    break;
                }
                if (lines.size() >= kTmlrunLineLimit) break;
                lines.push_back(std::move(next));
                s.TmlrunLines = lines;
            }
            ParseAngleBraces();
            break;
        }
    } catch (const core::RunError&) {
        // The outside program's lines are a convenience: an unreadable file leaves what was read.
    }
}

// ---- sub-program files ----

void ReadSubfileSection(DataRead& ch) {
    std::array<std::string, kSubfileLines> files;
    for (auto& entry : files) {
        std::string line = ch.ReadTextLine();
        if (core::Trim(line) == "*" || line == "Reserved.") line.clear();
        entry = std::move(line);
    }
    ch.project.sections.SubProgramFiles = std::move(files);
}

namespace {

// A sub-program path as written: relative to the project's folder when it lies inside it, and
// with the extension of the file the sub program reads back. A result file's entry (the print
// dialog keeps ".J2O" and ".JDN") names its data file as the folder lists it ("house.J2d"
// beside "house.J2O"), so that the file keeps the name the user's file has.
std::string SubfileText(const std::string& entry) {
    const std::string folder = ProjectFolder();
    std::string text = SubFilePath(2, entry, folder);
    const std::string ext = core::UpperCase(core::FileExtension(text));
    if (ext == ".J2O")
        text = NameAsOnDisk(core::StripExtension(text) + ".J2D", folder);
    else if (ext == ".JDN")
        text = NameAsOnDisk(core::StripExtension(text) + ".Jdt", folder);
    return text;
}

}  // namespace

void WriteSubfileSection(FileChannel& ch) {
    auto& s = sections();
    ch.WriteLine(":SUBFILE");
    for (int k = 0; k < 3; ++k) {
        const std::string& entry = s.SubProgramFiles[static_cast<std::size_t>(k)];
        ch.WriteLine(entry.empty() ? std::string("*") : SubfileText(entry));
    }
    ch.WriteLine("Reserved.");
}

// ---- view ----

void ReadViewSection(DataRead& ch) {
    auto& plan = ch.project.plan;
    auto& app = core::app();
    // Read into copies so that a short section leaves the preferences as they were.
    auto pitch = app.GridDisplayPitch;
    auto fontAuto = app.PrinterFigureFontAuto;
    auto fontSize = app.PrinterFigureFontSize;
    auto figureLine = app.PrinterFigureLine;
    int16_t drawJoists = 0;
    const int16_t gridMode = ch.ReadShort();
    for (std::size_t k = 0; k < 4; ++k) pitch[k] = ch.ReadLong();
    pitch[4] = pitch[2];
    if (ch.ReadBefore("Version 4.2")) {
        fontAuto.fill(1);
        fontSize.fill(3);
        figureLine = {1, 2};
    } else {
        for (std::size_t k = 0; k < 3; ++k) {
            fontAuto[k] = ch.ReadShort();
            fontSize[k] = ch.ReadShort();
        }
        figureLine[0] = ch.ReadShort();
        figureLine[1] = ch.ReadShort();
        if (ch.ReadFrom("Version 4.3")) drawJoists = ch.ReadShort();
    }
    figureLine[0] = 1;
    plan.GridMode = gridMode;
    app.GridDisplayPitch = pitch;
    app.PrinterFigureFontAuto = fontAuto;
    app.PrinterFigureFontSize = fontSize;
    app.PrinterFigureLine = figureLine;
    app.PrinterDrawJoists = drawJoists;
}

void WriteViewSection(FileChannel& ch) {
    auto& plan = core::plan();
    const auto& v = core::app();
    ch.WriteLine(":VIEW");
    WriteShort(ch, plan.GridMode);
    for (std::size_t k = 0; k < 4; ++k) ch.WriteLong(v.GridDisplayPitch[k]);
    EndLine(ch);
    for (std::size_t k = 0; k < 3; ++k) {
        WriteShort(ch, v.PrinterFigureFontAuto[k]);
        WriteShort(ch, v.PrinterFigureFontSize[k]);
    }
    EndLine(ch);
    WriteShort(ch, v.PrinterFigureLine[0]);
    WriteShort(ch, v.PrinterFigureLine[1]);
    EndLine(ch);
    WriteShort(ch, v.PrinterDrawJoists);
    EndLine(ch);
}

}  // namespace datafile

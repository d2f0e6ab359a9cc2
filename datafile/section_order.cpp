#include "datafile/section_order.h"

#include <climits>
#include <functional>
#include <string_view>

#include "core/choice_lists.h"
#include "core/fatal_error.h"
#include "core/levels.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/data_read.h"
#include "datafile/datafile_state.h"
#include "datafile/field_rules.h"
#include "datafile/file_channel.h"
#include "datafile/floor_sections.h"
#include "datafile/general_sections.h"
#include "datafile/member_sections.h"
#include "datafile/new_project.h"
#include "datafile/outside_sections.h"
#include "datafile/section_state.h"
#include "datafile/strength_sections.h"

namespace datafile {

SectionState& sections() {
    static SectionState s;
    return s;
}

std::string PlanLevelFloorName(int16_t level) {
    auto& plan = core::plan();
    return level >= 0 && level <= 4 ? plan.LevelNames[level] : std::string();
}

std::function<std::string(int16_t)>& beamLevelFloorName() {
    static std::function<std::string(int16_t)> f = PlanLevelFloorName;
    return f;
}

void BadFormat(const std::string& detail) {
    throw core::RunError(kBadFormatError, std::string(kBadFormatText) + " " + detail);
}

std::string ShownLine(const std::string& line) {
    constexpr int32_t kShownChars = 40;
    // 40 characters take at most 160 bytes; a head longer than that holds them whole.
    const std::string head = line.substr(0, 4 * kShownChars + 4);
    const std::string shown = core::LeftChars(head, kShownChars);
    return shown.size() < line.size() ? shown + "…" : shown;
}

void TableFull(const std::string& kind, const std::string& section, long count, long limit) {
    throw core::RunError(kTableFullError, kind + "の数が多すぎます。\r\n" + section + " の " +
                                              kind + " " + std::to_string(count) +
                                              " は、本プログラムの上限 " + std::to_string(limit) +
                                              " を超えています。");
}

void ClearSectionState() {
    auto& s = sections();
    s.SectionOrder.clear();
    s.UnrecognisedSectionStore.clear();
    s.TmlrunLines.clear();
    for (auto& level : s.AngleBraceTable) level.clear();
    s.AngleBraceCount.fill(0);
    s.OldCheckBeamList.clear();
    s.OldCheckBeamCount = 0;
    s.ConversionNotes.clear();
    s.TimberSectionRead = false;
    s.ReadWarnings.clear();
}

void SplitTrailingNumber(const std::string& text, std::string& name, int32_t& number) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] >= '0' && text[end - 1] <= '9') --end;
    if (end == 0) {
        name.clear();
        number = -1;
        return;
    }
    name = text.substr(0, end);
    long long value = 0;
    for (std::size_t k = end; k < text.size(); ++k) {
        value = value * 10 + (text[k] - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
            break;
        }
    }
    number = static_cast<int32_t>(value);
}

void InsertSectionAfter(const std::string& after, const std::string& added) {
    InsertSectionAfter(sections(), after, added);
}

void InsertSectionAfter(SectionState& s, const std::string& after, const std::string& added) {
    auto& order = s.SectionOrder;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (order[k].Text != after) continue;
        if (k + 1 < order.size() && order[k + 1].Text == added) return;
        order.insert(order.begin() + static_cast<long>(k) + 1, SectionEntry{added, -1});
        return;
    }
}

void ResetSectionOrder() {
    ResetSectionOrder(sections());
}

void ResetSectionOrder(SectionState& s) {
    auto& order = s.SectionOrder;
    order.clear();
    for (const auto& name : core::choiceLists().SectionNameList) order.push_back({name, -1});
}

void NormaliseSectionOrder() {
    NormaliseSectionOrder(sections());
}

void NormaliseSectionOrder(SectionState& s) {
    auto& order = s.SectionOrder;
    if (!order.empty() && core::UpperCase(order.back().Text) == ":VIEW") order.pop_back();
    if (!order.empty() && core::UpperCase(order.back().Text) == ":SUBFILE") order.pop_back();
    for (const auto& name : core::choiceLists().SectionNameList) {
        const std::string upper = core::UpperCase(name);
        bool present = false;
        for (const auto& e : order)
            if (core::UpperCase(e.Text) == upper) {
                present = true;
                break;
            }
        if (!present) order.push_back({name, -1});
    }
}

int16_t StoreUnrecognisedSection(DataRead& ch) {
    auto& store = ch.project.sections.UnrecognisedSectionStore;
    if (store.size() >= static_cast<std::size_t>(kUnrecognisedCapacity))
        BadFormat("不明なセクションが 31 を超えています。");
    // Measured first and then taken at its size: a section of many megabytes grown line by line
    // would hold its old and new copies at once.
    const std::size_t start = ch.Tell();
    std::size_t size = 0;
    std::string line;
    while (ch.ReadSectionLine(line)) size += line.size() + 2;
    ch.Seek(start);
    std::string text;
    text.reserve(size);
    while (ch.ReadSectionLine(line)) text.append(line).append("\r\n");
    store.push_back(std::move(text));
    return static_cast<int16_t>(store.size() - 1);
}

void WriteUnrecognisedSection(FileChannel& ch, int16_t index) {
    auto& s = sections();
    if (index < 0 || static_cast<std::size_t>(index) >= s.SectionOrder.size()) {
        core::ShowFatalError(9999);
        return;
    }
    const SectionEntry& e = s.SectionOrder[static_cast<std::size_t>(index)];
    if (e.StoreIndex < 0 ||
        static_cast<std::size_t>(e.StoreIndex) >= s.UnrecognisedSectionStore.size()) {
        core::ShowFatalError(9999);
        return;
    }
    ch.WriteLine(e.Text);
    ch.Write(s.UnrecognisedSectionStore[static_cast<std::size_t>(e.StoreIndex)]);
}

void AppendSectionEntry(SectionState& s, const std::string& header, int16_t storeIndex) {
    auto& order = s.SectionOrder;
    if (order.size() >= static_cast<std::size_t>(kSectionOrderCapacity))
        BadFormat("セクションが 201 を超えています。");
    order.push_back({header, storeIndex});
}

bool IsLevelNumber(int32_t n) {
    return (n >= 0 && n <= 4) || (n >= 11 && n <= 13);
}

namespace {

std::string GaiyouHeader(int32_t n) {
    std::string digits = std::to_string(n);
    while (digits.size() < 5) digits.insert(digits.begin(), '0');
    return ":GAIYOU" + digits;
}

// The reader of a known section (it returns false when it does not claim the section after
// all); empty when the header names none.
std::function<bool(DataRead&)> SectionReader(const std::string& name, int32_t n) {
    auto always = [](auto read) {
        return std::function<bool(DataRead&)>([read](DataRead& ch) { return read(ch), true; });
    };
    if (name == ":GENERAL") {
        if (n >= 1 && n <= 27 && n != 24)
            return [n](DataRead& ch) {
                return ReadGeneralSection(ch, ":GENERAL" + std::to_string(n));
            };
        return {};
    }
    if (name == ":GAIYOU") {
        switch (n) {
            case 1060:
            case 1070:
            case 1120:
            case 1080:
            case 1081:
            case 1160:
            case 2070:
            case 5000:
                return [n](DataRead& ch) { return ReadGeneralSection(ch, GaiyouHeader(n)); };
            default:
                return {};
        }
    }
    const auto level = static_cast<int16_t>(n);
    if (name == ":TAIRYOKU_KABE" && n >= 1 && n <= 4)
        return always([level](DataRead& ch) { ReadBearingWallSection(ch, level); });
    if (name == ":KABE" && n >= 1 && n <= 4)
        return always([level](DataRead& ch) { ReadWallSection(ch, level); });
    if (name == ":HASHIRA" && n >= 1 && n <= 4)
        return always([level](DataRead& ch) { ReadColumnSection(ch, level); });
    if (name == ":TSUKA" && (n == 0 || (n >= 11 && n <= 13)))
        return always([level](DataRead& ch) { ReadColumnSection(ch, level); });
    if (name == ":HARI" && IsLevelNumber(n))
        return always([level](DataRead& ch) { ReadBeamSection(ch, level); });
    if (name == ":NETA_DIRECTION")
        return always([n](DataRead& ch) { ReadOldJoistDirectionSection(ch, n); });
    if (name == ":NEDA_DIRECTION" && IsLevelNumber(n))
        return always([level](DataRead& ch) { ReadJoistDirectionSection(ch, level); });
    if (name == ":PNEDA") return always(ReadFloorPanelSection);
    if (name == ":JIKUBEND")
        return always([](DataRead& ch) { core::ReadGridBendSection(ch.project.plan); });
    if (name == ":CHARI") return always(ReadCheckBeamSection);
    if (name == ":SHARI") return always(ReadLineLoadSection);
    if (name == ":KHARI") return always([](DataRead&) {});  // recognised; its lines are passed over
    if (name == ":GAISYUU") return always(ReadFloorOutlineSection);
    if (name == ":VIEW") return always(ReadViewSection);
    if (name == ":SUBFILE") return always(ReadSubfileSection);
    if (name == ":ORYOKUDO") return always(ReadTimberStrengthSection);
    if (name == ":COMMENT") return [](DataRead& ch) { return ReadGeneralSection(ch, ":COMMENT"); };
    if (name == ":TMLRUN") return always(ReadTmlrunSection);
    return {};
}

}  // namespace

namespace {

// The names of the sections the reader knows, without their numbers.
constexpr const char* kKnownSectionNames[] = {
    ":GENERAL",  ":GAIYOU",  ":TAIRYOKU_KABE",  ":KABE",           ":HASHIRA",
    ":TSUKA",    ":HARI",    ":NETA_DIRECTION", ":NEDA_DIRECTION", ":PNEDA",
    ":JIKUBEND", ":CHARI",   ":SHARI",          ":KHARI",          ":GAISYUU",
    ":VIEW",     ":SUBFILE", ":ORYOKUDO",       ":COMMENT",        ":TMLRUN"};

// The sections whose header carries a level, storey or item number.
bool NumberedSection(const std::string& name) {
    for (const char* n : {":GENERAL", ":GAIYOU", ":TAIRYOKU_KABE", ":KABE", ":HASHIRA", ":TSUKA",
                          ":HARI", ":NEDA_DIRECTION"})
        if (name == n) return true;
    return false;
}

// The header a section read under `name` and `n` is written with: the form the writers claim.
// The older joist-direction section is never written and keeps its header.
std::string CanonicalHeader(const std::string& header, const std::string& name, int32_t n) {
    if (name == ":GAIYOU") return GaiyouHeader(n);
    if (NumberedSection(name)) return name + std::to_string(n);
    if (name == ":NETA_DIRECTION") return header;
    return name;
}

// Whether a header begins with the name of a section the reader knows.
bool HasKnownName(const std::string& header) {
    for (const char* name : kKnownSectionNames)
        if (header.rfind(name, 0) == 0) return true;
    return false;
}

// A read warning of the header on `line`, shown as written (its first characters), and what
// became of its section.
void WarnOfHeader(SectionState& s, std::size_t line, const std::string& header,
                  const std::string& what) {
    s.ReadWarnings.push_back(std::to_string(line) + " 行目のセクション「" + ShownLine(header) +
                             "」" + what);
}

}  // namespace

SectionEntry ReadSectionAt(DataRead& ch, const std::string& header, std::size_t line) {
    std::string name;
    int32_t n = 0;
    SplitTrailingNumber(header, name, n);
    const std::function<bool(DataRead&)> read = SectionReader(name, n);
    if (read && read(ch)) {
        // Written back under the header its writer claims, so that its data are saved where
        // they stood; the designer is told when the file had another.
        const std::string canonical = CanonicalHeader(header, name, n);
        if (canonical != header)
            WarnOfHeader(ch.project.sections, line, header,
                         "を「" + canonical + "」として読みました。");
        return {canonical, -1};
    }
    // A section of a name the reader knows, with a number it does not: kept and written back
    // as it stands, but its data are in no table of the calculation.
    if (HasKnownName(header))
        WarnOfHeader(ch.project.sections, line, header,
                     "は読み込めない番号のため、計算に使われません。");
    return {header, StoreUnrecognisedSection(ch)};
}

namespace {

// Sections whose lines the reader passes over rather than reads (their data are of no table).
bool PassesOverItsLines(const std::string& header) {
    const std::string upper = core::UpperCase(header);
    return upper == ":KHARI" || upper == ":JIKUBEND" || GeneralSectionPassedOver(header);
}

// Whether the rest of the text from `at` holds nothing but blanks and line ends.
bool OnlyBlankLinesFrom(const std::string_view text, std::size_t at) {
    for (; at < text.size(); ++at)
        if (text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != '\n')
            return false;
    return true;
}

// A line that begins another data file (its header code or its version line): the file holds a
// second file written after its own end.
bool BeginsAnotherFile(const std::string& line) {
    const std::string trimmed = core::Trim(line);
    return trimmed.rfind("Z02", 0) == 0 || HasVersionForm(trimmed);
}

[[noreturn]] void RefuseSecondFile(const std::string& line) {
    BadFormat("2 つ目のファイルの見出しかバージョンの行「" + ShownLine(line) +
              "」があります（ファイルの見出しとバージョンの行は初めに 1 つだけです。ファイルの後に"
              "別のファイルが続けて書かれていませんか）。");
}

// A line after a section its reader read whole that begins no section: more records than its
// count, or the lines of something else.
[[noreturn]] void RefuseLineAfterSection(const ReadWork& s, const std::string& header,
                                         const std::string& line) {
    if (BeginsAnotherFile(line)) RefuseSecondFile(line);
    const std::string shown =
        line.empty() ? std::string("空の行") : "行「" + ShownLine(line) + "」";
    if (s.SectionCount >= 0)
        BadFormat(ShownLine(header) + " の数 " + std::to_string(s.SectionCount) + " の記録の後に" +
                  shown +
                  "があります（記録は数の行の数だけで、その後はセクションの見出しか"
                  "ファイルの終わりです）。");
    BadFormat(ShownLine(header) + " の終わりの後に" + shown +
              "があります（セクションの後はセクションの見出しかファイルの終わりです）。");
}

// A section reader's error as the refusal of the file: a table too small for the file names the
// table and, as every refusal does, the line; any other is the bad-format error of its line.
[[noreturn]] void RethrowWithLine(const core::RunError& e, const FileChannel& ch) {
    if (e.number == kTableFullError)
        throw core::RunError(kTableFullError,
                             e.text + "（" + std::to_string(ch.LastReadLine()) + " 行目）");
    const std::string text =
        e.number == kBadFormatError ? e.text : std::string(kBadFormatText) + " " + e.text;
    throw SectionReadError(text, ch.LastReadLine());
}

}  // namespace

void OwnHeadLines::Check(const std::string& line, std::size_t n, bool inSection) {
    if (!BeginsAnotherFile(line)) return;
    const bool version = HasVersionForm(core::Trim(line));
    const bool own = !inSection && (version ? !versionSeen_ && n <= 2 : n == 1);
    if (!own) RefuseSecondFile(line);
    versionSeen_ = versionSeen_ || version;
}

void ReadDataSections(DataRead& ch) {
    auto& s = ch.project.sections;
    s.SectionOrder.clear();
    s.UnrecognisedSectionStore.clear();
    s.ReadWarnings.clear();
    ch.Work.FloorPanelPlaces.clear();
    ch.Work.StoreysRead = false;
    ch.Work.PenthouseRead = false;
    ch.Work.SectionCount = -1;
    try {
        // The header of the section just read when its reader read it whole: the next line is
        // a section header or the end of the file.
        std::string readWhole;
        bool inSection = false;
        OwnHeadLines head;
        while (!ch.AtEnd()) {
            const std::size_t at = ch.Tell();
            std::string line = ch.ReadLine();
            if (line.empty() || line[0] != ':') {
                if (!readWhole.empty()) {
                    if (core::Trim(line).empty() && OnlyBlankLinesFrom(ch.Text(), at)) break;
                    RefuseLineAfterSection(ch.Work, readWhole, line);
                }
                // Lines passed over: the file's own header lines before the first section, the
                // lines of a section of no table. Another file's header is no line of either.
                head.Check(line, ch.LastReadLine(), inSection);
                continue;
            }
            if (line.size() >= 2 && line[1] == ':') break;
            inSection = true;
            ch.Work.SectionCount = -1;
            const std::size_t body = ch.Tell();
            const SectionEntry entry = ReadSectionAt(ch, line, ch.LastReadLine());
            AppendSectionEntry(ch.project.sections, entry.Text, entry.StoreIndex);
            // A reader that took nothing (a section of no table, one an older version's file
            // holds in a form no longer read) leaves its lines to be passed over.
            const bool read = entry.StoreIndex < 0 && ch.Tell() != body;
            readWhole = read && !PassesOverItsLines(line) ? line : std::string();
            // What stands after a record's last number on its line is passed over, as the
            // records' readers pass it over between two records.
            if (!readWhole.empty()) ch.SkipRestOfLine();
        }
    } catch (const SectionReadError&) {
        throw;
    } catch (const core::RunError& e) {
        RethrowWithLine(e, ch);
    }
    OrderFloorPanelOutlines(ch);
    ch.Work.FloorPanelPlaces.clear();
}

bool ReadCountedSection(DataRead& ch, const std::string& header, std::size_t line) {
    std::string name;
    int32_t n = 0;
    SplitTrailingNumber(header, name, n);
    bool counted = false;
    for (const char* table :
         {":TAIRYOKU_KABE", ":KABE", ":HASHIRA", ":TSUKA", ":HARI", ":NETA_DIRECTION",
          ":NEDA_DIRECTION", ":PNEDA", ":CHARI", ":SHARI", ":GAISYUU"})
        counted = counted || name == table;
    // The storeys and the penthouse, against which the levels of the members after them are
    // held (HouseHasLevel).
    counted = counted || (name == ":GENERAL" && (n == 2 || n == 9));
    if (!counted) return false;
    try {
        ch.Work.SectionCount = -1;
        const std::size_t body = ch.Tell();
        const SectionEntry entry = ReadSectionAt(ch, header, line);
        // A section kept unread (a number its reader does not take) is passed over as an open
        // passes over it.
        if (entry.StoreIndex >= 0 || ch.Tell() == body) return true;
        ch.SkipRestOfLine();
        const std::size_t after = ch.Tell();
        if (ch.AtEnd()) return true;
        const std::string next = ch.ReadLine();
        if (next.empty() || next[0] != ':') {
            if (!(core::Trim(next).empty() && OnlyBlankLinesFrom(ch.Text(), after)))
                RefuseLineAfterSection(ch.Work, header, next);
        }
        ch.Seek(after);
    } catch (const SectionReadError&) {
        throw;
    } catch (const core::RunError& e) {
        RethrowWithLine(e, ch);
    }
    return true;
}

void CompleteSectionsAfterRead() {
    CompleteSectionsAfterRead(ProjectTarget::Open());
}

void CompleteSectionsAfterRead(const ProjectTarget& project) {
    if (!project.sections.TimberSectionRead) ResetTimberStrengthTable(project.general);
    if (project.ReadBefore("Version 7.00")) ResetSectionOrder(project.sections);
    InsertSectionAfter(project.sections, ":GENERAL23", ":GENERAL25");
    InsertSectionAfter(project.sections, ":GENERAL25", ":GENERAL26");
    InsertSectionAfter(project.sections, ":GENERAL26", ":GENERAL27");
    ConvertFloorCodesToNew(project.plan);
    NormaliseSectionOrder(project.sections);
}

void ResetSectionStateForNewProject() {
    ClearSectionState();
    ResetSectionOrder();
    sections().SubProgramFiles = {};
}

namespace {

// Writers of the sections this frame and the member files own: 1 written, 0 not claimed,
// -1 claimed but written into data files only.
int DispatchWrite(FileChannel& ch, const std::string& entry, bool templateFile) {
    auto dataOnly = [&](auto write) {
        if (!templateFile) write();
        return 1;
    };
    static const struct {
        const char* text;
        int16_t level;
    } kLevels[] = {{"0", 0}, {"1", 1},  {"2", 2},  {"3", 3},
                   {"4", 4}, {"11", 5}, {"12", 6}, {"13", 7}};
    for (const auto& l : kLevels) {
        if (entry == std::string(":HARI") + l.text)
            return dataOnly([&] { WriteBeamSection(ch, l.level); });
        if (entry == std::string(":NEDA_DIRECTION") + l.text)
            return dataOnly([&] { WriteJoistDirectionSection(ch, l.level); });
        if (l.level == 0 || l.level >= 5)
            if (entry == std::string(":TSUKA") + l.text)
                return dataOnly([&] { WriteStrutSection(ch, l.level); });
    }
    for (int16_t storey = 1; storey <= 4; ++storey) {
        const std::string n = std::to_string(storey);
        if (entry == ":TAIRYOKU_KABE" + n)
            return dataOnly([&] { WriteBearingWallSection(ch, storey); });
        if (entry == ":KABE" + n) return dataOnly([&] { WriteWallSection(ch, storey); });
        if (entry == ":HASHIRA" + n) return dataOnly([&] { WriteColumnSection(ch, storey); });
    }
    if (entry == ":KHARI") return 1;
    if (entry == ":PNEDA") return dataOnly([&] { WriteFloorPanelSection(ch); });
    if (entry == ":CHARI") return dataOnly([&] { WriteCheckBeamSection(ch); });
    if (entry == ":SHARI") return dataOnly([&] { WriteLineLoadSection(ch); });
    if (entry == ":GAISYUU") return dataOnly([&] { WriteFloorOutlineSection(ch); });
    if (entry == ":JIKUBEND") {
        std::string out;
        core::WriteGridBendSection(out, state().DataVersionText, templateFile);
        ch.Write(out);
        return 1;
    }
    if (entry == ":ORYOKUDO") return WriteTimberStrengthSection(ch), 1;
    if (entry == ":SUBFILE") return WriteSubfileSection(ch), 1;
    if (entry == ":VIEW") return WriteViewSection(ch), 1;
    if (entry == ":TMLRUN") return 1;  // written by the save routine after the data part
    return 0;
}

}  // namespace

void WriteSectionEntry(FileChannel& ch, int16_t index, bool templateFile) {
    auto& order = sections().SectionOrder;
    if (index < 0 || static_cast<std::size_t>(index) >= order.size()) {
        core::ShowFatalError(9999);
        return;
    }
    const std::string entry = order[static_cast<std::size_t>(index)].Text;
    if (WriteGeneralSection(ch, entry)) return;
    if (DispatchWrite(ch, entry, templateFile) != 0) return;
    WriteUnrecognisedSection(ch, index);
}

void WriteDataSectionsInOrder(FileChannel& ch, bool templateFile) {
    // A template always carries the canonical order and no unknown section.
    if (templateFile) ResetSectionOrder();
    const std::size_t count = sections().SectionOrder.size();
    for (std::size_t k = 0; k < count; ++k)
        WriteSectionEntry(ch, static_cast<int16_t>(k), templateFile);
}

}  // namespace datafile

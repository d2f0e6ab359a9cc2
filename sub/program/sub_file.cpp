#include "sub/program/sub_file.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/fatal_error.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "core/text.h"
#include "datafile/field_rules.h"
#include "datafile/file_channel.h"
#include "datafile/number_form.h"
#include "datafile/open_save.h"
#include "datafile/section_state.h"
#include "platform/files.h"
#include "platform/replacing_write.h"
#include "platform/ui.h"
#include "sub/program/member_kinds.h"
#include "sub/program/sub_box_rules.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_general_items.h"

namespace fs = std::filesystem;

namespace sub {

namespace {

constexpr const char* kBadFormat = "ファイルの書式が不正です";
constexpr const char* kOldFormat = "このファイルは以前の書式です。";
constexpr const char* kLineBreak = "\r\n";

// Versions whose files this program no longer reads, and those it reads with conversions.
const char* const kRefusedVersions[] = {"Version 1.0",  "Version 2.0", "Version 3.0",
                                        "Version 3.1",  "Version 3.2", "Version 3.3",
                                        "Version 3.31", "Version 3.5"};
const char* const kConvertedVersions[] = {
    "Version 3.51", "Version 4.0",  "Version 4.01", "Version 4.1",  "Version 5.00", "Version 5.10",
    "Version 5.11", "Version 5.30", "Version 5.31", "Version 5.32", "Version 5.33", "Version 5.90",
    "Version 5.91", "Version 5.92", "Version 6.00", "Version 6.01"};

platform::BoxAnswer SubBox(const std::string& text, platform::BoxButtons buttons,
                           platform::BoxIcon icon) {
    return platform::ui().MessageBox(text, kProgramTitle, buttons, icon);
}

void SubWarn(const std::string& text) {
    SubBox(text, platform::BoxButtons::Ok, platform::BoxIcon::Warning);
}

bool StartsWith(const std::string& text, const char* head) {
    return text.rfind(head, 0) == 0;
}

template <std::size_t N>
bool Listed(const std::string& version, const char* const (&list)[N]) {
    for (const char* v : list)
        if (version == v) return true;
    return false;
}

// The text without its last character (a whole UTF-8 sequence).
std::string WithoutLastChar(const std::string& line) {
    std::size_t end = line.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    return line.substr(0, end);
}

// A text line as it is written: no line breaks inside, and a leading ":" full-width, so that a
// name never reads as a section key (nor as the end of the data part of a result file).
std::string DataTextLine(const std::string& text) {
    std::string line;
    for (char c : text)
        if (c != '\r' && c != '\n') line += c;
    if (!line.empty() && line[0] == ':') line.replace(0, 1, "：");
    return line;
}

// ---- reading ----

// A value of the general items, held to the range its box in the general-items window takes
// where the calculation's check does not hold it (GeneralItemFileRule).
float ReadItem(datafile::FileChannel& in, int16_t item, int16_t index = -1) {
    if (const auto rule = GeneralItemFileRule(item, index))
        return datafile::ReadQuantity(in, *rule);
    return in.ReadSingle();
}
int16_t ReadItemShort(datafile::FileChannel& in, int16_t item, int16_t index = -1) {
    const int16_t v = in.ReadShort();
    if (const auto rule = GeneralItemFileRule(item, index)) datafile::CheckedQuantity(*rule, v);
    return v;
}

const datafile::CodeRule kRebarGrade = datafile::RangeOf("鉄筋の種類", 0, 2);
const datafile::CodeRule kConcreteGrade = datafile::RangeOf("コンクリートの強度", 0, 4);

void ReadGeneral1(datafile::FileChannel& in) {
    auto& d = subData();
    d.TerrainCategory = in.ReadShort();
    namespace gi = general_item;
    d.BaseWindSpeed = ReadItemShort(in, gi::kWindSpeed);
    d.HeavySnowArea = in.ReadShort() != 0 ? -1 : 0;  // every reader may test for -1
    d.SnowLoadLong = ReadItem(in, gi::kSnowLoads, 0);
    d.SnowLoadShort = ReadItem(in, gi::kSnowLoads, 1);
    d.BuildingWeight = ReadItem(in, gi::kBuilding, 0);
    d.MaxHeight = ReadItem(in, gi::kBuilding, 1);
    d.EavesHeight = ReadItem(in, gi::kBuilding, 2);
    d.ShowWindGrade = in.ReadShort();
    d.WindGrade = in.ReadShort();
    (void)in.ReadSingle();
    if (d.TerrainCategory < 1 || d.TerrainCategory > 4) d.TerrainCategory = 1;
    // A grade of 0 or less is the first; above the wind factors' two grades a file is broken.
    d.WindGrade = d.WindGrade <= 0 ? int16_t{1}
                                   : datafile::CheckedCode(datafile::WindGradeRule(), d.WindGrade);
}

void ReadGeneral2(datafile::FileChannel& in) {
    auto& d = subData();
    // Check boxes: the window ticks 1 alone and the report prints any non-zero entry, so any
    // non-zero value reads as the 1 both take.
    for (int i = 0; i <= 9; ++i) d.GroundSurveyChecks[i] = in.ReadShort() != 0 ? 1 : 0;
    d.SoilBearingCapacity = ReadItem(in, general_item::kSoil);
    for (int i = 0; i < 4; ++i) (void)in.ReadSingle();
}

void ReadGeneral3(datafile::FileChannel& in) {
    auto& d = subData();
    d.FoundationKind = in.ReadShort();
    if (d.FoundationKind != 1 && d.FoundationKind != 2) d.FoundationKind = 1;
    namespace gi = general_item;
    struct Box {
        float* value;
        int16_t item, index;
    };
    for (const Box& b :
         {Box{&d.MatSlabArea, gi::kMat, 0}, Box{&d.MatSlabWeight, gi::kMat, 3},
          Box{&d.StripTotalLength, gi::kStrip, 0}, Box{&d.StripEmbedment, gi::kStrip, 1},
          Box{&d.StripRiserHeight, gi::kStrip, 2}, Box{&d.StripRiserWidth, gi::kStrip, 3},
          Box{&d.SlabThickness, gi::kSlab, 0}, Box{&d.SlabCoverDepth, gi::kSlab, 1},
          Box{&d.FootingSafetyFactor, gi::kSlab, 2}, Box{&d.MatRiserWeight, gi::kMat, 2},
          Box{&d.MatLiveLoad, gi::kMat, 4}, Box{&d.MatFirstFloorWeight, gi::kMat, 1}})
        *b.value = ReadItem(in, b.item, b.index);
}

void ReadGeneral4(datafile::FileChannel& in, const std::string& version) {
    auto& d = subData();
    const auto& t = subTables();
    // The grades index the stress tables: one outside them is a broken file.
    d.RebarGrade = datafile::ReadCode(in, kRebarGrade);
    namespace gi = general_item;
    for (int16_t i = 0; i < 3; ++i) {
        d.RebarTensionLong[i] = ReadItem(in, gi::kRebar, static_cast<int16_t>(2 * i));
        d.RebarTensionShort[i] = ReadItem(in, gi::kRebar, static_cast<int16_t>(2 * i + 1));
    }
    d.ConcreteGrade = datafile::ReadCode(in, kConcreteGrade);
    for (int16_t i = 0; i < 4; ++i) {
        d.ConcreteShearLong[i] = ReadItem(in, gi::kConcrete, static_cast<int16_t>(2 * i));
        d.ConcreteShearShort[i] = ReadItem(in, gi::kConcrete, static_cast<int16_t>(2 * i + 1));
    }
    // Up to 5.31 the fifth concrete is not the file's: its defaults replace what was read.
    const bool fifthRead = version > "Version 5.31";
    d.ConcreteShearLong[4] = fifthRead ? ReadItem(in, gi::kConcrete, 8) : in.ReadSingle();
    d.ConcreteShearShort[4] = fifthRead ? ReadItem(in, gi::kConcrete, 9) : in.ReadSingle();
    (void)in.ReadSingle();
    (void)in.ReadSingle();
    if (version <= "Version 5.31") {
        d.ConcreteShearLong[4] = t.DefaultConcreteShearLong[4];
        d.ConcreteShearShort[4] = t.DefaultConcreteShearShort[4];
    }
}

void ReadGeneral5(datafile::FileChannel& in) {
    auto& d = subData();
    namespace gi = general_item;
    d.DesignReservedFactor = in.ReadSingle();
    for (int16_t i = 0; i < 3; ++i) {
        const auto box = [i](int column) { return static_cast<int16_t>(4 * i + column); };
        d.DeflectionRatioLong[i] = ReadItem(in, gi::kDeflection, box(0));
        d.DeflectionLimitLong[i] = ReadItem(in, gi::kDeflection, box(1));
        d.DeflectionRatioShort[i] = ReadItem(in, gi::kDeflection, box(2));
        d.DeflectionLimitShort[i] = ReadItem(in, gi::kDeflection, box(3));
    }
    d.CreepFactor = ReadItem(in, gi::kCreep);
    d.SectionReductionZ = ReadItemShort(in, gi::kReduction, 0);
    d.SectionReductionA = ReadItemShort(in, gi::kReduction, 1);
    d.SectionReductionI = ReadItemShort(in, gi::kReduction, 2);
}

void ReadTmlFile(datafile::FileChannel& in) {
    subData().ImportedMainFile = in.ReadTextLine();
    (void)in.ReadLine();
    (void)in.ReadLine();
}

void ReadSpecies(datafile::FileChannel& in, const std::string& version) {
    auto& d = subData();
    for (int s = 1; s <= kSpeciesCount; ++s) d.SpeciesValues[s][6] = 0;
    const bool twelve = version >= "Version 5.10";
    const int species = twelve ? kSpeciesCount : 6;
    int columns = 6;
    if (version >= "Version 5.31") columns = 7;
    if (version >= "Version 5.33") columns = 9;
    if (!twelve) columns = 6;
    for (int s = 1; s <= species; ++s) {
        in.SkipRestOfLine();
        d.SpeciesNames[s] = in.ReadTextLine();
        for (int c = 0; c < columns; ++c) d.SpeciesValues[s][c] = in.ReadSingle();
    }
    for (int s = 1; s <= species; ++s) {
        for (int c = 0; c < columns; ++c) {
            float& v = d.SpeciesValues[s][c];
            if (version > "Version 5.10")
                v = v / 100.0f;
            else if (c <= 4)
                v = v * 3.0f;
        }
    }
}

// A member whose kind code the program does not know: its name and the code.
struct UnknownKindMember {
    std::string name;
    int16_t code;
};

// What a read of a file found to tell about it, told in one box at its end; and where the
// reading is, for a refusal.
struct ReadNotes {
    bool oldFormat = false;
    std::vector<UnknownKindMember> unknown;
    // Members whose name was longer than its box holds (the name as read).
    std::vector<std::string> cutNames;
    std::string section;  // the section key being read
    int32_t member = 0;   // the member being read, from 1; 0 outside the member list
};

const datafile::CodeRule kTimberSpecies = datafile::RangeOf("部材の樹種", 1, kSpeciesCount);
// The support option of a ground beam (種別): 0 連続梁, 1 単純梁, 2 片持ち梁.
const datafile::CodeRule kGroundBeamSupport = datafile::RangeOf("地中梁の種別", 0, 2);

// A value older files did not hold: in a file of version `upTo` or before, value `field` of a
// member whose kind `takes` is replaced after the member list is read.
struct OlderValue {
    const char* upTo;
    int field;
    bool (*takes)(const MemberKind&);
    float value;  // what replaces it, unless it is the slab's cover depth
    bool cover;   // replaced by the general items' slab cover depth
};

constexpr OlderValue kOlderValues[] = {
    // The mat slab's edge fixity.
    {"Version 4.01", 9, [](const MemberKind& k) { return k.layout.slabChoices; }, 0, false},
    // The bending increase factor, 1.15 for the members that take it.
    {"Version 4.0", 7, [](const MemberKind& k) { return k.usesFactor; }, 1.15f, false},
    // The concrete cover, from the general items.
    {"Version 5.33", 6, [](const MemberKind& k) { return k.layout.coverInValue6; }, 0, true},
    // The ground beam's ground-pressure width.
    {"Version 5.90", 0, [](const MemberKind& k) { return k.family == Family::GroundBeam; }, 0,
     false},
};

// Whether the conversion of an older file replaces value `f` of a member of `kind`.
bool ReplacedOnReading(int16_t kind, int f, const std::string& version) {
    for (const OlderValue& o : kOlderValues)
        if (o.field == f && version <= o.upTo && o.takes(memberKind(kind))) return true;
    return false;
}

// The rule value `f` of a member of `kind` is held to: the range its box in the member window
// takes where the calculation's check does not hold it (MemberFieldFileRule); none for a value
// the kind has no box for (it is cleared or passed over by the calculation) and for one that an
// older file's conversion replaces, which are taken as they are.
std::optional<core::BoxRule> MemberValueRule(int16_t kind, int f, const std::string& version) {
    if (ReplacedOnReading(kind, f, version)) return std::nullopt;
    // The ground beams keep box 1 (b) in value 2 and box 2 (D) in value 1.
    int box = f;
    if (memberKind(kind).family == Family::GroundBeam && (f == 1 || f == 2)) box = 3 - f;
    auto rule = MemberFieldFileRule(kind, static_cast<int16_t>(box));
    if (!rule || core::Trim(rule->field).empty()) return std::nullopt;
    return rule;
}

void ReadMembers(datafile::FileChannel& in, const std::string& version, ReadNotes& notes) {
    auto& d = subData();
    const int16_t count = in.ReadShort();
    // A count below 0, or one whose table would not fit 16 bits, is no member list.
    if (count < 0 || count + 10 > 32767)
        throw core::RunError(core::errors::kOverflow,
                             "部材数 " + std::to_string(count) + " は扱えません。");
    if (count >= d.MemberCount[1]) {
        d.Members.Create(count + 10);
        d.MemberCount[1] = static_cast<int16_t>(count + 10);
    }
    d.MemberCount[0] = 0;
    for (int i = 0; i < count; ++i) {
        notes.member = i + 1;
        MemberRecord m;
        in.SkipRestOfLine();
        // A name is read to what its box holds: every later use of it (the list, the report
        // lines, the boxes) then stays within that.
        {
            const std::string name = in.ReadTextLine();
            m.Name = core::LeftChars(name, kMemberNameChars);
            if (m.Name.size() < name.size()) notes.cutNames.push_back(m.Name);
        }
        const int16_t code = in.ReadShort();
        m.Kind = KindOfCode(code);
        if (!IsMemberKind(m.Kind)) notes.unknown.push_back({m.Name, code});
        // The species picks a timber member's row of the strength table: one outside it is a
        // broken file. The other kinds do not use it; theirs reads as species 1.
        const int16_t species = in.ReadShort();
        const MemberKind& kind = memberKind(m.Kind);
        if (kind.hasSpecies)
            m.Species = datafile::CheckedCode(kTimberSpecies, species);
        else
            m.Species = species >= 1 && species <= kSpeciesCount ? species : int16_t{1};
        for (int f = 0; f <= 9; ++f) {
            const double v = in.ReadNumber();
            const auto rule = MemberValueRule(m.Kind, f, version);
            m.Values[f] = in.LastNumberAsSingle(v, rule ? std::string_view(rule->field) : "");
            if (f == 2 && kind.layout.barChoiceInValue2 && !(m.Values[2] >= 0 && m.Values[2] <= 3))
                m.Values[2] = 0;
            else if (rule)
                if (auto refusal = datafile::QuantityRefusal(*rule, v, in.LastNumberText()))
                    datafile::BadFormat(*refusal);
        }
        // The support of a ground beam picks its formulas and its figure; the other kinds hold
        // 0 there and do not use it.
        const int16_t support = in.ReadShort();
        m.GroundBeamType = kind.layout.supportChoice
                               ? datafile::CheckedCode(kGroundBeamSupport, support)
                               : support;
        for (int r = 0; r < 4; ++r) (void)in.ReadSingle();
        d.Members[i] = std::move(m);
        d.MemberCount[0] = static_cast<int16_t>(i + 1);
    }
    notes.member = 0;
    for (int i = 0; i < count; ++i) {
        MemberRecord& m = d.Members[i];
        for (const OlderValue& o : kOlderValues)
            if (version <= o.upTo && o.takes(memberKind(m.Kind)))
                m.Values[static_cast<size_t>(o.field)] = o.cover ? d.SlabCoverDepth : o.value;
    }
}

// Whether the rest of the text from `at` holds nothing but blanks and line ends.
bool OnlyBlankLinesFrom(const std::string& text, std::size_t at) {
    for (; at < text.size(); ++at)
        if (text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != '\n')
            return false;
    return true;
}

// A line that begins a data file of this program (its header code or its version line).
bool BeginsAFile(const std::string& line) {
    const std::string trimmed = core::Trim(line);
    return StartsWith(trimmed, "ZS0") || datafile::HasVersionForm(trimmed);
}

[[noreturn]] void RefuseSecondFile(const std::string& line) {
    throw core::RunError(core::errors::kOverflow,
                         "2 つ目のファイルの見出しかバージョンの行「" + ShownFileText(line) +
                             "」があります（ファイルの見出しとバージョンの行は初めに 1 つだけ"
                             "です。ファイルの後に別のファイルが続けて書かれていませんか）。");
}

// The sections of the file, in whatever order they come. Lines before the first section and
// those of a section this program does not know are passed over; a section it reads ends where
// its reader ends, and the next line is a section's key or the end of the file.
void ReadSections(datafile::FileChannel& in, const std::string& version, ReadNotes& notes) {
    std::string readWhole;  // the key of the section just read
    int32_t members = -1;   // the member count of that section, when it had one
    bool inSection = false;
    bool versionSeen = false;
    while (!in.AtEnd()) {
        const std::size_t at = in.Tell();
        const std::string line = in.ReadLine();
        if (!readWhole.empty() && (line.empty() || line[0] != ':')) {
            if (core::Trim(line).empty() && OnlyBlankLinesFrom(in.Text(), at)) break;
            notes.section = readWhole;
            if (BeginsAFile(line)) RefuseSecondFile(line);
            const std::string shown =
                line.empty() ? std::string("空の行") : "行「" + ShownFileText(line) + "」";
            throw core::RunError(
                core::errors::kOverflow,
                members >= 0 ? "部材数 " + std::to_string(members) + " の部材の後に" + shown +
                                   "があります（部材は部材数の数だけで、その後はセクションの"
                                   "見出しかファイルの終わりです）。"
                             : "セクションの終わりの後に" + shown +
                                   "があります（セクションの後はセクションの見出しかファイルの"
                                   "終わりです）。");
        }
        readWhole.clear();
        if (line.empty()) continue;
        if (line[0] != ':' && BeginsAFile(line)) {
            const std::size_t n = in.LastReadLine();
            const bool isVersion = datafile::HasVersionForm(core::Trim(line));
            const bool own = !inSection && (isVersion ? !versionSeen && n <= 2 : n == 1);
            if (!own) RefuseSecondFile(line);
            versionSeen = versionSeen || isVersion;
        }
        if (line[0] == ':') inSection = true;
        const std::string key = WithoutLastChar(line);
        const char last = line.back();
        notes.section = line;
        members = -1;
        if (key == ":GENERAL" && last >= '1' && last <= '5') {
            switch (last) {
                case '1':
                    ReadGeneral1(in);
                    break;
                case '2':
                    ReadGeneral2(in);
                    break;
                case '3':
                    ReadGeneral3(in);
                    break;
                case '4':
                    ReadGeneral4(in, version);
                    break;
                default:
                    ReadGeneral5(in);
                    break;
            }
        } else if (key == ":TMLFIL") {
            ReadTmlFile(in);
        } else if (key == ":ORYOKUD") {
            ReadSpecies(in, version);
        } else if (key == ":BUZAI") {
            ReadMembers(in, version, notes);
            members = subData().MemberCount[0];
        } else {
            notes.section.clear();
            continue;
        }
        in.SkipRestOfLine();
        notes.section.clear();
        readWhole = line;
    }
}

// The members of a list as a box names them: the first ones of a long list, with how many more.
std::string MemberListLines(const std::vector<std::string>& names) {
    constexpr size_t kListed = 10;
    std::string text;
    for (size_t i = 0; i < names.size() && i < kListed; ++i)
        text += std::string(kLineBreak) + "　" + names[i];
    if (names.size() > kListed)
        text +=
            std::string(kLineBreak) + "　ほか " + std::to_string(names.size() - kListed) + " 部材";
    return text;
}

// One box for what a file read found to tell: the file, then the old format, the members of
// unknown kind and the names cut to their box. A member of a kind the program offers but does
// not design (the second mat-slab kind) is sound data of its file: it opens without a word.
void ShowReadNotes(const std::string& path, const ReadNotes& notes) {
    std::string text;
    if (notes.oldFormat)
        text += std::string(kLineBreak) + kOldFormat + kLineBreak +
                "保管時には新しい形式に変更します。";
    if (!notes.unknown.empty()) {
        std::vector<std::string> names;
        for (const UnknownKindMember& m : notes.unknown)
            names.push_back(ShownFileText(m.name) + "（種類コード " + std::to_string(m.code) +
                            "）");
        text += std::string(kLineBreak) +
                "種類コードの分からない部材があります。これらの部材は計算しません。" +
                MemberListLines(names);
    }
    if (!notes.cutNames.empty()) {
        std::vector<std::string> names;
        for (const std::string& name : notes.cutNames) names.push_back(ShownFileText(name));
        text += std::string(kLineBreak) + "部材名が長すぎるため、初めの " +
                std::to_string(kMemberNameChars) + " 文字を読み込みました。" +
                MemberListLines(names);
    }
    if (text.empty()) return;
    const bool onlyOldFormat = notes.unknown.empty() && notes.cutNames.empty();
    SubBox(path + text, platform::BoxButtons::Ok,
           onlyOldFormat ? platform::BoxIcon::Information : platform::BoxIcon::Warning);
}

// The refusal of a file whose content this program cannot read: the file, the words of the
// format box and why.
void ShowBadFormat(const std::string& path, const std::string& why) {
    SubWarn(path + kLineBreak + kBadFormat + kLineBreak + why);
}

// Where a read stopped and why, as the format box gives it: the line on which the refused
// read began, its section and member, and the reason (a section reader's refusal without the
// bad-format words the box already shows).
std::string StopReason(const ReadNotes& notes, std::size_t line, const std::string& error) {
    std::string where = std::to_string(line) + " 行目（" +
                        (notes.section.empty() ? std::string("セクションの外")
                                               : "セクション " + ShownFileText(notes.section));
    if (notes.member > 0) where += " の " + std::to_string(notes.member) + " 番目の部材";
    // The reason is the reader's own words with at most a field's first characters in them
    // (ShownLine): bounded, it is shown whole, down to what the field takes.
    constexpr int32_t kShownReasonChars = 200;
    const std::string reason = datafile::WithoutBadFormatWords(error);
    const std::string shown = core::LeftChars(reason, kShownReasonChars);
    return where + "）：" + (shown.size() < reason.size() ? shown + "…" : shown);
}

// ---- writing ----

// Whether the digits, read as the reader reads a species value (a single, then divided by 100
// in single precision), give `value` back.
bool StrengthReadsBackAs(const std::string& digits, float value) {
    const auto x = datafile::ParseDataNumber(digits);
    return x && static_cast<float>(*x) / 100.0f == value;
}

// The shortest stored form (x 100) from seven digits on that reads back as `value`; "" when
// none does.
std::string StoredFormReadingBackAs(float value) {
    const float product = value * 100.0f;
    const double exact = static_cast<double>(value) * 100.0;
    for (int digits = 7; digits <= 9; ++digits)
        for (double base : {static_cast<double>(product), exact}) {
            std::string text = datafile::FormatDataNumber(base, digits);
            if (StrengthReadsBackAs(text, value)) return text;
        }
    return "";
}

// A species value in its stored form (x 100), as the digits of the data file's number form.
// The product's seven digits do not always read back as the value (8.1 x 100 in single
// precision is 810.00006, written "810.0001", read back as 8.100001); then the form of the
// exact product, or more digits, that does. A few singles are no quotient of a single by 100
// at all; such a value is written as its neighbour that is, so that what is read back writes
// the same digits again.
std::string StoredStrengthDigits(float value) {
    std::string text = StoredFormReadingBackAs(value);
    if (!text.empty()) return text;
    for (float neighbour : {std::nextafter(value, -HUGE_VALF), std::nextafter(value, HUGE_VALF)}) {
        text = StoredFormReadingBackAs(neighbour);
        if (!text.empty()) return text;
    }
    return datafile::FormatDataNumber(value * 100.0f, 9);
}

void WriteStoredStrength(datafile::FileChannel& out, float value) {
    const std::string digits = StoredStrengthDigits(value);
    out.Write((digits[0] == '-' ? digits : " " + digits) + " ");
}

void WriteNumbersLine(datafile::FileChannel& out, std::initializer_list<float> values) {
    for (float v : values) out.WriteSingle(v);
    out.WriteLine();
}

}  // namespace

std::string ShownFileText(const std::string& text) {
    constexpr int32_t kShownChars = 40;
    const std::string shown = core::LeftChars(text, kShownChars);
    return shown.size() < text.size() ? shown + "…" : shown;
}

void ResetSubData() {
    auto& d = subData();
    std::string imported = std::move(d.ImportedMainFile);
    d = SubData{};
    d.ImportedMainFile = std::move(imported);
    const auto& t = subTables();
    d.RebarTensionLong = t.DefaultRebarTensionLong;
    d.RebarTensionShort = t.DefaultRebarTensionShort;
    d.ConcreteShearLong = t.DefaultConcreteShearLong;
    d.ConcreteShearShort = t.DefaultConcreteShearShort;
    CopyTimberStrengthTableSub();
    InitMemberArray();
    SetCurrentDataPath(kUntitled);
    subShell().LoadedVersionText = kCurrentVersion;
}

void SetCurrentDataPath(const std::string& path) {
    if (auto& changed = subWindowHooks().dataPathChanged) changed();
    core::app().CurrentDataPath = path;
    core::app().DataModified = 0;
}

void OpenSubDataFile(const std::string& path, bool openWindows) {
    if (path.empty()) {
        ResetSubData();
    } else {
        // A file that cannot be read, or whose content is refused, leaves the open data as it was.
        std::string bytes, error;
        if (!ReadFileBytes(path, bytes, error)) {
            SubWarn(error + ": " + path);
            return;
        }
        const SubData before = subData();
        const std::string pathBefore = core::app().CurrentDataPath;
        const std::string versionBefore = subShell().LoadedVersionText;
        const int16_t modifiedBefore = core::app().DataModified;
        // The open data's windows (messages, results) and result commands stay as they are
        // while the file is read: a refused file leaves them so, one read whole replaces the
        // data and closes them as every change of the data file does.
        std::function<void()> pathChanged =
            std::exchange(subWindowHooks().dataPathChanged, std::function<void()>());
        int16_t read = -1;
        try {
            ResetSubData();
            read = ReadSubDataBytes(bytes, path);
        } catch (...) {
            subWindowHooks().dataPathChanged = std::move(pathChanged);
            throw;
        }
        subWindowHooks().dataPathChanged = std::move(pathChanged);
        if (read != 0) {
            subData() = before;
            subShell().LoadedVersionText = versionBefore;
            core::app().CurrentDataPath = pathBefore;
            core::app().DataModified = modifiedBefore;
            return;
        }
        if (auto& changed = subWindowHooks().dataPathChanged) changed();
        WriteLastFolder(path);
    }
    if (auto& caption = subWindowHooks().updateCaption) caption();
    const auto& flags = core::app().AutoOpenFlags;
    if (openWindows && (flags[1] != 0 || flags[2] != 0))
        if (auto& open = subWindowHooks().openInputWindows) open(flags[1] != 0, flags[2] != 0);
}

std::string FileReadRefusal(platform::FileReadFault fault) {
    if (fault == platform::FileReadFault::TooLarge)
        return "ファイルが大きすぎます（" + std::to_string(platform::kMaxOutsideFileBytes >> 20) +
               " MB を超えています）。";
    return core::FileReadFaultText(fault);
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    platform::WholeFile file = platform::ReadRegularFile(platform::ResolvePath(path).string(),
                                                         platform::kMaxOutsideFileBytes);
    bytes = std::move(file.bytes);
    error = FileReadRefusal(file.fault);
    return file.fault == platform::FileReadFault::None;
}

int16_t ReadSubDataFile(const std::string& path) {
    std::string bytes, error;
    if (!ReadFileBytes(path, bytes, error)) {
        SubWarn(error + ": " + path);
        return -1;
    }
    return ReadSubDataBytes(bytes, path);
}

int16_t ReadSubDataBytes(const std::string& bytes, const std::string& path) {
    auto& shell = subShell();
    // The bytes are taken as they stand and each text converted as it is read: the file is
    // never held a second time as UTF-8 (three bytes for each half-width katakana).
    auto in = datafile::FileChannel::ForReadingCp932(bytes);

    // The version: line 2, or line 1 when the file has no header line.
    std::string first;
    std::string versionLine;
    bool firstRead = false;
    try {
        first = in->ReadLine();
        firstRead = true;
        versionLine = StartsWith(first, "Ver") ? first : in->ReadLine();
    } catch (const core::RunError& e) {
        shell.LoadedVersionText = StartsWith(first, "Ver") ? core::Trim(first) : "";
        SubWarn(path + kLineBreak + e.text +
                (firstRead ? "（バージョンの行がありません）" : "（ファイルが空です）"));
        return -1;
    }
    const std::string version = StartsWith(versionLine, "Ver") ? core::Trim(versionLine) : "";
    shell.LoadedVersionText = version;

    ReadNotes notes;
    if (Listed(version, kRefusedVersions)) {
        SubBox(path + kLineBreak + kOldFormat + "（" + version + "）" + kLineBreak +
                   "このプログラムでは使用できません。",
               platform::BoxButtons::Ok, platform::BoxIcon::Information);
        return -1;
    }
    if (Listed(version, kConvertedVersions)) {
        notes.oldFormat = true;
    } else if (version == kCurrentVersion) {
        if (!StartsWith(first, "ZS0")) {
            ShowBadFormat(path, "1 行目が「ZS0」で始まっていません。");
            return -1;
        }
    } else if (version > kCurrentVersion && datafile::HasVersionForm(version)) {
        SubBox(path + "\r\nは " + version + " の " + "TMLSUB" + "で作成されたものです。" +
                   "\r\n本プログラムでは使用できません。",
               platform::BoxButtons::Ok, platform::BoxIcon::Critical);
        return -1;
    } else {
        int line = 2;
        const std::string why = datafile::VersionLineRefusal(first, version, bytes, line);
        ShowBadFormat(path, std::to_string(line) + " 行目：" + why);
        return -1;
    }

    const std::string importedBefore = subData().ImportedMainFile;
    std::string stopped;
    try {
        in->Seek(0);
        ReadSections(*in, version, notes);
    } catch (const core::RunError& e) {
        stopped = StopReason(notes, in->LastReadLine(), e.text);
    } catch (const std::exception& e) {
        stopped = StopReason(notes, in->LastReadLine(), e.what());
    }
    if (!stopped.empty()) {
        // A section cut short, a field that is no number or a member list too large: nothing
        // of the file is kept, not even the imported path it named.
        subData().ImportedMainFile = importedBefore;
        ResetSubData();
        ShowBadFormat(path, stopped);
        return -1;
    }
    ShowReadNotes(path, notes);
    SetCurrentDataPath(path);
    return 0;
}

std::string DataFolderOf(const std::string& dataPath) {
    if (dataPath.empty() || dataPath == kUntitled) return core::app().WorkFolder;
    const std::string folder = core::FolderPart(dataPath);
    return folder == dataPath ? core::app().WorkFolder : folder;
}

std::string DataFolder() {
    return DataFolderOf(core::app().CurrentDataPath);
}

void WriteSubDataFile(datafile::FileChannel& out, const std::string& dataFolder) {
    const auto& d = subData();
    const auto& shell = subShell();
    out.WriteLine("ZS00000");
    out.WriteLine(kCurrentVersion);
    out.WriteLine(shell.CheckMode != 0 ? "Check Mode" : "ProgVer 6.10 r03");

    out.WriteLine(":GENERAL1");
    out.WriteShort(d.TerrainCategory);
    out.WriteShort(d.BaseWindSpeed);
    out.WriteLine();
    out.WriteShort(d.HeavySnowArea);
    WriteNumbersLine(out, {d.SnowLoadLong, d.SnowLoadShort});
    out.WriteSingle(d.BuildingWeight);
    out.WriteSingle(d.MaxHeight);
    out.WriteSingle(d.EavesHeight);
    out.WriteShort(d.ShowWindGrade);
    out.WriteShort(d.WindGrade);
    WriteNumbersLine(out, {0.0f});

    out.WriteLine(":GENERAL2");
    for (int i = 0; i <= 9; ++i) out.WriteShort(d.GroundSurveyChecks[i]);
    out.WriteLine();
    WriteNumbersLine(out, {d.SoilBearingCapacity, 0.0f, 0.0f, 0.0f, 0.0f});

    out.WriteLine(":GENERAL3");
    out.WriteShort(d.FoundationKind);
    out.WriteLine();
    WriteNumbersLine(
        out, {d.MatSlabArea, d.MatSlabWeight, d.StripTotalLength, d.StripEmbedment,
              d.StripRiserHeight, d.StripRiserWidth, d.SlabThickness, d.SlabCoverDepth,
              d.FootingSafetyFactor, d.MatRiserWeight, d.MatLiveLoad, d.MatFirstFloorWeight});

    out.WriteLine(":GENERAL4");
    out.WriteShort(d.RebarGrade);
    for (int i = 0; i < 3; ++i) {
        out.WriteSingle(d.RebarTensionLong[i]);
        out.WriteSingle(d.RebarTensionShort[i]);
    }
    out.WriteLine();
    out.WriteShort(d.ConcreteGrade);
    for (int i = 0; i < 4; ++i) {
        out.WriteSingle(d.ConcreteShearLong[i]);
        out.WriteSingle(d.ConcreteShearShort[i]);
    }
    out.WriteLine();
    WriteNumbersLine(out, {d.ConcreteShearLong[4], d.ConcreteShearShort[4], 0.0f, 0.0f});

    out.WriteLine(":GENERAL5");
    WriteNumbersLine(out, {d.DesignReservedFactor});
    for (int i = 0; i < 3; ++i)
        WriteNumbersLine(out, {d.DeflectionRatioLong[i], d.DeflectionLimitLong[i],
                               d.DeflectionRatioShort[i], d.DeflectionLimitShort[i]});
    out.WriteSingle(d.CreepFactor);
    out.WriteShort(d.SectionReductionZ);
    out.WriteShort(d.SectionReductionA);
    out.WriteShort(d.SectionReductionI);
    out.WriteLine();

    out.WriteLine(":TMLFILE");
    std::string imported = "*";
    if (!d.ImportedMainFile.empty()) {
        imported = d.ImportedMainFile;
        const std::string folder = dataFolder.empty() ? DataFolder() : dataFolder;
        if (!folder.empty() &&
            StartsWith(core::UpperCase(imported), core::UpperCase(folder).c_str()))
            imported = imported.substr(folder.size());
        std::string clean;
        for (char c : imported)
            if (c != '\r' && c != '\n') clean += c;
        imported = clean;
    }
    out.WriteLine(imported);
    out.WriteLine("Reserved.");
    out.WriteLine("Reserved.");

    out.WriteLine(":ORYOKUDO");
    for (int s = 1; s <= kSpeciesCount; ++s) {
        out.WriteLine(DataTextLine(d.SpeciesNames[s]));
        for (int c = 0; c < kSpeciesColumns; ++c) WriteStoredStrength(out, d.SpeciesValues[s][c]);
        out.WriteLine();
    }

    out.WriteLine(":BUZAIX");
    out.WriteShort(d.MemberCount[0]);
    out.WriteLine();
    for (int i = 0; i < d.MemberCount[0]; ++i) {
        const MemberRecord& m = d.Members[i];
        out.WriteLine(DataTextLine(m.Name));
        out.WriteShort(memberKind(m.Kind).code);
        out.WriteShort(m.Species);
        for (float v : m.Values) out.WriteSingle(v);
        out.WriteShort(memberKind(m.Kind).layout.supportChoice ? m.GroundBeamType : 0);
        WriteNumbersLine(out, {0.0f, 0.0f, 0.0f, 0.0f});
    }
}

bool SaveSubDataFile(std::string& path) {
    if (path.find('.') == std::string::npos) path += ".J2d";

    // The whole file in memory first, so that nothing on disk changes when it cannot be made.
    std::string bytes;
    try {
        auto out = datafile::FileChannel::ForWritingText();
        WriteSubDataFile(*out, DataFolderOf(path));
        bytes = core::Utf8ToCp932(out->TakeText());
    } catch (const core::RunError& e) {
        SubWarn(e.text);
        return false;
    }

    // Nothing on disk changes when the save is refused or fails: the box names the file and why.
    const fs::path target = platform::ResolvePath(path);
    const fs::path backup = platform::ResolvePath(datafile::SubBackupPath(path));
    auto refuse = [&](const std::string& reason) {
        SubWarn(datafile::NamedReason(reason, path));
        return false;
    };
    // Only a regular file is replaced: a folder, FIFO or device of that name stays, unmoved.
    if (const std::string refusal = platform::ReplaceRefusal(target.string()); !refusal.empty())
        return refuse(refusal);
    // A file the reader would refuse is not written: the data could not be opened again.
    if (bytes.size() > platform::kMaxOutsideFileBytes)
        return refuse(datafile::TooLargeToSaveText());

    // The new file, complete, under a temporary name beside the target.
    platform::ReplacingFile file(target.string());
    std::string error;
    if (!file.Create(error) || !file.Write(bytes.data(), bytes.size(), error)) return refuse(error);
    // The previous file stays under its name; its copy is the backup, made through a temporary
    // file too, so a copy that fails leaves the previous backup whole and no empty one. Both
    // are reached through the folder the new file is made in, as it was opened.
    if (file.ReplacesFile()) {
        for (;;) {
            std::string why;
            if (file.CopyReplacedTo(backup.string(), why)) break;
            if (SubBox(datafile::NamedReason(why, datafile::SubBackupPath(path)),
                       platform::BoxButtons::RetryCancel,
                       platform::BoxIcon::Warning) != platform::BoxAnswer::Retry)
                return false;
        }
    }
    // The new file takes the old one's place in one rename: the name holds one or the other.
    if (!file.Commit(error)) return refuse(error);
    WriteLastFolder(path);
    auto& app = core::app();
    app.CurrentDataPath = path;
    if (auto& caption = subWindowHooks().updateCaption) caption();
    app.DataModified = 0;
    subShell().LoadedVersionText = kCurrentVersion;
    return true;
}

void WriteLastFolder(const std::string& path) {
    const std::string& work = core::app().WorkFolder;
    if (work.empty()) return;
    // A folder that cannot be remembered only means the open dialog starts in the work folder.
    std::string error;
    (void)datafile::WriteFileReplacing(
        platform::ResolvePath(work + "LASTDIRs.TDF").string(),
        core::Utf8ToCp932(core::FolderPart(path) + kLineBreak + kLineBreak), error);
}

int16_t IsOldFormatLoaded() {
    return subShell().LoadedVersionText != kCurrentVersion ? -1 : 0;
}

}  // namespace sub

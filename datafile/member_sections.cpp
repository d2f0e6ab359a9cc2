/*
 * Reads and writes the plan's members: beams, columns, struts, bearing walls, walls, line loads
 * and floor outlines. A reader checks the record count, parses the records into a temporary list,
 * and only then moves the list into the plan table and sets the count, so a file refused part-way
 * leaves that table as it was. The fields present depend on the loaded version when reading and on
 * the written version when writing. A level the house lacks gives a warning, not a refusal, and
 * judging it needs the storey section to be read first.
 */
#include "datafile/member_sections.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/beam_hardware.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/datafile_state.h"
#include "datafile/field_rules.h"
#include "datafile/file_channel.h"
#include "datafile/section_io.h"
#include "datafile/section_layouts.h"
#include "datafile/number_form.h"
#include "datafile/section_state.h"

namespace datafile {

namespace {

using namespace io;

// A text line of a record: the rest of the number line is passed over first.
std::string ReadTextAfterNumbers(DataRead& ch) {
    ch.SkipRestOfLine();
    return ch.ReadTextLine();
}

// Names are read back by other programs as comma-separated fields: a comma or a double quote in
// them would shift every later field, so they are written through QuoteForData. Other texts
// only lose their line breaks, which would otherwise cut the record in two.
void NameLine(FileChannel& ch, const std::string& text) {
    ch.WriteLine(core::QuoteForData(text));
}
void TextLine(FileChannel& ch, const std::string& text) {
    ch.WriteLine(core::StripLineBreaks(text));
}

// The number follows the name directly: ":HARI" and 12 give ":HARI12".
void Header(FileChannel& ch, const std::string& name, int32_t number) {
    ch.WriteLine(name + std::to_string(number));
}

// A record count that must fit a member table of `entries` entries (0 to its capacity): a
// negative count is a format fault, a count beyond the capacity, the number of members the
// table holds and the editor places, names the table (`kind` of section `section`) and that
// number.
int32_t ReadCount(DataRead& ch, std::size_t entries, const char* kind, const std::string& section) {
    const int32_t n = ReadLong(ch);
    if (n < 0) BadFormat(section + " の数 " + std::to_string(n) + " は範囲外です。");
    ch.Work.SectionCount = n;
    // One entry of the table is left out of the capacity, so 501 entries take 500 members. The
    // test for 0 keeps the unsigned subtraction from wrapping to a huge capacity.
    const std::size_t capacity = entries == 0 ? 0 : entries - 1;
    if (static_cast<std::size_t>(n) > capacity)
        TableFull(kind, section, n, static_cast<long>(capacity));
    return n;
}

// A count of a list that grows in steps; a negative count is read as 0. The list's capacity is
// a 16-bit value, so the count must leave room for the last step.
int32_t ReadGrowCount(DataRead& ch, int16_t step, const char* kind, const std::string& section) {
    int32_t n = ReadLong(ch);
    if (n < 0) n = 0;
    // With a step of 100, for example, the largest count accepted is 32667. The limit also lets
    // the callers narrow the count to 16 bits without loss.
    if (n > 32767 - step) TableFull(kind, section, n, 32767 - step);
    ch.Work.SectionCount = n;
    return n;
}

float Scaled(float v, float f) {
    return v * f;
}

// Splits a number line at blanks; a field that is not a number refuses the file. A number beyond
// a single's range is refused naming its field by the caption of the rule `ruleOf` gives for
// its place (from 1), or by the place where it gives none.
std::vector<float> SplitNumberLine(const std::string& line, const char* what,
                                   const QuantityRule* (*ruleOf)(std::size_t field)) {
    std::vector<float> values;
    std::size_t k = 0;
    while (k < line.size()) {
        // A CR or LF in a line of numbers separates them as a blank does.
        auto gap = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (k < line.size() && gap(line[k])) ++k;
        // Blanks at the end of the line end the loop here, so they do not produce an empty field.
        if (k >= line.size()) break;
        std::size_t start = k;
        while (k < line.size() && !gap(line[k])) ++k;
        const std::string_view field = std::string_view(line).substr(start, k - start);
        auto v = ParseDataNumber(field);
        if (!v)
            BadFormat(std::string(what) + "の行「" + ShownLine(line) +
                      "」に数値でない項目があります。");
        // Written as a negated comparison so that a NaN is caught as well; a plain "greater than"
        // would let it through.
        if (!(std::fabs(*v) <= FLT_MAX)) {
            const QuantityRule* rule = ruleOf(values.size() + 1);
            SingleFromFile(
                *v, field,
                rule ? core::FieldInMessage(rule->field) : NumberPlaceName(values.size() + 1));
        }
        values.push_back(SingleFromFile(*v, field));
    }
    return values;
}

// The rules of the quantities of a column's and a strut's number line, by place (from 1).
const QuantityRule* ColumnFieldRule(std::size_t field) {
    // The places are those that ReadColumnSection reads with at(): 11 is AddLoadG, 12 the buckling
    // length, and 22 to 24 the three other loads. A field moved there must be moved here, or a
    // refusal names the wrong quantity.
    switch (field) {
        case 11:
            return &AddedLoadRule(0);
        case 12:
            return &BucklingLengthRule();
        case 22:
            return &AddedLoadRule(1);
        case 23:
            return &AddedLoadRule(2);
        case 24:
            return &AddedLoadRule(3);
        default:
            return nullptr;
    }
}
// A strut's line of files from "Version 6.70" holds the added loads of fields 5-7 as well.
const QuantityRule* StrutFieldRule(std::size_t field) {
    // Place 4 is the Through value, which has no quantity rule, so an overflow there is named by
    // its place.
    switch (field) {
        case 3:
            return &AddedLoadRule(0);
        case 5:
            return &AddedLoadRule(1);
        case 6:
            return &AddedLoadRule(2);
        case 7:
            return &AddedLoadRule(3);
        default:
            return nullptr;
    }
}
// Before 6.70 only place 3 holds an added load.
const QuantityRule* OldStrutFieldRule(std::size_t field) {
    return field == 3 ? &AddedLoadRule(0) : nullptr;
}

// The coded fields of the beam and column records and the tables they take.
constexpr CodeRule kBeamKind = CodesOf("梁の種類", {1, 2, 8, 16, 20, 32, 36, 272, 288});
constexpr CodeRule kBeamGrade = RangeOf("梁の材種", 0, 12);
// Codes above 19 are the splices, which WriteBeamSection replaces by -1 for versions before 6.80.
constexpr CodeRule kBeamHardware = RangeOf("梁の金物", -2, 29);
constexpr CodeRule kDeflectionKind = RangeOf("梁のたわみ種別", 0, 2);
constexpr CodeRule kWindBeam = CodesOf("梁の耐風梁", {-1, 0});
// A column's timber kind has no Auto, yet files of older programs hold 0 for it (and a strut
// kept in the column layout may): the plan check of the calculation names that column.
constexpr CodeRule kColumnGrade = RangeOf("柱の材種", 0, 12);
constexpr CodeRule kOutputResult = CodesOf("柱の計算結果出力", {-1, 0});
constexpr CodeRule kSillGrade = RangeOf("柱の土台の材種", 0, 12);
constexpr CodeRule kBearingKind = RangeOf("柱のめり込み種別", 0, 2);
constexpr CodeRule kColumnHardware = RangeOf("柱の柱頭柱脚金物", -2, 9);
constexpr CodeRule kJointSide = CodesOf("柱の横架材継ぎ手", {0, 1, 2, 4, 8});
constexpr CodeRule kJointKind = RangeOf("柱の継ぎ手金物", 0, 10);  // entries of the splice table
constexpr CodeRule kExternalCorner = RangeOf("柱の出隅", 0, 2);

// A coded field split from a column's number line.
int16_t ColumnCode(const CodeRule& rule, float value) {
    // The number line was split into singles, so the value is brought back to a whole number
    // before it is looked up in the rule.
    return CheckedCode(rule, core::ToLong(value));
}

}  // namespace

// Levels up to 4 keep their number and the higher ones move up by 6, so that 5 becomes 11 and 7
// becomes 13. The last digit of such a number is then the storey whose roof framing the level
// holds.
int32_t EncodeLevelNumber(int16_t level) {
    return level <= 4 ? level : level + 6;
}

// Undoes EncodeLevelNumber: 3 stays 3 and 13 becomes 7. The result is used as a subscript of the
// member tables, so the range is checked before it is narrowed and returned.
int16_t DecodeLevelNumber(int32_t number) {
    const int32_t level = number < 10 ? number : number - 6;
    if (level < core::kFirstLevel || level > core::kLastLevel)
        BadFormat("階の番号 " + std::to_string(number) + " は範囲外です。");
    return static_cast<int16_t>(level);
}

int16_t GridIndexLimit(const DataRead& read) {
    const int32_t header = read.Work.HeaderGridCount;
    return static_cast<int16_t>(std::min<int32_t>(read.project.plan.MaxGrid, header) - 1);
}

// The comparison is made on the 32-bit value, before narrowing, so a large number cannot wrap into
// the valid range. With a header count of 1 or less no line is valid.
int16_t CheckedGridIndex(const DataRead& read, int32_t value) {
    const int16_t last = GridIndexLimit(read);
    if (value < 1 || value > last)
        BadFormat("通り番号 " + std::to_string(value) + " は範囲外です（この建物の通りは 1 から " +
                  std::to_string(last) + " までです）。");
    return static_cast<int16_t>(value);
}

// Example with structure kind 1, two storeys and no penthouse: lowest is 1 and top is 2, so levels
// 0, 1, 2, 5 and 6 exist, numbered 0, 1, 2, 11 and 12 in the file. With another structure kind
// lowest is 2, and levels 1, 2 and 6 remain.
bool HouseHasLevel(const DataRead& read, int16_t level) {
    const ReadWork& s = read.Work;
    // Before the storey section has been read nothing is known of the house, so each level is
    // accepted and no warning arises.
    if (!s.StoreysRead) return true;
    const auto& plan = read.project.plan;
    // As the storeys mark their levels once the file is read: the storeys from the lowest
    // timber one to the top, their roof framing and the foundation below; a penthouse not yet
    // read may still come.
    const int lowest = plan.StructureKind == 1 ? 1 : 2;
    // The penthouse counts as one more storey, both when it is switched on and while its section
    // is still to come.
    const int top = plan.StoreyCount + (!s.PenthouseRead || plan.PenthouseOn != 0 ? 1 : 0);
    return level == lowest - 1 || (level >= lowest && level <= top) ||
           (level - 4 >= lowest && level - 4 <= top);
}

// Builds the text that ends the warning: the house in words and the file numbers of its levels,
// found by asking HouseHasLevel about each level in turn. The numbers are the encoded ones,
// because the user meets those in the file.
std::string HouseLevelsTaken(const DataRead& read) {
    std::string numbers;
    for (int16_t level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        if (!HouseHasLevel(read, level)) continue;
        if (!numbers.empty()) numbers += ", ";
        numbers += std::to_string(EncodeLevelNumber(level));
    }
    const auto& plan = read.project.plan;
    std::string house = std::to_string(plan.StoreyCount) + " 階建て";
    if (read.Work.PenthouseRead && plan.PenthouseOn != 0) house += "塔屋付き";
    return house + "のこの建物の階の番号 " + numbers + " のどれか";
}

// Counts each record whose level the house lacks, but keeps the place and the number of the first
// one only, since the warning names a single line.
void LevelsOutsideHouse::Note(int16_t level, int32_t number) {
    if (HouseHasLevel(ch_, level)) return;
    if (count_++ == 0) {
        // The place must be taken now, before further reads move it on.
        at_ = ch_.LastReadAt();
        number_ = number;
    }
}

// Adds at most one warning per call, and none when all the noted levels exist. A positive
// `members` replaces the number of noted records; 0 or less means that number itself.
void LevelsOutsideHouse::Tell(int32_t members) {
    if (count_ == 0) return;
    if (members <= 0) members = count_;
    ch_.project.sections.ReadWarnings.push_back(
        std::to_string(ch_.LineAt(at_)) + " 行目の" + member_ + "（" + std::to_string(members) +
        " 件）は、階の番号 " + std::to_string(number_) +
        " がこの建物にない階のため、計算に使われません（" + HouseLevelsTaken(ch_) + "です）。");
}

// For sections whose level stands in the header: one level holds for all the records, so it is
// noted once and the warning is given the section's whole count. An empty section gives no
// warning.
void TellLevelOutsideHouse(const DataRead& ch, int16_t level, int32_t number, int32_t count,
                           const char* member) {
    if (count <= 0) return;
    LevelsOutsideHouse outside(ch, member);
    outside.Note(level, number);
    outside.Tell(count);
}

// ---- beams ----

void ReadBeamSection(DataRead& ch, int16_t number) {
    auto& plan = ch.project.plan;
    const int16_t level = DecodeLevelNumber(number);
    auto& table = plan.BeamTable[level];
    const int32_t count = ReadCount(ch, table.size(), "梁", ":HARI" + std::to_string(number));
    // Called straight after the count is read, so the warning points to the place of the count and
    // not to a later record.
    TellLevelOutsideHouse(ch, level, number, count, "梁");
    // The records wait here until all of them have been parsed; the table is not touched while the
    // file can still be refused.
    std::vector<core::BeamRecord> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        core::BeamRecord b;
        b.StartX = ReadGridIndex(ch);
        b.StartY = ReadGridIndex(ch);
        b.EndX = ReadGridIndex(ch);
        b.EndY = ReadGridIndex(ch);
        b.Kind = ReadCode(ch, kBeamKind);
        // Each version test guards fields that older files do not have. Reading them anyway would
        // take values of the next record; without them the record keeps its defaults.
        if (ch.ReadFrom("Version 4.833e")) {
            b.Grade = ReadCode(ch, kBeamGrade);
            // In mm as stored; the field takes cm as its box does.
            b.Width = ReadShort(ch);
            // The stored 105 mm is checked as 10.5 cm, but the record keeps 105.
            CheckedQuantity(BeamSizeRule(false), b.Width / 10.0);
            b.Depth = ReadShort(ch);
            CheckedQuantity(BeamSizeRule(true), b.Depth / 10.0);
            // Two places that are read and dropped; WriteBeamSection fills them with 0.
            ReadSingle(ch);
            ReadSingle(ch);
        }
        // Files before 5.05 hold no hardware codes, so both ends start at -1.
        b.StartHardware = -1;
        b.EndHardware = -1;
        if (ch.ReadFrom("Version 5.05")) {
            b.StartHardware = ReadCode(ch, kBeamHardware);
            b.EndHardware = ReadCode(ch, kBeamHardware);
        }
        if (ch.ReadFrom("Version 5.115")) b.DeflectionKind = ReadCode(ch, kDeflectionKind);
        // Files before 8.005 hold no coefficient; 1 leaves a wind force unchanged when it is
        // multiplied in.
        b.WindForceCoefficient = 1.0f;
        if (ch.ReadFrom("Version 8.005")) {
            b.WindBeam = ReadCode(ch, kWindBeam);
            b.WindSpan = ReadSingle(ch);
            b.WindHeight = ReadSingle(ch);
            b.WindForceCoefficient = ReadSingle(ch);
        }
        if (ch.ReadFrom("Version 8.12")) b.WindVerticalLoad = ReadSingle(ch);
        // The text stands on its own line after the numbers, so the rest of the number line has to
        // be skipped before it is read.
        if (ch.ReadFrom(kExchangeRefsFrom)) b.ExchangeRef = ReadTextAfterNumbers(ch);
        b.Deleted = 0;
        read.push_back(std::move(b));
    }
    for (int32_t k = 0; k < count; ++k) {
        table[k] = std::move(read[static_cast<std::size_t>(k)]);
        // Done on the record in its final place, after both end codes are known.
        core::NormaliseBeamEndHardware(table[k]);
    }
    plan.BeamCount[level] = static_cast<int16_t>(count);
}

void WriteBeamSection(FileChannel& ch, int16_t level) {
    auto& plan = core::plan();
    const auto& table = plan.BeamTable[level];
    const int16_t n = plan.BeamCount[level];
    // Deleted beams stay in the table but not in the file. The count written first must equal the
    // number of records that follow, so both loops test Deleted in the same way.
    int32_t live = 0;
    for (int16_t k = 0; k < n; ++k)
        if (table[k].Deleted == 0) ++live;
    Header(ch, ":HARI", EncodeLevelNumber(level));
    WriteShort(ch, live);
    EndLine(ch);
    for (int16_t k = 0; k < n; ++k) {
        const core::BeamRecord& b = table[k];
        if (b.Deleted != 0) continue;
        WriteShort(ch, b.StartX);
        WriteShort(ch, b.StartY);
        WriteShort(ch, b.EndX);
        WriteShort(ch, b.EndY);
        WriteShort(ch, b.Kind);
        WriteShort(ch, b.Grade);
        WriteShort(ch, b.Width);
        WriteShort(ch, b.Depth);
        WriteSingle(ch, 0);
        WriteSingle(ch, 0);
        // The codes are changed in local copies only: the open project keeps its own when it is
        // saved for an older version. Written as 6.70, for example, a code of 22 becomes -1 while
        // 15 stays.
        int16_t start = b.StartHardware;
        int16_t end = b.EndHardware;
        if (WriteBefore("Version 6.00")) {
            start = -1;
            end = -1;
        } else if (WriteBefore("Version 6.80")) {
            // Splice codes came with 6.80; an older program would not know them.
            if (start > 19) start = -1;
            if (end > 19) end = -1;
        }
        WriteShort(ch, start);
        WriteShort(ch, end);
        WriteShort(ch, b.DeflectionKind);
        // The wind fields belong to the versions that know them; before 8.10 the record ends with
        // the deflection kind.
        if (WriteFrom("Version 8.10")) {
            WriteShort(ch, b.WindBeam);
            WriteSingle(ch, b.WindSpan);
            WriteSingle(ch, b.WindHeight);
            WriteSingle(ch, b.WindForceCoefficient);
        }
        if (WriteFrom("Version 8.12")) WriteSingle(ch, b.WindVerticalLoad);
        EndLine(ch);
        TextLine(ch, b.ExchangeRef);
    }
}

// ---- columns and struts ----

void ReadColumnSection(DataRead& ch, int16_t number) {
    auto& plan = ch.project.plan;
    const int16_t level = DecodeLevelNumber(number);
    // Columns and struts share one table per level. Levels 1 to 4 hold columns, and the other
    // levels struts with a shorter number line.
    const bool columns = level >= 1 && level <= 4;
    auto& table = plan.ColumnTable[level];
    const int32_t count = ReadCount(ch, table.size(), columns ? "柱" : "束",
                                    (columns ? ":HASHIRA" : ":TSUKA") + std::to_string(number));
    TellLevelOutsideHouse(ch, level, number, count, columns ? "柱" : "束");
    // The records below are taken line by line, so what is left of the count's line must go first,
    // or it would be read as the first record.
    ch.SkipRestOfLine();
    std::vector<core::ColumnRecord> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        const std::string line = ch.ReadLine();
        // Kept because the text lines read next move the place on.
        const std::size_t lineAt = ch.LastReadAt();
        // A strut record keeps the fields its layout does not hold; a column gets them all.
        core::ColumnRecord c = columns ? core::ColumnRecord{} : table[k];
        // Cleared first, because a strut starts as a copy of the table entry and would otherwise
        // keep that entry's texts when the file holds none.
        c.LoadName.clear();
        c.ExchangeRef.clear();
        if (ch.ReadFrom(kLoadNamesFrom)) c.LoadName = ch.ReadTextLine();
        if (ch.ReadFrom(kExchangeRefsFrom)) c.ExchangeRef = ch.ReadTextLine();
        // The number line is taken apart after the text lines: a refusal names it.
        ch.NameReadAt(lineAt);
        std::vector<float> v = SplitNumberLine(line, "柱",
                                               columns                       ? ColumnFieldRule
                                               : ch.ReadFrom("Version 6.70") ? StrutFieldRule
                                                                             : OldStrutFieldRule);
        // Short lines of older files are padded with zeros up to the 26 places that
        // WriteColumnSection can fill, so that at() may ask for any of them. A longer line keeps
        // its extra values, which are not looked at.
        v.resize(std::max<std::size_t>(v.size(), 26), 0.0f);
        // Takes places counted from 1, as the field rules do, so at(1) is v[0].
        auto at = [&](int field) { return v[static_cast<std::size_t>(field - 1)]; };
        // Checked for columns and struts alike, since both layouts begin with the two grid lines.
        c.X = CheckedGridIndex(ch, core::ToLong(at(1)));
        c.Y = CheckedGridIndex(ch, core::ToLong(at(2)));
        if (columns) {
            // Lengths in cm become mm: 10.5 is held as 105. The tenons below are scaled in the
            // same way.
            c.Size = core::ToShort(Scaled(at(3), 10));
            c.Grade = ColumnCode(kColumnGrade, at(4));
            c.OutputResult = ColumnCode(kOutputResult, at(5));
            c.TenonWidth = core::ToShort(Scaled(at(6), 10));
            c.TenonDepth = core::ToShort(Scaled(at(7), 10));
            c.SillGrade = ColumnCode(kSillGrade, at(8));
            // Held in hundredths: 0.5 becomes 50.
            c.BetaX = core::ToShort(Scaled(at(9), 100));
            c.BetaY = core::ToShort(Scaled(at(10), 100));
            // The added loads keep the file's unit; they are checked but not scaled.
            c.AddLoadG = CheckedQuantity(AddedLoadRule(0), at(11));
            // The length is checked in metres, as it stands in the file, and held in mm: 2.5
            // becomes 2500.
            c.BucklingLength =
                core::ToShort(Scaled(CheckedQuantity(BucklingLengthRule(), at(12)), 1000));
            c.Through = core::ToShort(at(13));
            // Place 14 is passed over; the writer puts 0 there.
            c.BearingKind = ColumnCode(kBearingKind, at(15));
            c.BearingArea = at(16);
            c.HeadHardware = ColumnCode(kColumnHardware, at(17));
            c.BaseHardware = ColumnCode(kColumnHardware, at(18));
            c.JointSide = ColumnCode(kJointSide, at(19));
            c.JointKind = ColumnCode(kJointKind, at(20));
            c.ExternalCorner = ColumnCode(kExternalCorner, at(21));
            c.AddLoadP = CheckedQuantity(AddedLoadRule(1), at(22));
            c.AddLoadPe = CheckedQuantity(AddedLoadRule(2), at(23));
            c.AddLoadS = CheckedQuantity(AddedLoadRule(3), at(24));
            // -10 is -1 after the scaling by 10, so WriteColumnSection writes the automatic choice
            // as -1.
            if (ch.ReadBefore("Version 4.833i")) {
                // An old tenon of 0 was the automatic choice "A".
                if (at(6) == 0) c.TenonWidth = -10;
                if (at(7) == 0) c.TenonDepth = -10;
            }
            // For files before 5.93 whatever stood in places 17 and 18 is replaced by -1. This
            // must come after the codes have been read above, or they would overwrite it.
            if (ch.ReadBefore("Version 5.93")) {
                c.HeadHardware = -1;
                c.BaseHardware = -1;
            }
        } else {
            c.AddLoadG = CheckedQuantity(AddedLoadRule(0), at(3));
            c.Through = core::ToShort(at(4));
            // Older strut lines end before these loads. The record then keeps the values copied
            // from the table entry, not the padded zeros.
            if (ch.ReadFrom("Version 6.70")) {
                c.AddLoadP = CheckedQuantity(AddedLoadRule(1), at(5));
                c.AddLoadPe = CheckedQuantity(AddedLoadRule(2), at(6));
                c.AddLoadS = CheckedQuantity(AddedLoadRule(3), at(7));
            }
        }
        c.Deleted = 0;
        read.push_back(std::move(c));
    }
    for (int32_t k = 0; k < count; ++k) table[k] = std::move(read[static_cast<std::size_t>(k)]);
    // Set last, when the first `count` entries of the table are the ones just read.
    plan.ColumnCount[level] = static_cast<int16_t>(count);
}

void WriteColumnSection(FileChannel& ch, int16_t level) {
    auto& plan = core::plan();
    // Other levels hold struts, which WriteStrutSection writes, so a caller may pass any level to
    // both writers and each level is written by just one of them.
    if (level < 1 || level > 4) return;
    const auto& table = plan.ColumnTable[level];
    const int16_t n = plan.ColumnCount[level];
    int32_t live = 0;
    for (int16_t k = 0; k < n; ++k)
        if (table[k].Deleted == 0) ++live;
    Header(ch, ":HASHIRA", level);
    WriteShort(ch, live);
    EndLine(ch);
    for (int16_t k = 0; k < n; ++k) {
        const core::ColumnRecord& c = table[k];
        if (c.Deleted != 0) continue;
        WriteShort(ch, c.X);
        WriteShort(ch, c.Y);
        // Undoes the scaling of ReadColumnSection: 105 is written as 10.5, and the buckling length
        // below goes back from mm to metres.
        WriteDouble(ch, c.Size / 10.0);
        WriteShort(ch, c.Grade);
        WriteShort(ch, c.OutputResult);
        WriteDouble(ch, c.TenonWidth / 10.0);
        WriteDouble(ch, c.TenonDepth / 10.0);
        WriteShort(ch, c.SillGrade);
        WriteDouble(ch, c.BetaX / 100.0);
        WriteDouble(ch, c.BetaY / 100.0);
        WriteSingle(ch, c.AddLoadG);
        WriteDouble(ch, c.BucklingLength / 1000.0);
        WriteShort(ch, c.Through);
        // Holds place 14, so that the bearing kind stays in place 15, where the reader looks for
        // it.
        WriteShort(ch, 0);
        WriteShort(ch, c.BearingKind);
        WriteSingle(ch, c.BearingArea);
        // Each block of fields below is added at the end of the line, so the places of the earlier
        // fields are the same in every version written.
        if (WriteFrom("Version 6.00")) {
            // "None" (-2) came with 8.10; older programs knew only "A".
            const bool old = WriteBefore("Version 8.10");
            WriteShort(ch, old && c.HeadHardware < -1 ? -1 : c.HeadHardware);
            WriteShort(ch, old && c.BaseHardware < -1 ? -1 : c.BaseHardware);
        }
        // Strictly later than 6.50: a file written as 6.50 itself does not carry the joint fields.
        if (state().DataVersionText > "Version 6.50") {
            WriteShort(ch, c.JointSide);
            WriteShort(ch, c.JointKind);
        }
        if (WriteFrom("Version 6.65")) {
            WriteShort(ch, c.ExternalCorner);
            // For exactly 6.65 the three loads are written as 0; their places stay filled, so the
            // line keeps its length.
            const bool noLoads = state().DataVersionText == "Version 6.65";
            WriteSingle(ch, noLoads ? 0.0f : c.AddLoadP);
            WriteSingle(ch, noLoads ? 0.0f : c.AddLoadPe);
            WriteSingle(ch, noLoads ? 0.0f : c.AddLoadS);
            WriteShort(ch, 0);
            WriteShort(ch, 0);
        }
        EndLine(ch);
        // The order of the two lines matters: the reader takes the load name first and the
        // exchange reference second.
        NameLine(ch, c.LoadName);
        TextLine(ch, c.ExchangeRef);
    }
}

void WriteStrutSection(FileChannel& ch, int16_t level) {
    auto& plan = core::plan();
    // The counterpart of the test in WriteColumnSection: levels 1 to 4 belong to the columns.
    if (level >= 1 && level <= 4) return;
    const auto& table = plan.ColumnTable[level];
    const int16_t n = plan.ColumnCount[level];
    Header(ch, ":TSUKA", EncodeLevelNumber(level));
    WriteShort(ch, n);
    EndLine(ch);
    for (int16_t k = 0; k < n; ++k) {
        const core::ColumnRecord& c = table[k];
        WriteShort(ch, c.X);
        WriteShort(ch, c.Y);
        WriteSingle(ch, c.AddLoadG);
        WriteShort(ch, c.Through);
        // Before 6.70 the line ends with Through, which is where the reader expects it to end.
        if (WriteFrom("Version 6.70")) {
            WriteSingle(ch, c.AddLoadP);
            WriteSingle(ch, c.AddLoadPe);
            WriteSingle(ch, c.AddLoadS);
        }
        EndLine(ch);
        NameLine(ch, c.LoadName);
        TextLine(ch, c.ExchangeRef);
    }
}

// ---- bearing walls and walls ----

namespace {

// A bracing code holds the kind (0 to 5) of its N brace in the low byte and that of its Z brace
// in the high byte.
constexpr CodeRule BracingCodeRule() {
    // Built as one range per Z kind. For Z kind 2 it runs from 512 to 517, so 515 is Z kind 2 with
    // N kind 3, while 518 falls between two ranges and is refused.
    CodeRule rule{"筋かいの種類", {}};
    for (int32_t z = core::bracing_kind::kNone; z <= core::bracing_kind::kSteelRod9; ++z)
        rule.Add({z * 256, z * 256 + core::bracing_kind::kSteelRod9});
    return rule;
}
constexpr CodeRule kBracingCode = BracingCodeRule();
constexpr CodeRule kBracingSystem = CodesOf("耐力壁の筋かいの方式", {0, 1});
constexpr CodeRule kProprietaryOrientation = RangeOf("耐力壁の高倍率の向き", -1, 1);
constexpr CodeRule kPartitionFlag = CodesOf("壁の間仕切り", {0, 1});

// Parses one wall. The fields depend on the version and also on whether the file is a
// proprietary-brace file, whose layout has some of the fields at other versions than the ordinary
// one.
core::BearingWallRecord ReadBearingWallRecord(DataRead& ch) {
    const bool proprietary = ch.project.state.ProprietaryBraceFile != 0;
    const std::string& version = ch.project.state.LoadedVersionText;
    core::BearingWallRecord w;
    w.X1 = ReadGridIndex(ch);
    w.Y1 = ReadGridIndex(ch);
    w.X2 = ReadGridIndex(ch);
    w.Y2 = ReadGridIndex(ch);
    w.SheathingMultiplier = ReadSingle(ch);
    if (ch.ReadFrom("Version 4.821")) {
        // A negative code has to be converted before the check, which knows no negative codes: -3
        // becomes 768, that is, Z kind 3 with N kind 0.
        int32_t code = ReadLong(ch);
        // Up to 4.831 a Z brace of kind k was written as -k; it now lives in the high byte.
        if (version <= "Version 4.831" && code < 0) code = -code * 256;
        w.BracingCode = CheckedCode(kBracingCode, code);
    }
    // The flag appears after 5.01 in proprietary-brace files and after 4.86 in ordinary ones; a
    // wrong limit would shift all the fields behind it.
    const bool hasShinkabe = proprietary ? version > "Version 5.01" : version > "Version 4.86";
    if (hasShinkabe) w.ShinkabeFlag = ReadLong(ch) != 0 ? -1 : 0;
    if (ch.ReadFrom("Version 5.90") || proprietary) {
        // Held in tenths: 2.5 becomes 25, and WriteBearingWallSection divides by 10 again.
        w.ProprietaryHighMultiplier = core::ToShort(ReadSingle(ch) * 10.0f);
        w.ProprietaryLowMultiplier = core::ToShort(ReadSingle(ch) * 10.0f);
        w.ProprietaryOrientation = ReadCode(ch, kProprietaryOrientation);
    }
    if (ch.ReadFrom("Version 5.90")) {
        // The value is stored first and checked afterwards; if it fails, the record is dropped
        // along with the whole list.
        w.StiffnessFactor = ReadShort(ch);
        CheckedQuantity(WallStiffnessRule(), w.StiffnessFactor);
        w.WallHeight = ReadQuantity(ch, WallHeightRule());
        // A proprietary-brace file's walls are all of the proprietary brace, whatever was read.
        w.BracingSystem = proprietary ? ReadShort(ch) : ReadCode(ch, kBracingSystem);
        // Two places that are read and dropped; the writer fills them with 0.
        ReadSingle(ch);
        ReadSingle(ch);
    }
    // Stands outside the version test because proprietary-brace files before 5.90 hold no system
    // field at all.
    if (proprietary) w.BracingSystem = 1;
    if (ch.ReadFrom(kMemberNotesFrom)) w.Note = ReadTextAfterNumbers(ch);
    w.Deleted = 0;
    return w;
}

}  // namespace

void ReadBearingWallSection(DataRead& ch, int16_t storey) {
    auto& plan = ch.project.plan;
    auto& table = plan.BearingWallTable[storey];
    const int32_t count =
        ReadCount(ch, table.size(), "耐力壁", ":TAIRYOKU_KABE" + std::to_string(storey));
    // For walls the storey is also the level number, so it is passed both as the level and as the
    // number shown.
    TellLevelOutsideHouse(ch, storey, storey, count, "耐力壁");
    std::vector<core::BearingWallRecord> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) read.push_back(ReadBearingWallRecord(ch));
    for (int32_t k = 0; k < count; ++k) table[k] = std::move(read[static_cast<std::size_t>(k)]);
    // The tables are indexed by the storey itself, but the counts by storey - 1: storey 1 uses
    // table 1 and count 0. The writer does the same.
    plan.BearingWallCount[storey - 1] = static_cast<int16_t>(count);
}

void WriteBearingWallSection(FileChannel& ch, int16_t storey) {
    auto& plan = core::plan();
    const auto& table = plan.BearingWallTable[storey];
    const int16_t n = plan.BearingWallCount[storey - 1];
    // Deleted walls are left out of the count here and of the records below; the two must agree.
    int32_t live = 0;
    for (int16_t k = 0; k < n; ++k)
        if (table[k].Deleted == 0) ++live;
    Header(ch, ":TAIRYOKU_KABE", storey);
    WriteShort(ch, live);
    EndLine(ch);
    for (int16_t k = 0; k < n; ++k) {
        const core::BearingWallRecord& w = table[k];
        if (w.Deleted != 0) continue;
        WriteShort(ch, w.X1);
        WriteShort(ch, w.Y1);
        WriteShort(ch, w.X2);
        WriteShort(ch, w.Y2);
        WriteSingle(ch, w.SheathingMultiplier);
        WriteShort(ch, w.BracingCode);
        WriteShort(ch, w.ShinkabeFlag);
        // Decides both the extra numbers and the note line, so a file written before 6.00 has
        // neither.
        const bool from600 = WriteFrom("Version 6.00");
        if (from600) {
            // Tenths go back to the multiplier itself: 25 is written as 2.5.
            WriteSingle(ch, static_cast<float>(w.ProprietaryHighMultiplier) / 10.0f);
            WriteSingle(ch, static_cast<float>(w.ProprietaryLowMultiplier) / 10.0f);
            WriteShort(ch, w.ProprietaryOrientation);
            WriteShort(ch, w.StiffnessFactor);
            WriteSingle(ch, w.WallHeight);
            WriteShort(ch, w.BracingSystem);
            WriteShort(ch, 0);
            WriteShort(ch, 0);
        }
        EndLine(ch);
        if (from600) TextLine(ch, w.Note);
    }
}

void ReadWallSection(DataRead& ch, int16_t storey) {
    auto& plan = ch.project.plan;
    auto& table = plan.WallTable[storey];
    // The capacity comes from this storey's own table.
    const int32_t count = ReadCount(ch, table.size(), "壁", ":KABE" + std::to_string(storey));
    TellLevelOutsideHouse(ch, storey, storey, count, "壁");
    std::vector<core::WallRecord> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        core::WallRecord w;
        w.X1 = ReadGridIndex(ch);
        w.Y1 = ReadGridIndex(ch);
        w.X2 = ReadGridIndex(ch);
        w.Y2 = ReadGridIndex(ch);
        // Files before 6.50 have no partition flag, and the record keeps its default. The three
        // values after the flag are read and dropped.
        if (ch.ReadFrom("Version 6.50")) {
            w.PartitionFlag = ReadCode(ch, kPartitionFlag);
            ReadSingle(ch);
            ReadSingle(ch);
            ReadSingle(ch);
        }
        if (ch.ReadFrom(kMemberNotesFrom)) w.Note = ReadTextAfterNumbers(ch);
        w.Deleted = 0;
        read.push_back(std::move(w));
    }
    for (int32_t k = 0; k < count; ++k) table[k] = std::move(read[static_cast<std::size_t>(k)]);
    // As with the bearing walls, the count is held at storey - 1.
    plan.WallCount[storey - 1] = static_cast<int16_t>(count);
}

void WriteWallSection(FileChannel& ch, int16_t storey) {
    auto& plan = core::plan();
    const auto& table = plan.WallTable[storey];
    const int16_t n = plan.WallCount[storey - 1];
    const bool withPartitions = WriteFrom("Version 6.50");
    // Before 6.50 the file has no place for the partition flag, so partitions are left out:
    // written without it, they would read back as ordinary walls. The count and the record loop
    // share this test, which keeps them in agreement.
    auto written = [&](const core::WallRecord& w) {
        return w.Deleted == 0 && (withPartitions || w.PartitionFlag == 0);
    };
    int32_t live = 0;
    for (int16_t k = 0; k < n; ++k)
        if (written(table[k])) ++live;
    Header(ch, ":KABE", storey);
    WriteShort(ch, live);
    EndLine(ch);
    for (int16_t k = 0; k < n; ++k) {
        const core::WallRecord& w = table[k];
        if (!written(w)) continue;
        WriteShort(ch, w.X1);
        WriteShort(ch, w.Y1);
        WriteShort(ch, w.X2);
        WriteShort(ch, w.Y2);
        if (withPartitions) {
            WriteShort(ch, w.PartitionFlag);
            WriteShort(ch, 0);
            WriteShort(ch, 0);
            WriteShort(ch, 0);
        }
        EndLine(ch);
        if (WriteFrom("Version 6.00")) TextLine(ch, w.Note);
    }
}

// ---- line loads and floor outline ----

void ReadLineLoadSection(DataRead& ch) {
    auto& plan = ch.project.plan;
    // This list has no fixed size, unlike the tables of the other members, so the count is limited
    // only by the 16-bit capacity.
    const int32_t count = ReadGrowCount(ch, core::kLineLoadStep, "線荷重", ":SHARI");
    LevelsOutsideHouse outside(ch, "線荷重");
    std::vector<core::LineLoadRecord> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        core::LineLoadRecord l;
        const int32_t number = ReadLong(ch);
        // Each load carries its own level, so the level is decoded and noted for each record and
        // not once for the section.
        l.Level = DecodeLevelNumber(number);
        outside.Note(l.Level, number);
        l.X1 = ReadGridIndex(ch);
        l.Y1 = ReadGridIndex(ch);
        l.X2 = ReadGridIndex(ch);
        l.Y2 = ReadGridIndex(ch);
        l.Load = ReadSingle(ch);
        // Name and note each take a line of their own; the name must be read first, as the writer
        // puts them in that order.
        if (ch.ReadFrom(kLoadNamesFrom)) l.Name = ReadTextAfterNumbers(ch);
        if (ch.ReadFrom(kMemberNotesFrom)) l.Note = ReadTextAfterNumbers(ch);
        read.push_back(std::move(l));
    }
    // The list grows only now, when all the records are known to be good, and it must grow before
    // the entries below are assigned.
    GrowListTo(plan.LineLoadTable, plan.LineLoadCapacity, count, core::kLineLoadStep);
    for (int32_t k = 0; k < count; ++k)
        plan.LineLoadTable[k] = std::move(read[static_cast<std::size_t>(k)]);
    plan.LineLoadCount = static_cast<int16_t>(count);
    // One warning for the whole list, given after the loop has counted all the loads on missing
    // levels.
    outside.Tell();
}

void WriteLineLoadSection(FileChannel& ch) {
    auto& plan = core::plan();
    ch.WriteLine(":SHARI");
    WriteShort(ch, plan.LineLoadCount);
    EndLine(ch);
    for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
        const core::LineLoadRecord& l = plan.LineLoadTable[k];
        // The table holds the level itself, so it is encoded on the way out: level 5 is written as
        // 11.
        WriteShort(ch, EncodeLevelNumber(l.Level));
        WriteShort(ch, l.X1);
        WriteShort(ch, l.Y1);
        WriteShort(ch, l.X2);
        WriteShort(ch, l.Y2);
        WriteSingle(ch, l.Load);
        EndLine(ch);
        NameLine(ch, l.Name);
        // The note line is left out before 6.00, while the name line is written for every version.
        if (WriteFrom("Version 6.00")) TextLine(ch, l.Note);
    }
}

void ReadFloorOutlineSection(DataRead& ch) {
    auto& plan = ch.project.plan;
    // Read in the same way as the line loads, but each record is only a level and two grid points,
    // with no version tests and no texts.
    const int32_t count = ReadGrowCount(ch, core::kFloorSegmentStep, "床面外周", ":GAISYUU");
    LevelsOutsideHouse outside(ch, "床面外周");
    std::vector<core::FloorSegmentRecord> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        core::FloorSegmentRecord s;
        const int32_t number = ReadLong(ch);
        s.Level = DecodeLevelNumber(number);
        outside.Note(s.Level, number);
        s.X1 = ReadGridIndex(ch);
        s.Y1 = ReadGridIndex(ch);
        s.X2 = ReadGridIndex(ch);
        s.Y2 = ReadGridIndex(ch);
        read.push_back(s);
    }
    // The capacity is brought up to the count before the copy, and the count is set after it, so
    // the count never runs ahead of the filled entries.
    GrowListTo(plan.FloorSegmentTable, plan.FloorSegmentCapacity, count, core::kFloorSegmentStep);
    for (int32_t k = 0; k < count; ++k)
        plan.FloorSegmentTable[k] = read[static_cast<std::size_t>(k)];
    plan.FloorSegmentCount = static_cast<int16_t>(count);
    outside.Tell();
}

// Writes all the segments up to the count, in table order, with one line for each and the level as
// its file number.
void WriteFloorOutlineSection(FileChannel& ch) {
    auto& plan = core::plan();
    ch.WriteLine(":GAISYUU");
    WriteShort(ch, plan.FloorSegmentCount);
    EndLine(ch);
    for (int16_t k = 0; k < plan.FloorSegmentCount; ++k) {
        const core::FloorSegmentRecord& s = plan.FloorSegmentTable[k];
        WriteShort(ch, EncodeLevelNumber(s.Level));
        WriteShort(ch, s.X1);
        WriteShort(ch, s.Y1);
        WriteShort(ch, s.X2);
        WriteShort(ch, s.Y2);
        EndLine(ch);
    }
}

}  // namespace datafile

#pragma once
// What a field of a data file takes, checked where the field is read, for the readers of both
// programs (the project file's sections and the sub program's data file).
//
// A field is a number, a code of a table, or a text. A number goes into its item as read; one
// beyond the range of a single (an infinity included) can only come from a broken file and is
// refused, while up to that range the reader's cap of 1e30 holds. A code is held against its
// table: a code the table does not hold is refused. Each refusal names the field and what it
// takes; the reader that catches it adds the line on which the field was read (the channel's
// LastReadLine) or the section it was in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/typed_numbers.h"

namespace datafile {

class FileChannel;

// A coded field: its name as a refusal names it ("梁の種類") and the codes of its table,
// as single codes and as ranges from..to (both ends held). A rule is made at compile time, so
// that the readers' rules are read-only data: it holds at most kMostRanges ranges.
struct CodeRule {
    struct Range {
        int32_t from;
        int32_t to;
    };
    static constexpr std::size_t kMostRanges = 12;

    constexpr CodeRule(const char* fieldName, std::initializer_list<Range> ranges)
        : name(fieldName) {
        for (const Range& r : ranges) Add(r);
    }
    // Adds a range to the table; a rule of more than kMostRanges ranges is refused (at compile
    // time for a rule made there).
    constexpr void Add(Range r) {
        if (count == kMostRanges) throw std::length_error("too many ranges in a code rule");
        codes[count++] = r;
    }
    constexpr std::span<const Range> Ranges() const { return {codes.data(), count}; }
    constexpr bool Holds(int32_t code) const {
        for (const Range& r : Ranges())
            if (code >= r.from && code <= r.to) return true;
        return false;
    }
    // What the field takes, as a refusal says it: "1, 2, 8" or "-2 から 29".
    std::string Takes() const;

    const char* name;

  private:
    std::array<Range, kMostRanges> codes{};
    std::size_t count = 0;
};

// A code rule of single codes.
constexpr CodeRule CodesOf(const char* name, std::initializer_list<int32_t> codes) {
    CodeRule rule{name, {}};
    for (int32_t c : codes) rule.Add({c, c});
    return rule;
}
// A code rule of one range.
constexpr CodeRule RangeOf(const char* name, int32_t from, int32_t to) {
    return CodeRule{name, {{from, to}}};
}

// Refuses the file: `rule`'s field holds `value`, which its table does not hold. The refusal
// is the bad-format error of the section readers, so each reader names its line.
[[noreturn]] void RefuseCode(const CodeRule& rule, int32_t value);

// `value` when `rule` holds it, else the refusal.
int16_t CheckedCode(const CodeRule& rule, int32_t value);

// The next number of `in` as a code of `rule`'s table.
int16_t ReadCode(FileChannel& in, const CodeRule& rule);

// The concrete of the summary sheet (":GENERAL14"), an index of Fc 18, 21, 24, 27, 30 and 33,
// as the project file's reader and the sub program's import of a project take it.
const CodeRule& SummaryConcreteGradeRule();

// A number read from a file, as a single: refused beyond the range of a single (`field` is the
// number as written, for the refusal), capped at 1e30 above it (core::CappedSingle). The
// refusal names the field by `name` (its caption, or its place on its line: "3 番目の数値")
// and says what it takes.
float SingleFromFile(double value, std::string_view field, const std::string& name = "数値");
// A number read from a file, as a double: refused when it is no finite number.
double DoubleFromFile(double value, std::string_view field, const std::string& name = "数値");
// The name of the `n`-th number (from 1) of a line, as a refusal names a field by its place.
std::string NumberPlaceName(std::size_t n);

// A quantity (a length, a load, a factor) is held against its range, the one rule of the field
// that the box typing it takes too (core::BoxRule: the field as the window captions it, the
// bounds, whether 0 stands for "automatic" or "not given", whole numbers only): a value beyond
// it is refused, naming the field, the value and what the field takes.
//
// The project file's own quantities are read-only data made at compile time: a QuantityRule
// holds the caption as a literal, and gives the box's rule on demand.
struct QuantityRule {
    const char* field;
    std::optional<double> low{}, high{};
    bool zeroTaken = false;
    bool whole = false;

    // The range alone (no caption, no box length), for the checks of a value: made without
    // copying any text.
    core::BoxRule Range() const { return core::BoxRule{{}, low, high, zeroTaken, whole, 0}; }
    // The rule as a box takes it: the caption with the range.
    core::BoxRule Box() const { return core::BoxRule{field, low, high, zeroTaken, whole, 0}; }
    // Whether the field takes `value` (core::ValueTaken on the range).
    bool Takes(double value) const { return core::ValueTaken(Range(), value); }
};

// The refusal of `value` (shown as `written` when given, else as a number) for `rule`'s field;
// nothing when the rule takes it. For any reader of a file or an import: it throws nothing.
std::optional<std::string> QuantityRefusal(const core::BoxRule& rule, double value,
                                           std::string_view written = {});
std::optional<std::string> QuantityRefusal(const QuantityRule& rule, double value,
                                           std::string_view written = {});
// `value` as a single when `rule` takes it, else the refusal as the section readers' bad-format
// error (each reader names its line).
float CheckedQuantity(const core::BoxRule& rule, double value);
float CheckedQuantity(const QuantityRule& rule, double value);
// The next number of `in` as a quantity of `rule` (beyond a single's range it is refused as
// ReadSingle refuses it).
float ReadQuantity(FileChannel& in, const core::BoxRule& rule);
float ReadQuantity(FileChannel& in, const QuantityRule& rule);

// The quantities of the project file whose boxes take the same ranges:
// a bearing wall's stiffness factor "壁の剛性 Ｐ×" (0 automatic, up to 9999, whole),
const QuantityRule& WallStiffnessRule();
// its height between the horizontal members "横架材天端間高さ(m)" (0 automatic, up to 50 m),
const QuantityRule& WallHeightRule();
// a column's buckling length "座屈長さ(m)" (0 automatic, up to 9.999 m: the item holds mm),
const QuantityRule& BucklingLengthRule();
// the added loads of a column or strut, G, P, Pe and S (N; `index` 0..3): none below 0,
const QuantityRule& AddedLoadRule(int index);
// a beam's width and depth "梁幅", "梁せい" (cm; 0 the size the design decides, up to 999.9),
const QuantityRule& BeamSizeRule(bool depth);
// a column's size "寸法" (cm; the item holds whole mm, 0.1 up to 999.9 as the box stores it:
// no column is of size 0),
const QuantityRule& ColumnSizeRule();
// a bearing wall's sheathing multiplier "面材" (0 up to 30),
const QuantityRule& SheathingMultiplierRule();
// and the boxes of two general items the calculation's check holds, which the file's reader
// therefore leaves to that check: the ground's allowable bearing stress "地盤許容応力度(kN/m2)"
// (none below 0) and the snow depth "垂直積雪量 (cm)" (0 to 9999, whole).
const QuantityRule& SoilBearingRule();
const QuantityRule& SnowDepthRule();

// Why a file's version line was not found or not read, for a refusal of its header: the line
// it was due on (1 when the first line begins "Ver", else 2) into `line`, and the reason; when
// the first line ends in a run of CR and LF that is none of the three line ends (CR CR LF,
// LF CR), which moves the version off its line, the reason says so.
std::string VersionLineRefusal(const std::string& firstLine, const std::string& versionText,
                               const std::string& bytes, int& line);

// Whether `versionText` has the form of a version line: "Version ", digits, a point, digits and
// at most a few lower-case letters ("Version 8.12", "Version 4.833e"). Only such a text above the
// current version is a newer program's file; any other is a version line that cannot be read.
bool HasVersionForm(const std::string& versionText);

// The grade of wind resistance (1 or 2; the Parts' reading rules make one of 0 or less 1):
// one rule for the project file and for the sub program's file and import.
const CodeRule& WindGradeRule();

// A refusal's text without the bad-format words it begins with (ReadFrom's error, a code's
// refusal), trimmed: what a box that says those words once goes on with.
std::string WithoutBadFormatWords(const std::string& text);

}  // namespace datafile

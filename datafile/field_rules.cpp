/*
 * Refuses codes, numbers and quantities from a project file that lie outside their field's rule,
 * with a message that names the field, the value and what the field takes. Codes go through
 * CheckedCode; quantities go through Read when taken from the channel or Checked when already in
 * hand, and both get their message from Refusal, which uses the same core::ValueTaken test as the
 * number boxes. The rules are static constants, so the references handed out stay valid. The last
 * functions judge a file's version line and only return their finding.
 */
#include "datafile/field_rules.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/numbers.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "datafile/section_state.h"

namespace datafile {

std::string CodeRule::Takes() const {
    std::string text;
    // Ranges 1 to 2 and 5 to 5 give "1 から 2, 5": a range of one value is written as that value
    // alone.
    for (const Range& r : Ranges()) {
        if (!text.empty()) text += ", ";
        text += std::to_string(r.from);
        if (r.to != r.from) text += " から " + std::to_string(r.to);
    }
    return text;
}

void RefuseCode(const CodeRule& rule, int32_t value) {
    BadFormat(std::string(rule.name) + " " + std::to_string(value) + " は読めません（" +
              rule.Takes() + " のどれかです）。");
}

int16_t CheckedCode(const CodeRule& rule, int32_t value) {
    // The 32-bit value is tested before it is narrowed: after the cast, 65537 would be 1 and pass
    // a rule that takes 1.
    if (!rule.Holds(value)) RefuseCode(rule, value);
    return static_cast<int16_t>(value);
}

int16_t ReadCode(FileChannel& in, const CodeRule& rule) {
    return CheckedCode(rule, in.ReadLong());
}

const CodeRule& WindGradeRule() {
    static constexpr CodeRule rule = RangeOf("耐風等級", 1, 2);
    return rule;
}

std::string WithoutBadFormatWords(const std::string& text) {
    // A text that does not start with these words, or is shorter than them, is only trimmed.
    const std::string head = kBadFormatText;
    return core::Trim(text.compare(0, head.size(), head) == 0 ? text.substr(head.size()) : text);
}

const CodeRule& SummaryConcreteGradeRule() {
    static constexpr CodeRule rule = RangeOf("基礎コンクリートの設計基準強度", 0, 5);
    return rule;
}

namespace {

[[noreturn]] void RefuseNumber(std::string_view field, const std::string& name, const char* most) {
    BadFormat(name + " " + ShownLine(std::string(field)) +
              " は読み込める範囲を超えています（絶対値が " + most + " までの数です）。");
}

}  // namespace

std::string NumberPlaceName(std::size_t n) {
    return std::to_string(n) + " 番目の数値";
}

float SingleFromFile(double value, std::string_view field, const std::string& name) {
    // The negated test refuses NaN as well as infinity. A value up to FLT_MAX passes on to
    // core::CappedSingle.
    if (!(std::fabs(value) <= FLT_MAX)) RefuseNumber(field, name, "3.402823E+38");
    return core::CappedSingle(value);
}

double DoubleFromFile(double value, std::string_view field, const std::string& name) {
    if (!std::isfinite(value)) RefuseNumber(field, name, "1.797693E+308");
    return value;
}

namespace {

// The refusal of `value` for the field captioned `field` with the range of `range`.
std::optional<std::string> Refusal(std::string_view field, const core::BoxRule& range, double value,
                                   std::string_view written) {
    if (core::ValueTaken(range, value)) return std::nullopt;
    // The number is shown as the file writes it when the caller has that text, else through
    // BoundText with ten significant digits.
    const std::string shown = written.empty() ? core::BoundText(value) : std::string(written);
    core::BoxRule inFile = range;
    inFile.maxChars = 0;  // a file's field has no box length
    return core::FieldInMessage(std::string(field)) + " " + ShownLine(shown) + " は読めません（" +
           core::WhatBoxTakes(inFile) + "です）。";
}

float Checked(std::string_view field, const core::BoxRule& range, double value) {
    if (auto refusal = Refusal(field, range, value, {})) BadFormat(*refusal);
    return core::CappedSingle(value);
}

float Read(FileChannel& in, std::string_view field, const core::BoxRule& range) {
    const double v = in.ReadNumber();
    // This call and LastNumberText concern the number just read, so both must come before the next
    // read from the channel.
    const float single = in.LastNumberAsSingle(v, field);
    // The range is tested on the double, not on the single: 999.9 as a single is about 999.90002
    // and would fail a high bound of 999.9.
    if (auto refusal = Refusal(field, range, v, in.LastNumberText())) BadFormat(*refusal);
    return single;
}

}  // namespace

std::optional<std::string> QuantityRefusal(const core::BoxRule& rule, double value,
                                           std::string_view written) {
    return Refusal(rule.field, rule, value, written);
}

std::optional<std::string> QuantityRefusal(const QuantityRule& rule, double value,
                                           std::string_view written) {
    return Refusal(rule.field, rule.Range(), value, written);
}

float CheckedQuantity(const core::BoxRule& rule, double value) {
    return Checked(rule.field, rule, value);
}

float CheckedQuantity(const QuantityRule& rule, double value) {
    return Checked(rule.field, rule.Range(), value);
}

float ReadQuantity(FileChannel& in, const core::BoxRule& rule) {
    return Read(in, rule.field, rule);
}

float ReadQuantity(FileChannel& in, const QuantityRule& rule) {
    return Read(in, rule.field, rule.Range());
}

// The rules of the project file's quantities: read-only data, made at compile time.

const QuantityRule& WallStiffnessRule() {
    static constexpr QuantityRule rule{"壁の剛性 Ｐ×", 0, 9999, false, true};
    return rule;
}

const QuantityRule& WallHeightRule() {
    static constexpr QuantityRule rule{"横架材天端間高さ(m)", 0, 50};
    return rule;
}

const QuantityRule& BucklingLengthRule() {
    static constexpr QuantityRule rule{"座屈長さ(m)", 0, 9.999};
    return rule;
}

const QuantityRule& AddedLoadRule(int index) {
    static constexpr QuantityRule rules[] = {{"追加荷重 Ｇ (N)", 0, {}},
                                             {"追加荷重 Ｐ (N)", 0, {}},
                                             {"追加荷重 Ｐe (N)", 0, {}},
                                             {"追加荷重 Ｓ (N)", 0, {}}};
    // An index below 0 gives the first rule and one above 3 the last, so the lookup stays inside
    // the array.
    return rules[std::clamp(index, 0, 3)];
}

const QuantityRule& BeamSizeRule(bool depth) {
    static constexpr QuantityRule width{"梁幅", 0, 999.9};
    static constexpr QuantityRule height{"梁せい", 0, 999.9};
    return depth ? height : width;
}

const QuantityRule& ColumnSizeRule() {
    static constexpr QuantityRule rule{"寸法", 0.1, 999.9};
    return rule;
}

const QuantityRule& SheathingMultiplierRule() {
    static constexpr QuantityRule rule{"面材", 0, 30};
    return rule;
}

const QuantityRule& SoilBearingRule() {
    static constexpr QuantityRule rule{"地盤許容応力度(kN/m2)", 0, {}};
    return rule;
}

const QuantityRule& SnowDepthRule() {
    static constexpr QuantityRule rule{"垂直積雪量 (cm)", 0, 9999, false, true};
    return rule;
}

namespace {

// The first line end of a file when it is a run of CR and LF that is none of the line ends a
// file is read with ("CR CR LF", "LF CR"); empty otherwise.
std::string MixedFirstLineEnd(const std::string& bytes) {
    const std::size_t at = bytes.find_first_of("\r\n");
    if (at == std::string::npos) return {};
    std::string run;
    // Four characters hold two CR LF pairs, a line end followed by an empty line; a longer run is
    // cut there.
    for (std::size_t k = at; k < bytes.size() && k < at + 4; ++k) {
        if (bytes[k] != '\r' && bytes[k] != '\n') break;
        if (!run.empty()) run += " ";
        run += bytes[k] == '\r' ? "CR" : "LF";
    }
    // Two equal line ends in a row count as one usual line end plus an empty line; "CR CR LF"
    // matches none of these and is returned.
    for (const char* sound : {"CR LF", "CR", "LF", "CR LF CR LF", "LF LF", "CR CR"})
        if (run == sound) return {};
    return run;
}

}  // namespace

std::string VersionLineRefusal(const std::string& firstLine, const std::string& versionText,
                               const std::string& bytes, int& line) {
    line = firstLine.rfind("Ver", 0) == 0 ? 1 : 2;
    std::string why = versionText.empty()
                          ? std::string("バージョンの行がありません。")
                          : "バージョン「" + ShownLine(versionText) + "」のファイルは読めません。";
    // Added to the reason above, not put in its place.
    if (const std::string run = MixedFirstLineEnd(bytes); !run.empty())
        why += "\r\n1 行目の行末が " + run + " です（行末は CR LF、LF、CR のどれか一つです）。";
    return why;
}

// "Version 8.12" and "Version 8.12ab" pass; "Version 8." has no digit after the point, and
// "Version 8.12abc" has one letter too many.
bool HasVersionForm(const std::string& versionText) {
    const std::string head = "Version ";
    if (versionText.rfind(head, 0) != 0) return false;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t p = head.size();
    const std::size_t major = p;
    while (p < versionText.size() && digit(versionText[p])) ++p;
    if (p == major || p >= versionText.size() || versionText[p] != '.') return false;
    const std::size_t minor = ++p;
    while (p < versionText.size() && digit(versionText[p])) ++p;
    if (p == minor) return false;
    const std::size_t letters = p;
    while (p < versionText.size() && versionText[p] >= 'a' && versionText[p] <= 'z') ++p;
    // The text must end here, so a trailing blank or an upper-case letter fails even after
    // well-formed digits.
    return p == versionText.size() && p - letters <= 2;
}

}  // namespace datafile

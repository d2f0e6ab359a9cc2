/*
 * Sorts a box's text into number, empty, unfinished or no number, and turns it into a value its
 * item can hold. Text goes through KindOfTypedText to TypedNumber, then TypedInteger or
 * TypedSingle apply scale and range; the functions ending in OfBox throw InvalidBoxValue instead
 * of returning nothing, and StoreBox turns that into false. BoxRule carries a field's limits both
 * for the test and for the wording of the refusal. Windows register checks that
 * RefuseWrongNumberBoxes runs for a command; the registry, the count of open messages and the
 * command's note are shared function-local statics.
 */
#include "core/typed_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

#include "core/app_state.h"
#include "core/numbers.h"
#include "platform/ui.h"

namespace core {

namespace {

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsRadixDigit(char c, int radix) {
    if (radix == 8) return c >= '0' && c <= '7';
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "&H1F", "&O17" as ParseNumber reads them; "&" and "&H" are being typed.
TypedNumberKind KindOfRadixText(const std::string& s) {
    if (s.size() == 1) return TypedNumberKind::Unfinished;
    const char r = s[1];
    const int radix = r == 'H' || r == 'h' ? 16 : r == 'O' || r == 'o' ? 8 : 0;
    if (radix == 0) return TypedNumberKind::NotNumber;
    for (std::size_t i = 2; i < s.size(); ++i)
        if (!IsRadixDigit(s[i], radix)) return TypedNumberKind::NotNumber;
    // With no digit the loop had nothing to test: "&H" is unfinished, while "&H1F" passed digit by
    // digit and is a number.
    return s.size() == 2 ? TypedNumberKind::Unfinished : TypedNumberKind::Number;
}

struct NumberBoxCheck {
    std::function<bool()> refuse;
    std::function<bool()> holdsWrong;
};

struct NumberBoxChecks {
    // Ids count up from 1 and are not handed out again, so removing an old id cannot hit a later
    // window's check. The map keeps the checks in the order they were added.
    int next = 1;
    std::map<int, NumberBoxCheck> checks;
};

NumberBoxChecks& numberBoxChecks() {
    static NumberBoxChecks checks;
    return checks;
}

int& invalidValueBoxes() {
    // A count, not a flag: when one of two nested boxes closes, the other still counts as showing.
    static int open = 0;
    return open;
}

// The note of the command whose refusal is being shown (RefuseWrongNumberBoxes).
std::string& refusalNote() {
    static std::string note;
    return note;
}

}  // namespace

std::string BoundText(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

std::string FieldInMessage(const std::string& caption) {
    std::string out;
    for (char c : caption) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

TypedNumberKind KindOfTypedText(const std::string& text) {
    if (text.empty()) return TypedNumberKind::Empty;
    // A line break (pasted "12⏎5") is no part of a number: never read as a blank between digits.
    if (text.find_first_of("\r\n") != std::string::npos) return TypedNumberKind::NotNumber;
    std::string normalised = text;
    NormaliseNumberText(normalised);
    std::string s;
    s.reserve(normalised.size());
    // Blanks go only now, after the test for an empty text: "1 000" becomes "1000", but " " leaves
    // s empty, has no mantissa digit and ends as Unfinished, not Empty.
    for (char c : normalised)
        if (c != ' ' && c != '\t') s.push_back(c);
    if (!s.empty() && s[0] == '&') return KindOfRadixText(s);

    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Digits before and after the point are counted together, so ".5" and "5." are numbers and "."
    // alone is not.
    std::size_t mantissaDigits = 0;
    for (; i < s.size() && IsDecimalDigit(s[i]); ++i) ++mantissaDigits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && IsDecimalDigit(s[i]); ++i) ++mantissaDigits;
    bool exponentMark = false;
    std::size_t exponentDigits = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        exponentMark = true;
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        for (; i < s.size() && IsDecimalDigit(s[i]); ++i) ++exponentDigits;
    }
    // A number must use up the whole text: "12O.5" stops at the letter O with i = 2 and is
    // refused.
    if (i != s.size()) return TypedNumberKind::NotNumber;
    // Without a digit, "-" or "." can still grow into a number, but "e5" cannot.
    if (mantissaDigits == 0)
        return exponentMark ? TypedNumberKind::NotNumber : TypedNumberKind::Unfinished;
    if (exponentMark && exponentDigits == 0) return TypedNumberKind::Unfinished;
    return TypedNumberKind::Number;
}

std::optional<double> TypedNumber(const std::string& text) {
    const TypedNumberKind kind = KindOfTypedText(text);
    if (kind != TypedNumberKind::Number && kind != TypedNumberKind::Empty) return std::nullopt;
    // The number as typed: the reader's cap would store 1e39 as 1e30, and a number beyond the
    // double range is no number a box can hold.
    const double v = ParseNumberUncapped(text);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

bool IsBeingTyped(const std::string& text) {
    return KindOfTypedText(text) == TypedNumberKind::Unfinished;
}

double NumberOfBox(const std::string& text) {
    const std::optional<double> value = TypedNumber(text);
    if (!value) throw InvalidBoxValue{text};
    return *value;
}

std::optional<int32_t> TypedInteger(const std::string& text, double scale, IntegerRange range) {
    const std::optional<double> typed = TypedNumber(text);
    if (!typed) return std::nullopt;
    const double v = *typed * scale;
    // The half unit on each side lets through values that may round onto a bound, and the negated
    // form refuses NaN. With the range ±9999 and scale 10, "999.94" gives 9999.4 and is stored as
    // 9999.
    if (!(v >= range.low - 0.5 && v <= range.high + 0.5)) return std::nullopt;
    // A box of whole numbers (its number stored as typed) takes no decimal: 38.5 is no wind
    // speed of 38.
    if (scale == 1 && v != std::floor(v)) return std::nullopt;
    const int32_t rounded = ToLong(v);
    // Tested again because rounding can step over a bound: 9999.5 passes the first test, rounds to
    // the even 10000 and is refused here.
    if (rounded < range.low || rounded > range.high) return std::nullopt;
    return rounded;
}

std::optional<float> TypedSingle(const std::string& text, double scale, double divisor) {
    const std::optional<double> typed = TypedNumber(text);
    if (!typed) return std::nullopt;
    const double v = *typed * scale / divisor;
    // Tested before the cast, since converting a double beyond the float range is undefined; the
    // negated form refuses NaN too.
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
        return std::nullopt;
    // Above the largest number a file gives back, the value would reopen as that number.
    if (static_cast<float>(v) > kLargestReadSingle) return std::nullopt;
    return static_cast<float>(v);
}

float SingleOfBox(const std::string& text, double scale, double divisor) {
    const std::optional<float> value = TypedSingle(text, scale, divisor);
    if (!value) throw InvalidBoxValue{text};
    return *value;
}

int32_t IntegerOfBox(const std::string& text, double scale, IntegerRange range) {
    const std::optional<int32_t> value = TypedInteger(text, scale, range);
    if (!value) throw InvalidBoxValue{text};
    return *value;
}

int16_t ShortOfBox(const std::string& text, double scale, IntegerRange range) {
    // Narrowing the range first makes the cast below lossless: kLongItemRange becomes -32768 to
    // 32767, so 40000 is refused, not wrapped.
    range.low = std::max(range.low, kShortRange.low);
    range.high = std::min(range.high, kShortRange.high);
    return static_cast<int16_t>(IntegerOfBox(text, scale, range));
}

bool StoreBox(const std::function<void()>& store) {
    try {
        // Nothing is rolled back here, so a store must read all its boxes before it writes the
        // first item. Other exceptions pass through to the caller.
        store();
        return true;
    } catch (const InvalidBoxValue&) {
        return false;
    }
}

int AddNumberBoxCheck(std::function<bool()> refuse, std::function<bool()> holdsWrong) {
    auto& c = numberBoxChecks();
    const int id = c.next++;
    c.checks.emplace(id, NumberBoxCheck{std::move(refuse), std::move(holdsWrong)});
    return id;
}

void RemoveNumberBoxCheck(int id) {
    numberBoxChecks().checks.erase(id);
}

bool TooLongForBox(const BoxRule& rule, const std::string& text) {
    if (rule.maxChars <= 0) return false;
    int chars = 0;
    // Counts the bytes that start a UTF-8 character and skips continuation bytes (10xxxxxx): "１２"
    // is six bytes but two characters.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    return chars > rule.maxChars;
}

bool BoxTakes(const BoxRule& rule, const std::string& text) {
    if (TooLongForBox(rule, text)) return false;
    const std::optional<double> v = TypedNumber(text);
    return v && ValueTaken(rule, *v);
}

BoxRule WithRange(BoxRule box, const BoxRule& range) {
    box.low = range.low;
    box.high = range.high;
    box.zeroTaken = range.zeroTaken;
    box.whole = range.whole;
    return box;
}

bool ValueTaken(const BoxRule& rule, double value) {
    // NaN compares false with both bounds and would slip past them.
    if (std::isnan(value)) return false;
    if (rule.whole && value != std::floor(value)) return false;
    // Zero is let through before the low bound is looked at: with 2 to 50 and zeroTaken, 0 is
    // taken and 1 is refused.
    if (value == 0 && rule.zeroTaken) return true;
    if (rule.low && value < *rule.low) return false;
    if (rule.high && value > *rule.high) return false;
    return true;
}

std::string WhatBoxTakes(const BoxRule& rule) {
    const std::string noun = rule.whole ? "整数" : "数";
    std::string takes;
    if (rule.low && rule.high)
        takes = BoundText(*rule.low) + " から " + BoundText(*rule.high) + " までの" + noun;
    else if (rule.low)
        takes = BoundText(*rule.low) + " 以上の" + noun;
    else if (rule.high)
        takes = BoundText(*rule.high) + " 以下の" + noun;
    else
        takes = noun + "値";
    if (rule.zeroTaken) takes += "（0 は未入力）";
    if (rule.maxChars > 0) takes += "、" + std::to_string(rule.maxChars) + " 文字まで";
    return takes;
}

BoxRule FirstPageNumberRule() {
    return BoxRule{"先頭ページ番号", 0, kShortRange.high, false, true, 10};
}

std::string InvalidValueMessage(const BoxRule& rule) {
    std::string message = kInvalidValueText;
    if (!rule.field.empty())
        message += "\n" + FieldInMessage(rule.field) + "：" + WhatBoxTakes(rule);
    return message;
}

void ShowInvalidValue(const std::string& title, const BoxRule& rule) {
    // The destructor lowers the count even when the message box throws, so InvalidValueShowing
    // cannot stay true.
    struct Showing {
        Showing() { ++invalidValueBoxes(); }
        ~Showing() { --invalidValueBoxes(); }
    } showing;
    std::string message = InvalidValueMessage(rule);
    if (!refusalNote().empty()) message += "\n\n" + refusalNote();
    platform::ui().MessageBox(message, title, platform::BoxButtons::Ok, platform::BoxIcon::None);
}

void ShowInvalidValue(const std::string& title) {
    ShowInvalidValue(title, BoxRule{});
}

bool InvalidValueShowing() {
    return invalidValueBoxes() > 0;
}

void ShowInvalidValue() {
    ShowInvalidValue(app().ProductName);
}

bool RefuseWrongNumberBoxes(const std::string& note) {
    // The note is set for the length of the walk and cleared on every way out, so a message shown
    // later, outside a command, does not carry it.
    struct Note {
        explicit Note(const std::string& n) { refusalNote() = n; }
        ~Note() { refusalNote().clear(); }
    } current(note);
    // A check may open a box, whose events may close a window: walk over a copy.
    const auto checks = numberBoxChecks().checks;
    for (const auto& [id, check] : checks)
        if (check.refuse && check.refuse()) return true;
    return false;
}

bool WrongNumberBoxOpen() {
    const auto checks = numberBoxChecks().checks;
    for (const auto& [id, check] : checks)
        if (check.holdsWrong && check.holdsWrong()) return true;
    return false;
}

}  // namespace core

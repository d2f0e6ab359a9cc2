#pragma once
// What a number box holds. A box stores as the user types, so a text may be a number, a number
// still being typed, or no number at all; only a number (or an empty box, which is 0) is stored.
// A number being typed is let be while the cursor is in its box and refused like a text that is
// no number when the box is left, on saving and on calculating. One rule for every number box of
// both programs, and one gate through which saving and calculating ask the open windows whether a
// box still holds a text that is no number.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace core {

enum class TypedNumberKind {
    Number,  // "12.5", "１２", "-3e2", "&H1F", " 1 000 " (blanks are ignored, as ParseNumber does)
    Empty,   // "": the box stands for 0
    Unfinished,  // a number being typed: "-", "+", ".", "1e", "1e-", "&H", "&O", " "
    NotNumber,   // "6OO", "2,5", "abc", "12O.5"
};

// The kind of a typed text, after the normalisation ParseNumber does (full-width digits, "．",
// "。", "　").
TypedNumberKind KindOfTypedText(const std::string& text);

// The value ParseNumber gives a text that is a number (0 for an empty box); nothing for a number
// still being typed or a text that is no number.
std::optional<double> TypedNumber(const std::string& text);
// Whether the text is a number still being typed (TypedNumberKind::Unfinished): a box shows it as
// usual while the cursor is in it.
bool IsBeingTyped(const std::string& text);

// Thrown by a box's store for a text that is no number (NumberOfBox) or for a value its item
// cannot hold: the store is left undone and the box is shown as wrong, as for a text that is no
// number.
struct InvalidBoxValue {
    std::string text;
};
// TypedNumber, or InvalidBoxValue thrown: for stores that read one or more boxes and must write
// nothing when one of them holds no number.
double NumberOfBox(const std::string& text);

// The bounds of the integer items: most are held within ±9999 (ClampToShortRange when a file is
// read), a few use the whole 16 bits, the long ones ±9999999 (ClampToLongRange).
struct IntegerRange {
    int32_t low, high;
};
inline constexpr IntegerRange kItemRange{-9999, 9999};
inline constexpr IntegerRange kShortRange{-32768, 32767};
inline constexpr IntegerRange kLongItemRange{-9999999, 9999999};
// The box's number times `scale`, rounded to an integer as the item is stored (halves to even);
// nothing for a text that is no number or a value outside the range. A typed value is never cut
// to fit: what the item cannot hold is refused. With `scale` 1 the box holds whole numbers, and a
// number with a fraction ("38.5") is refused as well.
std::optional<int32_t> TypedInteger(const std::string& text, double scale, IntegerRange range);
// The box's number times `scale` and divided by `divisor` (in double precision) as a
// single-precision item holds it; nothing for a text that is no number, a value beyond the
// single range (either sign) or a single above kLargestReadSingle (1e30), which a file would
// give back as 1e30. Such a value is refused as any value its item cannot hold: never stored as
// infinity, never held at the largest single, never changed by its own save.
std::optional<float> TypedSingle(const std::string& text, double scale = 1, double divisor = 1);
// TypedSingle, or InvalidBoxValue thrown.
float SingleOfBox(const std::string& text, double scale = 1, double divisor = 1);
// TypedInteger, or InvalidBoxValue thrown.
int32_t IntegerOfBox(const std::string& text, double scale, IntegerRange range);
// For a 16-bit item (a range wider than 16 bits is narrowed to them).
int16_t ShortOfBox(const std::string& text, double scale = 1, IntegerRange range = kItemRange);
// Runs a box's store (which reads its text through NumberOfBox); false, with nothing written,
// when the box holds a text that is no number or a value its item cannot hold.
bool StoreBox(const std::function<void()>& store);

// What a number box takes, so that its refusal can say so: the field as the window captions
// it, the values the field can have (inclusive bounds; none where the field has none) and the
// characters the box holds. An empty box is 0 and is taken wherever 0 is.
struct BoxRule {
    std::string field;
    std::optional<double> low{}, high{};
    bool zeroTaken = false;  // 0 (an empty box) taken below `low`: the value not given yet
    bool whole = false;      // whole numbers only
    int maxChars = 0;        // 0: no limit of the box's own
};
// The box's text is taken: a number (or empty) within the range and the length.
bool BoxTakes(const BoxRule& rule, const std::string& text);
// The value is within the rule's range (0 where the rule takes it, a whole number where it takes
// only those): what a box takes as a number, and what a file's reader takes for that field.
bool ValueTaken(const BoxRule& rule, double value);
// `box` (a box's field and length) with the range of `range` (a field's rule).
BoxRule WithRange(BoxRule box, const BoxRule& range);
// What the box takes, in words: "2 から 50 までの数（0 は未入力）、10 文字まで".
std::string WhatBoxTakes(const BoxRule& rule);
// A caption as a message names it: its padding blanks (which line up the units in the window)
// taken out, runs of blanks kept as one.
std::string FieldInMessage(const std::string& caption);
// A bound or value as a message shows it ("%.10g": "9.999", "1e-06").
std::string BoundText(double v);
// The first page number of both programs' options and print dialogs: no negative page (an
// empty box is 0, as ever).
BoxRule FirstPageNumberRule();
// Whether the text holds more characters (not bytes) than the box holds.
bool TooLongForBox(const BoxRule& rule, const std::string& text);

// The message of a box that holds no number, shown when the user leaves it, saves or
// calculates.
inline constexpr const char* kInvalidValueText = "入力値が不正です。";
// That message, a line break, the field and what it takes; the message alone for a rule without
// a field.
std::string InvalidValueMessage(const BoxRule& rule);
// That message in its box (OK, no icon) under `title`; the main program's name when none is given.
// A refusal under a command (RefuseWrongNumberBoxes with a note) ends with the command's note.
void ShowInvalidValue(const std::string& title);
void ShowInvalidValue(const std::string& title, const BoxRule& rule);
void ShowInvalidValue();
// Whether that box is showing now (events run on while it waits): a refusal that comes up
// meanwhile (the box the user left for the button that refused) says nothing more.
bool InvalidValueShowing();

// The open windows with number boxes. A window adds a check while it is open: the check finds
// its first box whose text is no number and, when there is one, shows kInvalidValueText, puts
// the focus there and answers true. `holdsWrong` answers whether there is such a box without
// showing anything.
int AddNumberBoxCheck(std::function<bool()> refuse, std::function<bool()> holdsWrong = {});
void RemoveNumberBoxCheck(int id);
// Saving and calculating ask this first: true when an open window refused (the command stops).
// `note` ends the refusal's box: what became of the command ("計算は開始していません。").
bool RefuseWrongNumberBoxes(const std::string& note = {});
// The note that ends the invalid-value box, shown with the refusal of a command.
inline constexpr const char* kCalculationNotStarted =
    "計算は開始していません。値を直してから、もう一度計算してください。";
// Whether an open window holds such a box, asked without showing anything.
bool WrongNumberBoxOpen();

}  // namespace core

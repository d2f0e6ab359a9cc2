#pragma once
// What a number box holds. A box stores as the user types, so a text may be a number, a number
// still being typed, or no number at all; only the first two are stored. One rule for every
// number box of both programs, and one gate through which saving and calculating ask the open
// windows whether a box still holds a text that is no number.
#include <functional>
#include <optional>
#include <string>

namespace core {

enum class TypedNumberKind {
    Number,      // "12.5", "１２", "-3e2", "&H1F", " 1 000 " (blanks are ignored, as ParseNumber does)
    Unfinished,  // a number being typed: "", "-", "+", ".", "1.", "1e", "1e-", "&H"
    NotNumber,   // "6OO", "2,5", "abc", "12O.5"
};

// The kind of a typed text, after the normalisation ParseNumber does (full-width digits, "．",
// "。", "　").
TypedNumberKind KindOfTypedText(const std::string& text);

// The value ParseNumber gives a text that is a number or one being typed; nothing for a text
// that is no number.
std::optional<double> TypedNumber(const std::string& text);

// Thrown by a box's store for a text that is no number (NumberOfBox) or for a value its item
// cannot hold: the store is left undone and the box is shown as wrong, as for a text that is no
// number.
struct InvalidBoxValue {
    std::string text;
};
// TypedNumber, or InvalidBoxValue thrown: for stores that read one or more boxes and must write
// nothing when one of them holds no number.
double NumberOfBox(const std::string& text);
// Runs a box's store (which reads its text through NumberOfBox); false, with nothing written,
// when the box holds a text that is no number or a value its item cannot hold.
bool StoreBox(const std::function<void()>& store);

// The message of a box that holds no number, shown when the user leaves it, saves or
// calculates.
inline constexpr const char* kInvalidValueText = "入力値が不正です。";
// That message in its box (OK, no icon) under `title`; the main program's name when none is given.
void ShowInvalidValue(const std::string& title);
void ShowInvalidValue();

// The open windows with number boxes. A window adds a check while it is open: the check finds
// its first box whose text is no number and, when there is one, shows kInvalidValueText, puts
// the focus there and answers true.
int AddNumberBoxCheck(std::function<bool()> refuse);
void RemoveNumberBoxCheck(int id);
// Saving and calculating ask this first: true when an open window refused (the command stops).
bool RefuseWrongNumberBoxes();

}  // namespace core

#pragma once
// A run-time error of the program: overflow, file errors, a cancelled print run (32766).
// The places that trap errors catch it and report `text`.
#include <stdexcept>
#include <string>

namespace core {

struct RunError : std::runtime_error {
    int number;
    std::string text;
    RunError(int number, std::string text)
        : std::runtime_error(text), number(number), text(std::move(text)) {}
};

// Numbers of the run-time errors the program raises itself.
namespace errors {
constexpr int kOverflow = 6;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kDivisionByZero = 11;
constexpr int kTypeMismatch = 13;
constexpr int kBadFileName = 52;
constexpr int kFileNotFound = 53;
constexpr int kInputPastEnd = 62;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
constexpr int kNotImplemented = 32000;
constexpr int kPrintCancelled = 32766;
}  // namespace errors

// Thrown by functions whose behaviour is not built yet, so that nothing pretends to work.
[[noreturn]] inline void NotImplemented(const std::string& what) {
    throw RunError(errors::kNotImplemented, "not implemented: " + what);
}

}  // namespace core

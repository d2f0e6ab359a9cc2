#pragma once
// The box text for an error a command of a window ended with.
#include <new>
#include <stdexcept>
#include <string>

#include "core/overflow_error.h"
#include "core/run_error.h"

namespace core {

// A run error's own text, "メモリ不足です。" when memory ran out, the overflow text for another
// library's overflow error, otherwise what the exception says. The command is abandoned; the
// program and its project stay.
inline std::string CommandErrorText(const std::exception& e) {
    if (const auto* run = dynamic_cast<const RunError*>(&e)) return run->text;
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "メモリ不足です。";
    if (dynamic_cast<const std::overflow_error*>(&e) != nullptr) return kOverflowText;
    return e.what();
}

}  // namespace core

#pragma once
// Short label of a joint-hardware code, as the plan figures print it at beam ends.
#include <cstdint>
#include <string>

namespace core {

// By the code's remainder r modulo 1000 (keeping the code's sign): 11..20 the kana
// "あ".."こ", 101..110 the full-width numerals "１".."１０", 201..205 "Ａ".."Ｅ"; every other
// remainder the empty text.
std::string KindCodeLabel(int16_t code);

}  // namespace core

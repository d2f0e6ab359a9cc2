#pragma once
// Message-log texts shared by the polygon-mode load steps.
#include <cstdint>
#include <string>

namespace calc {

// The label of a level in message lines: the storey's name for levels 0..4, the name of the
// storey below followed by "小屋" for the roof-framing levels 5..8.
std::string LevelLabel(int16_t level);

}  // namespace calc

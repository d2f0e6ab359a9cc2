#pragma once
// Small routines other parts of the program call: report section numbers, level labels
// (default grid names and spacings: core/grid_defaults.h; removal of unused grid lines:
// ui/planedit/grid_purge.h), timber-kind labels and the display part of a member note. They keep no
// state of their own: the program's forms work on the plan model (core::plan(), core::general());
// the forms over `GridAccess` and callbacks are the same rules over any tables.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/grid_defaults.h"

namespace app {

// The dotted section number of a report section code: 251 -> "2.5.1.", 200 -> "2.", 0 -> "0".
std::string SectionNumberText(int16_t code);

// Label of a level: above 4 the roof space of storey level - 4 ("...階小屋"), otherwise the
// storey's name. `storeyName(k)` gives StoreyNames(k).
std::string StoreyLabel(int level, const std::function<std::string(int)>& storeyName);

using core::GridAccess;

// The same on the plan model's StoreyNames.
std::string StoreyLabel(int level);

}  // namespace app

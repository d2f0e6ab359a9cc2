#pragma once
// The index into the plan editor's fixed arrays (options, panels, checks, modes) of the int a
// control's handler or a loop over them gives.
#include <cstddef>

namespace ui::planedit {

inline std::size_t Idx(int i) {
    return static_cast<std::size_t>(i);
}

}  // namespace ui::planedit

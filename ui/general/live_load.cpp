/*
 * Copies the user-defined live loads into text boxes and writes them back in one go. Accept runs
 * two passes, checking and then storing, so a refused load leaves the project untouched.
 */
#include "ui/general/live_load.h"

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "platform/ui.h"

namespace uigeneral {

LiveLoadForm::LiveLoadForm() {
    const auto& g = core::general();
    for (int u = 1; u <= kUses; ++u) {
        Name(u) = g.UserLiveLoadNames[static_cast<std::size_t>(u - 1)];
        // The project keeps the loads in one flat array, four uses per kind: the seismic load
        // (kind 2) of use 3 is at 2 * 4 + 3 - 1 = 10.
        for (int j = 0; j < kKinds; ++j)
            Load(j, u) = std::to_string(g.UserLiveLoads[static_cast<std::size_t>(j * 4 + u - 1)]);
    }
}

std::string LiveLoadForm::NameBox(int use) {
    return "Text0(" + std::to_string(use) + ")";
}

std::string LiveLoadForm::LoadBox(int kind, int use) {
    return "Text" + std::to_string(kind + 1) + "(" + std::to_string(use) + ")";
}

std::optional<std::string> LiveLoadForm::Accept() {
    for (int u = 1; u <= kUses; ++u) {
        for (int j = 0; j < kKinds; ++j) {
            // A load entry holds whole newtons -32768..32767; a value past either end is
            // refused, and so are a decimal and a text that is no number.
            if (!core::TypedInteger(Load(j, u), 1, core::kShortRange)) {
                core::ShowInvalidValue();
                return LoadBox(j, u);
            }
        }
    }
    auto& g = core::general();
    // The parse results are dereferenced untested because the first pass accepted the same texts
    // with the same arguments; the two calls must stay alike.
    for (int u = 1; u <= kUses; ++u) {
        g.UserLiveLoadNames[static_cast<std::size_t>(u - 1)] = core::StripLineBreaks(Name(u));
        for (int j = 0; j < kKinds; ++j)
            g.UserLiveLoads[static_cast<std::size_t>(j * 4 + u - 1)] =
                static_cast<int16_t>(*core::TypedInteger(Load(j, u), 1, core::kShortRange));
    }
    core::InvalidateResults(0);
    return std::nullopt;
}

}  // namespace uigeneral

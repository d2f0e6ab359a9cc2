#include "sub/program/sub_settings.h"

#include <optional>
#include <string>

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/settings_store.h"
#include "core/typed_numbers.h"
#include "platform/ui.h"
#include "platform/settings.h"
#include "sub/program/sub_data.h"

namespace sub {

namespace {
// What a settings file passed over at the start (a FIFO, a device, a file beyond the bound)
// would hold on exit had nothing changed; nothing when the file was read.
std::optional<std::string> passedOverAsStarted;
}  // namespace

void LoadSubSettings() {
    platform::Settings store(kSubSettingsApplication);
    core::LoadStartUpKeys(store, kSubLastWindow, true);
    passedOverAsStarted.reset();
    if (!store.PassedOver()) return;
    core::SaveStartUpKeys(store, kSubLastWindow, true);
    passedOverAsStarted = core::ChosenStartUpSettings(store);
    platform::ui().MessageBox(core::SettingsPassedOverText(store), kProgramTitle,
                              platform::BoxButtons::Ok, platform::BoxIcon::Information);
}

void SaveSubSettings() {
    platform::Settings store(kSubSettingsApplication);
    core::SaveStartUpKeys(store, kSubLastWindow, true);
    // A file passed over at the start is not replaced by the settings the program started
    // with: only a setting the user changed is worth that.
    if (store.PassedOver()) {
        if (passedOverAsStarted && core::ChosenStartUpSettings(store) == *passedOverAsStarted)
            return;
    } else if (!store.Changed() && store.ReadFault() != platform::FileReadFault::Missing) {
        return;  // the file holds these settings already
    }
    store.Flush();  // settings are a convenience: a failed write reports nothing
}

void RestoreChildPlacement(core::WindowGeometry& window, int16_t index, int16_t keepCurrentSize,
                           int32_t defaultWidth, int32_t defaultHeight) {
    if (index < 0 || index > kSubLastWindow) return;
    const auto& a = core::app();
    core::ApplyPlacement(window, a.WindowPlacements[index], keepCurrentSize, defaultWidth,
                         defaultHeight, a.RememberWindowSizes != 0);
}

SubOptions LoadSubOptions() {
    auto& a = core::app();
    if (a.DefaultPageNumbering < 0 || a.DefaultPageNumbering > 2) {
        a.DefaultPageNumbering = 1;
        a.PageNumbering = 1;
    }
    SubOptions o;
    o.OpenGeneralItems = a.AutoOpenFlags[1];
    o.OpenMembers = a.AutoOpenFlags[2];
    o.RememberSizes = a.RememberWindowSizes;
    o.PageMode = a.DefaultPageNumbering;
    o.PagePosition = a.PageNumberPosition;
    o.FirstPage = std::to_string(a.FirstPageNumber[0]);
    return o;
}

bool SubOptions::FirstPageRefused() const {
    return FirstPageEnabled() && !core::BoxTakes(core::FirstPageNumberRule(), FirstPage);
}

bool ApplySubOptions(const SubOptions& options) {
    auto& a = core::app();
    if (options.FirstPageRefused()) {
        core::ShowInvalidValue(kProgramTitle, core::FirstPageNumberRule());
        return false;
    }
    a.AutoOpenFlags[1] = options.OpenGeneralItems != 0 ? 1 : 0;
    a.AutoOpenFlags[2] = options.OpenMembers != 0 ? 1 : 0;
    a.RememberWindowSizes = options.RememberSizes != 0 ? 1 : 0;
    a.DefaultPageNumbering = options.PageMode;
    a.PageNumbering = options.PageMode;
    a.PageNumberPosition = options.PagePosition;
    if (const auto typed = core::TypedInteger(options.FirstPage, 1, core::kShortRange);
        typed && core::BoxTakes(core::FirstPageNumberRule(), options.FirstPage)) {
        const auto first = static_cast<int16_t>(*typed);
        a.FirstPageNumber = {first, first};
    }
    return true;
}

}  // namespace sub

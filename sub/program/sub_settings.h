#pragma once
// The sub program's settings (application "TMLSUB", section "StartUp"), the placement of its
// work windows, and its options dialog without widgets.
#include <cstdint>
#include <string>

#include "core/settings_store.h"

namespace sub {

constexpr const char* kSubSettingsApplication = "TMLSUB";
// Windows that remember their placement: 0 main, 1 general items, 2 members, 3 messages,
// 6 result viewer.
constexpr int kSubLastWindow = 6;

void LoadSubSettings();
void SaveSubSettings();

// Places a work window as it loads. A placement never saved (width or height 0) gives the
// window's current position and the default size; without "remember sizes" only the size is set.
void RestoreChildPlacement(core::WindowGeometry& window, int16_t index, int16_t keepCurrentSize,
                           int32_t defaultWidth, int32_t defaultHeight);

// The options dialog's values while it is open.
struct SubOptions {
    int16_t OpenGeneralItems = 0;  // 0 or 1
    int16_t OpenMembers = 0;
    int16_t RememberSizes = 0;
    int16_t PageMode = 1;      // 0 none, 1 "P" only, 2 "P" and page
    int16_t PagePosition = 0;  // 0 top right, 1 bottom centre
    std::string FirstPage;

    // Which controls the page-mark choice enables.
    bool FirstPageEnabled() const { return PageMode == 2; }
    bool PositionEnabled() const { return PageMode != 0; }
    // The first page box is in use and holds a text that is no number.
    bool FirstPageRefused() const;
};

// The dialog's values from the settings in memory; a page mode outside 0..2 becomes 1 there too.
SubOptions LoadSubOptions();
// OK: the values back into the settings in memory (not written to the store). False, after
// the invalid-value box and with nothing stored, when the first page box is refused; a first
// page that is no number in the box not in use is not stored either.
bool ApplySubOptions(const SubOptions& options);

}  // namespace sub

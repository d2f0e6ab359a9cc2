#pragma once
// The environment-settings dialog "環境の設定" without its widgets: what its controls hold,
// what it remembered when it loaded, and its buttons. The display values travel with the
// project (":VIEW"), so "了解" marks the project modified when one of them changed or a
// window had to take new pitches; the settings store is written only by "既定値として使用".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace uigeneral {

// Ranges of the scroll bars: the four display pitches and the underlay's grey level.
constexpr int kPitchMin = 60, kPitchMax = 8000, kPitchSmallStep = 10, kPitchLargeStep = 100;
constexpr int kGreyMin = 20, kGreyMax = 100, kGreyLargeStep = 10;

class EnvSettingsForm {
  public:
    // --- what the controls hold
    int gridModeOption = 2;               // Option1(1) "固定" or Option1(2) "可変"
    std::array<int, 5> bars{};            // HScroll1(0..3) the pitches, HScroll1(4) the grey level
    std::array<int, 3> autoFont{};        // AutoCheck(0..2), 1 ticked
    std::array<std::string, 3> fontSize;  // fsizeCombo(0..2)
    std::array<int, 2> lineKind{};        // lineCombo(0..1): list index, -1 none
    int joists = 0;                       // PnetaCheck
    int pageNumbering = -1;               // Option4(0..2) on, -1 none
    int pagePosition = -1;                // OptionPP(0..1) on, -1 none
    std::string firstPage;                // Text0
    std::array<int, 3> general{};         // GeneralCheck(0..2)
    int bearingWall = -1;                 // OptionK(0..1) on, -1 none
    int mouseRight = -1;                  // Option2(0..1) on, -1 none

    // Loads the controls from the program's values (a page numbering outside 0..2 becomes 1
    // in the program first) and remembers the display and print-figure values.
    void Load();

    // Rules of the controls.
    bool FontSizeVisible(int i) const { return autoFont[static_cast<std::size_t>(i)] == 0; }
    bool FirstPageEnabled() const { return pageNumbering == 2; }
    bool PagePositionEnabled() const { return pageNumbering != 0; }
    // The value label of a scroll bar.
    std::string BarLabel(int k) const { return std::to_string(bars[static_cast<std::size_t>(k)]); }

    // "既定値として使用": the display values of the first page into the program and into
    // section "View" of the settings store.
    void UseAsDefault();
    // Whether a box in use holds a text that is no number: the box shows so and "了解" is
    // refused. A box the rules hide or disable is not in use; its text is not stored either.
    bool FontSizeRefused(int i) const;
    bool FirstPageRefused() const;
    // "了解": applies every page to the program, redraws or closes the windows concerned.
    // False, after the invalid-value box and with nothing applied, while a box in use is
    // refused.
    bool Apply();
    // Whether "了解" found a print-figure change or a window to redraw.
    bool Changed() const { return changed_; }

  private:
    void TakeDisplayValues();

    std::array<int16_t, 4> pitchAtLoad_{};
    int16_t gridModeAtLoad_ = 0;
    std::array<int16_t, 3> fontSizeAtLoad_{}, autoAtLoad_{};
    int16_t joistsAtLoad_ = 0;
    std::array<int16_t, 2> lineAtLoad_{};
    bool changed_ = false;
};

// The captions of the three tabs.
const std::array<std::string, 3>& EnvSettingsTabs();
// Every control in tab order from 0, as the dialog numbers them (frames by their names).
const std::vector<std::string>& EnvSettingsTabOrder();

}  // namespace uigeneral

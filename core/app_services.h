#pragma once
// Services that keep the shared application state in step with the user: busy pointer,
// status text, active drawing window and its zoom, invalidation of calculation results,
// closing of work windows, section-size lists of combo boxes, locked input fields, use
// lookup and the start-up names.
#include <cstdint>
#include <string>
#include <vector>

#include "core/app_state.h"

namespace core {

// A list control as these services see it (combo box or list box).
class ChoiceBox {
  public:
    virtual ~ChoiceBox() = default;
    virtual void AddItem(const std::string& text) = 0;
    virtual int ListCount() const = 0;
    virtual void SetListIndex(int index) = 0;
};

// A plain in-memory list: for tests and for windows that copy it into their control.
class ChoiceList : public ChoiceBox {
  public:
    void AddItem(const std::string& text) override { items.push_back(text); }
    int ListCount() const override { return static_cast<int>(items.size()); }
    void SetListIndex(int index) override { listIndex = index; }
    std::vector<std::string> items;
    int listIndex = -1;
};

// An input control whose look SetInputLook changes.
class InputControl {
  public:
    virtual ~InputControl() = default;
    virtual void ClearText() = 0;       // kind 0: text box
    virtual void ClearSelection() = 0;  // kind 1: ListIndex -1
    virtual void ClearCaption() = 0;    // kind 3: label
    virtual void SetBackColor(uint32_t color) = 0;
};

// The system's window-background colour, as a colour value the window layer maps.
constexpr uint32_t kSystemWindowBackground = 0x80000005u;
// Back colour of a locked field: light grey, red = green = blue = 208.
constexpr uint32_t kLockedBackColor = 13684944u;

void AdjustBusy(int16_t delta);
void SetStatusText(const std::string& text);
// The status-bar hint of the framing-plan window while it is the active view: Backspace's
// undo while a deletion can be taken back, else how to delete (Alt + right click, or the
// right-click setting "部材を削除" of the environment dialog where the window manager takes
// Alt + mouse); nothing in any other window.
inline constexpr const char* kUndoDeleteHint = "ＢＳキーで削除を取り消せます。";
inline constexpr const char* kAltDeleteHint =
    "削除：Alt＋右クリック、又は「環境の設定」で「部材を削除」";
inline constexpr const char* kRightDeleteHint =
    "削除：右クリック（「環境の設定」で「部材を削除」）";
void ShowEditorHint();
void SetActiveView(int16_t code);
void ZoomActiveView(float factor);
void InvalidateResults(int16_t keepWindows);
void UnloadInputWindows();
void CloseWorkWindows();
void FillSectionCombo(int16_t list, ChoiceBox& box, int16_t withAuto, int16_t selectFirst);
// Height in pixels a combo box window needs so that its drop-down shows `rows` rows.
int32_t ComboDropHeight(int32_t clientHeight, int32_t itemHeight, int16_t rows);
void SetComboIndex(ChoiceBox& box, int16_t index);
void SetInputLook(InputControl& control, int16_t locked, int16_t kind);
// Index of `name` in useNames (searched from index `lower`); 0 for an empty or unknown name.
int16_t FindUseIndex(const std::string& name, const std::vector<std::string>& useNames,
                     int16_t lower = 0);
void InitProductNameAndFonts();

// RAII pair of AdjustBusy(+1)/AdjustBusy(-1), so every path of a long operation lowers
// the count it raised.
class BusyScope {
  public:
    BusyScope() { AdjustBusy(1); }
    ~BusyScope() { AdjustBusy(-1); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace core

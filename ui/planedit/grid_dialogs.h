#pragma once
// The grid dialogs of the framing-plan window without Qt: "グリッドの追加" / "グリッドの削除"
// (AddGridForm: a line into a bay, a line deleted, every unused line deleted), the name of a
// line added at a picked position (AddGrid2Form) and the offset of an axis bend (BendForm).
// Each is made for one use: Load lays it out from gridEdit(), Ok applies it, Cancel leaves
// everything as it was. Places and sizes are twips of the dialog.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui::planedit {

// A control of a dialog: caption or text, place, shown.
struct DialogItem {
    std::string Text;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
};

// The two spacings (1/100 mm) of a line inserted into a bay of `old`, from the two typed boxes
// (mm): a between line k and the new line, b between the new line and line k + 1. Both empty
// halve the bay; one empty takes the rest; each at most 5000 mm and at least 1 mm.
std::array<int32_t, 2> InsertionSpacings(int32_t old, const std::string& typedA,
                                         const std::string& typedB);

class AddGridForm {
  public:
    static constexpr uint32_t kRuleColour = 0xC00000;  // RGB(0, 0, 192)
    static constexpr uint32_t kWarningColour = 0x0000FF;

    // Lays the dialog out for gridEdit()'s item and sets the result to "cancelled".
    void Load();
    // Inserts, deletes or purges; the result "OK". False, after the invalid-value box and with
    // nothing done, when a spacing box shown holds a text that is no number.
    bool Ok();
    void Cancel();

    std::string Caption;
    int32_t Width = 4830, Height = 4320;
    DialogItem Label0;                 // the message line
    std::array<DialogItem, 2> Label1;  // グリッド名称, グリッド間隔 (mm)
    std::array<DialogItem, 2> Label3;  // names of lines k and k + 1
    DialogItem Text1;                  // the new name
    std::array<DialogItem, 2> Text2;   // spacings before and after the new line (mm)
    DialogItem Label4;                 // the rule
    DialogItem Label2;                 // 残り
    bool Label2Warning = false;        // shown in red
    DialogItem OkButton, CancelButton;
    // Control names in tab order: "Text1", "Text2_0", "Text2_1", "OkButton", "CancelButton".
    std::vector<std::string> TabOrder;
};

class AddGrid2Form {
  public:
    void Load();
    void Ok();
    void Cancel();
    std::string Text1;  // at most 30 characters
};

// The name of a new grid line through AddGrid2Form (core's grid-name question); nothing when
// cancelled or without a window.
std::optional<std::string> AskGridName(int16_t direction);

class BendForm {
  public:
    void Load();
    // Records the offset of the bend being set up when it is not 0. False, after the
    // invalid-value box and with nothing recorded, when the box holds a text that is no number.
    bool Ok();
    void Cancel();
    std::string Text1 = "0";  // mm, at most 10 characters
    // A bend was recorded by Ok.
    bool Recorded = false;
};

// The offset (1/100 mm) typed into the bend dialog: single precision, rounded, halves to even.
int32_t BendOffsetOf(const std::string& text);

}  // namespace ui::planedit

#pragma once
// What the member property dialogs share without their widgets: the selection they work on,
// one control value per field with its look, the known / edited flags per field, the held
// record of each member kind for copy and paste, and the base every dialog model builds on.
//
// A dialog model is the dialog's state; its window only binds widgets to it. The window puts
// what the user typed or clicked into Field(code) and calls Edit(code); after every call it
// shows the fields again (text, list index, option, check state, mixed look, enabled).
#include <cstdint>
#include <string>
#include <vector>

#include "core/plan.h"
#include "core/typed_numbers.h"
#include "datafile/field_rules.h"

namespace ui::members {

// The selection a property dialog works on, as the plan editor hands it over: the level it
// shows, one flag per entry of the member table of its input mode (non-zero = selected), the
// floor cells selected (index x * (MaxGrid + 1) + y) and how many are selected.
struct PropSelection {
    int16_t Level = 1;
    std::vector<int16_t> SegmentSelection;
    std::vector<int16_t> PointSelection;
    int16_t SelectionCount = 0;

    bool Selected(int entry) const;
    bool CellSelected(int x, int y) const;
    void Select(int entry);
    void SelectCell(int x, int y);
};

// The framing-plan window's current level and selection.
PropSelection SelectionFromPlanWindow();

// The plan beam a calculation message names (level and span ends): the beam of exactly these
// ends, else the one the design span was cut from. -1, after the box "指定された部材は存在し
// まん。", when the level holds no such beam.
int16_t BeamOfMessage(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Member kinds of the held records; 0 when nothing was copied since the plan window loaded.
namespace clipboard_kind {
constexpr int16_t kNone = 0;
constexpr int16_t kColumn = 1;
constexpr int16_t kBearingWall = 3;
constexpr int16_t kBeam = 4;
constexpr int16_t kFloor = 5;
constexpr int16_t kLineLoad = 7;
}  // namespace clipboard_kind

// One held record per member kind for the program run; Kind says which a paste may use.
struct PropClipboard {
    int16_t Kind = clipboard_kind::kNone;
    core::ColumnRecord Column;
    core::BeamRecord Beam;
    core::BearingWallRecord BearingWall;
    core::LineLoadRecord LineLoad;
    int16_t FloorCode = 0;
    float FloorShear = -1;
};
PropClipboard& propClipboard();
// The plan window calls this when it loads: no paste until the next copy.
void ResetPropClipboardKind();

// How a control shows its field.
enum class ControlKind {
    Text,          // text box: Text
    EditableList,  // editable combo box: Text, Items
    List,          // list-only combo box: Index (-1 no item), Items
    Options,       // option group: Index (-1 none), Items are the captions
    Check,         // check box: Index 0 clear, 1 ticked, 2 grey
};

// What the window builds for one field.
struct DialogControl {
    int Code = 0;
    ControlKind Kind = ControlKind::Text;
    std::string Name;     // the control's name
    std::string Caption;  // frame or label caption
    std::vector<std::string> Items;
    int MaxLength = 0;    // text boxes, 0 none
    int FirstOption = 0;  // the option value of Items[0] (grades 1-12 start at 1)
};

// The value a control shows.
struct PropField {
    std::string Text;
    int Index = -1;
    bool Mixed = false;  // the mixed look: light grey, empty or no selection
    bool Enabled = true;
    bool Visible = true;
    std::vector<bool> ItemEnabled;  // per option or item; empty: all enabled
};

// Light grey of a mixed field, 0xBBGGRR.
constexpr uint32_t kMixedBackColour = 0xD0D0D0;

class PropDialogModel {
  public:
    explicit PropDialogModel(int fieldCount);
    virtual ~PropDialogModel() = default;

    virtual std::string Caption() const = 0;
    virtual const std::vector<DialogControl>& Controls() const = 0;
    // Whether the dialog has copy and paste buttons.
    virtual bool HasCopyPaste() const { return true; }
    // Fills the fields from the selection, clears the edited flags, sets the buttons.
    virtual void Activate() = 0;
    // "了解": writes the edited fields; false when refused (the dialog stays open).
    virtual bool Ok() = 0;
    virtual void Copy() {}
    virtual void Paste() {}
    // Whether field `code` holds a text the dialog cannot store: no number, or a value its
    // field cannot hold. By default every text and editable-list field takes a number.
    virtual bool FieldRefused(int code) const;
    // The range of field `code` where it is a quantity with one (the rule the file's reader
    // holds it to as well); nothing for the other fields.
    virtual const datafile::QuantityRule* QuantityRule(int /*code*/) const { return nullptr; }
    // Whether field `code` is refused: its text (FieldRefused), or a number outside its range.
    bool Refused(int code) const;
    // Whether field `code` is a text box that takes a name (any text on one line) rather than a
    // number: its box takes line breaks out, where a number box refuses them.
    bool TakesName(int code) const;
    // What a refusal of field `code` names: its caption and its box's length limit.
    core::BoxRule FieldRule(int code) const;
    // The first field, shown or edited, in the dialog's order that is refused; -1 none.
    int FirstRefusedField() const;
    // "了解" and "コピー" as the window runs them: while a field is refused, the box
    // "入力値が不正です。", RefusedField names it and nothing is written or copied.
    bool Accept();
    bool CopyFields();
    int RefusedField = -1;
    // The user changed field `code` (its value is already in Field(code)).
    virtual void Edit(int code) { MarkEdited(code); }

    PropField& Field(int code) { return fields_.at(static_cast<size_t>(code)); }
    const PropField& Field(int code) const { return fields_.at(static_cast<size_t>(code)); }
    bool Known(int code) const { return known_.at(static_cast<size_t>(code)); }
    bool Edited(int code) const { return edited_.at(static_cast<size_t>(code)); }
    bool Loading() const { return loading_; }
    bool AllKnown() const;

    std::string InfoLine0, InfoLine1;
    bool InfoLine0Visible = true;
    bool CopyEnabled = false, PasteEnabled = false, CopyPasteVisible = true;
    // Refusal or warning texts shown by the last call, in order (the window shows them as
    // boxes too; they also go through platform::ui()).
    std::vector<std::string> Messages;

  protected:
    void BeginLoad();
    void EndLoad() { loading_ = false; }
    void ClearEdited();
    void SetMixed(int code) { known_.at(static_cast<size_t>(code)) = false; }
    // Marks field `code` edited and known and gives it the editable look; nothing while
    // loading. Returns whether it marked.
    bool MarkEdited(int code);
    // Puts the mixed look on every field that is not known (text emptied, no selection,
    // grey check state).
    void ShowMixedFields(const std::vector<int>& codes);
    // Paste helpers: set a value and mark the field edited when it changed.
    void PasteText(int code, const std::string& text);
    void PasteIndex(int code, int index);
    // The copy button follows the known flags.
    void UpdateCopyButton() { CopyEnabled = AllKnown(); }
    // Shows a box with an OK button and keeps its text in Messages.
    void Tell(const std::string& text);

    std::vector<int> ignoredCodes_;  // codes that never occur: always known
    std::vector<int> nameCodes_;     // text fields that take any text (names), not a number

  private:
    std::vector<PropField> fields_;
    // A refused field: its box, RefusedField set; true. False when every field is taken.
    bool RefuseField();

    std::vector<bool> known_, edited_;
    bool loading_ = false;
};

// Texts of the information lines.
// The storey caption of a level: the storey name, or for a roof-framing level the name of the
// storey below followed by "小屋".
std::string StoreyCaption(int16_t level);
std::string GridName(int direction, int index);
// A count with the blank of its sign: " 3".
std::string SignedCount(int count);
// "X通り  Y1 - Y2", "Y通り  X1 - X2" for a member along Y or X; empty for an oblique one.
std::string AlongLineText(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// "name(index)", the name of a control of an indexed set.
std::string PropIndexedName(const std::string& name, int index);

// The four additional loads of a column or strut (G, P, Pe, S); a load counts as present when
// its magnitude exceeds 0.0001.
float& AddedLoad(core::ColumnRecord& c, int i);
bool AddedLoadPresent(const core::ColumnRecord& c);

// Whole number, halves to the even neighbour, as a long (the value limited first to the long
// range so that no text can overflow it).
int32_t RoundHalfEven(double v);
// A copied value for a 16-bit field, limited as OK limits it.
int16_t ClampCopy(double v);
// The text's number (full-width digits read); its leading number, so only for fields
// FieldRefused passed.
double NumberOf(const std::string& text);
// Whether a text is no number, or a number that times `scale` leaves -9999..9999 (a 16-bit
// field of the dialogs, which is never clamped silently).
bool RefusedForShortField(const std::string& text, double scale);
// A member's size typed in cm, stored in whole mm: refused when it is no number, beyond the
// item, or no size at all (below a millimetre; 0 only where it stands for the design's own
// size, as a beam's does).
bool RefusedForMemberSize(const std::string& text, bool zeroIsAuto);
// Leading and trailing half-width blanks removed.
std::string TrimBlanks(const std::string& text);

}  // namespace ui::members

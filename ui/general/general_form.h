#pragma once
// The general-items window without its widgets. Every control that edits a general item is one
// row of a table keyed by item code and index (the code: tab number x 1000 + n, the index the
// control's place in its array or -1). A row knows how to show its item in the control and how
// to store what the control holds; the window binding only moves texts, list indexes and ticks
// between the rows and its widgets.
//
// Filling runs under core::app().GeneralFormLoading, so the stores that the filled controls set
// off do nothing; the visibility rules still run. Every store that passes the guard ends in one
// InvalidateResults(0), also after an error box or an empty selection.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/typed_numbers.h"
#include "datafile/field_rules.h"
#include "ui/general/grid_editor.h"

namespace uigeneral {

// Option: one button of a group sharing the item code; only a tick stores.
enum class ControlKind { Text, MultiLineText, EditCombo, ListCombo, Check, Option };

// What a control shows.
struct ControlState {
    std::string text;     // text boxes and editable combos
    int listIndex = -1;   // combos: the selected entry, -1 none
    int checked = 0;      // check boxes and option buttons: 1 ticked, 0 not
    bool visible = true;  // the control and its label
    // The text is no number, or a value its item cannot hold: it was not stored, and the box
    // keeps it (also through a refill) until the user mends it.
    bool wrong = false;
};

struct ItemRow {
    int code = 0;
    int index = -1;  // -1: a single control, whose store ignores the index
    int page = 0;    // page container 0..12
    ControlKind kind = ControlKind::Text;
    std::string control;  // the control's name, as the binding and the tests find it
    std::string label;
    std::string prefix;  // a short text just before the control ("1/" of a ratio's denominator)
    std::vector<std::string> choices;
    int maxLength = 0;    // characters; 0 none
    bool hidden = false;  // a control the page never shows
    bool text = false;    // a text (a name), not a number: its line breaks are taken out
    // The range of a quantity, the one its file's reader holds it to: a number outside it is
    // refused as a text that is no number is (nothing stored).
    const datafile::QuantityRule* quantity = nullptr;
    // The error box of a store naming an index no row of this code has (every row of a code
    // holds the same number); 0 for none.
    int indexError = 0;
    std::function<void(ControlState&)> show;
    std::function<void(const ControlState&)> store;
    ControlState state;
};

// What the zoning file buttons ask of the main window's open-file dialog.
struct ZoneFileRequest {
    std::string title;
    std::string filter;  // "name|pattern|..." pairs
    std::string defaultExtension;
    std::string initialFolder;
    int32_t flags = 0;
    int filterIndex = 1;
};
// The open-file dialog: the chosen path, or nothing when the user cancelled.
using ZoneFileChooser = std::function<std::optional<std::string>(const ZoneFileRequest&)>;
// The request of a "参照..." button: the project's folder, the working folder while untitled.
ZoneFileRequest ZoneFileDialogRequest();
// The caption of the zoning files, with the program's title.
std::string ZoneFilesCaption();

class GeneralForm {
  public:
    GeneralForm();
    // The rows' conversions refer to the form's own state (the side-area set shown).
    GeneralForm(const GeneralForm&) = delete;
    GeneralForm& operator=(const GeneralForm&) = delete;

    const std::vector<ItemRow>& Rows() const { return rows_; }
    std::vector<ItemRow>& Rows() { return rows_; }
    ItemRow* Find(int code, int index);
    ItemRow* FindControl(const std::string& control);
    ControlState& State(int code, int index);

    // Fills every row from the data under the guard. `view` runs before the guard is lifted:
    // the binding sets its widgets there, so their change events store nothing.
    void Fill(const std::function<void()>& view = {});

    // The user's edits: the control's state changes, the page's side effect runs, then
    // StoreItem(code, index).
    void Type(int code, int index, const std::string& text);
    void Choose(int code, int index, int listIndex);
    void Tick(int code, int index, bool ticked);

    // Writes the item that the control (code, index) holds into the data. A text that is no
    // number, or a value the item cannot hold, is not written: the row is marked wrong.
    void StoreItem(int code, int index);
    // The first box the rules show (in the order of the rows) holding a text that was not
    // stored; null when there is none.
    const ItemRow* FirstWrongRow() const;

    // Visibility rules.
    void ShowSnowItems();
    void ShowFoundationItems();
    void LayoutDriftItems();
    // The rule of the structure kind: LowestStorey, the first-storey weight row, the caption of
    // the secondary-design box, the storey names (outside a fill, closing the windows that
    // list the storeys) and the drift-angle rows.
    void ApplyStructureKind();

    // The side-area set shown on the basic-data page: 0 "87条用", 1 "46条用".
    int SideAreaSet() const { return sideAreaSet_; }
    std::string SideAreaButtonCaption() const { return sideAreaSet_ == 1 ? "46条用" : "87条用"; }
    // The set button shows while one set does not serve both uses.
    bool SideAreaButtonVisible();
    // The set button: the other set is shown. Every box already stored what was typed, so
    // the switch stores nothing; while a side-area box holds a text that was not stored the
    // set stays as it is.
    void SwitchSideAreaSet();
    // True once after the form changed what other controls show (the set switch): the
    // binding then sets its widgets again.
    bool TakeShownChanges() { return std::exchange(shownChanged_, false); }

    // Keeps the user's own text of an editable combo: the combo's text goes to the top of
    // its list unless an entry equals it (blanks at the ends and letter case aside). True
    // when the list grew.
    bool KeepOwnText(int code, int index);

    // "参照..." of zoning file `index` (0, 1): a file chosen in `choose` goes into the box and
    // is stored; a ".BAK" file is refused with a warning. True when the box changed.
    bool ChooseZoneFile(int index, const ZoneFileChooser& choose);

    // The grid page's editor; each fill loads its cells from the grid tables.
    GridEditor& Grid() { return grid_; }

    // The note "（告示第593号四/一級・二級建築士）" of a concrete first storey.
    bool ConcreteNoteVisible() const { return concreteNoteVisible_; }
    // The caption of the upper drift-angle row ("許容変形角" or "２,３階許容変形角").
    const std::string& DriftAngleCaption() const { return driftAngleCaption_; }

  private:
    void ShowSideAreaBoxes();

    GridEditor grid_;
    int sideAreaSet_ = 0;
    bool shownChanged_ = false;
    std::vector<ItemRow> rows_;
    bool concreteNoteVisible_ = false;
    std::string driftAngleCaption_ = "許容変形角";
};

// Rows of the pages, in their order on the page.
void AddSiteRows(std::vector<ItemRow>& rows);
void AddMaterialsRows(std::vector<ItemRow>& rows);
void AddFoundationRows(std::vector<ItemRow>& rows);
void AddBuildingRows(std::vector<ItemRow>& rows);
// The side-area boxes store into the set `sideAreaSet` names when they store.
void AddBasicDataRows(std::vector<ItemRow>& rows, const int& sideAreaSet);
void AddDeadLoadRows(std::vector<ItemRow>& rows);
void AddPenthouseRows(std::vector<ItemRow>& rows);
void AddGridRows(std::vector<ItemRow>& rows);
void AddPolicyRows(std::vector<ItemRow>& rows);
void AddGradeRows(std::vector<ItemRow>& rows);
void AddHardwareRows(std::vector<ItemRow>& rows);
void AddBasicSettingsRows(std::vector<ItemRow>& rows);
void AddSpecialSettingsRows(std::vector<ItemRow>& rows);

// The texts of the tabs 1..13.
const std::vector<std::string>& TabCaptions();

// The keyboard order of the input controls, page by page (the tab strip comes first). The
// grid editor's one in-place box "GiText1" stands for the cells it walks.
const std::vector<std::vector<std::string>>& GeneralTabOrder();

}  // namespace uigeneral

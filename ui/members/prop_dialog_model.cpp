/*
 * Keeps the state behind the member property dialogs and the rules for judging what is typed into
 * them. A load starts with BeginLoad and ends with EndLoad; in between, MarkEdited declines to
 * mark anything. Afterwards edits and pastes go through MarkEdited, which updates the edited and
 * known flags and the copy button that depends on them. Accept and CopyFields both pass
 * RefuseField first, so Ok and Copy run once no field is refused. The remaining functions read the
 * plan window's selection, hold the shared clipboard and turn names, numbers and loads into text
 * or checked values.
 */
#include "ui/members/prop_dialog_model.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "calc/beams/beam_lookups.h"
#include "core/app_state.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "datafile/field_rules.h"
#include "platform/ui.h"
#include "ui/planview/plan_window.h"

namespace ui::members {

// An entry past the end of the vector counts as not selected, so the flags may be shorter than the
// member table.
bool PropSelection::Selected(int entry) const {
    return entry >= 0 && entry < static_cast<int>(SegmentSelection.size()) &&
           SegmentSelection[static_cast<size_t>(entry)] != 0;
}

namespace {
// With MaxGrid 10 a side is 11 cells, so (2, 3) gives 2 * 11 + 3 = 25. Both coordinates are
// checked because (2, 11) would otherwise give 33, the index of (3, 0). Outside the grid the
// result is -1.
int PropCellIndex(int x, int y) {
    const int side = core::plan().MaxGrid + 1;
    if (x < 0 || y < 0 || x >= side || y >= side) return -1;
    return x * side + y;
}
}  // namespace

bool PropSelection::CellSelected(int x, int y) const {
    const int k = PropCellIndex(x, y);
    return k >= 0 && k < static_cast<int>(PointSelection.size()) &&
           PointSelection[static_cast<size_t>(k)] != 0;
}

// Grows the flags on demand and counts an entry the first time, so selecting it twice leaves
// SelectionCount right. The stored mark is -1, and readers test for non-zero.
void PropSelection::Select(int entry) {
    if (entry < 0) return;
    if (entry >= static_cast<int>(SegmentSelection.size()))
        SegmentSelection.resize(static_cast<size_t>(entry) + 1, 0);
    if (SegmentSelection[static_cast<size_t>(entry)] == 0) ++SelectionCount;
    SegmentSelection[static_cast<size_t>(entry)] = -1;
}

// Shares SelectionCount with Select: a selection given both members and cells counts their sum.
void PropSelection::SelectCell(int x, int y) {
    const int k = PropCellIndex(x, y);
    if (k < 0) return;
    if (k >= static_cast<int>(PointSelection.size()))
        PointSelection.resize(static_cast<size_t>(k) + 1, 0);
    if (PointSelection[static_cast<size_t>(k)] == 0) ++SelectionCount;
    PointSelection[static_cast<size_t>(k)] = -1;
}

// Copies both flag lists but counts the one the input mode uses: cells in floor mode, member
// entries otherwise.
PropSelection SelectionFromPlanWindow() {
    const auto& w = ui::planWindow();
    PropSelection s;
    s.Level = w.CurrentLevel;
    s.SegmentSelection = w.SegmentSelection;
    s.PointSelection = w.PointSelection;
    const bool floors = w.InputMode == ui::input_mode::kFloors;
    const auto& flags = floors ? s.PointSelection : s.SegmentSelection;
    s.SelectionCount = static_cast<int16_t>(
        std::count_if(flags.begin(), flags.end(), [](int16_t f) { return f != 0; }));
    return s;
}

// A level out of range skips both lookups, and so ends at the same box and -1 as a beam that was
// not found.
int16_t BeamOfMessage(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int16_t entry = -1;
    if (core::LevelInRange(level)) {
        entry = calc::FindMemberByEnds(level, x1, y1, x2, y2, calc::member_code::kBeam);
        if (entry < 0) entry = calc::FindBeamForMessage(level, x1, y1, x2, y2);
    }
    if (entry < 0)
        platform::ui().MessageBox("指定された部材は存在しまん。", core::app().ProgramTitle,
                                  platform::BoxButtons::Ok, platform::BoxIcon::Warning);
    return entry;
}

PropClipboard& propClipboard() {
    static PropClipboard clipboard;
    return clipboard;
}

// The held records keep their contents; Kind alone is cleared.
void ResetPropClipboardKind() {
    propClipboard().Kind = clipboard_kind::kNone;
}

// One slot more than the field count lets codes from 1 index directly: 5 fields give slots 0 to 5,
// and AllKnown skips slot 0.
PropDialogModel::PropDialogModel(int fieldCount)
    : fields_(static_cast<size_t>(fieldCount) + 1),
      known_(static_cast<size_t>(fieldCount) + 1, true),
      edited_(static_cast<size_t>(fieldCount) + 1, false) {}

bool PropDialogModel::AllKnown() const {
    for (size_t k = 1; k < known_.size(); ++k)
        if (!known_[k]) return false;
    return true;
}

// Every field starts as known, and the load then takes that back with SetMixed where needed. Texts
// and indexes are not cleared here.
void PropDialogModel::BeginLoad() {
    loading_ = true;
    std::fill(known_.begin(), known_.end(), true);
    for (PropField& f : fields_) f.Mixed = false;
}

void PropDialogModel::ClearEdited() {
    std::fill(edited_.begin(), edited_.end(), false);
}

// A value the user entered holds for the whole selection, so the field becomes known. The copy
// button comes last because it reads the known flags. A code without a slot makes at() throw.
bool PropDialogModel::MarkEdited(int code) {
    if (loading_) return false;
    edited_.at(static_cast<size_t>(code)) = true;
    known_.at(static_cast<size_t>(code)) = true;
    Field(code).Mixed = false;
    UpdateCopyButton();
    return true;
}

// Reads the known flags, so the SetMixed calls must come first.
void PropDialogModel::ShowMixedFields(const std::vector<int>& codes) {
    for (int code : codes) {
        if (Known(code)) continue;
        PropField& f = Field(code);
        f.Mixed = true;
        f.Text.clear();
        f.Index = -1;
    }
}

// An equal text leaves the field unmarked, except on a mixed field: its text is empty, yet pasting
// an empty text there is still a change.
void PropDialogModel::PasteText(int code, const std::string& text) {
    PropField& f = Field(code);
    if (f.Text == text && !f.Mixed) return;
    f.Text = text;
    MarkEdited(code);
}

void PropDialogModel::PasteIndex(int code, int index) {
    PropField& f = Field(code);
    if (f.Index == index && !f.Mixed) return;
    f.Index = index;
    MarkEdited(code);
}

// The first control with this code decides. Lists, options, check boxes and codes without a
// control are never refused here.
bool PropDialogModel::FieldRefused(int code) const {
    for (const DialogControl& c : Controls()) {
        if (c.Code != code) continue;
        if (c.Kind != ControlKind::Text && c.Kind != ControlKind::EditableList) return false;
        if (TakesName(code)) return false;
        // The other number fields are singles.
        return !core::TypedSingle(Field(code).Text);
    }
    return false;
}

bool PropDialogModel::TakesName(int code) const {
    return std::find(nameCodes_.begin(), nameCodes_.end(), code) != nameCodes_.end();
}

bool PropDialogModel::Refused(int code) const {
    if (FieldRefused(code)) return true;
    const datafile::QuantityRule* range = QuantityRule(code);
    if (range == nullptr) return false;
    // A text that is no number ("A", "Auto" of a size) is FieldRefused's to judge.
    const std::optional<double> v = core::TypedNumber(Field(code).Text);
    return v && !range->Takes(*v);
}

core::BoxRule PropDialogModel::FieldRule(int code) const {
    core::BoxRule rule;
    if (const datafile::QuantityRule* range = QuantityRule(code))
        rule = core::WithRange(rule, range->Range());
    for (const DialogControl& c : Controls()) {
        if (c.Code != code) continue;
        // A caption ending in its colon ("名称：") is named without it.
        const std::string colon = "：";
        rule.field = c.Caption;
        // Sizes are in bytes: in UTF-8 "名称：" has 9 and the colon 3, leaving 6. A caption that is
        // just the colon stays whole.
        if (rule.field.size() > colon.size() && rule.field.ends_with(colon))
            rule.field.resize(rule.field.size() - colon.size());
        rule.maxChars = c.MaxLength;
    }
    return rule;
}

// An edited field is judged even when it is hidden or disabled by now; an untouched one is skipped
// in that state.
int PropDialogModel::FirstRefusedField() const {
    for (const DialogControl& c : Controls()) {
        const PropField& f = Field(c.Code);
        if (((f.Visible && f.Enabled) || Edited(c.Code)) && Refused(c.Code)) return c.Code;
    }
    return -1;
}

// Messages and RefusedField are set afresh on each call, so nothing from an earlier refusal
// remains.
bool PropDialogModel::RefuseField() {
    Messages.clear();
    RefusedField = FirstRefusedField();
    if (RefusedField < 0) return false;
    const core::BoxRule rule = FieldRule(RefusedField);
    Messages.push_back(core::InvalidValueMessage(rule));
    core::ShowInvalidValue(core::app().ProgramTitle, rule);
    return true;
}

bool PropDialogModel::Accept() {
    return !RefuseField() && Ok();
}

bool PropDialogModel::CopyFields() {
    if (RefuseField()) return false;
    Copy();
    return true;
}

void PropDialogModel::Tell(const std::string& text) {
    Messages.push_back(text);
    platform::ui().MessageBox(text, core::app().ProgramTitle, platform::BoxButtons::Ok,
                              platform::BoxIcon::None);
}

// Levels 5 to 8 use names 1 to 4: level 6 gives StoreyNames[2] followed by "小屋". Any other level
// gives an empty text.
std::string StoreyCaption(int16_t level) {
    const auto& p = core::plan();
    if (level >= 0 && level <= 4) return p.StoreyNames[level];
    if (level >= 5 && level <= 8) return p.StoreyNames[level - 4] + "小屋";
    return {};
}

std::string GridName(int direction, int index) {
    const auto& p = core::plan();
    if (index < 0 || index > p.MaxGrid) return {};
    return p.GridNames(direction, index);
}

std::string SignedCount(int count) {
    return (count < 0 ? "" : " ") + std::to_string(count);
}

std::string AlongLineText(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 == x2) return GridName(0, x1) + "通り  " + GridName(1, y1) + " - " + GridName(1, y2);
    if (y1 == y2) return GridName(1, y1) + "通り  " + GridName(0, x1) + " - " + GridName(0, x2);
    return {};
}

std::string PropIndexedName(const std::string& name, int index) {
    return name + "(" + std::to_string(index) + ")";
}

// The reference points into the record, so assigning to it changes the load. The index must be 0
// to 3, as it is not checked.
float& AddedLoad(core::ColumnRecord& c, int i) {
    float* loads[] = {&c.AddLoadG, &c.AddLoadP, &c.AddLoadPe, &c.AddLoadS};
    return *loads[i];
}

// Each load is tested by itself, so 5 and -5 do not cancel out.
bool AddedLoadPresent(const core::ColumnRecord& c) {
    return std::fabs(c.AddLoadG) > 0.0001f || std::fabs(c.AddLoadP) > 0.0001f ||
           std::fabs(c.AddLoadPe) > 0.0001f || std::fabs(c.AddLoadS) > 0.0001f;
}

int32_t RoundHalfEven(double v) {
    return core::ToLong(std::clamp(v, -2147483648.0, 2147483647.0));
}

int16_t ClampCopy(double v) {
    return static_cast<int16_t>(core::ClampToShortRange(v));
}

double NumberOf(const std::string& text) {
    return core::ParseNumberOf(text);
}

// With scale 10, "999.9" becomes 9999 and is taken, while "1000" becomes 10000 and is refused.
bool RefusedForShortField(const std::string& text, double scale) {
    const std::optional<double> v = core::TypedNumber(text);
    return !v || std::fabs(*v * scale) > 9999.5;
}

bool RefusedForMemberSize(const std::string& text, bool zeroIsAuto) {
    const std::optional<int32_t> mm = core::TypedInteger(text, 10, core::kItemRange);
    // The whole millimetres stored, held to the field's rule (the one the imports take).
    const datafile::QuantityRule& rule =
        zeroIsAuto ? datafile::BeamSizeRule(false) : datafile::ColumnSizeRule();
    return !mm || !rule.Takes(*mm / 10.0);
}

// An all-blank text returns early, since substr would throw at npos. For " a b " the ends are 1
// and 3, giving "a b". Tabs and full-width blanks stay.
std::string TrimBlanks(const std::string& text) {
    const size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const size_t b = text.find_last_not_of(' ');
    return text.substr(a, b - a + 1);
}

}  // namespace ui::members

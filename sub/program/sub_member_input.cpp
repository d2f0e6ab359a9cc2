/*
 * Keeps the state of a member editor in step with the member records of subData(). FillMemberList
 * rebuilds rows_ and rowMap_ from the records of the current kind; ClickRow loads the row's record
 * into the view fields, which ShowMember then lays out. Control events go the other way: they set
 * a view field, then call StoreMemberItem, which writes to the record behind row_. List operations
 * change the record array and must refill the list afterwards, since rowMap_ holds indexes into
 * that array. Open comes first, then ChooseKind; until then there are no rows and events store
 * nothing.
 */
#include "sub/program/sub_member_input.h"

#include <cmath>

#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "platform/ui.h"
#include "sub/program/member_kinds.h"
#include "sub/program/rebar_notation.h"
#include "sub/program/sub_box_rules.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_input_support.h"

namespace sub {

namespace memberinput {

bool UsesFactor(int16_t kind) {
    return memberKind(kind).usesFactor;
}

bool IsGroundBeam(int16_t kind) {
    return memberKind(kind).family == Family::GroundBeam;
}

bool HasSpecies(int16_t kind) {
    return memberKind(kind).hasSpecies;
}

// A value rounded to a whole number (ties to even); -1 for one beyond the 16-bit range.
int32_t RoundedOption(float v) {
    // Written as a negated comparison so that NaN, for which it is false, also gives -1. Small
    // negative values still come back negative, so callers test the result against their own
    // range.
    if (!(std::fabs(v) <= 32767.0f)) return -1;
    return static_cast<int32_t>(std::nearbyint(v));
}

int16_t PositionOf(const std::vector<std::string>& items, const std::string& text) {
    if (text.empty()) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int16_t>(i);
    return -1;
}

std::string FigureOfKind(int16_t kind) {
    return memberKind(kind).figure;
}

}  // namespace memberinput

using memberinput::IsGroundBeam;
using memberinput::UsesFactor;

// The position in this list is itself the stored value (Values[2], "D13" is 1), so reordering or
// inserting entries would change what existing records mean.
const std::vector<std::string>& MemberInputForm::SlabBarItems() {
    static const std::vector<std::string> items = {"D10", "D13", "D10・D13", "D16"};
    return items;
}

const std::vector<std::string>& MemberInputForm::FactorItems() {
    static const std::vector<std::string> items = {"1.15", "1.25"};
    return items;
}

// Positions 0..5 are D13, 6..13 D16 and 14..19 D19, so "3-D16" is position 8. The record holds the
// code from ParseRebarCount, not the position, and the way back compares texts: the spelling here
// must match what FormatRebarCount writes.
const std::vector<std::string>& MemberInputForm::MainBarItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> list;
        for (int n = 1; n <= 6; ++n) list.push_back(std::to_string(n) + "-D13");
        for (int n = 1; n <= 8; ++n) list.push_back(std::to_string(n) + "-D16");
        for (int n = 1; n <= 6; ++n) list.push_back(std::to_string(n) + "-D19");
        return list;
    }();
    return items;
}

// As with the main bars, the parsed pitch is stored and the entry is found again by its exact
// text, including the full-width sign.
const std::vector<std::string>& MemberInputForm::StirrupItems() {
    static const std::vector<std::string> items = {"D10＠100", "D10＠150", "D10＠200", "D10＠250",
                                                   "D10＠300", "D13＠100", "D13＠150", "D13＠200",
                                                   "D13＠250", "D13＠300", "－"};
    return items;
}

void MemberInputForm::Open() {
    lastRowByKind_.fill(1);
    row_ = 1;
    kind_ = 0;
    kindName_.clear();
    rows_.clear();
    // Entry 0 is a placeholder that lets 1-based rows index rowMap_ directly; the number of member
    // rows is therefore rowMap_.size() - 1.
    rowMap_.assign(1, -1);
    selected_ = -1;
    editorVisible_ = false;
    subShell().MemberWindowOpen = -1;
}

void MemberInputForm::Close() {
    subShell().MemberWindowOpen = 0;
}

void MemberInputForm::ChooseKind(int16_t kind) {
    if (kind < 1 || memberKind(kind).name.empty()) return;
    ShowMemberEditor(false);
    // The row is saved under the old kind before kind_ changes, so coming back to that kind
    // returns to it. On the first choice kind_ is 0 and entry 0 takes the value, which is harmless
    // because kind 0 can't be chosen.
    lastRowByKind_[static_cast<size_t>(kind_)] = row_;
    kind_ = kind;
    kindName_ = memberKind(kind).name;
    EnableGroundBeamFields(memberKind(kind_).layout.supportChoice);
    FillMemberList(lastRowByKind_[static_cast<size_t>(kind_)]);
}

int32_t MemberInputForm::MemberOfRow(int16_t row) const {
    return IsMemberRow(row) ? rowMap_[static_cast<size_t>(row)] : -1;
}

int32_t MemberInputForm::MembersOfKind(int16_t kind) {
    const SubData& d = subData();
    int32_t n = 0;
    for (int32_t m = 0; m < d.MemberCount[0]; ++m)
        if (d.Members[m].Kind == kind) ++n;
    return n;
}

int16_t MemberInputForm::FirstKindWithMembers() {
    for (int16_t kind = 1; kind < kKindCount; ++kind)
        if (!memberKind(kind).name.empty() && MembersOfKind(kind) > 0) return kind;
    return 0;
}

// Rows follow the order of the data, numbered within the kind. With kinds 3, 5, 3 in the data and
// kind_ 3, rowMap_ becomes {-1, 0, 2}: row 2 is member 2, and row 3 is "新規". Ending in ClickRow
// reloads the editor too, so no stale index survives a refill.
void MemberInputForm::FillMemberList(int16_t row) {
    const SubData& d = subData();
    rows_.clear();
    rowMap_.assign(1, -1);
    for (int32_t m = 0; m < d.MemberCount[0]; ++m) {
        const MemberRecord& r = d.Members[m];
        if (r.Kind != kind_) continue;
        rowMap_.push_back(m);
        rows_.push_back({kindName_ + " " + std::to_string(rowMap_.size() - 1), r.Name});
    }
    rows_.push_back({"新規", ""});
    if (row < 1) row = 1;
    if (row > RowCount()) row = RowCount();
    ClickRow(row);
}

void MemberInputForm::ClickRow(int16_t row) {
    if (row < 1 || row > RowCount()) return;
    row_ = row;
    selected_ = row;
    // On the "新規" row row_ no longer names a member, so StoreMemberItem drops any event that still
    // arrives from the hidden editor.
    if (!IsMemberRow(row)) {
        ShowMemberEditor(false);
        return;
    }
    // The record is loaded first because ShowMember picks the figure and the enabled boxes from
    // the fixity_ and support_ set here. Loading also clears the wrong marks and replaces their
    // texts.
    ShowMemberInForm(rowMap_[static_cast<size_t>(row)]);
    ShowMember();
}

void MemberInputForm::ShowMemberEditor(bool visible) {
    editorVisible_ = visible;
    if (!visible) return;
    // The last row is "新規", so the last member stands at RowCount() - 1 and has no next. With
    // three members RowCount() is 4: row 1 offers next alone, row 2 both, row 3 previous alone.
    previousEnabled_ = row_ >= 2;
    nextEnabled_ = row_ < RowCount() - 1;
}

// Both boxes are switched on first so that nothing is left over from the member or kind shown
// before. Support 0 then leaves both on, 1 turns off box 0, and 2 turns off boxes 0 and 4.
void MemberInputForm::EnableGroundBeamFields(bool bySupport) {
    fields_[0].enabled = true;
    fields_[4].enabled = true;
    if (!bySupport) return;
    if (support_ == 2) fields_[4].enabled = false;
    if (support_ != 0) fields_[0].enabled = false;
}

void MemberInputForm::ShowMemberInForm(int32_t index) {
    MemberRecord& r = subData().Members[index];
    // While this is set StoreMemberItem returns at once, so change events raised by filling the
    // controls don't write half-loaded values back to the record.
    filling_ = true;
    for (FieldView& f : fields_) f.wrong = false;
    factorWrong_ = false;
    title_ = r.Name;
    // The repair goes into the record itself, not just the view, but doesn't mark the data
    // changed.
    if (r.Species < 1 || r.Species > kSpeciesCount) r.Species = 1;
    species_ = r.Species;
    for (size_t f = 0; f < kFieldCount; ++f)
        fields_[f].text = core::FormatUpToDecimalsTrim(r.Values[f], 4);
    // A ground beam shows Values[2] in box 1 and Values[1] in box 2. StoreMemberItem crosses them
    // the same way; changing one side alone would swap the two values on editing.
    if (IsGroundBeam(r.Kind)) {
        fields_[1].text = core::FormatUpToDecimalsTrim(r.Values[2], 4);
        fields_[2].text = core::FormatUpToDecimalsTrim(r.Values[1], 4);
        support_ = r.GroundBeamType >= 0 && r.GroundBeamType <= 2 ? r.GroundBeamType : -1;
    }
    if (memberKind(r.Kind).layout.slabChoices) {
        const int32_t bars = memberinput::RoundedOption(r.Values[2]);
        // An unknown code shows as the first entry, while the record keeps its value until an
        // entry is chosen.
        slabBarsIndex_ = bars >= 0 && bars < static_cast<int32_t>(SlabBarItems().size())
                             ? static_cast<int16_t>(bars)
                             : 0;
        const int32_t fixity = memberinput::RoundedOption(r.Values[9]);
        fixity_ = fixity == 0 || fixity == 1 || fixity == 2 || fixity == 4
                      ? static_cast<int16_t>(fixity)
                      : -1;
    }
    if (IsGroundBeam(r.Kind)) {
        // Lists 0 and 1 come from Values[7] and Values[8]. A code whose text isn't in the list
        // gives -1, no selection.
        for (size_t k = 0; k < 2; ++k) {
            const int32_t code = memberinput::RoundedOption(r.Values[7 + k]);
            barsIndex_[k] = memberinput::PositionOf(MainBarItems(), FormatRebarCount(code));
        }
        const int32_t pitch = memberinput::RoundedOption(r.Values[9]);
        // RoundedOption gives -1 both for a stored -1 and for a value out of range, so the range
        // is tested again here to keep the latter from being formatted as a pitch.
        barsIndex_[2] = std::fabs(r.Values[9]) > 32767.0f
                            ? -1
                            : memberinput::PositionOf(StirrupItems(), FormatRebarPitch(pitch));
    }
    if (UsesFactor(r.Kind)) {
        // A factor of zero counts as not yet set and becomes 1.15 in the record as well, so the
        // value shown and the value held agree.
        if (std::fabs(r.Values[7]) < 1e-6f) r.Values[7] = 1.15f;
        factorText_ = core::FormatFixedDecimals(r.Values[7], 2);
    }
    filling_ = false;
}

void MemberInputForm::ShowMember() {
    ShowMemberEditor(false);
    heading_ = kindName_ + " " + std::to_string(row_);
    // Captioned fields take consecutive lines and the extra controls follow. With captions on
    // fields 0, 1 and 4 they get slots 0, 1 and 2, and a ground beam's three bar lists get 3, 4
    // and 5. The slab bar list doesn't advance slot, so an extra control added for slab kinds must
    // do its own counting.
    int slot = 0;
    for (size_t f = 0; f < kFieldCount; ++f) {
        const std::string caption(memberKind(kind_).captions[f]);
        fields_[f].caption = caption;
        fields_[f].visible = !caption.empty();
        fields_[f].slot = caption.empty() ? -1 : slot++;
    }
    const ValueLayout& layout = memberKind(kind_).layout;
    slabBarsSlot_ = layout.slabChoices ? slot : -1;
    barsSlot_ = {-1, -1, -1};
    if (IsGroundBeam(kind_))
        for (size_t k = 0; k < 3; ++k) barsSlot_[k] = slot++;
    factorSlot_ = UsesFactor(kind_) ? slot : -1;
    if (layout.slabChoices) {
        if (fixity_ >= 0) figure_ = "BETA" + std::to_string(fixity_) + ".WMF";
    } else if (layout.supportChoice) {
        // These figure files are numbered from 1 while support_ starts at 0: support 2 shows
        // CHICYU3.WMF. No known support falls back to CHICYU1.WMF. The BETA files above use the
        // fixity code unchanged.
        figure_ = "CHICYU" + std::to_string(support_ >= 0 ? support_ + 1 : 1) + ".WMF";
    } else {
        figure_ = memberinput::FigureOfKind(kind_);
    }
    speciesFrame_ = memberinput::HasSpecies(kind_);
    fixityFrame_ = layout.slabChoices;
    supportFrame_ = layout.supportChoice;
    // The enabled fields follow the support of the member shown, not only a click on it.
    EnableGroundBeamFields(layout.supportChoice);
    ShowMemberEditor(true);
}

// ---- events ----

void MemberInputForm::TypeTitle(const std::string& text) {
    title_ = text;
    StoreMemberItem(MemberControl::Title, -1);
}

void MemberInputForm::ClickSpecies(int16_t option) {
    // An option out of range leaves the view alone but is still passed on, so that StoreMemberItem
    // reports it.
    if (option >= 1 && option <= kSpeciesCount) species_ = option;
    StoreMemberItem(MemberControl::Species, option);
}

void MemberInputForm::TypeField(int16_t field, const std::string& text) {
    if (field >= 0 && field < kFieldCount) fields_[static_cast<size_t>(field)].text = text;
    StoreMemberItem(MemberControl::Field, field);
}

void MemberInputForm::ChooseSlabBars(int16_t position) {
    // A position outside the list becomes -1, which StoreMemberItem takes as nothing to store.
    slabBarsIndex_ =
        position >= 0 && position < static_cast<int16_t>(SlabBarItems().size()) ? position : -1;
    StoreMemberItem(MemberControl::SlabBars, -1);
}

void MemberInputForm::TypeFactor(const std::string& text) {
    factorText_ = text;
    StoreMemberItem(MemberControl::Factor, -1);
}

void MemberInputForm::ChooseFactor(int16_t position) {
    // The chosen entry is put in as text, so it passes the same rule and conversion as a typed
    // factor.
    if (position >= 0 && position < static_cast<int16_t>(FactorItems().size()))
        factorText_ = FactorItems()[static_cast<size_t>(position)];
    StoreMemberItem(MemberControl::Factor, -1);
}

void MemberInputForm::ChooseBars(int16_t list, int16_t position) {
    if (list >= 0 && list < 3) {
        const auto& items = list == 2 ? StirrupItems() : MainBarItems();
        barsIndex_[static_cast<size_t>(list)] =
            position >= 0 && position < static_cast<int16_t>(items.size()) ? position : -1;
    }
    StoreMemberItem(MemberControl::Bars, list);
}

void MemberInputForm::ClickFixity(int16_t option) {
    fixity_ = option;
    figure_ = "BETA" + std::to_string(option) + ".WMF";
    StoreMemberItem(MemberControl::Fixity, option);
}

void MemberInputForm::ClickSupport(int16_t option) {
    support_ = option;
    figure_ = "CHICYU" + std::to_string(option + 1) + ".WMF";
    // Must follow the assignment of support_, which decides the boxes. A box turned off keeps its
    // text and its value in the record.
    EnableGroundBeamFields(true);
    StoreMemberItem(MemberControl::Support, option);
}

bool MemberInputForm::HasWrongBox() const {
    if (factorWrong_) return true;
    for (const FieldView& f : fields_)
        if (f.wrong) return true;
    return false;
}

void MemberInputForm::StoreMemberItem(MemberControl item, int16_t index) {
    if (filling_) return;
    if (!IsMemberRow(row_)) return;
    // The target is the row shown, and the kind is read from the record itself, so the checks
    // below fit the member being written.
    MemberRecord& r = subData().Members[rowMap_[static_cast<size_t>(row_)]];
    const int16_t kind = r.Kind;
    const ValueLayout& layout = memberKind(kind).layout;
    auto fault = [](int16_t code) { core::ShowFatalError(code); };
    switch (item) {
        case MemberControl::Title:
            r.Name = core::StripLineBreaks(title_);
            // The list row is updated in place, which spares a refill that would reload the editor
            // during typing.
            rows_[static_cast<size_t>(row_ - 1)].title = r.Name;
            break;
        case MemberControl::Species:
            if (index < 1 || index > kSpeciesCount)
                fault(1200);
            else
                r.Species = index;
            break;
        case MemberControl::Field: {
            if (index < 0 || index >= kFieldCount) {
                fault(1208);
                break;
            }
            FieldView& field = fields_[static_cast<size_t>(index)];
            float v = 0;
            // The rule is tested first, so the conversion runs just on text the rule accepts. If
            // either fails the field is marked wrong and the record keeps its last stored value.
            field.wrong = !core::BoxTakes(MemberFieldRule(kind, index), field.text) ||
                          !core::StoreBox([&] { v = core::SingleOfBox(field.text); });
            if (field.wrong) break;
            switch (index) {
                case 1:
                    r.Values[IsGroundBeam(kind) ? 2 : 1] = v;
                    break;
                case 2:
                    // For slab kinds Values[2] belongs to the bar list and Values[9] to the fixity
                    // options; for factor kinds Values[7] belongs to the factor box. Typed text
                    // for those fields is refused so that each value has one control writing it.
                    if (layout.slabChoices)
                        fault(1202);
                    else
                        r.Values[IsGroundBeam(kind) ? 1 : 2] = v;
                    break;
                case 7:
                    if (UsesFactor(kind))
                        fault(1204);
                    else
                        r.Values[7] = v;
                    break;
                case 9:
                    if (layout.slabChoices)
                        fault(1206);
                    else
                        r.Values[9] = v;
                    break;
                default:
                    r.Values[static_cast<size_t>(index)] = v;
                    break;
            }
            break;
        }
        case MemberControl::SlabBars:
            if (!layout.slabChoices)
                fault(1210);
            else if (slabBarsIndex_ >= 0)
                r.Values[2] = slabBarsIndex_;
            break;
        case MemberControl::Factor:
            if (!UsesFactor(kind))
                fault(1212);
            else
                factorWrong_ = !core::BoxTakes(FactorRule(), factorText_) || !core::StoreBox([&] {
                    r.Values[7] = core::SingleOfBox(factorText_);
                });
            break;
        case MemberControl::Bars: {
            if (!IsGroundBeam(kind) || index < 0 || index > 2) {
                fault(1211);
                break;
            }
            const int16_t position = barsIndex_[static_cast<size_t>(index)];
            if (position < 0) break;
            // List 2 is the stirrups and goes to Values[9]; lists 0 and 1 go to Values[7] and
            // Values[8], mirroring ShowMemberInForm.
            if (index == 2)
                r.Values[9] = ParseRebarPitch(StirrupItems()[static_cast<size_t>(position)]);
            else
                r.Values[7 + static_cast<size_t>(index)] =
                    ParseRebarCount(MainBarItems()[static_cast<size_t>(position)]);
            break;
        }
        case MemberControl::Fixity:
            if (!layout.slabChoices)
                fault(1214);
            else if (index != 0 && index != 1 && index != 2 && index != 4)
                fault(1216);
            else
                r.Values[9] = index;
            // The option code itself is stored, not a position: 3 isn't among them, and the last
            // is 4.
            break;
        case MemberControl::Support:
            if (!layout.supportChoice)
                fault(1217);
            else
                r.GroundBeamType = index;
            break;
        default:
            fault(1218);
            break;
    }
    MarkInputChanged();
}

// ---- list operations ----

bool MemberInputForm::AddRefused() {
    // Counts the members of the current kind as last listed. With 97 one more may be added; with
    // 98 the message appears and the caller must stop before AddMember.
    if (static_cast<int>(rowMap_.size()) - 1 < kMaxMembersOfKind) return false;
    platform::ui().MessageBox("部材数が多すぎます。", kProgramTitle, platform::BoxButtons::Ok,
                              platform::BoxIcon::None);
    return true;
}

bool IsUndesignedKind(int16_t kind) {
    return memberKind(kind).family == Family::Undesigned;
}

std::string UndesignedKindText(const std::string& kindName) {
    return "種類「" + kindName + "」の部材は設計しません。" + "\r\n" +
           "計算ではこの部材を除き、除いたことを計算書とメッセージに書きます。";
}

// Needs the row count from before the addition. That was the number of the "新規" row, which a
// member appended to the data takes over: with two members it was 3, and the third member now
// stands on row 3.
void MemberInputForm::AfterAdding(int16_t rowsBefore) {
    FillMemberList(rowsBefore);
    ShowMemberEditor(true);
    MarkInputChanged();
    // A kind the list offers but no calculation designs is said so as its member is made.
    if (IsUndesignedKind(kind_))
        platform::ui().MessageBox(UndesignedKindText(kindName_), kProgramTitle,
                                  platform::BoxButtons::Ok, platform::BoxIcon::Information);
}

void MemberInputForm::NewMember() {
    if (!IsMemberKind(kind_) || AddRefused()) return;
    const int16_t before = RowCount();
    const int16_t m = AddMember();
    // The kind must be set before AfterAdding, because the refill lists just the records whose
    // Kind matches kind_.
    subData().Members[m].Kind = kind_;
    AfterAdding(before);
}

void MemberInputForm::CopyMember() {
    if (!IsMemberKind(kind_) || !IsMemberRow(selected_)) return;
    if (AddRefused()) return;
    const int16_t before = RowCount();
    // Taken by value so that the source doesn't depend on what AddMember does to the array. The
    // kind comes over with the rest of the record.
    const MemberRecord source = subData().Members[rowMap_[static_cast<size_t>(selected_)]];
    const int16_t m = AddMember();
    MemberRecord& copy = subData().Members[m];
    copy = source;
    copy.Name = "copy " + source.Name;
    AfterAdding(before);
}

void MemberInputForm::DeleteSelectedMember() {
    if (!IsMemberRow(selected_)) return;
    const ListRow& shown = rows_[static_cast<size_t>(selected_ - 1)];
    const std::string text = core::StripLineBreaks(shown.label) + "\r\n" + "[ " +
                             core::StripLineBreaks(shown.title) + " ]" + "\r\n\r\n" +
                             "を削除します。";
    if (platform::ui().MessageBox(text, "データ削除", platform::BoxButtons::YesNo,
                                  platform::BoxIcon::Question) != platform::BoxAnswer::Yes)
        return;
    const int16_t memberRows = static_cast<int16_t>(RowCount() - 1);
    // The same row number now holds the following member, except after deleting the last one,
    // where the row above is taken. Of three members, deleting row 2 stays on 2 and deleting row 3
    // goes to 2. Deleting the sole member gives 0, raised to 1, the "新規" row.
    int16_t next = selected_ == memberRows ? static_cast<int16_t>(selected_ - 1) : selected_;
    if (next < 1) next = 1;
    SubData& d = subData();
    const int32_t m = rowMap_[static_cast<size_t>(selected_)];
    // Closes the gap by shifting down the later records of all kinds, which keeps the order of
    // each list. The indexes in rowMap_ are out of date from here until FillMemberList.
    for (int32_t i = m; i + 1 < d.MemberCount[0]; ++i) d.Members[i] = d.Members[i + 1];
    d.MemberCount[0] = static_cast<int16_t>(d.MemberCount[0] - 1);
    FillMemberList(next);
    MarkInputChanged();
}

void MemberInputForm::MoveMember(int16_t direction) {
    if (!IsMemberRow(selected_)) return;
    const auto target = static_cast<int16_t>(direction == 0 ? selected_ - 1 : selected_ + 1);
    if (!IsMemberRow(target)) return;
    SubData& d = subData();
    // Neighbours in the list may be apart in the data. Swapping through rowMap_ leaves members of
    // other kinds between them where they are; refilling at the target row keeps the moved member
    // selected.
    std::swap(d.Members[rowMap_[static_cast<size_t>(selected_)]],
              d.Members[rowMap_[static_cast<size_t>(target)]]);
    FillMemberList(target);
    MarkInputChanged();
}

void MemberInputForm::PreviousMember() {
    if (selected_ < 1) return;
    const auto target = static_cast<int16_t>(selected_ - 1);
    // Row 0 isn't a member row, so the first member stays shown. In NextMember the same test stops
    // before "新規".
    if (!IsMemberRow(target)) return;
    ClickRow(target);
}

void MemberInputForm::NextMember() {
    if (selected_ < 1) return;
    const auto target = static_cast<int16_t>(selected_ + 1);
    if (!IsMemberRow(target)) return;
    ClickRow(target);
}

}  // namespace sub

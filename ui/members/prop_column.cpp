/*
 * Carries column values between the plan's records and the text and index fields of a dialog.
 * Records keep sizes and tenons as tenths, β values as hundredths and buckling lengths as
 * thousandths of the number shown, so loading divides and OK and Copy multiply by the same
 * factors. Activate fills the fields from the first selected column and marks those where later
 * columns differ; Edit then records what the user touches, and Ok writes the touched fields to the
 * selected columns. Copy and Paste move the shown values through a shared clipboard record, and
 * Paste changes only the dialog until Ok runs.
 */
#include "ui/members/prop_column.h"

#include <cmath>
#include <optional>

#include "core/app_services.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "datafile/field_rules.h"

namespace ui::members {

namespace {

// Captions for grade codes 1 to 12 in code order, so "A" stands for 10 and "C" for 12. The sill
// list puts "Auto" in front of the same captions, which makes its code 0 the automatic choice.
const std::vector<std::string>& ColumnGradeCaptions() {
    static const std::vector<std::string> c = {"1", "2", "3", "4", "5", "6",
                                               "7", "8", "9", "A", "B", "C"};
    return c;
}

// Tenons are held in tenths: 35 shows as "3.5". Any negative value shows as "A", which
// TenonFromText turns back into -10.
std::string TenonText(int16_t v) {
    return v < 0 ? "A" : core::FormatFixedDecimals(v / 10.0f, 1);
}

// The record holds the side as 0, 1, 2, 4 or 8, while the options count 0 to 4, so 8 selects
// option 4. Another value, such as 3, gives -1 and no option is chosen. The table of sides in Ok
// is the inverse and must stay in step.
int JointSideOption(int16_t side) {
    switch (side) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 2;
        case 4:
            return 3;
        case 8:
            return 4;
        default:
            return -1;
    }
}

// Codes handed to ShowMixedFields once the selection has been compared. A new field needs an entry
// here as well as a comparison in Activate; 11 and 12 are left out because no control carries
// them.
const std::vector<int>& ColumnMixableCodes() {
    static const std::vector<int> codes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 13,
                                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    return codes;
}

}  // namespace

// "3.5" becomes 35. "A" in either case and any negative number become -10, so one value is written
// for automatic however it was typed. Line breaks go first, otherwise "A" followed by one would
// not match.
int16_t TenonFromText(const std::string& text) {
    std::string t = core::StripLineBreaks(text);
    if (t == "A" || t == "a") return -10;
    const double v = NumberOf(t);
    if (v < 0) return -10;
    return ClampCopy(v * 10);
}

// List position to record code: 0 is "A" (-1), 1 is "なし" (-2), and positions 2 to 11 are codes 0
// to 9. Callers must rule out -1, nothing chosen, because it would come out as -3.
int16_t HardwareFromItem(int item) {
    if (item == 0) return -1;
    if (item == 1) return -2;
    return static_cast<int16_t>(item - 2);
}

// Inverse of HardwareFromItem: code 3 gives position 5. A code outside -2 to 9 gives -1, which
// leaves the list without a choice and makes Paste skip the field.
int HardwareItem(int16_t code) {
    if (code == -1) return 0;
    if (code == -2) return 1;
    return code >= 0 && code <= 9 ? code + 2 : -1;
}

// The base gets 24, the highest field code used here. The caption lists are built before the
// controls that take them, and their order matters because list positions are turned into record
// codes by fixed arithmetic.
ColumnPropModel::ColumnPropModel(PropSelection selection)
    : PropDialogModel(24), sel_(std::move(selection)) {
    const auto& g = core::general();
    const auto& names = core::choiceLists().GradeNames;
    std::vector<std::string> sill = {"Auto"};
    for (const auto& c : ColumnGradeCaptions()) sill.push_back(c);
    // Two fixed entries come before the ten kinds, so kind k sits at position k + 1: kind 1 is
    // position 2, which HardwareFromItem stores as code 0. Adding an entry in front would shift
    // the stored codes.
    std::vector<std::string> hardware = {"A", "なし"};
    for (int k = 1; k <= 10; ++k)
        hardware.push_back(names[static_cast<size_t>(k)] + "= " +
                           g.TieDownHardwareKinds[static_cast<size_t>(k)].Name);
    // Position 0 means no splice and position k + 1 shows table row k, so a stored JointKind of 1
    // refers to row 0.
    std::vector<std::string> splice = {"なし"};
    const char* const letters[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ"};
    for (int k = 0; k < 5; ++k)
        splice.push_back(std::string(letters[k]) + "　" +
                         g.SpliceHardwareTable[static_cast<size_t>(k)].Name);
    const std::vector<std::string> tenons = {"A", "0.0", "3.5", "7.0"};
    using K = ControlKind;
    // Option and list positions double as record codes for the sill grade, splice, corner and
    // bearing kind, so reordering their captions changes what is stored. Codes 21 to 24 are the
    // loads G, P, Pe and S, in the order that Activate compares them.
    controls_ = {
        {column_field::kGrade, K::Options, "ZaisyuSelect", "材種", ColumnGradeCaptions(), 0, 1},
        {column_field::kThrough, K::Check, "TSCheck", "通し柱", {}, 0, 0},
        {column_field::kSize,
         K::EditableList,
         "Combo1",
         "寸法",
         {"10.0", "10.5", "12.0", "13.0", "13.5", "15.0", "17.0"},
         0,
         0},
        {column_field::kSillGrade, K::Options, "ZaisyuUSelect", "土台の材種", sill, 0, 0},
        {column_field::kJointKind, K::List, "ComboTgT", "横架材継ぎ手", splice, 0, 0},
        {column_field::kJointSide,
         K::Options,
         "OptionTgT",
         "継ぎ手の方向",
         {"無", "右", "上", "左", "下"},
         0,
         0},
        {column_field::kCorner, K::Options, "DezumiSelect", "出隅", {"Auto", "ON", "OFF"}, 0, 0},
        {column_field::kBearingKind,
         K::List,
         "Combo3",
         "めり込み",
         {"矩形断面柱", "合わせ柱", "土台ﾌﾟﾚｰﾄ"},
         0,
         0},
        {column_field::kBearingArea, K::Text, "TextMe", "接地面積(cm2)", {}, 0, 0},
        {column_field::kTenonWidth, K::EditableList, "Combo2(0)", "ほぞ寸法(cm)", tenons, 0, 0},
        {column_field::kTenonDepth, K::EditableList, "Combo2(1)", "x", tenons, 0, 0},
        {21, K::Text, "TextAW(0)", "追加荷重 Ｇ  (N)", {}, 10, 0},
        {22, K::Text, "TextAW(1)", "Ｐ  (N)", {}, 10, 0},
        {23, K::Text, "TextAW(2)", "Ｐe (N)", {}, 10, 0},
        {24, K::Text, "TextAW(3)", "Ｓ  (N)", {}, 10, 0},
        {column_field::kLoadName, K::Text, "TextAN", "荷重名称", {}, 0, 0},
        {column_field::kBetaX, K::Text, "Text1(3)", "β値 (0:Auto)  Ｘ方向", {}, 10, 0},
        {column_field::kBetaY, K::Text, "Text1(4)", "Ｙ方向", {}, 10, 0},
        {column_field::kBuckling, K::Text, "Text1(5)", "座屈長さ(m) (0:Auto)", {}, 10, 0},
        {column_field::kHeadHardware, K::List, "Combo4(0)", "柱頭金物番号", hardware, 0, 0},
        {column_field::kBaseHardware, K::List, "Combo4(1)", "柱脚金物番号", hardware, 0, 0},
        {column_field::kOutput, K::Check, "IsOutCheck", "計算結果を出力", {}, 0, 0},
    };
    // Set-up values, kept where nothing is filled in later.
    Field(column_field::kSize).Text = "10.5";
    Field(column_field::kBearingKind).Index = 1;
    Field(column_field::kHeadHardware).Index = 1;
    Field(column_field::kBaseHardware).Index = 1;
    Field(column_field::kJointKind).Index = 1;
    Field(column_field::kOutput).Index = 0;
    Field(column_field::kThrough).Index = 0;
    for (int code : {column_field::kTenonWidth, column_field::kTenonDepth, column_field::kBetaX,
                     column_field::kBetaY, column_field::kBuckling, column_field::kBearingArea, 21,
                     22, 23, 24})
        Field(code).Text = "0.0";
    // No control above has these codes, and the list of mixable codes passes over them too.
    ignoredCodes_ = {11, 12};
    nameCodes_ = {column_field::kLoadName};
}

// Depends on the level of the selection and not on single columns, so one answer holds for all the
// selected columns.
bool ColumnPropModel::LowestStorey() const {
    return sel_.Level == core::plan().LowestStorey;
}

// The sill, tenon and bearing fields are open unless the box is enabled and plainly ticked. A
// mixed box has index 2 and does not count as ticked, so the fields stay open for the columns that
// are not through columns. Only Enabled changes; the values stay.
void ColumnPropModel::ApplyThroughRule() {
    const PropField& ts = Field(column_field::kThrough);
    const bool through = ts.Enabled && ts.Index == 1;
    for (int code : {column_field::kSillGrade, column_field::kTenonWidth, column_field::kTenonDepth,
                     column_field::kBearingKind, column_field::kBearingArea})
        Field(code).Enabled = !through;
}

// The first selected column supplies the shown values and the reference; the others are only
// compared with it. Mixed fields are settled after the loop, when all differences are known.
void ColumnPropModel::Activate() {
    BeginLoad();
    auto& p = core::plan();
    const int16_t L = sel_.Level;
    // Set before anything else is loaded because ApplyThroughRule, called further down, reads this
    // flag.
    Field(column_field::kThrough).Enabled = !LowestStorey();
    count_ = 0;
    core::ColumnRecord ref;
    // A level out of range counts as having no columns, so the tables are not indexed with it.
    const int n = core::LevelInRange(L) ? p.ColumnCount[L] : 0;
    for (int i = 0; i < n; ++i) {
        if (!sel_.Selected(i)) continue;
        const core::ColumnRecord& c = p.ColumnTable[L][i];
        ++count_;
        if (count_ == 1) {
            ref = c;
            // The name index is capped at 4, so a higher level shows the name of entry 4.
            InfoLine0 = p.StoreyNames[std::min<int16_t>(L, 4)] + "   " + GridName(0, c.X) + " , " +
                        GridName(1, c.Y);
            Field(column_field::kSize).Text = core::FormatFixedDecimals(c.Size / 10.0f, 1);
            // A grade outside 1 to 12 shows as no choice, and Ok and Copy pass over an index below
            // 1.
            Field(column_field::kGrade).Index = c.Grade >= 1 && c.Grade <= 12 ? c.Grade : -1;
            Field(column_field::kOutput).Index = c.OutputResult != 0 ? 1 : 0;
            Field(column_field::kTenonWidth).Text = TenonText(c.TenonWidth);
            Field(column_field::kTenonDepth).Text = TenonText(c.TenonDepth);
            Field(column_field::kSillGrade).Index =
                c.SillGrade >= 0 && c.SillGrade <= 12 ? c.SillGrade : -1;
            // β values are held in hundredths: 80 shows as "0.8".
            Field(column_field::kBetaX).Text = core::FormatFixedDecimals(c.BetaX / 100.0f, 1);
            Field(column_field::kBetaY).Text = core::FormatFixedDecimals(c.BetaY / 100.0f, 1);
            // Held in thousandths: 2700 is 2.7 m.
            Field(column_field::kBuckling).Text =
                core::FormatUpToDecimals(c.BucklingLength / 1000.0f, 2);
            // On the lowest storey the box is disabled and shows clear: OK writes 0 there.
            Field(column_field::kThrough).Index = !LowestStorey() && c.Through != 0 ? 1 : 0;
            // A name counts only together with a load, the same rule by which Ok clears the name
            // of a column without loads.
            Field(column_field::kLoadName).Text = AddedLoadPresent(c) ? c.LoadName : "";
            Field(column_field::kBearingKind).Index =
                c.BearingKind >= 0 && c.BearingKind <= 2 ? c.BearingKind : -1;
            Field(column_field::kBearingArea).Text = core::FormatUpToDecimals(c.BearingArea, 2);
            Field(column_field::kHeadHardware).Index = HardwareItem(c.HeadHardware);
            Field(column_field::kBaseHardware).Index = HardwareItem(c.BaseHardware);
            Field(column_field::kJointSide).Index = JointSideOption(c.JointSide);
            Field(column_field::kJointKind).Index =
                c.JointKind >= 0 && c.JointKind <= 5 ? c.JointKind : -1;
            Field(column_field::kCorner).Index =
                c.ExternalCorner >= 0 && c.ExternalCorner <= 2 ? c.ExternalCorner : -1;
            for (int k = 0; k < 4; ++k) {
                // AddedLoad gives writable access to a load, as its use in Ok shows, so a copy
                // stands in for the const record.
                core::ColumnRecord copy = c;
                Field(21 + k).Text = core::FormatUpToDecimalsTrim(AddedLoad(copy, k), 2);
            }
            continue;
        }
        // The stored values are compared, not their texts, so a difference that rounding would
        // hide still counts. Areas and loads are floats and get a tolerance of 0.0001. Through is
        // ignored on the lowest storey, where the box shows clear whatever the record says. The
        // load name has its own rule below.
        const std::pair<int, bool> same[] = {
            {column_field::kSize, c.Size == ref.Size},
            {column_field::kGrade, c.Grade == ref.Grade},
            {column_field::kOutput, c.OutputResult == ref.OutputResult},
            {column_field::kTenonWidth, c.TenonWidth == ref.TenonWidth},
            {column_field::kTenonDepth, c.TenonDepth == ref.TenonDepth},
            {column_field::kSillGrade, c.SillGrade == ref.SillGrade},
            {column_field::kBetaX, c.BetaX == ref.BetaX},
            {column_field::kBetaY, c.BetaY == ref.BetaY},
            {column_field::kBuckling, c.BucklingLength == ref.BucklingLength},
            {column_field::kThrough, LowestStorey() || c.Through == ref.Through},
            {column_field::kBearingKind, c.BearingKind == ref.BearingKind},
            {column_field::kBearingArea, std::fabs(c.BearingArea - ref.BearingArea) <= 0.0001f},
            {column_field::kHeadHardware, c.HeadHardware == ref.HeadHardware},
            {column_field::kBaseHardware, c.BaseHardware == ref.BaseHardware},
            {column_field::kJointSide, c.JointSide == ref.JointSide},
            {column_field::kJointKind, c.JointKind == ref.JointKind},
            {column_field::kCorner, c.ExternalCorner == ref.ExternalCorner},
            {21, std::fabs(c.AddLoadG - ref.AddLoadG) <= 0.0001f},
            {22, std::fabs(c.AddLoadP - ref.AddLoadP) <= 0.0001f},
            {23, std::fabs(c.AddLoadPe - ref.AddLoadPe) <= 0.0001f},
            {24, std::fabs(c.AddLoadS - ref.AddLoadS) <= 0.0001f},
        };
        // One differing column is enough: nothing in this loop takes the mark away again when a
        // later column agrees.
        for (const auto& [code, equal] : same)
            if (!equal) SetMixed(code);
        if (AddedLoadPresent(c)) {
            // The name shown so far: a column with loads and a name of its own either agrees
            // with it or makes the name mixed; an empty name takes the column's.
            std::string& shown = Field(column_field::kLoadName).Text;
            if (shown.empty())
                shown = c.LoadName;
            else if (c.LoadName != shown)
                SetMixed(column_field::kLoadName);
        }
    }
    // With several columns the grid position of the first would mislead, so the storey name and
    // the count replace it.
    if (count_ > 1)
        InfoLine0 =
            p.StoreyNames[std::min<int16_t>(L, 4)] + "   " + SignedCount(count_) + "本の柱を選択";
    ShowMixedFields(ColumnMixableCodes());
    // Check boxes show a mixed state as index 2. This has to come before ApplyThroughRule: if the
    // first column is a through column and the second is not, the index is still 1 here and would
    // close the dependent fields.
    for (int code : {column_field::kOutput, column_field::kThrough})
        if (!Known(code)) Field(code).Index = 2;
    ApplyThroughRule();
    EndLoad();
    // Loading is not editing: without this, fields filled above could count as touched and Ok
    // would write them to all the selected columns.
    ClearEdited();
    // The clipboard is shared and tagged with a kind, so pasting is offered only while it holds a
    // column.
    PasteEnabled = propClipboard().Kind == clipboard_kind::kColumn;
    UpdateCopyButton();
}

// Nothing more happens when MarkEdited returns false. Of the fields here, only the through box
// decides whether others are open, so only it needs the rule run again.
void ColumnPropModel::Edit(int code) {
    if (!MarkEdited(code)) return;
    if (code == column_field::kThrough) ApplyThroughRule();
}

// Fields are written only where edited, and choices only where something is chosen, so a mixed
// field left alone keeps each column's own value. The through, load name and joint rules in the
// loop run for each selected column even if nothing was edited.
bool ColumnPropModel::Ok() {
    auto& p = core::plan();
    const int16_t L = sel_.Level;
    const int n = core::LevelInRange(L) ? p.ColumnCount[L] : 0;
    auto num = [this](int code) { return NumberOf(Field(code).Text); };
    for (int i = 0; i < n; ++i) {
        if (!sel_.Selected(i)) continue;
        core::ColumnRecord& c = p.ColumnTable[L][i];
        // "10.5" is stored as 105.
        if (Edited(column_field::kSize)) c.Size = ClampCopy(num(column_field::kSize) * 10);
        if (Edited(column_field::kGrade) && Field(column_field::kGrade).Index >= 1)
            c.Grade = static_cast<int16_t>(Field(column_field::kGrade).Index);
        // A tick is stored as -1 here but as 1 for Through; Activate accepts any value other than
        // 0 as ticked for both.
        if (Edited(column_field::kOutput))
            c.OutputResult = Field(column_field::kOutput).Index != 0 ? -1 : 0;
        if (Edited(column_field::kTenonWidth))
            c.TenonWidth = TenonFromText(Field(column_field::kTenonWidth).Text);
        if (Edited(column_field::kTenonDepth))
            c.TenonDepth = TenonFromText(Field(column_field::kTenonDepth).Text);
        if (Edited(column_field::kSillGrade) && Field(column_field::kSillGrade).Index >= 0)
            c.SillGrade = static_cast<int16_t>(Field(column_field::kSillGrade).Index);
        if (Edited(column_field::kBetaX)) c.BetaX = ClampCopy(num(column_field::kBetaX) * 100);
        if (Edited(column_field::kBetaY)) c.BetaY = ClampCopy(num(column_field::kBetaY) * 100);
        if (Edited(column_field::kBuckling))
            c.BucklingLength = ClampCopy(num(column_field::kBuckling) * 1000);
        if (LowestStorey())
            c.Through = 0;  // no through column stands on the lowest storey
        else if (Edited(column_field::kThrough))
            c.Through = Field(column_field::kThrough).Index == 1 ? 1 : 0;
        // The loads go in before the name because the check two steps down looks at the new loads.
        for (int k = 0; k < 4; ++k)
            if (Edited(21 + k)) AddedLoad(c, k) = static_cast<float>(num(21 + k));
        // A column without a name takes the shown one even if the name field was not edited, so a
        // load added to several columns brings the name along.
        if (c.LoadName.empty() || Edited(column_field::kLoadName))
            c.LoadName = core::StripLineBreaks(TrimBlanks(Field(column_field::kLoadName).Text));
        // Must follow the line above, which may just have named a column that carries no load.
        if (!AddedLoadPresent(c)) c.LoadName.clear();
        if (Edited(column_field::kBearingKind) && Field(column_field::kBearingKind).Index >= 0)
            c.BearingKind = static_cast<int16_t>(Field(column_field::kBearingKind).Index);
        if (Edited(column_field::kBearingArea))
            c.BearingArea = static_cast<float>(num(column_field::kBearingArea));
        if (Edited(column_field::kHeadHardware) && Field(column_field::kHeadHardware).Index >= 0)
            c.HeadHardware = HardwareFromItem(Field(column_field::kHeadHardware).Index);
        if (Edited(column_field::kBaseHardware) && Field(column_field::kBaseHardware).Index >= 0)
            c.BaseHardware = HardwareFromItem(Field(column_field::kBaseHardware).Index);
        // The check for a chosen option also keeps -1 from being used as an index into the table
        // of sides.
        if (Edited(column_field::kJointSide) && Field(column_field::kJointSide).Index >= 0) {
            static const int16_t sides[] = {0, 1, 2, 4, 8};
            c.JointSide = sides[Field(column_field::kJointSide).Index];
        }
        if (Edited(column_field::kJointKind) && Field(column_field::kJointKind).Index >= 0)
            c.JointKind = static_cast<int16_t>(Field(column_field::kJointKind).Index);
        if (Edited(column_field::kCorner) && Field(column_field::kCorner).Index >= 0)
            c.ExternalCorner = static_cast<int16_t>(Field(column_field::kCorner).Index);
        // Splice and direction are valid only as a pair: kind 3 with side 0 is stored as 0 and 0.
        // This runs after both have been written, so it also settles a pair of which only one half
        // was edited.
        if (c.JointSide == 0 || c.JointKind == 0) c.JointSide = c.JointKind = 0;
    }
    // Called once after the loop, whether or not a field was changed.
    core::InvalidateResults(0);
    return true;
}

// The factors passed here must match those in Ok, since the limit applies to the stored number and
// not to the typed one.
bool ColumnPropModel::FieldRefused(int code) const {
    const std::string& text = Field(code).Text;
    switch (code) {
        case column_field::kSize:
            return RefusedForMemberSize(text, false);
        case column_field::kBetaX:
        case column_field::kBetaY:
            return RefusedForShortField(text, 100);
        case column_field::kBuckling:
            return RefusedForShortField(text, 1000);
        case column_field::kTenonWidth:
        case column_field::kTenonDepth: {
            // "A" is accepted before the text is read as a number.
            if (text == "A" || text == "a") return false;
            const std::optional<double> v = core::TypedNumber(text);
            // The limit applies to tenths: 999.9 gives 9999 and passes, 1000 gives 10000 and is
            // refused. Text that does not read as a number is refused too.
            return !v || *v * 10 > 9999.5;  // a negative tenon is "A"
        }
        default:
            return PropDialogModel::FieldRefused(code);
    }
}

// The loads have one rule each, numbered from 0, so code 23 uses rule 2. Null is returned for
// fields that have no rule here.
const datafile::QuantityRule* ColumnPropModel::QuantityRule(int code) const {
    switch (code) {
        case column_field::kBuckling:
            return &datafile::BucklingLengthRule();
        case 21:
        case 22:
        case 23:
        case 24:
            return &datafile::AddedLoadRule(code - 21);
        default:
            return nullptr;
    }
}

// Takes what the dialog shows, edited or not, with the same conversions as Ok. It writes straight
// into the shared record, so a field without a choice leaves the value held there before.
void ColumnPropModel::Copy() {
    core::ColumnRecord& h = propClipboard().Column;
    auto num = [this](int code) { return NumberOf(Field(code).Text); };
    if (Field(column_field::kGrade).Index >= 1)
        h.Grade = static_cast<int16_t>(Field(column_field::kGrade).Index);
    if (Field(column_field::kSillGrade).Index >= 0)
        h.SillGrade = static_cast<int16_t>(Field(column_field::kSillGrade).Index);
    h.Size = ClampCopy(num(column_field::kSize) * 10);
    h.TenonWidth = TenonFromText(Field(column_field::kTenonWidth).Text);
    h.TenonDepth = TenonFromText(Field(column_field::kTenonDepth).Text);
    h.BetaX = ClampCopy(num(column_field::kBetaX) * 100);
    h.BetaY = ClampCopy(num(column_field::kBetaY) * 100);
    h.BucklingLength = ClampCopy(num(column_field::kBuckling) * 1000);
    for (int k = 0; k < 4; ++k) AddedLoad(h, k) = static_cast<float>(num(21 + k));
    // Looks at the loads just stored in the held record, so it must come after them; without a
    // load the name is held empty.
    h.LoadName = AddedLoadPresent(h)
                     ? core::StripLineBreaks(TrimBlanks(Field(column_field::kLoadName).Text))
                     : "";
    // Only a plain tick counts: a mixed box, index 2, is held as 0.
    h.Through = Field(column_field::kThrough).Index == 1 ? 1 : 0;
    if (Field(column_field::kBearingKind).Index >= 0)
        h.BearingKind = static_cast<int16_t>(Field(column_field::kBearingKind).Index);
    if (Field(column_field::kHeadHardware).Index >= 0)
        h.HeadHardware = HardwareFromItem(Field(column_field::kHeadHardware).Index);
    if (Field(column_field::kBaseHardware).Index >= 0)
        h.BaseHardware = HardwareFromItem(Field(column_field::kBaseHardware).Index);
    h.BearingArea = static_cast<float>(num(column_field::kBearingArea));
    h.OutputResult = Field(column_field::kOutput).Index != 0 ? -1 : 0;
    propClipboard().Kind = clipboard_kind::kColumn;
    PasteEnabled = true;
}

// Fills the dialog from a local copy of the held record and leaves the plan alone until Ok. Codes
// for which the dialog has no choice are skipped, and the field keeps what it shows.
void ColumnPropModel::Paste() {
    core::ColumnRecord h = propClipboard().Column;
    if (h.Grade >= 1 && h.Grade <= 12) PasteIndex(column_field::kGrade, h.Grade);
    if (h.SillGrade >= 0 && h.SillGrade <= 12) PasteIndex(column_field::kSillGrade, h.SillGrade);
    PasteText(column_field::kSize, core::FormatFixedDecimals(h.Size / 10.0f, 1));
    PasteText(column_field::kTenonWidth, TenonText(h.TenonWidth));
    PasteText(column_field::kTenonDepth, TenonText(h.TenonDepth));
    for (int k = 0; k < 4; ++k) PasteText(21 + k, core::FormatUpToDecimalsTrim(AddedLoad(h, k), 2));
    PasteText(column_field::kLoadName, h.LoadName);
    PasteText(column_field::kBetaX, core::FormatFixedDecimals(h.BetaX / 100.0f, 1));
    PasteText(column_field::kBetaY, core::FormatFixedDecimals(h.BetaY / 100.0f, 1));
    PasteText(column_field::kBuckling, core::FormatUpToDecimals(h.BucklingLength / 1000.0f, 2));
    if (h.BearingKind >= 0 && h.BearingKind <= 2)
        PasteIndex(column_field::kBearingKind, h.BearingKind);
    if (HardwareItem(h.HeadHardware) >= 0)
        PasteIndex(column_field::kHeadHardware, HardwareItem(h.HeadHardware));
    if (HardwareItem(h.BaseHardware) >= 0)
        PasteIndex(column_field::kBaseHardware, HardwareItem(h.BaseHardware));
    PasteText(column_field::kBearingArea, core::FormatUpToDecimalsTrim(h.BearingArea, 2));
    // On the lowest storey the box is disabled, so a held through mark is not taken over there.
    if (Field(column_field::kThrough).Enabled)
        PasteIndex(column_field::kThrough, h.Through != 0 ? 1 : 0);
    // The box may have just changed, so the fields that depend on it are opened or closed again.
    ApplyThroughRule();
    PasteIndex(column_field::kOutput, h.OutputResult != 0 ? 1 : 0);
}

}  // namespace ui::members

/*
 * Carries the values of the selected bearing walls between the plan table, the dialog fields and
 * the clipboard. The plan's BearingWallSystem, read once at construction, decides the layout:
 * system 0 shows a brace arrangement and kind that share one stored code, and otherwise two
 * multipliers held in tenths are shown. Activate fills the fields from the first wall of that
 * system, marks differences found in later ones, and only counts walls of another system, which Ok
 * skips. Multipliers are rounded and clamped on their way into a record, while FieldRefused judges
 * the typed text itself.
 */
#include "ui/members/prop_bearing_wall.h"

#include <cmath>

#include "core/app_services.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "datafile/field_rules.h"

namespace ui::members {

namespace {

// Each value is computed from its index, so rounding errors do not add up along the list. The
// count includes zero: 21 steps of 0.5 and 101 steps of 0.1 both end at 10.0.
std::vector<std::string> WallStepItems(int count, float step) {
    std::vector<std::string> items;
    for (int k = 0; k < count; ++k) items.push_back(core::FormatFixedDecimals(k * step, 1));
    return items;
}

// Works in tenths: 2.34 becomes 23.4, is rounded to 23 and comes back as 2.3.
float WallOneDecimal(double v) {
    return static_cast<float>(RoundHalfEven(v * 10) / 10.0);
}

// Counts characters of UTF-8 text, not bytes, by skipping continuation bytes, whose top two bits
// are 10. "φ9" takes three bytes but counts as 2.
size_t WallTextLength(const std::string& text) {
    size_t n = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// Gives a multiplier in tenths, clamped to 0 to 300, so 2.5 becomes 25. The second rounding is
// needed because 2.3 held as a float lies slightly below 2.3, and the bare cast would cut its
// tenfold to 22.
int16_t WallMultiplierTimes10(double v) {
    return static_cast<int16_t>(
        RoundHalfEven(std::clamp(static_cast<double>(WallOneDecimal(v)), 0.0, 30.0) * 10));
}

// True only if the ends differ in both axes. Ok uses it to keep braces off oblique walls.
bool WallDiagonal(const core::BearingWallRecord& w) {
    return w.X1 != w.X2 && w.Y1 != w.Y2;
}

}  // namespace

// The kind sits in the high byte for arrangement 0, in the low byte for 1, and in both for 2. So
// 768 gives arrangement 0, 3 gives 1 and 771 gives 2, each with kind 3. If both bytes are set but
// differ, the low one supplies the kind, and a code of 0 reads as arrangement 0 with kind 0.
BraceArrangement DecodeBrace(int16_t code) {
    const int16_t low = static_cast<int16_t>(code & 0xFF);
    const int16_t high = static_cast<int16_t>((code >> 8) & 0xFF);
    if (low != 0) return {high > 0 ? 2 : 1, low};
    return {0, high};
}

// The inverse of DecodeBrace. Multiplying by 257 puts the kind in both bytes, so kind 3 gives 771.
// Kind 0 gives 0 for any arrangement, so the arrangement of a wall without a brace is not kept.
int16_t ComposeBrace(int arrangement, int16_t kind) {
    switch (arrangement) {
        case 0:
            return static_cast<int16_t>(kind * 256);
        case 1:
            return kind;
        case 2:
            return static_cast<int16_t>(kind * 257);
        default:
            return 0;
    }
}

// Rounds before clamping, so 30.04 gives 30.0. Anything larger also ends at 30.0 and negative
// numbers end at 0.
float SheathingFromNumber(double v) {
    return std::clamp(WallOneDecimal(v), 0.0f, 30.0f);
}

// The system is copied from the plan here, so the controls and the wall filter stay consistent for
// the life of the model.
BearingWallPropModel::BearingWallPropModel(PropSelection selection)
    : PropDialogModel(9), sel_(std::move(selection)), system_(core::plan().BearingWallSystem) {
    using K = ControlKind;
    controls_.push_back({wall_field::kSheathing, K::EditableList, "AlphaCombo", "面材",
                         WallStepItems(21, 0.5f), 0, 0});
    if (system_ == 0) {
        // The option order is the arrangement number used by DecodeBrace and ComposeBrace, and the
        // position in the next list is the brace kind, 0 to 5. Neither list can be reordered
        // without changing stored codes.
        controls_.push_back(
            {wall_field::kArrangement, K::Options, "NZXSelect", "スジカイ", {"Z", "N", "X"}, 0, 0});
        controls_.push_back(
            {wall_field::kBraceKind,
             K::List,
             "Combo2",
             "種類",
             {"    無し", "A - 15 x 90", "B - 30 x 90", "C - 45 x 90", "D - 90 x 90", "E - SRφ9"},
             0,
             0});
    } else {
        controls_.push_back({wall_field::kHigh, K::EditableList, "Combo4(0)", "スジカイ  高倍率",
                             WallStepItems(101, 0.1f), 0, 0});
        controls_.push_back({wall_field::kLow, K::EditableList, "Combo4(1)", "低倍率",
                             WallStepItems(101, 0.1f), 0, 0});
    }
    controls_.push_back({wall_field::kStiffness,
                         K::EditableList,
                         "Combo1",
                         "壁の剛性 Ｐ× (0:Auto)",
                         {"120", "150"},
                         0,
                         0});
    controls_.push_back(
        {wall_field::kHeight, K::Text, "Text1", "横架材天端間高さ(m) (0:Auto)", {}, 10, 0});
    controls_.push_back({wall_field::kShinkabe,
                         K::Check,
                         "ShinKabeCheck",
                         "真壁　(計算には使用しません。)",
                         {},
                         0,
                         0});
    // The brace fields are set even when the other system's controls were built, so Field has to
    // accept their codes in both layouts.
    Field(wall_field::kBraceKind).Index = 1;
    Field(wall_field::kArrangement).Index = 0;
    Field(wall_field::kStiffness).Text = "150";
    Field(wall_field::kHeight).Text = "0.0";
    Field(wall_field::kShinkabe).Index = 0;
    ignoredCodes_ = {7};
}

void BearingWallPropModel::Activate() {
    BeginLoad();
    auto& p = core::plan();
    const int16_t L = sel_.Level;
    const bool storey = L >= 1 && L <= 4;
    // The counts are indexed from 0 for storey 1, but the wall table and the storey names are
    // indexed by L itself.
    const int n = storey ? p.BearingWallCount[L - 1] : 0;
    int edited = 0, other = 0;
    core::BearingWallRecord ref;
    BraceArrangement refBrace;
    for (int i = 0; i < n; ++i) {
        if (!sel_.Selected(i)) continue;
        const core::BearingWallRecord& w = p.BearingWallTable[L][i];
        // These walls are only counted for the message below, since the fields on show belong to
        // the other system.
        if (w.BracingSystem != system_) {
            ++other;
            continue;
        }
        ++edited;
        const BraceArrangement brace = DecodeBrace(w.BracingCode);
        if (edited == 1) {
            ref = w;
            refBrace = brace;
            InfoLine0 = p.StoreyNames[L];
            if (w.X1 == w.X2)
                InfoLine1 =
                    GridName(0, w.X1) + "通り  " + GridName(1, w.Y1) + " - " + GridName(1, w.Y2);
            else if (w.Y1 == w.Y2)
                InfoLine1 =
                    GridName(1, w.Y1) + "通り  " + GridName(0, w.X1) + " - " + GridName(0, w.X2);
            else
                InfoLine1 = GridName(0, w.X1) + " , " + GridName(1, w.Y1) + " - " +
                            GridName(0, w.X2) + " , " + GridName(1, w.Y2);
            Field(wall_field::kSheathing).Text =
                core::FormatFixedDecimals(w.SheathingMultiplier, 1);
            if (system_ == 0) {
                Field(wall_field::kArrangement).Index = brace.Arrangement;
                // A kind without a list item shows nothing, and Ok then keeps the wall's own kind.
                Field(wall_field::kBraceKind).Index =
                    brace.Kind >= 0 && brace.Kind <= 5 ? brace.Kind : -1;
            } else {
                Field(wall_field::kHigh).Text =
                    core::FormatFixedDecimals(w.ProprietaryHighMultiplier / 10.0f, 1);
                Field(wall_field::kLow).Text =
                    core::FormatFixedDecimals(w.ProprietaryLowMultiplier / 10.0f, 1);
            }
            Field(wall_field::kStiffness).Text = core::FormatInteger(w.StiffnessFactor);
            Field(wall_field::kHeight).Text = core::FormatUpToDecimals(w.WallHeight, 3);
            Field(wall_field::kShinkabe).Index = w.ShinkabeFlag != 0 ? 1 : 0;
            continue;
        }
        // Sheathing and height are floats and are compared with a tolerance. The proprietary
        // multipliers are stored in tenths and can be compared exactly.
        if (std::fabs(w.SheathingMultiplier - ref.SheathingMultiplier) > 0.0001f)
            SetMixed(wall_field::kSheathing);
        if (std::fabs(w.WallHeight - ref.WallHeight) > 0.0001f) SetMixed(wall_field::kHeight);
        if (system_ == 0) {
            if (brace.Arrangement != refBrace.Arrangement) SetMixed(wall_field::kArrangement);
            if (brace.Kind != refBrace.Kind) SetMixed(wall_field::kBraceKind);
        } else {
            if (w.ProprietaryHighMultiplier != ref.ProprietaryHighMultiplier)
                SetMixed(wall_field::kHigh);
            if (w.ProprietaryLowMultiplier != ref.ProprietaryLowMultiplier)
                SetMixed(wall_field::kLow);
        }
        if (w.ShinkabeFlag != ref.ShinkabeFlag) SetMixed(wall_field::kShinkabe);
        if (w.StiffnessFactor != ref.StiffnessFactor) SetMixed(wall_field::kStiffness);
    }
    // With no editable wall, the loop has set no place text, so the count is shown instead. Three
    // editable walls and two of another system show 5 and report that 2 cannot be edited.
    if (edited + other > 1 || edited == 0) {
        InfoLine1 = std::to_string(edited + other) + "枚の壁を選択";
        if (other > 0) InfoLine1 += "(" + std::to_string(other) + "枚は壁種別が異り編集不可)";
    }
    const bool show = edited > 0;
    // With nothing to edit, the fields, the storey line and the copy and paste buttons are all
    // hidden, which leaves just the count message.
    for (int code : {1, 2, 3, 4, 5, 6, 8, 9}) Field(code).Visible = show;
    InfoLine0Visible = show;
    CopyPasteVisible = show;
    ShowMixedFields({1, 2, 3, 5, 6, 8, 9});
    // Index 2 is the mixed state of the check box, set when the selected walls disagree.
    if (!Known(wall_field::kShinkabe)) Field(wall_field::kShinkabe).Index = 2;
    EndLoad();
    ClearEdited();
    PasteEnabled = propClipboard().Kind == clipboard_kind::kBearingWall;
    UpdateCopyButton();
}

bool BearingWallPropModel::Ok() {
    auto& p = core::plan();
    const int16_t L = sel_.Level;
    const int n = L >= 1 && L <= 4 ? p.BearingWallCount[L - 1] : 0;
    auto num = [this](int code) { return NumberOf(Field(code).Text); };
    for (int i = 0; i < n; ++i) {
        if (!sel_.Selected(i)) continue;
        core::BearingWallRecord& w = p.BearingWallTable[L][i];
        if (w.BracingSystem != system_) continue;
        if (Edited(wall_field::kSheathing)) {
            const std::string& t = Field(wall_field::kSheathing).Text;
            // A text of more than 10 characters is not read at all: 9999 takes its place, which
            // the clamp turns into 30.0. FieldRefused applies the same limit of 10.
            w.SheathingMultiplier =
                SheathingFromNumber(WallTextLength(t) <= 10 ? NumberOf(t) : 9999.0);
        }
        // Arrangement and kind share one code, so editing either rebuilds it, with the other half
        // taken from the wall's own code. Choosing kind 3 alone turns an N wall from 2 into 3 and
        // an X wall from 514 into 771.
        if (system_ == 0 && (Edited(wall_field::kArrangement) || Edited(wall_field::kBraceKind))) {
            const BraceArrangement own = DecodeBrace(w.BracingCode);
            const int arrangement =
                Edited(wall_field::kArrangement) && Field(wall_field::kArrangement).Index >= 0
                    ? Field(wall_field::kArrangement).Index
                    : own.Arrangement;
            const int16_t kind =
                Edited(wall_field::kBraceKind) && Field(wall_field::kBraceKind).Index >= 0
                    ? static_cast<int16_t>(Field(wall_field::kBraceKind).Index)
                    : own.Kind;
            int16_t code = ComposeBrace(arrangement, kind);
            // An oblique wall cannot hold a brace, so the code is cleared and the user is told,
            // once for each such wall. The wall's other edited fields are still written.
            if (WallDiagonal(w) && code != 0) {
                Tell("スジカイの有る斜めの壁は使用出来ません。\r\n無視されました。");
                code = 0;
            }
            w.BracingCode = code;
        }
        if (system_ == 1) {
            if (Edited(wall_field::kHigh))
                w.ProprietaryHighMultiplier = WallMultiplierTimes10(num(wall_field::kHigh));
            if (Edited(wall_field::kLow))
                w.ProprietaryLowMultiplier = WallMultiplierTimes10(num(wall_field::kLow));
        }
        if (Edited(wall_field::kShinkabe))
            w.ShinkabeFlag = Field(wall_field::kShinkabe).Index == 1 ? -1 : 0;
        if (Edited(wall_field::kStiffness))
            w.StiffnessFactor = ClampCopy(num(wall_field::kStiffness));
        if (Edited(wall_field::kHeight))
            w.WallHeight = static_cast<float>(num(wall_field::kHeight));
    }
    core::InvalidateResults(0);
    return true;
}

bool BearingWallPropModel::FieldRefused(int code) const {
    if (code == wall_field::kSheathing || code == wall_field::kHigh || code == wall_field::kLow) {
        // A multiplier is held from 0 to 30: what lies outside is refused, not taken to the
        // nearer end, and so is a text longer than the box takes.
        const std::string& text = Field(code).Text;
        if (WallTextLength(text) > 10) return true;
        const std::optional<double> v = core::TypedNumber(text);
        // The upper limit is tested after rounding and the lower one before it: 30.04 is accepted
        // as 30.0, 30.06 is refused as 30.1, and -0.01 is refused although it would round to zero.
        return !v || *v < 0 || WallOneDecimal(*v) > 30.0f;
    }
    if (code == wall_field::kStiffness)
        return !core::TypedInteger(Field(code).Text, 1, core::kItemRange);
    return PropDialogModel::FieldRefused(code);
}

const datafile::QuantityRule* BearingWallPropModel::QuantityRule(int code) const {
    if (code == wall_field::kStiffness) return &datafile::WallStiffnessRule();
    if (code == wall_field::kHeight) return &datafile::WallHeightRule();
    return nullptr;
}

void BearingWallPropModel::Copy() {
    core::BearingWallRecord& h = propClipboard().BearingWall;
    auto num = [this](int code) { return NumberOf(Field(code).Text); };
    h.SheathingMultiplier = SheathingFromNumber(num(wall_field::kSheathing));
    if (system_ == 0) {
        const int arrangement = Field(wall_field::kArrangement).Index;
        // Without a chosen arrangement, no brace is copied. A kind with no item counts as 0, which
        // also composes to 0.
        h.BracingCode =
            arrangement >= 0
                ? ComposeBrace(arrangement, static_cast<int16_t>(
                                                std::max(0, Field(wall_field::kBraceKind).Index)))
                : 0;
    } else {
        // Only the multipliers of the current system are written, so the clipboard record keeps
        // whatever it held for the other one.
        h.ProprietaryHighMultiplier = WallMultiplierTimes10(num(wall_field::kHigh));
        h.ProprietaryLowMultiplier = WallMultiplierTimes10(num(wall_field::kLow));
    }
    h.ShinkabeFlag = Field(wall_field::kShinkabe).Index == 1 ? -1 : 0;
    h.StiffnessFactor = ClampCopy(num(wall_field::kStiffness));
    h.WallHeight = static_cast<float>(num(wall_field::kHeight));
    propClipboard().Kind = clipboard_kind::kBearingWall;
    PasteEnabled = true;
}

void BearingWallPropModel::Paste() {
    const core::BearingWallRecord h = propClipboard().BearingWall;
    PasteText(wall_field::kSheathing, core::FormatFixedDecimals(h.SheathingMultiplier, 1));
    if (system_ == 0) {
        // The packed code is split again to set the two fields, so 771 selects X and kind 3. A
        // kind above 5 has no list item and leaves that field as it was.
        const BraceArrangement b = DecodeBrace(h.BracingCode);
        PasteIndex(wall_field::kArrangement, b.Arrangement);
        if (b.Kind >= 0 && b.Kind <= 5) PasteIndex(wall_field::kBraceKind, b.Kind);
    } else {
        // Tenths are turned back into the displayed multiplier, so 25 is pasted as 2.5.
        PasteText(wall_field::kHigh,
                  core::FormatFixedDecimals(h.ProprietaryHighMultiplier / 10.0f, 1));
        PasteText(wall_field::kLow,
                  core::FormatFixedDecimals(h.ProprietaryLowMultiplier / 10.0f, 1));
    }
    PasteText(wall_field::kStiffness, core::FormatInteger(h.StiffnessFactor));
    PasteText(wall_field::kHeight, core::FormatUpToDecimals(h.WallHeight, 3));
    PasteIndex(wall_field::kShinkabe, h.ShinkabeFlag != 0 ? 1 : 0);
}

}  // namespace ui::members

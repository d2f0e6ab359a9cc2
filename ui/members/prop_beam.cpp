/*
 * Moves values between the plan tables and the property dialogs of beams, line loads and struts,
 * with no widget code. Each model follows the same path: the constructor builds the controls and
 * their starting values, Activate merges the selected records into the fields, and Ok writes them
 * back and invalidates the results. As a rule the first selected record that has a field supplies
 * the value shown, and later ones are compared with it to mark the field as mixed. Activate clears
 * the edited marks after loading, so it must run before the marks that Ok tests mean anything.
 * Beams and line loads also share a clipboard whose Kind decides whether Paste is enabled.
 */
#include "ui/members/prop_beam.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "calc/beams/beam_lookups.h"
#include "core/app_services.h"
#include "core/beam_hardware.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/text.h"
#include "datafile/field_rules.h"

namespace ui::members {

namespace {

// The order must match BeamWindValue and the field codes from kWindSpan up: one index k selects
// the caption, the record member and the text box.
const char* const kWindCaptions[] = {"ｽﾊﾟﾝ(cm)0:梁長", "負担高さ(cm)", "鉛直等分布荷重(N/cm)",
                                     "風力係数"};

// Returns a reference, so the same call reads a value in Activate and writes it in Ok and Copy.
// The index is not checked and must be 0 to 3.
float& BeamWindValue(core::BeamRecord& b, int k) {
    float* v[] = {&b.WindSpan, &b.WindHeight, &b.WindVerticalLoad, &b.WindForceCoefficient};
    return *v[k];
}

// Sizes are held in whole millimetres and shown in centimetres, so 105 is shown as 10.5. Zero or
// less shows Auto.
std::string BeamSizeText(int16_t mm) {
    return mm > 0 ? core::FormatFixedDecimals(mm / 10.0f, 1) : "Auto";
}

// Beams of these two kinds can receive wind data in Ok but nothing else. Activate leaves them out
// of the selected count and out of the section, grade, hardware and deflection fields.
bool BeamPassedOver(int16_t kind) {
    return kind == core::beam_kind::kSill || kind == core::beam_kind::kDummyRoof;
}

// A beam that is free at its start adds nothing to the start-hardware field, so a selection made
// up of such beams leaves that list disabled.
bool FreeAtStart(int16_t kind) {
    return kind == core::beam_kind::kProjectingFreeStart ||
           kind == core::beam_kind::kCantileverFreeStart;
}

bool FreeAtEnd(int16_t kind) {
    return kind == core::beam_kind::kProjectingFreeEnd ||
           kind == core::beam_kind::kCantileverFreeEnd;
}

// A beam that keeps to one grid line in either axis is described along that line. One that changes
// in both axes needs both grid points written out.
std::string BeamPlaceText(const core::BeamRecord& b) {
    if (b.StartX == b.EndX || b.StartY == b.EndY)
        return AlongLineText(b.StartX, b.StartY, b.EndX, b.EndY);
    return "(" + GridName(0, b.StartX) + " , " + GridName(1, b.StartY) + ") - (" +
           GridName(0, b.EndX) + " , " + GridName(1, b.EndY) + ")";
}

// One field gathered from its contributing beams: the first gives the value shown.
struct BeamGather {
    // While this is zero, value is only its initial 0 and not something read from a beam.
    int count = 0;
    int16_t value = 0;
    bool mixed = false;
    void Add(int16_t v) {
        // The old count is tested, so the first call stores its value and later calls only
        // compare. Adding 105, 105 and 120 leaves value at 105 and mixed true.
        if (count++ == 0)
            value = v;
        else if (v != value)
            mixed = true;
    }
};

}  // namespace

// Packs three separate runs of codes into list positions without gaps: -1 to 6 become 0 to 7, 11
// to 16 become 8 to 13, and 20 to 24 become 14 to 18. Code 12 is item 9 and code 22 is item 16,
// while a code in a gap, such as 7 or 17, gives -1.
int BeamHardwareItem(int16_t code) {
    if (code >= -1 && code <= 6) return code + 1;
    if (code >= 11 && code <= 16) return code - 3;
    if (code >= 20 && code <= 24) return code - 6;
    return -1;
}

// The inverse of BeamHardwareItem, so the ranges of the two must change together: item 9 gives
// back code 12. An item outside 0 to 18, including the -1 of a list with nothing chosen, gives
// kImpossible.
int16_t BeamHardwareCode(int item) {
    if (item >= 0 && item <= 7) return static_cast<int16_t>(item - 1);
    if (item >= 8 && item <= 13) return static_cast<int16_t>(item + 3);
    if (item >= 14 && item <= 18) return static_cast<int16_t>(item + 6);
    return core::beam_hardware::kImpossible;
}

// Each text is looked up through the code of its position, which keeps the list order tied to
// BeamHardwareCode.
std::vector<std::string> BeamHardwareItems() {
    std::vector<std::string> items;
    for (int item = 0; item <= 18; ++item)
        items.push_back(calc::JointKindText(BeamHardwareCode(item), true));
    return items;
}

BeamPropModel::BeamPropModel(PropSelection selection)
    : PropDialogModel(11), sel_(std::move(selection)) {
    core::ChoiceList widths, depths;
    core::FillSectionCombo(0, widths, 1, 1);
    core::FillSectionCombo(1, depths, 1, 1);
    // The position in this list is the stored grade number, from Auto as 0 to "C" as 12. Ok writes
    // the index straight into the record, so reordering the texts would change the meaning of
    // stored grades.
    std::vector<std::string> grades = {"Auto", "1", "2", "3", "4", "5", "6",
                                       "7",    "8", "9", "A", "B", "C"};
    using K = ControlKind;
    controls_ = {
        {beam_field::kGrade, K::Options, "ZaisyuSelect", "材種", grades, 0, 0},
        {beam_field::kWidth, K::EditableList, "Combo1(0)", "梁幅", widths.items, 0, 0},
        {beam_field::kDepth, K::EditableList, "Combo1(1)", "梁せい", depths.items, 0, 0},
        {beam_field::kWindBox, K::Check, "TaifuuCheck", "耐風梁", {}, 0, 0},
    };
    // The wind texts get consecutive codes, 8 to 11, because the loops below address them as
    // kWindSpan + k.
    for (int k = 0; k < 4; ++k)
        controls_.push_back({beam_field::kWindSpan + k,
                             K::Text,
                             PropIndexedName("TaifuuText", k),
                             kWindCaptions[k],
                             {},
                             10,
                             0});
    controls_.push_back({beam_field::kStartHardware, K::List, "Combo2(0)", "左端梁受け金物番号",
                         BeamHardwareItems(), 0, 0});
    controls_.push_back({beam_field::kEndHardware, K::List, "Combo2(1)", "右端梁受け金物番号",
                         BeamHardwareItems(), 0, 0});
    controls_.push_back({beam_field::kDeflection,
                         K::Options,
                         "twtSelect",
                         "たわみ種別",
                         {"Auto", "床梁", "屋根梁"},
                         0,
                         0});
    // The 1.0 of the last text is the same coefficient that Ok stores in a beam without wind data.
    const char* const initial[] = {"0", "0", "0", "1.0"};
    for (int k = 0; k < 4; ++k) Field(beam_field::kWindSpan + k).Text = initial[k];
    Field(beam_field::kWidth).Text = Field(beam_field::kDepth).Text = "A";
    Field(beam_field::kWindBox).Index = 0;
}

// Index 2, the mixed state, also counts as on, so the wind texts stay editable when only some of
// the selected beams are wind beams. Activate, Edit and Paste call this after the box may have
// changed.
void BeamPropModel::ApplyWindBoxRule() {
    const bool on = Field(beam_field::kWindBox).Index != 0;
    for (int k = 0; k < 4; ++k) Field(beam_field::kWindSpan + k).Enabled = on;
}

void BeamPropModel::Activate() {
    BeginLoad();
    auto& p = core::plan();
    const int16_t L = sel_.Level;
    // These defaults remain on show when no selected beam contributes a value.
    Field(beam_field::kWidth).Text = Field(beam_field::kDepth).Text = "Auto";
    Field(beam_field::kStartHardware).Index = Field(beam_field::kEndHardware).Index = 0;
    // A level out of range gives a count of zero, so neither loop below indexes the table with it.
    const int n = core::LevelInRange(L) ? p.BeamCount[L] : 0;
    int counted = 0, wind = 0, nonLogs = 0;
    bool oblique = false;
    BeamGather width, depth, grade, start, end, deflection;
    std::string firstPlace;
    for (int i = 0; i < n; ++i) {
        if (!sel_.Selected(i)) continue;
        const core::BeamRecord& b = p.BeamTable[L][i];
        // Keeps a place to show when the selection holds nothing but passed-over beams. The first
        // counted beam replaces it below.
        if (firstPlace.empty()) firstPlace = BeamPlaceText(b);
        if (b.WindBeam != 0) ++wind;
        if (BeamPassedOver(b.Kind)) continue;
        if (++counted == 1) {
            firstPlace = BeamPlaceText(b);
            // Decided by the first counted beam alone. If that beam is oblique, no beam
            // contributes end hardware and both hardware lists end up disabled.
            oblique = b.StartX != b.EndX && b.StartY != b.EndY;
        }
        width.Add(b.Width);
        // A log has no depth to show, as Ok stores 0 for it. The count of other beams decides
        // whether the depth field is enabled.
        if (b.Kind != core::beam_kind::kLog) {
            depth.Add(b.Depth);
            ++nonLogs;
        }
        grade.Add(b.Grade);
        if (!oblique && !FreeAtStart(b.Kind)) start.Add(b.StartHardware);
        if (!oblique && !FreeAtEnd(b.Kind)) end.Add(b.EndHardware);
        deflection.Add(b.DeflectionKind);
    }
    InfoLine0 = StoreyCaption(L);
    InfoLine1 = counted > 1 ? SignedCount(counted) + "本の梁を選択" : firstPlace;
    if (width.count > 0) Field(beam_field::kWidth).Text = BeamSizeText(width.value);
    if (depth.count > 0) Field(beam_field::kDepth).Text = BeamSizeText(depth.value);
    // A stored grade outside 0 to 12 shows no item, and since Ok writes only an index of 0 or
    // more, the stored value survives until a grade is chosen.
    Field(beam_field::kGrade).Index =
        grade.count > 0 && grade.value >= 0 && grade.value <= 12 ? grade.value : -1;
    Field(beam_field::kDeflection).Index =
        deflection.count > 0 && deflection.value >= 0 && deflection.value <= 2 ? deflection.value
                                                                               : -1;
    const std::pair<int, BeamGather*> sizes[] = {{beam_field::kWidth, &width},
                                                 {beam_field::kDepth, &depth},
                                                 {beam_field::kGrade, &grade},
                                                 {beam_field::kDeflection, &deflection}};
    for (const auto& [code, g] : sizes)
        if (g->mixed) SetMixed(code);
    for (const auto& [code, g] : {std::pair<int, BeamGather*>{beam_field::kStartHardware, &start},
                                  {beam_field::kEndHardware, &end}}) {
        PropField& f = Field(code);
        f.Enabled = g->count > 0;
        // Codes below -1 leave the list on item 0, set before the loop, and do not count as mixed.
        if (g->value >= -1) f.Index = BeamHardwareItem(g->value);
        // A code without a list item shows no item, as a mixed field does, and is written
        // only when the designer chooses one.
        if (g->mixed || (g->value >= -1 && f.Index < 0)) SetMixed(code);
    }
    Field(beam_field::kDepth).Enabled = nonLogs > 0;
    if (wind == 0) {
        Field(beam_field::kWindBox).Index = 0;
    } else {
        // 1 is the checked state and 2 the mixed one, which Ok takes as leaving each beam's own
        // flag alone.
        Field(beam_field::kWindBox).Index = wind == counted ? 1 : 2;
        bool first = true;
        core::BeamRecord ref;
        // A second pass is needed because only wind beams may set or mix the wind texts. The other
        // beams hold reset values that would make the texts look mixed.
        for (int i = 0; i < n; ++i) {
            if (!sel_.Selected(i)) continue;
            // Taken as a copy because BeamWindValue needs a record it could modify.
            core::BeamRecord b = p.BeamTable[L][i];
            if (b.WindBeam == 0) continue;
            if (first) {
                first = false;
                ref = b;
                for (int k = 0; k < 4; ++k)
                    Field(beam_field::kWindSpan + k).Text =
                        core::FormatUpToDecimals(BeamWindValue(b, k), 3);
                continue;
            }
            for (int k = 0; k < 4; ++k)
                if (std::fabs(BeamWindValue(b, k) - BeamWindValue(ref, k)) > 0.0001f)
                    SetMixed(beam_field::kWindSpan + k);
        }
    }
    ApplyWindBoxRule();
    // The wind box is not in this list, since its mixed state is already shown by index 2.
    ShowMixedFields({beam_field::kWidth, beam_field::kDepth, beam_field::kGrade,
                     beam_field::kStartHardware, beam_field::kEndHardware, beam_field::kDeflection,
                     8, 9, 10, 11});
    EndLoad();
    ClearEdited();
    PasteEnabled = propClipboard().Kind == clipboard_kind::kBeam;
    UpdateCopyButton();
}

void BeamPropModel::Edit(int code) {
    // Given the guard, 1600 is reported for codes below 1 and 1601 for codes above 11.
    if (code < 1 || code > 11) {
        core::ShowFatalError(code >= 7 ? 1601 : 1600);
        return;
    }
    if (!MarkEdited(code)) return;
    if (code == beam_field::kWindBox) ApplyWindBoxRule();
}

bool BeamPropModel::Ok() {
    auto& p = core::plan();
    const int16_t L = sel_.Level;
    const int n = core::LevelInRange(L) ? p.BeamCount[L] : 0;
    const int box = Field(beam_field::kWindBox).Index;
    // Switching the box on writes all four wind values to every selected beam, so a text that is
    // still mixed has no single value to give. The check runs before the loop, so a refusal leaves
    // the plan unchanged.
    if (Edited(beam_field::kWindBox) && box == 1) {
        std::string missing;
        for (int k = 0; k < 4; ++k)
            if (Field(beam_field::kWindSpan + k).Mixed)
                missing += std::string("  ") + kWindCaptions[k] + "\r\n";
        if (!missing.empty()) {
            Tell("耐風梁のチェックをONにした場合\r\n" + missing + "の入力が必要です。");
            return false;
        }
    }
    auto num = [this](int code) { return NumberOf(Field(code).Text); };
    for (int i = 0; i < n; ++i) {
        if (!sel_.Selected(i)) continue;
        core::BeamRecord& b = p.BeamTable[L][i];
        if (Edited(beam_field::kWindBox) && box != 2) b.WindBeam = box == 1 ? -1 : 0;
        // Tests the flag as just updated: a beam switched on a line earlier takes all four values,
        // even those whose texts were not edited.
        if (b.WindBeam != 0) {
            for (int k = 0; k < 4; ++k)
                if (Edited(beam_field::kWindSpan + k) || Edited(beam_field::kWindBox))
                    BeamWindValue(b, k) = static_cast<float>(num(beam_field::kWindSpan + k));
        } else {
            // Beams without the wind flag are reset on each Ok, whether or not a wind field was
            // edited.
            b.WindSpan = b.WindHeight = b.WindVerticalLoad = 0;
            b.WindForceCoefficient = 1.0f;
        }
        if (BeamPassedOver(b.Kind)) continue;
        // The text is in centimetres and the record in millimetres, so 10.5 is stored as 105.
        if (Edited(beam_field::kWidth)) b.Width = ClampCopy(num(beam_field::kWidth) * 10);
        if (Edited(beam_field::kDepth))
            b.Depth = b.Kind == core::beam_kind::kLog ? 0 : ClampCopy(num(beam_field::kDepth) * 10);
        if (Edited(beam_field::kGrade) && Field(beam_field::kGrade).Index >= 0)
            b.Grade = static_cast<int16_t>(Field(beam_field::kGrade).Index);
        if (Edited(beam_field::kStartHardware))
            b.StartHardware = BeamHardwareCode(Field(beam_field::kStartHardware).Index);
        if (Edited(beam_field::kEndHardware))
            b.EndHardware = BeamHardwareCode(Field(beam_field::kEndHardware).Index);
        // Must follow both hardware writes so that it works on the final pair. It also runs when
        // neither end was edited.
        core::NormaliseBeamEndHardware(b);
        if (Edited(beam_field::kDeflection) && Field(beam_field::kDeflection).Index >= 0)
            b.DeflectionKind = static_cast<int16_t>(Field(beam_field::kDeflection).Index);
    }
    core::InvalidateResults(0);
    return true;
}

bool BeamPropModel::FieldRefused(int code) const {
    if (code == beam_field::kWidth || code == beam_field::kDepth) {
        // "A" and "Auto" (either case) are the section the design decides: 0.
        std::string t = TrimBlanks(Field(code).Text);
        // The cast to unsigned char matters: toupper is undefined for negative values, which the
        // bytes of non-ASCII text can give where char is signed.
        for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (t == "A" || t == "AUTO") return false;
        return RefusedForMemberSize(Field(code).Text, true);
    }
    return PropDialogModel::FieldRefused(code);
}

const datafile::QuantityRule* BeamPropModel::QuantityRule(int code) const {
    if (code == beam_field::kWidth) return &datafile::BeamSizeRule(false);
    if (code == beam_field::kDepth) return &datafile::BeamSizeRule(true);
    return nullptr;
}

void BeamPropModel::Copy() {
    core::BeamRecord& h = propClipboard().Beam;
    auto num = [this](int code) { return NumberOf(Field(code).Text); };
    h.Width = ClampCopy(num(beam_field::kWidth) * 10);
    h.Depth = ClampCopy(num(beam_field::kDepth) * 10);
    // With no item chosen, the clipboard keeps the grade it already held, and the deflection kind
    // below works the same way.
    if (Field(beam_field::kGrade).Index >= 0)
        h.Grade = static_cast<int16_t>(Field(beam_field::kGrade).Index);
    if (Field(beam_field::kDeflection).Index >= 0)
        h.DeflectionKind = static_cast<int16_t>(Field(beam_field::kDeflection).Index);
    h.StartHardware = BeamHardwareCode(Field(beam_field::kStartHardware).Index);
    h.EndHardware = BeamHardwareCode(Field(beam_field::kEndHardware).Index);
    // Only the fully checked state copies wind data. A mixed box is copied as a beam without it.
    if (Field(beam_field::kWindBox).Index == 1) {
        h.WindBeam = -1;
        for (int k = 0; k < 4; ++k)
            BeamWindValue(h, k) = static_cast<float>(num(beam_field::kWindSpan + k));
    } else {
        h.WindBeam = 0;
        h.WindSpan = h.WindHeight = h.WindVerticalLoad = h.WindForceCoefficient = 0;
    }
    propClipboard().Kind = clipboard_kind::kBeam;
    PasteEnabled = true;
}

void BeamPropModel::Paste() {
    core::BeamRecord h = propClipboard().Beam;
    // Paste only fills the fields, and the beams change when Ok runs. A size of 0 is pasted as
    // "A", the text for a section left to the design.
    PasteText(beam_field::kWidth,
              h.Width == 0 ? "A" : core::FormatFixedDecimals(h.Width / 10.0f, 1));
    // A disabled depth field, as with a selection of logs, gets "A" whatever depth was copied.
    PasteText(beam_field::kDepth, !Field(beam_field::kDepth).Enabled || h.Depth == 0
                                      ? "A"
                                      : core::FormatFixedDecimals(h.Depth / 10.0f, 1));
    if (h.Grade >= 0 && h.Grade <= 12) PasteIndex(beam_field::kGrade, h.Grade);
    if (h.DeflectionKind >= 0 && h.DeflectionKind <= 2)
        PasteIndex(beam_field::kDeflection, h.DeflectionKind);
    PasteIndex(beam_field::kStartHardware, BeamHardwareItem(h.StartHardware));
    PasteIndex(beam_field::kEndHardware, BeamHardwareItem(h.EndHardware));
    PasteIndex(beam_field::kWindBox, h.WindBeam != 0 ? 1 : 0);
    // The box may just have changed, so the Enabled state of the wind texts is brought into line
    // before they are filled.
    ApplyWindBoxRule();
    for (int k = 0; k < 4; ++k)
        PasteText(beam_field::kWindSpan + k,
                  h.WindBeam != 0 ? core::FormatUpToDecimals(BeamWindValue(h, k), 3) : "");
}

// ---- line loads

LineLoadPropModel::LineLoadPropModel(PropSelection selection)
    : PropDialogModel(2), sel_(std::move(selection)) {
    controls_ = {
        {line_load_field::kLoad, ControlKind::Text, "Text1(0)", "線荷重 (N/m)：", {}, 10, 0},
        {line_load_field::kName, ControlKind::Text, "Text1(1)", "名称：", {}, 0, 0},
    };
    Field(line_load_field::kLoad).Text = Field(line_load_field::kName).Text = "0.0";
    nameCodes_ = {line_load_field::kName};
}

void LineLoadPropModel::Activate() {
    using namespace line_load_field;
    BeginLoad();
    auto& p = core::plan();
    int count = 0;
    core::LineLoadRecord ref;
    // Line loads lie in one table rather than one per level, so the selection indexes the whole
    // table and the level of each chosen record is checked against it.
    for (int i = 0; i < p.LineLoadCount; ++i) {
        if (!sel_.Selected(i)) continue;
        const core::LineLoadRecord& r = p.LineLoadTable[i];
        if (r.Level != sel_.Level) core::ShowFatalError(1610);
        if (++count == 1) {
            ref = r;
            InfoLine0 = StoreyCaption(r.Level);
            InfoLine1 = AlongLineText(r.X1, r.Y1, r.X2, r.Y2);
            Field(kLoad).Text = core::FormatUpToDecimalsTrim(r.Load, 2);
            Field(kName).Text = r.Name;
            continue;
        }
        if (std::fabs(r.Load - ref.Load) > 0.0001f) SetMixed(kLoad);
        if (r.Name != ref.Name) SetMixed(kName);
    }
    // The loop sets the storey caption from the first record, so an empty selection needs it set
    // here.
    if (count == 0) InfoLine0 = StoreyCaption(sel_.Level);
    if (count > 1) InfoLine1 = SignedCount(count) + "本の線荷重を選択";
    ShowMixedFields({kLoad, kName});
    EndLoad();
    ClearEdited();
    PasteEnabled = propClipboard().Kind == clipboard_kind::kLineLoad;
    UpdateCopyButton();
}

void LineLoadPropModel::Edit(int code) {
    if (code != line_load_field::kLoad && code != line_load_field::kName) {
        core::ShowFatalError(1612);
        return;
    }
    // An accepted edit enables Copy directly, without going through UpdateCopyButton.
    if (MarkEdited(code)) CopyEnabled = true;
}

bool LineLoadPropModel::Ok() {
    using namespace line_load_field;
    auto& p = core::plan();
    for (int i = 0; i < p.LineLoadCount; ++i) {
        if (!sel_.Selected(i)) continue;
        core::LineLoadRecord& r = p.LineLoadTable[i];
        if (Edited(kLoad)) r.Load = static_cast<float>(NumberOf(Field(kLoad).Text));
        // Blanks at the ends and line breaks are removed only here. Copy passes the name on as
        // typed.
        if (Edited(kName)) r.Name = core::StripLineBreaks(TrimBlanks(Field(kName).Text));
    }
    core::InvalidateResults(0);
    return true;
}

void LineLoadPropModel::Copy() {
    core::LineLoadRecord& h = propClipboard().LineLoad;
    h.Load = static_cast<float>(NumberOf(Field(line_load_field::kLoad).Text));
    h.Name = Field(line_load_field::kName).Text;
    propClipboard().Kind = clipboard_kind::kLineLoad;
    PasteEnabled = true;
}

void LineLoadPropModel::Paste() {
    const core::LineLoadRecord& h = propClipboard().LineLoad;
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // a pasted load is not cut to the two decimals Activate shows. It adds no terminating null,
    // hence the string built from two pointers.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, h.Load).ptr;
    PasteText(line_load_field::kLoad, std::string(buffer, end));
    PasteText(line_load_field::kName, h.Name);
    CopyEnabled = CopyEnabled || Edited(line_load_field::kLoad) || Edited(line_load_field::kName);
}

// ---- struts

StrutPropModel::StrutPropModel(PropSelection selection)
    : PropDialogModel(17), sel_(std::move(selection)) {
    using namespace strut_field;
    controls_ = {
        {kThrough, ControlKind::Check, "TSCheck", "通し束", {}, 0, 0},
        {14, ControlKind::Text, "TextAW(0)", "長期追加荷重 Ｇ  (N)", {}, 10, 0},
        {15, ControlKind::Text, "TextAW(1)", "　　　　　　 Ｐ  (N)", {}, 10, 0},
        {16, ControlKind::Text, "TextAW(2)", "　　　　　　 Ｐe (N)", {}, 10, 0},
        {17, ControlKind::Text, "TextAW(3)", "　　　　　　 Ｓ  (N)", {}, 10, 0},
        {kName, ControlKind::Text, "TextAN", "荷重名称", {}, 20, 0},
    };
    for (int k = 14; k <= 17; ++k) Field(k).Text = "0.0";
    nameCodes_ = {kName};
    Field(kThrough).Index = 0;
}

void StrutPropModel::Activate() {
    using namespace strut_field;
    BeginLoad();
    auto& p = core::plan();
    const int16_t L = sel_.Level;
    // Levels 5 to 8 borrow the names of storeys 1 to 4, so level 6 shows StoreyNames[2].
    InfoLine0 = L >= 5 && L <= 8 ? p.StoreyNames[L - 4] : StoreyCaption(L);
    const int n = core::LevelInRange(L) ? p.ColumnCount[L] : 0;
    int count = 0;
    core::ColumnRecord ref;
    for (int i = 0; i < n; ++i) {
        if (!sel_.Selected(i)) continue;
        core::ColumnRecord c = p.ColumnTable[L][i];
        if (++count == 1) {
            ref = c;
            InfoLine1 = GridName(0, c.X) + " - " + GridName(1, c.Y);
            Field(kThrough).Index = c.Through != 0 ? 1 : 0;
            for (int k = 0; k < 4; ++k)
                Field(14 + k).Text = core::FormatUpToDecimalsTrim(AddedLoad(c, k), 2);
            // A load name counts only together with an added load, so a name stored without one is
            // not shown.
            Field(kName).Text = AddedLoadPresent(c) ? c.LoadName : "";
            continue;
        }
        if (c.Through != ref.Through) SetMixed(kThrough);
        for (int k = 0; k < 4; ++k)
            if (std::fabs(AddedLoad(c, k) - AddedLoad(ref, k)) > 0.0001f) SetMixed(14 + k);
        if (AddedLoadPresent(c)) {
            if (!ref.LoadName.empty()) {
                if (c.LoadName != ref.LoadName) SetMixed(kName);
            } else {
                Field(kName).Text = c.LoadName;
            }
        }
    }
    if (count > 1) InfoLine1 = SignedCount(count) + "本の束を選択";
    ShowMixedFields({kName, 14, 15, 16, 17});
    // The check box shows differing values as index 2, which is why it is not in the list above.
    if (!Known(kThrough)) Field(kThrough).Index = 2;
    EndLoad();
    ClearEdited();
}

const datafile::QuantityRule* StrutPropModel::QuantityRule(int code) const {
    // Codes 14 to 17 map to added-load rules 0 to 3, in the same order as the loads in the record.
    return code >= 14 && code <= 17 ? &datafile::AddedLoadRule(code - 14) : nullptr;
}

bool StrutPropModel::Ok() {
    using namespace strut_field;
    auto& p = core::plan();
    const int16_t L = sel_.Level;
    const int n = core::LevelInRange(L) ? p.ColumnCount[L] : 0;
    for (int i = 0; i < n; ++i) {
        if (!sel_.Selected(i)) continue;
        core::ColumnRecord& c = p.ColumnTable[L][i];
        if (Edited(kThrough)) c.Through = Field(kThrough).Index == 1 ? 1 : 0;
        for (int k = 0; k < 4; ++k)
            if (Edited(14 + k)) AddedLoad(c, k) = static_cast<float>(NumberOf(Field(14 + k).Text));
        if (Edited(kName)) c.LoadName = core::StripLineBreaks(TrimBlanks(Field(kName).Text));
        // Tested after the loads are written and for each selected strut, so setting the last load
        // to zero also drops its name, even if the name was not edited.
        if (!AddedLoadPresent(c)) c.LoadName.clear();
    }
    core::InvalidateResults(0);
    return true;
}

}  // namespace ui::members

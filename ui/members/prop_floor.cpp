/*
 * Translates between the floor cells of one level, where kind and joist direction share one code,
 * and the three fields of the floor dialog. Activating finds the bounds of the selected cells and
 * merges their values into the fields. OK walks the same bounds and writes back the edited fields,
 * so it needs an activation first. Copy and paste exchange field values with a clipboard that also
 * records which kind of member it holds; a pasted value reaches the plan when OK runs. The text
 * conversions at the top use -1 for the strength shown as "A".
 */
#include "ui/members/prop_floor.h"

#include <algorithm>
#include <cctype>

#include "core/app_services.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "ui/planview/plan_window.h"

namespace ui::members {

// The option numbers are positions in the list the constructor gives the direction field, so the
// two must change together. Any other index gives -1, which Ok and Copy report as a fatal error.
int16_t JoistOfOption(int option) {
    switch (option) {
        case 0:
            return core::joist_direction::kVertical;
        case 1:
            return core::joist_direction::kHorizontal;
        case 2:
            return core::joist_direction::kNone;
        default:
            return -1;
    }
}

int OptionOfJoist(int16_t joist) {
    switch (joist) {
        case core::joist_direction::kVertical:
            return 0;
        case core::joist_direction::kHorizontal:
            return 1;
        case core::joist_direction::kNone:
            return 2;
        default:
            return -1;
    }
}

namespace {

// The strength is rounded to whole N/m before the test, so -1.2 also shows as "A"; 2500 is
// formatted as 2.5 kN/m.
std::string FloorShearText(float shear) {
    const int32_t whole = RoundHalfEven(shear);
    return whole == -1 ? "A" : core::FormatUpToDecimals(static_cast<float>(whole / 1000.0), 3);
}
}  // namespace

bool FloorTextIsAuto(const std::string& text) {
    std::string t = TrimBlanks(text);
    // toupper is undefined for negative char values, which the bytes of Japanese text can be,
    // hence the cast to unsigned char.
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t == "A";
}

// A typed 2.5 becomes 2500, 30 is still accepted as 30000, 30.5 gives nothing and -0.5 becomes -1.
std::optional<int16_t> FloorShearFromText(const std::string& text) {
    if (FloorTextIsAuto(text)) return int16_t{-1};
    const std::optional<double> kn = core::TypedNumber(text);
    if (!kn) return std::nullopt;
    const float s = static_cast<float>(*kn * 1000);
    if (s > 30000) return std::nullopt;  // beyond 30 kN/m: refused, never held at the limit
    // A strength below zero means "from the floor kind" wherever it is read: every negative
    // entry is kept as that one meaning, never used as a strength.
    if (s < 0) return int16_t{-1};
    // The tests above leave 0 to 30000, which fits int16_t. A typed 0 stays a strength of 0,
    // distinct from -1.
    return static_cast<int16_t>(ui::Nearest(s));
}

// Uses the same conversion as Ok, so a shear text is refused exactly when it has no value to
// store.
bool FloorPropModel::FieldRefused(int code) const {
    if (code == floor_field::kShear) return !FloorShearFromText(Field(code).Text).has_value();
    return PropDialogModel::FieldRefused(code);
}

FloorPropModel::FloorPropModel(PropSelection selection)
    : PropDialogModel(3), sel_(std::move(selection)) {
    // The positions matter: 0 is Auto, 1 to 4 are B to E, 5 to 18 are s1 to s14. KindsOffered
    // builds its list in the same order.
    std::vector<std::string> kinds = {"A Auto", "B 床", "C 屋根天井", "D 屋根", "E 天井"};
    for (int k = 1; k <= 14; ++k) kinds.push_back("s" + std::to_string(k));
    using K = ControlKind;
    controls_ = {
        {floor_field::kDirection, K::Options, "NetaDirSelect", "根太向", {"縦", "横", "無"}, 0, 0},
        {floor_field::kKind, K::Options, "NetaKindSelect", "床の種類", kinds, 0, 0},
        {floor_field::kShear, K::EditableList, "Combo3", "せん断耐力(kN/m)", {"A"}, 0, 0},
    };
    Field(floor_field::kDirection).Index = 2;
    Field(floor_field::kKind).Index = 0;
    Field(floor_field::kShear).Text = "A";
}

std::vector<bool> FloorPropModel::KindsOffered(int16_t L, bool* shearOffered) {
    const auto& p = core::plan();
    // Columns: B 床, C 屋根天井, D 屋根, E 天井, shear.
    bool row[5];
    auto set = [&row](bool b, bool c, bool d, bool e, bool s) {
        row[0] = b, row[1] = c, row[2] = d, row[3] = e, row[4] = s;
    };
    // The first match wins: with TopStorey 5 and StoreyCount 4, level 5 gets C alone here,
    // although it also meets L > 4 and L == TopStorey below.
    if (L == p.TopStorey && L > p.StoreyCount)
        set(false, true, false, false, false);
    else if (L == p.LowestStorey - 1)
        set(true, false, false, false, false);
    else if (L > 4)
        set(false, true, true, false, false);
    else if (L == p.TopStorey)
        set(false, true, false, true, true);
    else
        set(true, true, false, true, true);
    // Auto and s1 to s14 stay offered on every level; the row decides B to E, shifted by one
    // because option 0 is Auto.
    std::vector<bool> offered(core::kFloorKindOptions, true);
    for (int k = 0; k < 4; ++k) offered[static_cast<size_t>(k + 1)] = row[k];
    if (shearOffered) *shearOffered = row[4];
    return offered;
}

// An empty list restricts nothing; with a filled one, an index past its end counts as not offered.
bool FloorPropModel::Enabled(int index) const {
    const auto& e = Field(floor_field::kKind).ItemEnabled;
    return index >= 0 &&
           (e.empty() || (index < static_cast<int>(e.size()) && e[static_cast<size_t>(index)]));
}

// The bounds may enclose unselected cells, so each cell is tested again. Before the first
// activation xh_ is below xl_ and nothing is visited.
template <class F>
void FloorPropModel::ForEachSelectedCell(F&& f) const {
    for (int i = xl_; i <= xh_; ++i)
        for (int j = yl_; j <= yh_; ++j)
            if (sel_.CellSelected(i, j)) f(i, j);
}

// Selecting just cells (2,2) and (3,3) gives bounds 2-3 by 2-3, and the unselected (2,3) makes
// this false. Empty bounds would give true, so Activate checks xh_ first.
bool FloorPropModel::IsRectangle() const {
    const int16_t L = sel_.Level;
    for (int i = xl_; i <= xh_; ++i)
        for (int j = yl_; j <= yh_; ++j)
            if (!sel_.CellSelected(i, j) || core::plan().JoistPanelGrid(L, i, j).FloorCode == 0)
                return false;
    return true;
}

void FloorPropModel::Activate() {
    auto& p = core::plan();
    const int16_t L = sel_.Level;
    bool shear = true;
    Field(floor_field::kKind).ItemEnabled = KindsOffered(L, &shear);
    Field(floor_field::kShear).Enabled = shear;
    // Inverted bounds let the first selected cell set both ends. With nothing selected they stay
    // inverted, and the loops over them do nothing.
    xl_ = yl_ = p.MaxGrid + 1;
    xh_ = yh_ = -1;
    for (int i = 1; i <= p.MaxGrid; ++i)
        for (int j = 1; j <= p.MaxGrid; ++j)
            if (sel_.CellSelected(i, j)) {
                xl_ = std::min(xl_, i), xh_ = std::max(xh_, i);
                yl_ = std::min(yl_, j), yh_ = std::max(yh_, j);
            }
    InfoLine0 = StoreyCaption(L);
    if (xh_ >= 0 && IsRectangle())
        InfoLine1 = "(" + GridName(0, xl_) + " , " + GridName(1, yl_) + ") - (" +
                    GridName(0, xh_ + 1) + " , " + GridName(1, yh_ + 1) + ")";
    else if (xh_ < 0)
        InfoLine1 = "()";
    else
        InfoLine1 = SignedCount(sel_.SelectionCount) + "区画の床を選択";
    BeginLoad();
    bool first = true;
    int16_t dir0 = 0, kind0 = 0;
    int32_t shear0 = 0;
    // The first cell fills the fields; later cells are compared with it, and a difference marks
    // that field as mixed.
    ForEachSelectedCell([&](int i, int j) {
        const core::JoistPanelCell& c = p.JoistPanelGrid(L, i, j);
        if (c.FloorCode == 0) core::ShowFatalError(1642);
        const int16_t dir = core::JoistDirectionOf(c.FloorCode);
        const int16_t kind = core::FloorKindOf(c.FloorCode);
        // Compared as whole N/m, so 2500 and 2500.3 do not count as mixed.
        const int32_t whole = RoundHalfEven(c.ShearStrength);
        if (first) {
            first = false;
            dir0 = dir, kind0 = kind, shear0 = whole;
            if (dir == 3) core::ShowFatalError(1643);
            Field(floor_field::kDirection).Index = OptionOfJoist(dir);
            core::SelectFloorKindOption(*this, kind);
            Field(floor_field::kShear).Text = FloorShearText(c.ShearStrength);
            return;
        }
        if (dir != dir0) SetMixed(floor_field::kDirection);
        if (kind != kind0) SetMixed(floor_field::kKind);
        if (whole != shear0) SetMixed(floor_field::kShear);
    });
    ShowMixedFields({floor_field::kDirection, floor_field::kKind, floor_field::kShear});
    EndLoad();
    // Must follow the loading: Ok writes the fields marked as edited, and filling them here is no
    // edit by the user.
    ClearEdited();
    PasteEnabled = propClipboard().Kind == clipboard_kind::kFloor;
    UpdateCopyButton();
}

// A field that was not edited keeps each cell's own value, so changing the direction of cells with
// different kinds leaves those kinds alone.
bool FloorPropModel::Ok() {
    auto& p = core::plan();
    const int16_t L = sel_.Level;
    const bool dirEdited = Edited(floor_field::kDirection), kindEdited = Edited(floor_field::kKind);
    int16_t dir = -1, kind = -1;
    if (dirEdited) {
        dir = JoistOfOption(Field(floor_field::kDirection).Index);
        if (dir < 0) core::ShowFatalError(1644);
    }
    if (kindEdited) {
        kind = core::FloorKindFromOptions(*this);
        if (kind < 0) core::ShowFatalError(1645);
    }
    // The 0 is a filler for an unedited field and is not written to a cell.
    const float shear = Edited(floor_field::kShear)
                            ? FloorShearFromText(Field(floor_field::kShear).Text).value_or(-1)
                            : 0;
    ForEachSelectedCell([&](int i, int j) {
        core::JoistPanelCell& c = p.JoistPanelGrid(L, i, j);
        if (dirEdited || kindEdited) {
            // A kind this level does not offer, or no direction, keeps the cell's own.
            const int16_t d = dir >= 0 ? dir : core::JoistDirectionOf(c.FloorCode);
            const int16_t k = kind >= 0 ? kind : core::FloorKindOf(c.FloorCode);
            c.FloorCode = static_cast<int16_t>(k + d);
        }
        if (Edited(floor_field::kShear)) c.ShearStrength = shear;
    });
    core::InvalidateResults(0);
    return true;
}

void FloorPropModel::Copy() {
    PropClipboard& h = propClipboard();
    int16_t dir = JoistOfOption(Field(floor_field::kDirection).Index);
    if (dir < 0) {
        core::ShowFatalError(1646);
        dir = 0;
    }
    int16_t kind = core::FloorKindFromOptions(*this);
    if (kind < 0) {
        core::ShowFatalError(1647);
        kind = core::FloorKindOf(h.FloorCode);  // the held kind stays
    }
    h.FloorCode = static_cast<int16_t>(kind + dir);
    // The copy holds what the box shows; a strength above 30 kN/m (a file's value: a typed one
    // is refused at OK) is held at 30, and the paste shows it so in the box before any OK.
    const std::string& shearText = Field(floor_field::kShear).Text;
    // Without this test 35 would have no stored value and fall back to -1, turning a strong floor
    // into "A".
    const std::optional<double> typed = core::TypedNumber(core::StripLineBreaks(shearText));
    h.FloorShear =
        typed && *typed > 30 ? int16_t{30000} : FloorShearFromText(shearText).value_or(-1);
    h.Kind = clipboard_kind::kFloor;
    PasteEnabled = true;
}

void FloorPropModel::Paste() {
    const PropClipboard& h = propClipboard();
    const int16_t dir = core::JoistDirectionOf(h.FloorCode);
    if (dir == 3) core::ShowFatalError(1643);
    const int option = OptionOfJoist(dir);
    if (option >= 0) PasteIndex(floor_field::kDirection, option);
    // Select sets the index without marking an edit, so the state before is kept for comparison. A
    // mixed field is marked even when the index stays the same, since the cells differ and OK must
    // write them all.
    const int before = Field(floor_field::kKind).Index;
    const bool mixed = Field(floor_field::kKind).Mixed;
    core::SelectFloorKindOption(*this, core::FloorKindOf(h.FloorCode));
    if (Field(floor_field::kKind).Index != before || mixed) MarkEdited(floor_field::kKind);
    PasteText(floor_field::kShear,
              h.FloorShear == -1
                  ? "A"
                  : core::FormatUpToDecimals(static_cast<float>(h.FloorShear / 1000.0), 3));
}

}  // namespace ui::members

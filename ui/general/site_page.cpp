// Tab 1 "建設地等": project texts, ground and seismic data, wind and snow.
#include "core/choice_lists.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/text.h"
#include "datafile/field_rules.h"
#include "ui/general/general_form.h"
#include "ui/general/page_support.h"

namespace uigeneral {

namespace sitepage {

// Builds the rows of one settings page and appends them to the caller's list. Each row carries a
// pair of functions: show copies a value from core::general() into the control's state, and store
// reads the state back into the same field. Four small builders cover the repeated shapes, and
// AddSiteRows spells out the rows that need their own conversion. The functions capture an index
// or a member pointer, not a value, so they work on the model as it stands when they are called.
// Error numbers are assigned once the rows are in place.
ItemRow ProjectText(int index, const char* label, int maxLength) {
    ItemRow row = TextRow(1010, index, 0, "Text10(" + std::to_string(index) + ")", label);
    row.text = true;
    row.maxLength = maxLength;
    const auto i = static_cast<std::size_t>(index);
    // The two directions clean the text differently: showing drops blanks at the right end, while
    // storing takes out line breaks. The index is captured by value because the function outlives
    // this call.
    row.show = [i](ControlState& s) { s.text = core::TrimRight(core::general().ProjectTexts[i]); };
    row.store = [i](const ControlState& s) {
        core::general().ProjectTexts[i] = core::StripLineBreaks(s.text);
    };
    return row;
}

// Ties a text box to one float field through a member pointer, so one builder serves several
// fields. The text is rebuilt from the float at each show, with at most four decimals.
ItemRow UpToFour(int code, const char* control, const char* label,
                 float core::GeneralItems::*item) {
    ItemRow row = TextRow(code, -1, 0, control, label);
    row.maxLength = 10;
    row.show = [item](ControlState& s) {
        s.text = core::FormatUpToDecimalsTrim(core::general().*item, 4);
    };
    row.store = [item](const ControlState& s) {
        core::general().*item = core::SingleOfBox(s.text);
    };
    return row;
}

// An editable combo of a single shown with exactly `decimals` decimals.
ItemRow FixedCombo(int code, const char* control, const char* label,
                   std::vector<std::string> choices, float core::GeneralItems::*item,
                   int decimals) {
    ItemRow row = TextRow(code, -1, 0, control, label);
    row.kind = ControlKind::EditCombo;
    row.choices = std::move(choices);
    // The number of decimals matters only for showing; store keeps what SingleOfBox reads from the
    // text. With two decimals a stored 0.2 appears as "0.20", which is how the choices of the
    // shear coefficient are spelled.
    row.show = [item, decimals](ControlState& s) {
        s.text = core::FormatFixedDecimals(core::general().*item, decimals);
    };
    row.store = [item](const ControlState& s) {
        core::general().*item = core::SingleOfBox(s.text);
    };
    return row;
}

ItemRow Percent(int index, const char* label, std::vector<std::string> choices) {
    ItemRow row = TextRow(1140, index, 0, "Combo14(" + std::to_string(index) + ")", label);
    row.kind = ControlKind::EditCombo;
    row.choices = std::move(choices);
    // Index 0 selects the long-term field and any other index the seismic one. The page calls this
    // with 0 and 1 only.
    auto item = index == 0 ? &core::GeneralItems::SnowLongTermPercent
                           : &core::GeneralItems::SnowSeismicPercent;
    // Both fallbacks also appear in the choices passed for their index: 70 in the long-term list
    // and 35 in the other.
    const int16_t fallback = index == 0 ? 70 : 35;
    row.show = [item, fallback](ControlState& s) {
        // Filled under the guard: the replacement marks nothing modified.
        auto& value = core::general().*item;
        // Showing the row can change the model: a stored 0 for index 0 becomes 70 before it is
        // formatted. The store has no such step, so a 0 that it writes stays until the row is
        // shown again.
        if (value <= 0) value = fallback;
        s.text = core::FormatInteger(value);
    };
    row.store = [item](const ControlState& s) { core::general().*item = core::ShortOfBox(s.text); };
    return row;
}

}  // namespace sitepage

void AddSiteRows(std::vector<ItemRow>& rows) {
    // The caller's list may already hold rows, so the place where this page begins is remembered
    // for the numbering at the end.
    const std::size_t first = rows.size();
    using namespace sitepage;
    using G = core::GeneralItems;
    // The index chooses the entry of ProjectTexts, while the order of these calls sets the order
    // of the rows. The two differ on purpose of layout: index 2 comes second and index 1 ninth.
    // Moving a call is harmless to the stored data, but changing its index ties the label to
    // another text.
    rows.push_back(ProjectText(0, "物件名", 0));
    rows.push_back(ProjectText(2, "建設主", 0));
    rows.push_back(ProjectText(5, "建築士資格", 80));
    rows.push_back(ProjectText(4, "構造設計者氏名", 80));
    rows.push_back(ProjectText(6, "所属建築士事務所", 80));
    rows.push_back(ProjectText(8, "郵便番号", 0));
    rows.push_back(ProjectText(9, "所在地", 0));
    rows.push_back(ProjectText(10, "電話番号", 0));
    rows.push_back(ProjectText(1, "建設場所", 0));
    rows.push_back(ProjectText(11, "主要用途", 80));
    rows.push_back(ProjectText(7, "コメント", 80));
    // Entry 3 has no field on the page: its box is filled but never shown.
    rows.push_back(ProjectText(3, "設計者", 0));
    // back() means the row just added, so these two settings must directly follow its push.
    rows.back().state.visible = false;
    rows.back().hidden = true;

    rows.push_back(UpToFour(1020, "Text11", "地盤許容応力度(kN/m2)", &G::SoilBearingCapacity));
    // Attaches the rule to the bearing-capacity row, and so has to come before the next push.
    rows.back().quantity = &datafile::SoilBearingRule();
    rows.push_back(UpToFour(1030, "Text12", "根入れ(ｍ)", &G::FootingEmbedment));
    rows.push_back(FixedCombo(1040, "Combo13", "せん断力係数", {"0.20", "0.25", "0.30", "0.35"},
                              &G::BaseShearCoefficient, 2));
    {
        // The list's values have one decimal; a value typed with more (0.85) is shown as it is
        // stored and used, never rounded to the list's form.
        ItemRow row = FixedCombo(1050, "Combo12", "地震地域係数",
                                 {"0.7", "0.8", "0.9", "1.0", "1.2"}, &G::SeismicZoneFactor, 1);
        // Replaces only the show function made by FixedCombo; its store stays in use, and the
        // single decimal passed above no longer has an effect. Had 0.85 been shown with one
        // decimal, storing that text again would have changed the value.
        row.show = [](ControlState& s) {
            s.text = core::FormatUpToDecimals(core::general().SeismicZoneFactor, 4);
        };
        rows.push_back(std::move(row));
    }
    {
        ItemRow row = TextRow(1090, -1, 0, "Combo15", "地盤種別");
        row.kind = ControlKind::ListCombo;
        const auto& names = core::choiceLists().SoilKindNames;
        // Names lie one place below their kind number, so kinds 1, 2 and 3 use entries 0 to 2 and
        // kind 13 uses entry 12.
        row.choices = {names[0], names[1], names[2], names[12]};
        row.show = [](ControlState& s) {
            const int16_t kind = core::general().SoilKind;
            // Kind 13 takes the fourth place in the list; kinds 1 to 3 sit one below their number.
            // The store below is the inverse, and both must change if the choices do.
            SetListIndex(s, kind == 13 ? 3 : kind - 1, 4);
        };
        // Any other list index is refused with its error number by the store below.
        row.store = [](const ControlState& s) {
            if (s.listIndex >= 0 && s.listIndex <= 2) {
                core::general().SoilKind = static_cast<int16_t>(s.listIndex + 1);
            } else if (s.listIndex == 3) {
                core::general().SoilKind = 13;
            } else {
                // SoilKind is not assigned on this path.
                core::ShowFatalError(1161);
            }
        };
        rows.push_back(std::move(row));
    }
    {
        ItemRow row = TextRow(1100, -1, 0, "HeavySnowCheck", "多雪地域");
        row.kind = ControlKind::Check;
        // Only -1 counts as set. A stored 1 would show as unchecked, and storing that state would
        // then write 0.
        row.show = [](ControlState& s) { s.checked = core::general().HeavySnowArea == -1 ? 1 : 0; };
        row.store = [](const ControlState& s) {
            core::general().HeavySnowArea = s.checked ? -1 : 0;
        };
        rows.push_back(std::move(row));
    }
    rows.push_back(
        CheckValueRow(1110, -1, 0, "Check12", "静岡県 建築構造設計指針", &G::ShizuokaGuideline));
    {
        ItemRow row = TextRow(1120, -1, 0, "Text13", "垂直積雪量 (cm)");
        row.maxLength = 10;
        row.quantity = &datafile::SnowDepthRule();
        row.show = [](ControlState& s) { s.text = core::FormatInteger(core::general().SnowDepth); };
        row.store = [](const ControlState& s) {
            core::general().SnowDepth = core::ShortOfBox(s.text);
        };
        rows.push_back(std::move(row));
    }
    rows.push_back(CheckValueRow(1115, -1, 0, "Check13",
                                 "86条6項に従い低減する(計算には使用しません)",
                                 &G::SnowArt86Reduction));
    rows.push_back(UpToFour(1130, "Text14", "積雪低減用屋根勾配", &G::SnowRoofSlope));
    rows.push_back(Percent(0, "長期積雪の低減値 (%)", {"60", "70", "80", "90", "100"}));
    rows.push_back(Percent(1, "短期積雪の低減値 (%)", {"35", "60", "70", "80", "90", "100"}));
    {
        ItemRow row = TextRow(1111, -1, 0, "SnowWText", "積雪の単位荷重(N/cm/m2)");
        row.maxLength = 4;
        row.show = [](ControlState& s) {
            s.text = core::FormatInteger(core::general().SnowUnitLoadInput);
        };
        // "9e99" fits the four characters: a value beyond the 16-bit range is refused.
        row.store = [](const ControlState& s) {
            core::general().SnowUnitLoadInput = core::ShortOfBox(s.text, 1, core::kShortRange);
        };
        rows.push_back(std::move(row));
    }
    {
        ItemRow row = TextRow(1060, -1, 0, "Combo3", "地表面粗度区分");
        row.kind = ControlKind::ListCombo;
        row.choices = {"１", "２", "３", "４"};
        row.show = [](ControlState& s) {
            // Roughness counts from 1 and the list from 0: category 3 is index 2. The store adds
            // the 1 back.
            SetListIndex(s, core::general().TerrainRoughness - 1, 4);
        };
        row.store = [](const ControlState& s) {
            core::general().TerrainRoughness = static_cast<int16_t>(s.listIndex + 1);
        };
        rows.push_back(std::move(row));
    }
    {
        ItemRow row = TextRow(1070, -1, 0, "Combo4", "基準風速 (m/s)");
        row.kind = ControlKind::EditCombo;
        row.choices = {"30", "32", "34", "36", "38", "40", "42", "44", "46"};
        row.show = [](ControlState& s) {
            s.text = core::FormatInteger(core::general().BaseWindSpeed);
        };
        // The combo is editable, so the text is read and not the list index; a speed outside the
        // choices can be typed.
        row.store = [](const ControlState& s) {
            core::general().BaseWindSpeed = core::ShortOfBox(s.text);
        };
        rows.push_back(std::move(row));
    }
    {
        ItemRow row = TextRow(1080, -1, 0, "Combo11", "風圧力に対する所要壁量");
        row.kind = ControlKind::EditCombo;
        row.choices = {"50", "55", "60", "65", "70", "75"};
        row.show = [](ControlState& s) {
            // The box works in hundredths of the stored value: 0.5 is multiplied to 50, the scale
            // of the choices. Show and store have to agree on this factor.
            s.text = TwoDigits(core::general().WindRequiredWallPerArea * 100);
        };
        row.store = [](const ControlState& s) {
            core::general().WindRequiredWallPerArea = core::SingleOfBox(s.text, 1, 100);
        };
        rows.push_back(std::move(row));
    }
    // Runs after the last push, when the rows with codes 1010, 1090 and 1140 are all in the list.
    // The 1161 given for 1090 is the number that the soil kind's store raises itself.
    NumberIndexErrors(rows, first, {{1010, 1101}, {1090, 1161}, {1140, 1102}});
}

}  // namespace uigeneral

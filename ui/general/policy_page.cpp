// Tab 8 "設計方針" (embedment, wall stiffness, deflection limits, joint options, the torsion
// method and the diagonal walls) and tab 9 " 等級 " (performance grades, the sill design and
// the cited references with their note).
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/text.h"
#include "ui/general/general_form.h"
#include "ui/general/page_support.h"

#include <functional>

namespace uigeneral {

namespace policypage {

using G = core::GeneralItems;

// A box for a float, reached through `item` as a reference, so one function serves both
// directions: show reads it and store assigns to it. It is called anew each time, so the row keeps
// no address in between. `decimals` limits the shown text; store does not use it.
ItemRow Decimals(int code, int index, int page, std::string control, std::string label,
                 std::function<float&()> item, int decimals) {
    ItemRow row = TextRow(code, index, page, std::move(control), std::move(label));
    row.maxLength = 10;
    row.show = [item, decimals](ControlState& s) {
        s.text = core::FormatUpToDecimalsTrim(item(), decimals);
    };
    row.store = [item](const ControlState& s) { item() = core::SingleOfBox(s.text); };
    return row;
}

// An option button of a group: ticked when the item maps to it, storing its own value.
ItemRow Option(int code, int index, int page, std::string control, std::string label,
               std::function<int()> selected, std::function<void()> store) {
    ItemRow row = TextRow(code, index, page, std::move(control), std::move(label));
    row.kind = ControlKind::Option;
    // `selected` gives the index of the button that matches the item, so the buttons of a group
    // can share one function and at most one is ticked. A result of -1 leaves the group without a
    // tick.
    row.show = [index, selected](ControlState& s) { s.checked = selected() == index ? 1 : 0; };
    // The state is ignored: a store writes this button's value even if s.checked is 0, so it must
    // run just for the chosen button.
    row.store = [store](const ControlState&) { store(); };
    return row;
}

// Grades are held from 1 and listed from 0: a stored 2 selects entry 1, and choosing entry 2
// stores 3. `count` must equal the number of choices, 2 or 3, since show bounds the index with it.
ItemRow GradeList(int index, std::string label, int count, int16_t G::*item) {
    ItemRow row =
        TextRow(9020, index, 8, "Combo24(" + std::to_string(index) + ")", std::move(label));
    row.kind = ControlKind::ListCombo;
    const auto& grades = core::choiceLists().GradeNames;
    row.choices = {"等級" + grades[1], "等級" + grades[2]};
    if (count == 3) row.choices.push_back("等級３");
    row.show = [item, count](ControlState& s) {
        SetListIndex(s, core::general().*item - 1, count);
    };
    row.store = [item](const ControlState& s) {
        // A negative index means nothing is selected, and the stored grade is kept; without the
        // test, -1 would store 0, which no entry stands for.
        if (s.listIndex >= 0) core::general().*item = static_cast<int16_t>(s.listIndex + 1);
    };
    return row;
}

}  // namespace policypage

// Appends the rows of page 7; pages count from 0, so this is tab 8. `first` marks where they
// begin, because the vector may already hold rows that the numbering at the end must not touch.
void AddPolicyRows(std::vector<ItemRow>& rows) {
    const std::size_t first = rows.size();
    using namespace policypage;
    {
        // Ticked: a small excess at the lowest storey is accepted (stored 0).
        ItemRow row = TextRow(8010, 0, 7, "Check80(0)", "最下階の少量のめり込みを許容する");
        row.kind = ControlKind::Check;
        row.show = [](ControlState& s) {
            s.checked = core::general().StrictLowestStoreyEmbedment == 0 ? 1 : 0;
        };
        // Inverted like show: ticking stores 0. CheckValueRow does not fit here, as it stores 1
        // for a tick.
        row.store = [](const ControlState& s) {
            core::general().StrictLowestStoreyEmbedment = static_cast<int16_t>(s.checked ? 0 : 1);
        };
        rows.push_back(std::move(row));
    }
    rows.push_back(CheckValueRow(8010, 1, 7, "Check80(1)", "短期のめり込みも検討する",
                                 &G::ShortTermEmbedmentCheck));
    {
        ItemRow row = TextRow(8020, -1, 7, "Combo72", "壁の剛性(剛性率) Ｐ×");
        row.kind = ControlKind::EditCombo;
        row.choices = {"120", "150"};
        row.show = [](ControlState& s) {
            s.text = core::FormatInteger(core::general().WallStiffnessFactor);
        };
        row.store = [](const ControlState& s) {
            core::general().WallStiffnessFactor = core::ShortOfBox(s.text);
        };
        rows.push_back(std::move(row));
    }
    rows.push_back(Decimals(
        8030, -1, 7, "Text71", "変形増大係数(長期)",
        []() -> float& { return core::general().DeflectionIncreaseFactor; }, 3));
    // The deflection grid: kinds in rows, cases in pairs of columns "1/" and "(cm)".
    static const char* const kKinds[] = {"小屋梁", "床梁", "片持ち梁"};
    static const char* const kCases[] = {"長期", "短期", "中長期", "積雪時"};
    for (int i = 0; i < 24; ++i) {
        // Each kind takes eight boxes in a row, two per case, while the arrays run through the
        // kinds first. Box 13 gives kind 1, case 2 and an odd column, so it is DeflectionLimits[1
        // + 3 * 2] = [7], labelled "床梁 中長期 (cm)"; box 12 beside it is DeflectionRatios[7].
        const int kind = i / 8;
        const int cas = (i % 8) / 2;
        const bool ratio = i % 2 == 0;
        const auto at = static_cast<std::size_t>(kind + 3 * cas);
        rows.push_back(Decimals(
            8040, i, 7, "Text72(" + std::to_string(i) + ")",
            std::string(kKinds[kind]) + " " + kCases[cas] + (ratio ? " 1/" : " (cm)"),
            [at, ratio]() -> float& {
                auto& g = core::general();
                return ratio ? g.DeflectionRatios[at] : g.DeflectionLimits[at];
            },
            3));
    }
    rows.push_back(Decimals(
        8040, 24, 7, "Text72(24)", "クリープ 長期 1/",
        []() -> float& { return core::general().CreepDeflectionRatio; }, 3));
    {
        const char* const captions[] = {
            "引抜き計算で直交壁の軸力を考慮する（混構造、許容応力度計算でのみ有効）\n",
            "上下で同一の位置にある柱の（柱脚金物/柱頭金物）が異なる場合は、大きい金物に合わせる",
            "荷重拾いを柱負担で行う（青本で根太レス、ポリゴン根太が無い場合のみ有効）",
            "横架材接合部の引抜き力の計算（許容耐力）"};
        // Read with the same index as the captions, so the two arrays must stay in the same order.
        int16_t G::*items[] = {&G::OrthogonalWallAxialForce, &G::MatchStackedColumnHardware,
                               &G::ColumnShareLoadPickup, &G::BeamJointPullOut};
        for (int i = 0; i <= 3; ++i) {
            rows.push_back(CheckValueRow(8070, i, 7, "Check81(" + std::to_string(i) + ")",
                                         captions[i], items[i]));
            // The first and the third are filled but never shown.
            if (i == 0 || i == 2) rows.back().hidden = true;
        }
    }
    {
        const char* const captions[] = {"［令第４６条１項］", "［令第４６条２項］", "［青本］",
                                        "［令第４６条２項］（ねじれ補正係数を1.0未満にしない）"};
        // Values stored by buttons 0 to 3, which do not follow the indexes: button 2 stores 256
        // and button 3 stores 2. The switch below is the inverse of this table, so a change to one
        // needs the matching change in the other.
        const int16_t methods[] = {0, 1, 256, 2};
        // The option a method selects; -1 none.
        auto selected = [] {
            switch (core::general().TorsionMethod) {
                case 0:
                    return 0;
                case 1:
                    return 1;
                case 2:
                    return 3;
                case 256:
                    return 2;
                default:
                    return -1;
            }
        };
        for (int i = 0; i <= 3; ++i) {
            const int16_t method = methods[i];
            rows.push_back(Option(8080, i, 7, "NjOption(" + std::to_string(i) + ")", captions[i],
                                  selected, [method] { core::general().TorsionMethod = method; }));
            // With 256 stored the hidden button is the ticked one, so the visible ones show no
            // tick.
            if (i == 2) rows.back().hidden = true;
        }
    }
    for (int i = 0; i <= 1; ++i) {
        ItemRow row = Option(
            8081, i, 7, "NanameOption(" + std::to_string(i) + ")",
            i == 0 ? "主軸（X方向/Y方向）のみ考慮する" : "両方向考慮する",
            [] { return int{core::general().DiagonalWallOption}; },
            [i] { core::general().DiagonalWallOption = static_cast<int16_t>(i); });
        // A value the options cannot show becomes 0 when shown.
        auto show = row.show;
        // The handler Option made is copied first and called from the new one that replaces it.
        // Showing this row can thus write to the settings: a stored 5 turns into 0 and the first
        // button is ticked.
        row.show = [show](ControlState& s) {
            auto& option = core::general().DiagonalWallOption;
            if (option != 0 && option != 1) option = 0;
            show(s);
        };
        rows.push_back(std::move(row));
    }
    // Comes last because each listed code must already have a row. 8020 and 8030 are not listed,
    // so their rows keep the indexError they were made with.
    NumberIndexErrors(rows, first,
                      {{8010, 1154}, {8040, 1118}, {8070, 1164}, {8080, 1155}, {8081, 1156}});
}

// Appends the rows of tab 9, page 8, except for the second note box, which goes to page 11.
void AddGradeRows(std::vector<ItemRow>& rows) {
    const std::size_t first = rows.size();
    using namespace policypage;
    const auto& references = core::choiceLists().DesignReferences;
    for (int i = 0; i <= 13; ++i) {
        // Row index, flag and reference name share one position, so DesignReferences and
        // ReferenceFlags both need at least 14 elements.
        const auto at = static_cast<std::size_t>(i);
        // This reference into the vector holds until the next row is added, since growth may move
        // the rows; it is used within one pass of the loop.
        ItemRow& row = rows.emplace_back(
            TextRow(8060, i, 8, "CheckBook(" + std::to_string(i) + ")", references[at]));
        row.kind = ControlKind::Check;
        row.show = [at](ControlState& s) {
            s.checked = core::general().ReferenceFlags[at] != 0 ? 1 : 0;
        };
        row.store = [at](const ControlState& s) {
            core::general().ReferenceFlags[at] = static_cast<int16_t>(s.checked ? 1 : 0);
        };
        // An empty reference and the seventh are never offered.
        if (references[at].empty() || i == 7) row.hidden = true;
    }
    for (int i = 0; i <= 1; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ItemRow row = TextRow(8061, i, i == 0 ? 8 : 11, "BookText(" + std::to_string(i) + ")", "");
        row.kind = ControlKind::MultiLineText;
        row.maxLength = 32000;
        row.show = [at](ControlState& s) { s.text = core::general().ReferenceBookTexts[at]; };
        row.store = [at](const ControlState& s) {
            core::general().ReferenceBookTexts[at] = s.text;
        };
        rows.push_back(std::move(row));
    }
    rows.push_back(CheckValueRow(9010, -1, 8, "Check91", "等級を表示", &G::PerformanceGradeMode));
    rows.push_back(GradeList(0, "耐震等級", 3, &G::SeismicGrade));
    rows.push_back(GradeList(1, "耐風等級", 2, &G::WindGrade));
    rows.push_back(GradeList(2, "耐積雪等級", 2, &G::SnowGrade));
    {
        ItemRow row = TextRow(9030, -1, 8, "Ddi_Combo", "土台樹種グループ");
        row.kind = ControlKind::ListCombo;
        const auto& grades = core::choiceLists().GradeNames;
        // GradeNames is read from element 1, in step with the stored group: 3 shows entry 2, "Ｊ" +
        // grades[3]. A group outside 1 to 3 shows the first entry.
        row.choices = {"Ｊ" + grades[1], "Ｊ" + grades[2], "Ｊ" + grades[3]};
        row.show = [](ControlState& s) {
            SetListIndex(s, core::general().SillSpeciesGroup - 1, 3);
        };
        row.store = [](const ControlState& s) {
            if (s.listIndex >= 0)
                core::general().SillSpeciesGroup = static_cast<int16_t>(s.listIndex + 1);
        };
        rows.push_back(std::move(row));
    }
    {
        ItemRow row = TextRow(9040, 0, 8, "Ddi_Text(0)", "土台材厚   (mm)");
        row.maxLength = 10;
        row.show = [](ControlState& s) {
            s.text = core::FormatInteger(core::general().SillThickness);
        };
        row.store = [](const ControlState& s) {
            core::general().SillThickness = core::ShortOfBox(s.text);
        };
        rows.push_back(std::move(row));
    }
    {
        ItemRow row = TextRow(9035, -1, 8, "Ddi_Combo2", "ｱﾝｶｰﾎﾞﾙﾄ径 (mm)");
        row.kind = ControlKind::ListCombo;
        row.choices = {"12", "16"};
        row.show = [](ControlState& s) {
            // Two sizes stand for whatever diameter is stored: 13 shows as 12 and 20 as 16.
            // Showing leaves the stored value alone, but a store from the list replaces it with
            // exactly 12 or 16.
            s.listIndex = core::general().AnchorBoltDiameter >= 16 ? 1 : 0;
        };
        row.store = [](const ControlState& s) {
            if (s.listIndex >= 0)
                core::general().AnchorBoltDiameter =
                    static_cast<int16_t>(s.listIndex == 1 ? 16 : 12);
        };
        rows.push_back(std::move(row));
    }
    {
        // Filled, never shown: the diameter is chosen in the list.
        ItemRow row = TextRow(9040, 1, 8, "Ddi_Text(1)", "");
        row.maxLength = 10;
        row.hidden = true;
        row.show = [](ControlState& s) {
            s.text = core::FormatInteger(core::general().AnchorBoltDiameter);
        };
        // Writes the same item as the list of code 9035, so a store here changes what that list
        // shows next.
        row.store = [](const ControlState& s) {
            core::general().AnchorBoltDiameter = core::ShortOfBox(s.text, 1, core::kShortRange);
        };
        rows.push_back(std::move(row));
    }
    rows.push_back(Decimals(
        9040, 2, 8, "Ddi_Text(2)", "Fc（木材） (N/mm2)",
        []() -> float& { return core::general().SillTimberFc; }, 4));
    rows.back().hidden = true;
    rows.push_back(Decimals(
        9040, 3, 8, "Ddi_Text(3)", "F （鉄筋） (N/mm2)",
        []() -> float& { return core::general().AnchorBoltSteelF; }, 4));
    rows.back().hidden = true;
    // The rows of 9040 were added on both sides of the 9035 list and still get the same number,
    // since the search goes by code. 9010, 9030 and 9035 have one row each with index -1 and are
    // not listed.
    NumberIndexErrors(rows, first, {{8060, 1120}, {8061, 1162}, {9020, 1121}, {9040, 1122}});
}

}  // namespace uigeneral

// Tab 2 "建物概要": storey count, structure form, the mixed structure's first-storey weight,
// the braced-frame option, the uses of the roof, the storeys and the other floor kinds, and
// the joist and rafter spacings. The other floor kinds k = 1..14 sit at entry k of their arrays.
#include "core/app_services.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/plan.h"
#include "core/text.h"

#include <functional>
#include "ui/general/general_form.h"
#include "ui/general/page_support.h"

namespace uigeneral {

namespace buildingpage {

// Turns use numbers into names in the order given. A position in such a list is therefore not a
// use number: in {3, 4, 0}, position 0 is use 3. This is why the use rows match by text.
std::vector<std::string> UseList(std::initializer_list<int> uses) {
    std::vector<std::string> names;
    for (int u : uses) names.push_back(core::choiceLists().UseNames[static_cast<std::size_t>(u)]);
    return names;
}

// A use combo: selected by the text of the stored use, stored as the use whose name is the
// chosen text. A stored use the list does not offer shows the first entry and stays.
ItemRow UseRow(int code, int index, std::string control, std::string label,
               std::vector<std::string> choices, std::function<int16_t&()> item) {
    ItemRow row = TextRow(code, index, 1, std::move(control), std::move(label));
    row.kind = ControlKind::ListCombo;
    row.choices = std::move(choices);
    // The show function keeps its own copy of the list, since the row, with its choices, is moved
    // about after this function returns.
    const std::vector<std::string> list = row.choices;
    row.show = [item, list](ControlState& s) {
        const auto& names = core::choiceLists().UseNames;
        // A negative stored use becomes a huge unsigned number in this cast, so the one test
        // against names.size() covers both ends of the range.
        const auto u = static_cast<std::size_t>(item());
        int at = -1;
        if (u < names.size())
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i] == names[u]) at = static_cast<int>(i);
        SetListIndex(s, at, static_cast<int>(list.size()));
        // The text must follow the index, because the store function reads only the text and
        // ignores listIndex.
        s.text = list[static_cast<std::size_t>(s.listIndex)];
    };
    // The name is looked up among all use names, not just the offered ones, so the result is a use
    // number and not a position in this combo. Line breaks are removed from the text before the
    // lookup.
    row.store = [item](const ControlState& s) {
        const auto& names = core::choiceLists().UseNames;
        item() = core::FindUseIndex(core::StripLineBreaks(s.text),
                                    std::vector<std::string>(names.begin(), names.end()));
    };
    return row;
}

}  // namespace buildingpage

void AddBuildingRows(std::vector<ItemRow>& rows) {
    // The vector may already hold rows of other pages; this marks where the rows added here begin,
    // for the numbering call at the end.
    const std::size_t first = rows.size();
    using namespace buildingpage;
    {
        ItemRow row = TextRow(2010, -1, 1, "Combo20", "建物規模");
        row.kind = ControlKind::ListCombo;
        const auto& names = core::choiceLists().StoreyCountNames;
        row.choices = {names[0], names[1], names[2]};
        // The count is stored from 1 and the list runs from 0: two storeys show as index 1, and
        // index 1 is stored as 2.
        row.show = [](ControlState& s) { SetListIndex(s, core::plan().StoreyCount - 1, 3); };
        row.store = [](const ControlState& s) {
            // With nothing selected the index is negative and the stored count is kept; otherwise
            // -1 would be written as 0 storeys.
            if (s.listIndex >= 0) core::plan().StoreyCount = static_cast<int16_t>(s.listIndex + 1);
        };
        rows.push_back(std::move(row));
    }
    {
        ItemRow row = TextRow(2020, -1, 1, "Combo21", "構造形態");
        row.kind = ControlKind::ListCombo;
        row.choices = {"木造", "１階ＲＣ造 ＋ ２、３階木造", "１階Ｓ造　 ＋ ２、３階木造"};
        // The structure kind is shifted by one in the same way, so the order of the three choices
        // is part of the stored data's meaning and must not be rearranged.
        row.show = [](ControlState& s) { SetListIndex(s, core::plan().StructureKind - 1, 3); };
        row.store = [](const ControlState& s) {
            if (s.listIndex >= 0)
                core::plan().StructureKind = static_cast<int16_t>(s.listIndex + 1);
        };
        rows.push_back(std::move(row));
    }
    {
        ItemRow row =
            TextRow(2030, -1, 1, "Mix1WeightText", "１階重量(kN)  0 => 上階木造部分の合計重量");
        row.maxLength = 10;
        row.show = [](ControlState& s) {
            // The weight is held at 1000 times the figure shown: a stored 12000 appears as 12.00.
            // The store function passes the same factor, and the two must stay equal.
            s.text = core::FormatFixedDecimals(core::general().LowerStructureWeight / 1000, 2);
        };
        row.store = [](const ControlState& s) {
            core::general().LowerStructureWeight = core::SingleOfBox(s.text, 1000);
        };
        rows.push_back(std::move(row));
    }
    rows.push_back(CheckValueRow(2040, -1, 1, "Check20", "告示第1791号1項（筋かい：特殊建築のみ）",
                                 &core::GeneralItems::Notice1791Bracing));
    for (int i = 0; i <= 1; ++i) {
        ItemRow row = TextRow(2080, i, 1, "NetaPitchText(" + std::to_string(i) + ")",
                              i == 0 ? "根太間隔(m)" : "たる木間隔(m)");
        row.maxLength = 10;
        // A pointer to member lets both spacings share one pair of functions. The general items
        // are fetched anew at each call, not captured.
        auto item = i == 0 ? &core::GeneralItems::JoistSpacing : &core::GeneralItems::RafterSpacing;
        row.show = [item](ControlState& s) {
            s.text = core::FormatFixedDecimals(core::general().*item, 3);
        };
        row.store = [item](const ControlState& s) {
            core::general().*item = core::SingleOfBox(s.text);
        };
        rows.push_back(std::move(row));
    }
    // The uses column: the roof, then the storeys from the top down.
    const auto storeyUses = UseList({0, 1, 2, 21, 22, 23, 24});
    // Entry 0 of StoreyUses is the roof and entries 1 to 4 are the storeys. The function returns a
    // reference because the row's store function assigns through it.
    rows.push_back(UseRow(2050, 0, "Combo22(0)", "屋根", UseList({3, 4, 0, 21, 22, 23, 24}),
                          []() -> int16_t& { return core::general().StoreyUses[0]; }));
    for (int s = 4; s >= 1; --s) {
        ItemRow row = UseRow(
            2050, s, "Combo22(" + std::to_string(s) + ")", FullWidthNumber(s) + "階", storeyUses,
            [s]() -> int16_t& { return core::general().StoreyUses[static_cast<std::size_t>(s)]; });
        if (s == 4) {
            // The fourth storey's row exists hidden and stores nothing.
            row.hidden = true;
            row.state.visible = false;
            row.store = nullptr;
        }
        rows.push_back(std::move(row));
    }
    const auto otherUses = UseList({0, 1, 2, 3, 4, 21, 22, 23, 24});
    // Each kind adds two rows in turn, its use and then its outdoor check, both with index k.
    for (int k = 1; k <= 14; ++k) {
        const auto i = static_cast<std::size_t>(k);
        rows.push_back(UseRow(2055, k, "Combo23(" + std::to_string(k) + ")",
                              "その他" + FullWidthNumber(k), otherUses,
                              [i]() -> int16_t& { return core::general().OtherFloorUses[i]; }));
        ItemRow row = TextRow(2060, k, 1, "Check21(" + std::to_string(k) + ")", "屋外");
        row.kind = ControlKind::Check;
        row.show = [i](ControlState& s) {
            // Any nonzero value shows as checked, but a check is written as -1, so a stored 1
            // turns into -1 once the row is stored.
            s.checked = core::general().OtherFloorOutdoor[i] != 0 ? 1 : 0;
        };
        row.store = [i](const ControlState& s) {
            core::general().OtherFloorOutdoor[i] = static_cast<int16_t>(s.checked ? -1 : 0);
        };
        rows.push_back(std::move(row));
    }
    // Must come after the last row is added. The four codes listed are those whose rows carry an
    // index; rows with index -1 are left out.
    NumberIndexErrors(rows, first, {{2050, 1103}, {2055, 1149}, {2060, 1104}, {2080, 1105}});
}

}  // namespace uigeneral

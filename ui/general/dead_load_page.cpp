// Tab 5 "固定荷重": the build-up texts of the dead loads, each in an editable combo whose list
// offers the preset build-ups; and the penthouse floor's combo of tab 11, which shares the
// floor presets. The page stores texts only: the loads are read out of them before a
// calculation.
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/text.h"
#include "ui/general/general_form.h"
#include "ui/general/page_support.h"

#include <functional>

namespace uigeneral {

namespace deadloadpage {

using RecordRef = std::function<core::DeadLoadRecord&()>;

ItemRow BuildUp(int code, int index, int page, std::string control, std::string label,
                std::vector<std::string> choices, RecordRef record) {
    ItemRow row = TextRow(code, index, page, std::move(control), std::move(label));
    row.kind = ControlKind::EditCombo;
    row.choices = std::move(choices);
    row.show = [record](ControlState& s) { s.text = core::TrimRight(record().Text); };
    row.store = [record](const ControlState& s) { record().Text = core::QuoteForData(s.text); };
    return row;
}

}  // namespace deadloadpage

void AddDeadLoadRows(std::vector<ItemRow>& rows) {
    const std::size_t first = rows.size();
    using namespace deadloadpage;
    const auto& lists = core::choiceLists();
    rows.push_back(BuildUp(5010, 0, 4, "FixWeightCombo(0)", "屋根", lists.RoofBuildUps,
                           []() -> core::DeadLoadRecord& { return core::general().RoofDeadLoad; }));
    rows.push_back(
        BuildUp(5010, 1, 4, "FixWeightCombo(1)", "天井", lists.CeilingBuildUps,
                []() -> core::DeadLoadRecord& { return core::general().CeilingDeadLoad; }));
    // Floors, inner walls and outer walls, each group from the fourth storey down; the
    // fourth storey's rows exist hidden and store nothing.
    struct Group {
        int first;  // the combo index of storey 1
        std::array<core::DeadLoadRecord, 5> core::GeneralItems::*records;
        const char* before;
        const char* after;
    };
    for (const Group& group : {Group{2, &core::GeneralItems::FloorDeadLoads, "", "階床"},
                               Group{6, &core::GeneralItems::InnerWallDeadLoads, "内壁", "階"},
                               Group{10, &core::GeneralItems::OuterWallDeadLoads, "外壁", "階"}}) {
        for (int s = 4; s >= 1; --s) {
            const int index = group.first + s - 1;
            const auto records = group.records;
            const auto storey = static_cast<std::size_t>(s);
            std::vector<std::string> choices = group.first == 6    ? lists.InnerWallBuildUps
                                               : group.first == 10 ? lists.OuterWallBuildUps
                                               : s == 1            ? lists.GroundFloorBuildUps
                                                                   : lists.FloorBuildUps;
            ItemRow row = BuildUp(5010, index, 4, "FixWeightCombo(" + std::to_string(index) + ")",
                                  group.before + FullWidthNumber(s) + group.after,
                                  std::move(choices), [records, storey]() -> core::DeadLoadRecord& {
                                      return (core::general().*records)[storey];
                                  });
            if (s == 4) {
                row.hidden = true;
                row.state.visible = false;
                row.store = nullptr;
            }
            rows.push_back(std::move(row));
        }
    }
    for (int k = 1; k <= 14; ++k) {
        const int index = 13 + k;
        const auto kind = static_cast<std::size_t>(k);
        rows.push_back(BuildUp(
            5010, index, 4, "FixWeightCombo(" + std::to_string(index) + ")",
            "その他" + FullWidthNumber(k), {lists.OtherLoadLines[kind - 1]},
            [kind]() -> core::DeadLoadRecord& { return core::general().OtherDeadLoads[kind]; }));
    }
    rows.push_back(
        BuildUp(11070, -1, 10, "FixWPentCombo", "ＰＨ床", lists.FloorBuildUps,
                []() -> core::DeadLoadRecord& { return core::general().PenthouseFloorDeadLoad; }));
    NumberIndexErrors(rows, first, {{5010, 1113}});
}

}  // namespace uigeneral

// Tab 4 "基本ﾃﾞｰﾀ" (heights, roof, floor and loft areas, the side areas of the shown set and the
// wind force coefficients) and tab 11 "ﾍﾟﾝﾄﾊｳｽ" (the penthouse's switches, heights, side areas
// and wind force coefficients).
//
// The fourth-storey boxes exist hidden and store nothing: the general items keep storeys 1..3.
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/plan.h"
#include "datafile/number_form.h"
#include "ui/general/general_form.h"
#include "ui/general/page_support.h"

#include <functional>

namespace uigeneral {

namespace basicdatapage {

using FloatRef = std::function<float&()>;

ItemRow Hidden(ItemRow row) {
    row.hidden = true;
    row.state.visible = false;
    row.store = nullptr;
    return row;
}

// A number in metres (or m2), shown with up to four decimals. `minStoreys` > 0: shown as "0"
// while the building has fewer storeys (the value typed is still stored).
ItemRow Metres(int code, int index, int page, std::string control, std::string label, FloatRef item,
               int minStoreys = 0) {
    ItemRow row = TextRow(code, index, page, std::move(control), std::move(label));
    row.show = [item, minStoreys](ControlState& s) {
        s.text =
            core::plan().StoreyCount < minStoreys ? "0" : core::FormatUpToDecimalsTrim(item(), 4);
    };
    row.store = [item](const ControlState& s) { item() = core::SingleOfBox(s.text); };
    return row;
}

// A number shown in the general form of a single (at most seven significant digits).
ItemRow Plain(int code, int index, int page, std::string control, std::string label,
              FloatRef item) {
    ItemRow row = TextRow(code, index, page, std::move(control), std::move(label));
    row.show = [item](ControlState& s) { s.text = datafile::FormatGeneralSingle(item()); };
    row.store = [item](const ControlState& s) { item() = core::SingleOfBox(s.text); };
    return row;
}

// A wind force coefficient: at least one decimal, at most six ("0.0", "1.25").
ItemRow WindCoefficient(int code, int index, int page, std::string control, std::string label,
                        FloatRef item) {
    ItemRow row = TextRow(code, index, page, std::move(control), std::move(label));
    row.show = [item](ControlState& s) { s.text = core::FormatUpToDecimals(item(), 6); };
    row.store = [item](const ControlState& s) { item() = core::SingleOfBox(s.text); };
    return row;
}

ItemRow MinusOneCheck(int code, int index, int page, std::string control, std::string label,
                      std::function<int16_t&()> item, bool tickedWhenNonZero) {
    ItemRow row = TextRow(code, index, page, std::move(control), std::move(label));
    row.kind = ControlKind::Check;
    row.show = [item, tickedWhenNonZero](ControlState& s) {
        s.checked = (tickedWhenNonZero ? item() != 0 : item() == -1) ? 1 : 0;
    };
    row.store = [item](const ControlState& s) {
        item() = static_cast<int16_t>(s.checked ? -1 : 0);
    };
    return row;
}

struct SideBox {
    int box;
    const char* label;
    int level;  // 0: the roof, one level above the top storey
    int part;   // 0 upper, 1 lower
    int minStoreys;
};

// Boxes from the roof down; boxes 5 and 6 are the fourth storey's.
constexpr SideBox kSideBoxes[] = {{7, "屋根", 0, 1, 0},     {6, "４階上部", 4, 0, 4},
                                  {5, "４階下部", 4, 1, 4}, {4, "３階上部", 3, 0, 3},
                                  {3, "３階下部", 3, 1, 3}, {2, "２階上部", 2, 0, 2},
                                  {1, "２階下部", 2, 1, 2}, {0, "１階上部", 1, 0, 0}};

// The flat index of a side area: set fastest, then level, part and direction; -1 when the
// level lies beyond the table.
int SideAreaAt(int set, int level, int part, int direction) {
    if (level < 0 || level > 5) return -1;
    return set + 2 * level + 12 * part + 24 * direction;
}

ItemRow SideArea(const SideBox& b, int direction, const int& shownSet) {
    const int code = direction == 0 ? 4070 : 4080;
    ItemRow row = TextRow(code, b.box, 3,
                          std::string(direction == 0 ? "SideAreaDivTextX(" : "SideAreaDivTextY(") +
                              std::to_string(b.box) + ")",
                          b.label);
    const SideBox box = b;
    const int* set = &shownSet;
    auto at = [box, direction, set]() {
        const int storeys = core::plan().StoreyCount;
        if (storeys < box.minStoreys) return -1;
        return SideAreaAt(*set, box.level == 0 ? storeys + 1 : box.level, box.part, direction);
    };
    row.show = [at](ControlState& s) {
        const int i = at();
        s.text = i < 0 ? "0"
                       : core::FormatUpToDecimalsTrim(
                             core::general().SideAreas[static_cast<std::size_t>(i)], 4);
    };
    row.store = [at](const ControlState& s) {
        const int i = at();
        if (i >= 0)
            core::general().SideAreas[static_cast<std::size_t>(i)] = core::SingleOfBox(s.text);
    };
    if (b.minStoreys == 4) row = Hidden(std::move(row));
    return row;
}

template <std::size_t N>
FloatRef Element(std::array<float, N> core::GeneralItems::*array, std::size_t i) {
    return [array, i]() -> float& { return (core::general().*array)[i]; };
}

}  // namespace basicdatapage

void AddBasicDataRows(std::vector<ItemRow>& rows, const int& sideAreaSet) {
    const std::size_t first = rows.size();
    using namespace basicdatapage;
    auto general = [](float core::GeneralItems::*item) {
        return FloatRef([item]() -> float& { return core::general().*item; });
    };
    using G = core::GeneralItems;
    // The height column from the top: storeys from the third down, each followed by the
    // difference of its beam tops.
    rows.push_back(Metres(4010, 0, 3, "Fh_Text(0)", "最高高さ", general(&G::MaxHeight)));
    rows.push_back(Metres(4010, 1, 3, "Fh_Text(1)", "軒高", general(&G::EaveHeight)));
    {
        // The fourth storey's height has no general item: the box shows "0".
        ItemRow row = TextRow(4010, 9, 3, "Fh_Text(9)", "４階階高");
        row.show = [](ControlState& s) { s.text = "0"; };
        rows.push_back(Hidden(std::move(row)));
    }
    rows.push_back(Metres(4010, 2, 3, "Fh_Text(2)", "３階階高", Element(&G::StoreyHeights, 3), 3));
    rows.push_back(
        Metres(4010, 12, 3, "Fh_Text(12)", "３階梁天端との差", Element(&G::BeamTopOffsets, 3)));
    rows.push_back(Metres(4010, 3, 3, "Fh_Text(3)", "２階階高", Element(&G::StoreyHeights, 2), 2));
    rows.push_back(
        Metres(4010, 13, 3, "Fh_Text(13)", "２階梁天端との差", Element(&G::BeamTopOffsets, 2)));
    rows.push_back(Metres(4010, 4, 3, "Fh_Text(4)", "１階階高", Element(&G::StoreyHeights, 1)));
    rows.push_back(
        Metres(4010, 10, 3, "Fh_Text(10)", "土台天端との差", Element(&G::BeamTopOffsets, 1)));
    rows.push_back(
        Metres(4010, 5, 3, "Fh_Text(5)", "GL-１階床高さ", Element(&G::StoreyHeights, 0)));
    rows.push_back(
        Metres(4010, 11, 3, "Fh_Text(11)", "GL-基礎天端", Element(&G::FoundationTopHeight, 0)));
    // Filled and stored, never shown.
    rows.push_back(Metres(4010, 6, 3, "Fh_Text(6)", "階高差", general(&G::StoreyHeightDifference)));
    rows.back().hidden = true;
    rows.back().state.visible = false;
    {
        ItemRow row = TextRow(4020, -1, 3, "Combo40", "屋根の形状");
        row.kind = ControlKind::ListCombo;
        const auto& names = core::choiceLists().RoofShapeNames;
        row.choices.assign(names.begin(), names.end());
        row.show = [](ControlState& s) { SetListIndex(s, core::general().RoofShape, 5); };
        row.store = [](const ControlState& s) {
            if (s.listIndex >= 0) core::general().RoofShape = static_cast<int16_t>(s.listIndex);
        };
        rows.push_back(std::move(row));
    }
    rows.push_back(
        Metres(4010, 7, 3, "Fh_Text(7)", "軒出(m) Ｘ方向", Element(&G::EaveOverhangs, 0)));
    rows.push_back(
        Metres(4010, 8, 3, "Fh_Text(8)", "軒出(m) Ｙ方向", Element(&G::EaveOverhangs, 1)));
    rows.push_back(
        Metres(4030, 0, 3, "RoofDegText(0)", "屋根勾配 Ｘ方向", Element(&G::RoofSlopes, 0)));
    rows.push_back(
        Metres(4030, 1, 3, "RoofDegText(1)", "屋根勾配 Ｙ方向", Element(&G::RoofSlopes, 1)));
    rows.push_back(MinusOneCheck(
        4040, -1, 3, "Check41", "重い屋根として設計する",
        []() -> int16_t& { return core::general().HeavyRoof; }, false));
    // Floor areas, loft areas and loft heights from the top storey down.
    for (int s = 4; s >= 1; --s) {
        const auto i = static_cast<std::size_t>(s);
        const std::string n = std::to_string(s);
        ItemRow area =
            Plain(4050, s, 3, "FloorAreaText(" + n + ")", FullWidthNumber(s) + "階床面積",
                  Element(&G::FloorAreas, s == 4 ? 0 : i));
        ItemRow loft =
            Plain(4110, s, 3, "FloorAreaExtAText(" + n + ")", FullWidthNumber(s) + "階ﾛﾌﾄ(m2)",
                  Element(&G::LoftAreas, s == 4 ? 0 : i));
        ItemRow height =
            Plain(4120, s, 3, "FloorAreaExthText(" + n + ")", FullWidthNumber(s) + "階ﾛﾌﾄ高(m)",
                  Element(&G::LoftHeights, s == 4 ? 0 : i));
        if (s == 4) {
            for (ItemRow* r : {&area, &loft, &height}) {
                *r = Hidden(std::move(*r));
                r->show = [](ControlState& st) { st.text = "0"; };
            }
        }
        rows.push_back(std::move(area));
        rows.push_back(std::move(loft));
        rows.push_back(std::move(height));
    }
    // The side areas of the shown set, with the wind force coefficients beside them.
    rows.push_back(MinusOneCheck(
        4060, -1, 3, "Check40", "46,87条を同一見付け面積で行う",
        []() -> int16_t& { return core::general().SharedSideAreas; }, false));
    for (int e = 0; e <= 4; ++e) {
        for (int d = 0; d <= 1; ++d) {
            const std::string name =
                std::string(d == 0 ? "WinCTextX(" : "WinCTextY(") + std::to_string(e) + ")";
            const auto at = static_cast<std::size_t>(e + 4 * d);
            ItemRow row = WindCoefficient(
                d == 0 ? 4090 : 4100, e, 3, name,
                e == 0 ? "風力係数 屋根" : FullWidthNumber(e) + "階風力係数",
                [at]() -> float& { return core::general().WindCoefficientInputs[at]; });
            if (e == 4) {
                row = Hidden(std::move(row));
                row.show = [](ControlState& st) { st.text = "0.0"; };
            }
            rows.push_back(std::move(row));
        }
    }
    for (const SideBox& b : kSideBoxes)
        for (int d = 0; d <= 1; ++d) rows.push_back(SideArea(b, d, sideAreaSet));
    NumberIndexErrors(rows, first,
                      {{4010, 1106},
                       {4030, 1107},
                       {4050, 1108},
                       {4070, 1109},
                       {4080, 1110},
                       {4090, 1111},
                       {4100, 1112},
                       {4110, 1145},
                       {4120, 1146}});
}

void AddPenthouseRows(std::vector<ItemRow>& rows) {
    const std::size_t first = rows.size();
    using namespace basicdatapage;
    {
        ItemRow row = MinusOneCheck(
            11010, 0, 10, "PentCheck(0)", "ペントハウス有",
            []() -> int16_t& { return core::plan().PenthouseOn; }, true);
        // The penthouse adds a storey: the storey names follow and the windows that list the
        // storeys close.
        row.store = [](const ControlState& s) {
            core::plan().PenthouseOn = static_cast<int16_t>(s.checked ? -1 : 0);
            core::SetStoreyNames(true);
        };
        rows.push_back(std::move(row));
    }
    rows.push_back(MinusOneCheck(
        11010, 1, 10, "PentCheck(1)", "偏心率を計算しない",
        []() -> int16_t& { return core::general().PenthouseNoEccentricity; }, true));
    rows.push_back(MinusOneCheck(
        11010, 2, 10, "PentCheck(2)", "水平構面の検定を行う",
        []() -> int16_t& { return core::general().PenthouseDiaphragmCheck; }, true));
    using G = core::GeneralItems;
    auto general = [](float G::*item) {
        return FloatRef([item]() -> float& { return core::general().*item; });
    };
    rows.push_back(
        Metres(11020, 0, 10, "PenthText(0)", "PH最高高さ(m)", general(&G::PenthouseMaxHeight)));
    rows.push_back(
        Metres(11020, 1, 10, "PenthText(1)", "PH階階高(m)", general(&G::PenthouseHeight)));
    rows.push_back(
        Plain(4050, 0, 10, "FloorAreaText(0)", "PH階床面積(m2)", general(&G::PenthouseFloorArea)));
    // Side areas from the roof down: box 2 the roof (level 1, lower part), box 1 the storey's
    // upper part, box 0 its lower part; the flat index is level + 2 part + 4 direction.
    struct PentBox {
        int box;
        const char* label;
        int flat;
    };
    for (const PentBox& b :
         {PentBox{2, "PH屋根", 3}, PentBox{1, "PH階上部", 0}, PentBox{0, "PH階下部", 2}}) {
        for (int d = 0; d <= 1; ++d) {
            const auto at = static_cast<std::size_t>(b.flat + 4 * d);
            rows.push_back(Metres(
                d == 0 ? 11030 : 11040, b.box, 10,
                std::string(d == 0 ? "SideAreaDivPentX(" : "SideAreaDivPentY(") +
                    std::to_string(b.box) + ")",
                b.label, [at]() -> float& { return core::general().PenthouseSideAreas[at]; }));
        }
    }
    for (int part = 1; part >= 0; --part) {
        for (int d = 0; d <= 1; ++d) {
            const auto at = static_cast<std::size_t>(part + 2 * d);
            rows.push_back(WindCoefficient(
                d == 0 ? 11050 : 11060, part, 10,
                std::string(d == 0 ? "WinCPentTextX(" : "WinCPentTextY(") + std::to_string(part) +
                    ")",
                part == 1 ? "風力係数 PH屋根" : "風力係数 PH階",
                [at]() -> float& { return core::general().PenthouseWindCoefficientInputs[at]; }));
        }
    }
    NumberIndexErrors(rows, first,
                      {{4050, 1108},
                       {11010, 1163},
                       {11020, 1132},
                       {11030, 1133},
                       {11040, 1134},
                       {11050, 1135},
                       {11060, 1136}});
}

}  // namespace uigeneral

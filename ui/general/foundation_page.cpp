// Tab 6 "使用材料" (the materials text) and tab 7 "許容応力度" (foundation, overturning,
// mat slab and the secondary design).
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/text.h"
#include "ui/general/general_form.h"
#include "ui/general/page_support.h"

namespace uigeneral {

namespace foundationpage {

using G = core::GeneralItems;

// A number in its own unit: `scale` converts the typed value into the stored one.
ItemRow Number(int code, int index, std::string control, std::string label, float G::*item,
               double scale, int decimals) {
    // 6 is the zero-based page, the one captioned "許容応力度" in TabCaptions.
    ItemRow row = TextRow(code, index, 6, std::move(control), std::move(label));
    row.maxLength = 10;
    // The function keeps a pointer to the member and not its value, so a later call reads the
    // project as it is then. The .* binds tighter than the division: with a scale of 1000 a stored
    // 12500 is formatted as 12.5, and store applies the same scale the other way.
    row.show = [item, scale, decimals](ControlState& s) {
        s.text =
            core::FormatUpToDecimals(static_cast<float>(core::general().*item / scale), decimals);
    };
    row.store = [item, scale](const ControlState& s) {
        core::general().*item = core::SingleOfBox(s.text, scale);
    };
    return row;
}

// The overturning frame in mm, typed in m. A typed value beyond the 32-bit field is held
// within the long range instead of overflowing.
ItemRow FrameLength(int code, int index, std::string control, std::string label,
                    std::array<int32_t, 2> G::*item, std::size_t direction) {
    ItemRow row = TextRow(code, index, 6, std::move(control), std::move(label));
    row.maxLength = 10;
    // Stored whole millimetres are shown in metres, and three decimals are just enough to show a
    // single millimetre: 4550 gives 4.55. The direction picks the array element, 0 for X and 1 for
    // Y.
    row.show = [item, direction](ControlState& s) {
        s.text = core::FormatUpToDecimals(
            static_cast<float>((core::general().*item)[direction]) / 1000, 3);
    };
    row.store = [item, direction](const ControlState& s) {
        (core::general().*item)[direction] = core::IntegerOfBox(s.text, 1000, core::kLongItemRange);
    };
    return row;
}

// A closed list whose zero-based position is what the project holds: choosing "24" for the
// concrete stores 2. Inserting or reordering choices would therefore change the meaning of values
// already stored.
ItemRow SlabList(int index, std::string label, std::vector<std::string> choices, int16_t G::*item) {
    ItemRow row =
        TextRow(7081, index, 6, "Combo74(" + std::to_string(index) + ")", std::move(label));
    row.kind = ControlKind::ListCombo;
    // Counted before the move below, after which the vector's size can no longer be relied on.
    const int count = static_cast<int>(choices.size());
    row.choices = std::move(choices);
    row.show = [item, count](ControlState& s) { SetListIndex(s, core::general().*item, count); };
    row.store = [item](const ControlState& s) {
        // With nothing selected the index is -1; the stored choice is then left as it was.
        if (s.listIndex >= 0) core::general().*item = static_cast<int16_t>(s.listIndex);
    };
    return row;
}

}  // namespace foundationpage

// Adds the one row of page 5. Showing passes the text through TrimRight, while storing takes the
// box's text as it stands.
void AddMaterialsRows(std::vector<ItemRow>& rows) {
    ItemRow row = TextRow(6010, -1, 5, "Text60", "使用材料");
    row.kind = ControlKind::MultiLineText;
    row.maxLength = 32000;
    row.show = [](ControlState& s) { s.text = core::TrimRight(core::general().SpecialLoadText); };
    row.store = [](const ControlState& s) { core::general().SpecialLoadText = s.text; };
    rows.push_back(std::move(row));
}

// Adds the rows of page 6. A code can cover fields of different kinds, told apart by index: under
// 7022 the indexes 2 and 3 are slab dimensions in cm, while 0 and 1 are frame widths held in mm.
// Code and index together must therefore stay unique.
void AddFoundationRows(std::vector<ItemRow>& rows) {
    // Taken before the first push_back: the list already holds the rows of other pages, and the
    // error numbers at the end are meant for those from here on.
    const std::size_t first = rows.size();
    using namespace foundationpage;
    {
        ItemRow row = TextRow(7010, -1, 6, "Combo70", "地業");
        row.kind = ControlKind::ListCombo;
        row.choices = {"布基礎", "べた基礎"};
        // The project counts the kinds from 1 and the list from 0. A stored 2 shows index 1,
        // "べた基礎", and choosing that stores 1 + 1 = 2. Storing is skipped at index -1, which would
        // give the kind 0.
        row.show = [](ControlState& s) { SetListIndex(s, core::general().FoundationKind - 1, 2); };
        row.store = [](const ControlState& s) {
            if (s.listIndex >= 0)
                core::general().FoundationKind = static_cast<int16_t>(s.listIndex + 1);
        };
        rows.push_back(std::move(row));
    }
    // Left column, top to bottom.
    rows.push_back(
        Number(7020, 4, "KisoTxt(4)", "基礎版面積      (m2)", &G::MatFoundationArea, 1, 2));
    // The weights are typed in kN and stored a thousand times larger, hence the scale: 85.5 is
    // held as 85500. The area, length, safety factor and slab dimensions use a scale of 1 and are
    // stored as typed.
    rows.push_back(
        Number(7020, 1, "KisoTxt(1)", "１階床重量      (kN)", &G::FirstFloorWeight, 1000, 2));
    rows.push_back(
        Number(7020, 2, "KisoTxt(2)", "基礎立上り部重量(kN)", &G::FoundationWallWeight, 1000, 2));
    rows.push_back(Number(7020, 5, "KisoTxt(5)", "スラブ重量      (kN)", &G::SlabWeight, 1000, 2));
    rows.push_back(
        Number(7020, 0, "KisoTxt(0)", "布基礎の全長    (m)", &G::StripFootingLength, 1, 1));
    rows.push_back(
        Number(7020, 6, "KisoTxt(6)", "積載荷重        (kN)", &G::FoundationLiveLoad, 1000, 2));
    rows.push_back(
        Number(7020, 3, "KisoTxt(3)", "基礎幅検討の安全率", &G::FootingSafetyFactor, 1, 1));
    rows.push_back(Number(7022, 2, "KisoTxtB(2)", "底版厚        t (cm)", &G::SlabThickness, 1, 2));
    rows.push_back(
        Number(7022, 3, "KisoTxtB(3)", "             dt (cm)", &G::SlabCoverDepth, 1, 2));
    // Right column.
    rows.push_back(
        SlabList(1, "コンクリート   Fc=", {"18", "21", "24", "27", "30"}, &G::SlabConcreteGrade));
    rows.push_back(Number(7020, 7, "KisoTxt(7)", "転倒基礎根入れ    (m)",
                          &G::OverturningFootingEmbedment, 1, 2));
    rows.push_back(Number(7020, 8, "KisoTxt(8)", "転倒基礎重量      (kN)",
                          &G::OverturningFootingWeight, 1000, 2));
    // Start and width of one direction share the index but not the code: 7023 is the start, 7022
    // the width. The last argument has to agree with that index, since it picks the direction in
    // the stored array.
    rows.push_back(FrameLength(7023, 0, "KisoTxtC(0)", "Ｘ方向転倒架構始点(m)",
                               &G::OverturningFrameStarts, 0));
    rows.push_back(FrameLength(7022, 0, "KisoTxtB(0)", "Ｘ方向転倒架構幅  (m)",
                               &G::OverturningFrameWidths, 0));
    rows.push_back(FrameLength(7023, 1, "KisoTxtC(1)", "Ｙ方向転倒架構始点(m)",
                               &G::OverturningFrameStarts, 1));
    rows.push_back(FrameLength(7022, 1, "KisoTxtB(1)", "Ｙ方向転倒架構幅  (m)",
                               &G::OverturningFrameWidths, 1));
    // ShowFoundationItems hides the indexes 0 and 2 of this code for a strip footing; the concrete
    // grade under index 1 is left out of that rule.
    rows.push_back(SlabList(0, "鉄筋", {"SR235", "SD295", "SD345"}, &G::SlabRebarGrade));
    rows.push_back(SlabList(2, "配筋", {"D10", "D13", "D10・D13", "D16"}, &G::SlabRebarChoice));
    // Secondary design.
    rows.push_back(CheckValueRow(7090, -1, 6, "Check73",
                                 "層間変形角（令１０９条の２の２）の計算を行う",
                                 &G::DriftAngleCheck));
    // This tick decides whether the rows below appear at all: Tick calls LayoutDriftItems for
    // 7030, which picks them by structure kind.
    rows.push_back(CheckValueRow(7030, -1, 6, "Check71", "２次設計を行う", &G::SecondaryDesign));
    {
        ItemRow row = TextRow(7040, -1, 6, "H1Text", "１階構造階高    (m)");
        row.maxLength = 10;
        row.show = [](ControlState& s) {
            s.text = core::FormatFixedDecimals(core::general().FirstStoreyHeight, 2);
        };
        row.store = [](const ControlState& s) {
            core::general().FirstStoreyHeight = core::SingleOfBox(s.text);
        };
        rows.push_back(std::move(row));
    }
    for (int i = 0; i <= 1; ++i) {
        ItemRow row = TextRow(7050, i, 6, "DeltaText(" + std::to_string(i) + ")",
                              i == 0 ? "地震時の変位 δx(cm)" : "地震時の変位 δy(cm)");
        row.maxLength = 10;
        const auto d = static_cast<std::size_t>(i);
        row.show = [d](ControlState& s) {
            // The project holds metres and the box shows centimetres: 0.0125 appears as 1.25. The
            // 1 and 100 given to SingleOfBox undo that factor when storing.
            s.text = core::FormatFixedDecimals(core::general().SeismicDisplacement[d] * 100, 2);
        };
        row.store = [d](const ControlState& s) {
            core::general().SeismicDisplacement[d] = core::SingleOfBox(s.text, 1, 100);
        };
        rows.push_back(std::move(row));
    }
    // Just the denominator is text and stored value; "1/" is a prefix outside the text. A limit of
    // 1/200 is held as 200, and a denominator that is not in the list can be typed.
    for (int i = 0; i <= 1; ++i) {
        ItemRow row = TextRow(7070, i, 6, "Combo71(" + std::to_string(i) + ")",
                              i == 0 ? "１階許容変形角" : "許容変形角");
        row.kind = ControlKind::EditCombo;
        row.prefix = "1/";
        row.choices = {"120", "150", "200"};
        const auto d = static_cast<std::size_t>(i);
        row.show = [d](ControlState& s) {
            s.text = core::FormatInteger(core::general().AllowableDriftDenominators[d]);
        };
        row.store = [d](const ControlState& s) {
            core::general().AllowableDriftDenominators[d] = core::ShortOfBox(s.text);
        };
        rows.push_back(std::move(row));
    }
    for (int i = 0; i <= 1; ++i) {
        ItemRow row = TextRow(7060, i, 6, "Check72(" + std::to_string(i) + ")",
                              i == 0 ? "Ｘ方向ルート２" : "Ｙ方向ルート２");
        row.kind = ControlKind::Check;
        const auto d = static_cast<std::size_t>(i);
        // Any nonzero value counts as ticked when shown, while a tick is stored as -1. Code that
        // compares the stored value with 1 would miss it.
        row.show = [d](ControlState& s) { s.checked = core::general().Route2[d] != 0 ? 1 : 0; };
        row.store = [d](const ControlState& s) { core::general().Route2[d] = s.checked ? -1 : 0; };
        rows.push_back(std::move(row));
    }
    {
        // Here the number itself is stored and not its place in the list, so a typed limit other
        // than the two offered is kept.
        ItemRow row = TextRow(7080, -1, 6, "Combo73", "偏心率判定値");
        row.kind = ControlKind::EditCombo;
        row.choices = {"0.15", "0.3"};
        row.show = [](ControlState& s) {
            s.text = core::FormatUpToDecimals(core::general().EccentricityLimit, 2);
        };
        row.store = [](const ControlState& s) {
            core::general().EccentricityLimit = core::SingleOfBox(s.text);
        };
        rows.push_back(std::move(row));
    }
    // Assigns the numbers StoreItem reports when a code exists but the index does not: 7020 with
    // index 9 leads to 1114. The page's other codes have a row of index -1, which accepts any
    // index, and so need no entry. A new indexed code belongs in this list.
    NumberIndexErrors(rows, first,
                      {{7020, 1114},
                       {7022, 1114},
                       {7023, 1114},
                       {7050, 1115},
                       {7060, 1116},
                       {7070, 1117},
                       {7081, 1119}});
}

}  // namespace uigeneral

// Tab 12 "基本設定" (beam sizes and sizing, hardware beams, section reductions, column and
// sill kinds, tenon, wall limits, floor shear capacities) and tab 13 "特殊設定" (check-ratio
// limits, beam-depth options, Ai values, added weights and forces, the zoning files).
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/typed_numbers.h"
#include "core/text.h"
#include "platform/ui.h"
#include "ui/general/general_form.h"
#include "ui/general/page_support.h"

#include <functional>

namespace uigeneral {

namespace settingspage {

using G = core::GeneralItems;
using ShortRef = std::function<int16_t&()>;
using FloatRef = std::function<float&()>;

// A length typed in cm and held in mm.
ItemRow Centimetres(int code, int index, std::string control, std::string label, ShortRef item,
                    std::vector<std::string> choices = {}) {
    // A held 105 shows as "10.5" and 120 as "12.0". The fixed single decimal is the form the
    // choices are written in, so a stored size reads like its list entry. With choices the box
    // becomes an EditCombo; without them it keeps the kind TextRow gave it.
    ItemRow row = TextRow(code, index, 11, std::move(control), std::move(label));
    row.maxLength = 10;
    if (!choices.empty()) {
        row.kind = ControlKind::EditCombo;
        row.choices = std::move(choices);
    }
    row.show = [item](ControlState& s) {
        s.text = core::FormatFixedDecimals(static_cast<float>(item()) / 10, 1);
    };
    row.store = [item](const ControlState& s) { item() = core::ShortOfBox(s.text, 10); };
    return row;
}

// A floor shear capacity typed in kN/m, held in N/m: at most 30 kN/m, rounded to a whole N/m.
// A value above 30 kN/m, or below what 16 bits hold, is refused, not held at the limit.
ItemRow ShearCapacity(int index, std::string label, FloatRef item) {
    ItemRow row =
        TextRow(12080, index, 11, "YBtext(" + std::to_string(index) + ")", std::move(label));
    row.maxLength = 10;
    // The item is a float, so the division keeps the fraction: 1960 N/m shows as 1.96.
    row.show = [item](ControlState& s) { s.text = core::FormatUpToDecimals(item() / 1000, 3); };
    row.store = [item](const ControlState& s) {
        // Tested before the conversion and the assignment, so a refused value leaves the item as
        // it was. 30 itself passes and becomes 30000, inside the 16-bit range; 31 throws with the
        // typed text.
        if (core::NumberOfBox(s.text) > 30) throw core::InvalidBoxValue{s.text};
        item() = static_cast<float>(core::ShortOfBox(s.text, 1000, core::kShortRange));
    };
    return row;
}

// A float box of page 12, held in the unit it is typed in. When the item is an array element, its
// position is captured inside `item`, so one maker serves single values and arrays.
ItemRow Number(int code, int index, std::string control, std::string label, FloatRef item,
               int decimals) {
    ItemRow row = TextRow(code, index, 12, std::move(control), std::move(label));
    row.maxLength = 10;
    row.show = [item, decimals](ControlState& s) {
        s.text = core::FormatUpToDecimals(item(), decimals);
    };
    row.store = [item](const ControlState& s) { item() = core::SingleOfBox(s.text); };
    return row;
}

// Show drops blanks at the end of the stored name without changing the item. Store takes out line
// breaks but does not trim.
ItemRow Name(int code, int index, std::string control, std::string label,
             std::function<std::string&()> item) {
    ItemRow row = TextRow(code, index, 12, std::move(control), std::move(label));
    row.text = true;
    row.maxLength = 30;
    row.show = [item](ControlState& s) { s.text = core::TrimRight(item()); };
    row.store = [item](const ControlState& s) { item() = core::StripLineBreaks(s.text); };
    return row;
}

}  // namespace settingspage

// Appends the rows of tab 12, page 11, in the order of the calls. That is not the order of the
// codes: the 13000 and 13010 rows stand between 12040 and 12050.
void AddBasicSettingsRows(std::vector<ItemRow>& rows) {
    const std::size_t first = rows.size();
    using namespace settingspage;
    const std::vector<std::string> widths = {"10.5", "12.0", "13.0", "13.5", "15.0", "17.0"};
    const std::vector<std::string> depths = {"10.5", "12.0", "13.0", "13.5", "15.0", "18.0",
                                             "21.0", "24.0", "27.0", "30.0", "33.0", "36.0",
                                             "39.0", "42.0", "45.0", "51.0", "60.0"};
    // Makes an accessor for one element of a two-element item. It captures the member pointer and
    // the position, not an address, so it goes through core::general() at each call. The index is
    // not checked, so it must be 0 or 1.
    auto element = [](std::array<int16_t, 2> G::*array, std::size_t i) {
        return ShortRef([array, i]() -> int16_t& { return (core::general().*array)[i]; });
    };
    auto single = [](int16_t G::*item) {
        return ShortRef([item]() -> int16_t& { return core::general().*item; });
    };
    rows.push_back(Centimetres(12020, 0, "Combo91(0)", "外周部梁幅　　　(cm)",
                               element(&G::BeamWidths, 0), widths));
    rows.push_back(Centimetres(12020, 1, "Combo91(1)", "内周部梁幅　　　(cm)",
                               element(&G::BeamWidths, 1), widths));
    // The control indexes do not follow the labels: 2 is the inner smallest depth.
    rows.push_back(Centimetres(12030, 0, "Combo92(0)", "外周最小梁せい　(cm)",
                               element(&G::MinBeamDepths, 0), depths));
    // Index 2 reaches element 1 of MinBeamDepths, while index 1 belongs to MaxBeamDepth, so the
    // row index cannot serve as the array position.
    rows.push_back(Centimetres(12030, 2, "Combo92(2)", "内周最小梁せい　(cm)",
                               element(&G::MinBeamDepths, 1), depths));
    rows.push_back(Centimetres(12030, 1, "Combo92(1)", "最大梁せい　　　(cm)",
                               single(&G::MaxBeamDepth), depths));
    rows.push_back(
        Centimetres(12040, -1, "KHtxt1", "梁せいの刻み　　(cm)", single(&G::BeamDepthStep)));
    {
        // Filled, never shown.
        const auto& lists = core::choiceLists();
        for (int i = 0; i <= 1; ++i) {
            ItemRow row = TextRow(13000, i, 11, "Combo94(" + std::to_string(i) + ")",
                                  i == 0 ? "梁梁 接合金物" : "柱梁 接合金物");
            row.kind = ControlKind::ListCombo;
            row.hidden = true;
            row.choices = {"なし"};
            // GradeNames is read from 1 to 6 and KanaLabels from 0 to 5. With "なし" in front that
            // makes seven entries, the count show passes to SetListIndex.
            for (int k = 0; k < 6; ++k)
                row.choices.push_back(
                    i == 0 ? "梁梁" + lists.GradeNames[static_cast<std::size_t>(k + 1)]
                           : "柱梁" + lists.KanaLabels[static_cast<std::size_t>(k)]);
            const auto at = static_cast<std::size_t>(i);
            row.show = [at](ControlState& s) {
                // The stored preset is the list position itself, with no shift by one: 0 is "なし".
                SetListIndex(s, core::general().JointHardwarePresets[at], 7);
            };
            row.store = [at](const ControlState& s) {
                core::general().JointHardwarePresets[at] = static_cast<int16_t>(s.listIndex);
            };
            rows.push_back(std::move(row));
        }
    }
    const char* const beamKinds[] = {"一般梁", "小梁", "はね出し梁"};
    for (int i = 0; i <= 2; ++i) {
        // Box 2 is element 3: element 2 is not the page's.
        const auto at = static_cast<std::size_t>(i == 2 ? 3 : i);
        ItemRow row = TextRow(13010, i, 11, "Check94(" + std::to_string(i) + ")", beamKinds[i]);
        row.kind = ControlKind::Check;
        row.show = [at](ControlState& s) {
            s.checked = core::general().HardwareBeamKinds[at] != 0 ? 1 : 0;
        };
        row.store = [at](const ControlState& s) {
            // A tick is stored as -1 here, while CheckValueRow stores 1. Show accepts any non-zero
            // value, so either form appears ticked, and a store turns a 1 into -1.
            core::general().HardwareBeamKinds[at] = static_cast<int16_t>(s.checked ? -1 : 0);
        };
        rows.push_back(std::move(row));
    }
    const char* const reductions[] = {"断面係数　　(Z)の低減率(%)", "断面積　　　(A)の低減率(%)",
                                      "断面2次ﾓｰﾒﾝﾄ(I)の低減率(%)"};
    int16_t G::*reductionItems[] = {&G::BeamModulusReduction, &G::BeamAreaReduction,
                                    &G::BeamInertiaReduction};
    for (int i = 0; i <= 2; ++i) {
        ItemRow row = TextRow(12050, i, 11, "Combo90(" + std::to_string(i) + ")", reductions[i]);
        row.kind = ControlKind::EditCombo;
        row.maxLength = 10;
        row.choices = {"0", "10", "20", "30", "40", "50"};
        // Copied out of the local array because the handlers can run after this function has
        // returned; they must not refer to reductionItems or to i.
        auto item = reductionItems[i];
        row.show = [item](ControlState& s) { s.text = core::FormatInteger(core::general().*item); };
        row.store = [item](const ControlState& s) {
            core::general().*item = core::ShortOfBox(s.text);
        };
        rows.push_back(std::move(row));
    }
    // Column and sill kinds: box 0 the penthouse (entry 4), boxes 1..3 storeys 1..3; box 4,
    // the fourth storey's, exists hidden without a list and stores nothing.
    for (int i = 0; i <= 4; ++i) {
        ItemRow row = TextRow(12060, i, 11, "Combokz2(" + std::to_string(i) + ")",
                              i == 0 ? "PH階柱土台の材種" : FullWidthNumber(i) + "階柱土台の材種");
        row.kind = ControlKind::ListCombo;
        // Leaving early, this row gets no choices, show or store. It is still pushed, so code
        // 12060 has an index 4, and NumberIndexErrors numbers it like the other four.
        if (i == 4) {
            row.hidden = true;
            row.state.visible = false;
            rows.push_back(std::move(row));
            continue;
        }
        row.choices = HexKindNames();
        const auto at = static_cast<std::size_t>(i == 0 ? 4 : i);
        row.show = [at](ControlState& s) {
            // Kinds are held as 1 to 12 against entries 0 to 11: a stored 10 selects entry 9, "A".
            // The 12 must match the number of names from HexKindNames; a value outside the range
            // shows the first kind.
            SetListIndex(s, core::general().ColumnSillGrades[at] - 1, 12);
        };
        row.store = [at](const ControlState& s) {
            if (s.listIndex >= 0)
                core::general().ColumnSillGrades[at] = static_cast<int16_t>(s.listIndex + 1);
        };
        rows.push_back(std::move(row));
    }
    // The two boxes form one size, with "×" as the second label; each is its own element of
    // TenonSize in mm, so a held 30 shows as "3.0".
    for (int i = 0; i <= 1; ++i)
        rows.push_back(Centimetres(12070, i, "KHtxt2(" + std::to_string(i) + ")",
                                   i == 0 ? "ほぞ寸法 (cm)" : "×",
                                   element(&G::TenonSize, static_cast<std::size_t>(i))));
    // Index 1 is pushed before index 0, so the roof comes first among the rows while its control
    // keeps the number 1.
    rows.push_back(ShearCapacity(1, "屋根／天井",
                                 []() -> float& { return core::general().RoofShearStrength; }));
    rows.push_back(ShearCapacity(0, "３／２階床",
                                 []() -> float& { return core::general().FloorShearStrength; }));
    {
        ItemRow row = TextRow(12090, 0, 11, "Combo93(0)", "壁倍率の上限");
        row.kind = ControlKind::EditCombo;
        row.maxLength = 10;
        row.choices = {"5", "7", "10"};
        row.show = [](ControlState& s) {
            s.text = std::to_string(core::general().WallMultiplierLimit);
        };
        row.store = [](const ControlState& s) {
            core::general().WallMultiplierLimit = core::ShortOfBox(s.text, 1, core::kShortRange);
        };
        rows.push_back(std::move(row));
    }
    {
        // A separate item from the WallStiffnessFactor of tab 8, though the captions are much
        // alike; a store to one leaves the other unchanged.
        ItemRow row = TextRow(12090, 1, 11, "Combo93(1)", "壁の剛性　Ｐ×");
        row.kind = ControlKind::ListCombo;
        row.choices = {"120", "150"};
        row.show = [](ControlState& s) {
            // A value other than 120 shows as "150", even 100. Showing does not change it, but a
            // store from the list writes 120 or 150.
            s.listIndex = core::general().KhWallStiffnessFactor == 120 ? 0 : 1;
        };
        row.store = [](const ControlState& s) {
            if (s.listIndex >= 0)
                core::general().KhWallStiffnessFactor =
                    static_cast<int16_t>(s.listIndex == 0 ? 120 : 150);
        };
        rows.push_back(std::move(row));
    }
    // Lists the codes whose rows carry an index; 12040 has a single row with index -1 and is left
    // out.
    NumberIndexErrors(rows, first,
                      {{12020, 1138},
                       {12030, 1139},
                       {12050, 1140},
                       {12060, 1141},
                       {12070, 1142},
                       {12080, 1143},
                       {12090, 1144},
                       {13000, 1147},
                       {13010, 1148}});
}

// Appends the rows of tab 13, page 12. Number and Name set that page themselves; the rows made
// from TextRow here pass it.
void AddSpecialSettingsRows(std::vector<ItemRow>& rows) {
    const std::size_t first = rows.size();
    using namespace settingspage;
    const char* const options[] = {"梁せいの算定で、受け梁のせいに合わせる",
                                   "梁せいの算定で、引抜き詳細法で適応外とならない梁せいにする"};
    for (int i = 0; i <= 1; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ItemRow row = TextRow(13020, i, 12, "hsAdjustCheck(" + std::to_string(i) + ")", options[i]);
        row.kind = ControlKind::Check;
        row.show = [at](ControlState& s) {
            s.checked = core::general().BeamDepthOptions[at] != 0 ? 1 : 0;
        };
        row.store = [at](const ControlState& s) {
            core::general().BeamDepthOptions[at] = static_cast<int16_t>(s.checked ? -1 : 0);
        };
        rows.push_back(std::move(row));
    }
    const char* const checks[] = {"", "曲げ", "せん断", "たわみ"};
    for (int term = 0; term <= 1; ++term) {
        for (int i = 1; i <= 3; ++i) {
            // BeamRatioLimits holds the three "長期" limits, then the three "短期" ones. Term 1 with i
            // = 2 gives 2 - 1 + 3 = 4, the "せん断 短期" limit. The boxes count from 1, hence the empty
            // first entry in `checks`.
            const auto at = static_cast<std::size_t>(i - 1 + 3 * term);
            rows.push_back(Number(
                term == 0 ? 13030 : 13040, i,
                std::string(term == 0 ? "HariMaxJgTextL(" : "HariMaxJgTextS(") + std::to_string(i) +
                    ")",
                std::string(checks[i]) + (term == 0 ? " 長期" : " 短期"),
                [at]() -> float& { return core::general().BeamRatioLimits[at]; }, 3));
        }
    }
    rows.push_back(Number(
        13041, -1, "HariMaxJgTextK", "金物工法 検定比",
        []() -> float& { return core::general().BeamHardwareRatioLimit; }, 3));
    const char* const columnChecks[] = {"", "長期", "短期", "軸力＋曲げ"};
    for (int i = 1; i <= 3; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        rows.push_back(Number(
            13042, i, "HashiraMaxJgText(" + std::to_string(i) + ")", columnChecks[i],
            [at]() -> float& { return core::general().ColumnRatioLimits[at]; }, 3));
    }
    for (int d = 0; d <= 1; ++d) {
        for (int s = 4; s >= 1; --s) {
            // X takes elements 0 to 3 and Y 4 to 7, lowest storey first: storey 3 in Y is 3 - 1 +
            // 4 = 6. The loop runs downwards, so the rows start with the top storey.
            const auto at = static_cast<std::size_t>(s - 1 + 4 * d);
            rows.push_back(Number(
                d == 0 ? 14010 : 14020, s,
                std::string(d == 0 ? "AiTextX(" : "AiTextY(") + std::to_string(s) + ")",
                FullWidthNumber(s) + (d == 0 ? "階 Ｘ方向" : "階 Ｙ方向"),
                [at]() -> float& { return core::general().AiInputs[at]; }, 5));
        }
    }
    for (int s = 3; s >= 1; --s) {
        // Here the storey number is the element itself, unlike the Ai values with their s - 1, so
        // storey 3 needs arrays of at least four elements and element 0 has no row.
        const auto at = static_cast<std::size_t>(s);
        const std::string n = std::to_string(s);
        const std::string storey = FullWidthNumber(s) + "階";
        rows.push_back(
            Name(14030, s, "extWtnTxt(" + n + ")", storey + " 荷重名称",
                 [at]() -> std::string& { return core::general().AddedWeightNames[at]; }));
        // The label gives this load in N and the seismic force below in kN. Neither row converts,
        // so the items hold different units: a force typed as 1.5 is held as 1.5, not 1500.
        rows.push_back(Number(
            14040, s, "extWtTxt(" + n + ")", storey + " 荷重(N)",
            [at]() -> float& { return core::general().AddedWeights[at]; }, 5));
        rows.push_back(
            Name(14050, s, "extW2nTxt(" + n + ")", storey + " 名称",
                 [at]() -> std::string& { return core::general().AddedSeismicForceNames[at]; }));
        rows.push_back(Number(
            14060, s, "extW2Txt(" + n + ")", storey + " 地震力(kN)",
            [at]() -> float& { return core::general().AddedSeismicForces[at]; }, 5));
    }
    for (int i = 0; i <= 1; ++i) {
        const auto at = static_cast<std::size_t>(i);
        ItemRow row =
            TextRow(14070, i, 12, "SkipText(" + std::to_string(i) + ")", i == 0 ? "Ａ" : "Ｂ");
        // Trimmed both when shown and when stored, so blanks around a path do not reach the item
        // from this box.
        row.show = [at](ControlState& s) { s.text = core::Trim(core::general().ZoneFiles[at]); };
        row.store = [at](const ControlState& s) {
            core::general().ZoneFiles[at] = core::Trim(s.text);
        };
        rows.push_back(std::move(row));
    }
    // Codes may share a number, as 13030, 13040 and 13042 share 1151, but each needs its own pair
    // because the match is by code. 13041 has one row with index -1 and is left out.
    NumberIndexErrors(rows, first,
                      {{13020, 1150},
                       {13030, 1151},
                       {13040, 1151},
                       {13042, 1151},
                       {14010, 1152},
                       {14020, 1153},
                       {14030, 1159},
                       {14050, 1159},
                       {14040, 1160},
                       {14060, 1160},
                       {14070, 1165}});
}

std::string ZoneFilesCaption() {
    return "ゾーニング検討ファイル (" + core::app().ProgramTitle + " 別データ)";
}

// Describes the file dialog without opening it; ChooseZoneFile hands the result to the chooser it
// was given. The starting folder follows the data path of the moment.
ZoneFileRequest ZoneFileDialogRequest() {
    ZoneFileRequest request;
    request.title = "ファイルの選択";
    request.filter = "Data File(*.Jdt)|*.Jdt|All Files(*.*)|*.*|";
    request.defaultExtension = "Jdt";
    request.flags = 4101;
    request.filterIndex = 1;
    const std::string& path = core::app().CurrentDataPath;
    const std::string name = core::FileNamePart(path);
    // Equal sizes mean that the path has no folder part; the whole path is then taken, which lets
    // the test below recognise "無題". Otherwise the name is cut off and the separator stays:
    // "C:\data\a.Jdt" less its five-character name leaves "C:\data\".
    const std::string folder =
        name.size() == path.size() ? path : path.substr(0, path.size() - name.size());
    request.initialFolder = folder == "無題" || folder.empty() ? core::app().WorkFolder : folder;
    return request;
}

// Asks the given chooser for a file and passes its path to box `index` of code 14070. True means
// that Type was called; a bad index, an empty chooser, no choice, an empty path or a .BAK file
// gives false before that.
bool GeneralForm::ChooseZoneFile(int index, const ZoneFileChooser& choose) {
    if (index < 0 || index > 1 || !choose) return false;
    const auto chosen = choose(ZoneFileDialogRequest());
    if (!chosen || chosen->empty()) return false;
    const auto dot = chosen->find_last_of('.');
    // Upper case lets the test catch ".bak" and ".Bak" too. The dot belongs to the extension:
    // "plan.bak" gives ".BAK". A path without a dot gives an empty string and is accepted.
    const std::string extension =
        dot == std::string::npos ? "" : core::UpperCase(chosen->substr(dot));
    if (extension == ".BAK") {
        platform::ui().MessageBox("拡張子 .BAK は使用できません", core::app().ProductName,
                                  platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        return false;
    }
    // Code and index name a row built by AddSpecialSettingsRows, which has indexes 0 and 1; the
    // range test at the top must follow if rows are added there.
    Type(14070, index, *chosen);
    return true;
}

}  // namespace uigeneral

/*
 * Keeps the general-items form as one list of rows, where a row ties an item code and index to a
 * control's state and to the functions that show and store it. Fill carries the project's data
 * into the rows while GeneralFormLoading is -1. Type, Choose and Tick put the user's input into a
 * row, have StoreItem write it to the project and invalidate the results, and refresh the items
 * that depend on it. StoreItem does nothing under the loading flag, so showing a value does not
 * write it back. The tab order at the end refers to the controls by name.
 */
#include "ui/general/general_form.h"

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"
#include "core/text.h"
#include "core/typed_numbers.h"

#include <stdexcept>
#include <utility>

namespace uigeneral {

// The position is the page number the rows carry, so 5 is "使用材料" and 6 "許容応力度". The 13 captions
// must stay in step with the 13 pages of GeneralTabOrder.
const std::vector<std::string>& TabCaptions() {
    static const std::vector<std::string> captions = {
        "建設地等", "建物概要", "ｸﾞﾘｯﾄﾞ", "基本ﾃﾞｰﾀ", "固定荷重", "使用材料", "許容応力度",
        "設計方針", " 等級 ",   " 金物 ", "ﾍﾟﾝﾄﾊｳｽ",  "基本設定", "特殊設定"};
    return captions;
}

// The order of these calls is the order in which Fill shows the rows and FirstWrongRow searches
// them. It is not quite the tab order: the grid rows follow the dead loads, although their tab
// comes earlier.
GeneralForm::GeneralForm() {
    AddSiteRows(rows_);
    AddBuildingRows(rows_);
    AddBasicDataRows(rows_, sideAreaSet_);
    AddDeadLoadRows(rows_);
    AddGridRows(rows_);
    AddMaterialsRows(rows_);
    AddFoundationRows(rows_);
    AddPolicyRows(rows_);
    AddGradeRows(rows_);
    AddHardwareRows(rows_);
    AddPenthouseRows(rows_);
    AddBasicSettingsRows(rows_);
    AddSpecialSettingsRows(rows_);
}

// A row of index -1 stands for a control without an index and answers to whatever index is asked.
// The result points into rows_, so it would dangle if the list grew while someone held it. Null
// means that no row fits.
ItemRow* GeneralForm::Find(int code, int index) {
    for (ItemRow& row : rows_)
        if (row.code == code && (row.index == index || row.index == -1)) return &row;
    return nullptr;
}

// Compares the whole name with its index, such as "KisoTxt(4)", the spelling the tab order uses as
// well.
ItemRow* GeneralForm::FindControl(const std::string& control) {
    for (ItemRow& row : rows_)
        if (row.control == control) return &row;
    return nullptr;
}

// For items the form's own rules depend on. The callers read the state straight away, so a missing
// row throws instead of giving a null pointer.
ControlState& GeneralForm::State(int code, int index) {
    ItemRow* row = Find(code, index);
    if (row == nullptr) throw std::out_of_range("no control for item " + std::to_string(code));
    return row->state;
}

// Shows the project in the rows and then applies the rules that depend on them. The flag is reset
// on the exception path too before the exception goes on, because a flag left at -1 would make
// StoreItem ignore all later input. The optional view function runs last, still under the flag.
void GeneralForm::Fill(const std::function<void()>& view) {
    auto& a = core::app();
    a.GeneralFormLoading = -1;
    try {
        // One set serving both uses shows set 0. The boxes are not saved first: they are
        // about to show the data as it stands.
        if (core::general().SharedSideAreas == -1) sideAreaSet_ = 0;
        // A box holding a text that was not stored keeps it: the user still has to mend it.
        for (ItemRow& row : rows_)
            if (row.show && !row.state.wrong) row.show(row.state);
        grid_.Load();
        // These rules read states that the loop above has just filled, the tick of 1100 and the
        // choice of 7010, so they cannot come earlier.
        ShowSnowItems();
        ShowFoundationItems();
        ApplyStructureKind();
        if (view) view();
    } catch (...) {
        a.GeneralFormLoading = 0;
        throw;
    }
    a.GeneralFormLoading = 0;
}

// The text goes into the row first because StoreItem takes it from there. A pair without a row is
// still passed on, so that StoreItem reports it.
void GeneralForm::Type(int code, int index, const std::string& text) {
    if (ItemRow* row = Find(code, index)) row->state.text = text;
    StoreItem(code, index);
}

void GeneralForm::Choose(int code, int index, int listIndex) {
    if (ItemRow* row = Find(code, index)) {
        row->state.listIndex = listIndex;
        // An index outside the choices, such as -1 for no selection, is recorded in listIndex, but
        // the row's text stays what it was.
        if (listIndex >= 0 && listIndex < static_cast<int>(row->choices.size()))
            row->state.text = row->choices[static_cast<std::size_t>(listIndex)];
    }
    // The foundation rule reads the list index just set and can run before the store. The calls
    // for 2010 and 2020 come after it: ApplyStructureKind takes the kind from the plan and not
    // from the row.
    if (code == 7010) ShowFoundationItems();
    StoreItem(code, index);
    if (code == 2010 && core::app().GeneralFormLoading != -1) core::SetStoreyNames(true);
    if (code == 2020) ApplyStructureKind();
}

void GeneralForm::Tick(int code, int index, bool ticked) {
    ItemRow* target = Find(code, index);
    if (target && target->kind == ControlKind::Option) {
        // Only a tick stores; the group's other buttons clear.
        if (!ticked) return;
        // Option rows with the same code form one group. The others are cleared without being
        // stored, since the store of the ticked row carries the choice. shownChanged_ records that
        // rows the user did not click have changed.
        for (ItemRow& row : rows_)
            if (row.code == code && &row != target && row.state.checked) {
                row.state.checked = 0;
                shownChanged_ = true;
            }
    }
    if (target) target->state.checked = ticked ? 1 : 0;
    if (code == 1100) ShowSnowItems();
    // One set serving both uses is shown as set 0, so the form leaves set 1 here. The tick itself
    // is not stored yet; showing row 4060 again at this point would bring back the old value,
    // which is why ShowSideAreaBoxes leaves it out.
    if (code == 4060 && sideAreaSet_ == 1) SwitchSideAreaSet();
    StoreItem(code, index);
    if (code == 7030) LayoutDriftItems();
    if (code == 8080) core::ApplyTorsionMethod();
}

// Writes one row to the project. The loop notes any row of the code in known and the matching one
// in target, so an unknown code reports 1199, but a known code with a wrong index reports that
// row's own indexError. A row without a store function writes nothing and still invalidates the
// results.
void GeneralForm::StoreItem(int code, int index) {
    if (core::app().GeneralFormLoading == -1) return;
    const ItemRow* known = nullptr;
    ItemRow* target = nullptr;
    for (ItemRow& row : rows_) {
        if (row.code != code) continue;
        known = &row;
        if (row.index == -1 || row.index == index) {
            target = &row;
            break;
        }
    }
    if (!known) {
        core::ShowFatalError(1199);
    } else if (target == nullptr) {
        core::ShowFatalError(static_cast<int16_t>(known->indexError));
    } else if (target->store) {
        // The quantity judges numbers alone; a text that is no number goes on to StoreBox. Either
        // refusal marks the row wrong and returns before InvalidateResults, because the project
        // has not changed.
        const std::optional<double> typed = core::TypedNumber(target->state.text);
        if (target->quantity && typed && !target->quantity->Takes(*typed)) {
            target->state.wrong = true;
            return;
        }
        // Assigned in both directions: a successful store clears an earlier mark, and with it Fill
        // may show the row afresh again.
        target->state.wrong = !core::StoreBox([target] { target->store(target->state); });
        if (target->state.wrong) return;  // nothing was stored: the project is as it was
    }
    core::InvalidateResults(0);
}

// Wrong rows that are not on view are passed over, as the user could not reach the box to mend it.
// First means first in the list built by the constructor.
const ItemRow* GeneralForm::FirstWrongRow() const {
    for (const ItemRow& row : rows_)
        if (row.state.wrong && row.state.visible && !row.hidden) return &row;
    return nullptr;
}

namespace {

// A pair that no row answers to is silently ignored, unlike in State.
void SetVisible(GeneralForm& form, int code, int index, bool visible) {
    if (ItemRow* row = form.Find(code, index)) row->state.visible = visible;
}

}  // namespace

// Reads the tick from the row and not from the project, so Tick can call it before the value is
// stored.
void GeneralForm::ShowSnowItems() {
    const bool shown = State(1100, -1).checked != 0;
    SetVisible(*this, 1140, 0, shown);
    SetVisible(*this, 1140, 1, shown);
    SetVisible(*this, 1111, -1, shown);
}

void GeneralForm::ShowFoundationItems() {
    const int kind = State(7010, -1).listIndex;
    // With nothing chosen the index is -1, and the items keep the visibility they had.
    if (kind != 0 && kind != 1) return;
    const bool mat = kind == 1;
    SetVisible(*this, 7020, 0, !mat);  // strip-footing length
    SetVisible(*this, 7020, 3, !mat);  // safety factor
    SetVisible(*this, 7020, 4, true);  // area
    SetVisible(*this, 7020, 5, mat);   // slab weight
    SetVisible(*this, 7020, 6, mat);   // live load
    SetVisible(*this, 7081, 0, mat);   // rebar grade
    SetVisible(*this, 7081, 2, mat);   // bars
    SetVisible(*this, 7022, 2, mat);   // t
    SetVisible(*this, 7022, 3, mat);   // dt
}

// Hides all eight dependent items and then shows those the structure kind calls for, so nothing
// stays on view from the kind before. The tick of 7030 decides whether the second step takes
// place.
void GeneralForm::LayoutDriftItems() {
    const int structure = core::plan().StructureKind;
    for (const auto& [code, index] : std::vector<std::pair<int, int>>{{7040, -1},
                                                                      {7050, 0},
                                                                      {7050, 1},
                                                                      {7060, 0},
                                                                      {7060, 1},
                                                                      {7070, 0},
                                                                      {7070, 1},
                                                                      {7080, -1}})
        SetVisible(*this, code, index, false);
    // The note and the caption depend on the structure kind alone, so they are set before the
    // early return and stay right while 7030 is not ticked.
    concreteNoteVisible_ = structure == 2;
    driftAngleCaption_ = structure == 2 || structure == 3 ? "２,３階許容変形角" : "許容変形角";
    if (ItemRow* row = Find(7070, 1)) row->label = driftAngleCaption_;
    if (State(7030, -1).checked == 0) return;
    // Kind 3 shows everything but the eccentricity limit 7080. Kind 2 shows the second drift limit
    // and the two Route 2 ticks, and the remaining kinds show that drift limit together with 7080.
    if (structure == 3) {
        for (const auto& [code, index] : std::vector<std::pair<int, int>>{
                 {7040, -1}, {7050, 0}, {7050, 1}, {7070, 0}, {7070, 1}, {7060, 0}, {7060, 1}})
            SetVisible(*this, code, index, true);
    } else if (structure == 2) {
        SetVisible(*this, 7070, 1, true);
        SetVisible(*this, 7060, 0, true);
        SetVisible(*this, 7060, 1, true);
    } else {
        SetVisible(*this, 7070, 1, true);
        SetVisible(*this, 7080, -1, true);
    }
}

// Takes over what follows from the structure kind. It writes to the plan as well as to the form,
// during Fill too: kind 1 makes storey 1 the lowest, the other kinds storey 2. The drift items
// come last, as their layout depends on the kind.
void GeneralForm::ApplyStructureKind() {
    const int kind = core::plan().StructureKind;
    core::plan().LowestStorey = static_cast<int16_t>(kind == 1 ? 1 : 2);
    SetVisible(*this, 2030, -1, kind != 1);
    if (ItemRow* row = Find(7030, -1)) {
        row->label =
            std::string("２次設計を行う") + (kind == 1 ? "（13ｍ/9ｍ超構造/構造一級建築士）"
                                             : kind == 2 ? "（上部構造ルート２）"
                                                         : "（混構造ルート２，１階のみ入力）");
    }
    // Skipped while Fill runs, so showing a project does not set its storey names.
    if (core::app().GeneralFormLoading != -1) core::SetStoreyNames(true);
    LayoutDriftItems();
}

// Switching has a purpose only while the two uses have sets of their own; the tick of 4060 makes
// them share one.
bool GeneralForm::SideAreaButtonVisible() {
    return State(4060, -1).checked == 0;
}

namespace {

// The boxes that show the side areas and wind coefficients, in the order they are shown.
bool IsSideAreaBox(int code) {
    switch (code) {
        case 4060:
        case 4090:
        case 4100:
        case 11050:
        case 11060:
        case 4070:
        case 4080:
        case 11030:
        case 11040:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Shows the boxes again without looking at their wrong marks, so a text that was refused would be
// lost. The caller has to rule that out first, as SwitchSideAreaSet does.
void GeneralForm::ShowSideAreaBoxes() {
    for (ItemRow& row : rows_) {
        // The shared-sets tick belongs to no set: it may be the change that asked the switch.
        if (!IsSideAreaBox(row.code) || row.code == 4060 || !row.show) continue;
        row.show(row.state);
    }
}

void GeneralForm::SwitchSideAreaSet() {
    if (core::app().GeneralFormLoading == -1) return;
    // The boxes show the set's values rounded to their decimals: writing the texts back would
    // change what is stored.
    for (const ItemRow& row : rows_)
        if (IsSideAreaBox(row.code) && row.state.wrong) return;
    // The set changes before the boxes are shown, so they are refreshed for the new one: 1 - 0 = 1
    // and 1 - 1 = 0.
    sideAreaSet_ = 1 - sideAreaSet_;
    ShowSideAreaBoxes();
    shownChanged_ = true;
}

// Offers the row's own text as a further choice and tells from the list's length whether it was
// new: 3 choices grown to 4 give true, an unchanged length false. A missing row gives false as
// well.
bool GeneralForm::KeepOwnText(int code, int index) {
    ItemRow* row = Find(code, index);
    if (row == nullptr) return false;
    const std::size_t before = row->choices.size();
    core::AddComboItemIfNew(row->state.text, row->choices, 0);
    return row->choices.size() > before;
}

namespace {

// For orders that do not run evenly: "Combo22" with 0, 4, 3 gives "Combo22(0)", "Combo22(4)",
// "Combo22(3)".
std::vector<std::string> TabStops(const std::string& name, std::initializer_list<int> indexes) {
    std::vector<std::string> names;
    for (int i : indexes) names.push_back(name + "(" + std::to_string(i) + ")");
    return names;
}

// Both ends are included, and the count runs downwards when first is the larger: 4 and 1 give the
// indexes 4, 3, 2, 1. The end is tested after appending, so equal ends give one name.
std::vector<std::string> TabRange(const std::string& name, int first, int last) {
    std::vector<std::string> names;
    const int step = first <= last ? 1 : -1;
    for (int i = first;; i += step) {
        names.push_back(name + "(" + std::to_string(i) + ")");
        if (i == last) break;
    }
    return names;
}

// The controls `names` of one row i: "name(i)" each.
std::vector<std::string> TabRow(int i, std::initializer_list<const char*> names) {
    std::vector<std::string> row;
    for (const char* name : names) row.push_back(std::string(name) + "(" + std::to_string(i) + ")");
    return row;
}

void AddStops(std::vector<std::string>& to, const std::vector<std::string>& names) {
    to.insert(to.end(), names.begin(), names.end());
}

// Lists the controls page by page, numbered like TabCaptions, in the order the tab key visits
// them. A name must be spelled like the control it means. The order is independent of that of the
// rows: Combo71(1) comes before Combo71(0) here, although its row is added after it.
std::vector<std::vector<std::string>> BuildTabOrder() {
    // All 13 pages exist from the start, so the references p0 to p12 stay valid; adding pages
    // later could move the vector and leave them dangling.
    std::vector<std::vector<std::string>> pages(13);
    auto& p0 = pages[0];
    AddStops(p0, TabStops("Text10", {0, 2, 5, 4, 6, 8, 9, 10, 1, 11, 7}));
    AddStops(p0, {"Text11", "Text12", "Combo13", "Combo12", "Combo3", "Combo4", "Combo11",
                  "Combo15", "HeavySnowCheck", "Check12", "Text13", "Check13", "Text14",
                  "Combo14(0)", "Combo14(1)", "SnowWText"});
    auto& p1 = pages[1];
    AddStops(p1, {"Combo20", "Combo21", "Mix1WeightText", "Check20", "NetaPitchText(0)",
                  "NetaPitchText(1)", "LLserButton"});
    AddStops(p1, TabStops("Combo22", {0, 4, 3, 2, 1}));
    // TabRow inside a loop goes across before it goes down: Combo23(1), Check21(1), Combo23(2) and
    // so on. Two TabRange calls would visit one whole column first.
    for (int i = 1; i <= 14; ++i) AddStops(p1, TabRow(i, {"Combo23", "Check21"}));
    pages[2] = {"Combo30", "GiText1", "GiButton(0)", "GiButton(1)"};
    auto& p3 = pages[3];
    AddStops(p3, TabStops("Fh_Text", {0, 1, 9, 2, 12, 3, 13, 4, 10, 5, 11, 6}));
    AddStops(
        p3, {"Combo40", "Fh_Text(7)", "Fh_Text(8)", "RoofDegText(0)", "RoofDegText(1)", "Check41"});
    AddStops(p3, TabRange("FloorAreaText", 4, 1));
    AddStops(p3, TabRange("FloorAreaExtAText", 4, 1));
    AddStops(p3, TabRange("FloorAreaExthText", 4, 1));
    AddStops(p3, {"Check40", "Command40"});
    for (int i = 7; i >= 0; --i) AddStops(p3, TabRow(i, {"SideAreaDivTextX", "SideAreaDivTextY"}));
    // Index 0 is placed ahead of the loop, which then counts from 4 down to 1.
    AddStops(p3, {"WinCTextX(0)", "WinCTextY(0)"});
    for (int i = 4; i >= 1; --i) AddStops(p3, TabRow(i, {"WinCTextX", "WinCTextY"}));
    pages[4] = TabStops("FixWeightCombo", {0, 1, 5, 4, 3, 2, 9, 8, 7, 6, 13, 12, 11, 10});
    AddStops(pages[4], TabRange("FixWeightCombo", 14, 27));
    pages[5] = {"Text60"};
    auto& p6 = pages[6];
    AddStops(p6, {"FxSetButton", "Combo70"});
    AddStops(p6, TabStops("KisoTxt", {4, 1, 2, 5, 0, 3, 6}));
    AddStops(p6, {"KisoTxtB(2)", "KisoTxtB(3)", "KisoTxt(7)", "KisoTxt(8)"});
    // Pairs start and width by direction, KisoTxtC(0) with KisoTxtB(0) and then the same for 1.
    // The indexes 2 and 3 of KisoTxtB are visited earlier, since they belong to the slab.
    for (int i = 0; i <= 1; ++i) AddStops(p6, TabRow(i, {"KisoTxtC", "KisoTxtB"}));
    AddStops(p6, TabRange("Combo74", 0, 2));
    AddStops(p6, {"Check73", "Check71", "H1Text"});
    for (int i = 0; i <= 1; ++i) AddStops(p6, TabRow(i, {"DeltaText", "Check72"}));
    AddStops(p6, {"Combo71(1)", "Combo71(0)", "Combo73"});
    auto& p7 = pages[7];
    AddStops(p7, {"Combo72", "Text71"});
    AddStops(p7, TabRange("Text72", 0, 24));
    AddStops(p7, TabRange("NjOption", 0, 3));
    AddStops(p7, TabRange("Check80", 0, 1));
    AddStops(p7, TabRange("Check81", 0, 3));
    auto& p8 = pages[8];
    AddStops(p8, {"Check91"});
    AddStops(p8, TabRange("Combo24", 0, 2));
    AddStops(p8, {"Ddi_Combo"});
    AddStops(p8, TabRange("Ddi_Text", 0, 3));
    AddStops(p8, {"Ddi_Combo2"});
    AddStops(p8, TabRange("CheckBook", 0, 13));
    AddStops(p8, {"BookText(0)"});
    auto& p9 = pages[9];
    AddStops(p9, TabRange("Check90", 0, 1));
    for (int i = 0; i <= 9; ++i) AddStops(p9, TabRow(i, {"Knn_Text", "KnT_Text"}));
    // Five fields for one i are visited before the next i, which makes 12 times 5, or 60 stops.
    for (int i = 0; i <= 11; ++i)
        AddStops(p9,
                 TabRow(i, {"Kun_Text", "KutH_Text", "KutS_Text", "HariMin_Text", "HariMax_Text"}));
    AddStops(p9, {"CheckKK"});
    for (int i = 0; i <= 4; ++i) AddStops(p9, TabRow(i, {"Ktn_Text", "KtT_Text"}));
    auto& p10 = pages[10];
    AddStops(p10, {"PentCheck(0)", "PenthText(0)", "PenthText(1)", "FloorAreaText(0)"});
    // The penthouse areas count down from 2 and the coefficients from 1, with X before Y at each
    // index.
    for (int i = 2; i >= 0; --i) AddStops(p10, TabRow(i, {"SideAreaDivPentX", "SideAreaDivPentY"}));
    for (int i = 1; i >= 0; --i) AddStops(p10, TabRow(i, {"WinCPentTextX", "WinCPentTextY"}));
    AddStops(p10, {"FixWPentCombo", "PentCheck(1)", "PentCheck(2)"});
    auto& p11 = pages[11];
    AddStops(p11, TabRange("Combo91", 0, 1));
    AddStops(p11, TabStops("Combo92", {0, 2, 1}));
    AddStops(p11, {"KHtxt1"});
    AddStops(p11, TabRange("Combo94", 0, 1));
    AddStops(p11, TabRange("Check94", 0, 2));
    AddStops(p11, TabRange("Combo90", 0, 2));
    AddStops(p11, TabStops("Combokz2", {0, 4, 3, 2, 1}));
    AddStops(p11, TabRange("KHtxt2", 0, 1));
    AddStops(p11, TabRange("Combo93", 0, 1));
    AddStops(p11, {"YBtext(1)", "YBtext(0)", "BookText(1)"});
    auto& p12 = pages[12];
    AddStops(p12, TabRange("hsAdjustCheck", 0, 1));
    for (int i = 1; i <= 3; ++i) AddStops(p12, TabRow(i, {"HariMaxJgTextL", "HariMaxJgTextS"}));
    AddStops(p12, {"HariMaxJgTextK"});
    AddStops(p12, TabRange("HashiraMaxJgText", 1, 3));
    // From here the indexed groups run downwards again, unlike the limits above, which start at 1.
    // The two skip rows at the end count upwards from 0.
    for (int i = 4; i >= 1; --i) AddStops(p12, TabRow(i, {"AiTextX", "AiTextY"}));
    for (int i = 3; i >= 1; --i) AddStops(p12, TabRow(i, {"extWtnTxt", "extWtTxt"}));
    for (int i = 3; i >= 1; --i) AddStops(p12, TabRow(i, {"extW2nTxt", "extW2Txt"}));
    for (int i = 0; i <= 1; ++i) AddStops(p12, TabRow(i, {"SkipText", "SkipBrowseButton"}));
    return pages;
}

}  // namespace

// Built on the first call and kept for the life of the program; callers share this one list by
// reference.
const std::vector<std::vector<std::string>>& GeneralTabOrder() {
    static const std::vector<std::vector<std::string>> order = BuildTabOrder();
    return order;
}

}  // namespace uigeneral

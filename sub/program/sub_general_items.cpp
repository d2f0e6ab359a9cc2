/*
 * Keeps the dialog's own copy of what its boxes, lists, checks, options and species grid show, and
 * writes each change straight into the shared SubData. Load fills the lists and copies the data
 * into that copy; the user's actions then change one control's copy and call StoreGeneralItem.
 * That gate tests the text, hands the control to one of three store methods by item code, notes
 * refused input in wrong_ and marks the data changed. While loading_ is set the gate does nothing,
 * so showing data does not count as editing it. Load has to come first, because list positions are
 * looked up in the lists it fills.
 */
#include "sub/program/sub_general_items.h"

#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "sub/program/sub_box_rules.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_input_support.h"

namespace sub {

namespace generalitems {

int16_t TypedInteger(const std::string& text) {
    return core::ShortOfBox(text);  // beyond ±9999 refused like a letter, never held at the limit
}

// The column of the species values each value cell 1..9 shows.
constexpr std::array<int, 10> kCellColumn = {-1, 0, 1, 2, 6, 3, 7, 4, 5, 8};

// Fatal-error code of an index outside a control array.
int16_t IndexErrorCode(int16_t item) {
    // The default code also serves control arrays without a case of their own: an index fault of
    // the survey checks, the rebar grade or the concrete grade reports 1116.
    switch (item) {
        case general_item::kSnowLoads:
            return 1100;
        case general_item::kBuilding:
            return 1102;
        case general_item::kStrip:
            return 1104;
        case general_item::kMat:
            return 1106;
        case general_item::kSlab:
            return 1108;
        case general_item::kRebar:
            return 1110;
        case general_item::kConcrete:
            return 1112;
        case general_item::kDeflection:
            return 1114;
        case general_item::kReduction:
            return 1140;
        default:
            return 1116;
    }
}

// Takes the index signed, so that -1, the index of a control outside an array, fails here before
// it is cast to size_t.
bool InRange(int16_t index, int count) {
    return index >= 0 && index < count;
}

}  // namespace generalitems

using generalitems::InRange;
using generalitems::TypedInteger;

// The count also tells how an item is handled: 0 means it has no text box and its text is not
// tested before storing, 1 means a single box whose index is ignored, and more means a control
// array whose index must be below the count. A new box therefore needs its count changed here as
// well as its store and show code.
int GeneralItemsForm::BoxCount(int16_t item) {
    switch (item) {
        case general_item::kWindSpeed:
            return 1;
        case general_item::kSnowLoads:
            return 2;
        case general_item::kBuilding:
            return 3;
        case general_item::kSoil:
            return 1;
        case general_item::kStrip:
            return 4;
        case general_item::kMat:
            return 5;
        case general_item::kSlab:
            return 3;
        case general_item::kRebar:
            return 6;
        case general_item::kConcrete:
            return 10;
        case general_item::kReduction:
            return 3;
        case general_item::kCreep:
            return 1;
        case general_item::kDeflection:
            return 12;
        default:
            return 0;
    }
}

// Finds the form's own text of a box and returns it for reading or writing. An item without boxes
// or an index outside its array gives the shared none_, emptied first so that no earlier text
// shows through; writers can recognise it by its address.
std::string& GeneralItemsForm::TextRef(int16_t item, int16_t index) {
    const int count = BoxCount(item);
    // A single box is found whatever the index, so -1 and 0 reach the same text. With wind speed
    // and soil tested, creep is the one item with a count of 1 that remains.
    if (count == 1) {
        if (item == general_item::kWindSpeed) return windSpeed_;
        if (item == general_item::kSoil) return soil_;
        return creep_;
    }
    // Items with a count of 0 stop here too, because no index lies below 0.
    if (!InRange(index, count)) {
        none_.clear();
        return none_;
    }
    const auto i = static_cast<size_t>(index);
    switch (item) {
        case general_item::kSnowLoads:
            return snow_[i];
        case general_item::kBuilding:
            return building_[i];
        case general_item::kStrip:
            return strip_[i];
        case general_item::kMat:
            return mat_[i];
        case general_item::kSlab:
            return slab_[i];
        case general_item::kRebar:
            return rebar_[i];
        case general_item::kConcrete:
            return concrete_[i];
        case general_item::kReduction:
            return reduction_[i];
        case general_item::kDeflection:
            return deflection_[i];
        default:
            break;
    }
    none_.clear();
    return none_;
}

const std::string& GeneralItemsForm::Text(int16_t item, int16_t index) const {
    // The cast lets reading share the lookup of TextRef; the one thing that lookup can change is
    // none_, which it empties.
    return const_cast<GeneralItemsForm*>(this)->TextRef(item, index);
}

const std::vector<std::string>& GeneralItemsForm::ListItems(int16_t item) const {
    switch (item) {
        case general_item::kTerrain:
            return terrainItems_;
        case general_item::kWindSpeed:
            return windItems_;
        case general_item::kWindGrade:
            return gradeItems_;
        case general_item::kFoundation:
            return foundationItems_;
        case general_item::kReduction:
            return reductionItems_;
        default:
            return noItems_;
    }
}

// A result of -1 means that no list entry is chosen, which for the two editable lists (wind speed
// and reduction) is normal when the typed text is not among the entries.
int16_t GeneralItemsForm::ListIndex(int16_t item, int16_t index) const {
    switch (item) {
        case general_item::kTerrain:
            return terrain_;
        case general_item::kWindSpeed:
            return windSpeedIndex_;
        case general_item::kWindGrade:
            return windGrade_;
        case general_item::kFoundation:
            return foundation_;
        case general_item::kReduction:
            return InRange(index, 3) ? reductionIndex_[static_cast<size_t>(index)] : -1;
        default:
            return -1;
    }
}

int16_t GeneralItemsForm::CheckValue(int16_t item, int16_t index) const {
    // The form answers 1 or 0 here, while SubData holds the same check as -1 or 0;
    // StoreSiteControl and ShowGeneralItemsInForm convert between the two.
    if (item == general_item::kHeavySnow) return heavySnowChecked_ ? 1 : 0;
    if (item == general_item::kShowGrade) return showGrade_;
    if (item == general_item::kSurvey && InRange(index, 10))
        return survey_[static_cast<size_t>(index)];
    return 0;
}

int16_t GeneralItemsForm::OptionIndex(int16_t item) const {
    return item == general_item::kRebarGrade ? rebarGrade_ : concreteGrade_;
}

// Fills every list before ShowGeneralItemsInForm runs, since that method turns data values into
// positions by the size and the texts of these lists. With empty lists the coded items would fall
// back to position 0 and the editable ones to -1.
void GeneralItemsForm::Load() {
    const SubTables& t = subTables();
    terrainItems_ = {"１", "２", "３", "４"};
    windItems_.clear();
    // Gives nine entries, 30, 32 and so on up to 46. The texts must look as core::FormatInteger
    // writes them, because PositionOf compares text and not numbers.
    for (int v = 30; v <= 46; v += 2) windItems_.push_back(std::to_string(v));
    // The label and name tables are read from index 1, matching the data's codes 1 and 2; list
    // position 0 thus stands for code 1.
    gradeItems_ = {"等級" + t.StoreyLabels[1], "等級" + t.StoreyLabels[2]};
    foundationItems_ = {t.FoundationKindNames[1], t.FoundationKindNames[2]};
    reductionItems_.clear();
    for (int16_t v = 0; v <= 50; v += 10) reductionItems_.push_back(core::FormatInteger(v));
    for (size_t i = 0; i < surveyCaptions_.size(); ++i) surveyCaptions_[i] = t.GroundSurveyNames[i];
    gridLoading_ = false;
    ShowGeneralItemsInForm();
    core::app().GeneralItemsWindowOpen = -1;
}

void GeneralItemsForm::Unload() {
    core::app().GeneralItemsWindowOpen = 0;
}

namespace generalitems {

// The list position of an editable list whose text equals an item, else -1.
int16_t PositionOf(const std::vector<std::string>& items, const std::string& text) {
    // In the wind list "34" is found at position 2, while "35" gives -1 and stays in the box as
    // free text.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int16_t>(i);
    return -1;
}

// A position outside the list chooses the first item.
int16_t ListPosition(int32_t position, const std::vector<std::string>& items) {
    // Callers pass the data's code less one. A code of 0 becomes -1 and a code of 3 in a list of
    // two becomes 2; both are outside the list and select the first entry.
    return position >= 0 && position < static_cast<int32_t>(items.size())
               ? static_cast<int16_t>(position)
               : 0;
}

}  // namespace generalitems

// Rebuilds the form's copy from SubData. Out-of-range codes are shown as the first choice but left
// as they are in the data, except for the foundation kind, which ShowFoundationFields writes back.
void GeneralItemsForm::ShowGeneralItemsInForm() {
    using generalitems::ListPosition;
    using generalitems::PositionOf;
    const SubData& d = subData();
    // From here until the flag is cleared StoreGeneralItem returns at once, so a change raised
    // while the controls are being filled is neither stored nor marked as the user's input.
    loading_ = true;
    auto up4 = [](float v) { return core::FormatUpToDecimalsTrim(v, 4); };
    terrain_ = ListPosition(d.TerrainCategory - 1, terrainItems_);
    windGrade_ = ListPosition(d.WindGrade - 1, gradeItems_);
    foundation_ = ListPosition(d.FoundationKind - 1, foundationItems_);
    windSpeed_ = core::FormatInteger(d.BaseWindSpeed);
    // Looked up from the text just formatted, so the list position and the box cannot disagree;
    // the order of these two lines matters.
    windSpeedIndex_ = PositionOf(windItems_, windSpeed_);
    heavySnowChecked_ = d.HeavySnowArea == -1;
    showGrade_ = d.ShowWindGrade;
    for (size_t i = 0; i < survey_.size(); ++i) survey_[i] = d.GroundSurveyChecks[i];
    building_ = {up4(d.BuildingWeight), up4(d.MaxHeight), up4(d.EavesHeight)};
    snow_ = {up4(d.SnowLoadLong), up4(d.SnowLoadShort)};
    soil_ = up4(d.SoilBearingCapacity);
    strip_ = {up4(d.StripTotalLength), up4(d.StripEmbedment), up4(d.StripRiserHeight),
              up4(d.StripRiserWidth)};
    mat_ = {up4(d.MatSlabArea), up4(d.MatFirstFloorWeight), up4(d.MatRiserWeight),
            up4(d.MatSlabWeight), up4(d.MatLiveLoad)};
    slab_ = {up4(d.SlabThickness), up4(d.SlabCoverDepth),
             core::FormatFixedDecimals(d.FootingSafetyFactor, 2)};
    // Long and short values alternate in the boxes: grade g has its long value at 2g and its short
    // value at 2g + 1, so grade 1 fills boxes 2 and 3. StoreFoundationControl undoes this with i /
    // 2 and i % 2, and both sides must keep the same order.
    for (size_t g = 0; g < 3; ++g) {
        rebar_[2 * g] = up4(d.RebarTensionLong[g]);
        rebar_[2 * g + 1] = up4(d.RebarTensionShort[g]);
    }
    for (size_t g = 0; g < 5; ++g) {
        concrete_[2 * g] = up4(d.ConcreteShearLong[g]);
        concrete_[2 * g + 1] = up4(d.ConcreteShearShort[g]);
    }
    creep_ = up4(d.CreepFactor);
    // A grade outside the options would leave no option to show, so the first one is shown; the
    // data keeps its value until an option is clicked.
    rebarGrade_ = d.RebarGrade >= 0 && d.RebarGrade <= 2 ? d.RebarGrade : 0;
    concreteGrade_ = d.ConcreteGrade >= 0 && d.ConcreteGrade <= 4 ? d.ConcreteGrade : 0;
    FxTextSet();
    const std::array<int16_t, 3> reductions = {d.SectionReductionZ, d.SectionReductionA,
                                               d.SectionReductionI};
    for (size_t i = 0; i < 3; ++i) {
        reduction_[i] = core::FormatInteger(reductions[i]);
        reductionIndex_[i] = PositionOf(reductionItems_, reduction_[i]);
    }
    // Each group takes four boxes in the order long ratio, long limit, short ratio, short limit;
    // group 2 fills boxes 8 to 11. StoreMemberTableControl relies on this order.
    for (size_t g = 0; g < 3; ++g) {
        deflection_[4 * g] = PlainSingleText(d.DeflectionRatioLong[g]);
        deflection_[4 * g + 1] = PlainSingleText(d.DeflectionLimitLong[g]);
        deflection_[4 * g + 2] = PlainSingleText(d.DeflectionRatioShort[g]);
        deflection_[4 * g + 3] = PlainSingleText(d.DeflectionLimitShort[g]);
    }
    // The foundation list's change runs its switch even while loading; it sets the kind.
    ShowFoundationFields();
    loading_ = false;
}

// Switches captions and the mat fields to the chosen kind and writes that kind directly into
// SubData, past StoreGeneralItem and so without a changed mark. Data with kind 7, for example, is
// shown at position 0 and becomes kind 1 as soon as it is displayed. Position -1 changes nothing.
void GeneralItemsForm::ShowFoundationFields() {
    if (foundation_ == 0) {
        // The fifth caption is empty because the strip foundation has four boxes and the mat five.
        foundationCaptions_ = {"基礎全長   ΣＬ(m)", "根入れ深さ Ｈ１(cm)", "立上り高さ Ｈ２(cm)",
                               "立上り部幅 ｂ  (cm)", ""};
        matShown_ = false;
        subData().FoundationKind = 1;
    } else if (foundation_ == 1) {
        foundationCaptions_ = {"基礎版面積 Ａ   (m2)", "１階床重量      (kN)",
                               "基礎立上り部重量(kN)", "スラブ重量      (kN)",
                               "積載荷重        (kN)"};
        matShown_ = true;
        subData().FoundationKind = 2;
    }
}

// Sets a text from the program, as the reset buttons do. A box that already shows the text is left
// alone, so resetting values that are already the defaults stores nothing and sets no changed
// mark.
void GeneralItemsForm::SetBoxText(int16_t item, int16_t index, const std::string& text) {
    std::string& box = TextRef(item, index);
    if (box == text) return;
    box = text;
    StoreGeneralItem(item, index);
}

// Takes what the user types. Unlike SetBoxText it stores even when the text is the same, and it
// keeps the list position of the editable lists in step with their text.
void GeneralItemsForm::TypeText(int16_t item, int16_t index, const std::string& text) {
    std::string& box = TextRef(item, index);
    // Compared by address: text for a box that does not exist must not land in none_, which other
    // lookups hand out as the empty text.
    if (&box != &none_) box = text;
    if (item == general_item::kWindSpeed)
        windSpeedIndex_ = generalitems::PositionOf(windItems_, text);
    if (item == general_item::kReduction && InRange(index, 3))
        reductionIndex_[static_cast<size_t>(index)] =
            generalitems::PositionOf(reductionItems_, text);
    StoreGeneralItem(item, index);
}

void GeneralItemsForm::ChooseListItem(int16_t item, int16_t index, int16_t position) {
    const auto& items = ListItems(item);
    // A position past the end becomes "nothing chosen". Items without a list have an empty one, so
    // position 0 is already past its end for them.
    if (position >= static_cast<int16_t>(items.size())) position = -1;
    switch (item) {
        case general_item::kTerrain:
            terrain_ = position;
            break;
        case general_item::kWindGrade:
            windGrade_ = position;
            break;
        case general_item::kFoundation:
            foundation_ = position;
            // Runs before the store below, so captions and kind change together; StoreGeneralItem
            // then writes the same kind again and sets the changed mark that this call does not.
            ShowFoundationFields();
            break;
        case general_item::kWindSpeed:
            windSpeedIndex_ = position;
            // With nothing chosen the typed text stays, and the store below takes that text again.
            if (position >= 0) windSpeed_ = items[static_cast<size_t>(position)];
            break;
        case general_item::kReduction:
            if (InRange(index, 3)) {
                reductionIndex_[static_cast<size_t>(index)] = position;
                if (position >= 0)
                    reduction_[static_cast<size_t>(index)] = items[static_cast<size_t>(position)];
            }
            break;
        default:
            break;
    }
    StoreGeneralItem(item, index);
}

// An index outside the survey checks changes nothing in the form, yet still goes on to
// StoreGeneralItem, where StoreSiteControl reports it as an index error.
void GeneralItemsForm::SetCheck(int16_t item, int16_t index, int16_t value) {
    if (item == general_item::kHeavySnow) {
        // Only the value 1 counts as checked; the grade and survey checks keep the value exactly
        // as given.
        heavySnowChecked_ = value == 1;
    } else if (item == general_item::kShowGrade) {
        showGrade_ = value;
    } else if (item == general_item::kSurvey && InRange(index, 10)) {
        survey_[static_cast<size_t>(index)] = value;
    }
    StoreGeneralItem(item, index);
}

void GeneralItemsForm::ClickOption(int16_t item, int16_t index) {
    // A bad index leaves the shown option as it was; StoreFoundationControl then reports the error
    // from the same index.
    if (item == general_item::kRebarGrade && InRange(index, 3)) rebarGrade_ = index;
    if (item == general_item::kConcreteGrade && InRange(index, 5)) concreteGrade_ = index;
    StoreGeneralItem(item, index);
}

// The single gate from the form's copy to SubData. Text that its rule refuses never reaches
// StoreControl, so the field keeps its last good value while the box keeps the refused text and
// wrong_ remembers it.
void GeneralItemsForm::StoreGeneralItem(int16_t item, int16_t index) {
    if (loading_) return;
    // A box's text its field cannot take (beyond its range or its length) is not stored.
    const bool takes = BoxCount(item) == 0 || core::BoxTakes(Rule(item, index), Text(item, index));
    const bool stored = takes && core::StoreBox([&] { StoreControl(item, index); });
    // The species grid is left out because StoreSpeciesGrid keeps an entry in wrong_ for each
    // cell; one entry for the whole grid would mix with those keys. The key uses the index as
    // passed, so Wrong has to be asked with the index the control was stored with.
    if (item != general_item::kSpecies) {
        if (stored)
            wrong_.erase({item, index});
        else
            wrong_.insert({item, index});
    }
    // Reached for refused text as well: the data counts as changed even when the field kept its
    // old value.
    MarkInputChanged();
}

core::BoxRule GeneralItemsForm::Rule(int16_t item, int16_t index) {
    // A single box has its rule under index -1 whatever index the caller gives, just as TextRef
    // ignores the index there.
    return GeneralItemRule(item, BoxCount(item) == 1 ? int16_t{-1} : index);
}

bool GeneralItemsForm::Wrong(int16_t item, int16_t index) const {
    return wrong_.count({item, index}) != 0;
}

bool GeneralItemsForm::WrongCell(int row, int cell) const {
    // Row and cell are packed into one index, row * kGridCells + cell. With ten cells, row 3 and
    // cell 4 give 34. StoreSpeciesGrid builds its keys the same way, and the two must stay alike.
    return wrong_.count({general_item::kSpecies, static_cast<int16_t>(row * kGridCells + cell)}) !=
           0;
}

// The item codes are numbered by the page of their control: the site's (wind, snow, building,
// ground) come before the foundation kind's, the foundation's, bars' and concrete's before the
// species grid's, the members' tables from there on.
void GeneralItemsForm::StoreControl(int16_t item, int16_t index) {
    if (item < general_item::kFoundation)
        StoreSiteControl(item, index);
    else if (item < general_item::kSpecies)
        StoreFoundationControl(item, index);
    else
        StoreMemberTableControl(item, index);
}

void GeneralItemsForm::StoreSiteControl(int16_t item, int16_t index) {
    SubData& d = subData();
    // A negative index becomes 0 only to make the cast harmless; the range tests below use the
    // original index, so -1 on a control array still ends in the fault.
    const auto i = static_cast<size_t>(index < 0 ? 0 : index);
    auto fault = [&] { core::ShowFatalError(generalitems::IndexErrorCode(item)); };
    switch (item) {
        case general_item::kTerrain:
            // With nothing chosen (-1) the data keeps its code; otherwise position 0 is stored as
            // code 1.
            if (terrain_ >= 0) d.TerrainCategory = static_cast<int16_t>(terrain_ + 1);
            break;
        case general_item::kWindSpeed:
            d.BaseWindSpeed = TypedInteger(windSpeed_);
            break;
        case general_item::kHeavySnow:
            d.HeavySnowArea = heavySnowChecked_ ? -1 : 0;
            break;
        case general_item::kSnowLoads:
            if (!InRange(index, 2))
                fault();
            else
                (index == 0 ? d.SnowLoadLong : d.SnowLoadShort) = core::SingleOfBox(snow_[i]);
            break;
        case general_item::kBuilding: {
            // The order of the targets is the box order set in ShowGeneralItemsInForm; changing
            // one without the other would store values in the wrong fields.
            float* targets[] = {&d.BuildingWeight, &d.MaxHeight, &d.EavesHeight};
            if (!InRange(index, 3))
                fault();
            else
                *targets[i] = core::SingleOfBox(building_[i]);
            break;
        }
        case general_item::kShowGrade:
            d.ShowWindGrade = showGrade_;
            break;
        case general_item::kWindGrade:
            if (windGrade_ >= 0) d.WindGrade = static_cast<int16_t>(windGrade_ + 1);
            break;
        case general_item::kSurvey:
            if (!InRange(index, 10))
                fault();
            else
                d.GroundSurveyChecks[i] = survey_[i];
            break;
        case general_item::kSoil:
            d.SoilBearingCapacity = core::SingleOfBox(soil_);
            break;
        default:
            fault();
            break;
    }
}

void GeneralItemsForm::StoreFoundationControl(int16_t item, int16_t index) {
    SubData& d = subData();
    const auto i = static_cast<size_t>(index < 0 ? 0 : index);
    auto fault = [&] { core::ShowFatalError(generalitems::IndexErrorCode(item)); };
    switch (item) {
        case general_item::kFoundation:
            if (foundation_ >= 0) d.FoundationKind = static_cast<int16_t>(foundation_ + 1);
            break;
        case general_item::kStrip: {
            float* targets[] = {&d.StripTotalLength, &d.StripEmbedment, &d.StripRiserHeight,
                                &d.StripRiserWidth};
            if (!InRange(index, 4))
                fault();
            else
                *targets[i] = core::SingleOfBox(strip_[i]);
            break;
        }
        case general_item::kMat: {
            float* targets[] = {&d.MatSlabArea, &d.MatFirstFloorWeight, &d.MatRiserWeight,
                                &d.MatSlabWeight, &d.MatLiveLoad};
            if (!InRange(index, 5))
                fault();
            else
                *targets[i] = core::SingleOfBox(mat_[i]);
            break;
        }
        case general_item::kSlab: {
            float* targets[] = {&d.SlabThickness, &d.SlabCoverDepth, &d.FootingSafetyFactor};
            if (!InRange(index, 3))
                fault();
            else
                *targets[i] = core::SingleOfBox(slab_[i]);
            break;
        }
        case general_item::kRebarGrade:
            if (!InRange(index, 3))
                fault();
            else
                d.RebarGrade = index;
            break;
        case general_item::kRebar:
            if (!InRange(index, 6))
                fault();
            else
                (i % 2 == 0 ? d.RebarTensionLong[i / 2] : d.RebarTensionShort[i / 2]) =
                    core::SingleOfBox(rebar_[i]);
            break;
        case general_item::kConcreteGrade:
            if (!InRange(index, 5))
                fault();
            else
                d.ConcreteGrade = index;
            break;
        case general_item::kConcrete:
            if (!InRange(index, 10))
                fault();
            else
                (i % 2 == 0 ? d.ConcreteShearLong[i / 2] : d.ConcreteShearShort[i / 2]) =
                    core::SingleOfBox(concrete_[i]);
            break;
        default:
            fault();
            break;
    }
}

// Reads the whole grid back from its shown texts, not just the cell that was edited, so values
// follow the text the cells display. Each cell is tested and converted on its own, which keeps one
// refused cell from stopping the rest.
void GeneralItemsForm::StoreSpeciesGrid() {
    SubData& d = subData();
    // Cell by cell: a cell holding no number keeps its value, the others store.
    for (int r = 1; r <= kGridRows; ++r) {
        const auto rs = static_cast<size_t>(r);
        // The name is trimmed in the data only; the cell keeps what was typed.
        d.SpeciesNames[rs] = core::Trim(cells_[rs][0]);
        for (size_t c = 1; c < kGridCells; ++c) {
            const std::pair<int16_t, int16_t> key{
                general_item::kSpecies, static_cast<int16_t>(r * kGridCells + static_cast<int>(c))};
            // Cells and data columns are ordered differently: cell 4 is stored in column 6 and
            // cell 5 in column 3. DrawRow reads through the same table, which keeps showing and
            // storing in agreement.
            float& value = d.SpeciesValues[rs][static_cast<size_t>(generalitems::kCellColumn[c])];
            const std::string& text = cells_[rs][c];
            if (core::BoxTakes(SpeciesCellRule(static_cast<int>(c)), text) &&
                core::StoreBox([&] { value = core::SingleOfBox(text); }))
                wrong_.erase(key);
            else
                wrong_.insert(key);
        }
    }
}

void GeneralItemsForm::StoreMemberTableControl(int16_t item, int16_t index) {
    SubData& d = subData();
    const auto i = static_cast<size_t>(index < 0 ? 0 : index);
    auto fault = [&] { core::ShowFatalError(generalitems::IndexErrorCode(item)); };
    switch (item) {
        case general_item::kSpecies:
            StoreSpeciesGrid();
            break;
        case general_item::kReduction: {
            int16_t* targets[] = {&d.SectionReductionZ, &d.SectionReductionA, &d.SectionReductionI};
            if (!InRange(index, 3))
                fault();
            else
                *targets[i] = TypedInteger(reduction_[i]);
            break;
        }
        case general_item::kCreep:
            d.CreepFactor = core::SingleOfBox(creep_);
            break;
        case general_item::kDeflection: {
            if (!InRange(index, 12)) {
                fault();
                break;
            }
            // Group and field come from the box number: box 6 gives group 1 and remainder 2, hence
            // DeflectionRatioShort[1].
            const size_t g = i / 4;
            const float v = core::SingleOfBox(deflection_[i]);
            switch (i % 4) {
                case 0:
                    d.DeflectionRatioLong[g] = v;
                    break;
                case 1:
                    d.DeflectionLimitLong[g] = v;
                    break;
                case 2:
                    d.DeflectionRatioShort[g] = v;
                    break;
                default:
                    d.DeflectionLimitShort[g] = v;
                    break;
            }
            break;
        }
        default:
            fault();
            break;
    }
}

// ---- reset buttons ----

void GeneralItemsForm::ResetSpecies() {
    const SubTables& t = subTables();
    for (int r = 1; r <= kGridRows; ++r)
        DrawRow(r, t.DefaultSpeciesNames[static_cast<size_t>(r)],
                t.DefaultSpeciesValues[static_cast<size_t>(r)], true);
    StoreGeneralItem(general_item::kSpecies);
}

// Goes through SetBoxText, so each box that differs from its default is stored and checked by
// itself, and a refused mark on it is cleared when the default is accepted.
void GeneralItemsForm::ResetRebar() {
    const SubTables& t = subTables();
    for (int16_t g = 0; g < 3; ++g) {
        SetBoxText(
            general_item::kRebar, static_cast<int16_t>(2 * g),
            core::FormatUpToDecimalsTrim(t.DefaultRebarTensionLong[static_cast<size_t>(g)], 3));
        SetBoxText(
            general_item::kRebar, static_cast<int16_t>(2 * g + 1),
            core::FormatUpToDecimalsTrim(t.DefaultRebarTensionShort[static_cast<size_t>(g)], 3));
    }
}

void GeneralItemsForm::ResetConcrete() {
    const SubTables& t = subTables();
    // The five grades cover boxes 0 to 9 in the alternating order that StoreFoundationControl
    // expects.
    for (int16_t g = 0; g < 5; ++g) {
        SetBoxText(
            general_item::kConcrete, static_cast<int16_t>(2 * g),
            core::FormatUpToDecimalsTrim(t.DefaultConcreteShearLong[static_cast<size_t>(g)], 3));
        SetBoxText(
            general_item::kConcrete, static_cast<int16_t>(2 * g + 1),
            core::FormatUpToDecimalsTrim(t.DefaultConcreteShearShort[static_cast<size_t>(g)], 3));
    }
}

// ---- the species grid ----

const std::string& GeneralItemsForm::Cell(int row, int cell) const {
    // Rows count from 1 and cells from 0, with cell 0 holding the name; row 0 of cells_ is not
    // part of the grid.
    if (row < 1 || row > kGridRows || cell < 0 || cell >= kGridCells) return none_;
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(cell)];
}

// Changes the shown text only and checks no range, so callers must pass a row of 1 to kGridRows
// and a cell below kGridCells. Storing is left to them.
void GeneralItemsForm::DrawGridCell(int cell, int row, const std::string& text) {
    cells_[static_cast<size_t>(row)][static_cast<size_t>(cell)] = text;
}

// Formats one species for the grid, for the current data as well as for the defaults. The flag
// affects cell 9 alone: four decimals on a reset, otherwise up to three through the trimming
// formatter.
void GeneralItemsForm::DrawRow(int row, const std::string& name, const std::array<float, 9>& values,
                               bool fromReset) {
    auto value = [&](int cell) {
        return values[static_cast<size_t>(generalitems::kCellColumn[static_cast<size_t>(cell)])];
    };
    auto optional = [&](int cell, const std::string& text) {
        // Cells 4, 6 and 9 are blank when their value is zero or practically zero; the other value
        // cells show a zero as a number.
        return value(cell) <= 0.000001f ? std::string() : text;
    };
    DrawGridCell(0, row, name);
    for (int cell : {1, 2, 3, 5, 7})
        DrawGridCell(cell, row, core::FormatUpToDecimals(value(cell), 4));
    for (int cell : {4, 6})
        DrawGridCell(cell, row, optional(cell, core::FormatUpToDecimals(value(cell), 4)));
    DrawGridCell(8, row, core::FormatUpToDecimalsTrim(value(8), 3));
    DrawGridCell(9, row,
                 optional(9, fromReset ? core::FormatUpToDecimals(value(9), 4)
                                       : core::FormatUpToDecimalsTrim(value(9), 3)));
}

void GeneralItemsForm::FxTextSet() {
    const SubData& d = subData();
    // While this is set EditCell leaves the cells alone, so an edit event raised during drawing
    // cannot overwrite a text just drawn.
    gridLoading_ = true;
    for (int r = 1; r <= kGridRows; ++r)
        DrawRow(r, d.SpeciesNames[static_cast<size_t>(r)], d.SpeciesValues[static_cast<size_t>(r)],
                false);
    gridLoading_ = false;
}

// Turns a point in the grid into the current row and column, both counted from 1. A point below
// the last row returns false before anything changes.
bool GeneralItemsForm::MouseUp(float x, float y) {
    // The row as the integer division of the rounded values gives it (towards zero).
    const auto py = static_cast<int32_t>(std::lrint(y));
    // Because the division drops towards zero, a y less than one row above the grid still gives 0
    // and therefore row 1.
    const int row = static_cast<int>(py / kRowHeight) + 1;
    if (row < 1 || row > kGridRows) return false;
    row_ = row;
    // The first right edge beyond x decides the column, so an x left of the grid gives column 1.
    // An x past the last edge matches none and the column stays as it was, while the row has
    // already moved.
    for (int i = 1; i <= kGridCells; ++i)
        if (x < static_cast<float>(kColumnEdges[static_cast<size_t>(i)])) {
            column_ = i;
            break;
        }
    return true;
}

// Needs column_ within 1 to kGridCells, since it reads the edges on both sides of the column.
GeneralItemsForm::EditorPlace GeneralItemsForm::EditorAt() const {
    const auto c = static_cast<size_t>(column_);
    EditorPlace p;
    p.left = kColumnEdges[c - 1];
    p.top = kRowHeight * (row_ - 1);
    p.width = kColumnEdges[c] - kColumnEdges[c - 1] + 15;
    p.height = kRowHeight + 15;
    // column_ counts from 1 and cells from 0, hence the step of one; EditCell writes back with the
    // same step.
    p.text = Cell(row_, column_ - 1);
    return p;
}

void GeneralItemsForm::EditCell(const std::string& text) {
    // Line breaks are removed because a grid cell is painted as a single line.
    if (!gridLoading_) DrawGridCell(column_ - 1, row_, core::StripLineBreaks(text));
    StoreGeneralItem(general_item::kSpecies);
}

// Tab enters at the first cell and Shift+Tab at the last, so that either direction walks through
// the whole grid before leaving it.
GeneralItemsForm::GridStop GeneralItemsForm::TabIntoGrid() {
    row_ = 1;
    column_ = 1;
    return GridStop::Editor;
}

GeneralItemsForm::GridStop GeneralItemsForm::BackTabIntoGrid() {
    row_ = kGridRows;
    column_ = kGridCells;
    return GridStop::Editor;
}

GeneralItemsForm::GridStop GeneralItemsForm::TabFromEditor() {
    // Tested before moving, so row_ never goes past kGridRows here and the last cell remains the
    // current one when the focus leaves.
    if (row_ == kGridRows && column_ == kGridCells) return GridStop::ResetButton;
    // After the last column the next row begins: from row 2 and the last column to row 3 and
    // column 1.
    if (++column_ > kGridCells) {
        column_ = 1;
        ++row_;
    }
    return GridStop::Editor;
}

GeneralItemsForm::GridStop GeneralItemsForm::BackTabFromEditor() {
    // The mirror of TabFromEditor: the first cell leads out to the button, and column 1 of row 3
    // goes back to the last column of row 2.
    if (row_ == 1 && column_ == 1) return GridStop::ResetButton;
    if (--column_ < 1) {
        column_ = kGridCells;
        --row_;
    }
    return GridStop::Editor;
}

namespace generalitems {

// The header texts of the cells, up to three lines each.
const std::array<std::array<const char*, 3>, 10> kHeader = {{
    {"", "材種名称", ""},
    {"", "圧縮", ""},
    {"", "引張", "り"},
    {"", "曲げ", ""},
    {"", "曲げ", "幅"},
    {"", "せん", "断"},
    {"", "せん", "断幅"},
    {"", "めり", "込み"},
    {"ヤング係数", "(N/mm2)", ""},
    {"ヤング係数", "幅", "(N/mm2)"},
}};

}  // namespace generalitems

// Paints from cells_ and not from SubData, so a refused text appears as it was typed. Font and pen
// are set first because the centring below measures text in the current font.
void GeneralItemsForm::PaintGrid(platform::PrinterSurface& s) const {
    platform::Font font;
    font.name = "ＭＳ 明朝";
    font.size = 9.0f;
    s.SetFont(font);
    s.SetPen(platform::Pen{});
    s.SetTextAlign(platform::text_align::kLeft | platform::text_align::kTop);
    const float x0 = kNumberWidth, y0 = kHeaderHeight;
    const float right = x0 + static_cast<float>(kColumnEdges[kGridCells]);
    const float bottom = y0 + static_cast<float>(kGridRows * kRowHeight);
    // The header is three text lines high; captions, the spanning title and the rule beneath it
    // are all placed in these thirds.
    const float third = kHeaderHeight / 3.0f;
    // Header.
    auto centred = [&](float left, float width, float top, const std::string& text) {
        if (text.empty()) return;
        // Text wider than its column gives a negative offset and sticks out equally on both sides.
        s.TextOut(left + (width - s.TextWidth(text)) / 2, top + (third - s.TextHeight(text)) / 2,
                  text);
    };
    centred(0, kNumberWidth, third, "番号");
    // The title spans cells 1 to 7, from edge 1 to edge 8, in the top third. That is why those
    // cells leave their first header line empty.
    centred(x0 + kColumnEdges[1], static_cast<float>(kColumnEdges[8] - kColumnEdges[1]), 0,
            "基準強度 F (N/mm2)");
    for (size_t c = 0; c < kGridCells; ++c) {
        const float left = x0 + static_cast<float>(kColumnEdges[c]);
        const float width = static_cast<float>(kColumnEdges[c + 1] - kColumnEdges[c]);
        for (size_t k = 0; k < 3; ++k)
            centred(left, width, third * static_cast<float>(k), generalitems::kHeader[c][k]);
    }
    s.Line(x0 + kColumnEdges[1], third, x0 + kColumnEdges[8], third);
    s.Box(0, 0, right, bottom, false, 0);
    s.Line(0, y0, right, y0);
    for (size_t c = 0; c < kGridCells; ++c) {
        const float x = x0 + static_cast<float>(kColumnEdges[c]);
        // Edges 2 to 7 start below the top third so that they do not cut through the spanning
        // title; the other edges run the full height.
        s.Line(x, c >= 2 && c <= 7 ? third : 0, x, bottom);
    }
    // Row numbers and cells.
    for (int r = 1; r <= kGridRows; ++r) {
        const float top = y0 + static_cast<float>((r - 1) * kRowHeight);
        s.Line(0, top + kRowHeight, right, top + kRowHeight);
        // Gives each row a one-character number: row 9 is "9" and row 10 is "A". The characters
        // reach as far as row 12, so more rows would need a longer text.
        const char digits[] = "0123456789ABC";
        const std::string number(1, digits[r]);
        s.TextOut((kNumberWidth - s.TextWidth(number)) / 2,
                  top + (kRowHeight - s.TextHeight(number)) / 2, number);
        for (size_t c = 0; c < kGridCells; ++c) {
            const std::string& text = cells_[static_cast<size_t>(r)][c];
            if (text.empty()) continue;
            // Uses the height of "1" for every cell, so names and numbers in a row start at the
            // same height whatever their own text measures.
            const float y = top + (kRowHeight - s.TextHeight("1")) * 0.4f;
            s.TextOut(x0 + static_cast<float>(kColumnEdges[c]) + 60, y, text);
        }
    }
}

}  // namespace sub

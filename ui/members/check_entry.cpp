/*
 * Fills the column and beam entry dialogs from the members selected in the view, and writes the
 * beam entries back as check records. For beams, Load merges the selection into one set of
 * controls, noting which fields agree and how many beams have no record yet. MarkEdited then notes
 * the fields the user changes, and Save relies on both: a beam with a record gets just the edited
 * fields, a beam without one gets a new record. So Load has to run before Save, with the selection
 * unchanged between them. The copy dialog starts the chosen copies and discards results
 * afterwards.
 */
#include "ui/members/check_entry.h"

#include <cmath>
#include <limits>
#include <optional>

#include "calc/beams/beam_copy.h"
#include "calc/beams/beam_lookups.h"
#include "calc/beams/design_records.h"
#include "calc/driver/table_growth.h"
#include "calc/members/tie_down_hardware.h"
#include "core/app_services.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/typed_numbers.h"
#include "core/plan.h"

namespace ui::members {

namespace {

// Single bits of a beam's Kind, tested with &, so one beam may carry several of them.
constexpr int16_t kEntryLogBit = 8;
constexpr int16_t kEntryCantileverBit = 256;
constexpr int16_t kEntryProjectingBit = 4;

// A number with the blank a positive value gets in place of its sign.
std::string EntrySignedText(int n) {
    return n >= 0 ? " " + std::to_string(n) : std::to_string(n);
}

// Levels above 4 are named after the storey four below: level 6 gives StoreyNames[2] followed by
// the suffix.
std::string EntryLevelLabel(int level) {
    const auto& plan = core::plan();
    if (level > 4) return plan.StoreyNames[level - 4] + "小屋";
    return plan.StoreyNames[level];
}

// 105 mm becomes "10.5".
std::string EntryCentimetres(int16_t mm) {
    return core::FormatFixedDecimals(mm / 10.0f, 1);
}

// A beam along a grid line is given as that line and its range on the other axis; an oblique one
// as its two end points.
std::string BeamPositionText(const calc::DesignBeamRecord& b) {
    const auto& plan = core::plan();
    auto x = [&](int16_t n) { return plan.GridNames(0, n); };
    auto y = [&](int16_t n) { return plan.GridNames(1, n); };
    if (b.StartX == b.EndX) return x(b.StartX) + "通り  " + y(b.StartY) + " - " + y(b.EndY);
    if (b.StartY == b.EndY) return y(b.StartY) + "通り  " + x(b.StartX) + " - " + x(b.EndX);
    return x(b.StartX) + " , " + y(b.StartY) + " - " + x(b.EndX) + " , " + y(b.EndY);
}

// Just 1 and 2 name a side that needs a size. 0 means nothing chosen, and 3 is what Save stores
// for log and cantilever beams.
bool NotchSideGiven(int16_t side) {
    return side == 1 || side == 2;
}

}  // namespace

// -------------------------------------------------------------------------------- columns

void ColumnEntryDialog::Activate() {
    // One selected column is shown by its grid position, several by their number; an empty
    // selection is a fatal error.
    const auto& plan = core::plan();
    const RegistrationState& reg = view_.Registration();
    Info[0] = EntrySignedText(reg.Level) + "階";
    int count = 0, last = -1;
    // The comma joins both steps under the if, so last is the index of the last selected column,
    // which is the only one when count is 1.
    for (int i = 0; i < plan.ColumnCount[reg.Level]; ++i)
        if (reg.IsSelected(i)) ++count, last = i;
    if (count == 1) {
        const core::ColumnRecord& c = plan.ColumnTable[reg.Level][last];
        Info[1] = plan.GridNames(0, c.X) + " - " + plan.GridNames(1, c.Y);
    } else if (count > 1) {
        Info[1] = EntrySignedText(count) + "本の柱を選択";
    } else {
        core::ShowFatalError(1420);
    }
}

// -------------------------------------------------------------------------------- beams

void BeamEntryDialog::Load() {
    const auto& plan = core::plan();
    const auto& design = calc::beamDesign();
    const RegistrationState& reg = view_.Registration();
    const int16_t level = reg.Level;
    // While this is set MarkEdited returns at once, so filling the controls does not count as an
    // edit by the user.
    loading_ = true;
    unregistered_ = 0;
    // known_, edited_ and the k of MarkEdited share one numbering: 1 to 3 width, depth and grade;
    // 4 and 5 mid-span notch side and height; 6 and 7 line and point load; 8 and 9 detailed check
    // and output; 10 and 11 start and end hardware; 12 and 13 end notch side and net area; 14
    // whether a notch is specified. An entry stays true until two selected beams differ in it.
    known_.fill(true);
    C.Section = {"A", "A", "A"};
    C.Hanger = {"A", "A"};

    int selected = 0;
    bool cantilever = false, notchable = false;
    int16_t width = 0, grade = 0, depth = 0;
    bool depthSeen = false;
    std::array<int16_t, 2> hanger{};
    std::array<bool, 2> hangerSeen{};
    core::CheckBeamRecord common{};
    bool entrySeen = false;

    for (int i = 0; i < design.DesignBeamCount[level]; ++i) {
        if (!reg.IsSelected(i)) continue;
        const calc::DesignBeamRecord& b = design.DesignBeamTable[level][i];
        ++selected;
        if (b.Kind == 16 || b.Kind == 32) core::ShowFatalError(1437);
        // A mixed selection can set both flags, which enables the point load as well as the notch.
        if (b.Kind & kEntryCantileverBit)
            cantilever = true;
        else if (!(b.Kind & kEntryLogBit))
            notchable = true;
        // The first selected beam is the yardstick for width and grade; later ones are only
        // compared with it.
        if (selected == 1) {
            C.Info[0] = EntryLevelLabel(level);
            C.Info[1] = BeamPositionText(b);
            if (b.Width > 0) C.Section[0] = EntryCentimetres(b.Width);
            if (b.TimberKind > 0 && b.TimberKind < 13)
                C.Section[2] = core::general().TimberStrengthTable[b.TimberKind].Name;
            width = b.Width, grade = b.TimberKind;
        } else {
            if (b.Width != width) known_[1] = false;
            if (b.TimberKind != grade) known_[3] = false;
        }
        const std::array<int16_t, 2> codes{b.StartHardware, b.EndHardware};
        for (int end = 0; end < 2; ++end) {
            // Codes below -1 are neither shown nor compared. If an end has no other code, its text
            // becomes "-" further down.
            if (codes[end] < -1) continue;
            if (!hangerSeen[end]) {
                hangerSeen[end] = true;
                hanger[end] = codes[end];
                C.Hanger[end] = calc::JointKindText(codes[end], true);
            } else if (codes[end] != hanger[end]) {
                known_[10 + end] = false;
            }
        }
        // Log beams are left out of the depth, so its yardstick is the first beam that is not a
        // log, which need not be the first selected.
        if (!(b.Kind & kEntryLogBit)) {
            if (!depthSeen) {
                depthSeen = true;
                depth = b.Depth;
                if (b.Depth > 0) C.Section[1] = EntryCentimetres(b.Depth);
            } else if (b.Depth != depth) {
                known_[2] = false;
            }
        }
        // A negative index means the beam has no check record. Such beams are counted, as Save
        // must make records for them and then needs every field decided.
        const int entry = FirstCheckRecord(level, b);
        if (entry < 0) {
            ++unregistered_;
            continue;
        }
        const core::CheckBeamRecord& r = plan.CheckBeamList[entry];
        if (!entrySeen) {
            entrySeen = true;
            common = r;
            continue;
        }
        if (r.NotchSpecified != common.NotchSpecified) known_[14] = false;
        // A record without a notch says nothing about sides and sizes, so its values do not count
        // as a difference.
        if (r.NotchSpecified != 0) {
            if (r.SpanNotchKind != common.SpanNotchKind) known_[4] = false;
            if (r.SpanNotchHeight != common.SpanNotchHeight) known_[5] = false;
            if (r.EndNotchKind != common.EndNotchKind) known_[12] = false;
            if (r.EndNotchNetArea != common.EndNotchNetArea) known_[13] = false;
        }
        if (r.AddedLineLoad != common.AddedLineLoad) known_[6] = false;
        if (r.AddedPointLoad != common.AddedPointLoad) known_[7] = false;
        if (r.DetailedCheck != common.DetailedCheck) known_[8] = false;
        if (r.OutputResults != common.OutputResults) known_[9] = false;
    }
    if (selected > 1) C.Info[1] = EntrySignedText(selected) + "本の梁を選択";
    for (int k = 0; k < 3; ++k)
        if (!known_[k + 1]) C.Section[k].clear();
    for (int end = 0; end < 2; ++end)
        if (!known_[10 + end]) C.Hanger[end].clear();

    // True when at least one selected beam has a record; otherwise common is just an empty record
    // and the controls keep what they hold.
    if (unregistered_ < selected) {
        // Yields 0 or 1 where the records agree and 2, the undecided state, where they differ.
        auto tick = [&](int k, int16_t v) {
            return known_[k] ? int16_t(v != 0 ? 1 : 0) : int16_t(2);
        };
        C.Notch = known_[14] ? common.NotchSpecified : int16_t(2);
        C.MidSide = known_[4] ? common.SpanNotchKind : int16_t(0);
        C.EndSide = known_[12] ? common.EndNotchKind : int16_t(0);
        // Where the records differ, the box is emptied and its grey flag set. The slots are 0 line
        // load, 1 point load, 2 notch height, 3 net area.
        auto text = [&](int k, int slot, std::string& out, const std::string& value) {
            C.Grey[slot] = !known_[k];
            out = known_[k] ? value : std::string();
        };
        text(6, 0, C.UniformLoad, core::FormatUpToDecimalsTrim(common.AddedLineLoad, 4));
        text(7, 1, C.PointLoad, core::FormatUpToDecimalsTrim(common.AddedPointLoad, 4));
        // Kept in mm and shown in cm: 45 appears as "4.5".
        text(5, 2, C.NotchHeight, core::FormatFixedDecimals(common.SpanNotchHeight / 10.0f, 1));
        text(13, 3, C.NetArea, core::FormatUpToDecimals(common.EndNotchNetArea, 3));
        C.Detailed = tick(8, common.DetailedCheck);
        C.Output = tick(9, common.OutputResults);
    }
    C.PointLoadEnabled = cantilever;
    C.NotchEnabled = notchable;
    if (!notchable) C.Notch = 0;
    // Neither flag set means that each selected beam is a log, so there is no depth to show.
    if (!cantilever && !notchable) C.Section[1] = "-";
    for (int end = 0; end < 2; ++end)
        if (!hangerSeen[end]) C.Hanger[end] = "-";
    // Comes last because it reads the notch state, both sides and NotchEnabled set above.
    UpdateNotchControls();
    loading_ = false;
}

// Height depends on the mid-span side and net area on the end side. An undecided notch (2) keeps
// them all disabled, just as 0 does.
void BeamEntryDialog::UpdateNotchControls() {
    const bool on = C.Notch == 1 && C.NotchEnabled;
    C.SidesEnabled = on;
    C.HeightEnabled = on && NotchSideGiven(C.MidSide);
    C.NetAreaEnabled = on && NotchSideGiven(C.EndSide);
}

void BeamEntryDialog::MarkEdited(int k) {
    if (loading_) return;
    // Section and hardware fields are display only, so an edit reported for them, or for an index
    // outside the numbering, is a fatal error.
    if (k >= 1 && k <= 3) {
        core::ShowFatalError(1433);
        return;
    }
    if (k < 4 || k == 10 || k == 11 || k > 14) {
        core::ShowFatalError(1434);
        return;
    }
    // Save will now write this field to every selected beam, so the value counts as common to them
    // even if their records differed.
    edited_[k] = true;
    known_[k] = true;
    switch (k) {
        case 4:
        case 12:
            UpdateNotchControls();
            break;
        case 5:
            C.Grey[2] = false;
            break;
        case 6:
            C.Grey[0] = false;
            break;
        case 7:
            C.Grey[1] = false;
            break;
        case 13:
            C.Grey[3] = false;
            break;
        default:
            break;
    }
}

bool BeamEntryDialog::Save() {
    auto& plan = core::plan();
    const auto& design = calc::beamDesign();
    const RegistrationState& reg = view_.Registration();
    const int16_t level = reg.Level;
    // Makes room for one new record per beam that Load found without one.
    calc::GrowTableC(static_cast<int16_t>(plan.CheckBeamCount + unregistered_));

    // A text that is no number, or a number its field cannot hold (the notch height is kept in
    // mm within ±9999, the others as singles), is refused before anything is written.
    RefusedText = -1;
    const std::array<const std::string*, 4> texts = {&C.UniformLoad, &C.PointLoad, &C.NotchHeight,
                                                     &C.NetArea};
    // Only the notch height is an integer field, scaled by 10 from cm to mm: "4.5" is held as 45.
    auto held = [](std::size_t k, const std::string& text) {
        if (k == 2) return core::TypedInteger(text, 10, core::kItemRange).has_value();
        return core::TypedSingle(text).has_value();
    };
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (held(k, *texts[k])) continue;
        RefusedText = static_cast<int>(k);
        Message = core::kInvalidValueText;
        return false;
    }

    // A new record takes all fields, so one beam without a record makes every entry required.
    // Otherwise undecided entries may stay so, except the size belonging to a chosen notch side.
    std::array<bool, 15> must{};
    must.fill(unregistered_ > 0);
    const bool notchOn = C.Notch == 1 && C.NotchEnabled;
    if (notchOn) {
        if (NotchSideGiven(C.MidSide)) must[5] = true;
        if (NotchSideGiven(C.EndSide)) must[13] = true;
    }
    std::string missing;
    if (notchOn) {
        if (must[4] && C.MidSide == 0) missing += "「切り欠き（スパン中間部）」\n";
        // A size below 1 counts as not entered, so a height of "0.9" is reported as missing.
        if (must[5] && NotchSideGiven(C.MidSide) && core::ParseNumberOf(C.NotchHeight) < 1)
            missing += "「切り欠き高さ」\n";
        if (must[12] && C.EndSide == 0) missing += "「切り欠き（端部）」\n";
        if (must[13] && NotchSideGiven(C.EndSide) && core::ParseNumberOf(C.NetArea) < 1)
            missing += "「正味面積」\n";
    }
    if (must[8] && C.Detailed == 2) missing += "「詳細に計算する」\n";
    if (must[9] && C.Output == 2) missing += "「計算結果を出力」\n";
    if (!missing.empty()) {
        Message = missing + "\n    を入力して下さい。";
        return false;
    }
    Message.clear();

    for (int i = 0; i < design.DesignBeamCount[level]; ++i) {
        if (!reg.IsSelected(i)) continue;
        const calc::DesignBeamRecord& b = design.DesignBeamTable[level][i];
        int entry = FirstCheckRecord(level, b);
        const bool fresh = entry < 0;
        if (fresh) {
            entry = plan.CheckBeamCount;
            calc::GrowTableC(static_cast<int16_t>(entry));
            // The slot past the count may hold a record a removal left behind.
            plan.CheckBeamList[entry] = core::CheckBeamRecord{};
        }
        // Bound after the table has grown, so that it refers to a slot of the grown table.
        core::CheckBeamRecord& r = plan.CheckBeamList[entry];
        r.Level = level, r.StartX = b.StartX, r.EndX = b.EndX, r.StartY = b.StartY, r.EndY = b.EndY;
        // An existing record keeps whatever was not edited: with line loads of 1.5 and 2 on two
        // beams, changing just the output tick leaves both loads alone.
        auto write = [&](int k) { return fresh || edited_[k]; };
        const bool logOrCantilever = (b.Kind & (kEntryLogBit | kEntryCantileverBit)) != 0;
        // An undecided notch is not written, so the record keeps its own value.
        if (write(14) && (C.Notch == 0 || C.Notch == 1) && !logOrCantilever)
            r.NotchSpecified = C.Notch;
        if (write(4)) r.SpanNotchKind = logOrCantilever ? int16_t(0) : C.MidSide;
        // Tests the side in the record, not the control, so the side has to be written first. The
        // net area below relies on the end side in the same way.
        if (write(5))
            r.SpanNotchHeight =
                NotchSideGiven(r.SpanNotchKind)
                    ? static_cast<int16_t>(core::IntegerOfBox(C.NotchHeight, 10, core::kItemRange))
                    : int16_t(0);
        if (write(12)) r.EndNotchKind = logOrCantilever ? int16_t(0) : C.EndSide;
        if (write(13))
            r.EndNotchNetArea = NotchSideGiven(r.EndNotchKind)
                                    ? static_cast<float>(core::ParseNumberOf(C.NetArea))
                                    : 0.0f;
        if (write(6)) r.AddedLineLoad = static_cast<float>(core::ParseNumberOf(C.UniformLoad));
        // Beams that are neither cantilever nor projecting get 0, even when the box holds a load
        // meant for others in the selection.
        if (write(7))
            r.AddedPointLoad = (b.Kind & (kEntryCantileverBit | kEntryProjectingBit))
                                   ? static_cast<float>(core::ParseNumberOf(C.PointLoad))
                                   : 0.0f;
        if (write(8)) r.DetailedCheck = C.Detailed;
        if (write(9)) r.OutputResults = C.Output;
        // The next beam without a record then takes the following slot: with a count of 7, slot 7
        // is filled and the next is 8.
        if (fresh) ++plan.CheckBeamCount;
        // Applies to existing records too, whatever was edited: these beams never keep a notch,
        // and side 3 asks for no size.
        if (logOrCantilever) {
            r.NotchSpecified = 0;
            r.SpanNotchKind = 3;
            r.EndNotchKind = 3;
            r.SpanNotchHeight = 0;
            r.EndNotchNetArea = 0;
        }
    }
    return true;
}

// When Save refuses, results stay valid and Message holds the reason.
bool BeamEntryDialog::Add() {
    if (!Save()) return false;
    core::InvalidateResults(1);
    return true;
}

// -------------------------------------------------------------------------------- copy

void CopyResultsDialog::Ok() const {
    if (CopyBeams) calc::CopyBeamProperties(CreateOnWalls ? 1 : 0);
    if (CopyHardware) calc::CopyResultsToMembers();
    // Runs once, after both copies; with neither chosen, results are left as they are.
    if (CopyBeams || CopyHardware) core::InvalidateResults(0);
}

}  // namespace ui::members

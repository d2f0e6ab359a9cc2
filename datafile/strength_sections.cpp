#include "datafile/strength_sections.h"

#include <string>
#include <vector>

#include "core/beam_hardware.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/sorting.h"
#include "core/text.h"
#include "datafile/datafile_state.h"
#include "datafile/field_rules.h"
#include "datafile/file_channel.h"
#include "datafile/section_io.h"
#include "datafile/section_layouts.h"
#include "datafile/member_sections.h"
#include "datafile/section_state.h"

namespace datafile {

namespace {

using namespace io;

// The detailed-check option of a check beam is a check box: the window ticks it for any value
// but 0 and writes 1, and the beam design asks for the detailed check on 1 alone, so any other
// value is read as the 1 the window shows.
int16_t DetailedCheckRead(FileChannel& ch) {
    return ReadShort(ch) != 0 ? int16_t{1} : int16_t{0};
}

// ---- old layout (files before "Version 4.833e") ----

// The mid-span notch of an old entry (0 none, 1 compression side, 2 tension side; 3, none in the
// current layout, reads as no notch there) and the beam's timber kind it carried.
constexpr CodeRule kOldNotchKind = RangeOf("旧形式の検定梁の切り欠き", 0, 3);
constexpr CodeRule kOldBeamGrade = RangeOf("旧形式の検定梁の材種", 0, 12);

void ReadOldCheckBeams(DataRead& ch) {
    auto& plan = ch.project.plan;
    auto& s = ch.project.sections;
    int32_t count = ReadLong(ch);
    if (count < 0) count = 0;
    if (count > kOldCheckBeamCapacity)
        BadFormat("旧形式の検定梁の数 " + std::to_string(count) + " は範囲外です。");
    LevelsOutsideHouse outside(ch, "検定梁");
    std::vector<core::OldCheckBeamRecord> read;
    for (int32_t k = 0; k < count; ++k) {
        core::OldCheckBeamRecord r;
        r.Level = ReadShort(ch);
        if (r.Level < core::kFirstLevel || r.Level > core::kLastLevel)
            BadFormat("旧形式の検定梁の階 " + std::to_string(r.Level) + " は範囲外です。");
        outside.Note(r.Level, r.Level);
        r.Kind = ReadShort(ch);
        r.StartX = ReadGridIndex(ch);
        r.StartY = ReadGridIndex(ch);
        r.EndX = ReadGridIndex(ch);
        r.EndY = ReadGridIndex(ch);
        r.Width = core::ToShort(ReadSingle(ch) * 10.0f);
        r.Depth = core::ToShort(ReadSingle(ch) * 10.0f);
        r.NotchKind = ReadCode(ch, kOldNotchKind);
        r.NotchHeight = core::ToShort(ReadSingle(ch) * 10.0f);
        r.Grade = ReadCode(ch, kOldBeamGrade);
        if (ch.ReadFrom("Version 3.0")) r.AddedLineLoad = ReadSingle(ch);
        if (ch.ReadFrom("Version 4.0")) r.AddedPointLoad = ReadSingle(ch);
        if (ch.ReadFrom("Version 3.9")) r.DetailedCheck = DetailedCheckRead(ch);
        read.push_back(r);
    }
    if (ch.ReadBefore("Version 4.0")) {
        // These files did not hold the beam's kind: it is the kind of the beam at those ends.
        for (auto& r : read) {
            const auto& beams = plan.BeamTable[r.Level];
            for (int16_t b = 0; b < plan.BeamCount[r.Level]; ++b) {
                const core::BeamRecord& beam = beams[b];
                if (beam.Deleted == 0 && beam.StartX == r.StartX && beam.EndX == r.EndX &&
                    beam.StartY == r.StartY && beam.EndY == r.EndY) {
                    r.Kind = beam.Kind;
                    break;
                }
            }
        }
    }
    GrowListTo(plan.CheckBeamList, plan.CheckBeamCapacity, count, core::kCheckBeamStep);
    for (int32_t k = 0; k < count; ++k) {
        plan.CheckBeamList[k] = core::CheckBeamRecord{};
        plan.CheckBeamList[k].EndNotchKind = 0;
        plan.CheckBeamList[k].EndNotchNetArea = 0;
    }
    plan.CheckBeamCount = static_cast<int16_t>(count);
    s.OldCheckBeamList = std::move(read);
    s.OldCheckBeamCount = static_cast<int16_t>(count);
    outside.Tell();
}

// ---- current layout ----

// A notch side is 1 compression, 2 tension or 3 none; 0 is a side not chosen (the window leaves
// it so while the notch is off, and files up to 5.321 hold it for none). The notch flag is the
// window's check box, which shows 0 and 1 and takes any other value for its mixed state.
constexpr CodeRule kSpanNotchKind = RangeOf("検定梁のスパン中間部の切り欠き", 0, 3);
constexpr CodeRule kEndNotchKind = RangeOf("検定梁の端部の切り欠き", 0, 3);
constexpr CodeRule kNotchSpecified = CodesOf("検定梁の切り欠きの指定", {0, 1});
// The beam hangers a file before 5.05 held with the entry: codes of the beams' end hardware.
constexpr CodeRule kHangerHardware = RangeOf("検定梁の梁受け金物", -2, 29);

std::vector<core::CheckBeamRecord> ReadCheckBeams(DataRead& ch) {
    int32_t count = ReadLong(ch);
    if (count < 0) count = 0;
    if (count > 32767 - core::kCheckBeamStep)
        BadFormat("検定梁の数 " + std::to_string(count) + " は範囲外です。");
    LevelsOutsideHouse outside(ch, "検定梁");
    std::vector<core::CheckBeamRecord> read;
    read.reserve(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        core::CheckBeamRecord r;
        const int16_t number = ReadShort(ch);
        r.Level = number;
        // 11-13 stand for levels 5-7 from 5.11 on; older files hold 5-7 themselves.
        if (ch.LoadedVersion() > "Version 5.11" && r.Level >= 10)
            r.Level = static_cast<int16_t>(r.Level - 6);
        if (r.Level < core::kFirstLevel || r.Level > core::kLastLevel)
            BadFormat("検定梁の階 " + std::to_string(number) + " は範囲外です。");
        outside.Note(r.Level, number);
        ReadSingle(ch);
        r.StartX = ReadGridIndex(ch);
        r.StartY = ReadGridIndex(ch);
        r.EndX = ReadGridIndex(ch);
        r.EndY = ReadGridIndex(ch);
        ReadSingle(ch);
        ReadSingle(ch);
        r.SpanNotchKind = ReadCode(ch, kSpanNotchKind);
        r.SpanNotchHeight = core::ToShort(ReadSingle(ch) * 10.0f);
        ReadSingle(ch);
        r.AddedLineLoad = ReadSingle(ch);
        r.AddedPointLoad = ReadSingle(ch);
        r.DetailedCheck = DetailedCheckRead(ch);
        r.OutputResults = ReadShort(ch);
        if (ch.ReadFrom("Version 4.862c")) {
            // Files before 5.05 hand these to the beams' end hardware; later files hold 0 here.
            const bool handed = ch.ReadBefore("Version 5.05");
            r.StartHangerHardware = handed ? ReadCode(ch, kHangerHardware) : ReadShort(ch);
            r.EndHangerHardware = handed ? ReadCode(ch, kHangerHardware) : ReadShort(ch);
        }
        if (ch.LoadedVersion() > "Version 5.31") {
            r.EndNotchKind = ReadCode(ch, kEndNotchKind);
            r.EndNotchNetArea = ReadSingle(ch);
        }
        if (ch.LoadedVersion() > "Version 5.321") {
            r.NotchSpecified = ReadCode(ch, kNotchSpecified);
            ReadSingle(ch);
        }
        read.push_back(r);
    }
    outside.Tell();
    return read;
}

// One note of a hanger code that found no beam to move to, from the fixed-column template.
std::string HangerNote(const core::Plan& plan, const core::CheckBeamRecord& r, bool start,
                       int16_t hardware) {
    std::string note =
        "           ?????通り       -       の梁受け金物は削除されました。（金物番号：??）";
    const bool onX = r.StartX == r.EndX;
    const int16_t lineDir = onX ? 0 : 1;
    const int16_t line = onX ? r.StartX : r.StartY;
    const int16_t endDir = onX ? 1 : 0;
    const int16_t endLine = start ? (onX ? r.StartY : r.StartX) : (onX ? r.EndY : r.EndX);
    core::ReplaceBytesAt(note, 1, core::TruncateToBytes(beamLevelFloorName()(r.Level) + " ", 11));
    core::ReplaceBytesAt(note, 12,
                         core::LeftAlignBytes(plan.GridNamesLeft(lineDir, line), 5) + "通り ");
    core::ReplaceBytesAt(note, start ? 22 : 30,
                         core::LeftAlignBytes(plan.GridNamesLeft(endDir, endLine), 5));
    // One full-width digit; a number above 9 does not fit one, so it is written in two
    // half-width digits in the same two columns.
    std::string digit;
    if (hardware >= 0 && hardware <= 9) {
        digit = "０";
        digit[2] = static_cast<char>(digit[2] + hardware);
    } else {
        digit = core::RightAlignBytes(std::to_string(hardware), 2);
    }
    core::ReplaceBytesAt(note, 78, core::LeftBytes(digit, 2));
    return note + "\r\n";
}

// Files from 4.862c before 5.05 kept the beam-hanger hardware in the checked-beam list; it now
// belongs to the beams.
void ConvertHangerHardware(core::Plan& plan, SectionState& s) {
    if (plan.CheckBeamCount > 1)
        core::SortCheckBeamList(plan, 0, static_cast<int16_t>(plan.CheckBeamCount - 1));
    for (int16_t e = 0; e < plan.CheckBeamCount; ++e) {
        const core::CheckBeamRecord& r = plan.CheckBeamList[e];
        bool startPending = true;
        bool endPending = true;
        const bool onX = r.StartX == r.EndX;
        const bool onY = !onX && r.StartY == r.EndY;
        for (int16_t b = 0; b < plan.BeamCount[r.Level]; ++b) {
            core::BeamRecord& beam = plan.BeamTable[r.Level][b];
            if (beam.Deleted != 0) continue;
            if (onX && beam.StartX == r.StartX && beam.EndX == r.EndX) {
                if (beam.StartY == r.StartY) {
                    beam.StartHardware = r.StartHangerHardware;
                    startPending = false;
                }
                if (beam.EndY == r.EndY) {
                    beam.EndHardware = r.EndHangerHardware;
                    endPending = false;
                }
            } else if (onY && beam.StartY == r.StartY && beam.EndY == r.EndY) {
                if (beam.StartX == r.StartX) {
                    beam.StartHardware = r.StartHangerHardware;
                    startPending = false;
                }
                if (beam.EndX == r.EndX) {
                    beam.EndHardware = r.EndHangerHardware;
                    endPending = false;
                }
            }
            core::NormaliseBeamEndHardware(beam);
        }
        if (!onX && !onY) continue;
        if (startPending && r.StartHangerHardware > 0)
            s.ConversionNotes += HangerNote(plan, r, true, r.StartHangerHardware);
        if (endPending && r.EndHangerHardware > 0)
            s.ConversionNotes += HangerNote(plan, r, false, r.EndHangerHardware);
    }
}

}  // namespace

void ReadCheckBeamSection(DataRead& ch) {
    auto& plan = ch.project.plan;
    auto& s = ch.project.sections;
    s.ConversionNotes.clear();
    if (ch.ReadBefore("Version 4.833e")) {
        ReadOldCheckBeams(ch);
    } else {
        std::vector<core::CheckBeamRecord> read = ReadCheckBeams(ch);
        const int32_t count = static_cast<int32_t>(read.size());
        GrowListTo(plan.CheckBeamList, plan.CheckBeamCapacity, count, core::kCheckBeamStep);
        for (int32_t k = 0; k < count; ++k)
            plan.CheckBeamList[k] = read[static_cast<std::size_t>(k)];
        plan.CheckBeamCount = static_cast<int16_t>(count);
    }
    if (ch.LoadedVersion() <= "Version 5.321") {
        // Notch data came with 5.322; before it a notch kind of 0 meant none (3).
        for (int16_t k = 0; k < plan.CheckBeamCount; ++k) {
            core::CheckBeamRecord& r = plan.CheckBeamList[k];
            r.NotchSpecified = (r.SpanNotchKind != 0 || r.EndNotchKind != 0) ? 1 : 0;
            if (r.SpanNotchKind == 0) r.SpanNotchKind = 3;
            if (r.EndNotchKind == 0) r.EndNotchKind = 3;
        }
    }
    if (ch.ReadFrom("Version 4.862c") && ch.ReadBefore("Version 5.05"))
        ConvertHangerHardware(ch.project.plan, ch.project.sections);
}

void WriteCheckBeamSection(FileChannel& ch) {
    auto& plan = core::plan();
    ch.WriteLine(":CHARI");
    WriteShort(ch, plan.CheckBeamCount);
    EndLine(ch);
    for (int16_t k = 0; k < plan.CheckBeamCount; ++k) {
        const core::CheckBeamRecord& r = plan.CheckBeamList[k];
        WriteShort(ch, EncodeLevelNumber(r.Level));
        WriteShort(ch, 0);
        WriteShort(ch, r.StartX);
        WriteShort(ch, r.StartY);
        WriteShort(ch, r.EndX);
        WriteShort(ch, r.EndY);
        WriteShort(ch, 0);
        WriteShort(ch, 0);
        WriteShort(ch, r.SpanNotchKind);
        ch.WriteDouble(r.SpanNotchHeight / 10.0);
        WriteShort(ch, 0);
        WriteSingle(ch, r.AddedLineLoad);
        WriteSingle(ch, r.AddedPointLoad);
        WriteShort(ch, r.DetailedCheck);
        WriteShort(ch, r.OutputResults);
        WriteShort(ch, 0);  // the hanger hardware lives in the beams now
        WriteShort(ch, 0);
        WriteShort(ch, r.EndNotchKind);
        WriteSingle(ch, r.EndNotchNetArea);
        WriteShort(ch, r.NotchSpecified);
        WriteShort(ch, 0);
        EndLine(ch);
    }
}

// ---- timber strengths ----

void ReadTimberStrengthSection(DataRead& ch) {
    core::GeneralItems& g = ch.project.general;
    std::array<core::TimberKind, 13> table = g.TimberStrengthTable;
    const bool full = ch.LoadedVersion() > kTwelveTimberKindsAfter;
    const int kinds = full ? 12 : 6;
    for (int k = 1; k <= kinds; ++k) {
        core::TimberKind& kind = table[static_cast<std::size_t>(k)];
        ch.SkipRestOfLine();
        kind.Name = ch.ReadTextLine();
        for (std::size_t c = 0; c <= 5; ++c) kind.Strengths[c] = ReadSingle(ch);
        if (full && ch.ReadFrom("Version 5.94"))
            for (std::size_t c = 6; c <= 8; ++c) kind.Strengths[c] = ReadSingle(ch);
        if (full && ch.ReadFrom("Version 8.10")) {
            kind.DepthLimits[0] = ReadShort(ch);
            kind.DepthLimits[1] = ReadShort(ch);
        }
        // Up to 5.221 the file held one third of the base strengths.
        if (ch.LoadedVersion() <= "Version 5.221")
            for (std::size_t c = 0; c <= 4; ++c) kind.Strengths[c] *= 3;
    }
    g.TimberStrengthTable = table;
    static const char* kHex = "0123456789ABC";
    g.TimberKindLabels[0].assign(1, 'A');
    for (std::size_t k = 1; k <= 12; ++k) {
        std::string label(1, kHex[k]);
        label += '=';
        label.append(g.TimberStrengthTable[k].Name);
        g.TimberKindLabels[k] = std::move(label);
    }
    ch.project.sections.TimberSectionRead = true;
}

void WriteTimberStrengthSection(FileChannel& ch) {
    const core::GeneralItems& g = core::general();
    ch.WriteLine(":ORYOKUDO");
    const std::size_t last = WriteBefore("Version 6.00") ? 5 : 8;
    for (std::size_t k = 1; k <= 12; ++k) {
        const core::TimberKind& kind = g.TimberStrengthTable[k];
        ch.WriteLine(core::StripLineBreaks(kind.Name));
        for (std::size_t c = 0; c <= last; ++c) WriteSingle(ch, kind.Strengths[c]);
        if (WriteFrom("Version 8.10")) {
            WriteShort(ch, kind.DepthLimits[0]);
            WriteShort(ch, kind.DepthLimits[1]);
        }
        EndLine(ch);
    }
}

}  // namespace datafile

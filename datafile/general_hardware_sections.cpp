// The readers and writers of the general-items sections that hold the hardware tables: the
// tie-down hardware and the sill (":GENERAL11"), the splice and joint hardware (":GENERAL13")
// and the joint-hardware presets and beam ratio limits (":GENERAL15").
#include "datafile/general_sections.h"

#include <cmath>

#include "core/general_items.h"
#include "datafile/field_rules.h"
#include "datafile/general_section_io.h"
#include "datafile/section_io.h"
#include "datafile/section_layouts.h"
#include "datafile/text_clean.h"

namespace datafile {

namespace {
using namespace io;
using namespace general_io;

// A check box's value as the general-items window stores it: 1 ticked, 0 not. Readers test
// some for non-zero and some for 1, so any non-zero value of a file is read as 1.
int16_t TickedOrNot(int16_t value) {
    return value != 0 ? int16_t{1} : int16_t{0};
}
}  // namespace

// ---------------------------------------------------------------- :GENERAL11

void ReadGeneral11(DataRead& ch) {
    auto& g = ch.project.general;
    // The read calls follow the order in which WriteGeneral11 puts the values down. A call added,
    // removed or moved on one side alone shifts each later value of the section.
    g.PerformanceGradeMode = TickedOrNot(ReadShort(ch));
    g.SeismicGrade = ReadShort(ch);
    g.WindGrade = ReadShort(ch);
    g.SnowGrade = ReadShort(ch);
    // These two values are read and dropped to keep the position; the writer puts zeros here.
    ReadShort(ch);
    ReadShort(ch);
    // A zero or negative grade becomes 1 first, so it reaches the range checks below as a valid
    // lowest grade.
    for (int16_t* grade : {&g.SeismicGrade, &g.WindGrade, &g.SnowGrade})
        if (*grade <= 0) *grade = 1;
    // A grade above its table has no factor: the forces would be taken as 0.
    g.SeismicGrade = CheckedCode(RangeOf("耐震等級", 1, 3), g.SeismicGrade);
    g.WindGrade = CheckedCode(WindGradeRule(), g.WindGrade);
    g.SnowGrade = CheckedCode(RangeOf("耐積雪等級", 1, 2), g.SnowGrade);
    // Three more placeholders, written as zeros.
    ReadShort(ch);
    ReadShort(ch);
    ReadShort(ch);
    g.ShowHardwareOnPlan = TickedOrNot(ReadShort(ch));
    g.ShowHardwareInUpliftTable = TickedOrNot(ReadShort(ch));
    // This one test settles three things below: whether the counter is there, whether each
    // hardware entry carries a factor, and how many entries follow.
    const bool v4821 = ch.ReadFrom("Version 4.821");
    if (v4821) {
        g.LegacyHardwareCounter = ReadShort(ch);
        // Only a file of exactly this version gets one added, so a stored 2 becomes 3. Later
        // versions keep the number as read.
        if (ch.LoadedVersion() == "Version 4.821")
            g.LegacyHardwareCounter = static_cast<int16_t>(g.LegacyHardwareCounter + 1);
    }
    // Captures v4821 because older entries hold just a name and a tension. Reading a factor there
    // would take the next entry's name for a number.
    auto readEntry = [&](int k) {
        auto& e = g.TieDownHardwareKinds[k];
        e.Name = ReadTextLine(ch);
        e.Tension = ReadSingle(ch);
        e.Factor = v4821 ? ReadSingle(ch) : 1.0f;
    };
    // Entries count from 1; neither the reader nor the writer touches index 0.
    for (int k = 1; k <= 8; ++k) readEntry(k);
    if (v4821) {
        for (int k = 9; k <= kTieDownHardwareEntries; ++k) readEntry(k);
    } else {
        // Older files have three name and number pairs after the eighth entry. They are passed
        // over so that the sill values are read from the right place.
        for (int k = 0; k < 3; ++k) {
            ReadTextLine(ch);
            ReadShort(ch);
        }
    }
    // A factor of zero would cancel whatever it multiplies, so a value within 0.0001 of zero
    // becomes 1. This also covers entries 9 to 11, which older files do not fill.
    for (int k = 1; k <= 11; ++k)
        if (std::fabs(g.TieDownHardwareKinds[k].Factor) < 0.0001f)
            g.TieDownHardwareKinds[k].Factor = 1;
    g.LegacySillValue = ReadShort(ch);
    if (g.LegacySillValue <= 0) g.LegacySillValue = 1;
    g.SillThickness = ReadShort(ch);
    // Just two diameters come out of this: 13 or 0 gives 12, while 16 or 20 gives 16.
    g.AnchorBoltDiameter = ReadShort(ch) < 16 ? int16_t{12} : int16_t{16};
    g.SillTimberFc = ReadSingle(ch);
    g.AnchorBoltSteelF = ReadSingle(ch);
    g.SnowUnitLoadInput = ReadShort(ch);
    // The field is a whole number, so the test catches zero and negatives, and 1 is kept.
    if (g.SnowUnitLoadInput < 0.0001) g.SnowUnitLoadInput = 30;
    g.SillSpeciesGroup = ReadShort(ch);
    // Zero stands for no choice and becomes 3 before the range check sees it.
    if (g.SillSpeciesGroup == 0) g.SillSpeciesGroup = 3;
    // The anchor bolts' capacity is tabled for the groups J1 to J3 only.
    g.SillSpeciesGroup = CheckedCode(RangeOf("土台樹種グループ", 1, 3), g.SillSpeciesGroup);
}

// Writes the 4.821 form whatever the target version: the counter, a factor for each entry and the
// full table. The zeros fill the places that ReadGeneral11 drops.
void WriteGeneral11(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL11");
    WriteShort(ch, g.PerformanceGradeMode);
    WriteShort(ch, g.SeismicGrade);
    WriteShort(ch, g.WindGrade);
    WriteShort(ch, g.SnowGrade);
    WriteShort(ch, 0);
    WriteShort(ch, 0);
    EndLine(ch);
    WriteShort(ch, 0);
    WriteShort(ch, 0);
    WriteShort(ch, 0);
    WriteShort(ch, g.ShowHardwareOnPlan);
    WriteShort(ch, g.ShowHardwareInUpliftTable);
    WriteShort(ch, g.LegacyHardwareCounter);
    EndLine(ch);
    for (int k = 1; k <= kTieDownHardwareEntries; ++k) {
        const auto& e = g.TieDownHardwareKinds[k];
        // The name has a line to itself, so a line break inside it would be read back as the start
        // of the numbers.
        Line(ch, StripLineBreaks(e.Name));
        WriteSingle(ch, e.Tension);
        WriteSingle(ch, e.Factor);
        EndLine(ch);
    }
    WriteShort(ch, g.LegacySillValue);
    WriteShort(ch, g.SillThickness);
    WriteShort(ch, g.AnchorBoltDiameter);
    WriteSingle(ch, g.SillTimberFc);
    WriteSingle(ch, g.AnchorBoltSteelF);
    WriteShort(ch, g.SnowUnitLoadInput);
    WriteShort(ch, g.SillSpeciesGroup);
    EndLine(ch);
}

// ---------------------------------------------------------------- :GENERAL13

void ReadGeneral13(DataRead& ch) {
    auto& g = ch.project.general;
    // The file holds no count; the table's own size says how many splice entries are read.
    for (auto& s : g.SpliceHardwareTable) {
        s.Name = ReadTextLine(ch);
        s.Tension = ReadSingle(ch);
    }
    // Earlier files have no depth limits, and MinDepth and MaxDepth then keep the values they had.
    const bool depths = ch.ReadFrom("Version 7.691");
    auto readHalf = [&](int half) {
        for (int r = 1; r <= 10; ++r) {
            auto& j = g.JointHardwareTable[r][half];
            j.Name = ReadTextLine(ch);
            j.Tension = ReadSingle(ch);
            j.Shear = ReadSingle(ch);
            if (depths) {
                j.MinDepth = ReadShort(ch);
                j.MaxDepth = ReadShort(ch);
            }
        }
    };
    readHalf(0);
    if (ch.ReadFrom(kSecondJointHalfFrom)) {
        readHalf(1);
    } else {
        // A file with one half uses it for both: name, shear and tension are copied row by row
        // from half 0 to half 1. The depths are not copied.
        for (int r = 1; r <= 10; ++r) {
            auto& c = g.JointHardwareTable[r][1];
            const auto& b = g.JointHardwareTable[r][0];
            c.Name = b.Name;
            c.Shear = b.Shear;
            c.Tension = b.Tension;
        }
    }
}

// The version tests here ask about the version being written, while those of ReadGeneral13 ask
// about the file loaded.
void WriteGeneral13(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL13");
    for (const auto& s : g.SpliceHardwareTable) {
        Line(ch, StripLineBreaks(s.Name));
        WriteSingle(ch, s.Tension);
        EndLine(ch);
    }
    const bool depths = WriteFrom("Version 7.691");
    auto writeHalf = [&](int half) {
        for (int r = 1; r <= 10; ++r) {
            const auto& j = g.JointHardwareTable[r][half];
            Line(ch, StripLineBreaks(j.Name));
            WriteSingle(ch, j.Tension);
            WriteSingle(ch, j.Shear);
            if (depths) {
                WriteShort(ch, j.MinDepth);
                WriteShort(ch, j.MaxDepth);
            }
            EndLine(ch);
        }
    };
    writeHalf(0);
    // The second half is left out for versions before 6.00, so differences between the halves are
    // not kept in such a file.
    if (WriteFrom("Version 6.00")) writeHalf(1);
}

// ---------------------------------------------------------------- :GENERAL15

void ReadGeneral15(DataRead& ch) {
    auto& g = ch.project.general;
    g.JointHardwarePresets[0] = ReadShort(ch);
    g.JointHardwarePresets[1] = ReadShort(ch);
    // The file holds entries 3 to 5 ahead of 0 to 2; WriteGeneral15 uses the same order.
    for (int k : {3, 4, 5, 0, 1, 2}) g.BeamRatioLimits[k] = ReadSingle(ch);
    g.BeamDepthOptions[0] = ReadShort(ch);
    g.BeamDepthOptions[1] = ReadShort(ch);
    // The lower entry is settled before the upper one falls back on it. With 0.8 in entry 1 and 0
    // in entry 4, both end as 0.8; with 0 in both, both end as 1.
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(g.BeamRatioLimits[k]) < 0.0001f) g.BeamRatioLimits[k] = 1;
        if (std::fabs(g.BeamRatioLimits[k + 3]) < 0.0001f)
            g.BeamRatioLimits[k + 3] = g.BeamRatioLimits[k];
    }
    for (auto& h : g.HardwareBeamKinds) h = ReadShort(ch);
    ReadShort(ch);
    ReadShort(ch);
    ReadShort(ch);
}

void WriteGeneral15(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL15");
    // Versions before 6.00 get zeros for the presets, while the values in memory stay as they are.
    const bool old = WriteBefore("Version 6.00");
    WriteShort(ch, old ? 0 : g.JointHardwarePresets[0]);
    WriteShort(ch, old ? 0 : g.JointHardwarePresets[1]);
    for (int k : {3, 4, 5, 0, 1, 2}) WriteSingle(ch, g.BeamRatioLimits[k]);
    WriteShort(ch, g.BeamDepthOptions[0]);
    WriteShort(ch, g.BeamDepthOptions[1]);
    EndLine(ch);
    for (auto h : g.HardwareBeamKinds) WriteShort(ch, h);
    WriteShort(ch, 0);
    WriteShort(ch, 0);
    WriteShort(ch, 0);
    EndLine(ch);
}

}  // namespace datafile

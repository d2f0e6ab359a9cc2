// The readers and writers of the general-items sections that hold the design choices and
// check limits: floor rigidity and references (":GENERAL7"), the check factors and the
// secondary design (":GENERAL8"), the beams and columns (":GENERAL12"), the live loads and
// the summary areas (":GENERAL14"), the settings grid (":GENERAL18") and the slab rebar and
// concrete strengths (":GENERAL25").
#include "datafile/general_sections.h"

#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "datafile/field_rules.h"
#include "datafile/general_section_io.h"
#include "datafile/section_io.h"
#include "datafile/text_clean.h"

namespace datafile {

namespace {
using namespace io;
using namespace general_io;
}  // namespace

// ---------------------------------------------------------------- :GENERAL7

namespace {
// Positions 12 and 13 of the file hold entries 13 and 12.
int ReferenceEntryAt(int position) {
    // The swap is its own inverse, so the reader and the writer share this one function: either
    // way position 12 goes with entry 13 and position 13 with entry 12.
    return position == 12 ? 13 : position == 13 ? 12 : position;
}
}  // namespace

void ReadGeneral7(DataRead& ch) {
    auto& g = ch.project.general;
    g.FloorRigidity = ReadShort(ch);
    if (ch.ReadFrom("Version 5.90")) {
        for (int p = 0; p < 20; ++p) g.ReferenceFlags[ReferenceEntryAt(p)] = ReadShort(ch);
    } else if (ch.ReadFrom("Version 4.6")) {
        // These eleven entries all lie below the swapped pair, so position and entry are the same
        // here.
        for (int p = 0; p <= 10; ++p) g.ReferenceFlags[p] = ReadShort(ch);
    } else {
        ReadTextLine(ch);
    }
    // Stands after the branches so that it also overrides a flag just read.
    if (ch.ReadBefore("Version 6.65")) g.ReferenceFlags[8] = 0;
}

void WriteGeneral7(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL7");
    WriteShort(ch, g.FloorRigidity);
    EndLine(ch);
    int n = WriteBefore("Version 6.00") ? 11 : 20;
    for (int p = 0; p < n; ++p) {
        int e = ReferenceEntryAt(p);
        // The test is on the entry, not the position. For a version before 7.691, position 12
        // (entry 13) is written as 0 while position 13 (entry 12) still carries its flag;
        // positions 14 to 19 are 0 as well. The zeros keep the number of fields unchanged.
        WriteShort(ch, WriteBefore("Version 7.691") && e > 12 ? 0 : g.ReferenceFlags[e]);
    }
    EndLine(ch);
}

// ---------------------------------------------------------------- :GENERAL8

void ReadGeneral8(DataRead& ch) {
    auto& g = ch.project.general;
    g.CheckInertiaFactor = ReadSingle(ch);
    g.CheckAreaFactor = ReadSingle(ch);
    // Saved before the factor is reset below. ReadGeneral12 derives BeamAreaReduction from it for
    // files before 4.833i, so this section has to be read ahead of :GENERAL12.
    g.LegacyCheckAreaFactor = g.CheckAreaFactor;
    // Neither check factor is taken over from the file: the two values are read to get past their
    // fields, then both become 1.
    g.CheckInertiaFactor = 1;
    g.CheckAreaFactor = 1;
    if (ch.ReadFrom("Version 3.0")) {
        g.SecondaryDesign = ReadShort(ch);
        if (ch.ReadFrom("Version 3.8")) {
            g.Route2[0] = ReadShort(ch);
            g.Route2[1] = ReadShort(ch);
        } else {
            // Files from 3.0 up to 3.8 have no fields for these two; nothing may be read here, or
            // the storey height below would take the wrong value.
            g.Route2 = {-1, -1};
        }
        g.FirstStoreyHeight = ReadSingle(ch);
        g.SeismicDisplacement[0] = ReadSingle(ch);
        g.SeismicDisplacement[1] = ReadSingle(ch);
        g.AllowableDriftDenominators[0] = ReadShort(ch);
        g.AllowableDriftDenominators[1] = ch.ReadFrom("Version 4.1") ? ReadShort(ch) : int16_t{150};
    } else {
        g.SecondaryDesign = 0;
        g.Route2 = {-1, -1};
        g.FirstStoreyHeight = 0;
        g.SeismicDisplacement = {0, 0};
        g.AllowableDriftDenominators = {150, 150};
    }
    // Covers values read as well as defaults: a denominator of 0 or 1, or a negative one, becomes
    // 150, while 2 and above stay as read.
    for (auto& d : g.AllowableDriftDenominators)
        if (d <= 1) d = 150;
    if (ch.After("Version 4.81")) {
        g.EccentricityLimit = ReadSingle(ch);
        g.TorsionMethod = ReadShort(ch);
        // Three fields are read and dropped to keep the position in the file; WriteGeneral8 fills
        // them with 0.
        ReadSingle(ch);
        ReadSingle(ch);
        ReadSingle(ch);
    } else {
        // Only the limit gets a default here; TorsionMethod keeps the value it had before the
        // read.
        g.EccentricityLimit = 0.15f;
    }
}

void WriteGeneral8(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL8");
    WriteSingle(ch, g.CheckInertiaFactor);
    WriteSingle(ch, g.CheckAreaFactor);
    EndLine(ch);
    // For structure kind 1 both displacements go out as 0; the values in memory are not touched,
    // so they are lost only from the written file.
    bool timber = core::plan().StructureKind == 1;
    WriteShort(ch, g.SecondaryDesign);
    WriteShort(ch, g.Route2[0]);
    WriteShort(ch, g.Route2[1]);
    WriteSingle(ch, g.FirstStoreyHeight);
    WriteSingle(ch, timber ? 0.0f : g.SeismicDisplacement[0]);
    WriteSingle(ch, timber ? 0.0f : g.SeismicDisplacement[1]);
    WriteShort(ch, g.AllowableDriftDenominators[0]);
    WriteShort(ch, g.AllowableDriftDenominators[1]);
    EndLine(ch);
    // Before 6.00 the torsion method is written only when an allowable stress route is set;
    // otherwise the field holds 0.
    int16_t torsion = WriteFrom("Version 6.00") || g.Routes.AllowableStressRoute != 0
                          ? g.TorsionMethod
                          : int16_t{0};
    WriteSingle(ch, g.EccentricityLimit);
    WriteShort(ch, torsion);
    WriteShort(ch, 0);
    WriteShort(ch, 0);
    WriteShort(ch, 0);
    EndLine(ch);
}

// ---------------------------------------------------------------- :GENERAL12

// The beams' timber kind (1 to 12) and the first kind it changes to (0 none, else 1 to 12): a
// value below the table stands for the default, one above it only a broken file holds.
constexpr CodeRule kBeamTimberKind = RangeOf("梁材種の設定の材種", 1, 12);
constexpr CodeRule kBeamTimberChange = RangeOf("梁材種の設定の変更する材種", 1, 12);

// The timber kind (1 to 12) of the columns and sills of each storey, named as the window names
// them: [0] the penthouse, [1] to [3] the storeys. A storey's kind below the table stands for
// kind 1; one above it only a broken file holds.
constexpr CodeRule kStoreySillGrades[] = {
    RangeOf("PH階柱土台の材種", 1, 12), RangeOf("１階柱土台の材種", 1, 12),
    RangeOf("２階柱土台の材種", 1, 12), RangeOf("３階柱土台の材種", 1, 12)};

// Reads the fields in file order first and adjusts them for old versions afterwards. Several
// adjustments replace a value just read, and one uses a factor left by ReadGeneral8, so neither
// the reads nor the blocks after them can be reordered freely.
void ReadGeneral12(DataRead& ch) {
    auto& g = ch.project.general;
    const int16_t kind = ReadShort(ch);
    // Values below 1 are replaced before the check, so only a kind above 12 can be refused.
    g.BeamTimberKinds[0] = kind < 1 ? int16_t{1} : CheckedCode(kBeamTimberKind, kind);
    const int16_t change = ReadShort(ch);
    g.BeamTimberKinds[1] = change < 1 ? int16_t{0} : CheckedCode(kBeamTimberChange, change);
    // The file holds centimetres and memory whole millimetres: 10.5 in the file becomes 105.
    // WriteGeneral12 divides by 10 again.
    auto cm = [&] { return core::ToShort(ReadDouble(ch) * 10); };
    g.BeamWidths[0] = cm();
    g.BeamWidths[1] = cm();
    g.MinBeamDepths[0] = cm();
    g.MaxBeamDepth = cm();
    g.BeamDepthStep = cm();
    g.BeamModulusReduction = ReadShort(ch);
    g.BeamAreaReduction = ReadShort(ch);
    g.BeamInertiaReduction = ReadShort(ch);
    // The storey count comes from the file's format digit. It must not exceed 3: s indexes
    // kStoreySillGrades, which has four entries, and ColumnSillGrades[4] belongs to the penthouse.
    // With a smaller count the remaining storeys keep their earlier grades.
    for (int s = 1, n = FormatDigit(ch, 3); s <= n; ++s) {
        const int16_t grade = ReadShort(ch);
        g.ColumnSillGrades[s] = grade < 1 ? int16_t{1} : CheckedCode(kStoreySillGrades[s], grade);
    }
    // The penthouse's kind has no value for below the table: it is kept as read.
    const int16_t penthouse = ReadShort(ch);
    // The penthouse is entry 4 in memory but entry 0 in the table of rules.
    g.ColumnSillGrades[4] =
        penthouse < 1 ? penthouse : CheckedCode(kStoreySillGrades[0], penthouse);
    g.TenonSize[0] = cm();
    g.TenonSize[1] = cm();
    bool innerDepthRead = false;
    if (ch.ReadFrom("Version 4.833e")) {
        // Read for every version in this branch, even where it is not stored, because the fields
        // after it depend on the position.
        int16_t code = ReadShort(ch);
        if (ch.ReadFrom("Version 4.851")) g.LegacyRouteCode = code;
        g.WallStiffnessFactor = ReadShort(ch);
        if (g.WallStiffnessFactor <= 1) g.WallStiffnessFactor = 150;
        ReadShort(ch);
        g.FloorShearStrength = ReadSingle(ch);
        g.RoofShearStrength = ReadSingle(ch);
        g.WallMultiplierLimit = ReadShort(ch);
        if (g.WallMultiplierLimit < 1) g.WallMultiplierLimit = 7;
        // The field is consumed in either case; only files after 6.501 hold a real second depth in
        // it.
        double inner = ReadDouble(ch);
        if (ch.After("Version 6.501")) {
            g.MinBeamDepths[1] = core::ToShort(inner * 10);
            innerDepthRead = true;
        }
    }
    // A file without a second minimum depth uses the first one for both.
    if (!innerDepthRead) g.MinBeamDepths[1] = g.MinBeamDepths[0];
    // Replaces both the limit read and the default of 7, so it must come after the block above.
    if (ch.project.state.ProprietaryBraceFile != 0) g.WallMultiplierLimit = 30;
    // Turns the old area factor into a reduction in percent, replacing the one read above: a
    // factor of 0.75 gives (1 - 0.75) * 100 = 25.
    if (ch.ReadBefore("Version 4.833i"))
        g.BeamAreaReduction = core::ToShort((1.0f - g.LegacyCheckAreaFactor) * 100.0f);
    // These defaults are still in the old unit and must be set before the conversion below, which
    // such a file also goes through: 100 and 200 end as 196 and 392.
    if (ch.ReadBefore("Version 4.84")) {
        g.FloorShearStrength = 100;
        g.RoofShearStrength = 200;
    }
    g.LegacyRouteCode = 0;
    if (ch.ReadBefore("Version 5.90")) {
        g.FloorShearStrength *= 1.96f;
        g.RoofShearStrength *= 1.96f;
    }
    core::ApplyTorsionMethod(g);
}

void WriteGeneral12(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL12");
    WriteShort(ch, g.BeamTimberKinds[0]);
    WriteShort(ch, g.BeamTimberKinds[1]);
    EndLine(ch);
    for (int16_t mm :
         {g.BeamWidths[0], g.BeamWidths[1], g.MinBeamDepths[0], g.MaxBeamDepth, g.BeamDepthStep})
        WriteDouble(ch, mm / 10.0);
    EndLine(ch);
    WriteShort(ch, g.BeamModulusReduction);
    WriteShort(ch, g.BeamAreaReduction);
    WriteShort(ch, g.BeamInertiaReduction);
    EndLine(ch);
    // Entries 1 to 3 are the storeys and entry 4 the penthouse, the order in which ReadGeneral12
    // takes them.
    for (int s = 1; s <= 4; ++s) WriteShort(ch, g.ColumnSillGrades[s]);
    EndLine(ch);
    WriteDouble(ch, g.TenonSize[0] / 10.0);
    WriteDouble(ch, g.TenonSize[1] / 10.0);
    EndLine(ch);
    const bool old = WriteBefore("Version 6.00");
    WriteShort(ch, old ? (g.Routes.AllowableStressRoute != 0 ? 273 : 0) : g.LegacyRouteCode);
    WriteShort(ch, g.WallStiffnessFactor);
    WriteShort(ch, 0);
    EndLine(ch);
    if (old) {
        // Back to the old unit as a whole number: 196 is written as 100, and any fraction is lost.
        WriteShort(ch, core::ToLong(g.FloorShearStrength / 1.96));
        WriteShort(ch, core::ToLong(g.RoofShearStrength / 1.96));
    } else {
        WriteSingle(ch, g.FloorShearStrength);
        WriteSingle(ch, g.RoofShearStrength);
    }
    WriteShort(ch, g.WallMultiplierLimit);
    // The 0 holds the place of the second minimum depth. On reading such a file ReadGeneral12
    // discards it and copies the first depth.
    if (state().DataVersionText <= "Version 6.50")
        WriteShort(ch, 0);
    else
        WriteDouble(ch, g.MinBeamDepths[1] / 10.0);
    EndLine(ch);
}

// ---------------------------------------------------------------- :GENERAL14

void ReadGeneral14(DataRead& ch) {
    auto& g = ch.project.general;
    for (int use = 1; use <= 4; ++use) {
        g.UserLiveLoadNames[use - 1] = ReadTextLine(ch);
        // Each of the three rows holds the four uses side by side: use 2 in row 1 lands at 1 * 4 +
        // 2 - 1 = 5.
        for (int j = 0; j < 3; ++j) g.UserLiveLoads[j * 4 + use - 1] = ReadShort(ch);
    }
    // Six blocks of one text line and three numbers are skipped; WriteGeneral14 writes them empty
    // to keep the layout.
    for (int i = 0; i < 6; ++i) {
        ReadTextLine(ch);
        ReadShort(ch);
        ReadShort(ch);
        ReadShort(ch);
    }
    g.FoundationTopHeight[0] = ReadSingle(ch);
    g.FoundationTopHeight[1] = ReadSingle(ch);
    g.DriftAngleCheck = ReadShort(ch);
    ReadShort(ch);
    ReadSingle(ch);
    // Entry 0 has no field in the file and is left as it was.
    for (int k = 1; k <= 5; ++k) g.BeamTopOffsets[k] = ReadSingle(ch);
    g.SummaryAreas[0] = ReadSingle(ch);
    g.SummaryAreas[1] = ReadSingle(ch);
    for (auto& s : g.SummaryStoreys) s = ReadShort(ch);
    g.ConcreteGrade = CheckedCode(SummaryConcreteGradeRule(), ReadShort(ch));
    for (auto& r : g.RebarKindsUsed) r = ReadShort(ch);
    ReadShort(ch);
    // Overrides what was just read, so it has to follow the loop over RebarKindsUsed.
    if (ch.LoadedVersion() <= "Version 5.22") {
        g.DriftAngleCheck = 1;
        g.RebarKindsUsed[1] = 1;
    }
    // Older files give a height instead of the offset. With a storey height of 0.6 and a
    // foundation top of 0.4 the offset is 0.2; a height of 0 or less gives 0. StoreyHeights[0]
    // must therefore be loaded before this section.
    if (ch.LoadedVersion() <= "Version 6.502")
        g.BeamTopOffsets[1] =
            g.FoundationTopHeight[1] > 0 ? g.StoreyHeights[0] - g.FoundationTopHeight[1] : 0.0f;
}

void WriteGeneral14(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL14");
    for (int use = 1; use <= 4; ++use) {
        Line(ch, StripLineBreaks(g.UserLiveLoadNames[use - 1]));
        for (int j = 0; j < 3; ++j) WriteShort(ch, g.UserLiveLoads[j * 4 + use - 1]);
        EndLine(ch);
    }
    for (int i = 0; i < 6; ++i) {
        Line(ch, "");
        WriteShort(ch, 0);
        WriteShort(ch, 0);
        WriteShort(ch, 0);
        EndLine(ch);
    }
    const bool old = state().DataVersionText <= "Version 6.50";
    WriteSingle(ch, g.FoundationTopHeight[0]);
    // The reverse of the derivation in ReadGeneral14: 0.6 - 0.2 gives 0.4 again. Newer versions
    // get 0 here and the offsets themselves below; an old file loses offsets 2 to 5.
    WriteSingle(ch, old ? g.StoreyHeights[0] - g.BeamTopOffsets[1] : 0.0f);
    WriteShort(ch, g.DriftAngleCheck);
    WriteShort(ch, 0);
    WriteSingle(ch, 0);
    for (int k = 1; k <= 5; ++k) WriteSingle(ch, old ? 0.0f : g.BeamTopOffsets[k]);
    EndLine(ch);
    WriteSingle(ch, g.SummaryAreas[0]);
    WriteSingle(ch, g.SummaryAreas[1]);
    for (auto s : g.SummaryStoreys) WriteShort(ch, s);
    WriteShort(ch, g.ConcreteGrade);
    for (auto r : g.RebarKindsUsed) WriteShort(ch, r);
    WriteShort(ch, 0);
    EndLine(ch);
}

// ---------------------------------------------------------------- :GENERAL18

namespace {
float& Cell(core::GeneralItems& g, int line, int column) {
    return g.SettingsGrid[line + 20 * column];
}
// True is kept as -1, not 1; any non-zero cell counts as on.
int16_t OnOff(float v) {
    return v != 0 ? int16_t{-1} : int16_t{0};
}

// The slab reinforcement as the grid holds it (its choice + 1; 0 or less for none given) and
// the diagonal-wall option (0 main axes only, 1 both directions).
constexpr CodeRule kSlabRebarChoiceCell = RangeOf("スラブの配筋", 1, 4);
constexpr CodeRule kDiagonalWallOption = CodesOf("斜め通り/耐力壁", {0, 1});
// The material class of each timber kind (0 構造材, 1 異等級, 2 同等級): the beam sizing takes
// any class but 0 for glulam while the checks give no glulam factor outside 1 and 2, and the
// window shows none of its three.
constexpr CodeRule kTimberMaterialClass = RangeOf("材種の区分（構造材・異等級・同等級）", 0, 2);

// Refuses a coded cell of grid line `line`, just read, that its table does not hold; each
// refusal names the line of the file the cell stands on.
void CheckGridCodes(core::GeneralItems& g, int line) {
    // A cell near 0 means no choice given and skips the check. Taking off 1 before the conversion
    // and adding it after makes the check see the same rounded choice that ReadGeneral18 stores.
    if (line == 3 && Cell(g, 3, 0) > 0.0001f)
        CheckedCode(kSlabRebarChoiceCell, core::ToShort(Cell(g, 3, 0) - 1) + 1);
    if (line == 2)
        for (int k = 1; k <= 12; ++k)
            CheckedCode(kTimberMaterialClass, core::ToShort(Cell(g, 2, k)));
    if (line == 4) CheckedCode(kDiagonalWallOption, core::ToShort(Cell(g, 4, 2)));
    // Kinds of 0 or less pass unchecked and are stored as they are.
    if (line == 6)
        for (int k = 2; k <= 11; ++k)
            if (const int16_t kind = core::ToShort(Cell(g, 6, k)); kind > 0)
                CheckedCode(kBeamTimberChange, kind);
}
}  // namespace

// Fills the whole grid, checking each line as it comes in, and only then spreads the cells over
// the named settings. A refused code therefore leaves those settings untouched, though the grid
// itself is already partly overwritten.
void ReadGeneral18(DataRead& ch) {
    auto& g = ch.project.general;
    for (int line = 0; line < 20; ++line) {
        for (int column = 0; column < 20; ++column) Cell(g, line, column) = ReadSingle(ch);
        CheckGridCodes(g, line);
    }
    for (int d = 0; d < 2; ++d) {
        g.OverturningFrameWidths[d] = core::ToLong(Cell(g, 0, d));
        g.OverturningFrameStarts[d] = core::ToLong(Cell(g, 0, 2 + d));
    }
    g.KhWallStiffnessFactor = core::ToShort(Cell(g, 1, 0));
    if (ch.ReadFrom("Version 5.90")) g.ShortTermEmbedmentCheck = core::ToShort(Cell(g, 1, 1));
    g.ColumnShareLoadPickup = 0;
    for (int k = 1; k <= 12; ++k) g.TimberMaterialClass[k] = core::ToShort(Cell(g, 2, k));
    // An empty cell in any of these three leaves the current setting alone. A cell of 3 gives
    // choice 2.
    if (Cell(g, 3, 0) > 0.0001f) g.SlabRebarChoice = core::ToShort(Cell(g, 3, 0) - 1);
    if (Cell(g, 3, 1) > 0.0001f) g.SlabThickness = Cell(g, 3, 1);
    if (Cell(g, 3, 2) > 0.0001f) g.SlabCoverDepth = Cell(g, 3, 2);
    g.PenthouseNoEccentricity = OnOff(Cell(g, 4, 0));
    // The cell has the opposite sense of the setting: non-zero gives 0, and an empty cell, as in
    // files before 7.690, gives 1.
    g.BeamJointPullOut = Cell(g, 4, 1) != 0 ? int16_t{0} : int16_t{1};
    g.DiagonalWallOption = core::ToShort(Cell(g, 4, 2));
    g.PenthouseDiaphragmCheck = OnOff(Cell(g, 4, 3));
    // Limits of 0 or less count as not given and become 1.0, which covers the zeros written for
    // versions before 8.10.
    g.BeamHardwareRatioLimit = Cell(g, 5, 0) <= 0.0001f ? 1.0f : Cell(g, 5, 0);
    for (int k = 0; k < 3; ++k)
        g.ColumnRatioLimits[k] = Cell(g, 5, 1 + k) <= 0.0001f ? 1.0f : Cell(g, 5, 1 + k);
    // Entries 0 and 1 come from :GENERAL12; this section must not touch them.
    for (int k = 2; k <= 11; ++k) g.BeamTimberKinds[k] = core::ToShort(Cell(g, 6, k));
}

// Builds the grid from the settings, then writes it out, so saving replaces the contents of
// SettingsGrid in memory too.
void WriteGeneral18(FileChannel& ch) {
    auto& g = core::general();
    // Every cell that the version tests below pass over must go out as 0, not as a leftover of an
    // earlier read or save.
    g.SettingsGrid.fill(0);
    const bool v700 = WriteFrom("Version 7.00"), v810 = WriteFrom("Version 8.10");
    for (int d = 0; d < 2; ++d) {
        Cell(g, 0, d) = static_cast<float>(g.OverturningFrameWidths[d]);
        Cell(g, 0, 2 + d) = v700 ? static_cast<float>(g.OverturningFrameStarts[d]) : 0.0f;
    }
    Cell(g, 1, 0) = g.KhWallStiffnessFactor;
    Cell(g, 1, 1) = g.ShortTermEmbedmentCheck;
    Cell(g, 1, 3) = g.ColumnShareLoadPickup;
    if (state().DataVersionText > "Version 6.50")
        for (int k = 1; k <= 12; ++k) Cell(g, 2, k) = g.TimberMaterialClass[k];
    if (v700) {
        // Stored one higher so that 0 stays free for no choice given. Versions before 7.691 do not
        // get choice 3: it is written as 2, which reads back as choice 1.
        int code = g.SlabRebarChoice + 1;
        if (WriteBefore("Version 7.691") && g.SlabRebarChoice > 2) code = 2;
        Cell(g, 3, 0) = static_cast<float>(code);
        Cell(g, 3, 1) = g.SlabThickness;
        Cell(g, 3, 2) = g.SlabCoverDepth;
        Cell(g, 4, 0) = g.PenthouseNoEccentricity;
    }
    if (WriteFrom("Version 7.690")) Cell(g, 4, 1) = g.BeamJointPullOut == 0 ? 1.0f : 0.0f;
    Cell(g, 4, 2) = g.DiagonalWallOption;
    Cell(g, 4, 3) = g.PenthouseDiaphragmCheck;
    if (v810) {
        Cell(g, 5, 0) = g.BeamHardwareRatioLimit;
        for (int k = 0; k < 3; ++k) Cell(g, 5, 1 + k) = g.ColumnRatioLimits[k];
        for (int k = 2; k <= 11; ++k) Cell(g, 6, k) = g.BeamTimberKinds[k];
    }
    Line(ch, ":GENERAL18");
    for (int line = 0; line < 20; ++line) {
        for (int column = 0; column < 20; ++column) WriteSingle(ch, Cell(g, line, column));
        EndLine(ch);
    }
}

// ---------------------------------------------------------------- :GENERAL25

// The base slab's reinforcement grade (SR235, SD295, SD345), which indexes the slab design's
// tensile stresses, and its concrete (Fc 18 to 30), one of the window's list.
constexpr CodeRule kSlabRebarGrade = RangeOf("スラブの鉄筋", 0, 2);
constexpr CodeRule kSlabConcreteGrade = RangeOf("スラブのコンクリート", 0, 4);

void ReadGeneral25(DataRead& ch) {
    auto& g = ch.project.general;
    g.SlabRebarGrade = CheckedCode(kSlabRebarGrade, ReadShort(ch));
    // One pair of long-term and short-term stresses for each of the three rebar grades; the five
    // pairs further down match the five concrete grades in the same way.
    for (int i = 0; i < 3; ++i) {
        g.RebarTensionLong[i] = ReadSingle(ch);
        g.RebarTensionShort[i] = ReadSingle(ch);
    }
    g.SlabConcreteGrade = CheckedCode(kSlabConcreteGrade, ReadShort(ch));
    for (int i = 0; i < 5; ++i) {
        g.ConcreteShearLong[i] = ReadSingle(ch);
        g.ConcreteShearShort[i] = ReadSingle(ch);
    }
    // Two trailing fields are read and dropped; WriteGeneral25 writes them as 0.
    ReadSingle(ch);
    ReadSingle(ch);
}

void WriteGeneral25(FileChannel& ch) {
    // Leaves before the heading is written, so an older version's file has no trace of this
    // section.
    if (!WriteFrom("Version 7.00")) return;
    auto& g = core::general();
    Line(ch, ":GENERAL25");
    WriteShort(ch, g.SlabRebarGrade);
    for (int i = 0; i < 3; ++i) {
        WriteSingle(ch, g.RebarTensionLong[i]);
        WriteSingle(ch, g.RebarTensionShort[i]);
    }
    EndLine(ch);
    WriteShort(ch, g.SlabConcreteGrade);
    for (int i = 0; i < 5; ++i) {
        WriteSingle(ch, g.ConcreteShearLong[i]);
        WriteSingle(ch, g.ConcreteShearShort[i]);
    }
    WriteSingle(ch, 0);
    WriteSingle(ch, 0);
    EndLine(ch);
}

}  // namespace datafile

// The readers and writers of the general-items sections of the project itself: its texts and
// site (":COMMENT", ":GENERAL1"), the storeys and the grid (":GENERAL2"), the heights, roof and
// floor areas (":GENERAL3"), the exchange origins (":GENERAL26") and the zone files
// (":GENERAL27").
#include "datafile/general_sections.h"

#include <algorithm>
#include <string>

#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "datafile/field_rules.h"
#include "datafile/general_section_io.h"
#include "datafile/grid_lines.h"
#include "datafile/section_io.h"
#include "datafile/section_layouts.h"
#include "datafile/section_state.h"
#include "datafile/sub_file_path.h"
#include "datafile/text_clean.h"

namespace datafile {

namespace {
using namespace io;
using namespace general_io;
}  // namespace

// ---------------------------------------------------------------- :COMMENT

void ReadComment(DataRead& ch) {
    // The version decides how many texts the file holds. Line k goes to slot kCommentTexts[k], not
    // to slot k, and slots beyond the count keep what they held.
    auto& t = ch.project.general.ProjectTexts;
    const int32_t n = CommentTextCount(ch.project.state.LoadedVersionText);
    for (int32_t k = 0; k < n; ++k) t[kCommentTexts[k]] = ReadTextLine(ch);
}

void WriteComment(FileChannel& ch) {
    Line(ch, ":COMMENT");
    // Line breaks are stripped because the reader takes one line per text: an extra line would
    // push the later texts into the wrong slots.
    for (int i : kCommentTexts) Line(ch, StripLineBreaks(core::general().ProjectTexts[i]));
}

// ---------------------------------------------------------------- :GENERAL1

void ReadGeneral1(DataRead& ch) {
    auto& g = ch.project.general;
    // Files from before the project name was stored have no line for it, so nothing may be read
    // here: a read would take the next text as the name.
    g.ProjectTexts[0] = ch.ReadFrom(kProjectNameFrom) ? ReadTextLine(ch) : std::string();
    for (int i : {1, 2, 3}) g.ProjectTexts[i] = ReadTextLine(ch);
    g.ProjectTexts[3].clear();  // the designer is entered anew for every project
    if (ch.ReadFrom("Version 2.0")) {
        g.FoundationKind = ReadShort(ch);
        // Only kinds 1 and 2 are kept; any other value becomes 1 instead of refusing the file.
        if (g.FoundationKind != 1 && g.FoundationKind != 2) g.FoundationKind = 1;
    } else {
        // Before 2.0 this place holds a field that is not used as a foundation kind. It is read
        // and dropped so that the values after it stay aligned.
        ReadTextField(ch);
        g.FoundationKind = 1;
    }
    // The bearing stress and the snow depth are held by the calculation's check of the general
    // items, which names them: a file that holds one outside its box's range opens to be mended.
    g.SoilBearingCapacity = ReadSingle(ch, SoilBearingRule().field);
    g.FootingEmbedment = ReadSingle(ch);
    g.WindRequiredWallPerArea = ReadSingle(ch);
    g.SeismicZoneFactor = ReadSingle(ch);
    g.BaseShearCoefficient = ReadSingle(ch);
    // Kept only in a local: it decides SoilKind below for the versions whose soil value does not
    // count.
    int16_t softGround = ReadShort(ch);
    g.HeavySnowArea = ReadShort(ch) != 0 ? -1 : 0;  // every reader may test for -1
    // From 3.9 one more value stands before the snow depth; without this read it would be taken as
    // the depth.
    if (ch.ReadFrom("Version 3.9")) ReadShort(ch);
    g.SnowDepth = ReadShort(ch);
    if (ch.ReadFrom("Version 2.0")) {
        g.SnowLongTermPercent = ReadShort(ch);
        g.SnowSeismicPercent = ReadShort(ch);
        ReadSingle(ch);
    } else {
        // Files before 2.0 hold no snow percentages, so they get 70 and 35.
        g.SnowLongTermPercent = 70;
        g.SnowSeismicPercent = 35;
    }
    // The soil value is read whenever the file holds it, to keep the place, but it counts only for
    // exactly 4.831 and for versions after 4.833i. The others go by the soft-ground flag: a
    // nonzero flag gives 3 and 0 gives 1, even where a soil value was read.
    int16_t soil = ch.ReadFrom("Version 4.2") ? ReadShort(ch) : 0;
    if (ch.LoadedVersion() != "Version 4.831" && !ch.After("Version 4.833i")) {
        g.SoilKind = softGround != 0 ? 3 : 1;
    } else {
        // Kinds 1, 2, 3 and 13 pass; any other value, 0 included, becomes 2.
        g.SoilKind = (soil == 1 || soil == 2 || soil == 3 || soil == 13) ? soil : 2;
    }
    // Three settings, then three places that are read and dropped, which WriteGeneral1 fills with
    // 0. Older files leave the three settings as they were.
    if (ch.ReadFrom("Version 4.831")) {
        g.ShizuokaGuideline = ReadShort(ch);
        g.Notice1791Bracing = ReadShort(ch);
        g.SnowArt86Reduction = ReadShort(ch);
        ReadShort(ch);
        ReadShort(ch);
        ReadShort(ch);
    }
}

// The values go out in the order in which ReadGeneral1 takes them, with no version test, so a
// change of order or number here needs the same change in the reader.
void WriteGeneral1(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL1");
    for (int i : {0, 1, 2, 3}) Line(ch, StripLineBreaks(g.ProjectTexts[i]));
    WriteShort(ch, g.FoundationKind);
    EndLine(ch);
    WriteSingle(ch, g.SoilBearingCapacity);
    WriteSingle(ch, g.FootingEmbedment);
    EndLine(ch);
    WriteSingle(ch, g.WindRequiredWallPerArea);
    WriteSingle(ch, g.SeismicZoneFactor);
    WriteSingle(ch, g.BaseShearCoefficient);
    EndLine(ch);
    // This 0 and the one after HeavySnowArea hold the places of the soft-ground flag and of the
    // value dropped before the snow depth. A reader of a file after 4.833i takes the ground from
    // SoilKind.
    WriteShort(ch, 0);
    WriteShort(ch, g.HeavySnowArea);
    WriteShort(ch, 0);
    WriteShort(ch, g.SnowDepth);
    EndLine(ch);
    WriteShort(ch, g.SnowLongTermPercent);
    WriteShort(ch, g.SnowSeismicPercent);
    WriteSingle(ch, 0);
    WriteShort(ch, g.SoilKind);
    EndLine(ch);
    WriteShort(ch, g.ShizuokaGuideline);
    WriteShort(ch, g.Notice1791Bracing);
    WriteShort(ch, g.SnowArt86Reduction);
    WriteShort(ch, 0);
    WriteShort(ch, 0);
    WriteShort(ch, 0);
    EndLine(ch);
}

// ---------------------------------------------------------------- :GENERAL2

namespace {
// A floor's use as the live-load table holds it (the uses 0 to 6 and the user's uses 21 to 24);
// a negative use is none (0). Any other use would carry no live load.
int16_t FloorUse(int16_t use) {
    // For example, -1 becomes 0 and passes, 22 passes, and 7 lies between the two ranges and fails
    // the check.
    static constexpr CodeRule kUses{"各階建物用途（積載荷重）", {{0, 6}, {21, 24}}};
    return CheckedCode(kUses, std::max<int16_t>(use, 0));
}
}  // namespace

void ReadGeneral2(DataRead& ch) {
    auto& g = ch.project.general;
    // A storey count outside 1 to 3 is read as 3, and a structure kind outside 1 to 3 as 1, so
    // later sections work with values in range.
    ch.project.plan.StoreyCount = ReadShort(ch);
    if (ch.project.plan.StoreyCount < 1 || ch.project.plan.StoreyCount > 3)
        ch.project.plan.StoreyCount = 3;
    ch.project.plan.StructureKind = ReadShort(ch);
    if (ch.project.plan.StructureKind < 1 || ch.project.plan.StructureKind > 3)
        ch.project.plan.StructureKind = 1;
    // From here on HouseHasLevel judges levels by the storey count and the structure kind, so the
    // mark must come after both are set.
    ch.Work.StoreysRead = true;
    g.LowerStructureWeight = ch.ReadFrom("Version 2.0") ? ReadSingle(ch) : 0.0f;
    g.StoreyUses[0] = ch.ReadFrom("Version 3.1") ? ReadShort(ch) : int16_t{3};
    // Use 0 was read or defaulted above; the file's format, not the storey count, decides how many
    // uses follow.
    for (int s = 1, n = FormatDigit(ch, 4); s <= n; ++s) g.StoreyUses[s] = ReadShort(ch);
    for (auto& u : g.StoreyUses) u = FloorUse(u);
    int n = OtherCountRead(ch);
    // Two runs of equal length, all the uses and then all the outdoor marks, so they cannot be
    // read in pairs.
    for (int k = 1; k <= n; ++k) g.OtherFloorUses[k] = ReadShort(ch);
    for (int k = 1; k <= n; ++k) g.OtherFloorOutdoor[k] = ReadShort(ch);
    for (auto& u : g.OtherFloorUses) u = FloorUse(u);
    // The module is held in hundred-thousandths of a metre: 0.91 becomes 91000.
    ch.project.plan.GridModule = core::ToLong(ReadDouble(ch) * 100000);
    if (ch.ReadFrom("Version 3.6")) {
        g.ColumnCutOut = ReadSingle(ch);
    } else {
        // Without a stored value the cut-out follows from the module: half of it above 0.5 m, the
        // whole of it otherwise. Modules of 91000 and 45500 both give 0.455.
        g.ColumnCutOut = ch.project.plan.GridModule > 50000
                             ? static_cast<float>(ch.project.plan.GridModule / 200000.0)
                             : static_cast<float>(ch.project.plan.GridModule / 100000.0);
    }
    // Every line gets the module first, so that lines the file does not describe still have a
    // spacing.
    for (int d = 0; d < 2; ++d)
        for (int k = 1; k <= kMaxGrid; ++k)
            SetGridSpacing(ch.project.plan, d, k, ch.project.plan.GridModule);
    if (ch.ReadFrom("Version 2.0")) {
        // The header check refuses a count beyond the tables before any section is read.
        int gridCount = ch.Work.HeaderGridCount;
        if (gridCount > kMaxGrid) BadFormat("グリッド数が多すぎます。");
        for (int d = 0; d < 2; ++d) {
            for (int k = 1; k <= gridCount - 1; ++k) {
                SetGridNameTyped(ch.project.plan, d, k, ReadTextField(ch));
                if (ch.ReadFrom(kGridSpacingsFrom)) {
                    // Metres become the stored unit, and a result under 1 becomes 1, so no spacing
                    // read here is zero or negative.
                    float spacing = ReadSingle(ch) * 100000.0f;
                    if (spacing < 1) spacing = 1;
                    SetGridSpacing(ch.project.plan, d, k, core::ToLong(spacing));
                } else {
                    SetGridSpacing(ch.project.plan, d, k, ch.project.plan.GridModule);
                }
            }
            // The writer puts 0 as the last line's spacing, which the loop above turns into 1; the
            // module replaces it here. With a header count below 2 there is no such line.
            if (gridCount >= 2)
                SetGridSpacing(ch.project.plan, d, gridCount - 1, ch.project.plan.GridModule);
        }
    } else {
        // Files before 2.0 hold no grid names, so X1, X2 and so on and Y1, Y2 and so on are set.
        for (int d = 0; d < 2; ++d)
            for (int k = 1; k <= kMaxGrid - 1; ++k)
                SetGridNameTyped(ch.project.plan, d, k, (d == 0 ? "X" : "Y") + std::to_string(k));
    }
    // Comes last, once all the typed names are in place.
    core::GridNameText(ch.project.plan);
}

void WriteGeneral2(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL2");
    WriteShort(ch, core::plan().StoreyCount);
    WriteShort(ch, core::plan().StructureKind);
    WriteSingle(ch, g.LowerStructureWeight);
    for (int s = 0; s <= 3; ++s) WriteShort(ch, g.StoreyUses[s]);
    EndLine(ch);
    int n = OtherCountWritten();
    for (int k = 1; k <= n; ++k) WriteShort(ch, g.OtherFloorUses[k]);
    for (int k = 1; k <= n; ++k) WriteShort(ch, g.OtherFloorOutdoor[k]);
    EndLine(ch);
    // Back to metres, as ReadGeneral2 expects: 91000 is written as 0.91.
    WriteDouble(ch, core::plan().GridModule / 100000.0);
    EndLine(ch);
    WriteSingle(ch, g.ColumnCutOut);
    EndLine(ch);
    // The count is held to kMaxGrid so that the subscripts below stay within the grid lines.
    int gridCount = std::min<int>(state().WriteGridCount, kMaxGrid);
    for (int d = 0; d < 2; ++d)
        for (int k = 1; k <= gridCount - 1; ++k) {
            // The reader splits the line at the first comma: the name cannot hold one.
            ch.Write(QuoteForData(GridNameTyped(d, k)) + ",");
            if (k == gridCount - 1)
                WriteShort(ch, 0);
            else
                WriteSingle(ch, static_cast<float>(GridSpacing(d, k) / 100000.0));
            EndLine(ch);
        }
}

// ---------------------------------------------------------------- :GENERAL3

void ReadGeneral3(DataRead& ch) {
    auto& g = ch.project.general;
    // The heights run from index 0 to n inclusive, one value more than the areas below, which
    // start at 1.
    for (int i = 0, n = FormatDigit(ch, 3); i <= n; ++i) g.StoreyHeights[i] = ReadSingle(ch);
    g.EaveHeight = ReadSingle(ch);
    g.MaxHeight = ReadSingle(ch);
    // Files before 3.1 do not hold the difference and get 0.3.
    g.StoreyHeightDifference = ch.ReadFrom("Version 3.1") ? ReadSingle(ch) : 0.3f;
    g.HeavyRoof = ReadShort(ch) != 0 ? -1 : 0;  // every reader may test for -1
    g.RoofShape = ReadShort(ch);
    // A negative shape is taken as 0 first, since the check below would refuse it.
    if (g.RoofShape < 0) g.RoofShape = 0;
    // The wind coefficients and the roof profile are known for the five shapes of the list.
    g.RoofShape = CheckedCode(RangeOf("屋根の形状", 0, 4), g.RoofShape);
    g.EaveOverhangs[0] = ReadSingle(ch);
    // Before 3.8 the file holds one overhang, which then serves for both entries.
    g.EaveOverhangs[1] = ch.ReadFrom("Version 3.8") ? ReadSingle(ch) : g.EaveOverhangs[0];
    g.RoofSlopes[0] = ReadSingle(ch);
    g.RoofSlopes[1] = ReadSingle(ch);
    int n = FormatDigit(ch, 3);
    for (int s = 1; s <= n; ++s) g.FloorAreas[s] = ReadSingle(ch);
    // Two full runs, the areas and then the heights. Older files leave both arrays as they were.
    if (ch.ReadFrom("Version 5.05")) {
        for (int s = 1; s <= n; ++s) g.LoftAreas[s] = ReadSingle(ch);
        for (int s = 1; s <= n; ++s) g.LoftHeights[s] = ReadSingle(ch);
    }
}

void WriteGeneral3(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL3");
    // The numbers of heights and areas are fixed and do not follow the building's storey count,
    // because the reader counts by the file's format.
    for (int i = 0; i <= 3; ++i) WriteSingle(ch, g.StoreyHeights[i]);
    WriteSingle(ch, g.EaveHeight);
    WriteSingle(ch, g.MaxHeight);
    WriteSingle(ch, g.StoreyHeightDifference);
    EndLine(ch);
    WriteShort(ch, g.HeavyRoof);
    WriteShort(ch, g.RoofShape);
    WriteSingle(ch, g.EaveOverhangs[0]);
    WriteSingle(ch, g.EaveOverhangs[1]);
    EndLine(ch);
    WriteSingle(ch, g.RoofSlopes[0]);
    WriteSingle(ch, g.RoofSlopes[1]);
    EndLine(ch);
    for (int s = 1; s <= 3; ++s) WriteSingle(ch, g.FloorAreas[s]);
    EndLine(ch);
    for (int s = 1; s <= 3; ++s) WriteSingle(ch, g.LoftAreas[s]);
    EndLine(ch);
    for (int s = 1; s <= 3; ++s) WriteSingle(ch, g.LoftHeights[s]);
    EndLine(ch);
}

// ---------------------------------------------------------------- :GENERAL26, :GENERAL27

void ReadGeneral26(DataRead& ch) {
    if (ch.ReadBefore(kExchangeOriginsFrom)) return;  // the caller passes over the lines
    for (auto& o : ch.project.general.ExchangeOrigin) {
        o.Label = ReadTextField(ch);
        o.Coordinate = ReadSingle(ch);
    }
}

void WriteGeneral26(FileChannel& ch) {
    // Before 7.00 nothing is written, not even the header line.
    if (!WriteFrom("Version 7.00")) return;
    Line(ch, ":GENERAL26");
    // A reader of a file before 7.60 passes over this section's lines up to the next line
    // beginning ":": a label must not begin one there.
    const bool passedOver = WriteBefore("Version 7.60");
    for (const auto& o : core::general().ExchangeOrigin) {
        Line(ch, QuoteForData(passedOver ? EscapeLeadingColon(o.Label) : o.Label));
        WriteSingle(ch, o.Coordinate);
        EndLine(ch);
    }
}

void ReadGeneral27(DataRead& ch) {
    for (auto& z : ch.project.general.ZoneFiles) {
        z = ReadTextLine(ch);
        // The writer puts "*" for an empty path and "Reserved." on its last two lines. Neither is
        // a path, so both read back as empty.
        if (TrimBlanks(z) == "*" || z == "Reserved.") z.clear();
    }
}

void WriteGeneral27(FileChannel& ch) {
    if (!WriteFrom("Version 7.691")) return;
    auto& g = core::general();
    Line(ch, ":GENERAL27");
    // An empty path still takes a line, so that the second path and the reserved lines keep their
    // places.
    for (int i = 0; i < 2; ++i)
        Line(ch, g.ZoneFiles[i].empty()
                     ? std::string("*")
                     : StripLineBreaks(SubFilePath(2, g.ZoneFiles[i], ProjectFolder())));
    Line(ch, "Reserved.");
    Line(ch, "Reserved.");
}

}  // namespace datafile

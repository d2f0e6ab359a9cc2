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

void ReadComment() {
    auto& t = core::general().ProjectTexts;
    const int32_t n = CommentTextCount(state().LoadedVersionText);
    for (int32_t k = 0; k < n; ++k) t[kCommentTexts[k]] = ReadTextLine();
}

void WriteComment() {
    Line(":COMMENT");
    for (int i : kCommentTexts) Line(StripLineBreaks(core::general().ProjectTexts[i]));
}

// ---------------------------------------------------------------- :GENERAL1

void ReadGeneral1() {
    auto& g = core::general();
    g.ProjectTexts[0] = ReadFrom(kProjectNameFrom) ? ReadTextLine() : std::string();
    for (int i : {1, 2, 3}) g.ProjectTexts[i] = ReadTextLine();
    g.ProjectTexts[3].clear();  // the designer is entered anew for every project
    if (ReadFrom("Version 2.0")) {
        g.FoundationKind = ReadShort();
        if (g.FoundationKind != 1 && g.FoundationKind != 2) g.FoundationKind = 1;
    } else {
        ReadTextField();
        g.FoundationKind = 1;
    }
    // The bearing stress and the snow depth are held by the calculation's check of the general
    // items, which names them: a file that holds one outside its box's range opens to be mended.
    g.SoilBearingCapacity = ReadSingle(SoilBearingRule().field);
    g.FootingEmbedment = ReadSingle();
    g.WindRequiredWallPerArea = ReadSingle();
    g.SeismicZoneFactor = ReadSingle();
    g.BaseShearCoefficient = ReadSingle();
    int16_t softGround = ReadShort();
    g.HeavySnowArea = ReadShort() != 0 ? -1 : 0;  // every reader may test for -1
    if (ReadFrom("Version 3.9")) ReadShort();
    g.SnowDepth = ReadShort();
    if (ReadFrom("Version 2.0")) {
        g.SnowLongTermPercent = ReadShort();
        g.SnowSeismicPercent = ReadShort();
        ReadSingle();
    } else {
        g.SnowLongTermPercent = 70;
        g.SnowSeismicPercent = 35;
    }
    int16_t soil = ReadFrom("Version 4.2") ? ReadShort() : 0;
    if (LoadedVersion() != "Version 4.831" && !After("Version 4.833i")) {
        g.SoilKind = softGround != 0 ? 3 : 1;
    } else {
        g.SoilKind = (soil == 1 || soil == 2 || soil == 3 || soil == 13) ? soil : 2;
    }
    if (ReadFrom("Version 4.831")) {
        g.ShizuokaGuideline = ReadShort();
        g.Notice1791Bracing = ReadShort();
        g.SnowArt86Reduction = ReadShort();
        ReadShort();
        ReadShort();
        ReadShort();
    }
}

void WriteGeneral1() {
    auto& g = core::general();
    Line(":GENERAL1");
    for (int i : {0, 1, 2, 3}) Line(StripLineBreaks(g.ProjectTexts[i]));
    WriteShort(g.FoundationKind);
    EndLine();
    WriteSingle(g.SoilBearingCapacity);
    WriteSingle(g.FootingEmbedment);
    EndLine();
    WriteSingle(g.WindRequiredWallPerArea);
    WriteSingle(g.SeismicZoneFactor);
    WriteSingle(g.BaseShearCoefficient);
    EndLine();
    WriteShort(0);
    WriteShort(g.HeavySnowArea);
    WriteShort(0);
    WriteShort(g.SnowDepth);
    EndLine();
    WriteShort(g.SnowLongTermPercent);
    WriteShort(g.SnowSeismicPercent);
    WriteSingle(0);
    WriteShort(g.SoilKind);
    EndLine();
    WriteShort(g.ShizuokaGuideline);
    WriteShort(g.Notice1791Bracing);
    WriteShort(g.SnowArt86Reduction);
    WriteShort(0);
    WriteShort(0);
    WriteShort(0);
    EndLine();
}

// ---------------------------------------------------------------- :GENERAL2

namespace {
// A floor's use as the live-load table holds it (the uses 0 to 6 and the user's uses 21 to 24);
// a negative use is none (0). Any other use would carry no live load.
int16_t FloorUse(int16_t use) {
    static constexpr CodeRule kUses{"各階建物用途（積載荷重）", {{0, 6}, {21, 24}}};
    return CheckedCode(kUses, std::max<int16_t>(use, 0));
}
}  // namespace

void ReadGeneral2() {
    auto& g = core::general();
    core::plan().StoreyCount = ReadShort();
    if (core::plan().StoreyCount < 1 || core::plan().StoreyCount > 3) core::plan().StoreyCount = 3;
    core::plan().StructureKind = ReadShort();
    if (core::plan().StructureKind < 1 || core::plan().StructureKind > 3)
        core::plan().StructureKind = 1;
    sections().StoreysRead = true;
    g.LowerStructureWeight = ReadFrom("Version 2.0") ? ReadSingle() : 0.0f;
    g.StoreyUses[0] = ReadFrom("Version 3.1") ? ReadShort() : int16_t{3};
    for (int s = 1, n = FormatDigit(4); s <= n; ++s) g.StoreyUses[s] = ReadShort();
    for (auto& u : g.StoreyUses) u = FloorUse(u);
    int n = OtherCountRead();
    for (int k = 1; k <= n; ++k) g.OtherFloorUses[k] = ReadShort();
    for (int k = 1; k <= n; ++k) g.OtherFloorOutdoor[k] = ReadShort();
    for (auto& u : g.OtherFloorUses) u = FloorUse(u);
    core::plan().GridModule = core::ToLong(ReadDouble() * 100000);
    if (ReadFrom("Version 3.6")) {
        g.ColumnCutOut = ReadSingle();
    } else {
        g.ColumnCutOut = core::plan().GridModule > 50000
                             ? static_cast<float>(core::plan().GridModule / 200000.0)
                             : static_cast<float>(core::plan().GridModule / 100000.0);
    }
    for (int d = 0; d < 2; ++d)
        for (int k = 1; k <= kMaxGrid; ++k) SetGridSpacing(d, k, core::plan().GridModule);
    if (ReadFrom("Version 2.0")) {
        // The header check refuses a count beyond the tables before any section is read.
        int gridCount = state().HeaderGridCount;
        if (gridCount > kMaxGrid) BadFormat("グリッド数が多すぎます。");
        for (int d = 0; d < 2; ++d) {
            for (int k = 1; k <= gridCount - 1; ++k) {
                SetGridNameTyped(d, k, ReadTextField());
                if (ReadFrom(kGridSpacingsFrom)) {
                    float spacing = ReadSingle() * 100000.0f;
                    if (spacing < 1) spacing = 1;
                    SetGridSpacing(d, k, core::ToLong(spacing));
                } else {
                    SetGridSpacing(d, k, core::plan().GridModule);
                }
            }
            if (gridCount >= 2) SetGridSpacing(d, gridCount - 1, core::plan().GridModule);
        }
    } else {
        for (int d = 0; d < 2; ++d)
            for (int k = 1; k <= kMaxGrid - 1; ++k)
                SetGridNameTyped(d, k, (d == 0 ? "X" : "Y") + std::to_string(k));
    }
    core::GridNameText();
}

void WriteGeneral2() {
    auto& g = core::general();
    Line(":GENERAL2");
    WriteShort(core::plan().StoreyCount);
    WriteShort(core::plan().StructureKind);
    WriteSingle(g.LowerStructureWeight);
    for (int s = 0; s <= 3; ++s) WriteShort(g.StoreyUses[s]);
    EndLine();
    int n = OtherCountWritten();
    for (int k = 1; k <= n; ++k) WriteShort(g.OtherFloorUses[k]);
    for (int k = 1; k <= n; ++k) WriteShort(g.OtherFloorOutdoor[k]);
    EndLine();
    WriteDouble(core::plan().GridModule / 100000.0);
    EndLine();
    WriteSingle(g.ColumnCutOut);
    EndLine();
    int gridCount = std::min<int>(state().WriteGridCount, kMaxGrid);
    for (int d = 0; d < 2; ++d)
        for (int k = 1; k <= gridCount - 1; ++k) {
            // The reader splits the line at the first comma: the name cannot hold one.
            Channel().Write(QuoteForData(GridNameTyped(d, k)) + ",");
            if (k == gridCount - 1)
                WriteShort(0);
            else
                WriteSingle(static_cast<float>(GridSpacing(d, k) / 100000.0));
            EndLine();
        }
}

// ---------------------------------------------------------------- :GENERAL3

void ReadGeneral3() {
    auto& g = core::general();
    for (int i = 0, n = FormatDigit(3); i <= n; ++i) g.StoreyHeights[i] = ReadSingle();
    g.EaveHeight = ReadSingle();
    g.MaxHeight = ReadSingle();
    g.StoreyHeightDifference = ReadFrom("Version 3.1") ? ReadSingle() : 0.3f;
    g.HeavyRoof = ReadShort() != 0 ? -1 : 0;  // every reader may test for -1
    g.RoofShape = ReadShort();
    if (g.RoofShape < 0) g.RoofShape = 0;
    // The wind coefficients and the roof profile are known for the five shapes of the list.
    g.RoofShape = CheckedCode(RangeOf("屋根の形状", 0, 4), g.RoofShape);
    g.EaveOverhangs[0] = ReadSingle();
    g.EaveOverhangs[1] = ReadFrom("Version 3.8") ? ReadSingle() : g.EaveOverhangs[0];
    g.RoofSlopes[0] = ReadSingle();
    g.RoofSlopes[1] = ReadSingle();
    int n = FormatDigit(3);
    for (int s = 1; s <= n; ++s) g.FloorAreas[s] = ReadSingle();
    if (ReadFrom("Version 5.05")) {
        for (int s = 1; s <= n; ++s) g.LoftAreas[s] = ReadSingle();
        for (int s = 1; s <= n; ++s) g.LoftHeights[s] = ReadSingle();
    }
}

void WriteGeneral3() {
    auto& g = core::general();
    Line(":GENERAL3");
    for (int i = 0; i <= 3; ++i) WriteSingle(g.StoreyHeights[i]);
    WriteSingle(g.EaveHeight);
    WriteSingle(g.MaxHeight);
    WriteSingle(g.StoreyHeightDifference);
    EndLine();
    WriteShort(g.HeavyRoof);
    WriteShort(g.RoofShape);
    WriteSingle(g.EaveOverhangs[0]);
    WriteSingle(g.EaveOverhangs[1]);
    EndLine();
    WriteSingle(g.RoofSlopes[0]);
    WriteSingle(g.RoofSlopes[1]);
    EndLine();
    for (int s = 1; s <= 3; ++s) WriteSingle(g.FloorAreas[s]);
    EndLine();
    for (int s = 1; s <= 3; ++s) WriteSingle(g.LoftAreas[s]);
    EndLine();
    for (int s = 1; s <= 3; ++s) WriteSingle(g.LoftHeights[s]);
    EndLine();
}

// ---------------------------------------------------------------- :GENERAL26, :GENERAL27

void ReadGeneral26() {
    if (ReadBefore(kExchangeOriginsFrom)) return;  // the caller passes over the lines
    for (auto& o : core::general().ExchangeOrigin) {
        o.Label = ReadTextField();
        o.Coordinate = ReadSingle();
    }
}

void WriteGeneral26() {
    if (!WriteFrom("Version 7.00")) return;
    Line(":GENERAL26");
    // A reader of a file before 7.60 passes over this section's lines up to the next line
    // beginning ":": a label must not begin one there.
    const bool passedOver = WriteBefore("Version 7.60");
    for (const auto& o : core::general().ExchangeOrigin) {
        Line(QuoteForData(passedOver ? EscapeLeadingColon(o.Label) : o.Label));
        WriteSingle(o.Coordinate);
        EndLine();
    }
}

void ReadGeneral27() {
    for (auto& z : core::general().ZoneFiles) {
        z = ReadTextLine();
        if (TrimBlanks(z) == "*" || z == "Reserved.") z.clear();
    }
}

void WriteGeneral27() {
    if (!WriteFrom("Version 7.691")) return;
    auto& g = core::general();
    Line(":GENERAL27");
    for (int i = 0; i < 2; ++i)
        Line(g.ZoneFiles[i].empty()
                 ? std::string("*")
                 : StripLineBreaks(SubFilePath(2, g.ZoneFiles[i], ProjectFolder())));
    Line("Reserved.");
    Line("Reserved.");
}

}  // namespace datafile

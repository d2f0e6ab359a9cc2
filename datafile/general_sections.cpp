#include "datafile/general_sections.h"

#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/grid_lines.h"
#include "datafile/number_form.h"
#include "datafile/section_io.h"
#include "datafile/section_layouts.h"
#include "datafile/sub_file_path.h"
#include "datafile/text_block.h"
#include "datafile/text_clean.h"

namespace datafile {

namespace {

using namespace io;

// The header scan passes over as many name lines as these tables hold.
static_assert(std::tuple_size_v<decltype(core::GeneralItems::SpliceHardwareTable)> ==
              kSpliceHardwareEntries);
static_assert(std::tuple_size_v<decltype(core::GeneralItems::JointHardwareTable)> ==
              kJointHardwareRows + 1);
static_assert(std::tuple_size_v<decltype(core::GeneralItems::ExchangeOrigin)> ==
              kExchangeOriginEntries);
static_assert(std::tuple_size_v<decltype(core::GeneralItems::ZoneFiles)> == kZoneFileLines);
static_assert(std::tuple_size_v<decltype(core::GeneralItems::TieDownHardwareKinds)> ==
              kTieDownHardwareEntries + 1);

std::string ReadTextLine() {
    return Channel().ReadTextLine();
}
std::string ReadTextField() {
    return Channel().ReadField();
}

void Line(const std::string& text) {
    Channel().WriteLine(text);
}

// Entries of a list read per storey follow the header's format digit (3 in every file this
// program writes), kept within the table.
int FormatDigit(int upper) {
    int fd = state().HeaderFormatDigit;
    return std::clamp(fd, 0, upper);
}

// "from x" and "later than x" on reading
bool After(const char* v) {
    return LoadedVersion() > v;
}

// Count of "other" floor kinds and dead loads in a file
int OtherCountRead() {
    return OtherKindCount(LoadedVersion());
}
int OtherCountWritten() {
    if (WriteBefore("Version 6.00")) return 4;
    if (WriteBefore("Version 7.60")) return 8;
    return 14;
}

// Characters of a UTF-8 text (a double-byte character of the file counts as one).
int32_t CharCount(const std::string& s) {
    int32_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string RightTrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Whole number with halves away from zero, as the fixed-decimal display format shows it.
std::string FixedZeroDecimals(double v) {
    double r = std::floor(std::fabs(v) + 0.5);
    std::string d = FormatDataDouble(r);
    return (v < 0 && r != 0 ? "-" : "") + d;
}

// The six pairs of ":GENERAL17" and ":GENERAL22": pairs 1..3 hold names and values.
void ReadNamePairs(std::array<std::string, 4>& names, std::array<float, 4>& values) {
    for (int pair = 0; pair < kNamePairs; ++pair) {
        std::string name = ReadTextField();
        float value = ReadSingle();
        if (pair >= 1 && pair <= 3) {
            names[pair] = name;
            values[pair] = value;
        }
    }
}
void WriteNamePairs(const std::array<std::string, 4>& names, const std::array<float, 4>& values) {
    for (int pair = 0; pair < kNamePairs; ++pair) {
        if (pair >= 1 && pair <= 3) {
            Line(QuoteForData(names[pair]));
            WriteSingle(values[pair]);
        } else {
            Line("");
            WriteSingle(0);
        }
        EndLine();
    }
}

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
    g.SoilBearingCapacity = ReadSingle();
    g.FootingEmbedment = ReadSingle();
    g.WindRequiredWallPerArea = ReadSingle();
    g.SeismicZoneFactor = ReadSingle();
    g.BaseShearCoefficient = ReadSingle();
    int16_t softGround = ReadShort();
    g.HeavySnowArea = ReadShort();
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

void ReadGeneral2() {
    auto& g = core::general();
    core::plan().StoreyCount = ReadShort();
    if (core::plan().StoreyCount < 1 || core::plan().StoreyCount > 3) core::plan().StoreyCount = 3;
    core::plan().StructureKind = ReadShort();
    if (core::plan().StructureKind < 1 || core::plan().StructureKind > 3)
        core::plan().StructureKind = 1;
    g.LowerStructureWeight = ReadFrom("Version 2.0") ? ReadSingle() : 0.0f;
    g.StoreyUses[0] = ReadFrom("Version 3.1") ? ReadShort() : int16_t{3};
    for (int s = 1, n = FormatDigit(4); s <= n; ++s) g.StoreyUses[s] = ReadShort();
    for (auto& u : g.StoreyUses)
        if (u < 0) u = 0;
    int n = OtherCountRead();
    for (int k = 1; k <= n; ++k) g.OtherFloorUses[k] = ReadShort();
    for (int k = 1; k <= n; ++k) g.OtherFloorOutdoor[k] = ReadShort();
    for (auto& u : g.OtherFloorUses)
        if (u < 0) u = 0;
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
        int gridCount = state().HeaderGridCount;
        if (gridCount > kMaxGrid)
            throw core::RunError(core::errors::kSubscriptOutOfRange, "グリッド数が多すぎます。");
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
    g.HeavyRoof = ReadShort();
    g.RoofShape = ReadShort();
    if (g.RoofShape < 0) g.RoofShape = 0;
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

// ---------------------------------------------------------------- :GENERAL4

namespace {
// Old files held a choice per record (1 = first text of its list) or 0 and a value.
std::string OldDeadLoadText(int choice, float value, const std::vector<std::string>& list) {
    if (choice >= 1 && choice <= static_cast<int>(list.size())) return list[choice - 1];
    return FixedZeroDecimals(value);
}
}  // namespace

void ReadGeneral4() {
    auto& g = core::general();
    int fd = FormatDigit(kDeadLoadStoreyTexts);
    if (ReadFrom(kDeadLoadTextsFrom)) {
        g.RoofDeadLoad.Text = ReadTextLine();
        g.CeilingDeadLoad.Text = ReadTextLine();
        for (int s = 1; s <= fd; ++s) g.FloorDeadLoads[s].Text = ReadTextLine();
        for (int s = 1; s <= kDeadLoadStoreyTexts; ++s)
            g.OuterWallDeadLoads[s].Text = ReadTextLine();
        for (int s = 1; s <= kDeadLoadStoreyTexts; ++s)
            g.InnerWallDeadLoads[s].Text = ReadTextLine();
        int n = OtherCountRead();
        for (int k = 1; k <= n; ++k) g.OtherDeadLoads[k].Text = ReadTextLine();
        return;
    }
    // The old form: choices, then values.
    const bool v2 = ReadFrom("Version 2.0");
    int roofC = ReadShort(), ceilC = ReadShort();
    int floorC[4] = {0, 0, 0, 0}, outerC[4] = {0, 0, 0, 0}, innerC[4] = {0, 0, 0, 0};
    for (int s = 1; s <= 3; ++s) floorC[s] = ReadShort();
    auto perStoreyChoices = [&](int* c) {
        if (v2) {
            for (int s = 1; s <= 3; ++s) c[s] = ReadShort();
        } else {
            c[1] = c[2] = c[3] = ReadShort();
        }
    };
    perStoreyChoices(outerC);
    perStoreyChoices(innerC);
    float roofV = ReadSingle(), ceilV = ReadSingle();
    float floorV[4] = {0, 0, 0, 0}, outerV[4] = {0, 0, 0, 0}, innerV[4] = {0, 0, 0, 0};
    for (int s = 1; s <= 3; ++s) floorV[s] = ReadSingle();
    auto perStoreyValues = [&](float* v) {
        if (v2) {
            for (int s = 1; s <= 3; ++s) v[s] = ReadSingle();
        } else {
            v[1] = v[2] = v[3] = ReadSingle();
        }
    };
    perStoreyValues(innerV);
    perStoreyValues(outerV);
    std::string otherName[3];
    float otherV[3] = {0, 0, 0};
    for (int k = 1; k <= 2; ++k) {
        otherName[k] = v2 ? ReadTextField() : (k == 1 ? "その他１" : "その他２");
        otherV[k] = ReadSingle();
    }
    const core::ChoiceLists& lists = core::choiceLists();
    g.RoofDeadLoad.Text = OldDeadLoadText(roofC, roofV, lists.RoofBuildUps);
    g.CeilingDeadLoad.Text = OldDeadLoadText(ceilC, ceilV, lists.CeilingBuildUps);
    for (int s = 1; s <= 3; ++s) {
        g.FloorDeadLoads[s].Text = OldDeadLoadText(
            floorC[s], floorV[s], s == 1 ? lists.GroundFloorBuildUps : lists.FloorBuildUps);
        g.OuterWallDeadLoads[s].Text =
            OldDeadLoadText(outerC[s], outerV[s], lists.OuterWallBuildUps);
        g.InnerWallDeadLoads[s].Text =
            OldDeadLoadText(innerC[s], innerV[s], lists.InnerWallBuildUps);
    }
    for (int k = 1; k <= 2; ++k)
        g.OtherDeadLoads[k].Text = otherName[k] + " : " + FixedZeroDecimals(otherV[k]);
}

void WriteGeneral4() {
    auto& g = core::general();
    Line(":GENERAL4");
    auto clean = [](const core::DeadLoadRecord& r) {
        return QuoteForData(EscapeLeadingColon(r.Text));
    };
    Line(clean(g.RoofDeadLoad));
    Line(clean(g.CeilingDeadLoad));
    for (int s = 1; s <= 3; ++s) Line(clean(g.FloorDeadLoads[s]));
    for (int s = 1; s <= 3; ++s) Line(clean(g.OuterWallDeadLoads[s]));
    for (int s = 1; s <= 3; ++s) Line(clean(g.InnerWallDeadLoads[s]));
    for (int k = 1, n = OtherCountWritten(); k <= n; ++k) Line(clean(g.OtherDeadLoads[k]));
}

// ---------------------------------------------------------------- :GENERAL5

namespace {
// Parts i, halves upper-part last-first (h = 1 then 0), directions X then Y.
void ReadSideAreaSet(int set, int parts) {
    auto& a = core::general().SideAreas;
    for (int i = 0; i <= parts; ++i)
        for (int h : {1, 0})
            for (int d = 0; d < 2; ++d) a[set + 2 * i + 12 * h + 24 * d] = ReadSingle();
}
void WriteSideAreaSet(int set) {
    auto& a = core::general().SideAreas;
    for (int i = 0; i <= 4; ++i)
        for (int h : {1, 0})
            for (int d = 0; d < 2; ++d) WriteSingle(a[set + 2 * i + 12 * h + 24 * d]);
    EndLine();
}
}  // namespace

void ReadGeneral5() {
    auto& g = core::general();
    const bool v38 = ReadFrom("Version 3.8");
    g.SharedSideAreas = v38 ? ReadShort() : int16_t{-1};
    int parts = std::min(FormatDigit(4) + 1, 5);
    ReadSideAreaSet(0, parts);
    if (v38) {
        ReadSideAreaSet(1, parts);
    } else {
        for (int i = 0; i <= 4; ++i)
            for (int h = 0; h < 2; ++h)
                for (int d = 0; d < 2; ++d) g.SideAreas[1 + 2 * i + 12 * h + 24 * d] = 0;
    }
}

void WriteGeneral5() {
    Line(":GENERAL5");
    WriteShort(core::general().SharedSideAreas);
    EndLine();
    WriteSideAreaSet(0);
    WriteSideAreaSet(1);
}

// ---------------------------------------------------------------- :GENERAL6

void ReadGeneral6() {
    auto& g = core::general();
    if (ReadFrom(kSpecialLoadTextFrom)) {
        // The length is written as a 32-bit number and read as one, so a long text reopens.
        int32_t length = ReadLong();
        g.SpecialLoadText =
            length > 0 ? Channel().ReadChars(static_cast<std::size_t>(length)) : std::string();
    } else {
        std::string b[11];
        for (int i = 1; i <= 10; ++i) {
            int16_t length = ReadShort();
            b[i] = RightTrim(length > 0 ? Channel().ReadChars(static_cast<std::size_t>(length))
                                        : std::string());
        }
        const std::string nl = "\r\n", p = "\r\n     ";
        std::string t = "（１）木材" + nl;
        const char* heads[8] = {"  土台", "  １階柱", "  ２階柱", "  ３階柱",
                                "  梁",   "  母屋",   "  たる木", "  根太"};
        for (int i = 0; i < 8; ++i) t += heads[i] + p + b[i + 1] + nl + nl;
        t += "（２）鉄筋,ｺﾝｸﾘｰﾄ" + p + b[9] + nl + p + b[10] + nl;
        g.SpecialLoadText = t;
    }
    g.SpecialLoadFlags[0] = ReadShort();
    g.SpecialLoadFlags[1] = ReadShort();
    g.StripFootingLength = ReadSingle();
    g.FootingSafetyFactor = ReadSingle();
    if (ReadFrom("Version 2.0")) {
        g.MatFoundationArea = ReadSingle();
        g.SlabWeight = ReadSingle();
    } else {
        g.MatFoundationArea = 0;
        g.SlabWeight = 0;
    }
    g.FoundationWallWeight = ReadFrom("Version 3.1") ? ReadSingle() : 0.0f;
    if (ReadFrom("Version 4.1")) {
        g.OverturningFootingEmbedment = ReadSingle();
        g.OverturningFootingWeight = ReadSingle();
    } else {
        g.OverturningFootingEmbedment = 0;
        g.OverturningFootingWeight = 0;
    }
    if (After("Version 4.862a")) {
        g.FirstFloorWeight = ReadSingle();
        g.FoundationLiveLoad = ReadSingle();
        for (int i = 0; i < 8; ++i) ReadSingle();
    }
    if (g.FoundationKind == 1) {
        g.SlabWeight = 0;
    } else if (g.FoundationKind == 2) {
        if (!After("Version 4.862a")) g.FoundationWallWeight = 0;
    } else {
        core::ShowFatalError(365);
    }
}

void WriteGeneral6() {
    auto& g = core::general();
    std::string text = g.SpecialLoadText;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    text += "\r\n";
    g.SpecialLoadText = text;
    Line(":GENERAL6");
    WriteShort(CharCount(text));
    EndLine();
    Channel().Write(text);
    WriteShort(g.SpecialLoadFlags[0]);
    WriteShort(g.SpecialLoadFlags[1]);
    EndLine();
    bool dropMat = WriteBefore("Version 7.00") && g.FoundationKind != 2;
    WriteSingle(g.StripFootingLength);
    WriteSingle(g.FootingSafetyFactor);
    WriteSingle(dropMat ? 0.0f : g.MatFoundationArea);
    WriteSingle(g.SlabWeight);
    WriteSingle(g.FoundationWallWeight);
    WriteSingle(g.OverturningFootingEmbedment);
    WriteSingle(g.OverturningFootingWeight);
    EndLine();
    WriteSingle(g.FirstFloorWeight);
    WriteSingle(g.FoundationLiveLoad);
    for (int i = 0; i < 8; ++i) WriteSingle(0);
    EndLine();
}

// ---------------------------------------------------------------- :GENERAL7

namespace {
// Positions 12 and 13 of the file hold entries 13 and 12.
int ReferenceEntryAt(int position) {
    return position == 12 ? 13 : position == 13 ? 12 : position;
}
}  // namespace

void ReadGeneral7() {
    auto& g = core::general();
    g.FloorRigidity = ReadShort();
    if (ReadFrom("Version 5.90")) {
        for (int p = 0; p < 20; ++p) g.ReferenceFlags[ReferenceEntryAt(p)] = ReadShort();
    } else if (ReadFrom("Version 4.6")) {
        for (int p = 0; p <= 10; ++p) g.ReferenceFlags[p] = ReadShort();
    } else {
        ReadTextLine();
    }
    if (ReadBefore("Version 6.65")) g.ReferenceFlags[8] = 0;
}

void WriteGeneral7() {
    auto& g = core::general();
    Line(":GENERAL7");
    WriteShort(g.FloorRigidity);
    EndLine();
    int n = WriteBefore("Version 6.00") ? 11 : 20;
    for (int p = 0; p < n; ++p) {
        int e = ReferenceEntryAt(p);
        WriteShort(WriteBefore("Version 7.691") && e > 12 ? 0 : g.ReferenceFlags[e]);
    }
    EndLine();
}

// ---------------------------------------------------------------- :GENERAL8

void ReadGeneral8() {
    auto& g = core::general();
    g.CheckInertiaFactor = ReadSingle();
    g.CheckAreaFactor = ReadSingle();
    g.LegacyCheckAreaFactor = g.CheckAreaFactor;
    g.CheckInertiaFactor = 1;
    g.CheckAreaFactor = 1;
    if (ReadFrom("Version 3.0")) {
        g.SecondaryDesign = ReadShort();
        if (ReadFrom("Version 3.8")) {
            g.Route2[0] = ReadShort();
            g.Route2[1] = ReadShort();
        } else {
            g.Route2 = {-1, -1};
        }
        g.FirstStoreyHeight = ReadSingle();
        g.SeismicDisplacement[0] = ReadSingle();
        g.SeismicDisplacement[1] = ReadSingle();
        g.AllowableDriftDenominators[0] = ReadShort();
        g.AllowableDriftDenominators[1] = ReadFrom("Version 4.1") ? ReadShort() : int16_t{150};
    } else {
        g.SecondaryDesign = 0;
        g.Route2 = {-1, -1};
        g.FirstStoreyHeight = 0;
        g.SeismicDisplacement = {0, 0};
        g.AllowableDriftDenominators = {150, 150};
    }
    for (auto& d : g.AllowableDriftDenominators)
        if (d <= 1) d = 150;
    if (After("Version 4.81")) {
        g.EccentricityLimit = ReadSingle();
        g.TorsionMethod = ReadShort();
        ReadSingle();
        ReadSingle();
        ReadSingle();
    } else {
        g.EccentricityLimit = 0.15f;
    }
}

void WriteGeneral8() {
    auto& g = core::general();
    Line(":GENERAL8");
    WriteSingle(g.CheckInertiaFactor);
    WriteSingle(g.CheckAreaFactor);
    EndLine();
    bool timber = core::plan().StructureKind == 1;
    WriteShort(g.SecondaryDesign);
    WriteShort(g.Route2[0]);
    WriteShort(g.Route2[1]);
    WriteSingle(g.FirstStoreyHeight);
    WriteSingle(timber ? 0.0f : g.SeismicDisplacement[0]);
    WriteSingle(timber ? 0.0f : g.SeismicDisplacement[1]);
    WriteShort(g.AllowableDriftDenominators[0]);
    WriteShort(g.AllowableDriftDenominators[1]);
    EndLine();
    int16_t torsion = WriteFrom("Version 6.00") || g.Routes.AllowableStressRoute != 0
                          ? g.TorsionMethod
                          : int16_t{0};
    WriteSingle(g.EccentricityLimit);
    WriteShort(torsion);
    WriteShort(0);
    WriteShort(0);
    WriteShort(0);
    EndLine();
}

// ---------------------------------------------------------------- :GENERAL9

namespace {
void ReadPenthouseSideAreas() {
    auto& a = core::general().PenthouseSideAreas;
    for (int lvl = 0; lvl < 2; ++lvl)
        for (int h : {1, 0})
            for (int d = 0; d < 2; ++d) a[lvl + 2 * h + 4 * d] = ReadSingle();
}
void WritePenthouseSideAreas() {
    auto& a = core::general().PenthouseSideAreas;
    for (int lvl = 0; lvl < 2; ++lvl) {
        for (int h : {1, 0})
            for (int d = 0; d < 2; ++d) WriteSingle(a[lvl + 2 * h + 4 * d]);
        EndLine();
    }
}
}  // namespace

void ReadGeneral9() {
    auto& g = core::general();
    g.JoistSpacing = ReadSingle();
    g.RafterSpacing = ReadSingle();
    if (!ReadFrom(kPenthouseFrom)) return;
    core::plan().PenthouseOn = ReadShort();
    g.PenthouseMaxHeight = ReadSingle();
    g.PenthouseHeight = ReadSingle();
    g.PenthouseFloorArea = ReadSingle();
    g.PenthouseFloorDeadLoad.Text = ReadTextLine();
    ReadPenthouseSideAreas();
    ReadPenthouseSideAreas();  // the second copy is the one kept
}

void WriteGeneral9() {
    auto& g = core::general();
    Line(":GENERAL9");
    WriteSingle(g.JoistSpacing);
    WriteSingle(g.RafterSpacing);
    WriteShort(core::plan().PenthouseOn);
    WriteSingle(g.PenthouseMaxHeight);
    WriteSingle(g.PenthouseHeight);
    WriteSingle(g.PenthouseFloorArea);
    EndLine();
    Line(QuoteForData(g.PenthouseFloorDeadLoad.Text));
    WritePenthouseSideAreas();
    WritePenthouseSideAreas();
}

// ---------------------------------------------------------------- :GENERAL10

void ReadGeneral10() {
    auto& g = core::general();
    g.TerrainRoughness = ReadShort();
    if (g.TerrainRoughness < 1 || g.TerrainRoughness > 4) g.TerrainRoughness = 1;
    g.BaseWindSpeed = ReadShort();
    g.SnowRoofSlope = ReadSingle();
    for (int i = 0, n = FormatDigit(3); i <= n; ++i)
        for (int d = 0; d < 2; ++d) g.WindCoefficientInputs[i + 4 * d] = ReadSingle();
    for (int i = 0; i < 2; ++i)
        for (int d = 0; d < 2; ++d) g.PenthouseWindCoefficientInputs[i + 2 * d] = ReadSingle();
    if (ReadFrom("Version 5.312")) {
        for (int grp = 0; grp < 3; ++grp)
            for (int c = 0; c < 4; ++c) {
                g.DeflectionRatios[grp + 3 * c] = ReadSingle();
                g.DeflectionLimits[grp + 3 * c] = ReadSingle();
            }
    } else {
        for (int grp = 0; grp < 3; ++grp) {
            g.DeflectionRatios[grp] = ReadSingle();
            g.DeflectionLimits[grp] = ReadSingle();
            g.DeflectionRatios[grp + 3] = ReadSingle();
            g.DeflectionLimits[grp + 3] = ReadSingle();
            g.DeflectionRatios[grp + 6] = g.DeflectionRatios[grp];
            g.DeflectionLimits[grp + 6] = g.DeflectionLimits[grp];
            g.DeflectionRatios[grp + 9] = g.DeflectionRatios[grp + 3];
            g.DeflectionLimits[grp + 9] = g.DeflectionLimits[grp + 3];
        }
    }
    if (ReadFrom("Version 4.69")) {
        g.DeflectionIncreaseFactor = ReadSingle();
        g.StrictLowestStoreyEmbedment = ReadShort();
        g.OrthogonalWallAxialForce = ReadShort();
        g.CreepDeflectionRatio = ReadSingle();
        if (g.CreepDeflectionRatio < 1) g.CreepDeflectionRatio = 250;
        g.MatchStackedColumnHardware = ReadShort();
    }
    g.OrthogonalWallAxialForce = 0;
}

void WriteGeneral10() {
    auto& g = core::general();
    Line(":GENERAL10");
    WriteShort(g.TerrainRoughness);
    WriteShort(g.BaseWindSpeed);
    WriteSingle(g.SnowRoofSlope);
    EndLine();
    for (int i = 0; i < 4; ++i)
        for (int d = 0; d < 2; ++d) WriteSingle(g.WindCoefficientInputs[i + 4 * d]);
    EndLine();
    for (int i = 0; i < 2; ++i)
        for (int d = 0; d < 2; ++d) WriteSingle(g.PenthouseWindCoefficientInputs[i + 2 * d]);
    EndLine();
    for (int grp = 0; grp < 3; ++grp) {
        for (int c = 0; c < 4; ++c) {
            WriteSingle(g.DeflectionRatios[grp + 3 * c]);
            WriteSingle(g.DeflectionLimits[grp + 3 * c]);
        }
        EndLine();
    }
    WriteSingle(g.DeflectionIncreaseFactor);
    WriteShort(g.StrictLowestStoreyEmbedment);
    WriteShort(g.OrthogonalWallAxialForce);
    WriteSingle(g.CreepDeflectionRatio);
    WriteShort(g.MatchStackedColumnHardware);
    EndLine();
}

// ---------------------------------------------------------------- :GENERAL11

void ReadGeneral11() {
    auto& g = core::general();
    g.PerformanceGradeMode = ReadShort();
    g.SeismicGrade = ReadShort();
    g.WindGrade = ReadShort();
    g.SnowGrade = ReadShort();
    ReadShort();
    ReadShort();
    for (int16_t* grade : {&g.SeismicGrade, &g.WindGrade, &g.SnowGrade})
        if (*grade <= 0) *grade = 1;
    ReadShort();
    ReadShort();
    ReadShort();
    g.ShowHardwareOnPlan = ReadShort();
    g.ShowHardwareInUpliftTable = ReadShort();
    const bool v4821 = ReadFrom("Version 4.821");
    if (v4821) {
        g.LegacyHardwareCounter = ReadShort();
        if (LoadedVersion() == "Version 4.821")
            g.LegacyHardwareCounter = static_cast<int16_t>(g.LegacyHardwareCounter + 1);
    }
    auto readEntry = [&](int k) {
        auto& e = g.TieDownHardwareKinds[k];
        e.Name = ReadTextLine();
        e.Tension = ReadSingle();
        e.Factor = v4821 ? ReadSingle() : 1.0f;
    };
    for (int k = 1; k <= 8; ++k) readEntry(k);
    if (v4821) {
        for (int k = 9; k <= kTieDownHardwareEntries; ++k) readEntry(k);
    } else {
        for (int k = 0; k < 3; ++k) {
            ReadTextLine();
            ReadShort();
        }
    }
    for (int k = 1; k <= 11; ++k)
        if (std::fabs(g.TieDownHardwareKinds[k].Factor) < 0.0001f)
            g.TieDownHardwareKinds[k].Factor = 1;
    g.LegacySillValue = ReadShort();
    if (g.LegacySillValue <= 0) g.LegacySillValue = 1;
    g.SillThickness = ReadShort();
    g.AnchorBoltDiameter = ReadShort() < 16 ? int16_t{12} : int16_t{16};
    g.SillTimberFc = ReadSingle();
    g.AnchorBoltSteelF = ReadSingle();
    g.SnowUnitLoadInput = ReadShort();
    if (g.SnowUnitLoadInput < 0.0001) g.SnowUnitLoadInput = 30;
    g.SillSpeciesGroup = ReadShort();
    if (g.SillSpeciesGroup == 0) g.SillSpeciesGroup = 3;
}

void WriteGeneral11() {
    auto& g = core::general();
    Line(":GENERAL11");
    WriteShort(g.PerformanceGradeMode);
    WriteShort(g.SeismicGrade);
    WriteShort(g.WindGrade);
    WriteShort(g.SnowGrade);
    WriteShort(0);
    WriteShort(0);
    EndLine();
    WriteShort(0);
    WriteShort(0);
    WriteShort(0);
    WriteShort(g.ShowHardwareOnPlan);
    WriteShort(g.ShowHardwareInUpliftTable);
    WriteShort(g.LegacyHardwareCounter);
    EndLine();
    for (int k = 1; k <= kTieDownHardwareEntries; ++k) {
        const auto& e = g.TieDownHardwareKinds[k];
        Line(StripLineBreaks(e.Name));
        WriteSingle(e.Tension);
        WriteSingle(e.Factor);
        EndLine();
    }
    WriteShort(g.LegacySillValue);
    WriteShort(g.SillThickness);
    WriteShort(g.AnchorBoltDiameter);
    WriteSingle(g.SillTimberFc);
    WriteSingle(g.AnchorBoltSteelF);
    WriteShort(g.SnowUnitLoadInput);
    WriteShort(g.SillSpeciesGroup);
    EndLine();
}

// ---------------------------------------------------------------- :GENERAL12

void ReadGeneral12() {
    auto& g = core::general();
    g.BeamTimberKinds[0] = ReadShort();
    if (g.BeamTimberKinds[0] < 1) g.BeamTimberKinds[0] = 1;
    g.BeamTimberKinds[1] = ReadShort();
    if (g.BeamTimberKinds[1] < 1) g.BeamTimberKinds[1] = 0;
    auto cm = [] { return core::ToShort(ReadDouble() * 10); };
    g.BeamWidths[0] = cm();
    g.BeamWidths[1] = cm();
    g.MinBeamDepths[0] = cm();
    g.MaxBeamDepth = cm();
    g.BeamDepthStep = cm();
    g.BeamModulusReduction = ReadShort();
    g.BeamAreaReduction = ReadShort();
    g.BeamInertiaReduction = ReadShort();
    for (int s = 1, n = FormatDigit(3); s <= n; ++s) {
        g.ColumnSillGrades[s] = ReadShort();
        if (g.ColumnSillGrades[s] < 1) g.ColumnSillGrades[s] = 1;
    }
    g.ColumnSillGrades[4] = ReadShort();
    g.TenonSize[0] = cm();
    g.TenonSize[1] = cm();
    bool innerDepthRead = false;
    if (ReadFrom("Version 4.833e")) {
        int16_t code = ReadShort();
        if (ReadFrom("Version 4.851")) g.LegacyRouteCode = code;
        g.WallStiffnessFactor = ReadShort();
        if (g.WallStiffnessFactor <= 1) g.WallStiffnessFactor = 150;
        ReadShort();
        g.FloorShearStrength = ReadSingle();
        g.RoofShearStrength = ReadSingle();
        g.WallMultiplierLimit = ReadShort();
        if (g.WallMultiplierLimit < 1) g.WallMultiplierLimit = 7;
        double inner = ReadDouble();
        if (After("Version 6.501")) {
            g.MinBeamDepths[1] = core::ToShort(inner * 10);
            innerDepthRead = true;
        }
    }
    if (!innerDepthRead) g.MinBeamDepths[1] = g.MinBeamDepths[0];
    if (state().ProprietaryBraceFile != 0) g.WallMultiplierLimit = 30;
    if (ReadBefore("Version 4.833i"))
        g.BeamAreaReduction = core::ToShort((1.0f - g.LegacyCheckAreaFactor) * 100.0f);
    if (ReadBefore("Version 4.84")) {
        g.FloorShearStrength = 100;
        g.RoofShearStrength = 200;
    }
    g.LegacyRouteCode = 0;
    if (ReadBefore("Version 5.90")) {
        g.FloorShearStrength *= 1.96f;
        g.RoofShearStrength *= 1.96f;
    }
    core::ApplyTorsionMethod();
}

void WriteGeneral12() {
    auto& g = core::general();
    Line(":GENERAL12");
    WriteShort(g.BeamTimberKinds[0]);
    WriteShort(g.BeamTimberKinds[1]);
    EndLine();
    for (int16_t mm :
         {g.BeamWidths[0], g.BeamWidths[1], g.MinBeamDepths[0], g.MaxBeamDepth, g.BeamDepthStep})
        WriteDouble(mm / 10.0);
    EndLine();
    WriteShort(g.BeamModulusReduction);
    WriteShort(g.BeamAreaReduction);
    WriteShort(g.BeamInertiaReduction);
    EndLine();
    for (int s = 1; s <= 4; ++s) WriteShort(g.ColumnSillGrades[s]);
    EndLine();
    WriteDouble(g.TenonSize[0] / 10.0);
    WriteDouble(g.TenonSize[1] / 10.0);
    EndLine();
    const bool old = WriteBefore("Version 6.00");
    WriteShort(old ? (g.Routes.AllowableStressRoute != 0 ? 273 : 0) : g.LegacyRouteCode);
    WriteShort(g.WallStiffnessFactor);
    WriteShort(0);
    EndLine();
    if (old) {
        WriteShort(core::ToLong(g.FloorShearStrength / 1.96));
        WriteShort(core::ToLong(g.RoofShearStrength / 1.96));
    } else {
        WriteSingle(g.FloorShearStrength);
        WriteSingle(g.RoofShearStrength);
    }
    WriteShort(g.WallMultiplierLimit);
    if (state().DataVersionText <= "Version 6.50")
        WriteShort(0);
    else
        WriteDouble(g.MinBeamDepths[1] / 10.0);
    EndLine();
}

// ---------------------------------------------------------------- :GENERAL13

void ReadGeneral13() {
    auto& g = core::general();
    for (auto& s : g.SpliceHardwareTable) {
        s.Name = ReadTextLine();
        s.Tension = ReadSingle();
    }
    const bool depths = ReadFrom("Version 7.691");
    auto readHalf = [&](int half) {
        for (int r = 1; r <= 10; ++r) {
            auto& j = g.JointHardwareTable[r][half];
            j.Name = ReadTextLine();
            j.Tension = ReadSingle();
            j.Shear = ReadSingle();
            if (depths) {
                j.MinDepth = ReadShort();
                j.MaxDepth = ReadShort();
            }
        }
    };
    readHalf(0);
    if (ReadFrom(kSecondJointHalfFrom)) {
        readHalf(1);
    } else {
        for (int r = 1; r <= 10; ++r) {
            auto& c = g.JointHardwareTable[r][1];
            const auto& b = g.JointHardwareTable[r][0];
            c.Name = b.Name;
            c.Shear = b.Shear;
            c.Tension = b.Tension;
        }
    }
}

void WriteGeneral13() {
    auto& g = core::general();
    Line(":GENERAL13");
    for (const auto& s : g.SpliceHardwareTable) {
        Line(StripLineBreaks(s.Name));
        WriteSingle(s.Tension);
        EndLine();
    }
    const bool depths = WriteFrom("Version 7.691");
    auto writeHalf = [&](int half) {
        for (int r = 1; r <= 10; ++r) {
            const auto& j = g.JointHardwareTable[r][half];
            Line(StripLineBreaks(j.Name));
            WriteSingle(j.Tension);
            WriteSingle(j.Shear);
            if (depths) {
                WriteShort(j.MinDepth);
                WriteShort(j.MaxDepth);
            }
            EndLine();
        }
    };
    writeHalf(0);
    if (WriteFrom("Version 6.00")) writeHalf(1);
}

// ---------------------------------------------------------------- :GENERAL14

void ReadGeneral14() {
    auto& g = core::general();
    for (int use = 1; use <= 4; ++use) {
        g.UserLiveLoadNames[use - 1] = ReadTextLine();
        for (int j = 0; j < 3; ++j) g.UserLiveLoads[j * 4 + use - 1] = ReadShort();
    }
    for (int i = 0; i < 6; ++i) {
        ReadTextLine();
        ReadShort();
        ReadShort();
        ReadShort();
    }
    g.FoundationTopHeight[0] = ReadSingle();
    g.FoundationTopHeight[1] = ReadSingle();
    g.DriftAngleCheck = ReadShort();
    ReadShort();
    ReadSingle();
    for (int k = 1; k <= 5; ++k) g.BeamTopOffsets[k] = ReadSingle();
    g.SummaryAreas[0] = ReadSingle();
    g.SummaryAreas[1] = ReadSingle();
    for (auto& s : g.SummaryStoreys) s = ReadShort();
    g.ConcreteGrade = ReadShort();
    for (auto& r : g.RebarKindsUsed) r = ReadShort();
    ReadShort();
    if (LoadedVersion() <= "Version 5.22") {
        g.DriftAngleCheck = 1;
        g.RebarKindsUsed[1] = 1;
    }
    if (LoadedVersion() <= "Version 6.502")
        g.BeamTopOffsets[1] =
            g.FoundationTopHeight[1] > 0 ? g.StoreyHeights[0] - g.FoundationTopHeight[1] : 0.0f;
}

void WriteGeneral14() {
    auto& g = core::general();
    Line(":GENERAL14");
    for (int use = 1; use <= 4; ++use) {
        Line(StripLineBreaks(g.UserLiveLoadNames[use - 1]));
        for (int j = 0; j < 3; ++j) WriteShort(g.UserLiveLoads[j * 4 + use - 1]);
        EndLine();
    }
    for (int i = 0; i < 6; ++i) {
        Line("");
        WriteShort(0);
        WriteShort(0);
        WriteShort(0);
        EndLine();
    }
    const bool old = state().DataVersionText <= "Version 6.50";
    WriteSingle(g.FoundationTopHeight[0]);
    WriteSingle(old ? g.StoreyHeights[0] - g.BeamTopOffsets[1] : 0.0f);
    WriteShort(g.DriftAngleCheck);
    WriteShort(0);
    WriteSingle(0);
    for (int k = 1; k <= 5; ++k) WriteSingle(old ? 0.0f : g.BeamTopOffsets[k]);
    EndLine();
    WriteSingle(g.SummaryAreas[0]);
    WriteSingle(g.SummaryAreas[1]);
    for (auto s : g.SummaryStoreys) WriteShort(s);
    WriteShort(g.ConcreteGrade);
    for (auto r : g.RebarKindsUsed) WriteShort(r);
    WriteShort(0);
    EndLine();
}

// ---------------------------------------------------------------- :GENERAL15

void ReadGeneral15() {
    auto& g = core::general();
    g.JointHardwarePresets[0] = ReadShort();
    g.JointHardwarePresets[1] = ReadShort();
    for (int k : {3, 4, 5, 0, 1, 2}) g.BeamRatioLimits[k] = ReadSingle();
    g.BeamDepthOptions[0] = ReadShort();
    g.BeamDepthOptions[1] = ReadShort();
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(g.BeamRatioLimits[k]) < 0.0001f) g.BeamRatioLimits[k] = 1;
        if (std::fabs(g.BeamRatioLimits[k + 3]) < 0.0001f)
            g.BeamRatioLimits[k + 3] = g.BeamRatioLimits[k];
    }
    for (auto& h : g.HardwareBeamKinds) h = ReadShort();
    ReadShort();
    ReadShort();
    ReadShort();
}

void WriteGeneral15() {
    auto& g = core::general();
    Line(":GENERAL15");
    const bool old = WriteBefore("Version 6.00");
    WriteShort(old ? 0 : g.JointHardwarePresets[0]);
    WriteShort(old ? 0 : g.JointHardwarePresets[1]);
    for (int k : {3, 4, 5, 0, 1, 2}) WriteSingle(g.BeamRatioLimits[k]);
    WriteShort(g.BeamDepthOptions[0]);
    WriteShort(g.BeamDepthOptions[1]);
    EndLine();
    for (auto h : g.HardwareBeamKinds) WriteShort(h);
    WriteShort(0);
    WriteShort(0);
    WriteShort(0);
    EndLine();
}

// ---------------------------------------------------------------- :GENERAL16, :GENERAL17

void ReadGeneral16() {
    for (auto& a : core::general().AiInputs) a = ReadSingle();
}

void WriteGeneral16() {
    auto& g = core::general();
    Line(":GENERAL16");
    for (int d = 0; d < 2; ++d) {
        for (int s = 0; s < 4; ++s) WriteSingle(g.AiInputs[s + 4 * d]);
        EndLine();
    }
}

void ReadGeneral17() {
    ReadNamePairs(core::general().AddedWeightNames, core::general().AddedWeights);
}

void WriteGeneral17() {
    Line(":GENERAL17");
    WriteNamePairs(core::general().AddedWeightNames, core::general().AddedWeights);
}

// ---------------------------------------------------------------- :GENERAL18

namespace {
float& Cell(int line, int column) {
    return core::general().SettingsGrid[line + 20 * column];
}
int16_t OnOff(float v) {
    return v != 0 ? int16_t{-1} : int16_t{0};
}
}  // namespace

void ReadGeneral18() {
    auto& g = core::general();
    for (int line = 0; line < 20; ++line)
        for (int column = 0; column < 20; ++column) Cell(line, column) = ReadSingle();
    for (int d = 0; d < 2; ++d) {
        g.OverturningFrameWidths[d] = core::ToLong(Cell(0, d));
        g.OverturningFrameStarts[d] = core::ToLong(Cell(0, 2 + d));
    }
    g.KhWallStiffnessFactor = core::ToShort(Cell(1, 0));
    if (ReadFrom("Version 5.90")) g.ShortTermEmbedmentCheck = core::ToShort(Cell(1, 1));
    g.ColumnShareLoadPickup = 0;
    for (int k = 1; k <= 12; ++k) g.TimberMaterialClass[k] = core::ToShort(Cell(2, k));
    if (Cell(3, 0) > 0.0001f) g.SlabRebarChoice = core::ToShort(Cell(3, 0) - 1);
    if (Cell(3, 1) > 0.0001f) g.SlabThickness = Cell(3, 1);
    if (Cell(3, 2) > 0.0001f) g.SlabCoverDepth = Cell(3, 2);
    g.PenthouseNoEccentricity = OnOff(Cell(4, 0));
    g.BeamJointPullOut = Cell(4, 1) != 0 ? int16_t{0} : int16_t{1};
    g.DiagonalWallOption = core::ToShort(Cell(4, 2));
    g.PenthouseDiaphragmCheck = OnOff(Cell(4, 3));
    g.BeamHardwareRatioLimit = Cell(5, 0) <= 0.0001f ? 1.0f : Cell(5, 0);
    for (int k = 0; k < 3; ++k)
        g.ColumnRatioLimits[k] = Cell(5, 1 + k) <= 0.0001f ? 1.0f : Cell(5, 1 + k);
    for (int k = 2; k <= 11; ++k) g.BeamTimberKinds[k] = core::ToShort(Cell(6, k));
}

void WriteGeneral18() {
    auto& g = core::general();
    g.SettingsGrid.fill(0);
    const bool v700 = WriteFrom("Version 7.00"), v810 = WriteFrom("Version 8.10");
    for (int d = 0; d < 2; ++d) {
        Cell(0, d) = static_cast<float>(g.OverturningFrameWidths[d]);
        Cell(0, 2 + d) = v700 ? static_cast<float>(g.OverturningFrameStarts[d]) : 0.0f;
    }
    Cell(1, 0) = g.KhWallStiffnessFactor;
    Cell(1, 1) = g.ShortTermEmbedmentCheck;
    Cell(1, 3) = g.ColumnShareLoadPickup;
    if (state().DataVersionText > "Version 6.50")
        for (int k = 1; k <= 12; ++k) Cell(2, k) = g.TimberMaterialClass[k];
    if (v700) {
        int code = g.SlabRebarChoice + 1;
        if (WriteBefore("Version 7.691") && g.SlabRebarChoice > 2) code = 2;
        Cell(3, 0) = static_cast<float>(code);
        Cell(3, 1) = g.SlabThickness;
        Cell(3, 2) = g.SlabCoverDepth;
        Cell(4, 0) = g.PenthouseNoEccentricity;
    }
    if (WriteFrom("Version 7.690")) Cell(4, 1) = g.BeamJointPullOut == 0 ? 1.0f : 0.0f;
    Cell(4, 2) = g.DiagonalWallOption;
    Cell(4, 3) = g.PenthouseDiaphragmCheck;
    if (v810) {
        Cell(5, 0) = g.BeamHardwareRatioLimit;
        for (int k = 0; k < 3; ++k) Cell(5, 1 + k) = g.ColumnRatioLimits[k];
        for (int k = 2; k <= 11; ++k) Cell(6, k) = g.BeamTimberKinds[k];
    }
    Line(":GENERAL18");
    for (int line = 0; line < 20; ++line) {
        for (int column = 0; column < 20; ++column) WriteSingle(Cell(line, column));
        EndLine();
    }
}

// ---------------------------------------------------------------- :GENERAL19 and the material
// table

void ReadGeneral19() {
    auto& g = core::general();
    int16_t rows = ReadShort(), columns = ReadShort();
    if (rows < 0 || rows > 15 || columns < 0 || columns > 6)
        throw core::RunError(core::errors::kSubscriptOutOfRange,
                             "使用材料の表の大きさが正しくありません。");
    if (After(kMaterialFlagsAfter))
        for (int r = 1; r <= rows; ++r) g.MaterialTableUsed[r] = ReadShort();
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < columns; ++c) g.MaterialTable[r][c] = ReadTextLine();
}

void WriteMaterialTable(int mode) {
    auto& g = core::general();
    auto cell = [&](int r, int c) { Line(StripLineBreaks(TrimBlanks(g.MaterialTable[r][c]))); };
    if (mode == 0) {
        g.MaterialTableUsed[0] = 0;
        Line(":GENERAL19");
        WriteShort(15);
        WriteShort(6);
        EndLine();
        for (int r = 1; r <= 15; ++r) WriteShort(g.MaterialTableUsed[r]);
        EndLine();
        for (int r = 1; r <= 15; ++r)
            for (int c = 0; c < 6; ++c) cell(r, c);
        return;
    }
    g.MaterialTableUsed[0] = 1;
    Line(":GAIYOU01103");
    int used = 1;
    for (int r = 1; r <= 15; ++r)
        if (g.MaterialTableUsed[r] != 0) ++used;
    WriteShort(used);
    WriteShort(6);
    EndLine();
    for (int r = 0; r <= 15; ++r)
        if (g.MaterialTableUsed[r] != 0)
            for (int c = 0; c < 6; ++c) cell(r, c);
}

// ---------------------------------------------------------------- :GENERAL20 .. :GENERAL27

void ReadGeneral20() {
    auto& g = core::general();
    g.CalculationKind = ReadShort();
    g.SteelNotification593 = ReadShort();
    g.MixedNotification593 = ReadShort();
    for (int i = 0; i < 7; ++i) ReadShort();
    for (auto& o : g.SummaryPresenceOptions) o = ReadShort();
    for (int i = 0; i < 5; ++i) ReadShort();
}

void WriteGeneral20() {
    auto& g = core::general();
    Line(":GENERAL20");
    WriteShort(g.CalculationKind);
    WriteShort(g.SteelNotification593);
    WriteShort(g.MixedNotification593);
    for (int i = 0; i < 7; ++i) WriteShort(0);
    EndLine();
    for (auto o : g.SummaryPresenceOptions) WriteShort(o);
    for (int i = 0; i < 5; ++i) WriteShort(0);
    EndLine();
}

void ReadGeneral21() {
    core::general().ReferenceBookTexts[0] = ReadTextBlock();
}
void WriteGeneral21() {
    if (WriteFrom("Version 6.00"))
        WriteTextBlock(":GENERAL21", core::general().ReferenceBookTexts[0]);
}

void ReadGeneral22() {
    ReadNamePairs(core::general().AddedSeismicForceNames, core::general().AddedSeismicForces);
}
void WriteGeneral22() {
    if (!WriteFrom("Version 6.00")) return;
    Line(":GENERAL22");
    WriteNamePairs(core::general().AddedSeismicForceNames, core::general().AddedSeismicForces);
}

void ReadGeneral23() {
    core::general().ReferenceBookTexts[1] = ReadTextBlock();
}
void WriteGeneral23() {
    if (WriteFrom("Version 6.60"))
        WriteTextBlock(":GENERAL23", core::general().ReferenceBookTexts[1]);
}

void ReadGeneral25() {
    auto& g = core::general();
    g.SlabRebarGrade = ReadShort();
    for (int i = 0; i < 3; ++i) {
        g.RebarTensionLong[i] = ReadSingle();
        g.RebarTensionShort[i] = ReadSingle();
    }
    g.SlabConcreteGrade = ReadShort();
    for (int i = 0; i < 5; ++i) {
        g.ConcreteShearLong[i] = ReadSingle();
        g.ConcreteShearShort[i] = ReadSingle();
    }
    ReadSingle();
    ReadSingle();
}

void WriteGeneral25() {
    if (!WriteFrom("Version 7.00")) return;
    auto& g = core::general();
    Line(":GENERAL25");
    WriteShort(g.SlabRebarGrade);
    for (int i = 0; i < 3; ++i) {
        WriteSingle(g.RebarTensionLong[i]);
        WriteSingle(g.RebarTensionShort[i]);
    }
    EndLine();
    WriteShort(g.SlabConcreteGrade);
    for (int i = 0; i < 5; ++i) {
        WriteSingle(g.ConcreteShearLong[i]);
        WriteSingle(g.ConcreteShearShort[i]);
    }
    WriteSingle(0);
    WriteSingle(0);
    EndLine();
}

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

// ---------------------------------------------------------------- :GAIYOU

void ReadGaiyou01060() {
    core::general().StructuralFeaturesText = ReadTextBlock();
}
void ReadGaiyou01070() {
    core::general().CalculationPolicyText = ReadTextBlock();
}
void ReadGaiyou01120() {
    core::general().FoundationText = ReadTextBlock();
}
void WriteGaiyou01060() {
    WriteTextBlock(":GAIYOU01060", core::general().StructuralFeaturesText);
}
void WriteGaiyou01070() {
    WriteTextBlock(":GAIYOU01070", core::general().CalculationPolicyText);
}

void WriteGaiyouSection(int mode) {
    auto& g = core::general();
    switch (mode) {
        case 0:
            WriteTextBlock(":GAIYOU01120", g.FoundationText);
            break;
        case 1:
            Line(":GAIYOU01080");
            WriteShort(g.CalculationKind);
            EndLine();
            break;
        case 2:
            Line(":GAIYOU01081");
            WriteShort(g.SteelNotification593);
            WriteShort(g.MixedNotification593);
            WriteShort(g.Routes.Article46Clause2 == 1 ? 2 : 1);
            EndLine();
            break;
        case 3:
            Line(":GAIYOU01160");
            WriteShort(g.SummaryPresenceOptions[0]);
            EndLine();
            break;
        case 4:
            Line(":GAIYOU02070");
            for (int i = 1; i <= 3; ++i) WriteShort(g.SummaryPresenceOptions[i]);
            EndLine();
            break;
        case 5:
            Line(":GAIYOU05000");
            WriteShort(g.SummaryPresenceOptions[4]);
            EndLine();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- dispatch

namespace {
struct SectionHandlers {
    const char* name;
    void (*read)();
    void (*write)();
};
void Nothing() {}
void WriteGeneral19() {
    WriteMaterialTable(0);
}
void WriteGaiyou01120() {
    WriteGaiyouSection(0);
}
void WriteGaiyou01080() {
    WriteGaiyouSection(1);
}
void WriteGaiyou01081() {
    WriteGaiyouSection(2);
}
void WriteGaiyou01160() {
    WriteGaiyouSection(3);
}
void WriteGaiyou02070() {
    WriteGaiyouSection(4);
}
void WriteGaiyou05000() {
    WriteGaiyouSection(5);
}

const SectionHandlers kSections[] = {
    {":COMMENT", ReadComment, WriteComment},
    {":GENERAL1", ReadGeneral1, WriteGeneral1},
    {":GENERAL2", ReadGeneral2, WriteGeneral2},
    {":GENERAL3", ReadGeneral3, WriteGeneral3},
    {":GENERAL4", ReadGeneral4, WriteGeneral4},
    {":GENERAL5", ReadGeneral5, WriteGeneral5},
    {":GENERAL6", ReadGeneral6, WriteGeneral6},
    {":GENERAL7", ReadGeneral7, WriteGeneral7},
    {":GENERAL8", ReadGeneral8, WriteGeneral8},
    {":GENERAL9", ReadGeneral9, WriteGeneral9},
    {":GENERAL10", ReadGeneral10, WriteGeneral10},
    {":GENERAL11", ReadGeneral11, WriteGeneral11},
    {":GENERAL12", ReadGeneral12, WriteGeneral12},
    {":GENERAL13", ReadGeneral13, WriteGeneral13},
    {":GENERAL14", ReadGeneral14, WriteGeneral14},
    {":GENERAL15", ReadGeneral15, WriteGeneral15},
    {":GENERAL16", ReadGeneral16, WriteGeneral16},
    {":GENERAL17", ReadGeneral17, WriteGeneral17},
    {":GENERAL18", ReadGeneral18, WriteGeneral18},
    {":GENERAL19", ReadGeneral19, WriteGeneral19},
    {":GENERAL20", ReadGeneral20, WriteGeneral20},
    {":GENERAL21", ReadGeneral21, WriteGeneral21},
    {":GENERAL22", ReadGeneral22, WriteGeneral22},
    {":GENERAL23", ReadGeneral23, WriteGeneral23},
    {":GENERAL25", ReadGeneral25, WriteGeneral25},
    {":GENERAL26", ReadGeneral26, WriteGeneral26},
    {":GENERAL27", ReadGeneral27, WriteGeneral27},
    {":GAIYOU01060", ReadGaiyou01060, WriteGaiyou01060},
    {":GAIYOU01070", ReadGaiyou01070, WriteGaiyou01070},
    {":GAIYOU01120", ReadGaiyou01120, WriteGaiyou01120},
    {":GAIYOU01080", Nothing, WriteGaiyou01080},
    {":GAIYOU01081", Nothing, WriteGaiyou01081},
    {":GAIYOU01160", Nothing, WriteGaiyou01160},
    {":GAIYOU02070", Nothing, WriteGaiyou02070},
    {":GAIYOU05000", Nothing, WriteGaiyou05000},
};
}  // namespace

bool ReadGeneralSection(const std::string& header) {
    std::string h = TrimBlanks(header);
    for (const auto& s : kSections)
        if (h == s.name) {
            s.read();
            return true;
        }
    return false;
}

bool WriteGeneralSection(const std::string& entry) {
    for (const auto& s : kSections)
        if (entry == s.name) {
            s.write();
            return true;
        }
    return false;
}

}  // namespace datafile

// The readers and writers of the general-items sections that hold loads: the dead loads
// (":GENERAL4"), the side areas against wind (":GENERAL5"), the special loads and the
// foundation (":GENERAL6"), the joists, rafters and penthouse (":GENERAL9"), wind, snow and
// deflection (":GENERAL10"), the Ai inputs (":GENERAL16") and the added weights and seismic
// forces (":GENERAL17", ":GENERAL22").
#include "datafile/general_sections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/choice_lists.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/general_section_io.h"
#include "datafile/number_form.h"
#include "datafile/section_io.h"
#include "datafile/section_layouts.h"
#include "datafile/section_state.h"
#include "datafile/text_clean.h"

namespace datafile {

namespace {

using namespace io;
using namespace general_io;

// Characters of a UTF-8 text (a double-byte character of the file counts as one).
int32_t CharCount(const std::string& s) {
    // A byte of the form 10xxxxxx continues a character and is not counted, so "土台", six bytes
    // long, counts as 2. The two bytes of a "\r\n" count as 2 as well.
    int32_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Takes off plain blanks only; tabs, line breaks and full-width blanks at the end stay.
std::string RightTrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Whole number with halves away from zero, as the fixed-decimal display format shows it.
std::string FixedZeroDecimals(double v) {
    // The size is rounded first and the sign put back after: 2.5 gives "3" and -2.5 gives "-3". A
    // value such as -0.4 rounds to 0 and gets no sign, so "-0" never appears.
    double r = std::floor(std::fabs(v) + 0.5);
    std::string d = FormatDataDouble(r);
    return (v < 0 && r != 0 ? "-" : "") + d;
}

// The six pairs of ":GENERAL17" and ":GENERAL22": pairs 1..3 hold names and values.
void ReadNamePairs(DataRead& ch, std::array<std::string, 4>& names, std::array<float, 4>& values) {
    // All pairs are read to keep the position, but pair 0 and those after 3 are dropped. Index 0
    // of both arrays is left alone.
    for (int pair = 0; pair < kNamePairs; ++pair) {
        std::string name = ReadTextField(ch);
        float value = ReadSingle(ch);
        if (pair >= 1 && pair <= 3) {
            names[pair] = name;
            values[pair] = value;
        }
    }
}
void WriteNamePairs(FileChannel& ch, const std::array<std::string, 4>& names,
                    const std::array<float, 4>& values) {
    // Unused pairs are still written, as an empty name and a zero, because ReadNamePairs expects
    // the full number of pairs.
    for (int pair = 0; pair < kNamePairs; ++pair) {
        if (pair >= 1 && pair <= 3) {
            Line(ch, QuoteForData(names[pair]));
            WriteSingle(ch, values[pair]);
        } else {
            Line(ch, "");
            WriteSingle(ch, 0);
        }
        EndLine(ch);
    }
}

}  // namespace

// ---------------------------------------------------------------- :GENERAL4

namespace {
// Old files held a choice per record (1 = first text of its list) or 0 and a value.
std::string OldDeadLoadText(int choice, float value, const std::vector<std::string>& list) {
    // Choices count from 1, so choice 2 takes list[1]. A choice of 0, or one beyond the list,
    // falls back on the value: 34.6 becomes the text "35".
    if (choice >= 1 && choice <= static_cast<int>(list.size())) return list[choice - 1];
    return FixedZeroDecimals(value);
}
}  // namespace

void ReadGeneral4(DataRead& ch) {
    auto& g = ch.project.general;
    // The format digit limits only the floor texts below; both wall lists are read at their full
    // fixed length.
    int fd = FormatDigit(ch, kDeadLoadStoreyTexts);
    if (ch.ReadFrom(kDeadLoadTextsFrom)) {
        g.RoofDeadLoad.Text = ReadTextLine(ch);
        g.CeilingDeadLoad.Text = ReadTextLine(ch);
        for (int s = 1; s <= fd; ++s) g.FloorDeadLoads[s].Text = ReadTextLine(ch);
        for (int s = 1; s <= kDeadLoadStoreyTexts; ++s)
            g.OuterWallDeadLoads[s].Text = ReadTextLine(ch);
        for (int s = 1; s <= kDeadLoadStoreyTexts; ++s)
            g.InnerWallDeadLoads[s].Text = ReadTextLine(ch);
        // The number of these lines depends on the version of the loaded file, not on a count
        // stored in the section.
        int n = OtherCountRead(ch);
        for (int k = 1; k <= n; ++k) g.OtherDeadLoads[k].Text = ReadTextLine(ch);
        return;
    }
    // The old form: choices, then values.
    const bool v2 = ch.ReadFrom("Version 2.0");
    // Initializers in one declaration run from left to right, so the roof is read before the
    // ceiling. The same holds for the two values further down.
    int roofC = ReadShort(ch), ceilC = ReadShort(ch);
    int floorC[4] = {0, 0, 0, 0}, outerC[4] = {0, 0, 0, 0}, innerC[4] = {0, 0, 0, 0};
    for (int s = 1; s <= 3; ++s) floorC[s] = ReadShort(ch);
    // Before version 2.0 a single wall entry served all storeys; it is read once and copied to
    // storeys 1 to 3.
    auto perStoreyChoices = [&](int* c) {
        if (v2) {
            for (int s = 1; s <= 3; ++s) c[s] = ReadShort(ch);
        } else {
            c[1] = c[2] = c[3] = ReadShort(ch);
        }
    };
    perStoreyChoices(outerC);
    perStoreyChoices(innerC);
    float roofV = ReadSingle(ch), ceilV = ReadSingle(ch);
    float floorV[4] = {0, 0, 0, 0}, outerV[4] = {0, 0, 0, 0}, innerV[4] = {0, 0, 0, 0};
    for (int s = 1; s <= 3; ++s) floorV[s] = ReadSingle(ch);
    auto perStoreyValues = [&](float* v) {
        if (v2) {
            for (int s = 1; s <= 3; ++s) v[s] = ReadSingle(ch);
        } else {
            v[1] = v[2] = v[3] = ReadSingle(ch);
        }
    };
    // Among the values the inner walls come before the outer ones, the reverse of the order of the
    // choices above.
    perStoreyValues(innerV);
    perStoreyValues(outerV);
    std::string otherName[3];
    float otherV[3] = {0, 0, 0};
    // Files before version 2.0 hold only the two values, so fixed names are supplied. Reading a
    // name there would use up the value.
    for (int k = 1; k <= 2; ++k) {
        otherName[k] = v2 ? ReadTextField(ch) : (k == 1 ? "その他１" : "その他２");
        otherV[k] = ReadSingle(ch);
    }
    const core::ChoiceLists& lists = core::choiceLists();
    // The texts are made only after all choices and values are in, since the file keeps the two
    // groups apart.
    g.RoofDeadLoad.Text = OldDeadLoadText(roofC, roofV, lists.RoofBuildUps);
    g.CeilingDeadLoad.Text = OldDeadLoadText(ceilC, ceilV, lists.CeilingBuildUps);
    for (int s = 1; s <= 3; ++s) {
        // The ground floor has its own list, so the same choice number can mean a different text
        // on storey 1 than on 2 or 3.
        g.FloorDeadLoads[s].Text = OldDeadLoadText(
            floorC[s], floorV[s], s == 1 ? lists.GroundFloorBuildUps : lists.FloorBuildUps);
        g.OuterWallDeadLoads[s].Text =
            OldDeadLoadText(outerC[s], outerV[s], lists.OuterWallBuildUps);
        g.InnerWallDeadLoads[s].Text =
            OldDeadLoadText(innerC[s], innerV[s], lists.InnerWallBuildUps);
    }
    // Name and rounded value are joined into one text: "その他１" with 12.3 gives "その他１ : 12".
    for (int k = 1; k <= 2; ++k)
        g.OtherDeadLoads[k].Text = otherName[k] + " : " + FixedZeroDecimals(otherV[k]);
}

// Writes the text form only, never the old choices and values. The three floor lines agree with
// the format digit 3 that written files carry.
void WriteGeneral4(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL4");
    // Written as typed, a leading ":" too: the reader takes these lines as texts by their
    // count (BodyLayoutOf), never as headers.
    auto clean = [](const core::DeadLoadRecord& r) { return QuoteForData(r.Text); };
    Line(ch, clean(g.RoofDeadLoad));
    Line(ch, clean(g.CeilingDeadLoad));
    for (int s = 1; s <= 3; ++s) Line(ch, clean(g.FloorDeadLoads[s]));
    for (int s = 1; s <= 3; ++s) Line(ch, clean(g.OuterWallDeadLoads[s]));
    for (int s = 1; s <= 3; ++s) Line(ch, clean(g.InnerWallDeadLoads[s]));
    // The count follows the version being written: 4 before 6.00, 8 before 7.60 and 14 from then
    // on. Texts beyond it are left out of the file.
    for (int k = 1, n = OtherCountWritten(); k <= n; ++k) Line(ch, clean(g.OtherDeadLoads[k]));
}

// ---------------------------------------------------------------- :GENERAL5

namespace {
// Parts i, halves upper-part last-first (h = 1 then 0), directions X then Y.
void ReadSideAreaSet(DataRead& ch, int set, int parts) {
    // The areas lie in one flat array: the set is the lowest step, then 2 per part, 12 per half
    // and 24 per direction. Set 1, part 2, half 1, direction 0 is 1 + 4 + 12 + 0 = 17; the highest
    // index, with part 5, is 47.
    auto& a = ch.project.general.SideAreas;
    for (int i = 0; i <= parts; ++i)
        for (int h : {1, 0})
            for (int d = 0; d < 2; ++d) a[set + 2 * i + 12 * h + 24 * d] = ReadSingle(ch);
}
// Writes the five parts 0 to 4, which is what ReadGeneral5 expects when the format digit is 3. The
// loops must nest as in ReadSideAreaSet, since the numbers carry no labels.
void WriteSideAreaSet(FileChannel& ch, int set) {
    auto& a = core::general().SideAreas;
    for (int i = 0; i <= 4; ++i)
        for (int h : {1, 0})
            for (int d = 0; d < 2; ++d) WriteSingle(ch, a[set + 2 * i + 12 * h + 24 * d]);
    EndLine(ch);
}
}  // namespace

void ReadGeneral5(DataRead& ch) {
    auto& g = ch.project.general;
    // Before version 3.8 the section has no flag and only one set of areas. The test below then
    // stops at !v38 without reading a number, and the areas count as shared.
    const bool v38 = ch.ReadFrom("Version 3.8");
    // The window ticks its box for -1 only, the calculation takes any non-zero value as shared.
    g.SharedSideAreas = !v38 || ReadShort(ch) != 0 ? int16_t{-1} : int16_t{0};
    // This is the last part's index, not a count: format digit 3 gives 4, so parts 0 to 4 are
    // read. The clamp keeps the index between 1 and 5 whatever the header says.
    int parts = std::min(FormatDigit(ch, 4) + 1, 5);
    ReadSideAreaSet(ch, 0, parts);
    if (v38) {
        ReadSideAreaSet(ch, 1, parts);
    } else {
        // The second set is cleared so that no areas of an earlier project stay behind the shared
        // flag.
        for (int i = 0; i <= 4; ++i)
            for (int h = 0; h < 2; ++h)
                for (int d = 0; d < 2; ++d) g.SideAreas[1 + 2 * i + 12 * h + 24 * d] = 0;
    }
}

// The flag goes first, then all of set 0, then all of set 1, as ReadGeneral5 takes them.
void WriteGeneral5(FileChannel& ch) {
    Line(ch, ":GENERAL5");
    WriteShort(ch, core::general().SharedSideAreas);
    EndLine(ch);
    WriteSideAreaSet(ch, 0);
    WriteSideAreaSet(ch, 1);
}

// ---------------------------------------------------------------- :GENERAL6

void ReadGeneral6(DataRead& ch) {
    auto& g = ch.project.general;
    if (ch.ReadFrom(kSpecialLoadTextFrom)) {
        // The length is written as a 32-bit number and read as one, so a long text reopens.
        int32_t length = ReadLong(ch);
        g.SpecialLoadText =
            length > 0 ? ch.ReadChars(static_cast<std::size_t>(length)) : std::string();
    } else {
        // The old form keeps ten separate texts, each behind its own 16-bit length; they are
        // numbered from 1 and index 0 stays empty.
        std::string b[11];
        for (int i = 1; i <= 10; ++i) {
            int16_t length = ReadShort(ch);
            // Trailing blanks are cut here so that they do not end up inside the joined text.
            b[i] = RightTrim(length > 0 ? ch.ReadChars(static_cast<std::size_t>(length))
                                        : std::string());
        }
        // The ten texts are joined into one under fixed headings: nl ends a line, and p starts a
        // new one indented by five blanks.
        const std::string nl = "\r\n", p = "\r\n     ";
        std::string t = "（１）木材" + nl;
        const char* heads[8] = {"  土台", "  １階柱", "  ２階柱", "  ３階柱",
                                "  梁",   "  母屋",   "  たる木", "  根太"};
        // Texts 1 to 8 belong to the eight headings in order, hence the i + 1; texts 9 and 10
        // follow under the last heading.
        for (int i = 0; i < 8; ++i) t += heads[i] + p + b[i + 1] + nl + nl;
        t += "（２）鉄筋,ｺﾝｸﾘｰﾄ" + p + b[9] + nl + p + b[10] + nl;
        g.SpecialLoadText = t;
    }
    g.SpecialLoadFlags[0] = ReadShort(ch);
    g.SpecialLoadFlags[1] = ReadShort(ch);
    g.StripFootingLength = ReadSingle(ch);
    g.FootingSafetyFactor = ReadSingle(ch);
    // Each of the following groups came with a later version. Older files get zeros instead of a
    // read, which would take numbers belonging to the next item.
    if (ch.ReadFrom("Version 2.0")) {
        g.MatFoundationArea = ReadSingle(ch);
        g.SlabWeight = ReadSingle(ch);
    } else {
        g.MatFoundationArea = 0;
        g.SlabWeight = 0;
    }
    g.FoundationWallWeight = ch.ReadFrom("Version 3.1") ? ReadSingle(ch) : 0.0f;
    if (ch.ReadFrom("Version 4.1")) {
        g.OverturningFootingEmbedment = ReadSingle(ch);
        g.OverturningFootingWeight = ReadSingle(ch);
    } else {
        g.OverturningFootingEmbedment = 0;
        g.OverturningFootingWeight = 0;
    }
    // Two weights and eight reserved numbers follow in files later than 4.862a. In other files
    // FirstFloorWeight and FoundationLiveLoad keep the values they had.
    if (ch.After("Version 4.862a")) {
        g.FirstFloorWeight = ReadSingle(ch);
        g.FoundationLiveLoad = ReadSingle(ch);
        for (int i = 0; i < 8; ++i) ReadSingle(ch);
    }
    // FoundationKind is not read in this section, so it must be set before this point. Kind 1
    // drops the slab weight, kind 2 drops the wall weight of files up to 4.862a, and any other
    // kind is reported as a fatal error.
    if (g.FoundationKind == 1) {
        g.SlabWeight = 0;
    } else if (g.FoundationKind == 2) {
        if (!ch.After("Version 4.862a")) g.FoundationWallWeight = 0;
    } else {
        core::ShowFatalError(365);
    }
}

void WriteGeneral6(FileChannel& ch) {
    auto& g = core::general();
    // Trailing breaks and blanks are cut and a single "\r\n" is added, so saving again and again
    // does not lengthen the text. An empty text becomes just the break.
    std::string text = g.SpecialLoadText;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    text += "\r\n";
    // Saving also changes the project: the tidied text replaces the one in memory.
    g.SpecialLoadText = text;
    Line(ch, ":GENERAL6");
    // The length counts characters, not bytes, and must be taken after the final break is added.
    // "土台" with its break gives 4; a wrong count would make the reader stop inside the text or run
    // into the flags.
    WriteShort(ch, CharCount(text));
    EndLine(ch);
    ch.Write(text);
    WriteShort(ch, g.SpecialLoadFlags[0]);
    WriteShort(ch, g.SpecialLoadFlags[1]);
    EndLine(ch);
    // For versions before 7.00 the mat area is written as 0 unless the foundation is of kind 2;
    // the project keeps its own value.
    bool dropMat = WriteBefore("Version 7.00") && g.FoundationKind != 2;
    WriteSingle(ch, g.StripFootingLength);
    WriteSingle(ch, g.FootingSafetyFactor);
    WriteSingle(ch, dropMat ? 0.0f : g.MatFoundationArea);
    WriteSingle(ch, g.SlabWeight);
    WriteSingle(ch, g.FoundationWallWeight);
    WriteSingle(ch, g.OverturningFootingEmbedment);
    WriteSingle(ch, g.OverturningFootingWeight);
    EndLine(ch);
    WriteSingle(ch, g.FirstFloorWeight);
    WriteSingle(ch, g.FoundationLiveLoad);
    // Fills the eight reserved places that ReadGeneral6 reads and drops.
    for (int i = 0; i < 8; ++i) WriteSingle(ch, 0);
    EndLine(ch);
}

// ---------------------------------------------------------------- :GENERAL9

namespace {
void ReadPenthouseSideAreas(DataRead& ch) {
    // Eight areas in a flat array: level, plus 2 per half, plus 4 per direction. Level 1, half 1,
    // direction 0 is index 3. As with the side areas, half 1 comes before half 0.
    auto& a = ch.project.general.PenthouseSideAreas;
    for (int lvl = 0; lvl < 2; ++lvl)
        for (int h : {1, 0})
            for (int d = 0; d < 2; ++d) a[lvl + 2 * h + 4 * d] = ReadSingle(ch);
}
// Must keep the loop order of ReadPenthouseSideAreas; only the line ends are added.
void WritePenthouseSideAreas(FileChannel& ch) {
    auto& a = core::general().PenthouseSideAreas;
    for (int lvl = 0; lvl < 2; ++lvl) {
        for (int h : {1, 0})
            for (int d = 0; d < 2; ++d) WriteSingle(ch, a[lvl + 2 * h + 4 * d]);
        EndLine(ch);
    }
}
}  // namespace

void ReadGeneral9(DataRead& ch) {
    auto& g = ch.project.general;
    g.JoistSpacing = ReadSingle(ch);
    g.RafterSpacing = ReadSingle(ch);
    // A file before the penthouse had none: the house read so far has its storeys whole.
    ch.Work.PenthouseRead = true;
    // The flag is set ahead of this return, so it holds for both kinds of file. For an older file
    // the penthouse fields are left as they were.
    if (!ch.ReadFrom(kPenthouseFrom)) return;
    // This switch belongs to the plan; the rest of the section goes to the general items.
    ch.project.plan.PenthouseOn = ReadShort(ch);
    g.PenthouseMaxHeight = ReadSingle(ch);
    g.PenthouseHeight = ReadSingle(ch);
    g.PenthouseFloorArea = ReadSingle(ch);
    g.PenthouseFloorDeadLoad.Text = ReadTextLine(ch);
    ReadPenthouseSideAreas(ch);
    ReadPenthouseSideAreas(ch);  // the second copy is the one kept
}

void WriteGeneral9(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL9");
    WriteSingle(ch, g.JoistSpacing);
    WriteSingle(ch, g.RafterSpacing);
    WriteShort(ch, core::plan().PenthouseOn);
    WriteSingle(ch, g.PenthouseMaxHeight);
    WriteSingle(ch, g.PenthouseHeight);
    WriteSingle(ch, g.PenthouseFloorArea);
    EndLine(ch);
    Line(ch, QuoteForData(g.PenthouseFloorDeadLoad.Text));
    // The same areas are written twice because ReadGeneral9 reads two blocks into the same array.
    WritePenthouseSideAreas(ch);
    WritePenthouseSideAreas(ch);
}

// ---------------------------------------------------------------- :GENERAL10

void ReadGeneral10(DataRead& ch) {
    auto& g = ch.project.general;
    g.TerrainRoughness = ReadShort(ch);
    // Anything outside 1 to 4 becomes 1, so later code can rely on a valid category.
    if (g.TerrainRoughness < 1 || g.TerrainRoughness > 4) g.TerrainRoughness = 1;
    g.BaseWindSpeed = ReadShort(ch);
    g.SnowRoofSlope = ReadSingle(ch);
    // The format digit is the last row, not the number of rows: 3 reads rows 0 to 3. Direction 1
    // lies 4 places after direction 0, so row 2 fills indexes 2 and 6.
    for (int i = 0, n = FormatDigit(ch, 3); i <= n; ++i)
        for (int d = 0; d < 2; ++d) g.WindCoefficientInputs[i + 4 * d] = ReadSingle(ch);
    for (int i = 0; i < 2; ++i)
        for (int d = 0; d < 2; ++d) g.PenthouseWindCoefficientInputs[i + 2 * d] = ReadSingle(ch);
    // Both tables are indexed by group plus 3 per column, so group 1 of column 2 is index 7. Files
    // from 5.312 hold all four columns, with each ratio followed by its limit.
    if (ch.ReadFrom("Version 5.312")) {
        for (int grp = 0; grp < 3; ++grp)
            for (int c = 0; c < 4; ++c) {
                g.DeflectionRatios[grp + 3 * c] = ReadSingle(ch);
                g.DeflectionLimits[grp + 3 * c] = ReadSingle(ch);
            }
    } else {
        for (int grp = 0; grp < 3; ++grp) {
            g.DeflectionRatios[grp] = ReadSingle(ch);
            g.DeflectionLimits[grp] = ReadSingle(ch);
            g.DeflectionRatios[grp + 3] = ReadSingle(ch);
            g.DeflectionLimits[grp + 3] = ReadSingle(ch);
            // Older files hold columns 0 and 1 only. Column 2 repeats column 0 and column 3
            // repeats column 1, so that all twelve entries are filled.
            g.DeflectionRatios[grp + 6] = g.DeflectionRatios[grp];
            g.DeflectionLimits[grp + 6] = g.DeflectionLimits[grp];
            g.DeflectionRatios[grp + 9] = g.DeflectionRatios[grp + 3];
            g.DeflectionLimits[grp + 9] = g.DeflectionLimits[grp + 3];
        }
    }
    // Files before 4.69 end ahead of these values, and the other four fields then keep what they
    // had.
    if (ch.ReadFrom("Version 4.69")) {
        g.DeflectionIncreaseFactor = ReadSingle(ch);
        g.StrictLowestStoreyEmbedment = ReadShort(ch);
        g.OrthogonalWallAxialForce = ReadShort(ch);
        g.CreepDeflectionRatio = ReadSingle(ch);
        // A ratio below 1, such as the 0 of an unfilled entry, is replaced by 250.
        if (g.CreepDeflectionRatio < 1) g.CreepDeflectionRatio = 250;
        g.MatchStackedColumnHardware = ReadShort(ch);
    }
    // This runs for every version, so the number read above for this field only moves the position
    // on.
    g.OrthogonalWallAxialForce = 0;
}

void WriteGeneral10(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL10");
    WriteShort(ch, g.TerrainRoughness);
    WriteShort(ch, g.BaseWindSpeed);
    WriteSingle(ch, g.SnowRoofSlope);
    EndLine(ch);
    for (int i = 0; i < 4; ++i)
        for (int d = 0; d < 2; ++d) WriteSingle(ch, g.WindCoefficientInputs[i + 4 * d]);
    EndLine(ch);
    for (int i = 0; i < 2; ++i)
        for (int d = 0; d < 2; ++d) WriteSingle(ch, g.PenthouseWindCoefficientInputs[i + 2 * d]);
    EndLine(ch);
    // Always writes the four-column form, one line per group, which ReadGeneral10 expects from
    // version 5.312 on.
    for (int grp = 0; grp < 3; ++grp) {
        for (int c = 0; c < 4; ++c) {
            WriteSingle(ch, g.DeflectionRatios[grp + 3 * c]);
            WriteSingle(ch, g.DeflectionLimits[grp + 3 * c]);
        }
        EndLine(ch);
    }
    WriteSingle(ch, g.DeflectionIncreaseFactor);
    WriteShort(ch, g.StrictLowestStoreyEmbedment);
    WriteShort(ch, g.OrthogonalWallAxialForce);
    WriteSingle(ch, g.CreepDeflectionRatio);
    WriteShort(ch, g.MatchStackedColumnHardware);
    EndLine(ch);
}

// ---------------------------------------------------------------- :GENERAL16, :GENERAL17

void ReadGeneral16(DataRead& ch) {
    // Filled in plain index order, which is also the order the writer's s + 4 * d produces: 0 to 3
    // for the first direction, then 4 to 7.
    for (auto& a : ch.project.general.AiInputs) a = ReadSingle(ch);
}

void WriteGeneral16(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL16");
    for (int d = 0; d < 2; ++d) {
        for (int s = 0; s < 4; ++s) WriteSingle(ch, g.AiInputs[s + 4 * d]);
        EndLine(ch);
    }
}

void ReadGeneral17(DataRead& ch) {
    ReadNamePairs(ch, ch.project.general.AddedWeightNames, ch.project.general.AddedWeights);
}

void WriteGeneral17(FileChannel& ch) {
    Line(ch, ":GENERAL17");
    WriteNamePairs(ch, core::general().AddedWeightNames, core::general().AddedWeights);
}

// ---------------------------------------------------------------- :GENERAL22

void ReadGeneral22(DataRead& ch) {
    ReadNamePairs(ch, ch.project.general.AddedSeismicForceNames,
                  ch.project.general.AddedSeismicForces);
}
void WriteGeneral22(FileChannel& ch) {
    // For versions before 6.00 not even the header is written, so the section is absent rather
    // than empty.
    if (!WriteFrom("Version 6.00")) return;
    Line(ch, ":GENERAL22");
    WriteNamePairs(ch, core::general().AddedSeismicForceNames, core::general().AddedSeismicForces);
}

}  // namespace datafile

// The readers and writers of the general-items sections that feed the summary sheet: the
// material table (":GENERAL19", written also as ":GAIYOU01103" of the output file), the
// calculation kind and summary options (":GENERAL20"), the reference-book texts
// (":GENERAL21", ":GENERAL23") and the ":GAIYOU" sections.
#include "datafile/general_sections.h"

#include "core/general_items.h"
#include "datafile/field_rules.h"
#include "datafile/general_section_io.h"
#include "datafile/section_io.h"
#include "datafile/section_layouts.h"
#include "datafile/text_block.h"
#include "datafile/text_clean.h"

namespace datafile {

namespace {
using namespace io;
using namespace general_io;
}  // namespace

// ---------------------------------------------------------------- :GENERAL19 and the material
// table

constexpr CodeRule kMaterialTableRows = RangeOf("使用材料の表の行数", 0, 15);
// The limits match the subscripts used below: rows 1 to 15 and columns 0 to 5.
constexpr CodeRule kMaterialTableColumns = RangeOf("使用材料の表の列数", 0, 6);

void ReadGeneral19(DataRead& ch) {
    auto& g = ch.project.general;
    // The table has 15 rows and 6 columns: a file that claims more is broken.
    const int16_t rows = CheckedCode(kMaterialTableRows, ReadShort(ch));
    // Both counts are checked before the loops use them as bounds, so that no cell beyond the
    // table is addressed.
    const int16_t columns = CheckedCode(kMaterialTableColumns, ReadShort(ch));
    // Older files hold no marks for the rows; the marks then keep their earlier values.
    if (ch.After(kMaterialFlagsAfter))
        for (int r = 1; r <= rows; ++r) g.MaterialTableUsed[r] = ReadShort(ch);
    // One cell per line, row by row. Row 0 is not in the data file: WriteMaterialTable writes it
    // only to the output table.
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < columns; ++c) g.MaterialTable[r][c] = ReadTextLine(ch);
}

void WriteMaterialTable(FileChannel& ch, int mode) {
    auto& g = core::general();
    auto cell = [&](int r, int c) { Line(ch, StripLineBreaks(TrimBlanks(g.MaterialTable[r][c]))); };
    if (mode == 0) {
        // The mark of row 0 is set on the shared general items by each call: 0 for the data file,
        // and 1 for the output table, where it lets the last loop write row 0.
        g.MaterialTableUsed[0] = 0;
        Line(ch, ":GENERAL19");
        WriteShort(ch, 15);
        WriteShort(ch, 6);
        EndLine(ch);
        // All 15 rows go out with their marks, in use or not, so that the project reads back with
        // its unmarked rows too.
        for (int r = 1; r <= 15; ++r) WriteShort(ch, g.MaterialTableUsed[r]);
        EndLine(ch);
        for (int r = 1; r <= 15; ++r)
            for (int c = 0; c < 6; ++c) cell(r, c);
        return;
    }
    g.MaterialTableUsed[0] = 1;
    Line(ch, ":GAIYOU01103");
    // The count starts at 1 for row 0 and must equal the number of rows the last loop writes. With
    // rows 1 and 4 marked it is 3, followed by 18 cell lines.
    int used = 1;
    for (int r = 1; r <= 15; ++r)
        if (g.MaterialTableUsed[r] != 0) ++used;
    WriteShort(ch, used);
    WriteShort(ch, 6);
    EndLine(ch);
    for (int r = 0; r <= 15; ++r)
        if (g.MaterialTableUsed[r] != 0)
            for (int c = 0; c < 6; ++c) cell(r, c);
}

// ---------------------------------------------------------------- :GENERAL20, 21, 23

// The summary sheet's choices, each the value of one option of its group in the summary-sheet
// window; the report marks its boxes by them.
constexpr CodeRule kCalculationKind = RangeOf("適応する構造計算の種類", 1, 3);
// This choice may be 0, while the one for mixed structures below starts at 1.
constexpr CodeRule kSteelNotification593 = RangeOf("告示第５９３号 鉄骨造における適用関係", 0, 2);
constexpr CodeRule kMixedNotification593 = RangeOf("告示第５９３号 混構造", 1, 3);
// 1 "該当項目は、ありません。", 2 "該当項目が、あります。"
constexpr CodeRule kSummaryPresence[] = {
    CodesOf("特別な調査又は研究の結果等説明書", {1, 2}),
    CodesOf("その他の荷重・外力（土圧）", {1, 2}), CodesOf("その他の荷重・外力（水圧）", {1, 2}),
    CodesOf("その他の荷重・外力（その他）", {1, 2}), CodesOf("基礎ぐい等の検討", {1, 2})};

void ReadGeneral20(DataRead& ch) {
    auto& g = ch.project.general;
    g.CalculationKind = CheckedCode(kCalculationKind, ReadShort(ch));
    g.SteelNotification593 = CheckedCode(kSteelNotification593, ReadShort(ch));
    g.MixedNotification593 = CheckedCode(kMixedNotification593, ReadShort(ch));
    // These seven places, and five more after the options, are read and dropped; WriteGeneral20
    // fills them with 0. Without these reads the options would be taken from the wrong places.
    for (int i = 0; i < 7; ++i) ReadShort(ch);
    // Option k is checked by rule k, so the order of kSummaryPresence must stay the order of the
    // options in the file.
    for (std::size_t k = 0; k < g.SummaryPresenceOptions.size(); ++k)
        g.SummaryPresenceOptions[k] = CheckedCode(kSummaryPresence[k], ReadShort(ch));
    for (int i = 0; i < 5; ++i) ReadShort(ch);
}

void WriteGeneral20(FileChannel& ch) {
    auto& g = core::general();
    Line(ch, ":GENERAL20");
    WriteShort(ch, g.CalculationKind);
    WriteShort(ch, g.SteelNotification593);
    WriteShort(ch, g.MixedNotification593);
    for (int i = 0; i < 7; ++i) WriteShort(ch, 0);
    EndLine(ch);
    for (auto o : g.SummaryPresenceOptions) WriteShort(ch, o);
    for (int i = 0; i < 5; ++i) WriteShort(ch, 0);
    EndLine(ch);
}

void ReadGeneral21(DataRead& ch) {
    // Text 0 belongs to this section and text 1 to ":GENERAL23".
    ch.project.general.ReferenceBookTexts[0] = ReadTextBlock(ch);
}
void WriteGeneral21(FileChannel& ch) {
    // Before 6.00 the section is left out together with its header line.
    if (WriteFrom("Version 6.00"))
        WriteTextBlock(ch, ":GENERAL21", core::general().ReferenceBookTexts[0]);
}

void ReadGeneral23(DataRead& ch) {
    ch.project.general.ReferenceBookTexts[1] = ReadTextBlock(ch);
}
void WriteGeneral23(FileChannel& ch) {
    // The second text needs 6.60, so a file written as 6.00 carries only text 0.
    if (WriteFrom("Version 6.60"))
        WriteTextBlock(ch, ":GENERAL23", core::general().ReferenceBookTexts[1]);
}

// ---------------------------------------------------------------- :GAIYOU

void ReadGaiyou01060(DataRead& ch) {
    ch.project.general.StructuralFeaturesText = ReadTextBlock(ch);
}
void ReadGaiyou01070(DataRead& ch) {
    ch.project.general.CalculationPolicyText = ReadTextBlock(ch);
}
void ReadGaiyou01120(DataRead& ch) {
    // The matching writer is mode 0 of WriteGaiyouSection.
    ch.project.general.FoundationText = ReadTextBlock(ch);
}
void WriteGaiyou01060(FileChannel& ch) {
    WriteTextBlock(ch, ":GAIYOU01060", core::general().StructuralFeaturesText);
}
void WriteGaiyou01070(FileChannel& ch) {
    WriteTextBlock(ch, ":GAIYOU01070", core::general().CalculationPolicyText);
}

// Modes 1, 3, 4 and 5 repeat choices that ":GENERAL20" carries too, and mode 2 adds a value
// derived from the routes. Reading a project takes those choices from ":GENERAL20", so these
// sections only pass them on.
void WriteGaiyouSection(FileChannel& ch, int mode) {
    auto& g = core::general();
    switch (mode) {
        case 0:
            WriteTextBlock(ch, ":GAIYOU01120", g.FoundationText);
            break;
        case 1:
            Line(ch, ":GAIYOU01080");
            WriteShort(ch, g.CalculationKind);
            EndLine(ch);
            break;
        case 2:
            Line(ch, ":GAIYOU01081");
            WriteShort(ch, g.SteelNotification593);
            WriteShort(ch, g.MixedNotification593);
            // Turned into a two-way code: 2 when Article46Clause2 is 1, and 1 for any other value.
            WriteShort(ch, g.Routes.Article46Clause2 == 1 ? 2 : 1);
            EndLine(ch);
            break;
        case 3:
            Line(ch, ":GAIYOU01160");
            WriteShort(ch, g.SummaryPresenceOptions[0]);
            EndLine(ch);
            break;
        case 4:
            Line(ch, ":GAIYOU02070");
            // By the order of kSummaryPresence these are earth pressure, water pressure and other
            // loads. Option 0 goes out in mode 3 and option 4 in mode 5.
            for (int i = 1; i <= 3; ++i) WriteShort(ch, g.SummaryPresenceOptions[i]);
            EndLine(ch);
            break;
        case 5:
            Line(ch, ":GAIYOU05000");
            WriteShort(ch, g.SummaryPresenceOptions[4]);
            EndLine(ch);
            break;
        default:
            break;
    }
}

}  // namespace datafile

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
constexpr CodeRule kMaterialTableColumns = RangeOf("使用材料の表の列数", 0, 6);

void ReadGeneral19() {
    auto& g = core::general();
    // The table has 15 rows and 6 columns: a file that claims more is broken.
    const int16_t rows = CheckedCode(kMaterialTableRows, ReadShort());
    const int16_t columns = CheckedCode(kMaterialTableColumns, ReadShort());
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

// ---------------------------------------------------------------- :GENERAL20, 21, 23

// The summary sheet's choices, each the value of one option of its group in the summary-sheet
// window; the report marks its boxes by them.
constexpr CodeRule kCalculationKind = RangeOf("適応する構造計算の種類", 1, 3);
constexpr CodeRule kSteelNotification593 = RangeOf("告示第５９３号 鉄骨造における適用関係", 0, 2);
constexpr CodeRule kMixedNotification593 = RangeOf("告示第５９３号 混構造", 1, 3);
// 1 "該当項目は、ありません。", 2 "該当項目が、あります。"
constexpr CodeRule kSummaryPresence[] = {
    CodesOf("特別な調査又は研究の結果等説明書", {1, 2}),
    CodesOf("その他の荷重・外力（土圧）", {1, 2}), CodesOf("その他の荷重・外力（水圧）", {1, 2}),
    CodesOf("その他の荷重・外力（その他）", {1, 2}), CodesOf("基礎ぐい等の検討", {1, 2})};

void ReadGeneral20() {
    auto& g = core::general();
    g.CalculationKind = CheckedCode(kCalculationKind, ReadShort());
    g.SteelNotification593 = CheckedCode(kSteelNotification593, ReadShort());
    g.MixedNotification593 = CheckedCode(kMixedNotification593, ReadShort());
    for (int i = 0; i < 7; ++i) ReadShort();
    for (std::size_t k = 0; k < g.SummaryPresenceOptions.size(); ++k)
        g.SummaryPresenceOptions[k] = CheckedCode(kSummaryPresence[k], ReadShort());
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

void ReadGeneral23() {
    core::general().ReferenceBookTexts[1] = ReadTextBlock();
}
void WriteGeneral23() {
    if (WriteFrom("Version 6.60"))
        WriteTextBlock(":GENERAL23", core::general().ReferenceBookTexts[1]);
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

}  // namespace datafile

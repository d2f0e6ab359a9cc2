// The readers and writers of the general-items sections that feed the summary sheet: the
// material table (":GENERAL19", written also as ":GAIYOU01103" of the output file), the
// calculation kind and summary options (":GENERAL20"), the reference-book texts
// (":GENERAL21", ":GENERAL23") and the ":GAIYOU" sections.
#include "datafile/general_sections.h"

#include "core/general_items.h"
#include "core/run_error.h"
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

// ---------------------------------------------------------------- :GENERAL20, 21, 23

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

// Section 1.3 of the report: the materials used, their grades and the tables of allowable stresses.
#include <cmath>
#include <string>

#include "core/general_items.h"
#include "core/numbers.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// The frames below are fixed text, laid out so that a ruling or full-width character takes two
// columns. This head stops after its last text row with no closing rule, because
// WriteTimberStressTables prints the separator ahead of each kind. With no kinds to list, the
// bottom rule follows the head directly.
const char* const kTimberHead[] = {
    "┌────────┬──┬─────────────────────────────┬───────┐",
    "│                │    │                 基 準 強 度   Ｆ   (N/mm~A2~B)               │  "
    "ヤング係数  │",
    "│                │    ├─────┬─────┬─────┬─────┬─────┤              │",
    "│     樹 種      │使用│   圧縮   │  引張り  │   曲げ   │  せん断  │ めり込み │   (N/mm~A2~B)  "
    "  │",
    "│                │    │   Ｆc    │   Ｆt    │   Ｆb    │   Ｆs    │   Ｆcv   │     Ｅb      │",
};
const char* const kTimberSeparator = "├────────┼──┼─────┼─────┼─────┼─────┼─────┼───────┤";
// Blank row that is copied and then filled by byte position, so its cells and the positions in
// WriteTimberStressTables must change together. Counting from 1 with two bytes for a ruling, the
// name cell is 3 to 18, the used mark cell 21 to 24, the five strength cells start at 27, 39, 51,
// 63 and 75, and the modulus cell is 87 to 100.
const char* const kTimberRow =
    "│                │    │          │          │          │          │          │              │";
const char* const kTimberBottom = "└────────┴──┴─────┴─────┴─────┴─────┴─────┴───────┘";
// Allowable stresses from the base strengths: long term 1.1F/3, short term 2F/3.
const char* const kStressRule[] = {
    "┌───────────────────────┬───────────────────────┐",
    "│    長期に生ずる力に対する許容応力度(N/mm~A2~B)   │    "
    "短期に生ずる力に対する許容応力度(N/mm~A2~B)   │",
    "├─────┬─────┬─────┬─────┼─────┬─────┬─────┬─────┤",
    "│   圧縮   │  引張り  │   曲げ   │  せん断  │   圧縮   │  引張り  │   曲げ   │  せん断  │",
    "├─────┼─────┼─────┼─────┼─────┼─────┼─────┼─────┤",
    "│   1.1Fc  │   1.1Ft  │   1.1Fb  │   1.1Fs  │    2Fc   │    2Ft   │    2Fb   │    2Fs   │",
    "│  ───  │  ───  │  ───  │  ───  │  ───  │  ───  │  ───  │  ───  │",
    "│     3    │     3    │     3    │     3    │     3    │     3    │     3    │     3    │",
    "└─────┴─────┴─────┴─────┴─────┴─────┴─────┴─────┘",
};
const char* const kRebarHead[] = {
    "┌───────┬───────────────────┬───────────────────┐",
    "│              │          長  期     (N/mm~A2~B)          │          短  期     (N/mm~A2~B)   "
    "       │",
    "│              ├───┬───┬───┬───────┼───┬───┬───┬───────┤",
    "│材 料         │ 圧縮 │引張り│せん断│  付着  fa    │ 圧縮 │引張り│せん断│  付着  fa    │",
    "│              │      │      │      ├───┬───┤      │      │      ├───┬───┤",
    "│              │  rfc │  ft  │  wft │曲げ材│その他│  rfc │  ft  │  wft │曲げ材│その他│",
    "│              │   fc │      │   fs │上端筋│      │   fc │      │   fs │上端筋│      │",
};
const char* const kRebarSeparator = "├───────┼───┼───┼───┼───┼───┼───┼───┼───┼───┼───┤";
// Kept outside RebarBlock because the same row is printed in every block: these steel values do
// not depend on Fc. Its shear and bond cells stay blank.
const char* const kRebarSd345 =
    "│SD345         │   215│   215│      │      │      │   345│   345│      │      │      │";
const char* const kRebarBottom = "└───────┴───┴───┴───┴───┴───┴───┴───┴───┴───┴───┘";
// Per concrete strength Fc 18, 21, 24, 27, 30: the SD295, SR235 and concrete rows (Articles 90
// and 91 of the Enforcement Order, Notification 1450).
struct RebarBlock {
    // The three members are finished table rows with their rulings, printed without any filling
    // in, so a changed figure must keep the width of its cell.
    const char* sd295;
    const char* sr235;
    const char* concrete;
};
// The figures are typed in, not calculated. Concrete compression is Fc/3 long term and 2Fc/3 short
// term, so Fc 18 gives 6 and 12. Where 1.5 times the long-term value has a third decimal it is
// cut, not rounded: 0.73 x 1.5 = 1.095 stands as 1.09, and 2.31 x 1.5 = 3.465 as 3.46.
const RebarBlock kRebarBlocks[] = {
    {"│SD295         │   195│   195│   195│  1.2 │  1.8 │   295│   295│   295│  1.8 │  2.7 │",
     "│SR235         │   155│   155│   155│  0.72│  1.08│   235│   235│   235│  1.44│  2.16│",
     "│ｺﾝｸﾘｰﾄ  Fc=18 │     6│     -│   0.6│     -│     -│    12│     -│   0.9│     -│     -│"},
    {"│SD295         │   195│   195│   195│  1.4 │  2.1 │   295│   295│   295│  2.1 │  3.15│",
     "│SR235         │   155│   155│   155│  0.84│  1.26│   235│   235│   235│  1.68│  2.52│",
     "│ｺﾝｸﾘｰﾄ  Fc=21 │     7│     -│   0.7│     -│     -│    14│     -│  1.05│     -│     -│"},
    {"│SD295         │   195│   195│   195│  1.54│  2.31│   295│   295│   295│  2.31│  3.46│",
     "│SR235         │   155│   155│   155│  0.9 │  1.35│   235│   235│   235│  1.8 │  2.7 │",
     "│ｺﾝｸﾘｰﾄ  Fc=24 │     8│     -│  0.73│     -│     -│    16│     -│  1.09│     -│     -│"},
    {"│SD295         │   195│   195│   195│  1.62│  2.43│   295│   295│   295│  2.43│  3.64│",
     "│SR235         │   155│   155│   155│  0.9 │  1.35│   235│   235│   235│  1.8 │  2.7 │",
     "│ｺﾝｸﾘｰﾄ  Fc=27 │     9│     -│  0.76│     -│     -│    18│     -│  1.14│     -│     -│"},
    {"│SD295         │   195│   195│   195│  1.7 │  2.55│   295│   295│   295│  2.55│  3.82│",
     "│SR235         │   155│   155│   155│  0.9 │  1.35│   235│   235│   235│  1.8 │  2.7 │",
     "│ｺﾝｸﾘｰﾄ  Fc=30 │    10│     -│  0.79│     -│     -│    20│     -│  1.18│     -│     -│"},
};
const char* const kHardwareHead[] = {
    "┌──────────┬────────────┐",
    "│        名称        │  短期許容引張耐力 (kN) │",
};
const char* const kHardwareSeparator = "├──────────┼────────────┤";
// Filled by position like the timber row: the name cell is 3 to 22 and the tension cell 25 to 48.
const char* const kHardwareRow = "│                    │                        │";
const char* const kHardwareBottom = "└──────────┴────────────┘";

void MaterialsLine(const std::string& t) {
    eng::EndReportLine(t);
}

// A slot of the table counts as unused when its name is empty or a lone "-"; the strengths are not
// looked at.
bool Exists(const core::TimberKind& kind) {
    return !kind.Name.empty() && kind.Name != "-";
}

bool HasWidthRow(const core::TimberKind& kind) {
    // Values 6 to 8 are the width-direction figures for bending, shear and Young's modulus. One of
    // them being non-zero is enough for a second row; the small tolerance stands in for a
    // comparison with zero.
    for (int v = 6; v <= 8; ++v)
        if (std::fabs(kind.Strengths[static_cast<size_t>(v)]) > 0.0001f) return true;
    return false;
}

// A base strength is held in hundredths of N/mm2.
float Shown(const core::TimberKind& kind, int value) {
    // A stored 2220 becomes 22.2 N/mm2. The modulus in values 5 and 8 goes through the same
    // division.
    return kind.Strengths[static_cast<size_t>(value)] / 100;
}

}  // namespace

void WriteMaterials() {
    eng::FlushReportBlock();
    MaterialsLine("1.3. 使用材料・仕様および許容応力度表");
    // Item 12 is closed again below, after the special load text has been flushed, so its span
    // covers that text and not the tables. Item 39 gets only its first mark here.
    eng::RegisterSummaryItemFirst(12);
    eng::RegisterSummaryItemFirst(39);
    core::OutputTextLines(core::general().SpecialLoadText, 8);
    MaterialsLine("");
    eng::FlushReportBlock();
    eng::RegisterSummaryItemLast(12);
    WriteTimberStressTables();
    WriteRebarConcreteStressTable();
    WriteTieDownHardwareList();
}

void WriteTimberStressTables() {
    const auto& kinds = core::general().TimberStrengthTable;
    const auto& used = reportRun().UsedTimberKinds;
    // The heading is printed before the rows, so a first pass has to find out whether a listed
    // kind will have a second row. It uses the same two tests as the row loop, which keeps the
    // note in the heading in step with the table.
    bool widthRows = false;
    for (int k = 1; k <= 12; ++k)
        if (Exists(kinds[static_cast<size_t>(k)]) && HasWidthRow(kinds[static_cast<size_t>(k)]))
            widthRows = true;

    eng::FlushReportBlock();
    MaterialsLine(std::string("許容応力度表（木材）") + (widthRows ? "  下段は幅方向" : ""));
    eng::RegisterSummaryItemFirst(13);
    for (const char* t : kTimberHead) MaterialsLine(t);
    // Kinds are numbered from 1 and entry 0 is not read, so both the strength table and
    // UsedTimberKinds need at least 13 entries.
    for (int k = 1; k <= 12; ++k) {
        const core::TimberKind& kind = kinds[static_cast<size_t>(k)];
        if (!Exists(kind)) continue;
        MaterialsLine(kTimberSeparator);
        std::string row = kTimberRow;
        // The name is escaped first and aligned afterwards, so the 16 bytes are counted on the
        // escaped text.
        core::ReplaceBytesAt(row, 3, core::LeftAlignBytes(eng::EscapeMarkup(kind.Name), 16));
        if (used[static_cast<size_t>(k)] != 0) core::ReplaceBytesAt(row, 22, "〇");
        // Values 0 to 4 follow the column order Fc, Ft, Fb, Fs, Fcv. A cell of 10 bytes plus its
        // ruling of 2 gives the step of 12, so Fb (v = 2) starts at 27 + 24 = 51.
        for (int v = 0; v <= 4; ++v)
            core::ReplaceBytesAt(row, 27 + 12 * v, core::FormatRight2(Shown(kind, v), 9));
        core::ReplaceBytesAt(row, 87, core::FormatIntRight(Shown(kind, 5), 13));
        MaterialsLine(row);
        if (!HasWidthRow(kind)) continue;
        // The second row starts from the blank template again, which leaves the name, the used
        // mark and the strengths without a width value empty. Position 51 lies under Fb, 63 under
        // Fs and 87 under the modulus.
        row = kTimberRow;
        if (std::fabs(kind.Strengths[6]) > 0.0001f)
            core::ReplaceBytesAt(row, 51, core::FormatRight2(Shown(kind, 6), 9));
        if (std::fabs(kind.Strengths[7]) > 0.0001f)
            core::ReplaceBytesAt(row, 63, core::FormatRight2(Shown(kind, 7), 9));
        if (std::fabs(kind.Strengths[8]) > 0.0001f)
            core::ReplaceBytesAt(row, 87, core::FormatIntRight(Shown(kind, 8), 13));
        MaterialsLine(row);
    }
    MaterialsLine(kTimberBottom);
    for (const char* t : kStressRule) MaterialsLine(t);
    // The snow factors apply to the results of the rule table above. With Fb = 22.2 the long-term
    // value is 1.1 x 22.2 / 3 = 8.14, and 10.58 under snow; the short-term value is 2 x 22.2 / 3 =
    // 14.8, and 11.84 under snow.
    for (const char* t : {"積雪時においては、", "    長期：上表数値に 1.3 を乗じて得た数値",
                          "    短期：上表数値に 0.8 を乗じて得た数値", "とする。", ""})
        MaterialsLine(t);
    eng::FlushReportBlock();
    eng::RegisterSummaryItemLast(13);
}

void WriteRebarConcreteStressTable() {
    eng::FlushReportBlock();
    MaterialsLine(
        "許容応力度表（鉄筋、コンクリート）（令91条、告示1450号）（令90条、告示2464号）（告示第1024"
        " 第15）");
    for (const char* t : kRebarHead) MaterialsLine(t);
    // The separator opens each block, so the rows of one concrete strength stand together without
    // rules between them. The loop takes its length from the array, so a further strength needs
    // only a new entry there.
    for (const RebarBlock& b : kRebarBlocks) {
        MaterialsLine(kRebarSeparator);
        MaterialsLine(b.sd295);
        MaterialsLine(kRebarSd345);
        MaterialsLine(b.sr235);
        MaterialsLine(b.concrete);
    }
    MaterialsLine(kRebarBottom);
    MaterialsLine("コンクリートの短期（せん断・付着）許容応力度は、長期の１．５倍");
    MaterialsLine("");
    eng::FlushReportBlock();
}

void WriteTieDownHardwareList() {
    const auto& kinds = core::general().TieDownHardwareKinds;
    bool any = false;
    // Looks for a usable entry before anything is written, so that a building without tie-down
    // hardware gets neither heading nor empty frame. The limit must stay equal to the one in the
    // row loop, or a heading could appear with no rows below it.
    for (int k = 1; k <= 10; ++k)
        if (kinds[static_cast<size_t>(k)].Tension > 0.0001f) any = true;
    if (!any) return;
    eng::FlushReportBlock();
    MaterialsLine("使用する引き寄せ金物一覧表");
    for (const char* t : kHardwareHead) MaterialsLine(t);
    for (int k = 1; k <= 10; ++k) {
        const core::TieDownHardware& h = kinds[static_cast<size_t>(k)];
        // The tension alone decides whether a kind is listed; an entry with a tension but no name
        // still gets its row.
        if (h.Tension <= 0.0001f) continue;
        MaterialsLine(kHardwareSeparator);
        std::string row = kHardwareRow;
        core::ReplaceBytesAt(row, 3, core::LeftAlignBytes(eng::EscapeMarkup(h.Name), 20));
        core::ReplaceBytesAt(row, 25, core::FormatKiloRight3(h.Tension, 20));
        MaterialsLine(row);
    }
    MaterialsLine(kHardwareBottom);
    MaterialsLine("");
    eng::FlushReportBlock();
}

}  // namespace report

// The table of storey weights (建物荷重の算定) of the horizontal-force check.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report_engine/line_engine.h"

namespace report {

namespace {

namespace eng = report::engine;
namespace item = calc::load_item;

// 106 bytes: W0 top, W1 head, W2 storey separator, W3 empty row, W4 bottom. Cells of a row:
// storey 3-4, item 7-36, unit load 39-46, area or length 49-68, W0 71-80, Wi 83-92, sum 95-104.
const char* const kWeightLines[] = {
    "┌─┬───────────────┬────┬──────────┬─────┬─────┬─────┐",
    "│階│            項 目             │単位荷重│   面積または長さ   │ Ｗ0(kN)  │ Ｗi(kN)  │ "
    "ΣＷi(kN)│",
    "├─┼───────────────┼────┼──────────┼─────┼─────┼─────┤",
    "│  │                              │        │                    │          │          │       "
    "   │",
    "└─┴───────────────┴────┴──────────┴─────┴─────┴─────┘",
};
constexpr int32_t kNameBytes = 30;

float Kilo(double newtons) {
    return core::DivideBy1000(static_cast<float>(newtons));
}

// A parenthesized twin: "(" + the trimmed text + ")", right-aligned.
std::string Paren(const std::string& t, int32_t n) {
    return core::RightAlignBytes("(" + core::Trim(t) + ")", n);
}

// The rows of one storey block; grows as items need rows.
class WeightRows {
  public:
    std::string& Row(size_t r) {
        while (rows_.size() <= r) rows_.emplace_back(kWeightLines[3]);
        return rows_[r];
    }
    void Put(size_t r, int32_t pos, const std::string& t) { core::ReplaceBytesAt(Row(r), pos, t); }
    void Name(size_t r, const std::string& t) { Put(r, 7, core::TruncateToBytes(t, kNameBytes)); }
    void Seismic(size_t r, double w) { Put(r, 71, core::FormatRight2(Kilo(w), 9)); }
    void Frame(size_t r, double w) {
        Put(r, 71, Paren(core::FormatKiloRight2(static_cast<float>(w), 8), 10));
    }

  private:
    std::vector<std::string> rows_;
};

const calc::LoadItemRecord* FirstItem(int storey, int kind) {
    const calc::LoadsState& l = calc::loads();
    for (int i = 0; i < l.LoadItemCount; ++i) {
        const calc::LoadItemRecord& r = l.LoadItemList[i];
        if (r.Storey == storey && r.Kind == kind) return &r;
    }
    return nullptr;
}

std::vector<const calc::LoadItemRecord*> EveryItem(int storey, int kind) {
    const calc::LoadsState& l = calc::loads();
    std::vector<const calc::LoadItemRecord*> items;
    for (int i = 0; i < l.LoadItemCount; ++i) {
        const calc::LoadItemRecord& r = l.LoadItemList[i];
        if (r.Storey == storey && r.Kind == kind) items.push_back(&r);
    }
    return items;
}

float StoreyHeight(int storey) {
    return storey >= 0 && storey <= 5 ? calc::driver().StoreyHeights[storey] : 0.0f;
}

float WallTotal(bool outer, int storey) {
    const core::GeneralPrep& prep = core::generalPrep();
    if (storey < 0 || storey > 4) return 0;
    return (outer ? prep.OuterWallDeadLoads : prep.InnerWallDeadLoads)[static_cast<size_t>(storey)]
        .Total;
}

// The design-block unit load of a floor or roof level, for one purpose.
float Design(int part, int use) {
    return calc::loads().DesignUnitLoads[calc::DesignLoadIndex(part, use, 2)];
}

// The design-block unit load of other floor kind `kind` (1..14), for one purpose.
float OtherDesign(int kind, int use) {
    return calc::loads().OtherDesignUnitLoads[calc::OtherDesignLoadIndex(kind - 1, use, 2)];
}

// The name of other floor kind `k` (1..14), ready to place into a line.
std::string OtherName(int k) {
    return eng::EscapeMarkup(core::generalPrep().OtherDeadLoads[static_cast<size_t>(k)].Name);
}

// A wall's area cell: its length times half the storey height.
std::string WallCell(const calc::LoadItemRecord& it, int storey) {
    return core::FormatRight2(static_cast<float>(it.Quantity), 8) + " × " +
           core::FormatFit2(StoreyHeight(storey) / 2, 8);
}

// The rows of one storey block and the first row no item has taken yet.
struct StoreyBlock {
    WeightRows rows;
    size_t r = 0;

    // One row: name, unit load, area or wall cell, W0.
    void OneRow(const calc::LoadItemRecord& it, const std::string& name, float unit,
                const std::string& quantity) {
        rows.Name(r, name);
        rows.Put(r, 39, core::FormatIntRight(unit, 7));
        rows.Put(r, 49, quantity);
        rows.Seismic(r, it.SeismicWeight);
        ++r;
    }
    // Two rows: the second holds the twins for columns and beams.
    void TwoRows(const calc::LoadItemRecord& it, const std::string& name, float unit,
                 float unitFrame) {
        rows.Name(r, name);
        rows.Put(r, 39, core::FormatIntRight(unit, 7));
        rows.Put(r + 1, 39, Paren(core::FormatIntRight(unitFrame, 6), 8));
        rows.Put(r, 49, core::FormatRight2(static_cast<float>(it.Quantity), 8));
        rows.Seismic(r, it.SeismicWeight);
        rows.Frame(r + 1, it.FrameWeight);
        r += 2;
    }
    // The lines of a user name split at "//", the later ones indented; returns how many.
    int16_t NameLines(const std::string& userName) {
        std::vector<std::string> parts;
        const int16_t lines = core::SplitByDoubleSlash(eng::EscapeMarkup(userName), parts);
        for (int t = 0; t < lines; ++t)
            rows.Name(r + static_cast<size_t>(t),
                      (t > 0 ? "  " : "") + parts[static_cast<size_t>(t)]);
        return lines;
    }
};

// The lower half of the storey above (its outer and inner walls) and its floor, which a storey
// below the top carries.
void PutStoreyAboveItems(StoreyBlock& b, int s) {
    const core::Plan& plan = core::plan();
    if (const auto* it = FirstItem(s, item::kOuterWallsBelow))
        b.OneRow(*it, plan.StoreyNames[s + 1] + "外壁", WallTotal(true, s + 1),
                 WallCell(*it, s + 1));
    if (const auto* it = FirstItem(s, item::kInnerWallsBelow))
        b.OneRow(*it, plan.StoreyNames[s + 1] + "内壁", WallTotal(false, s + 1),
                 WallCell(*it, s + 1));
    if (const auto* it = FirstItem(s, item::kFloor))
        b.TwoRows(*it, "床", Design(s + 1, 2), Design(s + 1, 1));
}

// The 14 other floor kinds of one group (indoor or outdoor), whose item kinds start at
// `firstKind`.
void PutOtherFloorItems(StoreyBlock& b, int s, int firstKind) {
    for (int kind = firstKind; kind < firstKind + 14; ++kind) {
        const int k = kind - (firstKind - 1);
        if (const auto* it = FirstItem(s, kind))
            b.TwoRows(*it, OtherName(k), OtherDesign(k, 2), OtherDesign(k, 1));
    }
}

// The roof, with or without its ceiling, and a ceiling of its own.
void PutRoofAndCeilingItems(StoreyBlock& b, int s) {
    const core::GeneralPrep& prep = core::generalPrep();
    const int roof = core::plan().TopStorey + 1;
    if (const auto* it = FirstItem(s, item::kRoofWithCeiling))
        b.TwoRows(*it, "屋根", Design(roof, 2), Design(roof, 1));
    if (const auto* it = FirstItem(s, item::kRoofWithoutCeiling)) {
        const float ceiling = prep.CeilingDeadLoad.Total;
        b.TwoRows(*it, "屋根", Design(roof, 2) - ceiling, Design(roof, 1) - ceiling);
    }
    if (const auto* it = FirstItem(s, item::kCeiling))
        b.OneRow(*it, "天井", prep.CeilingDeadLoad.Total,
                 core::FormatRight2(static_cast<float>(it->Quantity), 8));
}

// The upper half of the storey's own outer and inner walls.
void PutOwnWallItems(StoreyBlock& b, int s) {
    const core::Plan& plan = core::plan();
    if (const auto* it = FirstItem(s, item::kOuterWallsAbove))
        b.OneRow(*it, plan.StoreyNames[s] + "外壁", WallTotal(true, s), WallCell(*it, s));
    if (const auto* it = FirstItem(s, item::kInnerWallsAbove))
        b.OneRow(*it, plan.StoreyNames[s] + "内壁", WallTotal(false, s), WallCell(*it, s));
}

// Each additional load takes a second row for its frame twin when some additional load has
// live, wind or snow parts.
void PutAdditionalLoadItems(StoreyBlock& b, int s) {
    const bool liveAdditional = calc::driver().AdditionalLoadsPresent[1] != 0;
    for (const calc::LoadItemRecord* it : EveryItem(s, item::kAdditionalLoad)) {
        const int16_t lines = b.NameLines(it->Name);
        const int used = std::max<int>(lines, liveAdditional ? 2 : 1);
        b.rows.Seismic(b.r, it->SeismicWeight);
        if (liveAdditional) b.rows.Frame(b.r + 1, it->FrameWeight);
        b.r += static_cast<size_t>(used);
    }
}

void PutLineLoadItems(StoreyBlock& b, int s) {
    for (const calc::LoadItemRecord* it : EveryItem(s, item::kLineLoad)) {
        const int16_t lines = b.NameLines(it->Name);
        b.rows.Put(b.r, 39, core::FormatIntRight(it->UnitLoad, 7));
        b.rows.Put(b.r, 49, core::FormatRight2(static_cast<float>(it->Quantity), 8));
        b.rows.Seismic(b.r, it->SeismicWeight);
        b.r += static_cast<size_t>(std::max<int>(lines, 1));
    }
}

// The seismic added weight of the general items, storeys 1..3, when it is not zero.
void PutAddedWeight(StoreyBlock& b, int s) {
    const core::GeneralItems& g = core::general();
    if (s >= 1 && s <= 3 && std::fabs(g.AddedWeights[static_cast<size_t>(s)]) > 0.0001f) {
        const std::string name = g.AddedWeightNames[static_cast<size_t>(s)];
        b.rows.Name(b.r, name.empty() ? std::string("地震時追加荷重") : eng::EscapeMarkup(name));
        b.rows.Put(
            b.r, 71,
            core::FormatRight2(core::DivideBy1000(g.AddedWeights[static_cast<size_t>(s)]), 9));
        b.rows.Put(b.r + 1, 71, core::RightAlignBytes("(0.00)", 10));
        b.r += 2;
    }
}

// Wi and ΣWi on the last item row (a block without items keeps one), their frame twins on the
// row below it; then the block's rows go out.
void WriteStoreyTotals(StoreyBlock& b, int s, int16_t weightCase) {
    const calc::LoadsState& l = calc::loads();
    auto weight = [&l, weightCase](int storey, int variant) {
        return l.StoreyWeights[calc::WeightIndex(storey, variant, weightCase)];
    };
    auto weightSum = [&l, weightCase](int storey, int variant) {
        return l.StoreyWeightSums[calc::WeightIndex(storey, variant, weightCase)];
    };
    size_t& r = b.r;
    if (r == 0) r = 1;
    b.rows.Put(r - 1, 83, core::FormatRight2(core::DivideBy1000(weight(s, 0)), 9));
    b.rows.Put(r - 1, 95, core::FormatRight2(core::DivideBy1000(weightSum(s, 0)), 9));
    b.rows.Put(r, 83, Paren(core::FormatKiloRight2(weight(s, 1), 8), 10));
    b.rows.Put(r, 95, Paren(core::FormatKiloRight2(weightSum(s, 1), 8), 10));
    for (size_t i = 0; i <= r; ++i) eng::EndReportLine(b.rows.Row(i));
}

// One storey's block, its items in the table's fixed order.
void WriteStoreyBlock(int s, int16_t weightCase) {
    StoreyBlock b;
    eng::EndReportLine(kWeightLines[2]);
    b.rows.Put(0, 3, core::plan().StoreyMarks[s]);
    if (s < core::plan().TopStorey) PutStoreyAboveItems(b, s);
    PutOtherFloorItems(b, s, item::kOtherIndoorFirst);
    PutRoofAndCeilingItems(b, s);
    PutOtherFloorItems(b, s, item::kOtherOutdoorFirst);
    PutOwnWallItems(b, s);
    PutAdditionalLoadItems(b, s);
    PutLineLoadItems(b, s);
    PutAddedWeight(b, s);
    WriteStoreyTotals(b, s, weightCase);
}

// The storey below the lowest wooden one: the weight the wooden storeys bring down on it.
void WriteLowerStoreyRow(int16_t lowStorey, int16_t weightCase) {
    const calc::LoadsState& l = calc::loads();
    const core::GeneralItems& g = core::general();
    eng::EndReportLine(kWeightLines[2]);
    std::string row = kWeightLines[3];
    core::ReplaceBytesAt(row, 3, core::plan().StoreyMarks[lowStorey - 1]);
    core::ReplaceBytesAt(row, 7,
                         g.LowerStructureWeight <= 0.0001f ? std::string("上階木造部分の合計重量")
                                                           : core::Blanks(20));
    core::ReplaceBytesAt(
        row, 83, core::FormatRight2(core::DivideBy1000(l.StoreyWeights[1 + 10 * weightCase]), 9));
    core::ReplaceBytesAt(
        row, 95,
        core::FormatRight2(core::DivideBy1000(l.StoreyWeightSums[1 + 10 * weightCase]), 9));
    eng::EndReportLine(row);
}

}  // namespace

void WriteBuildingWeightTable(int16_t lowStorey, int16_t topStorey, bool lowerStoreyRow,
                              int16_t weightCase) {
    eng::EndReportLine(kWeightLines[0]);
    eng::EndReportLine(kWeightLines[1]);
    for (int s = topStorey; s >= lowStorey; --s) WriteStoreyBlock(s, weightCase);
    if (lowerStoreyRow) WriteLowerStoreyRow(lowStorey, weightCase);
    eng::EndReportLine(kWeightLines[4]);
}

}  // namespace report
